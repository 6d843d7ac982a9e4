#include "reportctl.h"
#include "reportsheet.h"

#include <cstring>
#include <set>

#include "gotopagedlg.h"
#include "bastrelhost.h"
#include "hoststring.h"
#include "modalloop.h"

IMPLEMENT_DYNAMIC(CReportCtl, CReportWnd)

BEGIN_MESSAGE_MAP(CReportCtl, CReportWnd)
ON_MESSAGE(WM_CREATE, CReportCtl::OnCreate)
ON_MESSAGE(WM_DESTROY, CReportCtl::OnDestroy)
ON_MESSAGE(WM_SIZE, CReportCtl::OnSize)
ON_MESSAGE(WM_ENTERIDLE, CReportCtl::OnEnterIdle)
ON_MESSAGE(WM_HVCTL_REFRESH, CReportCtl::OnRefresh)
ON_MESSAGE(WM_HVCTL_TELLDATA, CReportCtl::OnTellData)
ON_MESSAGE(WM_HVCTL_LATER, CReportCtl::OnLater)
ON_COMMAND(HVID_DATASOURCE, CReportCtl::OnDataSourceCmd)
ON_COMMAND(HVID_PAGESETUP, CReportCtl::OnPageSetupCmd)
ON_COMMAND(HVID_FORMS, CReportCtl::OnFormsCmd)
ON_COMMAND(HVID_CONFIGTOOLBAR, CReportCtl::OnToolBarCmd)
ON_COMMAND(HVID_GENERAL, CReportCtl::OnGeneralCmd)
ON_COMMAND(HVID_LAYOUT, CReportCtl::OnLayoutCmd)
ON_COMMAND(HVID_PRINT, CReportCtl::OnPrint)
ON_COMMAND(HVID_FIRSTPAGE, CReportCtl::FirstPageCmd)
ON_COMMAND(HVID_NEXTPAGE, CReportCtl::NextPageCmd)
ON_COMMAND(HVID_PREVPAGE, CReportCtl::PrevPageCmd)
ON_COMMAND(HVID_LASTPAGE, CReportCtl::LastPageCmd)
ON_COMMAND(HVID_GOTOPAGE, CReportCtl::GoToPageCmd)
ON_COMMAND(HVID_HELP, CReportCtl::OnHelp)
END_MESSAGE_MAP()

namespace {

constexpr char kClassName[] = "cHalvern";
// Kept calls wait for the control's work to return: while a modal loop of that work
// (the host's own box in its event handler, the printing dialog) dispatches the
// control's messages, they look again at this timer's pace rather than at once.
constexpr UINT_PTR kLaterTimer = 0x4C54;
constexpr UINT kLaterWait = 20;

// The live controls: callbacks and exports find controls here, never from a value
// that a caller or the engine hands back.
std::set<CReportCtl*>& liveControls() {
    static std::set<CReportCtl*> controls;
    return controls;
}

}  // namespace

// ---- creation and the window class

extern "C" LRESULT CALLBACK ReportCtlWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE && !CWnd::FromHandlePermanent(window)) {
        CReportCtl* control = nullptr;
        try {
            control = new CReportCtl;
        } catch (...) {
            return 0;  // no memory: the window is not made
        }
        if (!control->SubclassWindow(window)) {
            delete control;
            return 0;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

ATOM RegisterReportCtlClass(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = ReportCtlWndProc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc);
}

void UnregisterReportCtlClasses(HINSTANCE instance) {
    UnregisterClassA(kClassName, instance);
    UnregisterPanelClass(instance);
    UnregisterTipClass();
}

const char* GetReportCtlClassName() { return kClassName; }

CReportCtl::CReportCtl() {
    m_storage.SetName("HVLData");
    m_storage.SetOwner(this);
    liveControls().insert(this);
}

CReportCtl::~CReportCtl() {
    liveControls().erase(this);
    // No designer is open by now: an open one holds its control.
    if (m_report.GetEngineWindow()) {
        if (m_report.GetHandle() && m_report.IsRunOpen()) m_report.CloseRun();
        m_eventSink.reset();
    }
    FreeHostItems();
    delete m_properties;
    m_properties = nullptr;
    m_storage.SetOwner(nullptr);
}

LRESULT CReportCtl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const Held<CReportCtl> hold(this);
    if (message == WM_TIMER && wParam == kLaterTimer) {
        ::KillTimer(m_hWnd, kLaterTimer);
        return OnLater(0, 0);
    }
    // A command of the tool bar (or one a host sends) from inside the control's work
    // comes once that work has returned.
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && LOWORD(wParam) >= HVID_DATASOURCE &&
        LOWORD(wParam) <= HVID_HELP && KeepForLater(Later::Command, LOWORD(wParam)))
        return 0;
    return CReportWnd::WindowProc(message, wParam, lParam);
}

