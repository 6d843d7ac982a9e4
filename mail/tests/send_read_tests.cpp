// Sending with texts, then finding, reading, listing, marking, deleting and saving
// attachments, checked in the store's own files.
#include <windows.h>
#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialog_fixture.h"
#include "heapgrowth.h"
#include "mail_fixture.h"
#include "smalldisk.h"
#include "bastreltest.h"

namespace {

// The outputs of MailGetNextMessage.
struct NextMessage {
    LONG result = 0;
    std::string date, idOut, subject, note, originator, recipients, attachments;
    // 9 is a marker for "not written". The walk's end is recognised by found still holding it, so
    // it must differ from the values the call gives back.
    DWORD unread = 9, receipt = 9, found = 9;
};

class MailSendRead : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        ann = Connect("ann");
        bob = Connect("bob", "pw");
        ASSERT_TRUE(WriteFileBytes(store.Path("a.txt"), "first file"));
        ASSERT_TRUE(WriteFileBytes(store.Path("b.txt"), "second file"));
        // Several files go into one argument with a semicolon between the paths.
        files = store.Path("a.txt") + ";" + store.Path("b.txt");
    }
    // Bob's next message after the seed he holds.
    NextMessage Next(DWORD startOver = 0, DWORD unreadOnly = 0) {
        // Output handles start at 0, so one the call leaves alone reads as "". The seed and id are
        // fixture members passed by address: the call moves the seed on, and so repeated calls
        // walk the inbox. Starting over ignores the seed.
        NextMessage m;
        HostString date = 0, idOut = 0, subject = 0, note = 0, originator = 0, recipients = 0, attachments = 0;
        m.result = mail.getNextMessage(bob, "", &date, &seed, &id, &idOut, &subject, &note, &originator, &recipients,
                                       &attachments, &m.unread, &m.receipt, &m.found, startOver, unreadOnly);
        m.date = HostText(date), m.idOut = HostText(idOut), m.subject = HostText(subject), m.note = HostText(note);
        m.originator = HostText(originator), m.recipients = HostText(recipients);
        m.attachments = HostText(attachments);
        return m;
    }
    // Looks for the whole flags line, so it answers true only when unread is the message's sole
    // flag; one that also asks for a receipt has 3 there and does not match.
    bool Unread(const char* id) {
        return store.Read(std::string("bob\\inbox\\") + id + ".msg").find("Flags: 1\n") != std::string::npos;
    }

    DWORD ann = 0, bob = 0;
    std::string files;
    HostString seed = 0, id = 0;
};

}  // namespace

TEST_F(MailSendRead, SendResolvesPadsAndPlacesEverything) {
    // The name lists go in as To, CC and blind copy and come out as classes 1, 2 and 3. The empty
    // name in "Bob;;Cy" is passed over.
    ASSERT_EQ(mail.send(ann, "", "Figures", "0123456789", "Bob;;Cy", "Dee", "Ann", files.c_str(), 1, 0, 8), 100);
    const std::string file = store.Read("bob\\inbox\\00000001.msg");
    EXPECT_NE(file.find("Recipient: 1\tBob\tbob@velmora.test\n"
                        "Recipient: 1\tCy\tcy@velmora.test\n"
                        "Recipient: 2\tDee\tdee@velmora.test\n"
                        "Recipient: 3\tAnn\tann@velmora.test\n"
                        "Subject: Figures\n"),
              std::string::npos)
        << file;
    // 11 is the 8 passed in, 2 for the receipt and 1 for unread.
    EXPECT_NE(file.find("Flags: 11\n"), std::string::npos) << "receipt bit and flags 8, unread";
    // The files are placed after the 10-character note, at 11 and 12. Both must lie inside the
    // note, so it is stored with 3 blanks added, 13 characters in all.
    EXPECT_NE(file.find("Attachment: 11\t0\ta.txt\t"), std::string::npos);
    EXPECT_NE(file.find("Attachment: 12\t0\tb.txt\t"), std::string::npos);
    EXPECT_EQ(file.substr(file.find("Note: ")), "Note: 13\n0123456789   ");
    EXPECT_EQ(store.Count("cy"), 1);
    EXPECT_EQ(store.Count("ann"), 1) << "a blind copy to oneself";
    // The sender's copy has 14: the same 8 and 2, with 4 for sent in place of the unread 1.
    EXPECT_NE(store.Read("ann\\sent\\00000001.msg").find("Flags: 14\n"), std::string::npos);
}

