// The selection: the engine objects the user picked (blocks, boxes, lines, fields,
// pictures, graphs) with a count per kind, the rules that extend and replace it, the
// marks in the windows, and the commands that act on the selected objects.
#include <algorithm>
#include <cstring>
#include <vector>

#include "itemwnd.h"
#include "plxribbon.h"
#include "wendrix.h"

namespace {

// A field whose one-row bit is set is background text: the engine keeps it to one row.
bool IsBackgroundText(const DesignerInstance* inst, uint32_t field) {
    // The record starts zeroed and the flag is read only after a successful query, so a field the
    // engine can't describe counts as a plain field.
    GreFieldInfo info = {};
    return SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info) && (info.flags & GRE_FIELD_CREATE_ONE_ROW);
}

// Slots in the list block; the last slot always stays 0.
uint32_t SlotCount(const uint32_t* list) { return list ? ToolsMemSize(list) / sizeof(uint32_t) : 0; }

// Maps a kind to its counter, and to null for a kind without one, including the 0 that ObjectKind
// gives for an unknown object; callers must test the pointer. Background texts have no case here
// because selTexts is counted on top of selFields, not instead of it.
int32_t* CountOf(DesignerInstance* inst, uint16_t kind) {
    switch (kind) {
    case GRE_KIND_BLOCK: return &inst->selBlocks;
    case GRE_KIND_BOX: return &inst->selBoxes;
    case GRE_KIND_PICTURE: return &inst->selPictures;
    case GRE_KIND_GRAPH: return &inst->selGraphs;
    case GRE_KIND_FIELD: return &inst->selFields;
    case GRE_KIND_LINE: return &inst->selLines;
    default: return nullptr;
    }
}

// Copies the list in slot order without its empty slots, so a caller may add or remove objects
// while it walks the result. Slot order need not be picking order: with slots A, 0, C, 0, a new D
// fills the gap and the copy reads A, D, C.
std::vector<uint32_t> Listed(const DesignerInstance* inst) {
    std::vector<uint32_t> out;
    const uint32_t n = SlotCount(inst->selection);
    for (uint32_t i = 0; i < n; ++i)
        if (inst->selection[i]) out.push_back(inst->selection[i]);
    return out;
}

// A full list doubles its byte size and zeroes its new half itself.
bool AddToSelection(DesignerInstance* inst, uint32_t object, uint16_t kind, bool count) {
    // The first block has two slots: one to use and the closing 0. Nothing is cleared here, so the
    // search below counts on the allocation arriving zeroed.
    if (!inst->selection) {
        inst->selection = static_cast<uint32_t*>(ToolsMemAlloc(2 * sizeof(uint32_t)));
        if (!inst->selection) return false;
    }
    // The first pass looks for a gap and, if there is none, grows the list; the second pass then
    // finds one. With A, 0 full at two slots, the list becomes A, 0, 0, 0 and the second pass puts
    // the object into slot 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t n = SlotCount(inst->selection);
        // Written as i + 1 < n because n is unsigned: n - 1 would wrap to a huge bound for a list
        // of no slots.
        for (uint32_t i = 0; i + 1 < n; ++i) {
            if (inst->selection[i] == 0) {
                // Duplicates are not looked for here. ShiftSelect and SelectWithoutRefresh ask
                // IsObjectSelected before they add.
                inst->selection[i] = object;
                // Without count the object is listed but the counters stay as they are;
                // SetPlacement uses this for a line or a block.
                if (count) {
                    if (int32_t* c = CountOf(inst, kind)) ++*c;
                    if (kind == GRE_KIND_FIELD && IsBackgroundText(inst, object)) ++inst->selTexts;
                }
                return true;
            }
        }
        // The result goes into a local first, so a failed growth does not overwrite
        // inst->selection with null and the objects listed so far stay reachable.
        auto* grown = static_cast<uint32_t*>(ToolsMemRealloc(inst->selection, 2 * n * sizeof(uint32_t)));
        if (!grown) return false;
        memset(grown + n, 0, n * sizeof(uint32_t));
        inst->selection = grown;
    }
    return false;
}

void Recount(DesignerInstance* inst);

