// The class palette as the host's form designer uses it: the reports of the program's
// folder by their descriptions, the palette dialog docked in a host window that answers
// its font and form questions, and a newly placed control that takes its choice through
// the notification hook.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "cgregroup.h"
#include "cgreline.h"
#include "classpalette.h"
#include "control_host.h"
#include "design_app.h"
#include "designframe.h"
#include "dialog_fixture.h"
#include "plxdesign.h"

namespace {

// What the host answers the palette: a font of its own and the current form's item.
HFONT g_hostFont = nullptr;
// Zero stands for a host without a form, for which the palette lists no data source beyond "None".
// An item belongs to one test's outline, so TearDown sets this back to zero before the next test.
DWORD g_formValue = 0;

// Serves both as the procedure of HostWindow's class and as a replacement put on a ControlHost's
// form. In the second case the form's earlier procedure is not called: what is not answered here
// goes straight to the system's default.
LRESULT CALLBACK paletteHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PALETTE_GETFONT) return LRESULT(g_hostFont);
    if (message == WM_PALETTE_GETFORM) return LRESULT(g_formValue);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The folder keeps its closing backslash, so callers append a bare file name: "C:\t\a.exe" has its
// last backslash at 4, and the first 5 characters give "C:\t\". Without a backslash, npos + 1
// wraps to 0 and the answer is empty.
std::string programFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

std::vector<std::string> entriesOf(HWND control) {
    // The border alone tells the two kinds apart, so a list box made without WS_BORDER would be
    // sent combo box messages and read as empty or wrong. An error count of -1 skips the loop
    // below.
    const bool combo = !(GetWindowLongA(control, GWL_STYLE) & WS_BORDER);
    std::vector<std::string> entries;
    const int count = int(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The messages copy text without being told the buffer's size, so an entry must stay under
        // 256 characters with its closing zero.
        char text[256] = {};
        SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
        entries.push_back(text);
    }
    return entries;
}

// "(none)" means no selection, or an index beyond the entries. It differs on purpose from "None",
// which is a real first row of the palette's lists.
std::string selectedIn(HWND dialog, int id) {
    const int at = Selection(dialog, id);
    const auto entries = entriesOf(GetDlgItem(dialog, id));
    return at >= 0 && size_t(at) < entries.size() ? entries[size_t(at)] : "(none)";
}

// The Design windows of this thread that stand alone: the designer that the crosstab
// wizard runs in.
BOOL CALLBACK countTopLevelDesign(HWND window, LPARAM counter) {
    // EnumThreadWindows hands over non-child windows, so a design window embedded in another
    // window is not counted. Returning TRUE keeps the enumeration going to its end.
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == DESIGN_CLASS_NAME) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}
int topLevelDesignWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countTopLevelDesign, reinterpret_cast<LPARAM>(&count));
    return count;
}