TEST_F(MailSendRead, SendWithANameThatDoesNotResolveSendsNothing) {
    // Names are split at the semicolon without trimming, so " Cy" is looked up with its blank and
    // not found.
    EXPECT_EQ(mail.send(ann, "", "x", "", "Bob; Cy", "", "", "", 0, 0, 0), 14) << "the blank belongs to the name";
    EXPECT_EQ(mail.send(ann, "", "x", "", "Bob", "", "Nobody", "", 0, 0, 0), 14);
    LONG chosen = 0;
    // The name Pat fits two people, so the send opens a dialog and waits. RunDialogs runs the send
    // and gives the dialog to the handler, which cancels it.
    RunDialogs([&] { chosen = mail.send(ann, "", "x", "", "Bob", "Pat", "", "", 0, 0, 0); },
               {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(chosen, 1) << "the chooser for an ambiguous name was cancelled";
    EXPECT_EQ(mail.send(ann, "", "x", "", "Bob", "", "", "C:\\no\\such.txt", 0, 0, 0), 11);
    // Bob himself resolves in all four calls, so this shows that nothing is delivered until every
    // name and file has been accepted.
    EXPECT_EQ(store.Count("bob"), 0);
    EXPECT_EQ(store.Count("ann", true), 0);
}

TEST_F(MailSendRead, NextMessageWalksPeeksStartsOverAndSkipsRead) {
    ASSERT_EQ(SendToBob(ann, "one"), 100);
    // Only the second message has files and asks for a receipt, so each of those outputs is seen
    // both empty and filled.
    ASSERT_EQ(mail.send(ann, "", "two", "Hi", "Bob", "", "", files.c_str(), 1, 0, 0), 100);
    ASSERT_EQ(SendToBob(ann, "three"), 100);

    NextMessage m = Next();
    ASSERT_EQ(m.result, 100);
    EXPECT_EQ(m.subject, "one");
    EXPECT_EQ(m.note, "Hello Bob");
    EXPECT_EQ(m.originator, "Ann");
    // Recipients are grouped by class, and every name is followed by "; ", the last one too.
    EXPECT_EQ(m.recipients, "TO: Bob; CC: Cy; ");
    EXPECT_EQ(m.attachments, "");
    EXPECT_EQ(m.idOut, "00000001");
    EXPECT_EQ(HostText(seed), "00000001");
    EXPECT_EQ(HostText(id), "00000001");
    EXPECT_EQ(m.date.size(), 16u);
    EXPECT_EQ((std::vector<DWORD>{m.unread, m.receipt, m.found}), (std::vector<DWORD>{1, 0, 1}));
    EXPECT_TRUE(Unread("00000001")) << "read with a peek";

    m = Next();
    EXPECT_EQ(m.subject, "two");
    EXPECT_EQ(m.recipients, "TO: Bob; ");
    EXPECT_EQ(m.attachments, "a.txt; b.txt; ");
    // The caller gets the flag's own value, 2, and not a plain 1 for yes.
    EXPECT_EQ(m.receipt, 2u) << "the receipt bit as it is";

    // Starting over also sets the seed back to the first message, and the unread-only call that
    // follows goes on from a fresh start again.
    EXPECT_EQ(Next(1).subject, "one") << "start over despite the seed";
    ASSERT_EQ(mail.markAsRead(bob, "00000002"), 100);
    EXPECT_FALSE(Unread("00000002")) << "the message whose id was given";
    EXPECT_TRUE(Unread("00000001"));
    EXPECT_EQ(Next(1, 1).subject, "one");
    // The seed stands on the first message, and the second was marked read above, so the next
    // unread one is the third.
    EXPECT_EQ(Next(0, 1).subject, "three") << "the read one is skipped";
    m = Next();
    EXPECT_EQ(m.result, 16);
    // At the end the outputs keep what they held, and the seed stays on the last message it
    // reached.
    EXPECT_EQ(m.found, 9u) << "nothing written at the end";
    EXPECT_EQ(HostText(seed), "00000003");
}

// A note reads back as its sender wrote it, whatever it ends with and however many files
// go with it, through both readers; the message itself keeps each file's place inside
// its note, as the messaging system places attachments.
TEST_F(MailSendRead, ANoteReadsBackAsItWasSent) {
    const std::string three = files + ";" + store.Path("a.txt");
    // The letters in files only say how many to attach: "" is none, "a" one, "ab" two and "abc"
    // three, the last using a.txt twice. The notes include endings in blanks, which must not be
    // mistaken for padding.
    const struct {
        const char* note;
        const char* files;
    } cases[] = {
        {"body", ""}, {"body", "a"}, {"body", "abc"}, {"body  ", ""}, {"body  ", "a"}, {"", ""}, {"", "ab"},
        {"two\r\nlines ", "ab"},
    };
    ULONG sent = 0;
    for (const auto& c : cases) {
        const std::string attached = c.files == std::string("a") ? store.Path("a.txt")
                                     : c.files == std::string("ab") ? files
                                     : c.files == std::string("abc") ? three
                                                                     : "";
        const size_t count = std::string(c.files).size();
        std::string trace = "\"";
        trace.append(c.note).append("\" with ").append(std::to_string(count)).append(" files");
        SCOPED_TRACE(trace);
        ASSERT_EQ(mail.send(ann, "", "note", c.note, "Bob", "", "", attached.c_str(), 0, 0, 0), 100);
        char id[16];
        // The store numbers Bob's messages from 1 and each round sends one, so the running count
        // gives the file name: 1 becomes "00000001".
        std::snprintf(id, sizeof id, "%08lu", ++sent);
        const std::string file = store.Read(std::string("bob\\inbox\\") + id + ".msg");
        // Skips the 6 characters of "Note: " and reads the stored length, which includes any
        // padding; strtoul stops at the line's end.
        const size_t length = std::strtoul(file.c_str() + file.find("Note: ") + 6, nullptr, 10);
        for (size_t at = file.find("Attachment: "); at != std::string::npos; at = file.find("Attachment: ", at + 1))
            EXPECT_LT(std::strtoul(file.c_str() + at + 12, nullptr, 10), length) << "a place inside the note";

        // The seed is kept between rounds, so this reads just the message sent in this one.
        const NextMessage m = Next();
        ASSERT_EQ(m.result, 100);
        EXPECT_EQ(m.note, c.note);
        Record record(kHostMailRecordSize);
        const HostArray recipients = BastrelTestRecordArrayNew(kHostRecipRecordSize);
        const HostArray attachments = BastrelTestRecordArrayNew(kHostFileRecordSize);
        record.Handle(kHostMailRecips, recipients);
        record.Handle(kHostMailFiles, attachments);
        // The second reader finds the message by its id, so it does not depend on the seed the
        // first has moved.
        ASSERT_EQ(mail.gcmxReadMail(bob, MakeHostString(id), record.words[0], record.words[1], record.words[2], 0,
                                    MAPI_PEEK | MAPI_SUPPRESS_ATTACH),
                  100);
        EXPECT_EQ(record.Text(kHostMailNote), c.note);
        EXPECT_EQ(record.Number(kHostMailFileCount), static_cast<LONG>(count));
        BastrelTestRecordFree(recipients);
        BastrelTestRecordFree(attachments);
    }
}

// A message file cut short in Bob's inbox: the listing leaves it out of its arrays and
// says so (-17, never a count); the walk answers 17 at it, names it, and goes on.
TEST_F(MailSendRead, AMessageCutShortIsToldAndTheListingGoesOnPastIt) {
    for (const char* subject : {"one", "two", "three"}) ASSERT_EQ(SendToBob(ann, subject), 100);
    const std::string path = store.Path("bob\\inbox\\00000002.msg");
    const std::string whole = ReadFileBytes(path);
    // Cutting at "Note: " keeps the headers and loses the body, so the file is still found in the
    // inbox but cannot be read whole.
    ASSERT_TRUE(WriteFileBytes(path, whole.substr(0, whole.find("Note: "))));

    const HostArray subjects = BastrelArrayCreate(5), ids = BastrelArrayCreate(5);
    // The result is negative although two messages were listed; the arrays still hold those two,
    // with no gap between them.
    EXPECT_EQ(mail.toArray(bob, subjects, ids, "", 0), -17);
    EXPECT_EQ(HostTexts(subjects), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(HostTexts(ids), (std::vector<std::string>{"00000001", "00000003"}));
    BastrelArrayFree(subjects);
    BastrelArrayFree(ids);

    EXPECT_EQ(Next().subject, "one");
    NextMessage m = Next();
    EXPECT_EQ(m.result, 17);
    EXPECT_EQ(m.idOut, "00000002") << "the message that cannot be read is named";
    // The seed moves onto the unreadable message. Without that, each further call would stop at
    // the same file and "three" could not be reached.
    EXPECT_EQ(HostText(seed), "00000002");
    EXPECT_EQ(Next().subject, "three") << "the next call goes on past it";
    EXPECT_EQ(Next().result, 16);
    // Deleting needs only the id, so a message that cannot be read can still be cleared away.
    EXPECT_EQ(mail.remove(bob, "00000002"), 100) << "and it can be deleted";
    EXPECT_EQ(store.Count("bob"), 2);
}

// A listing of 17 messages answers 17; one of 17 listed and one left out answers what no
// count can be.
TEST_F(MailSendRead, SeventeenListedAreToldApartFromSeventeenWithOneLeftOut) {
    // Seventeen because 17 is also the code for a message that cannot be read: as a count it has
    // to come back positive, and the error as -17.
    for (int i = 1; i <= 17; ++i) {
        std::string subject = "m";
        subject += std::to_string(i);
        ASSERT_EQ(SendToBob(ann, subject.c_str()), 100);
    }
    const HostArray subjects = BastrelArrayCreate(5), ids = BastrelArrayCreate(5);
    EXPECT_EQ(mail.toArray(bob, subjects, ids, "", 0), 17);
    ASSERT_EQ(SendToBob(ann, "m18"), 100);
    const std::string path = store.Path("bob\\inbox\\00000018.msg");
    const std::string whole = ReadFileBytes(path);
    ASSERT_TRUE(WriteFileBytes(path, whole.substr(0, whole.find("Note: "))));
    EXPECT_EQ(mail.toArray(bob, subjects, ids, "", 0), -17);
    EXPECT_EQ(HostTexts(ids).size(), 17u);
    BastrelArrayFree(subjects);
    BastrelArrayFree(ids);
}

// Rounds of a host's mail (connect, send, read, delete, disconnect) leave nothing behind
// in the mail library's heap.
TEST_F(MailSendRead, RoundsOfMailLeaveTheHeapAsItWas) {
    // The round opens and closes sessions of its own, so what connecting allocates is measured as
    // well, and the sessions from SetUp stay out of it.
    const int64_t growth = HeapGrowthPerRound(100, [&] {
        const DWORD sender = Connect("ann"), reader = Connect("bob", "pw");
        mail.send(sender, "", "round", "note", "Bob", "", "", files.c_str(), 0, 0, 0);
        HostString date = 0, seedText = 0, idText = 0, idOut = 0, subject = 0, note = 0, originator = 0,
                   recipients = 0, attachments = 0;
        DWORD unread = 0, receipt = 0, found = 0;
        // Starting over makes the call independent of a seed, as each round begins with empty
        // ones.
        mail.getNextMessage(reader, "", &date, &seedText, &idText, &idOut, &subject, &note, &originator, &recipients,
                            &attachments, &unread, &receipt, &found, 1, 0);
        // The strings belong to the caller and would count as growth if kept. idOut is left out
        // here because the delete below still needs its text.
        for (HostString text : {date, seedText, idText, subject, note, originator, recipients, attachments})
            BastrelStringFree(text);
        mail.remove(reader, HostText(idOut).c_str());
        BastrelStringFree(idOut);
        mail.disconnect(sender);
        mail.disconnect(reader);
    });
    EXPECT_LE(growth, 4) << "bytes kept a round";
}

TEST_F(MailSendRead, AMessageWithoutSenderReadsAsNoOne) {
    store.Count("bob");
    // CreateDirectoryA makes one level at a time, so the mailbox has to come before its inbox.
    CreateDirectoryA(store.Path("bob").c_str(), nullptr);
    CreateDirectoryA(store.Path("bob\\inbox").c_str(), nullptr);
    // A message written by hand with no sender line. The note's length must match its text, 2 for
    // "hi".
    ASSERT_TRUE(WriteFileBytes(store.Path("bob\\inbox\\00000001.msg"),
                               "Recipient: 1\tBob\tbob@velmora.test\nSubject: anonymous\nFlags: 1\nNote: 2\nhi"));
    NextMessage m = Next();
    EXPECT_EQ(m.result, 100);
    EXPECT_EQ(m.subject, "anonymous");
    EXPECT_EQ(m.originator, "");
    EXPECT_EQ(Next().result, 16) << "and the walk goes on to its end";
}

TEST_F(MailSendRead, ListingFillsBothArraysOrEmptiesThem) {
    const HostArray subjects = BastrelArrayCreate(5), ids = BastrelArrayCreate(5);
    // An old entry is put in first, so that an array left untouched could not pass for an emptied
    // one.
    BastrelArrayPutString(subjects, MakeHostString("old"), 0, 1);
    // An empty inbox answers 100, the plain success code, and not a count of 0; with messages the
    // answer is their number.
    EXPECT_EQ(mail.toArray(bob, subjects, ids, "", 0), 100);
    EXPECT_TRUE(HostTexts(subjects).empty());
    EXPECT_TRUE(HostTexts(ids).empty());
    for (const char* subject : {"one", "two", "three"}) ASSERT_EQ(SendToBob(ann, subject), 100);
    EXPECT_EQ(mail.toArray(bob, subjects, ids, "", 0), 3);
    EXPECT_EQ(HostTexts(subjects), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(HostTexts(ids), (std::vector<std::string>{"00000001", "00000002", "00000003"}));
    EXPECT_TRUE(Unread("00000002")) << "listed with a peek";
    // No session 99 was opened. The arrays still hold three texts from the listing before, so
    // finding them empty shows that they are cleared even when the call fails.
    EXPECT_EQ(mail.toArray(99, subjects, ids, "", 0), -1);
    EXPECT_TRUE(HostTexts(subjects).empty()) << "emptied before the session is looked up";
    BastrelArrayFree(subjects);
    BastrelArrayFree(ids);
}

TEST_F(MailSendRead, SavingAnAttachmentMovesItsFile) {
    ASSERT_EQ(mail.send(ann, "", "two", "Hi", "Bob", "", "", files.c_str(), 0, 0, 0), 100);
    const std::string saved = store.Path("saved-b.txt");
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "B.TXT", saved.c_str(), 0), 100) << "letter case aside";
    EXPECT_EQ(ReadFileBytes(saved), "second file");
    const std::string first = store.Path("saved-a.txt");
    // Given a list of names, the call saves the first and ignores the rest.
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "a.txt;b.txt", first.c_str(), 0), 100) << "the first name";
    EXPECT_EQ(ReadFileBytes(first), "first file");
    // The codes tell the causes apart: 11 for no such attachment, 2 for a target folder that does
    // not exist, 17 for no such message. That a.txt gets 2 and not 11 shows it can still be found
    // after being saved once.
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "c.txt", first.c_str(), 0), 11);
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "a.txt", store.Path("no\\such\\a.txt").c_str(), 0), 2);
    EXPECT_EQ(mail.saveAttachment(bob, "00000009", "a.txt", first.c_str(), 0), 17);
}

