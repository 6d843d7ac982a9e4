// The field item window: one per field of a block, a child of its block window with the
// field's handle as its id. It shows the field's text in the field's font and colours,
// hatched while its formula is more than a plain value, inverted while selected.
#include <cstring>
#include <vector>

#include "itemwnd.h"
#include "wendrix.h"

namespace {

// Keeps one record per field window, holding a pixel copy of the field's rectangle, borders,
// baseline and font, while the engine behind the design window stays the source of the content.
// Creation and refresh ask the engine for the field and its line, compute a rectangle and store
// the result in the record. Painting takes text from the window caption and colours from the
// engine. The block's field table maps handles to windows: creation adds an entry and WM_DESTROY
// removes it. A field placed after another reads its neighbour's stored rectangle, so the
// neighbour has to be placed first.
constexpr int kGutter = 4;  // the block's left margin before the column

ItemWindowRecord* ItemRecordOf(HWND item) { return reinterpret_cast<ItemWindowRecord*>(GetWindowLongPtrA(item, 0)); }

// Code 1 gives 1 pixel, code 2 gives 3, and other codes give 0, so the result can be added or
// subtracted without a check.
int BorderWidth(uint32_t code) { return code == 1 ? 1 : code == 2 ? 3 : 0; }

// Reads the field and its line; the text buffer (when given) receives its display text.
bool ReadField(const DesignerInstance* inst, uint32_t field, GreFieldInfo* fi, GreLineInfo* li, char* text,
               uint32_t size) {
    *fi = {};
    fi->textBuffer = text;
    fi->textSize = text ? size : 0;
    // On failure here li is left untouched, so callers must not read it after a false result.
    if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, fi)) return false;
    *li = {};
    // The line can only be asked for now, because its handle comes from the field information just
    // read.
    return SendItemMessage(inst, WM_GRE_LINE_GET_INFO, fi->line, li) != 0;
}

// The baseline moves up one pixel when neither the field nor its line has a top border: 12 pixels
// becomes 11, but stays 12 if either has one.
int32_t Baseline(const DesignerInstance* inst, const GreFieldInfo& fi, const GreLineInfo& li) {
    return ToPixels(inst, li.baseline, true) - (fi.borders[1] == 0 && li.borders[1] == 0 ? 1 : 0);
}

// Two different values of left both mean that the field starts where its predecessor ends.
bool Follows(const GreFieldInfo& fi) { return fi.left == GRE_AUTOMATIC || fi.left == GRE_AUTOMATIC_2; }

