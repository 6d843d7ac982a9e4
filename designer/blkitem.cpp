// The block window: one per block of the report, under its caption on the canvas. It
// draws the block's lines as bands, one per column, and holds the item windows of the
// block's fields, boxes, pictures and graphs.
#include <cstdlib>

#include "itemwnd.h"
#include "plxribbon.h"
#include "wendrix.h"

namespace {

BlockWindowRecord* RecordOf(HWND window) { return BlockRecordOf(window); }

void NotifyBlockOwner(const BlockWindowRecord* r, UINT event) {
    if (r->callback) {
        r->callback(r->window, event);
        return;
    }
    if (IsWindow(r->design))
        SendMessageA(r->design, WM_COMMAND, MAKEWPARAM(0, event), reinterpret_cast<LPARAM>(r->window));
}

// One border of a band with the line's pen: code 1 a single line, code 2 a double line
// whose second line lies 2 pixels further in. `from` and `to` run along the edge at
// `at`; `in` is the direction inward (+1 or -1).
void DrawBandBorder(HDC dc, uint32_t code, bool vertical, int at, int from, int to, int in) {
    const int lines = code == 1 ? 1 : code == 2 ? 2 : 0;
    for (int i = 0; i < lines; ++i) {
        const int p = at + in * 2 * i;
        if (vertical) {
            MoveToEx(dc, p, from, nullptr);
            LineTo(dc, p, to);
        } else {
            MoveToEx(dc, from, p, nullptr);
            LineTo(dc, to, p);
        }
    }
}

// The band of one column of a line: framed in black, filled with the line's colour
// (light grey without one), its borders drawn with the line's border colour; a side
// without a border shows a 3-pixel strip of the window's colour inside the frame. The
// first column of a selected line is hatched and framed in red instead.
void PaintBand(HDC dc, const RECT& band, bool hatched, COLORREF fill, HPEN pen, const uint32_t* borders) {
    FrameRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inside = {band.left + 1, band.top + 1, band.right - 1, band.bottom - 1};
    if (hatched) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        FillRect(dc, &inside, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(dc, &inside, g_designer.hatchBrush);
        HGDIOBJ oldPen = SelectObject(dc, g_designer.redPen);
        HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, band.left, band.top, band.right, band.bottom);
        SelectObject(dc, old);
        SelectObject(dc, oldPen);
        return;
    }
    constexpr int kStrip = 3;
    if (!borders[0]) {
        RECT strip = {inside.left, inside.top, inside.left + kStrip, inside.bottom};
        FillRect(dc, &strip, g_designer.windowBrush);
        inside.left += kStrip;
    }
    if (!borders[2]) {
        RECT strip = {inside.right - kStrip, inside.top, inside.right, inside.bottom};
        FillRect(dc, &strip, g_designer.windowBrush);
        inside.right -= kStrip;
    }
    // A line without a colour of its own (0 or transparent) shows light grey.
    HBRUSH own = nullptr;
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    if (fill != 0 && !(fill & GRE_TRANSPARENT)) brush = own = CreateSolidBrush(fill & 0xFFFFFF);
    FillRect(dc, &inside, brush);
    if (own) DeleteObject(own);
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(BLACK_PEN));
    DrawBandBorder(dc, borders[0], true, inside.left, inside.top, inside.bottom, 1);
    DrawBandBorder(dc, borders[1], false, inside.top, inside.left, inside.right, 1);
    DrawBandBorder(dc, borders[2], true, inside.right - 1, inside.top, inside.bottom, -1);
    DrawBandBorder(dc, borders[3], false, inside.bottom - 1, inside.left, inside.right, -1);
    SelectObject(dc, oldPen);
}

void PaintBlock(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    BlockWindowRecord* r = RecordOf(window);
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) {
        EndPaint(window, &ps);
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, g_designer.windowBrush);
    GreBlockInfo info = {};
    SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, r->block, &info);
    uint32_t line = info.firstLine;
    bool first = true;
    while (line) {
        GreLineInfo li = {};
        if (!SendItemMessage(inst, WM_GRE_LINE_GET_INFO, line, &li)) break;
        const bool selected = IsObjectSelected(inst, line);
        const int top = ToPixels(inst, li.top, true) + (first ? 0 : 1);
        const int bottom = top + ToPixels(inst, li.height, true) + 1;
        const auto fill = static_cast<COLORREF>(SendEngine(inst, WM_GRE_GET_COLOR1, 0, line));
        const auto border = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_COLOR2, 0, line));
        auto pen = reinterpret_cast<HPEN>(SendEngine(inst, WM_GRE_LOOKUP_PEN, 0, border & 0xFFFFFF));
        for (int c = 0; c < r->columns; ++c) {
            const int left = 3 + c * (r->columnWidth + r->gutter);
            const RECT band = {left, top, left + r->columnWidth + 7, bottom};
            PaintBand(dc, band, selected && c == 0, fill, pen, li.borders);
        }
        first = false;
        line = li.next;
    }
    EndPaint(window, &ps);
    CreateMissingObjectWindows(r);
    CreateMissingItemWindows(r);
}

}  // namespace

