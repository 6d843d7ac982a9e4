// The report control's base window: its tool bar at the top and its status bar at the
// bottom, made and destroyed lazily as its flags ask and placed at the next paint;
// prompts go to the status bar.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"
#include "hvctl.h"
#include "toolbarex.h"

// The control's tool bar is the tool bar with tips that the chart window uses too.
using CHVToolBarEx = CToolBarEx;

class CReportWnd : public CWnd {
    DECLARE_DYNAMIC(CReportWnd)
public:
    CReportWnd();

    virtual int UpdateLayout(HDC device);
    virtual int IsRunMode() { return 0; }
    virtual BOOL EnableButton(UINT id, BOOL enable);
    virtual BOOL IsCommandEnabled(UINT id);

    // The buttons of the mask, with a separator between two groups that have buttons;
    // kept button styles come back. FALSE when the bar or its images cannot be made.
    BOOL BuildToolBar();
    BOOL CreateStatusBar();
    void LayoutBars();

    // The position of the mask's bit in the full layout of 16 positions.
    static int FullLayoutPosition(int bit);

    uint32_t m_showStatusBar = 0;
    uint32_t m_showToolBar = 1;
    uint32_t m_rebuildButtons = 0;
    uint32_t m_buttonMask = HV_BUTTON_MASK_ALL;
    uint32_t m_buttonStyles[16] = {};
    CHVToolBarEx m_toolBar;
    CStatusBar m_statusBar;
    uint32_t m_layoutPending = 0;

protected:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnSetMessageString(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