RECT rectIn(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    // A RECT is passed as two points, its upper left and lower right corners. The null source
    // window means screen coordinates, which is what GetWindowRect answers, so the result can be
    // compared with the dialog's client rectangle.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Report files in the program's folder, as a host program's folder holds them: a
// tabular, a crosstab and a plain report, one without a description and one damaged.
struct PaletteFiles : testing::Test {
    void SetUp() override {
        ApiProc("SWinClassPaletteCreate");  // the library registers the dialogs' custom controls
        // The file names matter as much as the descriptions: the palette follows the order
        // crosstab, plain, tabular, so the tests expect "Totals", "Orders by customer", "Sales"
        // and not the order of writing.
        write("tabular.hvl", "TABULAR:Sales");
        write("crosstab.hvl", "CROSSTAB:Totals");
        write("plain.hvl", "Orders by customer");
        write("undescribed.hvl", "");
        const std::string damaged = programFolder() + "damaged.hvl";
        HANDLE file = CreateFileA(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // The 25 bytes are the 24 characters and their closing zero. The file has a report's
        // extension but cannot be opened as one, which the palette has to pass over without a
        // message.
        WriteFile(file, "HVL\x1a not a report at all", 25, &written, nullptr);
        CloseHandle(file);
        made.push_back(damaged);
        // Made once and shared by the tests that follow. The handle itself is what they compare
        // with the lists' WM_GETFONT answer, so it has to stay the same while a palette is open.
        if (!g_hostFont) g_hostFont = CreateFontA(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    }
    // The palette model is one object for the whole process, so its lists are freed here;
    // otherwise entries for files just deleted would still be there when the next test starts.
    void TearDown() override {
        for (const std::string& path : made) DeleteFileA(path.c_str());
        FreeClassPaletteLists();
        g_formValue = 0;
    }
    // A failed ASSERT leaves this function but not the test that called it, and the path is then
    // not noted in made. An empty description is not set at all, which makes the undescribed
    // report.
    void write(const char* name, const char* description) {
        CGREReport report;
        ASSERT_TRUE(report.OpenNew());
        if (*description) {
            ASSERT_TRUE(report.SetDescription(description));
        }
        const std::string path = programFolder() + name;
        ASSERT_TRUE(report.SaveToFile(path.c_str()));
        made.push_back(path);
    }
    // Full paths that TearDown deletes. A test that has the program save a file by itself must add
    // the path here, as the design frame's test does before saving, so that a failure midway still
    // cleans up.
    std::vector<std::string> made;
};

// A host window of the form designer that the palette docks in.
struct HostWindow {
    HostWindow() {
        // The static makes the registration run once per process; a second RegisterClassA of the
        // same name would fail, while several tests create a HostWindow.
        static const bool registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = paletteHostProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
            wc.lpszClassName = "PaletteTestHost";
            return RegisterClassA(&wc) != 0;
        }();
        // A constructor cannot hold an ASSERT, which returns from its function, so a failure is
        // recorded here and the window creation still goes on.
        EXPECT_TRUE(registered);
        window = CreateWindowExA(0, "PaletteTestHost", "designer", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                 400, 500, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    // Destroying the host also destroys a palette still docked in it as a child. The tests destroy
    // theirs first, while the host can still answer its messages.
    ~HostWindow() { DestroyWindow(window); }
    HWND window;
};

}  // namespace

// The prefix counts only at the very start and in capitals: "tabular:Sales" and " CROSSTAB:x" stay
// plain and are shown whole. A bare "TABULAR:" still has its kind, with nothing left to show.
TEST(ClassPalette, DescriptionsGiveTheKindByTheirPrefix) {
    const struct {
        const char* description;
        int32_t kind;
        const char* shown;
    } cases[] = {{"TABULAR:Sales", PALETTE_TABULAR, "Sales"},     {"CROSSTAB:Totals", PALETTE_CROSSTAB, "Totals"},
                 {"Orders by customer", PALETTE_PLAIN, "Orders by customer"},
                 {"tabular:Sales", PALETTE_PLAIN, "tabular:Sales"}, {"TABULAR:", PALETTE_TABULAR, ""},
                 {" CROSSTAB:x", PALETTE_PLAIN, " CROSSTAB:x"}};
    for (const auto& c : cases) {
        const PaletteDescription parsed = ParsePaletteDescription(c.description);
        EXPECT_EQ(parsed.kind, c.kind) << c.description;
        EXPECT_STREQ(parsed.shown, c.shown) << c.description;
    }
}

TEST(ClassPalette, ListMessagesReachAComboBoxAsItsOwn) {
    // The same list operations on a list box (bordered) and a combo box give the same
    // answers; a message of neither kind goes unchanged.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_BORDER | LBS_HASSTRINGS, 0, 0, 100, 100, parent,
                                nullptr, nullptr, nullptr);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 100, 100,
                                 parent, nullptr, nullptr, nullptr);
    // The steps build on each other: Orders and Customers go to 0 and 1 because neither control
    // sorts, and None inserted at 0 moves them to 1 and 2. That is why "Cust" is found at 2, the
    // text at 1 is "Orders", and deleting row 0 leaves 2 entries.
    for (HWND target : {list, combo}) {
        SCOPED_TRACE(target == list ? "list box" : "combo box");
        EXPECT_EQ(SendListMessage(target, LB_ADDSTRING, 0, LPARAM("Orders")), 0);
        EXPECT_EQ(SendListMessage(target, LB_ADDSTRING, 0, LPARAM("Customers")), 1);
        EXPECT_EQ(SendListMessage(target, LB_INSERTSTRING, 0, LPARAM("None")), 0);
        EXPECT_EQ(SendListMessage(target, LB_GETCOUNT, 0, 0), 3);
        // A start of -1 searches from the first entry, and the match is by the beginning of the
        // text.
        EXPECT_EQ(SendListMessage(target, LB_FINDSTRING, WPARAM(-1), LPARAM("Cust")), 2);
        EXPECT_NE(SendListMessage(target, LB_SETITEMDATA, 1, 77), LB_ERR);
        EXPECT_EQ(SendListMessage(target, LB_GETITEMDATA, 1, 0), 77);
        EXPECT_EQ(SendListMessage(target, LB_SETCURSEL, 2, 0), 2);
        EXPECT_EQ(SendListMessage(target, LB_GETCURSEL, 0, 0), 2);
        char text[32] = {};
        SendListMessage(target, LB_GETTEXT, 1, LPARAM(text));
        EXPECT_STREQ(text, "Orders");
        EXPECT_EQ(SendListMessage(target, LB_DELETESTRING, 0, 0), 2);
        EXPECT_EQ(entriesOf(target), (std::vector<std::string>{"Orders", "Customers"}));
        SendListMessage(target, LB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendListMessage(target, LB_GETCOUNT, 0, 0), 0);
    }
    // WM_SETTEXT and WM_GETTEXTLENGTH are not list messages, so the answer through SendListMessage
    // must equal the one from sending directly to the combo box.
    SendListMessage(combo, WM_SETTEXT, 0, LPARAM("x"));
    EXPECT_EQ(SendListMessage(combo, WM_GETTEXTLENGTH, 0, 0), SendMessageA(combo, WM_GETTEXTLENGTH, 0, 0));
    DestroyWindow(parent);
}

TEST_F(PaletteFiles, TheModelKeepsEachDescribedReportWithItsKind) {
    std::string box;
    // No dialog is expected. The step is there so that a box that does appear is closed instead of
    // blocking the test, and its text is kept for the failure message.
    const int boxes = RunDialogs([] { EXPECT_EQ(BuildClassPalette(), 1); }, {[&](HWND b) {
                                     box = BoxText(b);
                                     Press(b, IDOK);
                                 }});
    EXPECT_EQ(boxes, 0) << "the damaged file is left out quietly: " << box;
    ClassPaletteModel& model = TheClassPalette();
    EXPECT_TRUE(model.m_built);
    // In the folder list's order; the undescribed and the damaged files are left out.
    std::vector<std::string> shown(model.m_descriptions.begin(), model.m_descriptions.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Totals", "Orders by customer", "Sales"}));
    // Entries are numbered like the rows of the palette's list, where row 0 is "None": entry 1 is
    // the first description. With three reports, 1 to 3 are valid, while -1, 0 and 4 answer 0.
    // Kind 0 also belongs to the plain report, so the kind alone does not tell whether an entry
    // exists.
    const struct {
        int entry;
        int answer;
        const char* file;
        int32_t kind;
    } entries[] = {{-1, 0, "", 0},        {0, 0, "", 0}, {1, 1, "crosstab.hvl", PALETTE_CROSSTAB},
                   {2, 1, "plain.hvl", 0}, {3, 1, "tabular.hvl", PALETTE_TABULAR}, {4, 0, "", 0}};
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        // Filled beforehand to show that a refused entry empties the path rather than leaving the
        // caller's old text in it.
        CString path = "left over";
        EXPECT_EQ(model.GetPaletteReportName(e.entry, path), e.answer);
        // Compared without regard to case, as Windows treats file names.
        EXPECT_EQ(lstrcmpiA(path, *e.file ? (programFolder() + e.file).c_str() : ""), 0) << path;
        EXPECT_EQ(model.GetPaletteEntry(e.entry), e.kind);
    }
    FreeClassPaletteLists();
    EXPECT_TRUE(model.m_descriptions.empty());
    // Entry 1 was the crosstab a moment ago; with the lists freed it is out of range and answers 0
    // like other unknown entries.
    EXPECT_EQ(model.GetPaletteEntry(1), 0);
}

TEST_F(PaletteFiles, ThePaletteDocksInTheHostAndListsTheFormsSourcesAndTheReports) {
    const HostOutline outline = BastrelHostOutlineNew();
    // The form has to be set before the palette is created, since the palette asks the host for it
    // to fill the list of sources.
    g_formValue = BastrelHostItemNew(outline, "frmOrders");
    BastrelHostDataSourceNew(outline, "Orders");
    BastrelHostDataSourceNew(outline, "Customers");
    HostWindow host;
    HWND palette = SWinClassPaletteCreate(host.window, 0);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetParent(palette), host.window);
    EXPECT_EQ(OpenClassPaletteDialog(), palette);
    HWND combo = GetDlgItem(palette, HVC_PALETTE_SOURCES), list = GetDlgItem(palette, HVC_PALETTE_REPORTS);
    EXPECT_EQ(entriesOf(combo), (std::vector<std::string>{"None", "Orders", "Customers"}));
    // With sources present the first of them, row 1, is chosen from the start, whereas the report
    // list starts on "None".
    EXPECT_EQ(Selection(palette, HVC_PALETTE_SOURCES), 1);
    EXPECT_EQ(entriesOf(list), (std::vector<std::string>{"None", "Totals", "Orders by customer", "Sales"}));
    EXPECT_EQ(Selection(palette, HVC_PALETTE_REPORTS), 0);
    EXPECT_EQ(HFONT(SendMessageA(list, WM_GETFONT, 0, 0)), g_hostFont);
    EXPECT_EQ(HFONT(SendMessageA(combo, WM_GETFONT, 0, 0)), g_hostFont);

    // The lists fill the palette whatever its size.
    for (SIZE size : {SIZE{220, 300}, SIZE{160, 420}}) {
        // The new size has to reach both lists through the palette's own layout; nothing else
        // moves them. The sizes differ in both directions, so a width or height kept from creation
        // would show.
        SetWindowPos(palette, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        RECT client;
        GetClientRect(palette, &client);
        const RECT c = rectIn(combo, palette), l = rectIn(list, palette);
        EXPECT_EQ(c.right, client.right);
        // The combo box's rectangle is its closed part, and the report list starts two pixels
        // below it and takes the rest of the height.
        EXPECT_EQ(l.top, c.bottom + 2);
        EXPECT_EQ(l.right, client.right);
        EXPECT_EQ(l.bottom, client.bottom);
        EXPECT_EQ(l.left, c.left);
    }

    // The codes as this test shows them: 2 disables both lists, 3 enables them again, and 4 reads
    // the reports and sources anew.
    EXPECT_EQ(SWinClassPaletteNotify(palette, 2), 0);
    EXPECT_FALSE(IsWindowEnabled(combo) || IsWindowEnabled(list));
    SWinClassPaletteNotify(palette, 3);
    EXPECT_TRUE(IsWindowEnabled(combo) && IsWindowEnabled(list));

    // A report added to the folder comes in when the host tells of a change; the choice stays.
    Choose(palette, HVC_PALETTE_REPORTS, "Sales");
    write("added.hvl", "TABULAR:Added");
    BastrelHostDataSourceNew(outline, "Products");
    EXPECT_EQ(SWinClassPaletteNotify(palette, 4), 0);
    // "added.hvl" comes before the others, so "Sales" moves from row 3 to row 4. The selection
    // therefore has to follow the report; keeping the row number would leave "Orders by customer"
    // chosen.
    EXPECT_EQ(entriesOf(list), (std::vector<std::string>{"None", "Added", "Totals", "Orders by customer", "Sales"}));
    EXPECT_EQ(selectedIn(palette, HVC_PALETTE_REPORTS), "Sales");
    EXPECT_EQ(entriesOf(combo).size(), 4u);

    // Closed, the palette remembers the choice once for the next.
    DestroyWindow(palette);
    // Once its window is destroyed the palette no longer counts as open, and the choice lives on
    // in the shared model.
    EXPECT_EQ(OpenClassPaletteDialog(), nullptr);
    EXPECT_STREQ(TheClassPalette().m_remembered, "Sales");
    g_formValue = 0;
    palette = SWinClassPaletteCreate(host.window, 0);
    EXPECT_EQ(selectedIn(palette, HVC_PALETTE_REPORTS), "Sales");
    // The remembered text is used up by the palette that takes it, so a later one does not get the
    // same choice from it again.
    EXPECT_STREQ(TheClassPalette().m_remembered, "");
    EXPECT_EQ(entriesOf(GetDlgItem(palette, HVC_PALETTE_SOURCES)), (std::vector<std::string>{"None"}))
        << "a host without a form lists no source";
    EXPECT_EQ(Selection(palette, HVC_PALETTE_SOURCES), 0);
    DestroyWindow(palette);
    BastrelOutlineClose(outline);
}

TEST_F(PaletteFiles, ANewControlTakesTheChosenReportAndDataSource) {
    // A control in layout mode with neither a property record nor a design, as it is when just
    // placed. The choice is taken only in this state, as the second notice further down shows.
    ControlHost host(false, {}, {});
    const HostItem source = BastrelHostDataSourceNew(host.outline, "Orders");
    for (const auto& [name, type] : {std::pair{"Customer", 5}, {"Amount", 3}, {"Ordered", 2}})
        BastrelHostColumnNew(source, name, type);
    g_formValue = BastrelHostItemNew(host.outline, "frmOrders");
    // Must come before the palette is created in this form: the palette asks its parent for the
    // font and the form item, and the form's own procedure does not give this test's answers.
    SetWindowLongPtrA(host.form, GWLP_WNDPROC, LONG_PTR(&paletteHostProc));
    HWND palette = SWinClassPaletteCreate(host.form, 0);
    ASSERT_NE(palette, nullptr);
    Choose(palette, HVC_PALETTE_REPORTS, "Sales");
    Choose(palette, HVC_PALETTE_SOURCES, "Orders");
    CReportCtl& c = *host.control();
    EXPECT_EQ(c.m_propVersion, 0);

    LONG answer = -1, nested = -1;
    std::string caption;
    // The notice does not return until the property sheet is closed, so the sheet is handled by a
    // step that runs inside the call.
    const int sheets = RunDialogs([&] { answer = SWinPropNotifyItem(host.outline, host.item, 0, 2, 0); },
                                  {[&](HWND sheet) {
                                      // Sent while the outer notice is still waiting on its sheet.
                                      // It must answer 1 without opening a second sheet, which the
                                      // count of one dialog confirms.
                                      nested = SWinPropNotifyItem(host.outline, host.item, 0, 2, 0);
                                      char text[64] = {};
                                      GetWindowTextA(sheet, text, sizeof text);
                                      caption = text;
                                      Press(sheet, IDOK);
                                  }});
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(nested, 1) << "a notice while the sheet runs answers at once";
    EXPECT_NE(caption.find("Halvern Properties"), std::string::npos);

    const auto record = host.storedRecord();
    ASSERT_EQ(record.size(), size_t(ReportProp101::size));
    uint16_t version = 0;
    int32_t dataMode = -1;
    // The record is plain bytes, so the fields are copied out at their offsets rather than read
    // through a typed pointer, which could be misaligned.
    std::memcpy(&version, &record[ReportProp101::version], 2);
    std::memcpy(&dataMode, &record[ReportProp101::dataMode], 4);
    EXPECT_EQ(version, 101);
    // The data mode is the kind of the chosen entry, here from the "TABULAR:" prefix.
    EXPECT_EQ(dataMode, PALETTE_TABULAR);
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[ReportProp101::source]), "Orders");
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[ReportProp101::file]), "") << "the design is the document's";
    ASSERT_NE(c.m_properties, nullptr);
    EXPECT_EQ(c.m_properties->m_owner, &TheClassPalette());
    // One input for each of the three columns given to "Orders" above.
    EXPECT_EQ(c.m_properties->m_sourceInputs.GetCount(), 3);
    CGREReport design;
    ASSERT_TRUE(c.m_properties->LoadReportDesign(&design)) << "\"HVLData\" in the document";
    CString description;
    design.GetDescription(description, 100);
    // The design keeps its whole description with the prefix; only the palette's list shows it
    // shortened to "Sales".
    EXPECT_STREQ(description, "TABULAR:Sales");

    // The control has its record now: the choice is not taken again; the designer's
    // property editor opens its sheet.
    EXPECT_EQ(RunDialogs([&] { EXPECT_EQ(SWinPropNotifyItem(host.outline, host.item, 0, 2, 0), 0); }, {}), 0);
    LONG edited = -1;
    EXPECT_EQ(RunDialogs([&] { edited = SWinPropEditor(host.form, host.window); },
                         {[](HWND sheet) { Press(sheet, IDOK); }}),
              1);
    EXPECT_EQ(edited, 1);
    DestroyWindow(palette);

    // The document saved and opened again in run mode: the control has the chosen report.
    LONG size = 0;
    const auto* bytes = static_cast<const uint8_t*>(BastrelDocumentGetData(host.outline, host.item, &size));
    // The bytes still belong to the first host's document, so they are copied into a vector of the
    // second host's own. Record and design together are what a saved document would bring back.
    ControlHost running(true, host.storedRecord(), std::vector<uint8_t>(bytes, bytes + size));
    CReportCtl& r = *running.control();
    EXPECT_TRUE(r.IsRunMode());
    EXPECT_STREQ(r.m_properties->m_source, "Orders");
    CGREReport reopened;
    ASSERT_TRUE(r.m_properties->LoadReportDesign(&reopened));
    reopened.GetDescription(description, 100);
    EXPECT_STREQ(description, "TABULAR:Sales");
}

