// Objects for the standard controls: buttons, edits, labels, scroll bars, list and combo
// boxes. An owner-drawn control draws and measures its items in its own object: the
// parent's WM_DRAWITEM, WM_MEASUREITEM and WM_CTLCOLOR* about it reach the object first
// (CWnd::OfferToChild, for windows, dialogs and property pages alike), once the control
// is subclassed (DDX_Control, SubclassDlgItem, SubclassWindow).
#pragma once
#include <windows.h>

#include "clstring.h"
#include "clwnd.h"

// What the controls share: the owner-drawing hooks, offered by the parent.
class CClControl : public CWnd {
    DECLARE_DYNAMIC(CClControl)
public:
    // Draws the item; the control's owner draw style asks for it.
    virtual void DrawItem(DRAWITEMSTRUCT* item) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) {}
    // The brush for the control's background, or null for the parent's own answer.
    virtual HBRUSH CtlColor(HDC dc, UINT message) { return nullptr; }
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Routes the parent's control of that id through this object.
    bool SubclassDlgItem(int id, CWnd* parent);
};

class CButton : public CClControl {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) const { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
};

class CEdit : public CClControl {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
};

class CStatic : public CClControl {
    DECLARE_DYNAMIC(CStatic)
};

class CScrollBar : public CClControl {
    DECLARE_DYNAMIC(CScrollBar)
public:
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    int SetScrollPos(int position, bool redraw = true) const { return ::SetScrollPos(m_hWnd, SB_CTL, position, redraw); }
    void SetScrollRange(int minimum, int maximum, bool redraw = true) const {
        ::SetScrollRange(m_hWnd, SB_CTL, minimum, maximum, redraw);
    }
};

class CListBox : public CClControl {
    DECLARE_DYNAMIC(CListBox)
public:
    // An owner-drawn fixed-height list is measured once here: its template made it (and
    // asked its parent for the height) before this object existed.
    bool SubclassWindow(HWND window) override;
    // The item height from MeasureItem, set for the list's items.
    void Remeasure();

    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int AddString(const char* text) const {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    int InsertString(int index, const char* text) const {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    int DeleteString(int index) const { return static_cast<int>(SendMessage(LB_DELETESTRING, static_cast<WPARAM>(index))); }
    void ResetContent() const { SendMessage(LB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index))); }
    // Multiple-selection lists.
    int GetSel(int index) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(index))); }
    int SetSel(int index, bool select = true) const { return static_cast<int>(SendMessage(LB_SETSEL, select, index)); }
    int SetTopIndex(int index) const { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
    int FindStringExact(int start, const char* text) const {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    CString GetText(int index) const;
};

class CComboBox : public CClControl {
    DECLARE_DYNAMIC(CComboBox)
public:
    // An owner-drawn fixed box is measured once here, as a fixed list is.
    bool SubclassWindow(HWND window) override;
    // The item height from MeasureItem, set for the box's items.
    void Remeasure();

    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int AddString(const char* text) const {
        return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
    }
    // The data of an owner-drawn box without strings is the item itself.
    int AddItem(LPARAM data) const { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, data)); }
    LRESULT GetItemData(int index) const { return SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)); }
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    int FindStringExact(int start, const char* text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
    }
    CString GetLBText(int index) const;
};
