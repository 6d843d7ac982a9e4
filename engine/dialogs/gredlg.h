// What the engine's modal dialogs share: running a template of the engine's resources
// with a parameter record, keeping the record as a window property, the help request
// of the dialog class, the three ways of reporting a bad value, and length fields in
// the engine's units.
#pragma once
#include <windows.h>

#include <cstdint>
#include <exception>
#include <string>

#include "greproto.h"
#include "quorvel.h"

struct GreEngineContext;

// Help topics of the dialogs, answered to the dialog class's help request.
enum : DWORD {
    GRE_HELP_COPY_PAGES = 600,
    GRE_HELP_PAGE_SETUP = 800,
    GRE_HELP_INPUTS = 802,
    GRE_HELP_VARIABLES = 804,
    GRE_HELP_TOTALS = 806,
    GRE_HELP_TOTAL = 808,
    GRE_HELP_GROUPS = 816,
    GRE_HELP_TABS = 822,
    GRE_HELP_LINE = 826,
    GRE_HELP_BOX = 828,
    GRE_HELP_PICTURE = 830,
    GRE_HELP_BORDERS = 832,
    GRE_HELP_TEXT_COLORS = 834,
    GRE_HELP_LINE_COLORS = 836,
    GRE_HELP_SAVE_OUTPUT = 504,
};

// Message box styles of the dialogs' messages.
constexpr UINT GRE_DLG_ERROR = MB_ICONEXCLAMATION;          // 48
constexpr UINT GRE_DLG_QUESTION = MB_YESNO | MB_ICONQUESTION;  // 36

// The parameter record of one open dialog: zero-filled local memory, freed with the
// object. A null record (no memory) means the dialog does not open.
template <typename T>
class GreDialogRecord {
public:
    GreDialogRecord() : record_(static_cast<T*>(LocalAlloc(LPTR, sizeof(T)))) {}
    ~GreDialogRecord() {
        if (record_) LocalFree(record_);
    }
    GreDialogRecord(const GreDialogRecord&) = delete;
    GreDialogRecord& operator=(const GreDialogRecord&) = delete;
    T* get() const { return record_; }
    T* operator->() const { return record_; }
    explicit operator bool() const { return record_ != nullptr; }

private:
    T* record_;
};

// The instance the engine's dialogs and strings come from.
HINSTANCE GreDialogInstance(const GreEngineContext* ctx);

// Runs the template modally over the owner with the record as the creation parameter;
// the dialog's result, or 0 when the dialog cannot be made. The procedure never lets an
// exception out: running out of memory shows the out-of-memory message (GreDlgCatching)
// and a dialog that cannot be filled ends with 0.
int GreRunDialog(const GreEngineContext* ctx, const char* templateName, HWND owner, DLGPROC procedure, void* record);

// The record kept under the property name; WM_INITDIALOG attaches it, WM_DESTROY
// removes it.
void GreDlgAttach(HWND dialog, const char* property, void* record);
void GreDlgDetach(HWND dialog, const char* property);
template <typename T>
T* GreDlgRecordOf(HWND dialog, const char* property) {
    return static_cast<T*>(GetPropA(dialog, property));
}
// WM_INITDIALOG's creation parameter attached as the record; the record.
template <typename T>
T* GreDlgAttachRecord(HWND dialog, const char* property, LPARAM lParam) {
    auto* record = reinterpret_cast<T*>(lParam);
    GreDlgAttach(dialog, property, record);
    return record;
}

// Answers the dialog class's help request (WM_QV_HELP): the procedure it carries is
// called with (1, topic). Answers TRUE.
INT_PTR GreDlgAnswerHelp(LPARAM lParam, DWORD topic);

// What every engine dialog answers alike, for the messages its own procedure leaves:
// Cancel ends the dialog with 0, the help request is answered with the topic (1 as the
// message's result), and the record kept under the property (none for null) is removed
// when the dialog goes. FALSE for any other message.
INT_PTR GreDlgCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, const char* property,
                            DWORD helpTopic);

// A dialog's OK once its values are checked: the dialog ends with the result when they
// were accepted and stays up when not. Answers TRUE.
INT_PTR GreDlgOk(HWND dialog, bool accepted, int result = 1);

// A check box or radio button checked; a control enabled or not (an id of 0 names none).
bool GreDlgChecked(HWND dialog, int id);
void GreDlgEnable(HWND dialog, int id, bool on);

// Beep and refocus: the control's text selected whole, the focus on it, a beep.
void GreDlgBeepFocus(HWND dialog, int id);
// Moves the focus to a control the way the dialog manager does (default button kept).
void GreDlgFocus(HWND dialog, int id);

// A message of the engine's string table over the dialog, captioned "Report", with
// an optional "%s" insert; the button pressed.
int GreDlgMessage(HWND dialog, UINT textId, const char* insert, UINT style);
// A refused value told in error style; answers false.
bool GreDlgRefuse(HWND dialog, UINT textId);
// The out-of-memory message in exclamation style.
void GreDlgOutOfMemory(HWND dialog);

// Runs work of a dialog that may run out of memory or other resources: the failure
// shows the out-of-memory message and answers false, so that no exception leaves the
// dialog procedure. Work that can fail this way changes nothing until it has all it
// needs.
template <typename Work>
bool GreDlgCatching(HWND dialog, Work&& work) {
    try {
        work();
        return true;
    } catch (const std::exception&) {
        GreDlgOutOfMemory(dialog);
        return false;
    }
}