// The first slot holding the object becomes 0 (slots are never compacted). The engine
// may have deleted the object already, so the counts are made again from the objects
// still listed, which the engine still knows.
bool RemoveFromSelection(DesignerInstance* inst, uint32_t object) {
    const uint32_t n = SlotCount(inst->selection);
    for (uint32_t i = 0; i < n; ++i) {
        if (inst->selection[i] != object) continue;
        inst->selection[i] = 0;
        Recount(inst);
        return true;
    }
    return false;
}

// Rebuilds the counters by asking the engine for the kind of each listed object; one it doesn't
// know adds to none. Objects that were listed without counting are counted here too, so the result
// can differ from what AddToSelection kept.
void Recount(DesignerInstance* inst) {
    inst->selBlocks = inst->selBoxes = inst->selPictures = inst->selGraphs = inst->selFields = inst->selLines = 0;
    inst->selTexts = 0;
    for (uint32_t o : Listed(inst)) {
        const uint16_t kind = ObjectKind(inst, o);
        if (int32_t* c = CountOf(inst, kind)) ++*c;
        if (kind == GRE_KIND_FIELD && IsBackgroundText(inst, o)) ++inst->selTexts;
    }
}

// Marks an object in its window: a block in its caption, a line by repainting its
// block (item windows of fields and the rest come with their own windows).
void Mark(DesignerInstance* inst, uint32_t object, bool selected) {
    // An object the engine no longer knows has kind 0 and passes through the branches below
    // without effect. Marking never changes the list or the counters.
    const uint16_t kind = ObjectKind(inst, object);
    if (kind == GRE_KIND_BLOCK) {
        int row = 0, slot = 0;
        if (FindBlockEntry(inst, object, &row, &slot) && inst->blocks[row][slot].caption)
            SendMessageA(inst->blocks[row][slot].caption, CAP_SET_SELECTED, selected, 0);
    } else if (kind == GRE_KIND_FIELD) {
        MarkFieldWindow(inst, object, selected);
    } else if (kind == GRE_KIND_BOX || kind == GRE_KIND_PICTURE || kind == GRE_KIND_GRAPH) {
        MarkObjectWindow(inst, object, selected);
    } else if (kind == GRE_KIND_LINE) {
        // The selected argument plays no part for a line, since the block draws it from the list.
        // The list must therefore be up to date before this call, as RDW_UPDATENOW repaints the
        // block before returning.
        GreLineInfo li = {};
        int row = 0, slot = 0;
        if (SendItemMessage(inst, WM_GRE_LINE_GET_INFO, object, &li) && FindBlockEntry(inst, li.block, &row, &slot) &&
            inst->blocks[row][slot].block)
            RedrawWindow(inst->blocks[row][slot].block, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}


// Toggles one object: a selected one is taken out, another is added if the kinds may mix. Callers
// that only want to add must first check that the object isn't selected, or they would drop it.
void ShiftSelect(DesignerInstance* inst, uint32_t object, uint16_t kind) {
    if (IsObjectSelected(inst, object)) {
        RemoveFromSelection(inst, object);
        Mark(inst, object, false);
        return;
    }
    // Whether blocks are selected comes from the counter, whether anything is from the list
    // itself. With a block selected and a field offered, the test below compares false with true
    // and refuses; with an empty selection either kind may start it.
    const bool blocks = inst->selBlocks > 0;
    const bool any = SelectionCount(inst) > 0;
    // Blocks join only blocks; other objects only a selection without blocks.
    if (any && (kind == GRE_KIND_BLOCK) != blocks) return;
    if (AddToSelection(inst, object, kind, true)) Mark(inst, object, true);
}

// Follows the line's chain of fields from firstField through next. It adds through ShiftSelect, so
// while blocks are selected the fields are refused.
void AddLineFields(DesignerInstance* inst, uint32_t line) {
    GreLineInfo li = {};
    if (!SendItemMessage(inst, WM_GRE_LINE_GET_INFO, line, &li)) return;
    for (uint32_t field = li.firstField; field;) {
        GreFieldInfo fi = {};
        // Without the field's record there is no next to follow, so the walk ends and keeps what
        // it has added.
        if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi)) break;
        if (!IsObjectSelected(inst, field)) ShiftSelect(inst, field, GRE_KIND_FIELD);
        field = fi.next;
    }
}

