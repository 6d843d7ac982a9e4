// Wrappers of the platform's list, combo, edit and button controls. A control whose
// window is drawn by its owner gets WM_DRAWITEM and WM_MEASUREITEM handed on by the
// layer's dialogs and pages to its object (ClOwnerDraw).
#pragma once
#include <windows.h>

#include "clstring.h"
#include "clwnd.h"

class ClOwnerDraw {
public:
    virtual ~ClOwnerDraw() = default;
    virtual void DrawItem(DRAWITEMSTRUCT* item) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT* item) {}
};

// Hands a WM_DRAWITEM or WM_MEASUREITEM that a dialog received to the object of the
// control it is about; true when an object took it.
bool ClReflectOwnerDraw(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

class CListBox : public CWnd, public ClOwnerDraw {
    DECLARE_DYNAMIC(CListBox)
public:
    // Routes the dialog's control through this object. The platform measured an
    // owner-drawn fixed-height list before any object was attached, so the height is
    // asked again here and given to the list.
    bool SubclassDlgItem(int id, CWnd* parent);

    int GetCount() const { return int(SendMessage(LB_GETCOUNT)); }
    int AddString(const char* text) const { return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text))); }
    int InsertString(int index, const char* text) const {
        return int(SendMessage(LB_INSERTSTRING, WPARAM(index), LPARAM(text)));
    }
    int DeleteString(int index) const { return int(SendMessage(LB_DELETESTRING, WPARAM(index))); }
    void ResetContent() const { SendMessage(LB_RESETCONTENT); }
    int GetCurSel() const { return int(SendMessage(LB_GETCURSEL)); }
    int SetCurSel(int index) const { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
    // Multiple-selection lists.
    int GetSel(int index) const { return int(SendMessage(LB_GETSEL, WPARAM(index))); }
    int SetSel(int index, bool select = true) const { return int(SendMessage(LB_SETSEL, select, LPARAM(index))); }
    int SetTopIndex(int index) const { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
    int GetTopIndex() const { return int(SendMessage(LB_GETTOPINDEX)); }
    int FindStringExact(int start, const char* text) const {
        return int(SendMessage(LB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text)));
    }
    CString GetText(int index) const;
};

class CComboBox : public CWnd, public ClOwnerDraw {
    DECLARE_DYNAMIC(CComboBox)
public:
    bool SubclassDlgItem(int id, CWnd* parent);
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int AddString(const char* text) const { return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text))); }
    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    int FindStringExact(int start, const char* text) const {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(start), LPARAM(text)));
    }
    CString GetLBText(int index) const;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    void SetSel(int start, int end) const { SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end)); }
};

class CButton : public CWnd, public ClOwnerDraw {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int state) const { SendMessage(BM_SETCHECK, WPARAM(state)); }
};
