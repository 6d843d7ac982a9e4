// A mail store of its own for each test: a fresh root folder named by
// VELMORA_MAILSTORE, with profiles and an address book (by default three profiles and
// a book that has two people of one name). Removed again when the test ends.
#pragma once
#include <windows.h>

#include <string>

struct TestStore {
    explicit TestStore(const char* profiles = nullptr, const char* addressBook = nullptr);
    ~TestStore();
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    // A file of the store, read whole ("" when missing), and its path.
    std::string Read(const std::string& relative) const;
    std::string Path(const std::string& relative) const { return root + "\\" + relative; }
    // The message files of a profile's inbox or sent folder, in order.
    int Count(const std::string& profile, bool sent = false) const;

    std::string root;
};

// Writes bytes to a file; true when all were written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// Removes a folder with everything in it.
void RemoveTree(const std::string& folder);
// A new empty folder in the temporary folder.
std::string NewTemporaryFolder(const char* prefix);
// The files and folders whose names match the pattern ("folder\\start*").
int CountMatching(const std::string& pattern);
// The folders the messaging library made in %TEMP% for the reads of the program.
int ReadFoldersOf(DWORD process);
// The entries of a dialog's list box, each followed by a line end.
std::string ListEntries(HWND dialog, int id);