// The block and left of a box, picture or graph, from the engine's information of its kind.
bool ItemPlace(const DesignerInstance* inst, uint32_t object, uint16_t kind, uint32_t* block, int32_t* left) {
    // Graphs answer a different message with a record of their own, so they can't share the query
    // used for boxes and pictures.
    if (kind == GRE_KIND_GRAPH) {
        GreGraphInfoOut info = {};
        if (!SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, object, &info)) return false;
        *block = info.block;
        *left = info.left;
        return true;
    }
    // For other kinds, and after a failed query, the outputs are left untouched; SelectionDetails
    // relies on this to keep its zeros.
    if (kind != GRE_KIND_BOX && kind != GRE_KIND_PICTURE) return false;
    GreItemInfo info = {};
    if (!SendItemMessage(inst, kind == GRE_KIND_BOX ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, object, &info))
        return false;
    *block = info.block;
    *left = info.left;
    return true;
}

// The user value is the address of the vector in BlockItems, which stays alive because the
// enumeration finishes before SendEngine returns.
BOOL CALLBACK CollectItem(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    reinterpret_cast<std::vector<std::pair<uint32_t, uint16_t>>*>(user)->emplace_back(object,
                                                                                      static_cast<uint16_t>(kind));
    return TRUE;
}

// The boxes, pictures and graphs of one block, in the engine's order.
std::vector<std::pair<uint32_t, uint16_t>> BlockItems(const DesignerInstance* inst, uint32_t block) {
    // The request names kinds but no block, so the enumeration gathers candidates into all first
    // and each one's block is then looked up. An item whose place can't be read is left out.
    std::vector<std::pair<uint32_t, uint16_t>> all, out;
    GreEnumObjectsRequest request = {};
    request.kindMask = GRE_KIND_BOX | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
    request.callback = CollectItem;
    request.user = reinterpret_cast<uintptr_t>(&all);
    SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    for (const auto& item : all) {
        uint32_t in = 0;
        int32_t left = 0;
        if (ItemPlace(inst, item.first, item.second, &in, &left) && in == block) out.push_back(item);
    }
    return out;
}

// One selected object with its place in the report, as read from the engine at the time of the
// call. Values that don't apply to the kind, or couldn't be read, stay 0 or false.
struct Detail {
    uint32_t object;
    uint16_t kind;
    // A field's line, or the object itself for a line; 0 for blocks, boxes, pictures and graphs.
    uint32_t line;
    int32_t linePosition;
    uint32_t block;
    // The block's place in stacking order: a greater rank lies lower.
    int rank;
    // The field's left is one of the automatic values, so its position comes from its link and not
    // from a number of its own.
    bool follows;
    // For a field the laid-out position, which is a real coordinate even when the field follows
    // another. Lines and blocks keep 0.
    int32_t left;
};

int Levels(const DesignerInstance* inst) {
    GrePageInfo info = {};
    SendItemMessage(inst, WM_GRE_REPORT_GET_PAGE_INFO, inst->report, &info);
    return static_cast<int>(info.groupCount);
}

// Resolves each object upwards in steps that depend on each other: a field gives its line, the
// line its top and block, and the block its row and slot, from which the rank follows. The result
// is a copy, so it remains usable after the selection is cleared or its objects are deleted.
std::vector<Detail> SelectionDetails(const DesignerInstance* inst) {
    std::vector<Detail> out;
    const int levels = Levels(inst);
    for (uint32_t object : Listed(inst)) {
        Detail d = {object, ObjectKind(inst, object), 0, 0, 0, 0, false, 0};
        if (d.kind == GRE_KIND_FIELD) {
            GreFieldInfo fi = {};
            SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, object, &fi);
            d.line = fi.line;
            d.follows = fi.left == GRE_AUTOMATIC || fi.left == GRE_AUTOMATIC_2;
            d.left = fi.laidLeft;
        } else if (d.kind == GRE_KIND_LINE) {
            d.line = object;
        } else if (d.kind == GRE_KIND_BLOCK) {
            d.block = object;
        } else {
            ItemPlace(inst, object, d.kind, &d.block, &d.left);
        }
        if (d.line) {
            GreLineInfo li = {};
            SendItemMessage(inst, WM_GRE_LINE_GET_INFO, d.line, &li);
            d.linePosition = li.top;
            d.block = li.block;
        }
        int row = 0, slot = 0;
        if (FindBlockEntry(inst, d.block, &row, &slot)) d.rank = BlockRank(row, slot, levels);
        out.push_back(d);
    }
    return out;
}