LRESULT CReportPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const Held<CReportCtl> hold(CReportCtl::FromWindow(::GetParent(m_hWnd)));
    return CScrollPanel::WindowProc(message, wParam, lParam);
}

// ---- calls kept while the control is at work

bool CReportCtl::AtWork() const { return m_working > 0 || m_report.IsEngineAtWork(); }

bool CReportCtl::KeepForLater(Later what, int32_t value) {
    if (!AtWork()) return false;
    // The same call twice in a row is one: a host that asks at every event of a page
    // would otherwise queue a re-run or a move to the end for each.
    const LaterCall call{what, value};
    const bool repeat = !m_later.empty() && m_later.back() == call &&
                        (what != Later::Command || (value != HVID_NEXTPAGE && value != HVID_PREVPAGE));
    if (!repeat) m_later.push_back(call);
    if (!m_laterPosted && m_hWnd) m_laterPosted = PostMessage(WM_HVCTL_LATER) != FALSE;
    return true;
}

LRESULT CReportCtl::OnLater(WPARAM, LPARAM) {
    m_laterPosted = false;
    if (m_later.empty() || !m_hWnd) return 0;
    if (AtWork()) {
        // Dispatched by a modal loop inside the work: looked at again later.
        ::SetTimer(m_hWnd, kLaterTimer, kLaterWait, nullptr);
        return 0;
    }
    // What was kept until now; what these calls keep in turn comes with the next
    // message, so that the host's own messages are handled in between.
    std::deque<LaterCall> calls;
    calls.swap(m_later);
    while (!calls.empty() && m_hWnd) {
        const LaterCall call = calls.front();
        calls.pop_front();
        if (AtWork()) {
            m_later.push_front(call);
            continue;
        }
        runLater(call);
    }
    if (!m_later.empty() && m_hWnd && !m_laterPosted) m_laterPosted = PostMessage(WM_HVCTL_LATER) != FALSE;
    return 0;
}

void CReportCtl::runLater(const LaterCall& call) {
    switch (call.what) {
        case Later::Preview: PreviewReportCtl(call.value); break;
        case Later::Refresh: RefreshReportCtl(); break;
        case Later::InPlaceOn: StartInPlacePreview(); break;
        case Later::InPlaceOff: StopInPlacePreview(); break;
        case Later::Command: SendMessage(WM_COMMAND, static_cast<WPARAM>(call.value)); break;
    }
    if (m_hWnd) Invalidate(true);
}

void CReportCtl::PostNcDestroy() {
    if (WindowWent()) delete this;
}

CReportCtl* CReportCtl::FromWindow(HWND window) {
    // An exported call: the host's code ran before it.
    ClNoteEntry();
    auto* control = dynamic_cast<CReportCtl*>(CWnd::FromHandlePermanent(window));
    return control && liveControls().count(control) ? control : nullptr;
}

CReportCtl* CReportCtl::FromEngineWindow(HWND engine) {
    if (!engine) return nullptr;
    for (CReportCtl* control : liveControls())
        if (control->m_report.GetEngineWindow() == engine) return control;
    return nullptr;
}

