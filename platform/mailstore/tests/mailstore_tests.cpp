// The messaging library over its store, called by name as a mail program calls it: logon,
// delivery into every mailbox named, the message file, finding, reading with and without
// peeking and attachment files, resolution, deleting, and its dialogs.
#include <gtest/gtest.h>
#include <windows.h>
#include <mapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../../engine/tests/dialog_fixture.h"
#include "../../../engine/tests/freed_memory.h"
#include "looproutes.h"
#include "mailstore.h"
#include "heapgrowth.h"
#include "smalldisk.h"
#include "programagain.h"
#include "storefixture.h"
#include "testbuild.h"

namespace {

// Loads the test build of the library and looks its entry points up by name. A name that is not
// exported leaves a null pointer without complaint; the fixture's SetUp tests openBuffers, which
// the platform's own library lacks, before a test body calls through the table. The module is held
// for the life of the object, and the pointers are good just as long.
struct Mapi {
    Mapi() : module(LoadTestBuild()) {
        logon = Get<LPMAPILOGON>("MAPILogon");
        logoff = Get<LPMAPILOGOFF>("MAPILogoff");
        send = Get<LPMAPISENDMAIL>("MAPISendMail");
        sendDocuments = Get<LPMAPISENDDOCUMENTS>("MAPISendDocuments");
        findNext = Get<LPMAPIFINDNEXT>("MAPIFindNext");
        read = Get<LPMAPIREADMAIL>("MAPIReadMail");
        save = Get<LPMAPISAVEMAIL>("MAPISaveMail");
        remove = Get<LPMAPIDELETEMAIL>("MAPIDeleteMail");
        freeBuffer = Get<LPMAPIFREEBUFFER>("MAPIFreeBuffer");
        address = Get<LPMAPIADDRESS>("MAPIAddress");
        details = Get<LPMAPIDETAILS>("MAPIDetails");
        resolve = Get<LPMAPIRESOLVENAME>("MAPIResolveName");
        // Counters that the library adds beside the Simple MAPI calls: buffers handed out and not
        // yet freed, open sessions, and folder listings made. Tests compare them with zero or with
        // an earlier reading, as the MAPI answers show none of the three.
        openBuffers = Get<MailStoreOpenBuffersProc>("MailStoreOpenBuffers");
        sessions = Get<MailStoreSessionsProc>("MailStoreSessions");
        listings = Get<MailStoreListingsProc>("MailStoreListings");
    }
    ~Mapi() { FreeLibrary(module); }
    template <typename P>
    P Get(const char* name) {
        // The step through void* avoids a compiler warning about casting between unrelated
        // function pointer types. A name that is not found stays null through both casts.
        return reinterpret_cast<P>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    LHANDLE Logon(const char* profile, const char* password) {
        LHANDLE session = 0;
        // A failed logon is reported with EXPECT because gtest's ASSERT needs a function that
        // returns void, so the caller goes on with the handle it gets.
        EXPECT_EQ(logon(0, const_cast<char*>(profile), const_cast<char*>(password), 0, 0, &session), 0u) << profile;
        return session;
    }

    HMODULE module;
    LPMAPILOGON logon;
    LPMAPILOGOFF logoff;
    LPMAPISENDMAIL send;
    LPMAPISENDDOCUMENTS sendDocuments;
    LPMAPIFINDNEXT findNext;
    LPMAPIREADMAIL read;
    LPMAPISAVEMAIL save;
    LPMAPIDELETEMAIL remove;
    LPMAPIFREEBUFFER freeBuffer;
    LPMAPIADDRESS address;
    LPMAPIDETAILS details;
    LPMAPIRESOLVENAME resolve;
    MailStoreOpenBuffersProc openBuffers;
    MailStoreSessionsProc sessions;
    MailStoreListingsProc listings;
};

// A message to Bob Baker with one file, placed nowhere in the note.
struct ToBobWithAFile {
    // The descriptors point into the caller's strings and into this object's own members, so the
    // path string has to outlive the send. With a null file name the store takes the name from the
    // path.
    ToBobWithAFile(const std::string& path, const char* fileName, const char* subject = nullptr) {
        to.ulRecipClass = MAPI_TO;
        to.lpszName = const_cast<char*>("Bob Baker");
        // All ones, 0xFFFFFFFF, is how Simple MAPI says that a file has no place in the note; 0
        // would mean its first character.
        file.nPosition = static_cast<ULONG>(-1);
        file.lpszPathName = const_cast<char*>(path.c_str());
        file.lpszFileName = const_cast<char*>(fileName);
        message.lpszSubject = const_cast<char*>(subject);
        message.nRecipCount = 1;
        message.lpRecips = &to;
        message.nFileCount = 1;
        message.lpFiles = &file;
    }
    // A copy would keep lpRecips and lpFiles pointing into the object it was copied from.
    ToBobWithAFile(const ToBobWithAFile&) = delete;
    ToBobWithAFile& operator=(const ToBobWithAFile&) = delete;
    MapiRecipDesc to = {};
    MapiFileDesc file = {};
    MapiMessage message = {};
};

// Gives each test a store of its own with a freshly loaded library over it, and checks afterwards
// that no buffer is still out. As gtest builds a new fixture object for each test, ids begin again
// at 00000001.
class MailStore : public ::testing::Test {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running. With the wrong library
    // loaded the extra entry points are null, and a call through one would crash.
    void SetUp() override {
        ASSERT_NE(mapi.openBuffers, nullptr) << "our own mapi32.dll is loaded, not the platform's";
    }
    // Runs before the members are destroyed, so the library is still loaded for the call. A test
    // that forgets one MAPIFreeBuffer fails here even if its own checks passed.
    void TearDown() override { EXPECT_EQ(mapi.openBuffers(), 0) << "every buffer handed out came back"; }

    // Alice mails Bob (To) and Carol (CC) a note with one attachment.
    ULONG SendSample(LHANDLE alice, const std::string& attachment, ULONG flags = 0) {
        // Bob is given by name alone and gets his address from the address book; Carol brings an
        // address whose "SMTP:" prefix is gone in the stored message. One send thus covers both
        // ways to give a recipient.
        MapiRecipDesc recips[2] = {};
        recips[0].ulRecipClass = MAPI_TO;
        recips[0].lpszName = const_cast<char*>("Bob Baker");
        recips[1].ulRecipClass = MAPI_CC;
        recips[1].lpszName = const_cast<char*>("Carol");
        recips[1].lpszAddress = const_cast<char*>("SMTP:carol@velmora.test");
        MapiFileDesc file = {};
        // Position 3 is the line feed in "Hi\r\nBob ". No lpszFileName is set below, so the name
        // comes from the end of the path.
        file.nPosition = 3;
        file.lpszPathName = const_cast<char*>(attachment.c_str());
        MapiMessage m = {};
        // A raw tab would split a field of the tab-separated message file. It has to be stored as
        // a backslash and a "t" and read back as a tab.
        m.lpszSubject = const_cast<char*>("Figures\tfor May");
        // Eight bytes (2 + 2 + 4) with a line break and a trailing blank, so that trimming or a
        // change of line ends would show against the "Note: 8" expected later.
        m.lpszNoteText = const_cast<char*>("Hi\r\nBob ");
        m.flFlags = flags;
        m.nRecipCount = 2;
        m.lpRecips = recips;
        m.nFileCount = 1;
        m.lpFiles = &file;
        return mapi.send(alice, 0, &m, 0, 0);
    }

