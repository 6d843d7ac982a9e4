// A host form with the report control on it, as a host program places it: an outline
// with the control's item, its settings record "ReportProp" and its design (the
// grouped orders report) kept as the item's block in the host document, and a data
// source "Orders" of the seven order columns; the control made in run mode on the
// form with CreateWindowEx; the host's handling of the control's messages logs its
// notices and events and, when no data source is named, writes the next order
// whenever the control asks for a row. It previews the orders, shows the first and the
// last page (saved as pictures of the screen), opens the in-place designer, makes every
// field bold and updates the control (both pictured), prints the orders on the PDF
// printer and prints the event log.
//
// Usage: control_demo [orders.csv] [output folder] [host]
//        (default: made-up orders, ".", the rows from the data source "Orders";
//         "host": the host writes the rows when asked)
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "control_host.h"
#include "demo_steps.h"
#include "output_folder.h"
#include "plxdesign.h"
#include "output_files.h"
#include "window_capture.h"

namespace {

using control_host::Calls;

constexpr int kControlId = 101;

struct Form {
    const Calls* calls = nullptr;
    const std::vector<orders::Order>* rows = nullptr;
    size_t next = 0;
    HWND control = nullptr;
    WNDPROC controlProc = nullptr;
    std::map<WPARAM, int> events;
    int rowsAsked = 0, propChanged = 0;
};
Form g_form;

// A host text handed to the control, which takes the text; the emptied handle stays
// the host's to free.
LONG putText(HWND control, WORD input, const std::string& text) {
    HostString string = 0;
    if (!g_form.calls->BastrelStringSetLength(&string, static_cast<LONG>(text.size() + 1))) return 0;
    std::memcpy(g_form.calls->BastrelStringLock(string, nullptr), text.c_str(), text.size() + 1);
    const LONG done = g_form.calls->HV_SetDataString(control, input, string);
    g_form.calls->BastrelStringFree(string);
    return done;
}

// The host's handling of the control's messages.
LRESULT CALLBACK controlMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HVCTL_PROPCHANGED: ++g_form.propChanged; return 0;
        case WM_HVCTL_EVENT: ++g_form.events[wParam]; return 0;
        case WM_HVCTL_FETCHROW: {
            ++g_form.rowsAsked;
            if (wParam == 1) g_form.next = 0;
            if (g_form.next >= g_form.rows->size()) return 0;
            const orders::Order& o = (*g_form.rows)[g_form.next++];
            putText(window, 0, o.region);
            putText(window, 1, o.city);
            putText(window, 2, o.date);
            putText(window, 3, o.customer);
            g_form.calls->HV_SetDataNumber(window, 4, o.quantity);
            g_form.calls->HV_SetDataNumber(window, 5, o.price);
            g_form.calls->HV_SetDataNumber(window, 6, o.amount);
            return 1;
        }
        default: return CallWindowProcA(g_form.controlProc, window, message, wParam, lParam);
    }
}

// The window as the screen shows it, as a PNG picture.
bool snapshot(HWND window, const std::string& path) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return CaptureWindow(window, path);
}

// The property sheet's page as the user sees it: pictured once shown, then cancelled.
bool pictureSheetPage(const Calls& calls, HWND control, HWND owner, WORD page, const std::string& path) {
    const std::string what = "the property sheet at its page " + std::to_string(page);
    return demo::PictureDialog(what.c_str(), [&] { calls.HV_DoPropertyDialog(control, owner, page); }, path);
}

