/*
 * Wraps the Win32 file calls that the store reads, writes, copies and deletes through, and reports
 * failure by a false, empty or closed result with the reason in the thread's last error. A new
 * file is created under a name that must be free, filled and closed, and is deleted again if the
 * write fell short. Names beside a target join process, thread and a running count, the one piece
 * of state shared between threads here. Paths go to the ANSI calls first; sources and files to
 * delete are tried again in long wide form when they reach MAX_PATH.
 */
#include "storeio.h"

#include <atomic>
#include <charconv>

#include "storesteps.h"
#include "wholecopy.h"

namespace mailstore {

bool ReadOpen(HANDLE file, std::string& bytes) {
    bytes.clear();
    // A handle may have been read or written before, so reading starts again at byte 0. The
    // failure value alone proves nothing, hence the look at the last error.
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR)
        return false;
    char buffer[4096];
    DWORD n = 0;
    for (;;) {
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) return false;
        if (n == 0) return true;
        bytes.append(buffer, n);
    }
}

bool ReadWhole(const std::string& path, std::string& bytes, const char* step) {
    const Handle f(CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                               nullptr));
    if (!f.open()) return false;
    if (step) Step((std::string(step) + " " + path.substr(path.find_last_of("\\/") + 1)).c_str());
    return ReadOpen(f.h, bytes);
}

bool WriteAt(HANDLE file, DWORD offset, const std::string& bytes) {
    // The offset travels in the OVERLAPPED, so the write lands there wherever the file pointer
    // stands.
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, &at) && written == bytes.size();
}

namespace {

std::atomic<unsigned long> g_written{0};

// Removes what a failed write left and keeps the write's own error for the caller.
void RemoveKeepingError(const std::string& path) {
    const DWORD error = GetLastError();
    DeleteFileA(path.c_str());
    SetLastError(error);
}

}  // namespace

std::string NameBeside(const std::string& path) {
    // For "00000001.msg" this gives a name such as "00000001.msg.1234-5678-3.new".
    return path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetCurrentThreadId()) + "-" +
           std::to_string(++g_written) + ".new";
}

bool WriteNew(const std::string& path, const std::string& bytes) {
    Handle f(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!f.open()) return false;
    const bool whole = WriteAt(f.h, 0, bytes);
    // Kept across the close, which could set an error of its own.
    const DWORD error = GetLastError();
    f.Close();
    if (whole) return true;
    SetLastError(error);
    RemoveKeepingError(path);
    return false;
}

std::string WriteBeside(const std::string& path, const std::string& bytes) {
    const std::string temporary = NameBeside(path);
    return WriteNew(temporary, bytes) ? temporary : "";
}

bool CopyNew(const std::string& from, const std::string& to) {
    if (CopyWholeOrNothing(from.c_str(), to.c_str())) return true;
    // An existing target ends the attempt here, before the delete further down could reach it.
    if (from.size() < MAX_PATH || GetFileAttributesA(to.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const std::wstring wide = LongPath(from);
    if (!wide.empty() && CopyFileW(wide.c_str(), Wide(to).c_str(), TRUE)) return true;
    const DWORD error = GetLastError();
    DeleteFileA(to.c_str());
    SetLastError(error);
    return false;
}

bool DiskFull(DWORD error) { return IsDiskFull(error); }

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

Handle OpenForDelete(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A sharing violation is already an answer about the file itself, so only other failures of a
    // long path are retried.
    if (h == INVALID_HANDLE_VALUE && path.size() >= MAX_PATH && GetLastError() != ERROR_SHARING_VIOLATION) {
        const std::wstring wide = LongPath(path);
        if (!wide.empty())
            h = CreateFileW(wide.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return Handle(h);
}

bool MarkForDelete(const Handle& file, bool remove) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file.h, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

std::wstring Wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return L"";
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), n);
    // The count includes the terminating null because the length was given as -1; it is dropped
    // here.
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

std::wstring LongPath(const std::string& path) {
    const std::wstring wide = Wide(path);
    const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return L"";
    std::wstring full(n, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    // The first call counts the terminating null and the second does not, so a result of n or more
    // means that the path no longer fits.
    if (written == 0 || written >= n) return L"";
    full.resize(written);
    for (wchar_t& c : full)
        if (c == L'/') c = L'\\';
    // "C:\a" becomes "\\?\C:\a", and "\\server\share\a" becomes "\\?\UNC\server\share\a".
    return full.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
}

std::string Decimal(unsigned long long value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, written.ptr);
}

unsigned long Count(const std::string& text) {
    unsigned long value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12x" stops before its end and an overflowing number sets an error; both give 0.
    return read.ec == std::errc() && read.ptr == text.data() + text.size() ? value : 0;
}

std::string Digits(unsigned long long value, size_t width) {
    std::string digits = Decimal(value);
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

}  // namespace mailstore