// The item's rectangle {left, top, width, height} in block pixels.
void PlaceItemWindow(const BlockWindowRecord* r, const DesignerInstance* inst, uint32_t field, const GreFieldInfo& fi,
                     const GreLineInfo& li, int32_t* rect) {
    // This laid-out position also serves as the fallback when a following field has no
    // predecessor, or the predecessor has no window yet.
    int32_t left = ToPixels(inst, fi.laidLeft, false) + kGutter;
    if (Follows(fi)) {
        const auto previous = static_cast<uint32_t>(SendEngine(inst, WM_GRE_FIELD_GET_PREVIOUS, 0, field));
        if (HWND prior = previous ? FindItemWindow(r->window, previous) : nullptr) {
            // The predecessor's stored right edge is used, not its laid-out one, because its width
            // may have been clamped or taken from the crosstab bitmap. With left 50 and width 30
            // this field starts at 80.
            if (const ItemWindowRecord* p = ItemRecordOf(prior)) left = p->rect[0] + p->rect[2];
        }
    }
    const auto linePixels = static_cast<int32_t>(SendEngine(inst, WM_GRE_LINE_GET_INDEX, 0, fi.line));
    // Multiplying before dividing keeps the fraction until the end: 101 at a scale of 3/2 gives
    // 151, plus 1 is 152.
    int32_t top = linePixels * inst->scaleNum / inst->scaleDen + 1;
    // A field without a top border on a line that has a predecessor starts one pixel lower. The
    // height below gives up the same pixel, so the bottom edge does not shift.
    const bool extra = fi.borders[1] == 0 && li.previous != 0;
    if (extra) ++top;
    top += BorderWidth(fi.borders[1]);
    int32_t width = ToPixels(inst, fi.laidRight - fi.laidLeft, false);
    if ((fi.flags & GRE_FIELD_CREATE_CROSSTAB) && fi.width == GRE_AUTOMATIC && g_designer.crosstabBitmap) {
        BITMAP bm = {};
        GetObjectA(g_designer.crosstabBitmap, sizeof bm, &bm);
        // An automatic-width crosstab field is sized from its mark, with half a mark's width added
        // twice: a 16-pixel bitmap gives 32, a 15-pixel one gives 29 because the halves round
        // down.
        width = bm.bmWidth + 2 * (bm.bmWidth / 2);
    }
    // Only the low byte of the bottom border holds the width code. Without the mask a value such
    // as 0x102 would match neither code and count as no border.
    const uint32_t bottomCode = fi.borders[3] & 0xFF;
    // A 20-pixel line with no top border, bottom code 1 and the extra pixel leaves 20 - 0 - 1 - 1
    // = 18.
    int32_t height = ToPixels(inst, li.height, true) - BorderWidth(fi.borders[1]) - BorderWidth(bottomCode) -
                     (extra ? 1 : 0);
    if (height < 1) height = 1;
    RECT client;
    GetClientRect(r->window, &client);
    // The item ends at least 5 pixels before the block's right edge: in a 400-pixel client, left
    // 380 and width 40 become width 15. If left is already beyond that limit the result is
    // negative, which is why the minimum of 2 is applied afterwards.
    if (left + width > client.right - 5) width = client.right - 5 - left;
    if (width < 2) width = 2;
    rect[0] = left;
    rect[1] = top;
    rect[2] = width;
    rect[3] = height;
}

bool FormulaIsPlain(const DesignerInstance* inst, uint32_t formula) {
    // A field without a formula counts as plain, and the expression library is not asked about a
    // zero handle.
    if (!formula) return true;
    return GEEIsExpressionSimple(ExpressionContext(inst), ExpressionOf(formula)) != 0;
}

// The engine hands out the font and gets it back through WM_GRE_RELEASE_FONT; the record holds it
// in between. The new font is obtained before the old one goes back, so a failed request leaves
// the window with the font it had.
void SetFont(HWND item, ItemWindowRecord* rec, const DesignerInstance* inst, const GreFieldInfo& fi) {
    auto font = reinterpret_cast<HFONT>(SendEngine(inst, WM_GRE_CHECK_FONT, 0, reinterpret_cast<LPARAM>(&fi.font)));
    if (!font) return;
    if (rec->font) SendEngine(inst, WM_GRE_RELEASE_FONT, reinterpret_cast<WPARAM>(rec->font));
    rec->font = font;
    (void)item;
}

// The result goes into the two low bits of the window style, where painting reads it back: 0 left,
// 1 centred, 2 right.
LONG AlignmentStyle(uint16_t adjust) { return adjust == GRE_ADJUST_CENTER ? 1 : adjust == GRE_ADJUST_RIGHT ? 2 : 0; }

// The borders are filled strips inside the window's edges. A side of width 0 makes an empty strip,
// which is skipped, and the strips may overlap at the corners because they share one colour.
void DrawBorders(HDC dc, const RECT& rc, const ItemWindowRecord* rec, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const int l = BorderWidth(rec->borders[0]), t = BorderWidth(rec->borders[1]), rr = BorderWidth(rec->borders[2]),
              b = BorderWidth(rec->borders[3] & 0xFF);
    const RECT edges[4] = {{rc.left, rc.top, rc.left + l, rc.bottom},
                           {rc.left, rc.top, rc.right, rc.top + t},
                           {rc.right - rr, rc.top, rc.right, rc.bottom},
                           {rc.left, rc.bottom - b, rc.right, rc.bottom}};
    for (const RECT& e : edges)
        if (e.right > e.left && e.bottom > e.top) FillRect(dc, &e, brush);
    DeleteObject(brush);
}

