// The preview panel: a scrolling child window that plays the current page of a report
// at a scroll origin kept in thousandths of an inch. CReportPanel takes its switches
// from the control's properties flags word.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CGREReport;
class CReportCtlProperties;

class CScrollPanel : public CWnd {
public:
    CScrollPanel();

    virtual int DrawPage(HDC device);
    virtual int CanDraw() { return 0; }
    virtual int WantsScrollBars() { return 0; }
    virtual int HasPage() { return 0; }
    virtual void ComputeSizes();
    virtual void UpdateScrollBars();

    bool CreateEx(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, void* param = nullptr) override;
    bool PreCreateWindow(CREATESTRUCTA& create) override;
    // Clicks go on to the parent's object.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Sets the range of one bar (SB_HORZ or SB_VERT) from the page and client sizes.
    void SetBarRange(int bar);
    // One scroll request on a bar (the code of WM_HSCROLL / WM_VSCROLL).
    void Scroll(int bar, int code, int thumb);
    // The thumb position that a scroll message on the bar carries, as 32 bits.
    int ThumbOf(int bar, WPARAM wParam) const;

    CGREReport* m_report = nullptr;
    int32_t m_hBarHeight = 0;
    int32_t m_vBarWidth = 0;
    int32_t m_hMax = 0;
    int32_t m_vMax = 0;
    int32_t m_hPos = 0;
    int32_t m_vPos = 0;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    int32_t m_pageWidth = 0;
    int32_t m_pageHeight = 0;
    int32_t m_charWidth = 10;
    int32_t m_lineHeight = 10;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnHScroll(WPARAM, LPARAM);
    LRESULT OnVScroll(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

class CReportPanel : public CScrollPanel {
public:
    int CanDraw() override;
    int WantsScrollBars() override;
    int HasPage() override;
    // Every message holds the control it belongs to: the host may destroy the control
    // from an event that the page's drawing raises.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CReportCtlProperties* m_properties = nullptr;
};

// The panel's class, registered once per process; unregistered with its brush when the
// library goes.
const char* PanelClassName();
void UnregisterPanelClass(HINSTANCE instance);
