// The mail store on disk: plain files under one root folder.
//
//   profiles.txt      one logon profile a line: name, password, address (tab-separated)
//   addressbook.txt   one person a line: name, address (tab-separated)
//   <profile>\inbox\  the profile's mailbox: one message file a message ("00000001.msg"),
//                     its attachments beside it ("00000001-1-report.txt")
//   <profile>\sent\   copies of what the profile sent, laid out the same way
//
// A message file is readable text, one field a line ("Subject: ..."), the note text
// last after "Note: <length>" as it was sent, byte for byte.
#pragma once
#include <windows.h>

#include <memory>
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
// The ids of the messages in a folder, in the order they arrived.
std::vector<std::string> MessageIds(const std::string& folder);
// The same, kept between calls and listed again only when the folder has changed since.
std::shared_ptr<const std::vector<std::string>> ListedIds(const std::string& folder);
// Whether a file of the message's id is in the folder, whole or not.
bool MessageThere(const std::string& folder, const std::string& id);
// False for no such message and for a file that is no whole message (one that ends
// before its note, as a file cut short does); the fields read before the fault are kept.
bool ReadMessage(const std::string& folder, const std::string& id, StoredMessage& message);
// Writes the message under its id: a new message (replace false) fails when a file of
// its id is there; a changed one replaces the file.
bool WriteMessage(const std::string& folder, const StoredMessage& message, bool replace);
// A new message written beside its place under a name of its own, which no listing
// finds: the path of that file, "" when it could not be written whole. PlaceStaged puts
// it in its place (never over a file that is there); a staged file not placed is
// removed by the caller.
std::string StageMessage(const std::string& folder, const StoredMessage& message);
bool PlaceStaged(const std::string& staged, const std::string& folder, const std::string& id);
// A stored attachment name that names a file beside the message and nothing else: not
// empty, not "." or "..", without a separator or drive. Others are never opened or removed.
bool PlainStoredName(const std::string& storedName);
// Copies a stored attachment file to a new file (never over one that is there). A file
// that an earlier store kept under a path past MAX_PATH is still reached.
bool CopyStoredFile(const std::string& stored, const std::string& to);

// What a change of a stored message came to.
enum class StoreChange {
    Done,
    NoMessage,  // no such message (deleted meanwhile), or a file that is no whole message
    InUse,      // another program holds one of its files open: nothing was changed
    Failed,
};
// Clears the message's unread flag, in the folder's turn and on the message as it is
// then: a message deleted meanwhile is never written again.
StoreChange MarkRead(const std::string& folder, const std::string& id);
// Removes the message file and its attachment files, also of a message cut short, all or
// none: while another program holds one of them open, none goes (InUse).
StoreChange DeleteMessage(const std::string& folder, const std::string& id);
// A new id for the folder: never one that it held before, nor one that another thread or
// program takes at the same time; "" when none can be had.
std::string NewId(const std::string& folder);

// Text compared without regard to letter case.
bool SameText(const std::string& a, const std::string& b);
// The current local time as "YYYY/MM/DD HH:MM".
std::string Now();

}  // namespace mailstore
