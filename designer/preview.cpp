// The preview window: the strip of page buttons along its top, the scroll bars of the
// page view and the paint relay to its parent; the designer's page moves with the
// progress dialog that fills one page per message, and the Go To Page dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plxinst.h"
#include "plxprev.h"
#include "quorvel.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

constexpr int kButtonCount = 7;
constexpr int kFirstButton = PVB_ID_PREVPAGE;
constexpr int kPageField = 1301;
constexpr int kGoToEdit = 1300;
constexpr UINT kStep = WM_USER + 1;
constexpr char kDialogProperty[] = "DlgGotoPage";

struct PreviewBarRecord {
    uint32_t userValue;
    int32_t pageRect[4];
    uint16_t word;
    uint32_t canvas;  // window handle (GreWindowWord)
    HDC dc;
    uint32_t vThumb;
    uint32_t hThumb;
    WNDPROC subclass;
    WNDPROC saved[kButtonCount];  // in id order 9011 to 9017
    uint8_t flags;
};

// Every button has the size of the "printer" bitmap's one image, plus 8 pixels.
int g_buttonWidth = 0;
int g_buttonHeight = 0;

struct ButtonPlace {
    int id;
    const char* text;
    UINT code;
    int gap;  // pixels right of the button before it
};
constexpr ButtonPlace kButtons[kButtonCount] = {
    {PVB_ID_ZOOM, "zoom|0x00c0c0c0", PVBN_ZOOM, 0},
    {PVB_ID_PRINT, "printer|0x00808080", PVBN_PRINT, 10},
    {PVB_ID_CLOSE, "close|0x00808080", PVBN_CLOSE, 10},
    {PVB_ID_FIRSTPAGE, "dlfarrow|0x00ffffff", PVBN_FIRSTPAGE, 10},
    {PVB_ID_PREVPAGE, "lfarrow|0x00ffffff", PVBN_PREVPAGE, 2},
    {PVB_ID_NEXTPAGE, "rtarrow|0x00ffffff", PVBN_NEXTPAGE, 2},
    {PVB_ID_LASTPAGE, "drtarrow|0x00ffffff", PVBN_LASTPAGE, 2},
};

PreviewBarRecord* RecordOf(HWND bar) { return reinterpret_cast<PreviewBarRecord*>(GetWindowLongPtrA(bar, 0)); }

bool ButtonShown(const PreviewBarRecord* r, int id) {
    if (id == PVB_ID_PRINT) return !(r->flags & PVB_NOPRINTER);
    if (id == PVB_ID_CLOSE) return !(r->flags & PVB_NOCLOSE);
    return true;
}

void Notify(HWND bar, UINT code, bool post) {
    HWND parent = GetParent(bar);
    if (!parent) return;
    const WPARAM wParam = MAKEWPARAM(GetDlgCtrlID(bar), code);
    if (post) PostMessageA(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(bar));
    else SendMessageA(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(bar));
}

bool PagingKey(WPARAM key) { return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN); }

LRESULT CALLBACK PreviewButtonSubclassProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND bar = GetParent(button);
    PreviewBarRecord* r = RecordOf(bar);
    const int slot = GetDlgCtrlID(button) - kFirstButton;
    if (!r || slot < 0 || slot >= kButtonCount || !r->saved[slot]) return DefWindowProcA(button, message, wParam, lParam);
    if (message == WM_KEYDOWN && PagingKey(wParam)) {
        SendMessageA(bar, message, wParam, lParam);
        return 0;
    }
    return CallWindowProcA(r->saved[slot], button, message, wParam, lParam);
}

// Each following button is placed from the one before it, at the table's gap.
void PlaceButtons(HWND bar, PreviewBarRecord* r, bool create) {
    HWND previous = nullptr;
    for (const ButtonPlace& b : kButtons) {
        if (!ButtonShown(r, b.id)) continue;
        int x = 9;
        if (previous) {
            RECT rc;
            GetWindowRect(previous, &rc);
            MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&rc), 2);
            x = rc.right + b.gap;
        }
        HWND button = GetDlgItem(bar, b.id);
        if (create) {
            button = CreateWindowExA(0, CTL_CLASS_NAME_COMMANDBUTTON, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, 3,
                                     g_buttonWidth, g_buttonHeight, bar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(b.id)),
                                     g_designer.module, nullptr);
            if (!button) continue;
            r->saved[b.id - kFirstButton] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->subclass)));
            if (b.id == PVB_ID_PRINT && !(r->flags & PVB_PRINTON)) EnableWindow(button, FALSE);
        } else if (button) {
            MoveWindow(button, x, 3, g_buttonWidth, g_buttonHeight, TRUE);
        }
        if (button) previous = button;
    }
}

