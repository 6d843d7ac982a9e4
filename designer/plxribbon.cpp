// The format ribbon: its controls laid out once from the ribbon font, the commit
// protocol of its edit fields, the apply operations over the selection and the refresh
// from a merge of the selected objects.
#include "plxribbon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "grevalue.h"
#include "itemwnd.h"
#include "plxexpr.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr int kButton = 24, kButtonHeight = 22, kGap = 6, kRulerHeight = 15;
// Entries a dropped list shows before it scrolls.
constexpr int kListRows = 10;
// Asks a field's edit to commit what was typed. FieldProc passes it to the design window as a
// RIB_NOTE_COMMIT command, and the answer is 1 for taken, 0 for refused.
constexpr int kEditorCommit = WM_USER + 100;
// The order in which Tab walks the fields, wrapping at both ends. AskToIgnore also uses it as the
// list of fields whose pending edits are dropped.
constexpr int kFieldOrder[] = {RIB_POS, RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT};

// The procedures the ribbon's edits and font box had before it took them over, by
// window. Kept here rather than in a window property: a property is read with a trip to
// the window server (under Wine) on every message the window gets.
std::mutex g_oldProcsLock;
// Subclass adds an entry and WM_NCDESTROY removes it. Access needs g_oldProcsLock.
std::unordered_map<HWND, WNDPROC> g_oldProcs;

// The lock is let go before the caller runs the procedure found. That matters because window
// procedures send messages that come back here, and std::mutex cannot be locked twice by one
// thread.
WNDPROC OldProcOf(HWND window) {
    std::lock_guard<std::mutex> hold(g_oldProcsLock);
    const auto found = g_oldProcs.find(window);
    return found == g_oldProcs.end() ? nullptr : found->second;
}

// Window handles are reused by the system, so an entry left behind could be taken for that of a
// later window.
void ForgetOldProc(HWND window) {
    std::lock_guard<std::mutex> hold(g_oldProcsLock);
    g_oldProcs.erase(window);
}

enum : UINT {
    IDS_RIB_FORMAT_CAPTION = 1011, IDS_RIB_BAD_NUMBER_PICTURE = 1012, IDS_RIB_BAD_DATE_PICTURE = 1013,
    IDS_RIB_POS = 1018, IDS_RIB_WIDTH = 1019, IDS_RIB_FONT = 1020, IDS_RIB_SIZE = 1021, IDS_RIB_CONTENT = 1022,
    IDS_RIB_FORMAT = 1023, IDS_RIB_BAD_SIZE = 1038, IDS_RIB_DYNAMIC = 1077, IDS_RIB_LINKED = 1078,
    IDS_RIB_MAXIMUM = 1079,
};

}  // namespace

// One designer's ribbon, owned through inst->ribbon: CreateFormatRibbon makes it and
// DestroyFormatRibbon deletes it. Typing sets a dirty bit, a commit acts only on a set bit, and
// RefreshRibbon clears them all.
struct RibbonState {
    HWND controls[RIB_LAST - RIB_FIRST + 1] = {};
    // In the order of Layout::labelIds: position, width, font, size, content, format.
    HWND labels[6] = {};
    uint32_t dirty = 0;      // bit (id - 300) per edit field
    uint32_t expression = 0; // the current field expression
    // Set while code writes into the controls. RibbonNotify then ignores their notices, so that a
    // shown value is not taken for a typed one.
    bool refreshing = false;
    // Null for an id outside the ribbon and for one that has no control, such as a label's.
    HWND control(int id) const { return id >= RIB_FIRST && id <= RIB_LAST ? controls[id - RIB_FIRST] : nullptr; }
    // The id must lie in the ribbon's range, whose 23 ids fit the 32 bits. RIB_FIRST + 2, for
    // example, is bit 2, value 4.
    void setDirty(int id, bool on) {
        if (on) dirty |= 1u << (id - RIB_FIRST);
        else dirty &= ~(1u << (id - RIB_FIRST));
    }
    bool isDirty(int id) const { return (dirty >> (id - RIB_FIRST)) & 1u; }
};

