// The engine messages of lines, fields, tab settings, pictures and boxes: the
// operations of the model-editing messages and the handlers of the others, each
// unpacking its parameters for one operation.
#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "greitemops.h"
#include "greitems.h"
#include "gremsgargs.h"
#include "greobj.h"
#include "grerec.h"

namespace {

// Takes the window-message parameters for lines, fields, tabs, boxes and pictures apart and passes
// them to the functions that do the work. The editing operations get the context and both
// parameters; the handlers also get the message number, from which the colour handlers pick a
// selector. LPARAM is read through the GreArg helpers or cast to the record the message calls for,
// so a sender must supply the matching layout. Borders and colours serve two kinds of object, so
// their code asks GreKindOf first and answers 0 for other kinds.
template <typename T>
T* record(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

// The kind of the object decides the callee, so one message serves lines and fields. The result is
// what the callee answers; for a line that is the previous colour, or 0 when nothing changed.
LRESULT setColor(GreEngineContext* ctx, LPARAM lParam, int selector) {
    const uint32_t object = GreArgBlock(lParam)->object;
    const uint32_t colour = GreArgValue(lParam);
    switch (GreKindOf(ctx, object)) {
    // A line has only colours 1 and 2, so selector 3 is answered here with 0; a field is passed
    // all three.
    case GRE_KIND_LINE: return selector == 3 ? 0 : GreLineSetColor(ctx, object, selector, colour);
    case GRE_KIND_FIELD: return GreFieldSetColor(ctx, object, selector, colour);
    default: return 0;
    }
}

// Reads with the same split as setColor, but LPARAM yields just a handle here because no colour
// comes in.
LRESULT getColor(GreEngineContext* ctx, LPARAM lParam, int selector) {
    const uint32_t object = GreArgHandle(lParam);
    switch (GreKindOf(ctx, object)) {
    case GRE_KIND_LINE: return selector == 3 ? 0 : GreLineGetColor(ctx, object, selector);
    case GRE_KIND_FIELD: return GreFieldGetColor(ctx, object, selector);
    default: return 0;
    }
}

}  // namespace

// Model-editing operations ------------------------------------------------------------

LRESULT GreOpLineCreate(GreEngineContext* ctx, WPARAM, LPARAM l) {
    // The final 1 turns on the notices of GreLineCreate. The answer is the new line's handle, or 0
    // when the record is refused.
    return GreLineCreate(ctx, record<const GreLineCreateRecord>(l), 1);
}
LRESULT GreOpLineSetBlankSuppress(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    // Any nonzero w sets the flag. Setting it on a line of a page header or footer is refused with
    // 0, while clearing it there is accepted.
    return GreLineSetFlag(ctx, GreArgHandle(l), GRE_LINE_BLANK_SUPPRESS, w != 0);
}
LRESULT GreOpLineSetBlankToBottom(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreLineSetFlag(ctx, GreArgHandle(l), GRE_LINE_BLANK_TO_BOTTOM, w != 0);
}
LRESULT GreOpLineSetAlternate(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    // Unlike the two flags above, this one answers its previous state, so 0 means either that it
    // was off or that the handle names no line.
    return GreLineSetFlag(ctx, GreArgHandle(l), GRE_LINE_ALTERNATE, w != 0);
}
LRESULT GreOpFieldCreate(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreFieldCreate(ctx, record<const GreFieldCreateRecord>(l), nullptr, 1);
}
LRESULT GreOpFieldSetAdjust(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreFieldSetAdjust(ctx, GreArgHandle(l), static_cast<uint32_t>(w));
}
LRESULT GreOpFieldSetPicture(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreFieldSetPicture(ctx, GreArgBlock(l)->object, GreArgPointer<const char>(l));
}
LRESULT GreOpFieldSetFormula(GreEngineContext* ctx, WPARAM, LPARAM l) {
    // The handle is checked before the clipboard data is released, so a message for something
    // other than a field leaves that data alone.
    if (!GreRecordAs<GreFieldRec>(ctx, GreArgBlock(l)->object, GRE_KIND_FIELD)) return 0;
    GreReleaseClipboardData(ctx, 1);
    return GreFieldSetFormula(ctx, GreArgBlock(l)->object, GreArgValue(l), 1);
}
LRESULT GreOpFieldLink(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreFieldReorder(ctx, GreArgBlock(l)->object, GreArgValue(l));
}
LRESULT GreOpFieldSetFont(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreFieldSetFont(ctx, GreArgBlock(l)->object, GreArgPointer<const LOGFONTA>(l), 1);
}
LRESULT GreOpFieldSetDropDown(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    // The cast to a signed type lets a w of 0xFFFFFFFF arrive as -1.
    return GreFieldSetDropDown(ctx, GreArgHandle(l), static_cast<int32_t>(w));
}
LRESULT GreOpFieldSetSuppressRepeating(GreEngineContext* ctx, WPARAM w, LPARAM l) {
    return GreFieldSetSuppressRepeating(ctx, GreArgHandle(l), w != 0);
}
LRESULT GreOpFieldSetSuppressBreak(GreEngineContext* ctx, WPARAM, LPARAM l) {
    // Two values travel with the handle, so this message uses GreObjectValues instead of the
    // argument block.
    const auto* v = record<const GreObjectValues>(l);
    return GreFieldSetSuppressBreak(ctx, v->object, v->first, v->second);
}
LRESULT GreOpBoxCreate(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GreBoxCreate(ctx, record<const GreItemCreateRecord>(l), 1);
}
LRESULT GreOpBoxSetInfo(GreEngineContext* ctx, WPARAM, LPARAM l) {
    // Takes the same record type as creation, but the handle comes from the argument block and the
    // record through its pointer.
    return GreBoxSetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<const GreItemCreateRecord>(l));
}
LRESULT GreOpPictureCreate(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GrePictureCreate(ctx, record<const GreItemCreateRecord>(l), 1);
}
LRESULT GreOpPictureSetInfo(GreEngineContext* ctx, WPARAM, LPARAM l) {
    return GrePictureSetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<const GreItemCreateRecord>(l));
}

