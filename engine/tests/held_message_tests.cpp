// Message boxes of page filling: a fault found while a page is made (a crosstab wider than
// its field, crosstab headings longer than a text may be) is told once,
// after the page, never from inside the fill, whichever road fills it: the preview's
// pages, a text export, a clipboard copy rendered on its reader's request, and while
// another engine is filling a page of its own (on another thread, around this page, or
// after it, with messages let through).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gregee.h"
#include "grergxtbrun.h"
#include "output_fixture.h"

namespace {

// A list of names (with negative and big amounts) and a crosstab "Sales" of a row and a
// column per name, the sum of the amounts in its cells.
struct CrosstabReport : ListReport {
    CrosstabReport(int count, size_t nameLength) {
        std::vector<std::pair<std::string, std::string>> values;
        for (int i = 1; i <= count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "Name %03d ", i);
            values.emplace_back(std::string(name).append(nameLength - 9, '.'), std::to_string(i * 100000 - 1234567));
        }
        rows(values);
        sales = sumsCrosstab("Sales", "Name", "Name");
        group(GRE_GROUP_REPORT);
        footer = line(block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER));
    }
    uint32_t sales = 0, footer = 0;
};

// 24 names and every statistic: the crosstab, shown in the report footer, needs the
// names' heading and 13 statistics side by side, more than the tab columns its field has
// on the page.
struct WideCrosstab : CrosstabReport {
    WideCrosstab() : CrosstabReport(24, 9) {
        for (uint32_t stat = 0; stat < 13; ++stat) sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, stat, 1);
        // The crosstab's own expression, which names it.
        GreFieldCreateRecord record = fieldRecord(footer, GreFindExpressionByText(ctx(), "Sales"));
        record.flags = GRE_FIELD_CREATE_CROSSTAB;
        const auto table = static_cast<uint32_t>(send(WM_GRE_FIELD_CREATE, 0, &record));
        sendBlock(WM_GRE_FIELD_DEFAULT_TABS, table, 0);
    }
};

constexpr const char* kWideCrosstabBox =
    "Crosstab, Sales, needs 14 tab columns side by side (its row headings and one column's statistics) and its "
    "field has room for 9. Crosstab data will be truncated. To fit it, narrow its tab columns (Tab Settings), "
    "widen the field, show fewer statistics or row headings, or turn the page to landscape.";

// 300 names of 120 characters: the report footer shows the crosstab's row headings, which
// are longer than a crosstab's text may be.
struct LongHeadings : CrosstabReport {
    LongHeadings() : CrosstabReport(300, 120) { field(footer, formula("XTabGetRowHeadings(Sales, 1, ', ')")); }
};

// Dispatches what waits, with the boxes that come up answered, until nothing has come for
// a fifth of a second (the engine's timer is due within some milliseconds), and for at
// most three seconds.
std::vector<Box> BoxesAfterThePage(size_t expected) {
    std::vector<Box> boxes = WatchBoxes([] {
        const DWORD end = GetTickCount() + 3000;
        DWORD quietSince = GetTickCount();
        MSG msg;
        while (GetTickCount() < end && GetTickCount() - quietSince < 200) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
                quietSince = GetTickCount();
            }
            Sleep(5);
        }
    });
    EXPECT_EQ(boxes.size(), expected) << "boxes shown after the page";
    return boxes;
}

std::string ClipboardText() {
    HWND reader = CreateWindowA("STATIC", "reader", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    std::string text;
    if (OpenClipboard(reader)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char* bytes = static_cast<const char*>(GlobalLock(data))) text = bytes;
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    DestroyWindow(reader);
    return text;
}

TEST(HeldMessages, FaultsOfAPageAreToldOnceAfterItWhateverFillsIt) {
    const std::string file = TempPath("held-messages.txt");
    // Each fault: its report, whose run meets it.
    const struct {
        const char* fault;
        std::function<std::unique_ptr<ListReport>()> report;
        Box told;
    } faults[] = {
        {"a crosstab wider than its field", [] { return std::make_unique<WideCrosstab>(); },
         {"Report", kWideCrosstabBox}},
        {"crosstab headings too long", [] { return std::make_unique<LongHeadings>(); },
         {"Report", "Crosstab results exceed maximum length."}},
    };
    const struct {
        const char* road;
        std::function<void(ListReport&)> fill;
    } roads[] = {
        {"preview pages",
         [](ListReport& r) {
             r.send(WM_GRE_RUN_FILL_FIRST_PAGE);
             while (r.send(WM_GRE_RUN_FILL_NEXT_PAGE)) {
             }
         }},
        {"text export",
         [&](ListReport& r) {
             GreOutputRequest request{};
             request.allPages = 1;
             request.format = GRE_OUTPUT_TEXT;
             lstrcpynA(request.fileName, file.c_str(), sizeof request.fileName);
             r.send(WM_GRE_SAVE_OUTPUT, 0, &request);
         }},
        {"clipboard copy, rendered when read",
         [](ListReport& r) {
             GreOutputRequest request{};
             request.allPages = 1;
             if (r.send(WM_GRE_COPY_OUTPUT, 0, &request)) ClipboardText();
         }},
    };
    for (const auto& fault : faults)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(fault.fault) + ", " + road.road);
            const std::unique_ptr<ListReport> r = fault.report();
            ASSERT_EQ(r->open(), 1);
            EXPECT_TRUE(WatchBoxes([&] { road.fill(*r); }).empty()) << "no box while the pages are made";
            const std::vector<Box> boxes = BoxesAfterThePage(1);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, fault.told.caption);
            EXPECT_EQ(boxes[0].text, fault.told.text);
            // The same fault on the same run's pages again: told already.
            EXPECT_TRUE(WatchBoxes([&] { road.fill(*r); }).empty());
            BoxesAfterThePage(0);
            // A new run tells it again, once.
            r->send(WM_GRE_RUN_CLOSE);
            ASSERT_EQ(r->send(WM_GRE_RUN_OPEN), 1);
            EXPECT_TRUE(WatchBoxes([&] { road.fill(*r); }).empty());
            BoxesAfterThePage(1);
        }
    DeleteFileA(file.c_str());
}

