// Code items: the action-block cursor writing and deleting lines, functions with their
// parameters, return type and locals, the application's sections, and containers.
#include <gtest/gtest.h>

#include <string>

#include "actionblock.h"
#include "gapplication.h"
#include "gcode.h"
#include "gcontainer.h"
#include "outlinefixture.h"
#include "bastreltest.h"

// Builds a small script line by line. The keyword of each line selects the item type and does not
// stay in the text: "Set nA = 1" becomes a 304 item with the text "nA = 1", and "! done" becomes a
// 188 item with "done".
TEST_F(OutlineFixture, ActionBlockCursorScripts) {
    Build("29 App\n  70\n");
    CGActionBlock block(outline, Find("70"));
    ASSERT_EQ(block.SetPosition(0), 1);
    EXPECT_EQ(block.StepOut(), 0) << "at the top level";
    EXPECT_EQ(block.StepIn(), 0) << "no line to step into";
    ASSERT_EQ(block.AddLine("Set nA = 1"), 1);
    ASSERT_EQ(block.AddLine("If nA > 0"), 1);
    ASSERT_EQ(block.StepIn(), 1);
    ASSERT_EQ(block.AddLine("Call fnA( )"), 1);
    // The bookmark holds the Call line, the current one at this moment, and has to lead back to it
    // after more lines were added and the cursor stepped out.
    ASSERT_EQ(block.SetBookmark(1), 1);
    ASSERT_EQ(block.AddLine("! done"), 1);
    ASSERT_EQ(block.StepOut(), 1);
    // After StepOut the cursor is on the If line again, so the Return line follows it at the top
    // level instead of landing among its nested lines.
    ASSERT_EQ(block.AddLine("Return nA"), 1);
    ASSERT_EQ(block.GoToBookmark(1), 1);
    ASSERT_EQ(block.AddLineAfterNext("Set nB = 2"), 1) << "before the bookmarked line";
    EXPECT_EQ(block.GoToBookmark(0), 0);
    EXPECT_EQ(block.GoToBookmark(5), 0);
    EXPECT_EQ(block.GoToBookmark(2), 0) << "never set";
    EXPECT_EQ(block.AddLine("nA = 1"), 0) << "no keyword";
    // The second counted kit call fails, which is the one setting the text. The item inserted by
    // the first must be taken out again, and the dump below shows no empty 304 line.
    ASSERT_TRUE(BastrelTestFailNth(2, 1));
    EXPECT_EQ(block.AddLine("Set nC = 3"), 0) << "its text refused";
    ASSERT_TRUE(BastrelTestFailNth(1, 1));
    EXPECT_EQ(block.AddLine("Set nC = 3"), 0) << "its insert refused";
    // Three refused bookmarks and three refused lines came before this. That nD lands directly
    // behind nB shows that none of them moved the cursor.
    ASSERT_EQ(block.AddLine("Set nD = 4"), 1) << "the position held";
    EXPECT_EQ(Dump(),
              "29 App\n"
              "  70\n"
              "    304 nA = 1\n"
              "    300 nA > 0\n"
              "      304 nB = 2\n"
              "      304 nD = 4\n"
              "      303 fnA( )\n"
              "      188 done\n"
              "    305 nA\n");
}

