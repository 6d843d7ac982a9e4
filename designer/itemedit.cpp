// In-place editing: an edit control over a field takes its formula (or a background
// text's text) as typed, and Enter, Escape or a click elsewhere makes it the field's
// formula again.
#include <algorithm>
#include <cstring>
#include <string>

#include "itemwnd.h"
#include "plxexpr.h"
#include "wendrix.h"

namespace {

constexpr int kEditorId = 9;
constexpr UINT kEndEdit = WM_USER + 100;

// The format ribbon's content edit while an edit runs, and whether Enter (not Escape)
// is ending the edit.
HWND g_ribbonEdit = nullptr;
bool g_endedByEnter = false;
// The edit class's own procedure, for an editor whose block record is gone.
WNDPROC g_editClassProc = nullptr;
// An editor opened by a right-button press: the release of that press is not the
// editor's (it would open the edit's context menu over the field just opened).
HWND g_openedByPress = nullptr;

BlockWindowRecord* EditorBlock(HWND editor) { return BlockRecordOf(GetParent(editor)); }

// A band across the field: black lines at the editor's top and bottom.
void DrawBand(HWND editor) {
    RECT rc;
    GetClientRect(editor, &rc);
    HDC dc = GetDC(editor);
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, rc.right, 0);
    MoveToEx(dc, 0, rc.bottom - 1, nullptr);
    LineTo(dc, rc.right, rc.bottom - 1);
    SelectObject(dc, old);
    ReleaseDC(editor, dc);
}

bool RedrawsBand(UINT message) {
    switch (message) {
    case EM_SETSEL:
    case EM_LINESCROLL:
    case EM_REPLACESEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_PAINT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: return true;
    default: return false;
    }
}

// An editor over a field as wide as its text (less the edit's margins) grows to show the
// whole text, as far as the block reaches.
void WidenToText(HWND editor, HWND block, const std::string& text) {
    RECT rc, room;
    GetWindowRect(editor, &rc);
    MapWindowPoints(nullptr, block, reinterpret_cast<POINT*>(&rc), 2);
    GetClientRect(block, &room);
    HDC dc = GetDC(editor);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(editor, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(editor, dc);
    const auto margins = static_cast<DWORD>(SendMessageA(editor, EM_GETMARGINS, 0, 0));
    // And the caret's room after the last letter.
    const int wanted = extent.cx + LOWORD(margins) + HIWORD(margins) + 2;
    const int width = std::min<int>(wanted, room.right - rc.left);
    if (width > rc.right - rc.left)
        SetWindowPos(editor, nullptr, 0, 0, width, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::string TextOfEditor(HWND editor) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(editor)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(editor, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Trimmed(const char* text) {
    std::string s = text ? text : "";
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

LRESULT CALLBACK ItemEditProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
    BlockWindowRecord* r = EditorBlock(editor);
    WNDPROC base = r && r->editorProc ? r->editorProc : g_editClassProc ? g_editClassProc : DefWindowProcA;
    switch (message) {
    case WM_KEYDOWN:
        if ((wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) || wParam == VK_ESCAPE) {
            g_endedByEnter = wParam == VK_RETURN;
            HWND design = r ? r->design : nullptr;
            const int ended = r ? EndItemEdit(r, true) : 1;
            g_endedByEnter = false;
            if (ended && design) SetFocus(design);
            return 0;
        }
        break;
    case WM_CHAR:
        // The keys that end the edit type nothing.
        if ((wParam == '\r' && GetKeyState(VK_CONTROL) >= 0) || wParam == 27) return 0;
        break;
    case WM_MOUSEMOVE:
        if (r) ShowRulerMarker(r, -1);
        break;
    case WM_RBUTTONDOWN:
        // A press of the editor's own: its release is the editor's.
        g_openedByPress = nullptr;
        break;
    case WM_RBUTTONUP:
        if (editor == g_openedByPress) {
            g_openedByPress = nullptr;
            return 0;
        }
        break;
    // wParam: a box of the ribbon takes over the edit.
    case kEndEdit: return r ? EndItemEdit(r, true, wParam != 0) : 1;
    case WM_DESTROY:
        if (editor == g_openedByPress) g_openedByPress = nullptr;
        if (r) SendMessageA(r->design, WM_DSN_CLEAREDITOR, reinterpret_cast<WPARAM>(editor), 0);
        break;
    default: break;
    }
    const LRESULT result = CallWindowProcA(base, editor, message, wParam, lParam);
    if (RedrawsBand(message) && IsWindow(editor)) DrawBand(editor);
    return result;
}

void BeginItemEdit(BlockWindowRecord* r, uint32_t field, bool newField) {
    if (!EndItemEdit(r, true)) return;
    UpdateWindow(r->window);
    HWND item = FindItemWindow(r->window, field);
    DesignerInstance* inst = InstanceOf(r->design);
    if (!item || !inst) return;
    RECT rc;
    GetWindowRect(item, &rc);
    MapWindowPoints(nullptr, r->window, reinterpret_cast<POINT*>(&rc), 2);
    r->fieldInfo = {};
    SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &r->fieldInfo);
    const bool text = (r->fieldInfo.flags & GRE_FIELD_CREATE_ONE_ROW) != 0;
    std::string shown;
    if (r->fieldInfo.formula) {
        shown = GetExpressionDisplayText(ExpressionContext(inst), ExpressionOf(r->fieldInfo.formula));
        if (!text) SendMessageA(r->design, WM_DSN_SHOWCONTENT, 0, r->fieldInfo.formula);
        else shown = UnquoteBackgroundText(shown);
    }
    SetFocus(nullptr);
    HWND editor = CreateWindowExA(0, "EDIT", shown.c_str(), 0x500000C4, rc.left, rc.top - 2, rc.right - rc.left,
                                  rc.bottom - rc.top + 2, r->window,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditorId)), inst->module, nullptr);
    if (!editor) return;
    ShowWindow(item, SW_HIDE);
    r->editField = field;
    r->editNew = newField;
    r->editorProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(editor, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ItemEditProc)));
    g_editClassProc = r->editorProc;
    r->editor = editor;
    BringWindowToTop(editor);
    r->editorFont = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
    SendMessageA(editor, WM_SETFONT, reinterpret_cast<WPARAM>(r->editorFont), 0);
    WidenToText(editor, r->window, shown);
    // The shown text is the field's own: only what the user types marks it modified.
    SendMessageA(editor, EM_SETMODIFY, FALSE, 0);
    // All of it selected with the caret at its start: the edit scrolls to its caret, and
    // a caret at the end would push the first letters out of a field just wide enough.
    SendMessageA(editor, EM_SETSEL, static_cast<WPARAM>(shown.size()), 0);
    g_ribbonEdit = reinterpret_cast<HWND>(SendMessageA(r->design, WM_DSN_GETRIBBONEDIT, 0, 0));
    if (text && !shown.empty() && g_ribbonEdit && IsWindow(g_ribbonEdit)) SetWindowTextA(g_ribbonEdit, shown.c_str());
    SendMessageA(r->design, WM_DSN_SETEDITOR, reinterpret_cast<WPARAM>(editor), 1);
    SetFocus(editor);
}

