// Format Fields and Format Background Text: one procedure formats every selected item of
// one sort. It shows the settings the items share (a setting that differs stays empty
// or indeterminate) and on OK writes only the settings the user touched, each item
// keeping its own value for the rest.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "gredlg.h"
#include "itemwnd.h"
#include "plxdlgs.h"
#include "plxexpr.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// This window property ties the dialog record to the dialog window, so FieldsProc can fetch it for
// each message.
constexpr char kProperty[] = "DlgData";
// The same record hangs on the edit inside the format box under this second name, because
// FormatEditProc is called with the edit's handle and not the dialog's.
constexpr char kEditProperty[] = "EditData";
// Posted to the dialog: the format box left for another control is checked; the focus
// goes back to the format box after a refusal.
constexpr UINT kCheckFormat = WM_USER + 44;
constexpr UINT kFocusFormat = WM_USER + 45;
// Lies outside the values the dialog gives a meaning to: 0 and 1 for boxes, 0 to 2 for
// justification, and -1, 0 or a positive number for wrapping and width.
constexpr int32_t kMixed = -9;
enum : int {
    IDC_BOLD = 1500,
    IDC_ITALIC = 1501,
    IDC_STRIKEOUT = 1502,
    IDC_SUPPRESS = 1503,
    IDC_GROUP_BREAK = 1504,
    IDC_PAGE_BREAK = 1505,
    IDC_UNDERLINE = 1506,
    IDC_OVERLAY = 1507,
    IDC_FACE = 1508,
    IDC_POINTS = 1509,
    IDC_FORMAT = 1510,
    IDC_WIDTH = 1511,
    IDC_LINES = 1512,
    IDC_POSITION = 1513,
    IDC_TEXT = 1514,
    IDC_BORDERS = 1515,
    IDC_EDITOR = 1516,
    IDC_TABS = 1517,
    // The three justification buttons must keep consecutive numbers, with IDC_CENTER lowest and
    // IDC_RIGHT highest, because CheckRadioButton is given these two as the ends of the group.
    IDC_CENTER = 1518,
    IDC_LEFT = 1519,
    IDC_RIGHT = 1520,
    // These three wrapping buttons are a CheckRadioButton group from IDC_DYNAMIC to IDC_NONE. A
    // control numbered in between would be unchecked along with them.
    IDC_DYNAMIC = 1521,
    IDC_MAXIMUM = 1522,
    IDC_NONE = 1523,
    IDC_VISIBLE_BUILD = 1524,
    IDC_VISIBLE = 1525,
    IDC_COLORS = 1526,
    IDC_RESET = 4,
};
enum : UINT { IDS_DYNAMIC = 1077, IDS_LINKED = 1078, IDS_MAXIMUM = 1079, IDS_POINT_SIZE = 1038 };
enum : UINT { HELP_FIELDS = 820, HELP_TEXT = 818 };

// Change flags, as three bytes.
enum : uint32_t {
    // A set flag makes WriteItem send that setting to the items. Flags come from the notices in
    // FieldsProc, from EditFormula, from the text comparison in ReadValues and from the visibility
    // check in Apply. An indeterminate box takes its flag back, and Read clears them all.
    CH_FACE = 0x1, CH_SIZE = 0x2, CH_BOLD = 0x4, CH_ITALIC = 0x8, CH_STRIKEOUT = 0x10, CH_UNDERLINE = 0x20,
    CH_OVERLAY = 0x40, CH_FORMAT = 0x80,
    CH_ADJUST = 0x100, CH_BORDERS = 0x200, CH_POSITION = 0x400, CH_WIDTH = 0x800, CH_FORMULA = 0x1000,
    CH_VISIBILITY = 0x2000, CH_SUPPRESS = 0x4000, CH_PAGE_BREAK = 0x8000,
    CH_GROUP_BREAK = 0x10000, CH_WRAP = 0x20000, CH_TABS = 0x40000, CH_COLORS = 0x80000,
};

// The settings of all the items folded into one. Where items differ, a number becomes kMixed, a
// face or picture becomes empty, and a formula becomes 0. The colours are the exception: they are
// simply those of the first item.
struct Shared {
    char face[LF_FACESIZE];
    int32_t size;  // hundredths of a point
    int32_t bold, italic, strikeout, underline;
    int32_t overlay, suppress, pageBreak, groupBreak;
    int32_t position, width, adjust;
    char picture[GRE_FIELD_PICTURE_SIZE];
    int32_t dataType;  // of the items' formulas: -1 none, kMixed when they differ
    int32_t wrap;
    // formula is what the items hold now, with 0 for none as well as for differing ones. edited is
    // a formula from the builder that the items do not hold yet; on Cancel or Reset it goes
    // through DropCopy.
    uint32_t formula, edited;
    uint32_t visibility;
    // In the order left, top, right, bottom, which Read, WriteItem and the borders command all
    // follow.
    int32_t borders[4];
    GreColorEditRecord colors;
};

// The state of one run of the dialog. RunFieldsDialog makes it and passes it as the dialog's
// parameter, Read fills it from the selection, the command handlers record edits in it, and Apply
// writes them out. It outlives the dialog window, and RunFieldsDialog releases what it owns.
struct FieldsDialog {
    DesignerInstance* inst;
    WNDPROC formatEditProc;  // the format box's edit, subclassed to check on leaving
    HWND format;
    HWND dialog;
    HWND engine;
    uint32_t text;  // 0 fields, 1 background text
    int32_t items;
    // The item when exactly one is formatted, else 0. EditFormula and the picker treat a lone item
    // differently from several.
    uint32_t only;
    // Set once Apply has written to the items; it decides whether the dialog ends with 1, and so
    // whether the canvas and the ribbon are refreshed.
    uint32_t written;
    uint32_t wrapDiffers;
    // Set when at least one item stands in a page block; the wrapping controls are then disabled
    // for the whole selection.
    uint32_t pageBlock;
    GreFormulaPicker picker;
    Shared s;
    uint32_t changed;
    // Starts as a copy of s.colors. WriteItem sends a colour only where the two differ.
    GreColorEditRecord colorsEdited;
    // Holds a meaning only while CH_BORDERS is set. A negative code for a side means that each
    // item keeps its own border there.
    GreBorders bordersEdited;
    GreTabSettings* tabs;  // the stops all items share; the edited ones while CH_TABS
    GreTabSettings* sharedTabs;  // the stops all items share, as read
    uint32_t loading;      // set while the controls are filled: their notices are no edits
    std::string* shown;    // the texts shown in the typed controls, in kTyped order
    int32_t formatType;    // the data type the format is checked for (that of a new formula)
    char storedFormat[GRE_FIELD_PICTURE_SIZE];  // what a refused format goes back to
    // Made when the colour dialog is first opened, kept for later openings, and deleted by
    // RunFieldsDialog after the dialog has ended.
    HFONT sampleFont;      // the colour dialog's sample, from the font as the dialog shows it
};

