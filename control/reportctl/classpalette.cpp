/*
 * Offers the described report files of the program's folder, with the data sources of a form, in a
 * palette dialog, and applies the pair chosen there to a new report control. BuildClassPalette
 * scans the folder into one process-wide model; RefreshClassPalette and FillPaletteReportList copy
 * the model and the form's source names into the dialog. When a design is attached, the current
 * selections become the control's new properties. Entry 0 of both lists means none, so report
 * entry n stands for element n - 1 of the model's lists. Model and dialog handle are shared
 * without a lock.
 */
#include "classpalette.h"

#include <cstring>
#include <new>

#include "bastrelhost.h"
#include "cgrereport.h"
#include "grefile.h"
#include "reportctl.h"
#include "modalloop.h"

namespace {

// The palette dialog that is open (one per process).
HWND g_paletteDialog = nullptr;

// A string that cannot be loaded comes back empty, and startsWith relies on this.
CString loadText(UINT id) {
    char text[256] = {};
    LoadStringA(ClModuleInstance(), id, text, sizeof text);
    return CString(text);
}

// An empty prefix matches nothing. Without that test, a prefix string that failed to load would
// match every description.
bool startsWith(const char* text, const CString& prefix) {
    return !prefix.IsEmpty() && std::strncmp(text, prefix, size_t(prefix.GetLength())) == 0;
}

// The drive and folder of the process's main program, with its final backslash.
CString programFolder() {
    // The null module means the running program, not this library, so the palette lists the
    // reports beside the host's executable.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (char* slash = std::strrchr(path, '\\')) slash[1] = '\0';
    return CString(path);
}

CString listText(HWND list, int index) {
    // The length messages are not in SendListMessage's table, so the border test is repeated here
    // to choose between them.
    const bool isList = GetWindowLongA(list, GWL_STYLE) & WS_BORDER;
    const LRESULT length = SendMessageA(list, isList ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(index), 0);
    // The length excludes the terminator, and an error answer is negative. The added 256 bytes
    // cover both: a bad index leaves a zeroed buffer and gives an empty string.
    std::vector<char> text(size_t(length > 0 ? length : 0) + 256, '\0');
    SendListMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(text.data()));
    return CString(text.data());
}

// LB_FINDSTRING would accept a mere beginning, and in any case: a search for "Sales" could stop at
// "Sales by city". Hence the comparison of whole texts.
int findExact(HWND list, const CString& text) {
    const int count = int(SendListMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (std::strcmp(listText(list, i), text) == 0) return i;
    return -1;
}

// A hidden list box (a child of a hidden pop-up) that lists the folder's report files.
class ScratchLists {
public:
    ScratchLists() {
        // Neither window is given WS_VISIBLE, so nothing appears on the screen while the folder is
        // scanned.
        m_popup = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  ClModuleInstance(), nullptr);
        // Bordered, as the palette's lists tell a list box from a combo box.
        if (m_popup)
            m_list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_BORDER | LBS_SORT | LBS_HASSTRINGS, 0, 0, 10, 10,
                                     m_popup, nullptr, ClModuleInstance(), nullptr);
    }
    ~ScratchLists() {
        if (m_list) DestroyWindow(m_list);
        if (m_popup) DestroyWindow(m_popup);
    }
    ScratchLists(const ScratchLists&) = delete;
    ScratchLists& operator=(const ScratchLists&) = delete;
    HWND list() const { return m_list; }

private:
    HWND m_popup = nullptr;
    HWND m_list = nullptr;
};

}  // namespace

// Made on first use and shared by the dialog and by the properties built from it, which receive
// its address. FreeClassPaletteLists empties it but does not destroy it.
ClassPaletteModel& TheClassPalette() {
    static ClassPaletteModel model;
    return model;
}