int EndItemEdit(BlockWindowRecord* r, bool keep, bool toRibbon) {
    HWND editor = r->editor;
    if (!editor || !IsWindow(editor)) {
        r->editor = nullptr;
        return 1;
    }
    int result = 1;
    HWND item = FindItemWindow(r->window, r->editField);
    const uint32_t field = r->editField;
    const bool dropNew = r->editNew && Trimmed(TextOfEditor(editor).c_str()).empty();
    if (keep && !dropNew && SendMessageA(editor, EM_GETMODIFY, 0, 0)) {
        const int length = GetWindowTextLengthA(editor);
        // Out of memory keeps the editor open with what was typed.
        auto* buffer = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 9));
        if (!buffer) return 0;
        GetWindowTextA(editor, buffer, length + 9);
        std::string typed = buffer;
        ToolsMemFree(buffer);
        if (g_endedByEnter && typed.size() >= 2 && typed.compare(typed.size() - 2, 2, "\r\n") == 0)
            typed.resize(typed.size() - 2);
        const bool text = item && (SendMessageA(item, ITM_GETFLAGS, 0, 0) & ITEM_TEXT);
        if (text) typed = QuoteBackgroundText(typed);
        result = CommitItemEdit(r, r->editField, typed.c_str());
        if (!result) return 0;
        item = FindItemWindow(r->window, r->editField);
    }
    r->editor = nullptr;
    DestroyWindow(editor);
    r->editorFont = nullptr;
    r->editField = 0;
    r->editNew = false;
    g_ribbonEdit = nullptr;
    if (dropNew) {
        DesignerInstance* inst = InstanceOf(r->design);
        // A field made by a click of the Field tool and left empty (Escape, a click
        // elsewhere, Enter) is no field the user wanted: it goes, and nothing invisible
        // stays behind in the line. Where the user went on to the ribbon's boxes, its
        // formula may be typed there: it is judged when the ribbon lets go.
        if (!toRibbon) {
            if (inst) DropFieldWithoutFormula(inst, field);
            return 1;
        }
        if (inst) inst->unfilledField = field;
    }
    if (item) {
        ShowWindow(item, SW_SHOWNA);
        InvalidateRect(item, nullptr, TRUE);
        UpdateWindow(item);
    }
    return result;
}

void DropFieldWithoutFormula(DesignerInstance* inst, uint32_t field) {
    GreFieldInfo info = {};
    if (!SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info) || info.formula) return;
    SendMessageA(inst->design, WM_DSN_SELECTOBJECT, 0, 0);
    SendEngine(inst, WM_GRE_OBJECT_DELETE, 0, field);
}

int CommitItemEdit(BlockWindowRecord* r, uint32_t field, const char* text) {
    DesignerInstance* inst = InstanceOf(r->design);
    if (!inst) return 0;
    const std::string typed = Trimmed(text);
    GreObjectBlock ob = {};
    ob.object = field;
    if (typed.empty() || typed == "GRE_GEE_Delimiter") {
        SendEngine(inst, WM_GRE_FIELD_SET_FORMULA, 0, reinterpret_cast<LPARAM>(&ob));
        return 1;
    }
    HEC context = ExpressionContext(inst);
    HEXP expression = ParseOrFindExpression(context, typed.c_str(), r->editor);
    if (!expression) return 0;
    ob.value = reinterpret_cast<uintptr_t>(expression);
    SendEngine(inst, WM_GRE_FIELD_SET_FORMULA, 0, reinterpret_cast<LPARAM>(&ob));
    // A plain input of sub-class 2 makes the field dynamic, as the ribbon and the
    // Format Fields dialog do.
    if (IsSimpleInputSubclass2(context, expression)) {
        SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(-1), field);
        SendEngine(inst, WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(-1), field);
        SendEngine(inst, WM_GRE_FIELD_DEFAULT_TABS, 0, reinterpret_cast<LPARAM>(&ob));
    }
    SendMessageA(r->design, WM_DSN_REFRESHRIBBON, 0, 0);
    return 1;
}

void IgnorePressRelease(const BlockWindowRecord* r) {
    if (r->editor && IsWindow(r->editor)) g_openedByPress = r->editor;
}
