// Report events: which engine notices reach the host and with what, events over a
// run as the host hears them, the data ending early, and a host that closes the report
// while it is being told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "cgrereport.h"

namespace {

struct Heard {
    WORD code;
    WORD level;
    bool operator==(const Heard&) const = default;
};

struct Recorder : CGREEventListener {
    std::vector<Heard> heard;
    void OnEvent(CGREEventSource* source) override {
        auto* sink = static_cast<CGREReportEventSink*>(source);
        heard.push_back({static_cast<WORD>(sink->GetEventCode()), static_cast<WORD>(sink->GetBreakLevel())});
    }
};

// What a host listener of the report object heard, through the event exports (this
// program's own, as the report object is).
std::vector<Heard> g_heard;
HGREREPORT g_reportOfEvent = nullptr;
void CALLBACK hear(HGREEVENT event, LPARAM) {
    g_heard.push_back({CGRE_EventGetEvent(event), CGRE_EventGetBreakGroup(event)});
    g_reportOfEvent = CGRE_EventGetReport(event);
}

}  // namespace

TEST(Events, OnlyRunPagePrintDrawClipboardBlockAndDataNoticesAreEvents) {
    CGREReport report;
    ASSERT_EQ(report.OpenNew(), 1);
    CGREReportEventSink& sink = report.GetEventSink();
    EXPECT_FALSE(sink.IsRegistered()) << "no listener, no registration";
    Recorder recorder;
    sink.AddListener(&recorder);
    ASSERT_TRUE(sink.IsRegistered());
    const auto user = reinterpret_cast<uintptr_t>(sink.GetRegistration());
    for (uint32_t action = 1; action <= 48; ++action)
        GreApiNotifyProc(user, report.GetEngineWindow(), 0, action, 3, 0, 0, 0);
    std::vector<Heard> expected;
    for (uint32_t action : {6, 7, 8, 13, 14}) expected.push_back({static_cast<WORD>(action), 0});
    for (uint32_t action = 16; action <= 41; ++action) {
        if (action == 27) continue;
        const bool level = action == 20 || action == 21 || action == 32 || action == 33 || action == 39 || action == 40;
        expected.push_back({static_cast<WORD>(action), static_cast<WORD>(level ? 3 : 0)});
    }
    expected.push_back({42, 0});
    expected.push_back({43, 0});  // a value of a row taken as no value
    expected.push_back({44, 0});  // a text of the data file read with "?"
    expected.push_back({45, 0});  // a quote of the data file never closed
    expected.push_back({46, 0});  // a count of values told of
    expected.push_back({47, 0});  // a value read another way than it is written
    std::sort(expected.begin(), expected.end(), [](Heard a, Heard b) { return a.code < b.code; });
    EXPECT_EQ(recorder.heard, expected);

    // A listener added twice is told twice; removed once, once.
    recorder.heard.clear();
    sink.AddListener(&recorder);
    GreApiNotifyProc(user, report.GetEngineWindow(), 0, 21, 2, 0, 0, 0);
    EXPECT_EQ(recorder.heard, (std::vector<Heard>{{21, 2}, {21, 2}}));
    sink.RemoveListener(&recorder);
    GreApiNotifyProc(user, report.GetEngineWindow(), 0, 18, 0, 0, 0, 0);
    EXPECT_EQ(recorder.heard.size(), 3u);
    sink.RemoveListener(&recorder);
}

