// The formula builder dialog and the error box, driven by messages under the X display.
#include <gtest/gtest.h>

#include <functional>

#include "builder_ids.h"
#include "testhost.h"

using namespace testhost;

namespace {

// Drives the library's modal windows from inside their own message loops. Each test hands
// whenDialogShows a handler before it makes the call that opens the window, because that call does
// not return until the window has closed. The handler fills controls, presses buttons and copies
// what it sees into locals captured by reference. Once the call is back, the test checks those
// locals, the returned handle and the context. The last test ends the loops with a posted quit
// instead of a button and looks at the state of the host window.
constexpr const char* kBuilder = "Formula Builder";

// The zeroed buffer turns a control without text, or a missing one, into an empty string. Texts
// longer than 511 characters would be cut.
std::string itemText(HWND dlg, int id) {
    char buf[512] = {};
    GetDlgItemTextA(dlg, id, buf, sizeof buf);
    return buf;
}

// SendMessage returns only after the dialog has handled the command, so a caller can read the
// status or the selection on its next line.
void click(HWND dlg, int id) { SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The search starts before the first entry (-1) and matches by prefix, ignoring case. Selecting by
// message does not make a list box notify its parent, so LBN_SELCHANGE is sent by hand, as a mouse
// click would cause it. A failed ASSERT leaves only this helper, not the test that called it.
void chooseInList(HWND dlg, int list, const char* entry) {
    ASSERT_NE(SendDlgItemMessageA(dlg, list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry)),
              LB_ERR)
        << entry;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dlg, list)));
}

// Gives the start and the end of the selection, the end being one past the last selected
// character. The two are equal when there is only a caret.
std::pair<DWORD, DWORD> selection(HWND dlg, int id) {
    DWORD a = 0, b = 0;
    SendDlgItemMessageA(dlg, id, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
}

// A failed evaluation becomes the text "(fails)", so that one comparison covers both the result
// and the failure.
std::string value(HEC ctx, HEXP e) {
    std::string v;
    return evalText(ctx, e, v) ? v : "(fails)";
}

TEST(Builder, MakesANewNamedFormula) {
    HEC ctx = makeContext();
    whenDialogShows(kBuilder, [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_GEE_NAME, "Margin");
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount - 1000");
        click(dlg, IDOK);
    });
    // The null expression asks for a new formula. The handler above has already pressed OK by the
    // time this call returns.
    HEXP e = GEEBuildExpression(nullptr, ctx, nullptr, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(name(ctx, e), "Margin");
    EXPECT_EQ(text(ctx, e), "Amount - 1000");
    // Amount is 1250.75 in the test host, so taking 1000 away leaves 250.75.
    EXPECT_EQ(value(ctx, e), "250.75");
    GEEDestroyEC(ctx);
}

TEST(Builder, EditsAnExpressionInPlace) {
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "Amount * 2", "Twice");
    // Compiled against the first text of Twice and never parsed again, so its value later shows
    // whether callers follow an edit.
    HEXP caller = parse(ctx, "Twice() + 1");
    std::string shown, nameShown;
    bool nameReadOnly = false;
    whenDialogShows(kBuilder, [&](HWND dlg) {
        shown = itemText(dlg, IDC_GEE_TEXT);
        nameShown = itemText(dlg, IDC_GEE_NAME);
        // The name of an existing formula is shown but cannot be typed over. The style bit is the
        // only trace of that, since SetDlgItemText would still change a read-only field.
        nameReadOnly = (GetWindowLongA(GetDlgItem(dlg, IDC_GEE_NAME), GWL_STYLE) & ES_READONLY) != 0;
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount * 3");
        click(dlg, IDOK);
    });
    EXPECT_EQ(GEEBuildExpression(nullptr, ctx, e, 0), e);  // the same handle
    EXPECT_EQ(shown, "Amount * 2");
    EXPECT_EQ(nameShown, "Twice");
    EXPECT_TRUE(nameReadOnly);
    EXPECT_EQ(text(ctx, e), "Amount * 3");
    // 1250.75 * 3 is 3752.25, and the caller adds 1. With the old text of Twice it would be
    // 2502.50.
    EXPECT_EQ(value(ctx, caller), "3753.25");
    EXPECT_EQ(GEEGetExpressionOrdinal(ctx, e), 0);
    GEEDestroyEC(ctx);
}