void OnSize(HWND bar, PreviewBarRecord* r, int width) {
    if (!(r->flags & PVB_NOBUTTONS)) {
        if (!r->canvas) {
            // The strip's canvas lies under the buttons: it paints around them, never over
            // them, whenever it is moved or sized (a zoom, a resized frame).
            HWND canvas = CreateWindowExA(0, CTL_CLASS_NAME_CANVAS, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS,
                                          -1, -1, width + 1, g_buttonHeight + 7, bar,
                                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(PVB_ID_CANVAS)),
                                          g_designer.module, nullptr);
            r->canvas = GreWindowWord(canvas);
            PlaceButtons(bar, r, true);
            if (canvas) SetWindowPos(canvas, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            MoveWindow(static_cast<HWND>(ULongToHandle(r->canvas)), 0, 0, width, g_buttonHeight + 6, TRUE);
            PlaceButtons(bar, r, false);
        }
    }
    InvalidateRect(bar, nullptr, TRUE);
}

void OnPaint(HWND bar, PreviewBarRecord* r) {
    PAINTSTRUCT ps;
    BeginPaint(bar, &ps);
    bool own = false;
    if (r && !r->dc) {
        r->dc = GetDC(bar);
        own = true;
    }
    Notify(bar, PVBN_PAINT, false);
    EndPaint(bar, &ps);
    if (own && r) {
        ReleaseDC(bar, r->dc);
        r->dc = nullptr;
    }
}

UINT ScrollCode(bool vertical, int code) {
    static constexpr UINT kVertical[8] = {PVBN_VSCROLL_LINEUP, PVBN_VSCROLL_LINEDOWN, PVBN_VSCROLL_PAGEUP,
                                          PVBN_VSCROLL_PAGEDOWN, PVBN_VSCROLL_THUMB, 0, PVBN_VSCROLL_TOP,
                                          PVBN_VSCROLL_BOTTOM};
    static constexpr UINT kHorizontal[8] = {PVBN_HSCROLL_LINELEFT, PVBN_HSCROLL_LINERIGHT, PVBN_HSCROLL_PAGELEFT,
                                            PVBN_HSCROLL_PAGERIGHT, PVBN_HSCROLL_THUMB, 0, PVBN_HSCROLL_LEFT,
                                            PVBN_HSCROLL_RIGHT};
    // The page follows the thumb only when it is released: SB_THUMBTRACK (5),
    // SB_ENDSCROLL (8) and anything else are not passed on.
    if (code < 0 || code > 7) return 0;
    return vertical ? kVertical[code] : kHorizontal[code];
}