// The block lowest in stacking order that holds a selected object; 0 for none.
uint32_t LowestBlockOf(const std::vector<Detail>& details) {
    // Starting at -1 lets a block of rank 0 win. Ranks 2, 5 and 3 give the block of rank 5, and
    // among equals the first one stays.
    int rank = -1;
    uint32_t block = 0;
    for (const Detail& d : details) {
        if (d.block && d.rank > rank) {
            rank = d.rank;
            block = d.block;
        }
    }
    return block;
}

// The empty case is tested separately because all_of is true for an empty range.
bool OnlyFields(const std::vector<Detail>& details) {
    return !details.empty() &&
           std::all_of(details.begin(), details.end(), [](const Detail& d) { return d.kind == GRE_KIND_FIELD; });
}

std::vector<uint32_t> SelectedFields(const DesignerInstance* inst) {
    std::vector<uint32_t> out;
    for (uint32_t object : Listed(inst))
        if (ObjectKind(inst, object) == GRE_KIND_FIELD) out.push_back(object);
    return out;
}

// Lists and counts the object without the mixing rule, the duplicate check or a mark. SelectAll
// clears the selection before the enumeration and marks the objects after it.
BOOL CALLBACK AddVisited(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    AddToSelection(reinterpret_cast<DesignerInstance*>(user), object, static_cast<uint16_t>(kind), true);
    return TRUE;
}

}  // namespace

// Returns 0 when the engine doesn't answer for the object, which callers treat as no kind at all.
uint16_t ObjectKind(const DesignerInstance* inst, uint32_t object) {
    GreObjectKindInfo info = {};
    return SendItemMessage(inst, WM_GRE_GET_OBJECT_KIND, object, &info) ? info.kind : 0;
}

// The kinds are single bits, so several can be joined in kindMask; an object of unknown kind has
// no bit and never matches.
std::vector<uint32_t> SelectedOfKind(const DesignerInstance* inst, uint16_t kindMask) {
    std::vector<uint32_t> out;
    for (uint32_t object : Listed(inst))
        if (ObjectKind(inst, object) & kindMask) out.push_back(object);
    return out;
}

// Counts the list and not the kind counters, so objects listed without counting are included.
int SelectionCount(const DesignerInstance* inst) { return static_cast<int>(Listed(inst).size()); }

// Object 0 is refused first because empty slots hold 0 and would match it.
bool IsObjectSelected(const DesignerInstance* inst, uint32_t object) {
    if (!object) return false;
    const uint32_t n = SlotCount(inst->selection);
    for (uint32_t i = 0; i < n; ++i)
        if (inst->selection[i] == object) return true;
    return false;
}

// Drops the list and the counters together but touches neither marks nor ribbon; ClearSelection is
// the form that does both.
void FreeSelection(DesignerInstance* inst) {
    if (inst->selection) ToolsMemFree(inst->selection);
    inst->selection = nullptr;
    inst->selBlocks = inst->selBoxes = inst->selPictures = inst->selGraphs = 0;
    inst->selFields = inst->selTexts = inst->selLines = 0;
}

void ClearSelection(DesignerInstance* inst) {
    // A line is drawn selected while it is listed: the marks go once the list is gone.
    const std::vector<uint32_t> unlisted = Listed(inst);
    FreeSelection(inst);
    for (uint32_t object : unlisted) Mark(inst, object, false);
    RefreshRibbon(inst);
}

namespace {

// Applies the rules of a press. Object 0 clears the selection, while an object of unknown kind
// leaves it alone. Control on a line picks the line's fields instead of the line; on other kinds
// Control changes nothing. Shift toggles.
int SelectWithoutRefresh(DesignerInstance* inst, uint32_t object, WPARAM keys) {
    if (!object) {
        ClearSelection(inst);
        return 1;
    }
    const uint16_t kind = ObjectKind(inst, object);
    if (!kind) return 1;
    if ((keys & MK_CONTROL) && kind == GRE_KIND_LINE) {
        // With Shift as well, the fields join what is selected. Without it the selection is
        // emptied first, which also removes blocks that would make ShiftSelect refuse the fields.
        if (!(keys & MK_SHIFT)) ClearSelection(inst);
        AddLineFields(inst, object);
        return 1;
    }
    if (keys & MK_SHIFT) {
        ShiftSelect(inst, object, kind);
    } else if (!IsObjectSelected(inst, object)) {
        // A press on an object already selected keeps a multiple selection for a move.
        ClearSelection(inst);
        if (AddToSelection(inst, object, kind, true)) Mark(inst, object, true);
    }
    return 1;
}

}  // namespace