namespace {

// The layout, computed once per process from the ribbon font.
struct Place {
    int id;
    int x, y, width, height;
};
// Shared by every designer window of the process. MakeLayout fills it once; afterwards it is only
// read.
struct Layout {
    bool made = false;
    HFONT font = nullptr;
    int rowHeight = 0, rows = 2;
    // A combo box is made as tall as its edit and its dropped list together: the height
    // it is created with is the list's room, not the edit's.
    int listHeight = 0;
    // Room for exactly what MakeLayout puts in: twelve controls in the first row, three in the
    // second, and the ruler.
    Place places[16] = {};
    Place labels[6] = {};  // left of 302, 304, 306, 308, 316, 318
    // The index is shared with widths and fieldIds in MakeLayout: 0 to 3 are the first row's
    // fields, 4 and 5 the second's. A change of order has to be made in all three.
    UINT labelIds[6] = {IDS_RIB_POS, IDS_RIB_WIDTH, IDS_RIB_FONT, IDS_RIB_SIZE, IDS_RIB_CONTENT, IDS_RIB_FORMAT};
    // The controls do not own the font they are given with WM_SETFONT, so it lives here until the
    // process ends.
    ~Layout() {
        if (font) DeleteObject(font);
    }
} g_layout;

// Used both to create the controls and to place them. Each id needs an entry from MakeLayout,
// because CreateFormatRibbon looks its rectangle up by id and uses it directly.
constexpr int kCreationOrder[16] = {RIB_POS,    RIB_WIDTH, RIB_FONT,  RIB_SIZE,    RIB_LEFT,    RIB_CENTRE,
                                    RIB_RIGHT,  RIB_BOLD,  RIB_ITALIC, RIB_UNDERLINE, RIB_STRIKE, RIB_CONTENT,
                                    RIB_EDITOR, RIB_FORMAT, RIB_RULER, RIB_RULERZERO};

// At most 255 characters; a string that cannot be loaded comes back empty.
std::string LoadText(const DesignerInstance* inst, UINT id) {
    char text[256] = {};
    LoadStringA(inst->module, id, text, sizeof text);
    return text;
}

// Measures with whatever font is selected in dc, which is why MakeLayout selects the ribbon font
// before the first call.
int TextWidth(HDC dc, const std::string& text) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Works only on the first call. The pictures in g_designer.listBitmaps have to be loaded by then,
// or the list height is worked out from the text alone and stays so.
void MakeLayout(const DesignerInstance* inst) {
    if (g_layout.made) return;
    LOGFONTA lf = {};
    // The size text is in points and is converted at 96 dots per inch. The minus sign asks for the
    // character height without internal leading: 8 points give -11.
    lf.lfHeight = -MulDiv(std::atoi(LoadText(inst, IDS_DSN_RIBBON_SIZE).c_str()), 96, 72);
    lf.lfWeight = FW_BOLD;
    lstrcpynA(lf.lfFaceName, LoadText(inst, IDS_DSN_RIBBON_FACE).c_str(), LF_FACESIZE);
    g_layout.font = CreateFontIndirectA(&lf);
    // An information context is enough, as text is only measured here and nothing is drawn.
    HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    HGDIOBJ old = SelectObject(dc, g_layout.font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    const int boxHeight = tm.tmHeight + 8;
    int itemHeight = tm.tmHeight;
    for (HBITMAP b : g_designer.listBitmaps) {
        BITMAP bm = {};
        if (b && GetObjectA(b, sizeof bm, &bm)) itemHeight = std::max<int>(itemHeight, bm.bmHeight);
    }
    // With 13 pixel text and pictures no taller, ten rows and the two border pixels make 132.
    g_layout.listHeight = kListRows * itemHeight + 2;
    // The taller of box and button plus 4 pixels of spacing. Text of 13 pixels gives a box of 21,
    // so the button's 22 decides and a row is 26.
    g_layout.rowHeight = std::max(boxHeight, kButtonHeight) + 4;
    const auto field = [&](const char* sample) { return TextWidth(dc, sample) + 12; };
    // Each width comes from a sample of the longest usual text plus 12 pixels, and a scroll bar's
    // width for a combo box's arrow. The position box also has to hold the word that ShowMerge
    // writes for a linked position.
    const int widths[] = {std::max(field("99.999"), field(LoadText(inst, IDS_RIB_LINKED).c_str())),
                          field(LoadText(inst, IDS_RIB_DYNAMIC).c_str()) + GetSystemMetrics(SM_CXVSCROLL),
                          field("XTTX New Times Roman") + GetSystemMetrics(SM_CXVSCROLL) + 20,
                          field(" 999.9 ") + GetSystemMetrics(SM_CXVSCROLL),
                          field(std::string(33, 'X').c_str()) + GetSystemMetrics(SM_CXVSCROLL),
                          field(std::string(16, 'X').c_str()) + GetSystemMetrics(SM_CXVSCROLL)};
    const int fieldIds[] = {RIB_POS, RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT};
    int n = 0;
    int x = kGap, y = 2, label = 0;
    // Places a control at the running x, centred in the row's height without its spacing, and
    // moves x past it. A 22 pixel button in a 26 pixel row therefore starts at the row's top.
    const auto put = [&](int id, int width, int height) {
        g_layout.places[n++] = {id, x, y + (g_layout.rowHeight - 4 - height) / 2, width, height};
        x += width;
    };
    // Label, field and gap in one step. The label is centred by its text height: 13 pixels in a
    // row of 26 sit 4 below the row's top.
    const auto putField = [&](int index) {
        const int labelWidth = TextWidth(dc, LoadText(inst, g_layout.labelIds[index])) + 4;
        g_layout.labels[label++] = {fieldIds[index], x, y + (g_layout.rowHeight - 4 - tm.tmHeight) / 2, labelWidth,
                                    tm.tmHeight};
        x += labelWidth;
        put(fieldIds[index], widths[index], index == 0 ? boxHeight : boxHeight);
        x += kGap;
    };
    // First row: position, width, font, size, alignment, styles, the ruler's zero.
    for (int i = 0; i < 4; ++i) putField(i);
    // This loop and the next count through the ids, so the alignment buttons and the style buttons
    // must each keep consecutive ids.
    for (int id = RIB_LEFT; id <= RIB_RIGHT; ++id) put(id, kButton, kButtonHeight);
    x += kGap;
    for (int id = RIB_BOLD; id <= RIB_STRIKE; ++id) put(id, kButton, kButtonHeight);
    x += kGap;
    put(RIB_RULERZERO, kButton, kButtonHeight);
    // Second row: content with its editor button, then the format picture.
    x = kGap;
    y += g_layout.rowHeight;
    putField(4);
    // Takes back the gap that putField added, so that the editor button touches the content box it
    // belongs to.
    x -= kGap;
    put(RIB_EDITOR, kButton, kButtonHeight);
    x += kGap;
    putField(5);
    g_layout.places[n++] = {RIB_RULER, 0, 0, 0, 0};  // placed by PlaceRibbon
    // The font must be out of the DC before the DC goes; it lives on in g_layout for the controls.
    SelectObject(dc, old);
    DeleteDC(dc);
    g_layout.made = true;
}

const Place* PlaceOf(int id) {
    for (const Place& p : g_layout.places)
        if (p.id == id) return &p;
    return nullptr;
}

// Null both for no designer and for a designer without a ribbon, so functions reached from a
// window handle need one test only.
RibbonState* StateOf(const DesignerInstance* inst) { return inst ? inst->ribbon : nullptr; }

// ---------------------------------------------------------------------------------------
// The edit fields' protocol.

int FieldIdOf(HWND edit) {
    // An id of its own in the ribbon's range means a plain edit. The edit inside a combo box has
    // an id outside that range, so its parent is asked.
    const int id = GetDlgCtrlID(edit);
    if (id >= RIB_FIRST && id <= RIB_LAST) return id;
    return GetDlgCtrlID(GetParent(edit));  // the edit inside a combo box
}

// The design window is the parent of a field's control, and so the grandparent of an edit inside a
// combo box.
HWND DesignOf(HWND edit) {
    HWND w = GetParent(edit);
    return GetDlgCtrlID(edit) >= RIB_FIRST && GetDlgCtrlID(edit) <= RIB_LAST ? w : GetParent(w);
}

// The edit that takes the text of a ribbon field.
HWND EditOf(HWND control) {
    if (!control) return nullptr;
    // A combo box that can be typed in has its edit as child. The position edit and the font box,
    // a pure drop-down list, have none and stand for themselves.
    HWND child = GetWindow(control, GW_CHILD);
    return child ? child : control;
}

// Goes round kFieldOrder from the given field to the next one that is visible and enabled. The
// last step is the field itself, so when no other can take the focus it keeps it.
void FocusField(HWND design, int from, bool backwards) {
    DesignerInstance* inst = InstanceOf(design);
    RibbonState* s = StateOf(inst);
    if (!s) return;
    const int n = static_cast<int>(std::size(kFieldOrder));
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (kFieldOrder[i] == from) at = i;
    for (int step = 1; step <= n; ++step) {
        // Going backwards adds n - step rather than subtracting, which keeps the index from
        // turning negative: from the font box at 2, one step back is (2 + 5) % 6 = 1, the width.
        const int id = kFieldOrder[(at + (backwards ? n - step : step)) % n];
        HWND control = s->control(id);
        if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        HWND edit = EditOf(control);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return;
    }
}

// The procedure put over the position edit and the edits inside the width, size, content and
// format boxes. It moves the focus on Tab, commits on Enter and Escape, and tells the design
// window which edit is now the active one.
LRESULT CALLBACK FieldProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up on entry, since WM_NCDESTROY removes the entry and still has to call the old
    // procedure afterwards.
    const auto old = OldProcOf(edit);
    switch (message) {
    case WM_CHAR:
        // These keys are dealt with at WM_KEYDOWN. Their characters are swallowed, because a
        // single-line edit would answer them with a beep.
        if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            // Tab commits nothing itself; the field that gains the focus sends WM_DSN_SETEDITOR to
            // the design window.
            FocusField(DesignOf(edit), FieldIdOf(edit), GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            // A value taken (and always in the format box) leaves the focus on the
            // control with its text selected whole, ready for the next value; a refused
            // one left the focus where the refusal put it.
            const int id = FieldIdOf(edit);
            HWND design = DesignOf(edit);
            // Design window and id were read before this call because the commit may run a message
            // box, under which the controls can go. Hence also the fresh lookup by id and the
            // IsWindow test before the focus is set.
            if (SendMessageA(edit, kEditorCommit, 0, 0) || id == RIB_FORMAT) {
                HWND control = GetDlgItem(design, id);
                if (control && IsWindow(control)) {
                    SetFocus(control);
                    SendMessageA(EditOf(control), EM_SETSEL, 0, -1);
                }
            }
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // The edit handles the focus first and its answer is kept, so that it is ready when the
        // design window hears of it below.
        const LRESULT result = CallWindowProcA(old, edit, message, wParam, lParam);
        HWND design = DesignOf(edit);
        DesignerInstance* inst = InstanceOf(design);
        // Only an editor whose control id is 9 counts as the one on the canvas; inst->editor may
        // just as well be one of the ribbon's edits.
        HWND canvasEditor = inst && inst->editor && IsWindow(inst->editor) && GetDlgCtrlID(inst->editor) == 9
                                ? inst->editor
                                : nullptr;
        if (FieldIdOf(edit) == RIB_FORMAT && canvasEditor && inst->ribbon) {
            // The canvas editor's pending change moves to the format box.
            inst->ribbon->setDirty(RIB_FORMAT, SendMessageA(canvasEditor, EM_GETMODIFY, 0, 0) != 0);
            SendMessageA(canvasEditor, EM_SETMODIFY, 0, 0);
        }
        SendMessageA(design, WM_DSN_SETEDITOR, reinterpret_cast<WPARAM>(edit), 0);
        return result;
    }
    case kEditorCommit: {
        const int id = FieldIdOf(edit);
        HWND design = DesignOf(edit);
        // lParam is the field's control, not the edit inside a combo box, because the commit
        // functions expect the control. The answer comes back through the design window.
        return SendMessageA(design, WM_COMMAND, MAKEWPARAM(id, RIB_NOTE_COMMIT),
                            reinterpret_cast<LPARAM>(GetDlgItem(design, id)));
    }
    case WM_NCDESTROY:
        // The last message a window gets: the entry goes, the old procedure is put back, and the
        // local copy still carries this message on.
        ForgetOldProc(edit);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        break;
    default: break;
    }
    return CallWindowProcA(old, edit, message, wParam, lParam);
}

// The font box asks to become the active editor before it takes the focus or a press.
LRESULT CALLBACK FontBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto old = OldProcOf(box);
    HWND design = GetParent(box);
    switch (message) {
    // A zero wParam tells the design window that there is no edit to go with the font box. The
    // answer is not looked at here, only on a mouse press.
    case WM_SETFOCUS: SendMessageA(design, WM_DSN_SETEDITOR, 0, 0); break;
    // The box has no edit of its own to take Tab: it passes the focus on like the others.
    case WM_CHAR:
        if (wParam == VK_TAB) return 0;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_TAB) {
            FocusField(design, RIB_FONT, GetKeyState(VK_SHIFT) < 0);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A refusal swallows the press, so the list does not drop and the focus stays where it is.
        if (!SendMessageA(design, WM_DSN_SETEDITOR, 0, 0)) return 0;
        break;
    case WM_NCDESTROY:
        ForgetOldProc(box);
        SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        break;
    default: break;
    }
    return CallWindowProcA(old, box, message, wParam, lParam);
}

// Null is skipped, so EditOf's result can be passed straight in. The same window must not be
// passed twice: the new procedure would be stored as its own predecessor.
void Subclass(HWND window, WNDPROC proc) {
    if (!window) return;
    {
        std::lock_guard<std::mutex> hold(g_oldProcsLock);
        // Stored before the new procedure is set, which needs the entry from its very first
        // message on.
        g_oldProcs[window] = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    }
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

// ---------------------------------------------------------------------------------------
// Reading and applying.

bool ReadField(const DesignerInstance* inst, uint32_t field, GreFieldInfo* info) {
    *info = {};
    // A zero answer means that the field could not be read; callers then leave that field out.
    return SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, info) != 0;
}

// Runs the change over every selected field inside a busy cursor and one batch of
// notices, then shows the selection again.
template <typename F>
void ForEachSelectedField(DesignerInstance* inst, F change) {
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Opens the batch that the second send closes. A return inside the change leaves only that one
    // field's call, so the two stay paired.
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    for (uint32_t field : SelectedOfKind(inst, GRE_KIND_FIELD)) change(field);
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    SetCursor(old);
    RefreshRibbon(inst);
}

void SetFieldFont(DesignerInstance* inst, uint32_t field, const LOGFONTA& font) {
    GreObjectBlock ob = {};
    ob.object = field;
    // The block takes a plain pointer, so a copy of the constant font is passed. The message is
    // handled before SendEngine returns, so a local copy lasts long enough.
    LOGFONTA copy = font;
    ob.pointer = &copy;
    SendEngine(inst, WM_GRE_FIELD_SET_FONT, 0, reinterpret_cast<LPARAM>(&ob));
}

// Changes the font of every selected field, or the engine's default font when no field
// is selected.
template <typename F>
void ChangeFonts(DesignerInstance* inst, F change) {
    if (inst->selFields > 0) {
        ForEachSelectedField(inst, [&](uint32_t field) {
            GreFieldInfo info;
            if (!ReadField(inst, field, &info)) return;
            // The change is applied to the field's own font and touches only what it is about:
            // making a mixed selection bold leaves each field its own face and size.
            change(info.font);
            SetFieldFont(inst, field, info.font);
        });
        return;
    }
    LOGFONTA font = {};
    SendEngine(inst, WM_GRE_GET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(&font));
    change(font);
    SendEngine(inst, WM_GRE_SET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(&font));
    RefreshRibbon(inst);
}

