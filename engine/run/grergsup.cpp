// Repeated-value suppression: a field with the option shows its text only when it
// differs from the text it showed last; a group break or a new page makes it show
// again when the field asks for that. The remembered texts live in the run's pool of
// remembered texts, one entry per field, kept sorted by field handle.
#include <algorithm>
#include <cstring>

#include "gman.h"
#include "grectx.h"
#include "grergrec.h"
#include "wendrix.h"

struct GreRepeatMemory {
    uint32_t field;
    char* text;          // null: nothing remembered
    uint32_t size;       // of the buffer
    uint8_t forceShow;   // the next value shows
    uint8_t suppressed;  // what the last format decided (kept for a re-make)
};

namespace {

void forget(GreEngineContext* ctx, GreRepeatMemory& m) {
    if (!m.text) return;
    if (ctx->textPool)
        GmanRelease(ctx->textPool, m.text);
    else
        ToolsMemFree(m.text);
    m.text = nullptr;
    m.size = 0;
}

bool remember(GreEngineContext* ctx, GreRepeatMemory& m, const char* text, uint32_t length) {
    if (!m.text || m.size < length + 1) {
        forget(ctx, m);
        uint32_t size = std::max<uint32_t>(length + 1, 64);
        m.text = static_cast<char*>(ctx->textPool ? GmanAlloc(ctx->textPool, &size) : ToolsMemAlloc(size));
        if (!m.text) return false;
        m.size = size;
    }
    std::memcpy(m.text, text, length);
    m.text[length] = '\0';
    return true;
}

GreRepeatMemory* find(GreEngineContext* ctx, uint32_t field, bool add) {
    GrePageRun& p = ctx->pages;
    GreRepeatMemory* end = p.repeats + p.repeatCount;
    GreRepeatMemory* at =
        std::lower_bound(p.repeats, end, field, [](const GreRepeatMemory& m, uint32_t f) { return m.field < f; });
    if (at != end && at->field == field) return at;
    if (!add) return nullptr;
    if (p.repeatCount == p.repeatCapacity) {
        const uint32_t grown = p.repeatCapacity ? p.repeatCapacity * 2 : 16;
        auto* table = static_cast<GreRepeatMemory*>(ToolsMemRealloc(p.repeats, grown * sizeof(GreRepeatMemory)));
        if (!table) return nullptr;
        at = table + (at - p.repeats);
        p.repeats = table;
        p.repeatCapacity = grown;
        end = p.repeats + p.repeatCount;
    }
    std::memmove(at + 1, at, static_cast<size_t>(end - at) * sizeof(GreRepeatMemory));
    *at = GreRepeatMemory{field, nullptr, 0, 0, 0};
    ++p.repeatCount;
    return at;
}

}  // namespace

int GreSuppressRepeated(GreEngineContext* ctx, const char* text, uint32_t length, const GreFieldRec* field) {
    if (!ctx || !field || !(field->flags & GRE_FIELD_SUPPRESS_REPEATING)) return 0;
    GreRepeatMemory* m = find(ctx, field->head.handle, true);
    if (!m) return 0;  // no memory for it: the value shows
    if (!text) length = 0;
    if (ctx->pages.remaking && !(field->flags & (GRE_FIELD_RESET_ON_PAGE | GRE_FIELD_RESET_ON_GROUP)))
        return m->suppressed;
    int hide = 0;
    if (m->forceShow) {
        m->forceShow = 0;
        if (length)
            remember(ctx, *m, text, length);
        else
            forget(ctx, *m);
    } else if (length == 0) {
        hide = m->text ? 0 : 1;
        forget(ctx, *m);
    } else if (m->text && std::strlen(m->text) == length && std::memcmp(m->text, text, length) == 0) {
        // Byte for byte: two texts that the locale's order merely ranks equal differ.
        hide = 1;
    } else {
        remember(ctx, *m, text, length);
    }
    m->suppressed = static_cast<uint8_t>(hide);
    return hide;
}

void GreSuppressBreak(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    for (uint32_t i = 0; i < p.repeatCount; ++i) {
        const auto* field = GreRecordAs<GreFieldRec>(ctx, p.repeats[i].field, GRE_KIND_FIELD);
        if (field && (field->flags & GRE_FIELD_RESET_ON_GROUP)) forget(ctx, p.repeats[i]);
    }
}

void GreSuppressNewPage(GreEngineContext* ctx, bool detailOnPage) {
    GrePageRun& p = ctx->pages;
    for (uint32_t i = 0; i < p.repeatCount; ++i) {
        const auto* field = GreRecordAs<GreFieldRec>(ctx, p.repeats[i].field, GRE_KIND_FIELD);
        if (!field || !(field->flags & GRE_FIELD_RESET_ON_PAGE)) continue;
        if (detailOnPage) {
            const auto* line = GreRecordAs<GreLineRec>(ctx, field->line, GRE_KIND_LINE);
            const auto* block = line ? GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK) : nullptr;
            if (block && block->row == GRE_GROUP_DETAIL) continue;
        }
        p.repeats[i].forceShow = 1;
    }
}

void GreSuppressReset(GreEngineContext* ctx, const GreBlockRec* block, bool perGroup) {
    GrePageRun& p = ctx->pages;
    for (uint32_t i = 0; i < p.repeatCount; ++i) {
        const auto* field = GreRecordAs<GreFieldRec>(ctx, p.repeats[i].field, GRE_KIND_FIELD);
        if (!field) continue;
        const auto* line = GreRecordAs<GreLineRec>(ctx, field->line, GRE_KIND_LINE);
        if (!line || line->block != block->head.handle) continue;
        const bool page = (field->flags & GRE_FIELD_RESET_ON_PAGE) != 0;
        const bool group = perGroup && (field->flags & GRE_FIELD_RESET_ON_GROUP) != 0;
        if (page || group) p.repeats[i].forceShow = 1;
    }
}

void GreSuppressClearAll(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    for (uint32_t i = 0; i < p.repeatCount; ++i) forget(ctx, p.repeats[i]);
    ToolsMemFree(p.repeats);
    p.repeats = nullptr;
    p.repeatCount = p.repeatCapacity = 0;
}
