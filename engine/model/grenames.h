// What the lists of named records of the context (inputs, variables, totals,
// crosstabs) share: linking records into a list, finding them by name, storing their
// names, emptying a list.
#pragma once
#include <cstdint>
#include <cstring>

#include "grerec.h"

struct GreEngineContext;

// Appends the record at the end of the list that begins at `first`.
template <typename Rec>
void GreNamedListAppend(GreEngineContext* ctx, uint32_t& first, uint16_t kind, Rec* rec) {
    rec->next = 0;
    Rec* last = nullptr;
    for (Rec* r = GreRecordAs<Rec>(ctx, first, kind); r; r = GreRecordAs<Rec>(ctx, r->next, kind)) last = r;
    if (last)
        last->next = rec->head.handle;
    else
        first = rec->head.handle;
}

// Takes the record out of the list; false when it was not in it.
template <typename Rec>
bool GreNamedListUnlink(GreEngineContext* ctx, uint32_t& first, uint16_t kind, Rec* rec) {
    if (first == rec->head.handle) {
        first = rec->next;
        rec->next = 0;
        return true;
    }
    for (Rec* r = GreRecordAs<Rec>(ctx, first, kind); r; r = GreRecordAs<Rec>(ctx, r->next, kind))
        if (r->next == rec->head.handle) {
            r->next = rec->next;
            rec->next = 0;
            return true;
        }
    return false;
}

// The record of that exact name, or null.
template <typename Rec>
Rec* GreNamedListFind(GreEngineContext* ctx, uint32_t first, uint16_t kind, const char* name) {
    if (!name) return nullptr;
    for (Rec* r = GreRecordAs<Rec>(ctx, first, kind); r; r = GreRecordAs<Rec>(ctx, r->next, kind))
        if (r->name[0] == name[0] && std::strcmp(r->name, name) == 0) return r;
    return nullptr;
}

// Deletes every record of the list through the kind's own deletion (which unlinks
// it, answering 0). Bounded by the count of records, so that a broken list cannot
// hold the loop; the list is empty afterwards.
void GreNamedListDeleteAll(GreEngineContext* ctx, uint32_t& first, uint32_t (*erase)(GreEngineContext*, uint32_t));

// Stores a name that GreIsNameFree accepted into a 65-byte name field.
void GreStoreName(char* field, const char* name);
