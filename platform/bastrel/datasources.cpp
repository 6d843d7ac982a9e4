// Data sources of the host's outline: items whose parts are typed columns of values.
// A control finds a source by name in its own outline, lists its parts, asks each
// part's type and fetches its values into a host array.
#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "arrays.h"
#include "bastrelhost.h"
#include "kit.h"

namespace {

using namespace bastrel;

// Each value is one std::string whatever the type. For types 2 and 3 it is a raw cell that may
// hold zero bytes, so it has to be copied by size and not read as C text.
struct Column {
    std::string name;
    LONG type;                        // 2 date, 3 number, 5 text, 7 long text
    std::vector<std::string> values;  // texts, or 13-byte cells
};

// Two maps kept in step: an entry in partsOf makes an item a source, even with no parts yet, and
// each part listed there has its entry in parts, which the listing code relies on when it calls
// at().
struct Sources {
    std::map<HostItem, std::vector<DWORD>> partsOf;  // a source's parts in order
    std::map<DWORD, std::pair<HostItem, Column>> parts;
    DWORD lastPart = 0x70000000;
};

// Kept under the model's lock.
Sources& sources() {
    static Sources s;
    return s;
}

// The live part, or null: a part goes with its source's item.
Column* findPart(Model& m, DWORD part) {
    // The item is checked as well as the part, so a part whose item is gone is not answered even
    // while its entry remains. The pointer holds only while the caller keeps the model's lock.
    auto& all = sources().parts;
    const auto it = all.find(part);
    if (it == all.end() || !m.items.count(it->second.first)) return nullptr;
    return &it->second.second;
}

}  // namespace

namespace bastrel {

void forgetSource(HostItem item) {
    Sources& s = sources();
    const auto it = s.partsOf.find(item);
    if (it == s.partsOf.end()) return;
    for (DWORD part : it->second) s.parts.erase(part);
    s.partsOf.erase(it);
}

size_t sourceEntries() { return sources().partsOf.size() + sources().parts.size(); }

}  // namespace bastrel

namespace {

LONG arrayKindOf(LONG type) {
    switch (type) {
        case 2: return BASTREL_ARRAY_DATE;
        case 3: return BASTREL_ARRAY_NUMBER;
        default: return BASTREL_ARRAY_STRING;
    }
}

// The array's elements become the values: the cells of a date or number array, else new
// strings of the texts, each the array's own; the array held nothing before. Filled at
// once rather than put one by one, so that a column of many values costs one pass.
LONG fillArray(HostArray array, LONG type, const std::vector<std::string>& values) {
    // The strings are made before the arrays' lock is taken and belong to this function until the
    // move into the array, so a way out before that has to free them.
    const bool cells = type == 2 || type == 3;
    std::vector<HostString> made;
    std::vector<bastrel::Cell> filled;
    try {
        if (cells) {
            filled.resize(values.size(), bastrel::Cell{});
            for (size_t i = 0; i < values.size(); ++i)
                std::memcpy(filled[i].data(), values[i].data(), std::min(values[i].size(), filled[i].size()));
        } else {
            // With the room reserved up front, push_back cannot throw and lose a string just made.
            made.reserve(values.size());
            for (const std::string& value : values) {
                const HostString held = newString(value);
                // A string that cannot be made ends the column early: if the third of five fails,
                // the array gets two and the result is 2.
                if (!held) break;
                made.push_back(held);
                holdString(held, true);
            }
        }
    } catch (const std::bad_alloc&) {
        for (HostString held : made) BastrelStringFree(held);
        return 0;
    }
    auto& all = bastrel::arrays();
    std::lock_guard guard(all.lock);
    bastrel::Array* a = all.find(array);
    // Checked again under the lock: since the caller emptied the array another thread may have
    // filled it, and the move would then drop the handles it holds.
    if (!a || a->kind != arrayKindOf(type) || a->count() != 0) {
        for (HostString held : made) BastrelStringFree(held);
        return 0;
    }
    if (cells)
        a->cells = std::move(filled);
    else
        a->strings = std::move(made);
    return a->count();
}

// The names into the string array (emptied first), in order; the count put.
LONG putNames(HostArray names, const std::vector<std::string>& found) {
    if (!BastrelArraySetBounds(names, 0, -1)) return 0;
    LONG count = 0;
    for (const std::string& name : found) {
        const HostString text = newString(name);
        // A string that was put belongs to the array; a refused one is still ours and is freed.
        // Names already put stay, and the count covers just those.
        if (!text || !BastrelArrayPutString(names, text, count, 1)) {
            if (text) BastrelStringFree(text);
            return count;
        }
        ++count;
    }
    return count;
}

}  // namespace

// Items that are no source are passed over even when their name matches. Of two sources with the
// same name the one made earlier is answered, since firstWhere goes in handle order.
extern "C" HostItem WINAPI BastrelWindowFindItem(HWND window, LPCSTR name) {
    if (!name) return 0;
    const HostOutline outline = BastrelWindowGetOutline(window);
    if (!outline) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    return m.items.firstWhere([&](HostItem handle, const Item& item) {
        return item.outline == outline && sources().partsOf.count(handle) && sameNameNoCase(itemName(item.text), name);
    });
}

