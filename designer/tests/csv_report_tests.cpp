// A new report from a user's CSV file, made as the report designer program makes one
// (csv_columns.h: the columns read, an input each, the link, the default layout) in a
// Design window, and its first preview: its texts and its picture on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "designer_fixture.h"
#include "dib_capture.h"
#include "grectx.h"
#include "gregdi.h"
#include "grepagefill.h"
#include "grepagestore.h"
#include "grevalue.h"
#include "plxinst.h"
#include "plxprev.h"
#include "real_input.h"
#include "user_hands.h"
#include "wendrix.h"

using namespace dsntest;

namespace {

std::string g_csv;  // the file the next new report is made over

BOOL CALLBACK MakeFromCsv(HWND, HWND engine, uint32_t) {
    std::string why;
    const std::vector<csvcols::Column> columns = csvcols::ReadColumns(g_csv, csvcols::ListSeparator(), &why);
    if (!columns.empty()) csvcols::MakeReport(engine, g_csv, columns);
    return TRUE;
}

struct Shown {
    std::string text;
    int32_t width;  // as the report's device measures it in the run's font
    int32_t room;   // of the box it was laid out in
    GreTextRun run; // where and in what font (its text pointer not kept)
};

// A text's extent in a run's font, as the report's device measures it (thousandths of
// an inch); the font's ascent too when asked.
SIZE RunExtent(HFONT font, const std::string& text, int32_t* ascent = nullptr) {
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics = {};
    if (ascent && GetTextMetricsA(dc, &metrics)) *ascent = metrics.tmAscent;
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}

// The texts of the preview's current page.
std::vector<Shown> PreviewTexts(HWND engine) {
    std::vector<Shown> shown;
    GreEngineContext* ctx = GreContextOf(engine);
    const GrePageStores* stores = ctx ? GreCurrentPageStores(ctx) : nullptr;
    if (!stores) return shown;
    for (uint32_t i = 0; i < stores->textRunCount; ++i) {
        const auto* run =
            static_cast<const GreTextRun*>(GreStoreEntry(stores->textRuns, stores->textRunCount, i, GRE_TEXT_RUN_STORE));
        const std::string text(run->text, run->length);
        GreTextRun copy = *run;
        copy.text = nullptr;
        shown.push_back({text, RunExtent(run->font, text).cx, run->extentX, copy});
    }
    return shown;
}

// A date of the file as the default layout shows it.
// A day number (a fraction for the time of day) as the default date picture shows it,
// with `time` after it (" hhhh:mm:ss", say).
std::string DateText(HWND engine, const char* dayNumber, const char* time = "") {
    unsigned char cell[13] = {};
    ToolsNumFromText(cell, dayNumber);
    char picture[64] = {};
    GreDefaultDatePicture(picture, sizeof picture);
    lstrcatA(picture, time);
    char text[GRE_FORMATTED_SIZE] = {};
    GreFormatDateValue(GreContextOf(engine), cell, picture, text, sizeof text);
    return text;
}

// The left and right edge of the ink (anything not white) in a rectangle of pixels;
// {INT_MAX, INT_MIN} for none.
struct InkSpan {
    int left = INT_MAX, right = INT_MIN;  // right: one past the last inked column
    bool empty() const { return left > right; }
    int width() const { return empty() ? 0 : right - left; }
};
InkSpan InkIn(const std::vector<uint8_t>& rgb, int width, const RECT& r) {
    InkSpan span;
    const int height = static_cast<int>(rgb.size() / 3) / std::max(width, 1);
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, height); ++y)
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, width); ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * width + x);
            if (rgb[i] == 255 && rgb[i + 1] == 255 && rgb[i + 2] == 255) continue;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x + 1);
        }
    return span;
}

// The preview window as the screen shows it (its picture kept in the temporary folder),
// and the mapping of the page's recording coordinates (thousandths of an inch, y up) to
// the picture's pixels: the engine lays the page out at 1:1 in screen pixels, and the
// preview plays it at its zoom from the corner of the page's frame.
struct PageView {
    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    POINT corner = {};  // the page's corner in the picture
    int32_t zoomNum = 1, zoomDen = 1;
    int x(int32_t thousandths) const { return corner.x + across(thousandths); }
    int y(int32_t thousandths) const { return corner.y + MulDiv(GreGetScreenPixels(-thousandths, 1), zoomNum, zoomDen); }
    // A length across the page, in pixels.
    int across(int32_t thousandths) const { return MulDiv(GreGetScreenPixels(thousandths, 0), zoomNum, zoomDen); }
};

