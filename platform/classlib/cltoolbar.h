// A tool bar drawn by the layer itself: buttons with images cut from one bitmap strip,
// separators between them, a checked state shown pressed in, a hit test, and a press that captures the mouse, shows the
// button down while the cursor is on it, and sends the button's command to the owner
// when released over it (cancelled by WM_CANCELMODE).
#pragma once
#include <windows.h>

#include <vector>

#include "clgdi.h"
#include "clwnd.h"

// Button styles.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_DISABLED = 0x0400;
constexpr UINT TBBS_PRESSED = 0x0800;
// Bar styles kept with the bar (not window styles).
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr UINT ID_SEPARATOR = 0;

// The sizes a bar starts with (pixels); SetSizes and SetHeight change them per bar.
struct ClToolBarSizes {
    static constexpr int buttonWidth = 24;
    static constexpr int buttonHeight = 22;
    static constexpr int imageWidth = 16;
    static constexpr int imageHeight = 15;
    static constexpr int gap = 6;  // a separator's width, and the bar's margin at each end
    static constexpr int top = 2;  // the buttons' distance from the bar's top
};

class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    ~CToolBar() override;

    // WS_ window styles and CBRS_ bar styles together; the bar is a child of parent.
    bool Create(CWnd* parent, DWORD style, UINT id);
    // The button images: a strip of cells of the image size, from left to right.
    bool LoadBitmap(HINSTANCE instance, UINT id);
    // Buttons from ids in order (ID_SEPARATOR makes a separator); with null ids, count
    // empty separators to be set with SetButtonInfo.
    bool SetButtons(const UINT* ids, int count);
    // For a separator, image is its width (0: the gap).
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    int GetCount() const { return static_cast<int>(buttons_.size()); }
    // The first button with the command id, or -1.
    int CommandToIndex(UINT id) const;
    // The item's rectangle in the bar's client area.
    void GetItemRect(int index, RECT* rect) const;
    // The button (not separator) under the point of the client area, or -1.
    virtual int HitTest(POINT point) const;
    DWORD GetBarStyle() const { return m_dwStyle; }
    // The button and image sizes (the image centred in the button) and the bar's height
    // (0: the button's height and twice the top margin).
    void SetSizes(SIZE button, SIZE image);
    void SetHeight(int height);
    SIZE GetButtonSize() const { return m_sizeButton; }
    int GetHeight() const;

    // The button held pressed while the mouse is captured, or -1.
    int m_iButtonCapture = -1;

protected:
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnMouseMove(WPARAM, LPARAM);
    LRESULT OnLButtonUp(WPARAM, LPARAM);
    LRESULT OnCancelMode(WPARAM, LPARAM);
    // The class's handling of each (the derived bar can call them after its own).
    void ButtonDown(POINT point);
    void ButtonMove(POINT point);
    void ButtonUp(POINT point);
    void CancelPress();
    DECLARE_MESSAGE_MAP()

private:
    struct Button {
        UINT id;
        UINT style;
        int image;
    };
    void drawButton(HDC device, HDC images, int index) const;
    void invalidateButton(int index) const;

    std::vector<Button> buttons_;
    CBitmap images_;
    DWORD m_dwStyle = 0;
    SIZE m_sizeButton = {ClToolBarSizes::buttonWidth, ClToolBarSizes::buttonHeight};
    SIZE m_sizeImage = {ClToolBarSizes::imageWidth, ClToolBarSizes::imageHeight};
    int m_height = 0;
};
