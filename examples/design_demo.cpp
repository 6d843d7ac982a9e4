// A stand-in for the host's form designer with the report control: a form in design
// mode, the class palette docked beside it (the designer answers its font and form
// questions, and the host kit lists the form's data sources), report controls placed on
// the form and reported as new, so that each takes the palette's choice through the
// property sheet; the property editor opened on a control; the document saved, and
// opened again in run mode, where the controls preview their reports.
//
// The program's own folder holds the report files that the palette lists: a tabular
// report, a crosstab, a plain label report, one without a description and one damaged
// (written here at the start).
//
// Pictures: palette.png (the designer with the palette), palette-crosstab.png (the first
// page of the crosstab wizard that a crosstab entry of the palette runs), tabular.png (the
// tabular report laid out from the columns chosen on the Data Items page, previewed in
// run mode) and labels.png (the label report with Avery 5160 chosen on the Forms page).
//
// Usage: design_demo [output folder] [orders.csv]
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "control_host.h"
#include "demo_steps.h"
#include "output_folder.h"
#include "window_capture.h"

namespace {

using control_host::Calls;

// The palette's questions to its parent, and its lists.
constexpr UINT kAskFont = WM_USER + 100, kAskForm = WM_USER + 102;
constexpr int kPaletteSources = 1112, kPaletteReports = 1114;
// Controls of the sheet's pages that the steps use: the Data Items page's columns and
// its Add button.
constexpr int kItemsSource = 2052, kItemsAdd = 1116;
constexpr int kTabularId = 201, kLabelsId = 202, kCrosstabId = 203;
// The crosstab wizard's category list, Add and Next.
constexpr int kWizardCategories = 1308, kWizardAdd = 1310, kWizardNext = 1326;

struct DesignCalls {
    HMODULE kit = LoadLibraryA("bastrel.dll");
    HMODULE parvane = LoadLibraryA("parvane.dll");
    template <typename F>
    F get(HMODULE module, const char* name) const {
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
#define CALL(module, name) decltype(&::name) name = get<decltype(&::name)>(module, #name)
    CALL(parvane, SWinClassPaletteCreate);
    CALL(parvane, SWinPropNotifyItem);
    CALL(parvane, SWinPropEditor);
    CALL(kit, BastrelItemGetData);
    CALL(kit, BastrelDocumentGetData);
    CALL(kit, BastrelOutlineClose);
#undef CALL
    bool ready() const {
        return SWinClassPaletteCreate && SWinPropNotifyItem && SWinPropEditor && BastrelItemGetData &&
               BastrelDocumentGetData && BastrelOutlineClose;
    }
};

HFONT g_paletteFont = nullptr;
DWORD g_formItem = 0;

// The form designer's window: it answers the palette's questions.
LRESULT CALLBACK designerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskFont) return reinterpret_cast<LRESULT>(g_paletteFont);
    if (message == kAskForm) return g_formItem;
    return DefWindowProcA(window, message, wParam, lParam);
}

// ---- report files of the program's folder

std::string programFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

// A report with string inputs and, for labels, a detail of three lines (the customer in
// bold, the city, the region); saved with its description ("" for none).
bool writeReport(const orders::Api& api, const std::string& path, const char* description,
                 const std::vector<const char*>& inputs, bool labels) {
    orders::Report r(api);
    const GreReportCreateRecord page = {8500, 11000, 750, 1000, 750, 1000};
    if (!r.window() || !r.send(WM_GRE_REPORT_CREATE, 0, &page)) return false;
    uint32_t after = 0;
    for (const char* name : inputs) {
        GreInputCreateRecord in = {};
        in.after = after;
        in.type = GRE_TYPE_STRING;
        in.length = 40;
        std::strncpy(in.name, name, sizeof in.name - 1);
        after = r.send(WM_GRE_INPUT_CREATE, 0, &in);
    }
    for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL}) {
        GreGroupCreateRecord g = {type, 0, 0};
        if (!r.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &g)) return false;
    }
    if (labels) {
        const uint32_t detail = r.blockOf(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        uint32_t l = r.line(detail, 0);
        r.field(l, 0, "Customer", 100, 2400, GRE_ADJUST_LEFT, "", true);
        l = r.line(detail, l);
        r.field(l, 0, "City", 100, 2400);
        l = r.line(detail, l);
        r.field(l, 0, "'Region ' & Region", 100, 2400);
    }
    if (*description) r.send(WM_GRE_REPORT_SET_TEXT, 0, description);
    return r.send(WM_GRE_REPORT_SAVE, 0, path.c_str()) != 0;
}

