// The report object's runs, pages, printing and the host's rows.
#include "cgrereport.h"

#include <commdlg.h>

#include <cstring>

#include "globalblock.h"
#include "grectx.h"
#include "grefile.h"
#include "grepagefill.h"
#include "grergprint.h"
#include "grergprt.h"
#include "modalloop.h"

namespace {

// The options record goes to the engine by address, so both sides must agree on its size. A
// changed field or packing stops the build here instead of shifting values at run time.
static_assert(sizeof(GrePrintOptions) == GRE_PRINT_OPTIONS_SIZE);

// The platform's device names block: three offsets, then the driver, device and port.
HGLOBAL deviceNames(const char* driver, const char* device, const char* port) {
    // The 11 extra bytes in the allocation below are the 8 of the DEVNAMES header and one
    // terminator for each string. Driver "winspool", device "Laser" and port "LPT1:" need 8 + 5 +
    // 5 + 11 = 29 bytes, with offsets 8, 17 and 23.
    const size_t driverLength = std::strlen(driver), deviceLength = std::strlen(device), portLength = std::strlen(port);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, driverLength + deviceLength + portLength + 11);
    if (!block) return nullptr;
    auto* names = static_cast<DEVNAMES*>(GlobalLock(block));
    if (!names) {
        GlobalFree(block);
        return nullptr;
    }
    char* text = reinterpret_cast<char*>(names);
    // The strings start right after the header, which is four 16-bit words. The fourth, wDefault,
    // is not set here and stays 0 through GMEM_ZEROINIT.
    names->wDriverOffset = 8;
    names->wDeviceOffset = static_cast<WORD>(names->wDriverOffset + driverLength + 1);
    names->wOutputOffset = static_cast<WORD>(names->wDeviceOffset + deviceLength + 1);
    std::memcpy(text + names->wDriverOffset, driver, driverLength + 1);
    std::memcpy(text + names->wDeviceOffset, device, deviceLength + 1);
    std::memcpy(text + names->wOutputOffset, port, portLength + 1);
    GlobalUnlock(block);
    // The caller owns the block. PrintDialog hands it to the dialog and frees whatever block comes
    // back.
    return block;
}

// The host's callbacks are called with the report in use, so that a close from
// inside them waits for the engine to finish.
template <typename Call>
BOOL inUse(CGREReport* report, Call&& call) {
    // BeginUse and EndUseInEngine must stay paired around the call. The answer is saved before the
    // use ends, so this function does not touch the report afterwards.
    report->BeginUse();
    const BOOL answer = call();
    report->EndUseInEngine();
    return answer;
}

}  // namespace

// Without an engine context the answer is false. The count must be above 0 for the engine to be at
// work.
bool CGREReport::IsEngineAtWork() const {
    const GreEngineContext* ctx = GreContextOf(GetEngineWindow());
    return ctx && ctx->runWork > 0;
}

int CGREReport::CloseRun() { return Low16(SendEngineMessage(WM_GRE_RUN_CLOSE, 0, 0)); }

int CGREReport::PaintPage(HDC device) {
    return Low16(SendEngineMessage(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(device), 0));
}

int CGREReport::FirstPage() { return Low16(SendEngineMessage(WM_GRE_RUN_FILL_FIRST_PAGE, 0, 0)); }

int CGREReport::GetPageNumber() { return static_cast<int>(SendEngineMessage(WM_GRE_RUN_GET_PAGE_COUNT, 0, 0)); }

// The engine context's own page number is preferred. Only without a context is the page message
// used, cut to its low 16 bits.
uint32_t CGREReport::shownPage() {
    if (GreEngineContext* ctx = GreContextOf(GetEngineWindow())) return static_cast<uint32_t>(GreCurrentPageNumber(ctx));
    return static_cast<uint16_t>(GetPageNumber());
}

// Answers 0 when the engine could not go to the page, and callers then fill pages one at a time.
// Page 0 has a special meaning, as LastPage uses it to ask for the last page, so other callers
// must keep a computed 0 away from here.
int CGREReport::showKeptPage(uint32_t page) { return SendEngineMessage(WM_GRE_GOTO_PAGE, page, 0) ? 1 : 0; }