// The controls the user types into, and the flag a changed text sets.
struct Typed {
    int id;
    uint32_t flag;
};
// IDC_TEXT must stay last, because ReadValues finds its shown text at kTypedCount - 1. Its flag is
// 0 because a changed text must first be parsed into a formula before CH_FORMULA may be set.
constexpr Typed kTyped[] = {{IDC_POINTS, CH_SIZE}, {IDC_WIDTH, CH_WIDTH}, {IDC_POSITION, CH_POSITION},
                            {IDC_LINES, CH_WRAP}, {IDC_FORMAT, CH_FORMAT}, {IDC_TEXT, 0}};
constexpr size_t kTypedCount = sizeof kTyped / sizeof kTyped[0];

// A string that cannot be loaded gives an empty text, since the buffer starts zeroed; one longer
// than 255 characters is cut.
std::string LoadText(HINSTANCE module, UINT id) {
    char text[256] = {};
    LoadStringA(module, id, text, sizeof text);
    return text;
}

// A control the dialog does not have reads as empty. The reported length may exceed the real one,
// so the string is cut at the first terminator; otherwise trailing zero characters would make
// equal texts compare as different.
std::string ItemText(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return {};
    const int length = GetWindowTextLengthA(control);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(control, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Folds one item's value into the shared one, and a mixed value stays mixed. For items with 1, 1,
// 0, 1 the result goes 1, 1, -9, -9.
int32_t Merge(bool first, int32_t shared, int32_t value) { return first ? value : (shared == value ? shared : kMixed); }

// Asks the selection anew at each call. Fields whose information cannot be had are skipped, and
// the one-row flag splits the rest: set for background text, clear for fields, so each dialog
// handles its own sort even in a mixed selection.
std::vector<uint32_t> Items(const FieldsDialog* d) {
    std::vector<uint32_t> out;
    for (uint32_t object : SelectedOf(d->inst, GRE_KIND_FIELD)) {
        GreFieldInfo info = {};
        if (!SendItemMessage(d->inst, WM_GRE_FIELD_GET_INFO, object, &info)) continue;
        if (((info.flags & GRE_FIELD_CREATE_ONE_ROW) != 0) == (d->text != 0)) out.push_back(object);
    }
    return out;
}

// A field whose block cannot be looked up counts as being in a page block, which leaves the
// wrapping controls disabled rather than offered.
bool InPageBlock(const FieldsDialog* d, uint32_t field) {
    GreFieldParentsRequest parents = {};
    parents.field = field;
    SendEngine(d->inst, WM_GRE_FIELD_GET_PARENTS, 0, reinterpret_cast<LPARAM>(&parents));
    GreBlockInfo block = {};
    return !SendItemMessage(d->inst, WM_GRE_BLOCK_GET_INFO, parents.block, &block) || block.row == GRE_GROUP_PAGE;
}

// Builds the shared settings from the current selection and makes them the new baseline, with no
// changes pending. It runs at the start and again on Reset. It zeroes s.edited, so a formula still
// held there has to go through DropCopy first.
void Read(FieldsDialog* d) {
    Shared& s = d->s;
    std::memset(&s, 0, sizeof s);
    d->items = 0;
    d->only = 0;
    d->wrapDiffers = 0;
    d->pageBlock = 0;
    if (d->tabs) ToolsMemFree(d->tabs);
    if (d->sharedTabs) ToolsMemFree(d->sharedTabs);
    d->tabs = d->sharedTabs = nullptr;
    for (uint32_t field : Items(d)) {
        GreFieldInfo info = {};
        SendItemMessage(d->inst, WM_GRE_FIELD_GET_INFO, field, &info);
        const bool first = d->items++ == 0;
        // The second item already turns this back to 0, and no later item is the first again.
        d->only = first ? field : 0;
        if (InPageBlock(d, field)) d->pageBlock = 1;
        const auto breaks = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_FIELD_GET_SUPPRESS_BREAK, 0, field));
        GreBorders borders = {};
        SendItemMessage(d->inst, WM_GRE_GET_BORDERS, field, &borders);
        // As ShowControls reads it: 0 is no wrapping, -1 is dynamic, and a positive number is the
        // maximum of lines.
        const int32_t wrap = info.dropDown;
        if (!first && s.wrap != wrap) d->wrapDiffers = 1;
        s.wrap = Merge(first, s.wrap, wrap);
        // Once two faces differ the shared face is empty, and a later item with a named face no
        // longer matches it. Arial, Courier, Arial therefore ends empty.
        if (first || std::strcmp(s.face, info.font.lfFaceName) == 0)
            std::memcpy(s.face, info.font.lfFaceName, sizeof s.face);
        else
            s.face[0] = '\0';
        s.face[LF_FACESIZE - 1] = '\0';
        // The height may come with either sign; the size shown is its absolute value. Both -1000
        // and 1000 give 1000, which is 10 points.
        s.size = Merge(first, s.size, info.font.lfHeight < 0 ? -info.font.lfHeight : info.font.lfHeight);
        s.bold = Merge(first, s.bold, info.font.lfWeight >= FW_BOLD ? 1 : 0);
        s.italic = Merge(first, s.italic, info.font.lfItalic ? 1 : 0);
        s.strikeout = Merge(first, s.strikeout, info.font.lfStrikeOut ? 1 : 0);
        s.underline = Merge(first, s.underline, info.font.lfUnderline ? 1 : 0);
        s.overlay = Merge(first, s.overlay, SendEngine(d->inst, WM_GRE_FIELD_GET_WRAP_MODE, 0, field) ? 1 : 0);
        s.suppress = Merge(first, s.suppress, info.suppressRepeating ? 1 : 0);
        s.pageBreak = Merge(first, s.pageBreak, (breaks & 2) ? 1 : 0);
        s.groupBreak = Merge(first, s.groupBreak, (breaks & 1) ? 1 : 0);
        s.position = Merge(first, s.position, static_cast<int32_t>(info.left));
        s.width = Merge(first, s.width, static_cast<int32_t>(info.width));
        s.adjust = Merge(first, s.adjust, info.adjust);
        if (first || std::strcmp(s.picture, info.picture) == 0)
            std::memcpy(s.picture, info.picture, sizeof s.picture);
        else
            s.picture[0] = '\0';
        s.picture[sizeof s.picture - 1] = '\0';
        // Differing formulas give 0, the same as no formula at all. The data type below is merged
        // separately, so items with different formulas of one type still share a list of pictures.
        s.formula = first || s.formula == info.formula ? info.formula : 0;
        const int32_t type =
            info.formula ? GEEGetExpressionDataType(ExpressionContext(d->inst), ExpressionOf(info.formula)) : -1;
        s.dataType = Merge(first, s.dataType, type);
        const auto visibility = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_GET_OBJECT_FORMULA, 0, field));
        s.visibility = first || s.visibility == visibility ? visibility : 0;
        const int32_t codes[4] = {static_cast<int32_t>(borders.left), static_cast<int32_t>(borders.top),
                                  static_cast<int32_t>(borders.right), static_cast<int32_t>(borders.bottom)};
        for (int i = 0; i < 4; ++i) s.borders[i] = Merge(first, s.borders[i], codes[i]);
        // Colours are not merged. The first item's serve as the starting point of the colour
        // dialog and as the base that edits are compared with.
        if (first) {
            s.colors.kind = GRE_KIND_FIELD;
            s.colors.background = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_GET_COLOR1, 0, field));
            s.colors.border = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_GET_COLOR2, 0, field));
            s.colors.text = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_GET_TEXT_COLOR, 0, field));
        }
    }
    // Read twice to get two separate blocks: tabs is replaced by the user's edit, while sharedTabs
    // stays as read so that ApplyTabsEdit can tell what was changed. Both are owned here and freed
    // separately.
    d->tabs = MergedTabsOf(d->inst, Items(d));
    d->sharedTabs = MergedTabsOf(d->inst, Items(d));
    // Without items the zeroed record would claim data type 0; -1 says that there is no type.
    if (!d->items) s.dataType = -1;
    // The baseline for CheckFormat: the type a typed picture is checked against, and the picture
    // that comes back when one is dropped. EditFormula moves both when a new formula has another
    // type.
    d->formatType = s.dataType;
    std::memcpy(d->storedFormat, s.picture, sizeof d->storedFormat);
    d->colorsEdited = d->s.colors;
    d->changed = 0;
}