bool writeReportFiles(const orders::Api& api) {
    const std::string folder = programFolder();
    bool ok = writeReport(api, folder + "orders-list.hvl", "TABULAR:Orders list", {}, false) &&
              writeReport(api, folder + "region-totals.hvl", "CROSSTAB:Region totals", {}, false) &&
              writeReport(api, folder + "customer-labels.hvl", "Customer labels", {"Customer", "City", "Region"},
                          true) &&
              writeReport(api, folder + "scratch.hvl", "", {}, false);
    std::ofstream damaged(folder + "damaged.hvl", std::ios::binary);
    damaged << "HVL\x1a" << std::string(40, '\x7f');
    return ok && damaged.good();
}

// ---- the data sources of the application

// "Customers": each customer of the orders once, with the city and region.
bool addCustomersSource(const Calls& calls, HostOutline outline, const std::vector<orders::Order>& rows) {
    const HostItem source = calls.BastrelHostDataSourceNew(outline, "Customers");
    if (!source) return false;
    std::set<std::string> seen;
    const char* names[] = {"Customer", "City", "Region"};
    HostArray values[3] = {};
    DWORD parts[3] = {};
    for (int c = 0; c < 3; ++c) {
        parts[c] = calls.BastrelHostColumnNew(source, names[c], 5);
        values[c] = calls.BastrelArrayCreate(BASTREL_ARRAY_STRING);
    }
    LONG at = 0;
    for (const orders::Order& o : rows) {
        if (!seen.insert(o.customer).second) continue;
        const std::string* texts[3] = {&o.customer, &o.city, &o.region};
        for (int c = 0; c < 3; ++c)
            calls.BastrelArrayPutString(values[c], control_host::newText(calls, *texts[c]), at, 1);
        ++at;
    }
    bool ok = true;
    for (int c = 0; c < 3; ++c) {
        ok = parts[c] && values[c] && calls.BastrelHostColumnSetValues(parts[c], values[c]) && ok;
        calls.BastrelArrayFree(values[c]);
    }
    return ok;
}

// ---- the property sheet, run modally by the calls: a step acts on it once it shows

// The crosstab wizard's page in a step: the category chosen and added (the three first
// pages), the first page pictured, then Next (or OK on the last page) once enabled.
bool snapshot(HWND window, const std::string& path);
void click(HWND dialog, int id);

std::vector<demo::WindowStep> wizardSteps(const std::string& picture, bool* pictured) {
    static const char* const kChoices[] = {"Region", "Customer", "Amount"};
    std::vector<demo::WindowStep> steps;
    for (int page = 0; page < 6; ++page) {
        const std::string name = "crosstab wizard page " + std::to_string(page + 1);
        steps.push_back({name, "Quick Crosstab", [=](HWND dialog) {
                             if (page < 3) {
                                 HWND list = GetDlgItem(dialog, kWizardCategories);
                                 demo::WaitFor("the category list filled", [&] {
                                     return SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                         reinterpret_cast<LPARAM>(kChoices[page])) >= 0;
                                 });
                                 const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1),
                                                                 reinterpret_cast<LPARAM>(kChoices[page]));
                                 SendMessageA(list, LB_SETCURSEL, WPARAM(at), 0);
                                 SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kWizardCategories, LBN_SELCHANGE),
                                              reinterpret_cast<LPARAM>(list));
                                 demo::WaitEnabled(dialog, kWizardAdd, "the Add button enabled");
                                 click(dialog, kWizardAdd);
                             }
                             if (page == 0) *pictured = snapshot(dialog, picture);
                             const int next = page == 5 ? IDOK : kWizardNext;
                             demo::WaitEnabled(dialog, next, page == 5 ? "the OK button enabled" : "the Next button enabled");
                             click(dialog, next);
                         }});
    }
    return steps;
}

HWND currentPage(HWND sheet) { return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }

void click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void pressOk(HWND sheet) { click(sheet, IDOK); }

