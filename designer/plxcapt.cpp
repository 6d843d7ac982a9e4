// The caption bar above each block: the block's name in a frame, a button that
// collapses the block to its caption, the line count of a collapsed block, and the
// mouse actions that select the block or its contents.
#define OEMRESOURCE  // the system's arrow bitmaps
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "plxinst.h"
#include "wendrix.h"

namespace {

// Paints one block's caption strip and turns mouse presses on it into requests. CaptionWndProc
// allocates a CaptionWindowRecord at WM_CREATE and keeps its pointer in the window's extra bytes,
// where RecordOf finds it for later messages until WM_DESTROY frees it. A paint first rereads name
// and line count from the engine, then has Layout compute the button and frame rectangles, which
// the mouse handlers also recompute before they test a point. Presses go as WM_DSN_ messages to
// the design window, the parent of the canvas; the strip's own collapsed and selected state
// changes when CAP_SET_ messages arrive.
struct CaptionWindowRecord {
    HWND design;
    HWND canvas;
    HWND engine;
    uint32_t report;
    uint32_t block;
    uint16_t tool;
    char name[GRE_BLOCK_CAPTION_SIZE];
    HBRUSH background;
    uint32_t collapsed;
    uint32_t flags;  // bit 0 selected
    uint32_t lineCount;
    uint32_t frameWidth;  // non-zero: an expanded block's frame fits its title
    RECT button;
    RECT frame;
    // Called from WM_DESTROY while the record still exists; null until a WM_USER + 1 message with
    // wParam 1 brings one.
    LRESULT(CALLBACK* callback)(HWND, UINT);
};

// Null until WM_CREATE has filled the slot and again after WM_DESTROY has zeroed it, so callers
// test the result.
CaptionWindowRecord* RecordOf(HWND window) {
    return reinterpret_cast<CaptionWindowRecord*>(GetWindowLongPtrA(window, 0));
}

// Without an instance the name becomes empty while the last line count stays; a refused info
// request also leaves the old count.
void ReadBlock(CaptionWindowRecord* r) {
    DesignerInstance* inst = InstanceOf(r->design);
    GreBlockInfo info = {};
    if (inst && SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, r->block, &info)) r->lineCount = info.lineCount;
    char name[GRE_BLOCK_CAPTION_SIZE] = {};
    if (inst) SendItemMessage(inst, WM_GRE_BLOCK_GET_CAPTION, r->block, name);
    memcpy(r->name, name, sizeof name);
}

// The frame is 230 wide unless frameWidth is set and the block is expanded with lines. Reads name,
// line count and collapsed state, so these must be current before the call.
void Layout(HWND window, CaptionWindowRecord* r) {
    RECT client;
    GetClientRect(window, &client);
    const int button = GetSystemMetrics(SM_CXHSCROLL);
    r->button = {0, 0, button, client.bottom};
    r->frame = {0, 0, 230, client.bottom};
    if (!r->frameWidth || r->collapsed || r->lineCount == 0) return;
    // The frame as wide as the title in average characters past the text's start and a
    // unit more, but no wider than the title's own width past the button.
    const int unit = client.bottom;
    // The same spaces as in DisplayText, so that the measured title is the one drawn.
    const std::string title = std::string(" ") + r->name + " ";
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, g_designer.captionFont);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, title.c_str(), static_cast<int>(title.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    // With height 16, character width 7 and the name "Detail", the title has 8 characters: 56 + 20
    // + 16 = 92. If the button is 17 wide and the title measures 50, the other limit is 17 + 50 +
    // 6 = 73, and the frame ends at 73.
    const int width = g_designer.charWidth * static_cast<int>(title.size()) + unit * 5 / 4 + unit;
    r->frame.right = std::min<int>(width, r->button.right + extent.cx + 6);
}

// What the caption shows: " name " and, collapsed or without lines, its line count.
std::string DisplayText(HDC dc, const CaptionWindowRecord* r, int textStart, char* count, size_t countSize) {
    // An empty count tells the painter to draw no count and to leave it out of the window text.
    count[0] = 0;
    if (r->collapsed || r->lineCount == 0) CaptionLineCount(r->lineCount, count, countSize);
    const std::string title = std::string(" ") + r->name + " ";
    SIZE reserve = {};
    // A collapsed title gives up the width of a three-digit count whatever the real number is, so
    // its cut does not move when the line count changes.
    if (r->collapsed) GetTextExtentPoint32A(dc, "999 Lines ", 10, &reserve);
    // Eight bytes past the name's size leave room for the two spaces and the three dots.
    char shown[GRE_BLOCK_CAPTION_SIZE + 8];
    ShortenTitle(dc, title.c_str(), r->frame.right - textStart - reserve.cx, shown, sizeof shown);
    return shown;
}