LRESULT CReportCtl::OnCreate(WPARAM, LPARAM lParam) {
    // Run mode is bit 0 of the word at offset 4 of the host's creation data; without
    // creation data the control is at design time.
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    int runMode = 0;
    if (create && create->lpCreateParams) {
        DWORD word = 0;
        std::memcpy(&word, static_cast<const char*>(create->lpCreateParams) + 4, sizeof word);
        runMode = word & 1;
    }
    ReadReportProp(runMode);
    const LRESULT result = CReportWnd::OnCreate(0, lParam);
    m_panel.m_properties = m_properties;
    m_panel.m_report = &m_report;
    m_panel.ComputeSizes();
    const RECT empty = {0, 0, 0, 0};
    if (m_panel.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, empty,
                         this, HVID_PANEL))
        m_panel.UpdateScrollBars();
    return result;
}

LRESULT CReportCtl::OnDestroy(WPARAM, LPARAM) {
    // No question here: the designer asked before the first window went, and a loop that
    // shows a question here may already have a host's quit waiting to end it.
    CloseDesignFrame();
    if (m_helpUsed) WinHelpA(m_hWnd, "HVREPORT.HLP", HELP_QUIT, 0);
    return Default();
}

void CReportCtl::placePanel() {
    if (!m_panel.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    const int top = m_showToolBar ? 26 : 0;
    const int bottom = (m_showToolBar && m_showStatusBar) ? 20 : 0;
    m_panel.SetWindowPos(nullptr, 0, top, client.right, client.bottom - top - bottom,
                         SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CReportCtl::OnSize(WPARAM wParam, LPARAM lParam) {
    CReportWnd::OnSize(wParam, lParam);
    placePanel();
    return 0;
}

LRESULT CReportCtl::OnEnterIdle(WPARAM, LPARAM) { return Default(); }

int CReportCtl::UpdateLayout(HDC device) {
    CReportWnd::UpdateLayout(device);
    return 0;
}

int CReportCtl::IsRunMode() { return m_properties && (m_properties->m_flags & HVF_RUNMODE) ? 1 : 0; }

int CReportCtl::ResetProperties() {
    m_storage.ClearDesign();
    return 1;
}

// ---- commands and their enabling

BOOL CReportCtl::IsCommandEnabled(UINT id) {
    if (id == HVID_PRINT) return IsRunMode();
    if (id < HVID_FIRSTPAGE || id > HVID_GOTOPAGE) return TRUE;
    if (!m_properties || !IsRunMode() || !(m_properties->m_flags & HVF_PREVIEW) || m_currentPage == -1)
        return FALSE;
    switch (id) {
        case HVID_FIRSTPAGE:
        case HVID_PREVPAGE: return m_currentPage != 1;
        case HVID_NEXTPAGE:
        case HVID_LASTPAGE: return m_lastPage == -1 || m_currentPage < m_lastPage;
        default: return !(m_currentPage == 1 && m_lastPage == 1);
    }
}

LRESULT CReportCtl::OnRefresh(WPARAM, LPARAM) {
    struct Entry {
        int bit;
        UINT id;
    } const order[] = {{7, HVID_FIRSTPAGE}, {9, HVID_NEXTPAGE}, {8, HVID_PREVPAGE},
                       {10, HVID_LASTPAGE}, {11, HVID_GOTOPAGE}, {6, HVID_PRINT}};
    for (const Entry& e : order)
        if ((m_buttonMask >> e.bit) & 1) EnableButton(e.id, IsCommandEnabled(e.id));
    return 0;
}

void CReportCtl::PostReportCtlRefresh() { PostMessage(WM_HVCTL_REFRESH); }

LRESULT CReportCtl::OnTellData(WPARAM, LPARAM) {
    // One box for what came since the last one: a kind of notice told once more on later
    // pages brings none.
    // The counts of the rows read so far, never fewer than were read. The notices that
    // this request brings are news of this box, not of another: they post no further
    // box while it is asked (else each box would ask for the next, without end).
    if (const HWND engine = m_report.GetEngineWindow())
        ::SendMessageA(engine, WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_COUNTS, 0);
    m_dataTellPosted = false;
    if (!m_dataTold.news()) return 0;
    const std::string text = m_dataTold.text("The report's rows read so far:");
    m_dataTold.shown();
    char caption[64] = "Halvern";
    LoadStringA(ClModuleInstance(), HVIDS_CAPTION, caption, sizeof caption);
    const HWND owner = GetAncestor(m_hWnd, GA_ROOT);
    modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_ICONINFORMATION); });
    return 0;
}

