// Printing a run through the tools library's print job.
#include "grergprint.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "grectx.h"
#include "grefile.h"
#include "greinit.h"
#include "gredcslot.h"
#include "grenotif.h"
#include "grepagefill.h"
#include "grepageobj.h"
#include "grelength.h"
#include "grepagestore.h"
#include "grergprt.h"
#include "grestrings.h"
#include "gresaveddc.h"
#include "spm.h"
#include "spoolturn.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

constexpr int32_t kAllPagesLast = 32767;

// The run's zoom, 1:1 for the print and as it was afterwards.
class ZoomAtOne {
public:
    explicit ZoomAtOne(GreEngineContext* ctx)
        : ctx_(ctx), saved_{ctx->zoomNumerator, ctx->zoomDenominator, ctx->zoomActive} {
        ctx->zoomNumerator = ctx->zoomDenominator = 1;
        ctx->zoomActive = 0;
    }
    ~ZoomAtOne() {
        ctx_->zoomNumerator = saved_[0];
        ctx_->zoomDenominator = saved_[1];
        ctx_->zoomActive = saved_[2];
    }
    ZoomAtOne(const ZoomAtOne&) = delete;
    ZoomAtOne& operator=(const ZoomAtOne&) = delete;

private:
    GreEngineContext* ctx_;
    int32_t saved_[3];
};

// Thousandths of an inch in tenths of a millimetre, to the nearest.
// A device mode holds a paper's size in a short: a page past what it holds (about 3.27 m)
// asks for the most it holds, which no printer gives, so the page goes the road of a paper
// the printer does not have, never to a size wrapped round to a negative one.
short tenthsOfMillimetre(int32_t thousandths) {
    const int64_t tenths = (static_cast<int64_t>(thousandths) * 254 + 500) / 1000;
    return static_cast<short>(std::clamp<int64_t>(tenths, 1, SHRT_MAX));
}

bool samePaper(SIZE a, SIZE b) {
    return std::abs(a.cx - b.cx) <= GRE_PAPER_TOLERANCE && std::abs(a.cy - b.cy) <= GRE_PAPER_TOLERANCE;
}

// The report's device mode, locked for the job and set to the paper the job gets; its
// fields and its lock are given back however the job ends. A report page of its own size
// (no paper code, or the user-defined one), or of a paper whose code the printer does not
// list (B5 of one standard on a printer of the other), asks the printer for paper of that
// size, by its width and length alone: a paper code of "user-defined" makes some drivers
// take the first paper they list, an unknown code their default paper. A printer that gives other paper then (its driver takes no
// sizes of its own) gets the smallest of its papers that holds the page, or keeps its
// own paper when none does; `otherPaper` says so, for the user to be told.
class JobPaper {
public:
    explicit JobPaper(GreEngineContext* ctx) : block_(ctx->devMode) {
        if (!block_) return;
        mode_ = static_cast<DEVMODEA*>(GlobalLock(block_));
        if (!mode_) return;
        if (GreGetDeviceClass(ctx, ctx->printerIC) == GRE_DEVICE_STREAM) return;
        // The paper upright: a page turned across has its paper's length as its width.
        page_ = ctx->landscape ? SIZE{ctx->pageHeight, ctx->pageWidth} : SIZE{ctx->pageWidth, ctx->pageHeight};
        // A paper of the report's code that the printer has is the page's.
        const bool ownSize = ctx->paperCode == 0 || ctx->paperCode == DMPAPER_USER;
        if (!ownSize && givesPage(ctx)) return;
        changed_ = true;
        fields_ = mode_->dmFields;
        paperSize_ = mode_->dmPaperSize;
        paperLength_ = mode_->dmPaperLength;
        paperWidth_ = mode_->dmPaperWidth;
        mode_->dmFields = (fields_ & ~DM_PAPERSIZE) | DM_PAPERWIDTH | DM_PAPERLENGTH;
        mode_->dmPaperSize = DMPAPER_USER;
        mode_->dmPaperWidth = tenthsOfMillimetre(page_.cx);
        mode_->dmPaperLength = tenthsOfMillimetre(page_.cy);
        if (givesPage(ctx)) return;
        otherPaper_ = true;
        uint16_t code = 0;
        if (GreSmallestPrinterPaperHolding(ctx->deviceName, ctx->driverName, ctx->portName, nullptr, page_, &code,
                                           nullptr)) {
            mode_->dmFields = (fields_ | DM_PAPERSIZE) & ~(DM_PAPERWIDTH | DM_PAPERLENGTH);
            mode_->dmPaperSize = static_cast<short>(code);
        } else {
            restoreFields();
        }
    }
    ~JobPaper() {
        if (!mode_) return;
        if (changed_) restoreFields();
        GlobalUnlock(block_);
    }
    JobPaper(const JobPaper&) = delete;
    JobPaper& operator=(const JobPaper&) = delete;
    DEVMODEA* mode() const { return mode_; }
    // The printer gives the page paper of another size than the page's own.
    bool otherPaper() const { return otherPaper_; }

private:
    // Whether the device mode as it stands gives the job paper of the page's size.
    bool givesPage(GreEngineContext* ctx) const {
        ToolsPrinterMetrics got{};
        return ToolsGetPrinterMetrics(ctx->driverName, ctx->deviceName, ctx->portName, mode_, &got) &&
               samePaper(GrePaperFromTenths({got.paperWidth, got.paperHeight}), page_);
    }
    void restoreFields() {
        mode_->dmFields = fields_;
        mode_->dmPaperSize = paperSize_;
        mode_->dmPaperLength = paperLength_;
        mode_->dmPaperWidth = paperWidth_;
    }

