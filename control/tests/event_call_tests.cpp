// A host that calls back from its event handlers: every event that the report control
// forwards to its host (those of the report object's event sink), and its request for a
// row of the host's, against every call a host may make back from its handler, made at
// the first 1, 6 or 40 times the event is told. Each row runs in a process of its own (this program started again) under a time
// bound, with freed memory filled: the process ends, its heap is whole, nothing was
// written into freed memory, a call from inside the run's work is kept for later or
// refused with 0 and ERROR_BUSY as control/README.md says, and the control afterwards
// pages and re-runs as if nothing had happened. CI runs a sample that holds every event
// and every call; VELMORA_EVENT_TABLE=all runs the whole table (scripts/event-table
// does, under the heap checker).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "cgreapi.h"
#include "cgreevents.h"
#include "control_host.h"
#include "freed_memory.h"
#include "hoststring.h"
#include "key_input.h"
#include "programagain.h"
#include "wholenumbers.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;
constexpr int kRows = 30;
// Enough rows for pages that a move from inside a block's event walks through.
constexpr int kLongRows = 300;
constexpr int kCounts[] = {1, 6, 40};

// How a run of the row raises its events: the host's rows (the last one without its
// amount, so that the data end early), or a linked data file whose values the run
// tells of.
enum class Scenario { HostRows, DataFile, LongHostRows };

// The events the control forwards, from the report object's own list; those that none
// of the control's roads raises (drawing on request and clipboard rendering belong to
// exports that the control never makes) are left out. The control's own request for a
// row of the host's is one more.
struct EventRow {
    WORD code;
    Scenario scenario;
};
constexpr WORD kRowRequest = 0xFFFF;
std::vector<EventRow> controlEvents() {
    // 0: every event, as a host that handles them all alike.
    std::vector<EventRow> events = {{0, Scenario::HostRows}, {kRowRequest, Scenario::HostRows}};
    for (uint32_t action = 1; action <= 64; ++action) {
        if (!IsReportEvent(action)) continue;
        if (action >= GRE_NOTE_DRAW_BEGIN && action <= GRE_NOTE_RENDER_END) continue;
        const bool aboutTheFile = runnotes::IsDataNotice(action) && action != GRE_NOTE_DATA_ENDED_EARLY;
        events.push_back({static_cast<WORD>(action), aboutTheFile ? Scenario::DataFile : Scenario::HostRows});
    }
    return events;
}

// What the host calls from its handler.
enum class Call {
    ReadNotice,
    Preview,
    Rerun,
    FirstPage,
    NextPage,
    PreviousPage,
    LastPage,
    PrintQuietly,
    PrintDialog,
    PropertySheet,
    CloseReport,
    DetachReport,
    DeleteSource,
    ChangeInput,
    PreviewOffOn,
    DestroyControl,
    DestroyForm,
};
constexpr Call kCalls[] = {Call::ReadNotice,   Call::Preview,       Call::Rerun,         Call::FirstPage,
                           Call::NextPage,     Call::PreviousPage,  Call::LastPage,      Call::PrintQuietly,
                           Call::PrintDialog,  Call::PropertySheet, Call::CloseReport,   Call::DetachReport,
                           Call::DeleteSource, Call::ChangeInput,   Call::PreviewOffOn,  Call::DestroyControl,
                           Call::DestroyForm};
const char* nameOf(Call call) {
    switch (call) {
        case Call::ReadNotice: return "read the notice";
        case Call::Preview: return "preview";
        case Call::Rerun: return "re-run";
        case Call::FirstPage: return "first page";
        case Call::NextPage: return "next page";
        case Call::PreviousPage: return "previous page";
        case Call::LastPage: return "last page";
        case Call::PrintQuietly: return "print quietly";
        case Call::PrintDialog: return "the print dialog";
        case Call::PropertySheet: return "the property sheet";
        case Call::CloseReport: return "close the event's report";
        case Call::DetachReport: return "detach the event's report";
        case Call::DeleteSource: return "delete the source";
        case Call::ChangeInput: return "change an input";
        case Call::PreviewOffOn: return "preview off and on";
        case Call::DestroyControl: return "destroy the control";
        default: return "destroy the form";
    }
}