// The indeterminate state is set for a mixed value whichever style the box has at the moment.
void Check3(HWND dialog, int id, int32_t value) {
    CheckDlgButton(dialog, id, value == kMixed ? BST_INDETERMINATE : value ? BST_CHECKED : BST_UNCHECKED);
}

void ShowControls(HWND dialog, FieldsDialog* d);

// Fills the controls and then records the typed texts as they really appear in them. ReadValues
// compares against these texts, so the recording must come after the filling; a position shown
// with rounded digits is then not taken for an edit.
void Show(HWND dialog, FieldsDialog* d) {
    d->loading = 1;
    ShowControls(dialog, d);
    for (size_t i = 0; i < kTypedCount; ++i) d->shown[i] = ItemText(dialog, kTyped[i].id);
    d->loading = 0;
}

void ShowControls(HWND dialog, FieldsDialog* d) {
    const Shared& s = d->s;
    HINSTANCE module = d->inst->module;
    // Line wrapping.
    CheckDlgButton(dialog, IDC_NONE, !d->wrapDiffers && s.wrap == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_DYNAMIC, !d->wrapDiffers && s.wrap == -1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_MAXIMUM, !d->wrapDiffers && s.wrap > 0 ? BST_CHECKED : BST_UNCHECKED);
    if (!d->wrapDiffers && s.wrap > 0)
        SetDlgItemInt(dialog, IDC_LINES, static_cast<UINT>(s.wrap), FALSE);
    else
        SetDlgItemTextA(dialog, IDC_LINES, "");
    // With differing settings no wrapping button is checked, yet the line count and the overlay
    // box stay open so that the user can set one for all the items.
    GreDlgEnable(dialog, IDC_LINES, d->wrapDiffers || s.wrap != 0);
    Check3(dialog, IDC_OVERLAY, s.overlay);
    GreDlgEnable(dialog, IDC_OVERLAY, d->wrapDiffers || s.wrap != 0);
    // Justification, position and width.
    CheckDlgButton(dialog, IDC_LEFT, s.adjust == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_CENTER, s.adjust == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_RIGHT, s.adjust == 2 ? BST_CHECKED : BST_UNCHECKED);
    const BOOL metric = d->inst->units == 1;
    if (s.position == kMixed)
        SetDlgItemTextA(dialog, IDC_POSITION, "");
    else if (static_cast<uint32_t>(s.position) == GRE_AUTOMATIC || static_cast<uint32_t>(s.position) == GRE_AUTOMATIC_2)
        SetDlgItemTextA(dialog, IDC_POSITION, LoadText(module, IDS_LINKED).c_str());  // placed after its predecessor
    else
        ToolsSetDlgItemFixed(dialog, IDC_POSITION, s.position, 0, metric, 3);
    HWND width = GetDlgItem(dialog, IDC_WIDTH);
    SendMessageA(width, CB_RESETCONTENT, 0, 0);
    // ReadValues recognises the two special widths by comparing the box's text with these same
    // strings, so both places must load the same ones.
    const std::string dynamic = LoadText(module, IDS_DYNAMIC), maximum = LoadText(module, IDS_MAXIMUM);
    SendMessageA(width, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(dynamic.c_str()));
    SendMessageA(width, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(maximum.c_str()));
    // Widths -1 and 0 are shown as words, a mixed width as an empty box, and a real width as a
    // number in the chosen unit.
    if (s.width == -1)
        SetWindowTextA(width, dynamic.c_str());
    else if (s.width == 0)
        SetWindowTextA(width, maximum.c_str());
    else if (s.width == kMixed)
        SetWindowTextA(width, "");
    else
        ToolsSetDlgItemFixed(dialog, IDC_WIDTH, s.width, 0, metric, 3);
    // Font.
    const UINT style = d->items == 1 ? BS_AUTOCHECKBOX : BS_AUTO3STATE;
    // Several items need the third state, so that a user who clicked a box can click on to
    // indeterminate and leave each item its own value. For a single item there is nothing to mix,
    // and two states do.
    for (int id : {IDC_BOLD, IDC_ITALIC, IDC_STRIKEOUT, IDC_UNDERLINE, IDC_SUPPRESS, IDC_PAGE_BREAK, IDC_GROUP_BREAK})
        SendDlgItemMessageA(dialog, id, BM_SETSTYLE, style, FALSE);
    Check3(dialog, IDC_BOLD, s.bold);
    Check3(dialog, IDC_ITALIC, s.italic);
    Check3(dialog, IDC_STRIKEOUT, s.strikeout);
    Check3(dialog, IDC_UNDERLINE, s.underline);
    HWND face = GetDlgItem(dialog, IDC_FACE);
    // A shared face that is not in the list gives a negative index, which clears the selection
    // just as a mixed face does.
    const LRESULT at = SendMessageA(face, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(s.face));
    SendMessageA(face, CB_SETCURSEL, s.face[0] ? static_cast<WPARAM>(at) : static_cast<WPARAM>(-1), 0);
    SetDlgItemTextA(dialog, IDC_POINTS, s.size == kMixed ? "" : PointSizeText(s.size).c_str());
    if (d->text) {
        const std::string formula =
            s.formula ? GetExpressionDisplayText(ExpressionContext(d->inst), ExpressionOf(s.formula)) : std::string();
        SetDlgItemTextA(dialog, IDC_TEXT, UnquoteBackgroundText(formula).c_str());
        // The text just set is not the user's edit. ReadValues asks for this mark to decide
        // whether to parse the text.
        SendDlgItemMessageA(dialog, IDC_TEXT, EM_SETMODIFY, FALSE, 0);
    } else {
        Check3(dialog, IDC_SUPPRESS, s.suppress);
        Check3(dialog, IDC_PAGE_BREAK, s.pageBreak);
        Check3(dialog, IDC_GROUP_BREAK, s.groupBreak);
        // The two break boxes depend on suppression and open only when it is on for all the items;
        // a mixed setting leaves them disabled too.
        GreDlgEnable(dialog, IDC_PAGE_BREAK, s.suppress == 1);
        GreDlgEnable(dialog, IDC_GROUP_BREAK, s.suppress == 1);
        // The pictures of the items' one data type; items of several types share none.
        HWND format = GetDlgItem(dialog, IDC_FORMAT);
        EnableWindow(format, FillFormatBox(d->inst, format, s.dataType, s.picture));
    }
    // Comes after the wrapping controls were set above, since it overrides their enabling.
    // ReadValues skips disabled typed controls, so clearing the line count here does not count as
    // a change of wrapping.
    if (d->pageBlock) {
        SetDlgItemTextA(dialog, IDC_LINES, "");
        for (int id : {IDC_NONE, IDC_DYNAMIC, IDC_MAXIMUM, IDC_LINES, IDC_OVERLAY}) GreDlgEnable(dialog, id, false);
    }
    // With several items the first stands in as the picker's object. Object and current formula
    // must be in the record before the picker is filled from it.
    d->picker.object = d->only ? d->only : Items(d).empty() ? 0 : Items(d).front();
    d->picker.current = d->s.visibility;
    GreDlgPicker(d->engine, &d->picker, GRE_PICKER_FILL);
}