// A range is deleted only when both markers are found, and then with the markers themselves and
// the lines nested between them. Each of the two failing calls lacks a different marker, so either
// check missing would show in the dump.
TEST_F(OutlineFixture, DeleteBetweenMarkersOnlyWholeRanges) {
    Build("29 App\n  70\n    304 a\n    188 Begin G\n    300 x\n      304 y\n        303 z\n"
          "    188 End G\n    305 b\n    188 Begin Open\n    304 c\n");
    CGActionBlock block(outline, Find("70"));
    const std::string before = Dump();
    EXPECT_EQ(block.DeleteBetweenMarkers("Begin Open", "End Open"), 0) << "no end marker";
    EXPECT_EQ(block.DeleteBetweenMarkers("Begin None", "End G"), 0);
    EXPECT_EQ(Dump(), before) << "nothing deleted";
    // Taken right before the deletion, because only the increase during that one call matters. The
    // nested x, y and z make a walk that deletes parents before children use dead handles.
    const LONG deadBefore = BastrelTestDeadItemCalls();
    ASSERT_EQ(block.DeleteBetweenMarkers("Begin G", "End G"), 1);
    EXPECT_EQ(BastrelTestDeadItemCalls(), deadBefore) << "nested lines go with their parent, never through a stale handle";
    EXPECT_EQ(Dump(), "29 App\n  70\n    304 a\n    305 b\n    188 Begin Open\n    304 c\n");
    EXPECT_EQ(block.GetCurrentLine(), Find("70/304")) << "back at the first line";

    // The search text is written as a script line with its keyword, although the item itself is a
    // 305 whose text is just "b". The line added next lands behind it, so the search has moved the
    // insert position too.
    ASSERT_EQ(block.FindText("Return b", 1, 0, 1), 1);
    EXPECT_EQ(block.GetCurrentLine(), Find("70/305"));
    ASSERT_EQ(block.AddLine("Set after = 1"), 1);
    EXPECT_EQ(Dump(), "29 App\n  70\n    304 a\n    305 b\n    304 after = 1\n    188 Begin Open\n    304 c\n");
}

// Works on the fixture's function fnSum, looked up as "fnsum" to show that case does not matter.
// The steps share one outline, so each check sees the changes made before it, such as the return
// type going from 172 to 206.
TEST_F(OutlineFixture, FunctionsParametersReturnsAndLocals) {
    CGApplication application(outline);
    CGFunction function;
    ASSERT_EQ(application.FindFunction("fnsum", function), 1);
    CHostString name;
    LONG type = 0;
    ASSERT_EQ(function.GetReturnType(&type), 1);
    EXPECT_EQ(type, 172);
    ASSERT_EQ(function.GetReturnTypeName(name), 1);
    EXPECT_STREQ(name, "Number");
    ASSERT_EQ(function.SetReturnTypeByName("String"), 1);
    ASSERT_EQ(function.GetReturnType(&type), 1);
    EXPECT_EQ(type, 206);
    EXPECT_EQ(function.SetReturnTypeByName("Nothing"), 0);
    // The old type may be removed only once the new one exists. With the first kit call failing,
    // type 206 must survive the refused change to 58.
    ASSERT_TRUE(BastrelTestFailNth(1, 1));
    EXPECT_EQ(function.SetReturnType(58), 0);
    ASSERT_EQ(function.GetReturnType(&type), 1);
    EXPECT_EQ(type, 206) << "the old return type stays when the new one cannot be made";

    ASSERT_EQ(function.AddParameterByTypeName("nB", "Number", nullptr), 1);
    ASSERT_EQ(function.AddParameterByTypeName("frm", "cTopForm", nullptr), 1);
    CGItem parameter;
    ASSERT_EQ(function.FindParameter("frm", parameter), 1);
    // The parameter declared as cTopForm has the stored type 261, so the number alone does not
    // give the type; the name has to come back through GetTypeName.
    EXPECT_EQ(parameter.GetStoredType(), 261);
    EXPECT_STREQ(parameter.GetTypeName(1), "cTopForm");
    ASSERT_EQ(function.DeleteParameter("nB"), 1);
    EXPECT_EQ(function.FindParameter("nB", parameter), 0);

    struct Local {
        const char* name;
        LONG section;
        int found;
    };
    // Section 0 searches without naming a section, while a number limits the search: nStatic is
    // found with 0 and with 281, but not with 136.
    for (const Local& l : {Local{"sLocal", 0, 1}, Local{"nStatic", 0, 1}, Local{"nStatic", 136, 0},
                           Local{"sLocal", 281, 0}, Local{"nStatic", 281, 1}, Local{"sLocal", 137, 0}}) {
        CGItem local;
        EXPECT_EQ(function.FindLocal(l.name, local, l.section), l.found) << l.name << " in " << l.section;
    }
    // The refused deletion in section 136 must leave the local in place, since the next call, with
    // section 0, still has to find and delete it.
    EXPECT_EQ(function.DeleteLocal("sLocal2", 136), 0);
    EXPECT_EQ(function.DeleteLocal("sLocal2", 0), 1);

    CGActionBlock actions;
    ASSERT_EQ(function.GetActions(actions, 1), 1);
    EXPECT_EQ(actions.GetCurrentLine(), Find("134/fnSum/70/300"));
    CGMessageAction create;
    ASSERT_EQ(CGForm(outline, Find("frmMain")).FindMessageAction("SAM_Create", create), 1);
    // The same block object is used again for another list of lines, and its current line must
    // then belong to the message action and no longer to the function.
    ASSERT_EQ(create.GetActionBlock(actions), 1);
    EXPECT_STREQ(CGItem(outline, actions.GetCurrentLine()).GetText(), "SalDisableWindow( pbOk )");
}