PageView ReadPageView(HWND design, const std::string& picture) {
    PageView v;
    const HWND bar = GetDlgItem(design, PREVIEW_BAR_ID);
    v.zoomNum = InstanceOf(design)->scaleNum;
    v.zoomDen = InstanceOf(design)->scaleDen;
    Capture(bar, picture, &v.rgb, &v.width, &v.height);
    int32_t frame[4] = {};
    SendMessageA(bar, WM_PVB_GETPAGERECT, 0, reinterpret_cast<LPARAM>(frame));
    // The frame is in the client area's terms, the picture the whole window's.
    RECT window;
    GetWindowRect(bar, &window);
    POINT client = {0, 0};
    ClientToScreen(bar, &client);
    v.corner = {client.x - window.left + frame[0], client.y - window.top + frame[1]};
    return v;
}

// A frame with the designer program's View and Report menus, its menu commands and menu
// updates passed on to the Design window in it (child id 77), as that program's frame
// passes them.
constexpr UINT kMenuBase = 1000;
LRESULT CALLBACK MenuFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if ((message == WM_COMMAND && lParam == 0) || message == WM_INITMENU)
        if (HWND design = GetDlgItem(window, 77)) return SendMessageA(design, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

struct MenuFrame {
    MenuFrame() {
        Library();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = MenuFrameProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "CsvReportMenuFrame";
        RegisterClassA(&wc);
        bar = CreateMenu();
        view = CreatePopupMenu();
        AppendMenuA(view, MF_STRING, kMenuBase + DSNCMD_CLOSEPREVIEW, "&Design");
        AppendMenuA(view, MF_STRING, kMenuBase + DSNCMD_PREVIEW, "Pre&view");
        report = CreatePopupMenu();
        AppendMenuA(report, MF_STRING, kMenuBase + DSNCMD_INPUTS, "&Inputs...");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(report), "&Report");
        hwnd = CreateWindowExA(0, wc.lpszClassName, "Report designer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20,
                               800, 620, nullptr, bar, wc.hInstance, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        Pump();
    }
    ~MenuFrame() {
        DestroyWindow(hwnd);
        Pump();
    }
    HWND hwnd = nullptr;
    HMENU bar = nullptr, view = nullptr, report = nullptr;
};

std::vector<std::string> InputNames(HWND engine) {
    std::vector<std::string> names;
    for (uint32_t input : ObjectsOf(engine, GRE_KIND_INPUT)) {
        GreInputInfo info = {};
        GreObjectBlock block = {};
        block.object = input;
        block.pointer = &info;
        SendMessageA(engine, WM_GRE_INPUT_GET_INFO, 0, reinterpret_cast<LPARAM>(&block));
        names.emplace_back(info.name, strnlen(info.name, sizeof info.name));
    }
    return names;
}

}  // namespace

