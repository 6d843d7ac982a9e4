// The lookup of a crosstab's categories and cells while the rows arrive, and the
// ordering of lists and chains that readers of the run state see.
#include "grergxtblookup.h"

#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The order of one level's values: the level's comparison, reversed for a descending
// level. An unsorted level keeps this ascending order for finding only.
struct ValueOrder {
    int16_t type;
    bool descending;
    bool operator()(const unsigned char* a, const unsigned char* b) const {
        const int c = GreCrosstabCompareValues(type, a, b);
        return descending ? c > 0 : c < 0;
    }
};

struct Group;

// One value at a level: the group of the categories that share it and the values
// before it, or at an axis's last level the category itself.
struct Member {
    std::unique_ptr<Group> group;
    GreCrosstabCategory* category = nullptr;
};

// The categories that agree on the levels above one level, by their value at it. The
// keys point into the values of the category that brought each value first, which
// lives as long as the lookup.
struct Group {
    explicit Group(ValueOrder order, bool byArrival) : members(order), byArrival(byArrival) {}
    std::map<const unsigned char*, Member, ValueOrder> members;
    bool byArrival;                // an unsorted level: its members in order of arrival
    std::vector<Member*> arrival;  // filled at such a level only
};

struct CellKey {
    const GreCrosstabCategory* column;
    const GreCrosstabCategory* row;
    bool operator==(const CellKey&) const = default;
};

