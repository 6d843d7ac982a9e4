// The engine dialogs' shared conventions.
#include "gredlg.h"

#include <cstring>
#include <new>

#include "grectx.h"
#include "gremain.h"
#include "gredlgids.h"
#include "grestrings.h"
#include "quorvel.h"
#include "wendrix.h"
#include "modalloop.h"

// Runs the engine's modal dialogs and supplies the parts their procedures share: fallback answers,
// field reading and writing, text lookup, item records and the drawn sample. GreRunDialog wraps a
// caller's procedure and record together, guardedProcedure passes the record on with
// WM_INITDIALOG, and the procedure then keeps it under a property of its own, where later messages
// find it. Field readers that report a bad value beep, refocus and return false, so a chain of
// them stops at the first bad field. State between messages lives in window properties, which have
// to be removed before their window is gone.
HINSTANCE GreDialogInstance(const GreEngineContext* ctx) {
    return ctx && ctx->resourceInstance ? ctx->resourceInstance : GreModuleInstance;
}

namespace {

// A dialog's own procedure and record, kept on the dialog while it is up.
struct GuardedDialog {
    DLGPROC procedure;
    void* record;
};
constexpr char kGuardProperty[] = "GreDlgGuard";

// Every engine dialog's messages pass here, so that no exception leaves a dialog
// procedure: an operation that runs out of memory is told and the dialog goes on; a
// dialog that cannot even be filled closes as cancelled.
INT_PTR CALLBACK guardedProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* guarded = static_cast<GuardedDialog*>(GetPropA(dialog, kGuardProperty));
    if (message == WM_INITDIALOG) {
        guarded = reinterpret_cast<GuardedDialog*>(lParam);
        SetPropA(dialog, kGuardProperty, guarded);
        // The caller's procedure expects its own record as the creation parameter, not the wrapper
        // that GreRunDialog sent.
        lParam = reinterpret_cast<LPARAM>(guarded->record);
    }
    // Messages such as WM_SETFONT come before WM_INITDIALOG, when the property is not set yet.
    // FALSE leaves them to the dialog manager.
    if (!guarded) return FALSE;
    // Stays TRUE when the procedure throws, so the failed message counts as handled and gets no
    // default processing.
    INT_PTR answer = TRUE;
    if (!GreDlgCatching(dialog, [&] { answer = guarded->procedure(dialog, message, wParam, lParam); }) &&
        message == WM_INITDIALOG)
        EndDialog(dialog, 0);
    // WM_NCDESTROY is the last message a window gets. Removing the guard any earlier, say at
    // WM_DESTROY, would cut the procedure off from messages that still follow.
    if (message == WM_NCDESTROY) RemovePropA(dialog, kGuardProperty);
    return answer;
}

}  // namespace

int GreRunDialog(const GreEngineContext* ctx, const char* templateName, HWND owner, DLGPROC procedure, void* record) {
    // Can live on the stack, although the dialog keeps a pointer to it, because DialogBoxParamA
    // returns only once the dialog is gone.
    GuardedDialog guarded{procedure, record};
    const INT_PTR result = modalloop::Run(owner, INT_PTR{0}, [&] {
        return DialogBoxParamA(GreDialogInstance(ctx), templateName, owner, guardedProcedure,
                               reinterpret_cast<LPARAM>(&guarded));
    });
    // DialogBoxParamA gives -1 when the dialog cannot be created. As 0 it reads like Cancel, so
    // callers need to test only for their own positive results.
    return result < 0 ? 0 : static_cast<int>(result);
}

void GreDlgAttach(HWND dialog, const char* property, void* record) { SetPropA(dialog, property, record); }

void GreDlgDetach(HWND dialog, const char* property) { RemovePropA(dialog, property); }

INT_PTR GreDlgAnswerHelp(LPARAM lParam, DWORD topic) {
    if (const auto help = reinterpret_cast<CTLHELPPROC>(lParam)) help(1, topic);
    return TRUE;
}