// Refreshes the ribbon once more after the rules have run, because the paths that add or toggle an
// object don't do so themselves.
int SelectDesignObject(DesignerInstance* inst, uint32_t object, WPARAM keys) {
    const int result = SelectWithoutRefresh(inst, object, keys);
    RefreshRibbon(inst);
    return result;
}

// Changes the list and counters only: the object's mark and the ribbon are left as they are.
void DeselectObject(DesignerInstance* inst, uint32_t object) { RemoveFromSelection(inst, object); }

// Neither marks the object nor refreshes the ribbon, and does not check whether it is already
// listed.
void SelectObjectQuietly(DesignerInstance* inst, uint32_t object, uint16_t kind) {
    AddToSelection(inst, object, kind, true);
}

// Selects the lines, their fields and then the items inside the block, not the block itself. When
// extending a selection that holds blocks, ShiftSelect refuses these objects and the selection
// stays as it was.
int SelectBlockContents(DesignerInstance* inst, uint32_t block, bool extend) {
    if (!extend) ClearSelection(inst);
    GreBlockInfo info = {};
    if (!SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, block, &info)) return 1;
    for (uint32_t line = info.firstLine; line;) {
        GreLineInfo li = {};
        if (!SendItemMessage(inst, WM_GRE_LINE_GET_INFO, line, &li)) break;
        // Objects already selected are skipped because ShiftSelect would take them out.
        if (!IsObjectSelected(inst, line)) ShiftSelect(inst, line, GRE_KIND_LINE);
        AddLineFields(inst, line);
        line = li.next;
    }
    for (const auto& [item, kind] : BlockItems(inst, block))
        if (!IsObjectSelected(inst, item)) ShiftSelect(inst, item, kind);
    RefreshRibbon(inst);
    return 1;
}

uint32_t LowestSelectedBlock(const DesignerInstance* inst) { return LowestBlockOf(SelectionDetails(inst)); }

// Looks for each selected field's window under the block windows on display. The search does not
// stop at the first hit, so a field with a window in more than one block gets the message in each.
void SendToSelectedFields(const DesignerInstance* inst, UINT message, WPARAM wParam, LPARAM lParam) {
    for (uint32_t field : SelectedFields(inst))
        for (const auto& row : inst->blocks)
            for (const DsnBlockEntry& e : row)
                if (HWND window = e.block ? FindItemWindow(e.block, field) : nullptr; window && IsFieldItemWindow(window))
                    SendMessageA(window, message, wParam, lParam);
}

void SelectAll(DesignerInstance* inst) {
    ClearSelection(inst);
    struct Context {
        DesignerInstance* inst;
    } context = {inst};
    GreEnumObjectsRequest request = {};
    // Blocks are absent from the mask since they may not share a selection with other objects.
    request.kindMask = GRE_KIND_BOX | GRE_KIND_LINE | GRE_KIND_FIELD | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
    request.callback = AddVisited;
    request.user = reinterpret_cast<uintptr_t>(context.inst);
    SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    for (uint32_t object : Listed(inst)) Mark(inst, object, true);
    RefreshRibbon(inst);
}

// With one column the answer is no without a look at the selection. Otherwise one object in a row
// other than the report's or the page's is enough for yes.
bool SelectionOutsideHeaders(const DesignerInstance* inst) {
    if (inst->columns <= 1) return false;
    for (const Detail& d : SelectionDetails(inst)) {
        int row = 0, slot = 0;
        if (FindBlockEntry(inst, d.block, &row, &slot) && row != GRE_GROUP_REPORT && row != GRE_GROUP_PAGE)
            return true;
    }
    return false;
}