TEST_F(OutlineFixture, ApplicationSections) {
    CGApplication application(outline);
    ASSERT_EQ(application.IsValid(), 1u);
    struct Constant {
        const char* name;
        LONG section;
        int found;
    };
    // As with locals, 0 stands for no particular section: MAX_ROWS is found with 0 and 208, but
    // not with 222.
    for (const Constant& c : {Constant{"MAX_ROWS", 0, 1}, Constant{"APP_NAME", 0, 1}, Constant{"MAX_ROWS", 222, 0},
                              Constant{"MAX_ROWS", 208, 1}, Constant{"APP_NAME", 100, 0}}) {
        CGItem constant;
        EXPECT_EQ(application.FindConstant(c.name, constant, c.section), c.found) << c.name << " " << c.section;
    }
    ASSERT_EQ(application.AddConstant222("NEW_ONE", 172, "100", nullptr), 1);
    CGItem constant;
    // The item's text holds name and value together, "NEW_ONE = 100", yet the search goes by the
    // name alone.
    ASSERT_EQ(application.FindConstant("NEW_ONE", constant, 0), 1);
    EXPECT_STREQ(constant.GetText(), "NEW_ONE = 100");
    EXPECT_EQ(application.DeleteConstant("MAX_ROWS", 0), 1);
    EXPECT_EQ(application.FindConstant("MAX_ROWS", constant, 0), 0);

    CGLibrary library;
    ASSERT_EQ(application.AddLibrary("extra.apl", library, nullptr), 1);
    // A library already included, whatever the case of its name, counts as success without a
    // second entry. The list below would otherwise have 3 libraries instead of 2.
    ASSERT_EQ(application.AddLibrary("EXTRA.APL", library, nullptr), 1) << "included already";
    CStringList libraries;
    EXPECT_EQ(application.ListLibraries(libraries), 2);
    EXPECT_EQ(application.CheckLibraries(), 1);
    EXPECT_EQ(application.AddLibraryById(1000, nullptr), 0) << "no string-table entry";

    ASSERT_EQ(application.AddVariableByTypeName("dtWhen", "Date/Time", "when"), 1);
    CGItem variable;
    ASSERT_EQ(application.FindVariable("dtWhen", variable), 1);
    EXPECT_EQ(variable.GetStoredType(), 58);
    EXPECT_STREQ(variable.GetNoteText(), "when");

    // Here the name comes first and the kind second. The two deletions that follow show that the
    // second one finds nothing and answers 0.
    ASSERT_EQ(application.AddTopItemSwapped("dlgAbout", "Dialog Box"), 1);
    CGDialog dialog;
    ASSERT_EQ(application.FindTopItem("dlgAbout", dialog), 1);
    EXPECT_EQ(application.DeleteTopItem("dlgAbout"), 1);
    EXPECT_EQ(application.DeleteTopItem("dlgAbout"), 0);

    CStringList functions;
    EXPECT_EQ(application.ListFunctions(functions), 2);
    // List entries carry the kind, a tab and the name.
    EXPECT_STREQ(functions.GetAt(0), "Function\tfnSum");
}