// Reads at most 1023 characters and cuts spaces and tabs off both ends; blanks alone give an empty
// string.
std::string ControlText(HWND control) {
    char text[1024] = {};
    GetWindowTextA(control, text, sizeof text);
    std::string s = text;
    const size_t a = s.find_first_not_of(" \t");
    const size_t b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The question for a typed value that does not parse: Yes drops it (answer 1), No keeps
// the focus in the box and refuses (answer 0).
LRESULT AskToIgnore(DesignerInstance* inst, HWND control, const std::string& text) {
    const std::string shown = text.substr(0, 80);
    const LoopHold<DesignerInstance> loop(inst);
    const int answer = ToolsMessageBox(inst->module, inst->design, IDS_DSN_INPUT_ERROR, IDS_DSN_CAPTION,
                                       shown.c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    // The ribbon went with its window under the question: nothing is left to drop.
    if (loop.WindowGone()) return 0;
    // The state is fetched after the question, since the ribbon could have been destroyed while
    // the box was open.
    RibbonState* s = StateOf(inst);
    if (answer == IDNO) {
        SetFocus(EditOf(control));
        return 0;
    }
    // Yes drops the pending edits of all six fields, not just the one asked about, because the
    // refresh below writes the selection's values over every box.
    for (int id : kFieldOrder) s->setDirty(id, false);
    RefreshRibbon(inst);
    return 1;
}

// Like the other commit functions it answers 1 when the value was taken or nothing was pending,
// and 0 when it was refused, so an untouched field never holds the user up. The ribbon must exist.
LRESULT CommitPosition(DesignerInstance* inst, HWND control) {
    RibbonState* s = StateOf(inst);
    if (!s->isDirty(RIB_POS)) return 1;
    BOOL ok = FALSE;
    int32_t left = ToolsGetDlgItemFixed(inst->design, RIB_POS, &ok, 0, inst->units != 0, 3);
    if (!ok) return AskToIgnore(inst, control, ControlText(control));
    // With the ruler's zero at the margin the box counts from there: 1.250 typed with a margin of
    // 500 is stored as 1750. ShowMerge takes the margin off again.
    if (inst->flags & DSN_FLAG_RULER_AT_MARGIN) left += inst->marginLeft;
    // Cleared before the engine is told, so that a second commit arriving meanwhile finds nothing
    // pending.
    s->setDirty(RIB_POS, false);
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    for (uint32_t object : SelectedOfKind(inst, GRE_KIND_FIELD | GRE_KIND_BOX | GRE_KIND_PICTURE | GRE_KIND_GRAPH))
        SendEngine(inst, WM_GRE_OBJECT_SET_LEFT, static_cast<WPARAM>(left), object);
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    SetCursor(old);
    RefreshRibbon(inst);
    return 1;
}

// A width above 0 is a length, -1 is dynamic and goes to the engine as it is, and -2 is maximum,
// which never reaches the engine: it is replaced object by object.
void ApplyWidth(DesignerInstance* inst, int32_t width) {
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    for (uint32_t object : SelectedOfKind(inst, GRE_KIND_FIELD | GRE_KIND_BOX | GRE_KIND_PICTURE | GRE_KIND_GRAPH)) {
        int32_t w = width;
        // Maximum: each field as wide as the room its line leaves it.
        if (w == -2) w = static_cast<int32_t>(SendEngine(inst, WM_GRE_GET_OBJECT_ROOM, 0, object));
        SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(w), object);
    }
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    SetCursor(old);
    RefreshRibbon(inst);
}

LRESULT CommitWidth(DesignerInstance* inst, HWND control) {
    RibbonState* s = StateOf(inst);
    if (!s->isDirty(RIB_WIDTH)) return 1;
    const std::string text = ControlText(control);
    int32_t width = 0;
    // The two words are tried first, without regard to case. Anything else has to be a number
    // above 0, since 0 and negative values are no width and -1 and -2 have their own meaning here.
    if (lstrcmpiA(text.c_str(), LoadText(inst, IDS_RIB_DYNAMIC).c_str()) == 0) {
        width = -1;
    } else if (lstrcmpiA(text.c_str(), LoadText(inst, IDS_RIB_MAXIMUM).c_str()) == 0) {
        width = -2;
    } else {
        BOOL ok = FALSE;
        width = ToolsGetDlgItemFixed(inst->design, RIB_WIDTH, &ok, 0, inst->units != 0, 3);
        if (!ok || width <= 0) return AskToIgnore(inst, control, text);
    }
    s->setDirty(RIB_WIDTH, false);
    ApplyWidth(inst, width);
    return 1;
}

void ApplySize(DesignerInstance* inst, int32_t hundredths) {
    // In the engine's fonts lfHeight holds hundredths of a point, not pixels: 12 points are 1200.
    ChangeFonts(inst, [&](LOGFONTA& font) { font.lfHeight = hundredths; });
}

LRESULT CommitSize(DesignerInstance* inst, HWND control) {
    RibbonState* s = StateOf(inst);
    if (!s->isDirty(RIB_SIZE)) return 1;
    const std::string text = ControlText(control);
    int32_t size = 0;
    // 0 is a usable size, 1 a number that is out of range or not a half step, 2 no number at all.
    // Only the last offers to drop the input; for 1 the box keeps the focus and its pending edit.
    switch (CheckPointSize(text.c_str(), &size)) {
    case 0: break;
    case 1: {
        const LoopHold<DesignerInstance> loop(inst);
        ToolsMessageBox(inst->module, inst->design, IDS_RIB_BAD_SIZE, IDS_DSN_CAPTION, nullptr, MB_OK | MB_ICONINFORMATION);
        if (!loop.WindowGone()) SetFocus(EditOf(control));
        return 0;
    }
    default: return AskToIgnore(inst, control, text);
    }
    s->setDirty(RIB_SIZE, false);
    ApplySize(inst, size);
    return 1;
}

// Gives every selected field the expression (0: none), with the format picture checked
// against its data type; a plain input of sub-class 2 makes the field dynamic.
void ApplyExpression(DesignerInstance* inst, HEXP expression) {
    HEC context = ExpressionContext(inst);
    const bool dynamic = expression && IsSimpleInputSubclass2(context, expression);
    // The type is asked once for all fields; -1 stands for no expression, and with it any existing
    // picture is dropped.
    const int type = expression ? GEEGetExpressionDataType(context, expression) : -1;
    ForEachSelectedField(inst, [&](uint32_t field) {
        GreFieldInfo info;
        if (!ReadField(inst, field, &info)) return;
        GreObjectBlock ob = {};
        ob.object = field;
        // A picture of another kind than the new content's is dropped.
        const bool keep = !info.picture[0] || ((type == GEE_TYPE_NUMBER || type == GEE_TYPE_DATETIME) &&
                                               FormatPictureHolds(type, info.picture));
        char none[1] = {};
        ob.pointer = keep ? info.picture : none;
        // The picture goes before the formula, so the field never has the new content together
        // with a picture of the old kind.
        SendEngine(inst, WM_GRE_FIELD_SET_PICTURE, 0, reinterpret_cast<LPARAM>(&ob));
        ob.value = reinterpret_cast<uintptr_t>(expression);
        SendEngine(inst, WM_GRE_FIELD_SET_FORMULA, 0, reinterpret_cast<LPARAM>(&ob));
        if (dynamic) {
            // As in ApplyWidth, -1 is the dynamic width.
            SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(-1), field);
            SendEngine(inst, WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(-1), field);
            SendEngine(inst, WM_GRE_FIELD_DEFAULT_TABS, 0, reinterpret_cast<LPARAM>(&ob));
        }
    });
}

LRESULT CommitContent(DesignerInstance* inst, HWND control) {
    RibbonState* s = StateOf(inst);
    if (!s->isDirty(RIB_CONTENT)) return 1;
    const std::string text = ControlText(control);
    HEXP expression = nullptr;
    // Two single quotes, the empty string literal, clear the content: the expression stays null
    // and the fields lose their formula.
    if (text != "''") {
        expression = ParseOrFindExpression(ExpressionContext(inst), text.c_str(), EditOf(control));
        // The text gave no expression: the edit stays pending and gets the focus back for
        // correction.
        if (!expression) {
            SetFocus(EditOf(control));
            return 0;
        }
    }
    s->setDirty(RIB_CONTENT, false);
    ApplyExpression(inst, expression);
    return 1;
}

void ApplyPicture(DesignerInstance* inst, const std::string& picture) {
    ForEachSelectedField(inst, [&](uint32_t field) {
        char text[GRE_FIELD_PICTURE_SIZE] = {};
        // Cuts the picture to the engine's field size and always terminates it; the control itself
        // would hand over a longer text.
        lstrcpynA(text, picture.c_str(), sizeof text);
        GreObjectBlock ob = {};
        ob.object = field;
        ob.pointer = text;
        SendEngine(inst, WM_GRE_FIELD_SET_PICTURE, 0, reinterpret_cast<LPARAM>(&ob));
    });
}

LRESULT CommitFormat(DesignerInstance* inst, HWND control) {
    RibbonState* s = StateOf(inst);
    if (!s->isDirty(RIB_FORMAT)) return 1;
    const std::string picture = ControlText(control);
    // ShowContent stored the fields' common data type with the box; -1 means that there was none.
    const auto type = static_cast<int>(GetWindowLongPtrA(control, GWLP_USERDATA));
    switch (CheckFormatPicture(inst, inst->design, type, picture.c_str())) {
    case FORMAT_RETRY:
        // Retry is also the answer when the window went during the question, so this is checked
        // before the focus is moved.
        if (!inst->WindowGone()) SetFocus(EditOf(control));
        return 0;
    case FORMAT_DROPPED:
        s->setDirty(RIB_FORMAT, false);
        RefreshRibbon(inst);
        return 1;
    default: break;
    }
    s->setDirty(RIB_FORMAT, false);
    ApplyPicture(inst, picture);
    return 1;
}

// The formula builder on the current field expression (editor button, command 55).
void OpenFormulaBuilder(DesignerInstance* inst) {
    // Edits the expression that the content box stands for. The builder gives back the expression
    // to use, which goes to the selected fields or, without any, just into the content box.
    RibbonState* s = StateOf(inst);
    HEC context = ExpressionContext(inst);
    HEXP current = ExpressionOf(s->expression);
    HEXP edited = nullptr;
    bool copied = false;
    // With no expression to start from, leftover text in the active editor and a leftover choice
    // in the content box are cleared, and the builder starts from null.
    if (!current) {
        if (inst->editor && IsWindow(inst->editor) && GetWindowTextLengthA(inst->editor) > 0)
            SetWindowTextA(inst->editor, "");
        SendMessageA(s->control(RIB_CONTENT), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        if (inst->editor && IsWindow(inst->editor)) SendMessageA(inst->editor, WM_KEYDOWN, VK_ESCAPE, 0);
    } else if (GEEIsExpNameGenerated(context, current)) {
        const auto fields = SelectedOfKind(inst, GRE_KIND_FIELD);
        // Another object than the one field that shows it uses the formula: its edit goes
        // to a copy. The engine reads the field and the formula from a block.
        GreObjectBlock ob = {};
        ob.object = fields.empty() ? 0 : fields[0];
        ob.value = s->expression;
        // Several selected fields get a copy without asking; for a single field the engine is
        // asked whether the name is used elsewhere.
        const bool own = fields.size() > 1 ||
                         (!fields.empty() && SendEngine(inst, WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&ob)) != 0);
        if (own) {
            GEEERROR error = {};
            if (HEXP copy = GEECloneExpression(context, current, nullptr, &error)) {
                current = copy;
                copied = true;
            }
        }
    }
    edited = reinterpret_cast<HEXP>(static_cast<uintptr_t>(SendEngine(
        inst, WM_GRE_BUILD_EXPRESSION, reinterpret_cast<WPARAM>(inst->design), reinterpret_cast<uintptr_t>(current))));
    if (!edited) {
        // No result means nothing to apply. Only a copy made above is destroyed; the original
        // still belongs to the report's fields.
        if (copied) GEEDestroyEXP(context, current);
        return;
    }
    s->expression = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(edited));
    if (inst->selFields > 0) ApplyExpression(inst, edited);
    else SetWindowTextA(s->control(RIB_CONTENT), GetExpressionDisplayText(context, edited).c_str());
}