// Draws from back to front: fill, borders, text, crosstab mark, then the inversion for a selected
// item. BeginPaint has the background erased first when that is pending, and the hatching drawn
// there stays visible around the inset fill.
void PaintItemWindow(HWND item) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(item, &ps);
    ItemWindowRecord* rec = ItemRecordOf(item);
    BlockWindowRecord* block = BlockRecordOf(GetParent(item));
    const DesignerInstance* inst = block ? InstanceOf(block->design) : nullptr;
    if (!rec || !inst) {
        // BeginPaint has to be matched even when nothing is drawn, since that pair is what
        // validates the window and stops further WM_PAINT messages.
        EndPaint(item, &ps);
        return;
    }
    RECT client;
    GetClientRect(item, &client);
    const bool text = (rec->flags & ITEM_TEXT) != 0;
    char caption[1001] = {};
    GetWindowTextA(item, caption, sizeof caption);
    // The frame also appears on a background text with an empty caption, even when its formula is
    // plain, so that the item can still be seen.
    const bool framed = !(rec->flags & ITEM_PLAIN) || (text && !caption[0]);
    RECT inside = client;
    // The fill stops 2 pixels short of each edge, which leaves a 2-pixel band of the erased,
    // hatched background as the frame.
    if (framed) InflateRect(&inside, -2, -2);
    COLORREF fill = static_cast<COLORREF>(SendEngine(inst, WM_GRE_GET_COLOR1, 0, rec->field));
    // A transparent field takes its line's colour. If that is transparent too, or the colour is 0,
    // a stock brush is used below.
    if (fill & GRE_TRANSPARENT) fill = static_cast<COLORREF>(SendEngine(inst, WM_GRE_GET_COLOR1, 0, rec->line));
    HBRUSH own = nullptr;
    HBRUSH brush = nullptr;
    if (fill & GRE_TRANSPARENT || fill == 0) {
        brush = static_cast<HBRUSH>(GetStockObject(text ? LTGRAY_BRUSH : WHITE_BRUSH));
    } else {
        // The high byte carries flags such as transparency and is masked off to leave a plain RGB
        // value.
        own = CreateSolidBrush(fill & 0xFFFFFF);
        brush = own;
    }
    FillRect(dc, &inside, brush);
    // Only a brush made here is deleted; the stock brushes belong to the system.
    if (own) DeleteObject(own);
    const auto border = static_cast<COLORREF>(SendEngine(inst, WM_GRE_GET_COLOR2, 0, rec->field));
    DrawBorders(dc, client, rec, border & 0xFFFFFF);
    const int leftPad = BorderWidth(rec->borders[0]), rightPad = BorderWidth(rec->borders[2]);
    int markWidth = 0, markHeight = 0;
    if ((rec->flags & ITEM_CROSSTAB) && g_designer.crosstabBitmap) {
        BITMAP bm = {};
        GetObjectA(g_designer.crosstabBitmap, sizeof bm, &bm);
        markWidth = bm.bmWidth;
        markHeight = bm.bmHeight;
    }
    if (caption[0]) {
        HGDIOBJ oldFont = rec->font ? SelectObject(dc, rec->font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, static_cast<COLORREF>(SendEngine(inst, WM_GRE_GET_TEXT_COLOR, 0, rec->field)) & 0xFFFFFF);
        const auto length = static_cast<uint32_t>(strlen(caption));
        std::vector<int32_t> advances(length + 1);
        GreCharPositionsRequest request = {caption, length, advances.data(), length + 1};
        // The engine's character advances count only if it answers with the full caption length.
        // Otherwise the text is measured by GDI and drawn with the font's own spacing, so that the
        // measured and the drawn width agree.
        const bool positioned = SendEngine(inst, WM_GRE_GET_TEXT_CHAR_POSITIONS, rec->field,
                                           reinterpret_cast<LPARAM>(&request)) == static_cast<LRESULT>(length);
        int total = 0;
        if (positioned) {
            for (uint32_t i = 0; i < length; ++i) total += advances[i];
        } else {
            SIZE size = {};
            GetTextExtentPoint32A(dc, caption, static_cast<int>(length), &size);
            total = size.cx;
        }
        const LONG style = GetWindowLongA(item, GWL_STYLE);
        // Left-aligned text starts one and a half mark widths in: with a border of 1 and a
        // 16-pixel mark, x is 1 + 24 = 25. The other alignments overwrite this value.
        int x = leftPad + (markWidth ? markWidth + markWidth / 2 : 0);
        // For a client width of 100, borders of 3 left and 1 right and text 40 wide, right
        // alignment gives 100 - 1 - 40 = 59 and centring gives (100 + 3 - 1 - 40) / 2 = 31.
        if (style & 2) x = client.right - rightPad - total;
        else if (style & 1) x = (client.right + leftPad - rightPad - total) / 2;
        // With this alignment the y passed to ExtTextOutA is the baseline, which is what the
        // record stores, and not the top of the text.
        SetTextAlign(dc, TA_BASELINE);
        ExtTextOutA(dc, x, rec->baseline, ETO_CLIPPED, &client, caption, length,
                    positioned ? reinterpret_cast<const INT*>(advances.data()) : nullptr);
        // The item's font must not stay selected in the DC, as it may be released once painting is
        // over.
        if (oldFont) SelectObject(dc, oldFont);
    }
    if (markWidth) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, g_designer.crosstabBitmap);
        int y = (client.bottom - markHeight) / 2;
        // A mark taller than the window would get a negative top; it starts at 1 instead and loses
        // its lower part.
        if (y < 1) y = 1;
        BitBlt(dc, markWidth / 4, y, markWidth, markHeight, memory, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one DC at a time, so the shared one is taken out
        // before the memory DC goes.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    // Inverting comes last so that it covers text and mark as well. It leaves out the frame, which
    // the erase step has already drawn in its selected colours.
    if (rec->flags & ITEM_SELECTED) InvertRect(dc, &inside);
    EndPaint(item, &ps);
}

