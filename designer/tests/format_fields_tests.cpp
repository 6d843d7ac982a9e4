// Format Fields over fields of the sample report, driven as a user would: the faces it
// offers and writes, the tab stops of fields whose stops differ, the position of a
// field placed after its predecessor, half points, and a selection without an item of
// the dialog's sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "plxribbon.h"
#include "report_items.h"

using dsntest::FieldInfo;
using dsntest::SampleDesign;
using dsntest::Stop;

namespace {

enum : int {
    kFace = 1508,
    kPoints = 1509,
    kPosition = 1513,
    kTabs = 1517,
    kTabList = 304,
    kTabPosition = 302,
    kTabWidth = 303,
    kTabNew = 307,
};

int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM faces) {
    if (font->lfFaceName[0] != '@') reinterpret_cast<std::set<std::string>*>(faces)->insert(font->lfFaceName);
    return 1;
}

// The faces the screen has.
std::set<std::string> ScreenFaces() {
    std::set<std::string> faces;
    HDC dc = GetDC(nullptr);
    LOGFONTA all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(dc, &all, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(nullptr, dc);
    return faces;
}

void SetFace(HWND engine, uint32_t field, const std::string& face, int32_t height = 0) {
    LOGFONTA font = FieldInfo(engine, field).font;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
    if (height) font.lfHeight = height;
    GreObjectBlock ob = {};
    ob.object = field;
    ob.pointer = &font;
    SendMessageA(engine, WM_GRE_FIELD_SET_FONT, 0, reinterpret_cast<LPARAM>(&ob));
}

std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> out;
    const auto n = SendDlgItemMessageA(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char text[LF_FACESIZE + 8] = {};
        SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

// A detail line of its own with fields a and b, b placed after a.
struct TwoFields {
    SampleDesign d;
    uint32_t line = 0, a = 0, b = 0;
    TwoFields() {
        line = d.NewLine(d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0);
        a = d.NewField(line, 0, 1000, 800);
        b = d.NewField(line, a, 3000, 800);
        dsntest::Pump();
    }
    LRESULT Format(UINT message, std::vector<DialogStep> steps) {
        LRESULT result = -1;
        RunDialogs([&] { result = SendMessageA(d.design, message, 0, 0); }, std::move(steps));
        return result;
    }
};

// Every face the box lists is a face of the screen, whole; the field's own face is the
// one shown, and a face chosen is written whole.
TEST(FormatFieldsFaces, ListedShownAndWrittenWhole) {
    ASSERT_NE(dsntest::Library(), nullptr);
    TwoFields t;
    const std::set<std::string> faces = ScreenFaces();
    ASSERT_GE(faces.size(), 2u);
    const std::string own = faces.count("Courier New") ? "Courier New" : *faces.begin();
    const std::string other = faces.count("Times New Roman") ? "Times New Roman" : *faces.rbegin();
    ASSERT_NE(own, other);
    SetFace(t.d.engine, t.a, own);
    t.d.Select({t.a});

    std::vector<std::string> listed;
    std::string shown;
    EXPECT_EQ(t.Format(WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                  listed = Entries(dialog, kFace);
                  const int at = Selection(dialog, kFace);
                  if (at >= 0 && at < static_cast<int>(listed.size())) shown = listed[static_cast<size_t>(at)];
                  Choose(dialog, kFace, other);
                  Press(dialog, IDOK);
              }}),
              1);
    ASSERT_FALSE(listed.empty());
    for (const std::string& face : listed) EXPECT_TRUE(faces.count(face)) << face;
    EXPECT_EQ(shown, own);
    EXPECT_STREQ(FieldInfo(t.d.engine, t.a).font.lfFaceName, other.c_str());
}

