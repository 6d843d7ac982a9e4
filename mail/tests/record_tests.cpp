// Whole messages as host records: a hand-built record drives a send, a read writes its
// record field by field, and counts a message cannot hold are refused.
#include <windows.h>
#include <mapi.h>

#include <cstring>

#include "bastrelrecords.h"
#include "bastreltest.h"
#include "diclave.h"
#include "mail_fixture.h"

namespace {

// Answers a pointer into the element's own locked bytes, so writing through it changes the array.
// Null means the array has no such element.
BYTE* Element(HostArray array, LONG index) {
    DWORD words[3] = {};
    if (!BastrelArrayGetRecord(array, words, index)) return nullptr;
    return static_cast<BYTE*>(BastrelRecordLock(words[0], words[1], words[2]));
}

// Copies bytes instead of assigning through a DWORD pointer, since a field's offset in a record
// need not be a multiple of four.
void PutWord(BYTE* at, DWORD value) { std::memcpy(at, &value, 4); }

// A record for Ann's message to Bob (To) and Cy (CC) with one attachment.
struct OutgoingRecord : Record {
    explicit OutgoingRecord(const std::string& attachment) : Record(kHostMailRecordSize) {
        Handle(kHostMailSubject, MakeHostString("From a record"));
        // The two closing blanks are there to show that a note's end is sent untrimmed.
        Handle(kHostMailNote, MakeHostString("Note  "));
        Handle(kHostMailType, MakeHostString(""));
        Number(kHostMailFlags, 2);
        recipients = BastrelTestRecordArrayNew(kHostRecipRecordSize);
        // The last argument is the highest index, not a count: 1 makes room for two recipients,
        // and 0 below for one file.
        BastrelArraySetUpperBound(recipients, 1, 1);
        // Cy's address is left empty on purpose; the sent message must carry the one from the
        // address book.
        const char* names[2][2] = {{"Bob", "bob@velmora.test"}, {"Cy", ""}};
        for (LONG i = 0; i < 2; ++i) {
            BYTE* element = Element(recipients, i);
            BastrelNumberFromLong(i + 1, element + kHostRecipClass);
            PutWord(element + kHostRecipName, MakeHostString(names[i][0]));
            PutWord(element + kHostRecipAddress, MakeHostString(names[i][1]));
        }
        // The count is a field apart from the array's own bound, which lets a test make the two
        // disagree.
        Number(kHostMailRecipCount, 2);
        Handle(kHostMailRecips, recipients);
        files = BastrelTestRecordArrayNew(kHostFileRecordSize);
        BastrelArraySetUpperBound(files, 1, 0);
        BYTE* file = Element(files, 0);
        BastrelNumberFromLong(0, file + kHostFileFlags);
        // Position 4 lies inside the six characters of "Note  ", so the send has no reason to
        // lengthen the note.
        BastrelNumberFromLong(4, file + kHostFilePosition);
        PutWord(file + kHostFilePath, MakeHostString(attachment.c_str()));
        // Differs from the file's name on disk, so the stored message shows which of the two was
        // used.
        PutWord(file + kHostFileName, MakeHostString("renamed.txt"));
        Number(kHostMailFileCount, 1);
        Handle(kHostMailFiles, files);
    }
    // Runs before the base destructor, so the arrays are freed first and the record that holds
    // their handles afterwards.
    ~OutgoingRecord() {
        BastrelTestRecordFree(recipients);
        BastrelTestRecordFree(files);
    }
    HostArray recipients = 0, files = 0;
};

class MailRecords : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        ann = Connect("ann");
        bob = Connect("bob", "pw");
        attachment = store.Path("report.txt");
        // The file has to exist before a send names it, or the send fails for that instead of what
        // the test is about.
        ASSERT_TRUE(WriteFileBytes(attachment, "report"));
    }
    DWORD ann = 0, bob = 0;
    std::string attachment;
};

}  // namespace

TEST_F(MailRecords, AHandBuiltRecordIsSent) {
    OutgoingRecord record(attachment);
    ASSERT_EQ(mail.gcmxSend(ann, record.words[0], record.words[1], record.words[2], 0), 100);
    const std::string file = store.Read("bob\\inbox\\00000001.msg");
    EXPECT_NE(file.find("Recipient: 1\tBob\tbob@velmora.test\nRecipient: 2\tCy\tcy@velmora.test\n"
                        "Subject: From a record\n"),
              std::string::npos)
        << file;
    // The record's flags of 2 ask for a receipt; delivery adds 1 for unread, making 3.
    EXPECT_NE(file.find("Flags: 3\n"), std::string::npos);
    EXPECT_NE(file.find("Attachment: 4\t0\trenamed.txt\t"), std::string::npos);
    // Six is the four letters and two blanks. Nothing is padded on, as the attachment's position
    // already fits.
    EXPECT_EQ(file.substr(file.find("Note: ")), "Note: 6\nNote  ");
    EXPECT_EQ(store.Count("cy"), 1);
}