TEST(Builder, CancelAnswers0AndChangesNothing) {
    HEC ctx = makeContext();
    HEXP e = parse(ctx, "Amount * 2");
    // Starts as the opposite of what is expected, so the check below also fails if the handler
    // never ran.
    bool help = true;
    whenDialogShows(kBuilder, [&](HWND dlg) {
        help = IsWindowEnabled(GetDlgItem(dlg, IDC_GEE_HELP)) != FALSE;
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount * 5");
        click(dlg, IDCANCEL);
    });
    EXPECT_EQ(GEEBuildExpression(nullptr, ctx, e, 0), nullptr);
    EXPECT_EQ(text(ctx, e), "Amount * 2");
    EXPECT_FALSE(help);  // no help path given
    // With a help path set, the same button has to be enabled the next time the dialog opens.
    GEESetHelpPath(ctx, "C:\\Help\\", 113);
    whenDialogShows(kBuilder, [&](HWND dlg) {
        help = IsWindowEnabled(GetDlgItem(dlg, IDC_GEE_HELP)) != FALSE;
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "1");
        click(dlg, IDCANCEL);
    });
    EXPECT_EQ(GEEBuildExpression(nullptr, ctx, nullptr, 0), nullptr);
    EXPECT_TRUE(help);
    // Only the formula parsed at the start is there: cancelling a new formula must not leave a
    // half-made one behind.
    EXPECT_EQ(GEEGetExpressionCount(ctx), 1);
    EXPECT_EQ(GEEBuildExpression(nullptr, ctx, reinterpret_cast<HEXP>(99), 0), nullptr);  // unknown: no dialog
    GEEDestroyEC(ctx);
}

TEST(Builder, AnErrorKeepsTheDialogWithTheSpanSelected) {
    HEC ctx = makeContext();
    std::string status1, status2;
    std::pair<DWORD, DWORD> sel;
    bool stillOpen = false;
    whenDialogShows(kBuilder, [&](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount + Bogus");
        // The refused OK must leave the dialog open, because the rest of this handler goes on
        // talking to the same window.
        click(dlg, IDOK);
        stillOpen = IsWindowVisible(dlg) != FALSE;
        status1 = itemText(dlg, IDC_GEE_STATUS);
        sel = selection(dlg, IDC_GEE_TEXT);
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount + 1");
        // Check compiles the text and reports in the status line without closing the dialog, so OK
        // can still follow.
        click(dlg, IDC_GEE_CHECK);
        status2 = itemText(dlg, IDC_GEE_STATUS);
        click(dlg, IDOK);
    });
    HEXP e = GEEBuildExpression(nullptr, ctx, nullptr, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(status1, "Unknown name (character 10)");
    // "Amount + " fills offsets 0 to 8, so Bogus runs from 9 up to 14. The status line counts from
    // one and calls the same place character 10.
    EXPECT_EQ(sel, std::make_pair(DWORD{9}, DWORD{14}));
    EXPECT_EQ(status2, "The formula is correct; its result is a number.");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(text(ctx, e), "Amount + 1");
    // The name field was left empty, so the formula gets a generated name.
    EXPECT_TRUE(GEEIsExpNameGenerated(ctx, e));
    GEEDestroyEC(ctx);
}

TEST(Builder, ListsItemsAndFunctionsAndInsertsThem) {
    HEC ctx = makeContext();
    parse(ctx, "1", "Bonus");
    parse(ctx, "2");  // unnamed formulas are not offered
    // The starting values are chosen against the expectations where possible: bonus begins as not
    // found and the count as 0.
    LRESULT bonus = LB_ERR, unnamed = LB_ERR, functions = 0;
    std::string afterFirst, status;
    DWORD caret = 0;
    whenDialogShows(kBuilder, [&](HWND dlg) {
        bonus = SendDlgItemMessageA(dlg, IDC_GEE_ITEMS, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>("Bonus()"));
        unnamed = SendDlgItemMessageA(dlg, IDC_GEE_ITEMS, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>("Formula#1()"));
        functions = SendDlgItemMessageA(dlg, IDC_GEE_FUNCTIONS, LB_GETCOUNT, 0, 0);
        chooseInList(dlg, IDC_GEE_FUNCTIONS, "Left()");
        // Inserting a function puts the caret between its parentheses, at offset 5 behind "Left(",
        // so the next insertion becomes its argument.
        click(dlg, IDC_GEE_INSERT);
        afterFirst = itemText(dlg, IDC_GEE_TEXT);
        caret = selection(dlg, IDC_GEE_TEXT).first;
        chooseInList(dlg, IDC_GEE_ITEMS, "Region");
        click(dlg, IDC_GEE_INSERT);
        // Types at the caret, which the insertion of Region left right behind that name. The text
        // grows from "Left(Region)" to "Left(Region, 2)"; a caret anywhere else would break the
        // formula.
        SendDlgItemMessageA(dlg, IDC_GEE_TEXT, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(", 2"));
        click(dlg, IDC_GEE_CHECK);
        status = itemText(dlg, IDC_GEE_STATUS);
        click(dlg, IDOK);
    });
    HEXP e = GEEBuildExpression(nullptr, ctx, nullptr, 0);
    EXPECT_NE(bonus, LB_ERR);
    EXPECT_EQ(unnamed, LB_ERR);
    EXPECT_EQ(functions, 30 + 24);  // the library's and the engine's
    EXPECT_EQ(afterFirst, "Left()");
    EXPECT_EQ(caret, 5u);
    EXPECT_EQ(status, "The formula is correct; its result is a string.");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(text(ctx, e), "Left(Region, 2)");
    EXPECT_EQ(value(ctx, e), "Ea");
    GEEDestroyEC(ctx);
}

// B already calls A, so giving A a text that calls B would close the circle A, B, A. The edit has
// to be refused before it replaces the old text.
TEST(Builder, RefusesAFormulaThatWouldCallItself) {
    HEC ctx = makeContext();
    HEXP a = parse(ctx, "1", "A");
    parse(ctx, "A() + 1", "B");
    std::string status;
    whenDialogShows(kBuilder, [&](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "B() * 2");
        click(dlg, IDOK);
        status = itemText(dlg, IDC_GEE_STATUS);
        // The refused OK keeps the dialog open, so the handler has to cancel it for
        // GEEBuildExpression to return.
        click(dlg, IDCANCEL);
    });
    EXPECT_EQ(GEEBuildExpression(nullptr, ctx, a, 0), nullptr);
    EXPECT_EQ(status, "A formula cannot call itself (character 1)");
    EXPECT_EQ(text(ctx, a), "1");
    GEEDestroyEC(ctx);
}

