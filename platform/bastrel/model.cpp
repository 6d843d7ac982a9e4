// The outline model: items in trees under the roots of open outlines.
#include <algorithm>
#include <cctype>
#include <new>
#include <stdexcept>

#include "kit.h"
#include "bastreltest.h"

namespace bastrel {

namespace {

// Builds, searches and takes apart the item trees, whose links are handles into the model's one
// item table. addOutline makes an outline's root, addItem puts each further item into its parent's
// chain, and eraseItem takes an item out after its subtree. The functions given a Model take no
// lock themselves, so their caller must hold it; the exported calls take it before they touch the
// model. The tables by type number supply the parts a new item starts with.
bool isWindowType(LONG type) {
    return (type >= 1 && type <= 22) || type == 66 || type == 273 || type == 274 || (type >= 476 && type <= 478) ||
           type == 482 || type == 483 || (type >= 245 && type <= 260);
}

}  // namespace

Model& model() {
    static Model m;
    return m;
}

const std::map<LONG, std::string>& partsOfType(LONG type) {
    static const std::map<LONG, std::string> none;
    static const std::map<LONG, std::string> window = {
        {229, ""}, {230, ""}, {232, ""}, {233, ""}, {235, ""}, {287, ""}, {455, ""}};
    static const std::map<LONG, std::string> entry = {{56, "Default"}, {57, "String"}, {229, ""}, {230, ""},
                                                      {232, ""},       {233, ""},       {235, ""}, {287, ""},
                                                      {455, ""}};
    static const std::map<LONG, std::string> object = {{287, ""}};
    static const std::map<LONG, std::string> application = {{471, ""}};
    // Fields that take typed data: data fields, multiline fields and combo boxes.
    if (type == 4 || type == 5 || type == 7) return entry;
    // Comes after the entry types: 4, 5 and 7 also lie in 1 to 22 and would lose parts 56 and 57
    // here.
    if (isWindowType(type)) return window;
    if (type == 261) return object;
    if (type == 29) return application;
    return none;
}

const std::vector<LONG>& sectionsOfType(LONG type) {
    static const std::vector<LONG> none;
    static const std::vector<LONG> function = {137, 138, 281, 136, 70};
    static const std::vector<LONG> form = {114, 278, 173};
    static const std::vector<LONG> table = {211, 278, 173};
    static const std::vector<LONG> mdi = {157, 278, 173};
    static const std::vector<LONG> classDefinition = {243, 279};
    if (type == 135 || type == 480) return function;
    if (type == 1 || type == 66 || type == 476 || type == 482) return form;
    if (type == 2 || type == 3 || type == 273 || type == 274 || type == 477 || type == 483) return table;
    if (type == 19 || type == 478) return mdi;
    if ((type >= 245 && type <= 260) || type == 288) return classDefinition;
    return none;
}

// A live handle isn't enough: the item must have been made for this outline. Handle 0 also gives
// null but isn't counted as a dead item call.
Item* findItem(Model& m, HostOutline outline, HostItem item) {
    Item* found = m.items.find(item);
    if (!found || found->outline != outline || !m.outlines.count(outline)) {
        if (item) ++m.deadItemCalls;
        return nullptr;
    }
    return found;
}

HostItem addItem(Model& m, HostOutline outline, HostItem parent, HostItem after, LONG type) {
    try {
        Item made;
        made.outline = outline;
        made.type = type;
        made.parent = parent;
        made.parts = partsOfType(type);
        const HostItem handle = m.items.add(std::move(made));
        if (!handle) return 0;
        Item& placed = m.items.at(handle);
        if (parent) {
            // Linked in only once the item is there: nothing above can fail after this.
            Item& p = m.items.at(parent);
            // Example: C goes behind A in the chain A, B. C gets previous A and next B, then A's
            // next and B's previous become C. Where a neighbour is 0, the parent's firstChild or
            // lastChild takes the handle instead.
            placed.previous = after;
            placed.next = after ? m.items.at(after).next : p.firstChild;
            (placed.previous ? m.items.at(placed.previous).next : p.firstChild) = handle;
            (placed.next ? m.items.at(placed.next).previous : p.lastChild) = handle;
        }
        return handle;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// A parent without children has lastChild 0, which addItem reads as the first place.
HostItem appendItem(Model& m, HostOutline outline, HostItem parent, LONG type) {
    return addItem(m, outline, parent, m.items.at(parent).lastChild, type);
}

// Each recursive call unlinks the child it removes, so the parent's firstChild moves on until it
// is 0 and the loop ends. A root has no parent to unlink from, and its outline's entry is left for
// the caller to remove.
void eraseItem(Model& m, HostItem item) {
    if (!m.items.find(item)) return;
    while (const HostItem child = m.items.at(item).firstChild) eraseItem(m, child);
    const Item& gone = m.items.at(item);
    if (gone.parent) {
        Item& p = m.items.at(gone.parent);
        (gone.previous ? m.items.at(gone.previous).next : p.firstChild) = gone.next;
        (gone.next ? m.items.at(gone.next).previous : p.lastChild) = gone.previous;
    }
    forgetSource(item);
    forgetPlacements(item);
    m.items.erase(item);
}

HostOutline addOutline(Model& m) {
    // Stops short of 0x50000000, where the item handles begin.
    if (m.lastOutline == 0x4FFFFFFF) return 0;
    const HostOutline outline = ++m.lastOutline;
    try {
        m.outlines[outline] = Outline{};
        // The root stands above the application item; its type names no item kind.
        const HostItem root = addItem(m, outline, 0, 0, 28);
        if (!root) {
            m.outlines.erase(outline);
            return 0;
        }
        m.outlines[outline].root = root;
        return outline;
    } catch (const std::bad_alloc&) {
        m.outlines.erase(outline);
        return 0;
    }
}

// Counts down to a single failure: with 2 set, the first call leaves 1 and passes, the second
// reaches 0 and fails, and later calls pass.
bool failNow(Model& m, Operation operation) {
    LONG& left = m.failIn[operation];
    if (left <= 0) return false;
    return --left == 0;
}

std::string itemName(const std::string& text) { return text.substr(0, text.find_first_of(":! \t")); }

bool sameNameNoCase(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    // Both must end together: "Ab" against "ABC" stops at 2 with 'C' left over, so they differ.
    return i == a.size() && !b[i];
}

LONG lineCount(const std::string& text) {
    return 1 + static_cast<LONG>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace bastrel

extern "C" BOOL WINAPI BastrelTestFailNth(LONG operation, LONG n) {
    if (operation < bastrel::kInsert || operation > bastrel::kStringLock || n < 0) return FALSE;
    // This countdown lives with the strings under their own lock, so the model's lock isn't
    // needed. For the others, n of 0 cancels a pending failure.
    if (operation == bastrel::kStringLock) {
        bastrel::failStringLock(n);
        return TRUE;
    }
    auto& m = bastrel::model();
    std::lock_guard guard(m.lock);
    m.failIn[operation] = n;
    return TRUE;
}

extern "C" LONG WINAPI BastrelTestDeadItemCalls() {
    auto& m = bastrel::model();
    std::lock_guard guard(m.lock);
    return m.deadItemCalls;
}

extern "C" LONG WINAPI BastrelTestKitEntries() {
    auto& m = bastrel::model();
    std::lock_guard guard(m.lock);
    // A fresh outline adds two: its entry and its root item.
    return static_cast<LONG>(m.outlines.size() + m.items.size() + bastrel::sourceEntries() +
                             bastrel::placementEntries());
}