bool CReportCtl::pageCommandsActive() const {
    return m_properties && (m_properties->m_flags & HVF_RUNMODE) && (m_properties->m_flags & HVF_PREVIEW);
}

void CReportCtl::afterPageMove() {
    PostReportCtlRefresh();
    if (m_panel.m_hWnd) m_panel.Invalidate(true);
}

void CReportCtl::FirstPageCmd() {
    if (!pageCommandsActive()) return;
    m_report.FirstPage();
    m_currentPage = 1;
    afterPageMove();
}

void CReportCtl::NextPageCmd() {
    if (!pageCommandsActive()) return;
    if (!m_report.NextPage())
        m_lastPage = m_currentPage;
    else
        ++m_currentPage;
    afterPageMove();
}

void CReportCtl::PrevPageCmd() {
    if (!pageCommandsActive()) return;
    // The engine's page number is the page count once the end is known: the page the
    // move reached is its own answer (0 from page 1, which stays).
    const int reached = m_report.PreviousPage();
    m_currentPage = reached > 0 ? reached : 1;
    afterPageMove();
}

void CReportCtl::LastPageCmd() {
    if (!pageCommandsActive()) return;
    m_report.LastPage();
    m_currentPage = m_lastPage = m_report.GetPageNumber();
    afterPageMove();
}

void CReportCtl::GoToPageCmd() {
    if (!pageCommandsActive()) return;
    CGoToPageDlg dialog(this);
    dialog.m_page = m_currentPage;
    if (dialog.DoModal() != IDOK) return;
    MoveToPage(dialog.m_page);
}

void CReportCtl::MoveToPage(int32_t page) {
    if (m_lastPage != -1 && page > m_lastPage) page = m_lastPage;
    if (page == m_currentPage) return;
    if (page < m_currentPage || m_lastPage != -1) {
        m_report.GoToPage(static_cast<uint32_t>(page));
        // With the end known the engine answers the page count, not the page reached.
        m_currentPage = m_lastPage != -1 ? page : m_report.GetPageNumber();
    } else {
        // Forward while the end is not known: page by page, stopping at the real end.
        while (m_currentPage < page) {
            if (!m_report.NextPage()) {
                m_lastPage = m_currentPage;
                break;
            }
            ++m_currentPage;
        }
    }
    afterPageMove();
}

void CReportCtl::OnPrint() { PrintReportCtl(); }

void CReportCtl::OnHelp() { OpenLibraryHelp(m_hWnd); }

// ---- events

ReportEventSink::ReportEventSink(CReportCtl* control, CGREReport* report)
    : m_control(control), m_report(report), m_sink(&report->GetEventSink()) {
    // A new run: what the last one told is no news of this one.
    m_control->m_dataTold.restart();
    m_sink->AddListener(this);
}

ReportEventSink::~ReportEventSink() { m_sink->RemoveListener(this); }

void ReportEventSink::OnEvent(CGREEventSource* source) {
    if (source != m_sink || !m_control->m_hWnd) return;
    const uint32_t code = m_sink->GetEventCode();
    if (!IsReportEvent(code)) return;
    if (runnotes::IsDataNotice(code)) {
        // Told to the user once the engine is done with the rows it reads.
        m_control->m_dataTold.take(m_sink->GetTold());
        if (!m_control->m_dataTellPosted)
            m_control->m_dataTellPosted = m_control->PostMessage(WM_HVCTL_TELLDATA);
    }
    // Paging a long report raises several events a block. The control has no handling of
    // its own for them: only a procedure that the host put in front of ours hears them, so
    // without one there is nothing to do, and with one it is called directly rather than
    // through the system's message dispatch.
    // Only the host puts a procedure in front of ours, and only while its code runs: the
    // answer that none is there holds until the host's code may have run again (asking
    // the window for its procedure costs more than the rest of an event).
    if (m_unheard && m_unheardAt == ClEntryCount()) return;
    const HWND window = m_control->m_hWnd;
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    m_unheard = !procedure || procedure == ClWndProc;
    m_unheardAt = ClEntryCount();
    if (m_unheard) return;
    CallWindowProcA(procedure, window, WM_HVCTL_EVENT, code, reinterpret_cast<LPARAM>(m_sink->GetApiHandle()));
}

