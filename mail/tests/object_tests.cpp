// The message, recipient and attachment objects themselves: deep copies, appending,
// their stored image, counts they cannot hold, dates and file names.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "clarchive.h"
#include "clfile.h"
#include "mapiexception.h"
#include "mapimessage.h"
#include "mapisession.h"

namespace {

void Fill(CGMapiRecip& list, std::initializer_list<std::pair<ULONG, const char*>> people) {
    ASSERT_EQ(list.Allocate(static_cast<long>(people.size())), 0);
    long i = 0;
    for (const auto& [recipClass, name] : people) {
        list.SetCurrentOrThrow(i++);
        list.SetRecipClass(recipClass);
        list.SetName(name);
        list.SetAddress((std::string(name) + "@velmora.test").c_str());
    }
}

// Reading moves the list's current entry and leaves it on the last one, which is why the list is
// not const. Select an entry again before using a setter after this.
std::vector<std::string> Names(CGMapiRecip& list) {
    std::vector<std::string> names;
    for (ULONG i = 0; i < list.GetCount(); ++i) names.push_back(std::string(list.SetCurrentOrThrow(i).GetName()));
    return names;
}

// Turns a thrown mail exception into its code and answers 0 when nothing is thrown. Exceptions of
// other types pass through and fail the test.
long CodeOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const CGMapiException& e) {
        return e.m_code;
    }
    return 0;
}

}  // namespace

TEST(MailObjects, CopiesAreDeepAndAppendingKeepsOrder) {
    CGMapiRecip a, b;
    Fill(a, {{1, "Ann"}, {2, "Bob"}});
    b = a;
    // The source is changed after the copy, so a copy that shared its texts would show "Changed"
    // too.
    a.SetCurrentOrThrow(0).SetName("Changed");
    EXPECT_EQ(Names(b), (std::vector<std::string>{"Ann", "Bob"}));
    // Entry 1 still reads "Bob" in both lists, so comparing the text could not tell a shared
    // string from a copied one; the pointers can.
    EXPECT_NE(a.GetArray()[1].lpszName, b.GetArray()[1].lpszName) << "each list owns its texts";

    a += b;
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Changed", "Bob", "Ann", "Bob"}));
    EXPECT_EQ(a.SetCurrentOrThrow(3).GetRecipClass(), 2u);
    a += a;
    EXPECT_EQ(a.GetCount(), 4u) << "appending a list to itself leaves it";
    CGMapiRecip empty;
    empty += b;
    EXPECT_EQ(Names(empty), Names(b));
    b = CGMapiRecip();
    EXPECT_EQ(b.GetCount(), 0u);
    EXPECT_EQ(b.GetArray(), nullptr);
}

TEST(MailObjects, EmptyListsAndCountsTheyCannotHold) {
    CGMapiRecip recipients;
    CGMapiFile files;
    // With no current entry, calls that return a number answer 97 themselves. Those that return a
    // text have no room for a code and throw it instead.
    EXPECT_EQ(recipients.GetRecipClass(), 97u);
    EXPECT_EQ(recipients.SetName("x"), 97);
    EXPECT_EQ(files.SetPathName("x", true), 97);
    EXPECT_EQ(CodeOf([&] { recipients.GetName(); }), 97);
    EXPECT_EQ(CodeOf([&] { files.GetFileName(); }), 97);
    // Allocating zero entries succeeds and leaves the list open to a later Allocate, unlike the
    // filled list further down, which answers 98.
    EXPECT_EQ(recipients.Allocate(0), 0);
    EXPECT_EQ(recipients.GetCount(), 0u);
    // Past 65535 a count is refused, never cut to 16 bits.
    EXPECT_EQ(recipients.Allocate(65536), 10);
    EXPECT_EQ(recipients.Allocate(-1), 10);
    // The refusal code tells which list was too long: 10 for recipients, 9 for attachments.
    EXPECT_EQ(files.Allocate(70000), 9);
    // The largest count 16 bits can hold is still accepted; together with 65536 above it pins the
    // limit from both sides.
    EXPECT_EQ(recipients.Allocate(65535), 0);
    EXPECT_EQ(recipients.GetCount(), 65535u);
    EXPECT_EQ(recipients.Allocate(1), 98);
    CGMapiRecip big;
    ASSERT_EQ(big.Allocate(40000), 0);
    // Each list is within the limit, but 65535 + 40000 is 105535. Kept in 16 bits that sum would
    // wrap to 39999, so it has to be checked before the list is changed.
    EXPECT_EQ(CodeOf([&] { recipients += big; }), 10);
    EXPECT_EQ(recipients.GetCount(), 65535u) << "a failed append leaves the list";
    // A null array counts as no entries whatever number comes with it: the call succeeds and
    // empties the list.
    EXPECT_EQ(recipients.CopyFrom(nullptr, 3), 0);
    EXPECT_EQ(recipients.GetCount(), 0u);
}

