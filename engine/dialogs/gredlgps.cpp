// Format Report (GREDLGPS): the page's paper, orientation, margins and columns, the
// designer's grid and four report switches. Only values that differ from those read
// are written, in a fixed order.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "gredlgps.h"
#include "grectx.h"
#include "grehandlers.h"
#include "grereport.h"
#include "grergprt.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

constexpr char kProperty[] = "DlgPageSetup";
// The upper bound for the page's height as well as its width.
constexpr int32_t kWidest = 30000;

// Pairs a paper's radio button with its system paper code. The custom radio is not in the table;
// `fill` falls back to it when no row matches.
struct PaperRadio {
    int id;
    uint16_t code;
};
// The standard papers' order: Letter, Legal, A3, A4, A5, B5, Tabloid.
constexpr PaperRadio kRadios[] = {{IDC_PS_LETTER, DMPAPER_LETTER}, {IDC_PS_LEGAL, DMPAPER_LEGAL}, {IDC_PS_A3, DMPAPER_A3},
                                  {IDC_PS_A4, DMPAPER_A4},         {IDC_PS_A5, DMPAPER_A5},       {IDC_PS_B5, DMPAPER_B5},
                                  {IDC_PS_TABLOID, DMPAPER_TABLOID}};
// The edits that have the custom size checked when they receive the focus.
constexpr int kEditIds[] = {IDC_PS_COLUMNS, IDC_PS_SPACING, IDC_PS_BOTTOM, IDC_PS_LEFT,
                            IDC_PS_RIGHT,   IDC_PS_TOP,     IDC_PS_WIDTH};

// The state of one open dialog. The values read when it opens are not changed afterwards: Reset
// shows them again and `apply` compares the controls with them. Only `code`, the `Shown` sizes,
// `paperHeightChosen` and `checking` follow what the user does.
struct PageSetupDialog {
    GreEngineContext* ctx;
    HWND dialog;
    HWND engine;
    uint32_t report;
    // `gridStep` is 1, 2 or 4 for the radios 16, 8 and 4. `gridOn` has no control here and is sent
    // back as it was read.
    int32_t gridOn, gridStep;
    int32_t left, top, right, bottom;
    int32_t columns, gutter;
    int32_t cache, draft, useDefault;
    // 1 when the second row of a height box, the `paperSize` text, is the choice, and 0 for the
    // measured height.
    int32_t paperHeightRead, paperHeightChosen;
    int32_t landscape;
    uint16_t code;
    uint16_t codeShown;  // the paper found for the page at open: a paper still chosen is not sent again
    int32_t widthRead, heightRead;
    // The size last written to the controls. For a named paper it is used instead of the text, so
    // that rounding in the display does not change the size.
    int32_t widthShown, heightShown;
    char paperSize[41];
    int32_t checking;  // a check is running: focus changes it causes start none
    int32_t metric;
    int32_t runOpen;
    // The printer's papers, lent by `GrePageSetupDialog`, which holds the memory locked while the
    // dialog runs.
    GrePaperList papers;
};

bool custom(HWND dialog) { return GreDlgChecked(dialog, IDC_PS_CUSTOM); }

void heightText(const PageSetupDialog* d, int32_t height, char* text) {
    if (d->metric) ToolsMetricToText(height, 0, text);
    else ToolsFixedToText(height, 0, text, 3);
}

// Puts a size into the width edit and both height boxes. Row 0 is the measured height and row 1
// the `paperSize` text. `paperHeightChosen` must be set before the call, since the custom box
// selects its row by it.
void showSize(HWND dialog, PageSetupDialog* d, int32_t width, int32_t height) {
    GreDlgSetLength(dialog, IDC_PS_WIDTH, width, d->metric);
    char text[TOOLS_FIXED_TEXT_SIZE] = {};
    heightText(d, height, text);
    for (int id : {IDC_PS_CUSTOM_HEIGHT, IDC_PS_PAPER_HEIGHT}) {
        HWND box = GetDlgItem(dialog, id);
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        ToolsComboAddString(box, text);
        ToolsComboAddString(box, d->paperSize);
    }
    SendDlgItemMessageA(dialog, IDC_PS_CUSTOM_HEIGHT, CB_SETCURSEL, d->paperHeightChosen ? 1 : 0, 0);
    SendDlgItemMessageA(dialog, IDC_PS_PAPER_HEIGHT, CB_SETCURSEL, 0, 0);
    d->widthShown = width;
    d->heightShown = height;
}