TEST(Events, ARunOverTheHostsRowsIsHeardInOrder) {
    ApiReport made;
    const auto local = LocalCopy(made);
    CGREReport& r = *local;
    HostRows rows;
    r.SetHostData(HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows));
    r.UseOwnData(1);
    ASSERT_EQ(r.AddHostListener(hear, 0), 1);
    g_heard.clear();
    ASSERT_EQ(r.OpenRun(), 1);
    EXPECT_EQ(g_reportOfEvent, r.GetApiHandle());
    ASSERT_NE(r.FirstPage(), 0);
    r.LastPage();
    ASSERT_EQ(r.CloseRun(), 1);
    ASSERT_GE(g_heard.size(), 2u);
    EXPECT_EQ(g_heard.front(), (Heard{CGRE_EVENT_RUN_OPENED, 0}));
    EXPECT_EQ(g_heard.back(), (Heard{CGRE_EVENT_RUN_CLOSED, 0}));
    auto count = [&](WORD code, WORD level) {
        return std::count(g_heard.begin(), g_heard.end(), Heard{code, level});
    };
    for (WORD phase : {WORD{CGRE_EVENT_BLOCK_PHASE0}, WORD{CGRE_EVENT_BLOCK_PHASE1}, WORD{CGRE_EVENT_BLOCK_PHASE2}}) {
        EXPECT_EQ(count(phase + CGRE_BLOCK_DETAIL, 0), 3) << "one detail per row, phase " << phase;
        EXPECT_EQ(count(phase + CGRE_BLOCK_BREAK_HEADER, 1), 2) << "Alder and Birch, phase " << phase;
        EXPECT_EQ(count(phase + CGRE_BLOCK_BREAK_FOOTER, 1), 2) << "phase " << phase;
    }
    EXPECT_GE(std::count_if(g_heard.begin(), g_heard.end(), [](Heard h) { return h.code == CGRE_EVENT_PAGE; }), 1);
    // Each block's phases come in order.
    const auto first = [&](WORD code) { return std::find(g_heard.begin(), g_heard.end(), Heard{code, 0}); };
    EXPECT_LT(first(CGRE_EVENT_BLOCK_PHASE0 + CGRE_BLOCK_DETAIL), first(CGRE_EVENT_BLOCK_PHASE1 + CGRE_BLOCK_DETAIL));
    EXPECT_LT(first(CGRE_EVENT_BLOCK_PHASE1 + CGRE_BLOCK_DETAIL), first(CGRE_EVENT_BLOCK_PHASE2 + CGRE_BLOCK_DETAIL));
}

TEST(Events, DataEndingEarlyIsAnEventOfItsOwn) {
    ApiReport r;
    // A total read ahead for its group's header: the run reads every row as it opens.
    const auto total = static_cast<uint32_t>(SendMessageA(r.engine, WM_GRE_TOTAL_CREATE, 0, reinterpret_cast<LPARAM>("Ahead")));
    ASSERT_NE(total, 0u);
    SendMessageA(r.engine, WM_GRE_TOTAL_SET_KIND, 6, total);
    GreObjectBlock block{};
    block.object = total;
    block.value = r.amountFormula;
    ASSERT_EQ(SendMessageA(r.engine, WM_GRE_TOTAL_SET_FORMULA, 0, reinterpret_cast<LPARAM>(&block)), 1);
    ASSERT_EQ(SendMessageA(r.engine, WM_GRE_TOTAL_SET_PREPASS, 1, total), 1);
    const HGEEFORMULA ahead = API(CGEE_FormulasCreateFormula)(r.formulas, "ShownAhead", "Text(Ahead)");
    ASSERT_NE(ahead, 0u);
    const DWORD headerLine = API(CGRE_BlockCreateLine)(r.report, r.header, -1);
    const DWORD headerField = API(CGRE_LineCreateField)(r.report, headerLine);
    ASSERT_EQ(API(CGRE_FieldSetDataFormula)(r.report, headerField, r.formulas, ahead), 1);

    const auto local = LocalCopy(r);
    HostRows rows;
    rows.failRow = 2;
    local->SetHostData(HostRowProc, HostValueProc, reinterpret_cast<LPARAM>(&rows));
    local->UseOwnData(1);
    local->AddHostListener(hear, 0);
    g_heard.clear();
    ASSERT_EQ(local->OpenRun(), 1);
    ASSERT_EQ(local->CloseRun(), 1);
    EXPECT_EQ(g_heard, (std::vector<Heard>{{CGRE_EVENT_RUN_OPENED, 0}, {CGRE_EVENT_DATA_ENDED_EARLY, 0},
                                           {CGRE_EVENT_RUN_CLOSED, 0}}));
}