// ---- custom-control interface

namespace {
void putText(uint8_t* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }
}  // namespace

extern "C" HGLOBAL WINAPI ReportCtlInfo(void) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, HALVERN_CONTROL_INFO_SIZE);
    if (!block) return nullptr;
    auto* info = static_cast<uint8_t*>(GlobalLock(block));
    if (!info) {
        GlobalFree(block);
        return nullptr;
    }
    const uint16_t head[2] = {100, 1};
    std::memcpy(info, head, sizeof head);
    putText(info + 4, kClassName);
    putText(info + 24, "cHalvern for Velmora");
    const uint16_t type[3] = {0, 32, 32};
    std::memcpy(info + 128, type, sizeof type);
    putText(info + 145, "BHalvern");
    GlobalUnlock(block);
    return block;
}

extern "C" DWORD WINAPI ReportCtlStyle(DWORD, DWORD, DWORD, DWORD) { return 0; }

extern "C" WORD WINAPI ReportCtlFlags(DWORD, DWORD, DWORD) { return 0; }

extern "C" LONG WINAPI HV_DoCommand(HWND window, WORD code) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control) return 0;
    return CallCatching<LONG>(0, [&]() -> LONG {
        // From inside the control's work (an event of its run) the move comes once that
        // work has returned.
        static constexpr UINT commands[] = {HVID_FIRSTPAGE, HVID_PREVPAGE, HVID_NEXTPAGE, HVID_LASTPAGE};
        if (code >= HVCMD_FIRSTPAGE && code <= HVCMD_LASTPAGE &&
            control->KeepForLater(CReportCtl::Later::Command, static_cast<int32_t>(commands[code - 1])))
            return 1;
        switch (code) {
            case HVCMD_FIRSTPAGE: control->FirstPageCmd(); return 1;
            case HVCMD_PREVPAGE: control->PrevPageCmd(); return 1;
            case HVCMD_NEXTPAGE: control->NextPageCmd(); return 1;
            case HVCMD_LASTPAGE: control->LastPageCmd(); return 1;
            default: return 0;
        }
    });
}

extern "C" LONG WINAPI HV_PreviewReport(HWND window, LONG rebind) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control) return 0;
    return CallCatching<LONG>(0, [&]() -> LONG {
        if (control->m_properties &&
            (control->m_properties->m_flags & (HVF_RUNMODE | HVF_PREVIEW)) == (HVF_RUNMODE | HVF_PREVIEW))
            control->PreviewReportCtl(rebind);
        // A message box of the binding may have seen the host take the control away.
        if (control->m_hWnd) control->Invalidate(true);
        return 1;
    });
}

// ---- rows written by the host while the control asks for them

namespace {
// The host array of the input at the index, or 0 (an index at or past the input count
// is refused).
HostArray inputArray(const CReportCtl* control, WORD index) {
    if (!control || index >= control->m_inputArraysByIndex.GetSize()) return 0;
    return static_cast<HostArray>(reinterpret_cast<uintptr_t>(control->m_inputArraysByIndex.GetAt(index)));
}
}  // namespace

extern "C" LONG WINAPI HV_SetDataString(HWND window, WORD index, HostString text) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    const HostArray array = inputArray(control.get(), index);
    if (!array) return 0;
    // The text is handed to a handle of its own that the array takes over; the host's
    // handle stays the host's to free.
    HostString handed = text;
    if (!BastrelStringHandOff(&handed)) return 0;
    if (!BastrelArrayPutString(array, handed, control->m_rowCount, 1)) {
        BastrelStringFree(handed);
        return 0;
    }
    return 1;
}

