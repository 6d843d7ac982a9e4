// The control's road from host data to pages: the design loaded into its report, each
// input bound to a host array of the host's rows, the fetch callbacks handed to the
// engine, the run opened and the first page shown; and printing the same report.
#include <cstring>

#include "bastrelhost.h"
#include "bastrelrecords.h"
#include "cgreinput.h"
#include "reportctl.h"

namespace {

// Array kinds of the host kit by the engine's data type (0: no array for that type).
LONG arrayKindOf(int dataType) {
    switch (dataType) {
        case GRE_TYPE_DATE: return 2;
        case GRE_TYPE_NUMBER: return 3;
        case GRE_TYPE_STRING: return 5;
        default: return 0;
    }
}

HostArray arrayOf(void* stored) { return static_cast<HostArray>(reinterpret_cast<uintptr_t>(stored)); }
void* storedOf(HostArray array) { return reinterpret_cast<void*>(static_cast<uintptr_t>(array)); }

}  // namespace

void CReportCtl::FreeHostItems() {
    for (const auto& [name, stored] : m_inputArraysByName) BastrelArrayFree(arrayOf(stored));
    m_inputArraysByName.RemoveAll();
    m_inputArraysByIndex.RemoveAll();
}

namespace {

// A host array that goes unless it is handed on.
class OwnedArray {
public:
    explicit OwnedArray(HostArray array) : array_(array) {}
    ~OwnedArray() {
        if (array_) BastrelArrayFree(array_);
    }
    OwnedArray(const OwnedArray&) = delete;
    OwnedArray& operator=(const OwnedArray&) = delete;
    HostArray get() const { return array_; }
    HostArray release() {
        const HostArray array = array_;
        array_ = 0;
        return array;
    }

private:
    HostArray array_;
};

void formatted(const char* pattern, const char* value) {
    char text[512];
    wsprintfA(text, pattern, value ? value : "");
    HalvernMessage(text);
}

}  // namespace

int CReportCtl::BindReportInputs() {
    if (!m_properties || m_properties->m_source.IsEmpty()) return BindInputsFromHost();
    m_currentRow = 0;
    m_rowCount = 0;
    CPtrList inputs;
    m_report.GetInputs(inputs);
    // The names' array goes on every way out.
    OwnedArray names(BastrelArrayCreate(BASTREL_ARRAY_STRING));
    if (!names.get()) {
        HalvernMessage("Insufficient memory to perform operation.");
        return 0;
    }
    FreeHostItems();
    m_inputsBound = 1;
    if (inputs.IsEmpty()) return 1;
    m_inputArraysByIndex.SetSize(inputs.GetCount());
    const HostItem source = BastrelWindowFindItem(m_hWnd, m_properties->m_source);
    if (!source) {
        formatted("Unable to connect with Data Source: %s.", m_properties->m_source);
        return 0;
    }
    BastrelItemListNames(source, 7, names.get());
    int index = 0;
    for (void* entry : inputs) {
        CGREInput input(&m_report, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)));
        CString name;
        input.GetName(name);
        const DWORD part = BastrelItemFindPart(source, name);
        if (!part) {
            formatted("Input: %s has no Column in Data Source.", name);
            return 0;
        }
        LONG kind = 0;
        switch (BastrelValueGetType(part)) {
            case 2: kind = BASTREL_ARRAY_DATE; break;
            case 3: kind = BASTREL_ARRAY_NUMBER; break;
            case 5:
            case 7: kind = BASTREL_ARRAY_STRING; break;
            default: return 0;
        }
        OwnedArray column(BastrelArrayCreate(kind));
        if (!column.get()) {
            HalvernMessage("Insufficient memory to perform operation.");
            return 0;
        }
        const LONG count = BastrelValueFetch(part, column.get());
        if (index == 0) {
            m_rowCount = count;
        } else if (count != m_rowCount) {
            HalvernMessage("Insufficient memory to perform operation.");
            return 0;
        }
        const HostArray kept = column.release();
        m_inputArraysByName.SetAt(name, storedOf(kept));
        m_inputArraysByIndex.SetAtGrow(index++, storedOf(kept));
    }
    return 1;
}