// The prefix sets the kind and is cut off the shown text: with a prefix of four characters, the
// text starts at the fifth. Tabular is tested first, and null counts as an empty plain
// description.
PaletteDescription ParsePaletteDescription(const char* description) {
    const char* text = description ? description : "";
    const CString tabular = loadText(HVIDS_TABULAR_PREFIX), crosstab = loadText(HVIDS_CROSSTAB_PREFIX);
    if (startsWith(text, tabular)) return {PALETTE_TABULAR, CString(text + tabular.GetLength())};
    if (startsWith(text, crosstab)) return {PALETTE_CROSSTAB, CString(text + crosstab.GetLength())};
    return {PALETTE_PLAIN, CString(text)};
}

int BuildClassPalette() {
    ClassPaletteModel& model = TheClassPalette();
    model.m_built = true;
    ScratchLists scratch;
    // The old lists are cleared only after this test, so a failure here leaves the previous
    // palette entries usable.
    if (!scratch.list()) return 0;
    const CString folder = programFolder();
    const CString pattern = folder + loadText(HVIDS_REPORT_PATTERN);
    // The list box does the directory search and, being sorted, sets the order of the palette's
    // entries. It holds bare file names, so the folder is put in front again below.
    SendMessageA(scratch.list(), LB_DIR, 0, LPARAM(static_cast<const char*>(pattern)));
    model.m_paths.clear();
    model.m_kinds.clear();
    model.m_descriptions.clear();
    const int count = int(SendMessageA(scratch.list(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const CString path = folder + listText(scratch.list(), i);
        // Read quietly first: a file that is no report, or has no description, is left
        // out without the engine's message about it (the form designer is not stopped by
        // a box for each stray file of the program's folder).
        char quiet[2] = {};
        // Two bytes are enough, because only success counts here; the description itself is read
        // from the opened report.
        if (!GreGetReportFileDesc(path, quiet, sizeof quiet)) continue;
        // The temporary report goes, its engine window with it, whatever the file held.
        CGREReport report;
        if (!report.OpenFromFile(path)) continue;
        CString description;
        report.GetDescription(description, 100);
        if (description.IsEmpty()) continue;
        const PaletteDescription parsed = ParsePaletteDescription(description);
        // The three lists are parallel: one index must mean the same report in each, so add to or
        // remove from them together.
        model.m_paths.push_back(path);
        model.m_kinds.push_back(parsed.kind);
        model.m_descriptions.push_back(parsed.shown);
    }
    return 1;
}

// Entry numbers match the model only while the list box keeps the order of insertion; a sorting
// style on it would make GetPaletteReportName return the wrong file.
int FillPaletteReportList(HWND list) {
    ClassPaletteModel& model = TheClassPalette();
    const int selected = int(SendListMessage(list, LB_GETCURSEL, 0, 0));
    // The selection is saved as text before the list is emptied, because a rebuilt model may place
    // the same report at another index.
    const CString previous = selected >= 0 ? listText(list, selected) : CString();
    SendListMessage(list, LB_RESETCONTENT, 0, 0);
    SendListMessage(list, LB_ADDSTRING, 0, LPARAM(static_cast<const char*>(loadText(HVIDS_NONE))));
    for (const CString& description : model.m_descriptions)
        SendListMessage(list, LB_ADDSTRING, 0, LPARAM(static_cast<const char*>(description)));
    const int count = int(SendListMessage(list, LB_GETCOUNT, 0, 0));
    // The default is the none entry. A selection that stood before the refill comes first; the
    // remembered text of a closed palette is tried only when nothing was selected.
    int select = count > 0 ? 0 : -1;
    if (selected >= 0) {
        const int found = findExact(list, previous);
        if (found >= 0) select = found;
    } else if (!model.m_remembered.IsEmpty()) {
        const int found = findExact(list, model.m_remembered);
        if (found >= 0) {
            select = found;
            // Used up once found. While its report is missing from the list the text is kept, so a
            // later refill can still restore the choice.
            model.m_remembered.Empty();
        }
    }
    if (select >= 0) SendListMessage(list, LB_SETCURSEL, WPARAM(select), 0);
    return count;
}

int RefreshClassPalette(HWND dialog) {
    HWND combo = GetDlgItem(dialog, HVC_PALETTE_SOURCES);
    // The dialog's parent is asked for its form. Without one, the source list holds just the none
    // entry.
    const DWORD form = DWORD(SendMessageA(GetParent(dialog), WM_PALETTE_GETFORM, 0, 0));
    SendListMessage(combo, LB_RESETCONTENT, 0, 0);
    if (form) {
        const HostArray names = BastrelArrayCreate(BASTREL_ARRAY_STRING);
        const LONG count = names ? BastrelFormListNames(form, 1, names) : 0;
        for (LONG i = 0; i < count; ++i) {
            HostString name = 0;
            if (!BastrelArrayGetString(names, &name, i, 1)) continue;
            const char* text = BastrelStringLock(name, nullptr);
            SendListMessage(combo, LB_ADDSTRING, 0, LPARAM(text ? text : ""));
        }
        if (names) BastrelArrayFree(names);
    }
    // Inserted at index 0 after the names, since an added string could land elsewhere in a sorted
    // combo box.
    SendListMessage(combo, LB_INSERTSTRING, 0, LPARAM(static_cast<const char*>(loadText(HVIDS_NONE))));
    // Prefers the first real source: three names make four entries and select index 1, while no
    // names leave one entry and select index 0.
    SendListMessage(combo, LB_SETCURSEL, SendListMessage(combo, LB_GETCOUNT, 0, 0) > 1 ? 1 : 0, 0);
    return FillPaletteReportList(GetDlgItem(dialog, HVC_PALETTE_REPORTS));
}

namespace {
void rebuildPalette(HWND dialog) {
    BuildClassPalette();
    RefreshClassPalette(dialog);
}
}  // namespace

void RebuildOpenClassPalette() {
    if (HWND dialog = OpenClassPaletteDialog()) rebuildPalette(dialog);
}

int ClassPaletteModel::GetPaletteReportName(int entry, CString& path) {
    // Emptied first, so a failed call does not leave the caller with an old path. Entry 1 gives
    // m_paths[0]; entry 0, the none entry, fails.
    path.Empty();
    if (entry < 1 || size_t(entry) > m_paths.size()) return 0;
    path = m_paths[size_t(entry - 1)];
    return 1;
}

int ClassPaletteModel::GetPaletteEntry(int entry) {
    return entry < 1 || size_t(entry) > m_kinds.size() ? 0 : m_kinds[size_t(entry - 1)];
}

void FreeClassPaletteLists() {
    ClassPaletteModel& model = TheClassPalette();
    model.m_paths.clear();
    model.m_kinds.clear();
    model.m_descriptions.clear();
    // The remembered choice goes too, unlike in BuildClassPalette, which keeps it so that it
    // survives a rebuild.
    model.m_remembered.Empty();
    model.m_built = false;
}

// The handle is checked as well as stored, so callers get null rather than the handle of a window
// that has gone.
HWND OpenClassPaletteDialog() { return g_paletteDialog && IsWindow(g_paletteDialog) ? g_paletteDialog : nullptr; }

// Lets callers use list box messages for both controls. A target without WS_BORDER is taken for a
// combo box and gets the message of the same meaning. A message missing from the table goes out
// unchanged, so add its pair before using it on the combo box.
LRESULT SendListMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    static constexpr struct {
        UINT list, combo;
    } kSameMeaning[] = {{LB_ADDSTRING, CB_ADDSTRING},     {LB_INSERTSTRING, CB_INSERTSTRING},
                        {LB_DELETESTRING, CB_DELETESTRING}, {LB_RESETCONTENT, CB_RESETCONTENT},
                        {LB_SETCURSEL, CB_SETCURSEL},       {LB_GETCURSEL, CB_GETCURSEL},
                        {LB_GETTEXT, CB_GETLBTEXT},         {LB_GETCOUNT, CB_GETCOUNT},
                        {LB_FINDSTRING, CB_FINDSTRING},
                        {LB_GETITEMDATA, CB_GETITEMDATA},   {LB_SETITEMDATA, CB_SETITEMDATA}};
    if (!(GetWindowLongA(target, GWL_STYLE) & WS_BORDER))
        for (const auto& m : kSameMeaning)
            if (m.list == message) return SendMessageA(target, m.combo, wParam, lParam);
    return SendMessageA(target, message, wParam, lParam);
}

void LayoutClassPalette(HWND dialog) {
    HWND combo = GetDlgItem(dialog, HVC_PALETTE_SOURCES), list = GetDlgItem(dialog, HVC_PALETTE_REPORTS);
    // A size message that comes before both controls exist changes nothing.
    if (!combo || !list) return;
    RECT client, comboAt, dropped, listAt;
    GetClientRect(dialog, &client);
    GetWindowRect(combo, &comboAt);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&comboAt), 2);
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
    // The height given to a combo box sets its dropped height, so the present one is passed back;
    // the closed height would leave no room for the drop-down list.
    SetWindowPos(combo, nullptr, comboAt.left, comboAt.top, client.right - comboAt.left,
                 dropped.bottom - dropped.top, kKeep);
    // The combo box's own height is its closed field, whatever its dropped height.
    GetWindowRect(combo, &comboAt);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&comboAt), 2);
    GetWindowRect(list, &listAt);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&listAt), 2);
    // The list fills the rest below a gap of two pixels: with the combo box ending at 24 and a
    // client height of 200, it starts at 26 and is 174 high.
    const int top = comboAt.bottom + 2;
    SetWindowPos(list, nullptr, listAt.left, top, client.right - listAt.left, client.bottom - top, kKeep);
}