void ClickRulerZero(DesignerInstance* inst) {
    // Only the origin changes and no object moves: the refresh writes the same position counted
    // from the other zero.
    inst->flags ^= DSN_FLAG_RULER_AT_MARGIN;
    SendMessageA(StateOf(inst)->control(RIB_RULERZERO), BM_SETCHECK, (inst->flags & DSN_FLAG_RULER_AT_MARGIN) ? 1 : 0, 0);
    LayoutRuler(inst);
    RefreshRibbon(inst);
}

void ClickAlignment(DesignerInstance* inst, int id) {
    // The engine's alignment is the button's distance from RIB_LEFT, so left is 0. ShowMerge uses
    // the same sum to check the buttons.
    const WPARAM adjust = static_cast<WPARAM>(id - RIB_LEFT);
    if (inst->selFields > 0) {
        ForEachSelectedField(inst, [&](uint32_t field) { SendEngine(inst, WM_GRE_FIELD_SET_ADJUST, adjust, field); });
    } else {
        SendEngine(inst, WM_GRE_SET_DEFAULT_ADJUST, adjust);
        RefreshRibbon(inst);
    }
}

void ClickStyle(DesignerInstance* inst, int id) {
    // By the time of the click notice the button has its new state, so this reads what the user
    // wants. Anything but 1, the mixed state included, counts as off.
    const bool on = SendMessageA(StateOf(inst)->control(id), BM_GETCHECK, 0, 0) == 1;
    ChangeFonts(inst, [&](LOGFONTA& font) {
        switch (id) {
        case RIB_BOLD: font.lfWeight = on ? FW_BOLD : FW_NORMAL; break;
        case RIB_ITALIC: font.lfItalic = on; break;
        case RIB_UNDERLINE: font.lfUnderline = on; break;
        default: font.lfStrikeOut = on; break;
        }
    });
}

void ChooseFace(DesignerInstance* inst, HWND box) {
    const LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (at < 0) return;
    char face[256] = {};
    // CB_GETLBTEXT takes no buffer size, so a text that would not fit with its terminator is
    // passed over beforehand.
    if (SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= static_cast<LRESULT>(sizeof face)) return;
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(face));
    // The face is kept terminated: 31 characters at most.
    ChangeFonts(inst, [&](LOGFONTA& font) {
        // Clears the whole array first, so that a shorter name leaves nothing of the old face
        // behind its terminator.
        std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
        lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    });
}

// The list entry's text of a combo box.
std::string EntryText(HWND box, LRESULT at) {
    // An invalid index, such as the -1 of an empty selection, is answered with a negative length
    // and gives an empty text. RibbonNotify relies on this for the size list.
    const LRESULT n = SendMessageA(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
    if (n < 0) return {};
    // One character more than the length, because the box writes a terminator as well; the resize
    // below takes it off again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// ---------------------------------------------------------------------------------------
// The lists.

// A size in hundredths of a point as the size list writes it: points with 2 decimals.
std::string SizeText(int32_t hundredths) {
    char text[TOOLS_FIXED_TEXT_SIZE] = {};
    ToolsFixedToText(hundredths, 0, text, 2);
    return text;
}

// The point sizes 1 to 327, the first that begins with "10" chosen.
void FillSizeList(HWND box) {
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    // Whole sizes only, written like 10.00. Half sizes such as 10.5 are not in the list but can be
    // typed, as CheckPointSize accepts them.
    for (int32_t size = 100; size <= 32700; size += 100) ToolsComboAddString(box, SizeText(size).c_str());
    SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("10"));
}


// ---------------------------------------------------------------------------------------
// Showing the selection.

void SetFixedText(DesignerInstance* inst, HWND control, int32_t value) {
    char text[TOOLS_FIXED_TEXT_SIZE] = {};
    // Any non-zero unit setting means metric. In inches the value has three decimals: 1250 is
    // written as 1.250.
    if (inst->units) ToolsMetricToText(value, 0, text);
    else ToolsFixedToText(value, 0, text, 3);
    SetWindowTextA(control, text);
}

// The order is relied on: ShowMerge picks dynamic and maximum by the indexes 0 and 1, and
// RibbonNotify reads a choice the same way. The box must therefore stay unsorted.
void FillWidthList(DesignerInstance* inst, HWND box) {
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    ToolsComboAddString(box, LoadText(inst, IDS_RIB_DYNAMIC).c_str());
    ToolsComboAddString(box, LoadText(inst, IDS_RIB_MAXIMUM).c_str());
}

// Choosing index -1 empties the box, so a text that is not in the list has to be written after
// that. The search compares whole entries and ignores case.
void SelectOrShow(HWND box, const std::string& text) {
    const LRESULT at = SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    if (at < 0) SetWindowTextA(box, text.c_str());
}

// Writes a merge into the controls. Without fields only position and width have a meaning and the
// rest is left alone. RefreshRibbon calls it with the refreshing flag set, so none of these writes
// counts as typing.
void ShowMerge(DesignerInstance* inst, const RibbonMerge& m, bool fields) {
    RibbonState* s = StateOf(inst);
    // Position and width.
    HWND pos = s->control(RIB_POS);
    // Three cases: objects that differ leave the box empty, an automatic position shows a word,
    // and a real one is written relative to the ruler's zero.
    if (m.left == RIB_MIXED) SetWindowTextA(pos, "");
    else if (static_cast<uint32_t>(m.left) == GRE_AUTOMATIC || static_cast<uint32_t>(m.left) == GRE_AUTOMATIC_2)
        SetWindowTextA(pos, LoadText(inst, IDS_RIB_LINKED).c_str());
    else SetFixedText(inst, pos, m.left - ((inst->flags & DSN_FLAG_RULER_AT_MARGIN) ? inst->marginLeft : 0));
    HWND width = s->control(RIB_WIDTH);
    FillWidthList(inst, width);
    if (m.width == -1) SendMessageA(width, CB_SETCURSEL, 0, 0);
    else if (m.width == -2) SendMessageA(width, CB_SETCURSEL, 1, 0);
    else if (m.width == RIB_MIXED) SetWindowTextA(width, "");
    else SetFixedText(inst, width, m.width);
    if (!fields) return;
    // Font and size.
    HWND font = s->control(RIB_FONT);
    const bool visible = IsWindowVisible(font) != 0;
    // The box is hidden while its choice changes, so the step is not seen, and comes back only if
    // it was visible before.
    if (visible) ShowWindow(font, SW_HIDE);
    // A face that is not in the list is not found, and the -1 of the failed search clears the box
    // just as mixed faces do.
    if (m.faceMixed) SendMessageA(font, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    else SendMessageA(font, CB_SETCURSEL,
                      static_cast<WPARAM>(SendMessageA(font, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                       reinterpret_cast<LPARAM>(m.face))),
                      0);
    if (visible) ShowWindow(font, SW_SHOWNA);
    HWND size = s->control(RIB_SIZE);
    if (m.size == RIB_MIXED) {
        SendMessageA(size, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    } else {
        SelectOrShow(size, SizeText(m.size));
    }
    // Alignment and styles.
    for (int id = RIB_LEFT; id <= RIB_RIGHT; ++id)
        SendMessageA(s->control(id), BM_SETCHECK, m.adjust == id - RIB_LEFT ? 1 : 0, 0);
    // In the order of the button ids from RIB_BOLD on. A mixed style gives check state 2, the
    // undetermined one; a mixed alignment matches none of the three buttons and leaves them all
    // unchecked.
    const int32_t styles[] = {m.bold, m.italic, m.underline, m.strikeout};
    for (int i = 0; i < 4; ++i)
        SendMessageA(s->control(RIB_BOLD + i), BM_SETCHECK, styles[i] == RIB_MIXED ? 2 : styles[i] ? 1 : 0, 0);
}

void ShowContent(DesignerInstance* inst, const RibbonMerge& m) {
    RibbonState* s = StateOf(inst);
    HWND content = s->control(RIB_CONTENT);
    // Content is open to editing when all fields share one formula, or all have none, and none of
    // them is a crosstab's. Otherwise box and editor button are disabled and OpenFormulaBuilder
    // gets no expression.
    const bool shown = m.content != RIB_MIXED && !m.computed;
    s->expression = shown ? static_cast<uint32_t>(m.content) : 0;
    SendMessageA(content, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextA(content, shown && m.content
                                ? GetExpressionDisplayText(ExpressionContext(inst), ExpressionOf(m.content)).c_str()
                                : "");
    if (shown && m.content) SelectOrShow(content, GetExpressionDisplayText(ExpressionContext(inst), ExpressionOf(m.content)));
    EnableWindow(content, shown);
    EnableWindow(s->control(RIB_EDITOR), shown);
    // The format box offers the pictures of the one data type of every field.
    HWND format = s->control(RIB_FORMAT);
    const bool typed = FillFormatBox(inst, format, m.dataType, m.pictureMixed ? "" : m.picture);
    // Kept with the box for CommitFormat, which checks a typed picture against this type.
    SetWindowLongPtrA(format, GWLP_USERDATA, typed ? m.dataType : -1);
    EnableWindow(format, typed);
}

// The tab stops of the first selected field, on the ruler's scale (the field's left
// plus each column's position); none without a field.
void ShowFieldTabs(DesignerInstance* inst, uint32_t field) {
    std::vector<int32_t> stops;
    GreFieldInfo info = {};
    if (field && SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info))
        if (GreTabSettings* tabs = TabsOf(inst, field)) {
            // A stop is stored relative to its field: with the field at 1000 a column at 500 goes
            // on the ruler at 1500. Stops beyond the ruler's limit are left out.
            for (int16_t i = 0; i < tabs->count && stops.size() < CTL_RULER_MAX_TABS; ++i)
                stops.push_back(info.laidLeft + tabs->entries[i].position);
            // The block from TabsOf belongs to the caller and is freed here.
            ToolsMemFree(tabs);
        }
    // Sent with an empty list too, which takes the previous field's stops off the ruler.
    SendMessageA(inst->ruler, CTL_RULER_SET_TABS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
}

// The ruler's stops moved: every selected field takes them as its columns, measured
// from its own left. A column keeps the alignment and repeat it had at its place; each
// runs to the next stop, the last keeps its width.
void TakeRulerTabs(DesignerInstance* inst) {
    int32_t stops[CTL_RULER_MAX_TABS] = {};
    const auto count = static_cast<int>(SendMessageA(inst->ruler, CTL_RULER_GET_TABS, CTL_RULER_MAX_TABS,
                                                     reinterpret_cast<LPARAM>(stops)));
    constexpr int16_t kLastWidth = 1000;
    ForEachSelectedField(inst, [&](uint32_t field) {
        GreFieldInfo info = {};
        if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info)) return;
        GreTabSettings* old = TabsOf(inst, field);
        std::vector<int16_t> positions;
        for (int i = 0; i < count; ++i) {
            // Stops left of the field, or too far for the 16-bit position, are left out for that
            // field. With the field at 1000, stops at 800, 1500 and 2500 become 500 and 1500.
            const int32_t at = stops[i] - info.laidLeft;
            if (at >= 0 && at <= INT16_MAX) positions.push_back(static_cast<int16_t>(at));
        }
        // The settings are a header with the entries behind it in one block, so a zeroed byte
        // buffer of the full length is made and read as the structure.
        std::vector<uint8_t> bytes(sizeof(GreTabSettings) + positions.size() * sizeof(GreTabEntry));
        auto* tabs = reinterpret_cast<GreTabSettings*>(bytes.data());
        tabs->count = static_cast<int16_t>(positions.size());
        tabs->repeat = old ? old->repeat : 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            GreTabEntry& e = tabs->entries[i];
            const bool had = old && static_cast<int16_t>(i) < old->count;
            // Columns are matched by index, not by distance: the second stop takes over the second
            // column's settings. Stops beyond the old count start left-aligned and 1000 wide.
            e = had ? old->entries[i] : GreTabEntry{0, kLastWidth, GRE_ADJUST_LEFT, 0, 0};
            e.position = positions[i];
            // The distance to the next stop, at least 1 even when two stops coincide: 500 and 1500
            // give the first column a width of 1000.
            if (i + 1 < positions.size()) e.width = static_cast<int16_t>(std::max(1, positions[i + 1] - positions[i]));
        }
        // Freed only here, after the loop has copied the entries it keeps.
        if (old) ToolsMemFree(old);
        SendItemMessage(inst, WM_GRE_FIELD_SET_TABS, field, tabs);
    });
    SendEngine(inst, WM_GRE_SET_MODIFIED, 1);
}

// The ruler marks the merged fields' left and width; without fields it marks none.
void MarkRuler(DesignerInstance* inst, const RibbonMerge* m) {
    if (!inst->ruler) return;
    ShowFieldTabs(inst, m ? FirstSelectedOfKind(inst, GRE_KIND_FIELD) : 0);
    // A mixed left, or one from GRE_AUTOMATIC_2 up when read as unsigned, is no place on the
    // scale, so the marker is hidden.
    if (!m || m->left == RIB_MIXED || static_cast<uint32_t>(m->left) >= GRE_AUTOMATIC_2) {
        SendMessageA(inst->ruler, CTL_RULER_HIDE_MARKER, static_cast<WPARAM>(-1), 0);
        return;
    }
    SendMessageA(inst->ruler, CTL_RULER_SET_MARKER, static_cast<WPARAM>(m->left), 0);
}

// The ruler's clicks: tab stops moved (0x301), the Tabs dialog asked for (0x302).
void CALLBACK RulerClicked(HWND ruler, UINT code) {
    // The callback gets nothing but the ruler's window; the designer is found through its parent,
    // the design window.
    DesignerInstance* inst = InstanceOf(GetParent(ruler));
    if (!inst) return;
    if (code == 0x301) TakeRulerTabs(inst);
    // Posted rather than sent, so that the ruler finishes its click before the dialog opens. The
    // command number is translated to the id the menu uses.
    if (code == 0x302) PostMessageA(inst->design, WM_COMMAND, inst->commandIds[DSNCMD_TABS], 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------

// The faces of a device's fonts with the list's mark of each: the font type's TrueType
// bit picks between the two marks given.
void AddDeviceFonts(HWND box, HDC dc, LPARAM trueType, LPARAM other) {
    // Without a device, or without an answer for it, the box is left as it is. The memory block
    // belongs to this function from here on.
    HGLOBAL fonts = dc ? ToolsEnumFonts(dc) : nullptr;
    if (!fonts) return;
    if (const auto* base = static_cast<const uint8_t*>(GlobalLock(fonts))) {
        uint16_t count = 0;
        std::memcpy(&count, base, sizeof count);
        for (uint16_t i = 0; i < count; ++i) {
            ToolsFontEntry entry;
            // The entries follow a 16-bit count without padding and so may lie at unaligned
            // addresses; they are copied out instead of being read in place.
            std::memcpy(&entry, base + sizeof count + i * sizeof entry, sizeof entry);
            entry.logFont.lfFaceName[LF_FACESIZE - 1] = 0;
            const char* face = entry.logFont.lfFaceName;
            // A face already in the box is skipped and keeps its first mark, so the order in which
            // devices are added decides which mark a shared face gets.
            if (!face[0] ||
                SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face)) >= 0)
                continue;
            const LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
            if (at >= 0)
                SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(at),
                             (entry.fontType & TRUETYPE_FONTTYPE) ? trueType : other);
        }
        GlobalUnlock(fonts);
    }
    GlobalFree(fonts);
}

