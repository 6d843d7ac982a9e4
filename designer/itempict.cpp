// Box and picture windows in the block windows: picture-control windows made over the
// engine's boxes and pictures, their mouse routed to the block's shared move and size
// handlers, and a picture's embedded object drawn into its frame.
#include <algorithm>
#include <vector>

#include "ferrity.h"
#include "itemwnd.h"
#include "repgraph.h"
#include "quorvel.h"

namespace {

constexpr int kGutter = 4;
constexpr int kHandleOffset = 8;  // the control's extra word that the owner keeps
constexpr UINT IDS_NO_MEMORY = 1033;
constexpr UINT IDS_CAPTION = 20400;

// The control's window procedure, noted at the first window of each kind.
WNDPROC g_pictureProc[2] = {};

// CreateObjectWindow writes this word after CreateWindowExA has returned, so a notice sent during
// creation cannot read the object's id yet. DrawEmbeddedObject therefore gives up on 0.
uint32_t ObjectOfWindow(HWND window) { return static_cast<uint32_t>(GetWindowLongA(window, kHandleOffset)); }

bool IsPictureWindow(HWND window) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpiA(name, CTL_CLASS_NAME_PICTURE) == 0;
}

// Boxes and pictures share one record, but any kind other than a box is asked for as a picture.
// Graphs must be turned away before the call, as CreateObjectWindow and CreateMissingObjectWindows
// do.
bool ReadItemInfo(const DesignerInstance* inst, uint32_t object, uint16_t kind, GreItemInfo* info) {
    *info = {};
    return SendItemMessage(inst, kind == GRE_KIND_BOX ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, object, info) !=
           0;
}

// Mouse notices from the control, as the block's item handlers take them.
UINT MouseMessageOf(UINT code) {
    switch (code) {
    case CTL_NOTE_PRESS: return WM_LBUTTONDOWN;
    case CTL_NOTE_RELEASE: return WM_LBUTTONUP;
    case CTL_NOTE_MOVE: return WM_MOUSEMOVE;
    default: return 0;
    }
}

bool GestureRunning(HWND window) {
    const BlockWindowRecord* r = BlockRecordOf(GetParent(window));
    return r && (r->moving || r->sizing);
}

// Answers whether the Design window lets a press go on (an open editor may refuse).
bool EditorLetsGo(HWND design) {
    const LRESULT answer = SendMessageA(design, WM_DSN_SETEDITOR, 0, 0);
    // A press goes on only for a nonzero answer with an empty high word: 1 lets it through, while
    // 0 and 0x00010001 both stop it.
    return answer != 0 && HIWORD(answer) == 0;
}

void DrawEmbeddedObject(HWND window, HDC dc) {
    const BlockWindowRecord* r = BlockRecordOf(GetParent(window));
    const DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    const uint32_t picture = ObjectOfWindow(window);
    if (!inst || !picture || !dc) return;
    const auto object = static_cast<GoomObject>(SendEngine(inst, WM_GRE_PICTURE_GET_OBJECT, 0, picture));
    if (!object) return;
    GreItemInfo info = {};
    if (!ReadItemInfo(inst, picture, GRE_KIND_PICTURE, &info)) return;
    RECT bounds = {};
    if (!GoomQueryBounds(object, &bounds)) return;
    const int32_t width = ToPixels(inst, HundredthsMmToThousandths(bounds.right - bounds.left), false);
    // The vertical extent may run upward and come out negative, so its absolute value is taken.
    // PlacePicture treats a size of 0 or less as empty.
    const int32_t height = ToPixels(inst, HundredthsMmToThousandths(std::abs(bounds.bottom - bounds.top)), true);
    RECT frame;
    GetClientRect(window, &frame);
    const int line = info.border == GRE_BORDER_THIN ? 1 : info.border == GRE_BORDER_THICK ? 2 : 0;
    InflateRect(&frame, -line, -line);
    // On a very small window the border can use up the whole client area, and then there is no
    // room left to draw.
    if (frame.right <= frame.left || frame.bottom <= frame.top) return;
    const RECT target = PlacePicture(frame, width, height, info.scaleMode, info.scaleX, info.scaleY);
    const int saved = SaveDC(dc);
    // A picture scaled beyond its frame gets a target larger than the frame, so drawing is clipped
    // to the area inside the border. RestoreDC removes the clip, as the device context belongs to
    // the control.
    IntersectClipRect(dc, frame.left, frame.top, frame.right, frame.bottom);
    GoomDrawObject(object, dc, &target, 0, 0);
    RestoreDC(dc, saved);
}