// Amounts of 5, 7 and 9 digits before the point, negative ones, one and two decimals in
// one column, and dates with their times (shown with them): the first preview shows
// every value whole, with no "#" in place of a number, and a column's amounts with one
// number of decimals; on the screen, the first detail line's amount and date draw their
// whole text inside their fields.
TEST(CsvReport, TheFirstPreviewShowsEveryAmountAndDateWholeWithOneNumberOfDecimals) {
    const struct {
        const char* what;
        std::string csv;
        std::vector<std::string> amounts;  // as the preview shows them, the first line's first
        const char* firstDate;             // the first line's date as a day number
        const char* time;                  // the date field's picture of a time, where values carry one
    } cases[] = {
        {"wide and negative amounts",
         "region,amount,paid_on\r\nNorth,-123456789.25,2024-12-28 23:59:59\r\nSouth,-12345.67,2024-09-30\r\n"
         "East,1234567.5,2024-12-18T08:15\r\nWest,94759.52,2024-11-30\r\n",
         {"-123456789.25", "-12345.67", "1234567.50", "94759.52"},
         "45654.99998843", " hhhh:mm:ss"},
        {"decimals down a column", "region,amount,paid_on\r\nNorth,3.01,2024-01-31\r\nNorth,30.1,2024-12-28\r\nSouth,33.11,\r\n",
         {"3.01", "30.10", "33.11"},
         "45322", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_csv = TempPath("dsn-csv-report.csv");
        std::string bytes = c.csv;
        for (char& ch : bytes)
            if (ch == ',') ch = csvcols::ListSeparator();
        WriteFileText(g_csv, bytes);

        HostFrame host;
        DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
        record.linkSampleData = 1;
        record.loadHook = MakeFromCsv;
        const HWND design = CreateDesign(host.hwnd(), &record);
        ASSERT_TRUE(design);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        Pump();
        const std::vector<Shown> shown = PreviewTexts(EngineOf(design));
        std::string all;
        for (const Shown& s : shown) all += "[" + s.text + "] ";
        for (const Shown& s : shown) {
            EXPECT_EQ(s.text.find('#'), std::string::npos) << all;
            EXPECT_LE(s.width, s.room) << s.text << " is cut";
        }
        for (const std::string& amount : c.amounts)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == amount; }))
                << amount << " is not among " << all;

        // The first detail line: the runs on the baseline of the topmost "North", left
        // to right the region, the amount and the date.
        const Shown* north = nullptr;
        for (const Shown& s : shown)
            if (s.text == "North" && (!north || s.run.y > north->run.y)) north = &s;
        ASSERT_TRUE(north) << all;
        std::vector<const Shown*> line;
        for (const Shown& s : shown)
            if (s.run.y == north->run.y) line.push_back(&s);
        // The box a run was laid out in, by its alignment, on the page.
        const auto boxLeft = [](const GreTextRun& r) {
            const uint16_t horizontal = r.alignment & (TA_LEFT | TA_RIGHT | TA_CENTER);
            return horizontal == TA_RIGHT ? r.x - r.extentX : horizontal == TA_CENTER ? r.x - r.extentX / 2 : r.x;
        };
        std::sort(line.begin(), line.end(), [&](const Shown* a, const Shown* b) { return boxLeft(a->run) < boxLeft(b->run); });
        ASSERT_EQ(line.size(), 3u) << all;

        const PageView view =
            ReadPageView(design, TempPath(("dsn-csv-preview-" + std::to_string(&c - cases + 1) + ".png").c_str()));
        const struct {
            const char* field;
            const Shown* shown;
            std::string value;
        } fields[] = {{"amount", line[1], c.amounts[0]}, {"date", line[2], DateText(EngineOf(design), c.firstDate, c.time)}};
        for (const auto& f : fields) {
            const GreTextRun& run = f.shown->run;
            // The field's rectangle on the screen: its box across, its row down (the
            // font's ascent above the baseline, the row's height in all).
            int32_t ascent = 0;
            const int value = view.across(RunExtent(run.font, f.value, &ascent).cx);
            const int32_t left = boxLeft(run), top = run.y + ascent;
            const RECT box = {view.x(left), view.y(top), view.x(left + run.extentX), view.y(top - run.extentY)};
            // Ink is looked for beyond the field too, short of its neighbours.
            const int beyond = std::max(2, view.across(125) / 2 - 1);
            const InkSpan ink = InkIn(view.rgb, view.width, {box.left - beyond, box.top, box.right + beyond, box.bottom});
            SCOPED_TRACE(std::string(f.field) + " " + f.value + ": field " + std::to_string(box.left) + ".." +
                         std::to_string(box.right) + ", ink " + std::to_string(ink.left) + ".." +
                         std::to_string(ink.right) + ", the value " + std::to_string(value) + " wide");
            ASSERT_FALSE(ink.empty());
            EXPECT_GE(ink.left, box.left);
            EXPECT_LE(ink.right, box.right);
            // The ink spans the value's width but for the glyphs' side bearings: a value
            // cut, or "#" in place of its digits, spans another.
            EXPECT_LE(ink.width(), value + 1);
            EXPECT_GE(ink.width(), value - 4);
        }
        DestroyWindow(design);
        DeleteFileA(g_csv.c_str());
    }
}