// Runs the call; the sheet it opens gets the step. Whether the sheet came and took it.
bool withSheet(const std::string& name, const std::function<void()>& call, std::function<void(HWND)> step) {
    return demo::RunWindowSteps(call, {{name, "Halvern Properties", std::move(step)}});
}

// The columns chosen on the Data Items page, when the sheet opened on it.
void chooseColumns(HWND sheet, const std::vector<const char*>& columns) {
    HWND page = currentPage(sheet);
    HWND list = GetDlgItem(page, kItemsSource);
    if (!list) {
        std::printf("  (the sheet has no Data Items page: the tabular report keeps its layout)\n");
        return;
    }
    for (const char* column : columns) {
        const LRESULT at = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(column));
        if (at < 0) continue;
        SendMessageA(list, LB_SETCURSEL, WPARAM(at), 0);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(kItemsSource, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        click(page, kItemsAdd);
    }
}

// The form of that name chosen in the Forms page's list.
BOOL CALLBACK chooseForm(HWND child, LPARAM name) {
    char cls[32] = {};
    GetClassNameA(child, cls, sizeof cls);
    if (lstrcmpiA(cls, "ComboBox") != 0) return TRUE;
    const LRESULT at = SendMessageA(child, CB_FINDSTRINGEXACT, WPARAM(-1), name);
    if (at < 0) return TRUE;
    SendMessageA(child, CB_SETCURSEL, WPARAM(at), 0);
    SendMessageA(GetParent(child), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(child));
    return FALSE;
}

void chooseInPalette(HWND palette, int id, const char* text) {
    HWND list = GetDlgItem(palette, id);
    const bool combo = id == kPaletteSources;
    const LRESULT at = SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1),
                                    reinterpret_cast<LPARAM>(text));
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(at), 0);
}

// ---- the document: each control item's record and design

struct SavedControl {
    std::string name;
    int childId;
    std::string record, design;
};

bool saveDocument(const Calls& calls, const DesignCalls& design, HostOutline outline,
                  const std::vector<std::pair<HostItem, int>>& items, const std::string& path,
                  std::vector<SavedControl>& saved) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& [item, childId] : items) {
        HostString record = 0;
        if (!design.BastrelItemGetData(outline, item, "ReportProp", &record)) return false;
        LONG size = 0;
        const char* bytes = calls.BastrelStringLock(record, &size);
        SavedControl c{childId == kTabularId ? "rptOrders" : "rptLabels", childId, std::string(bytes, size_t(size)), ""};
        calls.BastrelStringFree(record);
        LONG designSize = 0;
        const void* block = design.BastrelDocumentGetData(outline, item, &designSize);
        if (!block) return false;
        c.design.assign(static_cast<const char*>(block), size_t(designSize));
        const uint32_t lengths[3] = {uint32_t(c.name.size()), uint32_t(c.record.size()), uint32_t(c.design.size())};
        out.write(reinterpret_cast<const char*>(&childId), 4);
        out.write(reinterpret_cast<const char*>(lengths), sizeof lengths);
        out << c.name << c.record << c.design;
        saved.push_back(std::move(c));
    }
    return out.good();
}

std::vector<SavedControl> openDocument(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<SavedControl> controls;
    int childId = 0;
    uint32_t lengths[3] = {};
    while (in.read(reinterpret_cast<char*>(&childId), 4) && in.read(reinterpret_cast<char*>(lengths), sizeof lengths)) {
        SavedControl c{std::string(lengths[0], '\0'), childId, std::string(lengths[1], '\0'),
                       std::string(lengths[2], '\0')};
        in.read(c.name.data(), lengths[0]).read(c.record.data(), lengths[1]).read(c.design.data(), lengths[2]);
        controls.push_back(std::move(c));
    }
    return controls;
}

bool snapshot(HWND window, const std::string& path) {
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpMessages();
    return CaptureWindow(window, path);
}

