// The wrapper of one item of the host's application outline, on which every outline
// class is built: its handles, type test, texts and parts, children, named data, and
// the collectors and name lists over its sections.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <utility>

#include "bastrel.h"
#include "clstrlist.h"
#include "gobject.h"
#include "hoststring.h"

class CGItemVisitor;

// Item types the outline classes name.
enum : LONG {
    kItemApplication = 29,
    kPartDataLength = 56,
    kPartDataType = 57,
    kPartNote = 63,
    kItemNoteLine = 188,
    kItemObject = 261,
    kPartClassName = 287,
    kPartLaunch = 471,
};

// True when the type lies in one of the ranges (first, last).
bool TypeInRanges(LONG type, std::initializer_list<std::pair<LONG, LONG>> ranges);

class CGItem : public CGObject {
    DECLARE_DYNAMIC(CGItem)
public:
    CGItem() = default;
    // Never throws: the valid flag is whether both handles are non-zero, the type is
    // whatever the host answers for them.
    CGItem(HostOutline outline, HostItem item);
    CGItem(const CGItem& other) = default;
    // Copies the item, then applies this object's own type test: a type its class does
    // not take throws CGCDKException 1000 (the fields are copied all the same).
    CGItem& operator=(const CGItem& other);

    // Virtual operations, in their order.
    DWORD IsValid() const override;
    virtual int Accept(CGItemVisitor& visitor);
    virtual int AddChildText(const char* text);
    virtual int DeleteChild(const char* name, LONG section);
    virtual int FindInSubtree(CGItem& start, CGItemVisitor& visitor);
    virtual int FindTextFrom(const char* text, CGItem& start, int matchCase, int partial, int withType);
    virtual int FindText(const char* text, int matchCase, int partial, int withType);
    virtual int ReplaceText(const char* text, const char* replacement, int matchCase, int partial);
    virtual int FindChild(const char* name, CGItem& out, LONG section);
    virtual CHostString GetNoteText();
    virtual int Attach(HostOutline outline, HostItem item);
    virtual int IsDerivedFrom(const char* className);
    virtual int AcceptsType(LONG type) const;
    virtual int SetNoteText(const char* text);
    virtual int PutText(const char* text, int raw);
    virtual int PutString(CHostString& text, int raw);
    virtual int SetOutline(HostOutline outline);

    HostOutline GetOutline() const { return m_outline; }
    HostItem GetItem() const { return m_item; }
    LONG GetStoredType() const { return m_type; }
    LONG GetItemType() const;
    int SetItem(HostItem item);
    bool IsSameItem(const CGItem& other) const { return m_outline == other.m_outline && m_item == other.m_item; }

    CHostString GetText() const;
    CHostString GetTrimmedText() const;
    int GetClassName(CHostString& out) const;
    // The display name of the item's type (its class name for an object of a class);
    // with cut non-zero, up to its first ':'.
    CHostString GetTypeName(int cut) const;
    int GetChildText(LONG part, CHostString& out) const;
    int SetChildText(LONG part, const char* text, int refresh);
    int SetText(const char* text);

    int FindChildOfType(LONG type, CGItem& out, LONG flag) const;
    int GetFirstChild(CGItem& out) const;
    int GetNextSibling(CGItem& out) const;
    int GetParent(CGItem& out) const;
    int Delete();
    int InsertChild(LONG type, CGItem& out);
    int InsertChildIn(LONG section, LONG type, CGItem& out);
    int AddChildWithText(LONG type, const char* text, LONG section, const char* note);
    int AddChildWithTextTo(CGItem& out, LONG type, const char* text, LONG section, const char* note);
    LONG IsInsertBlocked() const;
    int CheckOutline() const;
    LONG SetModified(LONG a, LONG b);
    LONG GetNumber(LONG a, LONG b) const;
    void Refresh(LONG part);
    LONG QueryValue564(const char* value);
    void SetOutlineState561(LONG flag);
    LONG GetNamedData(const char* name, CHostString& out) const;
    // Size 0 stores the zero-terminated buffer with its terminator.
    LONG SetNamedData(const char* name, const void* buffer, LONG size);
    LONG SetNamedNumber(const char* name, LONG value);
    // Removes the named data: 0 when there was none.
    LONG DeleteNamedData(const char* name);
    // The 4-byte number stored under the name; missing when there is none.
    LONG GetNamedNumber(const char* name, LONG missing) const;

    // The factory's objects for the children (of the child of the section type when
    // one is given) of the type, or of every type but note lines for type 0, appended to
    // the list: their number, or -1 when the item or the section is missing or an
    // object cannot be made.
    int CollectChildren(CGObjectList& list, LONG section, LONG type) const;
    int CollectSiblings(CGObjectList& list, LONG type) const;
    int ListChildren(CStringList& strings, LONG section, LONG type, int shortForm) const;
    int ListChildrenInList(HWND listBox, LONG section, LONG type, int reset, int shortForm) const;
    int ListChildrenInCombo(HWND comboBox, LONG section, LONG type, int reset) const;
    int ListSiblings(CStringList& strings, LONG type, int shortForm) const;
    // One line per object: the trimmed text (short form), else the type name up to ':',
    // a tab and the trimmed text.
    static int FormatNames(const CGObjectList& list, CStringList& strings, int shortForm);

protected:
    HostOutline m_outline = 0;
    HostItem m_item = 0;
    LONG m_type = 0;
};
#if defined(__i386__)
static_assert(sizeof(CGItem) == 20, "virtual table, valid flag, outline, item, type");
#endif

// The copy and assignment members every outline item class repeats: construction from
// handles never tests the type, assignment applies the class's own test.
#define CG_ITEM_MEMBERS(Class, Base)                                     \
public:                                                                  \
    Class() = default;                                                   \
    Class(HostOutline outline, HostItem item) : Base(outline, item) {}  \
    Class(const Class&) = default;                                       \
    Class& operator=(const Class&) = default;                            \
    using Base::operator=;
