/*
 * Edits an application outline: its classes, constants, functions, libraries, variables and top
 * items. The object sits on the first child of the outline's root, and most methods only choose a
 * section code, or 0 for top items, and hand the work to the inherited calls for children. Where
 * text, note and type must all succeed together, addItem does the insertion and takes a half-made
 * item out again. Variants that take a type name first turn it into a code with BastrelQuery731
 * and add nothing when that gives 0. Only an outline passed to TakeOutline is closed by
 * CloseOutline.
 */
#include "gapplication.h"

#include "gcontainer.h"
#include "gwindowitem.h"

IMPLEMENT_DYNAMIC(CGApplication, CGItem)

namespace {

// The section codes say where an item goes, the item codes what it is: a function is an item of
// type 135 in section 134, a library one of type 131 in section 130. Constants have two sections,
// 222 and 208, and the caller gives their type.
enum : LONG {
    kSectionClasses = 244,
    kSectionConstants222 = 222,
    kSectionConstants208 = 208,
    kSectionFunctions = 134,
    kItemFunction = 135,
    kSectionLibraries = 130,
    kItemLibrary = 131,
    kSectionVariables = 223,
    kSection124 = 124,
};

}  // namespace

// The results are dropped here, so a null outline, or one with no application item, shows only
// through IsValid. The outline remains the caller's to close.
CGApplication::CGApplication(HostOutline outline) {
    m_handle = outline ? 1 : 0;
    SetOutline(outline);
    AttachToApplication(0);
}

int CGApplication::TakeOutline(HostOutline outline) {
    if (!outline || !SetOutline(outline) || !AttachToApplication(0)) return 0;
    // Set last, because SetOutline clears the flag when the outline changes. If a step before this
    // fails, a newly passed outline still belongs to the caller.
    m_ownsOutline = 1;
    return 1;
}

int CGApplication::CloseOutline() {
    // With nothing owned this succeeds and leaves the object attached as it was.
    if (!m_ownsOutline) return 1;
    // A refused close keeps the fields and the ownership, so the call can be made again.
    if (!m_outline || !BastrelOutlineClose(m_outline)) return 0;
    m_outline = 0;
    m_item = 0;
    m_handle = 0;
    m_ownsOutline = 0;
    return 1;
}

int CGApplication::AttachToApplication(HostOutline outline) {
    // Passing 0 means the outline already set. An outline with no root, or with nothing under its
    // root, gives 0.
    if (!outline) outline = m_outline;
    const HostItem root = BastrelOutlineGetRoot(outline);
    const HostItem application = root ? BastrelItemGetFirstChild(outline, root) : 0;
    return application ? Attach(outline, application) : 0;
}

// Owning the outline changes nothing of what makes the object usable: it stays valid
// while it is attached to the outline's application item.
DWORD CGApplication::IsValid() const { return CGItem::IsValid(); }

int CGApplication::AcceptsType(LONG type) const { return type == kItemApplication; }

// The application's note is the text of its first child. Without a child the call gives 0 and
// makes none.
int CGApplication::SetNoteText(const char* text) {
    CGItem first;
    return GetFirstChild(first) ? first.SetText(text) : 0;
}

int CGApplication::SetOutline(HostOutline outline) {
    if (!outline) return 0;
    // Must come before the close below: setting an owned outline a second time would otherwise
    // close the very outline that is being set.
    if (outline == m_outline) return 1;
    // An owned outline is closed before the new one replaces it; if it cannot be closed, the old
    // one stays in place. For an outline that is not owned CloseOutline simply returns 1.
    if (CGItem::IsValid() && !CloseOutline()) return 0;
    // An outline that comes from elsewhere is never this object's to close.
    m_ownsOutline = 0;
    // Only the outline changes here. The constructor and TakeOutline call AttachToApplication next
    // to move the item, and a new caller must do the same.
    m_outline = outline;
    m_handle = 1;
    return 1;
}

int CGApplication::addItem(LONG section, LONG type, const char* text, const char* note, CGItem& out, int raw) {
    CGItem made;
    if (!type || !InsertChildIn(section, type, made)) return 0;
    // Null or empty text is skipped and leaves the item as inserted. A note is skipped only when
    // null; an empty one is still written.
    const bool written = (!text || !*text || made.PutText(text, raw)) && (!note || made.SetNoteText(note));
    // Attaching out is the last condition. If it fails, the item is deleted although its text and
    // note were written, so a result of 0 leaves no new item behind.
    if (written && out.Attach(made.GetOutline(), made.GetItem())) return 1;
    made.Delete();
    return 0;
}

