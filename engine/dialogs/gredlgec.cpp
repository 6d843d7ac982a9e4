// Format Line Colors (GREDLGECL) and Format Text Colors (GREDLGECI): the background,
// border and (fields) text colours of the caller's colour record, and a line's
// alternate background. The dialog edits the record only; the caller applies it.
#include <windows.h>
#include <commdlg.h>

#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "quorvel.h"
#include "wendrix.h"
#include "modalloop.h"

// Handed to the system colour chooser, which reads and updates it, so the user's custom colours
// last from one dialog to the next while the process runs.
COLORREF GreCustomColors[16];

namespace {

constexpr int kEntries = 17;
// The last entry of each list, index 16. Its colour is not fixed: it takes whatever colour the
// other sixteen do not hold.
constexpr int kCustom = 16;
constexpr int kNameSize = 20;  // 19 characters and the terminator

struct ColourEntry {
    COLORREF colour;
    char name[kNameSize];
};
static_assert(sizeof(ColourEntry) == 24);

// Entries 0 and 1 are both black because the background list replaces entry 0 with transparent and
// still needs a black. Entry 16 is only the starting colour of Custom; white itself is found
// earlier, at entry 8.
constexpr COLORREF kColours[kEntries] = {
    RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(0, 255, 255),   RGB(0, 255, 0),   RGB(255, 0, 255),
    RGB(255, 0, 0),     RGB(255, 255, 0),   RGB(255, 255, 255), RGB(0, 0, 127),     RGB(0, 127, 0),   RGB(127, 0, 127),
    RGB(127, 0, 0),     RGB(127, 127, 0),   RGB(127, 127, 127), RGB(192, 192, 192), RGB(255, 255, 255),
};

// The three groups: background, border, text.
enum Group { Background, Border, Text, GroupCount };
constexpr int kCombo[GroupCount] = {IDC_EC_BACKGROUND, IDC_EC_BORDER, IDC_EC_TEXT};
constexpr int kCustomButton[GroupCount] = {IDC_EC_BACKGROUND_CUSTOM, IDC_EC_BORDER_CUSTOM, IDC_EC_TEXT_CUSTOM};

// One colour dialog is open at a time (it is modal): its state is the process's.
struct ColourState {
    GreEngineContext* ctx;
    // The caller's record, read at opening and at Reset and written only at OK. It has to stay
    // valid until the dialog ends.
    GreColorEditRecord* caller;
    GreColorEditRecord working;
    int changed;
    // The brush last returned for the sample. The control paints with it after the message has
    // been answered, so it is kept here and freed later.
    HBRUSH sampleBrush;
    // Zero until the first measuring; then the same height serves all the lists.
    int itemHeight;
    ColourEntry lists[GroupCount][kEntries];
    WNDPROC sampleBase;
};
ColourState g_state;

// Custom colours are set to white once per process, so that opening the dialog again does not wipe
// what the user defined.
bool g_customSet = false;

bool forText() { return g_state.working.kind == GRE_KIND_FIELD; }

// Returns a reference, so the same call both reads a group's colour and assigns it.
uint32_t& working(Group group) {
    switch (group) {
    case Background: return g_state.working.background;
    case Border: return g_state.working.border;
    default: return g_state.working.text;
    }
}

// Fills the lists of all three groups, even for a line, whose dialog shows two. The index in a
// list is also the index in its combo box.
void buildLists(HWND dialog) {
    for (int group = 0; group < GroupCount; ++group)
        for (int i = 0; i < kEntries; ++i) {
            ColourEntry& e = g_state.lists[group][i];
            const bool transparent = group == Background && i == 0;
            e.colour = transparent ? GRE_TRANSPARENT : kColours[i];
            const std::string name = GreDlgString(dialog, transparent ? IDS_COLOR_TRANSPARENT : IDS_COLOR_FIRST + i);
            std::strncpy(e.name, name.c_str(), kNameSize - 1);
            // strncpy writes no terminator when the name fills the space: a name of 25 characters
            // is cut to 19, and this byte ends it.
            e.name[kNameSize - 1] = '\0';
        }
}

// Text is the last group, so stopping at 2 leaves it out for a line, whose dialog is handled
// without a text group.
int groupCount() { return forText() ? 3 : 2; }

// The first entry of that colour, or Custom taking it.
void selectColour(HWND dialog, Group group) {
    const uint32_t colour = working(group);
    ColourEntry* list = g_state.lists[group];
    // Starts from Custom and lets a match replace it. With RGB(10, 20, 30), which is in no fixed
    // entry, the index stays 16 and the entry takes that colour; with RGB(255, 0, 0) it becomes 6.
    int at = kCustom;
    for (int i = 0; i < kEntries; ++i)
        if (list[i].colour == colour) {
            at = i;
            break;
        }
    if (at == kCustom) list[kCustom].colour = colour;
    SendDlgItemMessageA(dialog, kCombo[group], CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Custom can change colour while the selected index stays 16, so the box is repainted
    // explicitly.
    InvalidateRect(GetDlgItem(dialog, kCombo[group]), nullptr, TRUE);
}

void repaintSample(HWND dialog) { InvalidateRect(GetDlgItem(dialog, IDC_EC_SAMPLE), nullptr, TRUE); }

// Serves both the opening and Reset. The caller's record is not written before OK, so copying it
// again undoes every edit made so far.
void load(HWND dialog) {
    g_state.working = *g_state.caller;
    if (!forText()) {
        SetDlgItemTextA(dialog, IDC_EC_SAMPLE, "");
        CheckDlgButton(dialog, IDC_EC_ALTERNATE, g_state.working.alternate ? BST_CHECKED : BST_UNCHECKED);
    }
    for (int group = 0; group < groupCount(); ++group) selectColour(dialog, static_cast<Group>(group));
    repaintSample(dialog);
    // Cleared last, so Reset followed directly by OK reports no change.
    g_state.changed = 0;
}

// The help number arrives only with WM_INITDIALOG, in lCustData. It is kept as a window property
// because the later help message does not carry the CHOOSECOLOR record, and a property has to be
// removed before its window is gone.
UINT_PTR CALLBACK GreColorChooserHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetPropA(dialog, "GreColorHelp", reinterpret_cast<HANDLE>(reinterpret_cast<CHOOSECOLORA*>(lParam)->lCustData));
        return TRUE;
    }
    if (message == WM_QV_HELP) {
        GreDlgAnswerHelp(lParam, static_cast<DWORD>(reinterpret_cast<uintptr_t>(GetPropA(dialog, "GreColorHelp"))));
        return TRUE;
    }
    if (message == WM_DESTROY) RemovePropA(dialog, "GreColorHelp");
    return FALSE;
}