    // In this order the store exists before the library is loaded and is destroyed only after the
    // library is freed.
    TestStore store;
    Mapi mapi;
};

// The rows fix the matching rules: a profile name matches in either letter case, a password must
// match exactly, and a missing password counts as an empty one, which lets bob in both ways. An
// unknown, empty or null profile gets the same answer as a wrong password.
TEST_F(MailStore, LogonChecksProfileAndPassword) {
    struct Case {
        const char* profile;
        const char* password;
        FLAGS flags;
        ULONG expected;
    } cases[] = {
        {"alice", "secret", 0, 0},  {"ALICE", "secret", 0, 0}, {"alice", "Secret", 0, MAPI_E_LOGON_FAILURE},
        {"alice", nullptr, 0, MAPI_E_LOGON_FAILURE},           {"bob", nullptr, 0, 0},
        {"bob", "", 0, 0},          {"dave", "", 0, MAPI_E_LOGON_FAILURE},
        {"", "", 0, MAPI_E_LOGON_FAILURE},                     {nullptr, nullptr, 0, MAPI_E_LOGON_FAILURE},
    };
    for (const auto& c : cases) {
        // Starts at 77 so that a refused logon is seen to set the handle to 0.
        LHANDLE session = 77;
        EXPECT_EQ(mapi.logon(0, const_cast<char*>(c.profile), const_cast<char*>(c.password), c.flags, 0, &session),
                  c.expected)
            << (c.profile ? c.profile : "(null)") << "/" << (c.password ? c.password : "(null)");
        if (c.expected) {
            EXPECT_EQ(session, 0u);
            continue;
        }
        EXPECT_NE(session, 0u);
        EXPECT_EQ(mapi.logoff(session, 0, 0, 0), 0u);
        // A handle is dead once given back, so the second logoff is refused.
        EXPECT_EQ(mapi.logoff(session, 0, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_SESSION));
    }
    EXPECT_EQ(mapi.sessions(), 0);
}

// One send makes three messages: one each in Bob's and Carol's inbox and one in Alice's sent
// folder, while her own inbox stays empty. Bob's file is compared as text, which pins the layout
// on disk.
TEST_F(MailStore, SendDeliversToEveryMailboxAndKeepsASentCopy) {
    const std::string attachment = store.Path("May figures.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "a;b\r\n1;2\r\n"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    // The flags are 2 + 4 + 8 = 14. The sent copy keeps 14, while an inbox copy loses the sent bit
    // (4) and gains unread (1): 14 - 4 + 1 = 11. The 8 has to pass through untouched.
    ASSERT_EQ(SendSample(alice, attachment, MAPI_RECEIPT_REQUESTED | MAPI_SENT | 8), 0u);

    EXPECT_EQ(store.Count("bob"), 1);
    EXPECT_EQ(store.Count("carol"), 1);
    EXPECT_EQ(store.Count("alice"), 0);
    EXPECT_EQ(store.Count("alice", true), 1);
    const std::string file = store.Read("bob\\inbox\\00000001.msg");
    // Head and tail are compared exactly, the date between them only by its shape, as it is the
    // time of the send. The numbers are MAPI classes: 0 originator, 1 To, 2 CC. The type line is
    // written even when the message has no type.
    const std::string head =
        "Originator: 0\tAlice Archer\talice@velmora.test\n"
        "Recipient: 1\tBob Baker\tbob@velmora.test\n"
        "Recipient: 2\tCarol\tcarol@velmora.test\n"
        "Subject: Figures\\tfor May\n"
        "Type: \n"
        "Date: ";
    EXPECT_EQ(file.substr(0, head.size()), head);
    // Sixteen characters as in "YYYY/MM/DD HH:MM", with a slash at index 4 and the colon at index
    // 13.
    const std::string date = file.substr(head.size(), file.find('\n', head.size()) - head.size());
    EXPECT_EQ(date.size(), 16u) << date;
    EXPECT_EQ(date[4], '/');
    EXPECT_EQ(date[13], ':');
    // Compared with the end of the file, so a byte after the note would fail it. The attachment
    // line holds position, flags, the sender's file name and the stored name, which puts the
    // message id and the file's number in front.
    const std::string tail =
        "Flags: 11\n"
        "Conversation: \n"
        "Attachment: 3\t0\tMay figures.txt\t00000001-1-May figures.txt\n"
        "Note: 8\nHi\r\nBob ";
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_EQ(store.Read("bob\\inbox\\00000001-1-May figures.txt"), "a;b\r\n1;2\r\n");
    EXPECT_NE(store.Read("alice\\sent\\00000001.msg").find("Flags: 14\n"), std::string::npos);
    EXPECT_EQ(mapi.logoff(alice, 0, 0, 0), 0u);
}

// Each refusal has a code of its own, and the counts at the end show that neither Bob's inbox nor
// Alice's sent folder got a message. A name that two people share is refused as ambiguous, not
// settled by picking one.
TEST_F(MailStore, SendRefusesWhatItCannotDeliverAndStoresNothing) {
    const LHANDLE alice = mapi.Logon("alice", "secret");
    auto sendTo = [&](ULONG recipClass, const char* name, const char* path) {
        MapiRecipDesc r = {};
        r.ulRecipClass = recipClass;
        r.lpszName = const_cast<char*>(name);
        MapiFileDesc f = {};
        f.lpszPathName = const_cast<char*>(path);
        MapiMessage m = {};
        m.nRecipCount = 1;
        m.lpRecips = &r;
        m.nFileCount = path ? 1 : 0;
        m.lpFiles = path ? &f : nullptr;
        return mapi.send(alice, 0, &m, 0, 0);
    };
    EXPECT_EQ(sendTo(MAPI_TO, "Nobody", nullptr), static_cast<ULONG>(MAPI_E_UNKNOWN_RECIPIENT));
    EXPECT_EQ(sendTo(MAPI_TO, "Pat Doe", nullptr), static_cast<ULONG>(MAPI_E_AMBIGUOUS_RECIPIENT));
    // Simple MAPI's recipient classes end at MAPI_BCC, which is 3.
    EXPECT_EQ(sendTo(4, "Bob Baker", nullptr), static_cast<ULONG>(MAPI_E_BAD_RECIPTYPE));
    EXPECT_EQ(sendTo(MAPI_TO, "Bob Baker", "C:\\no\\such\\file.txt"), static_cast<ULONG>(MAPI_E_ATTACHMENT_NOT_FOUND));
    MapiMessage empty = {};
    EXPECT_EQ(mapi.send(alice, 0, &empty, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_RECIPS));
    // The message has no recipients either, so this answer also shows that the session is checked
    // first.
    EXPECT_EQ(mapi.send(alice + 1000, 0, &empty, 0, 0), static_cast<ULONG>(MAPI_E_INVALID_SESSION));
    EXPECT_EQ(store.Count("bob"), 0);
    EXPECT_EQ(store.Count("alice", true), 0);
}

// Four messages are searched in id order; the third has another type. An empty or null type asks
// for interpersonal mail, which takes in the empty type and IPM.Note here. The seed is the id
// after which the search goes on.
TEST_F(MailStore, FindHonoursSeedTypeAndUnreadOnly) {
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", "");
    const char* types[] = {"", "IPM.Note", "IPC.Velmora", ""};
    for (const char* type : types) {
        MapiRecipDesc r = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
        MapiMessage m = {};
        m.lpszMessageType = const_cast<char*>(type);
        m.nRecipCount = 1;
        m.lpRecips = &r;
        ASSERT_EQ(mapi.send(alice, 0, &m, 0, 0), 0u);
    }
    auto find = [&](const char* type, const char* seed, FLAGS flags) {
        // Folds the answer into one string: the id found, or "code 16" (MAPI_E_NO_MESSAGES). The
        // buffer starts with a text of its own, so success without an id written is caught.
        char id[512] = "unchanged";
        const ULONG code = mapi.findNext(bob, 0, const_cast<char*>(type), const_cast<char*>(seed), flags, 0, id);
        return code ? "code " + std::to_string(code) : std::string(id);
    };
    EXPECT_EQ(find("", "", MAPI_LONG_MSGID), "00000001");
    EXPECT_EQ(find(nullptr, "00000001", 0), "00000002");
    // Message 3 follows 2 but is of type IPC.Velmora, so the search passes on to 4.
    EXPECT_EQ(find("", "00000002", 0), "00000004") << "interpersonal messages only";
    EXPECT_EQ(find("ipc.velmora", "", 0), "00000003");
    EXPECT_EQ(find("", "00000004", 0), "code 16");

    lpMapiMessage read = nullptr;
    // An envelope read without MAPI_PEEK marks message 1 as read, which is why the unread-only
    // search below begins at 2.
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_ENVELOPE_ONLY, 0, &read), 0u);
    mapi.freeBuffer(read);
    EXPECT_EQ(find("", "", MAPI_UNREAD_ONLY), "00000002");
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// Reads one message four times with different flags. Recipients, subject and the attachment's name
// come back each time; the note and a copy of the file come only where the flags allow them.
TEST_F(MailStore, ReadGivesTheMessageWithItsAttachmentFiles) {
    const std::string attachment = store.Path("notes.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "attached bytes"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    ASSERT_EQ(SendSample(alice, attachment), 0u);
    const LHANDLE bob = mapi.Logon("bob", nullptr);

    // The order of the rows matters: the three peeking reads leave the message unread for the next
    // one, and the last marks it.
    struct Case {
        FLAGS flags;
        bool note, files, unreadAfter;
    } cases[] = {
        {MAPI_PEEK | MAPI_SUPPRESS_ATTACH, true, false, true},
        {MAPI_PEEK | MAPI_ENVELOPE_ONLY, false, false, true},
        {MAPI_PEEK, true, true, true},
        {MAPI_ENVELOPE_ONLY, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        lpMapiMessage m = nullptr;
        ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), c.flags, 0, &m), 0u);
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->lpszSubject, "Figures\tfor May");
        EXPECT_EQ(m->lpszNoteText != nullptr, c.note);
        if (c.note) {
            EXPECT_STREQ(m->lpszNoteText, "Hi\r\nBob ");
        }
        // Unread even in the read that marks: the caller gets the flags as they were before, and
        // the stored file checked further down shows the change.
        EXPECT_EQ(m->flFlags, static_cast<FLAGS>(MAPI_UNREAD));
        EXPECT_STREQ(m->lpOriginator->lpszName, "Alice Archer");
        EXPECT_EQ(m->lpOriginator->ulRecipClass, static_cast<ULONG>(MAPI_ORIG));
        ASSERT_EQ(m->nRecipCount, 2u);
        EXPECT_STREQ(m->lpRecips[1].lpszAddress, "carol@velmora.test");
        EXPECT_EQ(m->lpRecips[1].ulRecipClass, static_cast<ULONG>(MAPI_CC));
        ASSERT_EQ(m->nFileCount, 1u);
        EXPECT_STREQ(m->lpFiles[0].lpszFileName, "notes.txt");
        EXPECT_EQ(m->lpFiles[0].nPosition, 3u);
        // A name without a path tells the caller that a file exists but was not copied out.
        EXPECT_EQ(m->lpFiles[0].lpszPathName != nullptr, c.files);
        if (c.files) {
            const std::string path = m->lpFiles[0].lpszPathName;
            EXPECT_EQ(ReadFileBytes(path), "attached bytes");
            // The last ten characters are a backslash and the nine of "notes.txt", so the copy has
            // the sender's name and not the stored one with the id in front.
            EXPECT_EQ(path.substr(path.size() - 10), "\\notes.txt");
            // By Simple MAPI's rule the copied file belongs to the caller, who deletes it.
            DeleteFileA(path.c_str());
        }
        EXPECT_EQ(mapi.freeBuffer(m), 0u);
        const bool unread = store.Read("bob\\inbox\\00000001.msg").find("Flags: 1\n") != std::string::npos;
        EXPECT_EQ(unread, c.unreadAfter);
    }
    lpMapiMessage none = nullptr;
    // An id that is a path leading out of the inbox is answered like an id that does not exist.
    EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>("..\\..\\x"), 0, 0, &none),
              static_cast<ULONG>(MAPI_E_INVALID_MESSAGE));
    EXPECT_EQ(none, nullptr);
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// The folders that reads of this process made for attachment files.
int ReadFolders() { return ReadFoldersOf(GetCurrentProcessId()); }

// A message file's stored attachment name reaches only a file of the message's own (its
// id, a dash, a plain name): one naming a file elsewhere or another message's file is no
// whole message ("invalid message"), and a read that fails part-way leaves no folder.
TEST_F(MailStore, ReadGivesNoFileFromOutsideTheMessageAndCleansUpAFailedRead) {
    // No send comes first here, so the folders are made by hand and the message files are written
    // straight into them.
    CreateDirectoryA(store.Path("bob").c_str(), nullptr);
    CreateDirectoryA(store.Path("bob\\inbox").c_str(), nullptr);
    // Two files of one name with different bytes, in the inbox and in the folder above. Reading
    // "above", or losing it, would show that a stored name had been followed out of the inbox.
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001-1-a.txt"), "mine"));
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\00000001-1-a.txt"), "above"));
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    // The first nine names break the rule for a message's own files by a separator, a drive,
    // another id, or too little text. The last keeps the rule but has no file, so it gets as far
    // as the copy and answers a write failure instead.
    const struct {
        const char* stored;  // as the message file holds it (backslashes escaped)
        ULONG answer;
    } cases[] = {
        {"..\\\\..\\\\profiles.txt", MAPI_E_INVALID_MESSAGE},
        {"../../profiles.txt", MAPI_E_INVALID_MESSAGE},
        {"..\\\\00000001-1-a.txt", MAPI_E_INVALID_MESSAGE},
        {"..", MAPI_E_INVALID_MESSAGE},
        {"C:profiles.txt", MAPI_E_INVALID_MESSAGE},
        {"", MAPI_E_INVALID_MESSAGE},
        {"00000002.msg", MAPI_E_INVALID_MESSAGE},
        {"00000002-1-b.txt", MAPI_E_INVALID_MESSAGE},
        {"00000001-", MAPI_E_INVALID_MESSAGE},
        {"00000001-9-missing.txt", MAPI_E_ATTACHMENT_WRITE_FAILURE},
    };
    // Other tests in this process may have left such folders, so later counts are compared with
    // this one and not with 0.
    const int before = ReadFolders();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The first attachment is sound and copied before the second one fails.
        ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001.msg"),
                                   std::string("Originator: 0\tAlice Archer\talice@velmora.test\n"
                                               "Subject: s\nFlags: 1\n"
                                               "Attachment: 0\t0\ta.txt\t00000001-1-a.txt\n"
                                               "Attachment: 1\t0\tp.txt\t") +
                                       c.stored + "\nNote: 0\n"));
        lpMapiMessage m = nullptr;
        EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m), c.answer);
        EXPECT_EQ(m, nullptr);
        EXPECT_EQ(ReadFolders(), before);
    }
    // The same message with the sound attachment only reads, and its folder stays.
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001.msg"),
                               "Subject: s\nFlags: 1\nAttachment: 0\t0\ta.txt\t00000001-1-a.txt\nNote: 0\n"));
    lpMapiMessage m = nullptr;
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m), 0u);
    ASSERT_EQ(m->nFileCount, 1u);
    EXPECT_EQ(ReadFileBytes(m->lpFiles[0].lpszPathName), "mine");
    // A read that succeeds leaves its folder for the caller. This also shows that ReadFolders does
    // see such folders, so the equal counts above mean something.
    EXPECT_EQ(ReadFolders(), before + 1);
    // Copied out first, since the path points into the buffer that is freed next.
    const std::string path = m->lpFiles[0].lpszPathName;
    EXPECT_EQ(mapi.freeBuffer(m), 0u);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.substr(0, path.rfind('\\')).c_str());
    // Deleting the message removes its own files only, never another message's.
    const std::string second = "Subject: two\nFlags: 1\nAttachment: 0\t0\tb.txt\t00000002-1-b.txt\nNote: 0\n";
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000002.msg"), second));
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000002-1-b.txt"), "theirs"));
    // A read refuses the first two of these names, yet the delete has to succeed: a message that
    // cannot be read must still be removable. The checks afterwards show that the files it named
    // are untouched.
    for (const char* stored : {"..\\\\00000001-1-a.txt", "00000002.msg", "00000002-1-b.txt"}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001.msg"),
                                   std::string("Subject: s\nFlags: 1\nAttachment: 0\t0\ta.txt\t") + stored +
                                       "\nNote: 0\n"));
        EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000001"), 0, 0), 0u);
        EXPECT_EQ(store.Read("bob\\inbox\\00000001.msg"), "");
        EXPECT_EQ(store.Read("bob\\00000001-1-a.txt"), "above");
        EXPECT_EQ(store.Read("bob\\inbox\\00000002.msg"), second);
        EXPECT_EQ(store.Read("bob\\inbox\\00000002-1-b.txt"), "theirs");
    }
    mapi.logoff(bob, 0, 0, 0);
}

// A second delete of the same id is an error, not a silent success. The inbox is empty when the
// next message comes, so its id 00000002 cannot have been worked out from the files present: the
// folder's counter outlives its messages.
TEST_F(MailStore, DeleteRemovesTheMessageAndItsFiles) {
    const std::string attachment = store.Path("a.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "x"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    ASSERT_EQ(SendSample(alice, attachment), 0u);
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000001"), 0, 0), 0u);
    EXPECT_EQ(store.Count("bob"), 0);
    EXPECT_EQ(store.Read("bob\\inbox\\00000001-1-a.txt"), "");
    EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000001"), 0, 0), static_cast<ULONG>(MAPI_E_INVALID_MESSAGE));
    ASSERT_EQ(SendSample(alice, attachment), 0u);
    char id[64] = {};
    ASSERT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, 0, 0, id), 0u);
    EXPECT_STREQ(id, "00000002") << "an id is not given twice";
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// The files in a folder whose names begin with the text.
int FilesStartingWith(const std::string& folder, const std::string& start) {
    // The text goes into a file pattern and may hold wildcards itself: "*.new" becomes "*.new*",
    // which finds staged files.
    return CountMatching(folder + "\\" + start + "*");
}

