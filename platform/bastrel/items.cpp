// Outline items: types, texts, parts, navigation, insertion and deletion, named data.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <set>
#include <string>

#include "kit.h"

using namespace bastrel;

namespace {

// Holds the model's lock from its declaration to the end of the scope. The order of the members
// matters: guard is built from m, so m must come first. Item pointers found through it must not be
// used after it is gone.
struct Locked {
    Model& m = model();
    std::lock_guard<KitLock> guard{m.lock};
};

// The short names the host gives new windows, a number following ("df1").
std::string defaultNamePrefix(LONG type) {
    struct Prefix {
        LONG type;
        const char* prefix;
    };
    static constexpr Prefix kPrefixes[] = {
        {1, "frm"}, {2, "tbl"}, {3, "tbl"},  {4, "df"},   {5, "ml"},   {6, "pb"},  {7, "cmb"}, {8, "cb"},
        {9, "rb"},  {10, "lb"}, {11, "grp"}, {12, "bkgd"}, {13, "pic"}, {14, "hsb"}, {15, "vsb"}, {16, "ln"},
        {17, "fr"}, {18, "ob"}, {19, "mdi"}, {20, "cc"},  {22, "col"}, {66, "dlg"},
    };
    // A type that is not in the table gives an empty prefix, which tells BastrelItemQuery661 to
    // build one from the type's name instead.
    for (const Prefix& p : kPrefixes)
        if (p.type == type) return p.prefix;
    return {};
}

// The types that bound a naming scope: BastrelItemQuery661 looks for them among an item's
// ancestors to decide whose names a new one must not repeat.
bool isTopLevelWindow(LONG type) {
    return type == 1 || type == 2 || type == 19 || type == 66 || type == 274 || (type >= 476 && type <= 478) ||
           type == 482 || type == 483;
}

// The names of the items under the item, upper-cased.
void collectNames(Model& m, HostItem item, std::set<std::string>& names) {
    // Goes down through all levels, but leaves out the name of the starting item itself. Upper
    // case makes "df1" and "DF1" one entry, so a lookup must be upper-cased too.
    for (HostItem child : childrenOf(m, item)) {
        std::string name = itemName(m.items.at(child).text);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.insert(name);
        collectNames(m, child, names);
    }
}

}  // namespace

extern "C" LONG WINAPI BastrelItemGetType(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i ? i->type : 0;
}

// The line count only has to be at least 1; it does not shorten the text, which is given whole.
extern "C" BOOL WINAPI BastrelItemGetText(HostOutline outline, HostItem item, LONG lines, HostString* text) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i || lines < 1) return FALSE;
    return fillString(text, i->text);
}

extern "C" BOOL WINAPI BastrelItemSetText(HostOutline outline, HostItem item, LPCSTR text, LONG lines) {
    Locked k;
    Item* i = findItem(k.m, outline, item);
    // The caller's line count must agree with the text, or nothing is stored. failNow comes last,
    // so it is asked only for a call that is otherwise valid.
    if (!i || !text || lines != lineCount(text) || failNow(k.m, kSetText)) return FALSE;
    try {
        i->text = text;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    k.m.outlines[outline].changed = true;
    return TRUE;
}

// A part of the type goes before a child: the answer is then the item's own handle, and the text
// is reached with BastrelItemGetChildText. Otherwise the first direct child of the type is
// answered; deeper levels are not searched.
extern "C" HostItem WINAPI BastrelItemFindChild(HostOutline outline, HostItem item, LONG type, LONG) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    if (i->parts.count(type)) return item;
    for (HostItem child : childrenOf(k.m, *i))
        if (k.m.items.at(child).type == type) return child;
    return 0;
}

extern "C" BOOL WINAPI BastrelItemGetChildText(HostOutline outline, HostItem item, LONG part, LONG lines,
                                               HostString* text) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i || lines < 1) return FALSE;
    const auto it = i->parts.find(part);
    return it != i->parts.end() && fillString(text, it->second);
}

extern "C" BOOL WINAPI BastrelItemSetChildText(HostOutline outline, HostItem item, LONG part, LPCSTR text,
                                               LONG lines) {
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i || !text || lines != lineCount(text)) return FALSE;
    // Looked up with find and not with [], so a part that the item does not have is refused and
    // not added.
    const auto it = i->parts.find(part);
    if (it == i->parts.end() || failNow(k.m, kSetText)) return FALSE;
    try {
        it->second = text;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    k.m.outlines[outline].changed = true;
    return TRUE;
}

extern "C" BOOL WINAPI BastrelItemRefresh(HostOutline outline, HostItem item, LONG) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return FALSE;
    // The window may have been destroyed since its handle was stored, hence IsWindow.
    // InvalidateRect only marks it for repainting, and an item without a window still counts as
    // refreshed.
    if (i->window && IsWindow(i->window)) InvalidateRect(i->window, nullptr, TRUE);
    return TRUE;
}

