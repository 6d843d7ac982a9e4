// Format Picture (GREDLGEP): a picture's place, size, border and scaling, and where its
// image comes from: a stored object (replaceable from any source the embedded-object
// manager pastes from), an input of the object type or such a variable.
#include <cstring>

#include "gredlg.h"
#include "gredlgids.h"
#include "grectx.h"
#include "grehandlers.h"
#include "ferrity.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Runs the modal dialog for one picture, reading and changing it by messages to the engine window.
// The entry function fills a record, checks that the picture answers and starts the dialog;
// WM_INITDIALOG adds the controls, the stored object and any link to an input or variable. Until
// OK, edits stay in the controls and the record, so Cancel has nothing to undo in the picture. OK
// sends place, border and scaling first, then the image source. A pasted object belongs to the
// record until the engine accepts it, and what remains is freed after the dialog ends.
constexpr char kProperty[] = "DlgFormatPictureData";
// Writers are given one byte less than this, and the buffer starts zeroed, so the last byte stays
// a terminator even when a text fills the other 99.
constexpr int kDescriptionSize = 100;

// The units of the open picture dialog (one at a time).
int32_t g_metric = 0;

// Same order as the left, top, width and height that fill passes to GreDlgShowPlace.
constexpr GreDlgPlaceEdits kPlace = {IDC_EP_LEFT, IDC_EP_TOP, IDC_EP_WIDTH, IDC_EP_HEIGHT};

// One record lives for one run of the dialog. The members up to path are set before the dialog
// starts, the rest while WM_INITDIALOG runs, so the helpers that use window handles must not be
// called earlier.
struct PictureDialog {
    HWND engine;
    uint32_t report;
    uint32_t picture;
    const char* path;
    HWND description;
    HWND paste;
    HWND inputs;
    HWND variables;
    HWND scaleX;
    HWND scaleY;
    GoomClient client;
    GoomObject object;       // the picture's object
    GoomObject replacement;  // pasted here, the dialog's until OK hands it over
    // The link as it stood when the dialog opened, 0 for none. Choosing another radio button does
    // not touch it or the two members below, so going back to the linked kind selects the linked
    // name again.
    uint32_t symbol;
    uint16_t linkKind;       // GRE_KIND_INPUT, GRE_KIND_VARIABLE, else none
    char symbolName[65];
};

bool metric() { return g_metric != 0; }

void enable(HWND window, bool on) { EnableWindow(window, on ? TRUE : FALSE); }

// A pasted object takes precedence over the stored one, so the text tells what OK would leave in
// the picture. With neither, the "none" string of the item borders is shown.
void showDescription(HWND dialog, PictureDialog* d) {
    char text[kDescriptionSize] = {};
    const GoomObject shown = d->replacement ? d->replacement : d->object;
    if (shown)
        GoomGetObjectDescription(shown, text, kDescriptionSize - 1);
    else
        std::strncpy(text, GreDlgString(dialog, IDS_ITEM_BORDER_NONE).c_str(), kDescriptionSize - 1);
    SetWindowTextA(d->description, text);
}

void fillCombo(PictureDialog* d, HWND combo, uint16_t kind) {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(d->engine, WM_GRE_FILL_OBJECT_SYMBOL_LIST, kind, reinterpret_cast<LPARAM>(combo));
    // The linked name is looked up only in the combo box of its own kind. The start index -1
    // searches from the first item; no match gives CB_ERR, which is also -1, and CB_SETCURSEL with
    // -1 leaves the box without a selection.
    const LRESULT at = d->linkKind == kind && d->symbolName[0]
                           ? SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(d->symbolName))
                           : CB_ERR;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// The source radio chosen: its combo box filled and enabled, the other emptied.
