/*
 * Gives the code-bearing outline items their type tests and lets a function edit its parameters,
 * return type and locals. A CGFunction keeps no lists of its own: its calls search or change child
 * sections of the item through the inherited CGItem operations, so the outline is the shared
 * state. Additions by type name meet in addByTypeName, and both return-type setters end in
 * SetReturnType.
 */
#include "gcode.h"

IMPLEMENT_DYNAMIC(CGLibrary, CGItem)
IMPLEMENT_DYNAMIC(CGMessageAction, CGItem)
IMPLEMENT_DYNAMIC(CGVariable, CGItem)
IMPLEMENT_DYNAMIC(CGConstant, CGItem)
IMPLEMENT_DYNAMIC(CGFunction, CGItem)

namespace {

enum : LONG {
    kSectionActions = 70,
    kSectionParameters = 137,
    kSectionReturns = 138,
    kSectionLocals = 136,
    kSectionStatics = 281,
};

}  // namespace

int CGLibrary::AcceptsType(LONG type) const { return type == 131 || type == 413 || type == 457; }
LONG CGLibrary::CheckLibrary() { return BastrelItemQuery603(m_outline, m_item); }

int CGMessageAction::AcceptsType(LONG type) const { return type == 174 || type == 480; }
// The action is itself the item that becomes the block, so nothing is searched;
// CGFunction::GetActions has to find a child section first.
int CGMessageAction::GetActionBlock(CGActionBlock& out) {
    out = *this;
    return 1;
}

// The parent is not looked at: a type 37 item outside sections 208 and 222 passes too, though
// CGFactory::MakeItem makes a CGVariable of it.
int CGConstant::AcceptsType(LONG type) const { return type == 37 || type == 58 || type == 172 || type == 206; }

int CGFunction::AcceptsType(LONG type) const { return type == 135 || type == 480; }

int CGFunction::GetActions(CGActionBlock& out, LONG flag) { return FindChildOfType(kSectionActions, out, flag); }

int CGFunction::addByTypeName(const char* name, const char* typeName, LONG section, const char* note) {
    // A name the section does not know falls back to kItemObject, and the name itself is then
    // handed to the new item through QueryValue564.
    LONG type = typeName ? BastrelQuery731(section, typeName) : 0;
    if (!type) type = kItemObject;
    CGItem made;
    if (!InsertChildIn(section, type, made)) return 0;
    // The steps stop at the first that fails. A null or empty name and a null note count as done.
    const bool written = (!name || !*name || made.PutText(name, 0)) && (!note || made.SetNoteText(note)) &&
                         (type != kItemObject || made.QueryValue564(typeName));
    if (written) return 1;
    // A child filled only in part is removed again, so a result of 0 leaves no half-made item
    // behind.
    made.Delete();
    return 0;
}

int CGFunction::AddParameterByTypeName(const char* name, const char* typeName, const char* note) {
    return addByTypeName(name, typeName, kSectionParameters, note);
}

int CGFunction::AddParameter(LONG type, const char* name, const char* note) {
    return AddChildWithText(type, name, kSectionParameters, note);
}

int CGFunction::FindParameter(const char* name, CGItem& out) { return FindChild(name, out, kSectionParameters); }

int CGFunction::DeleteParameter(const char* name) { return DeleteChild(name, kSectionParameters); }

int CGFunction::GetReturnItem(CGItem& out) {
    CGItem section;
    if (!FindChildOfType(kSectionReturns, section, 1)) return 0;
    CGItem child;
    // Note lines may stand before the return item, so the first child of another type is taken. A
    // section with nothing but notes gives 0, like a missing section.
    for (int more = section.GetFirstChild(child); more; more = child.GetNextSibling(child))
        if (child.GetStoredType() != kItemNoteLine) return out.Attach(m_outline, child.GetItem());
    return 0;
}

int CGFunction::GetReturnType(LONG* type) {
    CGItem returned;
    // On failure the caller's variable keeps its value.
    if (!type || !GetReturnItem(returned)) return 0;
    *type = returned.GetStoredType();
    return 1;
}

int CGFunction::GetReturnTypeName(CHostString& out) {
    CGItem returned;
    if (!GetReturnItem(returned)) return 0;
    HostString text = 0;
    const BOOL got = BastrelValueQuery478(m_outline, returned.GetItem(), &text);
    CHostString name(text);
    // The host's string is released even when the call reports failure; out changes only for a
    // non-empty name.
    if (text) BastrelStringFree(text);
    if (!got || name.IsEmpty()) return 0;
    out = name;
    return 1;
}

int CGFunction::SetReturnType(LONG type) {
    CGItem old;
    // Looked up before the insert: afterwards the search could stop at the new item, and the
    // delete below would remove the wrong one.
    const int hadOne = GetReturnItem(old);
    // The new item first: a function never loses its return type to a failed insert.
    CGItem made;
    if (!InsertChildIn(kSectionReturns, type, made)) return 0;
    if (hadOne && !old.Delete()) {
        // The old item could not be removed, so the new one goes, or the function would have two
        // return items.
        made.Delete();
        return 0;
    }
    return 1;
}

int CGFunction::SetReturnTypeByName(const char* typeName) {
    // Unlike addByTypeName there is no fallback to kItemObject: an unknown name gives 0 and
    // changes nothing.
    const LONG type = typeName ? BastrelQuery731(kSectionReturns, typeName) : 0;
    return type ? SetReturnType(type) : 0;
}

int CGFunction::AddLocal(LONG type, const char* name, const char* note, LONG section) {
    return AddChildWithText(type, name, section, note);
}

int CGFunction::AddLocalByTypeName(const char* name, const char* typeName, LONG section, const char* note) {
    return addByTypeName(name, typeName, section, note);
}

int CGFunction::ListLocalsInCombo(HWND comboBox, LONG section, int reset, int) {
    return ListChildrenInCombo(comboBox, section, 0, reset);
}

int CGFunction::ListLocalsInList(HWND listBox, LONG section, int reset, int shortForm) {
    return ListChildrenInList(listBox, section, 0, reset, shortForm);
}

int CGFunction::ListLocals(CStringList& strings, LONG section, int shortForm) {
    return ListChildren(strings, section, 0, shortForm);
}

int CGFunction::CollectLocals(CGObjectList& list, LONG section, LONG type) {
    return CollectChildren(list, section, type);
}

int CGFunction::FindLocal(const char* name, CGItem& out, LONG section) {
    if (section == 0) return FindChild(name, out, kSectionLocals) || FindChild(name, out, kSectionStatics) ? 1 : 0;
    if (section == kSectionLocals || section == kSectionStatics) return FindChild(name, out, section);
    return 0;
}

int CGFunction::DeleteLocal(const char* name, LONG section) {
    // With section 0 the statics are tried only when the locals give 0, so a name present in both
    // loses just its local in one call.
    if (section == 0) return DeleteChild(name, kSectionLocals) || DeleteChild(name, kSectionStatics) ? 1 : 0;
    if (section == kSectionLocals || section == kSectionStatics) return DeleteChild(name, section);
    return 0;
}
