// The host's side of a placed control: controls placed on forms found by form window
// and child id, and the block that the host document keeps with an item.
#include <iterator>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "bastrelhost.h"
#include "kit.h"

namespace {

using namespace bastrel;

struct Placements {
    // Form window and child id -> outline and item.
    std::map<std::pair<HWND, int>, std::pair<HostOutline, HostItem>> placed;
    // The document's block of each item that has one.
    std::map<HostItem, std::vector<char>> documents;
};

// Kept under the model's lock.
Placements& placements() {
    static Placements p;
    return p;
}

}  // namespace

namespace bastrel {

void forgetPlacements(HostItem item) {
    Placements& p = placements();
    p.documents.erase(item);
    for (auto it = p.placed.begin(); it != p.placed.end();)
        it = it->second.second == item ? p.placed.erase(it) : std::next(it);
}

size_t placementEntries() { return placements().placed.size() + placements().documents.size(); }

}  // namespace bastrel

extern "C" HostItem WINAPI BastrelControlGetItem(HWND control) {
    if (!control || !IsWindow(control)) return 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    // A control that its item knows already.
    if (const HostItem known = m.items.firstWhere([&](HostItem, const Item& item) { return item.window == control; }))
        return known;
    const auto& placed = placements().placed;
    const auto it = placed.find({GetParent(control), GetDlgCtrlID(control)});
    if (it == placed.end()) return 0;
    Item* item = findItem(m, it->second.first, it->second.second);
    if (!item) return 0;
    item->window = control;
    return it->second.second;
}

extern "C" const void* WINAPI BastrelDocumentGetData(HostOutline outline, HostItem item, LONG* size) {
    if (size) *size = 0;
    Model& m = model();
    std::lock_guard guard(m.lock);
    if (!findItem(m, outline, item)) return nullptr;
    const auto& documents = placements().documents;
    const auto it = documents.find(item);
    if (it == documents.end()) return nullptr;
    if (size) *size = static_cast<LONG>(it->second.size());
    // An empty block still answers a pointer: it is kept, only empty.
    static const char empty = 0;
    return it->second.empty() ? &empty : it->second.data();
}

extern "C" BOOL WINAPI BastrelDocumentPutData(HostOutline outline, HostItem item, LPCSTR, const void* bytes,
                                              LONG size) {
    if (size < 0 || (size > 0 && !bytes)) return FALSE;
    Model& m = model();
    std::lock_guard guard(m.lock);
    if (!findItem(m, outline, item)) return FALSE;
    try {
        const char* from = static_cast<const char*>(bytes);
        placements().documents[item].assign(from, from + size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m.outlines[outline].changed = true;
    return TRUE;
}

extern "C" HostOutline WINAPI BastrelHostOutlineNew(void) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    return addOutline(m);
}

extern "C" HostItem WINAPI BastrelHostItemNew(HostOutline outline, LPCSTR text) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    const auto o = m.outlines.find(outline);
    if (o == m.outlines.end()) return 0;
    const HostItem root = o->second.root;
    const HostItem item = appendItem(m, outline, root, 0);
    if (item && text) m.items.at(item).text = text;
    return item;
}

extern "C" BOOL WINAPI BastrelHostControlPlace(HWND form, int childId, HostOutline outline, HostItem item) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    if (!form || !findItem(m, outline, item)) return FALSE;
    try {
        placements().placed[{form, childId}] = {outline, item};
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    return TRUE;
}

extern "C" LONG WINAPI BastrelHostItemModified(HostOutline outline, HostItem item) {
    Model& m = model();
    std::lock_guard guard(m.lock);
    const Item* i = findItem(m, outline, item);
    return i ? (i->modified ? 1 : 0) : -1;
}