TEST_F(PaletteFiles, ACrosstabEntryHasTheWizardMakeItsCrosstabFirst) {
    // The wizard's controls: the category lists, Add and Next, the crosstab's name.
    constexpr int kCategories = 1308, kAdd = 1310, kNext = 1326, kName = 1307;
    // The library's own control, palette and hook: the designer pins parvane.dll.
    ControlHost host(false, {}, {}, true, "cHalvern");
    const HostItem source = BastrelHostDataSourceNew(host.outline, "Orders");
    for (const auto& [name, type] : {std::pair{"Region", 5}, {"Customer", 5}, {"Amount", 3}})
        BastrelHostColumnNew(source, name, type);
    g_formValue = BastrelHostItemNew(host.outline, "frmOrders");
    SetWindowLongPtrA(host.form, GWLP_WNDPROC, LONG_PTR(&paletteHostProc));
    // Called through API, as the notice below is, so that the palette is opened and looked up
    // within the library. The test program's own linked palette functions keep separate state.
    HWND palette = API(SWinClassPaletteCreate)(host.form, 0);
    ASSERT_NE(palette, nullptr);
    Choose(palette, HVC_PALETTE_REPORTS, "Totals");
    Choose(palette, HVC_PALETTE_SOURCES, "Orders");
    // GetModuleHandleA does not raise the load count, so the number taken next is a true starting
    // value to compare with during and after the wizard.
    const HMODULE library = GetModuleHandleA("parvane.dll");
    const int loads = LoadCountOf(library);
    ASSERT_GT(loads, 0);

    // The wizard's pages: rows, columns and the cell value chosen, the rest passed, its
    // name kept; then the sheet.
    std::string name;
    int launchers = 0, loadsMeanwhile = 0;
    // Builds the step for one category page. The text is captured by value because the parameter
    // is gone when the step runs; the counters are captured by reference, and the highest value
    // seen on the pages is kept.
    auto category = [&](const char* text) {
        return [&, text](HWND page) {
            launchers = std::max(launchers, topLevelDesignWindows());
            loadsMeanwhile = std::max(loadsMeanwhile, LoadCountOf(library));
            Choose(page, kCategories, text);
            Press(page, kAdd);
            Press(page, kNext);
        };
    };
    // Seven steps for seven dialogs: three category pages, two passed with Next, the page with the
    // name, and the property sheet. RunDialogs has to answer exactly this number.
    std::vector<DialogStep> steps = {category("Region"), category("Customer"), category("Amount"),
                                     [](HWND page) { Press(page, kNext); }, [](HWND page) { Press(page, kNext); },
                                     [&](HWND page) {
                                         name = TextOf(page, kName);
                                         Press(page, IDOK);
                                     },
                                     [](HWND sheet) { Press(sheet, IDOK); }};
    LONG answer = -1;
    EXPECT_EQ(RunDialogs([&] { answer = API(SWinPropNotifyItem)(host.outline, host.item, 0, 2, 0); }, steps), 7);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(name, "xtab1");
    EXPECT_EQ(launchers, 1) << "the wizard ran in a designer of its own";
    EXPECT_GT(loadsMeanwhile, loads) << "which pinned the library";
    EXPECT_EQ(topLevelDesignWindows(), 0) << "the designer went after the wizard";
    EXPECT_EQ(LoadCountOf(library), loads) << "and gave its pin back";

    const auto record = host.storedRecord();
    ASSERT_EQ(record.size(), size_t(ReportProp101::size));
    int32_t dataMode = -1;
    std::memcpy(&dataMode, &record[ReportProp101::dataMode], 4);
    EXPECT_EQ(dataMode, PALETTE_CROSSTAB);
    LONG size = 0;
    const auto* bytes = static_cast<const uint8_t*>(BastrelDocumentGetData(host.outline, host.item, &size));
    ASSERT_GT(size, 0);
    // The report opens from a global memory handle, not from a pointer, so the document's bytes
    // are copied into a movable block and unlocked before it is handed over.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size));
    std::memcpy(GlobalLock(block), bytes, SIZE_T(size));
    GlobalUnlock(block);
    CGREReport design;
    // The result is kept so that the block can be freed before the ASSERT, which would otherwise
    // leave the test with the block still allocated.
    const bool opened = design.OpenFromMemory(block);
    GlobalFree(block);
    ASSERT_TRUE(opened) << "the design kept in the document";
    const uint32_t crosstab = design.FindCrosstab("xtab1");
    ASSERT_NE(crosstab, 0u);
    for (const UINT message : {WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL, WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL})
        EXPECT_EQ(CrosstabTotalLabel(design, crosstab, message), "Total");
    for (const UINT message : {WM_GRE_CROSSTAB_GET_ROW_FORMULAS, WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS}) {
        // The engine writes the formulas' handles into this array through the object block. It
        // starts zeroed, so a first element other than 0 shows that at least one formula was set.
        uint32_t formulas[8] = {};
        GreObjectBlock object{};
        object.object = crosstab;
        object.pointer = formulas;
        design.SendEngineMessage(message, 0, LPARAM(&object));
        EXPECT_NE(formulas[0], 0u) << "the wizard's choice: " << message;
    }
    CGREBlock footer(&design, design.GetBlock(GRE_GROUP_REPORT, GRE_SLOT_FOOTER));
    ASSERT_EQ(footer.GetLineCount(), 1u);
    CGRELine line(&design, footer.AttachLine(0));
    ASSERT_EQ(line.GetFieldCount(), 1u);
    CString formula;
    CGREField(&design, line.AttachField(0)).GetDataFormulaText(formula);
    EXPECT_STREQ(formula, "xtab1");
    DestroyWindow(palette);
}