// Whatever the sender calls a file (a device's name, with or without an extension, in
// either case; a name up to the longest a file name can be), the message reads back with
// the file's bytes under that name, and deleting it leaves none of its files.
TEST_F(MailStore, AnAttachmentOfAnyNameReadsBackAndGoesWithItsMessage) {
    // Gives a name of exactly the length asked for, extension included, provided that is more than
    // the 42 characters of the fixed start. The filler depends on the position alone, beginning
    // with "q" (42 % 26 = 16), so the long names share their beginnings.
    const auto longName = [](size_t length, const char* extension) {
        std::string name = "Quarterly figures for the northern region ";
        while (name.size() + std::strlen(extension) < length) name += static_cast<char>('a' + name.size() % 26);
        return name + extension;
    };
    // Device names stand beside names that merely look like them, such as console.txt and
    // com10.dat. The lengths close in on the 255 characters of a file name: behind the 11 of
    // "00000001-1-", a name of 244 makes exactly 255 and one of 250 makes 261. A literal is split
    // after \xE9 where the next letter is an "e", which the escape would otherwise take as a hex
    // digit.
    const std::vector<std::string> names = {
        "aux.h", "con.txt", "prn.log", "com1.dat", "lpt1", "CONIN$", "nul.txt", "NUL", "Con", "AUX.H", "COM9.Dat",
        "LPT3.txt", "conout$.log", "con .txt", "console.txt", "com10.dat",
        longName(200, ".txt"), longName(213, ".txt"), longName(230, ".csv"), longName(244, ".txt"),
        longName(250, ""), longName(255, ".txt"), longName(256, ".txt"), longName(260, ".txt"),
        // Letters beyond ASCII take two bytes each in a name under Wine (UTF-8), where a
        // folder keeps names of at most 255 bytes.
        "R\xE9sum\xE9 de l'ann\xE9" "e.txt", std::string(251, '\xE9') + ".txt", std::string(127, '\xE9'),
        std::string(128, '\xE9'), std::string(120, '\xE9') + ".donn\xE9" + "es",
        "Quarterly figures " + std::string(230, '\xFC') + ".csv",
    };
    const std::string source = store.Path("source.bin");
    const std::string inbox = store.Path("bob\\inbox");
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        SCOPED_TRACE(name + " (" + std::to_string(name.size()) + " characters)");
        const std::string bytes = "bytes of attachment " + std::to_string(i);
        // The one source file is rewritten with the round's number, so a copy left from an earlier
        // name would show by its bytes.
        ASSERT_TRUE(WriteFileBytes(source, bytes));
        ToBobWithAFile sent(source, name.c_str());
        ASSERT_EQ(mapi.send(alice, 0, &sent.message, 0, 0), 0u);

        char id[64] = {};
        // Without a seed the search gives the first message. Each round deletes its own, so this
        // is the one just sent.
        ASSERT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, 0, 0, id), 0u);
        lpMapiMessage m = nullptr;
        ASSERT_EQ(mapi.read(bob, 0, id, MAPI_PEEK, 0, &m), 0u);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->nFileCount, 1u);
        // The name answered is the sender's in full, whatever the store called its file. The path
        // may differ from it, but has to stay under MAX_PATH so that a caller can open it with the
        // plain ANSI calls.
        EXPECT_EQ(std::string(m->lpFiles[0].lpszFileName), name);
        const std::string path = m->lpFiles[0].lpszPathName;
        EXPECT_LT(path.size(), static_cast<size_t>(MAX_PATH));
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
        EXPECT_EQ(mapi.freeBuffer(m), 0u);
        DeleteFileA(path.c_str());
        RemoveDirectoryA(path.substr(0, path.rfind('\\')).c_str());

        EXPECT_EQ(mapi.remove(bob, 0, id, 0, 0), 0u);
        EXPECT_EQ(FilesStartingWith(inbox, id), 0) << "every file of the message is gone";
    }
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// A message that an earlier store kept with its attachment file under a path past
// MAX_PATH still reads back, and deleting it leaves none of its files.
TEST_F(MailStore, AnAttachmentStoredPastTheLongestPathStillReadsAndGoes) {
    CreateDirectoryA(store.Path("bob").c_str(), nullptr);
    CreateDirectoryA(store.Path("bob\\inbox").c_str(), nullptr);
    // The name has 234 characters. With "00000001-1-" (11) and "\bob\inbox\" (11) the path is 256
    // plus the root's length, so a root of 4 characters already reaches MAX_PATH, 260. The
    // assertion below makes sure of it.
    const std::string name = std::string(230, 'x') + ".txt";
    const std::string stored = store.Path("bob\\inbox\\00000001-1-" + name);
    ASSERT_GE(stored.size(), static_cast<size_t>(MAX_PATH));
    // The prefix takes the wide call past MAX_PATH. Widening character by character is enough for
    // ASCII text.
    const std::wstring wide = L"\\\\?\\" + std::wstring(stored.begin(), stored.end());
    const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "old bytes", 9, &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001.msg"),
                               "Originator: 0\tAlice Archer\talice@velmora.test\nSubject: s\nFlags: 1\n"
                               "Attachment: 0\t0\t" + name + "\t00000001-1-" + name + "\nNote: 0\n"));
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    lpMapiMessage m = nullptr;
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m), 0u);
    ASSERT_EQ(m->nFileCount, 1u);
    EXPECT_EQ(std::string(m->lpFiles[0].lpszFileName), name);
    const std::string path = m->lpFiles[0].lpszPathName;
    EXPECT_EQ(ReadFileBytes(path), "old bytes");
    EXPECT_EQ(mapi.freeBuffer(m), 0u);
    DeleteFileA(path.c_str());
    RemoveDirectoryA(path.substr(0, path.rfind('\\')).c_str());
    EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000001"), 0, 0), 0u);
    EXPECT_EQ(FilesStartingWith(store.Path("bob\\inbox"), "00000001"), 0);
    mapi.logoff(bob, 0, 0, 0);
}

// A message file cut short (a disk that filled, a copy broken off) is no message: a read
// answers "invalid message" wherever the cut falls, the listing still finds it so that
// its reader hears of it, and it can be deleted.
TEST_F(MailStore, AMessageFileCutShortIsNoMessageAndTheListingFindsIt) {
    const std::string attachment = store.Path("a.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "x"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    ASSERT_EQ(SendSample(alice, attachment), 0u);
    std::string whole = store.Read("bob\\inbox\\00000001.msg");
    ASSERT_NE(whole.find("Attachment: "), std::string::npos);
    // The same message under id 2, naming attachment files of its own.
    for (size_t at = whole.find("00000001-"); at != std::string::npos; at = whole.find("00000001-", at))
        whole.replace(at, 8, "00000002");
    const size_t note = whole.find("Note: ");
    ASSERT_EQ(whole.substr(note), "Note: 8\nHi\r\nBob ");
    // Where the text is cut. At note + 6 the line ends before its length; at note + 10 the 8
    // characters of "Note: 8\n" are there with two of the eight note bytes, "Hi". The cut at the
    // note itself leaves complete header lines, so a missing note line alone has to be enough to
    // refuse the file.
    const struct {
        const char* where;
        size_t cut;
    } cases[] = {
        {"an empty file", 0},
        {"inside the header", whole.find("Subject: ") + 5},
        {"inside the recipient line", whole.find("bob@velmora") + 3},
        {"just before Note:", note},
        {"inside the note's length", note + 6},
        {"inside the note", note + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000002.msg"), whole.substr(0, c.cut)));
        // Message 3 carries message 2's text, attachment name and all. It is there to be listed
        // behind the cut one and is not read.
        ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000003.msg"), whole));
        // Marking, peeking and envelope-only reads are each tried: a read that hands out no note
        // must still notice that the note is missing or short.
        for (const FLAGS flags : {FLAGS{0}, FLAGS{MAPI_PEEK}, FLAGS{MAPI_ENVELOPE_ONLY | MAPI_PEEK}}) {
            lpMapiMessage m = nullptr;
            EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>("00000002"), flags, 0, &m),
                      static_cast<ULONG>(MAPI_E_INVALID_MESSAGE))
                << flags;
            EXPECT_EQ(m, nullptr);
        }
        // The unread-only search has to report the cut message too, although a file cut before its
        // Flags line does not say whether it is unread.
        for (const FLAGS flags : {FLAGS{0}, FLAGS{MAPI_UNREAD_ONLY}}) {
            char id[64] = {};
            ASSERT_EQ(mapi.findNext(bob, 0, nullptr, const_cast<char*>("00000001"), flags, 0, id), 0u);
            EXPECT_STREQ(id, "00000002") << "listed, not skipped";
            // One buffer is both the seed and the place for the result, so the library has to be
            // done with the seed before it writes the id.
            ASSERT_EQ(mapi.findNext(bob, 0, nullptr, id, flags, 0, id), 0u);
            EXPECT_STREQ(id, "00000003") << "and the listing goes on";
        }
        EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000002"), 0, 0), 0u);
        EXPECT_EQ(store.Read("bob\\inbox\\00000002.msg"), "");
        EXPECT_EQ(store.Count("bob"), 2);
    }
    // The whole message reads, the cut-off attachments of the others aside.
    lpMapiMessage m = nullptr;
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK | MAPI_SUPPRESS_ATTACH, 0, &m), 0u);
    EXPECT_STREQ(m->lpszNoteText, "Hi\r\nBob ");
    mapi.freeBuffer(m);
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// Programs sending at once into one store, this program again (MailStoreSender below),
// let go together. Every send answers success, and every message sent is in Bob's
// inbox and Alice's sent folder once, under an id of its own, with its own attachment.
constexpr int kMessagesEach = 50;

