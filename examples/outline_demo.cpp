// A sample host of the outline classes: it builds an application outline in the host
// kit (a form with a nested tool bar, functions with their lines, a class derived
// through another), lists the form's child windows and the functions in a list box and
// a combo box (captured as outline-lists.png), edits the outline through the classes
// and writes the kit's dump of it (outline.txt), and starts a program of ours as the
// application under design from a folder with a blank in its name; that program writes
// the command line it was given (launch.txt).
//
// Usage: outline_demo [output folder]   (default: the current folder)
#include <windows.h>

#include <cstdio>
#include <string>

#include "clfill.h"
#include "gapplication.h"
#include "gcontainer.h"
#include "ginterface.h"
#include "gwindowitem.h"
#include "output_folder.h"
#include "window_capture.h"
#include "bastreltest.h"

namespace {

const char* const kApplication =
    "29 Orders |471=Orders.exe,-trace,,,,\n"
    "  130\n"
    "    131 vtstr.apl\n"
    "  134\n"
    "    135 fnTotal\n"
    "      137\n"
    "        172 nOrder\n"
    "      138\n"
    "        172\n"
    "      70\n"
    "        300 nOrder > 0\n"
    "          305 SqlTotal( nOrder )\n"
    "        305 0\n"
    "    135 fnRefresh\n"
    "      70\n"
    "        188 Begin Generated\n"
    "        303 SalSendMsg( frmOrders, PAM_Refresh, 0, 0 )\n"
    "        188 End Generated\n"
    "  208\n"
    "  244\n"
    "    246 cBaseForm\n"
    "      279\n"
    "    246 cEditForm\n"
    "      243\n"
    "        262 cBaseForm\n"
    "    246 cOrderForm\n"
    "      243\n"
    "        262 cEditForm\n"
    "  1 frmOrders |287=cOrderForm\n"
    "    114\n"
    "      12 Customer:\n"
    "      4 dfCustomer |56=40 |57=String\n"
    "      4 dfTotal |57=Number\n"
    "    270\n"
    "      114\n"
    "        6 pbRefresh\n"
    "        8 cbShipped\n"
    "    278\n"
    "    173\n"
    "      174 SAM_Create\n"
    "        303 fnRefresh( )\n";

std::string folderOfThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program = path;
    return program.substr(0, program.find_last_of('\\') + 1);
}

// The form's child windows (long form) and the functions, as a design tool shows them.
bool showLists(CGApplication& application, CGForm& form, const std::string& picture) {
    HWND frame = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_BORDER | WS_VISIBLE, 40, 40, 560, 260, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_USETABSTOPS, 10, 10, 300,
                                236, frame, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_SIMPLE, 320, 10, 226, 236, frame,
                                 nullptr, nullptr, nullptr);
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    SendMessageA(combo, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    CStringList windows;
    form.ListChildWindows(windows, 1, 0);
    const int listed = FillListBox(list, windows, 1);
    const int functions = application.ListFunctionsInCombo(combo, 1);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const bool saved = CaptureWindow(frame, picture);
    std::printf("child windows listed: %d, functions: %d, picture: %s\n", listed, functions,
                saved ? picture.c_str() : "not captured");
    DestroyWindow(frame);
    return saved && listed == 5 && functions == 2;
}

// Changes made through the classes, as the code writer makes them.
bool edit(CGApplication& application, CGForm& form) {
    CGFunction function;
    CGActionBlock actions;
    bool ok = application.AddFunction("fnPrint", function, "Prints the orders") &&
              function.AddParameterByTypeName("bPreview", "Boolean", nullptr) && function.SetReturnTypeByName("Number") &&
              function.GetActions(actions, 1) && actions.SetPosition(0) &&
              actions.AddLine("If bPreview") && actions.StepIn() && actions.AddLine("Call SalReportPreview( )") &&
              actions.StepOut() && actions.AddLine("Return 1");
    CGFunction refresh;
    CGActionBlock generated;
    ok = ok && application.FindFunction("fnRefresh", refresh) && refresh.GetActions(generated, 1) &&
         generated.DeleteBetweenMarkers("Begin Generated", "End Generated") &&
         generated.AddLine("Call SalInvalidateWindow( frmOrders )");
    CGDataField total;
    ok = ok && form.FindChildWindow("dfTotal", total) && total.SetMaxLength(12) && total.SetWidthInChars(4, 30, 10, 2);
    ok = ok && application.AddConstant208("MAX_ORDERS", 172, "500", nullptr) &&
         application.ReplaceText("SalSendMsg", "SalPostMsg", 1, 1) >= 0 &&
         form.IsDerivedFrom("cBaseForm") && !form.IsDerivedFrom("cOtherForm");
    std::printf("outline edited through the classes: %s\n", ok ? "yes" : "no");
    return ok;
}

bool writeDump(HostOutline outline, const std::string& path) {
    HostString text = 0;
    if (!BastrelTestOutlineDump(outline, &text)) {
        std::printf("the host kit gave no dump of the outline\n");
        return false;
    }
    const char* dump = BastrelStringLock(text, nullptr);
    const bool written = demo::WriteOutputFile(path, dump ? dump : "", "outline: ");
    BastrelStringFree(text);
    return written;
}

// The application under design started from a folder with a blank in its name.
bool launch(CGApplication& application, const std::string& folder) {
    const std::string targetFolder = folder + "\\launch target\\";
    if (!demo::OutputFolder(targetFolder)) return false;
    if (!CopyFileA((folderOfThisProgram() + "launchtarget.exe").c_str(), (targetFolder + "Orders.exe").c_str(), FALSE)) {
        std::fprintf(stderr, "the application under design could not be copied into %s: %s\n", targetFolder.c_str(),
                     demo::ReasonOf(GetLastError()).c_str());
        return false;
    }
    const std::string written = folder + "\\launch.txt";
    DeleteFileA(written.c_str());
    const std::string part = targetFolder + "Orders.exe," + written + ",,,,";
    if (!application.SetChildText(kPartLaunch, part.c_str(), 0)) return false;
    CGKestroveInterface launcher;
    const int result = launcher.RunApplication(application, nullptr);
    for (int i = 0; i < 100 && GetFileAttributesA(written.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
    Sleep(100);
    std::printf("RunApplication: %d; the target's command line: %s\n", result, written.c_str());
    return result == 1 && GetFileAttributesA(written.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    if (!demo::OutputFolder(folder)) return 1;
    const HostOutline outline = BastrelTestOutlineFromText(kApplication);
    if (!outline) {
        std::printf("the host kit built no outline\n");
        return 1;
    }
    CGApplication application(outline);
    CGForm form;
    if (!application.FindTopItem("frmOrders", form)) return 1;
    const bool lists = showLists(application, form, folder + "\\outline-lists.png");
    const bool edited = edit(application, form);
    const bool dumped = writeDump(outline, folder + "\\outline.txt");
    const bool started = launch(application, folder);
    BastrelOutlineClose(outline);
    return lists && edited && dumped && started ? 0 : 1;
}
