// The report object: creation, destruction, the first layout and the page record.
#include "grereport.h"

#include <cstring>
#include <initializer_list>

#include "ferrity.h"
#include "greblock.h"
#include "grectx.h"
#include "gregee.h"
#include "gregroup.h"
#include "greinput.h"
#include "greitems.h"
#include "gremain.h"
#include "grenameindex.h"
#include "grenotif.h"
#include "greobj.h"
#include "grefonts.h"
#include "greproto.h"
#include "grergprt.h"
#include "grerec.h"
#include "grextab.h"
#include "grestrings.h"
#include "gretotal.h"
#include "grevariable.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// Builds and tears down the one report that an engine context can hold, and fills in its first
// groups and page record. Creation picks a font and an output device, checks the margins,
// registers an embedded-object client, allocates the record, sets defaults and page size, and
// makes the expression context. The context's report handle is stored only at the end, and a
// nonzero handle blocks a second creation. Destruction deletes the model objects first, then the
// resources they were built on, and clears the handle so that a new report can be made.
void setDefaults(GreEngineContext* ctx, const GreReportCreateRecord& r) {
    ctx->reportUser = 0;
    ctx->modified = 0;
    ctx->deletingAll = 0;
    ctx->pageWidth = r.pageWidth;
    ctx->pageHeight = r.pageHeight;
    ctx->marginLeft = r.left;
    ctx->marginTop = r.top;
    ctx->marginRight = r.right;
    ctx->marginBottom = r.bottom;
    ctx->columns = 1;
    ctx->gutter = 250;
    ctx->fieldCount = 0;
    ctx->pictureCount = 0;
    ctx->boxCount = 0;
    ctx->inputCount = 0;
    ctx->groupCount = 0;
    ctx->firstInput = 0;
    GreNameIndexReset(ctx);
    ctx->headerFlagCount = 0;
    ctx->defaultAdjust = 0;
    ctx->zoomNumerator = 1;
    ctx->zoomDenominator = 1;
    ctx->gridOn = 0;
    ctx->gridStep = 0;
    ctx->paperCode = 0;
    ctx->userDataType = 0;
    ctx->userDataLength = 0;
    // Both pointers are overwritten without a free. That holds because creation is refused while a
    // report exists, and GreReportDestroy has already freed and cleared them.
    ctx->userData = nullptr;
    ctx->reportText = nullptr;
    ctx->heldObject = 0;
    // Just these four bits change; the other engine flags carry over from before the report.
    ctx->engineFlags = (ctx->engineFlags | GRE_FLAG_CACHE_PAGES | GRE_FLAG_DRAFT) & ~(GRE_FLAG_PREPARED | GRE_FLAG_OPTION_16);
    std::memset(ctx->reportRects, 0, sizeof ctx->reportRects);
    // Zero filled, so a string resource that fails to load reads as option 0.
    char option[8] = {};
    LoadStringA(ctx->resourceInstance, IDS_REPORT_OPTION, option, sizeof option);
    ctx->reportOption = option[0] == '1' ? 1 : 0;
}

// A report on a printer keeps the page it was made with, on the printer's paper of that
// size. Made without a page, it takes the printer's paper; its settings block then
// carries the orientation that was read. Without a printer it takes the user's paper.
void takePrinterPaper(GreEngineContext* ctx) {
    if (!ctx->printerSelected) {
        // One missing dimension is enough to replace both, so a page never mixes a given width
        // with a paper's height.
        if (ctx->pageWidth <= 0 || ctx->pageHeight <= 0) {
            const SIZE paper = GreUserPaper(&ctx->paperCode);
            ctx->pageWidth = paper.cx;
            ctx->pageHeight = paper.cy;
            ctx->landscape = 0;
        }
        return;
    }
    if (ctx->pageWidth > 0 && ctx->pageHeight > 0) {
        GrePaperForPage(ctx);
        return;
    }
    SIZE paper = {};
    int landscape = 0;
    uint16_t code = 0;
    // When the printer gives no paper, the page size stays as the record had it.
    if (!GreGetPrinterPaper(ctx, &paper, &landscape, &code)) return;
    ctx->pageWidth = paper.cx;
    ctx->pageHeight = paper.cy;
    ctx->paperCode = code;
    ctx->landscape = landscape ? 1 : 0;
    if (ctx->devMode) {
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(ctx->devMode))) {
            mode->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // A driver heeds dmOrientation only when its bit in dmFields is set.
            mode->dmFields |= DM_ORIENTATION;
            GlobalUnlock(ctx->devMode);
        }
    }
}

