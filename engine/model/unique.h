// A list of distinct 13-byte decimal values: counts the distinct values of a
// column for totals and crosstabs.
#pragma once
#include <cstdint>

struct GreUniqueIndex;

struct GreUniqueList {
    GreUniqueList* self;
    uint32_t capacity;      // bytes of the value block
    unsigned char* values;  // count values of 13 bytes, one after another
    uint32_t count;
    unsigned char* read;    // read pointer into the value block
    GreUniqueIndex* index;  // the values in order, made with the first value
};
#if defined(__i386__)
static_assert(sizeof(GreUniqueList) == 24);
#endif

GreUniqueList* GreUniqueListCreate();
// Empties the list (its value block is freed).
void GreUniqueListReset(GreUniqueList* list);
void GreUniqueListDestroy(GreUniqueList* list);
// Adds a value unless it is null or already there; answers the number of distinct
// values (0 for no list).
uint32_t GreUniqueListAdd(GreUniqueList* list, const unsigned char* value);
// The same for texts: a list holds either numbers or texts. A text not yet there is
// copied in (each entry holds the copy's address); null and empty texts are not
// counted. A list of texts has its copies freed before it is destroyed.
uint32_t GreUniqueListAddText(GreUniqueList* list, const char* text);
void GreUniqueListFreeTexts(GreUniqueList* list);