// Lays down the background that painting partly covers: grey for background text, black or the
// window brush for other fields, with hatching on top where a frame is due. The selected state is
// handled here too, because the frame is not inverted later.
void EraseItemWindow(HWND item, HDC dc) {
    const ItemWindowRecord* rec = ItemRecordOf(item);
    if (!rec) return;
    RECT client;
    GetClientRect(item, &client);
    const bool selected = (rec->flags & ITEM_SELECTED) != 0;
    if (rec->flags & ITEM_TEXT) {
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(selected ? GRAY_BRUSH : LTGRAY_BRUSH)));
        if (GetWindowTextLengthA(item) == 0) {
            // The DC colours are set before the fill because a hatched brush takes its background
            // from them.
            SetBkColor(dc, selected ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOW));
            FillRect(dc, &client, g_designer.hatchBrush);
        }
        return;
    }
    FillRect(dc, &client, selected ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)) : g_designer.windowBrush);
    if (!(rec->flags & ITEM_PLAIN)) {
        SetBkColor(dc, selected ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, selected ? GetSysColor(COLOR_WINDOW) : RGB(0, 0, 0));
        FillRect(dc, &client, g_designer.hatchBrush);
    }
}

// Reads the field again and applies the changes the bits name.
HDWP RefreshItemWindow(HWND item, uint32_t bits, HDWP defer) {
    ItemWindowRecord* rec = ItemRecordOf(item);
    BlockWindowRecord* block = BlockRecordOf(GetParent(item));
    const DesignerInstance* inst = block ? InstanceOf(block->design) : nullptr;
    if (!rec || !inst) return defer;
    // Text is read for a formula change as well, since the display text depends on the formula.
    // For other changes the buffer stays empty and the engine is asked for no text.
    const bool readText = (bits & (ITEM_CHANGE_TEXT | ITEM_CHANGE_FORMULA)) != 0;
    std::vector<char> text(readText ? 1001 : 0);
    GreFieldInfo fi;
    GreLineInfo li;
    // If the field or its line cannot be read, the record and the window keep their previous
    // state.
    if (!ReadField(inst, rec->field, &fi, &li, readText ? text.data() : nullptr, 1001)) return defer;
    // The line, the crosstab flag and the baseline are renewed whatever the bits say, as the field
    // may have changed line or its line's metrics may differ.
    rec->line = fi.line;
    if (fi.flags & GRE_FIELD_CREATE_CROSSTAB) rec->flags |= ITEM_CROSSTAB;
    else rec->flags &= ~ITEM_CROSSTAB;
    rec->baseline = Baseline(inst, fi, li);
    if (bits & ITEM_CHANGE_BORDERS) {
        GreBorders b = {};
        SendItemMessage(inst, WM_GRE_GET_BORDERS, rec->field, &b);
        rec->borders[0] = b.left;
        rec->borders[1] = b.top;
        rec->borders[2] = b.right;
        rec->borders[3] = b.bottom;
    }
    // Starts as a call that changes nothing. The no-move and no-size flags are lifted below only
    // where the new rectangle differs from the stored one.
    UINT swp = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    // Taken before the record's rectangle is overwritten, because the area the window leaves has
    // to be repainted too.
    const RECT before = {rec->rect[0], rec->rect[1], rec->rect[0] + rec->rect[2], rec->rect[1] + rec->rect[3]};
    if (bits & (ITEM_CHANGE_POSITION | ITEM_CHANGE_SIZE)) {
        int32_t place[4];
        PlaceItemWindow(block, inst, rec->field, fi, li, place);
        if (place[0] != rec->rect[0] || place[1] != rec->rect[1]) swp &= ~SWP_NOMOVE;
        if (place[2] != rec->rect[2] || place[3] != rec->rect[3]) swp &= ~SWP_NOSIZE;
        // The stored rectangle is updated even inside a batch, before the window itself moves, so
        // a following field refreshed later in the batch already sees the new right edge.
        memcpy(rec->rect, place, sizeof place);
    }
    if (bits & ITEM_CHANGE_ADJUST) {
        // The two alignment bits are cleared first; otherwise going from centred (1) to right (2)
        // would leave 3.
        const LONG style = GetWindowLongA(item, GWL_STYLE) & ~3;
        SetWindowLongA(item, GWL_STYLE, style | AlignmentStyle(fi.adjust));
    }
    if (bits & ITEM_CHANGE_FONT) SetFont(item, rec, inst, fi);
    if (readText) SetWindowTextA(item, text.data());
    if (bits & ITEM_CHANGE_FORMULA) {
        if (FormulaIsPlain(inst, fi.formula)) rec->flags |= ITEM_PLAIN;
        else rec->flags &= ~ITEM_PLAIN;
    }
    // A window that was only moved or sized keeps its picture: the move repaints what
    // it uncovers, and a new size repaints the window (WM_SIZE).
    if (bits & ~(ITEM_CHANGE_POSITION | ITEM_CHANGE_SIZE)) InvalidateRect(item, nullptr, TRUE);
    if ((swp & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) {
        // Placed with others: the placer repaints what they leave and cover, at once
        // (the window manager would work out each window's exposure against all).
        if (defer) {
            defer = DeferWindowPos(defer, item, nullptr, rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3],
                                   swp | SWP_NOREDRAW);
            if (inst->pendingDamage) {
                const RECT after = {rec->rect[0], rec->rect[1], rec->rect[0] + rec->rect[2], rec->rect[1] + rec->rect[3]};
                // A first lookup creates an empty rectangle for the block, and UnionRect ignores
                // empty ones, so the damage begins as the old and new places together and grows
                // with each further item.
                RECT& damage = (*inst->pendingDamage)[GetParent(item)];
                UnionRect(&damage, &damage, &before);
                UnionRect(&damage, &damage, &after);
            }
        } else {
            SetWindowPos(item, nullptr, rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3], swp);
        }
    }
    // Inside a batch the window has not moved yet, so painting is left until the batch is carried
    // out.
    if (!defer) UpdateWindow(item);
    return defer;
}

