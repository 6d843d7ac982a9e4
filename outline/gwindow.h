// Window items of the outline, with the live window the host shows for them: message
// actions, sizes between the outline's units and pixels, data type and data length.
#pragma once
#include "gitem.h"

// Window parts.
enum : LONG {
    kPartHeight = 229,
    kPartLeft = 230,
    kPart232 = 232,
    kPartTop = 233,
    kPartWidth = 235,
};

class CGWindow : public CGItem {
    DECLARE_DYNAMIC(CGWindow)
public:
    CGWindow() = default;
    CGWindow(HostOutline outline, HostItem item);
    // The item shown in the window, the window kept as given.
    explicit CGWindow(HWND window);
    CGWindow(const CGWindow&) = default;
    CGWindow& operator=(const CGWindow& other);
    // The item, with its window asked afresh.
    CGWindow& operator=(const CGItem& other);

    HWND GetWindowHandle() const;

    int Attach(HostOutline outline, HostItem item) override;
    int AcceptsType(LONG type) const override;

    // Virtual operations added, in their order.
    virtual int AddMessageAction(const char* text, CGItem& out, const char* note);
    virtual int ListMessageActionsInCombo(HWND comboBox, int reset);
    virtual int ListMessageActionsInList(HWND listBox, int reset);
    virtual int ListMessageActions(CStringList& strings);
    virtual int CollectMessageActions(CGObjectList& list, LONG type);
    virtual int GetCharWidth();
    virtual int GetLineHeight();
    // The part's position in pixels of the reference window: 1, or 0 with out unchanged.
    virtual int GetPosition(LONG part, LONG& out);
    virtual LONG GetDataType();
    // -1 without part 56, -2 "Default", -3 "Class Default", else its number.
    virtual LONG GetMaxLength();
    virtual int FindMessageAction(const char* name, CGItem& out);
    virtual int GetPart232(CHostString& out);
    virtual int IsWindowClass();
    virtual int DeleteMessageAction(const char* name);
    virtual int CopyDataType(CGWindow& window);
    virtual int SetDataTypeText(const CHostString& text);
    virtual int SetDataType(LONG type);
    virtual int SetMaxLength(LONG length);
    virtual int SetPosition(LONG part, LONG pixels, int refresh);
    virtual int SetRect(const RECT& rect);
    virtual int SetPart232(const char* text);
    virtual int SetWidthInChars(int minimum, int maximum, int defaultLength, int extra);
    virtual int SetWidthChars(int length, int extra);

    // The nearest window above that holds child windows (up non-zero: the top-level
    // one) into out: 1, or 0 when the parents run out.
    int FindContainer(CGWindow& out, int up) const;
    // Takes the item as it is, without a type test (a window found by its place in the
    // tree, whatever class this object is of).
    void Adopt(const CGItem& item);

protected:
    // The window whose pixels positions are given in: the parent of the item's window,
    // else that window.
    HWND ReferenceWindow() const;

    // 32 bits on both widths, as the host keeps window handles.
    DWORD m_window = 0;
};
#if defined(__i386__)
static_assert(sizeof(CGWindow) == 24, "the item's fields, then the window handle");
#endif

// The item types that hold child windows, and those that stand at the top.
bool IsContainerType(LONG type);
bool IsTopLevelType(LONG type);
