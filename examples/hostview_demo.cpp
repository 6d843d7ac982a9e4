// A host program with document frames of its own that carries the report designer in a
// view: its application object, a document template (a document holding a report
// opened from a file, the class library's frame, and a view derived from the host view
// that designs the document's report and logs the designer's events through its hook),
// a menu of designer command ids with the standard Edit and Help ids. It opens the
// report, selects everything from its Edit menu, shows the states of the Edit items
// when the menu opens, pictures the frame, previews the report (whose run the hook
// hears), makes its fields bold and exits through its File menu: the frame asks its
// document before it closes, the document asks the designer (designer_close.h), and the
// user answers No (Yes would write the report back to its file).
//
// Usage: hostview_demo report.hvl [output folder]   (default: the current folder)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cgrereport.h"
#include "classlib.h"
#include "demo_steps.h"
#include "../designer/program/designer_close.h"
#include "greportview.h"
#include "output_folder.h"
#include "plxdesign.h"
#include "window_capture.h"

namespace {

constexpr UINT IDR_HOST = 200;
constexpr UINT ID_APP_EXIT = 0xE141;

std::string g_reportPath;
std::vector<uint16_t> g_codes;
HWND g_frame = nullptr;

class HostApp : public CWinApp {
public:
    HostApp() : CWinApp("Velmora Host View") {}
    // File > Exit closes the frame as its close box does; the program ends once it went.
    void OnAppExit() {
        if (g_frame && IsWindow(g_frame)) SendMessageA(g_frame, WM_CLOSE, 0, 0);
        if (!g_frame || !IsWindow(g_frame)) PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(HostApp, CWinApp)
ON_COMMAND(ID_APP_EXIT, HostApp::OnAppExit)
END_MESSAGE_MAP()

HostApp theApp;

class OrdersDoc : public CDocument {
    DECLARE_DYNCREATE(OrdersDoc)
public:
    ~OrdersDoc() override { m_report.Destroy(); }
    BOOL OnNewDocument() override {
        if (!m_report.OpenFromFile(g_reportPath.c_str())) return FALSE;
        return CDocument::OnNewDocument();
    }
    // Before its frame closes: the designer asks its user; on Yes the document writes
    // its report back to its file, and Cancel or a failed write keeps the frame.
    BOOL SaveModified() override {
        CView* view = GetFirstView();
        HWND design = view ? GetDlgItem(view->m_hWnd, GRV_DESIGN_ID) : nullptr;
        const bool mayClose =
            dsnhost::ReportMayClose(design, [this] { return m_report.SaveToFile(g_reportPath.c_str()) != 0; });
        return mayClose ? TRUE : FALSE;
    }
    CGREReport m_report;
};
IMPLEMENT_DYNCREATE(OrdersDoc, CDocument)

class OrdersView : public CGReportView {
    DECLARE_DYNCREATE(OrdersView)
public:
    OrdersView() { m_eventHook = &OrdersView::hear; }
    void GetReportObject(CGREReport** report) override {
        auto* document = dynamic_cast<OrdersDoc*>(GetDocument());
        *report = document ? &document->m_report : nullptr;
    }
    static void CALLBACK hear(CGReportView*, uint16_t code) { g_codes.push_back(code); }
};
IMPLEMENT_DYNCREATE(OrdersView, CGReportView)

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

std::string itemStates(CFrameWnd* frame, int popupIndex) {
    HMENU popup = GetSubMenu(GetMenu(frame->m_hWnd), popupIndex);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), popupIndex);
    std::string states;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        if (!GetMenuItemID(popup, i)) continue;
        char text[64] = {};
        GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(popup, i, MF_BYPOSITION);
        std::string name = text;
        name = name.substr(0, name.find('\t'));
        states += " " + name + ((state & MF_GRAYED) ? " (off)" : " (on)") + ((state & MF_CHECKED) ? " checked" : "");
    }
    return states;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: hostview_demo report.hvl [output folder]\n");
        return 2;
    }
    g_reportPath = argv[1];
    const std::string folder = argc > 2 ? argv[2] : ".";
    if (!demo::OutputFolder(folder)) return 1;
    // The Design window is a global class of the library; the view's template comes
    // from the library's start in this program's own copy of the view code.
    if (!LoadLibraryA("parvane.dll") || !LoadReportLibrary()) {
        std::printf("parvane.dll or its custom controls did not load\n");
        return 1;
    }
    auto* docTemplate =
        new CDocTemplate(IDR_HOST, RUNTIME_CLASS(OrdersDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(OrdersView));
    theApp.AddDocTemplate(docTemplate);
    CDocument* document = docTemplate->OpenNewDocument();
    if (!document) {
        std::printf("the report %s did not open\n", g_reportPath.c_str());
        return 1;
    }
    auto* view = dynamic_cast<OrdersView*>(document->GetFirstView());
    CFrameWnd* frame = view->GetParentFrame();
    frame->SetWindowPos(nullptr, 0, 0, 980, 720, SWP_NOZORDER);
    pump();

    std::printf("Edit menu before a selection:%s\n", itemStates(frame, 1).c_str());
    frame->SendMessage(WM_COMMAND, DSNCMD_SELECTALL);
    std::printf("Edit menu after Select All:  %s\n", itemStates(frame, 1).c_str());
    frame->SendMessage(WM_COMMAND, DSNCMD_PALETTE);
    pump();
    RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pump();
    const bool pictured = CaptureWindow(frame->m_hWnd, folder + "\\host-view.png");
    std::printf("picture: host-view.png%s\n", pictured ? "" : " (failed)");

    // The preview's run: the view's hook hears the run open and the blocks' first output.
    frame->SendMessage(WM_COMMAND, DSNCMD_PREVIEW);
    pump();
    frame->SendMessage(WM_COMMAND, DSNCMD_CLOSEPREVIEW);
    std::printf("event hook codes:");
    for (uint16_t code : g_codes) std::printf(" %u", code);
    std::printf("\n");

    // A change, then File > Exit: the application closes the frame, which asks its
    // document, which asks the designer; No lets the frame go without writing the file.
    view->m_reportWnd->SendCommand(DSNCMD_BOLD);
    g_frame = frame->m_hWnd;
    std::string question;
    const bool asked = demo::RunWindowSteps(
        [&] { SendMessageA(g_frame, WM_COMMAND, ID_APP_EXIT, 0); },
        {{"No to the designer's question as the frame closes", "Save Report File", [&](HWND box) {
              char text[512] = {};
              GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
              question = text;
              demo::Click(box, IDNO);
          }}});
    const bool closed = !IsWindow(g_frame);
    std::printf("File > Exit: the designer asked \"%s\", No: %s\n", question.c_str(),
                closed ? "the frame closed" : "the frame stayed");
    MSG msg;
    while (closed && GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeReportLibrary();
    return pictured && !g_codes.empty() && asked && closed ? 0 : 1;
}