void chooseSource(HWND dialog, PictureDialog* d, int radio) {
    CheckRadioButton(dialog, IDC_EP_ITEM, IDC_EP_VARIABLE, radio);
    const bool input = radio == IDC_EP_ITEM, variable = radio == IDC_EP_VARIABLE;
    if (input) fillCombo(d, d->inputs, GRE_KIND_INPUT);
    else SendMessageA(d->inputs, CB_RESETCONTENT, 0, 0);
    if (variable) fillCombo(d, d->variables, GRE_KIND_VARIABLE);
    else SendMessageA(d->variables, CB_RESETCONTENT, 0, 0);
    enable(d->inputs, input);
    enable(d->variables, variable);
    // Paste supplies a stored object, so it is available only while neither an input nor a
    // variable is chosen.
    enable(d->paste, !input && !variable);
    if (!input && !variable) showDescription(dialog, d);
}

// The two scale boxes can be typed in only for the explicit scale. They keep their numbers when
// disabled, and apply still reads them.
void chooseScale(HWND dialog, PictureDialog* d, int radio) {
    CheckRadioButton(dialog, IDC_EP_BEST_FIT, IDC_EP_FIT, radio);
    enable(d->scaleX, radio == IDC_EP_SCALE);
    enable(d->scaleY, radio == IDC_EP_SCALE);
}

// Serves both the first display and Reset: the values are fetched from the engine again, so
// unsaved edits in these controls are overwritten.
void fill(HWND dialog, PictureDialog* d) {
    GreItemInfo info{};
    GreDlgSendBlock(d->engine, WM_GRE_PICTURE_GET_INFO, d->picture, reinterpret_cast<uintptr_t>(&info));
    GreDlgShowPlace(dialog, kPlace, {info.left, info.top, info.width, info.height}, metric());
    GreDlgShowItemBorder(dialog, IDC_EP_BORDER, info.border);
    chooseSource(dialog, d, d->linkKind == GRE_KIND_INPUT ? IDC_EP_ITEM
                            : d->linkKind == GRE_KIND_VARIABLE ? IDC_EP_VARIABLE
                                                               : IDC_EP_STATIC);
    SetDlgItemInt(dialog, IDC_EP_SCALE_X, static_cast<UINT>(info.scaleX), FALSE);
    SetDlgItemInt(dialog, IDC_EP_SCALE_Y, static_cast<UINT>(info.scaleY), FALSE);
    // Bit 2 is tested before bit 1 because best fit carries both: 3 selects best fit, 1 selects
    // fit, and 12, which has neither bit, selects scale. These are the values apply writes.
    chooseScale(dialog, d, (info.scaleMode & 2) ? IDC_EP_BEST_FIT : (info.scaleMode & 1) ? IDC_EP_FIT : IDC_EP_SCALE);
}

// Clearing the handle after the delete lets this run again without freeing the same object twice;
// paste, Reset and the end of the dialog all call it.
void dropReplacement(PictureDialog* d) {
    if (d->replacement) GoomDeleteObject(d->replacement);
    d->replacement = 0;
}

void pasteFrom(HWND dialog, PictureDialog* d) {
    // The earlier paste is freed before the new one is asked for, so at most one unclaimed object
    // exists. If nothing is pasted now, the earlier one is gone as well.
    dropReplacement(d);
    d->replacement = GoomPasteFrom(dialog, d->client, nullptr);
    if (d->replacement) {
        // Goes through the radio choice so that the description is refreshed from the new
        // replacement.
        chooseSource(dialog, d, IDC_EP_STATIC);
    } else {
        SetWindowTextA(d->description, "");
    }
}

bool readPercent(HWND dialog, int id, int32_t* value) {
    BOOL ok = FALSE;
    const UINT read = GetDlgItemInt(dialog, id, &ok, FALSE);
    // The number is read unsigned but kept in an int32_t, so 2147483647 is the largest accepted
    // and 2147483648 is refused. On refusal the field gets the focus and *value is left alone.
    if (!ok || read > 0x7FFFFFFFu) {
        GreDlgBeepFocus(dialog, id);
        return false;
    }
    *value = static_cast<int32_t>(read);
    return true;
}