    HGLOBAL block_;
    DEVMODEA* mode_ = nullptr;
    bool changed_ = false;
    bool otherPaper_ = false;
    SIZE page_{};
    DWORD fields_ = 0;
    short paperSize_ = 0, paperLength_ = 0, paperWidth_ = 0;
};

std::string loadString(GreEngineContext* ctx, UINT id) {
    char text[512];
    const int n = LoadStringA(ctx->resourceInstance, id, text, sizeof text);
    return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// A question whose text takes the inserts in order; 0 when the text cannot be loaded.
int ask(GreEngineContext* ctx, UINT textId, const std::string* inserts, int count, UINT buttons) {
    const std::string format = loadString(ctx, textId), caption = loadString(ctx, IDS_REPORT);
    if (format.empty()) return 0;
    std::string text;
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (used < count) text += inserts[used++];
            ++i;
        } else {
            text += format[i];
        }
    }
    return modalloop::Run(nullptr, modalloop::CancelledAnswer(buttons), [&] {
        return MessageBoxA(nullptr, text.c_str(), caption.c_str(), buttons | MB_ICONQUESTION | MB_TASKMODAL);
    });
}

GrePrintJob* jobOf(void* data) { return static_cast<GrePrintJob*>(data); }

// The page's stores and printer objects, emptied before the next page is laid out.
void freePage(GreEngineContext* ctx) {
    GreFreePageStores(ctx);
    GreFreePageObjectList(&ctx->printerObjects, &ctx->printerObjectCount);
}

// Lays the job's next page out on the printer: the first call passes over the pages
// before the range without drawing them. false when there is no page to print.
bool positionPage(GrePrintJob* job, HDC dc) {
    GreEngineContext* ctx = job->ctx;
    freePage(ctx);
    if (job->currentPage == 0) {
        job->currentPage = 1;
        if (!GreFillFirstPage(ctx, dc, dc, job->firstPage > 1 ? 1 : 0)) {
            job->currentPage = job->lastPage;
            return false;
        }
        while (job->currentPage < job->firstPage) {
            freePage(ctx);
            ++job->currentPage;
            if (!GreStartPage(ctx, dc, dc, job->currentPage < job->firstPage ? 1 : 0)) {
                // The range begins after the report's last page: the document is dropped.
                job->currentPage = job->lastPage;
                job->pastTheEnd = 1;
                ToolsPrintAbort(dc);
                return false;
            }
        }
        return true;
    }
    if (!GreStartPage(ctx, dc, dc, 0)) {
        job->currentPage = job->lastPage;
        return false;
    }
    ++job->currentPage;
    return true;
}

}  // namespace

