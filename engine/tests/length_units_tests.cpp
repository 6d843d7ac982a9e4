// Lengths in the engine's dialogs, in the units the engine was given (WM_GRE_SET_METRIC):
// each dialog that takes a length shows it in inches or, metric, in centimetres as the
// designer's "Centimeters" and its ruler count them, and takes a length typed in the
// same unit; what it stores stays thousandths of an inch. Typed with the real keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "dialog_fixture.h"
#include "gredlgids.h"
#include "real_input.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

struct LengthReport : Report {
    LengthReport() {
        send(WM_GRE_REPORT_NEW_LAYOUT);
        // Letter, as the printer gives it, for Page Setup.
        ctx()->paperCode = 1;
    }
    uint32_t detail() const { return block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL); }
    LRESULT open(UINT message, LPARAM object, DialogStep step) const {
        LRESULT result = -1;
        RunDialogs([&] { result = send(message, 0, object); }, {std::move(step)});
        return result;
    }
};

// A length as each unit shows it.
struct Shown {
    int32_t thousandths;
    const char *inches, *centimetres;
};

// One place that takes a length: the dialog, its control, the object made with the
// length shown first, and the length stored.
struct Place {
    const char* dialog;
    int id;
    Shown first;
    std::function<LPARAM(LengthReport&)> make;
    UINT open;
    std::function<int32_t(LengthReport&, LPARAM)> stored;
};

GreTabSettings* OneStop(int16_t position) {
    auto* block = static_cast<GreTabSettings*>(ToolsMemAlloc(4 + sizeof(GreTabEntry)));
    block->count = 1;
    block->repeat = 0;
    block->entries[0] = GreTabEntry{position, 250, 0, 0, 0};
    return block;
}

TEST(LengthUnits, EachEngineDialogShowsAndTakesItsUnit) {
    ChartStandIn chart;
    const Place places[] = {
        {"Page Setup, left margin", IDC_PS_LEFT, {1250, "1.250", "3.175"}, [](LengthReport&) { return LPARAM(0); },
         WM_GRE_PAGE_SETUP_DIALOG, [](LengthReport& r, LPARAM) { return r.pageInfo().left; }},
        {"Format Line, minimum height", IDC_EL_MIN_HEIGHT, {500, "0.500", "1.270"},
         [](LengthReport& r) {
             const uint32_t line = r.line(r.detail());
             r.send(WM_GRE_SET_MINIMUM_HEIGHT, 500, static_cast<LPARAM>(line));
             return static_cast<LPARAM>(line);
         },
         WM_GRE_LINE_DIALOG,
         [](LengthReport& r, LPARAM line) { return static_cast<int32_t>(r.send(WM_GRE_GET_MINIMUM_HEIGHT, 0, line)); }},
        {"Format Box, left", IDC_BX_LEFT, {100, "0.100", "0.254"},
         [](LengthReport& r) { return static_cast<LPARAM>(r.item(WM_GRE_BOX_CREATE, r.detail(), 100, 100, 2000, 600)); },
         WM_GRE_BOX_DIALOG,
         [](LengthReport& r, LPARAM box) { return r.itemInfo(WM_GRE_BOX_GET_INFO, static_cast<uint32_t>(box)).left; }},
        {"Format Graph, top", IDC_BX_TOP, {50, "0.050", "0.127"},
         [](LengthReport& r) { return static_cast<LPARAM>(r.graph(r.detail(), 100, 50, 3000, 2000)); },
         WM_GRE_GRAPH_DIALOG,
         [](LengthReport& r, LPARAM graph) {
             GreGraphInfoOut info{};
             r.sendBlock(WM_GRE_GRAPH_GET_INFO, static_cast<uint32_t>(graph), reinterpret_cast<uintptr_t>(&info));
             return info.top;
         }},
        {"Format Picture, width", IDC_EP_WIDTH, {1000, "1.000", "2.540"},
         [](LengthReport& r) {
             return static_cast<LPARAM>(r.item(WM_GRE_PICTURE_CREATE, r.detail(), 100, 100, 1000, 800));
         },
         WM_GRE_PICTURE_DIALOG,
         [](LengthReport& r, LPARAM picture) {
             return r.itemInfo(WM_GRE_PICTURE_GET_INFO, static_cast<uint32_t>(picture)).width;
         }},
    };
    const struct {
        bool metric;
        const char* typed;
        int32_t stored;
    } units[] = {{false, "2", 2000}, {true, "2", 787}, {true, "0.5", 197}};
    for (const auto& u : units) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(p.dialog) + (u.metric ? ", centimetres " : ", inches ") + u.typed);
            LengthReport r;
            r.send(WM_GRE_SET_METRIC, u.metric ? 1 : 0);
            const LPARAM object = p.make(r);
            std::string shown;
            bool closed = false;
            r.open(p.open, object, [&](HWND d) {
                shown = TextOf(d, p.id);
                SelectAllOf(d, p.id);
                TypeKeys(u.typed);
                ClickControl(d, IDOK);
                closed = !StillOpen(d);
            });
            EXPECT_EQ(shown, u.metric ? p.first.centimetres : p.first.inches);
            EXPECT_TRUE(closed);
            EXPECT_EQ(p.stored(r, object), u.stored);
        }
        // Format Tab Settings: the stop's list line and its position field.
        SCOPED_TRACE(std::string("Format Tab Settings") + (u.metric ? ", centimetres " : ", inches ") + u.typed);
        LengthReport r;
        r.send(WM_GRE_SET_METRIC, u.metric ? 1 : 0);
        GreObjectBlock request{};
        request.value = reinterpret_cast<uintptr_t>(OneStop(500));
        std::string line, shown;
        LRESULT kept = 0;
        RunDialogs([&] { kept = r.send(WM_GRE_TABS_DIALOG, 0, &request); },
                   {[&](HWND d) {
                       ChooseIndex(d, IDC_TB_LIST, 0);
                       char entry[128] = {};
                       SendDlgItemMessageA(d, IDC_TB_LIST, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry));
                       line = entry;
                       shown = TextOf(d, IDC_TB_POSITION);
                       SelectAllOf(d, IDC_TB_POSITION);
                       TypeKeys(u.typed);
                       ClickControl(d, IDC_TB_APPLY);
                       ClickControl(d, IDOK);
                   }});
        const std::string half = u.metric ? "1.270" : "0.500";
        EXPECT_EQ(shown, half);
        EXPECT_EQ(line.substr(0, half.size()), half) << line;
        auto* stops = reinterpret_cast<GreTabSettings*>(kept);
        ASSERT_NE(stops, nullptr);
        ASSERT_EQ(stops->count, 1);
        EXPECT_EQ(stops->entries[0].position, u.stored);
        ToolsMemFree(stops);
    }
}

}  // namespace
