// Result codes and their texts, the library's start and version, and sessions: numbers
// handed out and given back, unknown and disconnected sessions, the most open at once,
// and the end.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "heapgrowth.h"
#include "mail_fixture.h"
#include "programagain.h"

namespace {

std::string General(long code) { return "General mail failure code [" + std::to_string(code) + "]"; }

}  // namespace

TEST_F(MailTest, EveryCodeHasItsText) {
    const std::string noRecord =
        "No memory has been allocated for the MAPI message.  This may be due to an application error or low memory "
        "condifion";
    const struct {
        LONG code;
        std::string text;
    } own[] = {{1, "User cancelled operation"},  {2, "General mail failure"},      {3, "Logon failure"},
               {4, "Disk full"},                 {5, "Insufficient memory"},       {6, "Access denied"},
               {8, "Too many sessions"},         {9, "Too many files"},            {10, "Too many recipients"},
               {11, "Attachment not found"},     {12, "Attachment open failure"},  {13, "Attachment write failure"},
               {14, "Unknown recipient"},        {15, "Invalid recipient type"},   {16, "No messages"},
               {17, "Invalid message"},          {18, "Text too large"},           {19, "Invalid session"},
               {20, "Type not supported"},       {21, "Ambiguous recipient"},      {22, "Message in use"},
               {24, "Invalid edit fields"},      {25, "Invalid recipients"},       {26, "Not supported"},
               {97, noRecord},
               {1157, "Unable to load MAPI32.DLL - MAPI may not be installed on this system."}};
    for (const auto& c : own) {
        HostString text = 0;
        EXPECT_NE(mail.gcmxErrorStr(c.code, &text), 0) << c.code;
        EXPECT_EQ(HostText(text), c.text);
        EXPECT_EQ(HostText(mail.errorStr(0, c.code)), c.text);
    }
    // No text of their own: the general one, with the code in it, and 0 for an answer.
    for (LONG code : {0L, 7L, 23L, 98L, 99L, 100L, -1L, 27L, 70000L}) {
        HostString text = 0;
        EXPECT_EQ(mail.gcmxErrorStr(code, &text), 0) << code;
        EXPECT_EQ(HostText(text), General(code));
    }
}

TEST_F(MailTest, StartAndVersion) {
    EXPECT_EQ(mail.initialize(1), 100);
    EXPECT_EQ(mail.initialize(0x10001), 100) << "only the low 16 bits count";
    EXPECT_EQ(mail.initialize(2), 2);
    EXPECT_EQ(mail.version(), 0x00020000);
    EXPECT_EQ(mail.usersToArray(1, 2), 26);
    EXPECT_EQ(mail.usersToList(1, 2), 26);
}

TEST_F(MailTest, NumbersCountFromOneEvenPastAFailedLogon) {
    DWORD session = 77;
    EXPECT_EQ(mail.connect("bob", "wrong", 0, 0, &session), 3);
    EXPECT_EQ(session, 77u) << "a failed connect writes no number";
    EXPECT_EQ(mail.connect("bob", "pw", 0, 0, &session), 100);
    EXPECT_EQ(session, 2u);
    WORD number = 0;
    EXPECT_EQ(mail.gcmxConnect("nobody", "", 0, 0, &number), 3) << "the logon's own code, not mapped";
    EXPECT_EQ(number, 3) << "the number is written before the logon";
    EXPECT_EQ(mail.gcmxConnect("ann", "", 0, 0, &number), 0);
    EXPECT_EQ(number, 4);
    DWORD ex = 0;
    EXPECT_EQ(mail.connectEx("cy", nullptr, 0, &ex), 100);
    EXPECT_EQ(ex, 5u);
    EXPECT_EQ(OpenSessions(), 3);
}