int GreCheckPaper(GreEngineContext* ctx, HDC dc, int32_t* tile, SIZE* paper, int skipPaperQuestion,
                  int skipMarginCheck, bool otherPaper) {
    if (!tile) return 0;
    *tile = 1;
    if (!dc) return 0;
    ToolsPrinterMetrics metrics{};
    const auto* mode = ctx->devMode ? static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
    const BOOL known = ToolsGetPrinterMetrics(ctx->driverName, ctx->deviceName, ctx->portName, mode, &metrics);
    const bool landscape = mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
    if (mode) GlobalUnlock(ctx->devMode);
    if (!known) return 1;
    SIZE size = GrePaperFromTenths({metrics.paperWidth, metrics.paperHeight});
    if (landscape) std::swap(size.cx, size.cy);
    if (paper) *paper = size;

    const bool larger = ctx->pageWidth > size.cx || ctx->pageHeight > size.cy;
    if (!skipPaperQuestion && otherPaper && !larger) {
        // The printer has no paper of the page's own size: the page goes on larger paper.
        const std::string inserts[5] = {ctx->deviceName,
                                        GreLengthWithUnit(ctx, ctx->pageWidth), GreLengthWithUnit(ctx, ctx->pageHeight),
                                        GreLengthWithUnit(ctx, size.cx), GreLengthWithUnit(ctx, size.cy)};
        if (ask(ctx, IDS_PAGE_ON_OTHER_PAPER, inserts, 5, MB_OKCANCEL) == IDCANCEL) return 0;
    }
    if (!skipPaperQuestion && larger) {
        const std::string inserts[4] = {GreLengthWithUnit(ctx, ctx->pageWidth), GreLengthWithUnit(ctx, ctx->pageHeight),
                                        GreLengthWithUnit(ctx, size.cx), GreLengthWithUnit(ctx, size.cy)};
        switch (ask(ctx, IDS_PAGE_EXCEEDS_PAPER, inserts, 4, MB_YESNOCANCEL)) {
            case IDCANCEL: return 0;
            case IDNO: *tile = 0; break;
            default: break;
        }
    }
    if (!skipMarginCheck) {
        int32_t offsets[4] = {GrePaperToThousandths(metrics.offsetLeft), GrePaperToThousandths(metrics.offsetTop),
                              GrePaperToThousandths(metrics.offsetRight), GrePaperToThousandths(metrics.offsetBottom)};
        if (landscape) {
            // The paper turned: its left edge is the portrait paper's bottom.
            const int32_t portrait[4] = {offsets[0], offsets[1], offsets[2], offsets[3]};
            offsets[0] = portrait[3];
            offsets[1] = portrait[0];
            offsets[2] = portrait[1];
            offsets[3] = portrait[2];
        }
        if (ctx->marginLeft < offsets[0] || ctx->marginTop < offsets[1] || ctx->marginRight < offsets[2] ||
            ctx->marginBottom < offsets[3]) {
            const std::string inserts[4] = {GreLengthText(ctx, offsets[0]), GreLengthText(ctx, offsets[1]),
                                            GreLengthText(ctx, offsets[2]), GreLengthText(ctx, offsets[3])};
            if (ask(ctx, IDS_MARGINS_BELOW_OFFSETS, inserts, 4, MB_YESNO) == IDNO) return 0;
        }
    }
    return 1;
}