int CReportCtl::BindInputsFromHost() {
    m_currentRow = 0;
    m_rowCount = 0;
    CPtrList inputs;
    m_report.GetInputs(inputs);
    FreeHostItems();
    m_inputsBound = 1;
    m_inputArraysByIndex.SetSize(inputs.GetCount());
    int index = 0;
    for (void* entry : inputs) {
        CGREInput input(&m_report, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)));
        const LONG kind = arrayKindOf(input.GetDataType());
        if (!kind) return 0;
        const HostArray array = BastrelArrayCreate(kind);
        if (!array) {
            HalvernMessage("Insufficient memory to perform operation.");
            return 0;
        }
        CString name;
        input.GetName(name);
        m_inputArraysByName.SetAt(name, storedOf(array));
        m_inputArraysByIndex.SetAtGrow(index++, storedOf(array));
    }
    // The host writes row n (from 0) while it is asked for it; what it asks of the
    // control meanwhile comes after the rows.
    const WorkScope work(*this);
    for (WPARAM first = 1; SendMessage(WM_HVCTL_FETCHROW, first, reinterpret_cast<LPARAM>(&m_report)) == 1;
         first = 0)
        ++m_rowCount;
    return 1;
}

int CReportCtl::InstallFetchCallbacks() {
    m_report.SendEngineMessage(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER,
                               reinterpret_cast<LPARAM>(&HalvernFetchRecord));
    m_report.SendEngineMessage(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_BUFFERS,
                               reinterpret_cast<LPARAM>(&HalvernFetchInput));
    // The callbacks find the control from the engine window; the report's own value
    // names no pointer.
    m_report.SetUserLong(0);
    CPtrList inputs;
    m_report.GetInputs(inputs);
    m_ranges.assign(inputs.GetCount(), ArrayRange{0, 0, -1});
    size_t position = 0;
    for (void* entry : inputs) {
        CGREInput input(&m_report, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry)));
        CString name;
        input.GetName(name);
        void* stored = nullptr;
        if (m_inputArraysByName.Lookup(name, stored) && stored) {
            const HostArray array = arrayOf(stored);
            input.SetUserLong(static_cast<LONG>(array));
            ArrayRange& range = m_ranges[position];
            if (BastrelArrayGetRange(array, &range.first, &range.last)) range.array = array;
        }
        ++position;
    }
    return 1;
}

void CReportCtl::openPreviewRun() {
    InstallFetchCallbacks();
    m_panel.ComputeSizes();
    m_eventSink = std::make_unique<ReportEventSink>(this, &m_report);
    m_report.OpenRun();
    m_report.FirstPage();
    m_currentPage = 1;
    m_lastPage = -1;
    PostReportCtlRefresh();
    if (m_panel.m_hWnd) {
        m_panel.UpdateScrollBars();
        m_panel.Invalidate(true);
    }
}

int CReportCtl::PreviewReportCtl(int rebind) {
    if (!pageCommandsActive()) return 0;
    if (KeepForLater(Later::Preview, rebind)) return 1;
    if (m_report.GetHandle() && m_report.IsRunOpen()) {
        m_report.CloseRun();
        m_eventSink.reset();
        m_report.Destroy();
    } else if (m_report.GetHandle()) {
        m_report.Destroy();
    }
    if (!m_properties->LoadReportDesign(&m_report)) return 0;
    if (rebind && !BindReportInputs()) return 0;
    openPreviewRun();
    return 1;
}

int CReportCtl::RefreshReportCtl() {
    if (!pageCommandsActive()) return 0;
    if (KeepForLater(Later::Refresh)) return 1;
    if (!m_report.GetHandle()) {
        if (!m_properties->LoadReportDesign(&m_report)) return 0;
        if (!BindReportInputs()) {
            m_report.Destroy();
            return 0;
        }
    } else {
        if (!BindReportInputs()) return 0;
        if (m_report.IsRunOpen()) {
            m_report.CloseRun();
            m_eventSink.reset();
        }
    }
    openPreviewRun();
    return 1;
}