// A kept page is shown in one step however far it lies; other pages are filled from
// where the run stands, or from page 1 again for a page behind it.
int CGREReport::GoToPage(uint32_t page) {
    const uint32_t current = shownPage();
    // Tested before showKeptPage, which would take 0 as the last page. This is the one case
    // answered with 0; a 1 does not promise that the page was reached.
    if (page == 0) return 0;
    if (page == current) return 1;
    if (showKeptPage(page)) return 1;
    // The count for a start from page 1, used when the page lies behind. From page 7 to page 3,
    // FirstPage is followed by 2 moves; from 3 to 7 the run just goes on for 4. When no page is
    // shown yet, current is 0 and reaching page 3 takes 3 moves.
    uint32_t moves = page - 1;
    if (page > current) {
        moves = page - current;
    } else if (!FirstPage()) {
        return 1;
    }
    // A run with fewer pages than asked for ends the loop early, which leaves its last page
    // showing.
    for (uint32_t i = 0; i < moves; ++i)
        if (!NextPage()) break;
    return 1;
}

int CGREReport::LastPage() {
    // If the engine cannot jump to the last page, the run is filled forward until NextPage answers
    // 0.
    if (showKeptPage(0)) return 1;
    while (NextPage()) {
    }
    return 1;
}

int CGREReport::NextPage() { return Low16(SendEngineMessage(WM_GRE_RUN_FILL_NEXT_PAGE, 0, 0)); }

int CGREReport::OpenRun() { return Low16(SendEngineMessage(WM_GRE_RUN_OPEN, 0, 0)); }

// Answers the number of the page aimed at, not one read back afterwards. From page 1 that is 0,
// the same as when no page is shown, though in the first case page 1 is shown again.
int CGREReport::PreviousPage() {
    const uint32_t current = shownPage();
    if (current == 0) return 0;
    const uint32_t target = current - 1;
    // The target is tested first because a 0 would ask showKeptPage for the last page.
    if (target && showKeptPage(target)) return static_cast<int>(target);
    // A page that is not kept is reached from the front: from page 5 the target is 4, so FirstPage
    // is followed by 3 moves.
    FirstPage();
    // From page 1 the first page is shown again and nothing more moves.
    for (uint32_t i = 1; i < target; ++i)
        if (!NextPage()) break;
    return static_cast<int>(target);
}

int CGREReport::Print(HWND owner, const GrePrintRequest& request, uint16_t* result, const char* device,
                      const char* driver, const char* port) {
    // All three names must be given and non-empty. If one is missing, the others are ignored and
    // the report prints with its own printer settings.
    const bool named = device && *device && driver && *driver && port && *port;
    int wasModified = 0, usedDefault = 0;
    CString ownDevice, ownDriver, ownPort;
    if (named) {
        // Everything to be put back is read before SetPrinter changes it: the modified mark, the
        // default-printer switch and the three names.
        wasModified = IsModified();
        usedDefault = GetUseDefaultPrinter();
        GetPrinterDevice(ownDevice);
        GetPrinterDriver(ownDriver);
        GetPrinterPort(ownPort);
        // A printer that cannot be chosen prints nothing: the report's own printer is
        // not the one the caller asked for. The engine changed nothing when it refused;
        // the result says why, as the box does.
        if (!SetPrinter(device, driver, port)) {
            GreEngineContext* ctx = GreContextOf(GetEngineWindow());
            int32_t reason = 0;
            // SetPrinter says only yes or no, so the check is run here to learn the reason. With
            // no context or no reason found, the result falls back to GRE_PRINT_NO_DC.
            if (ctx) GrePrinterUsable(ctx, device, driver, port, nullptr, nullptr, &reason);
            const uint16_t why = reason ? GrePrintResultOfCheck(reason) : static_cast<uint16_t>(GRE_PRINT_NO_DC);
            if (result) *result = why;
            if (ctx && !(request.flags & GRE_PRINT_NO_FAILURE_BOX)) {
                GrePrintFault fault{};
                fault.result = why;
                fault.printer = device;
                GreTellPrintFailure(ctx, fault);
            }
            return 0;
        }
    }
    GrePrintOptions record{};
    record.owner = GreWindowWord(owner);
    record.allPages = request.allPages;
    record.firstPage = static_cast<int32_t>(request.firstPage);
    record.lastPage = static_cast<int32_t>(request.lastPage);
    record.callerValue = request.fifth;
    record.printToFile = request.printToFile;
    record.copies = static_cast<int32_t>(request.copies);
    // Only the five low bits and the collate bit are passed on; other request flags do not reach
    // the engine.
    record.flags = request.flags & (0x1F | GRE_PRINT_COLLATE);
    const LRESULT printed = SendEngineMessage(WM_GRE_PRINT, 0, reinterpret_cast<LPARAM>(&record));
    // The engine writes its result into the record, so this is read only after the message has
    // returned.
    if (result) *result = record.result;
    if (named) {
        // A report that followed the default printer gets that switch back. Setting it by name
        // would tie it to whatever printer was the default today.
        if (usedDefault)
            SetUseDefaultPrinter(1);
        else
            SetPrinter(ownDevice, ownDriver, ownPort);
        // Comes last, so that neither the borrowed printer nor its restoring leaves the report
        // marked as changed.
        SetModified(wasModified);
    }
    return Low16(printed);
}