// A field's moving-set mark follows its chain: it is on while any field of the chain
// is selected.
void SetFlag(HWND item, uint32_t flag, bool on) {
    // A null window is accepted, so callers can pass on the result of a failed lookup.
    ItemWindowRecord* rec = item ? ItemRecordOf(item) : nullptr;
    if (!rec) return;
    if (on) rec->flags |= flag;
    else rec->flags &= ~flag;
}

// Goes from field to line to block, then to the block's window in the designer's table. The result
// is null when the engine does not know the field or the block has no window.
HWND FieldWindow(const DesignerInstance* inst, uint32_t field) {
    GreFieldInfo fi = {};
    GreLineInfo li = {};
    if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi) ||
        !SendItemMessage(inst, WM_GRE_LINE_GET_INFO, fi.line, &li))
        return nullptr;
    int row = 0, slot = 0;
    if (!FindBlockEntry(inst, li.block, &row, &slot) || !inst->blocks[row][slot].block) return nullptr;
    return FindItemWindow(inst->blocks[row][slot].block, field);
}

}  // namespace

LRESULT CALLBACK ItemWndProc(HWND item, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is null for messages sent while CreateWindowExA runs, because the record is attached
    // afterwards, and again after WM_DESTROY. Hence the checks below.
    ItemWindowRecord* rec = ItemRecordOf(item);
    switch (message) {
    // The whole window is repainted, since centred and right-aligned text moves with the width.
    case WM_SIZE: InvalidateRect(item, nullptr, TRUE); return 0;
    case WM_PAINT: PaintItemWindow(item); return 0;
    case WM_ERASEBKGND: EraseItemWindow(item, reinterpret_cast<HDC>(wParam)); return 1;
    case WM_DESTROY:
        if (rec) {
            BlockWindowRecord* block = BlockRecordOf(GetParent(item));
            if (block && block->fieldWindows) {
                const auto known = block->fieldWindows->find(rec->field);
                // The entry is removed only if it still names this window; another window may have
                // been registered for the same field in the meantime.
                if (known != block->fieldWindows->end() && known->second == item) block->fieldWindows->erase(known);
            }
            const DesignerInstance* inst = block ? InstanceOf(block->design) : nullptr;
            if (rec->font && inst) SendEngine(inst, WM_GRE_RELEASE_FONT, reinterpret_cast<WPARAM>(rec->font));
            // Cleared before the record is freed, so that messages arriving after WM_DESTROY find
            // no record instead of a dangling pointer.
            SetWindowLongPtrA(item, 0, 0);
            ToolsMemFree(rec);
        }
        return 0;
    case WM_SETCURSOR: return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETFONT:
        if (rec) rec->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return rec ? reinterpret_cast<LRESULT>(rec->font) : 0;
    // The batch handle comes in through lParam and the possibly changed one goes back as the
    // result; the caller has to continue with the returned handle.
    case ITM_REFRESH: return reinterpret_cast<LRESULT>(RefreshItemWindow(item, static_cast<uint32_t>(wParam),
                                                                          reinterpret_cast<HDWP>(lParam)));
    case ITM_SETSELECTED:
        if (rec) {
            if (wParam & 1) rec->flags |= ITEM_SELECTED;
            else rec->flags &= ~ITEM_SELECTED;
            InvalidateRect(item, nullptr, TRUE);
        }
        return 0;
    case ITM_GETSELECTED: return rec && (rec->flags & ITEM_SELECTED) ? 1 << 16 : 0;
    // Nothing is invalidated, because neither painting nor erasing looks at the moving mark.
    case ITM_SETMOVING: SetFlag(item, ITEM_MOVING, wParam != 0); return 0;
    case ITM_GETFLAGS: return rec ? rec->flags : 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
        if (rec) return ItemMouse(item, rec->field, GRE_KIND_FIELD, message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        // A gesture of this item that lost its capture ends.
        if (BlockWindowRecord* r = BlockRecordOf(GetParent(item));
            r && (r->moving || r->sizing) && r->pressedWindow == item && reinterpret_cast<HWND>(lParam) != item)
            EndTrackingOnCaptureLoss(r);
        return 0;
    default: break;
    }
    return DefWindowProcA(item, message, wParam, lParam);
}

bool RegisterItemClass(HINSTANCE module) {
    WNDCLASSA wc = {};
    // Without CS_DBLCLKS the window would receive no WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ItemWndProc;
    // Room for the one pointer to the item's record, kept at offset 0.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = module;
    wc.lpszClassName = ITEM_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

void UnregisterItemClass(HINSTANCE module) { UnregisterClassA(ITEM_CLASS_NAME, module); }

bool IsFieldItemWindow(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    // The comparison ignores case, as window class names do.
    return lstrcmpiA(name, ITEM_CLASS_NAME) == 0;
}

namespace {

// The block's child that the window manager finds by the object's id, skipping the
// in-place editor (it has child id 9 too).
HWND ChildOfObject(HWND block, uint32_t object) {
    // The window manager finds an id at once; a walk of the children (one round trip
    // each) is left for the clash with the editor.
    HWND found = GetDlgItem(block, static_cast<int>(object));
    if (!found || GetDlgCtrlID(found) != static_cast<int>(object)) return nullptr;
    char kind[32] = {};
    GetClassNameA(found, kind, sizeof kind);
    if (lstrcmpiA(kind, "EDIT") != 0) return found;
    // Reached only when the id lookup found the editor: looks for another child with the same id
    // that is not an edit control.
    for (HWND child = GetWindow(block, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (static_cast<uint32_t>(GetDlgCtrlID(child)) != object) continue;
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "EDIT") != 0) return child;
    }
    return nullptr;
}

}  // namespace

// The block's table answers for field windows without a call to the window manager. Objects not in
// it, and blocks without a table, go through the child lookup.
HWND FindItemWindow(HWND block, uint32_t object) {
    if (const BlockWindowRecord* r = BlockRecordOf(block); r && r->fieldWindows) {
        const auto known = r->fieldWindows->find(object);
        if (known != r->fieldWindows->end()) return known->second;
    }
    // Boxes, pictures and graphs.
    return ChildOfObject(block, object);
}

// The order matters: the field is read and placed, the record filled, the window created hidden,
// and only then are the record, the table entry and the font attached and the window shown. So the
// first painting finds everything in place. Null is returned if the field cannot be read or memory
// or the window cannot be had.
HWND CreateItemWindow(BlockWindowRecord* r, uint32_t field, const uint32_t* creator) {
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) return nullptr;
    std::vector<char> text(1001);
    GreFieldInfo fi;
    GreLineInfo li;
    if (!ReadField(inst, field, &fi, &li, text.data(), 1001)) return nullptr;
    int32_t place[4];
    PlaceItemWindow(r, inst, field, fi, li, place);
    auto* rec = static_cast<ItemWindowRecord*>(ToolsMemAlloc(sizeof(ItemWindowRecord)));
    if (!rec) return nullptr;
    rec->field = field;
    rec->line = fi.line;
    memcpy(rec->rect, place, sizeof place);
    if (creator) memcpy(rec->creator, creator, sizeof rec->creator);
    GreBorders b = {};
    SendItemMessage(inst, WM_GRE_GET_BORDERS, field, &b);
    rec->borders[0] = b.left;
    rec->borders[1] = b.top;
    rec->borders[2] = b.right;
    rec->borders[3] = b.bottom;
    // With selectNew set, a new item starts selected even if the selection does not list it yet.
    if (IsObjectSelected(inst, field) || inst->selectNew) rec->flags |= ITEM_SELECTED | ITEM_MOVING;
    // This flag is set at creation only; a refresh does not renew it.
    if (fi.flags & GRE_FIELD_CREATE_ONE_ROW) rec->flags |= ITEM_TEXT;
    if (fi.flags & GRE_FIELD_CREATE_CROSSTAB) rec->flags |= ITEM_CROSSTAB;
    if (FormulaIsPlain(inst, fi.formula)) rec->flags |= ITEM_PLAIN;
    rec->baseline = Baseline(inst, fi, li);
    HWND item = CreateWindowExA(0, ITEM_CLASS_NAME, text.data(), WS_CHILD | WS_CLIPSIBLINGS | AlignmentStyle(fi.adjust),
                                place[0], place[1], place[2], place[3], r->window,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(field)), inst->module, nullptr);
    if (!item) {
        // No window has taken over the record yet, so it is freed here.
        ToolsMemFree(rec);
        return nullptr;
    }
    // From here the window owns the record and frees it in WM_DESTROY.
    SetWindowLongPtrA(item, 0, reinterpret_cast<LONG_PTR>(rec));
    if (!r->fieldWindows) r->fieldWindows = new std::unordered_map<uint32_t, HWND>;
    (*r->fieldWindows)[field] = item;
    // Another child answering for the field would take its notices: told, as a fault.
    if (ChildOfObject(r->window, field) != item) InternalError("BLKITEM", 151);
    SetFont(item, rec, inst, fi);
    // A field that is selected while its chain moves with it.
    if (!(rec->flags & ITEM_MOVING) && IsObjectSelected(inst, field)) rec->flags |= ITEM_MOVING;
    // Shown above its siblings in one placement (each is a trip to the window server).
    SetWindowPos(item, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(item);
    return item;
}

