// Windows that hold child windows (forms, dialogs, table windows, child tables, MDI
// windows and the containers nested in them), and the child windows placed on them.
#pragma once
#include "gwindow.h"

class CGContainer : public CGWindow {
    DECLARE_DYNAMIC(CGContainer)
public:
    CGContainer() = default;
    CGContainer(HostOutline outline, HostItem item) : CGWindow(outline, item) {}
    CGContainer(const CGContainer&) = default;
    CGContainer& operator=(const CGContainer&) = default;
    using CGWindow::operator=;

    int AcceptsType(LONG type) const override;

    // Virtual operations added, in their order.
    virtual int AddFunction(const char* text, CGItem& out, const char* note);
    virtual int ListChildWindows(CStringList& strings, int recurse, int shortForm);
    virtual int CollectChildWindows(CGObjectList& list, int recurse);
    virtual int ListInCombo118(HWND comboBox, int reset);
    virtual int ListInList118(HWND listBox, int reset, int shortForm);
    virtual int List118(CStringList& strings, int shortForm);
    virtual int Collect118(CGObjectList& list);
    virtual int FindChildWindow(const char* name, CGItem& out);
    virtual LONG GetChildSection();
    virtual int FindFunction(const char* name, CGItem& out);
    virtual int HasChild(const CGItem& item);
    virtual int HasChildNamed(const char* name);
    virtual int DeleteFunction(const char* name);

    // The child window of that name here or in a nested container, found first here.
    int FindChildWindowDeep(const char* name, CGItem& out);
    // The section of the container's functions; 0 when it has none.
    LONG GetContentsSection() const;
    // The container nested in this one (its child of type 270).
    int GetNestedContainer(CGContainer& out) const;
    // Child windows of that name here and in the nested containers, but the given item.
    int CountChildrenNamed(const char* name, HostItem except);
};

class CGDialog : public CGContainer {
    DECLARE_DYNAMIC(CGDialog)
    CG_ITEM_MEMBERS(CGDialog, CGContainer)
    int AcceptsType(LONG type) const override;
};

class CGForm : public CGContainer {
    DECLARE_DYNAMIC(CGForm)
    CG_ITEM_MEMBERS(CGForm, CGContainer)
    int AcceptsType(LONG type) const override;
};

class CGChildTable : public CGContainer {
    DECLARE_DYNAMIC(CGChildTable)
    CG_ITEM_MEMBERS(CGChildTable, CGContainer)
    int AcceptsType(LONG type) const override;
};

class CGMDIWindow : public CGContainer {
    DECLARE_DYNAMIC(CGMDIWindow)
    CG_ITEM_MEMBERS(CGMDIWindow, CGContainer)
    int AcceptsType(LONG type) const override;
};

// A container in its operations; a window in its run-time class.
class CGTableWindow : public CGContainer {
    DECLARE_DYNAMIC(CGTableWindow)
    CG_ITEM_MEMBERS(CGTableWindow, CGContainer)
    int AcceptsType(LONG type) const override;
};

class CGChildWindow : public CGWindow {
    DECLARE_DYNAMIC(CGChildWindow)
public:
    CGChildWindow() = default;
    CGChildWindow(HostOutline outline, HostItem item) : CGWindow(outline, item) {}
    CGChildWindow(const CGChildWindow&) = default;
    CGChildWindow& operator=(const CGChildWindow&) = default;
    using CGWindow::operator=;

    int AcceptsType(LONG type) const override;
    // Whether another child window of its container carries its name.
    virtual int IsNameTaken();
};

class CGCheckBox : public CGChildWindow {
    DECLARE_DYNAMIC(CGCheckBox)
    CG_ITEM_MEMBERS(CGCheckBox, CGChildWindow)
    int AcceptsType(LONG type) const override;
};

class CGDataField : public CGChildWindow {
    DECLARE_DYNAMIC(CGDataField)
    CG_ITEM_MEMBERS(CGDataField, CGChildWindow)
    int AcceptsType(LONG type) const override;
};

// A child window in its operations; an item in its run-time class.
class CGBackgroundText : public CGChildWindow {
    DECLARE_DYNAMIC(CGBackgroundText)
    CG_ITEM_MEMBERS(CGBackgroundText, CGChildWindow)
    int AcceptsType(LONG type) const override;
};

// The base of the code writer's window classes.
class CGPlainChildWindow : public CGChildWindow {
    CG_ITEM_MEMBERS(CGPlainChildWindow, CGChildWindow)
};
