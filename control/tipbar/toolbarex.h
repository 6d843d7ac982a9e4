// The tool bar with tips, shared by the report control and the chart window: the
// layer's tool bar with a tip text per button shown in a tip window after the mouse
// rests on the button, the button's prompt sent to the owner's status bar while the
// mouse is over it, and sideways dragging of the whole bar by its empty area, drawn as
// an inverted outline on the screen.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "classlib.h"
#include "flagwnd.h"
#include "hvctl.h"

// The class library's idle prompt: the status bar's default text.
constexpr UINT kIdlePromptId = 0xE001;

class CToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CToolBarEx)
public:
    ~CToolBarEx() override;

    // The base's buttons; then each button with an id takes the whole string of that id
    // as its tip (none for separators and missing strings).
    bool SetButtons(const UINT* ids, int count);

    // The hover cycle: the button whose tip is awaited or shown (-1 none).
    void SetTipButton(int index);
    // Timer stopped, tip hidden, no tip button.
    void StopTipCycle();
    void ShowTip();
    // The button's command id (the idle prompt for -1) to the owner, else the parent.
    void ShowPrompt(int index);
    // The width of the bar's items with its margins: the bar laid out unstretched.
    int FullWidth() const;

    std::vector<CString> m_tipTexts;
    POINT m_lastPoint = {0, 0};
    uint32_t m_dragging = 0;
    std::unique_ptr<CWindowDC> m_dragDC;
    RECT m_dragFrame = {0, 0, 0, 0};
    int32_t m_tipButton = -1;
    uint32_t m_tipTimer = 0;
    CFlagWnd m_tip;
    // The period of the running timer (ms), 0 once stopped.
    UINT m_tipDelay = 0;

protected:
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);
    LRESULT OnCancelMode(WPARAM, LPARAM);
    LRESULT OnKillFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void startTimer(UINT delay);
    void stopTimer();
    void hideTip();
    void restingCheck(POINT point);
    void beginDrag(POINT point);
    void moveDrag(POINT point);
    void endDrag();
    void drawOutline() const;
    bool activeIsAncestor() const;
};
