// The four named lists of the context (inputs, totals, variables, crosstabs) found
// without a walk: each list's handles in list order, each record by its exact name, and
// every name by the key of the comparison that keeps names apart (case does not count,
// as lstrcmpiA compares). A formula's evaluation finds its input by name on every row,
// and a new item's name is checked against all others, so a report of thousands of
// them would otherwise walk every list for every one.
//
// The lists themselves stay the model: what the index holds is a copy that a creation
// at a list's end keeps up to date and every other change of a list drops, to be made
// again from the lists at the next question; a record of the kinds made or freed by any
// road that did not tell it drops it too. A record found is checked against the list
// before it is answered.
#pragma once
#include <cstdint>
#include <vector>

struct GreEngineContext;

// A record was made and linked at the end of its list (any kind of the four); for
// inputs anywhere else, GreNameIndexChanged.
void GreNameIndexAppended(GreEngineContext* ctx, uint16_t kind, uint32_t handle);
// A list of that kind changed otherwise: a record renamed, deleted, moved, or all gone.
void GreNameIndexChanged(GreEngineContext* ctx, uint16_t kind);
// A record of the kind was made or freed (the record functions tell every one).
void GreNameIndexRecordsChanged(GreEngineContext* ctx, uint16_t kind);
// Every list is empty or new (a report made, deleted or opened); frees the index.
void GreNameIndexReset(GreEngineContext* ctx);

// The record of that kind whose name equals the text exactly (the first in list order),
// or 0.
uint32_t GreNameIndexFind(GreEngineContext* ctx, uint16_t kind, const char* name);
// The kind of the record whose name equals the text without regard to case (inputs,
// totals, variables, crosstabs in that order, each list in its order), 0 when none;
// its handle in *holder.
uint16_t GreNameIndexHolder(GreEngineContext* ctx, const char* name, uint32_t* holder);
// The last record of the list as the index last knew it, unchecked (0 for none): the
// caller checks that it still ends the list.
uint32_t GreNameIndexTail(GreEngineContext* ctx, uint16_t kind);
// The place (from 1) of the record in the list of its kind, 0 when it is not in it; -1
// when the index cannot be had (no memory), and the caller walks the list.
int64_t GreNameIndexPlace(GreEngineContext* ctx, uint16_t kind, uint32_t handle);
// The handles of the list of that kind in list order; null when the index cannot be
// had (no memory), and the caller walks the list.
const std::vector<uint32_t>* GreNameIndexOrder(GreEngineContext* ctx, uint16_t kind);