// A message folder's messages: subject -> the bytes of the attachment file it names.
std::multimap<std::string, std::string> Messages(const std::string& folder) {
    // Keyed by subject, which the senders make unique. A multimap keeps a message stored twice as
    // two entries, where a map would hide the second.
    std::multimap<std::string, std::string> found;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*.msg").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return found;
    do {
        const std::string text = ReadFileBytes(folder + "\\" + entry.cFileName);
        const size_t subject = text.find("Subject: ");
        const size_t file = text.find("Attachment: ");
        if (subject == std::string::npos || file == std::string::npos) {
            // Entered under its file name and not skipped, so that it upsets the count the caller
            // compares.
            found.emplace(entry.cFileName, "");  // no message of a send
            continue;
        }
        const size_t end = text.find('\n', file);
        // The stored name is the last tab-separated field, so it begins one past the last tab
        // before the line's end.
        const size_t stored = text.rfind('\t', end) + 1;
        // The 9 is the length of "Subject: ", skipped at the start and taken off the count as
        // well.
        found.emplace(text.substr(subject + 9, text.find('\n', subject) - subject - 9),
                      ReadFileBytes(folder + "\\" + text.substr(stored, end - stored)));
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// The same folder by another path: under Wine, drive Z: reaches every folder of the
// machine by its Unix path, as a mapped drive reaches one by another name; "" elsewhere.
std::string AnotherPathTo(const std::string& folder) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    // Wine's kernel32 exports this function and Windows' does not, so the lookup also tells
    // whether the test runs under Wine.
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return "";
    const std::wstring wide(folder.begin(), folder.end());
    char* unix = unixName(wide.c_str());
    if (!unix) return "";
    // A Unix name "/tmp/store" becomes "Z:\tmp\store" after the loop below.
    std::string other = std::string("Z:") + unix;
    HeapFree(GetProcessHeap(), 0, unix);
    for (char& c : other)
        if (c == '/') c = '\\';
    return other;
}

TEST_F(MailStore, SendersInSeveralProgramsAtOnceAllGetTheirMessagesStored) {
    // Two and four senders compete over one path. In the last round the odd-numbered sender uses
    // the second path, so turns kept by the folder's name as text would let both senders in at
    // once.
    const struct {
        int senders;
        bool twoPaths;  // every other sender reaches the store by another path
    } rounds[] = {{2, false}, {4, false}, {2, true}};
    for (const auto& round : rounds) {
        const int senders = round.senders;
        SCOPED_TRACE(std::to_string(senders) + " senders" + (round.twoPaths ? " by two paths" : ""));
        TestStore own;  // a fresh store for each round, named to the programs by inheritance
        const std::string other = round.twoPaths ? AnotherPathTo(own.root) : own.root;
        ASSERT_FALSE(other.empty());
        ASSERT_NE(GetFileAttributesA((other + "\\profiles.txt").c_str()), INVALID_FILE_ATTRIBUTES) << other;
        // The process id keeps these names apart from those of another test run on the machine.
        const std::string base = "VelmoraMailTogether" + std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(senders);
        // Starts at 0 with room for one count from each sender, which releases it once when it is
        // ready.
        const HANDLE ready = CreateSemaphoreA(nullptr, 0, senders, (base + "ready").c_str());
        // Manual reset: the single SetEvent lets all senders go, and the event stays set for one
        // that comes to its wait late.
        const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, (base + "go").c_str());
        ASSERT_TRUE(ready && go);
        // A started program gets a copy of the environment as it is at that moment. The variables
        // are therefore set before each start and put back once the programs run.
        SetEnvironmentVariableA("VELMORA_MAIL_TOGETHER", base.c_str());
        std::vector<PROCESS_INFORMATION> programs;
        for (int i = 0; i < senders; ++i) {
            SetEnvironmentVariableA("VELMORA_MAIL_SENDER", std::to_string(i).c_str());
            SetEnvironmentVariableA("VELMORA_MAILSTORE", (i % 2 ? other : own.root).c_str());
            PROCESS_INFORMATION process;
            if (StartThisProgramAgain("MailStoreSender.*", process)) programs.push_back(process);
        }
        SetEnvironmentVariableA("VELMORA_MAILSTORE", own.root.c_str());
        SetEnvironmentVariableA("VELMORA_MAIL_SENDER", nullptr);
        SetEnvironmentVariableA("VELMORA_MAIL_TOGETHER", nullptr);
        ASSERT_EQ(programs.size(), static_cast<size_t>(senders));
        // Takes one count for each sender, in whatever order they come. The event is set only
        // after all have loaded the library and logged on, so the sends begin together.
        for (int i = 0; i < senders; ++i)
            ASSERT_EQ(WaitForSingleObject(ready, 120000), WAIT_OBJECT_0) << "sender " << i << " ready";
        SetEvent(go);
        std::vector<std::string> sent;
        for (int i = 0; i < senders; ++i) {
            const DWORD ended = WaitForSingleObject(programs[i].hProcess, 300000);
            EXPECT_EQ(ended, WAIT_OBJECT_0) << "sender " << i << " ended";
            if (ended != WAIT_OBJECT_0) TerminateProcess(programs[i].hProcess, 2);
            // Starts as a failure, so a query that does not fill it in cannot pass for success.
            DWORD code = 1;
            GetExitCodeProcess(programs[i].hProcess, &code);
            EXPECT_EQ(code, 0u) << "sender " << i;
            CloseHandle(programs[i].hProcess);
            CloseHandle(programs[i].hThread);
            // One line a send: its subject, a tab and its answer.
            const std::string results = own.Read("results-" + std::to_string(i) + ".txt");
            int lines = 0;
            // Here "at" is the start of a line, and one past its line feed is the next. For
            // "p0-m3\t0\n" the subject is "p0-m3" and the answer "0".
            for (size_t at = 0; at < results.size(); at = results.find('\n', at) + 1, ++lines) {
                const size_t tab = results.find('\t', at);
                const std::string subject = results.substr(at, tab - at);
                const std::string answer = results.substr(tab + 1, results.find('\n', at) - tab - 1);
                EXPECT_EQ(answer, "0") << subject << ": no send refused";
                if (answer == "0") sent.push_back(subject);
            }
            EXPECT_EQ(lines, kMessagesEach) << "sender " << i;
        }
        // Comparing both folders with the list of answered sends catches a message lost, one
        // stored twice, and one overwritten by another that took the same id.
        for (const bool sentFolder : {false, true}) {
            SCOPED_TRACE(sentFolder ? "Alice's sent folder" : "Bob's inbox");
            const auto messages = Messages(own.Path(sentFolder ? "alice\\sent" : "bob\\inbox"));
            EXPECT_EQ(messages.size(), sent.size()) << "one message a send, each under an id of its own";
            for (const std::string& subject : sent) {
                EXPECT_EQ(messages.count(subject), 1u) << subject;
                const auto it = messages.find(subject);
                if (it != messages.end()) {
                    // The attachment repeats its message's subject, so a file swapped between two
                    // messages shows even when the counts are right.
                    EXPECT_EQ(it->second, "attachment of " + subject);
                }
            }
        }
        // The first and the last round build the same names. Closing the last handles makes the
        // objects go, so the later round starts with fresh ones.
        CloseHandle(ready);
        CloseHandle(go);
    }
    // The rounds named stores of their own in the variable; it is set to the fixture's store
    // again.
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
}

// The work of one sender process. In a plain run of the tests the two variables are not set,
// GetEnvironmentVariableA gives 0, and the test skips.
TEST(MailStoreSender, SendsWhenLetGo) {
    char index[16] = {}, base[128] = {};
    if (!GetEnvironmentVariableA("VELMORA_MAIL_SENDER", index, sizeof index) ||
        !GetEnvironmentVariableA("VELMORA_MAIL_TOGETHER", base, sizeof base))
        GTEST_SKIP() << "runs inside MailStore.SendersInSeveralProgramsAtOnceAllGetTheirMessagesStored";
    char root[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableA("VELMORA_MAILSTORE", root, sizeof root));
    Mapi mapi;
    const LHANDLE alice = mapi.Logon("alice", "secret");
    // The senders share the store's root, so each source file carries its sender's number;
    // otherwise they would write over one another's.
    const std::string source = std::string(root) + "\\source-" + index + ".txt";
    const HANDLE ready = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (std::string(base) + "ready").c_str());
    const HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, (std::string(base) + "go").c_str());
    ASSERT_TRUE(ready && go);
    // Comes after the library is loaded and the logon done, so that nothing but sending is left
    // once the event is set.
    ReleaseSemaphore(ready, 1, nullptr);
    ASSERT_EQ(WaitForSingleObject(go, 120000), WAIT_OBJECT_0) << "the others ready";
    std::string results;
    for (int j = 0; j < kMessagesEach; ++j) {
        std::string subject = "p";
        subject.append(index).append("-m").append(std::to_string(j));
        ASSERT_TRUE(WriteFileBytes(source, std::string("attachment of ").append(subject)));
        ToBobWithAFile m(source, nullptr, subject.c_str());
        // The answers are recorded and not asserted on, so that a refusal does not end the run and
        // the parent sees all 50.
        results += subject + "\t" + std::to_string(mapi.send(alice, 0, &m.message, 0, 0)) + "\n";
    }
    mapi.logoff(alice, 0, 0, 0);
    const std::string out = std::string(root) + "\\results-" + index + ".txt";
    // Written under another name and then renamed, so that the results file either holds all its
    // lines or is not there.
    ASSERT_TRUE(WriteFileBytes(out + ".part", results));
    ASSERT_TRUE(MoveFileA((out + ".part").c_str(), out.c_str()));
    CloseHandle(ready);
    CloseHandle(go);
}

// A program that marks or reads Bob's messages while this one deletes them, stepped
// together: each of its reads stops between reading the message and marking it
// (VELMORA_MAILSTORE_STEP) until this program has deleted the message. A message answered
// as deleted stays deleted: the mark answers "invalid message" and writes nothing back,
// and the read leaves no copies of the files behind.
constexpr int kStepped = 6;


