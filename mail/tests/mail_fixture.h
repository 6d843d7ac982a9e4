// A host's view of the mail library for tests: mestrel.dll loaded by name with every
// export bound by ordinal, over a fresh mail store of its own, with the messaging
// library's own counts at hand. Each test gets the library freshly loaded, so its
// session numbers start at 1.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "bastrelrecords.h"
#include "bastreltest.h"
#include "mailstore.h"
#include "mestrel.h"
#include "storefixture.h"
#include "testbuild.h"

struct MailLibrary {
    MailLibrary();
    // Ends with MailTerminate, then unloads the library.
    ~MailLibrary();
    MailLibrary(const MailLibrary&) = delete;
    MailLibrary& operator=(const MailLibrary&) = delete;

    template <typename F>
    F At(int ordinal) const {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
    }

    HMODULE module;
    decltype(&GCMXConnect) gcmxConnect;
    decltype(&GCMXDisconnect) gcmxDisconnect;
    decltype(&GCMXErrorStr) gcmxErrorStr;
    decltype(&GCMXFindNext) gcmxFindNext;
    decltype(&GCMXReadMail) gcmxReadMail;
    decltype(&GCMXSend) gcmxSend;
    decltype(&MailTerminate) terminate;
    decltype(&MailVersion) version;
    decltype(&MailConnect) connect;
    decltype(&MailDisconnect) disconnect;
    decltype(&MailUsersToArray) usersToArray;
    decltype(&MailToArray) toArray;
    decltype(&MailUsersToList) usersToList;
    decltype(&MailSaveAttachment) saveAttachment;
    decltype(&MailFileSplitPath) splitPath;
    decltype(&MailSend) send;
    decltype(&MailErrorStr) errorStr;
    decltype(&MailGetNextMessage) getNextMessage;
    decltype(&MailDelete) remove;
    decltype(&MailMarkAsRead) markAsRead;
    decltype(&MailInitialize) initialize;
    decltype(&MailFormatTokenize) formatTokenize;
    decltype(&MailGetFlag) getFlag;
    decltype(&MailConnectEx) connectEx;
    decltype(&MailAddress) address;
    decltype(&MailAddressEx) addressEx;
};

// The messaging library's test build, held for its counts (and bound by the mail
// library in its place).
struct MailStoreProbe {
    MailStoreProbe();
    ~MailStoreProbe() { FreeLibrary(module); }
    MailStoreProbe(const MailStoreProbe&) = delete;
    MailStoreProbe& operator=(const MailStoreProbe&) = delete;
    HMODULE module;
    MailStoreOpenBuffersProc openBuffers;
    MailStoreCallsProc calls;
    MailStoreSessionsProc sessions;
};

// Profiles ann (no password), bob (password "pw") and cy; the book also has Dee, who
// has no mailbox here, and two people called Pat.
extern const char* const kMailProfiles;
extern const char* const kMailBook;

class MailTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Every buffer the messaging library handed out came back, whatever the path.
    void TearDown() override;
    // A session of the profile (no password unless given), or 0 with a failure.
    DWORD Connect(const char* profile, const char* password = "");
    // Ann mails Bob, with Cy as CC; answers MailSend's result.
    LONG SendToBob(DWORD session, const char* subject, const char* files = "");
    // Sessions the store holds that this test opened.
    LONG OpenSessions() const { return probe.sessions() - sessionsAtStart; }

    TestStore store{kMailProfiles, kMailBook};
    MailStoreProbe probe;
    MailLibrary mail;
    LONG sessionsAtStart = 0;
};

// The text of a host string ("" for none).
std::string HostText(HostString handle);
// A new host string of the text.
HostString MakeHostString(const char* text);
// The texts of a host string array, from index 0 to its upper bound.
std::vector<std::string> HostTexts(HostArray array);

// A record the way a host keeps one: its three words and its bytes.
struct Record {
    explicit Record(LONG size) {
        EXPECT_TRUE(BastrelTestRecordNew(size, words));
        bytes = static_cast<BYTE*>(BastrelRecordLock(words[0], words[1], words[2]));
    }
    ~Record() { BastrelTestRecordFree(words[0]); }
    void Handle(int at, DWORD handle) { std::memcpy(bytes + at, &handle, 4); }
    DWORD Handle(int at) const {
        DWORD handle;
        std::memcpy(&handle, bytes + at, 4);
        return handle;
    }
    std::string Text(int at) const { return HostText(Handle(at)); }
    void Number(int at, LONG value) { BastrelNumberFromLong(value, bytes + at); }
    LONG Number(int at) const {
        LONG value = -12345;
        BastrelNumberToLong(bytes + at, &value);
        return value;
    }
    DWORD words[3] = {};
    BYTE* bytes = nullptr;
};