struct TableRow {
    WORD event;
    Scenario scenario;
    Call call;
    int count;
};

std::vector<TableRow> wholeTable() {
    std::vector<TableRow> rows;
    for (const EventRow& e : controlEvents())
        for (Call call : kCalls)
            for (int count : kCounts) {
                const bool pageMove = call == Call::FirstPage || call == Call::NextPage ||
                                      call == Call::PreviousPage || call == Call::LastPage;
                const Scenario scenario =
                    pageMove && e.scenario == Scenario::HostRows ? Scenario::LongHostRows : e.scenario;
                rows.push_back({e.code, scenario, call, count});
            }
    return rows;
}

// Every event and every call at least once, every count, and the rows that failed
// before calls from inside events were kept for later: a re-run at a detail's event
// (freed memory read once the heap checker poisons it), a re-run at every event, a move
// to the last page in a block's event; a re-run and the control destroyed while it asks
// for a row.
std::vector<TableRow> ciSample() {
    const std::vector<EventRow> events = controlEvents();
    std::vector<TableRow> rows;
    const size_t n = std::max(events.size(), std::size(kCalls));
    for (size_t i = 0; i < n; ++i) {
        const EventRow& e = events[i % events.size()];
        rows.push_back({e.code, e.scenario, kCalls[(i * 7) % std::size(kCalls)], kCounts[i % 3]});
    }
    rows.push_back({CGRE_EVENT_BLOCK_PHASE1 + CGRE_BLOCK_DETAIL, Scenario::HostRows, Call::Rerun, 6});
    rows.push_back({0, Scenario::HostRows, Call::Rerun, 40});
    rows.push_back({CGRE_EVENT_BLOCK_PHASE1 + CGRE_BLOCK_BREAK_HEADER, Scenario::LongHostRows, Call::LastPage, 1});
    rows.push_back({kRowRequest, Scenario::HostRows, Call::Rerun, 6});
    rows.push_back({kRowRequest, Scenario::HostRows, Call::DestroyControl, 1});
    return rows;
}

std::string describe(const TableRow& row) {
    const std::string event = row.event == kRowRequest ? std::string("the row request")
                              : row.event               ? "event " + std::to_string(row.event)
                                                        : std::string("every event");
    return event + ", " + nameOf(row.call) + ", " + std::to_string(row.count) + (row.count == 1 ? " time" : " times");
}

// ---- the host of one row (the program started again)

struct RowHost {
    TableRow row{};
    ControlHost* host = nullptr;
    WNDPROC hostProc = nullptr;
    HostItem source = 0;
    std::string dataFile;
    int heard = 0;       // times the row's event was told
    int acted = 0;       // times the call was made
    bool extraRowGiven = false;
    std::vector<std::string> faults;
};
RowHost* g_row = nullptr;

void fault(const std::string& what) { g_row->faults.push_back(what); }

// The call answered as the README says: kept for later (1) or refused (0, ERROR_BUSY).
void expectKept(LONG answer, const char* what) {
    if (answer != 1) fault(std::string(what) + " answered " + std::to_string(answer) + ", not 1 (kept for later)");
}
void expectRefused(LONG answer, const char* what) {
    const DWORD error = GetLastError();
    if (answer != 0) fault(std::string(what) + " answered " + std::to_string(answer) + ", not 0 (refused)");
    else if (error != ERROR_BUSY) fault(std::string(what) + " refused without ERROR_BUSY: " + std::to_string(error));
}