// After an edit a formula can call one that comes later in ordinal order; stored and
// restored, they still compile, and callers follow a change of type.
TEST(Builder, EditedCallsSurviveStorageAndTypeChanges) {
    HEC ctx = makeContext();
    HEXP a = parse(ctx, "1", "A");
    HEXP b = parse(ctx, "A() + 1");
    parse(ctx, "2", "C");
    whenDialogShows(kBuilder, [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "C() * 10");
        click(dlg, IDOK);
    });
    ASSERT_EQ(GEEBuildExpression(nullptr, ctx, a, 0), a);
    // A is now C() * 10, which is 20, and b adds 1.
    EXPECT_EQ(value(ctx, b), "21");

    // The block is sized by one call and filled by the next, so nothing may change the context
    // between the two.
    std::vector<uint8_t> block(static_cast<size_t>(GEEGetECBlockSize(ctx, 1)));
    GEEGetECBlock(ctx, static_cast<LONG>(block.size()), block.data());
    HEC copy = GEECreateEC(0, link, 0, 0);
    FUNDefineFunctions(copy);
    // A has ordinal 0 and calls C, which has ordinal 2. A restore that compiled each text strictly
    // in turn would meet that call before C was there.
    ASSERT_TRUE(GEESetECContents(copy, static_cast<LONG>(block.size()), block.data(), 1, nullptr));
    // Handles belong to one context, so the copy of b is looked up by its ordinal, 1.
    EXPECT_EQ(value(copy, GEEHEXPFromOrdinal(copy, 1)), "21");
    GEEDestroyEC(copy);

    whenDialogShows(kBuilder, [](HWND dlg) {
        SetDlgItemTextA(dlg, IDC_GEE_TEXT, "'ten'");
        click(dlg, IDOK);
    });
    // The edit is accepted although it turns A into a string and leaves b without a valid sum. The
    // damage shows in b, when it is evaluated.
    ASSERT_EQ(GEEBuildExpression(nullptr, ctx, a, 0), a);
    EXPECT_EQ(GEEGetExpressionDataType(ctx, a), GEE_TYPE_STRING);
    EXPECT_EQ(value(ctx, b), "(fails)");  // A() + 1 no longer adds up
    GEEDestroyEC(ctx);
}

// Joins the texts of the static controls directly under the box, in their window order and with
// nothing between them. Buttons are left out, because some tests compare the whole result with the
// message.
std::string boxText(HWND box) {
    std::string all;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {}, buf[1024] = {};
        GetClassNameA(c, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0 && GetWindowTextA(c, buf, sizeof buf) > 0) all += buf;
    }
    return all;
}

