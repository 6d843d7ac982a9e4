// One changer of a folder at a time, among the threads of every program, whichever path
// each reached the folder by (include/fileturn.h: a mutex named after the folder's file
// index, which a mapped drive and the full path share). A changer that died leaves it
// abandoned, which the next one takes.
#pragma once
#include <string>

#include "fileturn.h"

namespace mailstore {

class FolderTurn {
public:
    explicit FolderTurn(const std::string& folder)
        : turn_("MailStore", fileturn::FolderIdentity(folder), kLongestTurnMs) {}
    bool held() const { return turn_.held(); }

private:
    // A turn is a few reads and writes of small files; one that never ends is a fault
    // of its own, answered as a failure rather than a wait for ever.
    static constexpr DWORD kLongestTurnMs = 60000;
    fileturn::Turn turn_;
};

}  // namespace mailstore
