// The common rules of the model-editing messages.
#include "gremodel.h"

#include "greblock.h"
#include "greclip.h"
#include "greclipfmt.h"
#include "grectx.h"
#include "gregraph.h"
#include "gregroup.h"
#include "greinput.h"
#include "greitemops.h"
#include "grelaygen.h"
#include "gremsgargs.h"
#include "greobj.h"
#include "greproto.h"
#include "grereport.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grextab.h"

namespace {

using Operation = LRESULT (*)(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam);

// When the clipboard data is released. With Release, GreModelMessage does it before the operation
// runs; with ReleaseOnChange it does nothing, and the operation must release the data itself once
// it knows that something will change, as setBreakInputCount does.
enum Clip : uint8_t { NoRelease, Release, ReleaseOnChange };

// One message's rules, read by GreModelMessage before and after the operation. The fields are
// filled by position in kCases, so a new one belongs at the end with a default, like blockOrNull,
// or the rows shift.
struct Case {
    UINT message;
    bool refusedInRun;
    bool needsBlock;    // lParam must point at a block (neither null nor a handle)
    bool needsWParam;   // and wParam non-zero
    Clip clip;
    // Left off for operations whose result must not touch the modified flag, and for deletion,
    // where 0 means success and GreModelMessage marks the report in a branch of its own.
    bool marks;         // a non-zero result marks the report modified
    Operation operation;  // null: comes with the part that owns the object
    bool blockOrNull = false;  // lParam points at a block or is null
};

// Keeps the low 32 bits and reads them as signed, so a negative position survives a 64-bit wParam:
// 0xFFFFFFF0 becomes -16.
int32_t valueOf(WPARAM wParam) { return static_cast<int32_t>(wParam); }

// The result goes back as it comes, with 0 for success, the reverse of the other operations that
// mark the report.
LRESULT deleteObject(GreEngineContext* ctx, WPARAM, LPARAM lParam) {
    return static_cast<LRESULT>(GreDeleteObject(ctx, GreArgHandle(lParam)));
}
// The four single-value setters take the object's handle in lParam and the value in wParam. Their
// rows ask for no block, so a handle of 0 reaches the called function.
LRESULT setLeft(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreSetObjectLeft(ctx, GreArgHandle(l), valueOf(w));
}
LRESULT setWidth(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreSetObjectWidth(ctx, GreArgHandle(l), valueOf(w));
}
LRESULT setTop(GreEngineContext* ctx, WPARAM w, LPARAM l) { return GreSetObjectTop(ctx, GreArgHandle(l), valueOf(w)); }
LRESULT setHeight(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreSetObjectHeight(ctx, GreArgHandle(l), valueOf(w));
}
// The object and both values come from the record and wParam is ignored. Reading the record
// unchecked relies on the row's B, which turns away null and handles beforehand.
LRESULT setLeftWidth(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const GreObjectValues* v = GreArgValues(l);
    return GreSetObjectLeftWidth(ctx, v->object, static_cast<int32_t>(v->first), static_cast<int32_t>(v->second));
}
LRESULT setTopHeight(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const GreObjectValues* v = GreArgValues(l);
    return GreSetObjectTopHeight(ctx, v->object, static_cast<int32_t>(v->first), static_cast<int32_t>(v->second));
}
// Answers 0 and has no mark in its row: otherwise a request to clear the flag would be followed by
// GreModelMessage setting it again.
LRESULT setModified(GreEngineContext* ctx, WPARAM w, LPARAM) {
    GreSetModified(ctx, w != 0);
    return 0;
}
LRESULT setBreakInputCount(GreEngineContext* ctx, WPARAM w, LPARAM) {
    const uint32_t count = static_cast<uint32_t>(w);
    // An unchanged count answers 0, which leaves both the clipboard data and the modified flag
    // alone. This test is why the row says ReleaseOnChange rather than Release.
    if (count == ctx->breakInputCount) return 0;
    GreReleaseClipboardData(ctx, 1);
    ctx->breakInputCount = count;
    return 1;
}
LRESULT moveObjects(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const GreObjectBlock* ob = GreArgBlock(l);
    auto* list = static_cast<uint32_t*>(ob->pointer);
    // The two distances share one 32-bit value, dx in the low half and dy in the high half, each
    // signed. For 0xFFF60014, dx is 0x0014 = 20 and dy is 0xFFF6 = -10. The narrowing to int16_t
    // restores the sign, and limits a move to -32768 to 32767 each way.
    const int16_t dx = static_cast<int16_t>(ob->fourth & 0xFFFF);
    const int16_t dy = static_cast<int16_t>(ob->fourth >> 16);
    if (dx == 0 && dy == 0) {
        // The list belongs to GreMoveObjects from here on, so even a move by nothing has to go
        // through it or the list would leak. The answer 1 counts as success, and the report is
        // marked modified.
        GreMoveObjects(ctx, list, 0, 0);  // frees the list, moves nothing
        return 1;
    }
    return GreMoveObjects(ctx, list, dx, dy);
}

// A bare cast without a check. Rows with B guarantee a non-null pointer here; rows with P also let
// null through, so the function that gets the record has to accept null.
template <typename T>
T* record(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

// The report.
LRESULT createReport(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreReportCreate(ctx, record<const GreReportCreateRecord>(l));
}
LRESULT newLayout(GreEngineContext* ctx, WPARAM, LPARAM) { return GreReportInitLayout(ctx); }
LRESULT setMargins(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreReportSetPageMargins(ctx, record<const GreMargins>(l));
}
// Only the low 16 bits of wParam are passed on. The row has P, so the page size may be null.
LRESULT setPageSize(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreReportSetPaperSize(ctx, static_cast<uint16_t>(w), record<const GrePageSize>(l));
}
LRESULT setDataHeader(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreReportSetData(ctx, record<const GreReportData>(l));
}
// The row has P and no mark: a null text is passed on, and a non-zero result does not set the
// modified flag here.
LRESULT setReportText(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreReportSetText(ctx, record<const char>(l), 1);
}

// Inputs.
LRESULT createInput(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreInputCreate(ctx, record<const GreInputCreateRecord>(l));
}
LRESULT setInputType(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const auto* r = record<const GreInputTypeRecord>(l);
    return GreInputSetType(ctx, r->input, r->type, 0);
}
// The block carries the input's handle and a pointer to the name. The row's B covers the block
// itself, not the pointer inside it.
LRESULT setInputName(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreInputSetName(ctx, GreArgBlock(l)->object, GreArgPointer<const char>(l));
}
// wParam is cast to unsigned without a range check, so a negative position arrives as a very large
// one and GreInputSetPosition has to deal with it.
LRESULT setInputIndex(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreInputSetPosition(ctx, GreArgHandle(l), static_cast<uint32_t>(w));
}
LRESULT orderInputs(GreEngineContext* ctx, WPARAM, LPARAM) { return GreInputsOrderByBreaks(ctx); }

// Variables and totals.
LRESULT createVariable(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreVariableCreate(ctx, record<const char>(l), static_cast<uint32_t>(w));
}
LRESULT createTotal(GreEngineContext* ctx, WPARAM, LPARAM l) { return GreTotalCreate(ctx, record<const char>(l)); }

// Groups and blocks.
LRESULT createBlock(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBlockCreate(ctx, record<const GreBlockCreateRecord>(l));
}
LRESULT createGroup(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreGroupCreateByType(ctx, record<GreGroupCreateRecord>(l));
}
LRESULT createGroupWithBlocks(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreGroupCreateWithBlocks(ctx, record<GreGroupCreateRecord>(l));
}
LRESULT createGroupsPerInput(GreEngineContext* ctx, WPARAM, LPARAM) { return GreGroupCreatePerInput(ctx); }
LRESULT setBreakInput(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreGroupSetBreakInput(ctx, GreArgBlock(l)->object, GreArgValue(l));
}
LRESULT setGroupLevel(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreGroupSetLevel(ctx, GreArgHandle(l), static_cast<uint32_t>(w));
}
// Boxes take a block only with a non-zero wParam; the others with a non-null lParam.
LRESULT fitBoxes(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    // Without this test a request that names a block but brings none would go on as block 0, the
    // same call that a zero wParam makes on purpose.
    if (w && !l) return 0;
    return GreBlockFitItems(ctx, w ? GreArgHandle(l) : 0, GRE_KIND_BOX);
}
LRESULT lineForBoxes(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    if (w && !l) return 0;
    return GreBlockLineForItems(ctx, w ? GreArgHandle(l) : 0, GRE_KIND_BOX);
}
// Unlike the box versions, wParam plays no part, and a null lParam is passed on as block 0. The
// picture and graph versions differ only in the kind they hand over.
LRESULT fitPictures(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBlockFitItems(ctx, GreArgHandle(l), GRE_KIND_PICTURE);
}
LRESULT lineForPictures(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBlockLineForItems(ctx, GreArgHandle(l), GRE_KIND_PICTURE);
}
LRESULT fitGraphs(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBlockFitItems(ctx, GreArgHandle(l), GRE_KIND_GRAPH);
}
LRESULT lineForGraphs(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBlockLineForItems(ctx, GreArgHandle(l), GRE_KIND_GRAPH);
}

// Crosstabs and graphs.
LRESULT createCrosstab(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreCrosstabCreate(ctx, record<const char>(l), static_cast<uint32_t>(w));
}
// Two levels of pointer: the block names the crosstab and points at the index and text. A null
// inner pointer answers 0, so the report is not marked, though the clipboard data has been
// released by then.
LRESULT setCrosstabLabel(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const auto* label = GreArgPointer<const GreIndexedLabel>(l);
    return label ? GreCrosstabSetLabel(ctx, GreArgBlock(l)->object, label->index, label->text) : 0;
}
LRESULT createGraph(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreGraphCreate(ctx, record<const GreGraphInfo>(l), static_cast<uint32_t>(w), 1);
}
LRESULT setGraphInfo(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreGraphSetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<const GreGraphInfo>(l));
}
// The record's values go over in reverse: second is the third argument and first, read as signed,
// the last. Swapping them would still compile.
LRESULT setGraphSeries(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const GreObjectValues* v = GreArgValues(l);
    return GreGraphSetSeries(ctx, v->object, v->second, static_cast<int32_t>(v->first));
}
// Works like setCrosstabLabel, down to the 0 for a null inner pointer.
LRESULT setGraphLabel(GreEngineContext* ctx, WPARAM, LPARAM l) {
    const auto* label = GreArgPointer<const GreIndexedLabel>(l);
    return label ? GreGraphSetLabel(ctx, GreArgBlock(l)->object, label->index, label->text) : 0;
}

// The report clipboard.
LRESULT clipboardCopy(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreCopyToClipboard(ctx, static_cast<uint32_t>(w), record<const uint32_t>(l));
}
LRESULT clipboardPaste(GreEngineContext* ctx, WPARAM, LPARAM l) { return GrePasteFromClipboard(ctx, GreArgHandle(l)); }
LRESULT clipboardHoldsOneField(GreEngineContext* ctx, WPARAM, LPARAM) { return GreClipboardHoldsOneField(ctx); }
LRESULT clipboardPasteTabs(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GrePasteTabSettings(ctx, static_cast<uint32_t>(w), record<const uint32_t>(l));
}

// R: refused in a run; B: lParam needed; W: wParam needed too; clip; marks; operation;
// P: lParam points at a block or is null.
constexpr bool R = true, B = true, W = true, M = true, P = true, _ = false;
// The order of the rows carries no meaning, but a message must appear once, since caseOf stops at
// the first match. For example, WM_GRE_FIELD_SET_FORMULA is refused in a run, needs a block,
// leaves the clipboard data alone here and marks the report on a non-zero result. A row without a
// last entry has blockOrNull false.
const Case kCases[] = {
    {WM_GRE_BLOCK_CREATE, R, B, _, Release, M, createBlock},
    {WM_GRE_GROUP_CREATE, R, B, _, Release, M, createGroup},
    {WM_GRE_GROUP_CREATE_WITH_BLOCKS, R, B, _, Release, M, createGroupWithBlocks},
    {WM_GRE_FIELD_CREATE, R, B, _, Release, M, GreOpFieldCreate},
    {WM_GRE_LINE_CREATE, R, B, _, Release, M, GreOpLineCreate},
    {WM_GRE_REPORT_CREATE, R, _, _, NoRelease, M, createReport, P},
    {WM_GRE_REPORT_NEW_LAYOUT, R, _, _, Release, M, newLayout},
    {WM_GRE_OBJECT_DELETE, R, _, _, Release, _, deleteObject},
    {WM_GRE_FIELD_SET_ADJUST, R, _, _, Release, M, GreOpFieldSetAdjust},
    {WM_GRE_OBJECT_SET_LEFT, R, _, _, Release, M, setLeft},
    {WM_GRE_FIELD_SET_PICTURE, R, B, _, Release, M, GreOpFieldSetPicture},
    {WM_GRE_FIELD_SET_FORMULA, R, B, _, NoRelease, M, GreOpFieldSetFormula},
    {WM_GRE_OBJECT_SET_WIDTH, R, _, _, Release, M, setWidth},
    {WM_GRE_GROUP_SET_BREAK_INPUT, R, B, _, Release, M, setBreakInput},
    {WM_GRE_REPORT_SET_MARGINS, R, B, _, Release, M, setMargins},
    {WM_GRE_REPORT_SET_PAGE_SIZE, R, _, _, Release, M, setPageSize, P},
    {WM_GRE_REPORT_SET_DATA_HEADER, _, _, _, NoRelease, _, setDataHeader, P},
    {WM_GRE_REPORT_DEFAULT_LAYOUT, R, _, _, Release, M, GreOpDefaultLayout},
    {WM_GRE_SET_MODIFIED, _, _, _, NoRelease, _, setModified},
    {WM_GRE_SET_BREAK_INPUT_COUNT, _, _, _, ReleaseOnChange, M, setBreakInputCount},
    {WM_GRE_OBJECT_SET_LEFT_WIDTH, R, B, _, Release, M, setLeftWidth},
    {WM_GRE_LINE_SET_BLANK_SUPPRESS, R, _, _, Release, M, GreOpLineSetBlankSuppress},
    {WM_GRE_LINE_SET_BLANK_TO_BOTTOM, R, _, _, Release, M, GreOpLineSetBlankToBottom},
    {WM_GRE_GROUP_CREATE_PER_INPUT, _, _, _, Release, M, createGroupsPerInput},
    {WM_GRE_FIELD_LINK, R, B, _, Release, M, GreOpFieldLink},
    {WM_GRE_FIELD_SET_FONT, R, B, _, Release, M, GreOpFieldSetFont},
    {WM_GRE_CLIPBOARD_COPY, R, B, W, NoRelease, _, clipboardCopy},
    {WM_GRE_CLIPBOARD_PASTE, R, _, _, Release, M, clipboardPaste},
    {WM_GRE_MOVE_OBJECTS, _, B, _, Release, M, moveObjects},
    {WM_GRE_BOX_CREATE, R, B, _, Release, M, GreOpBoxCreate},
    {WM_GRE_BOX_SET_INFO, R, B, _, Release, M, GreOpBoxSetInfo},
    {WM_GRE_FIELD_SET_DROP_DOWN, R, _, _, Release, M, GreOpFieldSetDropDown},
    {WM_GRE_INPUT_SET_TYPE, R, B, _, Release, M, setInputType},
    {WM_GRE_INPUT_SET_NAME, _, B, _, Release, M, setInputName},
    {WM_GRE_GROUP_SET_LEVEL, R, _, _, Release, M, setGroupLevel},
    {WM_GRE_INPUTS_ORDER_BY_BREAKS, R, _, _, Release, M, orderInputs},
    {WM_GRE_FIELD_SET_SUPPRESS_REPEATING, R, _, _, Release, M, GreOpFieldSetSuppressRepeating},
    {WM_GRE_INPUT_SET_INDEX, R, _, _, Release, M, setInputIndex},
    {WM_GRE_OBJECT_SET_HEIGHT, R, _, _, Release, M, setHeight},
    {WM_GRE_OBJECT_SET_TOP, R, _, _, Release, M, setTop},
    {WM_GRE_OBJECT_SET_TOP_HEIGHT, R, B, _, Release, M, setTopHeight},
    {WM_GRE_INPUT_CREATE, R, B, _, Release, M, createInput},
    {WM_GRE_FIELD_SET_SUPPRESS_BREAK, R, B, _, Release, M, GreOpFieldSetSuppressBreak},
    {WM_GRE_BLOCK_FIT_BOXES, R, _, _, Release, M, fitBoxes},
    {WM_GRE_BLOCK_LINE_FOR_BOXES, R, _, _, Release, M, lineForBoxes},
    {WM_GRE_VARIABLE_CREATE, _, B, _, Release, M, createVariable},
    {WM_GRE_PICTURE_CREATE, R, B, _, Release, M, GreOpPictureCreate},
    {WM_GRE_PICTURE_SET_INFO, R, B, _, Release, M, GreOpPictureSetInfo},
    {WM_GRE_BLOCK_FIT_PICTURES, R, _, _, Release, M, fitPictures},
    {WM_GRE_BLOCK_LINE_FOR_PICTURES, R, _, _, Release, M, lineForPictures},
    {WM_GRE_TOTAL_CREATE, _, B, _, Release, M, createTotal},
    {WM_GRE_REPORT_SET_TEXT, _, _, _, NoRelease, _, setReportText, P},
    {WM_GRE_REPORT_BUILD_LAYOUT, R, B, _, Release, M, GreOpBuildLayout},
    {WM_GRE_CROSSTAB_CREATE, _, B, _, Release, M, createCrosstab},
    {WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD, R, _, _, NoRelease, _, clipboardHoldsOneField},
    {WM_GRE_CLIPBOARD_PASTE_TABS, R, B, W, Release, M, clipboardPasteTabs},
    {WM_GRE_LINE_SET_ALTERNATE, R, _, _, Release, M, GreOpLineSetAlternate},
    {WM_GRE_GRAPH_CREATE, R, B, _, Release, M, createGraph},
    {WM_GRE_GRAPH_SET_INFO, R, B, _, Release, M, setGraphInfo},
    {WM_GRE_BLOCK_FIT_GRAPHS, R, _, _, Release, M, fitGraphs},
    {WM_GRE_BLOCK_LINE_FOR_GRAPHS, R, _, _, Release, M, lineForGraphs},
    {WM_GRE_GRAPH_SET_SERIES, R, B, _, Release, M, setGraphSeries},
    {WM_GRE_GRAPH_SET_LABEL, R, B, _, Release, M, setGraphLabel},
    {WM_GRE_CROSSTAB_SET_LABEL, R, B, _, Release, M, setCrosstabLabel},
};

// Null for a message without a row, which both callers treat as not handled.
const Case* caseOf(UINT message) {
    for (const Case& c : kCases)
        if (c.message == message) return &c;
    return nullptr;
}

}  // namespace