int GreRunPrintJob(GreEngineContext* ctx, GrePrintJob* job) {
    ToolsPrintRecord record{};
    record.callerValue = static_cast<int32_t>(job->callerValue);
    // Collated copies are the range printed once for each copy (the next-page procedure
    // begins it again); otherwise the job prints each page's copies in turn.
    const bool collate = (job->flags & GRE_PRINT_COLLATE) && job->copies > 1;
    record.copies = collate ? 1 : job->copies;
    job->copiesToCome = collate ? job->copies - 1 : 0;
    record.pageWidth = job->tile ? ctx->pageWidth : job->paperWidth;
    record.pageHeight = job->tile ? ctx->pageHeight : job->paperHeight;
    record.drawText = record.drawGraphics = record.tile = record.useAbortProc = 1;
    record.userData = job;
    static const char kEmpty[] = "";
    record.appText = ctx->printTexts[0] ? ctx->printTexts[0] : kEmpty;
    record.docText = ctx->printTexts[1] ? ctx->printTexts[1] : kEmpty;
    record.infoText = ctx->printTexts[2] ? ctx->printTexts[2] : kEmpty;
    // The fourth text is the file that a print into a file writes; a print to the
    // printer goes to the printer whatever it says.
    record.outputFile = job->printToFile ? ctx->printTexts[3] : nullptr;
    record.pageNumberProc = GrePrintPageNumberProc;
    record.abortProc = ToolsPrintJobProc;
    record.flags = static_cast<uint16_t>(((job->flags & GRE_PRINT_QUIET) ? TOOLS_PRINT_QUIET : 0) |
                                         ((job->flags & GRE_PRINT_FLAG_16) ? 2 : 0));
    // The record holds 31 characters of the name; the whole name goes beside it.
    lstrcpynA(record.device, ctx->deviceName, sizeof record.device);
    record.deviceName = ctx->deviceName;
    lstrcpynA(record.driver, ctx->driverName, sizeof record.driver);
    if (job->printToFile) {
        const std::string port = loadString(ctx, IDS_PRINT_TO_FILE_PORT);
        lstrcpynA(record.port, port.c_str(), sizeof record.port);
    } else {
        lstrcpynA(record.port, ctx->portName, sizeof record.port);
    }
    record.pageProc = GrePrintPageProc;
    record.nextPageProc = GrePrintNextPageProc;
    record.job = job;

    // The device mode as the caller set it for the job's paper (JobPaper).
    auto* mode = ctx->devMode ? static_cast<DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
    record.devMode = mode;
    ctx->printing = 1;
    const BOOL ran = ToolsPrintJob(job->owner ? job->owner : ctx->window, &record);
    ctx->printing = 0;
    if (mode) GlobalUnlock(ctx->devMode);
    job->status = record.status;
    job->systemError = record.systemError;
    return ran ? 1 : 0;
}

BOOL WINAPI GrePrintPageProc(HDC dc, const RECT* band, const RECT* clip, void* data, BOOL banding, BOOL textBand,
                             BOOL graphicsBand) {
    GrePrintJob* job = jobOf(data);
    GreEngineContext* ctx = job->ctx;
    job->dc = dc;
    const bool graphics = !banding || graphicsBand;
    const bool text = !banding || textBand;
    const int oldMode = SetMapMode(dc, MM_HIENGLISH);
    SetBkMode(dc, TRANSPARENT);
    if (job->positionNeeded) {
        job->positionNeeded = 0;
        if (!positionPage(job, dc)) {
            // The job ends here: the context is the job's to delete.
            GreForgetDC(ctx, dc);
            SetMapMode(dc, oldMode);
            return FALSE;
        }
    }
    // The job's rectangles run down from the page's top; the page's are y up.
    const RECT* from = clip ? clip : band;
    RECT area{};
    if (from) area = RECT{from->left, -from->top, from->right, -from->bottom};
    const RECT* within = from ? &area : nullptr;
    if (graphics) {
        GreDrawEmbeddedObjects(ctx, dc, 1, ctx->printerObjects, ctx->printerObjectCount);
        GrePaintFillRects(ctx, dc, within);
        GreDrawLineSegments(ctx, dc, within);
    }
    if (text) GreDrawTextRuns(ctx, dc, within);
    SetMapMode(dc, oldMode);
    return TRUE;
}

