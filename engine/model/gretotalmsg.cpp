// The engine messages of totals.
#include "grectx.h"
#include "gremsgargs.h"
#include "gretotal.h"

// Turns the engine messages about totals into calls of the totals' functions and hands their
// results back as the message result. A total's handle comes directly in lParam where wParam can
// carry the new value or nothing more is needed. Where a name, a name buffer or a new formula goes
// with the handle, lParam leads to an argument block that holds both.
LRESULT GreOnFillTotalList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFillTotalList(ctx, GreArgWindow(wParam), false);
}

// The name comes directly in lParam. The answer is the record's handle, not its address, and 0
// when no total has the name.
LRESULT GreOnFindTotal(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreTotalRec* rec = GreFindTotalByName(ctx, reinterpret_cast<const char*>(lParam));
    return rec ? rec->head.handle : 0;
}

LRESULT GreOnTotalGetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<char>(lParam));
}

// The block carries the total as its object and the new formula as its value.
LRESULT GreOnTotalSetFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalSetFormula(ctx, GreArgBlock(lParam)->object, GreArgValue(lParam));
}

LRESULT GreOnTotalGetFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetFormula(ctx, GreArgHandle(lParam));
}

// Any non-zero wParam turns the prepass on.
LRESULT GreOnTotalSetPrepass(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreTotalSetPrepass(ctx, GreArgHandle(lParam), wParam != 0);
}

LRESULT GreOnTotalGetPrepass(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetPrepass(ctx, GreArgHandle(lParam));
}

LRESULT GreOnTotalSetKind(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreTotalSetKind(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnTotalGetKind(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetKind(ctx, GreArgHandle(lParam));
}

LRESULT GreOnTotalSetBreakLevel(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreTotalSetBreakLevel(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnTotalGetBreakLevel(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetBreakLevel(ctx, GreArgHandle(lParam));
}

LRESULT GreOnTotalSetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalSetName(ctx, GreArgBlock(lParam)->object, GreArgPointer<const char>(lParam));
}

// The last argument chooses combo box handling; GreOnFillTotalList passes false for a list box.
LRESULT GreOnFillTotalFunctionCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreLowWord(GreFillTotalFunctionList(ctx, GreArgWindow(wParam), true));
}

LRESULT GreOnFillTotalResetCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreLowWord(GreFillTotalResetList(ctx, GreArgWindow(wParam), true));
}

// Here lParam is the text itself, not an argument block.
LRESULT GreOnTotalFunctionFromName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreLowWord(GreTotalFunctionFromName(ctx, reinterpret_cast<const char*>(lParam)));
}

// wParam is the kind and lParam the caller's buffer, which must take the longest function name, 32
// bytes with its NUL.
LRESULT GreOnTotalFunctionGetName(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreLowWord(GreTotalFunctionGetName(ctx, static_cast<uint32_t>(wParam), reinterpret_cast<char*>(lParam)));
}
