#include "greexprtexts.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "exvoral.h"
#include "grectx.h"
#include "gregee.h"

namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The text of an expression, empty when it has none or is gone.
std::string textOf(HEC context, HEXP expression) {
    const LONG length = GEEGetExpressionTextLength(context, expression);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) text.resize(static_cast<size_t>(GEEGetExpressionText(context, expression, length + 1, text.data())));
    return text;
}

bool hasText(HEC context, HEXP expression, const char* text) {
    const size_t n = std::strlen(text);
    if (GEEGetExpressionTextLength(context, expression) != static_cast<LONG>(n)) return false;
    return textOf(context, expression) == std::string_view(text, n);
}

}  // namespace

struct GreExpressionTexts {
    HEC context = nullptr;
    LONG count = 0;     // the ordinals 0 .. count - 1 are held
    HEXP last = nullptr;  // the expression at ordinal count - 1 when it was taken in
    std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> first;
};

namespace {

// The index brought up to the context: what was appended taken in, else made again.
// False without memory for it.
bool follow(GreEngineContext* ctx, GreExpressionTexts& x) {
    HEC context = ctx->expressions;
    const LONG now = GEEGetExpressionCount(context);
    const bool appendedOnly = x.context == context && now >= x.count &&
                              (x.count == 0 || GEEHEXPFromOrdinal(context, x.count - 1) == x.last);
    if (!appendedOnly) {
        x.first.clear();
        x.context = context;
        x.count = 0;
        x.last = nullptr;
    }
    try {
        for (LONG ordinal = x.count; ordinal < now; ++ordinal) {
            HEXP e = GEEHEXPFromOrdinal(context, ordinal);
            if (e) x.first.emplace(textOf(context, e), GreExpHandle(e));  // the first of a text stays
            x.count = ordinal + 1;
            x.last = e;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The walk that the index stands in for.
uint32_t walk(GreEngineContext* ctx, const char* text) {
    const LONG count = GEEGetExpressionCount(ctx->expressions);
    for (LONG ordinal = 0; ordinal < count; ++ordinal) {
        HEXP e = GEEHEXPFromOrdinal(ctx->expressions, ordinal);
        if (e && hasText(ctx->expressions, e, text)) return GreExpHandle(e);
    }
    return 0;
}

}  // namespace

uint32_t GreExpressionTextsFind(GreEngineContext* ctx, const char* text) {
    if (!ctx || !ctx->expressions || !text) return 0;
    if (!ctx->expressionTexts) ctx->expressionTexts = new (std::nothrow) GreExpressionTexts;
    GreExpressionTexts* x = ctx->expressionTexts;
    for (int attempt = 0; x && attempt < 2; ++attempt) {
        if (!follow(ctx, *x)) break;
        const auto it = x->first.find(std::string_view(text));
        if (it == x->first.end()) return 0;
        if (hasText(ctx->expressions, GreHexp(it->second), text)) return it->second;
        // A text changed without a word: made again from the context.
        x->context = nullptr;
    }
    GreExpressionTextsReset(ctx);
    return walk(ctx, text);
}

void GreExpressionTextsChanged(GreEngineContext* ctx) {
    if (ctx && ctx->expressionTexts) ctx->expressionTexts->context = nullptr;
}

void GreExpressionTextsReset(GreEngineContext* ctx) {
    if (!ctx) return;
    delete ctx->expressionTexts;
    ctx->expressionTexts = nullptr;
}
