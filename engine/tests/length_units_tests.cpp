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
#include "file_fixture.h"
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
        {"Format Line, minimum height", IDC_EL_MIN_HEIGHT, {500, "0.500", "1.27"},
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
        {"Format Picture, width", IDC_EP_WIDTH, {1000, "1.000", "2.54"},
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
        const std::string half = u.metric ? "1.27" : "0.500";
        EXPECT_EQ(shown, half);
        EXPECT_EQ(line.substr(0, half.size()), half) << line;
        auto* stops = reinterpret_cast<GreTabSettings*>(kept);
        ASSERT_NE(stops, nullptr);
        ASSERT_EQ(stops->count, 1);
        EXPECT_EQ(stops->entries[0].position, u.stored);
        ToolsMemFree(stops);
    }
}

// Format Report over a report, in the units given; the step runs in the dialog.
void PageSetup(const EngineWindow& engine, bool metric, const DialogStep& step) {
    engine.send(WM_GRE_SET_METRIC, metric ? 1 : 0);
    RunDialogs([&] { engine.send(WM_GRE_PAGE_SETUP_DIALOG); }, {step});
}

// The report saved and opened again in a new engine window.
struct Reopened {
    explicit Reopened(const EngineWindow& first) { EXPECT_NE(LoadFromMemory(engine, SaveToMemory(first)), 0); }
    EngineWindow engine;
};

constexpr int kMargins[] = {IDC_PS_LEFT, IDC_PS_TOP, IDC_PS_RIGHT, IDC_PS_BOTTOM};

// Margins typed with the keys in Format Report read back as typed, at the precision
// of their unit, when the dialog opens again and after the report was saved and opened
// again.
TEST(LengthUnits, MarginsTypedReadBackAsTypedInTheDialogAndAfterSaving) {
    const struct {
        bool metric;
        const char* typed[4];  // left, top, right, bottom
        const char* shown[4];
    } cases[] = {
        {true, {"2", "3.3", "1.5", "2.54"}, {"2.00", "3.30", "1.50", "2.54"}},
        {true, {"0.25", "1.27", "0.1", "3.175"}, {"0.25", "1.27", "0.10", "3.175"}},
        {true, {"4.44", "2.07", "0.99", "1.01"}, {"4.44", "2.07", "0.99", "1.01"}},
        {false, {"0.75", "1.125", ".5", "1"}, {"0.750", "1.125", "0.500", "1.000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.metric ? "centimetres " : "inches ") + c.typed[0] + " " + c.typed[1] + " " +
                     c.typed[2] + " " + c.typed[3]);
        LengthReport r;
        bool closed = false;
        PageSetup(r.engine, c.metric, [&](HWND d) {
            for (int i = 0; i < 4; ++i) {
                SelectAllOf(d, kMargins[i]);
                TypeKeys(c.typed[i]);
            }
            ClickControl(d, IDOK);
            closed = !StillOpen(d);
        });
        ASSERT_TRUE(closed);
        const auto shownIn = [&](const EngineWindow& engine, const char* when) {
            PageSetup(engine, c.metric, [&](HWND d) {
                for (int i = 0; i < 4; ++i) EXPECT_EQ(TextOf(d, kMargins[i]), c.shown[i]) << when;
                ClickControl(d, IDCANCEL);
            });
        };
        shownIn(r.engine, "the dialog again");
        Reopened again(r.engine);
        shownIn(again.engine, "saved and opened again");
    }
}

// Each paper that Format Report names, chosen with the mouse, is named again with its
// own size when the dialog opens again and after the report was saved and opened again,
// in inches and in centimetres. The session's printer lists some of them (Letter, A4 ...),
// B5 only under a name of its own, from sizes in whole points.
TEST(LengthUnits, ANamedPaperStaysNamedWithItsSizeThroughTheDialogAndTheFile) {
    const struct {
        int radio;
        const char *inches[2], *centimetres[2];  // width, height
    } papers[] = {
        {IDC_PS_LETTER, {"8.500", "11.000"}, {"21.59", "27.94"}},   {IDC_PS_LEGAL, {"8.500", "14.000"}, {"21.59", "35.56"}},
        {IDC_PS_A3, {"11.693", "16.535"}, {"29.70", "42.00"}},      {IDC_PS_A4, {"8.268", "11.693"}, {"21.00", "29.70"}},
        {IDC_PS_A5, {"5.827", "8.268"}, {"14.80", "21.00"}},        {IDC_PS_B5, {"6.929", "9.843"}, {"17.60", "25.00"}},
        {IDC_PS_TABLOID, {"11.000", "17.000"}, {"27.94", "43.18"}},
    };
    for (const bool metric : {false, true}) {
        for (const auto& p : papers) {
            const char* const* size = metric ? p.centimetres : p.inches;
            SCOPED_TRACE(std::string(metric ? "centimetres, " : "inches, ") + size[0] + " x " + size[1]);
            LengthReport r;
            // Away from Letter first, so that Letter too is a change.
            PageSetup(r.engine, metric, [&](HWND d) {
                ClickControl(d, p.radio == IDC_PS_LETTER ? IDC_PS_A4 : IDC_PS_LETTER);
                ClickControl(d, p.radio);
                EXPECT_TRUE(Checked(d, p.radio));
                EXPECT_EQ(TextOf(d, IDC_PS_WIDTH), size[0]);
                EXPECT_EQ(TextOf(d, IDC_PS_PAPER_HEIGHT), size[1]);
                ClickControl(d, IDOK);
            });
            const auto named = [&](const EngineWindow& engine, const char* when) {
                PageSetup(engine, metric, [&](HWND d) {
                    EXPECT_TRUE(Checked(d, p.radio)) << when;
                    EXPECT_FALSE(Checked(d, IDC_PS_CUSTOM)) << when;
                    EXPECT_EQ(TextOf(d, IDC_PS_WIDTH), size[0]) << when;
                    EXPECT_EQ(TextOf(d, IDC_PS_PAPER_HEIGHT), size[1]) << when;
                    ClickControl(d, IDCANCEL);
                });
            };
            named(r.engine, "the dialog again");
            Reopened again(r.engine);
            named(again.engine, "saved and opened again");
            // OK without a change leaves the report as it was.
            again.engine.send(WM_GRE_SET_MODIFIED, 0);
            LRESULT result = -1;
            RunDialogs([&] { result = again.engine.send(WM_GRE_PAGE_SETUP_DIALOG); },
                       {[](HWND d) { ClickControl(d, IDOK); }});
            EXPECT_EQ(result, 0);
            EXPECT_EQ(again.engine.send(WM_GRE_GET_MODIFIED), 0);
        }
    }
}

}  // namespace
