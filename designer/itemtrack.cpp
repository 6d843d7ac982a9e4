// The mouse in the block windows and their item windows: select, move the selection
// with outlines and limits, size one item by an edge, draw a box, picture or graph,
// place a field, text or crosstab field, insert a line.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "itemwnd.h"
#include "wendrix.h"

namespace {

constexpr int kGutter = 4;
constexpr UINT IDS_NO_HEADER_GRAPHS = 38;
// Picture and graph windows (box and picture windows answer their selected state to
// WM_USER+2, graph windows to WM_USER+114).
constexpr UINT kPictureSelected = WM_USER + 2;
constexpr UINT kGraphSelected = WM_USER + 114;
constexpr char kPictureClass[] = "Velmora:Picture";

// The press time of the last move gesture, shared by every window of the process.
DWORD g_pressTime = 0;

DesignerInstance* InstanceOfBlock(const BlockWindowRecord* r) { return r ? InstanceOf(r->design) : nullptr; }

bool ClassIs(HWND window, const char* name) {
    char text[48] = {};
    GetClassNameA(window, text, sizeof text);
    return lstrcmpiA(text, name) == 0;
}

// A horizontal pixel distance snapped to the grid, through report units.
int SnapPixels(const DesignerInstance* inst, int pixels) {
    // With the grid off the distance comes back unchanged. Otherwise it goes from pixels to
    // thousandths, is snapped there and is turned back, so the grid is the report's own and does
    // not depend on the zoom.
    if (!inst->gridOn) return pixels;
    return ToPixels(inst, SnapToGrid(inst, ToThousandths(inst, pixels, false)), false);
}

RECT ChildRect(HWND child, HWND parent) {
    // GetWindowRect answers in screen coordinates; mapping from the null window turns both corners
    // into the parent's client coordinates.
    RECT rc;
    GetWindowRect(child, &rc);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Pending paint is done at once. Outlines are drawn by inverting pixels, so a paint that arrived
// later would wipe part of an outline, and the inversion meant to erase it would leave marks
// instead.
void UpdateWindowTree(HWND window) { RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); }

// XORs the region with the pattern brush, leaving the device context as it was.
void PatternFillRegion(HDC dc, HRGN region) {
    const int saved = SaveDC(dc);
    // Filling the same region a second time restores the pixels, which is how outlines are erased.
    // The clip works on a copy of the region, so the caller still owns it and must delete it.
    SelectClipRgn(dc, region);
    RECT box;
    GetClipBox(dc, &box);
    SelectObject(dc, g_designer.patternBrush);
    PatBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0x5A0049);
    RestoreDC(dc, saved);
}

// The frame of a rectangle: the rectangle less itself inset by `inset` pixels.
HRGN FrameRegion(const RECT& rc, int inset) {
    // For a rectangle from 10,10 to 50,30 and an inset of 2, the hole runs from 12,12 to 48,28.
    // The caller owns the returned region.
    HRGN outer = CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
    HRGN inner = CreateRectRgn(rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset);
    CombineRgn(outer, outer, inner, RGN_DIFF);
    DeleteObject(inner);
    return outer;
}

// Outlines are drawn over the item windows: the block's DC without child clipping.
HDC TrackingDC(HWND block) { return GetDCEx(block, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS); }

// Adds an item's outline at a delta to the outlines gathered for one fill.
void AddItemOutline(HRGN outlines, const RECT& item, int dx, int dy) {
    RECT rc = item;
    OffsetRect(&rc, dx, dy);
    HRGN frame = FrameRegion(rc, 2);
    // Joining the frames as a union means that a pixel shared by two overlapping outlines is
    // inverted once. Drawn one by one, the two inversions would cancel out and leave a gap.
    CombineRgn(outlines, outlines, frame, RGN_OR);
    DeleteObject(frame);
}

// The gathered outlines XORed in one fill: a block of many items draws them at once.
void InvertOutlines(HWND block, HRGN outlines) {
    RECT box;
    if (GetRgnBox(outlines, &box) == NULLREGION) return;
    HDC dc = TrackingDC(block);
    PatternFillRegion(dc, outlines);
    ReleaseDC(block, dc);
}

bool InMovingSet(HWND child) {
    // Fields carry a moving flag of their own, while boxes, pictures and graphs count as moving
    // when they are selected. Other child windows never belong to the set.
    if (IsFieldItemWindow(child)) return (SendMessageA(child, ITM_GETFLAGS, 0, 0) & ITEM_MOVING) != 0;
    if (ClassIs(child, kPictureClass)) return SendMessageA(child, kPictureSelected, 0, 0) != 0;
    if (ClassIs(child, "Velmora:RepGraphClass")) return SendMessageA(child, kGraphSelected, 0, 0) != 0;
    return false;
}

// The block's windows that can be in a moving set: its fields (from its table) and its
// boxes, pictures and graphs (looked up by class, a trip to the window server each,
// where a walk of all children would take one per field).
std::vector<HWND> MovableWindows(const BlockWindowRecord* r) {
    std::vector<HWND> windows;
    if (r->fieldWindows)
        for (const auto& [field, window] : *r->fieldWindows) windows.push_back(window);
    for (const char* kind : {kPictureClass, "Velmora:RepGraphClass"})
        for (HWND w = FindWindowExA(r->window, nullptr, kind, nullptr); w; w = FindWindowExA(r->window, w, kind, nullptr))
            windows.push_back(w);
    return windows;
}

void RelayMovingSet(const DesignerInstance* inst, WPARAM code, int32_t* record) {
    for (const auto& row : inst->blocks)
        for (const DsnBlockEntry& e : row)
            if (e.block) SendMessageA(e.block, BLK_MOVING_SET, code, reinterpret_cast<LPARAM>(record));
}

int RulerX(const BlockWindowRecord* r, int x) {
    POINT p = {x, 0};
    MapWindowPoints(r->window, r->ruler, &p, 1);
    return p.x;
}

void ShowSpan(const BlockWindowRecord* r, int left, int right) {
    // The marker takes two ruler positions, left in the low word and right in the high word.
    // HideMarker sends -1, which sets both words to 0xFFFF.
    if (r->ruler && IsWindowVisible(r->ruler))
        ShowRulerMarker(r, MAKELPARAM(static_cast<WORD>(RulerX(r, left)), static_cast<WORD>(RulerX(r, right))));
}

void HideMarker(const BlockWindowRecord* r) { ShowRulerMarker(r, -1); }

// Sends a select request and answers whether the Design window let the press go on.
bool CloseEditor(const BlockWindowRecord* r) {
    const LRESULT answer = SendMessageA(r->design, WM_DSN_SETEDITOR, 0, 0);
    return answer != 0 && HIWORD(answer) == 0;
}

void SetHitCursor(int code) {
    // Codes outside the 14 cursors, or with no cursor loaded, leave the present cursor as it is.
    if (code >= 0 && code < 14 && g_designer.cursors[code]) SetCursor(g_designer.cursors[code]);
}

int HitItem(BlockWindowRecord* r, HWND item, uint16_t kind, POINT local) {
    RECT rc;
    GetClientRect(item, &rc);
    // The code is also kept in the record, because the sizing functions read from there which edge
    // is being dragged.
    r->hitCode = ItemHitTest(local.x, local.y, rc.right, rc.bottom, r->zoneX, r->zoneY, kind);
    SetHitCursor(r->hitCode);
    return r->hitCode;
}