void FillFaces(HWND dialog) {
    HDC dc = GetDC(dialog);
    AddDeviceFonts(GetDlgItem(dialog, IDC_FACE), dc, 0, 0);
    ReleaseDC(dialog, dc);
    HWND size = GetDlgItem(dialog, IDC_POINTS);
    for (const char* points : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "36", "48", "72"})
        SendMessageA(size, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(points));
}

// A box left indeterminate drops its flag; else its state.
bool BoxValue(HWND dialog, int id, uint32_t flag, uint32_t* changed) {
    const UINT state = IsDlgButtonChecked(dialog, id);
    // Covers a box clicked and then returned to indeterminate: the click had set the flag, and
    // without dropping it the false returned below would be written to every item.
    if (state == BST_INDETERMINATE) *changed &= ~flag;
    return state == BST_CHECKED;
}

// Returns false so that a failed check can hand its result straight back to ReadValues' caller.
bool Refuse(HWND dialog, int id) {
    GreDlgBeepFocus(dialog, id);
    return false;
}

// The format box's text checked for the data type; a refused one keeps the dialog (the
// stored picture back unless the user chose to retry) and the focus returns to the box.
bool CheckFormat(HWND dialog, FieldsDialog* d) {
    // Background text takes no picture, and a disabled format box means that there is none to
    // choose.
    if (d->text || !IsWindowEnabled(GetDlgItem(dialog, IDC_FORMAT))) return true;
    const std::string typed = ItemText(dialog, IDC_FORMAT);
    // The stored picture is accepted without a check, so a user who left the box alone is not
    // asked about a picture that was there before.
    if (typed == d->storedFormat) return true;
    const int answer = CheckFormatPicture(d->inst, dialog, d->formatType, typed.c_str());
    if (answer == FORMAT_HOLDS) return true;
    // Even with the stored picture back in the box the answer is false: an OK under way stops, and
    // the user sees what now stands there before confirming again.
    if (answer == FORMAT_DROPPED) {
        d->loading = 1;
        SetDlgItemTextA(dialog, IDC_FORMAT, d->storedFormat);
        d->loading = 0;
    }
    // Posted, not called, because this may run while another control is still taking the focus;
    // the box gets it after that has finished.
    PostMessageA(dialog, kFocusFormat, 0, 0);
    return false;
}

// Stands in for the procedure of the format box's edit, to notice when the user leaves it. The
// check is posted, since a message box opened in the middle of a focus change would disturb it.
LRESULT CALLBACK FormatEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = static_cast<FieldsDialog*>(GetPropA(edit, kEditProperty));
    if (!d) return DefWindowProcA(edit, message, wParam, lParam);
    const WNDPROC old = d->formatEditProc;
    if (message == WM_KILLFOCUS) {
        // Leaving for OK, Cancel or Reset: they decide themselves.
        HWND to = reinterpret_cast<HWND>(wParam);
        // Only a direct child of the dialog yields an id here. Focus going to another window, or
        // to none, gives 0 and so still asks for the check.
        const int id = to && GetParent(to) == d->dialog ? GetDlgCtrlID(to) : 0;
        if (to != d->format && id != IDOK && id != IDCANCEL && id != IDC_RESET)
            PostMessageA(d->dialog, kCheckFormat, 0, 0);
    } else if (message == WM_NCDESTROY) {
        // The edit is going away: the property and the procedure are undone, and the message still
        // reaches the old procedure through the local copy.
        RemovePropA(edit, kEditProperty);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    }
    return CallWindowProcA(old, edit, message, wParam, lParam);
}

// The edit is the child window of the combo box. The property is set before the procedure is
// replaced, because FormatEditProc looks the record up at every message; if it cannot be set, the
// edit keeps its own procedure.
void SubclassFormatEdit(FieldsDialog* d) {
    d->format = GetDlgItem(d->dialog, IDC_FORMAT);
    HWND edit = d->format ? GetWindow(d->format, GW_CHILD) : nullptr;
    if (!edit || !SetPropA(edit, kEditProperty, d)) return;
    d->formatEditProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FormatEditProc)));
}

// What the controls say at OK. A member counts only when its flag is set in the record's changed
// flags; the others may hold defaults or the false of an indeterminate box.
struct Values {
    int32_t wrap = 0, adjust = 0, size = 0, width = 0, position = 0;
    bool bold = false, italic = false, strikeout = false, underline = false, overlay = false;
    bool suppress = false, pageBreak = false, groupBreak = false;
    char face[LF_FACESIZE] = {};
    uint32_t formula = 0;
};

