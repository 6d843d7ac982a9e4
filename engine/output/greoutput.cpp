// Output of a run's pages as text: the save and copy requests, delayed rendering on the
// clipboard, the page loop, and the routing of page elements to the writers.
#include "greoutput.h"

#include <algorithm>
#include <cstring>

#include "grectx.h"
#include "grenotif.h"
#include "grepagefill.h"
#include "grerun.h"
#include "grertf.h"
#include "grertfgeo.h"
#include "grertfglue.h"
#include "gretextout.h"
#include "spm.h"

namespace {

bool rtfMode(uint16_t mode) { return mode == GRE_OUTPUT_RTF || mode == GRE_OUTPUT_BOTH; }
bool textMode(uint16_t mode) { return mode == GRE_OUTPUT_TEXT || mode == GRE_OUTPUT_BOTH; }

// The request's range: all pages, or first..last checked.
bool rangeOf(uint32_t allPages, int32_t first, int32_t last, int32_t* from, int32_t* to) {
    if (allPages) {
        *from = 1;
        *to = 32767;
        return true;
    }
    if (first < 1 || last < first) return false;
    *from = first;
    *to = last;
    return true;
}

// The checks every request passes, after its own: a report, a run, a range.
bool checked(GreEngineContext* ctx, const GreOutputRequest& request, uint16_t* result, int32_t* from, int32_t* to) {
    if (!ctx->report) {
        *result = GRE_OUTPUT_NO_REPORT;
        return false;
    }
    if (!ctx->runOpen) {
        *result = GRE_OUTPUT_NO_RUN;
        return false;
    }
    if (!rangeOf(request.allPages, request.firstPage, request.lastPage, from, to)) {
        *result = GRE_OUTPUT_BAD_RANGE;
        return false;
    }
    return true;
}

// While pages are produced for an output: the wait cursor, the preview's page range
// and zoom switched off, and the preview's page made current again at the end (after
// the range and zoom are back).
class OutputScope {
public:
    explicit OutputScope(GreEngineContext* ctx)
        : ctx_(ctx), cursor_(SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)))), preview_(ctx) {
        GrePageRun& p = ctx->pages;
        range_[0] = p.rangeOn;
        range_[1] = p.rangeFirst;
        range_[2] = p.rangeLast;
        p.rangeOn = p.rangeFirst = p.rangeLast = 0;
        zoom_[0] = ctx->zoomNumerator;
        zoom_[1] = ctx->zoomDenominator;
        zoom_[2] = ctx->zoomActive;
        ctx->zoomNumerator = ctx->zoomDenominator = 1;
        ctx->zoomActive = 0;
        ctx->outputInProgress = 1;
    }
    ~OutputScope() {
        // Putting the preview and the cursor back must not take away why an output
        // failed: the caller reads it as its last error.
        const DWORD error = GetLastError();
        ctx_->outputMode = 0;
        ctx_->outputInProgress = 0;
        GrePageRun& p = ctx_->pages;
        p.rangeOn = range_[0];
        p.rangeFirst = range_[1];
        p.rangeLast = range_[2];
        ctx_->zoomNumerator = zoom_[0];
        ctx_->zoomDenominator = zoom_[1];
        ctx_->zoomActive = zoom_[2];
        preview_.restore();
        SetCursor(cursor_);
        SetLastError(error);
    }
    OutputScope(const OutputScope&) = delete;
    OutputScope& operator=(const OutputScope&) = delete;

private:
    GreEngineContext* ctx_;
    HCURSOR cursor_;
    int32_t range_[3];
    int32_t zoom_[3];
    GrePreviewAside preview_;
};

// The end of a page that another page follows.
void pageEnd(GreEngineContext* ctx, uint16_t mode) {
    if (rtfMode(mode)) GreRtfPageEnd(ctx);
    if (textMode(mode)) GreTextOutputPage(ctx);
}

// A run opened for a rendering when none was open, closed after it.
class RenderRun {
public:
    explicit RenderRun(GreEngineContext* ctx) : ctx_(ctx) {
        if (ctx->runOpen) {
            ok_ = true;
            return;
        }
        GreRunOpenResult options{};
        opened_ = ok_ = GreReportOpen(ctx, &options) != 0;
    }
    ~RenderRun() {
        if (opened_) GreReportClose(ctx_);
    }
    RenderRun(const RenderRun&) = delete;
    RenderRun& operator=(const RenderRun&) = delete;
    bool ok() const { return ok_; }

private:
    GreEngineContext* ctx_;
    bool opened_ = false;
    bool ok_ = false;
};

void freeClipboardOutput(GreEngineContext* ctx) {
    if (ctx->clipboardOutput) GlobalFree(ctx->clipboardOutput);
    ctx->clipboardOutput = nullptr;
    ctx->textRendered = ctx->rtfRendered = 0;
}