// Both notice procedures end here with the kind added. Presses, releases and moves go to
// ItemMouse, where box and picture gestures share their state with the other item windows through
// the block record; the remaining notices are settled on the spot.
LRESULT ObjectNotice(HWND window, UINT code, WPARAM wParam, LPARAM lParam, uint16_t kind) {
    HWND block = GetParent(window);
    BlockWindowRecord* r = BlockRecordOf(block);
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) return 0;
    const uint32_t object = ObjectOfWindow(window);
    switch (code) {
    case CTL_NOTE_NO_MEMORY:
        MessageBoxString(inst, r->design, IDS_NO_MEMORY, IDS_CAPTION, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
        return 0;
    case CTL_NOTE_PRESS:
    case CTL_NOTE_RELEASE:
    case CTL_NOTE_MOVE:
        return ItemMouse(window, object, kind, MouseMessageOf(code), wParam, lParam);
    case CTL_NOTE_DOUBLE_CLICK:
        if (kind == GRE_KIND_PICTURE) {
            const auto embedded = static_cast<GoomObject>(SendEngine(inst, WM_GRE_PICTURE_GET_OBJECT, 0, object));
            // An embedded OLE object answers the double click itself with verb 0, and the format
            // dialog is not opened. Other pictures and boxes go on to the dialog, provided the
            // editor lets go.
            if (embedded && GoomIsObjectOLE(embedded)) {
                GoomDoObjectVerb(embedded, 0);
                return 0;
            }
        }
        if (!EditorLetsGo(r->design)) return 0;
        SendMessageA(r->design, kind == GRE_KIND_BOX ? WM_DSN_FORMATBOX : WM_DSN_FORMATPICTURE, 0, 0);
        return 0;
    case CTL_NOTE_RIGHT_BUTTON:
        if (GestureRunning(window)) return 0;
        if (wParam & MK_CONTROL)
            SendMessageA(r->design, WM_DSN_SELECTTOOL, kind == GRE_KIND_BOX ? DSN_TOOL_BOX : DSN_TOOL_PICTURE, 0);
        else
            SendMessageA(r->design, WM_DSN_SELECTTOOL, static_cast<WPARAM>(-1), static_cast<LPARAM>(wParam));
        return 0;
    case CTL_NOTE_CAPTURE_LOST:
        // A gesture of this box or picture that lost its capture ends without effect.
        if ((r->moving || r->sizing) && r->pressedWindow == window && reinterpret_cast<HWND>(lParam) != window)
            EndTrackingOnCaptureLoss(r);
        return 0;
    case CTL_NOTE_DRAW:
        if (kind == GRE_KIND_PICTURE) DrawEmbeddedObject(window, reinterpret_cast<HDC>(wParam));
        return 0;
    default: return 0;
    }
}

// The control does not say which kind it shows, so FillPictureCreate gives boxes and pictures
// separate procedures and the kind is known from the one called.
LRESULT CALLBACK BoxNotice(HWND window, UINT code, WPARAM wParam, LPARAM lParam) {
    return ObjectNotice(window, code, wParam, lParam, GRE_KIND_BOX);
}

LRESULT CALLBACK PictureNotice(HWND window, UINT code, WPARAM wParam, LPARAM lParam) {
    return ObjectNotice(window, code, wParam, lParam, GRE_KIND_PICTURE);
}

