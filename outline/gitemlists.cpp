// Collecting the items of a section as objects of their classes, and listing their
// names in string lists and list and combo boxes.
#include <memory>

#include "clfill.h"
#include "gfactory.h"
#include "gitem.h"

namespace {

// The factory's objects for `first` and the siblings after it that the type takes.
int collectFrom(HostOutline outline, HostItem first, CGObjectList& list, LONG type) {
    // Counts what this call adds, not what the list already held.
    int count = 0;
    for (HostItem child = first; child; child = BastrelItemGetNextSibling(outline, child)) {
        const LONG childType = BastrelItemGetType(outline, child);
        // With type 174 only items of type 174 pass; with type 0 everything passes except note
        // lines (188).
        if (type ? childType != type : childType == kItemNoteLine) continue;
        CGItem* made = CGFactory::MakeItem(outline, child);
        // Objects made before the failure stay in the list, which owns and later deletes them.
        if (!made) return -1;
        list.AddTail(made);
        ++count;
    }
    return count;
}

}  // namespace

int CGItem::CollectChildren(CGObjectList& list, LONG section, LONG type) const {
    if (!IsValid()) return -1;
    HostItem parent = m_item;
    if (section && !(parent = BastrelItemFindChild(m_outline, m_item, section, 1))) return -1;
    return collectFrom(m_outline, BastrelItemGetFirstChild(m_outline, parent), list, type);
}

// Begins after this item; siblings before it are not visited.
int CGItem::CollectSiblings(CGObjectList& list, LONG type) const {
    if (!IsValid()) return -1;
    return collectFrom(m_outline, BastrelItemGetNextSibling(m_outline, m_item), list, type);
}

int CGItem::ListChildren(CStringList& strings, LONG section, LONG type, int shortForm) const {
    CGObjectList list;
    // A failed collection becomes 0 here, the same as an empty one. The objects are needed just
    // for their names and go with the local list.
    if (CollectChildren(list, section, type) < 0) return 0;
    return FormatNames(list, strings, shortForm);
}

int CGItem::ListChildrenInList(HWND listBox, LONG section, LONG type, int reset, int shortForm) const {
    CStringList strings;
    // The count is not looked at: after a failure the box is filled from an empty string list.
    ListChildren(strings, section, type, shortForm);
    return FillListBox(listBox, strings, reset);
}

int CGItem::ListChildrenInCombo(HWND comboBox, LONG section, LONG type, int reset) const {
    CStringList strings;
    ListChildren(strings, section, type, 1);
    return FillComboBox(comboBox, strings, reset);
}

int CGItem::ListSiblings(CStringList& strings, LONG type, int shortForm) const {
    CGObjectList list;
    if (CollectSiblings(list, type) < 0) return 0;
    return FormatNames(list, strings, shortForm);
}

int CGItem::FormatNames(const CGObjectList& list, CStringList& strings, int shortForm) {
    int count = 0;
    for (CObject* element : list) {
        // Unchecked cast: the list must hold nothing but CGItem objects, as the collectors
        // guarantee for a list they alone filled.
        const auto* item = static_cast<const CGItem*>(element);
        if (shortForm) {
            strings.AddTail(item->GetTrimmedText());
        } else {
            CHostString line = item->GetTypeName(1);
            line += "\t";
            line += item->GetTrimmedText();
            strings.AddTail(line);
        }
        ++count;
    }
    return count;
}