TEST_F(PaletteFiles, ACopySavedFromTheDesignFrameJoinsTheOpenPalette) {
    ControlHost host(true, PropRecord101(HVR_TOOLBAR), HostReportDesign());
    DesignTestApp();
    // The palette docks in a window apart from the control's form, so the saved copy has to reach
    // it through the shared model and not through a common parent.
    HostWindow designer;
    HWND palette = SWinClassPaletteCreate(designer.window, 0);
    ASSERT_NE(palette, nullptr);
    CReportCtl& c = *host.control();
    ASSERT_EQ(c.BeginDesignInPlace(), 1);
    auto* frame = dynamic_cast<CFrameWnd*>(c.m_designFrame);
    ASSERT_NE(frame, nullptr);
    auto* document = dynamic_cast<CReportDoc*>(frame->GetActiveDocument());
    ASSERT_NE(document, nullptr);
    // Set on the open document, so that the copy is written with a crosstab prefix and can be told
    // by its kind in the palette.
    ASSERT_TRUE(document->m_report.SetDescription("CROSSTAB:Copied totals"));

    const std::string copy = programFolder() + "copied.hvl";
    made.push_back(copy);
    // The command brings up the file dialog, which the step answers with the copy's path. No
    // notice is sent to the palette afterwards: the save itself must bring its list up to date.
    EXPECT_EQ(RunDialogs([&] { frame->SendMessage(WM_COMMAND, 0xE104); },
                         {[&](HWND files) { PickFile(files, copy.c_str()); }}),
              1);
    const auto listed = entriesOf(GetDlgItem(palette, HVC_PALETTE_REPORTS));
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Copied totals"), listed.end()) << "the palette shows the copy";
    // The row in the list serves directly as the entry number, because "None" takes row 0 in both
    // countings.
    EXPECT_EQ(TheClassPalette().GetPaletteEntry(int(std::find(listed.begin(), listed.end(), "Copied totals") -
                                                    listed.begin())),
              PALETTE_CROSSTAB);
    // Closing the frame asks one question, answered No, so the changed description is not kept in
    // the control's document.
    EXPECT_EQ(RunDialogs([&] { frame->SendMessage(WM_CLOSE); }, {[](HWND box) { Press(box, IDNO); }}), 1);
    DestroyWindow(palette);
}

