// The print job: the spooler document, the printing dialog with its Cancel button,
// copies and pages larger than the paper, all driven through the caller's procedures.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "modalloop.h"
#include "printerstate.h"
#include "resources.h"
#include "spoolturn.h"
#include "wendrix.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

HINSTANCE self() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

// The one job that runs; jobs run on the user-interface thread and do not nest.
struct Job {
    HDC dc = nullptr;
    HWND owner = nullptr;
    HWND dialog = nullptr;
    bool cancelled = false;
    bool aborted = false;
};
Job* activeJob = nullptr;

INT_PTR CALLBACK printingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ToolsInitDialog(dialog);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        if (activeJob) activeJob->cancelled = true;
        EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
        return TRUE;
    }
    return FALSE;
}

// Lets the printing dialog and the owner's windows work between pages. A job whose
// windows went (its owner, or its printing dialog with it: the host closed) is
// cancelled: nobody is left to see it, and its program is on its way out.
void pumpMessages(Job& job) {
    if ((job.owner && !IsWindow(job.owner)) || (job.dialog && !IsWindow(job.dialog))) job.cancelled = true;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            job.cancelled = true;
            break;
        }
        if (job.dialog && IsDialogMessageA(job.dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string loadString(UINT id) {
    char buffer[256];
    const int n = LoadStringA(self(), id, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

bool hasText(const char* s) { return s && *s; }

class DeviceContext {
public:
    explicit DeviceContext(const ToolsPrintRecord& r) {
        char device[sizeof r.device + 1] = {}, driver[sizeof r.driver + 1] = {}, port[sizeof r.port + 1] = {};
        std::memcpy(device, r.device, sizeof r.device);
        std::memcpy(driver, r.driver, sizeof r.driver);
        std::memcpy(port, r.port, sizeof r.port);
        std::memcpy(name_, r.device, sizeof r.device);
        const char* name = hasText(r.deviceName) ? r.deviceName : device;
        if (!name[0]) return;
        dc_ = CreateDCA(driver[0] ? driver : nullptr, name, port[0] ? port : nullptr, r.devMode);
        if (!dc_) dc_ = CreateDCA(nullptr, name, nullptr, r.devMode);
    }
    ~DeviceContext() {
        if (dc_) DeleteDC(dc_);
    }
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;
    HDC get() const { return dc_; }
    // The device field's printer name, ended.
    const char* name() const { return name_; }

private:
    HDC dc_ = nullptr;
    char name_[sizeof ToolsPrintRecord::device + 1] = {};
};

// The printing dialog, shown while the job runs with its owner disabled.
class PrintingDialog {
public:
    PrintingDialog(HWND owner, const ToolsPrintRecord& r, Job& job) : owner_(owner) {
        if (r.flags & TOOLS_PRINT_QUIET) return;
        job.dialog = dialog_ = CreateDialogParamA(self(), MAKEINTRESOURCEA(IDD_PRINTING), owner, printingDialogProc, 0);
        if (!dialog_) return;
        if (hasText(r.appText)) SetWindowTextA(dialog_, r.appText);
        SetDlgItemTextA(dialog_, IDC_PRINT_DOCUMENT, r.documentName);
        SetDlgItemTextA(dialog_, IDC_PRINT_INFO, hasText(r.infoText) ? r.infoText : "");
        ShowWindow(dialog_, SW_SHOW);
        UpdateWindow(dialog_);
        if (owner_ && IsWindowEnabled(owner_)) {
            // Another modal window over the owner that ends meanwhile leaves it disabled.
            loop_ = std::make_unique<modalloop::Loop>(owner_);
            EnableWindow(owner_, FALSE);
            disabledOwner_ = true;
        }
    }
    ~PrintingDialog() {
        if (disabledOwner_) EnableWindow(owner_, TRUE);
        if (dialog_) DestroyWindow(dialog_);
        loop_.reset();
    }
    PrintingDialog(const PrintingDialog&) = delete;
    PrintingDialog& operator=(const PrintingDialog&) = delete;

    // `text`: for another program's print that has the turn, or for the spooler.
    void showWaiting(UINT text) {
        if (!dialog_) return;
        SetDlgItemTextA(dialog_, IDC_PRINT_PAGE, loadString(text).c_str());
        UpdateWindow(dialog_);
    }

    void showPage(int page) {
        if (!dialog_) return;
        char text[300];
        wsprintfA(text, loadString(IDS_PRINT_PAGE).c_str(), page);
        SetDlgItemTextA(dialog_, IDC_PRINT_PAGE, text);
        UpdateWindow(dialog_);
    }

private:
    HWND owner_;
    HWND dialog_ = nullptr;
    bool disabledOwner_ = false;
    std::unique_ptr<modalloop::Loop> loop_;
};

struct ActiveJobScope {
    explicit ActiveJobScope(Job& job) { activeJob = &job; }
    ~ActiveJobScope() { activeJob = nullptr; }
    ActiveJobScope(const ActiveJobScope&) = delete;
    ActiveJobScope& operator=(const ActiveJobScope&) = delete;
};

// The sheets one side of a page takes. A page that fits on the paper takes one sheet,
// though the printer's printable area is smaller (what falls outside it is the margins'
// business); a larger page is laid over as many printable areas as it needs. The paper
// counts as long as a point more than the printer's pixels: printers give their papers in
// whole points and whole pixels, so an A4 page of the report is a little larger than an
// A4 paper of the printer.
int tiles(int32_t size, int32_t paper, int32_t printable, bool tile) {
    constexpr int32_t kPoint = 14;  // thousandths of an inch
    if (!tile || printable <= 0 || size <= paper + kPoint) return 1;
    const int32_t n = (size + printable - 1) / printable;
    return n > 32 ? 32 : n;
}

// How long a job in its turn keeps trying to start a document that the spooler refuses
// for a file another job holds (a program that died while printing may hold its spool
// file a while): two minutes, or the milliseconds that VELMORA_PRINT_PATIENCE_MS gives.
DWORD patienceMs() {
    char text[16] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORA_PRINT_PATIENCE_MS", text, sizeof text);
    if (n == 0 || n >= sizeof text) return 120000;
    char* end = nullptr;
    const unsigned long ms = std::strtoul(text, &end, 10);
    return end && !*end && ms <= 3600000 ? static_cast<DWORD>(ms) : 120000;
}

// Waits about the time given while the printing dialog and the owner's windows work;
// false when the user cancelled meanwhile.
bool pauseWorking(Job& job, DWORD ms) {
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < ms) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pumpMessages(job);
        if (job.cancelled) return false;
    }
    return true;
}

// Waits for the job's turn to spool (spoolturn.h), the printing dialog saying so once it
// has to wait and its Cancel working. A quiet job, which shows nothing, waits as a shown
// one does: as long as the holder moves on, however long its print; a holder that stands
// still for the turn's bound loses the turn to it. False when the user cancelled
// meanwhile.
bool takeTurn(SpoolTurn& turn, Job& job, PrintingDialog& dialog) {
    bool told = false;
    return turn.take([&] {
        if (!told) {
            dialog.showWaiting(IDS_PRINT_WAITING_TURN);
            told = true;
        }
        pumpMessages(job);
        return !job.cancelled;
    });
}

// Starts the document in the job's turn. A refusal for a file another job holds is
// tried again, the dialog saying that the job waits, until the patience runs out or the
// user cancels; the last answer of the spooler.
// `error`: the spooler's reason for the last refusal, read before any other call can
// set the thread's last error (reading the patience does, when its variable is not set).
int startDocument(HDC dc, const DOCINFOA& doc, Job& job, PrintingDialog& dialog, DWORD* error) {
    const DWORD began = GetTickCount(), patience = patienceMs();
    int started = StartDocA(dc, &doc);
    *error = started <= 0 ? GetLastError() : 0;
    bool told = false;
    while (started <= 0 && *error == ERROR_SHARING_VIOLATION && GetTickCount() - began < patience) {
        if (!told) {
            dialog.showWaiting(IDS_PRINT_WAITING);
            told = true;
        }
        if (!pauseWorking(job, 250)) break;
        started = StartDocA(dc, &doc);
        *error = started <= 0 ? GetLastError() : 0;
    }
    return started;
}

// A PostScript printer's driver names only the papers its printer lists to the spooler
// (Wine's names the first of them for a size of its own), though it lays the pages out
// on the size the device mode asks for by width and length alone: the document then asks
// the printer for that size itself, before its first page, as the printer's own custom
// page size is asked for. Other drivers give the size as they lay the pages out.
void askForOwnPaperSize(HDC dc, const DEVMODEA* mode) {
    constexpr DWORD kBySize = DM_PAPERWIDTH | DM_PAPERLENGTH;
    if (!mode || (mode->dmFields & DM_PAPERSIZE) || (mode->dmFields & kBySize) != kBySize) return;
    if (mode->dmPaperWidth <= 0 || mode->dmPaperLength <= 0) return;
    int escape = POSTSCRIPT_PASSTHROUGH;
    if (ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), 0, nullptr) <= 0) return;
    // The paper upright, in points; the driver turns a landscape page onto it.
    const auto points = [](short tenths) { return (tenths * 72 + 127) / 254; };
    char code[128];
    const int n = wsprintfA(code, "\n<</PageSize[%d %d]/ImagingBBox null>>setpagedevice\n", points(mode->dmPaperWidth),
                            points(mode->dmPaperLength));
    // The escape's data begins with the count of the bytes that follow.
    char data[2 + sizeof code];
    *reinterpret_cast<WORD*>(data) = static_cast<WORD>(n);
    std::memcpy(data + 2, code, n);
    ExtEscape(dc, POSTSCRIPT_PASSTHROUGH, n + 2, data, 0, nullptr);
}