// Renders the copied pages in one format or both onto the open clipboard, between the
// rendering notices. 1 when rendered.
int render(GreEngineContext* ctx, uint16_t mode) {
    if (!ctx->report || !ctx->clipboardOutput) return 0;
    auto* record = static_cast<GreClipboardOutput*>(GlobalLock(ctx->clipboardOutput));
    if (!record) return 0;
    const uint32_t parent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record));
    GreNotify(ctx, 0, GRE_NOTE_RENDER_BEGIN, 0, parent, 0, 0);
    int32_t first = 1, last = 32767;
    rangeOf(record->allPages, record->firstPage, record->lastPage, &first, &last);
    int done = 0;
    {
        RenderRun run(ctx);
        uint16_t result = GRE_OUTPUT_DONE;
        done = run.ok() ? GreProducePages(ctx, first, last, mode, nullptr, &result) : 0;
        record->result = done ? uint16_t{GRE_OUTPUT_DONE} : (run.ok() ? result : uint16_t{GRE_OUTPUT_NO_RUN});
    }
    GreNotify(ctx, 0, GRE_NOTE_RENDER_END, 0, parent, 0, 0);
    GlobalUnlock(ctx->clipboardOutput);
    if (done) {
        if (textMode(mode)) ctx->textRendered = 1;
        if (rtfMode(mode)) ctx->rtfRendered = 1;
    }
    if (ctx->textRendered && ctx->rtfRendered) freeClipboardOutput(ctx);
    return done;
}

}  // namespace

// Routing ----------------------------------------------------------------------------------

int GreOutputMode(const GreEngineContext* ctx) { return ctx ? ctx->outputMode : 0; }

int GreOutputTextRun(GreEngineContext* ctx, const GreOutputText* t) {
    const uint16_t mode = ctx && t ? ctx->outputMode : 0;
    if (!mode) return 0;
    int taken = 1;
    if (rtfMode(mode)) {
        // The glue places the paragraph by the reference edge and the width with the
        // borders; the box is the text's, inside them.
        const int32_t boxWidth = std::abs(t->box.right - t->box.left);
        const int32_t width = boxWidth + GreRtfBorderWidth(t->borders[0]) + GreRtfBorderWidth(t->borders[2]);
        const int32_t top = std::max(t->box.top, t->box.bottom);
        taken = GreRtfTextRun(ctx, t->borders, t->adjust, t->x, top, 0, width, t->font, t->text, t->length) && taken;
    }
    if (textMode(mode)) taken = GreTextOutputRun(ctx, t) && taken;
    return taken;
}

int GreOutputPicture(GreEngineContext* ctx, uint32_t object, const RECT* placed, const RECT* clip, uint16_t border) {
    const uint16_t mode = ctx ? ctx->outputMode : 0;
    if (!mode) return 0;
    if (!rtfMode(mode)) return 1;
    return GreRtfPicture(ctx, object, placed, clip, border);
}

int GreOutputFrame(GreEngineContext* ctx, const RECT* frame, const RECT* clip, uint16_t border) {
    const uint16_t mode = ctx ? ctx->outputMode : 0;
    if (!mode) return 0;
    if (!rtfMode(mode)) return 1;
    return GreRtfFrame(ctx, frame, clip, border);
}

// Producing pages ----------------------------------------------------------------------------

int GreProducePages(GreEngineContext* ctx, int32_t first, int32_t last, uint16_t format, const char* fileName,
                    uint16_t* result) {
    uint16_t ignored = 0;
    if (!result) result = &ignored;
    *result = GRE_OUTPUT_DONE;
    if (!ctx || !ctx->runOpen || ctx->outputMode || first < 1 || last < first) {
        *result = GRE_OUTPUT_FAILED;
        return 0;
    }
    OutputScope scope(ctx);
    bool started = true;
    if (rtfMode(format)) started = GreRtfBegin(ctx, fileName) != 0;
    if (started && textMode(format)) started = GreTextOutputOpen(ctx, fileName) != 0;
    if (!started) {
        const DWORD error = GetLastError();  // why the file could not be made
        GreRtfDiscard(ctx);
        GreTextOutputDiscard(ctx);
        *result = GRE_OUTPUT_FAILED;
        SetLastError(error);
        return 0;
    }
    ctx->outputMode = format;
    HDC reference = SpmGetDisplayDC();
    // Pages before the range are laid out without being drawn. A page's end is
    // written only once the next page is known to come, so that nothing follows the
    // last page.
    bool filled = GreFillFirstPage(ctx, reference, nullptr, first > 1 ? 1 : 0) != 0;
    int32_t n = 1;
    while (filled && n < last && GreRunHasMorePages(ctx)) {
        if (n >= first) pageEnd(ctx, format);
        ++n;
        filled = GreStartPage(ctx, reference, nullptr, n < first ? 1 : 0) != 0;
    }
    ctx->outputMode = 0;
    // A range that begins after the last page has nothing to write: the output is
    // refused, as a print of that range is, and nothing takes the target's place.
    const bool pastTheEnd = filled && n < first;
    bool ok = filled && !pastTheEnd;
    if (rtfMode(format)) {
        if (ok)
            ok = GreRtfEnd(ctx, fileName ? 0 : 1, nullptr) != 0;
        else
            GreRtfDiscard(ctx);
    }
    if (textMode(format)) {
        if (ok)
            ok = GreTextOutputClose(ctx) != 0;
        else
            GreTextOutputDiscard(ctx);
    }
    if (!ok) *result = pastTheEnd ? GRE_OUTPUT_BAD_RANGE : GRE_OUTPUT_FAILED;
    return ok ? 1 : 0;
}