// With a section type, the search moves to the children of the item's first child of that type;
// with 0 it covers the item's own children. Either way it goes one level deep and ignores case.
extern "C" HostItem WINAPI BastrelItemFind734(HostOutline outline, HostItem item, LONG section, LPCSTR name) {
    if (!name) return 0;
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    if (section) {
        HostItem found = 0;
        for (HostItem child : childrenOf(k.m, *i))
            if (!found && k.m.items.at(child).type == section) found = child;
        if (!found) return 0;
        i = &k.m.items.at(found);
    }
    for (HostItem child : childrenOf(k.m, *i))
        if (sameNameNoCase(itemName(k.m.items.at(child).text), name)) return child;
    return 0;
}

extern "C" HostItem WINAPI BastrelItemGetFirstChild(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i ? i->firstChild : 0;
}

extern "C" HostItem WINAPI BastrelItemGetLastChild(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i ? i->lastChild : 0;
}

extern "C" HostItem WINAPI BastrelItemGetNextSibling(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    // An item without a parent, such as a root, has no siblings to answer.
    return i && i->parent ? i->next : 0;
}

extern "C" HostItem WINAPI BastrelItemQuery330(HostOutline outline, HostItem line) {
    Locked k;
    const Item* i = findItem(k.m, outline, line);
    return i && i->parent ? i->previous : 0;
}

extern "C" HostItem WINAPI BastrelItemGetParent(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i ? i->parent : 0;
}

// Refuses a locked parent, and an item to insert after that is not a direct child of that parent.
// The new item is answered only once all its sections are in place.
extern "C" HostItem WINAPI BastrelItemInsert(HostOutline outline, HostItem parent, HostItem after, LONG type) {
    Locked k;
    Item* p = findItem(k.m, outline, parent);
    if (!p || type <= 0 || p->locked) return 0;
    if (after) {
        const Item* at = k.m.items.find(after);
        if (!at || at->parent != parent) return 0;
    }
    if (failNow(k.m, kInsert)) return 0;
    const HostItem made = addItem(k.m, outline, parent, after, type);
    if (!made) return 0;
    // A new item comes with the sections its kind always has, as the host makes them.
    for (LONG section : sectionsOfType(type)) {
        // A failed section takes the whole new item back, so no item stays with part of its
        // sections and the outline is not marked changed.
        if (!appendItem(k.m, outline, made, section)) {
            eraseItem(k.m, made);
            return 0;
        }
    }
    k.m.outlines[outline].changed = true;
    return made;
}

extern "C" BOOL WINAPI BastrelItemDelete(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    // An item without a parent is refused, so a root cannot be deleted here; BastrelOutlineClose
    // removes it together with its outline.
    if (!i || !i->parent || failNow(k.m, kDelete)) return FALSE;
    eraseItem(k.m, item);
    k.m.outlines[outline].changed = true;
    return TRUE;
}

extern "C" BOOL WINAPI BastrelItemGetData(HostOutline outline, HostItem item, LPCSTR name, HostString* data) {
    if (!name) return FALSE;
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return FALSE;
    const auto it = i->data.find(name);
    // The size goes along with the bytes, so data containing zero bytes comes back whole.
    return it != i->data.end() && fillString(data, it->second.data(), it->second.size());
}

extern "C" BOOL WINAPI BastrelItemSetData(HostOutline outline, HostItem item, LPCSTR name, const void* bytes,
                                          LONG size) {
    // Null bytes are accepted with size 0. That keeps an empty block under the name, which
    // BastrelItemGetData still finds; only BastrelItemDeleteData removes the name.
    if (!name || !*name || size < 0 || (size > 0 && !bytes)) return FALSE;
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i) return FALSE;
    try {
        const char* b = static_cast<const char*>(bytes);
        i->data[name].assign(b, b + size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    k.m.outlines[outline].changed = true;
    return TRUE;
}

extern "C" BOOL WINAPI BastrelItemDeleteData(HostOutline outline, HostItem item, LPCSTR name) {
    if (!name) return FALSE;
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i || !i->data.erase(name)) return FALSE;
    k.m.outlines[outline].changed = true;
    return TRUE;
}

// The kind must be 5 on entry and is not written. An absent or empty part gives the missing value,
// but an unknown item gives 0. Text is read as decimal up to the first character that does not
// fit: "12pt" gives 12 and "abc" gives 0.
extern "C" LONG WINAPI BastrelItemGetNumber(HostOutline outline, HostItem item, LONG property, LONG missing,
                                            LONG* kind) {
    if (!kind || *kind != 5) return 0;
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    const auto it = i->parts.find(property);
    return it == i->parts.end() || it->second.empty() ? missing : std::strtol(it->second.c_str(), nullptr, 10);
}

extern "C" BOOL WINAPI BastrelItemSetModified(HostOutline outline, HostItem item, LONG modified, LONG, LONG) {
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i) return FALSE;
    i->modified = modified != 0;
    // Clearing the item's flag leaves the outline's mark alone, since other changes may have set
    // it.
    if (modified) k.m.outlines[outline].changed = true;
    return TRUE;
}

