// The engine messages of totals.
#include "grectx.h"
#include "gretotal.h"

namespace {

// Turns the raw parameters of a window message into typed arguments, makes one call into the total
// functions and hands the answer back as the message result. Where a handle must travel with a
// buffer or a formula, lParam points to a GreObjectBlock that carries both; otherwise lParam holds
// the handle itself and wParam any new setting. The block is read without a test, so the sender
// must supply a real one. No state is kept here, and all lookups and changes go through the
// context.
const GreObjectBlock* block(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }
uint32_t handleOf(LPARAM lParam) { return static_cast<uint32_t>(lParam); }
HWND boxOf(WPARAM wParam) { return reinterpret_cast<HWND>(wParam); }
// Results narrower than 32 bits travel in the low word.
LRESULT word(int value) { return static_cast<uint16_t>(value); }

}  // namespace

LRESULT GreOnFillTotalList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // Passes false where the two combo handlers below pass true, and returns the result whole
    // instead of through word().
    return GreFillTotalList(ctx, boxOf(wParam), false);
}

LRESULT GreOnFindTotal(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreTotalRec* rec = GreFindTotalByName(ctx, reinterpret_cast<const char*>(lParam));
    // A name that matches no total gives 0, so 0 has to be read as "not found".
    return rec ? rec->head.handle : 0;
}

LRESULT GreOnTotalGetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // No buffer size goes along with the pointer, so the sender's buffer must already be large
    // enough for the name.
    return GreTotalGetName(ctx, block(lParam)->object, static_cast<char*>(block(lParam)->pointer));
}

LRESULT GreOnTotalSetFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalSetFormula(ctx, block(lParam)->object, static_cast<uint32_t>(block(lParam)->value));
}

LRESULT GreOnTotalGetFormula(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetFormula(ctx, handleOf(lParam));
}

LRESULT GreOnTotalSetPrepass(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // Any nonzero wParam switches it on, so 2 counts the same as 1.
    return GreTotalSetPrepass(ctx, handleOf(lParam), wParam != 0);
}

LRESULT GreOnTotalGetPrepass(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetPrepass(ctx, handleOf(lParam));
}

LRESULT GreOnTotalSetKind(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreTotalSetKind(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnTotalGetKind(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetKind(ctx, handleOf(lParam));
}

LRESULT GreOnTotalSetBreakLevel(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreTotalSetBreakLevel(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnTotalGetBreakLevel(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalGetBreakLevel(ctx, handleOf(lParam));
}

LRESULT GreOnTotalSetName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreTotalSetName(ctx, block(lParam)->object, static_cast<const char*>(block(lParam)->pointer));
}

LRESULT GreOnFillTotalFunctionCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // Because word() keeps 16 bits without a sign, a result of -1 would reach the sender as 65535.
    return word(GreFillTotalFunctionList(ctx, boxOf(wParam), true));
}

LRESULT GreOnFillTotalResetCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return word(GreFillTotalResetList(ctx, boxOf(wParam), true));
}

LRESULT GreOnTotalFunctionFromName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return word(GreTotalFunctionFromName(ctx, reinterpret_cast<const char*>(lParam)));
}

LRESULT GreOnTotalFunctionGetName(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return word(GreTotalFunctionGetName(ctx, static_cast<uint32_t>(wParam), reinterpret_cast<char*>(lParam)));
}