std::string PointSizeText(int32_t hundredths) {
    // At most one decimal, and further digits are cut: 1200 gives 12, 1050 gives 10.5 and 1255
    // gives 12.5.
    char text[16];
    if (hundredths % 100) std::snprintf(text, sizeof text, "%d.%d", hundredths / 100, (hundredths % 100) / 10);
    else std::snprintf(text, sizeof text, "%d", hundredths / 100);
    return text;
}

// Answers 0 and stores the size, 1 for a number that is no allowed size, or 2 for no number; the
// output is written only for 0. "10.5" and "10.50" both give 1050. "10.3" is 1030, no half step,
// and gives 1. "10.55" leaves a 5 unread and gives 2.
int CheckPointSize(const char* text, int32_t* hundredths) {
    if (!text) return 2;
    while (*text == ' ' || *text == '\t') ++text;
    // Points with at most one decimal.
    int32_t whole = 0, tenth = 0;
    const char* p = text;
    bool digits = false;
    while (*p >= '0' && *p <= '9') {
        // Stops before the number can overflow: the part before the point ends at 1000009 at most,
        // and a hundred times that still fits 32 bits.
        if (whole > 100000) return 1;
        whole = whole * 10 + (*p++ - '0');
        digits = true;
    }
    if (*p == '.') {
        ++p;
        // Digits on one side of the point are enough: "5." is 500, while ".5" is a number too but
        // at 50 lies below the smallest size.
        if (*p >= '0' && *p <= '9') {
            tenth = *p++ - '0';
            digits = true;
        }
        // The list writes two decimals: a second one may only be a zero.
        while (*p == '0') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (!digits || *p) return 2;
    const int32_t size = whole * 100 + tenth * 10;
    // From 1 to 327.5 points, in half points.
    if (size < 100 || size > 32750 || size % 50) return 1;
    *hundredths = size;
    return 0;
}

// Folds one field into the merge. The first call copies the values and each later one turns a
// value that differs into RIB_MIXED, which then stays: widths 1000, 1000 and 1200 end up mixed.
// The caller must pass first for exactly the first field it merges.
void MergeRibbonField(RibbonMerge* m, const RibbonFieldValues& f, bool first) {
    const auto merge = [first](int32_t& into, int32_t value) {
        if (first) into = value;
        else if (into != value) into = RIB_MIXED;
    };
    // The sign of lfHeight only tells how the height is meant; without dropping it, equal sizes
    // could count as different.
    const int32_t size = f.font.lfHeight < 0 ? -f.font.lfHeight : f.font.lfHeight;
    merge(m->left, static_cast<int32_t>(f.left));
    merge(m->width, static_cast<int32_t>(f.width));
    merge(m->size, size);
    merge(m->bold, f.font.lfWeight >= FW_BOLD ? 1 : 0);
    merge(m->italic, f.font.lfItalic ? 1 : 0);
    merge(m->underline, f.font.lfUnderline ? 1 : 0);
    merge(m->strikeout, f.font.lfStrikeOut ? 1 : 0);
    merge(m->adjust, f.adjust);
    merge(m->content, static_cast<int32_t>(f.content));
    // A field without content has the type -1, so together with a number field the type becomes
    // mixed.
    merge(m->dataType, f.content ? f.dataType : -1);
    if (first) {
        lstrcpynA(m->face, f.font.lfFaceName, sizeof m->face);
        lstrcpynA(m->picture, f.picture ? f.picture : "", sizeof m->picture);
        m->faceMixed = m->pictureMixed = 0;
        m->computed = f.computed;
    } else {
        // Compares only as many characters as the stored copy can hold, or a longer text would
        // differ from its own shortened copy.
        if (std::strncmp(m->face, f.font.lfFaceName, sizeof m->face - 1) != 0) m->faceMixed = 1;
        if (std::strncmp(m->picture, f.picture ? f.picture : "", sizeof m->picture - 1) != 0) m->pictureMixed = 1;
        // One crosstab field in the selection is enough to close the content box for all of them.
        m->computed = m->computed || f.computed;
    }
}

bool CreateFormatRibbon(DesignerInstance* inst) {
    if (inst->ribbon) return true;
    MakeLayout(inst);
    auto* s = new RibbonState;
    // Attached before any control exists: DestroyFormatRibbon can then undo a half-made ribbon,
    // and messages sent during creation find the state. The windows are created hidden, and
    // PlaceRibbon shows them.
    inst->ribbon = s;
    inst->flags |= DSN_FLAG_RIBBON;
    const auto make = [&](const char* cls, const char* text, DWORD style, int id, const void* param = nullptr) {
        const Place* p = PlaceOf(id);
        const bool list = std::strcmp(cls, CTL_CLASS_NAME_COMBOBOX) == 0;
        HWND w = CreateWindowExA(0, cls, text, WS_CHILD | style, p->x, p->y, p->width,
                                 p->height + (list ? g_layout.listHeight : 0), inst->design,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst->module,
                                 const_cast<void*>(param));
        // The ruler is left out because it does not take the ribbon font.
        if (w && id != RIB_RULER) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(g_layout.font), 0);
        return w;
    };
    const DWORD combo = WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL;
    CtlRulerCreate ruler = {};
    // Handed to the ruler as its creation parameter, so the local structure has to last only
    // through CreateWindowExA.
    ruler.scaleNum = inst->scaleNum;
    ruler.scaleDen = inst->scaleDen;
    ruler.leftMargin = inst->marginLeft;
    ruler.printableWidth = inst->pageWidth - inst->marginLeft - inst->marginRight;
    ruler.units = static_cast<int32_t>(inst->units);
    ruler.visible = 1;
    for (int id : kCreationOrder) {
        HWND w = nullptr;
        switch (id) {
        case RIB_POS: w = make(CTL_CLASS_NAME_EDIT, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, id); break;
        case RIB_WIDTH: w = make(CTL_CLASS_NAME_COMBOBOX, "", combo | CBS_DROPDOWN, id); break;
        case RIB_FONT:
            // Drawn by the designer, through RibbonMeasureItem and RibbonDrawItem. CBS_HASSTRINGS
            // keeps the names in the box all the same, which the searches by face name need.
            w = make(CTL_CLASS_NAME_COMBOBOX, "",
                     WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | CBS_SORT, id);
            break;
        case RIB_SIZE: w = make(CTL_CLASS_NAME_COMBOBOX, "", combo | CBS_DROPDOWN, id); break;
        // WS_GROUP starts a group and the two buttons after it belong to it; the next WS_GROUP, on
        // the bold button, ends it.
        case RIB_LEFT: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "adjustl|0x00c0c0c0", WS_GROUP, id); break;
        case RIB_CENTRE: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "adjustc|0x00c0c0c0", 0, id); break;
        case RIB_RIGHT: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "adjustr|0x00c0c0c0", 0, id); break;
        case RIB_BOLD: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "bold|0x00c0c0c0", WS_GROUP | CTL_OPTION_CHECK, id); break;
        case RIB_ITALIC: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "italic|0x00c0c0c0", CTL_OPTION_CHECK, id); break;
        case RIB_UNDERLINE: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "underln|0x00c0c0c0", CTL_OPTION_CHECK, id); break;
        case RIB_STRIKE: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "strike|0x00c0c0c0", CTL_OPTION_CHECK, id); break;
        case RIB_CONTENT: w = make(CTL_CLASS_NAME_COMBOBOX, "", combo | CBS_DROPDOWN, id); break;
        case RIB_EDITOR: w = make(CTL_CLASS_NAME_COMMANDBUTTON, "editor|0x00c0c0c0", WS_GROUP, id); break;
        case RIB_FORMAT: w = make(CTL_CLASS_NAME_COMBOBOX, "", combo | CBS_DROPDOWN, id); break;
        case RIB_RULER: w = make(CTL_CLASS_NAME_RULER, nullptr, 0, id, &ruler); break;
        default: w = make(CTL_CLASS_NAME_OPTIONBUTTON, "rulzero|0x00ffffff", WS_GROUP | CTL_OPTION_CHECK, id); break;
        }
        // One failed control gives up the whole ribbon, including those already created.
        if (!w) {
            DestroyFormatRibbon(inst);
            return false;
        }
        s->controls[id - RIB_FIRST] = w;
    }
    // Each label takes the id left of its field's, in the ribbon's range: whatever shows
    // or hides the ribbon's children by id takes the labels along.
    for (int i = 0; i < 6; ++i) {
        const Place& p = g_layout.labels[i];
        s->labels[i] = CreateWindowExA(0, CTL_CLASS_NAME_STATIC, LoadText(inst, g_layout.labelIds[i]).c_str(),
                                       WS_CHILD | SS_LEFT | SS_NOPREFIX, p.x, p.y, p.width, p.height, inst->design,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(RibbonLabelId(p.id))), inst->module,
                                       nullptr);
        SendMessageA(s->labels[i], WM_SETFONT, reinterpret_cast<WPARAM>(g_layout.font), 0);
    }
    SendMessageA(s->control(RIB_POS), EM_LIMITTEXT, 10, 0);
    SendMessageA(s->control(RIB_WIDTH), CB_LIMITTEXT, 7, 0);
    // Six characters hold the longest size there is, 327.50.
    SendMessageA(s->control(RIB_SIZE), CB_LIMITTEXT, 6, 0);
    SendMessageA(s->control(RIB_FORMAT), CB_LIMITTEXT, 64, 0);
    Subclass(s->control(RIB_POS), FieldProc);
    // In these boxes the typing happens in the edit inside, so that one is taken over. The font
    // box has none and is taken over itself, with its own procedure.
    for (int id : {RIB_WIDTH, RIB_SIZE, RIB_CONTENT, RIB_FORMAT}) Subclass(EditOf(s->control(id)), FieldProc);
    Subclass(s->control(RIB_FONT), FontBoxProc);
    SendMessageA(s->control(RIB_LEFT), BM_SETCHECK, 1, 0);
    // The point sizes; the fonts and the report's expressions come with the block
    // windows' rebuild that follows the ribbon's creation.
    FillSizeList(s->control(RIB_SIZE));
    FillWidthList(inst, s->control(RIB_WIDTH));
    inst->ruler = s->control(RIB_RULER);
    SendMessageA(inst->ruler, CTL_RULER_SET_CLICK, 1, reinterpret_cast<LPARAM>(RulerClicked));
    return true;
}

