// Items: the type test of every class, the factory's class for every code, texts and
// parts, note texts, named data, the collectors, and operations that leave the outline
// whole when the host refuses part of them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gapplication.h"
#include "gcode.h"
#include "gcontainer.h"
#include "gfactory.h"
#include "gwindowitem.h"
#include "outlinefixture.h"
#include "textroutines.h"
#include "bastreltest.h"

namespace {

// One item of each code the type tests and the factory tell apart, directly under the
// application, and the data types under the two constant sections and a third one.
const char* const kEveryCode =
    "29 App\n"
    "  1 a\n  2 a\n  3 a\n  4 a\n  8 a\n  12 a\n  19 a\n  20 a\n  22 a\n  66 a\n  70 a\n  103 a\n"
    "  131 a\n  135 a\n  154 a\n  173 a\n  174 a\n  204 a\n  234 a\n  245 a\n  246 a\n  261 a\n"
    "  270 a\n  273 a\n  274 a\n  282 a\n  284 a\n  288 a\n  290 a\n  324 a\n  327 a\n  413 a\n"
    "  456 a\n  457 a\n  476 a\n  477 a\n  478 a\n  480 a\n  482 a\n  483 a\n  999 a\n"
    "  208\n    37 a\n    58 a\n    172 a\n    206 a\n"
    "  222\n    37 a\n    58 a\n    172 a\n    206 a\n"
    "  100\n    37 a\n    58 a\n    172 a\n    206 a\n";

using Ranges = std::vector<std::pair<LONG, LONG>>;

// One class under test: make gives an object without an item, makeOn one built on an item, and
// both hand ownership to the caller. The ranges in accepts include both their ends.
struct ClassCase {
    const char* name;
    std::function<CGItem*()> make;
    std::function<CGItem*(HostOutline, HostItem)> makeOn;
    Ranges accepts;
};

// Binds the class at compile time, so the tests can loop over unrelated constructors through the
// same two function types.
template <typename Class>
ClassCase caseOf(const char* name, Ranges accepts) {
    return {name, [] { return new Class; }, [](HostOutline o, HostItem i) { return new Class(o, i); },
            std::move(accepts)};
}

bool inRanges(LONG type, const Ranges& ranges) {
    for (const auto& [first, last] : ranges)
        if (type >= first && type <= last) return true;
    return false;
}

// The upper end only has to lie above the largest code in kEveryCode, which is 999.
const Ranges kAll{{0, 100000}};

// A derived class does not merely narrow its base: CGTableWindow takes 274, 477 and 483, which
// CGWindow refuses. Each row therefore states its ranges in full.
std::vector<ClassCase> classCases() {
    return {
        caseOf<CGItem>("CGItem", kAll),
        caseOf<CGApplication>("CGApplication", {{29, 29}}),
        caseOf<CGLibrary>("CGLibrary", {{131, 131}, {413, 413}, {457, 457}}),
        caseOf<CGMessageAction>("CGMessageAction", {{174, 174}, {480, 480}}),
        caseOf<CGVariable>("CGVariable", kAll),
        caseOf<CGConstant>("CGConstant", {{37, 37}, {58, 58}, {172, 172}, {206, 206}}),
        caseOf<CGFunction>("CGFunction", {{135, 135}, {480, 480}}),
        caseOf<CGActionBlock>("CGActionBlock", {{70, 70}, {174, 174}}),
        caseOf<CGWindow>("CGWindow", {{1, 20}, {22, 22}, {66, 66}}),
        caseOf<CGWindowItem>("CGWindowItem", {{245, 260}, {282, 282}, {284, 284}, {288, 290}, {324, 327}, {456, 456}}),
        caseOf<CGContainer>("CGContainer", {{1, 3}, {19, 19}, {66, 66}, {246, 249}, {270, 270}, {288, 288}}),
        caseOf<CGDialog>("CGDialog", {{66, 66}, {482, 482}}),
        caseOf<CGForm>("CGForm", {{1, 1}, {476, 476}}),
        caseOf<CGChildTable>("CGChildTable", {{3, 3}, {273, 273}}),
        caseOf<CGMDIWindow>("CGMDIWindow", {{19, 19}, {478, 478}}),
        caseOf<CGTableWindow>("CGTableWindow", {{2, 2}, {274, 274}, {477, 477}, {483, 483}}),
        caseOf<CGChildWindow>("CGChildWindow", {{3, 18}, {20, 20}, {22, 22}}),
        caseOf<CGBackgroundText>("CGBackgroundText", {{12, 12}}),
        caseOf<CGCheckBox>("CGCheckBox", {{8, 8}}),
        caseOf<CGDataField>("CGDataField", {{4, 4}}),
    };
}

// Walks only the application's direct children. The sections 208, 222 and 100 are among them, but
// the data types one level deeper are not.
std::vector<CGItem> everyItem(HostOutline outline) {
    std::vector<CGItem> items;
    const HostItem application = BastrelItemGetFirstChild(outline, BastrelOutlineGetRoot(outline));
    for (HostItem child = BastrelItemGetFirstChild(outline, application); child;
         child = BastrelItemGetNextSibling(outline, child))
        items.emplace_back(outline, child);
    return items;
}

}  // namespace

