// The host's side of a placed control: items of outlines with their named data and the
// block the host document keeps with them, and the controls placed on forms.
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "bastrelbytes.h"
#include "bastrelhost.h"

namespace {

struct Item {
    std::map<std::string, std::vector<char>> data;
    bool hasDocument = false;
    std::vector<char> document;
    LONG modified = 0;
};

struct Outline {
    std::map<HostItem, Item> items;
};

struct Store {
    std::mutex lock;
    std::map<HostOutline, Outline> outlines;
    // Form window and child id -> outline and item.
    std::map<std::pair<HWND, int>, std::pair<HostOutline, HostItem>> placed;
    DWORD last = 0;
};

Store& store() {
    static Store s;
    return s;
}

// The item, or null for a stale outline or item. Called with the lock held.
Item* findItem(Store& s, HostOutline outline, HostItem item) {
    const auto o = s.outlines.find(outline);
    if (o == s.outlines.end()) return nullptr;
    const auto i = o->second.items.find(item);
    return i == o->second.items.end() ? nullptr : &i->second;
}

std::pair<HostOutline, HostItem> placedOf(Store& s, HWND control) {
    if (!control || !IsWindow(control)) return {0, 0};
    const auto it = s.placed.find({GetParent(control), GetDlgCtrlID(control)});
    if (it == s.placed.end() || !findItem(s, it->second.first, it->second.second)) return {0, 0};
    return it->second;
}

DWORD nextId(Store& s) { return s.last == 0xFFFFFFFFu ? 0 : ++s.last; }

}  // namespace

extern "C" HostItem WINAPI BastrelControlGetItem(HWND control) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    return placedOf(s, control).second;
}

extern "C" HostOutline WINAPI BastrelWindowGetOutline(HWND control) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    return placedOf(s, control).first;
}

extern "C" BOOL WINAPI BastrelItemGetData(HostOutline outline, HostItem item, LPCSTR name, HostString* data) {
    if (!name || !data) return FALSE;
    std::vector<char> bytes;
    {
        Store& s = store();
        std::lock_guard guard(s.lock);
        Item* it = findItem(s, outline, item);
        if (!it) return FALSE;
        const auto found = it->data.find(name);
        if (found == it->data.end()) return FALSE;
        try {
            bytes = found->second;
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
    }
    return BastrelStringSetBytes(data, bytes.data(), static_cast<LONG>(bytes.size()));
}

extern "C" BOOL WINAPI BastrelItemSetData(HostOutline outline, HostItem item, LPCSTR name, const void* buffer,
                                          LONG size) {
    if (!name || size < 0 || (size > 0 && !buffer)) return FALSE;
    Store& s = store();
    std::lock_guard guard(s.lock);
    Item* it = findItem(s, outline, item);
    if (!it) return FALSE;
    try {
        const char* from = static_cast<const char*>(buffer);
        it->data[name].assign(from, from + size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI BastrelItemSetModified(HostOutline outline, HostItem item, BOOL flag, LONG, LONG) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    Item* it = findItem(s, outline, item);
    if (!it) return FALSE;
    if (flag) ++it->modified;
    return TRUE;
}

extern "C" const void* WINAPI BastrelDocumentGetData(HostOutline outline, HostItem item, LONG* size) {
    if (size) *size = 0;
    Store& s = store();
    std::lock_guard guard(s.lock);
    Item* it = findItem(s, outline, item);
    if (!it || !it->hasDocument) return nullptr;
    if (size) *size = static_cast<LONG>(it->document.size());
    // An empty block still answers a pointer: it is kept, only empty.
    static const char empty = 0;
    return it->document.empty() ? &empty : it->document.data();
}

extern "C" BOOL WINAPI BastrelDocumentPutData(HostOutline outline, HostItem item, LPCSTR, const void* bytes,
                                              LONG size) {
    if (size < 0 || (size > 0 && !bytes)) return FALSE;
    Store& s = store();
    std::lock_guard guard(s.lock);
    Item* it = findItem(s, outline, item);
    if (!it) return FALSE;
    try {
        const char* from = static_cast<const char*>(bytes);
        it->document.assign(from, from + size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    it->hasDocument = true;
    return TRUE;
}

extern "C" HostOutline WINAPI BastrelHostOutlineNew(void) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    const DWORD id = nextId(s);
    if (id) s.outlines[id];
    return id;
}

extern "C" BOOL WINAPI BastrelHostOutlineFree(HostOutline outline) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    if (!s.outlines.erase(outline)) return FALSE;
    for (auto it = s.placed.begin(); it != s.placed.end();)
        it = it->second.first == outline ? s.placed.erase(it) : std::next(it);
    return TRUE;
}

extern "C" HostItem WINAPI BastrelHostItemNew(HostOutline outline, LPCSTR) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    const auto o = s.outlines.find(outline);
    if (o == s.outlines.end()) return 0;
    const DWORD id = nextId(s);
    if (id) o->second.items[id];
    return id;
}

extern "C" BOOL WINAPI BastrelHostControlPlace(HWND form, int childId, HostOutline outline, HostItem item) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    if (!form || !findItem(s, outline, item)) return FALSE;
    s.placed[{form, childId}] = {outline, item};
    return TRUE;
}

extern "C" LONG WINAPI BastrelHostItemModified(HostOutline outline, HostItem item) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    Item* it = findItem(s, outline, item);
    return it ? it->modified : -1;
}