void DestroyFormatRibbon(DesignerInstance* inst) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    // The windows go before the state: while they are destroyed they still send messages, and
    // inst->ribbon has to be valid for those. Empty slots of a half-made ribbon are skipped.
    for (HWND& w : s->controls)
        if (w && IsWindow(w)) DestroyWindow(w);
    for (HWND& w : s->labels)
        if (w && IsWindow(w)) DestroyWindow(w);
    inst->ruler = nullptr;
    inst->ribbon = nullptr;
    delete s;
}

// 0 while the ribbon is switched off. Two rows of 26 and the etched line under the last make 54,
// which is also where PlaceRibbon puts the ruler.
int RibbonControlsHeight(const DesignerInstance* inst) {
    if (!inst->ribbon || !(inst->flags & DSN_FLAG_RIBBON)) return 0;
    return g_layout.rowHeight * g_layout.rows + 2;
}

void PlaceRibbon(DesignerInstance* inst, int width) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    // All three are needed, so a resize during the preview does not bring the ribbon back.
    const bool shown = (inst->flags & DSN_FLAG_RIBBON) != 0 && inst->surfaceBuilt && !inst->previewing;
    for (int id : kCreationOrder) {
        HWND w = s->control(id);
        if (!w) continue;
        if (id == RIB_RULER) {
            const int top = RibbonControlsHeight(inst);
            // The ruler takes the full width and is twice as high, 30 pixels, when it also shows
            // its row of tab stops.
            MoveWindow(w, 0, top, width, (inst->flags & DSN_FLAG_TAB_RULER) ? 2 * kRulerHeight : kRulerHeight, TRUE);
            SendMessageA(w, CTL_RULER_SHOW_TABS, (inst->flags & DSN_FLAG_TAB_RULER) ? 1 : 0, 0);
        }
        ShowWindow(w, shown ? SW_SHOWNA : SW_HIDE);
    }
    for (HWND w : s->labels) ShowWindow(w, shown ? SW_SHOWNA : SW_HIDE);
}

// Null also while the ribbon exists but is switched off, so nobody works with an edit that cannot
// be seen.
HWND RibbonContentEdit(const DesignerInstance* inst) {
    const RibbonState* s = StateOf(inst);
    if (!s || !(inst->flags & DSN_FLAG_RIBBON)) return nullptr;
    return EditOf(s->control(RIB_CONTENT));
}

void ShowRibbonContent(DesignerInstance* inst, uint32_t formula) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    s->expression = formula;
    SetWindowTextA(s->control(RIB_CONTENT),
                   formula ? GetExpressionDisplayText(ExpressionContext(inst), ExpressionOf(formula)).c_str() : "");
    // Cleared after the text is set: what is shown here was not typed and must not be committed.
    s->setDirty(RIB_CONTENT, false);
}

// A gesture under way shows its left and width as they go: each box is enabled for it
// (a rubber rectangle runs while nothing that has a position is selected).
void ShowRibbonPosition(DesignerInstance* inst, int32_t left) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    EnableWindow(s->control(RIB_POS), TRUE);
    SetFixedText(inst, s->control(RIB_POS), left - ((inst->flags & DSN_FLAG_RULER_AT_MARGIN) ? inst->marginLeft : 0));
    // Setting the edit's text sends EN_CHANGE, which RibbonNotify records as typing. Clearing the
    // bit afterwards keeps the value shown during a gesture from being committed.
    s->setDirty(RIB_POS, false);
}

void ShowRibbonWidth(DesignerInstance* inst, int32_t width) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    HWND box = s->control(RIB_WIDTH);
    EnableWindow(box, TRUE);
    // The list's choice is removed first; clearing it empties the box, so the number has to be
    // written after it.
    SendMessageA(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetFixedText(inst, box, width);
    s->setDirty(RIB_WIDTH, false);
}