int32_t BlockHeightUnits(const DesignerInstance* inst, uint32_t block) {
    // The zeroed record makes the height 0 if the engine does not fill it in.
    GreBlockInfo info = {};
    SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, block, &info);
    return info.height;
}

// ---------------------------------------------------------------------------------
// Move

POINT ClampMove(const BlockWindowRecord* r, const DesignerInstance* inst, POINT p, bool snap) {
    int x = p.x;
    // The snap offset is how far the item's left edge lies past the grid. If the grid takes 23 to
    // 20, the offset is 3; a pointer that moved 9 and snaps to 10 then gives 10 - 3 = 7, and the
    // edge lands on 30.
    if (snap) x = SnapPixels(inst, p.x - r->start.x) - r->snapOffset + r->start.x;
    const int sx = r->start.x, sy = r->start.y;
    const int left = static_cast<int>(r->limits.left), top = static_cast<int>(r->limits.top);
    // The bottom member of limits holds no coordinate but the smallest gap between a moving item
    // and the lower end of its block.
    const int right = static_cast<int>(r->limits.right), gap = static_cast<int>(r->limits.bottom);
    // With the press at x 100, a leftmost item at 20, a rightmost edge at 180 and a column 300
    // wide, x may run from 80 to 220. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    x = std::clamp(x, sx - left, std::max(sx - left, sx + (r->columnWidth - right)));
    const int y = std::clamp(static_cast<int>(p.y), sy - top, std::max(sy - top, sy + gap));
    return POINT{x, y};
}

// The pressed item's place in report units, taken when a move or sizing begins and read until it
// ends. It is one value for the process, so two gestures must not run at once.
ItemExtent g_pressedExtent = {};

void BeginItemMove(BlockWindowRecord* r, HWND item, uint32_t object, uint16_t kind, WPARAM keys, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    SetHitCursor(HIT_MOVE);
    bool wasSelected = false;
    // The state has to be read before the select request below, which may change it. A Shift press
    // on an item that was already selected goes no further than that request and starts no move.
    if (keys & MK_SHIFT) {
        if (kind == GRE_KIND_FIELD) wasSelected = (SendMessageA(item, ITM_GETFLAGS, 0, 0) & ITEM_SELECTED) != 0;
        else if (kind == GRE_KIND_GRAPH) wasSelected = SendMessageA(item, kGraphSelected, 0, 0) != 0;
        else wasSelected = SendMessageA(item, kPictureSelected, 0, 0) != 0;
    }
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, keys, object);
    if ((keys & MK_SHIFT) && wasSelected) return;
    SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, object);
    UpdateWindowTree(r->window);
    if (!IsWindow(item)) {
        // The pressed item went while the block was painted: no move, and the selection
        // as it was before the press.
        SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, 0);
        return;
    }
    r->moving = 1;
    r->pressed = object;
    r->pressedKind = kind;
    r->pressedWindow = item;
    // Taken after the repaint and the window check, as both the selection and the paint may have
    // changed the item's window.
    r->startRect = ChildRect(item, r->window);
    ShowSpan(r, r->startRect.left, r->startRect.right);
    GetItemExtent(inst, object, kind, &g_pressedExtent);
    r->snapOffset = 0;
    // Only a field whose left is automatic gets an offset, since its laid-out edge may lie off the
    // grid. Other items move by whole snapped distances and keep their place relative to the grid.
    if (kind == GRE_KIND_FIELD && g_pressedExtent.follows) {
        const int left = r->startRect.left - kGutter;
        r->snapOffset = left - SnapPixels(inst, left);
    }
    // No capture is taken for a graph window, and EndItemMove makes the same distinction when it
    // releases. The two tests must stay alike.
    if (kind != GRE_KIND_GRAPH) SetCapture(item);
    g_pressTime = GetTickCount();
    GetClientRect(r->window, &r->blockRect);
    r->start = r->last = p;
    r->delta = POINT{0, 0};
    // The first pair is the slot for outlines to erase, but as erasing is the same inversion as
    // drawing, filling it with 0,0 puts the first outlines on the screen. NO_DELTA in the second
    // pair skips the other fill.
    int32_t outline[4] = {0, 0, NO_DELTA, NO_DELTA};
    RelayMovingSet(inst, MOVING_SET_OUTLINE, outline);
    // The seeds are neutral: 32767 for the three values reduced by min and 0 for the one raised by
    // max. The order is left, top, right and gap below, as MovingSetCallback fills them.
    int32_t limits[4] = {32767, 32767, 0, 32767};
    RelayMovingSet(inst, MOVING_SET_LIMITS, limits);
    r->limits = RECT{limits[0], limits[1], limits[2], limits[3]};
}

void TrackItemMove(BlockWindowRecord* r, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    const POINT q = ClampMove(r, inst, p, true);
    // Several pointer positions can give the same snapped place. Returning here saves an erase and
    // redraw that would only flicker.
    if (q.x == r->last.x && q.y == r->last.y) return;
    // Old delta first, new delta second: the blocks erase the outlines at the one and draw them at
    // the other, so r->delta must be updated only after this relay.
    int32_t outline[4] = {r->delta.x, r->delta.y, q.x - r->start.x, q.y - r->start.y};
    RelayMovingSet(inst, MOVING_SET_OUTLINE, outline);
    r->last = q;
    r->delta = POINT{q.x - r->start.x, q.y - r->start.y};
    if (r->ruler && IsWindowVisible(r->ruler)) {
        ShowSpan(r, r->startRect.left + r->delta.x, r->startRect.right + r->delta.x);
        // The request rewrites the point in place from pixels to report units, so it gets a copy
        // and r->delta stays in pixels.
        POINT d = r->delta;
        SendMessageA(r->design, WM_DSN_PREVIEWTOREPORT, 0, reinterpret_cast<LPARAM>(&d));
        const int32_t width = g_pressedExtent.right - g_pressedExtent.left;
        SendMessageA(r->design, WM_DSN_SHOWXPOS,
                     ComputeMovedLeft(g_pressedExtent.left, d.x, r->widthUnits, width), 0);
    }
}

void ApplyItemMove(BlockWindowRecord* r) {
    HideMarker(r);
    POINT d = r->delta;
    SendMessageA(r->design, WM_DSN_PREVIEWTOREPORT, 0, reinterpret_cast<LPARAM>(&d));
    const int32_t width = g_pressedExtent.right - g_pressedExtent.left;
    // The left edge is worked out in full, with the block's limits and the tenth-inch snap, and
    // the distance is taken back from it. What is applied can therefore differ slightly from the
    // dragged distance, but it agrees with the position shown while tracking.
    const int32_t left = ComputeMovedLeft(g_pressedExtent.left, d.x, r->widthUnits, width);
    const int32_t dx = left - g_pressedExtent.left;
    // Vertical distance in the high word, horizontal in the low word, each cut to 16 bits. For 50
    // up and 120 to the right, -50 becomes 0xFFCE and 120 becomes 0x0078, together 0xFFCE0078.
    const auto packed = static_cast<LPARAM>((static_cast<uint32_t>(d.y & 0xFFFF) << 16) | (dx & 0xFFFF));
    SendMessageA(r->design, DSN_PRIVATE_MOVESELECTION, 0, packed);
}

