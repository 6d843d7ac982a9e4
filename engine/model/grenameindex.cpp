#include "grenameindex.h"

#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "grectx.h"
#include "grerec.h"

namespace {

constexpr uint16_t kKinds[] = {GRE_KIND_INPUT, GRE_KIND_TOTAL, GRE_KIND_VARIABLE, GRE_KIND_CROSSTAB};
constexpr int kKindCount = 4;

// The place of a kind in kKinds: the order in which names are held.
int slotOf(uint16_t kind) {
    for (int i = 0; i < kKindCount; ++i)
        if (kKinds[i] == kind) return i;
    return -1;
}

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The record's name and the link to the next, for each kind.
const char* nameOf(GreEngineContext* ctx, uint16_t kind, uint32_t handle, uint32_t* next) {
    switch (kind) {
    case GRE_KIND_INPUT:
        if (auto* r = GreRecordAs<GreInputHead>(ctx, handle, kind)) return *next = r->next, r->name;
        break;
    case GRE_KIND_VARIABLE:
        if (auto* r = GreRecordAs<GreVariableHead>(ctx, handle, kind)) return *next = r->next, r->name;
        break;
    case GRE_KIND_TOTAL:
        if (auto* r = GreRecordAs<GreTotalHead>(ctx, handle, kind)) return *next = r->next, r->name;
        break;
    case GRE_KIND_CROSSTAB:
        if (auto* r = GreRecordAs<GreCrosstabHead>(ctx, handle, kind)) return *next = r->next, r->name;
        break;
    default: break;
    }
    *next = 0;
    return nullptr;
}

uint32_t firstOf(const GreEngineContext* ctx, uint16_t kind) {
    switch (kind) {
    case GRE_KIND_INPUT: return ctx->firstInput;
    case GRE_KIND_VARIABLE: return ctx->firstVariable;
    case GRE_KIND_TOTAL: return ctx->firstTotal;
    case GRE_KIND_CROSSTAB: return ctx->firstCrosstab;
    default: return 0;
    }
}

// The bytes by which lstrcmpiA tells names apart: two names that it finds equal have the
// same key (it compares by the same sort weights, case left out).
std::string foldedKey(LCID locale, const char* name) {
    char key[512];
    int n = LCMapStringA(locale, LCMAP_SORTKEY | NORM_IGNORECASE, name, -1, key, sizeof key);
    if (n > 0) return std::string(key, static_cast<size_t>(n));
    n = LCMapStringA(locale, LCMAP_SORTKEY | NORM_IGNORECASE, name, -1, nullptr, 0);
    std::string wide(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0 && LCMapStringA(locale, LCMAP_SORTKEY | NORM_IGNORECASE, name, -1, wide.data(), n) > 0) return wide;
    return std::string(name);  // no key: the name itself, which then only finds itself
}

}  // namespace

struct GreNameIndex {
    struct Kind {
        bool built = false;
        // Records of the kind made or freed (GreNewRecord, GreFreeRecord), and as many
        // as the index has seen: a record that joined a list by any other road than a
        // creation that told the index makes it again.
        uint32_t changes = 0, seen = 0;
        std::vector<uint32_t> order;
        std::unordered_map<uint32_t, uint32_t> place;  // handle -> place from 1
        std::unordered_map<std::string, uint32_t, TextHash, std::equal_to<>> exact;
    };
    Kind kinds[kKindCount];
    // Every name of the kinds built, by its folded key: the kind's slot and the handle.
    std::unordered_multimap<std::string, std::pair<int, uint32_t>> folded;
    LCID locale = 0;
};