// The two programs take turns by a pair of events: the other reads a message and pauses, this one
// deletes it and sets "go", and the other tries its mark and moves on to the next id. The whole
// read is tried as well because it has copies of files to clear away when its mark fails.
TEST_F(MailStore, AMessageDeletedWhileAnotherProgramMarksOrReadsItStaysDeleted) {
    const struct {
        const char* name;
        const char* flags;  // the other program's read: envelope only (a mark) or whole
    } cases[] = {{"a mark", "envelope"}, {"a read with its files", "whole"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestStore own;
        const std::string attachment = own.Path("a.txt");
        ASSERT_TRUE(WriteFileBytes(attachment, "attached"));
        const LHANDLE alice = mapi.Logon("alice", "secret");
        for (int i = 0; i < kStepped; ++i) {
            ToBobWithAFile m(attachment, "a.txt", "stepped");
            ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        }
        const std::string base = "VelmoraMailStep" + std::to_string(GetCurrentProcessId()) + c.flags;
        // Both events reset themselves when a wait takes them, so each pause and each "go" counts
        // for one message.
        const HANDLE paused = CreateEventA(nullptr, FALSE, FALSE, (base + "-paused").c_str());
        const HANDLE go = CreateEventA(nullptr, FALSE, FALSE, (base + "-go").c_str());
        ASSERT_TRUE(paused && go);
        // The value joins the events' common name and the step to stop at, with a bar between
        // them.
        SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", (base + "|read: before its mark").c_str());
        SetEnvironmentVariableA("VELMORA_MAIL_MARKER", c.flags);
        PROCESS_INFORMATION marker;
        const bool started = StartThisProgramAgain("MailStoreMarker.*", marker);
        // The other program already has its copy, and one started later must not inherit the step.
        SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", nullptr);
        SetEnvironmentVariableA("VELMORA_MAIL_MARKER", nullptr);
        ASSERT_TRUE(started);
        const LHANDLE bob = mapi.Logon("bob", nullptr);
        for (int i = 1; i <= kStepped; ++i) {
            char id[16];
            // Eight digits with leading zeros, the form of the store's ids: 1 becomes "00000001".
            std::snprintf(id, sizeof id, "%08d", i);
            // Waiting for the process as well ends the test at once if the other program dies: the
            // wait then answers WAIT_OBJECT_0 + 1 instead of the WAIT_OBJECT_0 of the pause.
            const HANDLE both[2] = {paused, marker.hProcess};
            ASSERT_EQ(WaitForMultipleObjects(2, both, FALSE, 120000), WAIT_OBJECT_0) << id << ": the other read";
            // The delete has to go through while the other program stands with the message already
            // read, so a paused reader must hold nothing that blocks it.
            EXPECT_EQ(mapi.remove(bob, 0, id, 0, 0), 0u) << id;
            SetEvent(go);
        }
        const DWORD ended = WaitForSingleObject(marker.hProcess, 120000);
        EXPECT_EQ(ended, WAIT_OBJECT_0) << "the other program ended";
        if (ended != WAIT_OBJECT_0) TerminateProcess(marker.hProcess, 2);
        DWORD code = 1;
        GetExitCodeProcess(marker.hProcess, &code);
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(own.Count("bob"), 0) << "every deleted message stays deleted";
        // The ids run from 00000001 to 00000006, so seven zeros find the messages and their
        // attachment files but not the folder's counter.
        EXPECT_EQ(FilesStartingWith(own.Path("bob\\inbox"), "0000000"), 0) << "and its files with it";
        std::string expected;
        for (int i = 0; i < kStepped; ++i) expected += std::to_string(MAPI_E_INVALID_MESSAGE) + "\n";
        EXPECT_EQ(own.Read("marker.txt"), expected) << "each mark or read answers \"invalid message\"";
        // Counted under the other program's process id, which Windows does not give out again
        // while the process handle is still open.
        EXPECT_EQ(ReadFoldersOf(marker.dwProcessId), 0) << "no copies of the files left in %TEMP%";
        CloseHandle(marker.hProcess);
        CloseHandle(marker.hThread);
        CloseHandle(paused);
        CloseHandle(go);
        mapi.logoff(alice, 0, 0, 0);
        mapi.logoff(bob, 0, 0, 0);
    }
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
}

// The other side of the stepping. It just reads one id after another; the pause happens inside the
// library, at the step named in the inherited variable.
TEST(MailStoreMarker, MarksWhenStepped) {
    char flags[16] = {};
    if (!GetEnvironmentVariableA("VELMORA_MAIL_MARKER", flags, sizeof flags))
        GTEST_SKIP() << "runs inside MailStore.AMessageDeletedWhileAnotherProgramMarksOrReadsItStaysDeleted";
    char root[MAX_PATH] = {};
    ASSERT_TRUE(GetEnvironmentVariableA("VELMORA_MAILSTORE", root, sizeof root));
    Mapi mapi;
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    const FLAGS read = std::string(flags) == "envelope" ? FLAGS{MAPI_ENVELOPE_ONLY} : FLAGS{0};
    std::string results;
    for (int i = 1; i <= kStepped; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", i);
        lpMapiMessage m = nullptr;
        // The answer is recorded as it is and left to the parent to compare. A refused read leaves
        // the pointer null, so there is nothing to free.
        results += std::to_string(mapi.read(bob, 0, id, read, 0, &m)) + "\n";
        if (m) mapi.freeBuffer(m);
    }
    mapi.logoff(bob, 0, 0, 0);
    // No fixture checks the buffers here, so the test does: a refused read must not keep one.
    EXPECT_EQ(mapi.openBuffers(), 0);
    const std::string out = std::string(root) + "\\marker.txt";
    ASSERT_TRUE(WriteFileBytes(out + ".part", results));
    ASSERT_TRUE(MoveFileA((out + ".part").c_str(), out.c_str()));
}

// A delete while another program holds the message file or one of its attachment files
// open without letting it be deleted (a viewer, an indexer, a backup): nothing is
// removed, the answer is "message in use", and the message still reads whole. Once the
// file is let go, the delete removes everything.
TEST_F(MailStore, ADeleteThatCannotRemoveEveryFileRemovesNothing) {
    const std::string attachment = store.Path("a.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "attached"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    // Either file held has to stop the whole delete. With the attachment held, a delete that
    // removed the message file first would leave an attachment without its message.
    const struct {
        const char* held;
        const char* file;
    } cases[] = {{"the message file", "00000001.msg"}, {"its attachment file", "00000001-1-a.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        ToBobWithAFile m(attachment, "a.txt");
        ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        char id[64] = {};
        ASSERT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, 0, 0, id), 0u);
        std::string file = c.file;
        // The table's names are written for id 1. The second round's message has id 2, as an id is
        // not given twice, so the first eight characters are replaced by the id found.
        file.replace(0, 8, id);
        // Sharing for reading alone lets the library read the file, but an open that asks for
        // delete access fails with a sharing violation.
        const HANDLE held = CreateFileA(store.Path("bob\\inbox\\" + file).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(mapi.remove(bob, 0, id, 0, 0), static_cast<ULONG>(MAPI_E_MESSAGE_IN_USE));
        EXPECT_EQ(store.Count("bob"), 1);
        lpMapiMessage read = nullptr;
        // A peek, because a mark would have to write to the message file, which is held in the
        // first round.
        ASSERT_EQ(mapi.read(bob, 0, id, MAPI_PEEK, 0, &read), 0u) << "the message is whole";
        ASSERT_EQ(read->nFileCount, 1u);
        EXPECT_EQ(ReadFileBytes(read->lpFiles[0].lpszPathName), "attached");
        mapi.freeBuffer(read);
        CloseHandle(held);
        // The refused delete must have left nothing behind that stands in the way of this one.
        EXPECT_EQ(mapi.remove(bob, 0, id, 0, 0), 0u);
        EXPECT_EQ(store.Count("bob"), 0);
        EXPECT_EQ(FilesStartingWith(store.Path("bob\\inbox"), id), 0);
    }
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// A send whose copies cannot all be stored (a recipient's inbox or the sender's sent
// folder that cannot be written) answers failure and has delivered nothing, so that its
// retry, once the folder can be written, delivers each copy once.
TEST_F(MailStore, ASendReachesEveryMailboxOrNone) {
    const std::string attachment = store.Path("a.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "x"));
    // Each folder is blocked in turn, so the failure meets a different copy of the send each time,
    // and the other copies must not remain.
    const char* const folders[] = {"bob\\inbox", "carol\\inbox", "alice\\sent"};
    for (const char* blocked : folders) {
        SCOPED_TRACE(std::string(blocked) + " cannot be written");
        TestStore own;
        const LHANDLE alice = mapi.Logon("alice", "secret");
        // The profile folders are made first so that a plain file can take the place of an inbox
        // or sent folder, which keeps that folder from being made.
        for (const char* profile : {"alice", "bob", "carol"}) CreateDirectoryA(own.Path(profile).c_str(), nullptr);
        ASSERT_TRUE(WriteFileBytes(own.Path(blocked), "a file where the folder goes"));
        EXPECT_EQ(SendSample(alice, attachment), static_cast<ULONG>(MAPI_E_FAILURE));
        for (const char* folder : folders) {
            const std::string path = own.Path(folder);
            if (path == own.Path(blocked)) continue;
            // Ids begin with zeros here, so "0" finds messages and attachment files. The next line
            // looks for staged files, whose names end in ".new".
            EXPECT_EQ(FilesStartingWith(path, "0"), 0) << folder << " holds nothing of the failed send";
            EXPECT_EQ(FilesStartingWith(path, "*.new"), 0) << folder;
        }
        ASSERT_TRUE(DeleteFileA(own.Path(blocked).c_str()));
        // One message in each folder afterwards also shows that the failed try delivered nothing:
        // a copy left from it would make two.
        EXPECT_EQ(SendSample(alice, attachment), 0u) << "the retry";
        EXPECT_EQ(own.Count("bob"), 1);
        EXPECT_EQ(own.Count("carol"), 1);
        EXPECT_EQ(own.Count("alice", true), 1);
        mapi.logoff(alice, 0, 0, 0);
    }
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
}

// A message file whose header lines end in CR LF, as a Windows editor saves it, reads
// as the same message and is listed as any other.
TEST_F(MailStore, AMessageFileSavedWithCrLfReadsAsItWas) {
    const std::string attachment = store.Path("a.txt");
    ASSERT_TRUE(WriteFileBytes(attachment, "x"));
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    ASSERT_EQ(SendSample(alice, attachment), 0u);
    const std::string path = store.Path("bob\\inbox\\00000001.msg");
    std::string text = ReadFileBytes(path);
    const size_t note = text.find("Note: ");
    ASSERT_NE(note, std::string::npos);
    // Puts a carriage return before each line feed up to the one that ends the "Note: 8" line, at
    // note + 7, and leaves the note alone. The note's own line break keeps its two bytes, so the
    // length of 8 still holds.
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i <= note + text.substr(note).find('\n')) crlf += '\r';
        crlf += text[i];
    }
    ASSERT_TRUE(WriteFileBytes(path, crlf));
    lpMapiMessage m = nullptr;
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m), 0u);
    // Fields at the ends of lines are the ones at risk: a carriage return kept would show in the
    // subject, in Carol's address and in the stored file name.
    EXPECT_STREQ(m->lpszSubject, "Figures\tfor May");
    EXPECT_STREQ(m->lpszNoteText, "Hi\r\nBob ");
    ASSERT_EQ(m->nRecipCount, 2u);
    EXPECT_STREQ(m->lpRecips[1].lpszAddress, "carol@velmora.test");
    ASSERT_EQ(m->nFileCount, 1u);
    EXPECT_EQ(m->lpFiles[0].nPosition, 3u);
    EXPECT_EQ(ReadFileBytes(m->lpFiles[0].lpszPathName), "x");
    mapi.freeBuffer(m);
    char id[64] = {};
    // The Flags line now ends in a carriage return after its number and must still count as
    // unread.
    EXPECT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, MAPI_UNREAD_ONLY, 0, id), 0u);
    EXPECT_STREQ(id, "00000001");
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// A message file whose note no longer has the length its line gives (an editor that
// saved every line end as CR LF, words typed after the note) is no whole message: a read
// answers "invalid message", never the note cut or changed, and the listing still finds
// it so that its reader hears of it.
TEST_F(MailStore, ANoteOfAnotherLengthThanItsLineSaysIsRefused) {
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    MapiRecipDesc to = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
    MapiMessage sent = {};
    sent.lpszSubject = const_cast<char*>("lines");
    // Line feeds alone, 14 bytes in all (2 + 1 + 3 + 1 + 7), so that saving with CR LF changes the
    // length.
    sent.lpszNoteText = const_cast<char*>("Hi\nBob\nsee you");
    sent.nRecipCount = 1;
    sent.lpRecips = &to;
    ASSERT_EQ(mapi.send(alice, 0, &sent, 0, 0), 0u);
    const std::string path = store.Path("bob\\inbox\\00000001.msg");
    const std::string whole = ReadFileBytes(path);
    std::string crlf;
    // Unlike the CR LF test before, this changes the note's two line ends too: its 14 bytes become
    // 16 while the line still says 14.
    for (const char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The edits leave notes of 16, 23, 15 and 13 bytes against the 14 stated. A note that is too
    // long is refused like one too short, and not cut down to its stated length.
    const struct {
        const char* edit;
        std::string text;
    } cases[] = {
        {"every line end saved as CR LF", crlf},
        {"words typed after the note", whole + " and more"},
        {"a line end added at its end", whole + "\n"},
        {"a byte less", whole.substr(0, whole.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        ASSERT_TRUE(WriteFileBytes(path, c.text));
        lpMapiMessage m = nullptr;
        EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m),
                  static_cast<ULONG>(MAPI_E_INVALID_MESSAGE));
        EXPECT_EQ(m, nullptr);
        char id[64] = {};
        EXPECT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, MAPI_UNREAD_ONLY, 0, id), 0u);
        EXPECT_STREQ(id, "00000001");
    }
    // The original bytes read again, so it was the edits that were refused, and the line feeds
    // come back as they were sent.
    ASSERT_TRUE(WriteFileBytes(path, whole));
    lpMapiMessage m = nullptr;
    ASSERT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_PEEK, 0, &m), 0u);
    EXPECT_STREQ(m->lpszNoteText, "Hi\nBob\nsee you");
    mapi.freeBuffer(m);
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// A walk of the inbox that reads (and so marks) or deletes each message as it goes lists
// the folder once, however fresh the folder's last change (the benchmark times it): a mark changes no listing and
// this program's own delete takes its id out of the one kept. Another program's send
// lists it again, and the walk finds that message too.
TEST_F(MailStore, AWalkThatReadsOrDeletesAsItGoesListsTheFolderOnce) {
    constexpr int kWalked = 30;
    const LHANDLE alice = mapi.Logon("alice", "secret");
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    // The second walk starts with the first one's 30 messages still in the inbox but marked as
    // read. The unread-only search passes over them and finds just the new 30.
    for (const char* walk : {"reads", "deletes"}) {
        SCOPED_TRACE(std::string("a walk that ") + walk + " each message");
        for (int i = 0; i < kWalked; ++i) {
            MapiRecipDesc to = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
            MapiMessage m = {};
            m.nRecipCount = 1;
            m.lpRecips = &to;
            ASSERT_EQ(mapi.send(alice, 0, &m, 0, 0), 0u);
        }
        // Taken after the sends, so that a listing they may cause is not counted.
        const LONG before = mapi.listings();
        char seed[64] = "", id[64] = "";
        int found = 0;
        while (mapi.findNext(bob, 0, nullptr, seed, MAPI_UNREAD_ONLY, 0, id) == 0) {
            ++found;
            // The seed moves on before the message is read or deleted. After a delete it names a
            // message that is gone, and the search still has to go on behind it.
            lstrcpynA(seed, id, sizeof seed);
            if (std::string(walk) == "reads") {
                lpMapiMessage m = nullptr;
                // Flags of 0 read without peeking, so each turn marks its message, the change that
                // must not cause a new listing.
                ASSERT_EQ(mapi.read(bob, 0, id, 0, 0, &m), 0u);
                mapi.freeBuffer(m);
            } else {
                ASSERT_EQ(mapi.remove(bob, 0, id, 0, 0), 0u);
            }
        }
        EXPECT_EQ(found, kWalked);
        // Once, and once more where the walk outlasts the three seconds after which a
        // listing made close to the folder's last change is made again.
        EXPECT_LE(mapi.listings() - before, 2) << "the folder listed once, not once a message";
        // A send by another program (here: another session) changes the folder.
        seed[0] = '\0';
        MapiRecipDesc to = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
        MapiMessage m = {};
        m.lpszSubject = const_cast<char*>("late");
        m.nRecipCount = 1;
        m.lpRecips = &to;
        ASSERT_EQ(mapi.send(alice, 0, &m, 0, 0), 0u);
        // The seed is empty again, so the search starts at the front, where the late message is
        // the one still unread.
        EXPECT_EQ(mapi.findNext(bob, 0, nullptr, seed, MAPI_UNREAD_ONLY, 0, id), 0u) << "the new message is found";
        // Removed so that the next walk does not meet an unread message from this one.
        ASSERT_EQ(mapi.remove(bob, 0, id, 0, 0), 0u);
    }
    mapi.logoff(alice, 0, 0, 0);
    mapi.logoff(bob, 0, 0, 0);
}