// Another thread's engine, held inside its page fill (its host's row positioner waits)
// until the test lets it go on.
class EngineFillingElsewhere {
public:
    EngineFillingElsewhere()
        : inFill_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), goOn_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        g_self = this;
        thread_ = std::thread([] {
            ListReport r;
            r.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD, reinterpret_cast<LPARAM>(&Positioner));
            if (r.send(WM_GRE_RUN_OPEN)) r.send(WM_GRE_RUN_FILL_FIRST_PAGE);
        });
    }
    ~EngineFillingElsewhere() {
        SetEvent(goOn_);
        thread_.join();
        CloseHandle(inFill_);
        CloseHandle(goOn_);
    }
    // Whether the other engine reached its fill within five seconds.
    bool filling() const { return WaitForSingleObject(inFill_, 5000) == WAIT_OBJECT_0; }

private:
    static BOOL CALLBACK Positioner(HWND, uint32_t, uint32_t) {
        SetEvent(g_self->inFill_);
        WaitForSingleObject(g_self->goOn_, 10000);
        return FALSE;  // no rows
    }
    static inline EngineFillingElsewhere* g_self = nullptr;
    HANDLE inFill_, goOn_;
    std::thread thread_;
};

// The row positioner of a host that makes another engine's page while its own engine
// fills one: on its first call it runs what was left for it.
std::function<void()> g_insideFill;
BOOL CALLBACK FillsInside(HWND, uint32_t, uint32_t) {
    if (const std::function<void()> fill = std::exchange(g_insideFill, nullptr)) fill();
    return FALSE;  // no rows
}

// The row positioner of a host that lets messages through while its engine fills a page
// (as hosts that keep their windows alive do): for a fifth of a second on its first call.
BOOL CALLBACK PumpsMessages(HWND, uint32_t, uint32_t mode) {
    if (mode != GRE_FETCH_FIRST) return FALSE;
    const DWORD end = GetTickCount() + 200;
    MSG msg;
    while (GetTickCount() < end) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
    return FALSE;  // no rows
}

// A page filled while another engine is in the middle of its own: this page's fault is
// still told, once, after the page, and never from inside another page's fill.
TEST(HeldMessages, AFaultIsToldAfterItsPageWhileAnotherEngineFillsOne) {
    const struct {
        const char* where;
        std::function<void(const std::function<void()>& fill)> around;
    } roads[] = {
        {"on another thread",
         [](const std::function<void()>& fill) {
             EngineFillingElsewhere other;
             ASSERT_TRUE(other.filling()) << "the other thread's engine in its page fill";
             fill();
         }},
        {"around it on this thread (its host's positioner makes the page)",
         [](const std::function<void()>& fill) {
             ListReport outer;
             g_insideFill = fill;
             outer.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD, reinterpret_cast<LPARAM>(&FillsInside));
             ASSERT_EQ(outer.send(WM_GRE_RUN_OPEN), 1);
             outer.send(WM_GRE_RUN_FILL_FIRST_PAGE);
             EXPECT_FALSE(g_insideFill) << "the page made inside the other engine's fill";
         }},
        {"before another engine's fill whose host lets messages through",
         [](const std::function<void()>& fill) {
             fill();
             ListReport other;
             other.send(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD, reinterpret_cast<LPARAM>(&PumpsMessages));
             ASSERT_EQ(other.send(WM_GRE_RUN_OPEN), 1);
             other.send(WM_GRE_RUN_FILL_FIRST_PAGE);
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.where);
        WideCrosstab r;
        ASSERT_EQ(r.open(), 1);
        EXPECT_TRUE(WatchBoxes([&] { road.around([&] { r.send(WM_GRE_RUN_FILL_FIRST_PAGE); }); }).empty())
            << "no box while the pages are made";
        const std::vector<Box> boxes = BoxesAfterThePage(1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text,
                  kWideCrosstabBox);
    }
}

}  // namespace
