// Opening and closing a run, in the order in which the run's parts start and stop,
// and the messages of both and of the host's fetch callbacks.
#include "grerun.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "greblockcache.h"
#include "gman.h"
#include "grectx.h"
#include "grefetch.h"
#include "grefonts.h"
#include "greheld.h"
#include "greinfile.h"
#include "grenotif.h"
#include "grergprt.h"
#include "grepagefill.h"
#include "grergrec.h"
#include "grergxtb.h"
#include "grescan.h"
#include "grestats.h"
#include "grestrings.h"
#include "gretotal.h"
#include "grevariable.h"
#include "spm.h"

namespace {

constexpr uint32_t kStringSlots = 500;
constexpr uint32_t kStatsSlots = 100;
constexpr uint32_t kTextSlots = 200;

int refuse(GreEngineContext* ctx, GreRunOpenResult* result, uint16_t code, UINT text) {
    result->code = code;
    LoadStringA(ctx->resourceInstance, text, result->text, sizeof result->text);
    return 0;
}

void destroyPool(Gman*& pool) {
    GmanDestroy(pool);
    pool = nullptr;
}

// Everything the run made after its tables, released in the order of closing. Safe
// on a run that was only partly made.
void releaseRun(GreEngineContext* ctx) {
    ctx->runOpen = 0;
    ctx->pageNumber = 0;
    // Pages, placed objects, remembered texts and instances, before the rows and pools
    // that they borrow from.
    GreFreeRunPages(ctx);
    // Rows replayed from the read-ahead cache borrow its objects: rows first.
    GreFreeRowSlots(ctx);
    GreEndPrefetch(ctx);
    if (ctx->runDataFile) GreInputFileClose(ctx);
    ctx->runDataFile = 0;
    GreLevelAccumulatorsFree(ctx);
    // The run's scaled fonts only: the fields' realized fonts serve the layout.
    GreFieldsReleaseScaledFonts(ctx);
    GreCrosstabsEndRun(ctx);
    GreVariablesFreeRunData(ctx);
    GreTotalsEndRun(ctx);
    destroyPool(ctx->stringPool);
    destroyPool(ctx->statsPool);
    destroyPool(ctx->textPool);
    GreBlockCacheDestroy(ctx->blockCache);
    ctx->blockCache = nullptr;
    GreRestartData(ctx);
    ctx->rowFault = 0;
    ctx->fillPage = 0;
}

}  // namespace

int GreReportOpen(GreEngineContext* ctx, GreRunOpenResult* result) {
    std::memset(result, 0, sizeof *result);
    if (ctx->runOpen) return refuse(ctx, result, GRE_RUN_ALREADY_OPEN, IDS_RUN_ALREADY_OPEN);
    if (!ctx->report) return refuse(ctx, result, GRE_RUN_NO_REPORT, IDS_RUN_NO_REPORT);
    GreInitRun(ctx);
    GreForgetShownMessages(ctx);
    if (!GreCheckBreakInputs(ctx, result)) {
        GreFreeRunBlocks(ctx);
        return 0;
    }
    ctx->pageNumber = 0;
    ctx->rowsFetched = 0;
    // A font that cannot be made has told the user; the fonts made before it are gone.
    if (!GreFieldsRealizeScaledFonts(ctx)) {
        GreFreeRunBlocks(ctx);
        return refuse(ctx, result, GRE_RUN_LOW_RESOURCES, IDS_LOW_RESOURCES);
    }
    ctx->pageAreaWidth = ctx->pageWidth - ctx->marginLeft - ctx->marginRight;
    ctx->pageAreaHeight = ctx->pageHeight - ctx->marginTop - ctx->marginBottom;
    HDC dc = ctx->device ? SpmGetDeviceDC(ctx->device) : nullptr;
    ctx->charStreamDevice = dc && GetDeviceCaps(dc, TECHNOLOGY) == DT_CHARSTREAM ? 1 : 0;
    ctx->runOpen = 1;
    ctx->bookmarkPage = 0;
    GreAssertNoInstances(ctx);

    if (ctx->engineFlags & GRE_FLAG_PREPARED)
        GreMarkBreakInputs(ctx);
    else
        GreScanReferences(ctx);

    uint16_t failure = GRE_RUN_OPENED;
    UINT failureText = IDS_LOW_RESOURCES;
    ctx->stringPool = GmanCreate(kStringSlots);
    ctx->statsPool = GmanCreate(kStatsSlots);
    ctx->textPool = GmanCreate(kTextSlots);
    ctx->blockCache = GreBlockCacheCreate();
    if (!ctx->stringPool || !ctx->statsPool || !ctx->textPool || !ctx->blockCache) failure = GRE_RUN_LOW_RESOURCES;
    if (!failure && GreReportUsesDataFile(ctx)) {
        bool notText = false;
        if (GreInputFileOpen(ctx, &notText)) {
            ctx->runDataFile = 1;
        } else {
            failure = GRE_RUN_DATA_FILE;
            failureText = notText ? IDS_RUN_DATA_NOT_TEXT : IDS_RUN_DATA_FILE;
        }
    }
    if (!failure) {
        GreTotalsBeginRun(ctx);
        GreVariablesReset(ctx);
        if (!GreCrosstabsStartRun(ctx) || !GreLevelAccumulatorsAlloc(ctx)) failure = GRE_RUN_LOW_RESOURCES;
    }
    if (failure) {
        releaseRun(ctx);
        GreFreeRunBlocks(ctx);
        return refuse(ctx, result, failure, failureText);
    }
    GreNotify(ctx, 0, GRE_NOTE_RUN_OPENED, 0, 0, 0, 0);
    // The rows read ahead are evaluated as a page's are.
    GreHoldMessages hold(ctx);
    if (ctx->totalsPrepass) {
        GreRestartData(ctx);
        // Only memory for the cache itself can fail here; the run it opened closes again.
        if (!GrePrefetchAllRows(ctx)) {
            GreReportClose(ctx);
            return refuse(ctx, result, GRE_RUN_LOW_RESOURCES, IDS_LOW_RESOURCES);
        }
    }
    return 1;
}