// Called last, after a procedure's own cases. Esc and the close box also arrive as IDCANCEL, so
// WM_CLOSE needs no case here.
INT_PTR GreDlgCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const char* property,
                            DWORD helpTopic) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) != IDCANCEL) return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    case WM_QV_HELP:
        // The return value of a dialog procedure only says that the message was handled. The
        // sender's result is taken from DWLP_MSGRESULT, which must be set before TRUE is returned.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
        return GreDlgAnswerHelp(lParam, helpTopic);
    case WM_DESTROY:
        if (property) GreDlgDetach(dialog, property);
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR GreDlgOk(HWND dialog, bool accepted, int result) {
    if (accepted) EndDialog(dialog, result);
    return TRUE;
}

bool GreDlgChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

void GreDlgEnable(HWND dialog, int id, bool on) {
    if (id) EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

void GreDlgFocus(HWND dialog, int id) {
    // TRUE as the last argument says that wParam is a control handle, not a next or previous flag.
    if (HWND control = GetDlgItem(dialog, id)) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void GreDlgBeepFocus(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control) {
        char name[32] = {};
        GetClassNameA(control, name, sizeof name);
        // The two kinds of control take the range differently: a combo box wants both ends packed
        // into lParam, an edit wants start and end apart. In both, 0 to -1 selects everything.
        // Searching for a part of the name also catches longer class names such as ComboBoxEx32.
        if (std::string(name).find("ComboBox") != std::string::npos)
            SendMessageA(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        else
            SendMessageA(control, EM_SETSEL, 0, -1);
        GreDlgFocus(dialog, id);
    }
    MessageBeep(0);
}

int GreDlgMessage(HWND dialog, UINT textId, const char* insert, UINT style) {
    HINSTANCE instance = GreModuleInstance ? GreModuleInstance : GetModuleHandleA(nullptr);
    return ToolsMessageBox(instance, dialog, textId, IDS_REPORT, insert, style);
}

bool GreDlgRefuse(HWND dialog, UINT textId) {
    GreDlgMessage(dialog, textId, nullptr, GRE_DLG_ERROR);
    return false;
}

void GreDlgOutOfMemory(HWND dialog) { GreDlgMessage(dialog, IDS_OUT_OF_MEMORY, nullptr, GRE_DLG_ERROR); }

void GreDlgSetLength(HWND dialog, int id, int32_t value, bool metric) {
    ToolsSetDlgItemFixed(dialog, id, value, 0, metric ? TRUE : FALSE, 3);
}

// On failure *value keeps what it held, so a caller can preload it with a default.
bool GreDlgGetLength(HWND dialog, int id, bool metric, int32_t* value) {
    BOOL ok = FALSE;
    const int32_t read = ToolsGetDlgItemFixed(dialog, id, &ok, 0, metric ? TRUE : FALSE, 3);
    if (!ok) return false;
    *value = read;
    return true;
}

bool GreDlgReadLength(HWND dialog, int id, bool metric, int32_t* value) {
    if (GreDlgGetLength(dialog, id, metric, value)) return true;
    GreDlgBeepFocus(dialog, id);
    return false;
}

// A length that reads but is too small, say 5, is already in *value when false comes back, so
// callers must not use *value after a refusal.
bool GreDlgReadSize(HWND dialog, int id, bool metric, int32_t* value) {
    if (!GreDlgReadLength(dialog, id, metric, value)) return false;
    if (*value >= GRE_DLG_MIN_SIZE) return true;
    GreDlgSetLength(dialog, id, GRE_DLG_MIN_SIZE, metric);
    GreDlgBeepFocus(dialog, id);
    return false;
}

bool GreDlgGetInt(HWND dialog, int id, int32_t* value) {
    BOOL ok = FALSE;
    // The API returns unsigned even for signed text: "-5" arrives as 4294967291 and the cast turns
    // it back into -5. Only ok tells a typed 0 from unreadable text.
    const int read = static_cast<int>(GetDlgItemInt(dialog, id, &ok, TRUE));
    if (!ok) return false;
    *value = read;
    return true;
}

namespace {
// Combo boxes and list boxes answer the same three questions under different message numbers, so
// the callers pass the numbers in. Without a selection the index is -1 for both.
std::string choice(HWND control, UINT getSelection, UINT getLength, UINT getText) {
    const LRESULT at = SendMessageA(control, getSelection, 0, 0);
    if (at < 0) return {};
    char text[80] = {};
    // The text message takes no buffer size, so the length has to be checked first. It excludes
    // the terminator: 79 characters just fit in the 80 bytes, 80 do not.
    if (SendMessageA(control, getLength, static_cast<WPARAM>(at), 0) >= static_cast<LRESULT>(sizeof text)) return {};
    SendMessageA(control, getText, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}
}  // namespace

std::string GreDlgComboChoice(HWND combo) { return choice(combo, CB_GETCURSEL, CB_GETLBTEXTLEN, CB_GETLBTEXT); }

std::string GreDlgListChoice(HWND list) { return choice(list, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETTEXT); }

std::string GreDlgText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return {};
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    // The reported length can exceed what is really copied, so the string is cut to the count
    // returned, which also drops the terminator.
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string GreDlgString(HWND, UINT id) {
    char text[256] = {};
    // A text longer than 255 characters is cut and still terminated; an unknown id leaves the
    // buffer empty.
    LoadStringA(GreModuleInstance, id, text, sizeof text);
    return text;
}

LRESULT GreDlgSendBlock(HWND engine, UINT message, uint32_t object, uintptr_t value, WPARAM wParam) {
    // A local block is enough because SendMessageA returns only after the engine has handled the
    // message. Fields not set here go out as zero.
    GreObjectBlock block{};
    block.object = object;
    block.value = value;
    return SendMessageA(engine, message, wParam, reinterpret_cast<LPARAM>(&block));
}

void GreDlgFillItemBorders(HWND list) {
    // The position in the list is the border code itself, which GreDlgShowItemBorder and
    // GreDlgChosenItemBorder rely on. The order here must not change, and the list box must not
    // sort.
    for (UINT id : {IDS_ITEM_BORDER_NONE, IDS_ITEM_BORDER_SINGLE, IDS_ITEM_BORDER_THICK})
        ToolsListAddString(list, GreDlgString(nullptr, id).c_str());
}

void GreDlgShowItemBorder(HWND dialog, int listId, uint16_t border) {
    SendDlgItemMessageA(dialog, listId, LB_SETCURSEL, border <= 2 ? border : 0, 0);
}

uint16_t GreDlgChosenItemBorder(HWND dialog, int listId) {
    const LRESULT at = SendDlgItemMessageA(dialog, listId, LB_GETCURSEL, 0, 0);
    return at >= 0 && at <= 2 ? static_cast<uint16_t>(at) : 0;
}

void GreDlgShowPlace(HWND dialog, const GreDlgPlaceEdits& edits, const GreDlgPlace& place, bool metric) {
    GreDlgSetLength(dialog, edits.left, place.left, metric);
    GreDlgSetLength(dialog, edits.top, place.top, metric);
    GreDlgSetLength(dialog, edits.width, place.width, metric);
    GreDlgSetLength(dialog, edits.height, place.height, metric);
}

bool GreDlgReadPlace(HWND dialog, const GreDlgPlaceEdits& edits, bool metric, GreDlgPlace* place) {
    // The && chain stops at the first refusal, so the user hears one beep and the focus stays on
    // the field at fault. Fields before it have already been written to *place.
    return GreDlgReadLength(dialog, edits.left, metric, &place->left) &&
           GreDlgReadLength(dialog, edits.top, metric, &place->top) &&
           GreDlgReadSize(dialog, edits.width, metric, &place->width) &&
           GreDlgReadSize(dialog, edits.height, metric, &place->height);
}

GreItemCreateRecord GreDlgItemRecord(const GreItemInfo& info, const GreDlgPlace& place, uint16_t border) {
    GreItemCreateRecord record{};
    record.block = info.block;
    record.left = place.left;
    record.top = place.top;
    record.width = place.width;
    record.height = place.height;
    record.border = border;
    record.settingWord = info.settingWord;
    // The length is that of the destination, so the array in info must be at least as long; the
    // same holds for fileName.
    std::memcpy(record.settingBytes, info.settingBytes, sizeof record.settingBytes);
    record.scaleMode = info.scaleMode;
    record.scaleX = info.scaleX;
    record.scaleY = info.scaleY;
    std::memcpy(record.fileName, info.fileName, sizeof record.fileName);
    record.sourceKind = info.sourceKind;
    record.objectCache = info.objectCache;
    return record;
}

namespace {
constexpr char kSamplePicture[] = "HDIB";
}  // namespace

void GreDlgDropSample(HWND dialog, int sampleId) {
    HWND sample = GetDlgItem(dialog, sampleId);
    if (!sample) return;
    // RemovePropA hands back the slot and detaches it in one step, so it cannot be freed twice.
    // This has to precede DestroyWindow, after which the property is out of reach.
    if (auto* slot = static_cast<CtlPicture*>(RemovePropA(sample, kSamplePicture))) {
        CtlFreePicture(slot);
        delete slot;
    }
    DestroyWindow(sample);
}

// Takes over create.picture on every path: it ends up in the slot or is freed here, so the caller
// must not free it. A frame from 100,50 to 300,170 gives a sample at 106,54 that is 188 wide and
// 112 high.
HWND GreDlgMakeSample(HWND dialog, int frameId, int sampleId, const CtlPictureCreate& create) {
    // The old sample goes first because both windows have the same id, and GetDlgItem finds only
    // one of them.
    GreDlgDropSample(dialog, sampleId);
    RECT place{};
    HWND frame = GetDlgItem(dialog, frameId);
    if (frame) {
        GetWindowRect(frame, &place);
        // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
        // area. The rectangle is converted as two points.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    }
    CtlPictureCreate record = create;
    HWND sample = CreateWindowExA(0, CTL_CLASS_NAME_PICTURE, "", WS_CHILD | WS_VISIBLE, place.left + 6, place.top + 4,
                                  place.right - place.left - 12, place.bottom - place.top - 8, dialog,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(sampleId)),
                                  GetModuleHandleA(nullptr), &record);
    if (!sample) {
        // No window exists to own the picture, so it is released through a copy, create being
        // const.
        CtlPicture slot = create.picture;
        CtlFreePicture(&slot);
        return nullptr;
    }
    // Above the frame, which is drawn first.
    if (frame) SetWindowPos(sample, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto* slot = new (std::nothrow) CtlPicture(create.picture);
    if (slot) {
        SetPropA(sample, kSamplePicture, slot);
    } else {
        CtlPicture lost = create.picture;
        CtlFreePicture(&lost);
    }
    return sample;
}

INT_PTR GreSampledItemProcedure(const GreSampledItemKind& kind, HWND dialog, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    // Null until WM_INITDIALOG has attached the record, hence the checks below.
    void* record = GreDlgRecordOf<void>(dialog, kind.property);
    switch (message) {
    case WM_INITDIALOG:
        record = GreDlgAttachRecord<void>(dialog, kind.property, lParam);
        if (!record) return FALSE;
        // An empty list box cannot take a selection, so the names go in before fill shows the
        // item's values.
        GreDlgFillItemBorders(GetDlgItem(dialog, IDC_BX_BORDER));
        kind.fill(dialog, record, true);
        ToolsInitDialog(dialog);
        return FALSE;
    case WM_COMMAND:
        if (!record) break;
        switch (LOWORD(wParam)) {
        case IDC_BX_UPDATE:
            kind.showBorder(dialog, record);
            return TRUE;
        case IDC_RESET:
            kind.fill(dialog, record, false);
            return TRUE;
        case IDOK:
            return GreDlgOk(dialog, kind.apply(dialog, record));
        default:
            break;
        }
        break;
    case WM_DESTROY:
        // Child windows still exist while the dialog handles WM_DESTROY, so the sample's slot can
        // be reached and freed here. The break lets GreDlgCommonMessage detach the record
        // afterwards.
        GreDlgDropSample(dialog, IDC_BX_SAMPLE);
        break;
    default:
        if (record && kind.other && kind.other(dialog, message, record)) return TRUE;
        break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kind.property, GRE_HELP_BOX);
}
