// The sheet's tab strip, drawn by hand: one row that scrolls with a pair of arrows, or
// several rows with the current tab's row next to the page. It asks its parent before
// the current tab changes (WM_NOTIFY code 1, non-zero refuses) and tells it after
// (code 2).
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "clwnd.h"

constexpr UINT kTabChanging = 1;
constexpr UINT kTabChanged = 2;
constexpr DWORD kTabMultiRow = 0x200;
constexpr UINT kTabScrollTimer = 15;
constexpr UINT kTabScrollDelay = 500;
constexpr int kTabHitNone = -7, kTabHitLeft = -5, kTabHitRight = -6;

struct CGraphTabItem {
    virtual ~CGraphTabItem() = default;
    std::string caption;
    RECT rect = {};
    RECT previous = {};
    int width = -1;
};

class CGraphTabControl : public CWnd {
public:
    CGraphTabControl();
    ~CGraphTabControl() override;
    CGraphTabControl(const CGraphTabControl&) = delete;
    CGraphTabControl& operator=(const CGraphTabControl&) = delete;

    bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    void AddItem(const char* caption);
    // Selects the tab with the notifications; false when the parent refused.
    bool SetCurSel(int index);
    int GetCurSel() const { return m_current; }
    // The next (or previous) tab, wrapping; false when the selection did not move.
    bool SelectNext(bool forward);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int Height() const { return m_height; }
    int FirstVisible() const { return m_firstVisible; }
    const RECT& ItemRect(int index) const { return m_items.at(static_cast<size_t>(index))->rect; }
    const RECT& ArrowRect() const { return m_arrows; }
    bool ArrowsNeeded() const;
    // The arrow bitmap drawn for the present state (989 to 993).
    int ArrowBitmapId() const;
    // The left and right edge points of a tab cut by the layout, from its top down.
    static int ZigZagOffset(int y, int top);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The shared arrow bitmaps, loaded once for every strip; freed at library end.
    static void FreeSharedBitmaps();

private:
    void layout();
    void layoutSingleRow(int clientWidth, int textHeight);
    void layoutMultiRow(int clientWidth, int textHeight);
    void measure(HDC dc);
    void paint(HDC dc);
    void drawTab(HDC dc, const CGraphTabItem& item, bool current, bool cut);
    void scrollIntoView(int index);
    bool scroll(int hit);
    int hitArrow(POINT at) const;
    void invalidateTab(int index);
    LRESULT notify(UINT code);

    int m_sizing = 0;
    int m_height = 0;
    HFONT m_bold = nullptr, m_light = nullptr;
    RECT m_arrows = {};
    int m_current = 0, m_firstVisible = 0;
    int m_tracked = kTabHitNone;
    int m_leftArrow = 0;
    std::vector<std::unique_ptr<CGraphTabItem>> m_items;
    HWND m_parent = nullptr;
    UINT m_id = 0;
    bool m_multi = false;
    bool m_focused = false;
    int m_lastCut = -1;
};