// Names and addresses match whole, in either letter case and with or without the "SMTP:" prefix.
// "Bob" is just part of a name and is not found; "pat doe" fits two people and is refused as
// ambiguous when no dialog is asked for. A failure leaves the result pointer null.
TEST_F(MailStore, ResolveFindsOneExactNameOrAddress) {
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    struct Case {
        const char* name;
        ULONG expected;
        const char* address;
    } cases[] = {
        {"bob baker", 0, "bob@velmora.test"},
        {"CAROL@velmora.test", 0, "carol@velmora.test"},
        {"SMTP:alice@velmora.test", 0, "alice@velmora.test"},
        {"Bob", MAPI_E_UNKNOWN_RECIPIENT, nullptr},
        {"", MAPI_E_UNKNOWN_RECIPIENT, nullptr},
        {"pat doe", MAPI_E_AMBIGUOUS_RECIPIENT, nullptr},
    };
    for (const auto& c : cases) {
        lpMapiRecipDesc r = nullptr;
        EXPECT_EQ(mapi.resolve(bob, 0, const_cast<char*>(c.name), 0, 0, &r), c.expected) << c.name;
        if (!c.address) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->lpszAddress, c.address);
        EXPECT_EQ(r->ulRecipClass, static_cast<ULONG>(MAPI_TO));
        mapi.freeBuffer(r);
    }
    // A pointer that the library did not hand out is refused and not freed; the address of a local
    // array stands for one.
    EXPECT_EQ(mapi.freeBuffer(reinterpret_cast<void*>(&cases)), static_cast<ULONG>(MAPI_E_FAILURE));
    // These entry points exist but answer "not supported", here with null arguments and, for the
    // first, without a session.
    EXPECT_EQ(mapi.sendDocuments(0, nullptr, nullptr, nullptr, 0), static_cast<ULONG>(MAPI_E_NOT_SUPPORTED));
    EXPECT_EQ(mapi.save(bob, 0, nullptr, 0, 0, nullptr), static_cast<ULONG>(MAPI_E_NOT_SUPPORTED));
    EXPECT_EQ(mapi.details(bob, 0, nullptr, 0, 0), static_cast<ULONG>(MAPI_E_NOT_SUPPORTED));
    mapi.logoff(bob, 0, 0, 0);
}

