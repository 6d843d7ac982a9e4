// The engine messages of report variables.
#include "grectx.h"
#include "gremsgargs.h"
#include "grevariable.h"

// Unpacks the variable messages and passes their parts to the GreVariable functions, whose result
// becomes the answer. A type or index comes in wParam and a lone handle in lParam; a handle sent
// with a value, buffer or name comes in a block that lParam points at. The block is read untested,
// so a null one has to be stopped earlier, as needsBlock in a dispatch row does.
LRESULT GreOnVariableGetType(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetType(ctx, GreArgHandle(lParam));
}

LRESULT GreOnVariableSetValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableSetValue(ctx, GreArgBlock(lParam)->object, GreArgBlock(lParam)->value);
}

LRESULT GreOnVariableGetValueLength(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetValueLength(ctx, GreArgHandle(lParam));
}

LRESULT GreOnVariableGetValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetValue(ctx, GreArgBlock(lParam)->object, GreArgBlock(lParam)->pointer);
}

LRESULT GreOnFindVariable(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreVariableRec* rec = GreFindVariableByName(ctx, reinterpret_cast<const char*>(lParam));
    // The sender gets the handle, not the record; 0 says that no variable has the name.
    return rec ? rec->head.handle : 0;
}

LRESULT GreOnVariableGetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableGetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<char>(lParam));
}

LRESULT GreOnVariableSetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreVariableSetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<const char>(lParam));
}

LRESULT GreOnVariableSetType(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreVariableSetType(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnVariableFromIndex(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreVariableFromIndex(ctx, static_cast<uint32_t>(wParam));
}