// The request is overwritten only when the user accepts. The three names are replaced only if the
// dialog hands back a names block, so the caller's strings must hold usable values beforehand.
int CGREReport::PrintDialog(HWND owner, GrePrintRequest* request, CString& device, CString& driver, CString& port) {
    if (!request) return 0;
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_USEDEVMODECOPIESANDCOLLATE;
    // A selection here means the page now shown, so the choice is disabled when no run is open.
    if (!m_handle || !IsRunOpen()) dialog.Flags |= PD_NOSELECTION;
    dialog.nFromPage = 1;
    // The page fields are 16-bit words, so 65535 is the largest number they hold and works as no
    // real upper limit.
    dialog.nToPage = 65535;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 65535;
    dialog.nCopies = 1;
    // For a report that uses the default printer both handles stay null, and the platform's dialog
    // then starts from the default printer itself.
    if (!GetUseDefaultPrinter()) {
        CString ownDevice, ownDriver, ownPort;
        GetPrinterDevice(ownDevice);
        GetPrinterDriver(ownDriver);
        GetPrinterPort(ownPort);
        dialog.hDevNames = deviceNames(ownDriver, ownDevice, ownPort);
        // A global copy of the report's printer settings, the dialog's to change or replace.
        dialog.hDevMode = GetDeviceMode();
    }
    // A quit that ends the dialog is no OK: the dialog's TRUE is then not the user's.
    const BOOL accepted = modalloop::Run(owner, FALSE, [&] { return PrintDlgA(&dialog); });
    // The dialog may have replaced the blocks: those it hands back go in both cases.
    GlobalBlock names(dialog.hDevNames), mode(dialog.hDevMode);
    if (!accepted) return 0;
    *request = GrePrintRequest{};
    request->copies = dialog.nCopies;
    // Asked for the device mode's copies, the dialog leaves the count the user chose in
    // the device mode it hands back, and 1 in its own field.
    if (mode.get()) {
        if (const auto* chosen = static_cast<const DEVMODEA*>(GlobalLock(mode.get()))) {
            // The device mode's count wins only if its field bit is set and it is above 0. With 1
            // in nCopies and 3 in dmCopies, the request gets 3.
            if ((chosen->dmFields & DM_COPIES) && chosen->dmCopies > 0) request->copies = chosen->dmCopies;
            if ((chosen->dmFields & DM_COLLATE) && chosen->dmCollate == DMCOLLATE_TRUE) request->flags |= GRE_PRINT_COLLATE;
            GlobalUnlock(mode.get());
        }
    }
    request->printToFile = (dialog.Flags & PD_PRINTTOFILE) ? 1 : 0;
    // Collating can be reported here or in the device mode, and either one is enough to set the
    // flag.
    if (dialog.Flags & PD_COLLATE) request->flags |= GRE_PRINT_COLLATE;
    if (dialog.Flags & PD_PAGENUMS) {
        request->allPages = 0;
        request->firstPage = dialog.nFromPage;
        request->lastPage = dialog.nToPage;
    } else if (dialog.Flags & PD_SELECTION) {
        // The selection becomes a range of one page, the current one. If neither a range nor a
        // selection was chosen, the page fields keep the defaults of GrePrintRequest.
        request->allPages = 0;
        request->firstPage = request->lastPage = static_cast<uint16_t>(GetPageNumber());
    }
    // The offsets count from the start of the block. The strings are copied into the caller's
    // CStrings while it is locked, since the block is freed when this method ends.
    if (names.get()) {
        if (const auto* chosen = static_cast<const DEVNAMES*>(GlobalLock(names.get()))) {
            const char* text = reinterpret_cast<const char*>(chosen);
            driver = text + chosen->wDriverOffset;
            device = text + chosen->wDeviceOffset;
            port = text + chosen->wOutputOffset;
            GlobalUnlock(names.get());
        }
    }
    return 1;
}