int ApplyPaletteToControl(CReportCtl* control, HWND dialog) {
    if (!control || !dialog || !IsWindow(dialog)) return 0;
    const int answer = control->ApplyPaletteSelection(dialog, GetDlgItem(dialog, HVC_PALETTE_REPORTS),
                                                      GetDlgItem(dialog, HVC_PALETTE_SOURCES));
    // A version other than 0 marks the control as having a record, so AttachPaletteDesign leaves
    // it alone from now on. It is set before the save.
    control->m_propVersion = 101;
    control->SaveReportProp();
    return answer;
}

int CReportCtl::ApplyPaletteSelection(HWND dialog, HWND list, HWND combo) {
    if (!dialog || !IsWindow(dialog)) return 0;
    const int entry = int(SendListMessage(list, LB_GETCURSEL, 0, 0));
    // Allocated before the old properties are touched, so when memory runs out the control keeps
    // what it had.
    auto* properties = new (std::nothrow) CReportCtlProperties(&TheClassPalette());
    if (!properties) return 0;
    // The properties replaced go: nothing else keeps them.
    if (m_properties) properties->m_flags = (properties->m_flags & ~HVF_RUNMODE) | (m_properties->m_flags & HVF_RUNMODE);
    // Must come after the run mode flag has been carried over, which still reads the old object.
    delete m_properties;
    m_properties = properties;
    // The panel keeps its own pointer to the properties and would otherwise hold the deleted ones.
    m_panel.m_properties = properties;
    // These point into the control itself, so the properties must not outlive it.
    properties->m_storage = &m_storage;
    properties->m_commandMask = &m_buttonMask;
    const int source = int(SendListMessage(combo, LB_GETCURSEL, 0, 0));
    // Index 0 is the none entry and -1 means no selection; both leave the source name as the
    // constructor set it.
    if (source > 0) properties->m_source = listText(combo, source);
    // The source's inputs are collected before EditProperties runs, so they are already in the
    // properties when it starts.
    if (!properties->m_source.IsEmpty()) CreateInputsFromSource(nullptr, properties->m_sourceInputs, 0);
    properties->EditProperties(CWnd::FromHandle(dialog), entry, this);
    return 1;
}

