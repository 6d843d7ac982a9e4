// The design canvas: the scrolling child of the Design window on which the block and
// caption windows of a report are stacked, the page outline, scrolling, and the ruler
// above it.
#include <algorithm>
#include <cmath>

#include "plxpalette.h"
#include "gregdi.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "quorvel.h"

// Report header, page header, break headers 1 to 8, detail, break footers 8 to 1,
// page footer, report footer.
const DsnStackPlace kStackOrder[21] = {
    {9, 0}, {10, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0},
    {0, 1}, {8, 2}, {7, 2}, {6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {10, 2}, {9, 2}};

namespace {

// In pixels, and for captions alone: a narrower block keeps its own width beneath a caption of
// 240.
constexpr int kMinCaptionWidth = 240;
// Room kept below the last block, so that it can be scrolled clear of the window's edge.
constexpr int32_t kBottomRoom = 1000;

// In thousandths of an inch: 250 is a quarter inch, and 197 is 5 millimetres for the metric units.
int32_t LeftGap(const DesignerInstance* inst) { return inst->units ? 197 : 250; }

// Moves a block or caption window, adding its old and new places to `moved` (canvas
// coordinates) when its rectangle changed. The window leaves its pixels behind: copied
// along, they would show a neighbour's picture wherever a sibling was placed over the
// old spot before this one moved, so what moved is painted afresh.
void PlaceWindow(HWND window, int x, int y, int cx, int cy, bool show, bool redraw, RECT* moved) {
    if (!window) return;
    RECT old;
    GetWindowRect(window, &old);
    // GetWindowRect answers in screen coordinates; mapped to the parent, both corners can be
    // compared with x and y.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&old), 2);
    const bool changed = old.left != x || old.top != y || old.right - old.left != cx || old.bottom - old.top != cy;
    if (changed) {
        SetWindowPos(window, nullptr, x, y, cx, cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | (redraw ? 0 : SWP_NOREDRAW));
        const RECT now = {x, y, x + cx, y + cy};
        // UnionRect ignores an empty rectangle, so the first window to move sets the area and
        // later ones enlarge it.
        UnionRect(moved, moved, &old);
        UnionRect(moved, moved, &now);
    }
    const bool visible = IsWindowVisible(window) != 0;
    if (visible != show) ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
}

// Metric horizontal positions stay on whole tenths of a millimetre.
int32_t RoundMetric(int32_t value) {
    // Thousandths become tenths of a millimetre, are rounded, and are turned back: 200 gives 50.8,
    // then 51, then 201. A second pass leaves 201 as it is, so repeated rounding does not drift.
    return static_cast<int32_t>(std::lround(std::lround(value * 0.254) * 3.937007874015748));
}

void PaintCanvas(DesignerInstance* inst, HWND canvas) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(canvas, &ps);
    if (inst->report && (inst->flags & DSN_FLAG_MARGIN_VIEW) && (inst->flags & DSN_FLAG_PAGE_OUTLINE)) {
        // Uses the same left gap and 250 top offset as StackBlocks, less the scroll position, so
        // the page edge travels with the blocks. StackBlocks adds the margins to reach the place
        // inside it.
        const int x0 = ToPixels(inst, LeftGap(inst) - inst->scrollX, false);
        const int y0 = ToPixels(inst, 250 - inst->scrollY, true);
        // The null brush leaves the inside of the rectangle unpainted. The old brush goes back
        // before EndPaint gives up the device context.
        HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, x0, y0, x0 + ToPixels(inst, inst->pageWidth, false), y0 + ToPixels(inst, inst->pageHeight, true));
        SelectObject(dc, old);
    }
    EndPaint(canvas, &ps);
}