LRESULT CALLBACK PreviewBarWndProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* r = static_cast<PreviewBarRecord*>(ToolsMemAlloc(sizeof(PreviewBarRecord)));
        SetWindowLongPtrA(bar, 0, reinterpret_cast<LONG_PTR>(r));
        if (!r) return 0;  // the window lives on without its record
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const auto value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(create->lpCreateParams));
        r->flags = static_cast<uint8_t>(value & (PVB_NOCLOSE | PVB_NOPRINTER | PVB_NOBUTTONS));
        if (!(r->flags & PVB_NOPRINTER)) r->flags |= PVB_PRINTON;
        r->subclass = PreviewButtonSubclassProc;
        return 0;
    }
    PreviewBarRecord* r = RecordOf(bar);
    switch (message) {
    case WM_NCDESTROY:
        if (r) {
            SetWindowLongPtrA(bar, 0, 0);
            ToolsMemFree(r);
        }
        break;
    case WM_SIZE:
        if (r) OnSize(bar, r, LOWORD(lParam));
        return 0;
    case WM_PAINT: OnPaint(bar, r); return 0;
    case WM_ERASEBKGND: return 1;  // the parent paints the whole page view
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Only a click of one of the seven buttons counts; a notice from anything else
        // is reported and ignored (it must not close the preview).
        for (const ButtonPlace& b : kButtons)
            if (b.id == id) {
                if (HIWORD(wParam) == BN_CLICKED) Notify(bar, b.code, true);
                return 0;
            }
        InternalError("PREVIEW", 581);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
        const bool vertical = message == WM_VSCROLL;
        const UINT code = ScrollCode(vertical, LOWORD(wParam));
        if (!code) return 0;
        if (r) (vertical ? r->vThumb : r->hThumb) = HIWORD(wParam);
        Notify(bar, code, false);
        return 0;
    }
    case WM_KEYDOWN:
        if (PagingKey(wParam) && GetParent(bar)) {
            SendMessageA(GetParent(bar), message, wParam, lParam);
            return 0;
        }
        break;
    case WM_DRAWITEM: return CtlDefWindowProc(bar, message, wParam, lParam);
    case WM_USER + 1: return 0;
    case WM_PVB_SETVALUE:
        if (r) r->userValue = static_cast<uint32_t>(wParam);
        return 0;
    case WM_PVB_SETDC:
        if (r) r->dc = reinterpret_cast<HDC>(wParam);
        return 0;
    case WM_PVB_GETDC: return r ? reinterpret_cast<LRESULT>(r->dc) : 0;
    case WM_PVB_GETHEIGHT: return r && !(r->flags & PVB_NOBUTTONS) ? static_cast<uint16_t>(g_buttonHeight + 6) : 0;
    case WM_PVB_GETHSCROLLPOS: return r ? r->hThumb : 0;
    case WM_PVB_GETVSCROLLPOS: return r ? r->vThumb : 0;
    case WM_PVB_SETPAGERECT:
        if (r && lParam) memcpy(r->pageRect, reinterpret_cast<const void*>(lParam), sizeof r->pageRect);
        return 0;
    case WM_PVB_SETWORD:
        if (r) r->word = LOWORD(wParam);
        return 0;
    case WM_PVB_GETPAGERECT:
        if (r && lParam) memcpy(reinterpret_cast<void*>(lParam), r->pageRect, sizeof r->pageRect);
        return 0;
    case WM_PVB_ENABLEPRINT:
        if (!r) return 0;
        if (wParam & 1) r->flags |= PVB_PRINTON;
        else r->flags &= ~PVB_PRINTON;
        if (r->canvas && !(r->flags & PVB_NOPRINTER))
            if (HWND button = GetDlgItem(bar, PVB_ID_PRINT)) EnableWindow(button, (wParam & 1) ? TRUE : FALSE);
        return 0;
    default: break;
    }
    return DefWindowProcA(bar, message, wParam, lParam);
}

// ---------------------------------------------------------------------------------
// Page moves

int PageCount(const DesignerInstance* inst) { return static_cast<int>(SendEngine(inst, WM_GRE_RUN_GET_PAGE_COUNT)); }

// The page reached; while pages fill faster than anyone reads, at most every 50 ms (a
// number painted for every page cost more than filling the page).
void ShowCurrentPage(HWND dialog, const DesignerInstance* inst, bool always) {
    static DWORD shownAt = 0;
    const DWORD now = GetTickCount();
    if (!always && now - shownAt < 50) return;
    shownAt = now;
    SetDlgItemInt(dialog, kPageField, inst->currentPage, FALSE);
}

// Dispatches what waits; false when the dialog must end: the host asked to quit (the
// request goes back to the queue for the host's own loop), or the Design window or the
// engine went away meanwhile.
bool PumpWaiting(HWND design, HWND engine) {
    if (!modalloop::PumpWaiting()) return false;
    return IsWindow(design) && IsWindow(engine) && InstanceOf(design);
}

