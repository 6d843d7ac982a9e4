// The designer's preview window ("Velmora:Report:Preview"): the strip of page buttons
// along its top, the scroll bars of the page view, and the notifications it sends its
// parent (the Design window) as WM_COMMAND with wParam = MAKELONG(its id, code).
#pragma once
#include <windows.h>

#include <cstdint>

#define PREVIEW_CLASS_NAME "Velmora:Report:Preview"

// The preview window's child id in the Design window.
constexpr int PREVIEW_BAR_ID = 9000;

// Creation value (the creation parameter itself, not a pointer to it).
enum : uint32_t {
    PVB_NOCLOSE = 1,    // no close button
    PVB_NOPRINTER = 2,  // no printer button
    PVB_NOBUTTONS = 4,  // no buttons and no canvas
    PVB_PRINTON = 8,    // (record only) the printer button is enabled
};

// Children: the strip's background and the seven buttons.
enum : int {
    PVB_ID_CANVAS = 9010,
    PVB_ID_PREVPAGE = 9011,
    PVB_ID_FIRSTPAGE = 9012,
    PVB_ID_NEXTPAGE = 9013,
    PVB_ID_LASTPAGE = 9014,
    PVB_ID_PRINT = 9015,
    PVB_ID_CLOSE = 9016,
    PVB_ID_ZOOM = 9017,
};

// Messages the preview window serves.
constexpr UINT WM_PVB_SETVALUE = WM_USER + 2;       // wParam value; 0
constexpr UINT WM_PVB_SETDC = WM_USER + 3;          // wParam device context handed out from now on; 0
constexpr UINT WM_PVB_GETDC = WM_USER + 4;          // -> the context to paint into (0 when none)
constexpr UINT WM_PVB_GETHEIGHT = WM_USER + 5;      // -> the strip's height, 0 without buttons
constexpr UINT WM_PVB_GETHSCROLLPOS = WM_USER + 6;  // -> the kept horizontal thumb position
constexpr UINT WM_PVB_GETVSCROLLPOS = WM_USER + 7;  // -> the kept vertical thumb position
constexpr UINT WM_PVB_SETPAGERECT = WM_USER + 8;    // lParam four 32-bit values; 0
constexpr UINT WM_PVB_SETWORD = WM_USER + 9;        // wParam low 16 bits kept; 0
constexpr UINT WM_PVB_GETPAGERECT = WM_USER + 11;   // lParam room for four 32-bit values; 0
constexpr UINT WM_PVB_ENABLEPRINT = WM_USER + 13;   // wParam 1 enable, 0 disable the printer button; 0

// Notification codes.
enum : UINT {
    PVBN_PREVPAGE = 8010,
    PVBN_FIRSTPAGE = 8011,
    PVBN_NEXTPAGE = 8012,
    PVBN_LASTPAGE = 8013,
    PVBN_PRINT = 8014,
    PVBN_CLOSE = 8015,
    PVBN_PAINT = 8016,  // sent: paint the page view into WM_PVB_GETDC's context
    PVBN_ZOOM = 8017,
    // Vertical scrolls (sent): bottom, top, page up, page down, line up, line down, thumb.
    PVBN_VSCROLL_BOTTOM = 8018,
    PVBN_VSCROLL_TOP = 8019,
    PVBN_VSCROLL_PAGEUP = 8020,
    PVBN_VSCROLL_PAGEDOWN = 8021,
    PVBN_VSCROLL_LINEUP = 8022,
    PVBN_VSCROLL_LINEDOWN = 8023,
    PVBN_VSCROLL_THUMB = 8024,
    // Horizontal scrolls (sent): right end, left end, page left, page right, line left,
    // line right, thumb.
    PVBN_HSCROLL_RIGHT = 8025,
    PVBN_HSCROLL_LEFT = 8026,
    PVBN_HSCROLL_PAGELEFT = 8027,
    PVBN_HSCROLL_PAGERIGHT = 8028,
    PVBN_HSCROLL_LINELEFT = 8029,
    PVBN_HSCROLL_LINERIGHT = 8030,
    PVBN_HSCROLL_THUMB = 8031,
};
