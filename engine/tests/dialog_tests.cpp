/*
 * Tests the report engine's modal dialogs by opening them with window messages and working their
 * controls from steps handed to RunDialogs. A test builds a report, sends the message that opens a
 * dialog, lets the steps edit and close it, and then compares the message's answer, the caller's
 * record and the report's state with what is expected. The steps run while that message is still
 * being sent, so they fill locals captured by reference that are checked after RunDialogs returns.
 * A message box or a second dialog raised by a step takes the next step in the list before the
 * first one goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "fixednumber.h"
#include "chart_stand_in.h"
#include "dialog_fixture.h"
#include "failing_allocation.h"
#include "gredlgps.h"
#include <functional>
#include "gredlgids.h"
#include "real_input.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// A report with a detail group, for the dialogs.
struct DialogReport : Report {
    DialogReport() { send(WM_GRE_REPORT_NEW_LAYOUT); }
    uint32_t last = 0;
    // Hands the id of the input added before to the new one, 0 for the first, and keeps the new id
    // for the next call.
    uint32_t add(const char* name, uint16_t type = GRE_TYPE_STRING) { return last = input(name, type, last); }
};

// When DIALOG_PICTURES names a folder, each dialog is printed into a bitmap file there
// (PrintWindow), to be looked at; nothing is kept in the repository.
void Picture(HWND dialog, const char* name) {
    const char* folder = std::getenv("DIALOG_PICTURES");
    if (!folder) return;
    // Steps run before the modal loop first goes idle, which is when it shows the dialog.
    ShowWindow(dialog, SW_SHOW);
    // RDW_UPDATENOW has the dialog and its children painted before the call returns.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // A 24-bit bitmap has no colour table, so this header alone can stand in for the BITMAPINFO
    // that CreateDIBSection takes.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A positive height stores the rows from the bottom up, as the bitmap file written below
    // expects them.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // What the screen shows once the dialog has painted: the dialog and what it drew
    // over itself, as a user sees it.
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    // Ten rounds of 30 ms give the dialog about a third of a second in which its paint messages
    // are dispatched; without them the screen could still show what lay there before.
    for (int round = 0; round < 10; ++round) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(30);
    }
    // The pixels come from the screen itself, at the dialog's rectangle, which is why the dialog
    // was made topmost first.
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // GDI may batch its drawing; the bits are read directly below, so the copy has to be finished
    // by then.
    GdiFlush();
    // Rows of a bitmap are padded to a multiple of four bytes: a width of 101 needs 303 bytes and
    // takes 304.
    const DWORD size = static_cast<DWORD>(((width * 3 + 3) & ~3) * height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels follow the two headers directly, so their offset is the sum of both sizes.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + size;
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    // An existing picture of the same name is replaced. If the file cannot be created, the picture
    // is skipped and the test is not affected.
    if (HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr); out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(out, &file, sizeof file, &written, nullptr);
        WriteFile(out, &header, sizeof header, &written, nullptr);
        WriteFile(out, bits, size, &written, nullptr);
        CloseHandle(out);
    }
    // The bitmap has to leave the memory DC before it can be deleted, so the object that was there
    // first is put back.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// When DIALOG_HOLD names milliseconds, each dialog stays up that long (its messages
// served) so that the screen can be photographed from outside.
void Hold(HWND dialog) {
    const char* hold = std::getenv("DIALOG_HOLD");
    if (!hold) return;
    // Steps run before the modal loop first goes idle, which is when it shows the dialog.
    ShowWindow(dialog, SW_SHOW);
    // A value that does not start with a number reads as 0, and the loop below ends without
    // holding.
    const DWORD until = GetTickCount() + static_cast<DWORD>(std::atoi(hold));
    while (GetTickCount() < until) {
        MSG msg;
        // This loop stands in for the dialog's own, which waits until the step returns; without it
        // the dialog would not repaint while it is held.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(20);
    }
}

// One table drives all these dialogs: each is opened by its message, asked for help and cancelled,
// and the message has to answer 0. The topic is read from a window property while the dialog is
// still up, since properties go with their window.
TEST(DialogPictures, EachDialogOpensFromItsMessageAndAnswersHelpWithItsTopic) {
    ChartStandIn chart;  // the report's graphs need the chart window's class
    DialogReport r;
    r.add("Customer");
    r.add("Amount", GRE_TYPE_NUMBER);
    r.add("Photo", GRE_TYPE_OBJECT);
    r.variable("Rate");
    r.total("Sum1");
    // The last value holds two rules: the low byte 0x01 is the bottom border and the high byte
    // 0x02 the inside rule.
    GreBorders borders{1, 1, 1, 0x0201};
    GreCopyPagesRecord pages{};
    const uint32_t detail = r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t line = r.line(detail);
    const uint32_t box = r.item(WM_GRE_BOX_CREATE, detail, 100, 100, 2000, 600);
    const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, detail, 2200, 100, 800, 600);
    const uint32_t graph = r.graph(detail);
    GreColorEditRecord lineColours{GRE_KIND_LINE, GRE_TRANSPARENT, 0, 0, 1, 0, {}};
    GreColorEditRecord textColours{GRE_KIND_FIELD, RGB(255, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30), 0, 0, {}};
    // The entries follow the settings in the same block, so the size adds room for two of them.
    // The test owns the block and frees it after the loop.
    GreTabSettings* tabs = static_cast<GreTabSettings*>(ToolsMemAlloc(sizeof(GreTabSettings) + 2 * sizeof(GreTabEntry)));
    tabs->count = 2;
    tabs->entries[0] = GreTabEntry{0, 1000, 0, 0, 0};
    tabs->entries[1] = GreTabEntry{1500, 800, 2, 0, 1};
    GreObjectBlock tabsRequest{};
    tabsRequest.value = reinterpret_cast<uintptr_t>(tabs);
    GreSaveOutputRequest save{};
    // The functions capture the records above by reference, so those have to outlive the loop that
    // calls them.
    const struct {
        const char* name;
        uintptr_t topic;
        std::function<LRESULT()> open;
    } dialogs[] = {
        {"borders", 832, [&] { return r.send(WM_GRE_BORDERS_DIALOG_INSIDE, 0, &borders); }},
        {"copypages", 600, [&] { return r.send(WM_GRE_COPY_PAGES_DIALOG, 0, &pages); }},
        {"pagesetup", 800, [&] { return r.send(WM_GRE_PAGE_SETUP_DIALOG); }},
        {"totals", 806, [&] { return r.send(WM_GRE_TOTALS_DIALOG); }},
        {"total", 808, [&] { return r.send(WM_GRE_TOTAL_DIALOG); }},
        {"groups", 816, [&] { return r.send(WM_GRE_GROUPS_DIALOG); }},
        {"line", 826, [&] { return r.send(WM_GRE_LINE_DIALOG, 0, static_cast<LPARAM>(line)); }},
        {"linecolors", 836, [&] { return r.send(WM_GRE_EDIT_COLORS, 0, &lineColours); }},
        {"textcolors", 834, [&] { return r.send(WM_GRE_EDIT_COLORS, 0, &textColours); }},
        {"box", 828, [&] { return r.send(WM_GRE_BOX_DIALOG, 0, static_cast<LPARAM>(box)); }},
        {"graph", 828, [&] { return r.send(WM_GRE_GRAPH_DIALOG, 0, static_cast<LPARAM>(graph)); }},
        {"picture", 830, [&] { return r.send(WM_GRE_PICTURE_DIALOG, 0, static_cast<LPARAM>(picture)); }},
        {"tabs", 822, [&] {
             // Cancelled, this message answers with the tab block it was given instead of 0. That
             // answer is turned into 0 so that the shared check below holds for it too; any other
             // value is passed on and fails.
             const LRESULT kept = r.send(WM_GRE_TABS_DIALOG, 0, &tabsRequest);
             return kept == reinterpret_cast<LRESULT>(tabs) ? 0 : kept;
         }},
        {"inputs", 802, [&] { return r.send(WM_GRE_INPUTS_DIALOG); }},
        {"variables", 804, [&] { return r.send(WM_GRE_VARIABLES_DIALOG); }},
        {"savepages", 504, [&] { return r.send(WM_GRE_SAVE_OUTPUT_DIALOG, 0, &save); }},
    };
    for (const auto& d : dialogs) {
        std::string caption;
        // Each dialog gets a run of its own, so a step can only meet the dialog it was written
        // for.
        const int ran = RunDialogs([&] { EXPECT_EQ(d.open(), 0) << d.name; },
                                   {[&](HWND dialog) {
                                       char text[64] = {};
                                       GetWindowTextA(dialog, text, sizeof text);
                                       caption = text;
                                       Hold(dialog);
                                       Picture(dialog, d.name);
                                       SendMessageA(dialog, WM_HELP, 0, 0);  // F1
                                       EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropA(dialog, "QvHelpTopic")), d.topic)
                                           << d.name;
                                       Press(dialog, IDCANCEL);
                                   }});
        // Without this count a dialog that never came up would pass, since the checks inside its
        // step would not have run.
        EXPECT_EQ(ran, 1) << d.name;
        EXPECT_FALSE(caption.empty()) << d.name;
    }
    ToolsMemFree(tabs);
}

// Format Borders -------------------------------------------------------------------------

struct BorderCase {
    const char* name;
    GreBorders passed;
    // Works on the open dialog before the test presses OK.
    std::function<void(HWND)> edit;
    // The message's answer: 1 when OK wrote a change into the record, 0 when there was none.
    LRESULT result;
    GreBorders after;
};

// The bottom value carries two rules, so a change to one must leave the other's byte alone. In
// "outline double" the value 0x0101 becomes 0x0102: the low byte, the bottom border, goes from 1
// to 2 and the inside rule in the high byte stays 1. In "inside beside no bottom" 0x00FF becomes
// 0x02FF: only the high byte moves.
TEST(BordersDialog, OKWritesOnlyWhatChangedAndPacksTheInsideRuleAsItsOwnByte) {
    const BorderCase cases[] = {
        {"no change", {1, 1, 1, 0x0201}, [](HWND) {}, 0, {1, 1, 1, 0x0201}},
        {"outline double", {0, 1, 0, 0x0101}, [](HWND d) { Choose(d, IDC_BD_OUTLINE, "Double"); }, 1, {2, 2, 2, 0x0102}},
        {"inside only", {1, 1, 1, 0x0001}, [](HWND d) { Choose(d, IDC_BD_INSIDE, "Single"); }, 1, {1, 1, 1, 0x0101}},
        // A bottom without a choice keeps its byte, and the inside rule beside it survives.
        {"bottom without choice", {0, 0, 0, 0x01FF}, [](HWND d) { Choose(d, IDC_BD_LEFT, "Single"); }, 1, {1, 0, 0, 0x01FF}},
        {"inside beside no bottom", {0, 0, 0, 0x00FF}, [](HWND d) { Choose(d, IDC_BD_INSIDE, "Double"); }, 1, {0, 0, 0, 0x02FF}},
        {"reset", {1, 1, 1, 0x0001}, [](HWND d) {
             Choose(d, IDC_BD_OUTLINE, "Double");
             // Reset brings back the values the dialog opened with, so OK finds no change and the
             // answer is 0.
             Press(d, IDC_RESET);
         }, 0, {1, 1, 1, 0x0001}},
    };
    DialogReport r;
    for (const BorderCase& c : cases) {
        // Each case edits a copy, so the table keeps the values it started from.
        GreBorders borders = c.passed;
        // The dialog answers 0 or 1, so -1 left here shows that no answer came.
        LRESULT result = -1;
        std::vector<std::string> sides;
        RunDialogs([&] { result = r.send(WM_GRE_BORDERS_DIALOG_INSIDE, 0, &borders); },
                   {[&](HWND d) {
                       c.edit(d);
                       // Read before OK, because the controls are gone once the dialog has closed.
                       for (int id : {IDC_BD_LEFT, IDC_BD_TOP, IDC_BD_RIGHT, IDC_BD_BOTTOM}) sides.push_back(TextOf(d, id));
                       Press(d, IDOK);
                   }});
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(borders.left, c.after.left) << c.name;
        EXPECT_EQ(borders.top, c.after.top) << c.name;
        EXPECT_EQ(borders.right, c.after.right) << c.name;
        EXPECT_EQ(borders.bottom, c.after.bottom) << c.name;
        // One outline choice has to show in all four side boxes at once, not only in the record.
        if (std::string(c.name) == "outline double") {
            EXPECT_EQ(sides, (std::vector<std::string>{"Double", "Double", "Double", "Double"}));
        }
    }
}

// The message without the inside rule hides that box and its label. The record's high byte is
// still 0x01 afterwards, so an inside rule that the dialog does not show is not lost.
TEST(BordersDialog, LinesGetNoInsideChoiceAndCancelOrHelpChangeNothing) {
    DialogReport r;
    GreBorders borders{2, 0, 0, 0x0101};
    LRESULT result = -1;
    RunDialogs([&] { result = r.send(WM_GRE_BORDERS_DIALOG, 0, &borders); },
               {[&](HWND d) {
                   EXPECT_FALSE(Visible(d, IDC_BD_INSIDE));
                   EXPECT_FALSE(Visible(d, IDC_BD_INSIDE_LABEL));
                   EXPECT_EQ(TextOf(d, IDC_BD_LEFT), "Double");
                   EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_BD_TOP)), (std::vector<std::string>{"None", "Single", "Double"}));
                   SendMessageA(d, WM_HELP, 0, 0);
                   EXPECT_EQ(reinterpret_cast<uintptr_t>(GetPropA(d, "QvHelpTopic")), 832u);
                   // A choice is made before Cancel so that the check means something: the left
                   // border would be 1 if it had been written, and it stays 2.
                   Choose(d, IDC_BD_OUTLINE, "Single");
                   Press(d, IDCANCEL);
               }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(borders.left, 2u);
    EXPECT_EQ(borders.bottom, 0x0101u);
}

// Copy Pages ---------------------------------------------------------------------------

TEST(CopyPagesDialog, WithoutARunOnlyAllAndARangeAreOfferedAndABadRangeKeepsTheDialogOpen) {
    DialogReport r;
    // Starts with values that differ from the expected ones, so that each of 0, 5 and 9 below must
    // have been written by the dialog.
    GreCopyPagesRecord pages{7, 7, 7};
    LRESULT result = -1;
    RunDialogs([&] { result = r.send(WM_GRE_COPY_PAGES_DIALOG, 0, &pages); },
               {[&](HWND d) {
                   EXPECT_FALSE(Enabled(d, IDC_CP_CURRENT));
                   EXPECT_TRUE(Checked(d, IDC_CP_ALL));
                   Press(d, IDC_CP_FROM);
                   EXPECT_EQ(FocusId(d), IDC_CP_FROM_EDIT);
                   // A refused OK leaves the focus on the edit to mend. "From" is checked first,
                   // so "a" with an empty "To" stops there; 0 is no page; and in 5 to 3 the end of
                   // the range is the one blamed.
                   const struct {
                       const char *from, *to;
                       int focus;
                   } bad[] = {{"5", "3", IDC_CP_TO_EDIT}, {"0", "2", IDC_CP_FROM_EDIT}, {"a", "", IDC_CP_FROM_EDIT},
                              {"2", "", IDC_CP_TO_EDIT}};
                   for (const auto& b : bad) {
                       Type(d, IDC_CP_FROM_EDIT, b.from);
                       Type(d, IDC_CP_TO_EDIT, b.to);
                       Press(d, IDOK);
                       EXPECT_TRUE(StillOpen(d)) << b.from << "-" << b.to;
                       EXPECT_EQ(FocusId(d), b.focus) << b.from << "-" << b.to;
                   }
                   // Typing checked "From"; choosing "All" empties the range.
                   EXPECT_TRUE(Checked(d, IDC_CP_FROM));
                   Press(d, IDC_CP_ALL);
                   EXPECT_EQ(TextOf(d, IDC_CP_FROM_EDIT), "");
                   // The "From" button is not pressed again: typing alone has to switch back from
                   // "All", which the 0 in pages.all confirms.
                   Type(d, IDC_CP_FROM_EDIT, "5");
                   Type(d, IDC_CP_TO_EDIT, "9");
                   Press(d, IDOK);
               }});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pages.all, 0);
    EXPECT_EQ(pages.first, 5);
    EXPECT_EQ(pages.last, 9);

    // The record still holds 5 to 9 from the run before, and Cancel must leave it so.
    RunDialogs([&] { result = r.send(WM_GRE_COPY_PAGES_DIALOG, 0, &pages); }, {[](HWND d) { Press(d, IDCANCEL); }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(pages.first, 5);
}

TEST(CopyPagesDialog, WithARunTheCurrentPageIsOfferedFirst) {
    DialogReport r;
    // No run is really started: the dialog only sees the flag and the page number, and the flag is
    // taken back by hand afterwards.
    r.ctx()->runOpen = 1;  // as an open run leaves it
    r.ctx()->pageNumber = 4;
    GreCopyPagesRecord pages{};
    LRESULT result = -1;
    RunDialogs([&] { result = r.send(WM_GRE_COPY_PAGES_DIALOG, 0, &pages); },
               {[&](HWND d) {
                   EXPECT_TRUE(Checked(d, IDC_CP_CURRENT));
                   EXPECT_EQ(TextOf(d, IDC_CP_PAGE_NUMBER), "4");
                   Press(d, IDOK);
               }});
    r.ctx()->runOpen = 0;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pages.all, 0);
    // The current page is answered as a range of one page, so first and last are both 4.
    EXPECT_EQ(pages.first, 4);
    EXPECT_EQ(pages.last, 4);
}

// Format Report --------------------------------------------------------------------------

struct PageSetup : DialogReport {
    PageSetup() {
        ctx()->gridOn = 1;
        ctx()->gridStep = 1;
        ctx()->paperCode = 1;  // Letter, as the printer gives it
        // Cleared after the settings above, so that a test sees only what the dialog itself
        // changed.
        send(WM_GRE_SET_MODIFIED, 0);
        take();
    }
    // Opens the dialog with a single step and gives back its answer: 1 when OK wrote something, 0
    // when nothing was written or it was cancelled.
    LRESULT open(DialogStep step) {
        LRESULT result = -1;
        RunDialogs([&] { result = send(WM_GRE_PAGE_SETUP_DIALOG); }, {std::move(step)});
        return result;
    }
};

// Three signs have to agree that nothing was written: the answer is 0, the report is not marked as
// modified, and take() has nothing to give.
TEST(PageSetupDialog, OKWithoutAChangeWritesNothing) {
    PageSetup r;
    EXPECT_EQ(r.open([](HWND d) {
        EXPECT_TRUE(Checked(d, IDC_PS_LETTER));
        EXPECT_FALSE(Enabled(d, IDC_PS_WIDTH));
        EXPECT_EQ(TextOf(d, IDC_PS_LEFT), "1.250");
        EXPECT_EQ(FocusId(d), IDC_PS_GRID_16);
        Press(d, IDOK);
    }), 0);
    EXPECT_FALSE(r.ctx()->modified);
    EXPECT_TRUE(r.take().empty());
}

TEST(PageSetupDialog, ChangedValuesAreWrittenAndTheGridKeepsItsOnSwitch) {
    PageSetup r;
    // Read beforehand because pressing the draft box toggles it; the test then expects the
    // opposite, whatever the setting was at first.
    const bool draft = r.send(WM_GRE_GET_DRAFT) != 0;
    EXPECT_EQ(r.open([](HWND d) {
        Type(d, IDC_PS_LEFT, "1.000");
        Type(d, IDC_PS_COLUMNS, "2");
        Press(d, IDC_PS_GRID_4);
        Press(d, IDC_PS_DRAFT);
        Press(d, IDC_PS_LANDSCAPE);  // Letter turned: 11 x 8.5
        // The width follows the orientation at once, before OK is pressed.
        EXPECT_EQ(TextOf(d, IDC_PS_WIDTH), "11.000");
        Press(d, IDOK);
    }), 1);
    const GrePageInfo page = r.pageInfo();
    // Lengths are shown in inches and kept in thousandths, so "1.000" is 1000.
    EXPECT_EQ(page.left, 1000);
    EXPECT_EQ(page.pageWidth, 11000);
    EXPECT_EQ(page.pageHeight, 8500);
    EXPECT_EQ(r.send(WM_GRE_GET_ORIENTATION), 1);
    // The column count is in the low word of the answer, so the rest is masked off.
    EXPECT_EQ(r.send(WM_GRE_REPORT_GET_COLUMNS) & 0xFFFF, 2);
    // The high word is the grid step, now 4, and the low word is the on switch, still the 1 that
    // PageSetup set.
    EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_GET_GRID)), (4u << 16) | 1u);
    EXPECT_EQ(r.send(WM_GRE_GET_DRAFT) != 0, !draft);
}

// Letter is 8.500 x 11.000: sides off by 0.040 still count as that paper, while a width off by
// 0.060 makes it a custom size. The dialog is opened three times, to leave the paper, to type the
// size, and to see which button that size is given.
TEST(PageSetupDialog, ACustomSizeNearAStandardPaperIsFoundAsThatPaperNextTime) {
    const struct {
        const char *width, *height;
        int radio;
    } cases[] = {{"8.500", "11.000", IDC_PS_LETTER}, {"8.540", "11.040", IDC_PS_LETTER}, {"8.560", "11.000", IDC_PS_CUSTOM},
                 {"8.270", "11.690", IDC_PS_A4}};
    for (const auto& c : cases) {
        PageSetup r;
        r.open([&](HWND d) {
            Press(d, IDC_PS_CUSTOM);
            EXPECT_TRUE(Enabled(d, IDC_PS_WIDTH));
            // Two controls show a height, one to type a custom one and one for a named paper, and
            // only one of them is visible at a time.
            EXPECT_TRUE(Visible(d, IDC_PS_CUSTOM_HEIGHT));
            EXPECT_FALSE(Visible(d, IDC_PS_PAPER_HEIGHT));
            Type(d, IDC_PS_WIDTH, "5.000");  // away from the paper first: the size is sent
            Press(d, IDOK);
        });
        r.open([&](HWND d) {
            EXPECT_TRUE(Checked(d, IDC_PS_CUSTOM));
            Type(d, IDC_PS_WIDTH, c.width);
            Type(d, IDC_PS_CUSTOM_HEIGHT, c.height);
            Press(d, IDOK);
        });
        r.open([&](HWND d) {
            EXPECT_TRUE(Checked(d, c.radio)) << c.width << " x " << c.height;
            Press(d, IDCANCEL);
        });
    }
}

// A refused value keeps the dialog open with the focus on the control to mend, and Cancel then
// leaves the report unmodified. 48 columns need 47 gaps of 0.25, which is 11.75 inches and more
// than the 6 there are. A left margin of 7.250 with the right one of 1.250 makes 8.500, the whole
// width, and the larger of the two gets the focus.
TEST(PageSetupDialog, BadValuesBeepAndFocusTheirControlInTheCheckingOrder) {
    const struct {
        const char* what;
        int id;
        const char* text;
        int focus;
    } cases[] = {
        {"columns not a number", IDC_PS_COLUMNS, "x", IDC_PS_COLUMNS},
        {"no columns", IDC_PS_COLUMNS, "0", IDC_PS_COLUMNS},
        {"column too narrow", IDC_PS_COLUMNS, "48", IDC_PS_COLUMNS},  // 6000 wide, 47 gaps of 0.25
        {"spacing", IDC_PS_SPACING, "?", IDC_PS_SPACING},
        {"left + right = width, left larger", IDC_PS_LEFT, "7.250", IDC_PS_LEFT},
        {"left + right = width, right larger", IDC_PS_RIGHT, "7.250", IDC_PS_RIGHT},
        {"top + bottom too high", IDC_PS_TOP, "10.000", IDC_PS_TOP},
        {"spacing wider than the page", IDC_PS_SPACING, "6.000", IDC_PS_SPACING},
    };
    for (const auto& c : cases) {
        // A new report for each case, so that each value is tried against the same starting
        // margins and columns.
        PageSetup r;
        EXPECT_EQ(r.open([&](HWND d) {
            Type(d, c.id, c.text);
            Press(d, IDOK);
            EXPECT_TRUE(StillOpen(d)) << c.what;
            EXPECT_EQ(FocusId(d), c.focus) << c.what;
            Press(d, IDCANCEL);
        }), 0) << c.what;
        EXPECT_FALSE(r.ctx()->modified) << c.what;
    }
}

// A custom height that does not read is reported as soon as any length edit, the
// width among them, takes the focus: the focus goes back to the height.
TEST(PageSetupDialog, ABadCustomHeightIsReportedWhenALengthEditTakesTheFocus) {
    // OK is not pressed here: the move of the focus alone has to trigger the check.
    for (const int id : {IDC_PS_WIDTH, IDC_PS_LEFT, IDC_PS_COLUMNS}) {
        PageSetup r;
        r.open([&](HWND d) {
            Press(d, IDC_PS_CUSTOM);
            Type(d, IDC_PS_CUSTOM_HEIGHT, "x");
            // Moves the focus as the Tab key would. The handling of the focus change has sent it
            // back to the height by the time this returns.
            SendMessageA(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, id)), TRUE);
            EXPECT_EQ(FocusId(d), IDC_PS_CUSTOM_HEIGHT) << id;
            Press(d, IDCANCEL);
        });
    }
}

// The margin of 1.250 inches shows as 1.250 x 2.54 = 3.175. Typing 2.54 centimetres is one inch,
// so 1000 is stored; the units change the text but not what the report keeps.
TEST(PageSetupDialog, MetricUnitsShowMetricTextAndStillWriteThousandthsOfAnInch) {
    PageSetup r;
    r.ctx()->metric = 1;
    EXPECT_EQ(r.open([](HWND d) {
        // The ampersand marks the button's access key and is part of its text, so it has to be in
        // the comparison.
        EXPECT_EQ(TextOf(d, IDC_PS_GRID_16), "1/&10cm");
        EXPECT_EQ(TextOf(d, IDC_PS_LEFT), "3.175");  // centimetres
        Type(d, IDC_PS_LEFT, "2.54");
        Press(d, IDOK);
    }), 1);
    EXPECT_EQ(r.pageInfo().left, 1000);
}

// Margins typed with the keys on two papers: a set that keeps the report on the paper is
// taken; one below 0, or a pair that leaves less than an eighth of an inch between them
// across or down, is refused with a beep and the focus on that margin (the larger of the
// pair), and nothing changes.
TEST(PageSetupDialog, MarginsThatPutTheReportOffThePaperAreRefused) {
    constexpr GreReportCreateRecord kA5 = {5827, 8268, 500, 500, 500, 500};
    // The limit is 0.125 inches left between a pair. On Letter 11 - 5 - 5.876 leaves 0.124 and is
    // refused, while 5.875 leaves 0.125 and is taken. On A5 5.827 - 2.8 - 2.7 leaves 0.327 and is
    // taken too. Where a pair is refused, the focus goes to its larger margin.
    const struct {
        const char* what;
        const GreReportCreateRecord* paper;
        const char* margins[4];  // left, top, right, bottom
        int focus;               // 0: taken
    } cases[] = {
        {"Letter, left below 0", &kLetter, {"-1", "1", "1.25", "1"}, IDC_PS_LEFT},
        {"Letter, top below 0, bottom past the page", &kLetter, {"1.25", "-5", "1.25", "15"}, IDC_PS_TOP},
        {"Letter, bottom a thousandth below 0", &kLetter, {"1.25", "1", "1.25", "-0.001"}, IDC_PS_BOTTOM},
        {"Letter, top and bottom leave 0.124", &kLetter, {"1.25", "5", "1.25", "5.876"}, IDC_PS_BOTTOM},
        {"Letter, top and bottom leave 0.125", &kLetter, {"1.25", "5", "1.25", "5.875"}, 0},
        {"Letter, left and right fill the page", &kLetter, {"4.25", "1", "4.25", "1"}, IDC_PS_RIGHT},
        {"Letter, none", &kLetter, {"0", "0", "0", "0"}, 0},
        {"A5, left and right leave 0.327", &kA5, {"2.8", "1", "2.7", "1"}, 0},
        {"A5, left and right past the page", &kA5, {"3.5", "1", "3", "1"}, IDC_PS_LEFT},
        {"A5, top past the page", &kA5, {"0.5", "9", "0.5", "0"}, IDC_PS_TOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built from the case's own paper record instead of PageSetup, which always sets Letter.
        Report r(*c.paper);
        r.send(WM_GRE_REPORT_NEW_LAYOUT);
        r.send(WM_GRE_SET_MODIFIED, 0);
        const GrePageInfo before = r.pageInfo();
        bool open = true;
        int focus = 0;
        LRESULT result = -1;
        RunDialogs([&] { result = r.send(WM_GRE_PAGE_SETUP_DIALOG); },
                   {[&](HWND d) {
                       // In the same order as the margins of a case, so that one index serves
                       // both.
                       const int ids[] = {IDC_PS_LEFT, IDC_PS_TOP, IDC_PS_RIGHT, IDC_PS_BOTTOM};
                       for (int i = 0; i < 4; ++i) {
                           // The old text is selected first, so that the keys replace it instead
                           // of adding to it.
                           SelectAllOf(d, ids[i]);
                           TypeKeys(c.margins[i]);
                       }
                       ClickControl(d, IDOK);
                       // Read before the dialog is cancelled: whether it stayed open is what tells
                       // a refusal from an accepted set.
                       open = StillOpen(d);
                       focus = FocusId(d);
                       // An accepted OK has already closed the dialog, so there is nothing left to
                       // cancel.
                       if (open) ClickControl(d, IDCANCEL);
                   }});
        const GrePageInfo after = r.pageInfo();
        if (c.focus) {
            EXPECT_TRUE(open);
            EXPECT_EQ(focus, c.focus);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
            // The four margins are compared as one value, so a set that was written only in part
            // fails as well.
            EXPECT_EQ(std::make_tuple(after.left, after.top, after.right, after.bottom),
                      std::make_tuple(before.left, before.top, before.right, before.bottom));
        } else {
            EXPECT_FALSE(open);
            // The margins typed, in inches, are the report's now.
            const auto thousandths = [](const char* typed) {
                double inches = 0;
                EXPECT_TRUE(fixednumber::Parse(typed, inches)) << typed;
                return static_cast<int32_t>(std::lround(inches * 1000));
            };
            EXPECT_EQ(std::make_tuple(after.left, after.top, after.right, after.bottom),
                      std::make_tuple(thousandths(c.margins[0]), thousandths(c.margins[1]), thousandths(c.margins[2]),
                                      thousandths(c.margins[3])));
            // The rule is checked on the stored values as well: at least 125 thousandths remain
            // across and down, and no margin is negative.
            EXPECT_GE(after.pageWidth - after.left - after.right, 125);
            EXPECT_GE(after.pageHeight - after.top - after.bottom, 125);
            EXPECT_GE(std::min({after.left, after.top, after.right, after.bottom}), 0);
        }
    }
}

// While a run is open OK is disabled along with the edits and paper buttons, and only Cancel is
// left to close the dialog.
TEST(PageSetupDialog, WithARunOpenItCanOnlyBeLookedAt) {
    PageSetup r;
    r.ctx()->runOpen = 1;
    EXPECT_EQ(r.open([](HWND d) {
        for (int id : {IDOK, IDC_PS_LEFT, IDC_PS_COLUMNS, IDC_PS_SPACING, IDC_PS_LETTER, IDC_PS_A4})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_TRUE(Enabled(d, IDCANCEL));
        // Press sends nothing to a disabled button, as a mouse click would do nothing, so the
        // dialog has to be open still.
        Press(d, IDOK);
        EXPECT_TRUE(StillOpen(d));
        Press(d, IDCANCEL);
    }), 0);
    r.ctx()->runOpen = 0;
}

// Looking a paper up by size goes through the named papers before the printer's list, so a
// driver's own name for Letter cannot hide code 1. A size that neither knows gives 256. The sheet
// may be turned: 11000 x 8500 is Letter as well, and 17000 x 11000 is code 3 even where the
// printer lists 4 for it first.
TEST(PaperSizes, APaperIsFoundFromItsSizeAmongTheNamedOnesFirstThenInThePrintersList) {
    // A printer that lists A4 (210 x 297 mm), a custom entry and Letter.
    const uint16_t codes[] = {256, 9, 1};
    // Entry by entry the sizes belong to the codes above. They are in tenths of a millimetre while
    // the lookup takes thousandths of an inch: 2159 is 215.9 mm, or 8500.
    const POINT sizes[] = {{2159, 2794}, {2100, 2970}, {2159, 2794}};
    const GrePaperList printer{3, codes, sizes};
    const GrePaperList none{0, nullptr, nullptr};
    // A printer whose driver lists a size of its own ("AnsiA", code 257) before Letter.
    const uint16_t driverCodes[] = {257, 1};
    const POINT driverSizes[] = {{2159, 2794}, {2159, 2794}};
    const GrePaperList driver{2, driverCodes, driverSizes};
    // The session's PDF printer: B5 only under a code of its own, "B5 (ISO)".
    const uint16_t isoCodes[] = {284, 290};
    // The first size is 1756 x 2497, which is about 6913 x 9831 thousandths: near enough to the
    // 6929 x 9843 looked up below to count as the same paper.
    const POINT isoSizes[] = {{1756, 2497}, {1827, 2564}};
    const GrePaperList iso{2, isoCodes, isoSizes};
    // It lists Tabloid turned as "Ledger" first.
    const uint16_t ledgerCodes[] = {4, 3};
    const POINT ledgerSizes[] = {{4318, 2794}, {2794, 4318}};
    const GrePaperList ledger{2, ledgerCodes, ledgerSizes};
    const struct {
        const GrePaperList* list;
        int32_t width, height;
        uint16_t code;
    } cases[] = {
        {&none, 8500, 11000, 1},   {&none, 8540, 11040, 1},  {&none, 8560, 11000, 256}, {&none, 11000, 8500, 1},
        {&none, 8270, 11690, 9},   {&none, 11000, 17000, 3}, {&none, 8500, 14000, 5},   {&printer, 8270, 11690, 9},
        {&printer, 8500, 11000, 1},  // the custom entry of the same size is passed over
        {&driver, 8500, 11000, 1},   // and so is the driver's own
        {&iso, 6929, 9843, 13},      // B5, not the driver's name for it
        {&iso, 7193, 10094, 290},    // a paper that only the driver names
        {&ledger, 11000, 17000, 3},  {&ledger, 17000, 11000, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrePaperCodeFromSize(c.list, c.width, c.height), c.code) << c.width << " x " << c.height;
    int32_t width = 0, height = 0;
    ASSERT_TRUE(GrePaperSizeOfCode(&printer, 9, &width, &height));
    EXPECT_EQ(width, 8268);  // A4's own size
    EXPECT_EQ(height, 11693);
    // A named paper has a size even when the printer lists nothing.
    ASSERT_TRUE(GrePaperSizeOfCode(&none, 11, &width, &height));
    EXPECT_EQ(width, 5827);
    // A paper chosen goes to the printer under the printer's code for it.
    EXPECT_EQ(GrePaperCodeForPrinter(&iso, 13, 6929, 9843), 284);
    // The same paper turned has to give the same code, so the sides are also compared the other
    // way round.
    EXPECT_EQ(GrePaperCodeForPrinter(&iso, 13, 9843, 6929), 284);
    EXPECT_EQ(GrePaperCodeForPrinter(&printer, 9, 8268, 11693), 9);
    EXPECT_EQ(GrePaperCodeForPrinter(&iso, 9, 8268, 11693), 9);  // not listed at all
    EXPECT_FALSE(GrePaperSizeOfCode(&none, 70, &width, &height));
    // Being known by name is not being listed: code 1 is found by its size with an empty list, yet
    // the printer does not offer it.
    EXPECT_FALSE(GrePaperListed(&none, 1));
    EXPECT_TRUE(GrePaperListed(&printer, 9));
}

// Define Total and Format Totals ----------------------------------------------------------

std::string totalName(const Report& r, uint32_t total) {
    // Zeroed first, so that a total without a name reads as an empty string.
    char name[80] = {};
    r.sendBlock(WM_GRE_TOTAL_GET_NAME, total, reinterpret_cast<uintptr_t>(name));
    return name;
}

// The bad name raises a message box from inside the first step's Press, so the second step runs to
// its end before that Press returns. The first step then goes on in the dialog that stayed open,
// mends the name and presses OK again.
TEST(TotalDialog, ANewTotalWithABadNameIsRefusedUntilTheNameIsMendedAndItsSumIsSet) {
    DialogReport r;
    r.add("Amount", GRE_TYPE_NUMBER);
    const uint32_t amount = r.formula("Amount * 2");
    LRESULT result = -1;
    std::vector<std::string> boxes;
    const int ran = RunDialogs([&] { result = r.send(WM_GRE_TOTAL_DIALOG); },
                               {[&](HWND d) {
                                    EXPECT_EQ(TextOf(d, IDC_ET_STATISTIC), "Sum");
                                    EXPECT_EQ(TextOf(d, IDC_ET_RESTART), "First Fetch");
                                    EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_ET_FORMULA)).front(), "(None)");
                                    Type(d, IDC_ET_NAME, "2 bad");
                                    Press(d, IDOK);  // the message box takes the next step
                                    EXPECT_TRUE(StillOpen(d));
                                    EXPECT_EQ(FocusId(d), IDC_ET_NAME);
                                    // The refused OK must not have left a half-made total in the
                                    // report.
                                    EXPECT_EQ(r.ctx()->firstTotal, 0u);
                                    Type(d, IDC_ET_NAME, "Doubled");
                                    Choose(d, IDC_ET_FORMULA, "Amount * 2");
                                    Press(d, IDC_ET_PREPASS);
                                    Press(d, IDOK);
                                },
                                [&](HWND box) {
                                    boxes.push_back(BoxText(box));
                                    Press(box, IDOK);
                                }});
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(boxes, std::vector<std::string>{"Invalid Total name."});
    const uint32_t total = r.ctx()->firstTotal;
    ASSERT_NE(total, 0u);
    // For a new total the message answers with its id, not with a plain 1.
    EXPECT_EQ(static_cast<uint32_t>(result), total);
    EXPECT_EQ(totalName(r, total), "Doubled");
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_KIND, 0, static_cast<LPARAM>(total)), 6);
    EXPECT_NE(r.send(WM_GRE_TOTAL_GET_PREPASS, 0, static_cast<LPARAM>(total)), 0);
    const auto formula = static_cast<uint32_t>(r.send(WM_GRE_TOTAL_GET_FORMULA, 0, static_cast<LPARAM>(total)));
    EXPECT_EQ(formula, amount);  // the chosen formula itself: Define Total gives it as chosen

    // Cancelled, a new total is not made.
    RunDialogs([&] { result = r.send(WM_GRE_TOTAL_DIALOG); }, {[](HWND d) {
                   // A good name this time, so that only Cancel can be the reason why no total is
                   // made.
                   Type(d, IDC_ET_NAME, "Other");
                   Press(d, IDCANCEL);
               }});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "Other"), 0);
}

// Define Total takes the engine's name rule, case ignored, for a new total and a rename
// alike: a name another input, variable, total or crosstab holds is refused saying who
// holds it, and the dialog stays with the name to mend.
TEST(TotalDialog, ANameHeldByAnotherIsRefusedSayingWhoHoldsIt) {
    DialogReport r;
    r.add("Amount", GRE_TYPE_NUMBER);
    r.variable("Rate");
    r.total("Sum1");
    r.crosstab("Sales");
    const uint32_t own = r.total("Doubled");
    // Each typed name differs from its holder only in case: "amount" meets the input "Amount" and
    // "sum1" the total "Sum1".
    const struct {
        const char* typed;
        const char* told;
    } names[] = {
        {"amount", "Input exists with same name."},
        {"RATE", "Variable exists with same name."},
        {"sum1", "Total exists with same name."},
        {"sales", "Crosstab exists with same name."},
    };
    // An id of 0 opens the dialog for a new total and the other id for a rename, so the four names
    // are tried twice.
    for (const uint32_t total : {0u, own})
        for (const auto& n : names) {
            SCOPED_TRACE(std::string(total ? "renamed: " : "new: ") + n.typed);
            std::vector<std::string> boxes;
            bool stayed = false;
            RunDialogs([&] { r.send(WM_GRE_TOTAL_DIALOG, 0, static_cast<LPARAM>(total)); },
                       {[&](HWND d) {
                            Type(d, IDC_ET_NAME, n.typed);
                            Press(d, IDOK);  // the message box takes the next step
                            stayed = StillOpen(d);
                            EXPECT_EQ(FocusId(d), IDC_ET_NAME);
                            // The name in the edit is still a refused one, so the dialog can only
                            // be left by Cancel.
                            Press(d, IDCANCEL);
                        },
                        [&](HWND box) {
                            boxes.push_back(BoxText(box));
                            Press(box, IDOK);
                        }});
            EXPECT_TRUE(stayed);
            EXPECT_EQ(boxes, std::vector<std::string>{n.told});
        }
    EXPECT_EQ(totalName(r, own), "Doubled");
    // The refusal ignores case but this search tells it apart: "Sum1" is in the report, and "sum1"
    // still has to answer 0.
    for (const auto& n : names) EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, n.typed), 0) << "no total made: " << n.typed;

    // Its own name in another case is the total's to take.
    std::vector<std::string> boxes;
    // The second step runs only if a message box comes up after all. It keeps the box's text for
    // the failure message and cancels the dialog underneath.
    RunDialogs([&] { r.send(WM_GRE_TOTAL_DIALOG, 0, static_cast<LPARAM>(own)); },
               {[&](HWND d) {
                    Type(d, IDC_ET_NAME, "DOUBLED");
                    Press(d, IDOK);
                },
                [&](HWND box) {
                    boxes.push_back(BoxText(box));
                    Press(box, IDOK);
                    // The box's owner is the dialog that raised it.
                    Press(GetWindow(box, GW_OWNER), IDCANCEL);
                }});
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(totalName(r, own), "DOUBLED");
}

// Level 0 stands for the first fetch, a group's own number for its break, and 65535 for the page
// break. The same total goes through the cases in turn, so each dialog opens on the level that the
// one before has set.
TEST(TotalDialog, TheRestartEventMapsToBreakLevels) {
    DialogReport r;
    const uint32_t region = r.add("Region");
    r.group(1, region);
    const uint32_t total = r.total("Count1");
    r.send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 65535, static_cast<LPARAM>(total));
    const struct {
        const char* choice;
        LRESULT level;
    } cases[] = {{"First Fetch", 0}, {"Region", 1}, {"Page Break", 65535}};
    for (const auto& c : cases) {
        std::string shown;
        RunDialogs([&] { r.send(WM_GRE_TOTAL_DIALOG, 0, static_cast<LPARAM>(total)); },
                   {[&](HWND d) {
                       EXPECT_EQ(TextOf(d, IDC_ET_NAME), "Count1");
                       EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_ET_RESTART)),
                                 (std::vector<std::string>{"First Fetch", "Page Break", "Region"}));
                       shown = TextOf(d, IDC_ET_RESTART);
                       Choose(d, IDC_ET_RESTART, c.choice);
                       Press(d, IDOK);
                   }});
        EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, static_cast<LPARAM>(total)), c.level) << c.choice;
        // The first case opens on the 65535 set above, so the dialog has to translate a stored
        // level back into its choice as well.
        if (c.level == 0) {
            EXPECT_EQ(shown, "Page Break");
        }
    }
}

// A total that restarts at a level whose group is gone shows no restart event; OK and
// Reset keep its level until the user chooses one.
TEST(TotalDialog, ALevelWithoutItsGroupIsKeptUntilAnotherIsChosen) {
    DialogReport r;
    r.group(1, r.add("Region"));
    const uint32_t total = r.total("Count1");
    // Only level 1 has a group, so level 3 matches none of the choices on offer.
    r.send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 3, static_cast<LPARAM>(total));
    r.send(WM_GRE_SET_MODIFIED, 0);
    // Opens the dialog, checks that no event is selected before and after Reset, and presses OK;
    // with null the user chooses nothing.
    const auto edit = [&](const char* choice) {
        RunDialogs([&] { r.send(WM_GRE_TOTAL_DIALOG, 0, static_cast<LPARAM>(total)); }, {[&](HWND d) {
                       EXPECT_EQ(Selection(d, IDC_ET_RESTART), -1);
                       Press(d, IDC_RESET);
                       EXPECT_EQ(Selection(d, IDC_ET_RESTART), -1);
                       if (choice) Choose(d, IDC_ET_RESTART, choice);
                       Press(d, IDOK);
                   }});
    };
    edit(nullptr);
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, static_cast<LPARAM>(total)), 3);
    // OK with no event selected must not write a level: the 3 stays and the report is not marked
    // as modified.
    EXPECT_FALSE(r.ctx()->modified);
    edit("First Fetch");
    EXPECT_EQ(r.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, static_cast<LPARAM>(total)), 0);
}

// The list shows the totals in the engine's order, so that the entry selected after a
// deletion is the total that followed the deleted one there.
TEST(TotalsDialog, TheListKeepsTheEnginesOrderAndDeletingSelectsTheNextTotal) {
    DialogReport r;
    // Neither sorted upwards nor downwards, so a list that sorts its entries would fail.
    for (const char* name : {"Zeta", "Alpha", "Mid"}) r.total(name);
    std::vector<std::vector<std::string>> shown;
    int selected = -1;
    RunDialogs([&] { r.send(WM_GRE_TOTALS_DIALOG); }, {[&](HWND d) {
                                                           shown.push_back(BoxEntries(GetDlgItem(d, IDC_TL_LIST)));
                                                           ChooseIndex(d, IDC_TL_LIST, 1);
                                                           Press(d, IDC_TL_DELETE);  // Alpha, after yes
                                                           shown.push_back(BoxEntries(GetDlgItem(d, IDC_TL_LIST)));
                                                           // Alpha stood at index 1; once it is gone Mid has
                                                           // moved up to that index, which stays selected.
                                                           selected = Selection(d, IDC_TL_LIST);
                                                           Press(d, IDOK);
                                                       },
                                                       [](HWND box) { Press(box, IDYES); }});
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"Zeta", "Alpha", "Mid"}, {"Zeta", "Mid"}}));
    EXPECT_EQ(selected, 1);  // Mid
}

// One long step works the list while the steps after it answer what it opens, in the order in
// which it opens them: four questions with yes, no, yes, yes, then Define Total for New and again
// for Modify. With the list itself that makes the seven steps expected at the end. Adding or
// removing a press shifts all the later answers, so both halves have to be changed together.
TEST(TotalsDialog, DeletingMovesTheSelectionAndAnEmptyListDisablesModifyAndDelete) {
    DialogReport r;
    r.total("Alpha");
    r.total("Beta");
    r.total("Gamma");
    std::vector<DialogStep> steps;
    steps.push_back([&](HWND d) {
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_TL_LIST)), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
        EXPECT_EQ(Selection(d, IDC_TL_LIST), 0);
        ChooseIndex(d, IDC_TL_LIST, 2);
        Press(d, IDC_TL_DELETE);  // asked; yes
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_TL_LIST)), (std::vector<std::string>{"Alpha", "Beta"}));
        // Gamma was the last entry, so no total follows it and the selection moves back to Beta.
        EXPECT_EQ(Selection(d, IDC_TL_LIST), 1);
        Press(d, IDC_TL_DELETE);  // asked; no
        // Answered with no, the question must leave both totals in place.
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_TL_LIST)).size(), 2u);
        Press(d, IDC_TL_DELETE);  // yes
        ChooseIndex(d, IDC_TL_LIST, 0);
        Press(d, IDC_TL_DELETE);  // yes
        EXPECT_TRUE(BoxEntries(GetDlgItem(d, IDC_TL_LIST)).empty());
        EXPECT_FALSE(Enabled(d, IDC_TL_MODIFY));
        EXPECT_FALSE(Enabled(d, IDC_TL_DELETE));
        EXPECT_TRUE(Enabled(d, IDC_TL_NEW));
        Press(d, IDC_TL_NEW);  // Define Total over the list
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_TL_LIST)), std::vector<std::string>{"Fresh"});
        EXPECT_EQ(Selection(d, IDC_TL_LIST), 0);
        Press(d, IDC_TL_MODIFY);
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_TL_LIST)), std::vector<std::string>{"Renamed"});
        EXPECT_EQ(Selection(d, IDC_TL_LIST), 0);
        Press(d, IDOK);
    });
    std::vector<std::string> questions;
    const auto answer = [&](int button) {
        // The button is captured by value because the step runs long after this function has
        // returned; the questions are shared by reference.
        return [&, button](HWND box) {
            questions.push_back(BoxText(box));
            Press(box, button);
        };
    };
    steps.push_back(answer(IDYES));
    steps.push_back(answer(IDNO));
    steps.push_back(answer(IDYES));
    steps.push_back(answer(IDYES));
    steps.push_back([](HWND d) {
        Type(d, IDC_ET_NAME, "Fresh");
        Press(d, IDOK);
    });
    steps.push_back([](HWND d) {
        EXPECT_EQ(TextOf(d, IDC_ET_NAME), "Fresh");
        Type(d, IDC_ET_NAME, "Renamed");
        Press(d, IDOK);
    });
    LRESULT result = -1;
    EXPECT_EQ(RunDialogs([&] { result = r.send(WM_GRE_TOTALS_DIALOG); }, steps), 7);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(questions, std::vector<std::string>(4, "Delete Input Total?"));
    EXPECT_NE(r.send(WM_GRE_FIND_TOTAL, 0, "Renamed"), 0);
    EXPECT_EQ(r.send(WM_GRE_FIND_TOTAL, 0, "Alpha"), 0);
}

// Any engine dialog that runs out of memory tells it and goes on: here the list of
// totals, turning the chosen name into its total.
TEST(TotalsDialog, RunningOutOfMemoryIsToldAndTheListGoesOn) {
    DialogReport r;
    r.total("QuarterlyRevenueTotal");  // too long to be kept without an allocation
    std::vector<std::string> texts;
    const int ran = RunDialogs([&] { r.send(WM_GRE_TOTALS_DIALOG); },
                               {[&](HWND d) {
                                    {
                                        // Limited to this block, so that the second press below
                                        // finds memory again and opens Define Total.
                                        FailingAllocation failing(Parvane());
                                        // Checked before the press: if nothing were set to fail,
                                        // Define Total would open and take the step meant for the
                                        // message box. The assertion leaves only this step, and
                                        // the fixture then cancels the open list.
                                        ASSERT_TRUE(failing.armed());
                                        Press(d, IDC_TL_MODIFY);
                                        // Shows that an allocation really failed; without it the
                                        // test could pass on a path that never asked for memory.
                                        EXPECT_TRUE(failing.struck());
                                    }
                                    EXPECT_TRUE(StillOpen(d));
                                    Press(d, IDC_TL_MODIFY);  // Define Total this time
                                    Press(d, IDOK);
                                },
                                [&](HWND box) {
                                    texts.push_back(BoxText(box));
                                    Press(box, IDOK);
                                },
                                [&](HWND total) {
                                    texts.push_back(TextOf(total, IDC_ET_NAME));
                                    Press(total, IDCANCEL);
                                }});
    EXPECT_EQ(ran, 3);
    // The texts are indexed below, so a wrong number of them has to stop the test here.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("inability to allocate memory"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1], "QuarterlyRevenueTotal");
}

// Format Break Groups ----------------------------------------------------------------------

struct GroupsReport : DialogReport {
    // In the order of the letters: index 0 is "A" and index 9 is "J", two more than the eight
    // levels can take.
    uint32_t inputs[10] = {};
    GroupsReport() {
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
        for (int i = 0; i < 10; ++i) inputs[i] = add(names[i]);
    }
    // The break input of each level, level 1 first.
    std::vector<std::string> levels() const {
        // Goes through the levels in order and leaves out those without a column block, so the
        // result tells the order of the groups but not a gap between their levels.
        std::vector<std::string> out;
        for (int level = 1; level <= 8; ++level)
            if (const uint32_t group = ctx()->blocks[level][GRE_GROUP_COLUMN])
                out.push_back(inputInfo(groupInfo(group).breakInput).name);
        return out;
    }
    LRESULT open(DialogStep step) {
        LRESULT result = -1;
        RunDialogs([&] { result = send(WM_GRE_GROUPS_DIALOG); }, {std::move(step)});
        return result;
    }
};

// The dialog edits a list of its own, and only OK carries the result into the report. Removing
// index 1 from A, B, C leaves A, C with C selected; moving it up gives C, A; adding E gives C, A,
// E.
TEST(GroupsDialog, OKTurnsTheWorkingListIntoDeletionsCreationsAndLevelMoves) {
    GroupsReport r;
    r.group(1, r.inputs[0]);
    r.group(2, r.inputs[1]);
    const uint32_t c = r.group(3, r.inputs[2]);
    EXPECT_EQ(r.open([](HWND d) {
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_FALSE(Enabled(d, IDC_GR_BORDERS));
        ChooseIndex(d, IDC_GR_GROUPS, 1);
        Press(d, IDC_GR_REMOVE);  // B
        // The index stays while the entry under it changes, so the selection is now on C and the
        // next press moves that one.
        EXPECT_EQ(Selection(d, IDC_GR_GROUPS), 1);
        Press(d, IDC_GR_UP);  // C above A
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)), (std::vector<std::string>{"C", "A"}));
        EXPECT_EQ(Selection(d, IDC_GR_GROUPS), 0);
        EXPECT_FALSE(Enabled(d, IDC_GR_UP));
        EXPECT_TRUE(Enabled(d, IDC_GR_DOWN));
        Choose(d, IDC_GR_INPUTS, "E");
        Press(d, IDC_GR_ADD);
        Press(d, IDOK);
    }), 1);
    EXPECT_EQ(r.levels(), (std::vector<std::string>{"C", "A", "E"}));
    // Compares the id and not just the input's name: a group that was deleted and created again
    // would show the same name but lose its contents.
    EXPECT_EQ(r.ctx()->blocks[1][GRE_GROUP_COLUMN], c);  // moved, not made again
}

TEST(GroupsDialog, AnInputIsAddedOnceAtMostEightAndARemovedGroupAddedAgainIsMadeAnew) {
    GroupsReport r;
    const uint32_t a = r.group(1, r.inputs[0]);
    EXPECT_EQ(r.open([](HWND d) {
        ChooseIndex(d, IDC_GR_GROUPS, 0);
        DoubleClick(d, IDC_GR_GROUPS);  // A removed
        // A was the only group, and a list left empty is disabled.
        EXPECT_FALSE(Enabled(d, IDC_GR_GROUPS));
        Choose(d, IDC_GR_INPUTS, "A");
        DoubleClick(d, IDC_GR_INPUTS);
        DoubleClick(d, IDC_GR_INPUTS);  // already there
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)), std::vector<std::string>{"A"});
        // With A already in the list these seven make eight, which is the limit.
        for (const char* name : {"B", "C", "D", "E", "F", "G", "H"}) {
            Choose(d, IDC_GR_INPUTS, name);
            Press(d, IDC_GR_ADD);
        }
        EXPECT_FALSE(Enabled(d, IDC_GR_ADD));
        Choose(d, IDC_GR_INPUTS, "I");
        // A double-click does not go through the disabled Add button, so the limit has to hold on
        // this way as well.
        DoubleClick(d, IDC_GR_INPUTS);
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)).size(), 8u);
        Press(d, IDOK);
    }), 1);
    EXPECT_EQ(r.levels(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "H"}));
    // A was removed and added again before OK, and that counts as a new group: its id differs
    // although its input is the same.
    EXPECT_NE(r.ctx()->blocks[1][GRE_GROUP_COLUMN], a);
}

// Running out of memory while a group is added is told and adds nothing; the dialog
// goes on, and the group is added when memory is there again.
TEST(GroupsDialog, RunningOutOfMemoryWhileAddingIsToldAndAddsNothing) {
    DialogReport r;
    const uint32_t input = r.add("DeliveryRegionName");  // too long to be kept without an allocation
    std::vector<std::string> boxes;
    LRESULT result = -1;
    RunDialogs([&] { result = r.send(WM_GRE_GROUPS_DIALOG); },
               {[&](HWND d) {
                    Choose(d, IDC_GR_INPUTS, "DeliveryRegionName");
                    {
                        // Ends with this block, so the second press on Add, after the checks
                        // below, can succeed.
                        FailingAllocation failing(Parvane());
                        ASSERT_TRUE(failing.armed());
                        Press(d, IDC_GR_ADD);
                        EXPECT_TRUE(failing.struck());
                    }
                    // The failed press must leave nothing behind: no entry in the list, and no
                    // button enabled as if there were one.
                    EXPECT_TRUE(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)).empty());
                    EXPECT_FALSE(Enabled(d, IDC_GR_REMOVE_ALL));
                    Press(d, IDC_GR_ADD);
                    EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)), std::vector<std::string>{"DeliveryRegionName"});
                    Press(d, IDOK);
                },
                [&](HWND box) {
                    boxes.push_back(BoxText(box));
                    Press(box, IDOK);
                }});
    EXPECT_EQ(result, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("inability to allocate memory"), std::string::npos) << boxes[0];
    // The list showing the name is not enough; the group that OK created has to break on this very
    // input.
    EXPECT_EQ(r.groupInfo(r.ctx()->blocks[1][GRE_GROUP_COLUMN]).breakInput, input);
}

TEST(GroupsDialog, CancelAfterEditsAndResetLeaveTheReportAsItWas) {
    GroupsReport r;
    r.group(1, r.inputs[0]);
    r.group(2, r.inputs[1]);
    // Making the groups marked the report as modified, so the flag is cleared before the dialog is
    // tried.
    r.send(WM_GRE_SET_MODIFIED, 0);
    EXPECT_EQ(r.open([](HWND d) {
        Press(d, IDC_GR_REMOVE_ALL);
        EXPECT_FALSE(Enabled(d, IDC_GR_REMOVE_ALL));
        Press(d, IDC_RESET);
        EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_GR_GROUPS)), (std::vector<std::string>{"A", "B"}));
        // Cancel is pressed with an emptied working list, so OK in its place would have deleted
        // both groups.
        Press(d, IDC_GR_REMOVE_ALL);
        Press(d, IDCANCEL);
    }), 0);
    EXPECT_EQ(r.levels(), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(r.ctx()->modified);
    // OK without a change only sets the levels the groups already have.
    EXPECT_EQ(r.open([](HWND d) { Press(d, IDOK); }), 1);
    EXPECT_EQ(r.levels(), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