// Lengths in thousandths of an inch, shown in the engine's units with 3 decimals.
void GreDlgSetLength(HWND dialog, int id, int32_t value, bool metric);
// false when the text is no length.
bool GreDlgGetLength(HWND dialog, int id, bool metric, int32_t* value);

// A length that must read: false after beep and refocus when it does not.
bool GreDlgReadLength(HWND dialog, int id, bool metric, int32_t* value);
// A width or height of an item, at least 10 thousandths of an inch: a smaller one is
// written back as 10 and refused like an unreadable one, to be confirmed again.
constexpr int32_t GRE_DLG_MIN_SIZE = 10;
bool GreDlgReadSize(HWND dialog, int id, bool metric, int32_t* value);

// A whole number (signed) typed in an edit; false when the text is none.
bool GreDlgGetInt(HWND dialog, int id, int32_t* value);

// A control's text, and a string of the engine's table.
std::string GreDlgText(HWND dialog, int id);
// The chosen entry's text of a combo box or list box; empty without a choice or for a
// text of 80 characters or more.
std::string GreDlgComboChoice(HWND combo);
std::string GreDlgListChoice(HWND list);
std::string GreDlgString(HWND dialog, UINT id);

// Sends an engine message to the engine window.
inline LRESULT GreDlgSend(HWND engine, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(engine, message, wParam, lParam);
}
template <typename T>
LRESULT GreDlgSend(HWND engine, UINT message, WPARAM wParam, T* record) {
    return SendMessageA(engine, message, wParam, reinterpret_cast<LPARAM>(record));
}
// An object block {object, value at 8} sent to the engine window.
LRESULT GreDlgSendBlock(HWND engine, UINT message, uint32_t object, uintptr_t value, WPARAM wParam = 0);
// The report's page information; false when the engine has no report.
inline bool GreDlgPageInfo(HWND engine, GrePageInfo* page) {
    return GreDlgSendBlock(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<uintptr_t>(page)) != 0;
}
// One operation of the formula picker of a dialog.
inline LRESULT GreDlgPicker(HWND engine, GreFormulaPicker* picker, GrePickerOperation operation) {
    return GreDlgSend(engine, WM_GRE_FORMULA_PICKER, operation, picker);
}

// The border names of boxes, pictures and graphs, in code order 0 to 2, into a list box.
void GreDlgFillItemBorders(HWND list);
// Such a list's choice shown (a code above 2 as 0), and the code chosen (0 for none).
void GreDlgShowItemBorder(HWND dialog, int listId, uint16_t border);
uint16_t GreDlgChosenItemBorder(HWND dialog, int listId);

// The place and size of a box, picture or graph, and the four edits that show them.
struct GreDlgPlace {
    int32_t left, top, width, height;
};
struct GreDlgPlaceEdits {
    int left, top, width, height;
};
void GreDlgShowPlace(HWND dialog, const GreDlgPlaceEdits& edits, const GreDlgPlace& place, bool metric);
// Left and top as lengths, width and height as sizes (GreDlgReadSize), in that order:
// false at the first that is refused.
bool GreDlgReadPlace(HWND dialog, const GreDlgPlaceEdits& edits, bool metric, GreDlgPlace* place);
// The record that writes a box or picture back with a new place and border: all else
// (colours, style, scaling, picture file, source, object cache) as the info has it.
GreItemCreateRecord GreDlgItemRecord(const GreItemInfo& info, const GreDlgPlace& place, uint16_t border);

// The drawn sample of the box and graph dialogs: a picture window (id sampleId) over
// the frame control, moved in by 6 and 4 pixels and 12 and 8 smaller, showing the
// record. The picture slot it shows is kept under the window's "HDIB" property and
// freed with the sample; a new sample replaces the old one.
HWND GreDlgMakeSample(HWND dialog, int frameId, int sampleId, const CtlPictureCreate& create);
void GreDlgDropSample(HWND dialog, int sampleId);

// Format Box and Format Graph share their template and their answers: an item's place,
// size and border, with a drawn sample. What tells the two apart, for their record:
struct GreSampledItemKind {
    const char* property;
    // Shows the item's values and its sample; `opening` while the dialog is being made.
    void (*fill)(HWND dialog, void* record, bool opening);
    // The sample with the chosen border; the item itself is not changed.
    void (*showBorder)(HWND dialog, void* record);
    // OK: the values checked and written; false leaves the dialog up.
    bool (*apply)(HWND dialog, void* record);
    // A message of the dialog's own (none for null); TRUE when it was answered.
    INT_PTR (*other)(HWND dialog, UINT message, void* record);
};
INT_PTR GreSampledItemProcedure(const GreSampledItemKind& kind, HWND dialog, UINT message, WPARAM wParam,
                                LPARAM lParam);

// The colour dialogs: the custom colours offered by the colour chooser, white until the
// first colour dialog and then as the user left them, for the life of the process.
extern COLORREF GreCustomColors[16];
// Edits a line's or a field's colour record; 1 when OK found a change and wrote it back.
int GreEditColors(GreEngineContext* ctx, HWND owner, GreColorEditRecord* record);

// Save Pages As: a file name with the extension of the chosen type, replacing the one it
// has or (replace false) added unless it ends with the extension of a type the dialog
// offers (rich or plain text): `sales.pdf` becomes `sales.pdf.rtf`, for the file's
// contents never to contradict its name. Dots that end a name go (the system drops them
// from a file's name). A name too long for the request loses the end of its stem, never
// the extension.
std::string GreOutputFileName(const std::string& name, const char* extension, bool replace);