TEST_F(OutlineFixture, TypeTestOfEveryClass) {
    Build(kEveryCode);
    for (const ClassCase& c : classCases()) {
        for (const CGItem& item : everyItem(outline)) {
            const LONG type = item.GetStoredType();
            const bool accepted = inRanges(type, c.accepts);
            std::unique_ptr<CGItem> constructed;
            // The constructor takes an item of any type without a test, and only the type read
            // back is checked. Attach and assignment below are the two ways in that do test the
            // type.
            EXPECT_NO_THROW(constructed.reset(c.makeOn(outline, item.GetItem()))) << c.name << " " << type;
            EXPECT_EQ(constructed->GetStoredType(), type);
            std::unique_ptr<CGItem> object(c.make());
            EXPECT_EQ(object->Attach(outline, item.GetItem()), accepted ? 1 : 0) << c.name << " " << type;
            // A refused Attach must also leave the object without a valid item, not just return 0.
            EXPECT_EQ(object->IsValid(), accepted ? 1u : 0u) << c.name << " " << type;
            std::unique_ptr<CGItem> assigned(c.make());
            // Assignment has no result to return, so a refusal arrives as an exception. The
            // expectation after the assignment is reached only when nothing was thrown, and the
            // one in the handler only when something was, so both directions are checked.
            try {
                *assigned = item;
                EXPECT_TRUE(accepted) << c.name << " took " << type;
            } catch (const CGCDKException& e) {
                EXPECT_FALSE(accepted) << c.name << " refused " << type;
                EXPECT_EQ(e.m_code, 1000);
                EXPECT_TRUE(e.m_message.IsEmpty()) << "the string table has no entry 1000";
            }
        }
    }
    // The item handle is a real one; the missing outline alone makes the object invalid.
    CGItem none(0, everyItem(outline)[0].GetItem());
    EXPECT_EQ(none.IsValid(), 0u) << "no outline: not valid";
}