// Typing only marks the field as pending, RIB_NOTE_COMMIT applies it, and a choice from a list or
// a click on a button is applied at once. The answer is 0 only for a refused commit, and 1
// otherwise, even for notices that are ignored.
LRESULT RibbonNotify(DesignerInstance* inst, HWND control, UINT note, UINT id) {
    RibbonState* s = StateOf(inst);
    if (!s || s->refreshing) return 1;
    if (!control) control = s->control(static_cast<int>(id));
    const bool edited = note == EN_CHANGE || note == CBN_EDITCHANGE;
    switch (id) {
    case RIB_POS:
        if (edited) s->setDirty(RIB_POS, true);
        return note == RIB_NOTE_COMMIT ? CommitPosition(inst, control) : 1;
    case RIB_WIDTH:
        if (edited) s->setDirty(RIB_WIDTH, true);
        if (note == CBN_SELCHANGE) {
            const LRESULT at = SendMessageA(control, CB_GETCURSEL, 0, 0);
            if (at == 0 || at == 1) ApplyWidth(inst, at == 0 ? -1 : -2);
        }
        return note == RIB_NOTE_COMMIT ? CommitWidth(inst, control) : 1;
    case RIB_FONT:
        if (note == CBN_SELCHANGE) ChooseFace(inst, control);
        return 1;
    case RIB_SIZE:
        if (edited) s->setDirty(RIB_SIZE, true);
        if (note == CBN_SELCHANGE) {
            int32_t size = 0;
            // When this notice arrives the box's edit still holds the old text, so the entry
            // chosen in the list is read instead.
            if (CheckPointSize(EntryText(control, SendMessageA(control, CB_GETCURSEL, 0, 0)).c_str(), &size) == 0)
                ApplySize(inst, size);
        }
        return note == RIB_NOTE_COMMIT ? CommitSize(inst, control) : 1;
    case RIB_LEFT: case RIB_CENTRE: case RIB_RIGHT:
        if (note == BN_CLICKED) ClickAlignment(inst, static_cast<int>(id));
        return 1;
    case RIB_BOLD: case RIB_ITALIC: case RIB_UNDERLINE: case RIB_STRIKE:
        if (note == BN_CLICKED) ClickStyle(inst, static_cast<int>(id));
        return 1;
    case RIB_CONTENT:
        if (edited) s->setDirty(RIB_CONTENT, true);
        if (note == CBN_SELCHANGE) {
            const LRESULT at = SendMessageA(control, CB_GETCURSEL, 0, 0);
            // A choice from the list only makes sense for selected fields; without any it is taken
            // back, so the box does not show content that belongs to nothing.
            if (inst->selFields > 0 && at >= 0) {
                if (HEXP e = FindExpressionByDisplayText(ExpressionContext(inst), EntryText(control, at).c_str()))
                    ApplyExpression(inst, e);
            } else {
                SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            }
        }
        return note == RIB_NOTE_COMMIT ? CommitContent(inst, control) : 1;
    case RIB_FORMAT:
        if (edited) s->setDirty(RIB_FORMAT, true);
        if (note == CBN_SELCHANGE) {
            const LRESULT at = SendMessageA(control, CB_GETCURSEL, 0, 0);
            if (inst->selFields > 0 && at >= 0) ApplyPicture(inst, EntryText(control, at));
            else SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        return note == RIB_NOTE_COMMIT ? CommitFormat(inst, control) : 1;
    case RIB_EDITOR:
        if (note == BN_CLICKED) {
            // The builder takes the focus away; it goes back to the window that had it, if that
            // still exists.
            HWND focus = GetFocus();
            OpenFormulaBuilder(inst);
            if (focus && IsWindow(focus)) SetFocus(focus);
        }
        return 1;
    case RIB_RULERZERO:
        if (note == BN_CLICKED) {
            ClickRulerZero(inst);
        }
        return 1;
    default: return 1;
    }
}

// Brings every control in line with the selection: fields first, then one kind of the other
// objects, and with nothing selected the default font and alignment. Text typed but not committed
// is lost, since all dirty bits are cleared. Does nothing until the design surface is built.
void RefreshRibbon(DesignerInstance* inst) {
    RibbonState* s = StateOf(inst);
    if (!s || !inst->surfaceBuilt) return;
    s->refreshing = true;
    s->expression = 0;
    s->dirty = 0;
    // One entry for each id from 300 to 322, indexed by the distance from RIB_FIRST.
    bool enabled[23] = {};
    RibbonMerge m = {};
    const auto enable = [&](std::initializer_list<int> ids) {
        for (int id : ids) enabled[id - RIB_FIRST] = true;
    };
    const auto fields = SelectedOfKind(inst, GRE_KIND_FIELD);
    HEC context = ExpressionContext(inst);
    if (!inst->report) {
        // No report: nothing to show or change until one is opened or made.
    } else if (!fields.empty()) {
        for (int id = RIB_FIRST; id <= RIB_LAST; ++id) enabled[id - RIB_FIRST] = true;
        bool first = true;
        // Fields mostly share their formulas: each formula's data type is asked once.
        std::map<uint32_t, int32_t> types;
        for (uint32_t field : fields) {
            GreFieldInfo info;
            // A field that cannot be read is passed over with first still set, so that the merge
            // starts from one that can.
            if (!ReadField(inst, field, &info)) continue;
            RibbonFieldValues v = {};
            v.left = info.left;
            v.width = info.width;
            v.font = info.font;
            v.adjust = info.adjust;
            v.content = info.formula;
            v.picture = info.picture;
            if (info.formula) {
                // try_emplace adds an entry only for a formula not seen yet, and added tells which
                // case it was; the expression library is asked just then.
                auto [at, added] = types.try_emplace(info.formula, -1);
                if (added) at->second = GEEGetExpressionDataType(context, ExpressionOf(info.formula));
                v.dataType = at->second;
            } else {
                v.dataType = -1;
            }
            // A crosstab's content is the crosstab's own: not typed over in the box.
            v.computed = (info.flags & GRE_FIELD_CREATE_CROSSTAB) != 0;
            MergeRibbonField(&m, v, first);
            first = false;
        }
        ShowMerge(inst, m, true);
        ShowContent(inst, m);
        MarkRuler(inst, &m);
    } else if (inst->selBoxes || inst->selPictures || inst->selGraphs) {
        enable({RIB_POS, RIB_WIDTH, RIB_RULER, RIB_RULERZERO});
        // One kind only is merged, boxes before pictures before graphs, even if several kinds are
        // selected.
        const uint16_t kind = inst->selBoxes ? GRE_KIND_BOX : inst->selPictures ? GRE_KIND_PICTURE : GRE_KIND_GRAPH;
        bool first = true;
        for (uint32_t object : SelectedOfKind(inst, kind)) {
            int32_t left = 0, width = 0;
            if (kind == GRE_KIND_GRAPH) {
                GreGraphInfoOut g = {};
                if (!SendItemMessage(inst, WM_GRE_GRAPH_GET_INFO, object, &g)) continue;
                left = g.left;
                width = g.width;
            } else {
                GreItemInfo item = {};
                if (!SendItemMessage(inst, kind == GRE_KIND_BOX ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, object,
                                     &item))
                    continue;
                left = item.left;
                width = item.width;
            }
            if (first) m.left = left, m.width = width;
            else {
                if (m.left != left) m.left = RIB_MIXED;
                if (m.width != width) m.width = RIB_MIXED;
            }
            first = false;
        }
        ShowMerge(inst, m, false);
        MarkRuler(inst, nullptr);
    } else {
        enable({RIB_FONT, RIB_SIZE, RIB_LEFT, RIB_CENTRE, RIB_RIGHT, RIB_BOLD, RIB_ITALIC, RIB_UNDERLINE, RIB_STRIKE,
                RIB_RULER, RIB_RULERZERO});
        RibbonFieldValues v = {};
        SendEngine(inst, WM_GRE_GET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(&v.font));
        v.adjust = static_cast<uint16_t>(SendEngine(inst, WM_GRE_GET_DEFAULT_ADJUST));
        // A merge of one made-up field holding the defaults. Its left and width of 0 are written
        // by ShowMerge too, but both boxes are disabled here and the loop below empties them
        // again.
        MergeRibbonField(&m, v, true);
        ShowMerge(inst, m, true);
        MarkRuler(inst, nullptr);
    }
    for (int id = RIB_FIRST; id <= RIB_LAST; ++id) {
        HWND w = s->control(id);
        if (!w) continue;
        // A disabled control is emptied so that it shows nothing stale. Ids from RIB_RULER on are
        // only enabled or disabled.
        if (!enabled[id - RIB_FIRST] && id < RIB_RULER) {
            if (id == RIB_POS) SetWindowTextA(w, "");
            else if (id == RIB_WIDTH || id == RIB_FONT || id == RIB_SIZE || id == RIB_CONTENT || id == RIB_FORMAT) {
                SendMessageA(w, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                SetWindowTextA(w, "");
            } else SendMessageA(w, BM_SETCHECK, 0, 0);
        }
        // The content box, its editor and the format box keep what the merge gave them.
        if (fields.empty() || (id != RIB_CONTENT && id != RIB_EDITOR && id != RIB_FORMAT))
            EnableWindow(w, enabled[id - RIB_FIRST]);
    }
    SendMessageA(s->control(RIB_RULERZERO), BM_SETCHECK, (inst->flags & DSN_FLAG_RULER_AT_MARGIN) ? 1 : 0, 0);
    // Reset last, after the final write to a control, or that write would be taken for input.
    s->refreshing = false;
}

// Returns whether the command is one of the ribbon's, with the message result going into *result.
// A command whose button is missing or disabled still counts as handled.
bool RibbonCommand(DesignerInstance* inst, UINT command, LRESULT* result) {
    RibbonState* s = StateOf(inst);
    *result = 1;
    const auto click = [&](int id) {
        HWND button = s ? s->control(id) : nullptr;
        if (!button || !IsWindowEnabled(button)) return;
        // Presses the real button, so a menu command or shortcut toggles it and runs the same
        // BN_CLICKED path as the mouse.
        SendMessageA(button, BM_CLICK, 0, 0);
    };
    const auto focus = [&](int id, bool selectAll) {
        HWND control = s ? s->control(id) : nullptr;
        if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control)) return;
        HWND edit = EditOf(control);
        // A field that already has the focus is left alone, so its caret and selection stay.
        if (GetFocus() == edit) return;
        SetFocus(id == RIB_FONT ? control : edit);
        if (selectAll) SendMessageA(edit, EM_SETSEL, 0, -1);
    };
    switch (command) {
    case DSNCMD_RULER:
    case DSNCMD_TABRULER: {
        // Only the flag is flipped here; SizeCanvas then lays the window out anew for the space
        // the ribbon or the tab row takes or frees.
        inst->flags ^= command == DSNCMD_RULER ? DSN_FLAG_RIBBON : DSN_FLAG_TAB_RULER;
        RECT client;
        GetClientRect(inst->design, &client);
        SizeCanvas(inst, client.right, client.bottom);
        InvalidateRect(inst->design, nullptr, TRUE);
        return true;
    }
    case DSNCMD_BOLD: click(RIB_BOLD); return true;
    case DSNCMD_ITALIC: click(RIB_ITALIC); return true;
    case DSNCMD_UNDERLINE: click(RIB_UNDERLINE); return true;
    case DSNCMD_STRIKEOUT: click(RIB_STRIKE); return true;
    case DSNCMD_JUSTIFYCENTER: click(RIB_CENTRE); return true;
    case DSNCMD_JUSTIFYLEFT: click(RIB_LEFT); return true;
    case DSNCMD_JUSTIFYRIGHT: click(RIB_RIGHT); return true;
    case DSNCMD_EXPRESSIONEDITOR:
        if (s && IsWindowEnabled(s->control(RIB_EDITOR))) RibbonNotify(inst, s->control(RIB_EDITOR), BN_CLICKED, RIB_EDITOR);
        return true;
    case DSNCMD_RULERZERO: click(RIB_RULERZERO); return true;
    case DSNCMD_FOCUSFONT: focus(RIB_FONT, false); return true;
    case DSNCMD_FOCUSSIZE: focus(RIB_SIZE, false); return true;
    case DSNCMD_FOCUSXPOS: focus(RIB_POS, true); return true;
    case DSNCMD_FOCUSYPOS: focus(RIB_WIDTH, false); return true;
    case DSNCMD_FOCUSFORMAT: focus(RIB_FORMAT, false); return true;
    case DSNCMD_FOCUSCONTENT: focus(RIB_CONTENT, false); return true;
    default: *result = 0; return false;
    }
}