// Every call on a session answers as hosts were always answered, though a disconnect
// gives its slot back: 19 ("Invalid session") for a number given before and no longer in use
// (disconnected, or one whose logon failed), -1 for a number never given; neither
// reaches the messaging library.
TEST_F(MailTest, NumbersNoLongerInUseAnswerInvalidSessionAndOthersUnknown) {
    WORD failed = 0;
    ASSERT_EQ(mail.gcmxConnect("bob", "wrong", 0, 0, &failed), 3);
    ASSERT_EQ(failed, 1);
    const DWORD gone = Connect("ann");
    ASSERT_EQ(gone, 2u);
    EXPECT_EQ(mail.disconnect(gone), 100);
    EXPECT_EQ(OpenSessions(), 0);
    const std::string saved = store.Path("saved.txt");
    const struct {
        const char* call;
        std::function<LONG(DWORD)> run;
    } calls[] = {
        {"MailSend", [&](DWORD n) { return SendToBob(n, "x"); }},
        {"MailGetNextMessage",
         [&](DWORD n) {
             HostString date = 0, seed = 0, id = 0, idOut = 0, subject = 0, note = 0, from = 0, to = 0, files = 0;
             DWORD unread = 0, receipt = 0, found = 0;
             return mail.getNextMessage(n, "", &date, &seed, &id, &idOut, &subject, &note, &from, &to, &files,
                                        &unread, &receipt, &found, 1, 0);
         }},
        {"MailDelete", [&](DWORD n) { return mail.remove(n, "00000001"); }},
        {"MailMarkAsRead", [&](DWORD n) { return mail.markAsRead(n, "00000001"); }},
        {"MailSaveAttachment", [&](DWORD n) { return mail.saveAttachment(n, "00000001", "a.txt", saved.c_str(), 0); }},
        {"MailToArray", [&](DWORD n) { return mail.toArray(n, 0, 0, "", 0); }},
        {"GCMXFindNext",
         [&](DWORD n) {
             HostString type = 0, seed = 0, found = 0;
             return mail.gcmxFindNext(n, &type, &seed, &found, 0, 0);
         }},
        {"MailDisconnect", [&](DWORD n) { return mail.disconnect(n); }},
        {"GCMXDisconnect", [&](DWORD n) { return mail.gcmxDisconnect(n); }},
    };
    const struct {
        const char* number;
        DWORD value;
        LONG answer;
    } numbers[] = {{"disconnected", gone, 19},  {"whose logon failed", failed, 19},
                   {"never given", 9, -1},      {"disconnected, in its low 16 bits", 0x10000 + gone, 19}};
    const LONG before = probe.calls();
    for (const auto& n : numbers) {
        for (const auto& c : calls) EXPECT_EQ(c.run(n.value), n.answer) << c.call << " on a number " << n.number;
    }
    EXPECT_EQ(probe.calls(), before) << "nothing reached the messaging library";
    EXPECT_EQ(Connect("cy"), 3u) << "numbers go on";
}

// A disconnect whose logoff fails (the test build's store refuses it) leaves the session
// logged on and in use: it still sends, and a later disconnect ends it.
TEST_F(MailTest, ADisconnectWhoseLogoffFailsKeepsItsSession) {
    const DWORD session = Connect("ann");
    SetEnvironmentVariableA("VELMORA_MAILSTORE_FAIL", "logoff");
    EXPECT_EQ(mail.disconnect(session), 2);
    EXPECT_EQ(mail.gcmxDisconnect(session), 2);
    SetEnvironmentVariableA("VELMORA_MAILSTORE_FAIL", nullptr);
    EXPECT_EQ(OpenSessions(), 1);
    EXPECT_EQ(SendToBob(session, "after a failed logoff"), 100);
    EXPECT_EQ(mail.disconnect(session), 100);
    EXPECT_EQ(mail.disconnect(session), 19);
    EXPECT_EQ(OpenSessions(), 0);
}

// A host that runs for days: each disconnect gives its session's number and memory back,
// so connects go on being answered, and a failed connect keeps nothing. Only 65 535
// sessions open at once are too many. (The rounds of a host alone in its process are
// AHostAloneInItsProcessGoesOnRoundAfterRound's.)
TEST_F(MailTest, ASessionIsGivenBackWhenItDisconnects) {
    DWORD session = 0;
    const int64_t growth = HeapGrowthPerRound(2000, [&] {
        mail.connect("ann", "", 0, 0, &session);
        mail.disconnect(session);
    });
    EXPECT_LE(growth, 4) << "bytes kept a round";
    WORD number = 0;
    for (int i = 1; i <= 70000; ++i) {
        if (mail.gcmxConnect("", "", 0, 0, &number) != 3) FAIL() << "failed connect " << i << " answered otherwise";
    }
    EXPECT_EQ(mail.gcmxDisconnect(number), 19) << "a failed connect holds no session";
    EXPECT_EQ(mail.connect("ann", "", 0, 0, &session), 100);
    EXPECT_NE(session, static_cast<DWORD>(number)) << "a number given back is the last to come again";
    EXPECT_EQ(mail.disconnect(session), 100);
}

TEST_F(MailTest, AllNumbersOpenAtOnceAreTheMost) {
    std::vector<WORD> open;
    WORD number = 0;
    for (int i = 1; i <= 65535; ++i) {
        if (mail.gcmxConnect("ann", "", 0, 0, &number) != 0) FAIL() << "connect " << i << " refused";
        open.push_back(number);
    }
    number = 1234;
    EXPECT_EQ(mail.gcmxConnect("ann", "", 0, 0, &number), 8) << "too many at once";
    DWORD session = 0;
    EXPECT_EQ(mail.connect("ann", "", 0, 0, &session), 8);
    EXPECT_EQ(mail.disconnect(open[100]), 100);
    EXPECT_EQ(mail.connect("ann", "", 0, 0, &session), 100) << "one given back is one to give";
    EXPECT_EQ(session, open[100]);
    mail.terminate();
    EXPECT_EQ(OpenSessions(), 0);
}