LRESULT CALLBACK DesignCanvasWndProc(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam) {
    // The instance belongs to the parent window. Where none is found, the message gets default
    // handling, and the cases below may rely on inst.
    DesignerInstance* inst = InstanceOf(GetParent(canvas));
    if (!inst) return DefWindowProcA(canvas, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: PaintCanvas(inst, canvas); return 0;
    case WM_VSCROLL:
        CloseRibbonDropDown(inst);
        ScrollCanvasVert(inst, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case WM_HSCROLL:
        CloseRibbonDropDown(inst);
        ScrollCanvasHorz(inst, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case WM_MOUSEMOVE:
        SetCursor(inst->previewing ? g_designer.cursors[0] : g_designer.cursors[4]);
        if (!inst->previewing && inst->ruler) SendMessageA(inst->ruler, WM_USER + 2, static_cast<WPARAM>(-1), 0);
        return 0;
    case WM_SETCURSOR:
        // Answering TRUE keeps the default handler from putting back the class arrow over the
        // cursor that WM_MOUSEMOVE set.
        if (LOWORD(lParam) == HTCLIENT) return TRUE;
        break;
    case WM_LBUTTONDOWN:
        // A zero answer ends the click here, before the tool or the selection is changed.
        if (!SendMessageA(inst->design, WM_DSN_SETEDITOR, 0, 0)) return 0;
        if (wParam & MK_CONTROL) {
            SendMessageA(inst->design, WM_DSN_SELECTTOOL, DSN_TOOL_SELECTOR, 0);
        } else if (!inst->previewing) {
            SetFocus(inst->design);
            ClearSelection(inst);
        }
        return 0;
    case WM_RBUTTONDOWN:
        if (!inst->previewing) {
            // The tool number -1 asks for a step through the tools instead of naming one; Shift
            // and Ctrl alter the step through the flags.
            LPARAM flags = 0;
            if (wParam & MK_SHIFT) flags |= DSN_CYCLE_BACKWARDS;
            if (wParam & MK_CONTROL) flags |= DSN_CYCLE_SELECTOR;
            SendMessageA(inst->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), flags);
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(canvas, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK BlockWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CaptionWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Each class starts as a copy of the one before, so the extra bytes, the instance and the cursor
// carry over, and a change to canvas reaches block and caption too.
bool RegisterCanvasClasses(HINSTANCE module) {
    WNDCLASSA canvas = {};
    canvas.style = CS_GLOBALCLASS;
    canvas.lpfnWndProc = DesignCanvasWndProc;
    canvas.cbWndExtra = 2 * sizeof(void*);
    canvas.hInstance = module;
    canvas.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    canvas.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    canvas.lpszClassName = "Velmora:Report:Designer";
    WNDCLASSA block = canvas;
    block.style = CS_GLOBALCLASS | CS_DBLCLKS;
    block.lpfnWndProc = BlockWndProc;
    block.lpszClassName = "Velmora:Report:Block";
    WNDCLASSA caption = block;
    caption.lpfnWndProc = CaptionWndProc;
    // With no class brush the default erase paints nothing, so the caption's own painting has to
    // cover its whole area.
    caption.hbrBackground = nullptr;
    caption.lpszClassName = "Velmora:Report:Caption";
    if (!RegisterClassA(&canvas)) return false;
    // If a later class fails, the ones already registered are taken back, so a false result leaves
    // no canvas, block or caption class behind. Unregistering one that was not reached merely
    // fails.
    if (!RegisterClassA(&block) || !RegisterClassA(&caption) || !RegisterItemClass(module) ||
        !RegisterPreviewBarClass(module)) {
        UnregisterCanvasClasses(module);
        return false;
    }
    return true;
}

// Windows refuses to unregister a class while a window of it exists, so the windows must be
// destroyed before this is called.
void UnregisterCanvasClasses(HINSTANCE module) {
    UnregisterClassA("Velmora:Report:Designer", module);
    UnregisterClassA("Velmora:Report:Block", module);
    UnregisterClassA("Velmora:Report:Caption", module);
    UnregisterItemClass(module);
    UnregisterPreviewBarClass(module);
}

// The product is formed in 64 bits so that a large position times the scale does not overflow. At
// a scale of 3 over 2, 96 screen pixels become 144; the division drops any fraction.
int32_t ToPixels(const DesignerInstance* inst, int32_t thousandths, bool vertical) {
    return static_cast<int32_t>(static_cast<int64_t>(GreGetScreenPixels(thousandths, vertical)) * inst->scaleNum /
                                inst->scaleDen);
}

// The scale is applied the other way round from ToPixels. Both directions drop fractions, so a
// value taken there and back can come out slightly smaller.
int32_t ToThousandths(const DesignerInstance* inst, int32_t pixels, bool vertical) {
    return static_cast<int32_t>(static_cast<int64_t>(GreGetScreenInches(pixels, vertical)) * inst->scaleDen /
                                inst->scaleNum);
}

// Ranks follow the order of kStackOrder for a report with the given number of break levels. With 2
// levels: report header 0, page header 1, break headers 2 and 3, detail 4, footer of row 2 at 5,
// of row 1 at 6, page footer 7, report footer 8.
int BlockRank(int row, int slot, int levels) {
    if (row == GRE_GROUP_REPORT) return slot == GRE_SLOT_HEADER ? 0 : 2 * levels + 4;
    if (row == GRE_GROUP_PAGE) return slot == GRE_SLOT_HEADER ? 1 : 2 * levels + 3;
    if (row == GRE_GROUP_DETAIL) return levels + 2;
    return slot == GRE_SLOT_HEADER ? row + 1 : 2 * levels + 3 - row;
}

// The ribbon takes no room until surfaceBuilt is set, even with its flag on.
int RibbonHeight(const DesignerInstance* inst) {
    if (!inst->surfaceBuilt || !(inst->flags & DSN_FLAG_RIBBON)) return 0;
    return RibbonControlsHeight(inst) + ((inst->flags & DSN_FLAG_TAB_RULER) ? 30 : 15);
}

// Every position is worked out afresh from the scroll position, so scrolling is simply another
// stacking. With redraw false the windows move without repainting, and the caller must repaint
// afterwards, as SizeCanvas does.
void StackBlocks(DesignerInstance* inst, bool redraw) {
    int32_t x0 = LeftGap(inst), y0 = 250;
    if (inst->flags & DSN_FLAG_MARGIN_VIEW) {
        x0 += inst->marginLeft;
        y0 += inst->marginTop;
    }
    const int x = ToPixels(inst, x0 - inst->scrollX, false);
    int y = ToPixels(inst, y0 - inst->scrollY, true);
    const int captionHeight = g_designer.captionHeight;
    const int gap = (inst->flags & DSN_FLAG_BLOCK_GAPS) ? ToPixels(inst, inst->blockGap, true) : 0;
    RECT moved = {};
    for (const DsnStackPlace& p : kStackOrder) {
        DsnBlockEntry& e = inst->blocks[p.row][p.slot];
        // A place with neither window takes no room, not even the gap.
        if (!e.block && !e.caption) continue;
        const bool shown = inst->groups[p.row].expanded != 0;
        int width = 0, height = 0;
        if (e.block) {
            GreObjectSize extent = {};
            SendItemMessage(inst, WM_GRE_GET_OBJECT_EXTENT, e.handle, &extent);
            // The engine gives the extent in screen pixels.
            width = extent.width * inst->scaleNum / inst->scaleDen + 9;
            // At a scale of 3 over 2, an extent of 400 by 60 gives a width of 609 and, for a block
            // with lines, a height of 92.
            height = extent.height * inst->scaleNum / inst->scaleDen + (e.lineCount > 0 ? 2 : 0);
        }
        if (e.caption) {
            SendMessageA(e.caption, CAP_SET_COLLAPSED, e.collapsed, 0);
            PlaceWindow(e.caption, x, y, std::max(width, kMinCaptionWidth), captionHeight, shown, redraw, &moved);
        }
        // The height is dropped after the width has been used, so a collapsed block's caption
        // stays as wide as before.
        if (e.collapsed || e.lineCount == 0) height = 0;
        PlaceWindow(e.block, x - 3, y + captionHeight, width, height, shown && e.lineCount > 0, redraw, &moved);
        // Windows of a group that is not expanded are placed but hidden, and y stays put, so the
        // next shown block closes the space.
        if (shown) y += captionHeight + height + gap;
    }
    // The stacking started at a scrolled position, so scrollY is added back to give a bottom edge
    // that does not depend on scrolling.
    inst->stackedHeight = ToThousandths(inst, y, true) + inst->scrollY;
    // Where windows left and where they came to, with the windows there, in one repaint.
    if (redraw && !IsRectEmpty(&moved) && inst->canvas)
        RedrawWindow(inst->canvas, &moved, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // A pending redraw invalidates the block windows even if none moved. It stays pending through
    // passes made with redraw false.
    if (redraw && inst->redrawPending) {
        for (auto& row : inst->blocks)
            for (DsnBlockEntry& e : row)
                if (e.block) InvalidateRect(e.block, nullptr, TRUE);
        inst->redrawPending = 0;
    }
}

// Needs a current stackedHeight and client size, so StackBlocks has to run first. It may pull the
// scroll position back, and then the caller must stack again.
void SetScrollRanges(DesignerInstance* inst) {
    if (!inst->canvas || inst->previewing) return;
    // The vertical range reaches the stacked blocks' bottom, however tall the report.
    inst->scrollMaxY = std::max<int32_t>(0, inst->stackedHeight + kBottomRoom - inst->clientHeight);
    int32_t maxX = LeftGap(inst) + inst->pageWidth - inst->clientWidth + g_designer.vScrollInches;
    if (maxX <= 0) {
        maxX = 0;
        inst->scrollX = 0;
    } else {
        // Going to pixels and back makes the limit one that falls on a pixel at the current scale.
        maxX = ToThousandths(inst, ToPixels(inst, maxX, false), false);
        if (inst->units) maxX = RoundMetric(maxX);
    }
    inst->scrollMaxX = maxX;
    // A larger window or a shorter report can leave the old position beyond the new end, so it is
    // brought inside the range.
    inst->scrollX = std::clamp(inst->scrollX, 0, inst->scrollMaxX);
    inst->scrollY = std::clamp(inst->scrollY, 0, inst->scrollMaxY);
    SetScrollRange(inst->canvas, SB_VERT, 0, inst->scrollMaxY, FALSE);
    SetScrollPos(inst->canvas, SB_VERT, inst->scrollY, TRUE);
    SetScrollRange(inst->canvas, SB_HORZ, 0, inst->scrollMaxX, FALSE);
    SetScrollPos(inst->canvas, SB_HORZ, inst->scrollX, TRUE);
}

void RepaintCanvas(const DesignerInstance* inst) {
    if (inst->canvas) RedrawWindow(inst->canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void SizeCanvas(DesignerInstance* inst, int width, int height) {
    const int ribbon = RibbonHeight(inst);
    PlaceRibbon(inst, width);
    // One pixel further left and two wider than the design window, so the canvas's outermost side
    // columns fall outside it.
    MoveWindow(inst->canvas, -1, ribbon, width + 2, height - ribbon + 1, TRUE);
    RECT client;
    GetClientRect(inst->canvas, &client);
    inst->clientWidth = GreGetScreenInches(client.right, 0);
    inst->clientHeight = GreGetScreenInches(client.bottom, 1);
    const int32_t oldX = inst->scrollX, oldY = inst->scrollY;
    // The first stacking supplies the height for the scroll ranges. If these then move the scroll
    // position, the windows stand in the wrong place and are stacked a second time.
    StackBlocks(inst, false);
    SetScrollRanges(inst);
    if (oldX != inst->scrollX || oldY != inst->scrollY) StackBlocks(inst, true);
    LayoutRuler(inst);
    RepaintCanvas(inst);
}

namespace {

// The scroll commands of both directions end here, so they can pass targets outside the range and
// rely on the clamping.
void MoveTo(DesignerInstance* inst, int32_t x, int32_t y) {
    x = std::clamp(x, 0, inst->scrollMaxX);
    y = std::clamp(y, 0, inst->scrollMaxY);
    // scrollMaxX was rounded the same way in SetScrollRanges, so rounding a clamped x cannot carry
    // it past the end.
    if (inst->units) x = RoundMetric(x);
    if (x == inst->scrollX && y == inst->scrollY) return;
    // Must be taken before scrollX changes. Subtracting two converted positions gives the exact
    // pixel shift, which converting the difference could miss by one. Scrolling right makes it
    // negative.
    const int dx = ToPixels(inst, inst->scrollX, false) - ToPixels(inst, x, false);
    inst->scrollX = x;
    inst->scrollY = y;
    SetScrollPos(inst->canvas, SB_HORZ, x, TRUE);
    SetScrollPos(inst->canvas, SB_VERT, y, TRUE);
    StackBlocks(inst, true);
    if (dx && inst->ruler) SendMessageA(inst->ruler, WM_USER + 11, static_cast<WPARAM>(dx), 0);
    LayoutRuler(inst);
    RepaintCanvas(inst);
    // Paints at once instead of waiting for the message queue, so the picture keeps up while the
    // thumb is dragged.
    UpdateWindow(inst->canvas);
}

}  // namespace

void ScrollCanvasVert(DesignerInstance* inst, int code, int position) {
    const int32_t line = ToThousandths(inst, g_designer.lineHeight, true);
    const int32_t page = inst->clientHeight;
    int32_t amount = 0;
    switch (code) {
    case SB_LINEUP: amount = -line; break;
    case SB_LINEDOWN: amount = line; break;
    case SB_PAGEUP: amount = -page; break;
    case SB_PAGEDOWN: amount = page; break;
    case SB_THUMBTRACK:
    // The thumb gives an absolute position, turned into a distance here because MoveTo is called
    // with scrollY plus amount.
    case SB_THUMBPOSITION: amount = position - inst->scrollY; break;
    case SB_TOP: amount = -inst->scrollY; break;
    case SB_BOTTOM: amount = inst->scrollMaxY - inst->scrollY; break;
    // Other codes, such as SB_ENDSCROLL, leave the canvas where it is.
    default: return;
    }
    MoveTo(inst, inst->scrollX, inst->scrollY + amount);
}

void ScrollCanvasHorz(DesignerInstance* inst, int code, int position) {
    const int32_t line = LeftGap(inst);
    int32_t target = inst->scrollX;
    switch (code) {
    case SB_LINELEFT: target -= line; break;
    case SB_LINERIGHT: target += line; break;
    case SB_PAGELEFT:
        // Goes back in at most two steps. With a gap of 250 and a left margin of 1000, position
        // 5000 goes to 1000, and from there, not being beyond 1250, to 0.
        target = inst->scrollX > LeftGap(inst) + inst->marginLeft ? inst->marginLeft : 0;
        break;
    case SB_PAGERIGHT:
        // The first page step from the left edge stops at the margin; after that each step is one
        // client width.
        target = inst->scrollX < inst->marginLeft ? inst->marginLeft : inst->scrollX + inst->clientWidth;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = position; break;
    case SB_LEFT: target = 0; break;
    case SB_RIGHT: target = inst->scrollMaxX; break;
    default: return;
    }
    MoveTo(inst, target, inst->scrollY);
}

// The ruler's zero lies at the blocks' left edge (or the left margin when the ruler
// counts from it); it shows the printable width.
void LayoutRuler(DesignerInstance* inst) {
    if (!inst->ruler) return;
    // The origin depends on the scroll position, so SizeCanvas and MoveTo call this after settling
    // it.
    int32_t origin = LeftGap(inst) - inst->scrollX;
    if (inst->flags & DSN_FLAG_MARGIN_VIEW) origin += inst->marginLeft;
    if (inst->flags & DSN_FLAG_RULER_AT_MARGIN) origin += inst->marginLeft;
    SendMessageA(inst->ruler, WM_USER + 3, MAKEWPARAM(inst->scaleNum, inst->scaleDen), 0);
    SendMessageA(inst->ruler, WM_USER + 4, static_cast<WPARAM>(ToPixels(inst, origin, false) - 1), 0);
    SendMessageA(inst->ruler, WM_USER + 5, static_cast<WPARAM>(inst->pageWidth - inst->marginLeft - inst->marginRight),
                 0);
}

void BuildDesignSurface(DesignerInstance* inst) {
    if (inst->surfaceBuilt) return;
    // Set before the work starts, because RibbonHeight, called through SizeCanvas below, counts
    // the ribbon only once this is on.
    inst->surfaceBuilt = 1;
    CreateFormatRibbon(inst);
    if (inst->ruler && inst->gridOn) SendMessageA(inst->ruler, WM_USER + 7, inst->gridStep, 0);
    // The block windows are made before SizeCanvas, which then stacks them and sets the scroll
    // ranges from their height.
    RebuildBlockWindows(inst, true, true);
    RECT client;
    GetClientRect(inst->design, &client);
    SizeCanvas(inst, client.right, client.bottom);
    RefreshRibbon(inst);
    if (inst->flags & DSN_FLAG_PALETTE) ShowPalette(inst, true);
}
