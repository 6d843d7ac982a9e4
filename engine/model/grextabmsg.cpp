// The engine messages of crosstabs.
#include <cstring>

#include "grectx.h"
#include "gregraph.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "greproto.h"
#include "grextab.h"

namespace {

// Lists are filled with the combo-box messages when the window is a combo box.
int comboSelector(HWND window) {
    char name[64] = {};
    // The buffer starts zeroed, so if the call fails the name stays empty and the window counts as
    // a list box. Lowering the case first lets "ComboBox" match "combo", and the search also
    // accepts longer class names that contain it.
    GetClassNameA(window, name, sizeof name);
    CharLowerA(name);
    return std::strstr(name, "combo") ? 1 : 0;
}

// Messages whose change the run's tables are sized for wait until the run is closed.
bool refusedInRun(const GreEngineContext* ctx) { return ctx->runOpen != 0; }

// The indexed texts: {16-bit index; text}.
GreIndexedText* indexed(LPARAM lParam) { return GreArgPointer<GreIndexedText>(lParam); }

}  // namespace

// Gives the handlers one common signature. They only unpack wParam and lParam and leave the checks
// of handles, indexes and buffers to the model functions, whose result they mostly return as it
// is.
#define HANDLER(name) LRESULT name(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam)

HANDLER(GreOnFillCrosstabList) {
    HWND box = reinterpret_cast<HWND>(wParam);
    return GreFillCrosstabList(ctx, box, comboSelector(box));
}

HANDLER(GreOnFindCrosstab) { return GreFindCrosstabByName(ctx, reinterpret_cast<const char*>(lParam)); }

// The block at lParam carries both the crosstab's handle and the text buffer. The getter copies
// GRE_XTAB_TEXT_SIZE bytes or fewer only if its own code says so, so senders should offer the full
// size.
HANDLER(GreOnCrosstabGetName) {
    return GreCrosstabGetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<char>(lParam));
}

HANDLER(GreOnCrosstabSetName) {
    return GreCrosstabSetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<const char>(lParam));
}