// For fields, one or more gives 1; for other kinds exactly one is needed, and several are reported
// through more. Three selected boxes return 0 with more set to 1, three fields return 1 with more
// left at 0. The pointer may be null.
int OneSelectedOfKind(const DesignerInstance* inst, uint16_t kind, int* more) {
    if (more) *more = 0;
    if (!inst->report || inst->previewing) return 0;
    int count = 0;
    for (uint32_t object : Listed(inst))
        if (ObjectKind(inst, object) == kind) ++count;
    if (kind == GRE_KIND_FIELD) return count >= 1;
    if (count > 1 && more) *more = 1;
    return count == 1;
}

// First means first in slot order, which need not be the leftmost or topmost object.
uint32_t FirstSelectedOfKind(const DesignerInstance* inst, uint16_t kind) {
    for (uint32_t object : Listed(inst))
        if (ObjectKind(inst, object) == kind) return object;
    return 0;
}

bool FieldsOnDistinctLines(const DesignerInstance* inst) {
    const auto details = SelectionDetails(inst);
    if (!OnlyFields(details) || details.size() < 2) return false;
    for (size_t i = 0; i < details.size(); ++i)
        for (size_t j = i + 1; j < details.size(); ++j)
            if (details[i].line == details[j].line) return false;
    return true;
}

bool FieldsShareLines(const DesignerInstance* inst) {
    const auto details = SelectionDetails(inst);
    if (!OnlyFields(details)) return false;
    for (size_t i = 0; i < details.size(); ++i) {
        bool shares = false;
        for (size_t j = 0; j < details.size(); ++j)
            if (i != j && details[i].line == details[j].line) shares = true;
        if (!shares) return false;
    }
    return true;
}

bool AnyLinkedFieldSelected(const DesignerInstance* inst) {
    const auto details = SelectionDetails(inst);
    for (const Detail& d : details) {
        if (d.kind != GRE_KIND_FIELD) return false;
        if (d.follows) return true;
    }
    return false;
}

// Only fields move; the first selected field is the reference.
void AlignSelectedFields(DesignerInstance* inst, int mode) {
    const auto fields = SelectedFields(inst);
    if (fields.size() < 2) return;
    GreFieldInfo ref = {};
    SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, fields[0], &ref);
    // Laid-out edges are used, so a linked reference works too. A reference from 1000 to 3000 has
    // its centre at 2000.
    const int32_t centre = ref.laidLeft + (ref.laidRight - ref.laidLeft) / 2;
    bool moved = false;
    for (uint32_t field : fields) {
        GreFieldInfo fi = {};
        if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi)) continue;
        int32_t left = fi.laidLeft;
        switch (mode) {
        case 0: left = ref.laidLeft; break;
        // The bracket is the negative width, so half of it moves left from the centre: a field
        // from 400 to 1000 goes to 2000 - 300 = 1700. Both halvings round towards zero, so a
        // reference of odd width keeps its own place.
        case 1: left = centre + (fi.laidLeft - fi.laidRight) / 2; break;
        // Lines up the right edges: with the reference ending at 3000, a field 600 wide starts at
        // 2400.
        default: left = ref.laidRight - (fi.laidRight - fi.laidLeft); break;
        }
        // A field already in place gets no message, so it keeps its stored left, and the ribbon is
        // refreshed only if something moved.
        if (left != fi.laidLeft) {
            SendEngine(inst, WM_GRE_OBJECT_SET_LEFT, static_cast<WPARAM>(left), field);
            moved = true;
        }
    }
    if (moved) RefreshRibbon(inst);
}

void AlignSelectionToGrid(DesignerInstance* inst) {
    // The grid is switched on for the SnapToGrid calls below and its former state is put back
    // after the loop. A missing step gets a default by unit, and that step stays set.
    const uint32_t savedOn = inst->gridOn;
    inst->gridOn = 1;
    if (inst->gridStep <= 0) inst->gridStep = inst->units ? 1 : 625;
    bool moved = false;
    for (const Detail& d : SelectionDetails(inst)) {
        const bool item = d.kind == GRE_KIND_BOX || d.kind == GRE_KIND_PICTURE || d.kind == GRE_KIND_GRAPH;
        // Linked fields are passed over, since a left of their own would replace the automatic
        // one. Lines and blocks have no left to snap.
        if (!(d.kind == GRE_KIND_FIELD && !d.follows) && !item) continue;
        const int32_t snapped = SnapToGrid(inst, d.left);
        if (snapped == d.left) continue;
        SendEngine(inst, WM_GRE_OBJECT_SET_LEFT, static_cast<WPARAM>(snapped), d.object);
        moved = true;
    }
    inst->gridOn = savedOn;
    if (moved) RefreshRibbon(inst);
}

