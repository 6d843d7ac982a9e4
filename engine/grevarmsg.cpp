// The engine messages of report variables.
#include "grectx.h"
#include "grevariable.h"

namespace {

// Unpacks the parameters of the report variable messages and forwards each to one variable
// function, whose answer becomes the message result. Requests that need a handle together with a
// value or a buffer take both from the GreObjectBlock at lParam, which must be present because it
// is read untested. The others find the handle, or a name to look up, in lParam itself.
const GreObjectBlock* block(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }
uint32_t handleOf(LPARAM lParam) { return static_cast<uint32_t>(lParam); }

}  // namespace

LRESULT GreOnVariableGetType(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetType(ctx, handleOf(lParam));
}

LRESULT GreOnVariableSetValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableSetValue(ctx, block(lParam)->object, block(lParam)->value);
}

LRESULT GreOnVariableGetValueLength(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetValueLength(ctx, handleOf(lParam));
}

LRESULT GreOnVariableGetValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // Only the address is passed on, so the buffer must be big enough for the variable's value
    // before the message is sent.
    return GreVariableGetValue(ctx, block(lParam)->object, block(lParam)->pointer);
}

LRESULT GreOnFindVariable(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreVariableRec* rec = GreFindVariableByName(ctx, reinterpret_cast<const char*>(lParam));
    // An unknown name answers 0 instead of a handle.
    return rec ? rec->head.handle : 0;
}

LRESULT GreOnVariableGetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetName(ctx, block(lParam)->object, static_cast<char*>(block(lParam)->pointer));
}

LRESULT GreOnVariableSetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableSetName(ctx, block(lParam)->object, static_cast<const char*>(block(lParam)->pointer));
}

LRESULT GreOnVariableSetType(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // The new type comes in wParam and the handle in lParam, so no block is needed.
    return GreVariableSetType(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnVariableFromIndex(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreVariableFromIndex(ctx, static_cast<uint32_t>(wParam));
}