// Only one of the two height boxes is visible at a time, and the width can be edited only for a
// custom paper.
void showCustom(HWND dialog, bool on) {
    EnableWindow(GetDlgItem(dialog, IDC_PS_WIDTH), on ? TRUE : FALSE);
    ShowWindow(GetDlgItem(dialog, IDC_PS_CUSTOM_HEIGHT), on ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, IDC_PS_PAPER_HEIGHT), on ? SW_HIDE : SW_SHOW);
}

void beep(PageSetupDialog* d, int id) {
    // Moving the focus to the wrong field sends focus notices at once. Without this flag they
    // would start another check, and another beep, from inside this one.
    d->checking = 1;
    GreDlgBeepFocus(d->dialog, id);
    d->checking = 0;
}

// The size as the controls give it; false (after the beep) when it cannot be read.
bool readSize(HWND dialog, PageSetupDialog* d, int32_t* width, int32_t* height) {
    if (custom(dialog)) {
        if (!GreDlgGetLength(dialog, IDC_PS_WIDTH, d->metric, width)) {
            beep(d, IDC_PS_WIDTH);
            return false;
        }
        // The second row is a text and not a length, so it stands for the height last shown. The
        // text is compared too, for when it stands in the box without its row being selected.
        if (SendDlgItemMessageA(dialog, IDC_PS_CUSTOM_HEIGHT, CB_GETCURSEL, 0, 0) == 1 ||
            GreDlgText(dialog, IDC_PS_CUSTOM_HEIGHT) == d->paperSize) {
            *height = d->heightShown;
            return true;
        }
        if (GreDlgGetLength(dialog, IDC_PS_CUSTOM_HEIGHT, d->metric, height)) return true;
        beep(d, IDC_PS_CUSTOM_HEIGHT);
        return false;
    }
    *width = d->widthShown;
    *height = d->heightShown;
    return true;
}

// Shows the values read at opening. Reset calls it as well, and so discards the user's changes
// without asking the engine again.
void fill(HWND dialog, PageSetupDialog* d) {
    CheckDlgButton(dialog, IDC_PS_DEFAULT_PRINTER, d->useDefault ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PS_CACHE, d->cache ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_PS_DRAFT, d->draft ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_PS_LANDSCAPE, IDC_PS_PORTRAIT, d->landscape ? IDC_PS_LANDSCAPE : IDC_PS_PORTRAIT);
    // Set before `showSize`, which selects the height row by it.
    d->paperHeightChosen = d->paperHeightRead;
    showSize(dialog, d, d->widthRead, d->heightRead);
    GreDlgSetLength(dialog, IDC_PS_LEFT, d->left, d->metric);
    GreDlgSetLength(dialog, IDC_PS_TOP, d->top, d->metric);
    GreDlgSetLength(dialog, IDC_PS_RIGHT, d->right, d->metric);
    GreDlgSetLength(dialog, IDC_PS_BOTTOM, d->bottom, d->metric);
    // Both codes are set alike, so no paper counts as chosen until the user picks another.
    d->code = d->codeShown = GrePaperCodeFromSize(&d->papers, d->widthRead, d->heightRead);
    // A paper without a radio of its own, such as one that only the printer knows, shows as
    // custom, while `code` keeps the code found.
    int radio = IDC_PS_CUSTOM;
    for (const PaperRadio& r : kRadios)
        if (r.code == d->code) radio = r.id;
    // CheckRadioButton clears every control whose id lies in the range, so the ids of all paper
    // radios, the custom one included, have to lie between these two.
    CheckRadioButton(dialog, IDC_PS_A3, IDC_PS_TABLOID, radio);
    showCustom(dialog, radio == IDC_PS_CUSTOM);
    GreDlgSetLength(dialog, IDC_PS_SPACING, d->gutter, d->metric);
    SetDlgItemInt(dialog, IDC_PS_COLUMNS, static_cast<UINT>(d->columns), FALSE);
    // The reverse of the mapping at the end of `apply`: 2 is the radio 8, 4 is the radio 4, and
    // any other step shows as 16.
    const int grid = d->gridStep == 2 ? IDC_PS_GRID_8 : d->gridStep == 4 ? IDC_PS_GRID_4 : IDC_PS_GRID_16;
    CheckRadioButton(dialog, IDC_PS_GRID_16, IDC_PS_GRID_4, grid);
    GreDlgFocus(dialog, grid);
}