TEST_F(MailRecords, CountsAMessageCannotHoldAreRefused) {
    // Each row spoils one count in an otherwise good record. A negative count, or one beyond the
    // array's elements, makes the record unreadable (-1); one past 65535 gets the list's own code,
    // 10 or 9.
    const struct {
        int at;
        LONG count;
        LONG expected;
    } cases[] = {{kHostMailRecipCount, -1, -1},
                 {kHostMailRecipCount, 70000, 10},
                 {kHostMailRecipCount, 3, -1},  // an element the array does not have
                 {kHostMailFileCount, -1, -1},
                 {kHostMailFileCount, 65536, 9}};
    for (const auto& c : cases) {
        OutgoingRecord record(attachment);
        record.Number(c.at, c.count);
        EXPECT_EQ(mail.gcmxSend(ann, record.words[0], record.words[1], record.words[2], 0), c.expected)
            << c.at << " " << c.count;
    }
    // The two calls here fail before any field counts: a record of 20 bytes is too short to hold a
    // message, and the words 0, 0, 97 name no record.
    Record small(20);
    EXPECT_EQ(mail.gcmxSend(ann, small.words[0], small.words[1], small.words[2], 0), -1) << "a record too short";
    EXPECT_EQ(mail.gcmxSend(ann, 0, 0, 97, 0), -1);
    // None of the refusals may leave half a send behind, neither a delivered message nor the
    // sender's own copy.
    EXPECT_EQ(store.Count("bob"), 0);
    EXPECT_EQ(store.Count("ann", true), 0);
}

TEST_F(MailRecords, ReadingWritesTheRecord) {
    const std::string second = store.Path("more.txt"), third = store.Path("last.txt");
    ASSERT_TRUE(WriteFileBytes(second, "more") && WriteFileBytes(third, "last"));
    const std::string three = attachment + ";" + second + ";" + third;
    ASSERT_EQ(mail.send(ann, "IPM.Note", "Three files", "Here", "Bob", "Cy", "", three.c_str(), 1, 0, 0), 100);

    Record record(kHostMailRecordSize);
    const HostArray recipients = BastrelTestRecordArrayNew(kHostRecipRecordSize);
    const HostArray files = BastrelTestRecordArrayNew(kHostFileRecordSize);
    // The host supplies the arrays and the record holds only their handles. The read resizes and
    // fills them, so the handles kept here stay good for the checks below.
    record.Handle(kHostMailRecips, recipients);
    record.Handle(kHostMailFiles, files);
    // The peek keeps the message unread, which is why its flags still read 3 (unread 1, receipt 2)
    // below; suppressing attachments means no file copies to clear away.
    ASSERT_EQ(mail.gcmxReadMail(bob, MakeHostString("00000001"), record.words[0], record.words[1], record.words[2],
                                0, MAPI_PEEK | MAPI_SUPPRESS_ATTACH),
              100);
    EXPECT_EQ(record.Text(kHostMailSubject), "Three files");
    EXPECT_EQ(record.Text(kHostMailNote), "Here") << "as it was sent";
    EXPECT_EQ(record.Text(kHostMailType), "IPM.Note");
    EXPECT_EQ(record.Number(kHostMailFlags), 3);

    // The date at 12: the store's "YYYY/MM/DD HH:MM" as a host date.
    const std::string file = store.Read("bob\\inbox\\00000001.msg");
    // "Date: " is 6 characters long and the date after it 16, so the line's end is left out.
    const std::string date = file.substr(file.find("Date: ") + 6, 16);
    BYTE expected[13] = {};
    // Year, month, day, hour and minute start at 0, 5, 8, 11 and 14: "1996/05/09 14:30" gives
    // 1996, 5, 9, 14 and 30. The store keeps no seconds.
    ASSERT_NE(BastrelDateFromParts(expected, std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)),
                                   std::stoi(date.substr(8, 2)), std::stoi(date.substr(11, 2)),
                                   std::stoi(date.substr(14, 2)), 0),
              nullptr);
    EXPECT_EQ(std::memcmp(record.bytes + kHostMailDate, expected, 13), 0) << date;

    // The originator lies inside the mail record itself, not in an array, so its fields are
    // reached by adding the two offsets.
    EXPECT_EQ(record.Number(kHostMailOriginator + kHostRecipClass), 0);
    EXPECT_EQ(record.Text(kHostMailOriginator + kHostRecipName), "Ann");
    EXPECT_EQ(record.Text(kHostMailOriginator + kHostRecipAddress), "ann@velmora.test");

    EXPECT_EQ(record.Number(kHostMailRecipCount), 2);
    LONG upper = 0;
    BastrelArrayGetRange(recipients, nullptr, &upper);
    EXPECT_EQ(upper, 1) << "sized to the count less one";
    BYTE* cy = Element(recipients, 1);
    ASSERT_NE(cy, nullptr);
    LONG recipClass = 0;
    BastrelNumberToLong(cy + kHostRecipClass, &recipClass);
    EXPECT_EQ(recipClass, 2);
    DWORD name = 0;
    std::memcpy(&name, cy + kHostRecipName, 4);
    EXPECT_EQ(HostText(name), "Cy");

    EXPECT_EQ(record.Number(kHostMailFileCount), 3);
    BastrelArrayGetRange(files, nullptr, &upper);
    // The two arrays follow different rules: two recipients give the bound 1, but three files give
    // 3. The element at index 3 is therefore a spare, and the last file is at index 2.
    EXPECT_EQ(upper, 3) << "sized to the count itself";
    BYTE* last = Element(files, 2);
    ASSERT_NE(last, nullptr);
    LONG position = 0;
    BastrelNumberToLong(last + kHostFilePosition, &position);
    // Attachments are placed after the note's text: "Here" is 4 characters long, so the three
    // files get 5, 6 and 7.
    EXPECT_EQ(position, 7);
    std::memcpy(&name, last + kHostFileName, 4);
    EXPECT_EQ(HostText(name), "last.txt");

    EXPECT_EQ(mail.gcmxReadMail(bob, MakeHostString("00000001"), record.words[0], 1, record.words[2], 0, 0), -1)
        << "words that name no record";
    EXPECT_EQ(mail.gcmxReadMail(bob, MakeHostString("00000007"), record.words[0], record.words[1], record.words[2],
                                0, 0),
              17);
    BastrelTestRecordFree(recipients);
    BastrelTestRecordFree(files);
}