// Two fields whose stops differ: the Tabs dialog offers the stops they share; Cancel
// there, or OK without a change, leaves each field its own stops; a stop added goes to
// both, each keeping the stops of its own.
TEST(FormatFieldsTabs, OnlyAChangedListIsWritten) {
    ASSERT_NE(dsntest::Library(), nullptr);
    TwoFields t;
    const std::vector<Stop> ownA = {{0, 200}, {1000, 300}}, ownB = {{100, 700}, {1000, 300}};
    t.d.SetStops(t.a, {{0, 200}, {1000, 300}});
    t.d.SetStops(t.b, {{100, 700}, {1000, 300}});
    t.d.Select({t.a, t.b});

    for (int tabsButton : {IDCANCEL, IDOK}) {
        LRESULT offered = -1;
        EXPECT_EQ(t.Format(WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                                                     Press(dialog, kTabs);
                                                     Press(dialog, IDOK);
                                                 },
                                                 [&](HWND tabs) {
                                                     offered = SendDlgItemMessageA(tabs, kTabList, LB_GETCOUNT, 0, 0);
                                                     Press(tabs, tabsButton);
                                                 }}),
                  0)
            << tabsButton;
        EXPECT_EQ(offered, 1) << "the one shared stop";
        EXPECT_EQ(t.d.StopsOf(t.a), ownA) << tabsButton;
        EXPECT_EQ(t.d.StopsOf(t.b), ownB) << tabsButton;
    }

    EXPECT_EQ(t.Format(WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                                                 Press(dialog, kTabs);
                                                 Press(dialog, IDOK);
                                             },
                                             [&](HWND tabs) {
                                                 Type(tabs, kTabPosition, "0.3");
                                                 Type(tabs, kTabWidth, "0.2");
                                                 Press(tabs, kTabNew);
                                                 Press(tabs, IDOK);
                                             }}),
              1);
    EXPECT_EQ(t.d.StopsOf(t.a), (std::vector<Stop>{{0, 200}, {300, 200}, {1000, 300}}));
    EXPECT_EQ(t.d.StopsOf(t.b), (std::vector<Stop>{{100, 700}, {300, 200}, {1000, 300}}));
}

// A field placed after its predecessor shows "Linked" as its position and keeps its
// place when only its size changes; sizes are shown and taken in half points.
TEST(FormatFieldsShown, LinkedPositionAndHalfPoints) {
    ASSERT_NE(dsntest::Library(), nullptr);
    TwoFields t;
    const uint32_t linked = t.d.NewField(t.line, t.b, GRE_AUTOMATIC, 800);
    ASSERT_NE(linked, 0u);
    ASSERT_EQ(FieldInfo(t.d.engine, linked).left, GRE_AUTOMATIC);
    SetFace(t.d.engine, linked, FieldInfo(t.d.engine, linked).font.lfFaceName, 1050);
    t.d.Select({linked});

    std::string position, points, message;
    bool stayed = false;
    EXPECT_EQ(t.Format(WM_DSN_FORMATFIELDS, {[&](HWND dialog) {
                                                 position = TextOf(dialog, kPosition);
                                                 points = TextOf(dialog, kPoints);
                                                 Type(dialog, kPoints, "12.3");
                                                 Press(dialog, IDOK);
                                                 stayed = StillOpen(dialog);
                                                 Type(dialog, kPoints, "12.5");
                                                 Press(dialog, IDOK);
                                             },
                                             [&](HWND box) {
                                                 message = BoxText(box);
                                                 Press(box, IDOK);
                                             }}),
              1);
    EXPECT_EQ(position, "Linked");
    EXPECT_EQ(points, "10.5");
    EXPECT_TRUE(stayed) << "12.3 is no half point";
    EXPECT_EQ(message, "Point size must be between 1.0 and 327.5.");
    const GreFieldInfo info = FieldInfo(t.d.engine, linked);
    EXPECT_EQ(info.font.lfHeight, 1250);
    EXPECT_EQ(info.left, GRE_AUTOMATIC);
    // The ribbon shows what was written, in the form of its size list.
    EXPECT_EQ(dsntest::TextOf(GetDlgItem(t.d.design, RIB_SIZE)), "12.50");
}

// Without an item of its sort selected neither dialog opens, and nothing is written.
TEST(FormatFieldsShown, NothingOfItsSortOpensNoDialog) {
    ASSERT_NE(dsntest::Library(), nullptr);
    TwoFields t;
    struct Case {
        UINT message;
        uint32_t selected;
    } cases[] = {
        {WM_DSN_FORMATTEXT, t.a},                                               // a data field only
        {WM_DSN_FORMATFIELDS, t.d.Block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)},  // a block only
    };
    for (const Case& c : cases) {
        t.d.Select({c.selected});
        int opened = 0;
        EXPECT_EQ(t.Format(c.message, {[&](HWND dialog) {
                               ++opened;
                               Press(dialog, IDOK);
                           }}),
                  0);
        EXPECT_EQ(opened, 0) << c.message;
    }
}

}  // namespace
