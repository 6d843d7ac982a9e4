// The engine messages of inputs, groups and blocks that the dispatcher hands to one
// handler, and the common ones that blocks answer with lines and fields.
#include "greblock.h"
#include "grectx.h"
#include "gregroup.h"
#include "grehandlers.h"
#include "greinput.h"
#include "greitems.h"
#include "greobj.h"
#include "grepending.h"

namespace {

// Unpacks the parameters of engine messages and passes them to the functions for inputs, groups,
// blocks, lines and fields, whose result becomes the message's answer. Depending on the message,
// lParam is either an object handle itself or the address of a GreObjectBlock that carries the
// handle with a pointer or a value, so a handler must use the helper that matches its message. The
// minimum height and object formula messages serve several kinds of object: their handlers look up
// the kind first and branch on it, answering 0 for other kinds.
const GreObjectBlock* block(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }
// Keeps the low 32 bits of lParam, which is where the handle travels when LPARAM is 64 bits wide.
uint32_t handleOf(LPARAM lParam) { return static_cast<uint32_t>(lParam); }

// Asks the lookup for the kind alone, passing null for the other results. An object that is not
// found gives 0, so callers need no separate test before their switch.
uint16_t kindOf(GreEngineContext* ctx, uint32_t object) {
    uint16_t kind = 0;
    return GreFindObject(ctx, object, nullptr, &kind, nullptr, nullptr) ? kind : 0;
}

}  // namespace

LRESULT GreOnInputGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreInputGetInfo(ctx, block(lParam)->object, static_cast<GreInputInfo*>(block(lParam)->pointer));
}

LRESULT GreOnInputFromIndex(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreInputFromIndex(ctx, static_cast<uint32_t>(wParam));
}

LRESULT GreOnGroupGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGroupGetInfo(ctx, block(lParam)->object, static_cast<GreGroupInfo*>(block(lParam)->pointer));
}

LRESULT GreOnGroupFindByInput(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGroupFindByInput(ctx, handleOf(lParam));
}

LRESULT GreOnBlockGetInfo(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockGetInfo(ctx, block(lParam)->object, static_cast<GreBlockInfo*>(block(lParam)->pointer));
}

LRESULT GreOnBlockGetCaption(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockGetCaption(ctx, block(lParam)->object, static_cast<char*>(block(lParam)->pointer));
}

LRESULT GreOnBlockFirstPicture(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockFirstPicture(ctx, handleOf(lParam));
}

LRESULT GreOnBlockFirstGraph(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockFirstGraph(ctx, handleOf(lParam));
}

LRESULT GreOnBlockSetHeaderFlag(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // Only the low word of wParam decides: 0x10001 sets the flag, while 0x10000 counts as zero and
    // clears it.
    return GreBlockSetHeaderFlag(ctx, handleOf(lParam), (wParam & 0xFFFF) != 0);
}

LRESULT GreOnBlockGetHeaderFlag(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreBlockGetHeaderFlag(ctx, handleOf(lParam));
}

LRESULT GreOnBlockAttachLine(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreBlockLineAt(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnSetMinimumHeight(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    const uint32_t object = handleOf(lParam);
    // wParam is unsigned, so the cast brings a negative height back: 0xFFFFFFFF becomes -1.
    const auto height = static_cast<int32_t>(wParam);
    switch (kindOf(ctx, object)) {
    case GRE_KIND_BLOCK: return GreBlockSetMinimumHeight(ctx, object, height);
    // A negative height is refused for a line here, while a block's is passed on as it came.
    case GRE_KIND_LINE: return height < 0 ? 0 : GreLineSetMinimumHeight(ctx, object, height);
    default: return 0;
    }
}

LRESULT GreOnGetMinimumHeight(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t object = handleOf(lParam);
    switch (kindOf(ctx, object)) {
    case GRE_KIND_BLOCK: return GreBlockGetMinimumHeight(ctx, object);
    case GRE_KIND_LINE: return GreLineGetMinimumHeight(ctx, object);
    default: return 0;
    }
}

LRESULT GreOnSetObjectFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t object = block(lParam)->object;
    // The formula comes in the block's value, because lParam already serves as the block's address
    // and wParam is not read.
    const auto formula = static_cast<uint32_t>(block(lParam)->value);
    switch (kindOf(ctx, object)) {
    case GRE_KIND_BLOCK: return GreBlockSetCondition(ctx, object, formula);
    case GRE_KIND_LINE: return GreLineSetCondition(ctx, object, formula);
    case GRE_KIND_FIELD: return GreFieldSetObjectFormula(ctx, object, formula);
    default: return 0;
    }
}

LRESULT GreOnGetObjectFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t object = handleOf(lParam);
    switch (kindOf(ctx, object)) {
    // The switch has just established that the object is a block, which is why the record is read
    // without a null test.
    case GRE_KIND_BLOCK: return GreRecordAs<GreBlockRec>(ctx, object, GRE_KIND_BLOCK)->condition;
    case GRE_KIND_LINE: return GreLineConditionOf(ctx, object);
    case GRE_KIND_FIELD: {
        // Starts at 0, so that the answer is 0 if the call stores nothing. The null argument
        // leaves out the field's other formula.
        uint32_t condition = 0;
        GreFieldFormulasOf(ctx, object, nullptr, &condition);
        return condition;
    }
    default: return 0;
    }
}
