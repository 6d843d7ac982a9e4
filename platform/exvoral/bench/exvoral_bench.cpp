// Evaluations per second of a formula of five operators over three named values, the
// work done for every field of every row. Parsed once, evaluated from its compiled form.
// Prints its figures; checks nothing.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "benchtiming.h"
#include "exvoral.h"

namespace {

// Named values answer fixed numbers, as the engine copies them from the row buffer.
BOOL WINAPI value(HEC, HEXP, WORD, void** result, LPCSTR name) {
    static const unsigned char a[13] = {4, 0xC2, 0x0C, 0x32, 0x4B};  // 1250.75
    static const unsigned char b[13] = {4, 0xC1, 0x04};              // 4
    static const unsigned char c[13] = {4, 0xC0, 0x32};              // 0.5
    std::memcpy(*result, name[0] == 'A' ? a : name[0] == 'B' ? b : c, 13);
    return TRUE;
}

FARPROC WINAPI link(LPCSTR) { return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&value)); }

void add(HEC ctx, const char* name) {
    GEEITEM item{};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = GEE_TYPE_NUMBER;
    item.callbackName = "value";
    std::strcpy(item.name, name);
    item.category = GEE_CAT_INPUT;
    GEEAddExpressionItem(ctx, &item);
}

template <class F>
double perSecond(int n, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    const std::chrono::duration<double> s = std::chrono::steady_clock::now() - start;
    return n / s.count();
}

}  // namespace

int main() {
    HEC ctx = GEECreateEC(0, link, 0, 0);
    FUNDefineFunctions(ctx);
    add(ctx, "A");
    add(ctx, "B");
    add(ctx, "C");
    const char* formula = "(A + B) * C - A / 2 + B";
    GEEERROR error;
    HEXP e = GEEParseString(ctx, formula, "", &error, nullptr);
    if (!e) {
        std::printf("parse failed: %lx at %ld\n", static_cast<long>(error.code), static_cast<long>(error.position));
        return 1;
    }
    constexpr int n = 1000000;
    unsigned char cell[13];
    bool ok = true;
    const double evals = perSecond(n, [&] { ok &= GEEEvaluateExpression(ctx, e, 13, cell) != FALSE; });
    const double parses = perSecond(20000, [&] {
        HEXP p = GEEParseString(ctx, formula, "", &error, nullptr);
        GEEDestroyEXP(ctx, p);
    });
    std::printf("formula      %s\n", formula);
    std::printf("evaluations  %12.0f /s  (%d evaluations%s)\n", evals, n, ok ? "" : ", some FAILED");
    std::printf("parses       %12.0f /s\n", parses);
    BenchFigure("formula evaluations", evals, "/s", ">= 10 000 000");
    GEEDestroyEC(ctx);
    return ok ? 0 : 1;
}
