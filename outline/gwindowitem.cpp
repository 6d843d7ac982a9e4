/*
 * Answers what a class derives from and edits the sections its item holds. The listing, finding
 * and deleting calls pass a fixed or given section on to the inherited child operations, so bases
 * and functions differ just in the section number. The class test is the one walk: it lists the
 * bases of this item, looks each up as a definition through the application, and asks that
 * definition the same question. A set of items already asked travels through the recursion.
 */
#include "gwindowitem.h"

#include "gapplication.h"

namespace {

enum : LONG { kSectionBases = 243, kItemBase = 262, kSectionFunctions = 279, kItemFunction = 135 };

}  // namespace

int CGWindowItem::AcceptsType(LONG type) const {
    return TypeInRanges(type, {{245, 260}, {282, 282}, {284, 284}, {288, 290}, {324, 327}, {456, 456}}) ? 1 : 0;
}

// Each call starts with an empty set, so no answer is carried over from an earlier one. A null
// name gives 0.
int CGWindowItem::IsDerivedFrom(const char* className) {
    std::set<HostItem> asked;
    return className ? derivesFrom(className, asked) : 0;
}

int CGWindowItem::derivesFrom(const char* className, std::set<HostItem>& asked) {
    asked.insert(m_item);
    CStringList bases;
    ListBases(bases);
    // Names are compared before definitions are looked up, so a base with no definition in the
    // outline still counts. The class's own name is not tested at the start.
    if (bases.Find(className) >= 0) return 1;
    CGApplication application(m_outline);
    for (const CString& base : bases) {
        CGWindowItem definition;
        // With A deriving from B and B from A, asking A about C puts A and then B in the set; B's
        // base A is found there and skipped, so the recursion ends with 0.
        if (!application.FindClass(base, definition) || asked.count(definition.GetItem())) continue;
        if (definition.derivesFrom(className, asked)) return 1;
    }
    return 0;
}

CHostString CGWindowItem::GetNoteText() {
    CHostString text;
    GetChildText(kPartNote, text);
    return text;
}

int CGWindowItem::AddBaseClassOf(const CGItem& item, int) { return AddBaseClass(item.GetTrimmedText()); }

int CGWindowItem::AddBaseClass(const char* className) {
    // The base is its name as a child in the bases section. Once it is added the result is 1,
    // whatever the query after it returns.
    if (!AddChildWithText(kItemBase, className, kSectionBases, nullptr)) return 0;
    BastrelItemQuery739(m_outline, m_item);
    return 1;
}

int CGWindowItem::AddItemIn(LONG type, const char* text, const char* note, LONG section) {
    return AddChildWithText(type, text, section, note);
}

int CGWindowItem::AddItemByTypeName(const char* text, const char* typeName, LONG section, const char* note) {
    LONG type = BastrelQuery731(section, typeName);
    // A type name the section does not know makes an object item, and the name itself is then
    // given to that item below.
    if (!type) type = kItemObject;
    CGItem made;
    if (!InsertChildIn(section, type, made)) return 0;
    // The steps run in this order and stop at the first that fails; a null note counts as done.
    // The item already stands in the outline by now, so a failure has to delete it again.
    const bool written = made.PutText(text, 0) && (!note || made.AddChildText(note)) &&
                         (type != kItemObject || made.QueryValue564(typeName));
    if (written) return 1;
    made.Delete();
    return 0;
}

int CGWindowItem::AddFunction(const char* text, CGItem& out, const char* note) {
    return AddChildWithTextTo(out, kItemFunction, text, kSectionFunctions, note);
}

int CGWindowItem::ListBasesInCombo(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSectionBases, 0, reset);
}
int CGWindowItem::ListBasesInList(HWND listBox, int reset) {
    return ListChildrenInList(listBox, kSectionBases, 0, reset, 1);
}
int CGWindowItem::ListBases(CStringList& strings) { return ListChildren(strings, kSectionBases, 0, 1); }
int CGWindowItem::CollectBases(CGObjectList& list, LONG type) { return CollectChildren(list, kSectionBases, type); }

int CGWindowItem::ListSectionInCombo(HWND comboBox, LONG section, int reset) {
    return ListChildrenInCombo(comboBox, section, 0, reset);
}
int CGWindowItem::ListSectionInList(HWND listBox, LONG section, int reset) {
    return ListChildrenInList(listBox, section, 0, reset, 1);
}
int CGWindowItem::ListSection(CStringList& strings, LONG section) { return ListChildren(strings, section, 0, 1); }
int CGWindowItem::CollectSection(CGObjectList& list, LONG section, LONG type) {
    return CollectChildren(list, section, type);
}

int CGWindowItem::ListFunctionsInCombo(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSectionFunctions, 0, reset);
}
int CGWindowItem::ListFunctionsInList(HWND listBox, int reset) {
    return ListChildrenInList(listBox, kSectionFunctions, 0, reset, 1);
}
int CGWindowItem::ListFunctions(CStringList& strings) { return ListChildren(strings, kSectionFunctions, 0, 1); }
int CGWindowItem::CollectFunctions(CGObjectList& list, LONG type) {
    return CollectChildren(list, kSectionFunctions, type);
}

int CGWindowItem::FindFunction(const char* name, CGItem& out) { return FindChild(name, out, kSectionFunctions); }
int CGWindowItem::FindIn(const char* name, CGItem& out, LONG section) { return FindChild(name, out, section); }
LONG CGWindowItem::Refresh739() { return BastrelItemQuery739(m_outline, m_item); }
int CGWindowItem::IsType324Group() { return m_type >= 324 && m_type <= 327 ? 1 : 0; }
int CGWindowItem::RemoveBaseClass(const char* name) { return DeleteChild(name, kSectionBases); }
int CGWindowItem::DeleteFunction(const char* name) { return DeleteChild(name, kSectionFunctions); }
int CGWindowItem::DeleteIn(const char* name, LONG section) { return DeleteChild(name, section); }