// The preview that a report made over a CSV file opens in: Report > Inputs..., chosen
// with the mouse, is there to choose; its dialog lists the file's columns as the
// report's inputs, in their order. A change made there (an input deleted, which the
// engine takes only while no run is open) holds: the designer left the preview for the
// design before the dialog came, and shows the design after it.
TEST(CsvReport, ReportInputsFromThePreviewListsTheColumnsAndAChangeThereHolds) {
    g_csv = TempPath("dsn-csv-inputs.csv");
    std::string bytes = "\"Customer (full name, as billed)\",amount_eur,paid_on\r\n"
                        "\"Ng, Bartholomew-Alexander the Younger\",-123456789.25,2024-12-28\r\n"
                        "Zo\xC3\xAB,0,\r\n";
    for (char& ch : bytes)
        if (ch == ',') ch = csvcols::ListSeparator();
    WriteFileText(g_csv, bytes);
    const std::vector<std::string> columns = {"Customer_full_name_as_billed", "amount_eur", "paid_on"};

    MenuFrame frame;
    DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
    record.linkSampleData = 1;
    record.loadHook = MakeFromCsv;
    for (UINT command : {DSNCMD_CLOSEPREVIEW, DSNCMD_PREVIEW, DSNCMD_INPUTS})
        record.commandIds[command] = static_cast<uint16_t>(kMenuBase + command);
    const HWND design = CreateDesign(frame.hwnd, &record, 780, 540);
    ASSERT_TRUE(design);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
    Pump();
    const HWND engine = EngineOf(design);
    ASSERT_TRUE(InstanceOf(design)->previewing);
    ASSERT_EQ(InputNames(engine), columns);
    SetForegroundWindow(frame.hwnd);
    Pump();

    bool offered = false;
    std::vector<std::string> listed;
    {
        Hands hands({{"the Report menu", ShownMenu,
                      [&](HWND menu) {
                          offered = !(GetMenuState(frame.report, 0, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
                          if (!offered) {
                              Key(VK_ESCAPE);
                              Key(VK_ESCAPE);
                              return;
                          }
                          // Inputs... is the popup's one item: its middle is the item's.
                          RECT shown;
                          GetWindowRect(menu, &shown);
                          ClickScreen(POINT{(shown.left + shown.right) / 2, (shown.top + shown.bottom) / 2});
                      }},
                     {"the Inputs dialog", DialogInFront, [&](HWND dialog) {
                          HWND list = GetDlgItem(dialog, 302);
                          const auto count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
                          for (int i = 0; i < count; ++i) {
                              char name[128] = {};
                              SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(name));
                              listed.emplace_back(name);
                          }
                          // The last input chosen, Delete, OK.
                          RECT last = {};
                          SendMessageA(list, LB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
                          ClickAt(list, POINT{(last.left + last.right) / 2, (last.top + last.bottom) / 2});
                          ClickButton(dialog, 303);
                          ClickButton(dialog, IDOK);
                      }}});
        RECT title;
        ASSERT_TRUE(GetMenuItemRect(frame.hwnd, frame.bar, 1, &title));
        ClickScreen(POINT{(title.left + title.right) / 2, (title.top + title.bottom) / 2});
        hands.Finish();
        EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
    }
    Pump();
    EXPECT_TRUE(offered) << "Report > Inputs... is greyed in the preview";
    EXPECT_EQ(listed, columns);
    EXPECT_EQ(InputNames(engine), std::vector<std::string>(columns.begin(), columns.end() - 1));
    EXPECT_FALSE(InstanceOf(design)->previewing);
    EXPECT_TRUE(IsWindowVisible(InstanceOf(design)->canvas));
    DestroyWindow(design);
    DeleteFileA(g_csv.c_str());
}

namespace {

// A report over the file of a text and a number input, as the program makes one.
BOOL CALLBACK MakeNameAmount(HWND, HWND engine, uint32_t) {
    csvcols::MakeReport(engine, g_csv, {{"name", GRE_TYPE_STRING}, {"amount", GRE_TYPE_NUMBER}});
    return TRUE;
}
// The same, with a note of the program's on the file.
BOOL CALLBACK MakeNameAmountWithNote(HWND design, HWND engine, uint32_t report) {
    MakeNameAmount(design, engine, report);
    SendMessageA(design, WM_DSN_SETDATANOTE, 0, reinterpret_cast<LPARAM>("A note of the program on the file."));
    return TRUE;
}

}  // namespace

// What a preview's run tells of the rows past those the program looked at when it made
// the report reaches the user: a value that does not read, a control byte, a character
// the code page lacks, a quote never closed, a line too long that ends the data. Each
// comes once, in one box, whichever page read it; a count of the same fault comes once
// more when the rows end; the program's own note on the file comes in the box of the
// first page.
TEST(CsvReport, WhatTheRunToldOfTheRowsComesInOneBox) {
    auto rows = [](int count, const std::string& line) {
        std::string text;
        for (int i = 0; i < count; ++i) text += line;
        return text;
    };
    const std::string head = "name,amount\r\n" + rows(60, "Item,1.5\r\n");
    const struct {
        const char* what;
        std::string csv;
        std::vector<std::vector<std::string>> boxes;  // parts of each box's text, in order
        bool note = false;
    } cases[] = {
        {"a number that does not read past row 50", head + "Item,n/a\r\n" + rows(60, "Item,2\r\n"),
         {{"amount: 1 value is no number and is left out of the totals (row 61 (line 62) \"n/a\")."}}},
        {"a control byte past row 50", head + "It\x07" "em,2\r\n",
         {{"name: 1 value holds control characters and is left empty (row 61 (line 62) \"It?em\")."}}},
        {"a character the code page lacks past row 50", head + "Party \xF0\x9F\x8E\x89,2\r\n",
         {{"name: 1 value holds characters that the report's character set cannot show, read as \"?\" (row 61 (line 62) \"Party ?\")."}}},
        {"a quote never closed past row 50", head + "\"Beta,20\r\nGamma,3\r\n",
         {{"Line 62: a quote is never closed"}}},
        {"a line longer than a record may be", "name,amount\r\n" + rows(8, "Item,1.5\r\n") + "Long," +
                                                    std::string(size_t{17} << 20, 'x') + "\r\nItem,2\r\n",
         {{"The data ended early at row 9: the data file could not be read on"}}},
        {"the same fault on every row, counted once the rows end", "name,amount\r\n" + rows(120, "Item,n/a\r\n"),
         {{"values so far are no numbers"}, {"amount: 120 values are no numbers"}}},
        {"the program's note with what the first page's run told", "name,amount\r\nItem,n/a\r\n" + rows(60, "Item,1.5\r\n"),
         {{"A note of the program on the file.", "amount: 1 value is no number and is left out of the totals (row 1 (line 2) \"n/a\")"}},
         true},
        {"the program's note alone", head, {{"A note of the program on the file."}}, true},
        {"a clean file", head, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_csv = TempPath("dsn-csv-told.csv");
        WriteFileText(g_csv, c.csv);
        HostFrame host;
        DesignCreateRecord record = Record(nullptr, DSN_CREATE_NEW);
        record.linkSampleData = 1;
        record.loadHook = c.note ? MakeNameAmountWithNote : MakeNameAmount;
        const HWND design = CreateDesign(host.hwnd(), &record);
        ASSERT_TRUE(design);
        std::vector<SeenDialog> seen, more;
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0, {{Press, IDOK}}, &seen);
        SendAnswered(design, WM_DSN_COMMAND, DSNCMD_LASTPAGE, 0, {{Press, IDOK}}, &more);
        seen.insert(seen.end(), more.begin(), more.end());
        std::vector<SeenDialog> boxes;
        for (const SeenDialog& s : seen)
            if (s.caption == "Report Data") boxes.push_back(s);
        ASSERT_EQ(boxes.size(), c.boxes.size()) << (boxes.empty() ? "" : boxes[0].text);
        for (size_t i = 0; i < boxes.size(); ++i)
            for (const std::string& part : c.boxes[i]) EXPECT_NE(boxes[i].text.find(part), std::string::npos) << boxes[i].text;
        DestroyWindow(design);
        DeleteFileA(g_csv.c_str());
    }
}