struct CellHash {
    size_t operator()(const CellKey& key) const {
        // Blocks of the allocator: the low bits carry little, the product mixes them.
        const uint64_t a = reinterpret_cast<uintptr_t>(key.column);
        const uint64_t b = reinterpret_cast<uintptr_t>(key.row);
        const uint64_t h = (a * 0x9E3779B97F4A7C15ull) ^ (b * 0xC2B2AE3D27D4EB4Full);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

Group* makeGroup(const GreCrosstabAxis& axis, const uint16_t* options, uint32_t level) {
    const uint16_t option = options[level];
    const bool unsorted = (option & GRE_XTAB_LEVEL_UNSORTED) != 0;
    return new Group(ValueOrder{axis.types[level], !unsorted && (option & GRE_XTAB_LEVEL_DESCENDING) != 0}, unsorted);
}

}  // namespace

struct GreCrosstabLookup {
    std::unique_ptr<Group> columns;  // made with the first category of the axis
    std::unique_ptr<Group> rows;
    std::unordered_map<CellKey, GreCrosstabCell*, CellHash> cells;
    bool moved = false;  // categories or cells arrived since the lists were put in order
};

GreCrosstabLookup* GreCrosstabLookupCreate() { return new (std::nothrow) GreCrosstabLookup; }

void GreCrosstabLookupDestroy(GreCrosstabLookup* lookup) { delete lookup; }

GreCrosstabCategory* GreCrosstabLookupFind(const GreCrosstabLookup* lookup, bool rows,
                                           const unsigned char (*values)[GRE_XTAB_SLOT], const GreCrosstabAxis& axis) {
    const Group* group = (rows ? lookup->rows : lookup->columns).get();
    for (uint32_t k = 0; group && k < axis.levels; ++k) {
        const auto at = group->members.find(values[k]);
        if (at == group->members.end()) return nullptr;
        if (k + 1 == axis.levels) return at->second.category;
        group = at->second.group.get();
    }
    return nullptr;
}

bool GreCrosstabLookupAdd(GreCrosstabLookup* lookup, bool rows, GreCrosstabCategory* category,
                          const GreCrosstabAxis& axis, const uint16_t* options) {
    if (axis.levels == 0) return true;
    try {
        std::unique_ptr<Group>& root = rows ? lookup->rows : lookup->columns;
        if (!root) root.reset(makeGroup(axis, options, 0));
        // Down the levels whose values are there already.
        Group* group = root.get();
        uint32_t k = 0;
        for (; k + 1 < axis.levels; ++k) {
            const auto at = group->members.find(category->values[k]);
            if (at == group->members.end()) break;
            group = at->second.group.get();
        }
        // The levels below are new: their groups are made apart and joined in one step,
        // so that running out of memory leaves nothing half made.
        Member fresh;
        fresh.category = k + 1 == axis.levels ? category : nullptr;
        if (!fresh.category) {
            std::unique_ptr<Group> top(makeGroup(axis, options, k + 1));
            Group* below = top.get();
            for (uint32_t level = k + 1; level + 1 < axis.levels; ++level) {
                Member inner;
                inner.group.reset(makeGroup(axis, options, level + 1));
                Group* next = inner.group.get();
                Member& placed = below->members.emplace(category->values[level], std::move(inner)).first->second;
                if (below->byArrival) below->arrival.push_back(&placed);
                below = next;
            }
            Member& last = below->members.emplace(category->values[axis.levels - 1], Member{}).first->second;
            last.category = category;
            if (below->byArrival) below->arrival.push_back(&last);
            fresh.group = std::move(top);
        }
        if (group->byArrival) group->arrival.reserve(group->arrival.size() + 1);
        Member& joined = group->members.emplace(category->values[k], std::move(fresh)).first->second;
        if (group->byArrival) group->arrival.push_back(&joined);
    } catch (const std::bad_alloc&) {
        return false;
    }
    lookup->moved = true;
    return true;
}

GreCrosstabCell* GreCrosstabLookupCell(const GreCrosstabLookup* lookup, const GreCrosstabCategory* column,
                                       const GreCrosstabCategory* row) {
    const auto at = lookup->cells.find(CellKey{column, row});
    return at == lookup->cells.end() ? nullptr : at->second;
}

bool GreCrosstabLookupAddCell(GreCrosstabLookup* lookup, GreCrosstabCell* cell) {
    try {
        lookup->cells.emplace(CellKey{cell->column, cell->row}, cell);
    } catch (const std::bad_alloc&) {
        return false;
    }
    lookup->moved = true;
    return true;
}

// Ordering ------------------------------------------------------------------------------

namespace {

// The group's categories in list order, each put at the head of *reversed.
void collect(const Group& group, GreCrosstabCategory** reversed) {
    const auto take = [reversed](const Member& member) {
        if (member.group) {
            collect(*member.group, reversed);
        } else if (member.category) {
            member.category->next = *reversed;
            *reversed = member.category;
        }
    };
    if (group.byArrival)
        for (const Member* member : group.arrival) take(*member);
    else
        for (const auto& entry : group.members) take(entry.second);
}

// The axis's categories last first; an axis without levels has its one category.
GreCrosstabCategory* reversedList(const Group* root, GreCrosstabCategory* first) {
    if (!root) return first;
    GreCrosstabCategory* reversed = nullptr;
    collect(*root, &reversed);
    return reversed;
}

// Turns the list round and numbers it from its new head.
GreCrosstabCategory* turnAndNumber(GreCrosstabCategory* reversed) {
    GreCrosstabCategory* first = nullptr;
    while (reversed) {
        GreCrosstabCategory* next = reversed->next;
        reversed->next = first;
        first = reversed;
        reversed = next;
    }
    uint32_t index = 0;
    for (GreCrosstabCategory* at = first; at; at = at->next) at->index = index++;
    return first;
}

}  // namespace

void GreCrosstabSettle(GreCrosstabRun* run) {
    GreCrosstabLookup* lookup = run ? run->lookup : nullptr;
    if (!lookup || !lookup->moved) return;
    GreCrosstabCategory* columns = reversedList(lookup->columns.get(), run->firstColumn);
    GreCrosstabCategory* rows = reversedList(lookup->rows.get(), run->firstRow);
    // Each row's chain by column: the columns from the last, each cell put at the head of
    // its row's chain. Then each column's chain by row from the rows the same way.
    for (GreCrosstabCategory* row = rows; row; row = row->next) row->firstCell = nullptr;
    for (GreCrosstabCategory* column = columns; column; column = column->next)
        for (GreCrosstabCell* cell = column->firstCell; cell; cell = cell->nextInColumn) {
            cell->nextInRow = cell->row->firstCell;
            cell->row->firstCell = cell;
        }
    for (GreCrosstabCategory* column = columns; column; column = column->next) column->firstCell = nullptr;
    for (GreCrosstabCategory* row = rows; row; row = row->next)
        for (GreCrosstabCell* cell = row->firstCell; cell; cell = cell->nextInRow) {
            cell->nextInColumn = cell->column->firstCell;
            cell->column->firstCell = cell;
        }
    run->firstColumn = turnAndNumber(columns);
    run->firstRow = turnAndNumber(rows);
    lookup->moved = false;
}