BOOL CALLBACK CollectObject(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    auto* list = reinterpret_cast<std::vector<std::pair<uint32_t, uint16_t>>*>(user);
    list->emplace_back(object, static_cast<uint16_t>(kind));
    return TRUE;
}

}  // namespace

// A hundredth of a millimetre is 0.3937 thousandths of an inch. For 2540, or 25.4 mm, MulDiv
// computes 2540 * 3937 / 10000 = 999.998 and rounds it to 1000, one inch.
int32_t HundredthsMmToThousandths(int32_t value) { return value ? MulDiv(value, 3937, 10000) : 0; }

// Empty natural bounds are stretched: fit and scaled would divide by them.
RECT PlacePicture(const RECT& frame, int32_t width, int32_t height, uint32_t flags, int32_t scaleX, int32_t scaleY) {
    const int32_t fw = frame.right - frame.left, fh = frame.bottom - frame.top;
    if (width <= 0 || height <= 0) return frame;
    // Both bits of 0xC ask for scaling by percent. In a 200 by 100 frame at the origin, a 50 by 50
    // picture at 200 percent becomes 100 by 100 and is centred at left 50, top 0. A side that is
    // too long starts at the frame's edge and runs over, which the caller clips.
    if ((flags & 0xC) == 0xC) {
        const int32_t w = MulDiv(width, scaleX, 100), h = MulDiv(height, scaleY, 100);
        const int32_t left = w <= fw ? frame.left + (fw - w) / 2 : frame.left;
        const int32_t top = h <= fh ? frame.top + (fh - h) / 2 : frame.top;
        return RECT{left, top, left + w, top + h};
    }
    // Both bits of 0x3 ask for the largest size that keeps the proportions. A 100 by 100 picture
    // in a 200 by 100 frame first becomes 200 by 200; that is too high, so it shrinks to 100 by
    // 100 and is centred at left 50. Other flags, such as the 1 that BuildItemSpec gives a new
    // picture, stretch it over the frame.
    if ((flags & 0x3) == 0x3) {
        int32_t w = fw, h = MulDiv(height, fw, width);
        if (h > fh) {
            w = MulDiv(w, fh, h);
            h = fh;
        }
        const int32_t left = frame.left + (fw - w) / 2, top = frame.top + (fh - h) / 2;
        return RECT{left, top, left + w, top + h};
    }
    return frame;
}

void FillPictureCreate(const GreItemInfo& info, uint16_t kind, CtlPictureCreate* create) {
    *create = {};
    create->notify = kind == GRE_KIND_BOX ? BoxNotice : PictureNotice;
    create->frameKind = info.border;
    create->style = info.settingWord;
    static_assert(sizeof create->colors == sizeof info.settingBytes);
    // The bytes are copied unchanged into the control's typed field. The assertion stops the build
    // if either side changes its size, and the same holds for the image below.
    memcpy(&create->colors, info.settingBytes, sizeof create->colors);
    create->sourceKind = info.sourceKind;
    create->sizeMode = info.scaleMode;
    create->scaleX = static_cast<DWORD>(info.scaleX);
    create->scaleY = static_cast<DWORD>(info.scaleY);
    static_assert(sizeof create->picture == sizeof info.image);
    memcpy(&create->picture, info.image, sizeof create->picture);
}