// The dialog keeps its instance in the property "DlgGotoPage" for whoever looks there,
// and reads its own copy from the dialog's user word: a property is looked up by the
// window server, once per page filled.
INT_PTR CALLBACK PreviewProgressDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* inst = reinterpret_cast<DesignerInstance*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        inst = reinterpret_cast<DesignerInstance*>(lParam);
        SetPropA(dialog, kDialogProperty, inst);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        UINT captionId = IDS_DSN_GO_LAST;
        if (inst->moveKind == 1) captionId = IDS_DSN_GO_PREVIOUS;
        else if (inst->moveKind == 3) captionId = IDS_DSN_GO_PAGE;
        else if (inst->moveKind != 2) InternalError("PLXDLGGO", 271);
        char format[81] = {}, caption[96] = {};
        LoadStringA(inst->module, captionId, format, sizeof format);
        if (captionId == IDS_DSN_GO_LAST) lstrcpynA(caption, format, sizeof caption);
        else wsprintfA(caption, format, inst->targetPage);
        SetWindowTextA(dialog, caption);
        ToolsInitDialog(dialog);
        InvalidateRect(inst->previewBar, nullptr, TRUE);
        if (inst->targetPage && inst->currentPage > inst->targetPage) {
            SendEngine(inst, WM_GRE_RUN_FILL_FIRST_PAGE);
            if (!inst->cachePages) inst->lastPage = 0;
            inst->currentPage = 1;
        }
        ShowCurrentPage(dialog, inst, true);
        PostMessageA(dialog, kStep, 0, 0);
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        return FALSE;
    }
    case kStep: {
        if (!inst) return TRUE;
        if (inst->targetPage && inst->currentPage == inst->targetPage) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (!SendEngine(inst, WM_GRE_RUN_FILL_NEXT_PAGE)) {
            inst->lastPage = static_cast<uint32_t>(PageCount(inst));
            inst->currentPage = inst->lastPage;
            EndDialog(dialog, 1);
            return TRUE;
        }
        ++inst->currentPage;
        ShowCurrentPage(dialog, inst, false);
        HWND design = inst->design, engine = inst->engine;
        if (!PumpWaiting(design, engine)) {
            EndDialog(dialog, 1);
            return TRUE;
        }
        PostMessageA(dialog, kStep, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        // Stop keeps the pages filled so far; the page reached is the current one.
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
        return TRUE;
    case WM_DESTROY:
        RemovePropA(dialog, kDialogProperty);
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return FALSE;
    default: return FALSE;
    }
}

INT_PTR CALLBACK GoToPageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessageA(dialog, kGoToEdit, EM_LIMITTEXT, 5, 0);
        ToolsInitDialog(dialog);
        SetFocus(GetDlgItem(dialog, kGoToEdit));
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // Digits alone: a sign, a blank or a letter is refused.
            char text[16] = {};
            GetDlgItemTextA(dialog, kGoToEdit, text, sizeof text);
            bool ok = text[0] != 0;
            for (const char* c = text; *c; ++c) ok = ok && *c >= '0' && *c <= '9';
            const long page = ok ? strtol(text, nullptr, 10) : 0;
            if (ok && page > 0) {
                EndDialog(dialog, page);
            } else {
                SetFocus(GetDlgItem(dialog, kGoToEdit));
                MessageBeep(0);
            }
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    default: return FALSE;
    }
}

void EndMove(DesignerInstance* inst) {
    inst->scrollX = inst->scrollY = 0;
    if (inst->previewBar) {
        SetScrollPos(inst->previewBar, SB_HORZ, 0, TRUE);
        SetScrollPos(inst->previewBar, SB_VERT, 0, TRUE);
    }
    if (inst->canvas) {
        SetScrollPos(inst->canvas, SB_HORZ, 0, TRUE);
        SetScrollPos(inst->canvas, SB_VERT, 0, TRUE);
    }
    inst->pageMoveRunning = 0;
    if (inst->previewBar) InvalidateRect(inst->previewBar, nullptr, TRUE);
    UpdatePreviewBar(inst);
}

}  // namespace

