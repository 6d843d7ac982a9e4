// One changer of a folder at a time, among the threads of every program, whichever path
// each reached the folder by: a mutex named after the folder's identity (its file index,
// which a mapped drive and the full path share). A changer that died leaves it
// abandoned, which the next one takes.
#pragma once
#include <windows.h>

#include <string>

namespace mailstore {

class FolderTurn {
public:
    explicit FolderTurn(const std::string& folder);
    ~FolderTurn();
    FolderTurn(const FolderTurn&) = delete;
    FolderTurn& operator=(const FolderTurn&) = delete;
    bool held() const { return held_; }

private:
    // A turn is a few reads and writes of small files; one that never ends is a fault
    // of its own, answered as a failure rather than a wait for ever.
    static constexpr DWORD kLongestTurnMs = 60000;
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

}  // namespace mailstore