int CReportCtl::StartInPlacePreview() {
    if (KeepForLater(Later::InPlaceOn)) return 1;
    if (m_report.GetHandle() && m_report.IsRunOpen()) return 1;
    if (!m_properties || !m_properties->LoadReportDesign(&m_report)) return 0;
    if (!m_inputsBound && !BindReportInputs()) {
        m_report.Destroy();
        return 0;
    }
    openPreviewRun();
    return 1;
}

int CReportCtl::StopInPlacePreview() {
    if (KeepForLater(Later::InPlaceOff)) return 1;
    if (m_report.GetHandle() && m_report.IsRunOpen()) {
        m_report.CloseRun();
        m_report.Destroy();
    }
    m_eventSink.reset();
    m_currentPage = 1;
    m_lastPage = -1;
    PostReportCtlRefresh();
    if (m_panel.m_hWnd) m_panel.Invalidate(true);
    return 1;
}

// What a print opened is closed again on every way out; a preview run that was open
// shows page 1 again afterwards unless the print answered 9.
class CReportCtl::PrintScope {
public:
    explicit PrintScope(CReportCtl& control)
        : work_(control), c_(control), runWasOpen_(control.m_report.GetHandle() && control.m_report.IsRunOpen()),
          wereBound_(control.m_inputsBound != 0) {}
    ~PrintScope() {
        if (runWasOpen_) {
            if (printed_ && result_ != 9) {
                c_.m_report.FirstPage();
                c_.m_currentPage = 1;
                c_.m_lastPage = -1;
                c_.PostReportCtlRefresh();
                if (c_.m_panel.m_hWnd) c_.m_panel.Invalidate(true);
            }
            return;
        }
        if (c_.m_report.GetHandle()) {
            if (c_.m_report.IsRunOpen()) c_.m_report.CloseRun();
            c_.m_report.Destroy();
        }
        c_.m_eventSink.reset();
        if (boundHere_) {
            c_.FreeHostItems();
            c_.m_inputsBound = 0;
        }
    }
    // Loads the design and opens the run when none is open; binds first when asked.
    bool open(bool bindFirst) {
        if (runWasOpen_) return true;
        if (c_.m_report.GetHandle()) c_.m_report.Destroy();
        if (!c_.m_properties || !c_.m_properties->LoadReportDesign(&c_.m_report)) return false;
        if (bindFirst && !bind()) return false;
        c_.InstallFetchCallbacks();
        c_.m_eventSink = std::make_unique<ReportEventSink>(&c_, &c_.m_report);
        return c_.m_report.OpenRun() != 0;
    }
    // The inputs of a run this print opened, when nothing bound them yet.
    bool bind() {
        if (runWasOpen_ || wereBound_ || boundHere_) return true;
        boundHere_ = true;
        return c_.BindReportInputs() != 0;
    }
    void printed(uint16_t result) {
        printed_ = true;
        result_ = result;
    }

private:
    // The print, its dialogs and its loop are the control's work: a re-run or a page move
    // asked meanwhile comes once the print has returned.
    const WorkScope work_;
    CReportCtl& c_;
    const bool runWasOpen_;
    const bool wereBound_;
    bool boundHere_ = false;
    bool printed_ = false;
    uint16_t result_ = 0;
};

void CReportCtl::PrintReportCtl() {
    if (!IsRunMode()) return;
    PrintScope scope(*this);
    if (!scope.open(false)) return;
    if (!m_report.CheckPrinter()) {
        HalvernMessage("The report is not connected to a printer.");
        return;
    }
    GrePrintRequest request;
    request.allPages = 1;
    request.firstPage = 1;
    request.lastPage = 1;
    request.fifth = 0;
    request.printToFile = 0;
    request.copies = 1;
    CString device, driver, port;
    // The dialogs of the print (the print dialog, the printing dialog) disable the window
    // that owns them: the host's top-level window, so that it cannot be closed, and the
    // control freed, under them.
    HWND owner = ::GetAncestor(m_hWnd, GA_ROOT);
    if (!m_report.PrintDialog(owner, &request, device, driver, port)) return;
    if (!scope.bind()) return;
    // Every input carries its host array as its user value.
    InstallFetchCallbacks();
    char caption[64] = "Halvern";
    LoadStringA(ClModuleInstance(), HVIDS_CAPTION, caption, sizeof caption);
    m_report.SetPrintJobText(caption);
    uint16_t result = 0;
    m_report.Print(owner, request, &result, device, driver, port);
    scope.printed(result);
}

