// A host program with the report designer: a frame whose menu is mapped to designer
// commands through the creation record's command-id table opens the grouped orders
// report in a Design window, builds the design surface (command 20), selects the
// first detail field, draws a box behind the detail's right-hand fields, shows the
// tool palette and writes the window's picture; then the same report, linked to the
// orders CSV file and saved, is previewed in a second Design window over those rows, and
// the preview's pages are saved as plain text from the designer (designer-preview.txt).
//
// Usage: designer_demo [output folder [orders CSV file]]   (default: the current folder)
// A named orders file that gives no orders ends the program with its reason and exit
// status 1.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "demo_steps.h"
#include "orders_report.h"
#include "output_folder.h"
#include "plxdesign.h"
#include "window_capture.h"

namespace {

constexpr UINT kMenuBase = 1000;
constexpr UINT kMenuCommands[] = {DSNCMD_SAVEAS, DSNCMD_SELECTALL, DSNCMD_COLLAPSEALL, DSNCMD_EXPANDALL,
                                  DSNCMD_GRIDON, DSNCMD_PALETTE, DSNCMD_PREVIEW};
constexpr const char* kMenuTexts[] = {"Save &As...", "&Select All", "&Collapse All Blocks", "&Expand All Blocks",
                                      "Grid O&n", "Tool &Palette", "Pre&view"};

// Save Pages As: its file type (rich text, plain text) and file name boxes.
constexpr int kSaveAsType = 1136, kSaveAsName = 1152;

HWND g_design = nullptr;

// One of the designer's dialogs, opened by the message, captured into the file.
bool CaptureDesignerDialog(UINT message, WPARAM wParam, const std::string& path, const char* what) {
    return demo::PictureDialog(what, [&] { SendMessageA(g_design, message, wParam, 0); }, path);
}

// The field of the line whose text reads `wanted`, its information in `found`; 0 when
// no field of the line reads so.
uint32_t FieldOfText(orders::Report& report, uint32_t firstField, const char* wanted, GreFieldInfo& found) {
    for (uint32_t f = firstField; f;) {
        char text[64] = {};
        GreFieldInfo info = {};
        info.textBuffer = text;
        info.textSize = sizeof text;
        report.block(WM_GRE_FIELD_GET_INFO, f, &info);
        if (std::strcmp(text, wanted) == 0) {
            found = info;
            found.textBuffer = nullptr;
            found.textSize = 0;
            return f;
        }
        f = info.next;
    }
    return 0;
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (g_design) MoveWindow(g_design, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_COMMAND:
    case WM_INITMENU:
        // The menu goes to the designer, which maps the ids to its commands.
        if (g_design && reinterpret_cast<HWND>(lParam) != g_design) return SendMessageA(g_design, message, wParam, lParam);
        return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}


}  // namespace

int main(int argc, char** argv) {
    orders::Api api;
    if (!orders::LoadApi(api)) return 1;
    const std::string folder = argc > 1 ? argv[1] : ".";
    // A named orders file is read first, as every sample program reads it: one that gives
    // no orders ends the program here, named, before the designer is left to find out.
    const std::string csv = argc > 2 ? argv[2] : "";
    std::vector<orders::Order> rows;
    if (!csv.empty() && !orders::OrdersFrom(api, csv, 0, rows)) return 1;
    if (!demo::OutputFolder(folder)) return 1;
    orders::Report report(api);
    if (!report.build(false) || !report.keepGroups()) {
        std::printf("the report could not be built\n");
        return 1;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DesignerDemoFrame";
    RegisterClassA(&wc);
    HMENU menu = CreateMenu();
    HMENU report_menu = CreatePopupMenu();
    DesignCreateRecord record = {};
    // The report lives in the host's engine window, which stays the host's.
    record.engine = HandleToULong(report.window());
    record.flags = DSN_CREATE_KEEP_ENGINE;
    for (size_t i = 0; i < sizeof kMenuCommands / sizeof kMenuCommands[0]; ++i) {
        AppendMenuA(report_menu, MF_STRING, kMenuBase + kMenuCommands[i], kMenuTexts[i]);
        record.commandIds[kMenuCommands[i]] = static_cast<uint16_t>(kMenuBase + kMenuCommands[i]);
    }
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(report_menu), "&Report");
    HWND frame = CreateWindowExA(0, wc.lpszClassName, "Orders report - designer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 0, 0, 820, 600, nullptr, menu, wc.hInstance, nullptr);
    RECT client;
    GetClientRect(frame, &client);
    g_design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, client.right,
                               client.bottom, frame, reinterpret_cast<HMENU>(1), wc.hInstance, &record);
    if (!g_design) {
        std::printf("the Design window could not be made\n");
        return 1;
    }
    demo::Step("the Design window over the orders report");
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    // The first field of the detail block, selected.
    GreBlockInfo block = {};
    GreObjectBlock ob = {};
    ob.object = report.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    ob.pointer = &block;
    report.send(WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    GreLineInfo line = {};
    ob.object = block.firstLine;
    ob.pointer = &line;
    report.send(WM_GRE_LINE_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    // A shaded box behind the detail's right-hand fields, the numbers from Quantity to
    // Amount, reaching a little past them on each side so that its edges run beside the
    // numbers and never through them; and the tool palette.
    GreFieldInfo quantityInfo = {}, amountInfo = {};
    const uint32_t amount = FieldOfText(report, line.firstField, "Amount", amountInfo);
    FieldOfText(report, line.firstField, "Quantity", quantityInfo);
    const auto numbersLeft = static_cast<int32_t>(quantityInfo.left);
    const auto numbersRight = static_cast<int32_t>(amountInfo.left + amountInfo.width);
    constexpr int32_t kMargin = 50;
    GreItemCreateRecord box = {};
    box.block = static_cast<uint32_t>(ob.object = report.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)));
    box.left = numbersLeft > kMargin ? numbersLeft - kMargin : 0;
    box.width = numbersRight + kMargin - box.left;
    box.height = block.height;
    box.border = 1;
    box.settingWord = 1;
    const uint32_t fill = RGB(255, 240, 190);
    std::memcpy(box.settingBytes + 4, &fill, sizeof fill);
    box.scaleMode = 12;
    box.scaleX = box.scaleY = 100;
    report.send(WM_GRE_BOX_CREATE, 0, reinterpret_cast<LPARAM>(&box));
    if (!SendMessageA(g_design, WM_DSN_GETPALETTE, 0, 0)) SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_PALETTE, 0);
    // That field gets two tab columns, which the tab ruler shows as its stops.
    uint8_t tabBytes[sizeof(GreTabSettings) + 2 * sizeof(GreTabEntry)] = {};
    auto* tabs = reinterpret_cast<GreTabSettings*>(tabBytes);
    tabs->count = 2;
    tabs->entries[0] = GreTabEntry{0, 400, GRE_ADJUST_LEFT, 0, 0};
    tabs->entries[1] = GreTabEntry{400, 550, GRE_ADJUST_RIGHT, 0, 0};
    ob.object = line.firstField;
    ob.pointer = tabs;
    report.send(WM_GRE_FIELD_SET_TABS, 0, reinterpret_cast<LPARAM>(&ob));
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_TABRULER, 0);
    SendMessageA(g_design, WM_DSN_SELECTOBJECT, 0, line.firstField);
    // The ribbon's Bold button, pressed for that field.
    SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_BOLD, 0);
    ShowWindow(frame, SW_SHOW);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const std::string path = folder + "\\designer.png";
    bool saved = CaptureWindow(frame, path);
    std::printf("the Design window over the orders report with its ribbon and tab ruler, a detail field selected and made bold: %s\n",
                saved ? path.c_str() : "not captured");

    // Format Fields over the detail's amount, its format box offering the number pictures;
    // the report's template options, a tabular template with its description.
    SendMessageA(g_design, WM_DSN_SELECTOBJECT, 0, amount ? amount : line.firstField);
    saved = CaptureDesignerDialog(WM_DSN_FORMATFIELDS, 0, folder + "\\designer-fields.png",
                                  "Format Fields over the detail's amount") && saved;
    report.send(WM_GRE_REPORT_SET_TEXT, 0, "TABULAR:Orders by region and city, one line an order.");
    saved = CaptureDesignerDialog(WM_DSN_COMMAND, DSNCMD_TEMPLATE, folder + "\\designer-template.png",
                                  "the report's template options") && saved;
    SendMessageA(g_design, WM_DSN_SELECTOBJECT, 0, line.firstField);

    // The right button on that field types over it in place.
    demo::Step("a detail field typed over in place");
    HWND detail = GetDlgItem(GetDlgItem(g_design, 1003), GRE_SLOT_DETAIL * GRE_GROUP_ROWS + GRE_GROUP_DETAIL);
    HWND field = GetDlgItem(detail, static_cast<int>(line.firstField));
    SendMessageA(field, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    HWND editor = reinterpret_cast<HWND>(SendMessageA(g_design, WM_DSN_GETEDITOR, 0, 0));
    if (editor) SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("Customer & \" *\""));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const std::string editPath = folder + "\\designer-edit.png";
    const bool edited = editor && CaptureWindow(frame, editPath);
    std::printf("a field typed over in place: %s\n", edited ? editPath.c_str() : "not captured");
    DestroyWindow(g_design);
    g_design = nullptr;

    // The report linked to the orders file and saved; a Design window of its own loads
    // it, reads the rows of the linked file and shows page 1 under its button strip.
    bool previewed = true;
    if (!csv.empty()) {
        demo::Step("the report linked to the orders file, previewed in a Design window");
        GreFileDescription link = {};
        lstrcpynA(link.path, csv.c_str(), sizeof link.path);
        report.send(WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
        const std::string saved = folder + "\\orders-linked.hvl";
        report.send(WM_GRE_REPORT_SAVE, 0, reinterpret_cast<LPARAM>(saved.c_str()));
        DesignCreateRecord linked = {};
        lstrcpynA(linked.fileName, saved.c_str(), sizeof linked.fileName);
        linked.linkSampleData = 1;
        std::memcpy(linked.commandIds, record.commandIds, sizeof linked.commandIds);  // the same menu
        GetClientRect(frame, &client);
        g_design = CreateWindowExA(0, DESIGN_CLASS_NAME, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   client.right, client.bottom, frame, reinterpret_cast<HMENU>(1), wc.hInstance, &linked);
        SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_PREVIEW, 0);
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        const std::string previewPath = folder + "\\designer-preview.png";
        previewed = g_design && CaptureWindow(frame, previewPath);
        std::printf("the orders previewed in the designer over the linked CSV file: %s\n",
                    previewed ? previewPath.c_str() : "not captured");
        // The preview's pages as a user exports them (Save Pages As, plain text): what
        // the preview shows, in words that scripts/demo-check reads.
        const std::string textPath = folder + "\\designer-preview.txt";
        DeleteFileA(textPath.c_str());
        demo::RunWindowSteps([&] { SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0); },
                             {{"the preview's pages saved as plain text", "", [&](HWND dialog) {
                                   HWND type = GetDlgItem(dialog, kSaveAsType);
                                   SendMessageA(type, CB_SETCURSEL, 1, 0);
                                   SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kSaveAsType, CBN_SELCHANGE),
                                                reinterpret_cast<LPARAM>(type));
                                   SetDlgItemTextA(dialog, kSaveAsName, textPath.c_str());
                                   demo::Click(dialog, IDOK);
                               }}});
        const bool exported = GetFileAttributesA(textPath.c_str()) != INVALID_FILE_ATTRIBUTES;
        std::printf("the preview's pages as text: %s\n", exported ? textPath.c_str() : "not written");
        previewed = previewed && exported;

        // The road a user takes: the report laid out in design mode, then Preview from
        // the frame's menu.
        demo::Step("the linked report in design mode, then previewed from the menu");
        SendMessageA(g_design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        SendMessageA(frame, WM_COMMAND, kMenuBase + DSNCMD_PREVIEW, 0);
        RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        const std::string afterPath = folder + "\\designer-preview-after-design.png";
        const bool after = g_design && CaptureWindow(frame, afterPath);
        std::printf("the same, previewed after design mode: %s\n", after ? afterPath.c_str() : "not captured");
        previewed = previewed && after;
    }
    DestroyWindow(frame);
    return saved && edited && previewed ? 0 : 1;
}
