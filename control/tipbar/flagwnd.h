// The tip ("flag") window: a small bordered popup with a text on a yellow ground, shown
// below a point of its owner without taking the activation. Every tool bar with tips
// holds one.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CFlagWnd : public CWnd {
    DECLARE_DYNAMIC(CFlagWnd)
public:
    // Shows the text below the point (owner's client coordinates); FALSE when the tip
    // cannot be made. With deleteItself set the object goes with its window.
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

// The tip's class, registered once per process; unregistered when the library goes.
const char* TipClassName();
void UnregisterTipClass();
