// Class definitions of the outline (the items of the application's class section):
// the classes each derives from, its functions, and the class test.
#pragma once
#include <set>

#include "gwindow.h"

class CGWindowItem : public CGWindow {
public:
    CGWindowItem() = default;
    CGWindowItem(HostOutline outline, HostItem item) : CGWindow(outline, item) {}
    CGWindowItem(const CGWindowItem&) = default;
    CGWindowItem& operator=(const CGWindowItem&) = default;
    using CGWindow::operator=;

    int AcceptsType(LONG type) const override;
    // 1 when the class derives from the named class, directly or through its bases;
    // bases not defined are passed over, and a class met twice is not asked again.
    int IsDerivedFrom(const char* className) override;
    // The note part alone.
    CHostString GetNoteText() override;

    // Virtual operations added, in their order.
    virtual int AddBaseClassOf(const CGItem& item, int unused);
    virtual int AddBaseClass(const char* className);
    virtual int AddItemIn(LONG type, const char* text, const char* note, LONG section);
    virtual int AddItemByTypeName(const char* text, const char* typeName, LONG section, const char* note);
    virtual int AddFunction(const char* text, CGItem& out, const char* note);
    virtual int ListBasesInCombo(HWND comboBox, int reset);
    virtual int ListBasesInList(HWND listBox, int reset);
    virtual int ListBases(CStringList& strings);
    virtual int CollectBases(CGObjectList& list, LONG type);
    virtual int ListSectionInCombo(HWND comboBox, LONG section, int reset);
    virtual int ListSectionInList(HWND listBox, LONG section, int reset);
    virtual int ListSection(CStringList& strings, LONG section);
    virtual int CollectSection(CGObjectList& list, LONG section, LONG type);
    virtual int ListFunctionsInCombo(HWND comboBox, int reset);
    virtual int ListFunctionsInList(HWND listBox, int reset);
    virtual int ListFunctions(CStringList& strings);
    virtual int CollectFunctions(CGObjectList& list, LONG type);
    virtual int FindFunction(const char* name, CGItem& out);
    virtual int FindIn(const char* name, CGItem& out, LONG section);
    virtual LONG Refresh739();
    virtual int IsType324Group();
    virtual int RemoveBaseClass(const char* name);
    virtual int DeleteFunction(const char* name);
    virtual int DeleteIn(const char* name, LONG section);

private:
    int derivesFrom(const char* className, std::set<HostItem>& asked);
};