void EndItemMove(BlockWindowRecord* r, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    // Cleared before ReleaseCapture, because the notice about the lost capture would otherwise
    // find a move running and cancel it.
    r->moving = 0;
    if (r->pressedKind != GRE_KIND_GRAPH) ReleaseCapture();
    SendMessageA(r->design, WM_DSN_SETPLACEMENT, 1, 0);
    // The outlines still stand at the last tracked delta, so they are erased with that one before
    // the delta is computed anew from the release point.
    int32_t outline[4] = {r->delta.x, r->delta.y, NO_DELTA, NO_DELTA};
    RelayMovingSet(inst, MOVING_SET_OUTLINE, outline);
    const bool follows = r->pressedKind == GRE_KIND_FIELD && g_pressedExtent.follows;
    const POINT q = ClampMove(r, inst, p, !follows);
    r->delta = POINT{q.x - r->start.x, q.y - r->start.y};
    // A press shorter than half the double-click time is a click: nothing moves.
    if (GetTickCount() - g_pressTime < GetDoubleClickTime() / 2) {
        // Tracking may have shown a moved position, so the item's original left is shown again.
        if (r->delta.x) SendMessageA(r->design, WM_DSN_SHOWXPOS, g_pressedExtent.left, 0);
        HideMarker(r);
        return;
    }
    if (r->delta.x == 0 && r->delta.y == 0) return;
    ApplyItemMove(r);
    SendMessageA(r->design, WM_DSN_REFRESHRIBBON, 0, 0);
}

// ---------------------------------------------------------------------------------
// Size

RECT SizedRect(const BlockWindowRecord* r, POINT q) {
    RECT rc = r->startRect;
    const int dx = q.x - r->start.x, dy = q.y - r->start.y;
    switch (r->hitCode) {
    case HIT_LEFT: rc.left += dx; break;
    case HIT_RIGHT: rc.right += dx; break;
    case HIT_TOP: rc.top += dy; break;
    case HIT_BOTTOM: rc.bottom += dy; break;
    default: break;
    }
    return rc;
}

POINT ClampSize(const BlockWindowRecord* r, const DesignerInstance* inst, POINT p) {
    POINT q = p;
    q.x = SnapPixels(inst, p.x - r->start.x) - r->snapOffset + r->start.x;
    // Fields have a minimum width of their own, other items may shrink to one pixel. The vertical
    // edges use the raw pointer, as snapping is horizontal.
    const int minWidth = r->pressedKind == GRE_KIND_FIELD ? r->minFieldWidth : 1;
    const RECT& s = r->startRect;
    switch (r->hitCode) {
    case HIT_LEFT: {
        // The edge is limited first and then turned back into a pointer position. With the grid
        // off, an item from 50 to 90, a press at 52 and a minimum of 8, a pointer at 95 would put
        // the edge at 93; it is held at 82, so x becomes 84 and the delta 32.
        const int left = std::clamp(static_cast<int>(s.left + q.x - r->start.x), 0,
                                    std::max(0, static_cast<int>(s.right) - minWidth));
        q.x = r->start.x + left - s.left;
        break;
    }
    case HIT_RIGHT: {
        // The right edge may go as far as the block window's client area and no nearer to the left
        // edge than the minimum width. The max keeps the bounds in order when the block is
        // narrower than that.
        const int right = std::clamp(static_cast<int>(s.right + q.x - r->start.x), static_cast<int>(s.left) + minWidth,
                                     std::max(static_cast<int>(s.left) + minWidth, static_cast<int>(r->blockRect.right)));
        q.x = r->start.x + right - s.right;
        break;
    }
    case HIT_TOP: {
        const int top = std::clamp(static_cast<int>(s.top + p.y - r->start.y), 0,
                                   std::max(0, static_cast<int>(s.bottom) - 1));
        q.y = r->start.y + top - s.top;
        break;
    }
    case HIT_BOTTOM: {
        const int bottom = std::clamp(static_cast<int>(s.bottom + p.y - r->start.y), static_cast<int>(s.top) + 1,
                                      std::max(static_cast<int>(s.top) + 1, static_cast<int>(r->blockRect.bottom)));
        q.y = r->start.y + bottom - s.bottom;
        break;
    }
    default: break;
    }
    return q;
}

ItemSize SizeInUnits(BlockWindowRecord* r) {
    // Both the dragged distance and the smallest size are converted from pixels, so the minimum in
    // report units follows the zoom. ComputeItemSize then applies the block's limits. Tracking and
    // applying both come through here, so the size shown is worked out the same way as the one
    // stored.
    POINT d = r->delta;
    SendMessageA(r->design, WM_DSN_PREVIEWTOREPORT, 0, reinterpret_cast<LPARAM>(&d));
    POINT minimum = {r->pressedKind == GRE_KIND_FIELD ? r->minFieldWidth : 1, 1};
    SendMessageA(r->design, WM_DSN_PREVIEWTOREPORT, 0, reinterpret_cast<LPARAM>(&minimum));
    const DesignerInstance* inst = InstanceOfBlock(r);
    return ComputeItemSize(r->hitCode, g_pressedExtent, d.x, d.y, minimum.x, minimum.y, r->widthUnits,
                           BlockHeightUnits(inst, r->block));
}

void BeginItemSize(BlockWindowRecord* r, HWND item, uint32_t object, uint16_t kind, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    // The edge is remembered because the select request and the repaint below can bring in
    // messages that run HitItem and overwrite hitCode; it is put back after them.
    const int code = r->hitCode;
    r->sizing = 1;
    r->pressed = object;
    r->pressedKind = kind;
    r->pressedWindow = item;
    if (kind != GRE_KIND_GRAPH) SetCapture(item);
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, object);
    SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, object);
    UpdateWindowTree(r->window);
    r->hitCode = code;
    GetClientRect(r->window, &r->blockRect);
    r->start = r->last = p;
    r->delta = POINT{0, 0};
    r->startRect = ChildRect(item, r->window);
    GetItemExtent(inst, object, kind, &g_pressedExtent);
    r->snapOffset = 0;
    // The dragged edge gets an offset only if it was laid out automatically and may lie off the
    // grid: the right edge for an automatic width, the left edge for an automatic left.
    if (kind == GRE_KIND_FIELD && code == HIT_RIGHT && g_pressedExtent.autoWidth) {
        const int right = r->startRect.right - kGutter;
        r->snapOffset = right - SnapPixels(inst, right);
    } else if (kind == GRE_KIND_FIELD && code == HIT_LEFT && g_pressedExtent.follows) {
        const int left = r->startRect.left - kGutter;
        r->snapOffset = left - SnapPixels(inst, left);
    }
    // The device context and the outline region stay in the record for the whole gesture.
    // EndItemSize or EndTrackingOnCaptureLoss must invert the outline once more and release both.
    r->trackDC = TrackingDC(r->window);
    r->outline = FrameRegion(r->startRect, 2);
    PatternFillRegion(r->trackDC, r->outline);
    SetHitCursor(code);
    ShowSpan(r, r->startRect.left, r->startRect.right);
}