int CGApplication::AddClass(LONG type, const char* text, const char* note) {
    return AddChildWithText(type, text, kSectionClasses, note);
}
int CGApplication::AddClassTo(LONG type, const char* text, CGItem& out, const char* note) {
    return AddChildWithTextTo(out, type, text, kSectionClasses, note);
}
int CGApplication::AddClassByTypeName(const char* typeName, const char* text, const char* note) {
    // The section goes into the lookup, so the name is judged as a type for that section.
    const LONG type = BastrelQuery731(kSectionClasses, typeName);
    return type ? AddClass(type, text, note) : 0;
}
int CGApplication::AddClassToByTypeName(const char* typeName, const char* text, CGItem& out, const char* note) {
    const LONG type = BastrelQuery731(kSectionClasses, typeName);
    return type ? AddClassTo(type, text, out, note) : 0;
}
int CGApplication::FindClass(const char* name, CGItem& out) { return FindChild(name, out, kSectionClasses); }
int CGApplication::DeleteClass(const char* name) { return DeleteChild(name, kSectionClasses); }

int CGApplication::AddConstantIn(const char* name, LONG type, const char* value, const char* note, LONG section) {
    // Null is refused, but an empty name or value passes. With "MAX" and "10" the item's text
    // becomes "MAX = 10".
    if (!name || !value) return 0;
    CHostString text(name);
    text += " = ";
    text += value;
    CGItem made;
    return addItem(section, type, text, note, made, 1);
}
int CGApplication::AddConstant222(const char* name, LONG type, const char* value, const char* note) {
    return AddConstantIn(name, type, value, note, kSectionConstants222);
}
int CGApplication::AddConstant222ByTypeName(const char* name, const char* typeName, const char* value,
                                            const char* note) {
    const LONG type = BastrelQuery731(kSectionConstants222, typeName);
    return type ? AddConstant222(name, type, value, note) : 0;
}
int CGApplication::AddConstant208(const char* name, LONG type, const char* value, const char* note) {
    return AddConstantIn(name, type, value, note, kSectionConstants208);
}
int CGApplication::AddConstant208ByTypeName(const char* name, const char* typeName, const char* value,
                                            const char* note) {
    const LONG type = BastrelQuery731(kSectionConstants208, typeName);
    return type ? AddConstant208(name, type, value, note) : 0;
}
int CGApplication::FindConstantByText(const CHostString& name, CGItem& out, LONG section) {
    return FindConstant(name, out, section);
}
int CGApplication::FindConstant(const char* name, CGItem& out, LONG section) {
    // Section 0 means both: 222 is searched first, and 208 only when that finds nothing, so a name
    // present in both gives the item in 222. A code other than 0, 208 or 222 gives 0 without a
    // search.
    if (section == 0)
        return FindChild(name, out, kSectionConstants222) || FindChild(name, out, kSectionConstants208) ? 1 : 0;
    if (section == kSectionConstants208 || section == kSectionConstants222) return FindChild(name, out, section);
    return 0;
}
int CGApplication::DeleteConstantByText(const CHostString& name, LONG section) { return DeleteConstant(name, section); }
int CGApplication::DeleteConstant(const char* name, LONG section) {
    // Stops at the first section where the deletion succeeds. A name present in both loses its
    // entry in 222 and keeps the one in 208 until the next call.
    if (section == 0)
        return DeleteChild(name, kSectionConstants222) || DeleteChild(name, kSectionConstants208) ? 1 : 0;
    if (section == kSectionConstants208 || section == kSectionConstants222) return DeleteChild(name, section);
    return 0;
}

int CGApplication::AddFunction(const char* text, CGItem& out, const char* note) {
    return addItem(kSectionFunctions, kItemFunction, text, note, out, 0);
}
int CGApplication::ListFunctionsInCombo(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSectionFunctions, 0, reset);
}
int CGApplication::ListFunctionsInList(HWND listBox, int reset) {
    return ListChildrenInList(listBox, kSectionFunctions, 0, reset, 1);
}
int CGApplication::ListFunctions(CStringList& strings) { return ListChildren(strings, kSectionFunctions, 0, 0); }
int CGApplication::CollectFunctions(CGObjectList& list, LONG type) {
    return CollectChildren(list, kSectionFunctions, type);
}
int CGApplication::FindFunction(const char* name, CGItem& out) { return FindChild(name, out, kSectionFunctions); }
int CGApplication::DeleteFunction(const char* name) { return DeleteChild(name, kSectionFunctions); }