BOOL WINAPI GrePrintNextPageProc(void* data) {
    GrePrintJob* job = jobOf(data);
    if (job->currentPage < job->lastPage && GreRunHasMorePages(job->ctx)) {
        job->positionNeeded = 1;
        return TRUE;
    }
    if (job->copiesToCome > 0) {
        // Collated: the range again from its first page, for the next copy.
        --job->copiesToCome;
        job->currentPage = 0;
        job->positionNeeded = 1;
        return TRUE;
    }
    GreForgetDC(job->ctx, job->dc);
    return FALSE;
}

int32_t WINAPI GrePrintPageNumberProc(void* data) {
    const GrePrintJob* job = jobOf(data);
    if (job->currentPage == 0) return job->firstPage;
    return job->positionNeeded ? job->currentPage + 1 : job->currentPage;
}

namespace {

int printReport(GreEngineContext* ctx, GrePrintOptions* options, GrePrintJob& job) {
    options->result = GRE_PRINTED;
    if (!ctx->report) {
        options->result = GRE_PRINT_NO_REPORT;
        return 0;
    }
    if (!ctx->runOpen) {
        options->result = GRE_PRINT_NO_RUN;
        return 0;
    }
    if (options->copies < 1) {
        options->result = GRE_PRINT_NO_COPIES;
        return 0;
    }
    if (!GreCheckPrinter(ctx, nullptr)) {
        options->result = GrePrintResultOfCheck(ctx->checkReason);
        return 0;
    }
    GrePreviewAside preview(ctx);
    int ran = 0;
    {
        const ZoomAtOne zoom(ctx);
        job.ctx = ctx;
        job.window = ctx->window;
        job.owner = GreWordWindow(options->owner);
        job.report = ctx->report;
        job.flags = static_cast<uint8_t>(options->flags & 0x3F);
        job.allPages = options->allPages ? 1 : 0;
        if (job.allPages) {
            job.firstPage = 1;
            job.lastPage = kAllPagesLast;
        } else {
            job.firstPage = options->firstPage;
            job.lastPage = options->lastPage;
            if (job.firstPage < 1 || job.firstPage > job.lastPage) {
                options->result = GRE_PRINT_BAD_RANGE;
                return 0;
            }
        }
        // The questions name the paper that the job gets.
        const JobPaper jobPaper(ctx);
        SIZE paper{ctx->pageWidth, ctx->pageHeight};
        if (!GreCheckPaper(ctx, ctx->printerIC, &job.tile, &paper, (job.flags & GRE_PRINT_NO_PAPER_QUESTION) != 0,
                           (job.flags & GRE_PRINT_NO_MARGIN_CHECK) != 0, jobPaper.otherPaper())) {
            options->result = GRE_PRINT_CANCELLED;
            return 0;
        }
        if (ctx->destroyed || !ctx->runOpen) {
            // The host took the window away while its question was up.
            options->result = GRE_PRINT_CANCELLED;
            return 0;
        }
        job.paperWidth = paper.cx;
        job.paperHeight = paper.cy;
        job.callerValue = options->callerValue;
        job.printToFile = options->printToFile;
        job.copies = options->copies;
        job.positionNeeded = 1;
        ran = GreRunPrintJob(ctx, &job);
        freePage(ctx);
        if (ctx->destroyed) {
            // The host destroyed the window from inside the print's loop: the job was
            // stopped as the host's cancel, and what it drew from goes now.
            GreReleaseRunAndReport(ctx);
            if (job.status == TOOLS_JOB_ABORTED) job.status = TOOLS_JOB_CANCELLED;
        }
    }
    // The print drove the run's pages: the preview's page is made current again, before
    // a change of printer that came meanwhile lays it out anew on the new device.
    preview.restore();
    if (ctx->printerChangePending && !ctx->destroyed) {
        ctx->printerChangePending = 0;
        GreOnWinIniChange(ctx, "");
    }
    // A job that could not start says why, as one that failed on its way does.
    switch (job.status) {
        case TOOLS_JOB_DONE: options->result = ran ? GRE_PRINTED : GRE_PRINT_FAILED; return ran ? 1 : 0;
        case TOOLS_JOB_CANCELLED: options->result = GRE_PRINT_CANCELLED; return 1;
        case TOOLS_JOB_ABORTED: options->result = job.pastTheEnd ? GRE_PRINT_BAD_RANGE : GRE_PRINT_FAILED; return 0;
        case TOOLS_JOB_NO_DC: options->result = GRE_PRINT_NO_PRINTER_DC; return 0;
        case TOOLS_JOB_NOT_STARTED: options->result = GRE_PRINT_NOT_STARTED; return 0;
        case TOOLS_JOB_NO_DISK: options->result = GRE_PRINT_NO_DISK; return 0;
        case TOOLS_JOB_NO_MEMORY: options->result = GRE_PRINT_NO_MEMORY; return 0;
        case TOOLS_JOB_WAITS: options->result = GRE_PRINT_WAITS; return 1;
        default: options->result = GRE_PRINT_FAILED; return 0;
    }
}

// The system's text first, then what the print went to and why it failed.
void showPrintFailure(GreEngineContext* ctx, const GrePrintOptions& options, const GrePrintJob& job) {
    GrePrintFault fault{};
    fault.result = options.result;
    fault.jobStatus = job.status;
    fault.printer = ctx->deviceName;
    fault.file = options.printToFile ? ctx->printTexts[3] : nullptr;
    fault.systemError = job.systemError;
    fault.firstPage = options.allPages ? 1 : options.firstPage;
    fault.lastPage = options.allPages ? 0 : options.lastPage;
    fault.pastTheEnd = job.pastTheEnd;
    GreTellPrintFailure(ctx, fault);
}

}  // namespace

