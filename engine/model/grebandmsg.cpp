// The engine messages of inputs, groups and blocks that the dispatcher hands to one
// handler, and the common ones that blocks answer with lines and fields.
#include "greblock.h"
#include "grectx.h"
#include "gregroup.h"
#include "grehandlers.h"
#include "greinput.h"
#include "greitems.h"
#include "gremsgargs.h"
#include "greobj.h"
#include "greproto.h"

// Routes messages about inputs, groups and blocks to the model functions, taking handles, values
// and buffers out of wParam and lParam through the GreArg helpers. Most handlers forward to one
// fixed function. The minimum height and object formula handlers at the end serve several kinds of
// object: they ask GreKindOf what the handle refers to and pick the matching function, answering 0
// for a kind they don't cover.
LRESULT GreOnInputGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreInputGetInfo(ctx, GreArgBlock(lParam)->object, GreArgPointer<GreInputInfo>(lParam));
}

LRESULT GreOnInputFromIndex(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreInputFromIndex(ctx, static_cast<uint32_t>(wParam));
}

LRESULT GreOnGroupGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGroupGetInfo(ctx, GreArgBlock(lParam)->object, GreArgPointer<GreGroupInfo>(lParam));
}

LRESULT GreOnGroupFindByInput(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGroupFindByInput(ctx, GreArgHandle(lParam));
}

LRESULT GreOnBlockGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockGetInfo(ctx, GreArgBlock(lParam)->object, GreArgPointer<GreBlockInfo>(lParam));
}

LRESULT GreOnBlockGetCaption(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // The caption buffer arrives without a size, so the sender must make it large enough
    // beforehand.
    return GreBlockGetCaption(ctx, GreArgBlock(lParam)->object, GreArgPointer<char>(lParam));
}

LRESULT GreOnBlockFirstPicture(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockFirstPicture(ctx, GreArgHandle(lParam));
}

LRESULT GreOnBlockFirstGraph(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockFirstGraph(ctx, GreArgHandle(lParam));
}

LRESULT GreOnBlockSetHeaderFlag(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // Only the low 16 bits of wParam count: 1 sets the flag, while 0x10000 clears it.
    return GreBlockSetHeaderFlag(ctx, GreArgHandle(lParam), (wParam & 0xFFFF) != 0);
}

LRESULT GreOnBlockGetHeaderFlag(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockGetHeaderFlag(ctx, GreArgHandle(lParam));
}

LRESULT GreOnBlockAttachLine(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreBlockLineAt(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnSetMinimumHeight(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    const uint32_t object = GreArgHandle(lParam);
    // Read as signed so that a wParam of 0xFFFFFFFF becomes -1 and can be recognised as negative
    // below.
    const auto height = static_cast<int32_t>(wParam);
    switch (GreKindOf(ctx, object)) {
    case GRE_KIND_BLOCK: return GreBlockSetMinimumHeight(ctx, object, height);
    // A negative height is refused with 0 for a line before anything is called, whereas a block's
    // height is passed on as it is, negative or not.
    case GRE_KIND_LINE: return height < 0 ? 0 : GreLineSetMinimumHeight(ctx, object, height);
    default: return 0;
    }
}

LRESULT GreOnGetMinimumHeight(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t object = GreArgHandle(lParam);
    switch (GreKindOf(ctx, object)) {
    case GRE_KIND_BLOCK: return GreBlockGetMinimumHeight(ctx, object);
    case GRE_KIND_LINE: return GreLineGetMinimumHeight(ctx, object);
    default: return 0;
    }
}

LRESULT GreOnSetObjectFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // Setting needs the handle and the formula together, so both come from the block; the matching
    // getter below takes the bare handle from lParam.
    const uint32_t object = GreArgBlock(lParam)->object;
    const auto formula = GreArgValue(lParam);
    switch (GreKindOf(ctx, object)) {
    // For blocks and lines the formula is stored as their condition, while fields have a function
    // of their own for it.
    case GRE_KIND_BLOCK: return GreBlockSetCondition(ctx, object, formula);
    case GRE_KIND_LINE: return GreLineSetCondition(ctx, object, formula);
    case GRE_KIND_FIELD: return GreFieldSetObjectFormula(ctx, object, formula);
    default: return 0;
    }
}

LRESULT GreOnGetObjectFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t object = GreArgHandle(lParam);
    switch (GreKindOf(ctx, object)) {
    // The record is used without a null test because GreKindOf has just reported this handle as a
    // block.
    case GRE_KIND_BLOCK: return GreRecordAs<GreBlockRec>(ctx, object, GRE_KIND_BLOCK)->condition;
    case GRE_KIND_LINE: return GreLineConditionOf(ctx, object);
    case GRE_KIND_FIELD: {
        // Starts at 0 so that the answer is 0 if the call below writes no condition.
        uint32_t condition = 0;
        // Just the second of the two formulas is wanted here, so null is given in place of the
        // first output.
        GreFieldFormulasOf(ctx, object, nullptr, &condition);
        return condition;
    }
    default: return 0;
    }
}