int CReportCtl::PrintWith(HWND owner, const GrePrintRequest& request, const char* device, const char* driver,
                          const char* port, const char* const texts[3], uint16_t* result) {
    PrintScope scope(*this);
    if (!scope.open(true)) return 0;
    m_report.SetPrintJobText(texts[0]);
    m_report.SetPrintJobText1(texts[1]);
    m_report.SetPrintJobText2(texts[2]);
    uint16_t code = 0;
    const int answer = m_report.Print(owner, request, &code, device, driver, port);
    if (result) *result = code;
    scope.printed(code);
    return answer;
}

// ---- the fetch callbacks

extern "C" BOOL CALLBACK HalvernFetchRecord(HWND engine, uint32_t, uint32_t mode, uintptr_t) {
    CReportCtl* control = CReportCtl::FromEngineWindow(engine);
    if (!control || control->m_rowCount == 0) return FALSE;
    if (mode == GRE_FETCH_FIRST) {
        control->m_currentRow = 1;
        return TRUE;
    }
    ++control->m_currentRow;
    return control->m_currentRow <= control->m_rowCount;
}

extern "C" BOOL CALLBACK HalvernFetchInput(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index,
                                           uint32_t hostWord, uintptr_t) {
    CReportCtl* control = CReportCtl::FromEngineWindow(engine);
    const HostArray array = hostWord;
    if (!control || !array || !cell) return FALSE;
    LONG first = 0, last = -1;
    const auto& ranges = control->m_ranges;
    if (index >= 1 && index <= ranges.size() && ranges[index - 1].array == array) {
        first = ranges[index - 1].first;
        last = ranges[index - 1].last;
    } else if (!BastrelArrayGetRange(array, &first, &last)) {
        // An empty array has no range, and no value for any row.
        return FALSE;
    }
    const LONG element = first + control->m_currentRow - 1;
    switch (cell->type) {
        case GRE_TYPE_STRING: {
            HostString string = 0;
            if (!BastrelArrayGetString(array, &string, element, 1)) return FALSE;
            LONG length = 0;
            const char* text = BastrelStringLock(string, &length);
            if (!text) return FALSE;
            // The kit's text ends after the length it answers.
            const auto needed = static_cast<uint32_t>(length) + 1;
            void* block = nullptr;
            std::memcpy(&block, cell->value, sizeof block);
            CGREReport& report = control->m_report;
            // The engine's buffer holds at least 64 bytes: a shorter text needs no asking.
            constexpr uint32_t kEngineBuffer = 64;
            if (!block) {
                block = reinterpret_cast<void*>(report.SendEngineMessage(WM_GRE_MEM_ALLOC, 0, needed));
            } else if (needed > kEngineBuffer &&
                       static_cast<uint32_t>(report.SendEngineMessage(WM_GRE_MEM_SIZE, 0,
                                                                      reinterpret_cast<LPARAM>(block))) < needed) {
                GreObjectBlock grow = {};
                grow.pointer = block;
                grow.fourth = needed;
                block = reinterpret_cast<void*>(report.SendEngineMessage(WM_GRE_MEM_REALLOC, 0,
                                                                         reinterpret_cast<LPARAM>(&grow)));
            }
            if (!block) return FALSE;
            std::memcpy(block, text, needed);
            std::memcpy(cell->value, &block, sizeof block);
            return TRUE;
        }
        case GRE_TYPE_DATE:
            if (!BastrelArrayGetDate(array, cell->value, element)) return FALSE;
            cell->value[0] &= 0x0F;
            return TRUE;
        case GRE_TYPE_NUMBER: return BastrelArrayGetNumber(array, cell->value, element);
        case GRE_TYPE_OBJECT:
            std::memset(cell->value, 0, 4);
            return TRUE;
        default: return FALSE;
    }
}