namespace {

void dropKind(GreNameIndex& index, int slot) {
    GreNameIndex::Kind& k = index.kinds[slot];
    if (!k.built) return;
    k.built = false;
    k.order.clear();
    k.place.clear();
    k.exact.clear();
    for (auto it = index.folded.begin(); it != index.folded.end();)
        it = it->second.first == slot ? index.folded.erase(it) : std::next(it);
}

void add(GreNameIndex& index, int slot, uint32_t handle, const char* name) {
    GreNameIndex::Kind& k = index.kinds[slot];
    k.order.push_back(handle);
    k.place.emplace(handle, static_cast<uint32_t>(k.order.size()));
    k.exact.emplace(name, handle);  // a name met before keeps its first record
    index.folded.emplace(foldedKey(index.locale, name), std::make_pair(slot, handle));
}

// The index of the context, every kind built, or null without memory for it.
GreNameIndex* built(GreEngineContext* ctx) {
    if (!ctx) return nullptr;
    try {
        if (!ctx->nameIndex) ctx->nameIndex = new GreNameIndex;
        GreNameIndex& index = *ctx->nameIndex;
        if (index.locale != GetThreadLocale()) {
            for (int slot = 0; slot < kKindCount; ++slot) dropKind(index, slot);
            index.locale = GetThreadLocale();
        }
        for (int slot = 0; slot < kKindCount; ++slot) {
            GreNameIndex::Kind& k = index.kinds[slot];
            if (k.built && k.seen == k.changes) continue;
            dropKind(index, slot);
            const uint16_t kind = kKinds[slot];
            // Bounded by the count of records, so that a broken list cannot hold the loop.
            uint32_t left = ctx->handles.count + 1, next = 0;
            for (uint32_t h = firstOf(ctx, kind); h && left; h = next, --left) {
                const char* name = nameOf(ctx, kind, h, &next);
                if (!name) break;
                add(index, slot, h, name);
            }
            k.built = true;
            k.seen = k.changes;
        }
        return &index;
    } catch (const std::bad_alloc&) {
        GreNameIndexReset(ctx);
        return nullptr;
    }
}

// The walk that the index stands in for, when it cannot be had.
uint32_t walkExact(GreEngineContext* ctx, uint16_t kind, const char* name) {
    uint32_t left = ctx->handles.count + 1, next = 0;
    for (uint32_t h = firstOf(ctx, kind); h && left; h = next, --left) {
        const char* own = nameOf(ctx, kind, h, &next);
        if (!own) break;
        if (own[0] == name[0] && std::strcmp(own, name) == 0) return h;
    }
    return 0;
}

uint16_t walkHolder(GreEngineContext* ctx, const char* name, uint32_t* holder) {
    for (uint16_t kind : kKinds) {
        uint32_t left = ctx->handles.count + 1, next = 0;
        for (uint32_t h = firstOf(ctx, kind); h && left; h = next, --left) {
            const char* own = nameOf(ctx, kind, h, &next);
            if (!own) break;
            if (lstrcmpiA(own, name) == 0) {
                if (holder) *holder = h;
                return kind;
            }
        }
    }
    return 0;
}

}  // namespace