// Returns 0 and leaves the control unchanged when the item has no window, when that window is no
// report control, or when the control already has a record.
int AttachPaletteDesign(HostOutline outline, HostItem item) {
    HWND window = BastrelItemGetWindow(outline, item);
    if (!window || !IsWindow(window)) {
        const CString text = loadText(HVIDS_NOT_ON_FORM);
        const HWND owner = GetActiveWindow();
        modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text, loadText(HVIDS_CAPTION), MB_OK); });
        return 0;
    }
    // The hold keeps the control alive to the end of the call, even if its window goes while the
    // properties are being edited.
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    // Only a new control (no record yet) takes the palette's choice.
    if (!control || control->m_propVersion != 0) return 0;
    // With no palette open the dialog is null, and the call returns 0 before it sets a version, so
    // the control still counts as new.
    return ApplyPaletteToControl(control.get(), OpenClassPaletteDialog());
}

extern "C" INT_PTR CALLBACK ClassPaletteDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            g_paletteDialog = dialog;
            // The dialog manager gives a bordered control a sunken edge in place of its
            // border; the list box keeps its plain border, by which the palette's list
            // messages tell it from the combo box.
            if (HWND list = GetDlgItem(dialog, HVC_PALETTE_REPORTS)) {
                // Has to happen before the refresh below: without the border, SendListMessage
                // would send combo box messages to this list box.
                SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_BORDER);
                SetWindowLongA(list, GWL_EXSTYLE, GetWindowLongA(list, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
                // A changed frame style takes effect only after SWP_FRAMECHANGED; position, size
                // and order stay as they are.
                SetWindowPos(list, nullptr, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
            // The font is set before the layout, because the closed height of the combo box, and
            // so the top of the list, depends on it.
            if (HFONT font = HFONT(SendMessageA(GetParent(dialog), WM_PALETTE_GETFONT, 0, 0))) {
                SendDlgItemMessageA(dialog, HVC_PALETTE_SOURCES, WM_SETFONT, WPARAM(font), FALSE);
                SendDlgItemMessageA(dialog, HVC_PALETTE_REPORTS, WM_SETFONT, WPARAM(font), FALSE);
            }
            LayoutClassPalette(dialog);
            RefreshClassPalette(dialog);
            return TRUE;
        }
        case WM_SIZE: LayoutClassPalette(dialog); return TRUE;
        case WM_COMMAND: return TRUE;
        case WM_DESTROY: {
            // The handle is cleared only if it is this dialog's, so a palette opened in the
            // meantime stays registered.
            if (g_paletteDialog == dialog) g_paletteDialog = nullptr;
            HWND list = GetDlgItem(dialog, HVC_PALETTE_REPORTS);
            const int selected = int(SendListMessage(list, LB_GETCURSEL, 0, 0));
            // The child windows still exist during the parent's WM_DESTROY, so the list can be
            // read. FillPaletteReportList restores this choice in the next palette.
            if (selected >= 0) TheClassPalette().m_remembered = listText(list, selected);
            return FALSE;
        }
        default: return FALSE;
    }
}

extern "C" HWND WINAPI SWinClassPaletteCreate(HWND parent, LPARAM parameter) {
    // The model must be ready first, because WM_INITDIALOG fills the lists from it before
    // CreateDialogParamA returns.
    BuildClassPalette();
    return CreateDialogParamA(ClModuleInstance(), MAKEINTRESOURCEA(HVDLG_CLASSPALETTE), parent, ClassPaletteDlgProc,
                              parameter);
}

extern "C" LONG WINAPI SWinClassPaletteNotify(HWND dialog, LONG code) {
    switch (code) {
        case 1:
        case 4:
        case 5:
            // A change of the design outside the palette: the model is built again, when
            // the palette still stands.
            if (dialog && IsWindow(dialog)) rebuildPalette(dialog);
            break;
        case 2:
        case 3:
            // Code 3 enables both lists and code 2 disables them; the model and the selections
            // stay as they are.
            EnableWindow(GetDlgItem(dialog, HVC_PALETTE_SOURCES), code == 3);
            EnableWindow(GetDlgItem(dialog, HVC_PALETTE_REPORTS), code == 3);
            break;
        default: break;
    }
    return 0;
}
