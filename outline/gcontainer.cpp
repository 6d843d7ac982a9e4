/*
 * Finds, lists, counts and deletes the child windows and functions of window items, choosing the
 * outline section from the container's type code. GetChildSection and GetContentsSection make that
 * choice, and 0 from either means the container has no such section. Operations that go deeper
 * follow GetNestedContainer and call themselves on the container it yields, adding up or stopping
 * at the first match. IsNameTaken uses this walk to look for a second child window of the same
 * name.
 */
#include "gcontainer.h"

#include <memory>

// The second argument is the base that run-time class tests see, not always the C++ base:
// CGTableWindow derives from CGContainer, yet a kind-of test against CGContainer fails for it.
IMPLEMENT_DYNAMIC(CGContainer, CGWindow)
IMPLEMENT_DYNAMIC(CGDialog, CGContainer)
IMPLEMENT_DYNAMIC(CGForm, CGContainer)
IMPLEMENT_DYNAMIC(CGChildTable, CGContainer)
IMPLEMENT_DYNAMIC(CGMDIWindow, CGContainer)
IMPLEMENT_DYNAMIC(CGTableWindow, CGWindow)
IMPLEMENT_DYNAMIC(CGChildWindow, CGWindow)
IMPLEMENT_DYNAMIC(CGCheckBox, CGChildWindow)
IMPLEMENT_DYNAMIC(CGDataField, CGChildWindow)
IMPLEMENT_DYNAMIC(CGBackgroundText, CGItem)

namespace {

enum : LONG { kSectionNested = 270, kSection118 = 118, kItemFunction = 135 };

}  // namespace

int CGContainer::AcceptsType(LONG type) const {
    // Both ends of a range count, so a single type is written with equal ends, as in 19 to 19.
    return TypeInRanges(type, {{1, 3}, {19, 19}, {66, 66}, {246, 249}, {270, 270}, {288, 288}}) ? 1 : 0;
}
int CGDialog::AcceptsType(LONG type) const { return type == 66 || type == 482; }
int CGForm::AcceptsType(LONG type) const { return type == 1 || type == 476; }
int CGChildTable::AcceptsType(LONG type) const { return type == 3 || type == 273; }
int CGMDIWindow::AcceptsType(LONG type) const { return type == 19 || type == 478; }
int CGTableWindow::AcceptsType(LONG type) const { return type == 2 || type == 274 || type == 477 || type == 483; }
int CGChildWindow::AcceptsType(LONG type) const { return TypeInRanges(type, {{3, 18}, {20, 20}, {22, 22}}) ? 1 : 0; }
int CGCheckBox::AcceptsType(LONG type) const { return type == 8; }
int CGDataField::AcceptsType(LONG type) const { return type == 4; }
int CGBackgroundText::AcceptsType(LONG type) const { return type == 12; }

// A container of type 270 gets 0 here but 114 from GetChildSection: it can hold child windows,
// while AddFunction, FindFunction and DeleteFunction return 0 for it.
LONG CGContainer::GetContentsSection() const {
    if (m_type == 1 || m_type == 2 || m_type == 3 || m_type == 19 || m_type == 66) return 278;
    if (TypeInRanges(m_type, {{246, 249}, {288, 288}})) return 279;
    return 0;
}

LONG CGContainer::GetChildSection() {
    if (m_type == 19) return 157;
    if (m_type == 1 || m_type == 66 || m_type == 270) return 114;
    if (m_type == 2 || m_type == 3) return 211;
    return 0;
}

int CGContainer::GetNestedContainer(CGContainer& out) const {
    const HostItem nested = BastrelItemFindChild(m_outline, m_item, kSectionNested, 1);
    // The item itself is refused as its own nested container; otherwise the recursive methods
    // would never end.
    return nested && nested != m_item ? out.Attach(m_outline, nested) : 0;
}