extern "C" LONG WINAPI BastrelItemQuery427(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i && i->locked ? 1 : 0;
}

// Writes the class name into part 287, but only where the item already has that part; otherwise
// nothing is stored and the answer is 0.
extern "C" LONG WINAPI BastrelItemQuery564(HostOutline outline, HostItem item, LPCSTR className) {
    if (!className) return 0;
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    const auto it = i->parts.find(287);
    if (it == i->parts.end()) return 0;
    it->second = className;
    return 1;
}

extern "C" LONG WINAPI BastrelItemQuery603(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    return i && !itemName(i->text).empty() ? 1 : 0;
}

// Gives an item without text a default name, made of a prefix and a number; an item that has text
// keeps it and answers 1 as well.
extern "C" LONG WINAPI BastrelItemQuery661(HostOutline outline, HostItem item) {
    Locked k;
    Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    if (!i->text.empty()) return 1;
    std::string base = defaultNamePrefix(i->type);
    if (base.empty()) {
        HostString name = 0;
        if (!BastrelTypeGetName(i->type, &name)) return 0;
        base = BastrelStringLock(name, nullptr);
        BastrelStringFree(name);
        // The type's name is cut at its first colon and loses its spaces: "Some Kind:x" becomes
        // "SomeKind". Without a colon, find gives npos and substr keeps the whole name.
        base = base.substr(0, base.find(':'));
        base.erase(std::remove(base.begin(), base.end(), ' '), base.end());
    }
    // The first number that no window of its form (else of its parent) is named with.
    HostItem scope = i->parent;
    // The walk does not stop at the first match, so the outermost top-level window becomes the
    // scope and names stay distinct across everything nested in it.
    for (HostItem up = i->parent; up; up = k.m.items.at(up).parent)
        if (isTopLevelWindow(k.m.items.at(up).type)) scope = up;
    std::set<std::string> taken;
    if (scope) collectNames(k.m, scope, taken);
    // Gaps are filled: with df1 and DF3 taken, the result is df2. The loop ends because the set is
    // finite. Only the copy used for comparing is upper-cased; the stored name keeps the prefix's
    // case.
    for (int n = 1;; ++n) {
        std::string candidate = base + std::to_string(n);
        std::string upper = candidate;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (!taken.count(upper)) {
            i->text = candidate;
            return 1;
        }
    }
}

// Marks the outline changed on behalf of an item without altering the item itself.
extern "C" LONG WINAPI BastrelItemQuery739(HostOutline outline, HostItem item) {
    Locked k;
    const Item* i = findItem(k.m, outline, item);
    if (!i) return 0;
    k.m.outlines[outline].changed = true;
    return 1;
}

extern "C" BOOL WINAPI BastrelValueQuery478(HostOutline outline, HostItem item, HostString* text) {
    LONG type = 0;
    {
        Locked k;
        const Item* i = findItem(k.m, outline, item);
        if (!i) return FALSE;
        // The type is copied out because the item pointer may not be used once the lock is
        // released.
        type = i->type;
    }
    HostString name = 0;
    if (!BastrelTypeGetName(type, &name)) return FALSE;
    // Copied into a std::string before the host string is freed, since the locked pointer belongs
    // to that string.
    std::string display = BastrelStringLock(name, nullptr);
    BastrelStringFree(name);
    return fillString(text, display.substr(0, display.find(':')));
}

extern "C" LONG WINAPI BastrelOutlineQuery620(HostOutline outline) {
    Locked k;
    return k.m.outlines.count(outline) ? 1 : 0;
}

extern "C" LONG WINAPI BastrelOutlineQuery621(HostOutline outline) {
    Locked k;
    const auto it = k.m.outlines.find(outline);
    return it != k.m.outlines.end() && !k.m.items.at(it->second.root).locked ? 1 : 0;
}

// Updates nest by counting, and the answer is the depth before the call: begin, begin, end, end
// give 0, 1, 2, 1. An end without a begin leaves the count at 0. An unknown outline answers 0 too.
extern "C" LONG WINAPI BastrelOutlineQuery561(HostOutline outline, LONG begin) {
    Locked k;
    const auto it = k.m.outlines.find(outline);
    if (it == k.m.outlines.end()) return 0;
    const LONG before = it->second.updates;
    if (begin) ++it->second.updates;
    else if (before > 0) --it->second.updates;
    return before;
}

extern "C" HostItem WINAPI BastrelOutlineGetRoot(HostOutline outline) {
    Locked k;
    const auto it = k.m.outlines.find(outline);
    return it == k.m.outlines.end() ? 0 : it->second.root;
}

extern "C" BOOL WINAPI BastrelOutlineClose(HostOutline outline) {
    Locked k;
    const auto it = k.m.outlines.find(outline);
    if (it == k.m.outlines.end()) return FALSE;
    // The root goes first, while the outline's entry that names it still exists.
    eraseItem(k.m, it->second.root);
    k.m.outlines.erase(it);
    return TRUE;
}