void chooseCustom(HWND dialog, Group group) {
    CHOOSECOLORA choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = dialog;
    const uint32_t now = working(group);
    // The transparent mark is not a colour the chooser can show, so the choice starts from white
    // in that case.
    choose.rgbResult = (now & GRE_TRANSPARENT) ? RGB(255, 255, 255) : now;
    choose.lpCustColors = GreCustomColors;
    choose.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    choose.lCustData = forText() ? GRE_HELP_TEXT_COLORS : GRE_HELP_LINE_COLORS;
    choose.lpfnHook = GreColorChooserHook;
    // Cancelling, or a chooser that fails, leaves the lists, the working record and the changed
    // mark as they were.
    if (!modalloop::Run(choose.hwndOwner, FALSE, [&] { return ChooseColorA(&choose); })) return;
    // The result goes to Custom even when a fixed entry has the same colour. Picking RGB(255, 0,
    // 0) here shows Custom; the next opening searches from the top and shows entry 6.
    g_state.lists[group][kCustom].colour = choose.rgbResult;
    working(group) = choose.rgbResult;
    g_state.changed = 1;
    SendDlgItemMessageA(dialog, kCombo[group], CB_SETCURSEL, kCustom, 0);
    InvalidateRect(GetDlgItem(dialog, kCombo[group]), nullptr, TRUE);
    repaintSample(dialog);
}

// The sample frames itself in the border colour once it has painted.
LRESULT CALLBACK GreColorSampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The original procedure paints first; a frame drawn before it could be painted over.
    const LRESULT result = CallWindowProcA(g_state.sampleBase, window, message, wParam, lParam);
    if (message == WM_PAINT) {
        // The original procedure has already finished the paint cycle, so the frame is drawn
        // through a plain window DC, which has to be released.
        HDC dc = GetDC(window);
        RECT client;
        GetClientRect(window, &client);
        const uint32_t border = g_state.working.border;
        HBRUSH brush = CreateSolidBrush((border & GRE_TRANSPARENT) ? RGB(0, 0, 0) : border);
        FrameRect(dc, &client, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
    }
    return result;
}

