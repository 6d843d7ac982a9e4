/*
 * Binds the mail library's exports by ordinal and the messaging library's counters by name, then
 * gives the mail tests their shared steps: opening sessions, sending a standard message and
 * turning host strings and arrays into C++ values. SetUp stops a test when either library is not
 * the expected one and notes the session count that later differences start from. TearDown reads
 * the buffer count while both libraries are still loaded, because the fixture's members are
 * destroyed after it.
 */
#include "mail_fixture.h"

#include <cstring>

// Each line holds a name, a password and an address with a tab between, so two tabs in a row mean
// an empty password.
const char* const kMailProfiles =
    "ann\t\tann@velmora.test\n"
    "bob\tpw\tbob@velmora.test\n"
    "cy\t\tcy@velmora.test\n";
const char* const kMailBook =
    "Ann\tann@velmora.test\n"
    "Bob\tbob@velmora.test\n"
    "Cy\tcy@velmora.test\n"
    "Dee\tdee@velmora.test\n"
    "Pat\tpat.one@velmora.test\n"
    "Pat\tpat.two@velmora.test\n";

MailLibrary::MailLibrary() : module(LoadLibraryA("mestrel.dll")) {
    // GetProcAddress knows nothing of types, so an ordinal paired with the wrong member would call
    // one export with another's signature.
    gcmxConnect = At<decltype(gcmxConnect)>(1);
    gcmxDisconnect = At<decltype(gcmxDisconnect)>(2);
    gcmxErrorStr = At<decltype(gcmxErrorStr)>(3);
    gcmxFindNext = At<decltype(gcmxFindNext)>(4);
    gcmxReadMail = At<decltype(gcmxReadMail)>(5);
    gcmxSend = At<decltype(gcmxSend)>(6);
    terminate = At<decltype(terminate)>(7);
    version = At<decltype(version)>(8);
    connect = At<decltype(connect)>(9);
    disconnect = At<decltype(disconnect)>(10);
    usersToArray = At<decltype(usersToArray)>(11);
    toArray = At<decltype(toArray)>(12);
    usersToList = At<decltype(usersToList)>(13);
    saveAttachment = At<decltype(saveAttachment)>(14);
    splitPath = At<decltype(splitPath)>(15);
    send = At<decltype(send)>(16);
    errorStr = At<decltype(errorStr)>(17);
    getNextMessage = At<decltype(getNextMessage)>(18);
    remove = At<decltype(remove)>(19);
    markAsRead = At<decltype(markAsRead)>(20);
    initialize = At<decltype(initialize)>(21);
    formatTokenize = At<decltype(formatTokenize)>(22);
    getFlag = At<decltype(getFlag)>(23);
    connectEx = At<decltype(connectEx)>(24);
    address = At<decltype(address)>(25);
    addressEx = At<decltype(addressEx)>(26);
}

MailLibrary::~MailLibrary() {
    // After a failed load there is nothing to end or free. Otherwise terminate has to run first,
    // since its code lives in the module being released.
    if (!module) return;
    if (terminate) terminate();
    FreeLibrary(module);
}

MailStoreProbe::MailStoreProbe() : module(LoadTestBuild()) {
    openBuffers = reinterpret_cast<MailStoreOpenBuffersProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "MailStoreOpenBuffers")));
    calls = reinterpret_cast<MailStoreCallsProc>(reinterpret_cast<void*>(GetProcAddress(module, "MailStoreCalls")));
    sessions =
        reinterpret_cast<MailStoreSessionsProc>(reinterpret_cast<void*>(GetProcAddress(module, "MailStoreSessions")));
}

void MailTest::SetUp() {
    ASSERT_NE(mail.module, nullptr);
    ASSERT_NE(probe.openBuffers, nullptr) << "our own messaging library is the one loaded";
    sessionsAtStart = probe.sessions();
}

void MailTest::TearDown() { EXPECT_EQ(probe.openBuffers(), 0); }

DWORD MailTest::Connect(const char* profile, const char* password) {
    DWORD session = 0;
    // EXPECT_EQ, because the ASSERT form returns without a value and does not compile here. The
    // session stays 0 if the call writes none.
    EXPECT_EQ(mail.connect(profile, password, 0, 0, &session), 100) << profile;
    return session;
}

LONG MailTest::SendToBob(DWORD session, const char* subject, const char* files) {
    return mail.send(session, "", subject, "Hello Bob", "Bob", "Cy", "", files, 0, 0, 0);
}

std::string HostText(HostString handle) {
    const char* text = handle ? BastrelStringLock(handle, nullptr) : nullptr;
    return text ? text : "";
}

HostString MakeHostString(const char* text) {
    HostString handle = 0;
    // The size counts the closing zero, which the copy carries along so that HostText can read a C
    // string: "Ann" takes 4 bytes, "" takes 1.
    const LONG size = static_cast<LONG>(std::strlen(text) + 1);
    if (!BastrelStringSetLength(&handle, size)) return 0;
    std::memcpy(BastrelStringLock(handle, nullptr), text, size);
    return handle;
}

std::vector<std::string> HostTexts(HostArray array) {
    std::vector<std::string> texts;
    // Starting at -1 makes an empty array give no texts; the bound is an index, so 2 means three
    // texts.
    LONG upper = -1;
    BastrelArrayGetUpperBound(array, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
        HostString text = 0;
        BastrelArrayGetString(array, &text, i, 1);
        texts.push_back(HostText(text));
    }
    return texts;
}