// Two attachments of one name (and a third named as the second's file would be): each
// is saved by a name of its own, the first by the sender's name, the second by the
// name its file was given, which keeps the file's kind; GCMXReadMail hands it over so.
TEST_F(MailSendRead, EachAttachmentOfOneNameIsSavedByANameOfItsOwn) {
    CreateDirectoryA(store.Path("one").c_str(), nullptr);
    CreateDirectoryA(store.Path("two").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(store.Path("one\\report.txt"), "first report"));
    ASSERT_TRUE(WriteFileBytes(store.Path("two\\report.txt"), "second report"));
    // The third file already has the name "report (2).txt", so the second report cannot be given
    // it and must move on to "report (3).txt".
    ASSERT_TRUE(WriteFileBytes(store.Path("report (2).txt"), "named so"));
    const std::string reports =
        store.Path("one\\report.txt") + ";" + store.Path("two\\report.txt") + ";" + store.Path("report (2).txt");
    ASSERT_EQ(mail.send(ann, "", "reports", "Hi", "Bob", "", "", reports.c_str(), 0, 0, 0), 100);
    EXPECT_EQ(Next(1).attachments, "report.txt; report.txt; report (2).txt; ") << "the sender's names";
    // Letter case is ignored here too, as the second row shows. The bytes in each row tell the
    // files apart where their names would not.
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {{"report.txt", "first report"}, {"REPORT (3).TXT", "second report"}, {"report (2).txt", "named so"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = store.Path(std::string("saved-") + c.bytes + ".txt");
        EXPECT_EQ(mail.saveAttachment(bob, "00000001", c.name, saved.c_str(), 0), 100);
        EXPECT_EQ(ReadFileBytes(saved), c.bytes);
    }
    Record record(kHostMailRecordSize);
    const HostArray recipients = BastrelTestRecordArrayNew(kHostRecipRecordSize);
    const HostArray filesArray = BastrelTestRecordArrayNew(kHostFileRecordSize);
    record.Handle(kHostMailRecips, recipients);
    record.Handle(kHostMailFiles, filesArray);
    // Attachments are not suppressed this time, so the read writes real copies of the files and
    // puts their paths into the array.
    ASSERT_EQ(mail.gcmxReadMail(bob, MakeHostString("00000001"), record.words[0], record.words[1], record.words[2], 0,
                                MAPI_PEEK),
              100);
    std::vector<std::string> paths;
    // Runs to the known number of files and not to the array's bound, which is one element longer.
    for (LONG i = 0; i < 3; ++i) {
        DWORD element[3] = {};
        ASSERT_TRUE(BastrelArrayGetRecord(filesArray, element, i));
        const BYTE* bytes = static_cast<const BYTE*>(BastrelRecordLock(element[0], element[1], element[2]));
        DWORD path = 0;
        std::memcpy(&path, bytes + kHostFilePath, 4);
        const std::string text = HostText(path);
        paths.push_back(text.substr(text.find_last_of('\\') + 1));
        // The copies were handed over to the caller, so the test deletes them once it has their
        // names.
        DeleteFileA(text.c_str());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"report.txt", "report (3).txt", "report (2).txt"}));
    BastrelTestRecordFree(recipients);
    BastrelTestRecordFree(filesArray);
}