uint16_t GrePrintResultOfCheck(int32_t reason) {
    switch (reason) {
        case GRE_CHECK_NOT_LISTED: return GRE_PRINT_NOT_LISTED;
        case GRE_CHECK_NO_PORT: return GRE_PRINT_NO_PORT;
        case GRE_CHECK_NO_DC: return GRE_PRINT_NO_DC;
        case GRE_CHECK_WRONG_CLASS: return GRE_PRINT_WRONG_DEVICE;
        default: return GRE_PRINT_FAILED;
    }
}

void GreTellPrintFailure(GreEngineContext* ctx, const GrePrintFault& fault) {
    const std::string reason = GrePrintFaultText(fault);
    ToolsMessageBox(ctx->resourceInstance, ctx->window, IDS_PRINT_FAILED, IDS_REPORT, reason.c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
}

int GrePrintReport(GreEngineContext* ctx, GrePrintOptions* options) {
    GrePrintJob job{};
    const int printed = printReport(ctx, options, job);
    if (options->result == GRE_PRINTED || options->result == GRE_PRINT_CANCELLED ||
        (options->flags & GRE_PRINT_NO_FAILURE_BOX))
        return printed;
    if (options->result == GRE_PRINT_WAITS) {
        // Not a failure, but no "printed" either: the user learns where the pages are.
        GrePrintFault fault{};
        fault.result = options->result;
        fault.printer = ctx->deviceName;
        ToolsMessageBox(ctx->resourceInstance, ctx->window, IDS_PRINT_WAITS, IDS_REPORT,
                        GrePrintFaultText(fault).c_str(), MB_OK | MB_ICONINFORMATION);
    } else {
        showPrintFailure(ctx, *options, job);
    }
    return printed;
}

LRESULT GreOnPrint(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    GrePrintOptions defaults{};
    defaults.allPages = 1;
    defaults.copies = 1;
    auto* options = lParam ? reinterpret_cast<GrePrintOptions*>(lParam) : &defaults;
    GreNotify(ctx, 0, GRE_NOTE_PRINT_BEGIN, 0, 0, 0, 0);
    const int printed = GrePrintReport(ctx, options);
    GreNotify(ctx, 0, GRE_NOTE_PRINT_END, 0, 0, 0, 0);
    return printed;
}