int CGApplication::AddLibraryById(UINT id, const char* note) {
    const CHostString fileName = LoadOutlineString(id);
    // An id that yields no text adds nothing.
    if (fileName.IsEmpty()) return 0;
    CGLibrary library;
    return AddLibrary(fileName, library, note);
}
int CGApplication::AddLibraryText(const char* text, const char* note) {
    CGLibrary library;
    return AddLibrary(text, library, note);
}
int CGApplication::AddLibrary(const char* fileName, CGLibrary& out, const char* note) {
    if (!fileName || !*fileName) return 0;
    // A library already listed counts as success: out is attached to the existing item, no second
    // one is made, and the note passed in is ignored.
    if (FindLibrary(fileName, out)) return 1;
    return addItem(kSectionLibraries, kItemLibrary, fileName, note, out, 1);
}
int CGApplication::ListLibrariesInCombo(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSectionLibraries, 0, reset);
}
int CGApplication::ListLibrariesInList(HWND listBox, int reset) {
    return ListChildrenInList(listBox, kSectionLibraries, 0, reset, 1);
}
int CGApplication::ListLibraries(CStringList& strings) { return ListChildren(strings, kSectionLibraries, 0, 1); }
int CGApplication::CollectLibraries(CGObjectList& list, LONG type) {
    return CollectChildren(list, kSectionLibraries, type);
}
int CGApplication::FindLibrary(const char* name, CGItem& out) { return FindChild(name, out, kSectionLibraries); }
// Stops with 0 at the first library for which BastrelItemQuery603 gives 0; an outline without
// libraries gives 1. The cast is unchecked and relies on the collected list holding CGItem
// objects.
int CGApplication::CheckLibraries() {
    CGObjectList libraries;
    CollectLibraries(libraries, 0);
    for (CObject* element : libraries)
        if (!BastrelItemQuery603(m_outline, static_cast<CGItem*>(element)->GetItem())) return 0;
    return 1;
}
int CGApplication::DeleteLibrary(const char* name) { return DeleteChild(name, kSectionLibraries); }

int CGApplication::AddTopItem(LONG type, const char* text, const char* note, const char* value) {
    CGContainer window;
    return AddTopItemTo(type, text, window, note, value);
}
int CGApplication::AddTopItemTo(LONG type, const char* text, CGItem& out, const char* note, const char* value) {
    // The new item is held in made until the value has been accepted, so out is not moved to an
    // item that is then deleted. Once addItem has succeeded, removing the item after a later
    // failure falls to this method.
    CGItem made;
    if (!addItem(0, type, text, note, made, 0)) return 0;
    if (value && !made.QueryValue564(value)) {
        made.Delete();
        return 0;
    }
    if (out.Attach(made.GetOutline(), made.GetItem())) return 1;
    made.Delete();
    return 0;
}
int CGApplication::AddTopItemText(const char* typeName, const char* text, const char* note, const char* value) {
    CGContainer window;
    return AddTopItemByTypeName(typeName, text, window, note, value);
}
int CGApplication::AddTopItemByTypeName(const char* typeName, const char* text, CGItem& out, const char* note,
                                        const char* value) {
    // Top items stand directly under the application, so their type names are looked up with the
    // application's own type in place of a section.
    const LONG type = BastrelQuery731(kItemApplication, typeName);
    return type ? AddTopItemTo(type, text, out, note, value) : 0;
}
int CGApplication::FindTopItem(const char* name, CGItem& out) { return FindChild(name, out, 0); }
int CGApplication::DeleteTopItem(const char* name) {
    CGContainer window;
    return FindTopItem(name, window) ? window.Delete() : 0;
}
int CGApplication::AddVariable(LONG type, const char* text, const char* note) {
    return AddChildWithText(type, text, kSectionVariables, note);
}
int CGApplication::AddVariableByTypeName(const char* name, const char* typeName, const char* note) {
    const LONG type = typeName ? BastrelQuery731(kSectionVariables, typeName) : 0;
    // A type the host does not know would put an item of no type into the outline.
    if (!type) return 0;
    // Other types are complete with their code. For kItemObject the type name must also be given
    // to the item through QueryValue564, which needs an item already inserted; if it is refused,
    // the item is deleted again.
    if (type != kItemObject) return AddChildWithText(type, name, kSectionVariables, note);
    CGItem made;
    if (!addItem(kSectionVariables, kItemObject, name, note, made, 0)) return 0;
    if (made.QueryValue564(typeName)) return 1;
    made.Delete();
    return 0;
}
int CGApplication::FindVariable(const char* name, CGItem& out) { return FindChild(name, out, kSectionVariables); }
int CGApplication::DeleteVariable(const char* name) { return DeleteChild(name, kSectionVariables); }
// Takes the text before the type name, the reverse of AddTopItemText. Both are plain strings, so
// the compiler does not notice arguments in the wrong order.
int CGApplication::AddTopItemSwapped(const char* text, const char* typeName) {
    return AddTopItemText(typeName, text, nullptr, nullptr);
}
int CGApplication::ListSection124(CStringList& strings) {
    CGItem section;
    // A missing section gives -1, not the 0 that other methods here use for failure, so a caller
    // must not test the result as true or false.
    if (!FindChildOfType(kSection124, section, 1)) return -1;
    return section.ListSiblings(strings, 0, 1);
}
int CGApplication::FindTopItemByText(const CHostString& name, CGItem& out) { return FindTopItem(name, out); }