// Each line's selected fields are chained left to right.
void LinkSelectedFields(DesignerInstance* inst) {
    struct Entry {
        uint32_t field, line;
        int32_t left;
    };
    // Positions are read for all the fields before the first link is made, so the order within a
    // line comes from the layout as it stood at the start.
    std::vector<Entry> rest;
    for (uint32_t field : SelectedFields(inst)) {
        GreFieldInfo fi = {};
        SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi);
        rest.push_back({field, fi.line, fi.laidLeft});
    }
    // Each outer pass handles the line of the first remaining field and removes at least that
    // field, so the loop ends. Within a line, lefts 300, 100 and 200 are taken as 100, 200, 300,
    // giving the links 100 to 200 and 200 to 300.
    while (!rest.empty()) {
        const uint32_t line = rest.front().line;
        uint32_t previous = 0;
        for (;;) {
            auto pick = rest.end();
            // With equal lefts the later entry is taken first, because the comparison accepts
            // equality.
            for (auto it = rest.begin(); it != rest.end(); ++it)
                if (it->line == line && (pick == rest.end() || it->left <= pick->left)) pick = it;
            if (pick == rest.end()) break;
            const uint32_t field = pick->field;
            rest.erase(pick);
            // The leftmost field has no predecessor, so a line with a single selected field sends
            // no link.
            if (previous) {
                GreObjectBlock block = {};
                block.object = previous;
                block.value = field;
                SendEngine(inst, WM_GRE_FIELD_LINK, 0, reinterpret_cast<LPARAM>(&block));
            }
            previous = field;
        }
    }
}

// Replaces an automatic left by the position the field was laid out at, so it gets a number of its
// own without moving. Fields that already have one are skipped.
void UnlinkSelectedFields(DesignerInstance* inst) {
    for (uint32_t field : SelectedFields(inst)) {
        GreFieldInfo fi = {};
        if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi)) continue;
        if (fi.left == GRE_AUTOMATIC || fi.left == GRE_AUTOMATIC_2)
            SendEngine(inst, WM_GRE_OBJECT_SET_LEFT, static_cast<WPARAM>(fi.laidLeft), field);
    }
}

// The new line goes under the lowest selected line or field, or at the head of the
// lowest selected block.
void InsertLineAtSelection(DesignerInstance* inst) {
    const auto details = SelectionDetails(inst);
    const uint32_t block = LowestBlockOf(details);
    uint32_t anchor = 0;
    // Starts below 0 so that a line at top 0 can be the anchor. If the block holds no selected
    // line or field, the anchor stays 0.
    int32_t position = -1;
    for (const Detail& d : details) {
        if (d.block == block && d.line && d.linePosition > position) {
            position = d.linePosition;
            anchor = d.line;
        }
    }
    if (!block) return;
    ClearSelection(inst);
    // The flag is up just while the engine handles the create message, and the old selection is
    // cleared before it; the block and anchor were worked out earlier from the copied details.
    inst->selectNew = 1;
    GreLineCreateRecord record = {};
    record.block = block;
    record.after = anchor;
    SendEngine(inst, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&record));
    inst->selectNew = 0;
    RefreshRibbon(inst);
}

// Clear: items first, then the lines block by block in display order.
void DeleteSelection(DesignerInstance* inst) {
    // The loops run over this copy, so objects leaving the selection as they are deleted don't
    // disturb them. Blocks match neither loop: they are not deleted, and the final ClearSelection
    // merely deselects them.
    const auto details = SelectionDetails(inst);
    SetUpdateHold(inst, true);
    for (const Detail& d : details)
        if (d.kind == GRE_KIND_BOX || d.kind == GRE_KIND_FIELD || d.kind == GRE_KIND_PICTURE || d.kind == GRE_KIND_GRAPH)
            SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, d.object);
    SetUpdateHold(inst, false);
    for (const DsnStackPlace& p : kStackOrder) {
        const uint32_t block = inst->blocks[p.row][p.slot].handle;
        if (!block) continue;
        bool deleted = false;
        for (const Detail& d : details)
            if (d.kind == GRE_KIND_LINE && d.block == block) {
                SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, d.object);
                deleted = true;
            }
        // The block lost height: its boxes, pictures and graphs are fitted into it again.
        if (deleted) {
            SendEngine(inst, WM_GRE_BLOCK_FIT_BOXES, 1, block);
            SendEngine(inst, WM_GRE_BLOCK_FIT_PICTURES, 0, block);
            SendEngine(inst, WM_GRE_BLOCK_FIT_GRAPHS, 0, block);
        }
    }
    ClearSelection(inst);
}