// The host's rows ------------------------------------------------------------------------

void CGREReport::SetHostData(CGREROWPROC rowProc, CGREVALUEPROC valueProc, LPARAM user) {
    // Only stores the host's functions; UseOwnData is what registers callbacks with the engine.
    // Without a row function FirstRow and NextRow answer 0, which is the same as no rows.
    m_rowProc = rowProc;
    m_valueProc = valueProc;
    m_dataUser = user;
}

// Answers the new state, not success: switching the data off returns 0.
int CGREReport::UseOwnData(int flag) {
    m_dataFromObject = flag ? TRUE : FALSE;
    SetFetchCallbacks(m_dataFromObject);
    return m_dataFromObject;
}

// The record and value callbacks are set or cleared together, a zero pointer taking each one out.
int CGREReport::SetFetchCallbacks(int on) {
    SendEngineMessage(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER,
                      on ? reinterpret_cast<LPARAM>(&GreApiFetchRecordProc) : 0);
    SendEngineMessage(WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_BUFFERS,
                      on ? reinterpret_cast<LPARAM>(&GreApiFetchValueProc) : 0);
    return 1;
}

int CGREReport::FirstRow() {
    if (!m_rowProc) return 0;
    return inUse(this, [&] { return m_rowProc(m_apiHandle, CGRE_ROW_FIRST, m_dataUser); }) ? 1 : 0;
}

int CGREReport::NextRow() {
    if (!m_rowProc) return 0;
    return inUse(this, [&] { return m_rowProc(m_apiHandle, CGRE_ROW_NEXT, m_dataUser); }) ? 1 : 0;
}

int CGREReport::GetHostValue(uint32_t input, uint16_t type, CGREValue* value) {
    // The value is left untouched although the answer is 1, so callers must pass a zeroed one. An
    // input then reads as empty text or zero.
    if (!m_valueProc) return 1;  // no value supplied
    // The input's position among the inputs, from 0.
    GreInputInfo info{};
    if (!SendPointerFor(input, WM_GRE_INPUT_GET_INFO, &info)) return 0;
    // Set before the host is called, so that its function can see which kind of value is wanted.
    value->type = type;
    const auto index = FromEnginePosition(info.position);
    return inUse(this, [&] { return m_valueProc(m_apiHandle, input, index, value, m_dataUser); }) ? 1 : 0;
}

int CGREReport::GetInputString(uint32_t input, CString& text) {
    CGREValue value{};
    if (!GetHostValue(input, GRE_TYPE_STRING, &value)) return 0;
    // The text is copied at once, so the host's pointer has to stay valid only until here. A null
    // pointer counts as an empty string.
    text = value.text ? value.text : "";
    return 1;
}

int CGREReport::GetInputNumber(uint32_t input, GreNumber number) {
    CGREValue value{};
    if (!GetHostValue(input, GRE_TYPE_NUMBER, &value)) return 0;
    // The size is taken from the type because the parameter is an array passed as a pointer, and
    // sizeof on it would give the pointer's size.
    std::memcpy(number, value.number, sizeof(GreNumber));
    return 1;
}

// Dates travel in the same field as numbers; only the type told to the host differs.
int CGREReport::GetInputDate(uint32_t input, GreNumber date) {
    CGREValue value{};
    if (!GetHostValue(input, GRE_TYPE_DATE, &value)) return 0;
    std::memcpy(date, value.number, sizeof(GreNumber));
    return 1;
}

BOOL CALLBACK GreApiFetchRecordProc(HWND engine, uint32_t, uint32_t mode, uintptr_t) {
    CGREReport* report = CGREReport::FromEngineWindow(engine);
    // A closing report calls no more host code: the engine gets FALSE, as at the end of the rows.
    if (!report || report->IsClosing()) return FALSE;
    // Any mode other than GRE_FETCH_FIRST counts as a step to the next row.
    return mode == GRE_FETCH_FIRST ? report->FirstRow() : report->NextRow();
}