// Every field is read and checked before the first SET message, so a refused entry returns false
// with the picture unchanged.
bool apply(HWND dialog, PictureDialog* d) {
    GreItemInfo info{};
    GreDlgSendBlock(d->engine, WM_GRE_PICTURE_GET_INFO, d->picture, reinterpret_cast<uintptr_t>(&info));
    GreDlgPlace place{};
    int32_t scaleX = 0, scaleY = 0;
    if (!GreDlgReadPlace(dialog, kPlace, metric(), &place)) return false;
    const bool scale = GreDlgChecked(dialog, IDC_EP_SCALE);
    if (!readPercent(dialog, IDC_EP_SCALE_X, &scaleX) || !readPercent(dialog, IDC_EP_SCALE_Y, &scaleY)) return false;
    // Starts from the engine's present info, with the place and border from the dialog laid over
    // it; the scaling is set separately below.
    GreItemCreateRecord record = GreDlgItemRecord(info, place, GreDlgChosenItemBorder(dialog, IDC_EP_BORDER));
    record.scaleMode = scale ? 12 : GreDlgChecked(dialog, IDC_EP_BEST_FIT) ? 3 : 1;
    record.scaleX = scaleX;
    record.scaleY = scaleY;
    GreDlgSendBlock(d->engine, WM_GRE_PICTURE_SET_INFO, d->picture, reinterpret_cast<uintptr_t>(&record));
    if (GreDlgChecked(dialog, IDC_EP_STATIC)) {
        if (d->replacement) {
            // A non-zero reply means the engine has taken the object. The handle must then be
            // forgotten, or dropReplacement would delete an object the picture now uses. If the
            // engine refuses, the handle stays and is freed after the dialog.
            if (GreDlgSendBlock(d->engine, WM_GRE_PICTURE_SET_OBJECT, d->picture, d->replacement)) d->replacement = 0;
        } else if (d->linkKind == GRE_KIND_INPUT || d->linkKind == GRE_KIND_VARIABLE) {
            // Chosen to show its stored object again: the link goes.
            GreDlgSendBlock(d->engine, WM_GRE_PICTURE_LINK_SYMBOL, d->picture, 0);
        }
    } else {
        const bool input = GreDlgChecked(dialog, IDC_EP_ITEM);
        const std::string name = GreDlgComboChoice(input ? d->inputs : d->variables);
        const auto symbol = name.empty() ? 0u
                                         : static_cast<uint32_t>(SendMessageA(d->engine, input ? WM_GRE_FIND_INPUT : WM_GRE_FIND_VARIABLE,
                                                                              0, reinterpret_cast<LPARAM>(name.c_str())));
        // Sent only for a symbol that was found, since 0 is the value that removes a link in the
        // branch above. With no name chosen, or one the engine does not know, the picture keeps
        // its source.
        if (symbol) GreDlgSendBlock(d->engine, WM_GRE_PICTURE_LINK_SYMBOL, d->picture, symbol);
    }
    return true;
}

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<PictureDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG: {
        // The record arrives in lParam and is tied to the window under kProperty; later messages
        // find it there.
        d = GreDlgAttachRecord<PictureDialog>(dialog, kProperty, lParam);
        // The border choices must be in the list before fill selects one of them.
        GreDlgFillItemBorders(GetDlgItem(dialog, IDC_EP_BORDER));
        d->inputs = GetDlgItem(dialog, IDC_EP_INPUTS);
        d->paste = GetDlgItem(dialog, IDC_EP_PASTE);
        d->variables = GetDlgItem(dialog, IDC_EP_VARIABLES);
        d->description = GetDlgItem(dialog, IDC_EP_DESCRIPTION);
        d->scaleX = GetDlgItem(dialog, IDC_EP_SCALE_X);
        d->scaleY = GetDlgItem(dialog, IDC_EP_SCALE_Y);
        d->client = static_cast<GoomClient>(SendMessageA(d->engine, WM_GRE_GET_OBJECT_CLIENT, 0, 0));
        if (!d->inputs || !d->paste || !d->variables || !d->description || !d->scaleX || !d->scaleY || !d->client) {
            // Without them the dialog cannot work: it closes rather than stand half made.
            EndDialog(dialog, 0);
            return FALSE;
        }
        d->object = static_cast<GoomObject>(SendMessageA(d->engine, WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(d->picture)));
        // The block goes in with the picture's id and comes back with the symbol in out1 and its
        // kind in out2.
        GreObjectBlock link{};
        link.object = d->picture;
        SendMessageA(d->engine, WM_GRE_PICTURE_GET_SYMBOL, 0, reinterpret_cast<LPARAM>(&link));
        d->symbol = link.out1;
        d->linkKind = static_cast<uint16_t>(link.out2);
        if (d->symbol && d->linkKind == GRE_KIND_INPUT) {
            GreInputInfo input{};
            GreDlgSendBlock(d->engine, WM_GRE_INPUT_GET_INFO, d->symbol, reinterpret_cast<uintptr_t>(&input));
            std::memcpy(d->symbolName, input.name, sizeof d->symbolName);
        } else if (d->symbol && d->linkKind == GRE_KIND_VARIABLE) {
            GreDlgSendBlock(d->engine, WM_GRE_VARIABLE_GET_NAME, d->symbol, reinterpret_cast<uintptr_t>(d->symbolName));
        }
        // The memcpy above takes the full 65 bytes whether or not a terminator is among them, so
        // the last byte is forced to zero before the name is used as a string.
        d->symbolName[sizeof d->symbolName - 1] = '\0';
        fill(dialog, d);
        ToolsInitDialog(dialog);
        return TRUE;
    }
    case WM_COMMAND:
        // Commands can arrive before WM_INITDIALOG has attached the record.
        if (!d) break;
        switch (LOWORD(wParam)) {
        case IDC_EP_PASTE:
            pasteFrom(dialog, d);
            return TRUE;
        case IDC_EP_STATIC:
        case IDC_EP_ITEM:
        case IDC_EP_VARIABLE:
            chooseSource(dialog, d, LOWORD(wParam));
            return TRUE;
        case IDC_EP_FIT:
        case IDC_EP_BEST_FIT:
        case IDC_EP_SCALE:
            chooseScale(dialog, d, LOWORD(wParam));
            return TRUE;
        case IDC_RESET:
            // Must come before fill, which would otherwise describe the pasted object instead of
            // the stored one.
            dropReplacement(d);
            fill(dialog, d);
            return TRUE;
        case IDOK:
            return GreDlgOk(dialog, apply(dialog, d));
        default:
            break;
        }
        break;
    default:
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, GRE_HELP_PICTURE);
}

}  // namespace

// The result is 0 without a dialog when the record cannot be had or the picture does not answer
// the info request. The unit setting is stored first, because the dialog's helpers read it from
// g_metric.
int GreFormatPictureDialog(HWND owner, HWND engine, uint32_t report, uint32_t picture, const char* path, int32_t metric) {
    g_metric = metric;
    GreDialogRecord<PictureDialog> d;
    if (!d) return 0;
    d->engine = engine;
    d->report = report;
    d->picture = picture;
    d->path = path;
    GreItemInfo info{};
    if (!GreDlgSendBlock(engine, WM_GRE_PICTURE_GET_INFO, picture, reinterpret_cast<uintptr_t>(&info))) return 0;
    const auto result = GreRunDialog(GreContextOf(engine), "GREDLGEP", owner, procedure, d.get());
    // A pasted object that was not handed to the picture is the dialog's to free.
    dropReplacement(d.get());
    return result;
}

// wParam carries the owner window and lParam the picture's id; the rest comes from the engine
// context.
LRESULT GreOnPictureDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFormatPictureDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report, static_cast<uint32_t>(lParam),
                                  ctx->pathText, ctx->metric);
}