void RaiseItemWindows(HWND block) {
    // SetWindowPos changes the sibling order that GetWindow walks, so the fields are collected
    // before any is raised. Otherwise the walk could skip windows or meet them again.
    std::vector<HWND> fields;
    for (HWND child = GetWindow(block, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsFieldItemWindow(child)) fields.push_back(child);
    for (HWND field : fields) SetWindowPos(field, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND CreateObjectWindow(BlockWindowRecord* r, uint32_t object, uint16_t kind) {
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    // Graphs use another window class and creation record, so they are handed over here; what
    // remains must be a box or a picture.
    if (inst && kind == GRE_KIND_GRAPH) return CreateGraphWindow(r, object);
    if (!inst || (kind != GRE_KIND_BOX && kind != GRE_KIND_PICTURE)) return nullptr;
    GreItemInfo info;
    if (!ReadItemInfo(inst, object, kind, &info)) return nullptr;
    CtlPictureCreate create;
    FillPictureCreate(info, kind, &create);
    const int left = ToPixels(inst, info.left, false) + kGutter;
    const int top = ToPixels(inst, info.top, true) + 1;
    HWND window = CreateWindowExA(0, CTL_CLASS_NAME_PICTURE, nullptr, WS_CHILD | WS_CLIPSIBLINGS, left, top,
                                  ToPixels(inst, info.width, false), ToPixels(inst, info.height, true), r->window,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(object)), inst->module, &create);
    if (!window) return nullptr;
    // Notices find their object through this word, so it is set before the window is selected,
    // raised or shown.
    SetWindowLongA(window, kHandleOffset, static_cast<LONG>(object));
    WNDPROC& proc = g_pictureProc[kind == GRE_KIND_BOX ? 0 : 1];
    if (!proc) proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    // The mark is set while the window is still hidden, so its first paint already shows it
    // selected.
    if (IsObjectSelected(inst, object) || inst->selectNew) SendMessageA(window, CTL_PICTURE_SET_SELECTED, 1, 0);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RaiseItemWindows(r->window);
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    return window;
}

void CreateMissingObjectWindows(BlockWindowRecord* r) {
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst || inst->previewing) return;
    // Windows are created after the enumeration has ended, since creating one sends further
    // requests to the engine.
    std::vector<std::pair<uint32_t, uint16_t>> objects;
    GreEnumObjectsRequest request = {};
    request.kindMask = GRE_KIND_BOX | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
    request.callback = CollectObject;
    request.user = reinterpret_cast<uintptr_t>(&objects);
    SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    for (const auto& [object, kind] : objects) {
        GreItemInfo info;
        // A graph has its own info record, so just its block is fetched and the rest of info stays
        // unset; nothing after this point reads more than the block.
        if (kind == GRE_KIND_GRAPH) info.block = GraphBlockOf(inst, object);
        else if (!ReadItemInfo(inst, object, kind, &info)) continue;
        if (info.block != r->block) continue;
        // Objects that already have a window in this block are passed over, so the function can be
        // called again without making duplicates.
        if (!FindItemWindow(r->window, object)) CreateObjectWindow(r, object, kind);
    }
}

HWND RemakeObjectWindow(BlockWindowRecord* r, uint32_t object) {
    DesignerInstance* inst = r ? InstanceOf(r->design) : nullptr;
    if (!inst) return nullptr;
    // Only a picture-control or chart window is destroyed; a field window found under this id is
    // left alone. The new window is built from the engine's present state, and null comes back if
    // the object is of another kind.
    if (HWND old = FindItemWindow(r->window, object); old && (IsPictureWindow(old) || IsGraphWindow(old)))
        DestroyWindow(old);
    return CreateObjectWindow(r, object, ObjectKind(inst, object));
}

void MarkObjectWindow(DesignerInstance* inst, uint32_t object, bool selected) {
    for (const auto& row : inst->blocks)
        for (const DsnBlockEntry& e : row) {
            if (!e.block) continue;
            // The blocks are searched until one holds a box, picture or graph window for the
            // object, and the search ends there. A field window does not match, so fields are not
            // marked by this function.
            if (HWND window = FindItemWindow(e.block, object); window && IsPictureWindow(window)) {
                SendMessageA(window, CTL_PICTURE_SET_SELECTED, selected ? 1 : 0, 0);
                return;
            } else if (window && IsGraphWindow(window)) {
                SendMessageA(window, WM_RG_SET_SELECTED, selected ? 1 : 0, 0);
                return;
            }
        }
}