// A save that does not fit the disk of its path (a small disk of the test's own) answers
// 4 ("Disk full") and leaves nothing at that path; a file that fits is saved there.
TEST_F(MailSendRead, ASaveThatDoesNotFitLeavesNothingAndSaysTheDiskIsFull) {
    SmallDisk disk(128);
    // A disk that cannot be set up on this machine skips the test and gives the reason, instead of
    // failing it.
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    // 1 << 20 is 1,048,576 bytes, chosen to be more than the small disk can take, while a.txt fits
    // easily.
    ASSERT_TRUE(WriteFileBytes(store.Path("big.bin"), std::string(1 << 20, 'x')));
    const std::string both = store.Path("big.bin") + ";" + store.Path("a.txt");
    ASSERT_EQ(mail.send(ann, "", "big", "Hi", "Bob", "", "", both.c_str(), 0, 0, 0), 100);
    const std::string target = disk.path() + "\\big.bin";
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "big.bin", target.c_str(), 0), 4);
    // Part of the file may have been written before the disk filled up, and that part must be gone
    // as well.
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing at the path";
    EXPECT_EQ(HostText(mail.errorStr(0, 4)), "Disk full");
    const std::string small = disk.path() + "\\a.txt";
    // The same disk then takes the small file, so the failed save has not left it full.
    EXPECT_EQ(mail.saveAttachment(bob, "00000001", "a.txt", small.c_str(), 0), 100);
    EXPECT_EQ(ReadFileBytes(small), "first file");
    DeleteFileA(small.c_str());
}

TEST_F(MailSendRead, DeleteRemovesOneMessage) {
    ASSERT_EQ(SendToBob(ann, "one"), 100);
    ASSERT_EQ(SendToBob(ann, "two"), 100);
    EXPECT_EQ(mail.remove(bob, "00000001"), 100);
    EXPECT_EQ(store.Count("bob"), 1);
    // Reading a file that is not there gives "", which a stored message would not.
    EXPECT_EQ(store.Read("bob\\inbox\\00000001.msg"), "");
    EXPECT_EQ(mail.remove(bob, "00000001"), 17);
    // The walk starts without a seed and is not held up by the missing first number.
    EXPECT_EQ(Next().subject, "two");
}