bool RegisterPreviewBarClass(HINSTANCE module) {
    if (HBITMAP printer = LoadBitmapA(module, "printer")) {
        BITMAP bm = {};
        GetObjectA(printer, sizeof bm, &bm);
        g_buttonWidth = bm.bmWidth + 8;
        g_buttonHeight = bm.bmHeight / 3 + 8;
        DeleteObject(printer);
    }
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = PreviewBarWndProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = module;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = PREVIEW_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

void UnregisterPreviewBarClass(HINSTANCE module) { UnregisterClassA(PREVIEW_CLASS_NAME, module); }

HWND CreatePreviewBar(DesignerInstance* inst, uint32_t createFlags) {
    uint32_t value = 0;
    if (!inst->commandIds[DSNCMD_CLOSEPREVIEW] || (createFlags & DSN_CREATE_NO_CLOSE)) value |= PVB_NOCLOSE;
    if (createFlags & DSN_CREATE_NO_PRINTER) value |= PVB_NOPRINTER;
    if (createFlags & DSN_CREATE_NO_BUTTONS) value |= PVB_NOBUTTONS;
    return CreateWindowExA(0, PREVIEW_CLASS_NAME, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, -1,
                           -1, 0, 0, inst->design, reinterpret_cast<HMENU>(static_cast<INT_PTR>(PREVIEW_BAR_ID)),
                           inst->module, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
}

// Each designer asks its own bar: a bar without buttons has no strip to lay the page under.
int PreviewBarHeight(const DesignerInstance* inst) {
    return inst->previewBar ? static_cast<int>(SendMessageA(inst->previewBar, WM_PVB_GETHEIGHT, 0, 0)) : 0;
}

// Once the end of the report is known the engine answers its page count with the whole
// report's; the designer keeps the page it moved to itself.
int PreviewCurrentPage(const DesignerInstance* inst) {
    if (inst->currentPage) return static_cast<int>(inst->currentPage);
    return PageCount(inst);
}

void UpdatePreviewBar(DesignerInstance* inst) {
    if (!inst->previewBar || !inst->engine) return;
    const int page = PreviewCurrentPage(inst);
    auto enable = [&](int id, bool on) {
        if (HWND button = GetDlgItem(inst->previewBar, id)) EnableWindow(button, on ? TRUE : FALSE);
    };
    enable(PVB_ID_PREVPAGE, page > 1);
    enable(PVB_ID_FIRSTPAGE, page > 1);
    const bool atEnd = inst->lastPage && page >= static_cast<int>(inst->lastPage);
    enable(PVB_ID_NEXTPAGE, !atEnd);
    enable(PVB_ID_LASTPAGE, !atEnd);
}

int AskGoToPage(DesignerInstance* inst) {
    const LoopHold<DesignerInstance> loop(inst);
    const auto page = static_cast<int>(modalloop::Run(inst->design, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, "PLXDLGGG", inst->design, GoToPageDlgProc, 0);
    }));
    return loop.WindowGone() ? 0 : page;
}

int PreviewMovePage(DesignerInstance* inst, int kind) {
    inst->pageMoveRunning = 1;
    inst->currentPage = static_cast<uint32_t>(PreviewCurrentPage(inst));
    bool dialog = true;
    switch (kind) {
    case 1:
        if (inst->currentPage <= 1) {
            inst->pageMoveRunning = 0;
            return 1;
        }
        inst->targetPage = inst->currentPage - 1;
        dialog = !inst->cachePages;
        break;
    case 2:
        inst->targetPage = 0;
        dialog = !(inst->cachePages && inst->lastPage);
        break;
    case 3: {
        const int target = AskGoToPage(inst);
        if (target <= 0) {
            inst->pageMoveRunning = 0;
            return 0;
        }
        if (static_cast<uint32_t>(target) == inst->currentPage) {
            inst->pageMoveRunning = 0;
            return 1;
        }
        inst->targetPage = static_cast<uint32_t>(target);
        dialog = !(inst->cachePages && inst->targetPage < inst->currentPage);
        break;
    }
    default: inst->pageMoveRunning = 0; return 0;
    }
    inst->moveKind = static_cast<uint32_t>(kind);
    // A kept page is shown as it is, in one step however far it lies: filling from page 1
    // again cost every page before it, each click.
    const uint32_t kept = inst->targetPage ? inst->targetPage : inst->lastPage;
    if (inst->cachePages && kept && SendEngine(inst, WM_GRE_GOTO_PAGE, inst->targetPage)) {
        inst->currentPage = kept;
        EndMove(inst);
        return 1;
    }
    HWND design = inst->design;
    int result = 1;
    if (dialog) {
        const LoopHold<DesignerInstance> loop(inst);
        result = static_cast<int>(modalloop::Run(design, INT_PTR{0}, [&] {
            return DialogBoxParamA(inst->module, "PLXDLGGO", design, PreviewProgressDlgProc,
                                   reinterpret_cast<LPARAM>(inst));
        }));
        // The host may have closed the designer while pages were filled.
        if (loop.WindowGone()) return 0;
        if (result < 0) result = 0;
    } else {
        HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        InvalidateRect(inst->previewBar, nullptr, TRUE);
        if (inst->targetPage) {
            SendEngine(inst, WM_GRE_RUN_FILL_FIRST_PAGE);
            if (!inst->cachePages) inst->lastPage = 0;
            inst->currentPage = 1;
        } else {
            inst->targetPage = inst->lastPage;
        }
        for (;;) {
            if (inst->targetPage && inst->currentPage >= inst->targetPage) break;
            if (!SendEngine(inst, WM_GRE_RUN_FILL_NEXT_PAGE)) {
                inst->lastPage = inst->targetPage = static_cast<uint32_t>(PageCount(inst));
                inst->currentPage = inst->lastPage;
                break;
            }
            ++inst->currentPage;
        }
        SetCursor(old);
    }
    EndMove(inst);
    return result;
}