TEST_F(MailRecords, FindNextHandsBackNewTexts) {
    ASSERT_EQ(SendToBob(ann, "one"), 100);
    // An empty seed starts the search at the first message; the id found then becomes the seed for
    // the next call.
    HostString type = MakeHostString(""), seed = MakeHostString(""), found = 0;
    ASSERT_EQ(mail.gcmxFindNext(bob, &type, &seed, &found, 0, MAPI_LONG_MSGID), 100);
    EXPECT_EQ(HostText(found), "00000001");
    seed = found;
    // Cleared first, so that a handle written by the failing call would be seen.
    found = 0;
    EXPECT_EQ(mail.gcmxFindNext(bob, &type, &seed, &found, 0, 0), 16);
    EXPECT_EQ(found, 0u) << "nothing written without a find";
}

// Asks by process id, so folders left by other processes are not counted.
int ReadFoldersInTemp() { return ReadFoldersOf(GetCurrentProcessId()); }

// A read whose record cannot be written answers -1 and has done nothing: the message is
// still unread and no copy of its files is left in %TEMP%. One whose record is written
// marks it read and hands its files over.
TEST_F(MailRecords, AReadThatCannotWriteItsRecordMarksNothingAndLeavesNoCopies) {
    const std::string second = store.Path("more.txt");
    ASSERT_TRUE(WriteFileBytes(second, "more"));
    const std::string two = attachment + ";" + second;
    ASSERT_EQ(mail.send(ann, "", "Two files", "Here", "Bob", "", "", two.c_str(), 0, 0, 0), 100);
    // The whole record has to come last: it marks the message read, while the two failing rows
    // must find it unread and leave it so.
    const struct {
        const char* name;
        bool recipients, files;
        LONG answer;
    } cases[] = {
        {"no recipient array", false, true, -1},
        {"no attachment array", true, false, -1},
        {"a whole record", true, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks use the difference, since earlier reads in this process may have left folders
        // of their own.
        const int foldersBefore = ReadFoldersInTemp();
        Record record(kHostMailRecordSize);
        const HostArray recipients = c.recipients ? BastrelTestRecordArrayNew(kHostRecipRecordSize) : 0;
        const HostArray files = c.files ? BastrelTestRecordArrayNew(kHostFileRecordSize) : 0;
        record.Handle(kHostMailRecips, recipients);
        record.Handle(kHostMailFiles, files);
        EXPECT_EQ(mail.gcmxReadMail(bob, MakeHostString("00000001"), record.words[0], record.words[1],
                                    record.words[2], 0, 0),
                  c.answer);
        // The message was sent without asking for a receipt, so while unread its flags are exactly
        // 1.
        const bool unread = store.Read("bob\\inbox\\00000001.msg").find("Flags: 1\n") != std::string::npos;
        EXPECT_EQ(unread, c.answer != 100) << "marked read only with the record written";
        // A read makes one folder for all its files: two attachments add 1, not 2.
        EXPECT_EQ(ReadFoldersInTemp(), foldersBefore + (c.answer == 100 ? 1 : 0))
            << "copies of the files only when handed over";
        if (recipients) BastrelTestRecordFree(recipients);
        if (files) BastrelTestRecordFree(files);
    }
}