void GreOutputRelease(GreEngineContext* ctx) {
    if (!ctx) return;
    GreTextOutputDiscard(ctx);
    freeClipboardOutput(ctx);
}

// Messages -----------------------------------------------------------------------------------

LRESULT GreOnSaveOutput(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<GreOutputRequest*>(lParam);
    if (!request) return 0;
    RtfClipboardFormat(ctx);
    request->result = GRE_OUTPUT_DONE;
    if (request->format != GRE_OUTPUT_RTF && request->format != GRE_OUTPUT_TEXT) {
        request->result = GRE_OUTPUT_BAD_FORMAT;
        return 0;
    }
    char fileName[GRE_OUTPUT_FILE_NAME_SIZE + 1] = {};
    std::memcpy(fileName, request->fileName, GRE_OUTPUT_FILE_NAME_SIZE);
    if (!fileName[0]) {
        request->result = GRE_OUTPUT_NO_FILE_NAME;
        return 0;
    }
    int32_t first = 0, last = 0;
    if (!checked(ctx, *request, &request->result, &first, &last)) return 0;
    const uint32_t parent = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(request));
    GreNotify(ctx, 0, GRE_NOTE_DRAW_BEGIN, 0, parent, 0, 0);
    uint16_t result = GRE_OUTPUT_DONE;
    SetLastError(NO_ERROR);
    const int written = GreProducePages(ctx, first, last, request->format, fileName, &result);
    // Why the file was not written (another program holds it open, its folder takes no
    // file) stays the caller's last error, past the listeners.
    const DWORD error = GetLastError();
    request->result = result;
    GreNotify(ctx, 0, GRE_NOTE_DRAW_END, 0, parent, 0, 0);
    if (!written) SetLastError(error);
    return written;
}

LRESULT GreOnCopyOutput(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    auto* request = reinterpret_cast<GreOutputRequest*>(lParam);
    if (!request) return 0;
    const UINT rtfFormat = RtfClipboardFormat(ctx);
    request->result = GRE_OUTPUT_DONE;
    int32_t first = 0, last = 0;
    if (!checked(ctx, *request, &request->result, &first, &last)) return 0;
    if (!ctx->clipboardOutput) ctx->clipboardOutput = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE,
                                                                  sizeof(GreClipboardOutput));
    auto* record = ctx->clipboardOutput ? static_cast<GreClipboardOutput*>(GlobalLock(ctx->clipboardOutput)) : nullptr;
    if (!record) {
        freeClipboardOutput(ctx);
        return 0;
    }
    *record = GreClipboardOutput{};
    record->owner = request->owner;
    record->allPages = request->allPages;
    record->firstPage = first;
    record->lastPage = last;
    GlobalUnlock(ctx->clipboardOutput);
    ctx->textRendered = ctx->rtfRendered = 0;
    if (!OpenClipboard(ctx->window)) {
        freeClipboardOutput(ctx);
        return 0;
    }
    EmptyClipboard();
    // Offered now, made when a reader asks (WM_RENDERFORMAT).
    SetClipboardData(CF_TEXT, nullptr);
    SetClipboardData(rtfFormat, nullptr);
    CloseClipboard();
    return 1;
}

LRESULT GreOnRenderFormat(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const auto format = static_cast<UINT>(wParam);
    uint16_t mode = 0;
    if (format == CF_TEXT) mode = GRE_OUTPUT_TEXT;
    else if (format == RtfClipboardFormat(ctx)) mode = GRE_OUTPUT_RTF;
    if (!mode) return 0;
    // A format rendered already is on the clipboard.
    if ((mode == GRE_OUTPUT_TEXT && ctx->textRendered) || (mode == GRE_OUTPUT_RTF && ctx->rtfRendered)) return 0;
    return render(ctx, mode);
}

LRESULT GreOnRenderAllFormats(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    if (!ctx->clipboardOutput) return 0;
    uint16_t mode = GRE_OUTPUT_BOTH;
    if (ctx->textRendered && ctx->rtfRendered) return 0;
    if (ctx->textRendered) mode = GRE_OUTPUT_RTF;
    if (ctx->rtfRendered) mode = GRE_OUTPUT_TEXT;
    // The formats still offered are ours only while the window owns the clipboard; the
    // clipboard may already be open for it (the release of the engine's data opens it).
    const bool openHere = GetOpenClipboardWindow() != ctx->window;
    if (openHere && !OpenClipboard(ctx->window)) return 0;
    int done = 0;
    if (GetClipboardOwner() == ctx->window)
        done = render(ctx, mode);
    else
        freeClipboardOutput(ctx);
    if (openHere) CloseClipboard();
    return done;
}