BOOL CALLBACK GreApiFetchValueProc(HWND engine, uint32_t, uint32_t input, GreValueCell* cell, uint32_t, uint32_t,
                                   uintptr_t) {
    CGREReport* report = CGREReport::FromEngineWindow(engine);
    if (!report || report->IsClosing() || !cell) return FALSE;
    switch (cell->type) {
    case GRE_TYPE_NUMBER:
    case GRE_TYPE_DATE: {
        // The value goes into a local first, so the cell keeps its contents if the host fails to
        // supply one.
        GreNumber number = {};
        const int got = cell->type == GRE_TYPE_NUMBER ? report->GetInputNumber(input, number)
                                                      : report->GetInputDate(input, number);
        if (!got) return FALSE;
        std::memcpy(cell->value, number, sizeof number);
        return TRUE;
    }
    case GRE_TYPE_STRING: {
        CString text;
        if (!report->GetInputString(input, text)) return FALSE;
        char* buffer = nullptr;
        // For strings the cell holds a buffer's address, not characters. It is moved with memcpy
        // because the cell is raw bytes.
        std::memcpy(&buffer, cell->value, sizeof buffer);
        // The terminator is counted: "Total" needs 6 bytes, so a buffer of 4 is replaced by a new
        // block of 6. With no buffer the room is 0, and even an empty string allocates.
        const auto needed = static_cast<uint32_t>(text.GetLength() + 1);
        // The engine's buffer when the text fits it, else a block of the engine's
        // allocator, which the run then owns.
        const auto room = buffer ? static_cast<uint32_t>(report->SendEngineMessage(
                                       WM_GRE_MEM_SIZE, 0, reinterpret_cast<LPARAM>(buffer)))
                                 : 0;
        if (room < needed) {
            buffer = reinterpret_cast<char*>(report->SendEngineMessage(WM_GRE_MEM_ALLOC, 0, needed));
            if (!buffer) return FALSE;
            // The cell gets the new address only once the allocation has succeeded, so a failure
            // leaves the old one in place.
            std::memcpy(cell->value, &buffer, sizeof buffer);
        }
        std::memcpy(buffer, static_cast<const char*>(text), needed);
        return TRUE;
    }
    case GRE_TYPE_OBJECT: {
        CGREValue value{};
        if (!report->GetHostValue(input, GRE_TYPE_OBJECT, &value)) return FALSE;
        // Widened to pointer size before copying, so that the whole pointer-sized part of the cell
        // is written and no old upper bytes remain.
        const auto object = static_cast<uintptr_t>(value.object);
        std::memcpy(cell->value, &object, sizeof object);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Host event callbacks --------------------------------------------------------------

namespace {
// Turns a C function and its user value into a listener object. The cast in OnEvent needs the
// source to be a CGREReportEventSink, so it may be added only to such a sink, as AddHostListener
// does.
class HostEventListener : public CGREEventListener {
public:
    HostEventListener(CGREEVENTPROC proc, LPARAM user) : proc_(proc), user_(user) {}
    void OnEvent(CGREEventSource* source) override {
        proc_(static_cast<CGREReportEventSink*>(source)->GetApiHandle(), user_);
    }
    // Function and user value together identify a registration, so one function may listen several
    // times with different values.
    bool Is(CGREEVENTPROC proc, LPARAM user) const { return proc == proc_ && user == user_; }

private:
    CGREEVENTPROC proc_;
    LPARAM user_;
};
}  // namespace

int CGREReport::AddHostListener(CGREEVENTPROC proc, LPARAM user) {
    if (!proc || !GetEngineWindow()) return 0;
    auto listener = std::make_unique<HostEventListener>(proc, user);
    m_eventSink.AddListener(listener.get());
    // AddListener's outcome is checked by asking the sink. If it did not take the listener, the
    // object is destroyed on return and nothing is kept.
    if (!m_eventSink.IsListening(listener.get())) return 0;
    // The sink has only a raw pointer; the report owns the object. Moving the unique_ptr into the
    // vector does not move the listener, so the sink's pointer stays good.
    m_hostListeners.push_back(std::move(listener));
    return 1;
}

int CGREReport::RemoveHostListener(CGREEVENTPROC proc, LPARAM user) {
    // The listener object stays with the report: it may be in the middle of being told.
    for (const auto& listener : m_hostListeners) {
        auto* host = static_cast<HostEventListener*>(listener.get());
        // Removed listeners remain in m_hostListeners, so a match must also still be listening.
        // After add, remove and add of the same pair, the first object is skipped and the second
        // found. One call removes one registration.
        if (host->Is(proc, user) && m_eventSink.IsListening(host)) {
            m_eventSink.RemoveListener(host);
            return 1;
        }
    }
    return 0;
}