// Takes the size belonging to the code and turns it for landscape: Letter, 8.5 by 11 inches, is
// shown as 11 by 8.5. For a code without a known size nothing changes.
void paperClicked(HWND dialog, PageSetupDialog* d, int id, uint16_t code) {
    int32_t width = 0, height = 0;
    if (!GrePaperSizeOfCode(&d->papers, code, &width, &height)) return;
    if (GreDlgChecked(dialog, IDC_PS_LANDSCAPE)) std::swap(width, height);
    d->code = code;
    CheckRadioButton(dialog, IDC_PS_A3, IDC_PS_TABLOID, id);
    showSize(dialog, d, width, height);
    showCustom(dialog, false);
}

// The custom size starts from the paper shown last, so the user edits from there and not from
// empty fields.
void customClicked(HWND dialog, PageSetupDialog* d) {
    const int32_t width = d->widthShown, height = d->heightShown;
    d->code = GRE_PAPER_CUSTOM;
    CheckRadioButton(dialog, IDC_PS_A3, IDC_PS_TABLOID, IDC_PS_CUSTOM);
    showSize(dialog, d, width, height);
    showCustom(dialog, true);
}

void orientationClicked(HWND dialog, PageSetupDialog* d) {
    int32_t width = 0, height = 0;
    if (!readSize(dialog, d, &width, &height)) return;
    const bool landscape = GreDlgChecked(dialog, IDC_PS_LANDSCAPE);
    // Swaps only when the sides contradict the orientation, so clicking the same radio twice does
    // not turn the page back. For landscape, 8.5 by 11 becomes 11 by 8.5 and then stays; a square
    // page never changes.
    if ((landscape && height > width) || (!landscape && height < width)) std::swap(width, height);
    showSize(dialog, d, width, height);
}