// A nonzero object sets the selection aside and makes that object the whole selection; 0 brings
// the old one back. Marks and ribbon are not touched either way.
void SetPlacement(DesignerInstance* inst, uint32_t object) {
    if (object) {
        // A second start without an end is ignored, as it would replace the saved selection with
        // the temporary one.
        if (inst->placement.saved) return;
        inst->placement.selection = inst->selection;
        // The order must match the indices read back at the end of this function.
        const int32_t counts[7] = {inst->selBlocks, inst->selBoxes, inst->selPictures, inst->selGraphs,
                                   inst->selFields, inst->selTexts, inst->selLines};
        memcpy(inst->placement.counts, counts, sizeof counts);
        inst->placement.saved = true;
        // The saved record now owns the list, so the pointer is cleared before FreeSelection,
        // which then resets the counters without freeing that list.
        inst->selection = nullptr;
        FreeSelection(inst);
        const uint16_t kind = ObjectKind(inst, object);
        AddToSelection(inst, object, kind, kind == GRE_KIND_BOX || kind == GRE_KIND_FIELD ||
                                               kind == GRE_KIND_PICTURE || kind == GRE_KIND_GRAPH);
        return;
    }
    if (!inst->placement.saved) return;
    // Frees the temporary list before the saved one takes its place; resetting the record at the
    // end gives up its pointer and allows the next start.
    FreeSelection(inst);
    inst->selection = inst->placement.selection;
    inst->selBlocks = inst->placement.counts[0];
    inst->selBoxes = inst->placement.counts[1];
    inst->selPictures = inst->placement.counts[2];
    inst->selGraphs = inst->placement.counts[3];
    inst->selFields = inst->placement.counts[4];
    inst->selTexts = inst->placement.counts[5];
    inst->selLines = inst->placement.counts[6];
    inst->placement = {};
}

// Print and export; a run is prepared outside the preview and closed again after.
int PrintCommand(DesignerInstance* inst, UINT command) {
    if (!inst->report || !inst->printerIC) return 0;
    // Must live through the switch, since the printing messages are sent while the run is open and
    // its end comes when this object goes out of scope.
    OutputRun run(inst);
    if (!run.ok()) return 0;
    LRESULT result = 0;
    switch (command) {
    case DSNCMD_PRINT: {
        GrePrintDialogResult choice = {};
        // The design window can disappear while the dialog is open, so the choice is used only if
        // the window still exists. Cancelling leaves the result at 0.
        const LoopHold<DesignerInstance> loop(inst);
        if (SendEngine(inst, WM_GRE_PRINT_DIALOG, reinterpret_cast<WPARAM>(inst->design),
                       reinterpret_cast<LPARAM>(&choice)) &&
            !loop.WindowGone()) {
            DsnPrintOptions w = {{static_cast<uint32_t>(choice.allPages), static_cast<uint32_t>(choice.firstPage),
                                  static_cast<uint32_t>(choice.lastPage), 0, static_cast<uint32_t>(choice.copies),
                                  static_cast<uint32_t>(choice.printToFile)}};
            result = SendMessageA(inst->design, WM_DSN_PRINT, choice.collate ? GRE_PRINT_COLLATE : 0,
                                  reinterpret_cast<LPARAM>(&w));
        }
        break;
    }
    case DSNCMD_PRINTDIRECT: {
        // The same six values as above without a dialog: all pages, no page range, one copy and no
        // printing to a file.
        DsnPrintOptions w = {{1, 0, 0, 0, 1, 0}};
        result = SendMessageA(inst->design, WM_DSN_PRINT, 0, reinterpret_cast<LPARAM>(&w));
        break;
    }
    default: break;
    }
    return static_cast<int>(result);
}