HWND makeWindow(const char* cls, const char* title, DWORD style, int x, int y, int w, int h, HWND parent) {
    return CreateWindowExA(0, cls, title, style, x, y, w, h, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    Calls calls;
    DesignCalls design;
    if (!api.load() || !calls.ready() || !design.ready()) {
        std::printf("the libraries or their calls did not load\n");
        return 1;
    }
    const std::string out = argc > 1 ? argv[1] : ".";
    const std::string csv = argc > 2 ? argv[2] : "";
    demo::Step("the report files of the program's folder and the form designer");
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    if (!demo::OutputFolder(out)) return 1;
    if (!writeReportFiles(api)) {
        std::printf("the report files of the program's folder could not be written\n");
        return 1;
    }

    // The form designer: the form frmOrders in design mode, the palette docked on the right.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = designerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "DesignDemoDesigner";
    RegisterClassA(&wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DesignDemoForm";
    RegisterClassA(&wc);
    g_paletteFont = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HWND designer = makeWindow("DesignDemoDesigner", "Form Designer - Orders.app",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1000, 640, nullptr);
    HWND form = makeWindow("DesignDemoForm", "frmOrders", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_CLIPCHILDREN, 8, 8,
                           740, 580, designer);
    const HostOutline outline = calls.BastrelHostOutlineNew();
    g_formItem = calls.BastrelHostItemNew(outline, "frmOrders");
    if (!control_host::addOrdersSource(calls, outline, rows) || !addCustomersSource(calls, outline, rows)) {
        std::printf("the data sources could not be made\n");
        return 1;
    }
    HWND palette = design.SWinClassPaletteCreate(designer, 0);
    if (!palette) {
        std::printf("the class palette was not made\n");
        return 1;
    }
    SetWindowPos(palette, nullptr, 756, 8, 224, 580, SWP_NOZORDER);

    // Each new control on the form takes the palette's choice: the report and the source.
    struct Placement {
        const char* report;
        const char* source;
        int childId;
        RECT at;
        std::vector<const char*> columns;
    } placements[] = {
        {"Orders list", "Orders", kTabularId, {8, 8, 370, 270}, {"OrderDate", "Customer", "City", "Amount"}},
        {"Customer labels", "Customers", kLabelsId, {8, 280, 370, 540}, {}},
    };
    std::vector<std::pair<HostItem, int>> items;
    std::vector<HWND> placed;
    bool ok = true;
    for (const Placement& p : placements) {
        chooseInPalette(palette, kPaletteReports, p.report);
        chooseInPalette(palette, kPaletteSources, p.source);
        const HostItem item = calls.BastrelHostItemNew(outline, p.childId == kTabularId ? "rptOrders" : "rptLabels");
        calls.BastrelHostControlPlace(form, p.childId, outline, item);
        DWORD creation[2] = {0, 0};  // design mode
        HWND control = CreateWindowExA(0, "cHalvern", "", WS_CHILD | WS_VISIBLE | WS_BORDER, p.at.left, p.at.top,
                                       p.at.right - p.at.left, p.at.bottom - p.at.top, form,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.childId)),
                                       GetModuleHandleA(nullptr), creation);
        LONG answer = 0;
        const std::vector<const char*> columns = p.columns;
        const bool sheet = withSheet(std::string("the sheet of the new control ") + p.report,
                                     [&] { answer = design.SWinPropNotifyItem(outline, item, 0, 2, 0); },
                                     [columns](HWND s) {
                                         if (!columns.empty()) chooseColumns(s, columns);
                                         pressOk(s);
                                     });
        std::printf("a new control took \"%s\" over \"%s\" from the palette (%s, answer %ld)\n", p.report, p.source,
                    sheet ? "its sheet closed with OK" : "no sheet", answer);
        ok = ok && control && sheet && answer == 1;
        items.emplace_back(item, p.childId);
        placed.push_back(control);
    }
    // The form designer's property editor on the first control.
    const bool edited =
        withSheet("the property editor on rptOrders", [&] { design.SWinPropEditor(designer, placed[0]); }, pressOk);
    std::printf("the property editor on rptOrders: %s\n", edited ? "opened and closed with OK" : "did not open");
    ok = ok && edited;
    demo::Step("the form designer with the palette pictured");
    chooseInPalette(palette, kPaletteReports, "Orders list");
    chooseInPalette(palette, kPaletteSources, "Orders");
    ok = snapshot(designer, out + "\\palette.png") && ok;

    // A crosstab entry: the designer's crosstab wizard makes the crosstab before the sheet.
    chooseInPalette(palette, kPaletteReports, "Region totals");
    chooseInPalette(palette, kPaletteSources, "Orders");
    const HostItem crosstabItem = calls.BastrelHostItemNew(outline, "rptTotals");
    calls.BastrelHostControlPlace(form, kCrosstabId, outline, crosstabItem);
    DWORD creation[2] = {0, 0};  // design mode
    HWND crosstabControl = CreateWindowExA(0, "cHalvern", "", WS_CHILD | WS_BORDER, 380, 8, 350, 260, form,
                                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kCrosstabId)),
                                           GetModuleHandleA(nullptr), creation);
    LONG crosstabAnswer = 0;
    bool wizardPictured = false;
    std::vector<demo::WindowStep> steps = wizardSteps(out + "\\palette-crosstab.png", &wizardPictured);
    steps.push_back({"the sheet of the crosstab control", "Halvern Properties", pressOk});
    const bool crosstabSteps = demo::RunWindowSteps(
        [&] { crosstabAnswer = design.SWinPropNotifyItem(outline, crosstabItem, 0, 2, 0); }, std::move(steps));
    std::printf("a crosstab entry: %s (answer %ld)\n",
                crosstabSteps ? "the wizard's six pages answered, then its sheet closed with OK" : "incomplete",
                crosstabAnswer);
    ok = ok && crosstabControl && crosstabSteps && wizardPictured && crosstabAnswer == 1;
    DestroyWindow(crosstabControl);

    // The document saved; the designer closed.
    demo::Step("the document saved and opened again in run mode");
    std::vector<SavedControl> saved;
    const std::string document = out + "\\orders.frm";
    ok = saveDocument(calls, design, outline, items, document, saved) && ok;
    DestroyWindow(designer);
    design.BastrelOutlineClose(outline);
    std::printf("document saved: orders.frm (%zu controls)\n", saved.size());

    // Opened again in run mode: the application's outline, its sources and the controls.
    const std::vector<SavedControl> opened = openDocument(document);
    const HostOutline running = calls.BastrelHostOutlineNew();
    control_host::addOrdersSource(calls, running, rows);
    addCustomersSource(calls, running, rows);
    std::map<int, HWND> controls;
    for (const SavedControl& c : opened) {
        HWND runForm = makeWindow("DesignDemoForm", c.childId == kTabularId ? "Orders" : "Customer labels",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 760, nullptr);
        const HostItem item = calls.BastrelHostItemNew(running, c.name.c_str());
        calls.BastrelHostControlPlace(runForm, c.childId, running, item);
        calls.BastrelItemSetData(running, item, "ReportProp", c.record.data(), LONG(c.record.size()));
        calls.BastrelDocumentPutData(running, item, "", c.design.data(), LONG(c.design.size()));
        RECT client;
        GetClientRect(runForm, &client);
        controls[c.childId] = control_host::makeRunControl(runForm, c.childId, client.right, client.bottom);
    }
    if (!controls[kTabularId] || !controls[kLabelsId]) {
        std::printf("the document did not open again in run mode\n");
        return 1;
    }
    demo::Step("the tabular report previewed in run mode");
    calls.HV_PreviewReport(controls[kTabularId], 1);
    ok = snapshot(GetParent(controls[kTabularId]), out + "\\tabular.png") && ok;

    // Avery 5160 chosen on the Forms page of the label report.
    HWND labels = controls[kLabelsId];
    const bool formed = withSheet(
        "Avery 5160 chosen on the Forms page", [&] { calls.HV_DoPropertyDialog(labels, GetParent(labels), 3); },
        [](HWND s) {
            EnumChildWindows(currentPage(s), chooseForm, reinterpret_cast<LPARAM>("Avery 5160 - Address"));
            pressOk(s);
        });
    demo::Step("the labels previewed in run mode");
    calls.HV_PreviewReport(labels, 1);
    ok = snapshot(GetParent(labels), out + "\\labels.png") && formed && ok;
    std::printf("run mode: the tabular report and the labels (Avery 5160 from the Forms page) previewed\n");
    std::printf("pictures: palette.png, palette-crosstab.png, tabular.png, labels.png\n");
    for (const auto& [id, control] : controls) DestroyWindow(GetParent(control));
    design.BastrelOutlineClose(running);
    return ok ? 0 : 1;
}