int CGContainer::AddFunction(const char* text, CGItem& out, const char* note) {
    const LONG section = GetContentsSection();
    return section ? AddChildWithTextTo(out, kItemFunction, text, section, note) : 0;
}

int CGContainer::ListChildWindows(CStringList& strings, int recurse, int shortForm) {
    const LONG section = GetChildSection();
    int total = section ? ListChildren(strings, section, 0, shortForm) : 0;
    CGContainer nested;
    // The recurse flag is passed on, so deeper levels are listed too: 5 names here and 2 in the
    // nested container give 7. The strings of this level come first.
    if (recurse && GetNestedContainer(nested)) total += nested.ListChildWindows(strings, recurse, shortForm);
    return total;
}

int CGContainer::CollectChildWindows(CGObjectList& list, int recurse) {
    const LONG section = GetChildSection();
    int total = 0;
    if (section) {
        const int found = CollectChildren(list, section, 0);
        // Only a positive result is added, so a negative one cannot lower the total.
        if (found > 0) total += found;
    }
    CGContainer nested;
    if (recurse && GetNestedContainer(nested)) total += nested.CollectChildWindows(list, recurse);
    return total;
}

int CGContainer::ListInCombo118(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSection118, 0, reset);
}

int CGContainer::ListInList118(HWND listBox, int reset, int shortForm) {
    return ListChildrenInList(listBox, kSection118, 0, reset, shortForm);
}

int CGContainer::List118(CStringList& strings, int shortForm) { return ListChildren(strings, kSection118, 0, shortForm); }

int CGContainer::Collect118(CGObjectList& list) { return CollectChildren(list, kSection118, 0); }

int CGContainer::FindChildWindow(const char* name, CGItem& out) {
    const LONG section = GetChildSection();
    return section ? FindChild(name, out, section) : 0;
}

int CGContainer::FindFunction(const char* name, CGItem& out) {
    const LONG section = GetContentsSection();
    return section ? FindChild(name, out, section) : 0;
}

int CGContainer::HasChild(const CGItem& item) { return HasChildNamed(item.GetTrimmedText()); }

int CGContainer::HasChildNamed(const char* name) {
    CStringList names;
    // Takes the short form and includes nested containers, so a name found at a deeper level
    // counts as well.
    ListChildWindows(names, 1, 1);
    // Find gives an index here, so 0 is a match on the first name.
    return names.Find(name) >= 0 ? 1 : 0;
}

int CGContainer::DeleteFunction(const char* name) {
    // The section its functions were added to.
    const LONG section = GetContentsSection();
    return section ? DeleteChild(name, section) : 0;
}

int CGContainer::FindChildWindowDeep(const char* name, CGItem& out) {
    if (FindChildWindow(name, out)) return 1;
    CGContainer nested;
    // Each level is searched before the one nested in it, and the search ends with 0 at a
    // container that has none.
    return GetNestedContainer(nested) ? nested.FindChildWindowDeep(name, out) : 0;
}

int CGContainer::CountChildrenNamed(const char* name, HostItem except) {
    CGObjectList list;
    CollectChildWindows(list, 1);
    int count = 0;
    for (CObject* element : list) {
        // The cast is unchecked: it relies on CollectChildWindows putting only CGItem objects in
        // the list.
        const auto* child = static_cast<const CGItem*>(element);
        // The exception is told by its item handle, because the object in the list is not the
        // object the caller holds.
        if (child->GetItem() != except && child->GetTrimmedText() == name) ++count;
    }
    return count;
}

int CGChildWindow::IsNameTaken() {
    CGWindow found;
    if (!FindContainer(found, 0)) return 0;
    // Asked of the container as it is, whatever its class: only other items count.
    CGContainer container;
    container.Adopt(found);
    // The item is left out of its own count: with two fields of one name, each finds the other and
    // gets 1. Without a container the answer is 0.
    return container.CountChildrenNamed(GetTrimmedText(), m_item) ? 1 : 0;
}