// The report is the event's (CGRE_EventGetReport), or the one a row request names.
void act(HWND control, WORD code, HGREEVENT event, HGREREPORT report) {
    RowHost& r = *g_row;
    switch (r.row.call) {
        case Call::ReadNotice: {
            // A row request tells no event: the host's reading is the row it writes.
            if (code == kRowRequest) break;
            if (CGRE_EventGetEvent(event) != code) fault("the event read back is another");
            CGREDataNotice notice{};
            const LONG about = CGRE_EventGetDataNotice(event, &notice);
            if ((about != 0) != runnotes::IsDataNotice(code)) fault("the data notice read back is wrong");
            CGRE_EventGetBreakGroup(event);
            break;
        }
        case Call::Preview: expectKept(HV_PreviewReport(control, 0), "HV_PreviewReport(0)"); break;
        case Call::Rerun: expectKept(HV_PreviewReport(control, 1), "HV_PreviewReport(1)"); break;
        case Call::FirstPage: expectKept(HV_DoCommand(control, HVCMD_FIRSTPAGE), "first page"); break;
        case Call::NextPage: expectKept(HV_DoCommand(control, HVCMD_NEXTPAGE), "next page"); break;
        case Call::PreviousPage: expectKept(HV_DoCommand(control, HVCMD_PREVPAGE), "previous page"); break;
        case Call::LastPage: expectKept(HV_DoCommand(control, HVCMD_LASTPAGE), "last page"); break;
        case Call::PrintQuietly: {
            WORD result = 0;
            expectRefused(HV_ReportPrint(control, r.host->form, 1, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                         GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX, "inside", "", r.dataFile.c_str(),
                                         &result),
                          "HV_ReportPrint");
            break;
        }
        case Call::PrintDialog:
            expectRefused(HV_ReportPrintDialog(control, r.host->form, nullptr, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr, nullptr),
                          "HV_ReportPrintDialog");
            break;
        case Call::PropertySheet: expectRefused(HV_DoPropertyDialog(control, r.host->form, 2), "HV_DoPropertyDialog"); break;
        case Call::CloseReport:
            // The control's own report: its handle closes nothing.
            if (CGRE_ReportClose(report) != 0) fault("the control's report was closed through its handle");
            break;
        case Call::DetachReport:
            if (HV_DetachReport(control, report) != 0) fault("the control's report was detached");
            break;
        case Call::DeleteSource:
            // The host's rows go, and the data file with them.
            r.host->rows.clear();
            if (!r.dataFile.empty()) DeleteFileA(r.dataFile.c_str());
            break;
        case Call::ChangeInput: {
            // An input renamed through the event's report (a change of the model under the
            // run), and a value written as a row is asked for.
            const DWORD input = CGRE_ReportAttachInput(report, 0);
            if (input && CGRE_InputSetName(report, input, "Renamed") != 0)
                fault("an input was renamed under the run");
            HostString text = CHostString("Changed").ToNewHandle();
            HV_SetDataString(control, 0, text);
            BastrelStringFree(text);
            break;
        }
        case Call::PreviewOffOn:
            expectKept(HV_SetInPlacePreview(control, 0), "preview off");
            expectKept(HV_SetInPlacePreview(control, 1), "preview on");
            break;
        case Call::DestroyControl: DestroyWindow(control); break;
        case Call::DestroyForm: DestroyWindow(r.host->form); break;
    }
}

LRESULT CALLBACK rowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RowHost& r = *g_row;
    if (message == WM_HVCTL_FETCHROW) {
        if (r.row.event == kRowRequest) {
            ++r.heard;
            if (r.acted < r.row.count) {
                ++r.acted;
                act(window, kRowRequest, nullptr, reinterpret_cast<CGREReport*>(lParam)->GetApiHandle());
            }
            // A control that went asks for no row more.
            if (!IsWindow(window)) return 0;
        }
        // One row more than the host writes: its values are missing, and the data end
        // early there.
        if (wParam == 1) r.extraRowGiven = false;
        const LRESULT more = CallWindowProcA(r.hostProc, window, message, wParam, lParam);
        if (more == 1 || r.extraRowGiven || r.host->rows.empty()) return more;
        r.extraRowGiven = true;
        return 1;
    }
    if (message == WM_HVCTL_EVENT && (r.row.event == 0 || wParam == r.row.event)) {
        ++r.heard;
        if (r.acted < r.row.count) {
            ++r.acted;
            const auto event = reinterpret_cast<HGREEVENT>(lParam);
            act(window, static_cast<WORD>(wParam), event, CGRE_EventGetReport(event));
        }
    }
    return CallWindowProcA(r.hostProc, window, message, wParam, lParam);
}