extern "C" LONG WINAPI HV_ReportPrint(HWND window, HWND owner, LONG allPages, LONG firstPage, LONG lastPage,
                                      LONG fifth, LONG printToFile, LONG copies, LPCSTR device, LPCSTR driver,
                                      LPCSTR port, LONG options, LPCSTR text, LPCSTR text1, LPCSTR text2,
                                      WORD* result) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control) return 0;
    GrePrintRequest request;
    request.allPages = static_cast<uint32_t>(allPages);
    request.firstPage = static_cast<uint32_t>(firstPage);
    request.lastPage = static_cast<uint32_t>(lastPage);
    request.fifth = static_cast<uint32_t>(fifth);
    request.printToFile = static_cast<uint32_t>(printToFile);
    request.copies = static_cast<uint32_t>(copies);
    // The five switches are bits 1, 2, 4, 8 and 16 of the option word.
    request.flags = static_cast<uint32_t>(options) & 0x1F;
    const char* const texts[3] = {text, text1, text2};
    return CallCatching<LONG>(0, [&]() -> LONG {
        // A print from inside the control's work (an event of its run, another print)
        // would run the report's pages under that work: refused, and said why.
        if (control->AtWork()) {
            if (result) *result = GRE_PRINT_NOT_STARTED;
            SetLastError(ERROR_BUSY);
            return 0;
        }
        uint16_t code = 0;
        const int answer = control->PrintWith(owner, request, device, driver, port, texts, &code);
        if (result) *result = code;
        return answer;
    });
}

extern "C" LONG WINAPI HV_ReportPrintDialog(HWND window, HWND owner, LONG* allPages, LONG* firstPage, LONG* lastPage,
                                            LONG* fifth, LONG* printToFile, LONG* copies, LPSTR device,
                                            LPSTR driver, LPSTR port) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control || !control->m_properties) return 0;
    return CallCatching<LONG>(0, [&]() -> LONG {
        // Its loop from inside the control's work would stand in the middle of that work's
        // page: refused, and said why.
        if (control->AtWork()) {
            SetLastError(ERROR_BUSY);
            return 0;
        }
        // A re-run asked while the dialog is up comes after it: the dialog's report is
        // the one it loaded.
        const CReportCtl::WorkScope work(*control);
        CGREReport& report = control->m_report;
        const bool loadedHere = !report.GetHandle();
        if (loadedHere && !control->m_properties->LoadReportDesign(&report)) return 0;
        GrePrintRequest request;
        LONG* const values[6] = {allPages, firstPage, lastPage, fifth, printToFile, copies};
        uint32_t* const fields[6] = {&request.allPages, &request.firstPage, &request.lastPage,
                                     &request.fifth,    &request.printToFile, &request.copies};
        for (int i = 0; i < 6; ++i)
            if (values[i]) *fields[i] = static_cast<uint32_t>(*values[i]);
        CString d(device), r(driver), p(port);
        // A dialog whose control went while it was up ends as if cancelled.
        const int answer = report.PrintDialog(owner, &request, d, r, p) && !control->WindowGone() ? 1 : 0;
        if (answer) {
            for (int i = 0; i < 6; ++i)
                if (values[i]) *values[i] = static_cast<LONG>(*fields[i]);
            if (device) lstrcpyA(device, d);
            if (driver) lstrcpyA(driver, r);
            if (port) lstrcpyA(port, p);
        }
        if (loadedHere) report.Destroy();
        return answer;
    });
}

extern "C" LONG WINAPI HV_SetDataNumber(HWND window, WORD index, const BYTE* number) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    const HostArray array = inputArray(control.get(), index);
    return array && BastrelArrayPutNumber(array, number, control->m_rowCount) ? 1 : 0;
}

extern "C" LONG WINAPI HV_SetDataDateTime(HWND window, WORD index, const BYTE* date) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    const HostArray array = inputArray(control.get(), index);
    return array && BastrelArrayPutDate(array, date, control->m_rowCount) ? 1 : 0;
}
