// The store's file primitives: handles closed when they go, whole reads that never
// stand in a writer's way, new files written whole or not at all, files opened and
// marked for deleting, and the numbers of its text files.
#pragma once
#include <windows.h>

#include <string>

namespace mailstore {

// The handle of an open file, closed when it goes.
struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : h(handle) {}
    Handle(Handle&& other) noexcept : h(other.h) { other.h = INVALID_HANDLE_VALUE; }
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            h = other.h;
            other.h = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    ~Handle() { Close(); }
    bool open() const { return h != INVALID_HANDLE_VALUE; }
    void Close() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Reads the whole file, with every sharing allowed: a reader never stands in the way of
// a writer that writes in place or of a delete. The step, when named, is taken while
// the file is open, named with the file's name after it ("holds last-id.txt").
bool ReadWhole(const std::string& path, std::string& bytes, const char* step = nullptr);
// Reads the whole of a file already open.
bool ReadOpen(HANDLE file, std::string& bytes);
// Writes the bytes at the file's start, in place.
bool WriteAt(HANDLE file, DWORD offset, const std::string& bytes);

// The bytes written beside the target under a name of this writer's own (programs and
// threads write into one folder at once), so that a reader never meets half a file: the
// name, or "" when they could not all be written (nothing is left then, and the last
// error tells why: a full disk among others).
std::string WriteBeside(const std::string& path, const std::string& bytes);
// A name beside the target that is this writer's own (as WriteBeside uses), ending in
// ".new", which no listing takes for a message.
std::string NameBeside(const std::string& path);
// Writes the bytes to a new file of that name (never over one that is there); on failure
// nothing is left and the last error tells why.
bool WriteNew(const std::string& path, const std::string& bytes);
// Copies a file to a new one (never over one that is there); on failure nothing is left
// of the copy and the last error tells why. A source past MAX_PATH is reached by its
// long form.
bool CopyNew(const std::string& from, const std::string& to);

// Whether the error says that the disk (or the user's share of it) is full.
bool DiskFull(DWORD error);
// Whether the error says that the file is not there.
bool Missing(DWORD error);

// A file opened for deleting: it fails while another program holds the file open
// without letting it be deleted (a viewer, an indexer, a backup); once open, nobody can
// open it so any more. A path past MAX_PATH is reached by its long form.
Handle OpenForDelete(const std::string& path);
// Sets (or takes back) the file's removal when its last handle closes.
bool MarkForDelete(const Handle& file, bool remove);

// The text in the ANSI code page as wide characters.
std::wstring Wide(const std::string& text);
// A path past MAX_PATH as the wide file calls take it: the full path behind "\\?\".
std::wstring LongPath(const std::string& path);

// Numbers in the store's files are plain decimal digits, written and read the same
// whatever the host's C locale.
std::string Decimal(unsigned long long value);
// The value of a field of digits only; 0 for anything else, as an absent field reads.
unsigned long Count(const std::string& text);
// The value written with at least `width` digits, leading zeros in front.
std::string Digits(unsigned long long value, size_t width);

}  // namespace mailstore
