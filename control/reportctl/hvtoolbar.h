// The report control's tool bar: the layer's tool bar with a tip that shows a button's
// caption after the cursor rests on it, the caption as a prompt in the status bar, and
// sideways dragging of the whole bar when it is wider than the control.
#pragma once
#include <windows.h>

#include <memory>

#include "classlib.h"

// A tip: a small borderless popup with a text on a yellow ground.
class CFlagWnd : public CWnd {
    DECLARE_DYNAMIC(CFlagWnd)
public:
    // Shows the text below the point (owner's client coordinates); FALSE when the tip
    // cannot be made.
    BOOL ShowFlag(const char* text, CWnd* owner, int x, int y, BOOL deleteItself);

    int32_t m_marginX = 3;
    int32_t m_marginY = 3;
    uint32_t m_deleteItself = 0;
    CFont m_font;

    void PostNcDestroy() override;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSetFocus(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class CHVToolBarEx : public CToolBar {
    DECLARE_DYNAMIC(CHVToolBarEx)
public:
    ~CHVToolBarEx() override;

    // Tip cycle.
    void SetTipButton(int index);
    void StopTipCycle();
    void ShowTip();
    void ShowPrompt(int index);
    // The full width of the bar's items with its margins.
    int FullWidth() const;

    POINT m_lastPoint = {0, 0};
    uint32_t m_dragging = 0;
    std::unique_ptr<CWindowDC> m_dragDC;
    RECT m_dragFrame = {0, 0, 0, 0};
    int32_t m_tipButton = -1;
    uint32_t m_tipTimer = 0;
    CFlagWnd m_tip;
    // The delay of the last timer asked for (ms), 0 once stopped.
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
    bool activeIsAncestor() const;
};

// The tip's class, registered once per process; unregistered when the library goes.
const char* TipClassName();
void UnregisterTipClass();
