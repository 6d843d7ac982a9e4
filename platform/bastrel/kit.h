// What the kit's parts share: the outline model under one lock, handle issue, the
// failures that tests ask for, and making strings for callers.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "bastrel.h"
#include "handletable.h"
#include "kitlock.h"

namespace bastrel {

// The fields a walk over the outline reads (the kind, the text, the first child and the
// next sibling) come first, so that a step to an item reads one cache line of it.
struct alignas(64) Item {
    HostOutline outline = 0;
    LONG type = 0;
    bool modified = false;
    bool locked = false;
    // The children as a chain (the first, the last, each one's neighbours), so that a
    // step to a sibling or an insertion beside one takes no search of the parent's
    // children, however many it has.
    HostItem firstChild = 0;
    HostItem next = 0;
    std::string text;
    HostItem parent = 0;
    HostItem lastChild = 0;
    HostItem previous = 0;
    std::map<LONG, std::string> parts;  // the inline parts the item's type carries
    std::map<std::string, std::vector<char>> data;
    HWND window = nullptr;
};

struct Outline {
    HostItem root = 0;
    bool changed = false;
    LONG updates = 0;
};

enum Operation { kInsert = 1, kSetText = 2, kDelete = 3, kStringLock = 4 };

struct Model {
    KitLock lock;
    std::unordered_map<HostOutline, Outline> outlines;
    // Items by handle: a step to any item is arithmetic on its handle, whatever the
    // outlines hold, and items made one after another lie side by side, as a walk over
    // lines written in order meets them.
    HandleTable<Item> items{0x50000000, 0x6FFFFFFF};
    // Each kind of handle has its own range, so a handle of one kind is never taken
    // for another; none is given twice.
    HostOutline lastOutline = 0x30000000;
    LONG failIn[4] = {};
    // Calls that named an item no longer (or never) there: a caller holding stale handles.
    LONG deadItemCalls = 0;
};

Model& model();

// The children of an item in their order, for a range-for over the chain.
class Children {
public:
    class Iterator {
    public:
        Iterator(const Model& m, HostItem at) : m_model(&m), m_at(at) {}
        HostItem operator*() const { return m_at; }
        Iterator& operator++() {
            m_at = m_model->items.at(m_at).next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const Model* m_model;
        HostItem m_at;
    };
    Children(const Model& m, const Item& item) : m_model(m), m_first(item.firstChild) {}
    Iterator begin() const { return Iterator(m_model, m_first); }
    Iterator end() const { return Iterator(m_model, 0); }

private:
    const Model& m_model;
    HostItem m_first;
};
inline Children childrenOf(const Model& m, const Item& item) { return Children(m, item); }
inline Children childrenOf(const Model& m, HostItem item) { return Children(m, m.items.at(item)); }

// The live item when it belongs to the live outline; else null.
Item* findItem(Model& m, HostOutline outline, HostItem item);
// A new item of the type among the parent's children, behind the child after (first
// when 0; a root when parent is 0), with the inline parts its type carries; 0 when the
// handles ran out. After is a child of the parent.
HostItem addItem(Model& m, HostOutline outline, HostItem parent, HostItem after, LONG type);
// A new item of the type behind the parent's last child.
HostItem appendItem(Model& m, HostOutline outline, HostItem parent, LONG type);
// Removes the item and everything under it, with what the kit keeps beside each.
void eraseItem(Model& m, HostItem item);
// What the kit keeps beside an item, let go with it (under the model's lock): the
// columns of a data source; a control's placements on forms and its document block.
void forgetSource(HostItem item);
void forgetPlacements(HostItem item);
// The entries those tables hold, for the test-control count.
size_t sourceEntries();
size_t placementEntries();
// A new outline with its root; 0 when the handles ran out.
HostOutline addOutline(Model& m);
// True when a test asked this call of the operation to fail.
bool failNow(Model& m, Operation operation);

// The inline parts an item of the type carries, with their first texts.
const std::map<LONG, std::string>& partsOfType(LONG type);
// The sections a new item of the type is made with, in order.
const std::vector<LONG>& sectionsOfType(LONG type);
// The name an item is found by: its text up to the first ':', '!', blank or tab.
std::string itemName(const std::string& text);
bool sameNameNoCase(const std::string& a, const char* b);
// 1 plus the line feeds.
LONG lineCount(const std::string& text);

// Writes the bytes and a terminator into the string at *string (made when 0).
bool fillString(HostString* string, const char* bytes, size_t size);
inline bool fillString(HostString* string, const std::string& text) {
    return fillString(string, text.data(), text.size());
}
// Makes the nth next string lock fail (0: none).
void failStringLock(LONG n);
// Marks the string as held by an array (or no longer); false when it is no live string
// or, to hold it, an array holds it already.
bool holdString(HostString string, bool held);
// A new string holding the text; 0 when none could be made.
HostString newString(const std::string& text);

}  // namespace bastrel