// Here lParam gives the handle and wParam the value; the messages that need more than one value
// pass a block instead.
HANDLER(GreOnCrosstabSetBreakLevel) {
    return GreCrosstabSetBreakLevel(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

HANDLER(GreOnCrosstabGetBreakLevel) {
    // The getter leaves this untouched when it fails, so an unknown crosstab answers 0, just like
    // one with break level 0.
    uint16_t level = 0;
    GreCrosstabGetBreakLevel(ctx, GreArgHandle(lParam), &level);
    return level;
}

HANDLER(GreOnCrosstabSetStatShown) {
    const GreObjectValues* v = GreArgValues(lParam);
    // The block's first value is the statistic and its second the shown word.
    return GreCrosstabSetStatShown(ctx, v->object, v->first, v->second);
}

HANDLER(GreOnCrosstabGetStatShown) {
    uint32_t shown = 0;
    GreCrosstabGetStatShown(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam), &shown);
    // The stored word is returned as it is, so test it for nonzero and not for 1. A bad handle or
    // statistic also answers 0.
    return shown;
}

HANDLER(GreOnFillAggregateList) {
    HWND box = reinterpret_cast<HWND>(wParam);
    return static_cast<uint16_t>(GreFillAggregateList(ctx, box, comboSelector(box)));
}

HANDLER(GreOnFillBreakLevelList) {
    HWND box = reinterpret_cast<HWND>(wParam);
    return GreFillBreakLevelList(ctx, box, comboSelector(box));
}

HANDLER(GreOnAggregateFromName) {
    // The cast cuts the result to 16 bits, so an unknown name answers 65535 and not -1. Senders
    // have to compare with that value.
    return static_cast<uint16_t>(GreAggregateKindFromName(ctx, reinterpret_cast<const char*>(lParam)));
}

HANDLER(GreOnAggregateGetName) {
    // The message carries no buffer size, so the sender's buffer must hold GRE_XTAB_TEXT_SIZE
    // bytes.
    return static_cast<uint16_t>(
        GreAggregateNameFromKind(ctx, static_cast<uint32_t>(wParam), reinterpret_cast<char*>(lParam), GRE_XTAB_TEXT_SIZE));
}

HANDLER(GreOnAggregateGetTitle) {
    // The label function loads with a fixed limit of 64 bytes, terminator included, and the buffer
    // at lParam must have that room.
    return GreCrosstabDefaultStatLabel(ctx, static_cast<uint32_t>(wParam), reinterpret_cast<char*>(lParam));
}

// Statistic pictures (+238/+239) and labels (+289/+290).
HANDLER(GreOnCrosstabStatText) {
    GreIndexedText* record = indexed(lParam);
    if (!record) return 0;
    const uint32_t crosstab = GreArgBlock(lParam)->object;
    switch (message) {
    case WM_GRE_CROSSTAB_SET_FORMULA: return GreCrosstabSetStatFormat(ctx, crosstab, record->index, record->text);
    case WM_GRE_CROSSTAB_GET_FORMULA: return GreCrosstabGetStatFormat(ctx, crosstab, record->index, record->text);
    case WM_GRE_CROSSTAB_SET_STAT_LABEL: return GreCrosstabSetStatLabel(ctx, crosstab, record->index, record->text);
    case WM_GRE_CROSSTAB_GET_STAT_LABEL: return GreCrosstabGetStatLabel(ctx, crosstab, record->index, record->text);
    default: return 0;
    }
}

// Headings of the row levels (+260/+261) and column levels (+262/+263).
HANDLER(GreOnCrosstabHeading) {
    GreIndexedText* record = indexed(lParam);
    if (!record) return 0;
    const uint32_t crosstab = GreArgBlock(lParam)->object;
    // The messages ending in 1 mean the row levels and those ending in 0 the column levels. The
    // side is worked out first because reading and writing both need it.
    const int rows = message == WM_GRE_CROSSTAB_SET_HEADING_1 || message == WM_GRE_CROSSTAB_GET_HEADING_1;
    if (message == WM_GRE_CROSSTAB_SET_HEADING_1 || message == WM_GRE_CROSSTAB_SET_HEADING_0)
        return GreCrosstabSetHeading(ctx, crosstab, rows, record->index, record->text);
    return GreCrosstabGetHeading(ctx, crosstab, rows, record->index, record->text);
}

// Total labels: +291/+292 the row total, +293/+294 the column total.
HANDLER(GreOnCrosstabTotalLabel) {
    const uint32_t crosstab = GreArgBlock(lParam)->object;
    // Side and direction are decided by separate tests: this one picks the row or the column
    // label, the next one tells writing from reading.
    const int rows = message == WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL || message == WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL;
    if (message == WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL || message == WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL)
        return GreCrosstabSetTotalLabel(ctx, crosstab, rows, GreArgPointer<const char>(lParam));
    return GreCrosstabGetTotalLabel(ctx, crosstab, rows, GreArgPointer<char>(lParam));
}

HANDLER(GreOnCrosstabSetTotalFlags) {
    // Only the low 16 bits of wParam are kept: 0x10003 is stored as 3.
    return GreCrosstabSetTotalFlags(ctx, GreArgHandle(lParam), static_cast<uint16_t>(wParam));
}

HANDLER(GreOnCrosstabGetTotalFlags) {
    uint16_t flags = 0;
    GreCrosstabGetTotalFlags(ctx, GreArgHandle(lParam), &flags);
    return flags;
}

HANDLER(GreOnCrosstabSetSeriesOption) {
    // The series expression belongs to what a run is prepared with, so it can't change while one
    // is open. Reading it is still allowed.
    if (refusedInRun(ctx)) return 0;
    return GreCrosstabSetSeriesOption(ctx, GreArgBlock(lParam)->object, GreArgValue(lParam));
}

HANDLER(GreOnCrosstabGetSeriesOption) {
    uint32_t expression = 0;
    GreCrosstabGetSeriesOption(ctx, GreArgHandle(lParam), &expression);
    // An answer of 0 can mean no expression, no series or no such crosstab.
    return expression;
}

// Formulas of the rows (+244/+245) and columns (+246/+247).
HANDLER(GreOnCrosstabAxisFormulas) {
    const uint32_t crosstab = GreArgBlock(lParam)->object;
    auto* formulas = GreArgPointer<uint32_t>(lParam);
    const int rows = message == WM_GRE_CROSSTAB_SET_ROW_FORMULAS || message == WM_GRE_CROSSTAB_GET_ROW_FORMULAS;
    // Only the writing half is refused during a run. The formulas array is used both ways: read
    // here when setting, filled when getting.
    if (message == WM_GRE_CROSSTAB_SET_ROW_FORMULAS || message == WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS)
        return refusedInRun(ctx) ? 0 : GreCrosstabSetAxisFormulas(ctx, crosstab, rows, formulas);
    return GreCrosstabGetAxisFormulas(ctx, crosstab, rows, formulas);
}

// Option words of the row levels (+256/+257) and column levels (+258/+259).
HANDLER(GreOnCrosstabLevelFlags) {
    const int rows = message == WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS || message == WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS;
    if (message == WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS || message == WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS) {
        // The setters and getters take different arguments. A setter's block holds the crosstab,
        // the level and the flags; a getter has the handle in lParam and the level in wParam.
        const GreObjectValues* v = GreArgValues(lParam);
        return GreCrosstabSetLevelFlags(ctx, v->object, rows, v->first, static_cast<uint16_t>(v->second));
    }
    uint16_t flags = 0;
    GreCrosstabGetLevelFlags(ctx, GreArgHandle(lParam), rows, static_cast<uint32_t>(wParam), &flags);
    return flags;
}

HANDLER(GreOnCrosstabSetCellFormula) {
    return GreCrosstabSetCellFormula(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

HANDLER(GreOnCrosstabGetCellFormula) {
    uint32_t cell = 0;
    GreCrosstabGetCellFormula(ctx, GreArgHandle(lParam), &cell);
    return cell;
}

HANDLER(GreOnCrosstabSetStatOrder) {
    const GreObjectValues* v = GreArgValues(lParam);
    // The block holds the position first and the statistic second, while the function wants the
    // statistic first, hence the crossed order. First 0 and second 5 put statistic 5 in front.
    return GreCrosstabSetStatOrder(ctx, v->object, v->second, v->first);
}

HANDLER(GreOnCrosstabGetStatOrder) {
    uint16_t stat = 0;
    GreCrosstabGetStatOrder(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam), &stat);
    // A failed call answers 0, which is also the number of a real statistic.
    return stat;
}

HANDLER(GreOnCrosstabIsHidden) { return GreCrosstabIsGraphOwned(ctx, GreArgHandle(lParam)); }

HANDLER(GreOnCrosstabPackData) {
    // The pointer itself is the answer, so the sender must cast it back; null arrives as 0.
    return reinterpret_cast<LRESULT>(GreCrosstabPackData(ctx, GreArgHandle(lParam)));
}

// An unknown crosstab answers -1, which sets it apart from one with an empty series table.
HANDLER(GreOnCrosstabGetSeriesCount) { return GreCrosstabGetSeriesCount(ctx, GreArgHandle(lParam)); }

HANDLER(GreOnCrosstabSetSeriesCount) {
    // The count sizes the series table, so it must stay as it is while a run is open.
    if (refusedInRun(ctx)) return 0;
    return GreCrosstabSetSeriesCount(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

HANDLER(GreOnCrosstabGetLabel) {
    auto* record = GreArgPointer<GreIndexedLabel>(lParam);
    // The record carries the series index and receives the label in its own text.
    return record ? GreCrosstabGetLabel(ctx, GreArgBlock(lParam)->object, record->index, record->text) : 0;
}

#undef HANDLER