TEST_F(MailTest, TerminateLogsOffAndForgetsEverySession) {
    const DWORD first = Connect("ann"), second = Connect("cy");
    EXPECT_EQ(OpenSessions(), 2);
    mail.terminate();
    EXPECT_EQ(OpenSessions(), 0);
    EXPECT_EQ(mail.remove(first, "00000001"), 19);
    EXPECT_EQ(mail.remove(second, "00000001"), 19);
    EXPECT_EQ(Connect("ann"), 3u) << "numbers go on after the end";
}

TEST_F(MailTest, UnloadingWithASessionOpenReturns) {
    Connect("ann");
    EXPECT_EQ(OpenSessions(), 1);
    const LONG calls = probe.calls();
    ASSERT_TRUE(FreeLibrary(mail.module));
    mail.module = nullptr;
    EXPECT_EQ(probe.calls(), calls) << "nothing is called in the loader";
    EXPECT_EQ(GetModuleHandleA("mestrel.dll"), nullptr);
}

// A host alone in its process, nothing else holding the messaging library, round after
// round: each row in a process of its own (MailAlone below), its heap and its handles
// the same after 2n rounds as after n, every round answered. VELMORA_MAIL_ROUNDS sets
// every row's count (scripts/mail-rounds runs 100 000); CI runs the counts below, past
// the thousand rounds after which a library that leaves a thread-local slot behind at
// each unload ends the process, and enough for a heap or handles that grow each round.
namespace {

struct AloneRow {
    const char* name;
    int rounds;
};

const AloneRow kAloneRows[] = {
    {"connect and disconnect", 2000},
    {"connect, send, mark, delete and disconnect", 60},
    {"connect, disconnect and end, the messaging library freed each time", 60},
    {"the mail library loaded, connect, disconnect, end and the library freed each time", 60},
};

int AloneRounds(const AloneRow& row) {
    char value[32];
    const DWORD n = GetEnvironmentVariableA("VELMORA_MAIL_ROUNDS", value, sizeof value);
    return n > 0 && n < sizeof value ? std::max(2, std::atoi(value)) : row.rounds;
}

}  // namespace

TEST_F(MailTest, AHostAloneInItsProcessGoesOnRoundAfterRound) {
    for (size_t row = 0; row < std::size(kAloneRows); ++row) {
        SCOPED_TRACE(std::string(kAloneRows[row].name) + ", " + std::to_string(AloneRounds(kAloneRows[row])) +
                     " rounds");
        const DWORD code =
            RunThisProgramAgain("MailAlone.*", "VELMORA_MAIL_ALONE", std::to_string(row).c_str(), 3600000);
        EXPECT_EQ(code, 0u) << "the host's process ended with " << code << " (3: the runtime's abort)";
    }
}

TEST(MailAlone, RoundAfterRound) {
    char value[16] = {};
    if (!GetEnvironmentVariableA("VELMORA_MAIL_ALONE", value, sizeof value))
        GTEST_SKIP() << "runs inside MailTest.AHostAloneInItsProcessGoesOnRoundAfterRound";
    const size_t which = static_cast<size_t>(std::atoi(value)) % std::size(kAloneRows);
    const AloneRow& row = kAloneRows[which];
    auto mail = std::make_unique<MailLibrary>();
    ASSERT_NE(mail->module, nullptr);
    ASSERT_EQ(GetModuleHandleA("mapi32.dll"), nullptr) << "nothing else holds the messaging library";
    int failed = 0, first = 0;
    auto round = [&, index = 0]() mutable {
        ++index;
        if (which == 3) mail = std::make_unique<MailLibrary>();
        DWORD session = 0;
        bool sound = mail->connect("ann", "", 0, 0, &session) == 100;
        if (sound && which == 1) {
            HostString date = 0, seed = 0, id = 0, idOut = 0, subject = 0, note = 0, from = 0, to = 0, files = 0;
            DWORD unread = 0, receipt = 0, found = 0;
            sound = mail->send(session, "", "round", "note", "Ann", "", "", "", 0, 0, 0) == 100 &&
                    mail->getNextMessage(session, "", &date, &seed, &id, &idOut, &subject, &note, &from, &to, &files,
                                         &unread, &receipt, &found, 1, 0) == 100 &&
                    mail->markAsRead(session, HostText(idOut).c_str()) == 100 &&
                    mail->remove(session, HostText(idOut).c_str()) == 100;
            for (HostString text : {date, seed, id, idOut, subject, note, from, to, files})
                if (text) BastrelStringFree(text);
        }
        sound = mail->disconnect(session) == 100 && sound;
        if (which == 2) mail->terminate();
        if (which == 3) mail.reset();  // ends with MailTerminate
        if (!sound && failed++ == 0) first = index;
    };
    const int n = AloneRounds(row) / 2;
    const RoundGrowth growth = GrowthFromNTo2N(n, round);
    EXPECT_EQ(failed, 0) << "rounds answered otherwise, the first " << first;
    EXPECT_LE(growth.heapBytesPerRound, 4) << "bytes kept a round";
    EXPECT_LE(growth.handles, 0) << "handles kept from round " << n << " to " << 2 * n;
}