uint16_t statusOfSpoolError(int code) {
    if (code == SP_OUTOFDISK) return TOOLS_JOB_NO_DISK;
    if (code == SP_OUTOFMEMORY) return TOOLS_JOB_NO_MEMORY;
    if (code == SP_USERABORT) return TOOLS_JOB_CANCELLED;
    return TOOLS_JOB_SPOOL_ERROR;
}

}  // namespace

extern "C" {

BOOL CALLBACK ToolsPrintJobProc(HDC dc, int error) {
    Job* job = activeJob;
    if (!job) return TRUE;
    pumpMessages(*job);
    return !(job->cancelled || job->aborted);
}

BOOL WINAPI ToolsPrintAbort(HDC dc) {
    if (!activeJob || (dc && activeJob->dc && dc != activeJob->dc)) return FALSE;
    activeJob->aborted = true;
    return TRUE;
}

BOOL WINAPI ToolsPrintJob(HWND owner, ToolsPrintRecord* r) {
    if (!r || !r->pageProc || activeJob) return FALSE;
    r->status = TOOLS_JOB_DONE;
    r->systemError = 0;
    r->pagesPrinted = r->sheetsPrinted = 0;
    r->tilesAcross = r->tilesDown = 1;
    const std::string name = hasText(r->docText)   ? r->docText
                             : hasText(r->appText) ? r->appText
                                                   : loadString(IDS_PRINT_DOCUMENT);
    lstrcpynA(r->documentName, name.c_str(), sizeof r->documentName);

    DeviceContext device(*r);
    HDC dc = device.get();
    if (!dc) {
        r->systemError = GetLastError();
        r->status = TOOLS_JOB_NO_DC;
        return FALSE;
    }
    Job job;
    job.dc = dc;
    job.owner = owner && IsWindow(owner) ? owner : nullptr;
    ActiveJobScope scope(job);
    if (r->useAbortProc && r->abortProc) SetAbortProc(dc, r->abortProc);
    PrintingDialog dialog(owner, *r, job);

    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = r->documentName;
    doc.lpszOutput = hasText(r->outputFile) ? r->outputFile : nullptr;
    SpoolTurn turn;
    if (!takeTurn(turn, job, dialog)) {
        // Cancelled while it waited: nothing was printed, as with a cancel later.
        r->status = TOOLS_JOB_CANCELLED;
        return TRUE;
    }
    // Why the spooler refused, for the caller's message: a file to print into that
    // cannot be made says so only here.
    DWORD startError = 0;
    const int started = startDocument(dc, doc, job, dialog, &startError);
    if (started <= 0 && job.cancelled) {
        r->status = TOOLS_JOB_CANCELLED;
        return TRUE;
    }
    if (started > 0 && !turn.step()) {
        AbortDoc(dc);
        r->status = TOOLS_JOB_TURN_LOST;
        return FALSE;
    }
    if (started > 0) askForOwnPaperSize(dc, r->devMode);
    if (started <= 0) {
        r->systemError = startError;
        r->status = started == SP_OUTOFDISK || started == SP_OUTOFMEMORY ? statusOfSpoolError(started)
                                                                          : TOOLS_JOB_NOT_STARTED;
        return FALSE;
    }

    // The printable area and the paper in device pixels and in thousandths of an inch.
    const int horz = GetDeviceCaps(dc, HORZRES), vert = GetDeviceCaps(dc, VERTRES);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    const int32_t printableW = dpiX > 0 ? MulDiv(horz, 1000, dpiX) : 0;
    const int32_t printableH = dpiY > 0 ? MulDiv(vert, 1000, dpiY) : 0;
    // A device that tells no paper (a display, a metafile) has its printable area for one.
    const int physW = GetDeviceCaps(dc, PHYSICALWIDTH), physH = GetDeviceCaps(dc, PHYSICALHEIGHT);
    const int32_t paperW = dpiX > 0 && physW > 0 ? MulDiv(physW, 1000, dpiX) : printableW;
    const int32_t paperH = dpiY > 0 && physH > 0 ? MulDiv(physH, 1000, dpiY) : printableH;
    const int across = tiles(r->pageWidth, paperW, printableW, r->tile != 0);
    const int down = tiles(r->pageHeight, paperH, printableH, r->tile != 0);
    r->tilesAcross = static_cast<int16_t>(across);
    r->tilesDown = static_cast<int16_t>(down);
    const int copies = r->copies > 0 ? r->copies : 1;
    const BOOL banding = !(r->drawText && r->drawGraphics);

    uint16_t status = TOOLS_JOB_DONE;
    bool stop = false;
    for (int page = 1; !stop; ++page) {
        dialog.showPage(r->pageNumberProc ? r->pageNumberProc(r->userData) : page);
        bool drew = false;
        for (int copy = 0; copy < copies && !stop; ++copy) {
            for (int ty = 0; ty < down && !stop; ++ty) {
                for (int tx = 0; tx < across && !stop; ++tx) {
                    pumpMessages(job);
                    if (job.cancelled || job.aborted) {
                        stop = true;
                        break;
                    }
                    const int begun = StartPage(dc);
                    if (begun <= 0) {
                        status = statusOfSpoolError(begun);
                        stop = true;
                        break;
                    }
                    const int saved = SaveDC(dc);
                    SetViewportOrgEx(dc, -tx * horz, -ty * vert, nullptr);
                    const RECT band{tx * printableW, ty * printableH, (tx + 1) * printableW, (ty + 1) * printableH};
                    const BOOL ok = r->pageProc(dc, &band, &band, r->job, banding, r->drawText != 0,
                                                r->drawGraphics != 0);
                    RestoreDC(dc, saved);
                    if (job.aborted) {
                        stop = true;
                        break;
                    }
                    const int ended = EndPage(dc);
                    if (ended <= 0) {
                        status = statusOfSpoolError(ended);
                        stop = true;
                        break;
                    }
                    ++r->sheetsPrinted;
                    if (!turn.step()) {
                        // It stood still past the bound (a box of its own left up, say)
                        // and a job that waited took the turn: the document is dropped.
                        status = TOOLS_JOB_TURN_LOST;
                        stop = true;
                        break;
                    }
                    if (!ok) stop = true;  // the page procedure has nothing more to give
                    else drew = true;
                }
            }
        }
        if (drew) ++r->pagesPrinted;
        if (stop) break;
        if (!r->nextPageProc || !r->nextPageProc(r->job)) break;
    }
    if (status == TOOLS_JOB_DONE && job.cancelled) status = TOOLS_JOB_CANCELLED;
    if (status == TOOLS_JOB_DONE && job.aborted) status = TOOLS_JOB_ABORTED;
    if (status == TOOLS_JOB_DONE) {
        const int ended = EndDoc(dc);
        if (ended <= 0) {
            r->systemError = GetLastError();
            status = statusOfSpoolError(ended);
        } else if (!hasText(r->outputFile) && ToolsPrinterPaused(hasText(r->deviceName) ? r->deviceName : device.name())) {
            // The document is whole in the queue, but nothing comes out until the user
            // resumes the printer: the caller says so rather than "printed".
            status = TOOLS_JOB_WAITS;
        }
    } else {
        AbortDoc(dc);
    }
    r->status = status;
    return TRUE;
}

}  // extern "C"