TEST_F(PaletteFiles, WithoutAPaletteOrAFormWindowNothingIsTaken) {
    ControlHost host(false, {}, {});
    EXPECT_EQ(OpenClassPaletteDialog(), nullptr);
    // Without an open palette there is no choice to take: the answer is 0, no dialog is needed,
    // and the control stays without a record.
    EXPECT_EQ(SWinPropNotifyItem(host.outline, host.item, 0, 2, 0), 0);
    EXPECT_EQ(host.control()->m_propVersion, 0);
    EXPECT_TRUE(host.storedRecord().empty());

    // An item that no window shows is told it belongs on a form.
    const HostItem loose = BastrelHostItemNew(host.outline, "report2");
    std::string shown;
    LONG answer = -1;
    RunDialogs([&] { answer = SWinPropNotifyItem(host.outline, loose, 0, 2, 0); }, {[&](HWND box) {
                   shown = BoxText(box);
                   Press(box, IDOK);
               }});
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(shown, "Error - Raradezi must be created on a form window in layout mode.");
}

TEST_F(PaletteFiles, TheChoiceReplacesAndFreesTheControlsProperties) {
    // Reports its own destruction through the flag. This works because the base class has a
    // virtual destructor, so deleting through a base pointer reaches this one; the flag must
    // outlive the object.
    struct Watched : CReportCtlProperties {
        explicit Watched(bool* gone) : CReportCtlProperties(nullptr), gone(gone) {}
        ~Watched() override { *gone = true; }
        bool* gone;
    };
    ControlHost host(true, PropRecord101(HVR_TOOLBAR), HostReportDesign());
    CReportCtl& c = *host.control();
    bool gone = false;
    // The control's own properties are deleted before the watched ones take their place. The panel
    // holds a second pointer to the same object and has to be set as well, or it would point to
    // freed memory.
    delete c.m_properties;
    c.m_properties = new Watched(&gone);
    // The watched object starts without the run mode that the host created the control in, so the
    // flag is put back by hand.
    c.m_properties->m_flags |= HVF_RUNMODE;
    c.m_panel.m_properties = c.m_properties;
    HostWindow designer;
    HWND palette = SWinClassPaletteCreate(designer.window, 0);
    // Row 0 is "None". No form is set in this test either, so the source list has nothing but its
    // own "None", and the new properties end up with an empty source.
    ChooseIndex(palette, HVC_PALETTE_REPORTS, 0);
    int answer = -1;
    RunDialogs([&] {
        answer = c.ApplyPaletteSelection(palette, GetDlgItem(palette, HVC_PALETTE_REPORTS),
                                         GetDlgItem(palette, HVC_PALETTE_SOURCES));
    }, {[](HWND sheet) { Press(sheet, IDCANCEL); }});
    EXPECT_EQ(answer, 1) << "whatever the sheet answered";
    EXPECT_TRUE(gone);
    // The panel must follow to the new object, since the old one is gone; the next two checks see
    // that the new one is tied to this control's storage and button mask.
    EXPECT_EQ(c.m_panel.m_properties, c.m_properties);
    EXPECT_EQ(c.m_properties->m_storage, &c.m_storage);
    EXPECT_EQ(c.m_properties->m_commandMask, &c.m_buttonMask);
    EXPECT_TRUE(c.m_properties->m_source.IsEmpty()) << "\"None\" chosen";
    EXPECT_TRUE(c.IsRunMode()) << "run mode comes from the creation data, not the palette";
    DestroyWindow(palette);
    // The handle is stale here and both lists are null, so the call has to notice the missing
    // window and answer 0 before using them.
    EXPECT_EQ(c.ApplyPaletteSelection(palette, nullptr, nullptr), 0) << "the palette is gone";
}

TEST(ClassPalette, TheLibraryAnswersItsBitmapWithRedTransparent) {
    using QueryBitmap = HBITMAP(WINAPI*)(DWORD, DWORD, COLORREF*);
    // The cast goes by way of void* because compilers may warn about a direct cast between unlike
    // function pointer types.
    const auto query = reinterpret_cast<QueryBitmap>(reinterpret_cast<void*>(ApiProc("SWinClassPaletteQueryBitmap")));
    ASSERT_NE(query, nullptr);
    COLORREF transparent = 0;
    HBITMAP bitmap = query(0, 0, &transparent);
    // A COLORREF holds red in its lowest byte, so 255 is full red with no green or blue.
    EXPECT_EQ(transparent, COLORREF(255));
    BITMAP info = {};
    // GetObjectA answers the number of bytes stored and 0 for a bad handle, so a missing bitmap
    // stops the test here instead of failing on the sizes.
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 24);
    EXPECT_EQ(info.bmHeight, 24);
}