// Margins that the record gives must keep the report on its page: the record's page,
// or without one the printer's paper that the report will take. None at all (a record
// of zeros) is a report without margins.
bool marginsFit(GreEngineContext* ctx, const GreReportCreateRecord& r) {
    const GreMargins margins{r.left, r.top, r.right, r.bottom};
    if (!r.left && !r.top && !r.right && !r.bottom) return true;
    SIZE page = {r.pageWidth, r.pageHeight};
    // This has to choose the page the way takePrinterPaper does later, or the margins would be
    // checked against a different page from the one the report gets.
    if (page.cx <= 0 || page.cy <= 0) {
        if (ctx->printerSelected) GreGetPrinterPaper(ctx, &page, nullptr, nullptr);
        else page = GreUserPaper(nullptr);
    }
    // For example, a page 8500 wide with 4200 left and 4200 right leaves 100, less than the
    // narrowest column of 125, and is refused.
    return GreMarginsOnPage(page.cx, page.cy, margins);
}

}  // namespace

uint32_t GreReportCreate(GreEngineContext* ctx, const GreReportCreateRecord* record) {
    // Refused before anything is touched: the report that is there keeps its font
    // and its printer.
    if (!ctx || ctx->report) return 0;
    // A record of no page takes the printer's paper; a page given holds a column at least.
    if (record && (record->pageWidth || record->pageHeight) && GrePageTooSmall(record->pageWidth, record->pageHeight))
        return 0;
    GreSetDefaultFont(ctx);
    // The device is settled before GreReportRec, since the margin check and the page size there
    // both depend on printerSelected. A printer that is selected but fails its check also falls
    // back to the screen.
    if (!GreSelectPrinter(ctx, "", "", "") || !GreCheckPrinter(ctx, nullptr)) GreSelectDisplayDevice(ctx);
    const uint32_t report = GreReportRec(ctx, record);
    if (report) GreDefineBuiltinFunctions(ctx);
    return report;
}

uint32_t GreReportRec(GreEngineContext* ctx, const GreReportCreateRecord* record) {
    if (!ctx || ctx->report) return 0;
    const GreReportCreateRecord r = record ? *record : GreReportCreateRecord{};
    // Checked before anything is registered or reset, so a refused record leaves the context as it
    // was.
    if (!marginsFit(ctx, r)) return 0;

    GoomClientInfo info = {};
    std::strcpy(info.documentName, "Untitled");
    std::strcpy(info.clientName, "GRE");
    info.notify = GreObjectClientNotify;
    // The context travels with the client registration for use with the notify callback.
    info.context = ctx;
    const GoomClient client = GoomRegisterClient(&info);
    if (!client) return 0;
    auto* rec = static_cast<GreObjectHead*>(GreNewRecord(ctx, GRE_KIND_REPORT, sizeof(GreObjectHead)));
    if (!rec) {
        GoomUnRegisterClient(client);
        return 0;
    }
    // Must come before takePrinterPaper, which reads the page size stored here and may replace it
    // along with the paper code; run later, it would wipe out that result.
    setDefaults(ctx, r);
    ctx->objectClient = client;
    takePrinterPaper(ctx);
    // Worked out only now because the page size may just have come from the paper.
    ctx->columnWidth = GreComputeColumnWidth(ctx->pageWidth, ctx->pageHeight, ctx->marginLeft, ctx->marginTop,
                                             ctx->marginRight, ctx->marginBottom, ctx->columns, ctx->gutter);
    if (!GreCreateExpressionContext(ctx)) {
        // What was acquired is undone in reverse order, and objectClient is cleared so that no
        // unregistered client stays in the context.
        GreFreeRecord(ctx, rec);
        GoomUnRegisterClient(client);
        ctx->objectClient = 0;
        return 0;
    }
    // Set only when every step has succeeded; each failure above leaves it 0, so creation can be
    // tried again. The notice follows it, so a receiver already finds the report in the context.
    ctx->report = rec->handle;
    GreNotify(ctx, rec->handle, GRE_NOTE_CREATED, GRE_KIND_REPORT, 0, 0, 0);
    return rec->handle;
}