// The design over a data file of values the run tells of: a number Amount column with
// texts that are no number, a control byte, a quote never closed, more than twenty of
// one kind, characters beyond the code page and a code the file writes one way.
std::vector<uint8_t> dataFileDesign(const std::string& path) {
    ApiReport made;
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    SendMessageA(made.engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    return SavedDesignOf(made.report);
}

std::string dataFileText() {
    std::string text = "Name,Amount\r\nAlder,1\r\nBirch,n/a\r\nCe\x07" "dar,2\r\n";
    text += "Elm \xCE\xA9,3\r\n";  // UTF-8 beyond the code page
    for (int i = 0; i < 25; ++i) text += "Pine,x\r\n";
    for (int i = 0; i < 30; ++i) text += "Fir," + std::to_string(i) + "\r\n";
    text += "Yew,2E3\r\n\"Oak,3\r\n";
    return text;
}

void pump() {
    for (int i = 0; i < 4; ++i) HandleWaitingMessages();
}

// What a host does with its control while the row's call is made at the row's event:
// a preview, page moves, a re-run, a quiet print into a file; then the control is still
// sound, or gone when the call took it.
void runRow(RowHost& r) {
    ScratchFile file("evrow");
    ScratchFile printed("evprn");
    std::vector<uint8_t> design;
    if (r.row.scenario == Scenario::DataFile) {
        const std::string text = dataFileText();
        file.write(std::vector<unsigned char>(text.begin(), text.end()));
        r.dataFile = file.path();
        design = dataFileDesign(r.dataFile);
    } else {
        design = HostReportDesign();
    }
    BoxAnswerer boxes;
    ControlHost host(true, PropRecord101(kShowAll), design);
    r.host = &host;
    // The data file gives its own rows.
    if (r.row.scenario != Scenario::DataFile)
        host.rows = HostRowsOf(r.row.scenario == Scenario::LongHostRows ? kLongRows : kRows);
    r.hostProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(host.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&rowProc)));
    const HWND control = host.window;

    HV_PreviewReport(control, 1);
    pump();
    for (WORD command : {HVCMD_NEXTPAGE, HVCMD_NEXTPAGE, HVCMD_LASTPAGE, HVCMD_PREVPAGE, HVCMD_FIRSTPAGE}) {
        HV_DoCommand(control, command);
        pump();
    }
    if (IsWindow(control)) RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The run closed by a new one.
    HV_PreviewReport(control, 1);
    pump();
    if (r.row.event == CGRE_EVENT_PRINT_BEGIN || r.row.event == CGRE_EVENT_PRINT_END) {
        WORD result = 0;
        HV_ReportPrint(control, host.form, 1, 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                       GRE_PRINT_QUIET | GRE_PRINT_NO_FAILURE_BOX | GRE_PRINT_NO_PAPER_QUESTION |
                           GRE_PRINT_NO_MARGIN_CHECK,
                       "event table", "", printed.path(), &result);
        pump();
    }

    EXPECT_GE(r.heard, 1) << "the row's event was told";
    EXPECT_EQ(r.acted, std::min(r.heard, r.row.count));
    for (const std::string& f : r.faults) ADD_FAILURE() << f;

    CReportCtl* c = CReportCtl::FromWindow(control);
    const bool taken = r.row.call == Call::DestroyControl || r.row.call == Call::DestroyForm;
    EXPECT_EQ(c == nullptr, taken) << "the control is there unless the call took it";
    if (c) {
        // The control is sound: it pages a fresh run to its end with its page number
        // the engine's.
        g_row->row.count = 0;  // the handler acts no more
        EXPECT_EQ(HV_PreviewReport(control, 1), 1);
        EXPECT_EQ(HV_DoCommand(control, HVCMD_LASTPAGE), 1);
        pump();
        ASSERT_NE(CReportCtl::FromWindow(control), nullptr);
        if (r.row.call != Call::DeleteSource) {
            EXPECT_GE(c->m_currentPage, 1);
            EXPECT_EQ(c->m_currentPage, c->m_report.GetPageNumber()) << "the control's page is the engine's";
            EXPECT_EQ(c->m_lastPage, c->m_currentPage);
        }
    }
    if (IsWindow(host.form)) DestroyWindow(host.form);
    pump();
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