void PaintBlockCaption(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    CaptionWindowRecord* r = RecordOf(window);
    if (!r) {
        EndPaint(window, &ps);
        return;
    }
    // Must come before Layout, which sizes the frame from the name and the line count.
    ReadBlock(r);
    Layout(window, r);
    RECT client;
    GetClientRect(window, &client);
    HGDIOBJ oldFont = SelectObject(dc, g_designer.captionFont);
    const int unit = client.bottom;
    const int textStart = unit * 5 / 4;
    RECT right = {r->frame.right, 0, client.right, client.bottom};
    // This fill and the frame's fill cover the whole client area, which WM_ERASEBKGND leaves
    // unpainted.
    FillRect(dc, &right, r->background ? r->background : g_designer.windowBrush);
    const bool selected = (r->flags & 1) != 0;
    FillRect(dc, &r->frame, selected ? g_designer.selectionBrush : g_designer.captionBrush);
    FrameRect(dc, &r->frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The same condition as in OnButton: where no arrow is drawn, a press does not count as one on
    // the button.
    if (r->lineCount > 0) {
        if (HBITMAP arrow = LoadBitmapA(nullptr, MAKEINTRESOURCEA(r->collapsed ? OBM_DNARROW : OBM_UPARROW))) {
            HDC memory = CreateCompatibleDC(dc);
            BITMAP bm = {};
            GetObjectA(arrow, sizeof bm, &bm);
            HGDIOBJ old = SelectObject(memory, arrow);
            StretchBlt(dc, r->button.left, r->button.top, r->button.right - r->button.left,
                       r->button.bottom - r->button.top, memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
            // The bitmap has to leave the memory DC before it can be deleted.
            SelectObject(memory, old);
            DeleteDC(memory);
            DeleteObject(arrow);
        }
    }
    char count[32];
    const std::string text = DisplayText(dc, r, textStart, count, sizeof count);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, selected ? GetSysColor(COLOR_CAPTIONTEXT) : RGB(0, 0, 0));
    RECT inside = {textStart, 0, r->frame.right - 1, client.bottom};
    DrawTextA(dc, text.c_str(), -1, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (count[0]) DrawTextA(dc, count, -1, &inside, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The window's text is what it shows, for the host's and the tests' eyes.
    const std::string whole = count[0] ? text + count : text;
    char current[160] = {};
    GetWindowTextA(window, current, sizeof current);
    // Compared first, so that a repaint with the same text sends no WM_SETTEXT.
    if (whole != current) SetWindowTextA(window, whole.c_str());
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

bool OnButton(const CaptionWindowRecord* r, POINT p) {
    return r->lineCount > 0 && PtInRect(&r->button, p);
}

void OnPress(HWND window, CaptionWindowRecord* r, WPARAM keys, POINT p, bool twice) {
    // A zero answer drops the press before focus, selection or collapsed state has been touched.
    if (!SendMessageA(r->design, WM_DSN_SETEDITOR, 0, 0)) return;
    SetFocus(r->design);
    Layout(window, r);
    // Tested before the double click, so two quick clicks on the button ask twice for a toggle and
    // open no format dialog.
    if (OnButton(r, p)) {
        SendMessageA(r->design, WM_DSN_COLLAPSEBLOCK, r->collapsed ? 0 : 1, r->block);
        return;
    }
    if (twice) {
        // Posted, so the mouse handler returns before the request is handled.
        PostMessageA(r->design, WM_DSN_FORMATBLOCK, 0, 0);
        return;
    }
    if (!PtInRect(&r->frame, p)) {
        SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, 0);
    } else if (r->tool == DSN_TOOL_LINE) {
        // The insert command carries no block handle, so the block is selected first.
        SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, r->block);
        SendMessageA(r->design, WM_DSN_COMMAND, DSNCMD_INSERTLINE, 0);
    } else if (keys & MK_CONTROL) {
        SendMessageA(r->design, WM_DSN_SELECTBLOCKCONTENTS, (keys & MK_SHIFT) ? 1 : 0, r->block);
    } else {
        // The branch above has taken presses with Control, so of the two key bits just MK_SHIFT
        // can still be set here.
        SendMessageA(r->design, WM_DSN_SELECTOBJECT, keys & (MK_SHIFT | MK_CONTROL), r->block);
    }
}

}  // namespace

void CaptionLineCount(uint32_t lines, char* out, size_t size) {
    if (lines == 1) snprintf(out, size, "1 Line ");
    else snprintf(out, size, "%u Lines ", lines);
}

// Keeps the part up to the first colon and as much of the end of the rest as fits,
// with "..." between them; titles of three characters or less stay whole.
void ShortenTitle(HDC dc, const char* title, int room, char* out, size_t size) {
    // Copied whole at the start, so the early return below leaves a complete title in the buffer.
    lstrcpynA(out, title, static_cast<int>(size));
    const int length = lstrlenA(title);
    SIZE extent = {};
    GetTextExtentPoint32A(dc, title, length, &extent);
    if (extent.cx <= room || length <= 3) return;
    const char* colon = strchr(title, ':');
    const std::string head(title, colon ? colon - title + 1 : 0);
    std::string rest(colon ? colon + 1 : title);
    // Characters go from the front of the rest: " Header: Region " becomes " Header:... Region ",
    // then " Header:...Region ", and so on. Without a colon the result is "..." and the title's
    // end. If nothing fits, the head and the dots remain even when they are wider than the room.
    while (!rest.empty()) {
        const std::string candidate = head + "..." + rest;
        GetTextExtentPoint32A(dc, candidate.c_str(), static_cast<int>(candidate.size()), &extent);
        if (extent.cx <= room) break;
        rest.erase(0, 1);
    }
    lstrcpynA(out, (head + "..." + rest).c_str(), static_cast<int>(size));
}

LRESULT CALLBACK CaptionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CaptionWindowRecord* r = message == WM_CREATE ? nullptr : RecordOf(window);
    // The signed casts keep points left of or above the window negative: 0xFFFF becomes -1, not
    // 65535.
    const POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* record = static_cast<const CaptionCreateRecord*>(create->lpCreateParams);
        r = static_cast<CaptionWindowRecord*>(ToolsMemAlloc(sizeof(CaptionWindowRecord)));
        if (!r || !record) {
            if (r) ToolsMemFree(r);
            // Makes the window's creation fail; the slot is still empty, so no later message finds
            // the freed record.
            return -1;
        }
        r->canvas = create->hwndParent;
        r->design = GetParent(create->hwndParent);
        r->engine = record->engine;
        r->report = record->report;
        r->block = record->block;
        r->background = record->background;
        r->frameWidth = record->frameWidth;
        r->tool = DSN_TOOL_SELECTOR;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(r));
        ReadBlock(r);
        return 0;
    }
    case WM_DESTROY:
        if (r) {
            // Runs before the record is freed, so messages the callback sends to this window still
            // find it.
            if (r->callback) r->callback(window, DSNEV_DESTROYED);
            ToolsMemFree(r);
            SetWindowLongPtrA(window, 0, 0);
        }
        return 0;
    case WM_PAINT: PaintBlockCaption(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_USER + 1:
        if (r && wParam == 1) r->callback = reinterpret_cast<LRESULT(CALLBACK*)(HWND, UINT)>(lParam);
        return 0;
    case CAP_SET_TOOL:
        if (r) r->tool = static_cast<uint16_t>(wParam);
        return 0;
    case CAP_SET_COLLAPSED:
        // wParam is reduced to 0 or 1 before the comparison: a 5 sent to a collapsed caption
        // changes nothing and causes no repaint.
        if (r && r->collapsed != (wParam != 0)) {
            r->collapsed = wParam != 0;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case CAP_SET_BRUSH:
        // A null brush brings the designer's window brush back at the next paint.
        if (r) r->background = reinterpret_cast<HBRUSH>(wParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case CAP_SET_SELECTED:
        if (r) {
            r->flags = wParam ? (r->flags | 1) : (r->flags & ~1u);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    // The answer sits in the high word: a selected caption returns 0x10000.
    case CAP_GET_SELECTED: return r ? MAKELRESULT(0, r->flags & 1) : 0;
    case WM_SETCURSOR:
        // Keeps DefWindowProc from putting the class cursor back over the one WM_MOUSEMOVE chose.
        if (LOWORD(lParam) == HTCLIENT) return TRUE;
        break;
    case WM_MOUSEMOVE:
        if (r) {
            Layout(window, r);
            SetCursor(OnButton(r, p) ? g_designer.cursors[0]
                      : PtInRect(&r->frame, p) ? g_designer.cursors[2]
                                               : g_designer.cursors[4]);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (r) OnPress(window, r, wParam, p, false);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (r) OnPress(window, r, wParam, p, true);
        return 0;
    case WM_RBUTTONDOWN:
        if (r) {
            Layout(window, r);
            if (!OnButton(r, p)) {
                LPARAM flags = 0;
                if (wParam & MK_SHIFT) flags |= DSN_CYCLE_BACKWARDS;
                if (wParam & MK_CONTROL) flags |= DSN_CYCLE_SELECTOR;
                // Minus one stands in the place of a tool number, and Shift and Control travel as
                // the cycle flags.
                SendMessageA(r->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), flags);
            }
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
