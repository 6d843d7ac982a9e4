// Records of changes under way, so that a program that dies in the middle of one leaves
// the store whole: a send's copies are all placed or none, a delete removes every file of
// its message or none. Each record is a file in the store's folder "unfinished", written
// whole before the change touches anything and held open by its program until the change
// ends, when it goes. The next program that opens the store (its logon) finishes each
// record whose program is gone, which it tells by the file no longer being held: a send
// that had not yet made every copy is undone (its copies and their files go), one that
// had is completed (its copies are placed), and a delete removes what is left.
//
// A record is text, one line an item, paths relative to the store's root:
//   staging | placing | removing     the state (a send's "staging" becomes "placing"
//                                    in place once every copy is made)
//   copy <TAB> folder <TAB> id <TAB> staged name     a send's copy, not yet placed
//   file <TAB> folder <TAB> name     an attachment file of a send's copy, or a file of a
//                                    message to remove (its message file first)
//   end                              the record is whole
#pragma once
#include <string>

#include "storeio.h"

namespace mailstore {

class ChangeRecord {
public:
    ChangeRecord() = default;
    // A record still held when it goes is removed: its change ended.
    ~ChangeRecord() { End(); }
    ChangeRecord(const ChangeRecord&) = delete;
    ChangeRecord& operator=(const ChangeRecord&) = delete;

    // Writes the record whole (the state line, the items, "end") and holds it; false
    // when it could not be written (the last error tells why; nothing is left).
    bool Begin(const std::string& state, const std::string& items);
    // A send's copies are all made: from here on the change is completed, never undone.
    bool Commit();
    // The change ended: the record goes.
    void End();

    // An item line.
    static std::string Item(const char* kind, const std::string& folder, const std::string& name,
                            const std::string& more = "");

private:
    Handle file_;
};

// Finishes the change of every record whose program is gone.
void FinishUnfinishedChanges();

// The path of a folder of the store relative to its root ("bob\inbox"), and back.
std::string RelativeFolder(const std::string& folder);
std::string StoreFolder(const std::string& relative);

}  // namespace mailstore