// Handlers --------------------------------------------------------------------------

LRESULT GreOnLineGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreLineGetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<GreLineInfo>(l));
}
LRESULT GreOnLineGetIndex(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    // The answer is a pixel offset, not an ordinal: it adds the pixel heights of the lines above
    // in the block. With lines of 20 and 16 pixels above, it is 36. The ordinal is the index in
    // GreLineInfo.
    return GreLineGetIndex(ctx, GreArgHandle(l));
}
LRESULT GreOnLineGetAlternate(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreLineGetColorFlag(ctx, GreArgHandle(l));
}

LRESULT GreOnFieldGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<GreFieldInfo>(l));
}
LRESULT GreOnFieldGetChain(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    auto* request = record<GreFieldChainRequest>(l);
    // Cleared first, so the sender finds null rather than its own leftover value if the call
    // stores no chain.
    request->chain = nullptr;
    request->count = GreFieldGetChain(ctx, request->field, request->global != 0, &request->chain);
    // The count goes back twice, in the request and as the message result.
    return request->count;
}
LRESULT GreOnFieldGetPrevious(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetPrevious(ctx, GreArgHandle(l));
}
LRESULT GreOnFieldGetParents(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    auto* request = record<GreFieldParentsRequest>(l);
    // The line and block members of the request are outputs, filled in place.
    return GreFieldGetParents(ctx, request->field, &request->line, &request->block);
}
LRESULT GreOnFieldGetSuppressBreak(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetSuppressBreak(ctx, GreArgHandle(l));
}
LRESULT GreOnFieldGetWrapMode(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetWrap(ctx, GreArgHandle(l));
}
LRESULT GreOnFieldSetWrapMode(GreEngineContext* ctx, UINT, WPARAM w, LPARAM l) {
    return GreFieldSetWrap(ctx, GreArgHandle(l), w != 0);
}

