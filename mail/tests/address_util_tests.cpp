// The address book through the mail library's texts, and the text utilities: tagged
// texts cut into pieces and paths split into their parts.
#include <vector>

#include "dialog_fixture.h"
#include "mail_fixture.h"
#include "bastreltest.h"

// Plays the address book's user through scripted steps and checks what the calls leave in the
// host's strings. Each dialog test logs on as Ann, passes host strings by address and hands
// RunDialogs the call with the steps to run on the dialog; the steps copy the lists into locals
// while the dialog is up, and result code, lists and strings are compared afterwards. A result of
// 100 means the strings were written from the dialog's lists, while a cancel or refusal has to
// leave them alone. The utility tests need no session and call the library directly, building
// their own arrays, strings and outline.
TEST_F(MailTest, AddressBookWithOneTaggedText) {
    const DWORD ann = Connect("ann");
    // Three cases in one text: a lower-case tag with no blank after it, an empty entry between two
    // semicolons, and a name without a tag.
    HostString recipients = MakeHostString("cc:Bob;;Dee");
    std::string ccShown, toShown;
    LONG result = 0;
    RunDialogs([&] { result = mail.address(ann, "Send to", 3, nullptr, &recipients, 0, 0); },
               {[&](HWND d) {
                   ccShown = ListEntries(d, MAILSTORE_CC_LIST);
                   toShown = ListEntries(d, MAILSTORE_TO_LIST);
                   // Bob leaves CC, Ann joins To behind Dee, and Cy goes to BCC. The text written
                   // on OK therefore runs by class, tags every name separately and has nothing for
                   // the emptied CC list.
                   Choose(d, MAILSTORE_CC_LIST, "Bob");
                   Press(d, MAILSTORE_REMOVE);
                   Choose(d, MAILSTORE_BOOK_LIST, "Ann");
                   Press(d, MAILSTORE_ADD_TO);
                   Choose(d, MAILSTORE_BOOK_LIST, "Cy");
                   Press(d, MAILSTORE_ADD_BCC);
                   Press(d, IDOK);
               }});
    EXPECT_EQ(ccShown, "Bob\n") << "the tagged name is a CC";
    EXPECT_EQ(toShown, "Dee\n") << "a name without a tag keeps the class of resolution; an empty entry is none";
    ASSERT_EQ(result, 100);
    EXPECT_EQ(HostText(recipients), "To: Dee;To: Ann;BCC: Cy");

    // This copies the handle, not the characters. After the cancel, an equal handle shows the
    // string was not replaced, and the text check shows it was not rewritten in place.
    const HostString before = recipients;
    RunDialogs([&] { result = mail.address(ann, "Send to", 3, nullptr, &recipients, 0, 0); },
               {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(recipients, before);
    EXPECT_EQ(HostText(recipients), "To: Dee;To: Ann;BCC: Cy");
    // Session 99 was never handed out. The call stands outside RunDialogs because it must answer
    // before a dialog opens; no step would be there to close one.
    EXPECT_EQ(mail.address(99, "", 3, nullptr, &recipients, 0, 0), -1);
}

TEST_F(MailTest, AddressBookWithThreeTexts) {
    const DWORD ann = Connect("ann");
    HostString to = MakeHostString("Bob;Cy"), cc = MakeHostString(""), bcc = MakeHostString("Dee");
    std::string shown;
    LONG result = 0;
    RunDialogs([&] { result = mail.addressEx(ann, "", 3, nullptr, &to, &cc, &bcc, 0, 0); },
               {[&](HWND d) {
                   shown = ListEntries(d, MAILSTORE_TO_LIST) + "|" + ListEntries(d, MAILSTORE_BCC_LIST);
                   Press(d, IDOK);
               }});
    EXPECT_EQ(shown, "Bob\nCy\n|Dee\n");
    ASSERT_EQ(result, 100);
    // With three texts the parameter itself gives the class, so names go in and come back without
    // tags, and an empty list gives an empty text.
    EXPECT_EQ(HostText(to), "Bob;Cy");
    EXPECT_EQ(HostText(cc), "");
    EXPECT_EQ(HostText(bcc), "Dee");
}

// What the address book calls write, they read back: the tagged text of MailAddress
// and the recipients that MailGetNextMessage lists, in any letter case and with blanks
// around tags and names, give the same recipients in the dialog and the same text out,
// again and again; so do the three texts of MailAddressEx.
TEST_F(MailTest, AddressTextsReadBackWhatTheyWrite) {
    const DWORD ann = Connect("ann");
    const struct {
        const char* in;
        const char* shown;  // the dialog's To, CC and BCC lists
        const char* out;
    } cases[] = {
        {"To: Bob", "Bob\n||", "To: Bob"},
        {"To: Bob;CC: Cy", "Bob\n|Cy\n|", "To: Bob;CC: Cy"},
        {"To: Ann;CC: Bob;BCC: Cy", "Ann\n|Bob\n|Cy\n", "To: Ann;CC: Bob;BCC: Cy"},
        {"BCC: Dee;To: Bob;To: Cy", "Bob\nCy\n||Dee\n", "To: Bob;To: Cy;BCC: Dee"},
        {"TO: Bob; CC: Cy; ", "Bob\n|Cy\n|", "To: Bob;CC: Cy"},
        {"  to :  Bob\t;cc:Cy  ;", "Bob\n|Cy\n|", "To: Bob;CC: Cy"},
        {"Bob;bcc: dee@velmora.test", "Bob\n||Dee\n", "To: Bob;BCC: Dee"},
        {"", "||", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        HostString recipients = MakeHostString(c.in);
        // The string lives outside this loop, so the second round reads what the first one wrote
        // and must change nothing more.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round ? "its own text read back" : "as given");
            std::string shown;
            LONG result = 0;
            RunDialogs([&] { result = mail.address(ann, "Send to", 3, nullptr, &recipients, 0, 0); },
                       {[&](HWND d) {
                           // Every entry ends in a newline and an empty list adds nothing, so Bob
                           // alone in To reads "Bob\n||".
                           shown = ListEntries(d, MAILSTORE_TO_LIST) + "|" + ListEntries(d, MAILSTORE_CC_LIST) + "|" +
                                   ListEntries(d, MAILSTORE_BCC_LIST);
                           Press(d, IDOK);
                       }});
            ASSERT_EQ(result, 100);
            EXPECT_EQ(shown, c.shown);
            EXPECT_EQ(HostText(recipients), c.out);
        }
    }

    // A different name in each list makes a swap between the three strings visible.
    HostString to = MakeHostString("Bob;Cy"), cc = MakeHostString("Dee"), bcc = MakeHostString("Ann");
    for (int round = 0; round < 2; ++round) {
        LONG result = 0;
        RunDialogs([&] { result = mail.addressEx(ann, "", 3, nullptr, &to, &cc, &bcc, 0, 0); },
                   {[](HWND d) { Press(d, IDOK); }});
        ASSERT_EQ(result, 100);
        EXPECT_EQ(HostText(to) + "|" + HostText(cc) + "|" + HostText(bcc), "Bob;Cy|Dee|Ann");
    }
}

// A name that does not resolve, or a tag that is none of To, CC and BCC, ends the call
// with its code before the dialog, and the host's texts stay as they were: nobody is
// dropped, and no blind copy shown to everyone, without a word.
TEST_F(MailTest, AddressTextsWithANameThatDoesNotResolveAreRefusedWhole) {
    const DWORD ann = Connect("ann");
    // 14 is an unknown recipient, 15 an invalid recipient type, 1 a cancel. Everything before the
    // ':' is taken as the tag, so "bcc Dee:" is refused as a type and not read as a blind copy to
    // Dee.
    const struct {
        const char* in;
        LONG result;
        std::vector<DialogStep> steps;  // the chooser of an ambiguous name, when it comes
    } cases[] = {
        {"To: Bob;CC: Nobody", 14, {}},
        {"bcc: Pat;To: Bob", 1, {[](HWND d) { Press(d, IDCANCEL); }}},
        {"bc: Dee", 15, {}},
        {"bcc Dee:", 15, {}},
        {"nobody:", 15, {}},
        {"To: Bob;Cc Dee: ;BCC: Ann", 15, {}},
        {"To: Bob; nobody:Dee", 15, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        HostString recipients = MakeHostString(c.in);
        const HostString before = recipients;
        LONG result = 0;
        std::vector<DialogStep> steps = c.steps;
        // Taken before the extra step is added, this is the number of dialogs allowed: 1 for "bcc:
        // Pat", whose chooser opens, and 0 for the rest. A higher count from RunDialogs means the
        // address book came up.
        const size_t chooser = steps.size();
        steps.push_back([](HWND d) { Press(d, IDOK); });  // an address book that should not come
        EXPECT_EQ(RunDialogs([&] { result = mail.address(ann, "", 3, nullptr, &recipients, 0, 0); }, steps),
                  static_cast<int>(chooser))
            << "no address book over a name left out";
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(recipients, before);
        EXPECT_EQ(HostText(recipients), c.in);
    }
    HostString to = MakeHostString("Bob;Nobody"), cc = MakeHostString(""), bcc = MakeHostString("");
    LONG result = 0;
    EXPECT_EQ(RunDialogs([&] { result = mail.addressEx(ann, "", 3, nullptr, &to, &cc, &bcc, 0, 0); },
                         {[](HWND d) { Press(d, IDOK); }}),
              0);
    EXPECT_EQ(result, 14);
    EXPECT_EQ(HostText(to), "Bob;Nobody");
}

TEST(MailUtilities, TaggedTextsCutIntoPieces) {
    MailLibrary mail;
    // A tag is a ':' and a letter, then letters, digits or underscores, so "10:30" holds none. The
    // text before a tag is a piece even when empty, hence the "" between ":ab" and ":cd"; an empty
    // rest after the last tag is not.
    const struct {
        const char* text;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Dear :Name, at 10:30", {"Dear ", ":Name", ", at 10:30"}},
        {":A_1b!x", {"", ":A_1b", "!x"}},
        {"x :A", {"x :A"}},  // a ':' next to last starts no tag
        {":ab:cd rest", {"", ":ab", "", ":cd", " rest"}},
        {"no tags: here", {"no tags: here"}},
    };
    for (const auto& c : cases) {
        // The call appends, so each case needs an array of its own.
        const HostArray array = BastrelArrayCreate(5);
        EXPECT_EQ(mail.formatTokenize(c.text, array), 1) << c.text;
        EXPECT_EQ(HostTexts(array), c.pieces) << c.text;
        BastrelArrayFree(array);
    }
    const HostArray array = BastrelArrayCreate(5);
    EXPECT_EQ(mail.formatTokenize("", array), 0) << "nothing to hold";
    mail.formatTokenize("a :bc", array);
    mail.formatTokenize("d", array);
    EXPECT_EQ(HostTexts(array), (std::vector<std::string>{"a ", ":bc", "d"})) << "appended after what is there";
    BastrelArrayFree(array);
    EXPECT_EQ(mail.formatTokenize("a :bc", 0x7777), 0) << "an array that is not there";
}

TEST(MailUtilities, PathsSplitIntoTheirParts) {
    MailLibrary mail;
    // 400 characters is more than the platform's MAX_PATH of 260, so a part cut to a fixed buffer
    // would show.
    const std::string longName(400, 'x');
    const struct {
        std::string path;
        LONG result;
        std::vector<std::string> parts;
    } cases[] = {
        {"C:\\dir\\name.txt", 100, {"C:", "\\dir\\", "name", ".txt"}},
        {"dir\\a.b.c", 100, {"", "dir\\", "a.b", ".c"}},
        {"\\\\server\\share\\f.txt", 100, {"", "\\\\server\\share\\", "f", ".txt"}},
        {"C:" + longName + "\\" + longName + ".dat", 100, {"C:", longName + "\\", longName, ".dat"}},
        {"", 0, {"-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        HostString parts[4] = {};
        // The "-" tells an untouched output from one written as empty: "dir\\a.b.c" turns the
        // drive into "", while the empty path answers 0 and leaves all four.
        for (auto& part : parts) part = MakeHostString("-");
        EXPECT_EQ(mail.splitPath(c.path.c_str(), &parts[0], &parts[1], &parts[2], &parts[3]), c.result);
        std::vector<std::string> texts;
        for (HostString part : parts) texts.push_back(HostText(part));
        EXPECT_EQ(texts, c.parts) << c.path.substr(0, 40);
    }
    EXPECT_EQ(mail.splitPath(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST(MailUtilities, FlagOfAWindowsOutlineItem) {
    MailLibrary mail;
    const HostOutline outline = BastrelTestOutlineFromText("29 App\n  1 frmMain |500=7 |501=-3\n");
    ASSERT_NE(outline, 0u);
    // Two steps down from the root: first "App", then the form "frmMain" that carries properties
    // 500 and 501.
    const HostItem form = BastrelItemGetFirstChild(outline, BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline)));
    HWND window = CreateWindowExA(0, "STATIC", "frmMain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(window && BastrelItemSetWindow(outline, form, window));
    // Window handles have only 32 significant bits, so a DWORD holds one even in a 64-bit process.
    const DWORD handle = HandleToULong(window);
    EXPECT_EQ(mail.getFlag(handle, 500, 0), 7);
    EXPECT_EQ(mail.getFlag(handle, 501, 0), -3);
    EXPECT_EQ(mail.getFlag(handle, 502, 9), 9) << "no such property: the value given for none";
    HWND other = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
    // The caller's default serves only a known window that lacks the property: 502 gives 9 above,
    // but here the same 9 is ignored and the answer is 0.
    EXPECT_EQ(mail.getFlag(HandleToULong(other), 500, 9), 0) << "a window the outline does not know";
    EXPECT_EQ(mail.getFlag(0, 500, 9), 0);
    DestroyWindow(other);
    DestroyWindow(window);
    BastrelOutlineClose(outline);
}
