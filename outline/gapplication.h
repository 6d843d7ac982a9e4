// The application item of an outline (the first child of its root) and the sections
// under it: classes, constants, functions, libraries, variables and the top items.
#pragma once
#include "gcode.h"
#include "gitem.h"

class CGApplication : public CGItem {
    DECLARE_DYNAMIC(CGApplication)
public:
    CGApplication() = default;
    // The application item of the outline.
    explicit CGApplication(HostOutline outline);
    CGApplication(HostOutline outline, HostItem item) : CGItem(outline, item) {}
    CGApplication(const CGApplication&) = default;
    CGApplication& operator=(const CGApplication&) = default;
    using CGItem::operator=;

    // An outline the caller opened for this object: closed when the object moves to
    // another outline or is asked to close it.
    int TakeOutline(HostOutline outline);
    // Closes an outline this object owns: 1 when none is owned or it closed.
    int CloseOutline();
    int AttachToApplication(HostOutline outline);

    DWORD IsValid() const override;
    int AcceptsType(LONG type) const override;
    int SetNoteText(const char* text) override;
    int SetOutline(HostOutline outline) override;

    // Virtual operations added, in their order.
    virtual int AddClass(LONG type, const char* text, const char* note);
    virtual int AddClassTo(LONG type, const char* text, CGItem& out, const char* note);
    virtual int AddClassByTypeName(const char* typeName, const char* text, const char* note);
    virtual int AddClassToByTypeName(const char* typeName, const char* text, CGItem& out, const char* note);
    virtual int FindClass(const char* name, CGItem& out);
    virtual int DeleteClass(const char* name);
    virtual int AddConstantIn(const char* name, LONG type, const char* value, const char* note, LONG section);
    virtual int AddConstant222(const char* name, LONG type, const char* value, const char* note);
    virtual int AddConstant222ByTypeName(const char* name, const char* typeName, const char* value,
                                         const char* note);
    virtual int AddConstant208(const char* name, LONG type, const char* value, const char* note);
    virtual int AddConstant208ByTypeName(const char* name, const char* typeName, const char* value,
                                         const char* note);
    virtual int FindConstantByText(const CHostString& name, CGItem& out, LONG section);
    virtual int FindConstant(const char* name, CGItem& out, LONG section);
    virtual int DeleteConstantByText(const CHostString& name, LONG section);
    virtual int DeleteConstant(const char* name, LONG section);
    virtual int AddFunction(const char* text, CGItem& out, const char* note);
    virtual int ListFunctionsInCombo(HWND comboBox, int reset);
    virtual int ListFunctionsInList(HWND listBox, int reset);
    virtual int ListFunctions(CStringList& strings);
    virtual int CollectFunctions(CGObjectList& list, LONG type);
    virtual int FindFunction(const char* name, CGItem& out);
    virtual int DeleteFunction(const char* name);
    virtual int AddLibraryById(UINT id, const char* note);
    virtual int AddLibraryText(const char* text, const char* note);
    virtual int AddLibrary(const char* fileName, CGLibrary& out, const char* note);
    virtual int ListLibrariesInCombo(HWND comboBox, int reset);
    virtual int ListLibrariesInList(HWND listBox, int reset);
    virtual int ListLibraries(CStringList& strings);
    virtual int CollectLibraries(CGObjectList& list, LONG type);
    virtual int FindLibrary(const char* name, CGItem& out);
    virtual int CheckLibraries();
    virtual int DeleteLibrary(const char* name);
    virtual int AddTopItem(LONG type, const char* text, const char* note, const char* value);
    virtual int AddTopItemTo(LONG type, const char* text, CGItem& out, const char* note, const char* value);
    virtual int AddTopItemText(const char* typeName, const char* text, const char* note, const char* value);
    virtual int AddTopItemByTypeName(const char* typeName, const char* text, CGItem& out, const char* note,
                                     const char* value);
    virtual int FindTopItem(const char* name, CGItem& out);
    virtual int DeleteTopItem(const char* name);
    virtual int AddVariable(LONG type, const char* text, const char* note);
    virtual int AddVariableByTypeName(const char* name, const char* typeName, const char* note);
    virtual int FindVariable(const char* name, CGItem& out);
    virtual int DeleteVariable(const char* name);
    virtual int AddTopItemSwapped(const char* text, const char* typeName);
    virtual int ListSection124(CStringList& strings);
    virtual int FindTopItemByText(const CHostString& name, CGItem& out);

private:
    // A child of the type under the section (0: the application item) with its text
    // and note, whole or not at all.
    int addItem(LONG section, LONG type, const char* text, const char* note, CGItem& out, int raw);

    CHostString m_text;
    LONG m_ownsOutline = 0;
    DWORD m_reserved = 0;
};
#if defined(__i386__)
static_assert(sizeof(CGApplication) == 40, "the item's fields, text, owns flag, reserved word");
#endif
