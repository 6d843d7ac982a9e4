// Modal dialogs from templates, with the exchange of values between the dialog's
// controls and the object's fields: filled at the start, read back and checked on OK.
// A value that does not read or check shows the layer's message, puts the focus on its
// control and keeps the dialog open.
#pragma once
#include <windows.h>

#include "clwnd.h"

// The layer's own messages (the id serves as the message's help context).
constexpr UINT CL_IDP_PARSE_INT = 61714;        // "Please enter an integer."
constexpr UINT CL_IDP_PARSE_INT_RANGE = 61715;  // "Please enter an integer between %d and %d."
constexpr UINT CL_IDP_PARSE_REAL = 61716;       // "Please enter a number."

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    // The control that the next checks are about.
    HWND PrepareEditCtrl(int id);
    HWND PrepareCtrl(int id) { return PrepareEditCtrl(id); }
    // Shows a refusal: through m_prompt when the caller gave one (a component with its
    // own message boxes), else in a message box over the dialog.
    void Prompt(const char* text) const;
    // Shows nothing itself: puts the focus on the last control (its text selected) and
    // stops the exchange.
    [[noreturn]] void Fail();

    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
    HWND m_hWndLastControl = nullptr;
    void (*m_prompt)(const char* text) = nullptr;
};

// A signed 32-bit integer in an edit control: blanks around it allowed, an optional
// sign, digits only; a value beyond 32 bits is refused.
void DDX_Text(CDataExchange* exchange, int id, int& value);
void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum);

// Reads a text as the exchange does; false for anything else than a 32-bit integer.
bool ClParseInt(const char* text, int& value);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    // The template from the module of the layer, or from the instance given.
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr, HINSTANCE instance = nullptr);
    // IDOK, IDCANCEL or another EndDialog answer; -1 when the dialog cannot be made.
    virtual INT_PTR DoModal();
    // Modeless: the window from the template (0: the one given at construction), or
    // from a template in memory; false when it was not made. DestroyWindow ends it.
    bool Create(UINT templateId = 0, CWnd* parent = nullptr);
    bool CreateIndirect(const void* dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(INT_PTR result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* exchange) {}
    // Runs the exchange; false when a value failed (its message was shown).
    bool UpdateData(bool saveAndValidate = true);
    // Centres the dialog on its parent (or the screen).
    void CenterWindow();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override { return 0; }
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp;

protected:
    // A message of an attached dialog after WM_INITDIALOG: detaching at the end, commands,
    // the controls' own drawing, measuring and colours, then the map; the dialog
    // procedure's answer (TRUE/FALSE with the result kept apart, a colour's brush itself).
    static INT_PTR RouteDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    UINT m_templateId;
    CWnd* m_pParentWnd;
    HINSTANCE m_instance;
};