// Runs in two halves. First every field is read and checked, and the first bad one gets the beep
// and the focus before anything has been sent. Only then are the differences sent, with `wrote`
// telling the caller whether there were any.
bool apply(HWND dialog, PageSetupDialog* d, bool* wrote) {
    BOOL ok = FALSE;
    const auto columns = static_cast<int32_t>(GetDlgItemInt(dialog, IDC_PS_COLUMNS, &ok, FALSE));
    // Text that is empty or not a number leaves `ok` FALSE.
    if (!ok) return beep(d, IDC_PS_COLUMNS), false;
    int32_t gutter = 0, left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
    const struct {
        int id;
        int32_t* value;
    } lengths[] = {{IDC_PS_SPACING, &gutter}, {IDC_PS_LEFT, &left}, {IDC_PS_TOP, &top}, {IDC_PS_RIGHT, &right},
                   {IDC_PS_BOTTOM, &bottom}};
    // A margin or a spacing below 0 would put the report off the paper or its columns
    // over each other.
    for (const auto& l : lengths)
        if (!GreDlgGetLength(dialog, l.id, d->metric, l.value) || *l.value < 0) return beep(d, l.id), false;
    if (!readSize(dialog, d, &width, &height)) return false;
    if (width < 0 || width > kWidest) return beep(d, IDC_PS_WIDTH), false;
    // The blame goes to whichever height box is visible, since a hidden one cannot show the focus.
    if (height < 0 || height > kWidest) return beep(d, custom(dialog) ? IDC_PS_CUSTOM_HEIGHT : IDC_PS_PAPER_HEIGHT), false;
    // Margins that leave the report no room on the paper, across or down: the larger
    // of the two takes the blame. The engine keeps the same rule.
    if (!GreMarginsLeaveRoom(width, left, right)) return beep(d, left > right ? IDC_PS_LEFT : IDC_PS_RIGHT), false;
    if (!GreMarginsLeaveRoom(height, top, bottom)) return beep(d, top > bottom ? IDC_PS_TOP : IDC_PS_BOTTOM), false;
    const GreMargins margins{left, top, right, bottom};
    // The room between the margins must exceed the spacing, even with a single column. A width of
    // 1000 with margins of 100 and 100 leaves 800: a spacing of 800 is refused and 799 passes.
    if (width - left - right <= gutter) return beep(d, IDC_PS_SPACING), false;
    // The count is tested first, so the column width is computed only for at least one column.
    if (columns <= 0 ||
        GreComputeColumnWidth(width, height, left, top, right, bottom, columns, gutter) < GRE_MIN_COLUMN_WIDTH)
        return beep(d, IDC_PS_COLUMNS), false;

    // SendMessage returns after the engine has handled the message, so blocks on this stack can be
    // passed by address.
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        SendMessageA(d->engine, message, wParam, lParam);
        *wrote = true;
    };
    const int32_t useDefault = GreDlgChecked(dialog, IDC_PS_DEFAULT_PRINTER);
    const int32_t cache = GreDlgChecked(dialog, IDC_PS_CACHE);
    const int32_t draft = GreDlgChecked(dialog, IDC_PS_DRAFT);
    const int32_t landscape = GreDlgChecked(dialog, IDC_PS_PORTRAIT) ? 0 : 1;
    if (useDefault != d->useDefault) send(WM_GRE_SET_USE_DEFAULT_PRINTER, useDefault, 0);
    if (cache != d->cache) send(WM_GRE_SET_CACHE_PAGES, cache, 0);
    if (draft != d->draft) send(WM_GRE_SET_DRAFT, draft, 0);
    if (landscape != d->landscape) send(WM_GRE_SET_ORIENTATION, landscape, 0);
    // The four margins travel as one block, so a change to one sends them all.
    if (left != d->left || top != d->top || right != d->right || bottom != d->bottom)
        send(WM_GRE_REPORT_SET_MARGINS, 0, reinterpret_cast<LPARAM>(&margins));
    // Without a context the report counts as having a custom paper.
    const uint16_t reportCode = d->ctx ? d->ctx->paperCode : GRE_PAPER_CUSTOM;
    // The report's code may be the printer's own for the paper shown (284 for B5): a
    // paper is sent again only when another was chosen.
    const bool forced = d->code != d->codeShown && d->code != reportCode &&
                        (d->code == GRE_PAPER_CUSTOM || GrePaperListed(&d->papers, d->code) || reportCode != GRE_PAPER_CUSTOM);
    if (forced || width != d->widthRead || height != d->heightRead) {
        // A paper goes to the printer under the printer's code for it when the printer
        // lists it under another than the system's.
        uint16_t code = d->code;
        // Only the size differs, as after turning the page or typing a custom size. The code is
        // then derived from the new size, and a paper that the printer does not list goes out as
        // custom.
        if (!forced) {
            code = GrePaperCodeForPrinter(&d->papers, GrePaperCodeFromSize(&d->papers, width, height), width, height);
            if (!GrePaperListed(&d->papers, code)) code = GRE_PAPER_CUSTOM;
        } else if (code != GRE_PAPER_CUSTOM) {
            // A paper the user chose is sent even when the printer does not list it; its code is
            // only exchanged when the printer has another for that size.
            code = GrePaperCodeForPrinter(&d->papers, code, width, height);
        }
        GrePageSize size{width, height};
        send(WM_GRE_REPORT_SET_PAGE_SIZE, code, reinterpret_cast<LPARAM>(&size));
    }
    if (d->paperHeightChosen != d->paperHeightRead) send(WM_GRE_SET_PAPER_HEIGHT, d->paperHeightChosen, 0);
    const int32_t step = GreDlgChecked(dialog, IDC_PS_GRID_16) ? 1 : GreDlgChecked(dialog, IDC_PS_GRID_8) ? 2 : 4;
    // The step goes into the high word and the on switch into the low one: step 2 with the switch
    // at 1 makes 0x20001.
    if (step != d->gridStep) send(WM_GRE_SET_GRID, 0, (static_cast<LPARAM>(step) << 16) | (d->gridOn & 0xFFFF));
    if (columns != d->columns) send(WM_GRE_REPORT_SET_COLUMNS, static_cast<WPARAM>(columns), 0);
    if (gutter != d->gutter) send(WM_GRE_REPORT_SET_GUTTER, static_cast<WPARAM>(gutter), 0);
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG attaches the record, which is why WM_COMMAND tests it.
    auto* d = GreDlgRecordOf<PageSetupDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        d = GreDlgAttachRecord<PageSetupDialog>(dialog, kProperty, lParam);
        d->dialog = dialog;
        GrePageInfo page{};
        GreDlgPageInfo(d->engine, &page);
        d->widthRead = page.pageWidth;
        d->heightRead = page.pageHeight;
        d->left = page.left;
        d->top = page.top;
        d->right = page.right;
        d->bottom = page.bottom;
        d->runOpen = page.runOpen;
        // The answers are cut to 16 bits and reduced to 0 or 1, so that `apply` can compare them
        // directly with the state of the buttons.
        d->landscape = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_GET_ORIENTATION, 0, 0)) ? 1 : 0;
        d->useDefault = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_GET_USE_DEFAULT_PRINTER, 0, 0)) ? 1 : 0;
        d->cache = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_GET_CACHE_PAGES, 0, 0)) ? 1 : 0;
        d->draft = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_GET_DRAFT, 0, 0)) ? 1 : 0;
        const auto grid = static_cast<uint32_t>(SendMessageA(d->engine, WM_GRE_GET_GRID, 0, 0));
        // The low word is the on switch and the high word the step, as `apply` packs them again.
        d->gridOn = static_cast<int32_t>(grid & 0xFFFF);
        d->gridStep = static_cast<int32_t>(grid >> 16);
        d->paperHeightRead = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_GET_PAPER_HEIGHT, 0, 0)) ? 1 : 0;
        d->columns = static_cast<int32_t>(SendMessageA(d->engine, WM_GRE_REPORT_GET_COLUMNS, 0, 0) & 0xFFFF);
        d->gutter = static_cast<uint16_t>(SendMessageA(d->engine, WM_GRE_REPORT_GET_GUTTER, 0, 0));
        // Loaded before `fill`, because `showSize` puts this text into the height boxes.
        LoadStringA(GreDialogInstance(d->ctx), IDS_PAPER_SIZE, d->paperSize, sizeof d->paperSize);
        // Replaces the labels of the three grid radios. This relies on their ids, and those of the
        // strings, being consecutive.
        if (d->metric)
            for (int i = 0; i < 3; ++i)
                SetDlgItemTextA(dialog, IDC_PS_GRID_16 + i, GreDlgString(dialog, IDS_GRID_METRIC_1 + i).c_str());
        fill(dialog, d);
        // With a run open the values can be looked at, but OK, the margins, the columns, the
        // spacing and the named papers are disabled.
        if (d->runOpen) {
            for (int id : {IDOK, IDC_PS_LEFT, IDC_PS_TOP, IDC_PS_RIGHT, IDC_PS_BOTTOM, IDC_PS_COLUMNS, IDC_PS_SPACING})
                EnableWindow(GetDlgItem(dialog, id), FALSE);
            for (const PaperRadio& r : kRadios) EnableWindow(GetDlgItem(dialog, r.id), FALSE);
        }
        ToolsInitDialog(dialog);
        // FALSE keeps the focus on the grid radio, where `fill` has put it.
        return FALSE;
    }
    case WM_COMMAND: {
        if (!d) break;
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        for (const PaperRadio& r : kRadios)
            if (id == r.id && code == BN_CLICKED) {
                paperClicked(dialog, d, r.id, r.code);
                return TRUE;
            }
        switch (id) {
        case IDC_PS_CUSTOM:
            if (code == BN_CLICKED) customClicked(dialog, d);
            return TRUE;
        case IDC_PS_PORTRAIT:
        case IDC_PS_LANDSCAPE:
            if (code == BN_CLICKED) orientationClicked(dialog, d);
            return TRUE;
        case IDC_PS_CUSTOM_HEIGHT:
        case IDC_PS_PAPER_HEIGHT: {
            int32_t width = 0, height = 0;
            // The new row is recorded only when the size can be read. Row 1 gives 1; row 0, or the
            // -1 of no selection, gives 0.
            if (code == CBN_SELCHANGE && readSize(dialog, d, &width, &height))
                d->paperHeightChosen = SendMessageA(reinterpret_cast<HWND>(lParam), CB_GETCURSEL, 0, 0) > 0 ? 1 : 0;
            else if (code == CBN_SETFOCUS && !d->checking)
                readSize(dialog, d, &width, &height);
            return TRUE;
        }
        case IDC_PS_DEFAULT_PRINTER:
            // A click only checks the size. The box itself is read when OK is pressed.
            if (code == BN_CLICKED && !d->checking) {
                int32_t width = 0, height = 0;
                readSize(dialog, d, &width, &height);
            }
            return TRUE;
        case IDC_RESET:
            fill(dialog, d);
            return TRUE;
        case IDOK: {
            bool wrote = false;
            // The dialog ends with 1 only when a message was sent, so OK without changes gives 0.
            if (apply(dialog, d, &wrote)) EndDialog(dialog, wrote ? 1 : 0);
            return TRUE;
        }
        default:
            // The result is not needed here: a size that cannot be read has already sent the focus
            // back. The message then still goes to the common handling.
            if (code == EN_SETFOCUS && !d->checking && std::find(std::begin(kEditIds), std::end(kEditIds), id) != std::end(kEditIds)) {
                int32_t width = 0, height = 0;
                readSize(dialog, d, &width, &height);
            }
            break;
        }
        break;
    }
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_PAGE_SETUP);
}

}  // namespace