LRESULT GreOnGetBorders(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    const uint32_t object = GreArgBlock(l)->object;
    auto* borders = GreArgPointer<GreBorders>(l);
    switch (GreKindOf(ctx, object)) {
    // GreLineGetBorders answers 0 for a null borders pointer and 1 once it has copied the four
    // codes.
    case GRE_KIND_LINE: return GreLineGetBorders(ctx, object, borders);
    case GRE_KIND_FIELD: return GreFieldGetBorders(ctx, object, borders);
    default: return 0;
    }
}
LRESULT GreOnSetBorders(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    const uint32_t object = GreArgBlock(l)->object;
    const auto* borders = GreArgPointer<const GreBorders>(l);
    switch (GreKindOf(ctx, object)) {
    // A line's codes are validated before anything is stored, and 1 also comes back when they
    // equal the present ones.
    case GRE_KIND_LINE: return GreLineSetBorders(ctx, object, borders);
    case GRE_KIND_FIELD: return GreFieldSetBorders(ctx, object, borders);
    default: return 0;
    }
}
LRESULT GreOnSetColor(GreEngineContext* ctx, UINT message, WPARAM, LPARAM l) {
    // For a line, 1 is the background colour and 2 the border colour. Any message other than the
    // first two counts as 3, so this handler must be bound to the colour-setting messages alone.
    return setColor(ctx, l, message == WM_GRE_SET_COLOR1 ? 1 : message == WM_GRE_SET_COLOR2 ? 2 : 3);
}
LRESULT GreOnGetColor(GreEngineContext* ctx, UINT message, WPARAM, LPARAM l) {
    // The same mapping over the reading messages; a line answers 0 for 3.
    return getColor(ctx, l, message == WM_GRE_GET_COLOR1 ? 1 : message == WM_GRE_GET_COLOR2 ? 2 : 3);
}

LRESULT GreOnFieldSetTabs(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldSetTabs(ctx, GreArgBlock(l)->object, GreArgPointer<const GreTabSettings>(l));
}
LRESULT GreOnFieldGetTabCount(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetTabCount(ctx, GreArgHandle(l));
}
LRESULT GreOnFieldGetTabs(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreFieldGetTabs(ctx, GreArgBlock(l)->object, GreArgPointer<GreTabSettings>(l));
}
LRESULT GreOnFillTabList(GreEngineContext* ctx, UINT, WPARAM w, LPARAM l) {
    // Here w carries a window handle, and l points straight at the tab settings without an
    // argument block.
    return GreFillTabList(ctx, reinterpret_cast<HWND>(w), record<const GreTabSettings>(l));
}
LRESULT GreOnFieldDefaultTabs(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreTabsDefaultForCrosstab(ctx, GreArgBlock(l)->object, GreArgValue(l));
}

LRESULT GreOnBoxGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GreBoxGetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<GreItemInfo>(l));
}
LRESULT GreOnPictureGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GrePictureGetInfo(ctx, GreArgBlock(l)->object, GreArgPointer<GreItemInfo>(l));
}
LRESULT GreOnPictureGetObject(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GrePictureGetObject(ctx, GreArgHandle(l));
}
LRESULT GreOnPictureSetObject(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GrePictureSetObject(ctx, GreArgBlock(l)->object, GreArgValue(l));
}
LRESULT GreOnPictureGetCache(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GrePictureGetCache(ctx, GreArgHandle(l));
}
LRESULT GreOnPictureLinkSymbol(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    return GrePictureLinkSymbol(ctx, GreArgBlock(l)->object, GreArgValue(l));
}
LRESULT GreOnPictureGetSymbol(GreEngineContext* ctx, UINT, WPARAM, LPARAM l) {
    auto* ob = record<GreObjectBlock>(l);
    // The kind is received in a 16-bit local and then stored in out2, so out2 is written whether
    // or not a symbol was found; it is 0 if the call leaves the local alone.
    uint16_t kind = 0;
    const int found = GrePictureGetSymbol(ctx, ob->object, &ob->out1, &kind);
    ob->out2 = kind;
    return found;
}