void TrackItemSize(BlockWindowRecord* r, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    const POINT q = ClampSize(r, inst, p);
    if (q.x == r->last.x && q.y == r->last.y) return;
    // The old outline is inverted with the very region that drew it, so this must come before the
    // region is deleted and replaced.
    PatternFillRegion(r->trackDC, r->outline);
    DeleteObject(r->outline);
    const RECT rc = SizedRect(r, q);
    r->outline = FrameRegion(rc, 2);
    PatternFillRegion(r->trackDC, r->outline);
    r->last = q;
    r->delta = POINT{q.x - r->start.x, q.y - r->start.y};
    if (r->ruler && IsWindowVisible(r->ruler)) {
        ShowSpan(r, rc.left, rc.right);
        const ItemSize size = SizeInUnits(r);
        if (r->hitCode == HIT_LEFT) {
            SendMessageA(r->design, WM_DSN_SHOWXPOS, size.left, 0);
            // WM_DSN_SHOWYPOS carries the width here, next to the left position. A drag of the top
            // or bottom edge changes neither, so nothing is sent for it.
            SendMessageA(r->design, WM_DSN_SHOWYPOS, size.width, 0);
        } else if (r->hitCode == HIT_RIGHT) {
            SendMessageA(r->design, WM_DSN_SHOWYPOS, size.width, 0);
        }
    }
}

void ApplyItemSize(BlockWindowRecord* r) {
    DesignerInstance* inst = InstanceOfBlock(r);
    HideMarker(r);
    // The selection is emptied while the engine changes the item and set to the pressed item again
    // at the end, so a sized item ends up as the one selected.
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, 0);
    const ItemSize size = SizeInUnits(r);
    switch (r->hitCode) {
    case HIT_LEFT: {
        // Left and width go in one request because both change together when the left edge moves
        // and the right edge stays. The top edge does the same with top and height, while the
        // other two edges need just one value.
        GreObjectValues v = {r->pressed, static_cast<uint32_t>(size.left), static_cast<uint32_t>(size.width)};
        SendEngine(inst, WM_GRE_OBJECT_SET_LEFT_WIDTH, 0, reinterpret_cast<LPARAM>(&v));
        break;
    }
    case HIT_RIGHT: SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, size.width, r->pressed); break;
    case HIT_TOP: {
        GreObjectValues v = {r->pressed, static_cast<uint32_t>(size.top), static_cast<uint32_t>(size.height)};
        SendEngine(inst, WM_GRE_OBJECT_SET_TOP_HEIGHT, 0, reinterpret_cast<LPARAM>(&v));
        break;
    }
    case HIT_BOTTOM: SendEngine(inst, WM_GRE_OBJECT_SET_HEIGHT, size.height, r->pressed); break;
    default: break;
    }
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, r->pressed);
}

void EndItemSize(BlockWindowRecord* r, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    r->sizing = 0;
    // The outline is erased while its device context and region still exist, and before the item
    // changes its place.
    PatternFillRegion(r->trackDC, r->outline);
    ReleaseDC(r->window, r->trackDC);
    r->trackDC = nullptr;
    SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, 0);
    DeleteObject(r->outline);
    r->outline = nullptr;
    const POINT q = ClampSize(r, inst, p);
    r->delta = POINT{q.x - r->start.x, q.y - r->start.y};
    // A press on an edge without movement changes nothing in the engine; only the capture is given
    // back.
    if (r->delta.x == 0 && r->delta.y == 0) {
        if (r->pressedKind != GRE_KIND_GRAPH) ReleaseCapture();
        return;
    }
    ApplyItemSize(r);
    if (r->pressedKind != GRE_KIND_GRAPH) ReleaseCapture();
}

// ---------------------------------------------------------------------------------
// Rubber rectangles of the box, picture and graph tools

int RubberIndex(uint16_t tool) {
    // The index chooses the record's rubber state: 0 for the box, 1 for the picture, 2 for the
    // graph. EndRubber decides by the same numbers what to create.
    return tool == DSN_TOOL_BOX ? 0 : tool == DSN_TOOL_PICTURE ? 1 : tool == DSN_TOOL_GRAPH ? 2 : -1;
}

RECT Normalise(const DesignerInstance* inst, POINT anchor, POINT p) {
    int x = std::max(0, static_cast<int>(p.x));
    const int y = std::max(0, static_cast<int>(p.y));
    // The grid starts at the gutter, so the gutter is taken off before snapping and added again
    // after it.
    x = SnapPixels(inst, x - kGutter) + kGutter;
    // The pointer may be on either side of the anchor. With the grid off, an anchor at 54,20 and a
    // pointer at 34,60 give left 34, top 20, right 54 and bottom 60.
    return RECT{std::min(static_cast<int>(anchor.x), x), std::min(static_cast<int>(anchor.y), y),
                std::max(static_cast<int>(anchor.x), x), std::max(static_cast<int>(anchor.y), y)};
}

int32_t UnitsOf(const BlockWindowRecord* r, int pixels, bool vertical) {
    // The request converts a whole point, so the axis not asked for is sent as 0 and ignored.
    POINT p = {vertical ? 0 : pixels, vertical ? pixels : 0};
    SendMessageA(r->design, WM_DSN_PREVIEWTOREPORT, 0, reinterpret_cast<LPARAM>(&p));
    return vertical ? p.y : p.x;
}

void BeginRubber(BlockWindowRecord* r, int index, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    SetFocus(r->design);
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, 0);
    UpdateWindowTree(r->window);
    RubberState& s = r->rubber[index];
    s.tracking = 1;
    // The block window itself takes the capture, so BlockMouse still gets the moves and the
    // release when the pointer leaves it.
    SetCapture(r->window);
    s.dc = TrackingDC(r->window);
    s.anchor = POINT{SnapPixels(inst, std::max(0, static_cast<int>(p.x) - kGutter)) + kGutter, p.y};
    s.rect = Normalise(inst, s.anchor, p);
    // No frame is on the screen yet; the null region tells TrackRubber and EndRubber that there is
    // nothing to erase.
    s.region = nullptr;
    SendMessageA(r->design, WM_DSN_SHOWXPOS, UnitsOf(r, s.rect.left - kGutter, false), 0);
    SendMessageA(r->design, WM_DSN_SHOWYPOS, 0, 0);
}

void TrackRubber(BlockWindowRecord* r, int index, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    RubberState& s = r->rubber[index];
    const RECT rc = Normalise(inst, s.anchor, p);
    if (s.region) {
        // Inverting the same region again brings back the pixels below the old frame, so it has to
        // happen before the region is deleted.
        InvertRgn(s.dc, s.region);
        DeleteObject(s.region);
    }
    s.region = FrameRegion(rc, 1);
    InvertRgn(s.dc, s.region);
    // Compared with the rectangle of the previous move, which is replaced at the end. The ribbon
    // and ruler are thus left alone while only the height changes.
    const bool leftChanged = rc.left != s.rect.left;
    const bool widthChanged = rc.right - rc.left != s.rect.right - s.rect.left;
    if (leftChanged) SendMessageA(r->design, WM_DSN_SHOWXPOS, UnitsOf(r, rc.left - kGutter, false), 0);
    if (widthChanged) SendMessageA(r->design, WM_DSN_SHOWYPOS, UnitsOf(r, rc.right - rc.left, false), 0);
    if (leftChanged || widthChanged) ShowSpan(r, rc.left, rc.right);
    s.rect = rc;
}

// Process-wide, as the graph's creation record lives while the engine reads it.
GreGraphInfo g_graphSpec;