// Walks the block's lines and their fields by the engine's next links and creates a window where
// the table has none. A failed read ends the walk at that level, and a field whose window cannot
// be made is passed over. Nothing is created while previewing.
void CreateMissingItemWindows(BlockWindowRecord* r) {
    DesignerInstance* inst = InstanceOf(r->design);
    if (!inst || inst->previewing) return;
    GreBlockInfo info = {};
    if (!SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, r->block, &info)) return;
    for (uint32_t line = info.firstLine; line;) {
        GreLineInfo li = {};
        if (!SendItemMessage(inst, WM_GRE_LINE_GET_INFO, line, &li)) break;
        // Fields are taken in their order within the line, so the window of a predecessor exists
        // by the time a following field looks for its right edge.
        for (uint32_t field = li.firstField; field;) {
            GreFieldInfo fi = {};
            if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &fi)) break;
            // Every field window is made here or by CreateItemWindow, so the block's table
            // knows them all.
            if (!r->fieldWindows || !r->fieldWindows->count(field)) CreateItemWindow(r, field, nullptr);
            field = fi.next;
        }
        line = li.next;
    }
}

void RefreshBlockItems(HWND block) {
    // The windows are collected before any is touched, so that placing them cannot disturb the
    // walk and the batch can be sized to their number.
    std::vector<HWND> items;
    for (HWND child = GetWindow(block, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsFieldItemWindow(child)) items.push_back(child);
    // Left to right within a line: a field that follows another is placed after it.
    // Placed together, each window painted once.
    HDWP defer = BeginDeferWindowPos(static_cast<int>(items.size()));
    // If no batch could be started the handle is null, and each item then places and updates
    // itself directly.
    for (HWND item : items) defer = RefreshItemWindow(item, ITEM_CHANGE_POSITION | ITEM_CHANGE_SIZE, defer);
    if (defer) EndDeferWindowPos(defer);
}

// Updates the selected mark of one field and the moving mark of its chain. The engine returns the
// chain as an array of handles ending in 0, which is freed here; without a chain the field carries
// both marks alone.
void MarkFieldWindow(DesignerInstance* inst, uint32_t field, bool selected) {
    HWND item = FieldWindow(inst, field);
    GreFieldChainRequest request = {};
    request.field = field;
    SendEngine(inst, WM_GRE_FIELD_GET_CHAIN, 0, reinterpret_cast<LPARAM>(&request));
    auto* chain = static_cast<uint32_t*>(request.chain);
    if (!chain) {
        SetFlag(item, ITEM_SELECTED | ITEM_MOVING, selected);
    } else if (selected) {
        SetFlag(item, ITEM_SELECTED, true);
        const ItemWindowRecord* rec = item ? ItemRecordOf(item) : nullptr;
        // If this field already has the moving mark, another selected member has set it for the
        // chain, so the walk is skipped.
        if (!rec || !(rec->flags & ITEM_MOVING))
            for (uint32_t* f = chain; *f; ++f) SetFlag(FieldWindow(inst, *f), ITEM_MOVING, true);
    } else {
        SetFlag(item, ITEM_SELECTED, false);
        bool another = false;
        // The field itself is left out, so the result does not depend on whether the selection has
        // already dropped it. In a chain A, B, C with A and B selected, deselecting A finds B, and
        // the three keep their moving mark.
        for (uint32_t* f = chain; *f; ++f)
            if (*f != field && IsObjectSelected(inst, *f)) another = true;
        if (!another)
            for (uint32_t* f = chain; *f; ++f) {
                HWND w = FieldWindow(inst, *f);
                SetFlag(w, ITEM_MOVING, false);
                if (w) InvalidateRect(w, nullptr, TRUE);
            }
    }
    if (chain) ToolsMemFree(chain);
    if (item) {
        InvalidateRect(item, nullptr, TRUE);
        UpdateWindow(item);
    }
}