// Papers --------------------------------------------------------------------------------

bool GrePaperListed(const GrePaperList* list, uint16_t code) {
    // A null list ends the loop at once and so lists nothing; the other functions on papers rely
    // on this.
    for (int32_t i = 0; list && i < list->count; ++i)
        if (list->codes[i] == code) return true;
    return false;
}

uint16_t GrePaperCodeFromSize(const GrePaperList* list, int32_t width, int32_t height) {
    // The sides are ordered by length, so that a paper matches whichever way it is turned.
    const int32_t shorter = std::min(width, height), longer = std::max(width, height);
    // Called once for codes below `GRE_PAPER_CUSTOM` and once for those above it; the custom code
    // itself never matches. Each side may differ by up to `GRE_PAPER_TOLERANCE`, and 0 means that
    // nothing was found.
    const auto listedMatch = [&](bool driverCodes) -> uint16_t {
        for (int32_t i = 0; list && i < list->count; ++i) {
            const uint16_t code = list->codes[i];
            if (code == GRE_PAPER_CUSTOM || (code > GRE_PAPER_CUSTOM) != driverCodes) continue;
            const SIZE paper = GrePaperFromTenths(list->sizes[i]);
            if (std::abs(std::min(paper.cx, paper.cy) - shorter) <= GRE_PAPER_TOLERANCE &&
                std::abs(std::max(paper.cx, paper.cy) - longer) <= GRE_PAPER_TOLERANCE)
                return code;
        }
        return 0;
    };
    // The papers that the dialog names first, then the printer's others of the system's
    // codes, then those of its own: a printer lists a named paper again under another
    // code (Tabloid turned as "Ledger", 4; B5 as "B5 (ISO)", 284), which no paper choice
    // stands for.
    if (const GreStandardPaper* paper = GreStandardPaperOfSize(width, height)) return paper->code;
    if (const uint16_t code = listedMatch(false)) return code;
    if (const uint16_t code = listedMatch(true)) return code;
    return GRE_PAPER_CUSTOM;
}