// Reads and checks every touched control; false keeps the dialog up.
bool ReadValues(HWND dialog, FieldsDialog* d, Values* v) {
    // A reference, so flags added or dropped here reach WriteItem, and they also stay when a
    // refusal keeps the dialog open.
    uint32_t& ch = d->changed;
    // A typed text counts when it is not the one shown.
    for (size_t i = 0; i < kTypedCount; ++i)
        if (GetDlgItem(dialog, kTyped[i].id) && IsWindowEnabled(GetDlgItem(dialog, kTyped[i].id)) &&
            ItemText(dialog, kTyped[i].id) != d->shown[i])
            ch |= kTyped[i].flag;
    const BOOL metric = d->inst->units == 1;
    if (ch & CH_WRAP) {
        if (GreDlgChecked(dialog, IDC_NONE)) {
            v->wrap = 0;
        } else if (GreDlgChecked(dialog, IDC_DYNAMIC)) {
            v->wrap = -1;
        } else {
            const std::string lines = ItemText(dialog, IDC_LINES);
            // At most five digits, so std::stoi cannot overflow: the largest is 99999. An empty
            // text, "-3" or "2x" gives 0 and is refused below, as is a typed 0, which would mean
            // no wrapping.
            const bool digits = !lines.empty() && lines.size() <= 5 &&
                                lines.find_first_not_of("0123456789") == std::string::npos;
            v->wrap = digits ? std::stoi(lines) : 0;
            if (v->wrap <= 0) return Refuse(dialog, IDC_LINES);
        }
    }
    v->adjust = GreDlgChecked(dialog, IDC_RIGHT) ? 2 : GreDlgChecked(dialog, IDC_CENTER) ? 1 : 0;
    // No button checked means that the items' justification still differs. The 0 computed above
    // would read as left, so the flag goes.
    if ((ch & CH_ADJUST) && !GreDlgChecked(dialog, IDC_LEFT) && v->adjust == 0) ch &= ~CH_ADJUST;
    v->bold = BoxValue(dialog, IDC_BOLD, CH_BOLD, &ch);
    v->italic = BoxValue(dialog, IDC_ITALIC, CH_ITALIC, &ch);
    v->strikeout = BoxValue(dialog, IDC_STRIKEOUT, CH_STRIKEOUT, &ch);
    v->underline = BoxValue(dialog, IDC_UNDERLINE, CH_UNDERLINE, &ch);
    v->overlay = BoxValue(dialog, IDC_OVERLAY, CH_OVERLAY, &ch);
    if (ch & CH_SIZE) {
        // Half points, as the ribbon takes them.
        if (CheckPointSize(ItemText(dialog, IDC_POINTS).c_str(), &v->size) != 0) {
            GreDlgFocus(dialog, IDC_POINTS);
            MessageBoxString(d->inst, dialog, IDS_POINT_SIZE, IDS_DSN_CAPTION, MB_ICONEXCLAMATION);
            return false;
        }
    }
    if (ch & CH_FACE) {
        // CB_GETLBTEXT copies without a limit, so the length is asked first. A name must be
        // shorter than LF_FACESIZE to leave room for the terminator; no selection is refused as
        // well.
        const LRESULT at = SendDlgItemMessageA(dialog, IDC_FACE, CB_GETCURSEL, 0, 0);
        if (at < 0 || SendDlgItemMessageA(dialog, IDC_FACE, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= LF_FACESIZE)
            return Refuse(dialog, IDC_FACE);
        SendDlgItemMessageA(dialog, IDC_FACE, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(v->face));
    }
    v->suppress = BoxValue(dialog, IDC_SUPPRESS, CH_SUPPRESS, &ch);
    v->pageBreak = BoxValue(dialog, IDC_PAGE_BREAK, CH_PAGE_BREAK, &ch);
    v->groupBreak = BoxValue(dialog, IDC_GROUP_BREAK, CH_GROUP_BREAK, &ch);
    if (ch & CH_WIDTH) {
        const std::string text = ItemText(dialog, IDC_WIDTH);
        if (text == LoadText(d->inst->module, IDS_DYNAMIC)) {
            v->width = -1;
        } else if (text == LoadText(d->inst->module, IDS_MAXIMUM)) {
            v->width = 0;
        } else {
            BOOL ok = FALSE;
            v->width = ToolsGetDlgItemFixed(dialog, IDC_WIDTH, &ok, 0, metric, 3);
            // A typed number must be above 0, because 0 and -1 stand for the maximum and the
            // dynamic width.
            if (!ok || v->width <= 0) return Refuse(dialog, IDC_WIDTH);
        }
    }
    if (ch & CH_POSITION) {
        BOOL ok = FALSE;
        v->position = ToolsGetDlgItemFixed(dialog, IDC_POSITION, &ok, 0, metric, 3);
        // Unlike the width, a position of 0 is accepted.
        if (!ok || v->position < 0) return Refuse(dialog, IDC_POSITION);
    }
    v->formula = d->s.edited;
    const std::string typed = ItemText(dialog, IDC_TEXT);
    // The typed text is handled last, because parsing it may create an expression: an earlier
    // refusal returns before one is made. A parse error is shown by the parser itself, and the
    // dialog stays up.
    if (d->text && (SendDlgItemMessageA(dialog, IDC_TEXT, EM_GETMODIFY, 0, 0) || typed != d->shown[kTypedCount - 1])) {
        HEXP parsed = ParseOrFindExpression(ExpressionContext(d->inst), QuoteBackgroundText(typed).c_str(),
                                            GetDlgItem(dialog, IDC_TEXT));
        if (!parsed) return false;
        v->formula = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parsed));
        ch |= CH_FORMULA;
    }
    return true;
}

