// Files that exports write: a temporary file made beside the target, that takes the
// target's place only once it is complete, so that a failed export leaves neither a
// half-written file nor a changed target.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Makes the temporary file beside the target: the target's full name and the
// temporary file's name come out with its handle (opened for writing). false, with
// nothing made, for an empty name, a folder, a folder that does not exist or one
// that cannot be written. The file is marked to go with its handle, so that an export
// that ends without keeping it, or a program killed while it exports, leaves nothing.
bool GreMakeFileBeside(const char* target, std::string* full, std::string* temporary, HANDLE* file);
// Takes the mark away from the complete file, just before its handle is closed and it
// is put in the target's place: false when the system refuses.
bool GreKeepFileBeside(HANDLE file);
// Puts the closed temporary file in the target's place, waiting a little for a program
// that holds the target open; false (the temporary file removed, the target as it was,
// the system's reason the last error) when the target cannot be replaced.
bool GrePlaceFileBeside(const std::string& temporary, const std::string& full);

// One such file, written in pieces. Dropped unless committed.
class GreFileBeside {
public:
    GreFileBeside() = default;
    ~GreFileBeside() { discard(); }
    GreFileBeside(const GreFileBeside&) = delete;
    GreFileBeside& operator=(const GreFileBeside&) = delete;

    bool open(const char* target) { return GreMakeFileBeside(target, &full_, &temporary_, &file_); }
    bool isOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    // false when the write falls short; the file is then failed for good.
    bool write(const void* bytes, uint32_t size);
    bool failed() const { return failed_; }
    // Closes the file and puts it in the target's place: false after any failure.
    bool commit();
    // Closes and removes the temporary file.
    void discard();

private:
    std::string full_, temporary_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool failed_ = false;
};