bool wholeTableAsked() {
    char value[16] = {};
    return GetEnvironmentVariableA("VELMORA_EVENT_TABLE", value, sizeof value) && std::string(value) == "all";
}

}  // namespace

// The table: each row in a process of its own, under a time bound. A few rows run at
// once (none of them prints on a printer: quiet prints go into files).
TEST(EventCalls, WhateverAHostCallsFromAnEventTheControlEndsSoundly) {
    const std::vector<TableRow> rows = wholeTableAsked() ? wholeTable() : ciSample();
    std::printf("EventCalls: %zu rows\n", rows.size());
    std::fflush(stdout);
    // Each row under the heap checker, which poisons what the engine frees: a run read
    // after it was replaced faults. A row then takes a few times longer.
    char former[256] = {};
    const bool hadDebug = GetEnvironmentVariableA("WINEDEBUG", former, sizeof former) > 0;
    SetEnvironmentVariableA("WINEDEBUG", "warn+heap");
    const DWORD bound = 300000;
    constexpr size_t kAtOnce = 6;
    struct Running {
        size_t index;
        PROCESS_INFORMATION process;
    };
    std::vector<Running> running;
    int failed = 0;
    auto finish = [&](const Running& run) {
        const TableRow& row = rows[run.index];
        const DWORD ended = WaitForSingleObject(run.process.hProcess, bound);
        if (ended != WAIT_OBJECT_0) {
            TerminateProcess(run.process.hProcess, 3);
            WaitForSingleObject(run.process.hProcess, 10000);
        }
        DWORD code = 1;
        GetExitCodeProcess(run.process.hProcess, &code);
        EXPECT_EQ(ended, WAIT_OBJECT_0) << describe(row) << ": the row's program did not end within its bound";
        EXPECT_EQ(code, 0u) << describe(row) << ": the row's checks (its output above)";
        if (ended != WAIT_OBJECT_0 || code != 0) ++failed;
        CloseHandle(run.process.hProcess);
        CloseHandle(run.process.hThread);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        if (running.size() == kAtOnce) {
            finish(running.front());
            running.erase(running.begin());
        }
        const TableRow& row = rows[i];
        char spec[64];
        std::snprintf(spec, sizeof spec, "%u,%d,%d,%d", row.event, static_cast<int>(row.scenario),
                      static_cast<int>(row.call), row.count);
        SetEnvironmentVariableA("VELMORA_EVENT_ROW", spec);
        Running run{i, {}};
        const bool started = StartThisProgramAgain("EventCallsHost.*", run.process);
        SetEnvironmentVariableA("VELMORA_EVENT_ROW", nullptr);
        ASSERT_TRUE(started) << describe(row);
        running.push_back(run);
    }
    for (const Running& run : running) finish(run);
    SetEnvironmentVariableA("WINEDEBUG", hadDebug ? former : nullptr);
    std::printf("EventCalls: %d of %zu rows failed\n", failed, rows.size());
}

// One row of the table, in the program started again.
TEST(EventCallsHost, OneRow) {
    char spec[64] = {};
    if (!GetEnvironmentVariableA("VELMORA_EVENT_ROW", spec, sizeof spec))
        GTEST_SKIP() << "runs inside EventCalls.WhateverAHostCallsFromAnEventTheControlEndsSoundly";
    const std::vector<long long> fields = WholeNumbersOf(spec);
    ASSERT_EQ(fields.size(), 4u) << spec;
    RowHost r;
    r.row = {static_cast<WORD>(fields[0]), static_cast<Scenario>(fields[1]), static_cast<Call>(fields[2]),
             static_cast<int>(fields[3])};
    g_row = &r;
    std::printf("row: %s\n", describe(r.row).c_str());
    FreedMemoryWatch watch(describe(r.row));
    ASSERT_TRUE(watch.armed());
    runRow(r);
    EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
    g_row = nullptr;
}