void EndRubber(BlockWindowRecord* r, int index, POINT p) {
    DesignerInstance* inst = InstanceOfBlock(r);
    RubberState& s = r->rubber[index];
    // Cleared before ReleaseCapture, so that a cancel caused by the capture change finds no
    // rectangle still being tracked.
    s.tracking = 0;
    s.rect = Normalise(inst, s.anchor, p);
    if (s.region) {
        InvertRgn(s.dc, s.region);
        DeleteObject(s.region);
        s.region = nullptr;
    }
    ReleaseDC(r->window, s.dc);
    s.dc = nullptr;
    ReleaseCapture();
    const int width = s.rect.right - s.rect.left, height = s.rect.bottom - s.rect.top;
    // A rectangle is dropped as a mere click when both sides are under 2 pixels. One of 40 by 1
    // still creates an object.
    if (width < 2 && height < 2) return;
    // The gutter is part of the window and not of the report, so it is taken off the position;
    // width and height are differences and need no such step.
    const int32_t left = UnitsOf(r, std::max(0, static_cast<int>(s.rect.left) - kGutter), false);
    const int32_t top = UnitsOf(r, s.rect.top, true);
    const int32_t w = UnitsOf(r, width, false), h = UnitsOf(r, height, true);
    SendMessageA(r->design, WM_DSN_SETOPTION2, 1, 0);
    uint32_t created = 0;
    if (index == 2) {
        BuildGraphSpec(r->block, left, top, w, h, &g_graphSpec);
        created = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GRAPH_CREATE, 0, reinterpret_cast<LPARAM>(&g_graphSpec)));
        if (created) {
            GreGraphInfoOut info = {};
            SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, created, &info);
        }
    } else {
        GreItemCreateRecord spec;
        BuildItemSpec(index == 0 ? GRE_KIND_BOX : GRE_KIND_PICTURE, r->block, left, top, w, h, &spec);
        created = static_cast<uint32_t>(SendEngine(inst, index == 0 ? WM_GRE_BOX_CREATE : WM_GRE_PICTURE_CREATE, 0,
                                                   reinterpret_cast<LPARAM>(&spec)));
    }
    SendMessageA(r->design, WM_DSN_SETOPTION2, 0, 0);
    // The engine answers 0 when it creates nothing, and the selection then stays empty, as
    // BeginRubber left it.
    if (created) SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, created);
}

// ---------------------------------------------------------------------------------
// Presses in the free area by tool

uint32_t LineAt(const BlockWindowRecord* r, const DesignerInstance* inst, POINT p, uint16_t* code) {
    // The horizontal value loses the gutter but stays in window pixels, while the vertical one has
    // the zoom taken out: at a scale of 3 to 2, y 90 becomes 90 * 2 / 3 = 60. The result may be an
    // object other than a line, which PlaceField checks for itself.
    GrePoint point = {p.x - kGutter, p.y * inst->scaleDen / inst->scaleNum};
    GreObjectBlock ob = {};
    ob.object = r->block;
    ob.pointer = &point;
    SendEngine(inst, WM_GRE_HIT_TEST_BLOCK_ITEM, 0, reinterpret_cast<LPARAM>(&ob));
    if (code) *code = static_cast<uint16_t>(ob.out2);
    return ob.out1;
}

void PlaceField(BlockWindowRecord* r, DesignerInstance* inst, POINT p) {
    const uint32_t line = LineAt(r, inst, p, nullptr);
    // A field belongs to a line, so a press beside the lines creates nothing.
    if (!line || ObjectKind(inst, line) != GRE_KIND_LINE) return;
    const int32_t left = UnitsOf(r, SnapPixels(inst, std::max(0, static_cast<int>(p.x) - kGutter)), false);
    GreFieldCreateRecord spec;
    BuildFieldSpec(r->tool, line, left, &spec);
    EndItemEdit(r, true);
    char name[GRE_XTAB_TEXT_SIZE] = {};
    if (r->tool == DSN_TOOL_CROSSTAB) {
        const auto crosstab = static_cast<uint32_t>(
            SendMessageA(r->design, WM_DSN_CROSSTABWIZARD, reinterpret_cast<WPARAM>(r->design), 0));
        // The wizard comes before the field is created, so leaving it without a crosstab leaves
        // the report unchanged.
        if (!crosstab) return;
        SendItemMessage(inst, WM_GRE_CROSSTAB_GET_NAME, crosstab, name);
    }
    SendMessageA(r->design, WM_DSN_SETOPTION2, 1, 0);
    const auto field = static_cast<uint32_t>(SendEngine(inst, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&spec)));
    SendMessageA(r->design, WM_DSN_SETOPTION2, 0, 0);
    if (!field) return;
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, field);
    UpdateWindow(r->window);
    // The editor opens over the field's window, so any window still missing is made before the
    // edit begins.
    CreateMissingItemWindows(r);
    BeginItemEdit(r, field, true);
    if (name[0] && r->editor) {
        SetWindowTextA(r->editor, name);
        // Setting the text of an edit control clears its modified flag. The flag is set by hand so
        // that ending the edit at once takes the crosstab's name for a changed text.
        SendMessageA(r->editor, EM_SETMODIFY, TRUE, 0);
        EndItemEdit(r, true);
    }
}

void InsertLineAt(BlockWindowRecord* r, DesignerInstance* inst, POINT p) {
    uint16_t code = 0;
    uint32_t object = LineAt(r, inst, p, &code);
    // With the high bit of the hit code set, the line before the one hit is selected instead, or
    // the block itself if there is none before it. The insert command then works from that
    // selection.
    if (object && (code & 0x8000)) {
        GreLineInfo li = {};
        SendItemMessage(inst, WM_GRE_LINE_GET_INFO, object, &li);
        object = li.previous ? li.previous : r->block;
    }
    if (!object) object = r->block;
    SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, object);
    SendMessageA(r->design, WM_DSN_SETOPTION2, 1, 0);
    SendMessageA(r->design, WM_DSN_COMMAND, DSNCMD_INSERTLINE, 0);
    SendMessageA(r->design, WM_DSN_SETOPTION2, 0, 0);
}

void BlockItemCommand(BlockWindowRecord* r, DesignerInstance* inst, WPARAM keys, POINT p) {
    SetFocus(r->design);
    switch (r->tool) {
    case DSN_TOOL_TEXT:
    case DSN_TOOL_FIELD:
    case DSN_TOOL_CROSSTAB: PlaceField(r, inst, p); break;
    case DSN_TOOL_LINE: InsertLineAt(r, inst, p); break;
    case DSN_TOOL_SELECTOR: SendMessageA(r->design, WM_DSN_SELECTOBJECT, keys, LineAt(r, inst, p, nullptr)); break;
    case DSN_TOOL_GRAPH:
        // Graphs are refused in a header block with a message; elsewhere they are drawn with a
        // rubber rectangle like boxes and pictures.
        if (r->kind == GRE_SLOT_HEADER) {
            MessageBoxString(inst, r->design, IDS_NO_HEADER_GRAPHS, IDS_DSN_CAPTION, MB_ICONINFORMATION);
            break;
        }
        [[fallthrough]];
    case DSN_TOOL_BOX:
    case DSN_TOOL_PICTURE: BeginRubber(r, RubberIndex(r->tool), p); break;
    default: break;
    }
}