void GreNameIndexAppended(GreEngineContext* ctx, uint16_t kind, uint32_t handle) {
    const int slot = slotOf(kind);
    if (!ctx || !ctx->nameIndex || slot < 0) return;
    GreNameIndex::Kind& k = ctx->nameIndex->kinds[slot];
    if (!k.built) return;  // made from the list when next asked
    if (k.seen + 1 != k.changes) {  // more than this record came or went meanwhile
        dropKind(*ctx->nameIndex, slot);
        return;
    }
    uint32_t next = 0;
    const char* name = nameOf(ctx, kind, handle, &next);
    // Only a record at the end of a list that the index holds whole is taken in.
    const bool atEnd = name && next == 0 &&
                       (k.order.empty() ? firstOf(ctx, kind) == handle : [&] {
                           uint32_t lastNext = 1;
                           return nameOf(ctx, kind, k.order.back(), &lastNext) && lastNext == handle;
                       }());
    try {
        if (atEnd) {
            add(*ctx->nameIndex, slot, handle, name);
            k.seen = k.changes;
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    dropKind(*ctx->nameIndex, slot);
}

void GreNameIndexRecordsChanged(GreEngineContext* ctx, uint16_t kind) {
    const int slot = slotOf(kind);
    if (ctx && ctx->nameIndex && slot >= 0) ++ctx->nameIndex->kinds[slot].changes;
}

uint32_t GreNameIndexTail(GreEngineContext* ctx, uint16_t kind) {
    const int slot = slotOf(kind);
    if (!ctx || !ctx->nameIndex || slot < 0) return 0;
    const GreNameIndex::Kind& k = ctx->nameIndex->kinds[slot];
    return k.built && !k.order.empty() ? k.order.back() : 0;
}

void GreNameIndexChanged(GreEngineContext* ctx, uint16_t kind) {
    const int slot = slotOf(kind);
    if (ctx && ctx->nameIndex && slot >= 0) dropKind(*ctx->nameIndex, slot);
}

void GreNameIndexReset(GreEngineContext* ctx) {
    if (!ctx) return;
    delete ctx->nameIndex;
    ctx->nameIndex = nullptr;
}

uint32_t GreNameIndexFind(GreEngineContext* ctx, uint16_t kind, const char* name) {
    const int slot = slotOf(kind);
    if (!ctx || !name || slot < 0) return 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        GreNameIndex* index = built(ctx);
        if (!index) return walkExact(ctx, kind, name);
        const auto& exact = index->kinds[slot].exact;
        const auto it = exact.find(std::string_view(name));
        if (it == exact.end()) return 0;
        uint32_t next = 0;
        const char* own = nameOf(ctx, kind, it->second, &next);
        if (own && std::strcmp(own, name) == 0) return it->second;
        // The list changed without a word: made again from it.
        GreNameIndexChanged(ctx, kind);
    }
    return walkExact(ctx, kind, name);
}

uint16_t GreNameIndexHolder(GreEngineContext* ctx, const char* name, uint32_t* holder) {
    if (holder) *holder = 0;
    if (!ctx || !name) return 0;
    GreNameIndex* index = built(ctx);
    if (!index) return walkHolder(ctx, name, holder);
    std::string key;
    try {
        key = foldedKey(index->locale, name);
    } catch (const std::bad_alloc&) {
        return walkHolder(ctx, name, holder);
    }
    // Names are kept apart without regard to case, so one record answers but where a
    // list was made otherwise; the first of the kinds' order and of its list then.
    int bestSlot = kKindCount;
    uint32_t best = 0;
    bool tied = false;
    const auto [from, to] = index->folded.equal_range(key);
    for (auto it = from; it != to; ++it) {
        const auto [slot, handle] = it->second;
        uint32_t next = 0;
        const char* own = nameOf(ctx, kKinds[slot], handle, &next);
        if (!own) return walkHolder(ctx, name, holder);  // the index is behind its lists
        if (lstrcmpiA(own, name) != 0 || slot > bestSlot) continue;
        tied = slot == bestSlot;
        bestSlot = slot;
        best = handle;
    }
    if (!best) return 0;
    if (tied) return walkHolder(ctx, name, holder);
    if (holder) *holder = best;
    return kKinds[bestSlot];
}

int64_t GreNameIndexPlace(GreEngineContext* ctx, uint16_t kind, uint32_t handle) {
    const int slot = slotOf(kind);
    GreNameIndex* index = slot >= 0 ? built(ctx) : nullptr;
    if (!index) return -1;
    const auto& place = index->kinds[slot].place;
    const auto it = place.find(handle);
    return it == place.end() ? 0 : it->second;
}

const std::vector<uint32_t>* GreNameIndexOrder(GreEngineContext* ctx, uint16_t kind) {
    const int slot = slotOf(kind);
    GreNameIndex* index = slot >= 0 ? built(ctx) : nullptr;
    return index ? &index->kinds[slot].order : nullptr;
}
