// Writers of one file, ordered: the turn that a save holds beside its target while it
// writes and replaces it, and the replacing itself, which waits a little for a reader
// that holds the target open.
#pragma once
#include <windows.h>

#include <cstddef>

// How long a writer waits for another writer of the same file, or for a reader of the
// target to let it go, before it gives up and says why.
constexpr DWORD GRE_BESIDE_WAIT_MS = 5000;

// The names a save of the target uses beside it, the same for every program that saves
// that file (so that a save finds what a save killed half-way left): "hvl" and eight
// hexadecimal digits of the target's name, ".tmp" for the file written, ".lck" for the
// turn. false when a name does not fit.
bool GreBesideNames(const char* target, char* temporary, char* turn, size_t size);

// The turn to write the target: held from acquire to the end of the object, and given
// back by the system whatever ends the program (the turn's file goes with its handle).
class GreWriteTurn {
public:
    GreWriteTurn() = default;
    ~GreWriteTurn();
    GreWriteTurn(const GreWriteTurn&) = delete;
    GreWriteTurn& operator=(const GreWriteTurn&) = delete;
    // Waits up to `waitMs` while another program holds the turn: NO_ERROR once held,
    // else the system's error (ERROR_BUSY when the wait ran out).
    DWORD acquire(const char* turnPath, DWORD waitMs = GRE_BESIDE_WAIT_MS);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Marks an open file (opened with DELETE access) to go with its last handle, or takes
// the mark away: false when the system refuses.
bool GreMarkForDeletion(HANDLE file, bool deleted);

// The temporary file of a save, made marked to go with its last handle, so that a
// program killed at any moment of its save leaves nothing beside the target: the
// system removes the file with the killed program's handles. Once the file is complete,
// `place` links it under a second name beside it and puts that in the target's place; the
// temporary name goes with the object. Only a program killed between that link and the
// replace leaves the second name, complete, which the next save of the target clears.
class GreTemporaryFile {
public:
    GreTemporaryFile() = default;
    ~GreTemporaryFile();
    GreTemporaryFile(const GreTemporaryFile&) = delete;
    GreTemporaryFile& operator=(const GreTemporaryFile&) = delete;
    // Makes the file, empty: NO_ERROR, or the system's error. The writer then opens it
    // sharing deletion.
    DWORD create(const char* temporary);
    // Puts the complete file in the target's place (GreReplaceTarget): NO_ERROR, or the
    // error with the target as it was.
    DWORD place(const char* target, DWORD flags, DWORD waitMs = GRE_BESIDE_WAIT_MS);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    char path_[MAX_PATH] = {};
};

// Puts the complete temporary file in the target's place in one step. A target that
// another program holds open for a moment (a reader, a virus scanner) is waited for up
// to `waitMs`. NO_ERROR, or the last error with the temporary file left for the caller.
DWORD GreReplaceTarget(const char* temporary, const char* target, DWORD flags, DWORD waitMs = GRE_BESIDE_WAIT_MS);