// An application object may own its outline or merely use it. The owned one has to be closed when
// another takes its place, while the fixture's outline must outlive being replaced, detached and
// closed through the object.
TEST_F(OutlineFixture, OwnedOutlinesAreClosedOnlyByTheirOwner) {
    const HostOutline owned = BastrelTestOutlineFromText("29 Owned\n  134\n    135 fnOwned\n");
    CGApplication application(outline);
    ASSERT_EQ(application.TakeOutline(owned), 1);
    EXPECT_STREQ(application.GetText(), "Owned");
    // Owning, it serves as any application object does.
    EXPECT_EQ(application.IsValid(), 1u);
    CStringList functions;
    EXPECT_EQ(application.ListFunctions(functions), 1);
    EXPECT_STREQ(functions.GetAt(0), "Function\tfnOwned");
    // From here on the object only borrows the fixture's outline, so the CloseOutline below
    // answers 1 and still has to leave it open.
    ASSERT_EQ(application.SetOutline(outline), 1);
    EXPECT_EQ(BastrelOutlineQuery620(owned), 0) << "the owned outline was closed first";
    ASSERT_EQ(application.AttachToApplication(0), 1);
    EXPECT_EQ(application.CloseOutline(), 1);
    EXPECT_NE(BastrelOutlineQuery620(outline), 0) << "a foreign outline is never closed";
}

// The fixture's form has a check box, cbFlag, inside the child window section of another item,
// which separates the searches that stay at the form's own level from those that go deeper.
TEST_F(OutlineFixture, ContainersAndChildWindows) {
    CGForm form(outline, Find("frmMain"));
    CStringList names;
    EXPECT_EQ(form.ListChildWindows(names, 1, 0), 4);
    EXPECT_STREQ(names.GetAt(0), "Data Field\tdfName");
    EXPECT_STREQ(names.GetAt(2), "Check Box\tcbFlag");
    CStringList direct;
    // The form's own level gives 2 windows, where the first listing, which reaches nested ones
    // such as cbFlag, gave 4.
    EXPECT_EQ(form.ListChildWindows(direct, 0, 1), 2);
    CGItem found;
    EXPECT_EQ(form.FindChildWindow("cbFlag", found), 0);
    ASSERT_EQ(form.FindChildWindowDeep("cbFlag", found), 1);
    EXPECT_EQ(found.GetItem(), Find("frmMain/270/114/cbFlag"));
    // This check goes below the form's own level, unlike FindChildWindow, which just missed the
    // same name.
    EXPECT_EQ(form.HasChildNamed("cbFlag"), 1);

    EXPECT_EQ(CGDataField(outline, Find("frmMain/114/dfName")).IsNameTaken(), 1) << "the nested one has the name";
    // An item must not count itself as a holder of its own name, or every name would be taken.
    EXPECT_EQ(CGChildWindow(outline, Find("frmMain/114/pbOk")).IsNameTaken(), 0) << "only others count";

    ASSERT_EQ(form.AddFunction("fnMore", found, nullptr), 1);
    EXPECT_EQ(form.DeleteFunction("fnMore"), 1);
    CGApplication application(outline);
    CGItem formClass;
    ASSERT_EQ(application.FindClass("cBaseForm", formClass), 1);
    CGContainer classForm;
    ASSERT_EQ(classForm.Attach(outline, formClass.GetItem()), 1);
    ASSERT_EQ(classForm.AddFunction("fnOfClass", found, nullptr), 1);
    // GetParent replaces found by its own parent, and && guarantees that this happens before
    // GetStoredType is read. The 279 is therefore the type of the section, not of the function.
    EXPECT_EQ(found.GetParent(found) && found.GetStoredType() == 279, true) << "functions of a class in 279";
    EXPECT_EQ(classForm.DeleteFunction("fnOfClass"), 1) << "deleted from the section it was added to";
}

// Uses real Windows controls to check the reset argument: 1 clears the box first, 0 adds to what
// is there. The list box starts with "old", so a missing reset would give 3 entries instead of 2.
TEST_F(OutlineFixture, NamesInRealListAndComboBoxes) {
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 200, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(list && combo);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("old"));
    CGApplication application(outline);
    EXPECT_EQ(application.ListFunctionsInList(list, 1), 2);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2) << "reset first";
    EXPECT_EQ(CGForm(outline, Find("frmMain")).ListMessageActionsInCombo(combo, 0), 1);
    EXPECT_EQ(application.ListFunctionsInCombo(combo, 0), 2);
    char text[64] = {};
    // One message action and two functions make 3 entries. The box has no CBS_SORT style, so
    // strings added to it stay in order and index 2 is the second function. Its text is the bare
    // name, without the kind and tab that ListFunctions puts before it.
    SendMessageA(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "fnEmpty");
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3) << "kept without reset";
    DestroyWindow(list);
    DestroyWindow(combo);
}