// Answers WM_CTLCOLORSTATIC for the sample: sets the text and background colours in the DC and
// returns the brush for the rest. The brush of the previous call is freed only when the next one
// is made, so at most one is alive.
HBRUSH sampleColours(HWND sample, HDC dc) {
    if (forText()) SetTextColor(dc, g_state.working.text);
    const uint32_t background = g_state.working.background;
    const COLORREF shown = (background & GRE_TRANSPARENT) ? RGB(255, 255, 255) : background;
    SetBkColor(dc, shown);
    if (g_state.sampleBrush) DeleteObject(g_state.sampleBrush);
    g_state.sampleBrush = CreateSolidBrush(shown);
    SetBkMode(dc, TRANSPARENT);
    // Centred when the text fits, from the left when it is wider.
    char text[32] = {};
    // At most 31 characters are fetched, so a longer sample text is measured by its beginning.
    const int length = GetWindowTextA(sample, text, sizeof text);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, length, &extent);
    RECT client;
    GetClientRect(sample, &client);
    LONG_PTR style = GetWindowLongPtrA(sample, GWL_STYLE);
    // A text 80 wide in a client area of 100 is centred. At 120 the centring bit is cleared, which
    // leaves left alignment, so the start of the text stays visible.
    const LONG_PTR wanted = extent.cx <= client.right ? (style | SS_CENTER) : (style & ~static_cast<LONG_PTR>(SS_CENTER));
    if (wanted != style) SetWindowLongPtrA(sample, GWL_STYLE, wanted);
    return g_state.sampleBrush;
}

void measure(HWND dialog, MEASUREITEMSTRUCT* item) {
    // The dialog's own font has to be selected into the DC before measuring. With a text height of
    // 13 and no external leading, an item is 13 + 0 + 1 = 14 high.
    if (!g_state.itemHeight) {
        HDC dc = GetDC(dialog);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
        g_state.itemHeight = tm.tmHeight + tm.tmExternalLeading + 1;
    }
    item->itemHeight = static_cast<UINT>(g_state.itemHeight);
}