TEST(ErrorDisplay, ShowsTheErrorWithItsSpan) {
    HEC ctx = makeContext();
    GEEERROR e;
    const char* text = "Amount + Bogus";
    // The failed parse fills e with the code and the span that the box is then asked to show.
    ASSERT_EQ(GEEParseString(ctx, text, "", &e, nullptr), nullptr);
    std::string shown;
    whenDialogShows("Formula Error", [&](HWND box) {
        // The text has to be copied before OK is sent, since the box and its controls go away with
        // it.
        shown = boxText(box);
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(GEEErrorDisplay(nullptr, &e, text));
    // The quoted word is cut out of the text passed to GEEErrorDisplay by the span in e: position
    // 9, length 5.
    EXPECT_NE(shown.find("Unknown name: \"Bogus\" (character 10)."), std::string::npos) << shown;
    EXPECT_NE(shown.find("Amount + Bogus"), std::string::npos) << shown;
    const GEEERROR damaged{0, 0, GEE_ERR_BAD_BLOCK};
    whenDialogShows("Formula Error", [&](HWND box) {
        shown = boxText(box);
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    // An error that has no place in a text can be shown with a null text.
    EXPECT_TRUE(GEEErrorDisplay(nullptr, &damaged, nullptr));
    EXPECT_EQ(shown, "The stored formulas are damaged and were not loaded.");
    const GEEERROR missing{0, 0, GEE_ERR_NO_CALLBACK};  // as restoring reports a value without its procedure
    whenDialogShows("Formula Error", [&](HWND box) {
        shown = boxText(box);
        SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(GEEErrorDisplay(nullptr, &missing, "Amount"));
    EXPECT_EQ(shown, "The procedure of an item was not found: Amount.");
    // Without an error there is nothing to show. No handler is registered, so a box that opened
    // here would have nobody to close it.
    EXPECT_FALSE(GEEErrorDisplay(nullptr, nullptr, text));
    GEEDestroyEC(ctx);
}

}  // namespace

namespace {

// A host's frame that the library's loops are shown over.
HWND hostFrame() {
    // The static makes the registration run once per process. Registering the same class name
    // again would fail, and this function is called for every row of the test below.
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ExvoralQuitHost";
        return RegisterClassA(&wc);
    }();
    return CreateWindowExA(0, MAKEINTATOM(kClass), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 500, 400, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Takes a waiting WM_QUIT out of the queue and gives its exit code, or -1 when there is none,
// which keeps "no quit" apart from a quit with code 0.
int takeQuit() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(message.wParam) : -1;
}

}  // namespace

// A host that posts a quit while the builder or the error box is up: the builder answers
// cancelled and changes nothing, the quit waits again with its exit code for the host's
// own loop, and the host's frame is enabled again.
TEST(LibraryLoops, AQuitAnswersCancelledPostsTheQuitAgainAndGivesTheHostBack) {
    struct Row {
        const char* name;
        const char* caption;
        // Runs the loop over the host; whether its answer was cancelled.
        std::function<bool(HEC, HWND)> run;
    };
    const Row rows[] = {
        {"the builder over a formula", kBuilder,
         [](HEC ctx, HWND host) {
             HEXP e = parse(ctx, "Amount * 2", "Twice");
             // The handler has typed "Amount * 5" by then, so the old text shows that the quit
             // dropped the change.
             return GEEBuildExpression(host, ctx, e, 0) == nullptr && text(ctx, e) == "Amount * 2";
         }},
        {"the builder of a new formula", kBuilder,
         [](HEC ctx, HWND host) {
             return GEEBuildExpression(host, ctx, nullptr, 0) == nullptr && GEEGetExpressionCount(ctx) == 0;
         }},
        {"the error box", "Formula Error",
         [](HEC ctx, HWND host) {
             GEEERROR e;
             EXPECT_EQ(GEEParseString(ctx, "Amount + Bogus", "", &e, nullptr), nullptr);
             // The error box has nothing to cancel. It is expected to answer TRUE after a quit,
             // just as it does after OK.
             return GEEErrorDisplay(host, &e, "Amount + Bogus") != FALSE;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HEC ctx = makeContext();
        const HWND host = hostFrame();
        // Drops a quit left over from earlier, so that the 31 found below can only come from this
        // row.
        takeQuit();
        bool hostDisabled = false;
        whenDialogShows(row.caption, [&](HWND dlg) {
            // A change the user made, then the host's quit: the dialog's own loop takes it.
            if (GetDlgItem(dlg, IDC_GEE_TEXT)) SetDlgItemTextA(dlg, IDC_GEE_TEXT, "Amount * 5");
            // Has to be read while the dialog is up, since its owner is enabled again once the
            // loop ends.
            hostDisabled = !IsWindowEnabled(host);
            // The handler closes nothing itself, so the quit alone has to end the loop.
            PostQuitMessage(31);
        });
        EXPECT_TRUE(row.run(ctx, host)) << "the loop answered cancelled";
        EXPECT_TRUE(hostDisabled) << "the loop came up over the host";
        // This also empties the queue, so the quit does not end the loop of the next row.
        EXPECT_EQ(takeQuit(), 31) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(host)) << "the host is enabled again";
        DestroyWindow(host);
        GEEDestroyEC(ctx);
    }
}
