// Every text of the sheets' pages shows whole under the session's fonts: each label,
// check box, radio button, push button and group box gives its text the room it needs
// (its extent, as the control draws it, lies within the control), and no two texts lie
// on each other. Walked over every page template as written and over the running
// sheets, whose pages set texts of their own (axis names by kind of chart, the
// markers' item, the report chart's examples).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cgraph.h"
#include "designpage.h"
#include "propsheet.h"
#include "report_sheet_host.h"
#include "reportids.h"
#include "sheet_fixture.h"
#include "sheetids.h"

namespace {

// Room a check box or radio button leaves its text: the box and the gap after it.
constexpr int kBoxAndGap = 13 + 4;

std::string textOf(HWND control) {
    char text[512] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

std::string className(HWND control) {
    char name[64] = {};
    GetClassNameA(control, name, sizeof name);
    return name;
}

// The rectangle a control draws its text in (client co-ordinates) and how it breaks
// lines; false for controls that draw no text of the template's kind.
bool textRoom(HWND control, RECT& room, UINT& flags, bool& groupBox) {
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    GetClientRect(control, &room);
    groupBox = false;
    const std::string cls = className(control);
    if (lstrcmpiA(cls.c_str(), "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
            return false;
        flags = type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP ? DT_SINGLELINE : DT_WORDBREAK;
        if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
        return true;
    }
    if (lstrcmpiA(cls.c_str(), "Button") != 0) return false;
    flags = style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE;
    switch (style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: InflateRect(&room, -3, -2); return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE: room.left += kBoxAndGap; return true;
    case BS_GROUPBOX:
        InflateRect(&room, -8, 0);
        groupBox = true;
        return true;
    default: return false;  // owner-drawn texts are measured by their own code
    }
}

struct Shown {
    HWND control;
    std::string text;
    RECT at;  // in the page's client co-ordinates
};

// The misfits of one page: texts wider or taller than their room, texts on each other.
std::vector<std::string> Misfits(HWND page, const std::string& where) {
    std::vector<std::string> misfits;
    std::vector<Shown> texts;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT room;
        UINT flags = 0;
        bool groupBox = false;
        const std::string text = textOf(c);
        if (text.empty() || !textRoom(c, room, flags, groupBox)) continue;
        HDC dc = GetDC(c);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(c, WM_GETFONT, 0, 0)));
        RECT needs = {0, 0, room.right - room.left, 0};
        DrawTextA(dc, text.c_str(), -1, &needs, flags | DT_CALCRECT | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(c, dc);
        const int wide = needs.right - needs.left, high = needs.bottom - needs.top;
        const int roomWide = room.right - room.left, roomHigh = room.bottom - room.top;
        if (wide > roomWide || (!groupBox && high > roomHigh))
            misfits.push_back(where + ": \"" + text + "\" (" + std::to_string(GetDlgCtrlID(c)) + ") needs " +
                              std::to_string(wide) + "x" + std::to_string(high) + ", has " + std::to_string(roomWide) +
                              "x" + std::to_string(roomHigh));
        if (groupBox) continue;
        RECT at;
        GetWindowRect(c, &at);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&at), 2);
        for (const Shown& other : texts) {
            RECT both;
            // (Two texts in one place take turns: only one of them is ever shown.)
            if (IntersectRect(&both, &at, &other.at) && !EqualRect(&at, &other.at))
                misfits.push_back(where + ": \"" + text + "\" lies on \"" + other.text + "\"");
        }
        texts.push_back({c, text, at});
    }
    return misfits;
}

// Every page of the running sheet in turn.
std::vector<std::string> SheetMisfits(CGraphPropertySheet& sheet, const std::string& where) {
    std::vector<std::string> misfits;
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        sheet.TabControl().SetCurSel(i);
        const std::vector<std::string> page = Misfits(ActivePage(sheet), where + " / " + sheet.GetPage(i)->Caption());
        misfits.insert(misfits.end(), page.begin(), page.end());
    }
    return misfits;
}

INT_PTR CALLBACK plainDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

BOOL CALLBACK eachTemplate(HMODULE module, LPCSTR, LPSTR name, LONG_PTR param) {
    auto& ids = *reinterpret_cast<std::vector<UINT>*>(param);
    if (IS_INTRESOURCE(name)) ids.push_back(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    (void)module;
    return TRUE;
}

// The pages' templates as written, each made as a plain dialog.
std::vector<std::string> TemplateMisfits(HWND owner, int& made) {
    std::vector<UINT> ids;
    HMODULE module = GetModuleHandleA(nullptr);
    EnumResourceNamesA(module, MAKEINTRESOURCEA(5) /* dialog */, eachTemplate, reinterpret_cast<LONG_PTR>(&ids));
    std::vector<std::string> misfits;
    for (UINT id : ids) {
        HWND page = CreateDialogParamA(module, MAKEINTRESOURCEA(id), owner, plainDialog, 0);
        if (!page) {
            misfits.push_back("template " + std::to_string(id) + " could not be made");
            continue;
        }
        ++made;
        const std::vector<std::string> found = Misfits(page, "template " + std::to_string(id));
        misfits.insert(misfits.end(), found.begin(), found.end());
        DestroyWindow(page);
    }
    return misfits;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(TextFit, EveryPageShowsItsTextsWhole) {
    struct Chart {
        const char* what;
        int16_t type, style;
    } charts[] = {
        {"3-D bars", 4, 0},
        {"horizontal bars", 3, 2},  // the axis radios read Y Primary, X, Top, Bottom
        {"polar", 10, 0},           // Angular and Radial
        {"pie", 1, 0},              // the markers name a point
    };
    std::vector<std::string> misfits;
    {
        ChartHost host;
        int made = 0;
        misfits = TemplateMisfits(host.window, made);
        EXPECT_GE(made, 30) << "the sheets' templates";
    }
    for (const Chart& c : charts) {
        ChartHost host;
        CGraph& g = *host.chart;
        g.GraphType = c.type;
        g.GraphStyle = c.style;
        g.m_live = 0;
        const bool opened = RunOpenedSheet([&] { g.SetPropertyPages(2); }, {[&] {
                                               const std::vector<std::string> found = SheetMisfits(OpenedSheet(), c.what);
                                               misfits.insert(misfits.end(), found.begin(), found.end());
                                           }});
        EXPECT_TRUE(opened) << c.what;
    }
    {
        // The report chart's sheet, with each worked example shown on its sample page.
        CGGraphDefinition definition;
        definition.SetName("[Report]");
        ReportSheetHost host(definition);
        EXPECT_TRUE(host.Open(14, {[&] {
            CGraphPropertySheet& sheet = OpenedSheet();
            const int samples = sheet.GetActiveIndex();
            std::vector<std::string> found = SheetMisfits(sheet, "report chart");
            misfits.insert(misfits.end(), found.begin(), found.end());
            sheet.TabControl().SetCurSel(samples);
            for (int s = 0; s < 7; ++s) {
                Select(ActiveReportPage(), IDC_RG_SAMPLE_LIST, s);
                found = Misfits(ActiveReportPage(), "report chart example " + std::to_string(s));
                misfits.insert(misfits.end(), found.begin(), found.end());
            }
        }}));
    }
    EXPECT_TRUE(misfits.empty()) << Joined(misfits);
}