// The names are copied under the lock and put after its release. Another kind than 7, or an item
// that is no source, gives 0 and leaves the array as it was.
extern "C" LONG WINAPI BastrelItemListNames(HostItem item, LONG kind, HostArray names) {
    if (kind != 7) return 0;
    std::vector<std::string> found;
    {
        Model& m = model();
        std::lock_guard guard(m.lock);
        if (!m.items.count(item)) return 0;
        const auto it = sources().partsOf.find(item);
        if (it == sources().partsOf.end()) return 0;
        for (DWORD part : it->second) found.push_back(sources().parts.at(part).second.name);
    }
    return putNames(names, found);
}

extern "C" LONG WINAPI BastrelFormListNames(DWORD form, LONG kind, HostArray names) {
    if (kind != 1) return 0;
    std::vector<std::string> found;
    {
        Model& m = model();
        std::lock_guard guard(m.lock);
        const Item* at = m.items.find(form);
        if (!at) return 0;
        // Item handles grow as items are made: the sources come in the order made.
        for (const auto& [handle, parts] : sources().partsOf) {
            const Item* source = m.items.find(handle);
            if (source && source->outline == at->outline) found.push_back(itemName(source->text));
        }
    }
    return putNames(names, found);
}

// Unlike the search for a source by name, this comparison is case-sensitive. The first of several
// columns with the same name wins.
extern "C" DWORD WINAPI BastrelItemFindPart(HostItem item, LPCSTR name) {
    if (!name) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    if (!m.items.count(item)) return 0;
    const auto it = sources().partsOf.find(item);
    if (it == sources().partsOf.end()) return 0;
    for (DWORD part : it->second)
        if (sources().parts.at(part).second.name == name) return part;
    return 0;
}

extern "C" LONG WINAPI BastrelValueGetType(DWORD part) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    const Column* column = findPart(m, part);
    return column ? column->type : 0;
}

// An unknown part returns before the array is touched; otherwise the array is emptied first, as
// fillArray demands. A result of 0 can also mean a column without values.
extern "C" LONG WINAPI BastrelValueFetch(DWORD part, HostArray array) {
    std::vector<std::string> values;
    LONG type = 0;
    {
        Model& m = model();
        std::lock_guard guard(m.lock);
        const Column* column = findPart(m, part);
        if (!column) return 0;
        type = column->type;
        try {
            values = column->values;
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    if (!BastrelArraySetBounds(array, 0, -1)) return 0;
    return fillArray(array, type, values);
}

extern "C" HostItem WINAPI BastrelHostDataSourceNew(HostOutline outline, LPCSTR name) {
    const HostItem item = BastrelHostItemNew(outline, name);
    if (!item) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    try {
        sources().partsOf[item];
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return item;
}

extern "C" DWORD WINAPI BastrelHostColumnNew(HostItem source, LPCSTR name, LONG type) {
    if (!name || (type != 2 && type != 3 && type != 5 && type != 7)) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    Sources& s = sources();
    const auto it = s.partsOf.find(source);
    // Part handles run from 0x70000001 to 0x7FFFFFFF and are not reused; after the last one no
    // column can be made.
    if (it == s.partsOf.end() || !m.items.count(source) || s.lastPart == 0x7FFFFFFF) return 0;
    try {
        const DWORD part = ++s.lastPart;
        // Entered in parts before it is listed: a listed part without an entry would make at()
        // throw.
        s.parts[part] = {source, Column{name, type, {}}};
        it->second.push_back(part);
        return part;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// The type is read under the lock, the elements are copied without it, and the part is looked up
// again before its values are replaced, as it may have gone meanwhile. A failed read leaves the
// old values whole. Bounds 1 to 3 give values 0 to 2; an empty array clears the column.
extern "C" BOOL WINAPI BastrelHostColumnSetValues(DWORD part, HostArray values) {
    LONG lower = 0, upper = -1;
    if (!BastrelArrayGetLowerBound(values, 1, &lower) || !BastrelArrayGetUpperBound(values, 1, &upper)) return FALSE;
    LONG type = 0;
    {
        Model& m = model();
        std::lock_guard guard(m.lock);
        const Column* column = findPart(m, part);
        if (!column) return FALSE;
        type = column->type;
    }
    std::vector<std::string> copied;
    try {
        for (LONG i = lower; i <= upper; ++i) {
            if (type == 2 || type == 3) {
                BYTE cell[13] = {};
                if (!(type == 2 ? BastrelArrayGetDate(values, cell, i) : BastrelArrayGetNumber(values, cell, i)))
                    return FALSE;
                copied.emplace_back(reinterpret_cast<const char*>(cell), sizeof cell);
            } else {
                HostString text = 0;
                if (!BastrelArrayGetString(values, &text, i, 1)) return FALSE;
                const char* chars = text ? BastrelStringLock(text, nullptr) : nullptr;
                copied.emplace_back(chars ? chars : "");
            }
        }
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    Model& m = model();
    std::lock_guard guard(m.lock);
    Column* column = findPart(m, part);
    if (!column) return FALSE;
    column->values = std::move(copied);
    return TRUE;
}