// Tools up to 5 use the cursor of the same number and later ones skip five entries: tool 6 takes
// 11 and tool 8 takes 13, the last index SetHitCursor accepts.
int ToolCursor(uint16_t tool) { return tool <= 5 ? tool : tool + 5; }

bool ShowsPosition(uint16_t tool) { return tool != DSN_TOOL_LINE && tool != DSN_TOOL_SELECTOR; }

int TrackingRubber(const BlockWindowRecord* r) {
    for (int i = 0; i < 3; ++i)
        if (r->rubber[i].tracking) return i;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Geometry

int ItemHitTest(int x, int y, int w, int h, int zx, int zy, uint16_t kind) {
    auto zones = [](int v, int size, int zone, bool* low, bool* high) {
        *low = *high = false;
        // With a zone of 4, a side of 30 reacts at 0 to 4 and from 26 on. A side of 9 cannot hold
        // three zones and falls back to thirds, 0 to 3 and from 6 on, so a middle part for moving
        // remains. A side of 2 has just its high end, and a smaller one has no edge at all.
        if (3 * zone <= size) {
            *low = v <= zone;
            *high = v >= size - zone;
        } else if (size >= 3) {
            *low = v <= size / 3;
            *high = v >= size - size / 3;
        } else if (size == 2) {
            *high = v >= size - 1;
        }
    };
    bool left, right, top, bottom;
    zones(x, w, zx, &left, &right);
    zones(y, h, zy, &top, &bottom);
    const bool framed = kind == GRE_KIND_BOX || kind == GRE_KIND_PICTURE || kind == GRE_KIND_GRAPH;
    if (!framed) top = bottom = false;
    // A tall framed item sizes vertically from its top and bottom zones.
    if ((top || bottom) && h > w) left = right = false;
    if (left) return HIT_LEFT;
    if (right) return HIT_RIGHT;
    if (kind == GRE_KIND_FIELD) return HIT_MOVE;
    if (top) return HIT_TOP;
    if (bottom) return HIT_BOTTOM;
    return HIT_MOVE;
}

int32_t SnapToTenthInch(int32_t value) {
    // Values are thousandths of an inch, and those within 2 of a full tenth are pulled onto it:
    // 1998 and 2002 both become 2000, while 2003 stays. This takes up small rounding from the
    // pixel conversion.
    switch (value % 100) {
    case 98: return value + 2;
    case 99: return value + 1;
    case 1: return value - 1;
    case 2: return value - 2;
    default: return value;
    }
}

// Snapping never takes a size below its minimum (1 thousandth would snap to 0).
ItemSize ComputeItemSize(int edge, const ItemExtent& e, int32_t dx, int32_t dy, int32_t minWidth, int32_t minHeight,
                         int32_t blockWidth, int32_t blockHeight) {
    ItemSize s = {e.left, e.top, e.right - e.left, e.bottom - e.top};
    switch (edge) {
    case HIT_LEFT:
        // For an item from 1000 to 2000 moved by -498, the left edge comes to 502 and snaps to
        // 500, and the width becomes 1500. The outer min is needed because the snap may push the
        // edge up to 2 units past the minimum width.
        s.left = std::min(SnapToTenthInch(std::min(std::max(0, e.left + dx), e.right - minWidth)), e.right - minWidth);
        s.width = e.right - s.left;
        break;
    case HIT_RIGHT:
        // The width is held between the minimum and the room left in the block and then snapped.
        // The outer max restores the minimum: a least width of 101 would otherwise snap to 100.
        s.width = std::max(minWidth, SnapToTenthInch(std::max(minWidth, std::min(blockWidth - e.left, s.width + dx))));
        break;
    case HIT_TOP:
        s.top = std::min(SnapToTenthInch(std::min(std::max(0, e.top + dy), e.bottom - minHeight)), e.bottom - minHeight);
        s.height = e.bottom - s.top;
        break;
    case HIT_BOTTOM:
        s.height =
            std::max(minHeight, SnapToTenthInch(std::max(minHeight, std::min(blockHeight - e.top, s.height + dy))));
        break;
    default: break;
    }
    return s;
}

int32_t ComputeMovedLeft(int32_t left, int32_t dx, int32_t blockWidth, int32_t itemWidth) {
    // A left of 980 moved by 119 gives 1099 and snaps to 1100. If the item is wider than the block
    // the inner bound is negative, and the max brings the result to 0.
    return SnapToTenthInch(std::max(0, std::min(left + dx, blockWidth - itemWidth)));
}

bool GetItemExtent(const DesignerInstance* inst, uint32_t object, uint16_t kind, ItemExtent* out) {
    *out = {};
    switch (kind) {
    case GRE_KIND_FIELD: {
        GreFieldInfo fi = {};
        if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, object, &fi)) return false;
        // A field has no vertical place of its own, so its top and height come from its line. Left
        // and right are the laid-out values, as the stored ones may be automatic; that is what the
        // last two flags record.
        GreLineInfo li = {};
        SendItemMessage(inst, WM_GRE_LINE_GET_INFO, fi.line, &li);
        *out = {fi.laidLeft, li.top, fi.laidRight, li.top + li.height, fi.left == GRE_AUTOMATIC,
                fi.width == GRE_AUTOMATIC};
        return true;
    }
    case GRE_KIND_BOX:
    case GRE_KIND_PICTURE: {
        GreItemInfo ii = {};
        if (!SendItemMessage(inst, kind == GRE_KIND_BOX ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, object, &ii))
            return false;
        *out = {ii.left, ii.top, ii.left + ii.width, ii.top + ii.height, false, false};
        return true;
    }
    case GRE_KIND_GRAPH: {
        GreGraphInfoOut gi = {};
        if (!SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, object, &gi)) return false;
        *out = {gi.left, gi.top, gi.left + gi.width, gi.top + gi.height, false, false};
        return true;
    }
    default: return false;
    }
}

void BuildFieldSpec(uint16_t tool, uint32_t line, int32_t left, GreFieldCreateRecord* spec) {
    *spec = {};
    spec->line = line;
    spec->left = static_cast<uint32_t>(left);
    spec->width = GRE_AUTOMATIC;
    spec->adjust = GRE_ADJUST_DEFAULT;
    if (tool == DSN_TOOL_TEXT) {
        spec->flags = GRE_FIELD_CREATE_ONE_ROW;
        spec->dropDown = -1;
    } else if (tool == DSN_TOOL_CROSSTAB) {
        spec->flags = GRE_FIELD_CREATE_CROSSTAB;
    }
}

void BuildItemSpec(uint16_t kind, uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height,
                   GreItemCreateRecord* spec) {
    *spec = {};
    spec->block = block;
    spec->left = left;
    spec->top = top;
    spec->width = width;
    spec->height = height;
    spec->border = 1;
    spec->settingWord = 1;
    const uint32_t white = 0x00FFFFFF;
    memcpy(spec->settingBytes + 4, &white, sizeof white);
    // PlacePicture reads 12 as scaling by percent and 1 as stretching over the frame. The scale of
    // 100 below keeps the natural size wherever scaling applies.
    spec->scaleMode = kind == GRE_KIND_BOX ? 12 : 1;
    spec->scaleX = spec->scaleY = 100;
}