int GreReportClose(GreEngineContext* ctx) {
    if (!ctx || !ctx->runOpen) return 0;
    releaseRun(ctx);
    GreNotify(ctx, 0, GRE_NOTE_RUN_CLOSED, 0, 0, 0, 0);
    GreFreeRunBlocks(ctx);
    // A change of the default printer that came while the run printed is taken now.
    if (ctx->printerChangePending) {
        ctx->printerChangePending = 0;
        GreOnWinIniChange(ctx, "windows");
    }
    return 1;
}

LRESULT GreOnRunOpen(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    GreRunOpenResult local;
    auto* result = lParam ? reinterpret_cast<GreRunOpenResult*>(lParam) : &local;
    return GreReportOpen(ctx, result);
}

LRESULT GreOnRunClose(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreReportClose(ctx); }

LRESULT GreOnSetFetchCallback(GreEngineContext* ctx, UINT, WPARAM code, LPARAM lParam) {
    if (code < GRE_FETCH_RECORD || code > GRE_FETCH_VALUE_BUFFERS) return 0;
    // While rows are read ahead the replay callbacks stand in for the host's, which
    // come back when the run closes: a callback installed now would be lost then.
    if (ctx->prefetch) return 0;
    const auto proc = reinterpret_cast<FARPROC>(lParam);
    switch (code) {
    case GRE_FETCH_RECORD:
        ctx->fetchRecord = proc;
        ctx->fetchRecordUser = nullptr;
        break;
    case GRE_FETCH_RECORD_USER:
        ctx->fetchRecordUser = proc;
        ctx->fetchRecord = nullptr;
        break;
    default: {
        const uint16_t variant = code == GRE_FETCH_VALUE_BUFFERS ? 4 : static_cast<uint16_t>(code);
        std::fill(std::begin(ctx->fetchValue), std::end(ctx->fetchValue), nullptr);
        ctx->fetchValue[variant - 2] = proc;
        ctx->fetchVariant = variant;
        if (code == GRE_FETCH_VALUE_2 || code == GRE_FETCH_VALUE_3) ctx->engineStrings = 0;
        if (code == GRE_FETCH_VALUE_BUFFERS) ctx->engineStrings = 1;
        break;
    }
    }
    // Whatever is installed now is served through the window, until the data file
    // installs its own pair again.
    ctx->ownFetch = GRE_OWN_FETCH_NONE;
    return 1;
}

LRESULT GreOnGetFetchCallback(GreEngineContext* ctx, UINT, WPARAM code, LPARAM) {
    FARPROC proc = nullptr;
    switch (code) {
    case GRE_FETCH_RECORD: proc = ctx->fetchRecord; break;
    case GRE_FETCH_VALUE_2: proc = ctx->fetchValue[0]; break;
    case GRE_FETCH_VALUE_3: proc = ctx->fetchValue[1]; break;
    case GRE_FETCH_VALUE_4:
    case GRE_FETCH_VALUE_BUFFERS: proc = ctx->fetchValue[2]; break;
    case GRE_FETCH_RECORD_USER: proc = ctx->fetchRecordUser; break;
    default: break;
    }
    return reinterpret_cast<LRESULT>(proc);
}
