// The mail store on disk: plain files under one root folder.
//
//   profiles.txt      one logon profile a line: name, password, address (tab-separated)
//   addressbook.txt   one person a line: name, address (tab-separated)
//   <profile>\inbox\  the profile's mailbox: one message file a message ("00000001.msg"),
//                     its attachments beside it ("00000001-1-report.txt"), and the
//                     folder's counter "last-id.txt"
//   <profile>\sent\   copies of what the profile sent, laid out the same way
//   unfinished\       records of sends and deletes under way (unfinished.h)
//
// A message file is readable text, one field a line ("Subject: ..."), the note text
// last after "Note: <length>" as it was sent, byte for byte.
#pragma once
#include <windows.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace mailstore {

struct Profile {
    std::string name, password, address;
};

struct Person {
    std::string name, address;
};

struct StoredRecipient {
    ULONG recipClass = 0;
    std::string name, address;
};

struct StoredAttachment {
    ULONG position = 0;
    ULONG flags = 0;
    std::string fileName;    // the name the sender gave the file
    std::string storedName;  // the file beside the message that holds its bytes
};

struct StoredMessage {
    std::string id;
    StoredRecipient originator;
    std::vector<StoredRecipient> recipients;
    std::string subject, type, date, conversation;
    ULONG flags = 0;
    std::vector<StoredAttachment> attachments;
    std::string note;
};

// The module of the store's code (mapi32.dll).
HMODULE StoreModule();
// The root folder, without a trailing separator.
std::string Root();
std::vector<Profile> Profiles();
std::vector<Person> AddressBook();

// The folder of a profile's inbox or sent copies, made when missing; "" when it cannot
// be made.
std::string MailboxFolder(const std::string& profile, bool sent);
// The path of a message's file in its folder.
std::string MessagePath(const std::string& folder, const std::string& id);
// The ids of the messages in a folder, in the order they arrived.
std::vector<std::string> MessageIds(const std::string& folder);
// The same, kept between calls and listed again only when the folder has changed since
// (see ListedIds in storefiles.cpp).
using IdSet = std::set<std::string>;
std::shared_ptr<const IdSet> ListedIds(const std::string& folder);
// Whether a file of the message's id is in the folder, whole or not.
bool MessageThere(const std::string& folder, const std::string& id);
// False for no such message and for a file that is no whole message: one that ends
// before its note, whose note is not as long as its length says, or that names a file
// not its own; the fields read are kept. The step, when named, is taken while the file
// is open.
bool ReadMessage(const std::string& folder, const std::string& id, StoredMessage& message,
                 const char* step = nullptr);
// The message file's text.
std::string MessageText(const StoredMessage& message);
// Whether a stored attachment name names one of the message's own files: its id, a
// dash and a plain name after it. Others (another message's file, a path) are never
// opened or removed.
bool OwnStoredName(const std::string& id, const std::string& storedName);
// Puts a message file written whole under a name of its own (unplaced) in its place,
// never over a file that is there, in the folder's turn, and counts the change.
bool PlaceStaged(const std::string& staged, const std::string& folder, const std::string& id);

// What a change of a stored message came to.
enum class StoreChange {
    Done,
    NoMessage,  // no such message (deleted meanwhile), or a file that is no whole message
    InUse,      // another program holds one of its files open: nothing was changed
    Failed,
    DiskFull,   // nothing was changed: the disk has no room
};
// Clears the message's unread flag, in the folder's turn and on the message as it is
// then, in place: a message deleted meanwhile is never written again, and a reader that
// holds the file never stands in the way. A program that holds it open without letting
// it be written answers InUse.
StoreChange MarkRead(const std::string& folder, const std::string& id);
// Removes the message file and its attachment files, also of a message cut short, all or
// none: while another program holds one of them open, none goes (InUse); a program that
// dies part-way leaves a record by which the next one to open the store removes the rest.
StoreChange DeleteMessage(const std::string& folder, const std::string& id);
// A new id for the folder: never one that it held before, nor one that another thread or
// program takes at the same time; "" when none can be had (the last error tells why).
std::string NewId(const std::string& folder);
// Counts a change of the folder's messages (one placed or removed); the caller holds the
// folder's turn.
void CountChange(const std::string& folder);

// Text compared without regard to letter case.
bool SameText(const std::string& a, const std::string& b);
// The current local time as "YYYY/MM/DD HH:MM".
std::string Now();

}  // namespace mailstore