// Writes the flagged settings to one item and leaves the rest as the item has them. Apply calls it
// for each item with the same values, after every check has passed.
void WriteItem(FieldsDialog* d, uint32_t field, const Values& v) {
    DesignerInstance* inst = d->inst;
    const uint32_t ch = d->changed;
    GreFieldInfo info = {};
    SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info);
    // The chosen sides are laid over the item's own borders. If only the left side was chosen and
    // the others are negative, only the left code changes; an item that already has the result is
    // not written.
    if (ch & CH_BORDERS) {
        GreBorders own = {};
        SendItemMessage(inst, WM_GRE_GET_BORDERS, field, &own);
        GreBorders next = own;
        uint32_t* codes[4] = {&next.left, &next.top, &next.right, &next.bottom};
        const uint32_t chosen[4] = {d->bordersEdited.left, d->bordersEdited.top, d->bordersEdited.right,
                                    d->bordersEdited.bottom};
        for (int i = 0; i < 4; ++i)
            if (static_cast<int32_t>(chosen[i]) >= 0) *codes[i] = chosen[i];
        if (std::memcmp(&next, &own, sizeof own) != 0) SendItemMessage(inst, WM_GRE_SET_BORDERS, field, &next);
    }
    // Each item keeps the stops of its own: only what the user changed among the shared
    // ones is written.
    if ((ch & CH_TABS) && d->tabs && d->sharedTabs) ApplyTabsEdit(inst, field, d->sharedTabs, d->tabs);
    if (ch & CH_WRAP) SendEngine(inst, WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(v.wrap), field);
    if (ch & CH_OVERLAY) SendEngine(inst, WM_GRE_FIELD_SET_WRAP_MODE, v.overlay ? 1 : 0, field);
    if (ch & CH_ADJUST) SendEngine(inst, WM_GRE_FIELD_SET_ADJUST, static_cast<WPARAM>(v.adjust), field);
    if (ch & (CH_FACE | CH_SIZE | CH_BOLD | CH_ITALIC | CH_STRIKEOUT | CH_UNDERLINE)) {
        // Starts from the item's own font, so making several items bold leaves each its face and
        // size.
        LOGFONTA font = info.font;
        if (ch & CH_FACE) std::memcpy(font.lfFaceName, v.face, sizeof font.lfFaceName);
        if (ch & CH_SIZE) font.lfHeight = v.size;
        if (ch & CH_BOLD) font.lfWeight = v.bold ? FW_BOLD : FW_NORMAL;
        if (ch & CH_ITALIC) font.lfItalic = v.italic;
        if (ch & CH_STRIKEOUT) font.lfStrikeOut = v.strikeout;
        if (ch & CH_UNDERLINE) font.lfUnderline = v.underline;
        SendItemMessage(inst, WM_GRE_FIELD_SET_FONT, field, &font);
    }
    if (ch & CH_SUPPRESS) SendEngine(inst, WM_GRE_FIELD_SET_SUPPRESS_REPEATING, v.suppress ? 1 : 0, field);
    if (ch & (CH_PAGE_BREAK | CH_GROUP_BREAK)) {
        GreObjectValues values = {field, (v.pageBreak ? 1u : 0u) | (v.groupBreak ? 2u : 0u),
                                  ((ch & CH_PAGE_BREAK) ? 1u : 0u) | ((ch & CH_GROUP_BREAK) ? 2u : 0u)};
        SendEngine(inst, WM_GRE_FIELD_SET_SUPPRESS_BREAK, 0, reinterpret_cast<LPARAM>(&values));
    }
    if (ch & CH_WIDTH) {
        int32_t width = v.width;
        // The maximum width is not stored as 0: each field gets the room the engine reports for
        // it, so items in different places can end up with different widths.
        if (width == 0) width = static_cast<int32_t>(SendEngine(inst, WM_GRE_GET_OBJECT_ROOM, 0, field));
        SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(width), field);
    }
    if (ch & CH_POSITION) SendEngine(inst, WM_GRE_OBJECT_SET_LEFT, static_cast<WPARAM>(v.position), field);
    if ((ch & CH_FORMULA) && v.formula) {
        SendItemMessage(inst, WM_GRE_FIELD_SET_FORMULA, field, reinterpret_cast<void*>(static_cast<uintptr_t>(v.formula)));
        // Such a formula makes the field dynamic in width and wrapping, unless the user set either
        // in this same dialog; the user's own choice, written above, must not be overridden here.
        if (IsSimpleInputSubclass2(ExpressionContext(inst), ExpressionOf(v.formula))) {
            if (!(ch & CH_WIDTH)) SendEngine(inst, WM_GRE_OBJECT_SET_WIDTH, static_cast<WPARAM>(-1), field);
            if (!(ch & CH_WRAP)) SendEngine(inst, WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(-1), field);
            SendItemMessage(inst, WM_GRE_FIELD_DEFAULT_TABS, field,
                            reinterpret_cast<void*>(static_cast<uintptr_t>(v.formula)));
        }
    }
    if (ch & CH_VISIBILITY) {
        GreObjectBlock ob = {};
        ob.object = field;
        ob.value = d->picker.current;
        SendEngine(inst, WM_GRE_SET_OBJECT_FORMULA, 0, reinterpret_cast<LPARAM>(&ob));
    }
    if (ch & CH_FORMAT) {
        char picture[GRE_FIELD_PICTURE_SIZE] = {};
        // Taken from the control itself and not from the values, which works because the dialog is
        // still open while Apply runs. CheckFormat has already accepted the text by then.
        GetDlgItemTextA(d->dialog, IDC_FORMAT, picture, sizeof picture);
        SendItemMessage(inst, WM_GRE_FIELD_SET_PICTURE, field, picture);
    }
    if (ch & CH_COLORS) {
        GreObjectBlock ob = {};
        ob.object = field;
        // Each colour is compared with the one first shown. Changing only the text colour of
        // several items leaves their differing backgrounds and borders alone.
        if (d->colorsEdited.background != d->s.colors.background) {
            ob.value = d->colorsEdited.background;
            SendEngine(inst, WM_GRE_SET_COLOR1, 0, reinterpret_cast<LPARAM>(&ob));
        }
        if (d->colorsEdited.border != d->s.colors.border) {
            ob.value = d->colorsEdited.border;
            SendEngine(inst, WM_GRE_SET_COLOR2, 0, reinterpret_cast<LPARAM>(&ob));
        }
        if (d->colorsEdited.text != d->s.colors.text) {
            ob.value = d->colorsEdited.text;
            SendEngine(inst, WM_GRE_SET_TEXT_COLOR, 0, reinterpret_cast<LPARAM>(&ob));
        }
    }
}

// Runs all checks before the first write, so a refusal leaves every item as it was. True lets the
// dialog close, even when nothing had changed.
bool Apply(HWND dialog, FieldsDialog* d) {
    if (!CheckFormat(dialog, d)) return false;
    Values v;
    HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const bool ok = ReadValues(dialog, d, &v);
    SetCursor(old);
    if (!ok) return false;
    // The visibility formula chosen in the picker: the items get the one formula.
    const auto chosen = static_cast<uint32_t>(GreDlgPicker(d->engine, &d->picker, GRE_PICKER_SELECTED));
    // The shared visibility is 0 both for none and for differing formulas, so a chosen value of 0
    // leaves differing items with their own.
    if (chosen != d->s.visibility) {
        d->picker.current = chosen;
        // A formula built in the picker goes to the items: releasing the picker must
        // not destroy it.
        if (chosen && chosen == d->picker.privateCopy) d->picker.privateCopy = 0;
        d->changed |= CH_VISIBILITY;
    }
    if (d->changed) {
        for (uint32_t field : Items(d)) WriteItem(d, field, v);
        d->written = 1;
    }
    // Done once after all the items are written, not once per item.
    SendEngine(d->inst, WM_GRE_BLOCK_FIT_BOXES, 0, 0);
    SendEngine(d->inst, WM_GRE_BLOCK_FIT_PICTURES, 0, 0);
    return true;
}

// The font the dialog shows (face, size in points, bold, italic, underline, strikeout),
// for the colour dialog's sample; a mixed setting is taken as off.
HFONT SampleFont(HWND dialog, const FieldsDialog* d) {
    LOGFONTA font = {};
    char face[LF_FACESIZE] = {};
    GetDlgItemTextA(dialog, IDC_FACE, face, sizeof face);
    lstrcpynA(font.lfFaceName, face[0] ? face : d->s.face, sizeof font.lfFaceName);
    BOOL ok = FALSE;
    // Read with two decimals, so the size is in hundredths of a point. An unreadable one falls
    // back to the shared size, and a mixed or missing one to 1000, which is 10 points.
    int32_t size = ToolsGetDlgItemFixed(dialog, IDC_POINTS, &ok, 0, FALSE, 2);
    if (!ok || size <= 0) size = d->s.size > 0 ? d->s.size : 1000;
    HDC screen = GetDC(nullptr);
    // 7200 is 72 points to the inch times 100. At 96 dots per inch, 1000 gives 1000 * 96 / 7200 =
    // 13.3, rounded to 13; the minus sign asks for the character height without the internal
    // leading.
    font.lfHeight = -MulDiv(size, GetDeviceCaps(screen, LOGPIXELSY), 7200);
    ReleaseDC(nullptr, screen);
    font.lfWeight = IsDlgButtonChecked(dialog, IDC_BOLD) == BST_CHECKED ? FW_BOLD : FW_NORMAL;
    font.lfItalic = IsDlgButtonChecked(dialog, IDC_ITALIC) == BST_CHECKED;
    font.lfUnderline = IsDlgButtonChecked(dialog, IDC_UNDERLINE) == BST_CHECKED;
    font.lfStrikeOut = IsDlgButtonChecked(dialog, IDC_STRIKEOUT) == BST_CHECKED;
    font.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectA(&font);
}