TEST(MailObjects, StoredImageIsByteExact) {
    CGMapiRecip recipients;
    Fill(recipients, {{1, "Ann"}, {3, "Bob"}});
    // An emptied address covers both directions below: it is stored as a length of 0 and loaded
    // back as a null pointer.
    recipients.SetCurrentOrThrow(1).SetAddress("");
    CGMapiFile files;
    ASSERT_EQ(files.Allocate(1), 0);
    files.SetFlags(1);
    // 258 is 0x0102, stored as 2, 1, 0, 0. Its two low bytes differ, so a wrong byte order would
    // show.
    files.SetPosition(258);
    files.SetPathName("C:\\a\\b.txt", true);
    CMemFile memory;
    {
        // The inner block ends this archive before the bytes are compared, so that anything it
        // still buffers has reached the memory file.
        CArchive archive(&memory, CArchive::store);
        recipients.Serialize(archive);
        files.Serialize(archive);
    }
    const std::vector<uint8_t> expected = {
        2, 0, 0, 0,                                                     // two recipients
        1, 0, 0, 0, 3, 'A', 'n', 'n', 16, 'A', 'n', 'n', '@', 'v', 'e', 'l', 'm', 'o', 'r', 'a', '.', 't', 'e', 's',
        't',                                                            // class, name, address
        3, 0, 0, 0, 3, 'B', 'o', 'b', 0,                                // no address: empty
        1, 0, 0, 0,                                                     // one attachment
        1, 0, 0, 0, 2, 1, 0, 0, 10, 'C', ':', '\\', 'a', '\\', 'b', '.', 't', 'x', 't', 5, 'b', '.', 't', 'x', 't'};
    EXPECT_EQ(memory.Bytes(), expected);

    CMemFile stored(memory.Bytes().data(), static_cast<UINT>(memory.Bytes().size()));
    CArchive archive(&stored, CArchive::load);
    CGMapiRecip loaded;
    CGMapiFile loadedFiles;
    loaded.Serialize(archive);
    loadedFiles.Serialize(archive);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(loaded.GetArray()[1].lpszAddress, nullptr);
    EXPECT_EQ(loadedFiles.GetPosition(), 258u);
    EXPECT_STREQ(loadedFiles.GetArray()[0].lpszFileName, "b.txt");

    // Lowest byte first this is 65536, one past the limit. No entries follow the count, so the
    // expected 10 has to come from the count itself and not from reading on.
    const std::vector<uint8_t> tooMany = {0x00, 0x00, 0x01, 0x00};
    CMemFile bad(tooMany.data(), 4);
    CArchive badArchive(&bad, CArchive::load);
    EXPECT_EQ(CodeOf([&] { loaded.Serialize(badArchive); }), 10);
}

TEST(MailObjects, FileNamesKeepOnlyNameAndExtension) {
    // 300 characters is more than MAX_PATH (260), so a name passed through a buffer of that size
    // would come back cut.
    const std::string longName(300, 'n');
    const struct {
        std::string given, kept;
    } cases[] = {{"C:\\dir\\sub\\name.ext", "name.ext"},
                 {"name", "name"},
                 {"\\\\server\\share\\f.tar.gz", "f.tar.gz"},
                 {"dir/", ""},
                 {"", ""},
                 {"D:" + longName + ".txt", longName + ".txt"}};
    CGMapiFile files;
    ASSERT_EQ(files.Allocate(1), 0);
    // The kept name starts after the last backslash, slash or drive colon, and further dots stay
    // in it, as in "f.tar.gz". A path ending in a separator leaves an empty name, which the getter
    // reads as "" although the stored pointer is null.
    for (const auto& c : cases) {
        ASSERT_EQ(files.SetFileName(c.given.c_str()), 0) << c.given;
        EXPECT_EQ(std::string(files.GetFileName()), c.kept) << c.given;
        if (c.kept.empty()) {
            EXPECT_EQ(files.GetArray()[0].lpszFileName, nullptr);
        }
    }
    // The path is kept whole and the file name is taken from it, replacing the 300-character name
    // left by the last case.
    ASSERT_EQ(files.SetPathName("C:\\dir\\report.txt", true), 0);
    EXPECT_STREQ(files.GetArray()[0].lpszPathName, "C:\\dir\\report.txt");
    EXPECT_STREQ(files.GetArray()[0].lpszFileName, "report.txt");
}