bool RibbonDrawItem(DesignerInstance* inst, const DRAWITEMSTRUCT* item) {
    if (!item || item->CtlID != RIB_FONT || !StateOf(inst)) return false;
    // The index -1 means an empty box with no item to draw.
    if (item->itemID == static_cast<UINT>(-1)) return false;
    // The font's kind picture, then the face.
    const int kind = HIWORD(item->itemData) ? 1 : 0;
    HBITMAP picture = g_designer.listBitmaps[kind];
    BITMAP bm = {};
    if (picture) GetObjectA(picture, sizeof bm, &bm);
    // The text is moved right by the picture's width and two pixels on either side of it, since
    // the picture is drawn two pixels in.
    CtlDrawListItem(item, 0, 0, 0, 0, picture ? bm.bmWidth + 4 : 2);
    if (picture) {
        HDC memory = CreateCompatibleDC(item->hDC);
        HGDIOBJ old = SelectObject(memory, picture);
        const int top = (item->rcItem.top + item->rcItem.bottom - bm.bmHeight) / 2;
        BitBlt(item->hDC, item->rcItem.left + 2, top, bm.bmWidth, bm.bmHeight, memory, 0, 0, SRCCOPY);
        // The bitmap is shared by all entries and can be in only one DC at a time, so it is taken
        // out before the DC goes.
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    return true;
}

bool FormatPictureHolds(int dataType, const char* picture) { return GrePictureHolds(dataType, picture); }

// A picture that holds passes without a question. Otherwise Retry means that the user wants to
// correct it and Cancel that the typed picture is dropped. Any type but a number gets the message
// about dates.
int CheckFormatPicture(DesignerInstance* inst, HWND owner, int dataType, const char* picture) {
    if (FormatPictureHolds(dataType, picture)) return FORMAT_HOLDS;
    const LoopHold<DesignerInstance> loop(inst);
    const int answer =
        ToolsMessageBox(inst->module, owner, dataType == GEE_TYPE_NUMBER ? IDS_RIB_BAD_NUMBER_PICTURE : IDS_RIB_BAD_DATE_PICTURE,
                        IDS_RIB_FORMAT_CAPTION, nullptr, MB_RETRYCANCEL | MB_ICONSTOP);
    // A window that went under the question keeps what it had: nothing is applied.
    if (loop.WindowGone()) return FORMAT_RETRY;
    return answer == IDRETRY ? FORMAT_RETRY : FORMAT_DROPPED;
}

// Returns whether the type has pictures at all, which decides if the box is enabled. -1 and a
// mixed type do not, and the box is left empty.
bool FillFormatBox(DesignerInstance* inst, HWND box, int dataType, const char* picture) {
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    const bool typed = dataType == GEE_TYPE_NUMBER || dataType == GEE_TYPE_DATETIME || dataType == GEE_TYPE_STRING;
    if (!typed) {
        SetWindowTextA(box, "");
        return false;
    }
    SendEngine(inst, WM_GRE_FILL_FORMAT_COMBO, reinterpret_cast<WPARAM>(box), dataType);
    // A picture that is not among the engine's entries is still shown, as free text.
    SelectOrShow(box, picture ? picture : "");
    return true;
}

void FillFontList(DesignerInstance* inst) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    HWND box = s->control(RIB_FONT);
    // The earlier value is put back at the end rather than false, so a call made during a refresh
    // does not end the refresh's protection early.
    const bool refreshing = s->refreshing;
    s->refreshing = true;
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    // The display's fonts, then the printer's, then what the report's fields use.
    if (HDC display = CreateICA("DISPLAY", nullptr, nullptr, nullptr)) {
        // The display comes first, so a face known to both devices keeps the display's mark: 0 for
        // TrueType and 0x10000 for the rest. Faces that only the printer has get 0x10000 or
        // 0x20000.
        AddDeviceFonts(box, display, 0, 0x10000);
        DeleteDC(display);
    }
    AddDeviceFonts(box, inst->printerIC, 0x10000, 0x20000);
    SendEngine(inst, WM_GRE_FILL_FONT_LIST, reinterpret_cast<WPARAM>(box));
    LOGFONTA font = {};
    SendEngine(inst, WM_GRE_GET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(&font));
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    // With nothing selected the box shows the default face; if that is not listed, the failed
    // search clears the choice.
    SendMessageA(box, CB_SETCURSEL,
                 static_cast<WPARAM>(SendMessageA(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                  reinterpret_cast<LPARAM>(font.lfFaceName))),
                 0);
    s->refreshing = refreshing;
}

void FillExpressionList(DesignerInstance* inst) {
    RibbonState* s = StateOf(inst);
    if (!s) return;
    HWND box = s->control(RIB_CONTENT);
    HEC context = ExpressionContext(inst);
    std::vector<std::string> texts;
    for (HEXP e : ListedExpressions(context, false)) texts.push_back(GetExpressionDisplayText(context, e));
    // The same list again changes nothing (notices of bound formulas come often).
    if (SendMessageA(box, CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(texts.size())) {
        bool same = true;
        // The entries are compared in order, which works because the box is unsorted and keeps
        // them as they were added. The first difference ends the loop.
        for (size_t i = 0; same && i < texts.size(); ++i) same = EntryText(box, static_cast<LRESULT>(i)) == texts[i];
        if (same) return;
    }
    const bool refreshing = s->refreshing;
    s->refreshing = true;
    char shown[1024] = {};
    GetWindowTextA(box, shown, sizeof shown);
    // Emptied and filled unseen; what the box showed stays in it.
    const bool visible = IsWindowVisible(box) != 0;
    // Only for a visible box: switching the drawing on again also makes a window visible, which
    // would bring up a hidden one.
    if (visible) SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (const std::string& text : texts) ToolsComboAddString(box, text.c_str());
    if (shown[0]) SelectOrShow(box, shown);
    if (visible) {
        SendMessageA(box, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(box, nullptr, TRUE);
    }
    s->refreshing = refreshing;
}

void CloseRibbonDropDown(const DesignerInstance* inst) {
    const RibbonState* s = StateOf(inst);
    HWND focus = GetFocus();
    if (!s || !focus) return;
    for (int id : {RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT}) {
        HWND box = s->control(id);
        // The focus is on the box itself or on the edit inside it; a box without the focus is not
        // touched.
        if (box && (focus == box || IsChild(box, focus)) && SendMessageA(box, CB_GETDROPPEDSTATE, 0, 0))
            SendMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
    }
}

std::vector<int> RibbonSeparatorRows(const DesignerInstance* inst) {
    if (!inst->ribbon || !(inst->flags & DSN_FLAG_RIBBON) || !inst->surfaceBuilt || inst->previewing) return {};
    std::vector<int> rows;
    // The lower edge of each row: 26 and 52 for rows of 26. RibbonControlsHeight adds the two
    // pixels that the last line takes.
    for (int row = 1; row <= g_layout.rows; ++row) rows.push_back(row * g_layout.rowHeight);
    return rows;
}

void DrawRibbonSeparators(const DesignerInstance* inst, HDC dc, int width) {
    // An etched line under each row of controls: shadow, then highlight.
    for (int y : RibbonSeparatorRows(inst)) {
        RECT shadow = {0, y, width, y + 1}, light = {0, y + 1, width, y + 2};
        FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    }
}

bool RibbonMeasureItem(const DesignerInstance* inst, MEASUREITEMSTRUCT* item) {
    if (!item || item->CtlType != ODT_COMBOBOX || item->CtlID != RIB_FONT || !StateOf(inst)) return false;
    // Once per process: the taller of the text of the box's font (the ribbon's while the
    // box has none yet) and the font kinds' pictures.
    static UINT height = 0;
    // 0 means not measured yet. The font box asks while it is being created, when its handle is
    // not in the state, so the ribbon font usually decides.
    if (!height) {
        HWND box = StateOf(inst)->control(RIB_FONT);
        auto font = box ? reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)) : nullptr;
        if (!font) font = g_layout.font;
        HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        DeleteDC(dc);
        int picture = 0;
        for (HBITMAP b : g_designer.listBitmaps) {
            BITMAP bm = {};
            if (b && GetObjectA(b, sizeof bm, &bm)) picture = std::max<int>(picture, bm.bmHeight);
        }
        height = static_cast<UINT>(std::max<int>(tm.tmHeight, picture));
    }
    item->itemHeight = height;
    return true;
}

bool IsRibbonWindow(const DesignerInstance* inst, HWND window) {
    const RibbonState* s = StateOf(inst);
    if (!s) return false;
    // Climbs from the window towards the design window, so the edit inside a combo box is
    // recognised by its parent. The labels are not among the controls compared.
    for (HWND w = window; w && w != inst->design; w = GetParent(w)) {
        for (HWND control : s->controls)
            if (control && w == control) return true;
        // A combo box's dropped list belongs to its box.
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        // A dropped list is not a child of its box, so the climb does not lead to the box;
        // GetComboBoxInfo names the list that belongs to each.
        for (int id : {RIB_WIDTH, RIB_FONT, RIB_SIZE, RIB_CONTENT, RIB_FORMAT})
            if (HWND box = s->control(id); box && GetComboBoxInfo(box, &info) && info.hwndList == w) return true;
    }
    return false;
}

void ShowRibbonEditorText(DesignerInstance* inst, const char* text) {
    RibbonState* s = StateOf(inst);
    if (!s || !(inst->flags & DSN_FLAG_RIBBON)) return;
    // Shown, not typed: the box's pending change stays as it was.
    const bool refreshing = s->refreshing;
    // With the flag set the new text raises no dirty bit. s->expression is not changed either, so
    // only the display follows.
    s->refreshing = true;
    SetWindowTextA(EditOf(s->control(RIB_CONTENT)), text ? text : "");
    s->refreshing = refreshing;
}
