// What the lists of named records of the context (inputs, variables, totals,
// crosstabs) share: linking records into a list, storing their names, emptying a list.
// Finding them by name is the name index's (grenameindex.h).
#pragma once
#include <cstdint>
#include <cstring>

#include "grenameindex.h"
#include "grerec.h"

struct GreEngineContext;

// Appends the record at the end of the list that begins at `first`: the last record is
// the name index's, else found by a walk.
template <typename Rec>
void GreNamedListAppend(GreEngineContext* ctx, uint32_t& first, uint16_t kind, Rec* rec) {
    rec->next = 0;
    Rec* last = GreRecordAs<Rec>(ctx, GreNameIndexTail(ctx, kind), kind);
    if (last && (last == rec || last->next)) last = nullptr;
    for (Rec* r = last ? nullptr : GreRecordAs<Rec>(ctx, first, kind); r; r = GreRecordAs<Rec>(ctx, r->next, kind)) last = r;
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

// Deletes every record of the list through the kind's own deletion (which unlinks
// it, answering 0). Bounded by the count of records, so that a broken list cannot
// hold the loop; the list is empty afterwards.
void GreNamedListDeleteAll(GreEngineContext* ctx, uint32_t& first, uint32_t (*erase)(GreEngineContext*, uint32_t));

// Stores a name that GreIsNameFree accepted into a 65-byte name field.
void GreStoreName(char* field, const char* name);