namespace {
CGREReport* g_closeAt = nullptr;
WORD g_closeOn = 0;
bool g_closed = false;
void CALLBACK closeWhenTold(HGREEVENT event, LPARAM) {
    g_heard.push_back({CGRE_EventGetEvent(event), 0});
    if (CGRE_EventGetEvent(event) == g_closeOn && !g_closed) {
        g_closed = true;
        CGREReport::Close(g_closeAt);
    }
}

// A new report of its own, with the two listeners: the first closes the report when
// told of the event, the second hears it all the same.
CGREReport* closingReport(WORD closeOn) {
    auto* report = new CGREReport;
    EXPECT_EQ(report->OpenNew(), 1);
    report->GiveToHandle();  // the host's, as the open exports make it
    g_closeAt = report;
    g_closeOn = closeOn;
    g_closed = false;
    g_heard.clear();
    EXPECT_EQ(report->AddHostListener(closeWhenTold, 0), 1);
    EXPECT_EQ(report->AddHostListener(hear, 0), 1);
    return report;
}
}  // namespace

TEST(Events, AReportClosedWhileInUseGoesOnceTheUseEnds) {
    for (WORD closeOn : {WORD{CGRE_EVENT_RUN_OPENED}, WORD{CGRE_EVENT_RUN_CLOSED}}) {
        SCOPED_TRACE(closeOn);
        CGREReport* report = closingReport(closeOn);
        HWND engine = report->GetEngineWindow();
        const HGREREPORT handle = report->GetApiHandle();
        // An export's call on the report stands around the run's opening and closing.
        report->BeginUse();
        EXPECT_EQ(report->OpenRun(), 1);
        if (closeOn == CGRE_EVENT_RUN_CLOSED) {
            EXPECT_EQ(report->CloseRun(), 1);
        }
        EXPECT_TRUE(g_closed);
        EXPECT_TRUE(IsWindow(engine)) << "still in use";
        EXPECT_EQ(CGREReport::FromApiHandle(handle), nullptr) << "the handle is refused at once";
        CGREReport::EndUse(report);
        EXPECT_FALSE(IsWindow(engine)) << "gone once the use ended";
        EXPECT_EQ(std::count(g_heard.begin(), g_heard.end(), Heard{closeOn, 0}), 2);
    }
}

TEST(Events, AReportClosedInANoticeThatNoApiCallRaisedGoesFromTheMessageLoop) {
    CGREReport* report = closingReport(CGRE_EVENT_RUN_OPENED);
    HWND engine = report->GetEngineWindow();
    const HGREREPORT handle = report->GetApiHandle();
    // The run is opened by a message of someone else's, not through the API.
    EXPECT_EQ(SendMessageA(engine, WM_GRE_RUN_OPEN, 0, 0), 1);
    EXPECT_TRUE(g_closed);
    EXPECT_TRUE(IsWindow(engine)) << "not from inside the engine's own message";
    EXPECT_EQ(CGREReport::FromApiHandle(handle), nullptr) << "but the handle is refused at once";
    MSG msg;
    for (int i = 0; i < 50 && IsWindow(engine); ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
    EXPECT_FALSE(IsWindow(engine));
}

namespace {
// Whether a thread timer fired since the last look; a timer found is stopped, not run.
bool takeThreadTimer() {
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        if (msg.hwnd) continue;
        KillTimer(nullptr, msg.wParam);
        found = true;
    }
    return found;
}

bool heapsValid() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i)
        if (!HeapValidate(heaps[i], 0, nullptr)) return false;
    return true;
}
}  // namespace

// The run's close is told to the listeners while the report goes: nothing of the
// report may be left to the message loop after it.
TEST(Events, AReportClosedWithItsRunOpenGoesAtOnceAndLeavesNothingBehind) {
    // What earlier work left to the message loop runs first.
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(15);
    }
    const auto before = EngineWindows();
    auto* report = new CGREReport;
    ASSERT_EQ(report->OpenNew(), 1);
    HWND engine = report->GetEngineWindow();
    const HGREREPORT handle = report->GiveToHandle();
    ASSERT_EQ(report->AddHostListener(hear, 0), 1);
    ASSERT_EQ(report->OpenRun(), 1);
    g_heard.clear();
    // Closed as the close export does it: within a use of the report.
    report->BeginUse();
    CGREReport::Close(report);
    CGREReport::EndUse(report);
    EXPECT_EQ(g_heard, (std::vector<Heard>{{CGRE_EVENT_RUN_CLOSED, 0}})) << "the host hears the run close";
    EXPECT_FALSE(IsWindow(engine));
    EXPECT_EQ(EngineWindows(), before);
    Sleep(50);
    EXPECT_FALSE(takeThreadTimer()) << "a report already gone was queued to be closed again";
    EXPECT_TRUE(heapsValid());
    EXPECT_EQ(CGREReport::FromApiHandle(handle), nullptr);
}