// Opens the formula builder on the pending formula, or else on the shared one; 0 starts from
// nothing when the items have none or differ. The result is kept in the record, and the items
// receive it at OK.
void EditFormula(HWND dialog, FieldsDialog* d) {
    HEC context = ExpressionContext(d->inst);
    uint32_t base = d->s.edited ? d->s.edited : d->s.formula;
    // A formula shared with other items or objects is edited on a copy of its own.
    if (base && !d->s.edited && d->s.formula && GEEIsExpNameGenerated(context, ExpressionOf(base))) {
        GreObjectBlock ob = {};
        ob.object = d->only;
        ob.value = base;
        // With several items selected the copy is made without asking; for a single one the engine
        // is asked about the use of the name. If the copy cannot be parsed, the builder goes on
        // with the original.
        if (!d->only || SendEngine(d->inst, WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&ob))) {
            if (HEXP copy = ReparseExpression(context, ExpressionOf(base), dialog)) base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(copy));
        }
    }
    const auto built = static_cast<uint32_t>(SendEngine(d->inst, WM_GRE_BUILD_EXPRESSION,
                                                        reinterpret_cast<WPARAM>(dialog), base));
    if (!built) return;
    // The builder may have changed the item's own formula in place: its type is looked at
    // all the same.
    if (built != d->s.formula) {
        // Reached when the builder gives back a formula other than the items' own. One changed in
        // place needs no write, since the items already hold it.
        d->s.edited = built;
        d->changed |= CH_FORMULA;
    }
    if (d->text) {
        SetDlgItemTextA(dialog, IDC_TEXT,
                        UnquoteBackgroundText(GetExpressionDisplayText(context, ExpressionOf(built))).c_str());
        return;
    }
    const SHORT type = GEEGetExpressionDataType(context, ExpressionOf(built));
    if (type != d->formatType) {
        // The new type's default picture (none for a type without one).
        char picture[GRE_DEFAULT_FORMAT_SIZE] = {};
        // The buffer starts empty, so a type for which the engine fills in nothing ends with an
        // empty picture.
        SendEngine(d->inst, WM_GRE_GET_DEFAULT_FORMAT, static_cast<WPARAM>(type), reinterpret_cast<LPARAM>(picture));
        // The type and the stored picture change together, so the next CheckFormat judges the box
        // against the new formula and not the old one.
        d->formatType = type;
        std::memcpy(d->storedFormat, picture, sizeof d->storedFormat);
        d->storedFormat[sizeof d->storedFormat - 1] = '\0';
        d->loading = 1;
        EnableWindow(GetDlgItem(dialog, IDC_FORMAT), FillFormatBox(d->inst, GetDlgItem(dialog, IDC_FORMAT), type, picture));
        d->loading = 0;
        // Set by hand, because the old picture belongs to another type and has to be replaced even
        // if the user never touches the box.
        d->changed |= CH_FORMAT;
    }
    if (IsSimpleInputSubclass2(context, ExpressionOf(built))) {
        // Shows beforehand what WriteItem does with such a formula. The new width text differs
        // from the one shown, so ReadValues takes it as a change.
        SetDlgItemTextA(dialog, IDC_WIDTH, LoadText(d->inst->module, IDS_DYNAMIC).c_str());
        if (!d->pageBlock) CheckRadioButton(dialog, IDC_DYNAMIC, IDC_NONE, IDC_DYNAMIC);
    }
}

// Gets rid of a built formula that is not going to the items. It is destroyed only if the engine
// finds its name unused, since something else may hold it. Clearing the handle makes a second call
// do nothing.
void DropCopy(FieldsDialog* d) {
    if (!d->s.edited) return;
    GreObjectBlock ob = {};
    ob.value = d->s.edited;
    if (!SendEngine(d->inst, WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&ob)))
        GEEDestroyEXP(ExpressionContext(d->inst), ExpressionOf(d->s.edited));
    d->s.edited = 0;
}