// The printer's own size for a code comes before the standard one. The size is given as listed,
// without regard to orientation, and the outputs stay untouched when the code is unknown.
bool GrePaperSizeOfCode(const GrePaperList* list, uint16_t code, int32_t* width, int32_t* height) {
    for (int32_t i = 0; list && i < list->count; ++i)
        if (list->codes[i] == code) {
            const SIZE paper = GrePaperFromTenths(list->sizes[i]);
            *width = paper.cx;
            *height = paper.cy;
            return true;
        }
    if (const GreStandardPaper* paper = GreStandardPaperOfCode(code)) {
        *width = paper->width;
        *height = paper->height;
        return true;
    }
    return false;
}

// Returns the code unchanged when the printer lists it, when there is no list to search, or when
// no listed paper fits the size. The shorter side is passed first, whatever the orientation.
uint16_t GrePaperCodeForPrinter(const GrePaperList* list, uint16_t code, int32_t width, int32_t height) {
    if (GrePaperListed(list, code) || !list || list->count <= 0) return code;
    SIZE paper = {std::min(width, height), std::max(width, height)};
    uint16_t listed = code;
    return GreMatchPaperInList(list->codes, list->sizes, list->count, &paper, &listed) ? listed : code;
}

int GrePageSetupDialog(GreEngineContext* ctx, HWND owner, HWND engine, uint32_t report) {
    GreDialogRecord<PageSetupDialog> d;
    if (!d) return 0;
    d->ctx = ctx;
    d->engine = engine;
    d->report = report;
    d->metric = ctx && ctx->metric ? 1 : 0;
    HGLOBAL codes = nullptr, sizes = nullptr;
    // Without a device name the list stays empty, and only the standard papers are known.
    if (ctx && ctx->deviceName[0]) {
        const auto* devMode = ctx->devMode ? static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
        d->papers.count = ToolsGetPaperSizes(ctx->deviceName, ctx->driverName, ctx->portName, devMode, &codes, &sizes);
        // The printer settings are needed only for this call, so they are unlocked before the
        // dialog opens.
        if (devMode) GlobalUnlock(ctx->devMode);
        d->papers.codes = codes ? static_cast<const uint16_t*>(GlobalLock(codes)) : nullptr;
        d->papers.sizes = sizes ? static_cast<const POINT*>(GlobalLock(sizes)) : nullptr;
        // When either block is missing the count becomes 0, so no search goes through a null
        // array.
        if (!d->papers.codes || !d->papers.sizes) d->papers.count = 0;
    }
    const auto result = GreRunDialog(ctx, "GREDLGPS", owner, procedure, d.get());
    // `papers` points into these blocks, so they are released only after the dialog has ended.
    for (HGLOBAL block : {codes, sizes})
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    return result;
}

LRESULT GreOnPageSetupDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GrePageSetupDialog(ctx, reinterpret_cast<HWND>(wParam), ctx->window, ctx->report);
}