TEST(MailObjects, DatesReceived) {
    CGMapiMessage message;
    time_t time = 0;
    EXPECT_EQ(message.GetDateReceived(time), 97) << "no date";
    MapiMessage record = {};
    record.lpszDateReceived = const_cast<char*>("1996/05/09 14:30");
    // A new message already holds a record, and CopyFrom answers 98 until Clear has dropped it.
    message.Clear();
    ASSERT_EQ(message.CopyFrom(&record), 0);
    ASSERT_EQ(message.GetDateReceived(time), 0);
    const std::tm* local = std::localtime(&time);
    // tm_year counts from 1900 and tm_mon from 0, so 96 and 4 become 1996 and 5. The text has no
    // seconds, so they must be 0.
    EXPECT_EQ((std::vector<int>{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday, local->tm_hour,
                                local->tm_min, local->tm_sec}),
              (std::vector<int>{1996, 5, 9, 14, 30, 0}));
    // Each text has its own defect: cut short, wrong separators, a letter among the digits, month
    // 13, hour 24, and nothing at all.
    for (const char* malformed :
         {"1996/05/0", "1996-05-09 14:30", "19x6/05/09 14:30", "1996/13/09 14:30", "1996/05/09 24:00", ""}) {
        CGMapiMessage other;
        other.Clear();
        record.lpszDateReceived = const_cast<char*>(malformed);
        ASSERT_EQ(other.CopyFrom(&record), 0);
        EXPECT_EQ(other.GetDateReceived(time), 97) << malformed;
        CString text;
        // The text overload does not parse, so malformed dates are handed back as they are. Only
        // the empty one counts as no date and answers 97.
        EXPECT_EQ(other.GetDateReceived(text), malformed[0] ? 0 : 97) << "the text itself is kept";
    }
}

TEST(MailObjects, MessagesCopiedFromRecords) {
    MapiRecipDesc recipients[2] = {{0, 1, const_cast<char*>("Ann"), nullptr, 0, nullptr},
                                   {0, 2, const_cast<char*>("Bob"), const_cast<char*>("bob@x"), 0, nullptr}};
    MapiMessage record = {};
    record.lpszSubject = const_cast<char*>("Subject");
    record.flFlags = 3;
    record.nRecipCount = 2;
    record.lpRecips = recipients;
    CGMapiMessage message;
    EXPECT_EQ(message.CopyFrom(&record), 98) << "a message is emptied before it is filled";
    message.Clear();
    // A null record is refused but does not use up the cleared message: the next copy still
    // succeeds.
    EXPECT_EQ(message.CopyFrom(nullptr), 97);
    ASSERT_EQ(message.CopyFrom(&record), 0);
    EXPECT_EQ(std::string(message.GetSubject()), "Subject");
    EXPECT_EQ(std::string(message.GetNoteText()), "");
    // The record points at the recipient list's own array, so a change through one is seen through
    // the other.
    EXPECT_EQ(message.GetRecord()->lpRecips, message.GetRecipients().GetArray());
    EXPECT_EQ(message.GetRecipients().GetCount(), 2u);
    // No originator given: one of class 0 with no texts.
    CGMapiRecip& from = message.GetOriginator();
    ASSERT_EQ(from.GetCount(), 1u);
    EXPECT_EQ(from.GetRecipClass(), 0u);
    EXPECT_EQ(std::string(from.GetName()), "");
    // The copy must own its texts; changing the caller's record afterwards may not reach it.
    recipients[0].lpszName = const_cast<char*>("Changed");
    EXPECT_EQ(std::string(message.GetRecipients().SetCurrentOrThrow(0).GetName()), "Ann");
    message.Clear();
    // Clear leaves no record at all, so the setter answers 97 and the text getter throws it, as
    // with the empty lists.
    EXPECT_EQ(message.SetSubject("x"), 97);
    EXPECT_EQ(CodeOf([&] { message.GetSubject(); }), 97);
    // 0x10000 has 16 zero low bits, so a cut count would pass as an empty list. The array holds
    // two entries, so the refusal must also come before any are read.
    record.nRecipCount = 0x10000;
    EXPECT_EQ(message.CopyFrom(&record), 10);
    EXPECT_EQ(message.GetRecord(), nullptr) << "a failed copy keeps nothing";
}

TEST(MailObjects, BindingErrorsReadAsNoMailCode) {
    // A missing file is "not installed"; a number that a mail code also has (or none)
    // would be read as that code's meaning, so it is the general failure.
    const struct {
        // Neighbouring numbers mark where mail codes begin and end: 26 becomes the general failure
        // 2 while 27 passes through, and likewise 97 against 96, and 100 against 101.
        DWORD error;
        long code;
    } cases[] = {{126, 1157}, {2, 1157}, {3, 1157}, {127, 127}, {193, 193}, {0, 2},  {5, 2},
                 {26, 2},     {27, 27},  {96, 96},  {97, 2},    {100, 2},   {101, 101}, {1157, 1157}};
    for (const auto& c : cases) EXPECT_EQ(CGMapi::BindingError(c.error), c.code) << c.error;
}