void BuildGraphSpec(uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height, GreGraphInfo* spec) {
    *spec = {};
    spec->block = block;
    spec->left = left;
    spec->top = top;
    spec->width = width;
    spec->height = height;
    spec->borderStyle = 1;
    spec->borderOption = 1;
    const uint32_t white = 0x00FFFFFF;
    // As in BuildItemSpec, white goes into the four bytes from offset 4; the bytes before it stay
    // 0 from the clearing.
    memcpy(spec->borderSetting + 4, &white, sizeof white);
}

// ---------------------------------------------------------------------------------

void ShowRulerMarker(const BlockWindowRecord* r, LPARAM value) {
    // The ruler may be missing or already destroyed, so callers can send the marker without a
    // check of their own.
    if (r->ruler && IsWindow(r->ruler)) SendMessageA(r->ruler, WM_USER + 2, 0, value);
}

// Works on this block's part of a moving set. For outlines the record holds the old and the new
// delta as two pairs; for limits it holds running values that are narrowed in place, so one record
// can pass through several blocks.
void MovingSetCallback(BlockWindowRecord* r, WPARAM code, int32_t* record) {
    if (!record) return;
    RECT client;
    GetClientRect(r->window, &client);
    // The outlines at the old delta are erased, then those at the new one drawn, each
    // set in one fill; the same set erases what it drew.
    HRGN erased = CreateRectRgn(0, 0, 0, 0), drawn = CreateRectRgn(0, 0, 0, 0);
    for (HWND child : MovableWindows(r)) {
        if (!IsWindowVisible(child) || !InMovingSet(child)) continue;
        const RECT rc = ChildRect(child, r->window);
        if (code == MOVING_SET_OUTLINE) {
            if (record[0] != NO_DELTA) AddItemOutline(erased, rc, record[0], record[1]);
            if (record[2] != NO_DELTA) AddItemOutline(drawn, rc, record[2], record[3]);
        } else if (code == MOVING_SET_LIMITS) {
            // The horizontal limits are measured from the gutter. Two items spanning 24 to 84 and
            // 104 to 184 give a left of 20 and a right of 180, the values ClampMove uses against
            // the column width.
            record[0] = std::min(record[0], static_cast<int32_t>(rc.left - kGutter));
            record[1] = std::min(record[1], static_cast<int32_t>(rc.top));
            record[2] = std::max(record[2], static_cast<int32_t>(rc.right - kGutter));
            record[3] = std::min(record[3], static_cast<int32_t>(client.bottom - rc.bottom));
        }
    }
    // For a limits request both regions are still empty, and InvertOutlines returns without
    // drawing.
    InvertOutlines(r->window, erased);
    InvertOutlines(r->window, drawn);
    DeleteObject(erased);
    DeleteObject(drawn);
}

LRESULT ItemMouse(HWND item, uint32_t object, uint16_t kind, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND block = GetParent(item);
    BlockWindowRecord* r = BlockRecordOf(block);
    DesignerInstance* inst = InstanceOfBlock(r);
    if (!inst) return 0;
    // The words are read as signed, because with the mouse captured the pointer can be left of or
    // above the window: 0xFFF6 means -10.
    const POINT local = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    POINT p = local;
    MapWindowPoints(item, block, &p, 1);
    // A running gesture takes the message before anything else. Moves track it, a release ends it,
    // and other messages are swallowed, so a second press cannot start another one.
    if (r->moving) {
        if (message == WM_MOUSEMOVE) TrackItemMove(r, p);
        else if (message == WM_LBUTTONUP) EndItemMove(r, p);
        return 0;
    }
    if (r->sizing) {
        if (message == WM_MOUSEMOVE) TrackItemSize(r, p);
        else if (message == WM_LBUTTONUP) EndItemSize(r, p);
        return 0;
    }
    const bool ctrl = (wParam & MK_CONTROL) != 0;
    switch (message) {
    case WM_LBUTTONDOWN: {
        if (!CloseEditor(r)) return 0;
        SetFocus(r->design);
        // Closing the editor may lead to the item's window being destroyed, so it is checked
        // before it is used.
        if (!IsWindow(item)) return 0;
        if (ctrl && kind == GRE_KIND_FIELD) {
            GreFieldInfo fi = {};
            SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, object, &fi);
            // A Ctrl press on a field selects its line. The Ctrl bit is taken out of the keys, as
            // it has already done its work here.
            SendMessageA(r->design, WM_DSN_SELECTOBJECT, wParam & ~MK_CONTROL, fi.line);
            return 0;
        }
        const int code = HitItem(r, item, kind, local);
        // The middle of an item moves it and an edge sizes it. A field can be sized by its left
        // and right edges only.
        if (code == HIT_MOVE) BeginItemMove(r, item, object, kind, wParam, p);
        else if (code == HIT_LEFT || code == HIT_RIGHT || kind != GRE_KIND_FIELD) BeginItemSize(r, item, object, kind, p);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        if (!CloseEditor(r)) return 0;
        if (ctrl) {
            GreFieldInfo fi = {};
            SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, object, &fi);
            SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, fi.line);
            if (SendMessageA(r->design, WM_DSN_FORMATLINE, 0, 0)) InvalidateRect(block, nullptr, TRUE);
            return 0;
        }
        if (HitItem(r, item, kind, local) != HIT_MOVE || kind != GRE_KIND_FIELD) return 0;
        const auto flags = static_cast<uint32_t>(SendMessageA(item, ITM_GETFLAGS, 0, 0));
        if (flags & ITEM_TEXT) {
            SendMessageA(r->design, WM_DSN_FORMATTEXT, 0, 0);
        } else if (flags & ITEM_CROSSTAB) {
            char name[65] = {};
            GetWindowTextA(item, name, sizeof name);
            // The window text of a crosstab field serves as the crosstab's name. If the engine
            // finds none by that name, the wizard is not opened.
            if (const LRESULT crosstab = SendEngine(inst, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>(name)))
                SendMessageA(r->design, WM_DSN_CROSSTABWIZARD, reinterpret_cast<WPARAM>(r->design), crosstab);
        } else {
            SendMessageA(r->design, WM_DSN_FORMATFIELDS, 0, 0);
        }
        return 0;
    }
    case WM_RBUTTONDOWN: {
        if (!CloseEditor(r)) return 0;
        const auto flags = static_cast<uint32_t>(SendMessageA(item, ITM_GETFLAGS, 0, 0));
        if (ctrl) {
            SendMessageA(r->design, WM_DSN_SELECTTOOL, (flags & ITEM_TEXT) ? DSN_TOOL_TEXT : DSN_TOOL_FIELD, 0);
        } else if (wParam & MK_SHIFT) {
            SendMessageA(r->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), static_cast<LPARAM>(wParam));
        } else if (kind == GRE_KIND_FIELD) {
            // The selection is emptied first, so the field about to be edited is the only one
            // selected.
            SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, 0);
            SendMessageA(r->design, WM_DSN_SELECTOBJECT, 0, object);
            BeginItemEdit(r, object);
            IgnorePressRelease(r);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        HitItem(r, item, kind, local);
        HideMarker(r);
        return 0;
    default: return 0;
    }
}