// Messages that arrive before WM_INITDIALOG find no record, which is why the handlers below test d
// first.
INT_PTR CALLBACK FieldsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* d = GreDlgRecordOf<FieldsDialog>(dialog, kProperty);
    switch (message) {
    case WM_INITDIALOG:
        d = GreDlgAttachRecord<FieldsDialog>(dialog, kProperty, lParam);
        d->dialog = dialog;
        // The picker needs its owner and box before Show, which fills it.
        d->picker.owner = GreWindowWord(dialog);
        d->picker.box = GreWindowWord(GetDlgItem(dialog, IDC_VISIBLE));
        // One character less than the field holds, which leaves room for the terminator.
        SendDlgItemMessageA(dialog, IDC_FORMAT, CB_LIMITTEXT, GRE_FIELD_PICTURE_SIZE - 1, 0);
        if (!d->text) SubclassFormatEdit(d);
        SendDlgItemMessageA(dialog, IDC_POSITION, EM_LIMITTEXT, 10, 0);
        SendDlgItemMessageA(dialog, IDC_WIDTH, CB_LIMITTEXT, 7, 0);
        // The list of faces must be there before Show, which selects the shared face by looking it
        // up.
        FillFaces(dialog);
        ToolsInitDialog(dialog);
        Read(d);
        Show(dialog, d);
        return TRUE;
    case WM_COMMAND: {
        if (!d) break;
        const UINT code = HIWORD(wParam);
        switch (LOWORD(wParam)) {
        case IDC_NONE:
            CheckRadioButton(dialog, IDC_DYNAMIC, IDC_NONE, IDC_NONE);
            SetDlgItemTextA(dialog, IDC_LINES, "");
            // Overlay goes with wrapping, so it is cleared and closed along with it; the other two
            // buttons open it again.
            CheckDlgButton(dialog, IDC_OVERLAY, BST_UNCHECKED);
            GreDlgEnable(dialog, IDC_OVERLAY, false);
            d->changed |= CH_WRAP;
            return TRUE;
        case IDC_DYNAMIC:
            CheckRadioButton(dialog, IDC_DYNAMIC, IDC_NONE, IDC_DYNAMIC);
            SetDlgItemTextA(dialog, IDC_LINES, "");
            GreDlgEnable(dialog, IDC_OVERLAY, true);
            d->changed |= CH_WRAP;
            return TRUE;
        case IDC_MAXIMUM:
            // The line count may still be empty at this point; ReadValues refuses it at OK if it
            // is.
            CheckRadioButton(dialog, IDC_DYNAMIC, IDC_NONE, IDC_MAXIMUM);
            GreDlgEnable(dialog, IDC_OVERLAY, true);
            GreDlgEnable(dialog, IDC_LINES, true);
            GreDlgFocus(dialog, IDC_LINES);
            d->changed |= CH_WRAP;
            return TRUE;
        case IDC_LINES:
            // The length test matters: clearing the box for None or Dynamic also sends EN_CHANGE,
            // and without the test that notice would switch the choice straight back to Maximum.
            if (code == EN_CHANGE && !d->loading && GetWindowTextLengthA(reinterpret_cast<HWND>(lParam)) > 0) {
                CheckRadioButton(dialog, IDC_DYNAMIC, IDC_NONE, IDC_MAXIMUM);
                GreDlgEnable(dialog, IDC_OVERLAY, true);
                d->changed |= CH_WRAP;
            }
            return TRUE;
        case IDC_LEFT:
        case IDC_CENTER:
        case IDC_RIGHT:
            CheckRadioButton(dialog, IDC_CENTER, IDC_RIGHT, LOWORD(wParam));
            d->changed |= CH_ADJUST;
            return TRUE;
        case IDC_BOLD: d->changed |= CH_BOLD; return TRUE;
        case IDC_ITALIC: d->changed |= CH_ITALIC; return TRUE;
        case IDC_STRIKEOUT: d->changed |= CH_STRIKEOUT; return TRUE;
        case IDC_UNDERLINE: d->changed |= CH_UNDERLINE; return TRUE;
        case IDC_OVERLAY: d->changed |= CH_OVERLAY; return TRUE;
        case IDC_SUPPRESS: {
            d->changed |= CH_SUPPRESS;
            const bool on = IsDlgButtonChecked(dialog, IDC_SUPPRESS) == BST_CHECKED;
            GreDlgEnable(dialog, IDC_PAGE_BREAK, on);
            GreDlgEnable(dialog, IDC_GROUP_BREAK, on);
            return TRUE;
        }
        case IDC_PAGE_BREAK: d->changed |= CH_PAGE_BREAK; return TRUE;
        case IDC_GROUP_BREAK: d->changed |= CH_GROUP_BREAK; return TRUE;
        case IDC_FACE:
            if (code == CBN_SELCHANGE) d->changed |= CH_FACE;
            return TRUE;
        case IDC_POINTS:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed |= CH_SIZE;
            return TRUE;
        case IDC_FORMAT:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed |= CH_FORMAT;
            return TRUE;
        case IDC_WIDTH:
            if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) d->changed |= CH_WIDTH;
            return TRUE;
        case IDC_POSITION:
            // An edit control sends EN_CHANGE for text set by the program too, so filling the
            // dialog must be told apart from typing.
            if (code == EN_CHANGE && !d->loading) d->changed |= CH_POSITION;
            return TRUE;
        case IDC_BORDERS: {
            GreBorders passed = {};
            uint32_t* codes[4] = {&passed.left, &passed.top, &passed.right, &passed.bottom};
            // Sides that differ between the items go in as -1, which WriteItem later takes as
            // leave alone. Borders already edited in this run replace these, so reopening the
            // dialog continues from the last choice.
            for (int i = 0; i < 4; ++i) *codes[i] = static_cast<uint32_t>(d->s.borders[i] == kMixed ? -1 : d->s.borders[i]);
            if (d->changed & CH_BORDERS) passed = d->bordersEdited;
            if (SendEngine(d->inst, WM_GRE_BORDERS_DIALOG_INSIDE, reinterpret_cast<WPARAM>(dialog),
                           reinterpret_cast<LPARAM>(&passed))) {
                d->bordersEdited = passed;
                d->changed |= CH_BORDERS;
            }
            return TRUE;
        }
        case IDC_TABS: {
            // A result is a new block that takes the place of the old one. Without one, the stops
            // in the record and their flag stay as they are.
            if (GreTabSettings* chosen = AskTabs(d->inst, dialog, d->tabs)) {
                ToolsMemFree(d->tabs);
                d->tabs = chosen;
                d->changed |= CH_TABS;
            }
            return TRUE;
        }
        case IDC_COLORS: {
            if (!d->sampleFont) d->sampleFont = SampleFont(dialog, d);
            GreColorEditRecord edited = d->colorsEdited;
            edited.font = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(d->sampleFont));
            if (SendEngine(d->inst, WM_GRE_EDIT_COLORS, reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(&edited)) &&
                std::memcmp(&edited, &d->s.colors, sizeof edited) != 0) {
                d->colorsEdited = edited;
                d->changed |= CH_COLORS;
            }
            return TRUE;
        }
        case IDC_EDITOR: EditFormula(dialog, d); return TRUE;
        case IDC_VISIBLE_BUILD: GreDlgPicker(d->engine, &d->picker, GRE_PICKER_BUILD); return TRUE;
        case IDC_VISIBLE:
            if (code == CBN_SELCHANGE) GreDlgPicker(d->engine, &d->picker, GRE_PICKER_CHOICE);
            return TRUE;
        case IDC_RESET:
            // The order counts: Read zeroes the record's formula, and a built one not dropped
            // before would be lost without being destroyed.
            DropCopy(d);
            Read(d);
            Show(dialog, d);
            return TRUE;
        case IDOK:
            // An OK without any change ends with 0, the same as Cancel, so nothing is repainted
            // for it.
            if (Apply(dialog, d)) EndDialog(dialog, d->written ? 1 : 0);
            return TRUE;
        case IDCANCEL:
            DropCopy(d);
            EndDialog(dialog, 0);
            return TRUE;
        default: break;
        }
        break;
    }
    case kCheckFormat:
        if (d) CheckFormat(dialog, d);
        return TRUE;
    case kFocusFormat:
        GreDlgFocus(dialog, IDC_FORMAT);
        // Start 0 with end -1 selects the whole text, ready to be typed over.
        SendDlgItemMessageA(dialog, IDC_FORMAT, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        return TRUE;
    default: break;
    }
    return GreDlgCommonMessage(dialog, message, wParam, lParam, kProperty, d && d->text ? HELP_TEXT : HELP_FIELDS);
}

// Runs the dialog for one sort of item and cleans up after it. Answers 1 when items were written,
// and 0 for Cancel, an OK without changes, nothing to format, or a Design window that went away
// meanwhile.
int RunFieldsDialog(DesignerInstance* inst, uint32_t text) {
    if (!inst->engine || !inst->report) return 0;
    GreDialogRecord<FieldsDialog> d;
    if (!d) return 0;
    d->inst = inst;
    d->engine = inst->engine;
    d->text = text;
    d->picker.noneInstance = inst->module;
    d->picker.noneId = IDS_DSN_NONE;
    d->picker.options = GRE_PICKER_NONE | GRE_PICKER_TOTALS;
    // Nothing of the dialog's sort selected: nothing to show, nothing to format.
    if (Items(d.get()).empty()) return 0;
    // The record only points to these strings, so they live here, beyond the end of the modal
    // loop.
    std::string shown[kTypedCount];
    d->shown = shown;
    const LoopHold<DesignerInstance> loop(inst);
    const INT_PTR result = modalloop::Run(inst->design, INT_PTR{0}, [&] {
        return DialogBoxParamA(inst->module, text ? "PLXDLGEK" : "PLXDLGEI", inst->design, FieldsProc,
                               reinterpret_cast<LPARAM>(d.get()));
    });
    // The stops and the sample font belong to this run and are released in any case. The steps
    // after the window test use the designer and its engine, so they are left out when the window
    // has gone.
    if (d->tabs) ToolsMemFree(d->tabs);
    if (d->sharedTabs) ToolsMemFree(d->sharedTabs);
    if (d->sampleFont) DeleteObject(d->sampleFont);
    if (loop.WindowGone()) return 0;
    d->picker.current = 0;  // the items own their visibility formula now
    GreDlgPicker(inst->engine, &d->picker, GRE_PICKER_RELEASE);
    // DialogBoxParamA answers -1 when the dialog cannot be created, so only a positive result
    // counts as written.
    if (result > 0) {
        RepaintCanvas(inst);
        RefreshRibbon(inst);  // it shows the fonts, places and pictures written
    }
    return result > 0 ? 1 : 0;
}

}  // namespace

int FormatFieldsDialog(DesignerInstance* inst) { return RunFieldsDialog(inst, 0); }
int FormatBackgroundTextDialog(DesignerInstance* inst) { return RunFieldsDialog(inst, 1); }