TEST_F(OutlineFixture, FactoryClassForEveryCode) {
    Build(kEveryCode);
    struct Row {
        const char* expected;
        std::vector<LONG> codes;
    };
    const Row rows[] = {
        {"CGForm", {1, 476}},
        {"CGTableWindow", {2, 274, 477, 483}},
        {"CGChildTable", {3, 273}},
        {"CGDataField", {4}},
        {"CGCheckBox", {8}},
        {"CGBackgroundText", {12}},
        {"CGMDIWindow", {19, 478}},
        {"CGApplication", {29}},
        {"CGDialog", {66, 482}},
        {"CGActionBlock", {70, 173}},
        {"CGVariable", {103, 154, 204, 234, 261}},
        {"CGLibrary", {131, 413}},
        {"CGFunction", {135, 480}},
        {"CGMessageAction", {174}},
        {"CGItem", {20, 22, 270, 457, 999}},
    };
    // The unique_ptr frees the factory, and each object it creates is owned by the test in the
    // same way.
    std::unique_ptr<CGFactory> factory(CGFactory::GetFactory());
    ASSERT_TRUE(factory);
    for (const CGItem& item : everyItem(outline)) {
        const LONG type = item.GetStoredType();
        std::unique_ptr<CGItem> made(factory->CreateFromItem(item));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetItem(), item.GetItem());
        // For these codes the cast accepts CGWindowItem or a class derived from it, so the exact
        // class is left open. The ranges are the ones CGWindowItem itself accepts.
        if (inRanges(type, {{245, 260}, {282, 282}, {284, 284}, {288, 290}, {324, 327}, {456, 456}})) {
            EXPECT_TRUE(dynamic_cast<CGWindowItem*>(made.get())) << type;
            continue;
        }
        // A code found in no row passes with the checks above alone, as the section items 208, 222
        // and 100 do.
        for (const Row& row : rows)
            for (LONG code : row.codes)
                if (code == type) {
                    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, row.expected) << type;
                }
    }
    // Item 0 still gives an object, of the base class, and not null.
    std::unique_ptr<CGItem> nothing(factory->CreateItem(outline, 0));
    EXPECT_STREQ(nothing->GetRuntimeClass()->m_lpszClassName, "CGItem") << "code 0";

    // The data types are constants only in the two constant sections.
    for (const char* section : {"208", "222", "100"}) {
        // The same four codes are looked up under each section, so only the parent can make the
        // difference between CGConstant and CGVariable. The sections have no text, which is why
        // the path uses their numbers.
        for (const char* code : {"37", "58", "172", "206"}) {
            std::unique_ptr<CGItem> made(factory->CreateItem(outline, Find(std::string(section) + "/" + code)));
            EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName,
                         std::string(section) == "100" ? "CGVariable" : "CGConstant")
                << section << "/" << code;
        }
    }
    EXPECT_STREQ(CGFunction().GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGItem");
    EXPECT_STREQ(CGTableWindow().GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGWindow");
    EXPECT_STREQ(CGBackgroundText().GetRuntimeClass()->m_pBaseClass->m_lpszClassName, "CGItem");
}

TEST(TextRoutines, NamesAndLineCounts) {
    struct Trim {
        const char* text;
        const char* name;
    };
    // The name ends at whichever of colon, "!", blank or tab comes first: "a b!c" is cut at the
    // blank and "a!b c" at the "!", both giving "a". A separator in front leaves an empty name.
    for (const Trim& t : {Trim{"Name: x", "Name"}, Trim{"a!b c", "a"}, Trim{"a b!c", "a"}, Trim{"\tx", ""},
                          Trim{"abc", "abc"}, Trim{"", ""}, Trim{":x", ""}}) {
        CString text(t.text);
        TrimOutlineText(text);
        EXPECT_STREQ(text, t.name) << t.text;
    }
    struct Count {
        const char* text;
        int lines;
    };
    // The count is the line feeds plus one: "a\nb\n" has two, so 3, and an empty text still counts
    // as one line.
    for (const Count& c : {Count{"", 1}, Count{"a", 1}, Count{"a\n", 2}, Count{"\n\n", 3}, Count{"a\nb\n", 3}})
        EXPECT_EQ(CountLines(c.text), c.lines) << c.text;
}

TEST_F(OutlineFixture, TextsTypeNamesAndParts) {
    CGItem application(outline, Find(""));
    EXPECT_STREQ(application.GetText(), "Sample App");
    struct Name {
        const char* path;
        const char* uncut;
        const char* cut;
    };
    // With 0 the type name comes as the host has it, with 1 the colon at its end is cut. Names
    // without a colon are the same both ways.
    for (const Name& n : {Name{"frmMain", "Form Window:", "Form Window"}, Name{"134", "Internal Functions", "Internal Functions"},
                          Name{"134/fnSum/70/300", "If", "If"}}) {
        CGItem item(outline, Find(n.path));
        EXPECT_STREQ(item.GetTypeName(0), n.uncut) << n.path;
        EXPECT_STREQ(item.GetTypeName(1), n.cut) << n.path;
    }

    // Parts inline (the item answers for itself) and as child items (a note).
    CGDataField field(outline, Find("frmMain/114/dfName"));
    CHostString text;
    ASSERT_EQ(field.GetChildText(57, text), 1);
    EXPECT_STREQ(text, "Number");
    EXPECT_EQ(field.GetChildText(63, text), 0) << "no note";
    EXPECT_STREQ(field.GetNoteText(), "");
    // The order of the next steps matters: with no part 63 yet, the text must go in as a note
    // line, and GetNoteText must find it there.
    ASSERT_EQ(field.SetNoteText("first"), 1) << "no note part: added as a note line";
    EXPECT_STREQ(field.GetNoteText(), "first");
    CGItem note;
    ASSERT_EQ(field.InsertChild(63, note), 1);
    ASSERT_EQ(note.SetText("the note"), 1);
    // Now that part 63 exists it is written and read instead of the note line, and the attached
    // note object sees the new text at once.
    ASSERT_EQ(field.SetNoteText("two\nlines"), 1);
    EXPECT_STREQ(note.GetText(), "two\nlines") << "a note part is written in place";
    EXPECT_STREQ(field.GetNoteText(), "two\nlines");

    // An object of a class takes its class name as its type name.
    CGItem variable;
    CGItem variables(outline, Find("223"));
    ASSERT_EQ(variables.InsertChild(261, variable), 1);
    // Here the call gives the variable its class name, which GetTypeName and GetClassName then
    // both return.
    ASSERT_EQ(variable.QueryValue564("cTopForm"), 1);
    EXPECT_STREQ(variable.GetTypeName(1), "cTopForm");
    CHostString className;
    ASSERT_EQ(variable.GetClassName(className), 1);
    EXPECT_STREQ(className, "cTopForm");
}

TEST_F(OutlineFixture, PutStringConvertsAndFreesOnce) {
    CGItem function(outline, Find("134/fnEmpty"));
    // The count is taken before any text is put, so each later comparison shows whether PutString
    // left a host string behind.
    const LONG strings = BastrelTestLiveStrings();
    CHostString text("fnNew  \r\n! a note  ");
    // The 0 asks for conversion: blanks at the end of each line go and "\r\n" becomes "\n". The
    // argument is changed as well, so a caller must not expect its old text back.
    ASSERT_EQ(function.PutString(text, 0), 1);
    EXPECT_STREQ(text, "fnNew\n! a note") << "the caller's string holds the converted text";
    EXPECT_STREQ(function.GetText(), "fnNew\n! a note");
    EXPECT_EQ(BastrelTestLiveStrings(), strings) << "the kit's converted string freed";
    CHostString raw("kept  ");
    // With 1 the text goes in as it is, and the two blanks at the end survive.
    ASSERT_EQ(function.PutString(raw, 1), 1);
    EXPECT_STREQ(function.GetText(), "kept  ");
    EXPECT_EQ(BastrelTestLiveStrings(), strings);
}

TEST_F(OutlineFixture, NamedData) {
    CGForm form(outline, Find("frmMain"));
    // Size 0 means a text measured by its terminator: "dfName" is stored as 6 characters and a
    // zero byte, 7 bytes in all.
    ASSERT_EQ(form.SetNamedData("WIRED", "dfName", 0), 1);
    CHostString value;
    ASSERT_EQ(form.GetNamedData("WIRED", value), 1);
    EXPECT_STREQ(value, "dfName");
    EXPECT_NE(Dump().find("|@WIRED=dfName\\x00"), std::string::npos) << "size 0 stores the terminator";
    ASSERT_EQ(form.SetNamedNumber("COUNT", 0x01020304), 1);
    // The number is stored as its four bytes, lowest first, so 0x01020304 appears as 04 03 02 01.
    EXPECT_NE(Dump().find("|@COUNT=\\x04\\x03\\x02\\x01"), std::string::npos);

    // 64 KB of bytes without a terminator: the whole size, not its low 16 bits.
    const std::vector<char> block(65536, 'x');
    // 65536 is 0x10000, whose low 16 bits are 0. A size cut to 16 bits would therefore turn into
    // the 0 that asks for a terminator, and this block has none.
    ASSERT_EQ(form.SetNamedData("BLOCK", block.data(), static_cast<LONG>(block.size())), 1);
    HostString stored = 0;
    // Read straight from the host to get the stored length. The string it hands out must be freed
    // by the test.
    ASSERT_TRUE(BastrelItemGetData(outline, form.GetItem(), "BLOCK", &stored));
    LONG length = 0;
    BastrelStringLock(stored, &length);
    EXPECT_EQ(length, 65536);
    BastrelStringFree(stored);
    EXPECT_EQ(form.GetNamedData("NONE", value), 0);
    // A name that is not there leaves the value from the earlier read as it was.
    EXPECT_STREQ(value, "dfName");
}

TEST_F(OutlineFixture, CollectorsAndNameLists) {
    Build("29 App\n  223\n    172 nA\n    188 a note\n    206 sB\n    188 another\n  124\n  1 frmA\n  1 frmB\n");
    CGApplication application(outline);
    CGObjectList all;
    // With type 0 the two note lines, type 188, are left out, so 2 of the 4 children remain.
    // Asking for 188 by number is the way to get them.
    EXPECT_EQ(application.CollectChildren(all, 223, 0), 2) << "every type but note lines";
    CGObjectList notes;
    EXPECT_EQ(application.CollectChildren(notes, 223, 188), 2) << "exactly the type asked";
    EXPECT_STREQ(static_cast<CGItem*>(notes.GetAt(1))->GetText(), "another");
    // A missing section gives -1, which keeps it apart from a section that is there but empty. The
    // list keeps the 2 objects it already had.
    EXPECT_EQ(application.CollectChildren(all, 134, 0), -1) << "no such section";
    EXPECT_EQ(all.GetCount(), 2);
    EXPECT_EQ(CGItem().CollectChildren(all, 0, 0), -1) << "no item";

    CStringList names;
    EXPECT_EQ(application.ListChildren(names, 223, 0, 0), 2);
    // Each entry is the type name, a tab and the item's name.
    EXPECT_STREQ(names.GetAt(0), "Number\tnA");
    EXPECT_STREQ(names.GetAt(1), "String\tsB");
    CStringList top;
    // In the text given to Build the two windows stand beside item 124, not under it, and yet they
    // are what is listed.
    EXPECT_EQ(application.ListSection124(top), 2);
    EXPECT_STREQ(top.GetAt(1), "frmB");
    Build("29 App\n");
    CGApplication bare(outline);
    // Without item 124 the answer is -1, not an empty list.
    EXPECT_EQ(bare.ListSection124(top), -1);
}

TEST_F(OutlineFixture, RefusedStepsLeaveTheOutlineWhole) {
    CGApplication application(outline);
    CGForm form(outline, Find("frmMain"));
    CGItem made;
    // The whole dump is the yardstick, so a leftover anywhere in the outline is found, not only
    // one at the item being made.
    const std::string before = Dump();
    // operation is the host operation whose first call is made to fail; 0 means that the host
    // refuses nothing and the input itself must be turned down.
    struct Step {
        const char* what;
        LONG operation;
        std::function<int()> run;
    };
    const Step steps[] = {
        {"insert of a function", 1, [&] { return application.AddFunction("fnNew", made, "a note"); }},
        {"text of a function", 2, [&] { return application.AddFunction("fnNew", made, "a note"); }},
        {"note of a function", 2, [&] { BastrelTestFailNth(2, 2); return application.AddFunction("fnNew", made, "n"); }},
        {"note line", 2, [&] { return form.AddChildText("note"); }},
        {"constant", 2, [&] { return application.AddConstant222("C", 172, "100", nullptr); }},
        {"message action", 1, [&] { return form.AddMessageAction("SAM_Close", made, nullptr); }},
        {"variable of a class", 2, [&] { return application.AddVariableByTypeName("frm", "cTopForm", "n"); }},
        {"variable of no known type", 0, [&] { return application.AddVariableByTypeName("x", "NoSuchType", nullptr); }},
        {"constant of no known type", 0, [&] { return application.AddConstant208ByTypeName("x", "NoSuch", "1", nullptr); }},
    };
    for (const Step& step : steps) {
        if (step.operation) {
            // Armed before run. The step for the note of a function arms operation 2 again with a
            // count of 2, so the function's own text goes through and the note's text fails, when
            // the function already stands in the outline.
            ASSERT_TRUE(BastrelTestFailNth(step.operation, 1));
        }
        EXPECT_EQ(step.run(), 0) << step.what;
        // Both counters are switched off after each step, as a failure that was armed but not used
        // up would otherwise hit the next one.
        BastrelTestFailNth(1, 0);
        BastrelTestFailNth(2, 0);
        EXPECT_EQ(Dump(), before) << step.what;
    }

    // An insert whose item the caller's class does not take is removed again.
    CGFunction wrongClass;
    // Type 4 can be inserted under a form, but CGFunction takes only 135 and 480. The refusal
    // comes after the host has made the item, so InsertChild has to take it out again.
    EXPECT_EQ(form.InsertChild(4, wrongClass), 0);
    EXPECT_EQ(Dump(), before);
    // A missing part is not written, and nothing is asked of the host for it.
    EXPECT_EQ(form.SetChildText(56, "12", 1), 0);
    EXPECT_EQ(Dump(), before);
}