LRESULT BlockMouse(BlockWindowRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
    DesignerInstance* inst = InstanceOfBlock(r);
    if (!inst) return 0;
    const POINT p = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    const int rubber = TrackingRubber(r);
    // A rectangle being drawn takes all mouse messages of the block until its release.
    if (rubber >= 0) {
        if (message == WM_MOUSEMOVE) TrackRubber(r, rubber, p);
        else if (message == WM_LBUTTONUP) EndRubber(r, rubber, p);
        return 0;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!CloseEditor(r)) return 0;
        // The column covers x from 4 to columnWidth + 3, for a width of 300 that is 4 to 303. A
        // press outside it clears the selection and does not reach the current tool.
        if (p.x < kGutter || p.x > r->columnWidth + 3) {
            SendMessageA(r->design, WM_DSN_SELECTOBJECT, wParam, 0);
            return 0;
        }
        BlockItemCommand(r, inst, wParam, p);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (r->tool == DSN_TOOL_SELECTOR && SendMessageA(r->design, WM_DSN_FORMATLINE, 0, 0))
            InvalidateRect(r->window, nullptr, TRUE);
        return 0;
    case WM_RBUTTONDOWN:
        if (wParam & MK_CONTROL) SendMessageA(r->design, WM_DSN_SELECTTOOL, DSN_TOOL_LINE, 0);
        else SendMessageA(r->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), static_cast<LPARAM>(wParam));
        // The tool is read after the request above, so the marker follows the tool that was just
        // chosen.
        if (!ShowsPosition(r->tool)) HideMarker(r);
        return 0;
    case WM_MOUSEMOVE: {
        const bool outside = p.x < kGutter || p.x > r->columnWidth + 3;
        SetHitCursor(outside ? 4 : ToolCursor(r->tool));
        // The high word 0xFFFF marks the second position as unused, so the ruler shows the pointer
        // and not a span.
        if (ShowsPosition(r->tool)) ShowRulerMarker(r, MAKELPARAM(static_cast<WORD>(RulerX(r, p.x)), 0xFFFF));
        else HideMarker(r);
        return 0;
    }
    default: return 0;
    }
}

namespace {

// One field window into the table of field windows by field.
}  // namespace

LRESULT MoveSelection(DesignerInstance* inst, LPARAM packed) {
    // The number of slots follows from the size of the memory block. Slots holding 0 are empty and
    // are passed over.
    const uint32_t slots = inst->selection ? ToolsMemSize(inst->selection) / sizeof(uint32_t) : 0;
    std::vector<uint32_t> objects;
    auto add = [&](uint32_t o) {
        // Several selected fields may belong to one chain, and each of them brings in all its
        // members. Without this test an object would be listed, and so moved, more than once.
        if (std::find(objects.begin(), objects.end(), o) == objects.end()) objects.push_back(o);
    };
    for (uint32_t i = 0; i < slots; ++i) {
        const uint32_t object = inst->selection[i];
        if (!object) continue;
        const uint16_t kind = ObjectKind(inst, object);
        if (kind == GRE_KIND_FIELD) {
            GreFieldChainRequest request = {};
            request.field = object;
            SendEngine(inst, WM_GRE_FIELD_GET_CHAIN, 0, reinterpret_cast<LPARAM>(&request));
            if (auto* chain = static_cast<uint32_t*>(request.chain)) {
                // The chain is a list ended by 0 and is freed here after copying. A field without
                // a chain is added alone.
                for (uint32_t* f = chain; *f; ++f) add(*f);
                ToolsMemFree(chain);
            } else {
                add(object);
            }
        } else if (kind == GRE_KIND_BOX || kind == GRE_KIND_PICTURE || kind == GRE_KIND_GRAPH) {
            add(object);
        }
    }
    if (objects.empty()) return 0;
    const auto bytes = static_cast<LPARAM>((objects.size() + 1) * sizeof(uint32_t));
    auto* list = reinterpret_cast<uint32_t*>(SendEngine(inst, WM_GRE_MEM_ALLOC, 0, bytes));
    if (!list) return 0;
    std::copy(objects.begin(), objects.end(), list);
    // The engine gets no count, so the list is ended by 0, for which one element more was
    // allocated.
    list[objects.size()] = 0;
    GreObjectBlock ob = {};
    ob.pointer = list;
    ob.fourth = static_cast<uint32_t>(packed);
    // Notices are held from here until the batch is switched off below, so the move is finished
    // before the windows follow it.
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    const LRESULT result = SendEngine(inst, WM_GRE_MOVE_OBJECTS, 0, reinterpret_cast<LPARAM>(&ob));
    // The moved windows are placed together once every notice is in, and painted once.
    // Each notice finds its window in one table of every block's field windows (a
    // field's notice may name the block it moved to).
    std::unordered_map<uint32_t, HWND> windows;
    for (const auto& row : inst->blocks)
        for (const DsnBlockEntry& e : row)
            if (const BlockWindowRecord* b = BlockRecordOf(e.block); b && b->fieldWindows)
                windows.insert(b->fieldWindows->begin(), b->fieldWindows->end());
    std::unordered_map<HWND, RECT> damage;
    // The pointers lead to local variables, so they are set only around the request that delivers
    // the notices and cleared straight after it. Code that handles a notice can tell by them
    // whether a batch is running.
    inst->pendingWindows = &windows;
    inst->pendingDamage = &damage;
    inst->pendingPlaces = BeginDeferWindowPos(static_cast<int>(objects.size()));
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    inst->pendingWindows = nullptr;
    inst->pendingDamage = nullptr;
    // The handle is read back from the instance because each deferred placement can return a new
    // one, or null if it failed, in which case there is nothing left to carry out.
    if (HDWP places = inst->pendingPlaces) {
        inst->pendingPlaces = nullptr;
        EndDeferWindowPos(places);
    }
    for (const auto& [block, area] : damage)
        if (IsWindow(block)) RedrawWindow(block, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return result;
}

// The capture went elsewhere (a window of another's took it) while a gesture ran: the
// gesture ends as if it had never begun: its outlines erased, nothing applied, the
// selection as before the press.
void EndTrackingOnCaptureLoss(BlockWindowRecord* r) {
    DesignerInstance* inst = InstanceOfBlock(r);
    if (!inst) return;
    if (r->moving) {
        r->moving = 0;
        int32_t outline[4] = {r->delta.x, r->delta.y, NO_DELTA, NO_DELTA};
        RelayMovingSet(inst, MOVING_SET_OUTLINE, outline);
        HideMarker(r);
        // Both values are 0, while the normal end of a move sends 1 in wParam. ReleaseCapture is
        // not called here, because the capture already belongs to another window.
        SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, 0);
    }
    if (r->sizing) {
        r->sizing = 0;
        if (r->trackDC) {
            // The outline is erased before its device context is released and its region deleted.
            // Clearing both fields keeps a later call from using or freeing them again.
            if (r->outline) PatternFillRegion(r->trackDC, r->outline);
            ReleaseDC(r->window, r->trackDC);
        }
        r->trackDC = nullptr;
        if (r->outline) DeleteObject(r->outline);
        r->outline = nullptr;
        HideMarker(r);
        SendMessageA(r->design, WM_DSN_SETPLACEMENT, 0, 0);
    }
    for (RubberState& rubber : r->rubber) {
        if (!rubber.tracking) continue;
        rubber.tracking = 0;
        // There is no region if the pointer had not moved since the press, and then there is no
        // frame to erase.
        if (rubber.region) {
            InvertRgn(rubber.dc, rubber.region);
            DeleteObject(rubber.region);
            rubber.region = nullptr;
        }
        if (rubber.dc) ReleaseDC(r->window, rubber.dc);
        rubber.dc = nullptr;
        HideMarker(r);
    }
}
