// The totals' lists for dialogs: their names, the aggregate functions and the
// events that restart a total.
#include <cstring>

#include "grebox.h"
#include "grectx.h"
#include "grestrings.h"
#include "gretotal.h"

namespace {

// Fills dialog boxes with the names of totals, aggregate functions and reset events, and converts
// between a function's number and its name. Each filler resets its box first and gives 0 without
// adding anything if that fails. Function names are read from the string resources through one
// helper shared by the list and both conversions, so a name picked from a box can be turned back
// into its number.
constexpr int kFunctionNameSize = 32;

// The string ids run in the order of the kinds: kind 3 loads IDS_TOTAL_FUNCTION_FIRST + 3, so the
// two must stay in step.
void functionName(GreEngineContext* ctx, uint32_t kind, char (&name)[kFunctionNameSize]) {
    GreLoadString(ctx->resourceInstance, IDS_TOTAL_FUNCTION_FIRST + kind, name, kFunctionNameSize);
}

}  // namespace

int GreFillTotalList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    for (uint32_t h = ctx->firstTotal; auto* rec = GreRecordAs<GreTotalRec>(ctx, h, GRE_KIND_TOTAL); h = rec->next)
        GreBoxAdd(box, combo, rec->name);
    return 1;
}

int GreFillTotalFunctionList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    for (uint32_t kind = 0; kind < GRE_AGGREGATE_KINDS; ++kind) {
        char name[kFunctionNameSize];
        functionName(ctx, kind, name);
        GreBoxAdd(box, combo, name);
    }
    return 1;
}

int GreFillTotalResetList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    char text[kFunctionNameSize];
    GreLoadString(ctx->resourceInstance, IDS_TOTAL_FIRST_FETCH, text, sizeof text);
    GreBoxAdd(box, combo, text);
    GreLoadString(ctx->resourceInstance, IDS_TOTAL_PAGE_BREAK, text, sizeof text);
    GreBoxAdd(box, combo, text);
    // One entry per level in use, so that the entries keep their levels.
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= ctx->groupCount && level <= GRE_GROUP_BREAK_LAST; ++level) {
        const auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[level][GRE_GROUP_COLUMN], GRE_KIND_GROUP);
        const auto* input = group ? GreRecordAs<GreInputRec>(ctx, group->breakInput, GRE_KIND_INPUT) : nullptr;
        // A level whose group or break input is not found still gets a line, with empty text.
        GreBoxAdd(box, combo, input ? input->name : "");
    }
    return 1;
}

// No match is -1, as 0 is a valid kind. The comparison is exact, case included.
int GreTotalFunctionFromName(GreEngineContext* ctx, const char* name) {
    if (!ctx || !name) return -1;
    for (uint32_t kind = 0; kind < GRE_AGGREGATE_KINDS; ++kind) {
        char own[kFunctionNameSize];
        functionName(ctx, kind, own);
        // A name that loads as empty is passed over, so an empty name matches no function.
        if (own[0] && std::strcmp(own, name) == 0) return static_cast<int>(kind);
    }
    return -1;
}

// The buffer's size is not passed: it needs room for kFunctionNameSize bytes, the NUL included.
int GreTotalFunctionGetName(GreEngineContext* ctx, uint32_t kind, char* buffer) {
    if (!ctx || !buffer || kind >= GRE_AGGREGATE_KINDS) return 0;
    char name[kFunctionNameSize];
    functionName(ctx, kind, name);
    std::memcpy(buffer, name, std::strlen(name) + 1);
    return 1;
}