namespace {

// What a host heard of the data through CGRE_EventGetDataNotice.
struct HeardData {
    DWORD event, detail, row, column, count;
    std::string input, text;
    bool operator==(const HeardData&) const = default;
};
void PrintTo(const HeardData& h, std::ostream* os) {
    *os << "{" << h.event << " detail " << h.detail << " row " << h.row << " column " << h.column << " count " << h.count
        << " " << h.input << " \"" << h.text << "\"}";
}
std::vector<HeardData> g_data;
int g_otherEventsWithData = 0;
void CALLBACK hearData(HGREEVENT event, LPARAM) {
    CGREDataNotice notice;
    std::memset(&notice, 0xAB, sizeof notice);
    const LONG about = CGRE_EventGetDataNotice(event, &notice);
    if (!about) {
        g_otherEventsWithData += notice.row != 0 || notice.text[0] != '\0';
        return;
    }
    g_data.push_back({notice.event, notice.detail, notice.row, notice.column, notice.count, notice.input_name, notice.text});
}

}  // namespace

// A report over a linked data file: every kind of notice about its values reaches a host
// as an event, and CGRE_EventGetDataNotice says what it is about: the row, the file's
// column, the input, the value's text; a count of the values told of once the rows end,
// and each once only.
TEST(Events, EveryNoticeOfTheDataReachesTheHostWithWhatItIsAbout) {
    ASSERT_NE(ApiProc("CGRE_EventGetDataNotice"), nullptr);
    ApiReport r;
    ScratchFile csv("evd");
    std::string text = "Name,Amount\r\nAlder,1\r\nBirch,n/a\r\nCe\x07" "dar,2\r\n\"Oak,3\r\n";
    for (int i = 0; i < 25; ++i) text += "Pine,x\r\n";
    csv.write(std::vector<unsigned char>(text.begin(), text.end()));
    GreFileDescription link = {};
    lstrcpynA(link.path, csv.path(), sizeof link.path);
    SendMessageA(r.engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    const auto local = LocalCopy(r);
    ASSERT_EQ(local->AddHostListener(hearData, 0), 1);
    g_data.clear();
    g_otherEventsWithData = 0;
    ASSERT_EQ(local->OpenRun(), 1);
    ASSERT_NE(local->FirstPage(), 0);
    local->LastPage();
    ASSERT_EQ(local->CloseRun(), 1);
    std::vector<HeardData> expected = {
        {CGRE_EVENT_VALUE_DROPPED, GRE_ROW_NOT_A_NUMBER, 2, 2, 1, "Amount", "n/a"},
        {CGRE_EVENT_VALUE_DROPPED, GRE_ROW_CONTROL_BYTE, 3, 1, 1, "Name", "Ce?dar"},
        {CGRE_EVENT_QUOTE_UNCLOSED, 0, 4, 1, 1, "Name", "Oak,3"},
    };
    for (DWORD row = 5; row < 5 + 19; ++row) expected.push_back({CGRE_EVENT_VALUE_DROPPED, GRE_ROW_NOT_A_NUMBER, row, 2, 1, "Amount", "x"});
    expected.push_back({CGRE_EVENT_VALUE_DROPPED, GRE_ROW_NOT_A_NUMBER, 2, 2, 26, "Amount", "n/a"});
    // The whole list: a count told twice, or a notice past the ones expected, is a fault.
    EXPECT_EQ(g_data, expected);
    EXPECT_EQ(g_otherEventsWithData, 0) << "other events are about no value";
}
