// Default pictures of formulas: counts show as whole numbers.
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "gremain.h"
#include "grestrings.h"
#include "grevalue.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

// The built-in functions that count (function numbers of the built-in name table).
constexpr uint32_t kCountingFunctions[] = {2, 7, 9, 18, 20};  // Count, PageNumber, ReportCount,
                                                               // XTabGetColCount, XTabGetRowCount
// Aggregate kinds of totals that count: Count, CountNull, CountUnique.
constexpr uint16_t kCountingTotals[] = {2, 5, 7};

// The report's expression context and its totals are reached through the engine's own
// messages, as every other part of the engine answers them.
constexpr int32_t kPageInfoSize = 64;
constexpr int32_t kPageInfoExpressions = 44;  // the report's expression context

HEC expressionsOf(GreEngineContext* ctx) {
    unsigned char info[kPageInfoSize] = {};
    GreObjectBlock block = {};
    block.pointer = info;
    if (!GreSendOwn(ctx, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&block))) return nullptr;
    uint32_t handle = 0;
    std::memcpy(&handle, info + kPageInfoExpressions, sizeof handle);
    return reinterpret_cast<HEC>(static_cast<uintptr_t>(handle));
}

const char* skipBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Whether the formula begins with a call of a counting built-in. Names are matched as
// the expression library matches them, without regard to case.
bool callsCountingFunction(HINSTANCE strings, const char* text) {
    const char* start = skipBlanks(text);
    for (uint32_t number : kCountingFunctions) {
        char name[GRE_BUILTIN_NAME_SIZE];
        const int n = LoadStringA(strings, GreGetBuiltinNameId(number), name, sizeof name);
        if (n <= 0) continue;
        if (ToolsStrEqualN(start, name, n) && *skipBlanks(start + n) == '(') return true;
    }
    return false;
}

// Whether the formula is the name of a total that counts.
bool namesCountingTotal(GreEngineContext* ctx, char* text) {
    ToolsStrTrim(text);
    if (!*text) return false;
    const auto total = static_cast<uint32_t>(GreSendOwn(ctx, WM_GRE_FIND_TOTAL, 0, reinterpret_cast<LPARAM>(text)));
    if (!total) return false;
    const auto kind = static_cast<uint16_t>(GreSendOwn(ctx, WM_GRE_TOTAL_GET_KIND, 0, total));
    for (uint16_t counting : kCountingTotals)
        if (kind == counting) return true;
    return false;
}

}  // namespace

int GreDefaultPictureForExpression(GreEngineContext* ctx, uint32_t expression, char* buffer) {
    if (!ctx || !buffer) return 0;
    buffer[0] = '\0';
    if (expression == 0) return 1;
    HEC expressions = expressionsOf(ctx);
    const auto exp = reinterpret_cast<HEXP>(static_cast<uintptr_t>(expression));
    if (!expressions || GEEGetExpressionDataType(expressions, exp) != GEE_TYPE_NUMBER) return 0;
    // The start of the text is all that the calls need; a total's name is 64 characters
    // at most, so only a text read whole can be one.
    char text[66] = {};
    GEEGetExpressionText(expressions, exp, sizeof text, text);
    const bool whole = GEEGetExpressionTextLength(expressions, exp) < static_cast<LONG>(sizeof text);
    if (!callsCountingFunction(ctx->resourceInstance, text) && !(whole && namesCountingTotal(ctx, text))) return 0;
    return LoadStringA(ctx->resourceInstance, IDS_COUNT_PICTURE, buffer, GRE_DEFAULT_PICTURE_SIZE) > 0 ? 1 : 0;
}

LRESULT GreOnFormatValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const auto* request = reinterpret_cast<const GreFormatValueRequest*>(lParam);
    if (!request || !request->buffer) return 0;
    return GreDefaultPictureForExpression(ctx, request->expression, request->buffer);
}