BlockWindowRecord* BlockRecordOf(HWND block) {
    return block ? reinterpret_cast<BlockWindowRecord*>(GetWindowLongPtrA(block, 0)) : nullptr;
}

LRESULT CALLBACK BlockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto* record = static_cast<const BlockCreateRecord*>(create->lpCreateParams);
        auto* r = static_cast<BlockWindowRecord*>(ToolsMemAlloc(sizeof(BlockWindowRecord)));
        if (!r || !record) {
            if (r) ToolsMemFree(r);
            return -1;
        }
        r->window = window;
        r->canvas = create->hwndParent;
        r->design = GetParent(create->hwndParent);
        r->engine = record->engine;
        r->block = record->block;
        r->report = record->report;
        r->tool = DSN_TOOL_FIELD;
        const DesignerInstance* inst = InstanceOf(r->design);
        r->columns = record->columns > 0 ? record->columns : 1;
        r->columnWidth = inst ? ToPixels(inst, record->columnWidth, false) : 0;
        r->gutter = inst ? ToPixels(inst, record->gutter, false) : 0;
        r->widthUnits = record->columnWidth;
        r->zoneX = GetSystemMetrics(SM_CXFRAME);
        r->zoneY = GetSystemMetrics(SM_CYFRAME);
        r->minFieldWidth = 4;
        GreBlockInfo info = {};
        if (inst && SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, record->block, &info)) r->kind = info.slot;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(r));
        return 0;
    }
    case WM_PAINT: PaintBlock(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        if (BlockWindowRecord* r = RecordOf(window)) NotifyBlockOwner(r, DSNEV_DESTROYED);
        return 0;
    case WM_NCDESTROY:
        if (BlockWindowRecord* r = RecordOf(window)) {
            delete r->fieldWindows;
            ToolsMemFree(r);
        }
        SetWindowLongPtrA(window, 0, 0);
        break;
    case BLK_SET_CALLBACK:
        if (BlockWindowRecord* r = RecordOf(window)) {
            if (wParam == 1) r->callback = reinterpret_cast<LRESULT(CALLBACK*)(HWND, UINT)>(lParam);
            return reinterpret_cast<LRESULT>(r);
        }
        return 0;
    case BLK_SET_TOOL:
        if (BlockWindowRecord* r = RecordOf(window)) r->tool = static_cast<uint16_t>(wParam);
        return 0;
    case BLK_SET_RULER:
        if (BlockWindowRecord* r = RecordOf(window)) r->ruler = reinterpret_cast<HWND>(wParam);
        return 0;
    case BLK_REMAKE_BOX:
    case BLK_REMAKE_PICTURE:
        if (BlockWindowRecord* r = RecordOf(window); r && FindItemWindow(window, static_cast<uint32_t>(lParam)))
            RemakeObjectWindow(r, static_cast<uint32_t>(lParam));
        return 0;
    case BLK_MOVING_SET:
        if (BlockWindowRecord* r = RecordOf(window)) MovingSetCallback(r, wParam, reinterpret_cast<int32_t*>(lParam));
        return 0;
    case WM_COMMAND:
        // The in-place editor's text shows in the ribbon's content box as it is typed.
        if (HIWORD(wParam) == EN_UPDATE && LOWORD(wParam) == 9)
            if (BlockWindowRecord* r = RecordOf(window)) {
                char text[1024] = {};
                GetWindowTextA(reinterpret_cast<HWND>(lParam), text, sizeof text);
                ShowRibbonEditorText(InstanceOf(r->design), text);
            }
        return 0;
    case WM_CTLCOLOREDIT:
        // Edits of the block other than the in-place editor draw over the block's own
        // picture: see-through, black text (white on a selected item).
        if (BlockWindowRecord* r = RecordOf(window); r && reinterpret_cast<HWND>(lParam) != r->editor) {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const bool selected = IsFieldItemWindow(reinterpret_cast<HWND>(lParam)) &&
                                  (SendMessageA(reinterpret_cast<HWND>(lParam), ITM_GETFLAGS, 0, 0) & ITEM_SELECTED);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        break;
    case WM_CAPTURECHANGED:
        if (BlockWindowRecord* r = RecordOf(window); r && reinterpret_cast<HWND>(lParam) != window)
            EndTrackingOnCaptureLoss(r);
        return 0;
    case WM_SETCURSOR:
        // The cursor follows the tool and the zone under the mouse (set on each move).
        if (LOWORD(lParam) == HTCLIENT) return TRUE;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
        if (BlockWindowRecord* r = RecordOf(window)) return BlockMouse(r, message, wParam, lParam);
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