// RunDialogs makes the library call, which blocks while its dialog is up, and the step given with
// it works the dialog's controls. The session opened by the first dialog serves the later calls,
// so the parts have to run in this order.
TEST_F(MailStore, DialogsForLogonChoosingAndAddressing) {
    LHANDLE session = 0;
    // 99 is no Simple MAPI answer, so a call that did not run cannot pass for one that did.
    ULONG code = 99;
    RunDialogs([&] { code = mapi.logon(0, nullptr, nullptr, MAPI_LOGON_UI, 0, &session); },
               {[](HWND d) {
                   Type(d, MAILSTORE_LOGON_PROFILE, "carol");
                   Type(d, MAILSTORE_LOGON_PASSWORD, "c");
                   Press(d, IDOK);
               }});
    ASSERT_EQ(code, 0u);
    ASSERT_NE(session, 0u);
    // Without a place for the session the answer is a failure, whereas a cancelled dialog with one
    // gives MAPI_USER_ABORT in the next call.
    RunDialogs([&] { code = mapi.logon(0, const_cast<char*>(""), nullptr, MAPI_LOGON_UI, 0, nullptr); },
               {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(code, static_cast<ULONG>(MAPI_E_FAILURE)) << "no place for the session";
    // Starts at 5 to show that cancelling sets the handle to 0.
    LHANDLE none = 5;
    RunDialogs([&] { code = mapi.logon(0, const_cast<char*>(""), nullptr, MAPI_LOGON_UI, 0, &none); },
               {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(code, static_cast<ULONG>(MAPI_USER_ABORT));
    EXPECT_EQ(none, 0u);

    lpMapiRecipDesc r = nullptr;
    // With MAPI_DIALOG a name that two people share brings up a choice and not the ambiguous
    // answer. Index 1 is the second of them, pat.two.
    RunDialogs([&] { code = mapi.resolve(session, 0, const_cast<char*>("Pat Doe"), MAPI_DIALOG, 0, &r); },
               {[](HWND d) {
                   ChooseIndex(d, MAILSTORE_CHOOSE_LIST, 1);
                   Press(d, IDOK);
               }});
    ASSERT_EQ(code, 0u);
    EXPECT_STREQ(r->lpszAddress, "pat.two@velmora.test");
    mapi.freeBuffer(r);

    MapiRecipDesc initial = {0, MAPI_CC, const_cast<char*>("Bob Baker"), const_cast<char*>("bob@velmora.test"), 0,
                             nullptr};
    ULONG count = 9;
    lpMapiRecipDesc chosen = nullptr;
    std::string ccShown;
    // Three edit fields give To, CC and BCC lists. The CC list is read before anything is added,
    // to see that the recipient passed in is placed by its class; Alice is then added as BCC.
    RunDialogs(
        [&] { code = mapi.address(session, 0, nullptr, 3, nullptr, 1, &initial, 0, 0, &count, &chosen); },
        {[&](HWND d) {
            ccShown = ListEntries(d, MAILSTORE_CC_LIST);
            Choose(d, MAILSTORE_BOOK_LIST, "Alice Archer");
            Press(d, MAILSTORE_ADD_BCC);
            Press(d, IDOK);
        }});
    ASSERT_EQ(code, 0u);
    EXPECT_EQ(ccShown, "Bob Baker\n");
    // The recipient passed in and the one added come back in one array, which a single
    // MAPIFreeBuffer gives back.
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(chosen[0].lpszName, "Bob Baker");
    EXPECT_EQ(chosen[0].ulRecipClass, static_cast<ULONG>(MAPI_CC));
    EXPECT_STREQ(chosen[1].lpszAddress, "alice@velmora.test");
    EXPECT_EQ(chosen[1].ulRecipClass, static_cast<ULONG>(MAPI_BCC));
    mapi.freeBuffer(chosen);
    RunDialogs([&] { code = mapi.address(session, 0, nullptr, 3, nullptr, 1, &initial, 0, 0, &count, &chosen); },
               {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(code, static_cast<ULONG>(MAPI_USER_ABORT));
    // Cancelling has to clear the count, which still held 2 from the call before.
    EXPECT_EQ(count, 0u);
    // Simple MAPI allows 0 to 4 edit fields. The refusal has to come without a dialog, as no step
    // is given here that could close one.
    EXPECT_EQ(mapi.address(session, 0, nullptr, 5, nullptr, 0, nullptr, 0, 0, &count, &chosen),
              static_cast<ULONG>(MAPI_E_INVALID_EDITFIELDS));
    mapi.logoff(session, 0, 0, 0);
}


// The address book with fewer lists than the classes given (0 to 3 fields): the
// recipients of a class it does not show come back with their class, as they went in.
TEST_F(MailStore, TheAddressBookKeepsRecipientsOfClassesItDoesNotShow) {
    const LHANDLE session = mapi.Logon("carol", "c");
    // One recipient of each class, so with 0, 1 or 2 fields at least one of them has no list to
    // appear in.
    MapiRecipDesc initial[3] = {{0, MAPI_TO, const_cast<char*>("Bob Baker"), const_cast<char*>("bob@velmora.test"), 0,
                                 nullptr},
                                {0, MAPI_CC, const_cast<char*>("Carol Cole"), const_cast<char*>("carol@velmora.test"),
                                 0, nullptr},
                                {0, MAPI_BCC, const_cast<char*>("Alice Archer"),
                                 const_cast<char*>("alice@velmora.test"), 0, nullptr}};
    for (ULONG fields = 0; fields <= 3; ++fields) {
        SCOPED_TRACE(std::to_string(fields) + " fields");
        ULONG count = 0;
        lpMapiRecipDesc chosen = nullptr;
        ULONG code = 99;
        EXPECT_EQ(RunDialogs([&] { code = mapi.address(session, 0, nullptr, fields, nullptr, 3, initial, 0, 0, &count,
                                                       &chosen); },
                             {[](HWND d) { Press(d, IDOK); }}),
                  1);
        ASSERT_EQ(code, 0u);
        // Compared as name to class, so the order in which the recipients come back does not
        // matter.
        std::map<std::string, ULONG> classes;
        for (ULONG i = 0; i < count; ++i) classes[chosen[i].lpszName] = chosen[i].ulRecipClass;
        EXPECT_EQ(classes, (std::map<std::string, ULONG>{
                               {"Bob Baker", MAPI_TO}, {"Carol Cole", MAPI_CC}, {"Alice Archer", MAPI_BCC}}));
        if (chosen) mapi.freeBuffer(chosen);
    }
    mapi.logoff(session, 0, 0, 0);
}

// The store's dialogs under a host that takes their owner away while they are up: the
// logon, the choice between two people of one name and the address book. Each keeps what
// it edits on its own stack, so the call answers soundly whichever way the dialog ends.
TEST_F(MailStore, EachDialogEndsSoundlyWhicheverWayTheHostTakesItsOwnerAway) {

    const LHANDLE session = mapi.Logon("carol", "c");
    ASSERT_NE(session, 0u);
    // Runs one dialog under the owner given and frees whatever it handed out, so that an
    // unexpected success does not upset the buffer count as well.
    struct Loop {
        const char* name;
        std::function<ULONG(HWND owner)> run;
    };
    const std::vector<Loop> loops = {
        {"the logon", [&](HWND owner) {
             LHANDLE opened = 0;
             const ULONG code = mapi.logon(reinterpret_cast<ULONG_PTR>(owner), nullptr, nullptr, MAPI_LOGON_UI, 0, &opened);
             if (opened) mapi.logoff(opened, 0, 0, 0);
             return code;
         }},
        {"the choice of a recipient", [&](HWND owner) {
             lpMapiRecipDesc r = nullptr;
             const ULONG code =
                 mapi.resolve(session, reinterpret_cast<ULONG_PTR>(owner), const_cast<char*>("Pat Doe"), MAPI_DIALOG, 0, &r);
             if (r) mapi.freeBuffer(r);
             return code;
         }},
        {"the address book", [&](HWND owner) {
             MapiRecipDesc initial = {0, MAPI_TO, const_cast<char*>("Bob Baker"), const_cast<char*>("bob@velmora.test"), 0,
                                      nullptr};
             ULONG count = 0;
             lpMapiRecipDesc chosen = nullptr;
             const ULONG code = mapi.address(session, reinterpret_cast<ULONG_PTR>(owner), nullptr, 3, nullptr, 1,
                                             &initial, 0, 0, &count, &chosen);
             if (chosen) mapi.freeBuffer(chosen);
             return code;
         }},
    };
    for (const Loop& loop : loops) {
        // Each dialog meets each route with new windows, as a route may have destroyed the ones
        // before.
        for (const LoopRoute route : kLoopRoutes) {
            const std::string what = std::string(loop.name) + ", " + LoopRouteName(route);
            SCOPED_TRACE(what);
            // Two windows, because a host can lose the dialog's owner or the main window above it.
            HWND main = LoopHostWindow("host main", nullptr, 0, 0, 600, 400);
            HWND owner = LoopHostWindow("host form", main, 40, 40, 500, 300);
            bool taken = false;
            ULONG code = 99;
            {
                // Looks for writes to freed memory while the dialog runs and its owner goes. The
                // scope around it ends before the heap check below, so the watch is gone by then.
                FreedMemoryWatch watch(what, {"mapi32.dll"});
                ASSERT_TRUE(watch.armed());
                // A quit is left to the dialog's own loop, which it ends: no Cancel is pressed.
                const DialogStep take = route == LoopRoute::Quit ? QuitStep(0, [&](HWND) { taken = true; })
                                                                 : DialogStep([&](HWND dialog) {
                                                                       // Set inside the step, so that a dialog that did not
                                                                       // come up is not taken for one that ended well.
                                                                       taken = true;
                                                                       TakeLoopRoute(route, {main, owner}, dialog);
                                                                       // A route need not close the dialog. Where it is
                                                                       // still open, Cancel ends it, or the library call
                                                                       // would not return.
                                                                       if (StillOpen(dialog)) Press(dialog, IDCANCEL);
                                                                   });
                RunDialogs([&] { code = loop.run(owner); }, {take});
                LoopTakeQuit();
                // The route may already have destroyed the main window.
                if (IsWindow(main)) DestroyWindow(main);
                LoopHandleMessages(nullptr);
                EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
            }
            EXPECT_TRUE(taken) << "the dialog came up";
            // Whatever took the owner away, the caller gets the same answer as for Cancel.
            EXPECT_EQ(code, static_cast<ULONG>(MAPI_USER_ABORT)) << "answered cancelled";
            // Checking the process heap after each run ties any damage to the dialog and route
            // just tried.
            EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
        }
    }
    mapi.logoff(session, 0, 0, 0);
}

// A Simple MAPI host that loads the library for each send, as many do, alone in its
// process: the library the hosts load (not the test build), loaded, logged on, sending,
// finding, reading, deleting, logged off and freed round after round, with the heap and
// the handles the same after 2n rounds as after n, and every round answered. CI runs 60
// rounds; VELMORA_MAIL_ROUNDS sets another count (scripts/mail-rounds runs 100 000).
TEST_F(MailStore, AHostThatLoadsTheLibraryForEachSendGoesOnRoundAfterRound) {
    // Needs a process of its own, since the fixture here already holds the test build. The limit
    // of 3600000 ms is an hour, which leaves room for a larger number of rounds.
    const DWORD code = RunThisProgramAgain("MailStoreLoader.*", "VELMORA_MAIL_LOADER", "1", 3600000);
    EXPECT_EQ(code, 0u) << "the host's process ended with " << code << " (3: the runtime's abort)";
}

TEST(MailStoreLoader, LoadsTheLibraryForEachSend) {
    // Without a buffer the call gives the size that the value needs, so a set variable answers
    // non-zero and an unset one 0.
    if (!GetEnvironmentVariableA("VELMORA_MAIL_LOADER", nullptr, 0))
        GTEST_SKIP() << "runs inside MailStore.AHostThatLoadsTheLibraryForEachSendGoesOnRoundAfterRound";
    char value[32] = {};
    // atoi gives 0 for text that is no number; the std::max below still makes at least one round
    // of it.
    const int rounds = GetEnvironmentVariableA("VELMORA_MAIL_ROUNDS", value, sizeof value) ? std::atoi(value) : 60;
    const std::string library = ProgramFolder() + "\\mapi32.dll";
    // With another holder FreeLibrary would just lower a count and the library would stay loaded,
    // so no round would test loading it.
    ASSERT_EQ(GetModuleHandleA("mapi32.dll"), nullptr) << "nothing else holds the library";
    int failed = 0;
    auto round = [&] {
        const HMODULE module = LoadLibraryA(library.c_str());
        // Gives null for each name when the library did not load. Logon and logoff are tested for
        // null before use, and the calls between them are reached only after a logon that
        // succeeded.
        const auto get = [&](const char* name) { return module ? GetProcAddress(module, name) : nullptr; };
        const auto logon = reinterpret_cast<LPMAPILOGON>(reinterpret_cast<void*>(get("MAPILogon")));
        const auto logoff = reinterpret_cast<LPMAPILOGOFF>(reinterpret_cast<void*>(get("MAPILogoff")));
        const auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(get("MAPISendMail")));
        const auto find = reinterpret_cast<LPMAPIFINDNEXT>(reinterpret_cast<void*>(get("MAPIFindNext")));
        const auto read = reinterpret_cast<LPMAPIREADMAIL>(reinterpret_cast<void*>(get("MAPIReadMail")));
        const auto remove = reinterpret_cast<LPMAPIDELETEMAIL>(reinterpret_cast<void*>(get("MAPIDeleteMail")));
        const auto freeBuffer = reinterpret_cast<LPMAPIFREEBUFFER>(reinterpret_cast<void*>(get("MAPIFreeBuffer")));
        LHANDLE bob = 0;
        bool sound = logon && logon(0, const_cast<char*>("bob"), nullptr, 0, 0, &bob) == 0;
        // Bob writes to himself, so one logon serves for the whole round.
        MapiRecipDesc to = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
        MapiMessage m = {};
        m.lpszSubject = const_cast<char*>("round");
        m.nRecipCount = 1;
        m.lpRecips = &to;
        char id[64] = {};
        lpMapiMessage got = nullptr;
        // Each call runs only if those before it succeeded. The round deletes its own message, so
        // the search without a seed finds this round's as long as the earlier rounds succeeded.
        sound = sound && send(bob, 0, &m, 0, 0) == 0 && find(bob, 0, nullptr, nullptr, 0, 0, id) == 0 &&
                read(bob, 0, id, 0, 0, &got) == 0 && remove(bob, 0, id, 0, 0) == 0;
        if (got) freeBuffer(got);
        // The old value of sound stands last in the chain, so the logoff runs even in a round that
        // has already failed.
        sound = logoff && logoff(bob, 0, 0, 0) == 0 && sound;
        if (module) FreeLibrary(module);
        if (!sound) ++failed;
    };
    // Sixty rounds make n = 30. What the process takes once, at first use, is there before the
    // first measurement and does not count as growth.
    const RoundGrowth growth = GrowthFromNTo2N(std::max(1, rounds / 2), round);
    EXPECT_EQ(failed, 0) << "rounds answered otherwise";
    // The heap gets a small allowance for each round, handles get none: one more handle after the
    // second half already fails.
    EXPECT_LE(growth.heapBytesPerRound, 4) << "bytes kept a round";
    EXPECT_LE(growth.handles, 0) << "handles kept";
}

// Another program listing Bob's inbox, reading his messages or marking them read, stepped
// so that it stands holding a file of the store (the folder's counter, a message) each
// time this one sends to Bob and marks the message it holds: under Wine no file that a
// program holds open can be replaced, so the counter and the mark are written in place,
// and every send and mark is answered. A program that holds a message open without
// letting it be written (a viewer) makes its mark answer "message in use", as a delete.
constexpr int kBesideMessages = 4;

TEST_F(MailStore, SendsAndMarksBesideAListerAReaderAndAMarkerAreAllAnswered) {
    const char* const others[] = {"list", "read", "mark"};
    for (const char* other : others) {
        SCOPED_TRACE(std::string("beside a program that does ") + other);
        TestStore own;
        const LHANDLE alice = mapi.Logon("alice", "secret");
        const LHANDLE bob = mapi.Logon("bob", nullptr);
        const std::string attachment = own.Path("a.txt");
        ASSERT_TRUE(WriteFileBytes(attachment, "attached"));
        for (int i = 0; i < kBesideMessages; ++i) {
            ToBobWithAFile m(attachment, "a.txt", "before");
            ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        }
        StepWatch watch("VelmoraMailBeside" + std::to_string(GetCurrentProcessId()) + other);
        ASSERT_TRUE(watch.ready());
        // Stops the other program at each step whose name begins with "holds ", which ReadWhole
        // announces while it has a file open.
        SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", watch.Variable("holds ").c_str());
        SetEnvironmentVariableA("VELMORA_MAIL_BESIDE", other);
        PROCESS_INFORMATION program;
        const bool started = StartThisProgramAgain("MailStoreBeside.*", program);
        SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", nullptr);
        SetEnvironmentVariableA("VELMORA_MAIL_BESIDE", nullptr);
        ASSERT_TRUE(started);
        int counters = 0, messages = 0;
        // Goes round once for each file that the other program stands holding, and ends when that
        // program does.
        while (watch.Paused(program.hProcess)) {
            // "holds " has 6 characters, and the rest is the file's name.
            const std::string held = watch.Name().substr(6);  // "holds <file>"
            ToBobWithAFile m(attachment, "a.txt", "beside");
            EXPECT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u) << "a send while the other holds " << held;
            if (held == "last-id.txt") ++counters;
            // Eight digits of the id and ".msg" make 12 characters; "last-id.txt" has 11.
            if (held.size() == 12 && held.compare(8, 4, ".msg") == 0) {
                ++messages;
                lpMapiMessage read = nullptr;
                // An envelope read without a peek is a mark, here on a message file that the other
                // program has open at this moment. The temporary string lasts until the call
                // returns.
                EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>(held.substr(0, 8).c_str()), MAPI_ENVELOPE_ONLY, 0,
                                    &read),
                          0u)
                    << "a mark of the message the other holds";
                if (read) mapi.freeBuffer(read);
            }
            watch.Go();
        }
        EXPECT_EQ(WaitForSingleObject(program.hProcess, 120000), WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(program.hProcess, &code);
        EXPECT_EQ(code, 0u) << "every call of the other program answered";
        CloseHandle(program.hProcess);
        CloseHandle(program.hThread);
        // Without a stop at the counter the sends above would have shown nothing about writing it
        // in place.
        EXPECT_GT(counters, 0) << "the other stood holding the counter";
        if (std::string(other) != "list") {
            EXPECT_GE(messages, kBesideMessages) << "and each message";
        }
        // The four messages from the start and one for each stop, whether at the counter or at a
        // message.
        EXPECT_EQ(own.Count("bob"), kBesideMessages + counters + messages) << "every send delivered once";

        // A viewer that holds a message open without letting it be written.
        char id[64] = {};
        ToBobWithAFile m(attachment, "a.txt", "viewed");
        ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        ASSERT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, MAPI_UNREAD_ONLY, 0, id), 0u);
        const std::string path = own.Path(std::string("bob\\inbox\\") + id + ".msg");
        const std::string before = ReadFileBytes(path);
        // Sharing for reading alone refuses the write access that a mark needs.
        const HANDLE viewer = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
        lpMapiMessage read = nullptr;
        // A read without a peek includes the mark, so where the mark cannot be made the whole read
        // answers "in use" and hands nothing out.
        EXPECT_EQ(mapi.read(bob, 0, id, 0, 0, &read), static_cast<ULONG>(MAPI_E_MESSAGE_IN_USE));
        EXPECT_EQ(read, nullptr);
        CloseHandle(viewer);
        EXPECT_EQ(ReadFileBytes(path), before) << "the message as it was, unread";
        ASSERT_EQ(mapi.read(bob, 0, id, MAPI_ENVELOPE_ONLY, 0, &read), 0u);
        mapi.freeBuffer(read);
        EXPECT_NE(ReadFileBytes(path), before) << "marked once let go";
        mapi.logoff(alice, 0, 0, 0);
        mapi.logoff(bob, 0, 0, 0);
    }
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
}

TEST(MailStoreBeside, ListsReadsOrMarks) {
    char what[16] = {};
    if (!GetEnvironmentVariableA("VELMORA_MAIL_BESIDE", what, sizeof what))
        GTEST_SKIP() << "runs inside MailStore.SendsAndMarksBesideAListerAReaderAndAMarkerAreAllAnswered";
    Mapi mapi;
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    const std::string other = what;
    char id[64] = {};
    // The messages that were there when it began, in turn.
    for (int i = 0; i < kBesideMessages; ++i) {
        // The id found last is the seed for the next search. The parent sends more messages
        // meanwhile, but with higher ids, so the first four found are those that were there at the
        // start.
        char seed[64];
        lstrcpynA(seed, id, sizeof seed);
        ASSERT_EQ(mapi.findNext(bob, 0, nullptr, seed, 0, 0, id), 0u);
        if (other == "list") continue;
        lpMapiMessage read = nullptr;
        // With MAPI_PEEK the message is read whole and left unread; an envelope read without it
        // marks the message, which is the "mark" case.
        ASSERT_EQ(mapi.read(bob, 0, id, other == "read" ? MAPI_PEEK : MAPI_ENVELOPE_ONLY, 0, &read), 0u) << id;
        mapi.freeBuffer(read);
    }
    mapi.logoff(bob, 0, 0, 0);
}

// A send, a delete and a mark, each in another program that is killed at each of its
// steps in turn (VELMORA_MAILSTORE_STEP), then the store opened by this program, which
// finishes what the dead one left: all copies of a send or none (all once the send had
// made every copy), a message deleted whole or left whole, a mark made or not, and no
// file of the store left over that no message names.
struct KilledRow {
    const char* work;  // what the other program does: "send", "delete" or "mark"
    const char* steps;  // the start of the names of its steps
};
const KilledRow kKilledRows[] = {{"send", "send:"}, {"delete", "delete:"}, {"mark", "mark:"}};

// The files of a message folder that are neither a message, an attachment file that a
// message names, nor the folder's counter.
std::vector<std::string> LeftOver(const std::string& folder) {
    // The first list takes the plain files present, the second the names that the messages account
    // for. What is in the first alone, the counter aside, is left over.
    std::vector<std::string> files, named;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    for (const auto& name : files) {
        if (name.size() != 12 || name.compare(8, 4, ".msg") != 0) continue;
        named.push_back(name);
        const std::string text = ReadFileBytes(folder + "\\" + name);
        // A message can name several files, so the search goes on from one past each line found.
        for (size_t at = text.find("Attachment: "); at != std::string::npos; at = text.find("Attachment: ", at + 1)) {
            const size_t end = text.find('\n', at);
            const size_t stored = text.rfind('\t', end) + 1;
            named.push_back(text.substr(stored, end - stored));
        }
    }
    std::vector<std::string> left;
    for (const auto& name : files)
        if (name != "last-id.txt" && std::find(named.begin(), named.end(), name) == named.end()) left.push_back(name);
    return left;
}

// The files (not folders) in a folder.
int FilesIn(const std::string& folder) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int files = 0;
    do files += (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (FindNextFileA(search, &entry));
    FindClose(search);
    return files;
}

std::string Joined(const std::vector<std::string>& names) {
    // Gives "" for no names, so comparing with "" checks that nothing is left and prints the names
    // if something is.
    std::string text;
    for (const auto& name : names) text += name + " ";
    return text;
}

// Each kind of work is repeated in a fresh store and killed one step later each time. Work with
// three steps takes four runs: killed at steps 1, 2 and 3, then one that ends by itself, is
// checked as finished work and leaves the loop.
TEST_F(MailStore, ASendADeleteAndAMarkKilledAtEveryStepLeaveAllOrNone) {
    for (const KilledRow& row : kKilledRows) {
        std::string steps;  // the steps met, for the failure messages
        for (int kill = 1;; ++kill) {
            SCOPED_TRACE(std::string(row.work) + " killed at its step " + std::to_string(kill) + " (" + steps + ")");
            TestStore own;
            const std::string attachment = own.Path("a.txt");
            ASSERT_TRUE(WriteFileBytes(attachment, "attached"));
            // A delete or a mark needs a message to work on; for "send" the other program sends
            // its own.
            if (std::string(row.work) != "send") {
                const LHANDLE alice = mapi.Logon("alice", "secret");
                ToBobWithAFile m(attachment, "a.txt", "killed");
                ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
                mapi.logoff(alice, 0, 0, 0);
            }
            StepWatch watch("VelmoraMailKilled" + std::to_string(GetCurrentProcessId()) + "-" + row.work +
                            std::to_string(kill));
            ASSERT_TRUE(watch.ready());
            SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", watch.Variable(row.steps).c_str());
            SetEnvironmentVariableA("VELMORA_MAIL_KILLED", row.work);
            PROCESS_INFORMATION program;
            const bool started = StartThisProgramAgain("MailStoreKilled.*", program);
            SetEnvironmentVariableA("VELMORA_MAILSTORE_STEP", nullptr);
            SetEnvironmentVariableA("VELMORA_MAIL_KILLED", nullptr);
            ASSERT_TRUE(started);
            bool killed = false;
            std::string at;
            // Lets the steps before the chosen one pass and ends the program as it stands at that
            // one. When the program finishes first, the loop ends and killed stays false.
            for (int step = 1; watch.Paused(program.hProcess); ++step) {
                at = watch.Name();
                if (step == kill) {
                    // The program runs no more code of its own after this, so its half-done work
                    // stays on disk as it is.
                    TerminateProcess(program.hProcess, 9);
                    killed = true;
                    break;
                }
                watch.Go();
            }
            // Needed after a kill too: TerminateProcess can return before the process is gone, and
            // until then its files may still be open.
            EXPECT_EQ(WaitForSingleObject(program.hProcess, 120000), WAIT_OBJECT_0);
            DWORD code = 1;
            GetExitCodeProcess(program.hProcess, &code);
            CloseHandle(program.hProcess);
            CloseHandle(program.hThread);
            // Adds the step just killed at, so the text lists the steps reached by this run and
            // the earlier ones.
            if (killed) steps += at + "; ";
            if (!killed) {
                EXPECT_EQ(code, 0u) << "the work done whole";
            }
            SCOPED_TRACE(killed ? "killed at \"" + at + "\"" : std::string("not killed"));

            // Another program opens the store.
            const LHANDLE bob = mapi.Logon("bob", nullptr);
            const int inbox = own.Count("bob"), sent = own.Count("alice", true);
            const std::string work = row.work;
            if (work == "send") {
                EXPECT_EQ(inbox, sent) << "the inbox and the sent folder both or neither";
                // The text of steps grows by one name a run, so it holds "send: committed" from
                // the run killed at that step onwards. Killed earlier, the send must leave
                // nothing; from there on, its copies have to be completed.
                const bool committed = steps.find("send: committed") != std::string::npos || !killed;
                EXPECT_EQ(inbox, committed ? 1 : 0) << "once every copy was made, the send is completed";
            } else if (work == "delete") {
                // Expected from the first step on, so the record must already be in place when the
                // program reaches that step.
                EXPECT_EQ(inbox, 0) << "a delete killed once recorded is finished";
            } else {
                EXPECT_EQ(inbox, 1);
            }
            if (inbox == 1) {
                char id[64] = {};
                ASSERT_EQ(mapi.findNext(bob, 0, nullptr, nullptr, 0, 0, id), 0u);
                lpMapiMessage read = nullptr;
                ASSERT_EQ(mapi.read(bob, 0, id, MAPI_PEEK, 0, &read), 0u) << "the message is whole";
                ASSERT_EQ(read->nFileCount, 1u);
                EXPECT_EQ(ReadFileBytes(read->lpFiles[0].lpszPathName), "attached");
                if (work == "mark") {
                    // MAPI_UNREAD is 1. The flag is gone if the program was killed at "mark:
                    // written" or finished; at another step the message must still be unread.
                    EXPECT_EQ(read->flFlags & MAPI_UNREAD, at == "mark: written" || !killed ? 0u : 1u);
                }
                // The copy and its folder are the caller's to remove; the many runs would
                // otherwise pile them up in the temporary folder.
                DeleteFileA(read->lpFiles[0].lpszPathName);
                RemoveDirectoryA(std::string(read->lpFiles[0].lpszPathName)
                                     .substr(0, std::string(read->lpFiles[0].lpszPathName).rfind('\\'))
                                     .c_str());
                mapi.freeBuffer(read);
            }
            for (const char* folder : {"bob\\inbox", "alice\\sent"})
                EXPECT_EQ(Joined(LeftOver(own.Path(folder))), "") << folder << " holds nothing left over";
            EXPECT_EQ(FilesIn(own.Path("unfinished")), 0) << "every record finished";
            mapi.logoff(bob, 0, 0, 0);
            if (!killed) break;
        }
        // Shows in the test's output which moments were tried for this work.
        std::printf("%s killed at: %s\n", row.work, steps.c_str());
    }
    SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
}

TEST(MailStoreKilled, WorksUntilKilled) {
    char work[16] = {};
    if (!GetEnvironmentVariableA("VELMORA_MAIL_KILLED", work, sizeof work))
        GTEST_SKIP() << "runs inside MailStore.ASendADeleteAndAMarkKilledAtEveryStepLeaveAllOrNone";
    Mapi mapi;
    const std::string what = work;
    if (what == "send") {
        char root[MAX_PATH] = {};
        ASSERT_TRUE(GetEnvironmentVariableA("VELMORA_MAILSTORE", root, sizeof root));
        const LHANDLE alice = mapi.Logon("alice", "secret");
        // The parent wrote this file into the store's root before it started the program.
        const std::string attachment = std::string(root) + "\\a.txt";
        ToBobWithAFile m(attachment, "a.txt", "killed");
        EXPECT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        mapi.logoff(alice, 0, 0, 0);
        return;
    }
    const LHANDLE bob = mapi.Logon("bob", nullptr);
    if (what == "delete") {
        // The parent sent one message into a fresh store, so its id is known without a search.
        EXPECT_EQ(mapi.remove(bob, 0, const_cast<char*>("00000001"), 0, 0), 0u);
    } else {
        lpMapiMessage read = nullptr;
        EXPECT_EQ(mapi.read(bob, 0, const_cast<char*>("00000001"), MAPI_ENVELOPE_ONLY, 0, &read), 0u);
        if (read) mapi.freeBuffer(read);
    }
    mapi.logoff(bob, 0, 0, 0);
}

// A small disk of the test's own that a send or a read's copy does not fit: the send
// answers "disk full" (4) and the store holds nothing of it (no copy, no attachment
// file, no record), and still takes a send that fits; a read whose attachment copy does
// not fit the temporary folder's disk answers 4, leaves no copy and no folder there,
// and leaves the message unread.
TEST_F(MailStore, AFullDiskLeavesNothingOfASendOrARead) {
    SmallDisk disk(256);
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    const std::string big = store.Path("big.bin");
    // 1 << 20 bytes, one MiB, is more than the small disk holds. The file itself lies in the
    // fixture's store, away from that disk.
    ASSERT_TRUE(WriteFileBytes(big, std::string(1 << 20, 'x')));
    {
        SCOPED_TRACE("a send into a store on the full disk");
        const std::string root = disk.path() + "\\store";
        // Sets up a second store on the small disk with the fixture's profiles and people, and
        // points the library to it until the block ends.
        ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(root + "\\profiles.txt", store.Read("profiles.txt")));
        ASSERT_TRUE(WriteFileBytes(root + "\\addressbook.txt", store.Read("addressbook.txt")));
        SetEnvironmentVariableA("VELMORA_MAILSTORE", root.c_str());
        const LHANDLE alice = mapi.Logon("alice", "secret");
        ToBobWithAFile m(big, "big.bin", "too big");
        // The store's own small files fit, so it is the attachment that fills the disk.
        EXPECT_EQ(mapi.send(alice, 0, &m.message, 0, 0), static_cast<ULONG>(MAPI_E_DISK_FULL));
        for (const char* folder : {"\\bob\\inbox", "\\alice\\sent"}) {
            EXPECT_EQ(Joined(LeftOver(root + folder)), "") << folder;
            EXPECT_EQ(CountMatching(root + folder + "\\*.msg"), 0) << folder;
        }
        EXPECT_EQ(FilesIn(root + "\\unfinished"), 0);
        MapiRecipDesc to = {0, MAPI_TO, const_cast<char*>("Bob Baker"), nullptr, 0, nullptr};
        MapiMessage small = {};
        small.lpszSubject = const_cast<char*>("fits");
        small.nRecipCount = 1;
        small.lpRecips = &to;
        // Shows that the disk and the store are usable again straight after the refusal, with
        // nothing to clear away by hand.
        EXPECT_EQ(mapi.send(alice, 0, &small, 0, 0), 0u) << "a send that fits";
        EXPECT_EQ(CountMatching(root + "\\bob\\inbox\\*.msg"), 1);
        mapi.logoff(alice, 0, 0, 0);
        // Empties the small disk for the second part, which uses it for the temporary folder.
        RemoveTree(root);
        SetEnvironmentVariableA("VELMORA_MAILSTORE", store.root.c_str());
    }
    {
        SCOPED_TRACE("a read whose copy does not fit the temporary folder's disk");
        const LHANDLE alice = mapi.Logon("alice", "secret");
        const LHANDLE bob = mapi.Logon("bob", nullptr);
        ToBobWithAFile m(big, "big.bin", "big");
        ASSERT_EQ(mapi.send(alice, 0, &m.message, 0, 0), 0u);
        char temp[MAX_PATH] = {};
        // GetTempPath looks at TMP first, so changing this one variable moves the temporary
        // folder. The result is 0 when TMP was not set.
        const DWORD kept = GetEnvironmentVariableA("TMP", temp, sizeof temp);
        const std::string full = disk.path() + "\\temp";
        ASSERT_TRUE(CreateDirectoryA(full.c_str(), nullptr));
        SetEnvironmentVariableA("TMP", full.c_str());
        lpMapiMessage read = nullptr;
        // Flags of 0 ask for the file and for the mark. The send above went to the fixture's
        // store, so the copy into the temporary folder is what does not fit.
        const ULONG answer = mapi.read(bob, 0, const_cast<char*>("00000001"), 0, 0, &read);
        // Put back before the checks so that later work does not use the small disk. A null value
        // removes the variable if it was not set before.
        SetEnvironmentVariableA("TMP", kept ? temp : nullptr);
        EXPECT_EQ(answer, static_cast<ULONG>(MAPI_E_DISK_FULL));
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(CountMatching(full + "\\mailstore-*"), 0) << "no copy and no folder left";
        // The caller got no message, so it must not count as read.
        EXPECT_NE(store.Read("bob\\inbox\\00000001.msg").find("Flags: 1\n"), std::string::npos) << "still unread";
        mapi.logoff(alice, 0, 0, 0);
        mapi.logoff(bob, 0, 0, 0);
    }
}

}  // namespace