BOOL CALLBACK findDesign(HWND window, LPARAM found) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, DESIGN_CLASS_NAME) != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// Layout pressed in run mode: the in-place design frame over a copy of the control's
// report; every field made bold in it, Update, and the control's preview shows it.
bool designInPlace(const Calls& calls, HWND control, HWND form, const std::string& folder) {
    calls.HV_DesignReport(control);
    // The frame's caption names the control's item.
    HWND frame = FindWindowA(nullptr, "Halvern Layout - OrdersReport");
    HWND design = nullptr;
    if (frame) EnumChildWindows(frame, findDesign, reinterpret_cast<LPARAM>(&design));
    if (!frame || !design) {
        std::printf("the in-place designer did not open\n");
        return false;
    }
    MoveWindow(frame, 40, 40, 900, 700, TRUE);
    bool ok = snapshot(frame, folder + "\\inplace-design.png");
    SendMessageA(frame, WM_COMMAND, DSNCMD_SELECTALL, 0);
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_BOLD, 0);
    // File > Update: the design goes back into the control, whose preview runs again.
    SendMessageA(frame, WM_COMMAND, 0xE109, 0);
    SendMessageA(frame, WM_CLOSE, 0, 0);
    ok = !IsWindow(frame) && ok;
    ok = snapshot(form, folder + "\\inplace-updated.png") && ok;
    std::printf("in-place designer: inplace-design.png, inplace-updated.png%s\n", ok ? "" : " (incomplete)");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    Calls calls;
    if (!api.load() || !calls.ready()) {
        std::printf("the libraries or their calls did not load\n");
        return 1;
    }
    const std::string csv = argc > 1 ? argv[1] : "";
    const std::string folder = argc > 2 ? argv[2] : ".";
    const bool hostRows = argc > 3 && std::strcmp(argv[3], "host") == 0;
    std::vector<orders::Order> rows;
    if (!orders::OrdersFrom(api, csv, 3000, rows)) return 1;
    if (!demo::OutputFolder(folder)) return 1;
    const std::vector<uint8_t> design = control_host::ordersDesign(api);
    if (design.empty()) {
        std::printf("the orders report could not be built\n");
        return 1;
    }

    // The host's form and the control's item with its settings and design.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ControlDemoForm";
    RegisterClassA(&wc);
    HWND form = CreateWindowA("ControlDemoForm", "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 760, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    const HostOutline outline = calls.BastrelHostOutlineNew();
    if (!hostRows && !control_host::addOrdersSource(calls, outline, rows)) {
        std::printf("the data source could not be made\n");
        return 1;
    }
    RECT client;
    GetClientRect(form, &client);
    HWND control = nullptr;
    if (control_host::placeControl(calls, outline, form, kControlId, design, !hostRows))
        control = control_host::makeRunControl(form, kControlId, client.right, client.bottom);
    if (!control) {
        std::printf("the control was not made\n");
        return 1;
    }
    g_form = {&calls, &rows, 0, control, nullptr, {}, 0, 0};
    g_form.controlProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&controlMessages)));

    demo::Step("the orders previewed in the report control");
    const DWORD start = GetTickCount();
    calls.HV_PreviewReport(control, 1);
    if (hostRows)
        std::printf("%zu orders written by the host in %lu ms, on asking %d times\n", rows.size(),
                    GetTickCount() - start, g_form.rowsAsked);
    else
        std::printf("%zu orders bound from the data source \"Orders\" and the first page shown in %lu ms\n",
                    rows.size(), GetTickCount() - start);
    bool ok = snapshot(form, folder + "\\control-page1.png");
    calls.HV_DoCommand(control, HVCMD_LASTPAGE);
    ok = snapshot(form, folder + "\\control-last.png") && ok;
    std::printf("pictures: control-page1.png, control-last.png\n");

    // The property sheet's pages over the orders report.
    const struct {
        WORD page;
        const char* file;
    } sheetPages[] = {{1, "sheet-data.png"},
                      {2, "sheet-page.png"},
                      {3, "sheet-forms.png"},
                      {4, "sheet-toolbar.png"},
                      {5, "sheet-general.png"}};
    for (const auto& p : sheetPages) {
        const bool pictured = pictureSheetPage(calls, control, form, p.page, folder + "\\" + p.file);
        if (!pictured) std::printf("the property sheet's page %u was not pictured\n", p.page);
        ok = pictured && ok;
    }
    std::printf("property sheet: sheet-data.png, sheet-page.png, sheet-forms.png, sheet-toolbar.png, sheet-general.png\n");
    demo::Step("the control's in-place designer");
    ok = designInPlace(calls, control, form, folder) && ok;

    demo::Step("the orders printed from the control on the PDF printer", 240);
    const std::string name = orders::UniqueDocumentName("velmora-control-");
    WORD result = 0;
    const LONG printed = calls.HV_ReportPrint(control, form, 1, 0, 0, 0, 0, 1, "PDF", "wineps.drv", "CUPS:PDF",
                                              GRE_PRINT_QUIET | GRE_PRINT_NO_PAPER_QUESTION | GRE_PRINT_NO_FAILURE_BOX,
                                              name.c_str(), "", "",
                                              &result);
    const std::string copy = folder + "\\control-orders.pdf";
    if (!printed) {
        std::printf("printing failed (answer %ld, result %u)\n", printed, result);
        ok = false;
    } else if (!orders::CopyPrintedPdf(name, copy)) {
        ok = false;
    } else {
        std::printf("printed: control-orders.pdf (%.1f KB)\n", orders::FileSize(copy) / 1024.0);
    }
    std::printf("events told to the control's window (code: count):");
    for (const auto& [code, count] : g_form.events) std::printf(" %u:%d", static_cast<unsigned>(code), count);
    std::printf("\n");
    DestroyWindow(form);
    return ok ? 0 : 1;
}
