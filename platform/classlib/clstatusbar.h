// A status bar drawn by the layer: panes of text side by side; a stretching pane takes
// the width that the others leave.
#pragma once
#include <windows.h>

#include <vector>

#include "clstring.h"
#include "clwnd.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;

class CStatusBar : public CWnd {
    DECLARE_DYNAMIC(CStatusBar)
public:
    ~CStatusBar() override;
    bool Create(CWnd* parent, DWORD style, UINT id);
    // One pane per id; a pane's text starts as the string of its id (none for 0).
    bool SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    bool SetPaneText(int index, const char* text);
    const char* GetPaneText(int index) const;
    int GetCount() const { return static_cast<int>(panes_.size()); }
    // The pane's rectangle in the bar's client area.
    void GetItemRect(int index, RECT* rect) const;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    std::vector<Pane> panes_;
};