void drawItem(const DRAWITEMSTRUCT* item) {
    // An item number of -1 means there is no item to draw. The upper bound keeps the index inside
    // the list of 17 entries.
    if (item->itemID == static_cast<UINT>(-1) || item->itemID >= static_cast<UINT>(kEntries)) return;
    int group = -1;
    for (int g = 0; g < GroupCount; ++g)
        if (static_cast<int>(item->CtlID) == kCombo[g]) group = g;
    if (group < 0) return;
    const int height = item->rcItem.bottom - item->rcItem.top;
    // The swatch is painted only when the whole item is drawn; a mere change of selection or focus
    // leaves it alone and goes on to the call below.
    if (item->itemAction & ODA_DRAWENTIRE) {
        // A square as wide as the item is high. For a height of 14 the frame is inset by 1 and
        // measures 12, the colour inside it measures 10, and 14 + 3 = 17 is handed on for the rest
        // of the item.
        RECT swatch = {item->rcItem.left, item->rcItem.top, item->rcItem.left + height, item->rcItem.bottom};
        FillRect(item->hDC, &swatch, GetSysColorBrush(COLOR_WINDOW));
        InflateRect(&swatch, -1, -1);
        FrameRect(item->hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&swatch, -1, -1);
        const COLORREF colour = g_state.lists[group][item->itemID].colour;
        // Transparent is shown as white crossed with grey.
        HBRUSH fill = (colour & GRE_TRANSPARENT) ? CreateHatchBrush(HS_DIAGCROSS, RGB(160, 160, 160)) : CreateSolidBrush(colour);
        if (colour & GRE_TRANSPARENT) FillRect(item->hDC, &swatch, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // In transparent mode the gaps of the hatch keep the white painted just before. The old
        // mode is restored because the DC is used further for this item.
        const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
        FillRect(item->hDC, &swatch, fill);
        SetBkMode(item->hDC, oldMode);
        DeleteObject(fill);
    }
    CtlDrawListItem(item, 0, 0, 0, 0, height + 3);
}

// Called at OK, at Cancel and again at WM_DESTROY. Setting the handle to null makes the repeated
// call do nothing, and the last call catches a brush made by a repaint after the button.
void deleteBrushes() {
    if (g_state.sampleBrush) DeleteObject(g_state.sampleBrush);
    g_state.sampleBrush = nullptr;
}

INT_PTR CALLBACK GreColorDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND sample = GetDlgItem(dialog, IDC_EC_SAMPLE);
        // The sample's own procedure is kept, because GreColorSampleProc passes every message on
        // to it and WM_DESTROY puts it back.
        g_state.sampleBase = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(sample, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GreColorSampleProc)));
        // The lists have to exist before the combo boxes are filled from them and before load
        // looks up the current colours.
        buildLists(dialog);
        for (int group = 0; group < groupCount(); ++group) {
            HWND combo = GetDlgItem(dialog, kCombo[group]);
            // Added in list order, because drawing, selecting and reading back all use the combo's
            // index directly as the list index.
            for (const ColourEntry& e : g_state.lists[group]) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name));
        }
        // A font of zero leaves the sample in the font it already has.
        if (forText() && g_state.working.font)
            SendMessageA(sample, WM_SETFONT, static_cast<WPARAM>(g_state.working.font), FALSE);
        load(dialog);
        GreDlgFocus(dialog, IDOK);
        ToolsInitDialog(dialog);
        return FALSE;
    }
    case WM_MEASUREITEM:
        measure(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_EC_SAMPLE))
            return reinterpret_cast<INT_PTR>(sampleColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        for (int group = 0; group < groupCount(); ++group) {
            if (id == kCombo[group]) {
                if (HIWORD(wParam) == CBN_SELCHANGE) {
                    const LRESULT at = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
                    // With nothing selected the answer is -1, which fails this test and changes
                    // nothing.
                    if (at >= 0 && at < kEntries) {
                        // Index 16 gives the colour Custom holds at the moment, so choosing it
                        // does not open the colour chooser; the group's button does that.
                        working(static_cast<Group>(group)) = g_state.lists[group][at].colour;
                        g_state.changed = 1;
                        repaintSample(dialog);
                    }
                } else if (HIWORD(wParam) == CBN_DROPDOWN) {
                    // Posted, not sent, so that the current selection is set again after this
                    // notification has been handled.
                    PostMessageA(GetDlgItem(dialog, id), CB_SETCURSEL,
                                 static_cast<WPARAM>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0)), 0);
                }
                return TRUE;
            }
            if (id == kCustomButton[group]) {
                chooseCustom(dialog, static_cast<Group>(group));
                return TRUE;
            }
        }
        switch (id) {
        case IDC_EC_RESET:
            load(dialog);
            return TRUE;
        case IDOK:
            if (!forText()) {
                const uint32_t alternate = GreDlgChecked(dialog, IDC_EC_ALTERNATE) ? 1 : 0;
                // Clicking the check box is not tracked; its state is compared with the record
                // here, and a difference counts as a change like any edited colour.
                if (alternate != g_state.working.alternate) {
                    g_state.working.alternate = alternate;
                    g_state.changed = 1;
                }
            }
            // The caller's record is written only when something changed, and the dialog's result
            // is that same mark: 1 for changed, 0 for OK without edits or Cancel.
            if (g_state.changed) *g_state.caller = g_state.working;
            deleteBrushes();
            EndDialog(dialog, g_state.changed);
            return TRUE;
        case IDCANCEL:
            deleteBrushes();
            EndDialog(dialog, 0);
            return TRUE;
        default:
            break;
        }
        break;
    }
    // The dialog gets this message while its controls still exist, so the sample can be given back
    // its own procedure.
    case WM_DESTROY:
        deleteBrushes();
        if (g_state.sampleBase)
            SetWindowLongPtrA(GetDlgItem(dialog, IDC_EC_SAMPLE), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_state.sampleBase));
        g_state.sampleBase = nullptr;
        break;
    default:
        break;
    }
    // No property name is passed, since this dialog attaches no record to its window: its state is
    // in g_state.
    return GreDlgCommonMessage(dialog, message, wParam, lParam, nullptr,
                               forText() ? GRE_HELP_TEXT_COLORS : GRE_HELP_LINE_COLORS);
}

}  // namespace

int GreEditColors(GreEngineContext* ctx, HWND owner, GreColorEditRecord* record) {
    // Any other kind is refused before the shared state is touched, since the kind decides the
    // template and the number of groups.
    if (!record || (record->kind != GRE_KIND_LINE && record->kind != GRE_KIND_FIELD)) return 0;
    if (!g_customSet) {
        for (COLORREF& c : GreCustomColors) c = RGB(255, 255, 255);
        g_customSet = true;
    }
    // A fresh state for each opening: the item height is measured again and no brush, list or
    // procedure is carried over from the last dialog.
    g_state = ColourState{};
    g_state.ctx = ctx;
    g_state.caller = record;
    g_state.working = *record;  // the kind, for the first measuring of the lists
    const char* name = record->kind == GRE_KIND_LINE ? "GREDLGECL" : "GREDLGECI";
    const auto result = GreRunDialog(ctx, name, owner, GreColorDlgProc, nullptr);
    // The record belongs to the caller, so the pointer to it is not kept beyond the dialog.
    g_state.caller = nullptr;
    return result;
}

LRESULT GreOnEditColors(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreEditColors(ctx, reinterpret_cast<HWND>(wParam), reinterpret_cast<GreColorEditRecord*>(lParam));
}