void GreReportDestroy(GreEngineContext* ctx) {
    if (!ctx || !ctx->report) return;
    // Kept aside because the context's handle is cleared before the closing notice, which still
    // has to name the report.
    const uint32_t report = ctx->report;
    ctx->deletingAll = 1;
    ToolsMemFree(ctx->userData);
    ctx->userData = nullptr;
    ctx->userDataType = 0;
    ctx->userDataLength = 0;
    std::memset(ctx->fileDescription, 0, sizeof ctx->fileDescription);

    // Groups with their blocks; deleting a break group renumbers the others, so level 1
    // is taken until none is left (at most eight times).
    for (int type : {GRE_GROUP_DETAIL, GRE_GROUP_REPORT, GRE_GROUP_PAGE})
        if (const uint32_t group = ctx->blocks[type][GRE_GROUP_COLUMN]) GreDeleteObject(ctx, group);
    // With three break groups, each deletion moves the next one into level 1, so three passes
    // empty them. The bound also ends the loop if a deletion leaves level 1 filled.
    for (int n = 0; n < GRE_GROUP_BREAK_LAST && ctx->blocks[GRE_GROUP_BREAK_FIRST][GRE_GROUP_COLUMN]; ++n)
        GreDeleteObject(ctx, ctx->blocks[GRE_GROUP_BREAK_FIRST][GRE_GROUP_COLUMN]);

    GreInputDeleteAll(ctx);
    GreVariableDeleteAll(ctx);
    GreTotalsDeleteAll(ctx);
    GreCrosstabDeleteAll(ctx);
    ctx->deletingAll = 0;

    GreDestroyExpressionContext(ctx);
    GreFieldsReleaseFonts(ctx);
    GreReleaseReportDevice(ctx);
    if (ctx->objectClient) {
        // The held object goes while its client is still registered.
        if (ctx->heldObject) GoomDeleteObject(ctx->heldObject);
        GoomUnRegisterClient(ctx->objectClient);
        ctx->objectClient = 0;
        ctx->heldObject = 0;
    }
    if (ctx->devMode) GlobalFree(ctx->devMode);
    // Cleared after the free, since takePrinterPaper locks any handle it finds here when the next
    // report is made.
    ctx->devMode = nullptr;
    ToolsMemFree(ctx->reportText);
    ctx->reportText = nullptr;
    std::memset(ctx->blocks, 0, sizeof ctx->blocks);
    std::memset(ctx->runBlocks, 0, sizeof ctx->runBlocks);
    // The record is looked up by its handle, after all the model objects have been deleted.
    GreFreeRecord(ctx, GreRecordOf(ctx, report, GRE_KIND_REPORT));
    ctx->report = 0;
    ctx->groupCount = 0;
    ctx->firstInput = 0;
    ctx->inputCount = 0;
    GreNameIndexReset(ctx);
    ctx->fieldCount = 0;
    ctx->pictureCount = 0;
    ctx->boxCount = 0;
    ctx->headerFlagCount = 0;
    ctx->reportFileName[0] = '\0';
    // Sent last, when the context is already empty and ready for another report.
    GreNotify(ctx, report, GRE_NOTE_DELETED, GRE_KIND_REPORT, 0, 0, 0);
}

int GreReportInitLayout(GreEngineContext* ctx) {
    if (!ctx || !ctx->report) return 0;
    for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL}) {
        GreGroupCreateRecord record = {type, 0, 0};
        // Stops at the first failure; groups made by earlier passes stay in the model until they
        // are deleted.
        if (!GreGroupCreateWithBlocks(ctx, &record)) return 0;
    }
    // Has to follow the loop, because the detail block's handle is in the table only after the
    // detail group has been created.
    GreBlockAddLine(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL]);
    return 1;
}

int GreReportGetPageInfo(GreEngineContext* ctx, GrePageInfo* info) {
    // No report is required: after GreReportDestroy the group and input counts read 0, while the
    // page size and margins still hold their last values.
    if (!ctx || !info) return 0;
    info->firstInput = ctx->firstInput;
    info->groupCount = ctx->groupCount;
    info->pageWidth = ctx->pageWidth;
    info->pageHeight = ctx->pageHeight;
    info->left = ctx->marginLeft;
    info->top = ctx->marginTop;
    info->right = ctx->marginRight;
    info->bottom = ctx->marginBottom;
    info->inputCount = ctx->inputCount;
    info->breakInputCount = ctx->breakInputCount;
    info->clipboardFormat = ctx->clipboardFormat;
    info->expressions = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ctx->expressions));
    info->defaultLineHeight = ctx->defaultLineHeight;
    info->runOpen = ctx->runOpen;
    info->pageNumber = ctx->pageNumber;
    return 1;
}