// False both for a message without a row and for a row whose operation is null, the two cases in
// which GreModelMessage would run nothing.
bool GreModelOperationBuilt(UINT message) {
    const Case* c = caseOf(message);
    return c && c->operation;
}

// Runs a model-editing message: find its row, refuse, release the clipboard data, operate, mark
// the report. The refusals all come first, so a refused message leaves the clipboard data and the
// modified flag as they were.
LRESULT GreModelMessage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    const Case* c = caseOf(message);
    if (!ctx || !c) return 0;
    // Only rows with R stop here while a run is open; WM_GRE_VARIABLE_CREATE, for one, goes on.
    if (c->refusedInRun && ctx->runOpen) return 0;
    // A handle in lParam fails as null does, because the operation will read through it. wParam is
    // tested only together with needsBlock, so W without B in a row would have no effect.
    if (c->needsBlock && (!GreArgIsPointer(lParam) || (c->needsWParam && !wParam))) return 0;
    if (c->blockOrNull && !GreArgIsPointerOrNull(lParam)) return 0;
    // Deleting handle 0 deletes nothing: refused before anything is released.
    if (message == WM_GRE_OBJECT_DELETE && lParam == 0) return -1;
    // Tested before the release, so a message that has no operation yet costs the user no
    // clipboard data.
    if (!c->operation) return 0;
    // Done before the operation changes the model, and not undone when the operation then answers
    // 0.
    if (c->clip == Release) GreReleaseClipboardData(ctx, 1);
    const LRESULT result = c->operation(ctx, wParam, lParam);
    if (message == WM_GRE_OBJECT_DELETE) {
        // Inverted: 0 is success.
        if (result == 0) GreSetModified(ctx, 1);
    } else if (result != 0 && c->marks) {
        // Marked after the operation, and only when its result reports success, so an edit that
        // the operation refused does not make the report look changed.
        GreSetModified(ctx, 1);
    }
    return result;
}
