// Crosstabs: statistic names and titles, and the lists of the dialogs.
#include <cstring>

#include "grectx.h"
#include "gregroup.h"
#include "greinput.h"
#include "grestrings.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// The string of a statistic's name: 0 has its own, 1 to 12 follow one another.
UINT nameId(uint32_t stat) { return stat == 0 ? IDS_STAT_VALUE : IDS_STAT_NAME_FIRST + stat - 1; }

// Empties a box and adds texts to it, by the platform's combo or list messages.
struct Box {
    // The control to fill. It isn't tested here; each filler turns down a null window before it
    // builds a Box.
    HWND window;
    int combo;
    void reset() const { SendMessageA(window, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0); }
    void add(const char* text) const {
        if (combo)
            ToolsComboAddString(window, text);
        else
            ToolsListAddString(window, text);
    }
};

}  // namespace

// Finds a statistic by comparing the name with the loaded string of each one in turn. The match is
// exact and case-sensitive, and it runs against the strings of resourceInstance, so a name works
// only in the language of those resources. No match, like a null argument, gives -1, because 0 is
// a valid statistic.
int32_t GreAggregateKindFromName(GreEngineContext* ctx, const char* name) {
    if (!ctx || !name) return -1;
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        char text[GRE_XTAB_TEXT_SIZE] = {};
        if (LoadStringA(ctx->resourceInstance, nameId(stat), text, sizeof text) && std::strcmp(text, name) == 0)
            return static_cast<int32_t>(stat);
    }
    return -1;
}

int GreAggregateNameFromKind(GreEngineContext* ctx, uint32_t stat, char* buffer, int size) {
    if (!ctx || !buffer || size < 1 || !GreCrosstabIsFormulaIndex(stat)) return 0;
    return LoadStringA(ctx->resourceInstance, nameId(stat), buffer, size) ? 1 : 0;
}

int GreCrosstabDefaultStatLabel(GreEngineContext* ctx, uint32_t stat, char* buffer) {
    if (!ctx || !buffer || !GreCrosstabIsFormulaIndex(stat)) return 0;
    return LoadStringA(ctx->resourceInstance, IDS_STAT_TITLE_FIRST + stat, buffer, 64) ? 1 : 0;
}

// Refills the box with the crosstab names in chain order, leaving out those flagged as owned by a
// graph. The walk ends at the first handle that gives no crosstab record.
int GreFillCrosstabList(GreEngineContext* ctx, HWND window, int selector) {
    if (!ctx || !window) return 0;
    const Box box{window, selector};
    box.reset();
    for (uint32_t h = ctx->firstCrosstab; auto* rec = GreCrosstabFromHandle(ctx, h); h = rec->link.next)
        if (!(rec->flags & GRE_XTAB_GRAPH_OWNED)) box.add(rec->link.name);
    return 1;
}

int GreFillAggregateList(GreEngineContext* ctx, HWND window, int selector) {
    if (!ctx || !window) return 0;
    const Box box{window, selector};
    box.reset();
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        char text[GRE_XTAB_TEXT_SIZE] = {};
        // The result isn't tested: a string that fails to load still adds an empty entry, so no
        // statistic number is skipped.
        LoadStringA(ctx->resourceInstance, nameId(stat), text, sizeof text);
        box.add(text);
    }
    return 1;
}

int GreFillBreakLevelList(GreEngineContext* ctx, HWND window, int selector) {
    if (!ctx || !window) return 0;
    const Box box{window, selector};
    box.reset();
    char text[GRE_XTAB_TEXT_SIZE] = {};
    LoadStringA(ctx->resourceInstance, IDS_FIRST_FETCH, text, sizeof text);
    box.add(text);
    for (uint32_t level = GRE_GROUP_BREAK_FIRST; level <= GRE_GROUP_BREAK_LAST; ++level) {
        const auto* group = GreRecordAs<GreGroupRec>(ctx, GreGroupFindByLevel(ctx, level), GRE_KIND_GROUP);
        // Levels are taken as running without gaps, so the first one without a group ends the
        // list.
        if (!group) break;
        const auto* input = GreRecordAs<GreInputRec>(ctx, group->breakInput, GRE_KIND_INPUT);
        // A group whose break input gives no input record still gets an empty entry, so the levels
        // after it keep their place.
        box.add(input ? input->name : "");
    }
    return 1;
}

// Adds the non-empty statistic pictures of all crosstabs. The box isn't emptied first, so entries
// already there stay, and a picture used twice is added twice.
int GreCrosstabListFormats(GreEngineContext* ctx, HWND window, int selector) {
    if (!ctx || !window) return 0;
    const Box box{window, selector};
    for (uint32_t h = ctx->firstCrosstab; auto* rec = GreCrosstabFromHandle(ctx, h); h = rec->link.next)
        for (const char* picture : rec->statFormats)
            if (picture[0]) box.add(picture);
    return 1;
}
