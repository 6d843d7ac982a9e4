// The report control under a host that takes it away while one of its modal loops runs:
// the property sheet, the print dialog and the printing of the tool bar, Go To Page, a
// message box of the host's preview call, the host's own print dialog call, and the
// in-place designer with its dialogs (Break Groups, Template Options, Save Copy As) and
// its question. A host main window owns the form that holds the control; the form's own
// close box is clicked (the loop holds the form), and the routes of every loop table are
// taken: the owner's close box, a posted WM_CLOSE, DestroyWindow from a timer, a quit
// message and the session's end. Freed memory is filled meanwhile, so that a loop
// returning into a freed control faults.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "control_host.h"
#include "design_app.h"
#include "designframe.h"
#include "dialog_fixture.h"
#include "freed_memory.h"
#include "key_input.h"
#include "looproutes.h"
#include "output_files.h"
#include "programagain.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;
// Format > Break Groups and File > Save Copy As in the design frame's menu.
constexpr UINT kBreakGroupsMenuId = 12, kSaveCopyAsMenuId = 0xE104;
// The engine's editing dialogs in the design frame's menu: Format > Report, Format > Input
// > Inputs, Variables, Totals, Crosstabs, View > Groups, Report > Preferences.
constexpr UINT kFormatReportMenuId = 25, kInputsMenuId = 13, kVariablesMenuId = 79, kTotalsMenuId = 97,
               kCrosstabsMenuId = 99, kGroupsMenuId = 34, kPreferencesMenuId = 28;

// The form's own close box, or one of the routes of every loop table.
struct Route {
    bool formsCloseBox;
    LoopRoute shared;
};

const char* nameOf(const Route& route) {
    return route.formsCloseBox ? "the form's own close box" : LoopRouteName(route.shared);
}

HWND g_timerTarget = nullptr;
void CALLBACK destroyOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    DestroyWindow(g_timerTarget);
}

bool quitWaiting() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != 0;
}

int32_t leftMarginOf(CGREReport& report) {
    GreMargins margins{};
    report.GetPageMargins(&margins);
    return margins.left;
}

// The control of a run-mode form owned by the host's main window. Its design lives in a
// report file, so that what the designer stores outlasts the control.
struct LoopHost : ControlHost {
    LoopHost(const std::vector<uint8_t>& record, int x, int rowCount)
        : ControlHost(true, record, {}), main(LoopHostWindow("host main", nullptr, x, 10, 820, 660)) {
        rows = HostRowsOf(rowCount);
        SetWindowLongPtrA(form, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main));
        SetWindowLongPtrA(form, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPos(form, HWND_TOP, x + 40, 70, 700, 520, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        FocusOn(form);
    }
    ~LoopHost() {
        // What a failed case left open goes; a question that comes is cancelled.
        RunDialogs([&] {
            if (IsWindow(main)) DestroyWindow(main);
        }, {});
        HandleWaitingMessages();
    }

    CReportCtl& c() { return *control(); }
    CReportFrame* frame() { return control() ? dynamic_cast<CReportFrame*>(c().m_designFrame) : nullptr; }
    CReportDoc* doc() { return frame() ? dynamic_cast<CReportDoc*>(frame()->GetActiveDocument()) : nullptr; }

    // A button of the control's tool bar pressed with the mouse.
    void press(UINT id) {
        CToolBar& bar = c().m_toolBar;
        RECT button;
        bar.GetItemRect(bar.CommandToIndex(id), &button);
        ClickAt(bar.m_hWnd, {(button.left + button.right) / 2, (button.top + button.bottom) / 2});
    }

    // The host takes the control away by the route, from inside the loop (the dialog
    // whose step runs this); the route has had its effect when this answers.
    void takeAway(Route route, HWND dialog) {
        routeTaken = true;
        engine = c().m_report.GetEngineWindow();
        if (!route.formsCloseBox) {
            EXPECT_TRUE(TakeLoopRoute(route.shared, {main, form}, dialog)) << "the route could be taken";
            return;
        }
        const POINT box = LoopCloseBoxOf(form);
        ASSERT_GE(box.x, 0) << "the window has a close box";
        ClickAtScreen(box);
        HandleWaitingMessages(IsWindow(dialog) ? dialog : nullptr);
        formDisabledUnderLoop = !IsWindowEnabled(form);
        loopStayedUp = !dialog || StillOpen(dialog);
    }

    // The route, then the dialog left as a user leaves it when the route left it up.
    DialogStep takeAwayThenLeave(Route route) {
        return [this, route](HWND dialog) {
            takeAway(route, dialog);
            if (StillOpen(dialog)) {
                FocusOn(dialog);
                PressKeyIn(dialog, {}, VK_ESCAPE);
            }
        };
    }

    // The designer's question as it came: the windows that its answer concerns still
    // there, no quit waiting that would end it; then the answer.
    DialogStep answerQuestion(int button, const std::function<void(HWND)>& meanwhile = nullptr) {
        return [this, button, meanwhile](HWND box) {
            ++questions;
            asked = BoxText(box);
            const HWND cancel = GetDlgItem(box, IDCANCEL);
            offeredCancel = offeredCancel || (cancel && IsWindowVisible(cancel));
            windowsThereAtQuestion = IsWindowVisible(form) && IsWindow(window);
            if (meanwhile) meanwhile(box);
            Press(box, button);
        };
    }

    // The designer open over a change of the copy's left margin.
    void openDesigner() {
        DesignTestApp();
        press(HVID_LAYOUT);
        ASSERT_NE(doc(), nullptr) << "Layout opened the designer";
        designFrame = frame()->m_hWnd;
        // Below the captions of the form and its owner, so that their close boxes are in sight.
        MoveWindow(designFrame, 100, 160, 900, 600, TRUE);
        GreMargins margins{};
        doc()->m_report.GetPageMargins(&margins);
        changedMargin = margins.left + 500;
        margins.left = changedMargin;
        doc()->m_report.SetPageMargins(&margins);
    }

    HWND main;
    bool routeTaken = false;
    bool formDisabledUnderLoop = false, loopStayedUp = false;
    HWND engine = nullptr;
    HWND designFrame = nullptr;
    int32_t changedMargin = 0;
    int questions = 0;
    std::string asked;
    bool offeredCancel = false;
    bool windowsThereAtQuestion = false;
};

struct LoopCase {
    const char* name;
    // The data source that the control's settings name ("": none).
    const char* source;
    // The control's report previewed before the loop.
    bool previewFirst;
    // The loop, run on the host, taken away from inside by the route.
    std::function<void(LoopHost&, Route)> run;
    // The in-place designer's cases: its question asked once, and Yes stored the change.
    bool designer;
};

// One of the in-place designer's dialogs, opened by the frame's menu command, with the
// route taken from inside it: the question then holds that dialog too, which is there
// and usable again after the answer, and is left as a user leaves it.
std::function<void(LoopHost&, Route)> designerDialog(UINT command) {
    return [command](LoopHost& h, Route r) {
        h.openDesigner();
        HWND open = nullptr;
        bool waited = false;
        RunDialogs([&] { h.frame()->SendMessage(WM_COMMAND, command); },
                   {[&](HWND dialog) {
                        open = dialog;
                        h.takeAway(r, dialog);
                        EXPECT_TRUE(StillOpen(dialog));
                        EXPECT_TRUE(IsWindowEnabled(dialog));
                        FocusOn(dialog);
                        PressKeyIn(dialog, {}, VK_ESCAPE);
                    },
                    h.answerQuestion(IDYES, [&](HWND) { waited = !IsWindowEnabled(open); })});
        if (r.formsCloseBox) {
            // The designer held the form: it is closed as usual.
            RunDialogs([&] { h.frame()->SendMessage(WM_CLOSE); }, {h.answerQuestion(IDYES)});
        } else if (!IsWindow(h.form) && r.shared != LoopRoute::Quit) {
            EXPECT_TRUE(waited) << "the question holds the designer's dialog as well";
        }
    };
}

}  // namespace

TEST(ControlLoops, EachLoopEndsSoundlyWhicheverWayTheHostTakesTheControlAway) {
    const std::string question =
        "This Report has been changed. Do you want to Update Report before proceeding?";
    const std::vector<LoopCase> loops = {
        {"the property sheet", "", true,
         [](LoopHost& h, Route r) { RunDialogs([&] { h.press(HVID_PAGESETUP); }, {h.takeAwayThenLeave(r)}); }, false},
        {"the print dialog", "", false,
         [](LoopHost& h, Route r) { RunDialogs([&] { h.press(HVID_PRINT); }, {h.takeAwayThenLeave(r)}); }, false},
        {"the printing", "", true,
         [](LoopHost& h, Route r) {
             const std::string document = orders::UniqueDocumentName("looplifetime");
             h.c().m_report.SendEngineMessage(WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(document.c_str()));
             const DialogStep ok = [](HWND dialog) {
                 FocusOn(dialog, GetDlgItem(dialog, IDOK));
                 PressKeyIn(dialog, {}, VK_RETURN);
             };
             RunDialogs([&] { h.press(HVID_PRINT); }, {ok, h.takeAwayThenLeave(r)});
         },
         false},
        {"Go To Page", "", true,
         [](LoopHost& h, Route r) { RunDialogs([&] { h.press(HVID_GOTOPAGE); }, {h.takeAwayThenLeave(r)}); }, false},
        {"a message box of the host's preview call", "Missing", false,
         [](LoopHost& h, Route r) {
             // The data source that the settings name is missing from the host's outline.
             RunDialogs([&] { EXPECT_EQ(HV_PreviewReport(h.window, 1), 1); }, {h.takeAwayThenLeave(r)});
         },
         false},
        {"the host's print dialog call", "", false,
         [](LoopHost& h, Route r) {
             RunDialogs([&] {
                 HV_ReportPrintDialog(h.window, h.form, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
             }, {h.takeAwayThenLeave(r)});
         },
         false},
        {"the in-place designer, its question up while the host destroys its main window", "", true,
         [](LoopHost& h, Route r) {
             h.openDesigner();
             // The host's timer goes on while the question waits.
             const auto mainGoes = [&h](HWND box) {
                 g_timerTarget = h.main;
                 SetTimer(nullptr, 0, 20, destroyOnTimer);
                 for (int round = 0; round < 40 && IsWindow(h.main); ++round) HandleWaitingMessages(box);
             };
             RunDialogs([&] { h.takeAway(r, nullptr); }, {h.answerQuestion(IDYES, mainGoes)});
             if (r.formsCloseBox) {
                 // The designer held the form: it is closed as usual.
                 RunDialogs([&] { h.frame()->SendMessage(WM_CLOSE); }, {h.answerQuestion(IDYES)});
             }
         },
         true},
        {"the designer's Break Groups", "", true, designerDialog(kBreakGroupsMenuId), true},
        {"the designer's Template Options", "", true, designerDialog(ID_TEMPLATE_OPTIONS), true},
        {"the designer's Save Copy As", "", true, designerDialog(kSaveCopyAsMenuId), true},
        {"the designer's Format Report", "", true, designerDialog(kFormatReportMenuId), true},
        {"the designer's Inputs", "", true, designerDialog(kInputsMenuId), true},
        {"the designer's Variables", "", true, designerDialog(kVariablesMenuId), true},
        {"the designer's Totals", "", true, designerDialog(kTotalsMenuId), true},
        {"the designer's Crosstabs", "", true, designerDialog(kCrosstabsMenuId), true},
        {"the designer's Groups", "", true, designerDialog(kGroupsMenuId), true},
        {"the designer's Preferences", "", true, designerDialog(kPreferencesMenuId), true},
        {"the designer's own close question", "", true,
         [](LoopHost& h, Route r) {
             h.openDesigner();
             RunDialogs([&] { h.frame()->SendMessage(WM_CLOSE); },
                        {h.answerQuestion(IDYES, [&](HWND box) { h.takeAway(r, box); })});
         },
         true},
    };
    std::vector<Route> routes = {{true, LoopRoute::OwnersCloseBox}};
    for (const LoopRoute route : kLoopRoutes) routes.push_back({false, route});

    int shift = 0;
    for (const LoopCase& loop : loops) {
        for (const Route route : routes) {
            const std::string what = std::string(loop.name) + ", " + nameOf(route);
            SCOPED_TRACE(what);
            ScratchFile file("loops");
            file.write(HostReportDesign());
            // Each case's windows a little aside, so that no two clicks make a double-click.
            LoopHost h(PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, loop.source, file.path()),
                       20 + 30 * (shift++ % 6), 300);
            if (loop.previewFirst) {
                ASSERT_EQ(HV_PreviewReport(h.window, 1), 1);
            }
            RedrawWindow(h.form, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            bool formLeft = true;
            {
                FreedMemoryWatch watch(what);
                ASSERT_TRUE(watch.armed());
                loop.run(h, route);
                // A quit ended the loop without taking anything: the host then ends, and
                // its windows go. A route that left the form did so too, for one that a
                // window refused to end the session for.
                LoopTakeQuit();
                HandleWaitingMessages();
                // What the route itself left, before the host ends and takes the rest.
                formLeft = IsWindow(h.form) != FALSE;
                if (!route.formsCloseBox && IsWindow(h.main)) {
                    std::vector<DialogStep> answers;
                    if (loop.designer) answers.push_back(h.answerQuestion(IDYES));
                    RunDialogs([&] { DestroyWindow(h.main); }, answers);
                    HandleWaitingMessages();
                }
                EXPECT_EQ(watch.overwritten(), 0u) << "freed memory was written to";
            }
            ASSERT_TRUE(h.routeTaken) << "the loop came up";
            EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
            if (route.formsCloseBox) {
                // The loop held the form: while it was up the form stayed disabled and
                // the loop stayed up; the click closed nothing, and the form is back.
                EXPECT_TRUE(h.formDisabledUnderLoop) << "the form stays disabled while the loop is up";
                EXPECT_TRUE(h.loopStayedUp) << "the loop stays up";
                ASSERT_TRUE(IsWindow(h.form));
                EXPECT_TRUE(IsWindow(h.window));
                EXPECT_TRUE(IsWindowEnabled(h.form));
                Sleep(GetDoubleClickTime() + 50);  // so that the next click is no double-click
                ClickAtScreen(LoopCloseBoxOf(h.form));
                EXPECT_FALSE(IsWindow(h.form)) << "without a loop over it the close box closes the form";
            } else {
                if (route.shared == LoopRoute::PostedClose || route.shared == LoopRoute::DestroyFromTimer) {
                    EXPECT_FALSE(formLeft) << "the route took the form";
                }
                EXPECT_FALSE(IsWindow(h.window));
                if (h.engine) {
                    EXPECT_FALSE(IsWindow(h.engine)) << "the control went once its loop was over";
                }
            }
            if (loop.designer) {
                EXPECT_EQ(h.questions, 1);
                EXPECT_EQ(h.asked, question);
                // Only a close that may be refused offers Cancel (the session's end, the
                // frame's own close): every other route takes the control whatever is
                // answered, and Cancel could keep nothing.
                const bool refusable = route.formsCloseBox || route.shared == LoopRoute::SessionEnd ||
                                       std::string(loop.name).find("own close question") != std::string::npos;
                EXPECT_EQ(h.offeredCancel, refusable) << "Cancel offered where the close can be refused";
                EXPECT_TRUE(h.windowsThereAtQuestion) << "asked before any window went";
                EXPECT_FALSE(IsWindow(h.designFrame));
                EXPECT_EQ(DesignWindowCount(), 0);
                CGREReport stored;
                ASSERT_TRUE(stored.OpenFromFile(file.path()));
                EXPECT_EQ(leftMarginOf(stored), h.changedMargin) << "Yes stored the change";
            }
        }
    }
}

// A loop of the control that answers the host (its property sheet, its print dialog),
// owned by the host's main window: the control is destroyed while it is up, and then
// OK is pressed. The loop ends as if cancelled: 0, and nothing of the control's changed.
TEST(ControlLoops, ALoopWhoseControlWentAnswersAsCancelledThoughOkIsPressed) {
    const struct {
        const char* name;
        std::function<LONG(LoopHost&)> open;
    } loops[] = {
        {"the property sheet", [](LoopHost& h) { return HV_DoPropertyDialog(h.window, h.main, 2); }},
        {"the host's print dialog call",
         [](LoopHost& h) {
             LONG copies = 1;
             return HV_ReportPrintDialog(h.window, h.main, nullptr, nullptr, nullptr, nullptr, nullptr, &copies,
                                         nullptr, nullptr, nullptr);
         }},
    };
    for (const auto& loop : loops) {
        SCOPED_TRACE(loop.name);
        ScratchFile file("loopok");
        file.write(HostReportDesign());
        LoopHost h(PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", file.path()), 60, 300);
        const std::vector<uint8_t> record = h.storedRecord();
        LONG answer = -1;
        bool controlWent = false;
        FreedMemoryWatch watch(loop.name);
        ASSERT_TRUE(watch.armed());
        RunDialogs([&] { answer = loop.open(h); },
                   {[&](HWND dialog) {
                       g_timerTarget = h.window;
                       SetTimer(nullptr, 0, 20, destroyOnTimer);
                       for (int round = 0; round < 40 && IsWindow(h.window); ++round) HandleWaitingMessages(dialog);
                       controlWent = !IsWindow(h.window);
                       ASSERT_TRUE(StillOpen(dialog));
                       FocusOn(dialog, GetDlgItem(dialog, IDOK));
                       PressKeyIn(dialog, {}, VK_RETURN);
                   }});
        EXPECT_TRUE(controlWent);
        EXPECT_EQ(answer, 0) << "OK of a loop whose control went";
        EXPECT_EQ(h.storedRecord(), record) << "nothing was stored for the control that went";
        EXPECT_EQ(watch.overwritten(), 0u);
    }
}

namespace {

// A host whose form is its main window: it quits at the form's WM_DESTROY.
LRESULT CALLBACK quittingFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The thread's messages handled until the window went (bounded), stopping at a quit,
// which stays for the caller to find; whether one came.
bool handleUntilGone(HWND window) {
    for (int round = 0; round < 200 && IsWindow(window); ++round) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return true;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return quitWaiting();
}

}  // namespace

// The designer's question comes before the host's windows go, so before the quit that a
// host posts at its main window's WM_DESTROY: the question's own loop would end on that
// quit before the user could answer.
TEST(ControlLoops, TheDesignersQuestionComesBeforeAQuittingHostsQuit) {
    for (const LoopRoute route : {LoopRoute::PostedClose, LoopRoute::DestroyFromTimer}) {
        SCOPED_TRACE(LoopRouteName(route));
        ScratchFile file("quitting");
        file.write(HostReportDesign());
        ControlHost host(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", file.path()), {});
        SetWindowLongPtrA(host.form, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&quittingFormProc));
        DesignTestApp();
        ASSERT_EQ(host.control()->BeginDesignInPlace(), 1);
        auto* doc = dynamic_cast<CReportDoc*>(
            dynamic_cast<CReportFrame*>(host.control()->m_designFrame)->GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        GreMargins margins{};
        doc->m_report.GetPageMargins(&margins);
        margins.left += 750;
        doc->m_report.SetPageMargins(&margins);

        bool quitAtQuestion = true, formShownAtQuestion = false, quit = false;
        const int boxes = RunDialogs(
            [&] {
                if (route == LoopRoute::PostedClose) {
                    PostMessageA(host.form, WM_CLOSE, 0, 0);
                } else {
                    g_timerTarget = host.form;
                    SetTimer(nullptr, 0, 20, destroyOnTimer);
                }
                quit = handleUntilGone(host.form);
            },
            {[&](HWND box) {
                quitAtQuestion = quitWaiting();
                formShownAtQuestion = IsWindowVisible(host.form);
                Press(box, IDYES);
            }});
        EXPECT_EQ(boxes, 1);
        EXPECT_FALSE(quitAtQuestion) << "the question came after the host's quit";
        EXPECT_TRUE(formShownAtQuestion);
        EXPECT_FALSE(IsWindow(host.form));
        EXPECT_TRUE(quit) << "the host quit after the answer";
        MSG message;
        while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        CGREReport stored;
        ASSERT_TRUE(stored.OpenFromFile(file.path()));
        EXPECT_EQ(leftMarginOf(stored), margins.left) << "the answer Yes was heard";
    }
}

namespace {

// A host whose main window ends the program: it quits at the main window's WM_DESTROY.
LRESULT CALLBACK quittingMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

// How the host closes while the control's printing dialog is up.
struct PrintClose {
    const char* name;
    const char* key;  // told to the host program
    bool closeFormFirst;
    bool closeMain;  // else the host goes on, and closes its main window once the print returned
};
constexpr PrintClose kPrintCloses[] = {
    {"the main window's close box clicked", "closebox", false, true},
    {"WM_CLOSE posted to the form, then the main window's close box clicked", "formfirst", true, true},
    {"WM_CLOSE posted to the form, the host going on", "formonly", true, false},
};

}  // namespace

// A host program closed while the control prints: its main window's close box clicked
// with the mouse (after a WM_CLOSE posted to the form, or alone) while the printing
// dialog is up. Every window goes, the print stops and is cancelled at the spooler (no
// document comes of it), and the program ends as its host's loop ends, within a bound;
// it leaves no print turn held behind it. The orders of 300 rows here; 3 000 rows (hundreds
// of pages) under the heap checker with VELMORA_LONG_PRINTS=1 (scripts/event-table).
TEST(ControlLoops, AHostClosedWhileTheControlPrintsEnds) {
    char longPrints[8] = {};
    const bool withLong = GetEnvironmentVariableA("VELMORA_LONG_PRINTS", longPrints, sizeof longPrints) &&
                          std::string(longPrints) == "1";
    struct Size {
        const char* rows;
        bool heapChecked;
    };
    std::vector<Size> sizes = {{"300", false}};
    if (withLong) sizes.push_back({"3000", true});
    for (const Size& size : sizes)
    for (const PrintClose& close : kPrintCloses) {
        SCOPED_TRACE(std::string(close.name) + ", " + size.rows + " rows");
        const std::string document = orders::UniqueDocumentName("printclose");
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_CLOSE", close.key);
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_ROWS", size.rows);
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_DOCUMENT", document.c_str());
        char former[256] = {};
        const bool hadDebug = GetEnvironmentVariableA("WINEDEBUG", former, sizeof former) > 0;
        if (size.heapChecked) SetEnvironmentVariableA("WINEDEBUG", "warn+heap");
        PROCESS_INFORMATION host{};
        const bool started = StartThisProgramAgain("ControlLoopsHost.*", host);
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_CLOSE", nullptr);
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_ROWS", nullptr);
        SetEnvironmentVariableA("VELMORA_PRINTING_HOST_DOCUMENT", nullptr);
        if (size.heapChecked) SetEnvironmentVariableA("WINEDEBUG", hadDebug ? former : nullptr);
        ASSERT_TRUE(started);
        const DWORD ended = WaitForSingleObject(host.hProcess, size.heapChecked ? 400000 : 90000);
        EXPECT_EQ(ended, WAIT_OBJECT_0) << "the host program ended";
        if (ended != WAIT_OBJECT_0) {
            TerminateProcess(host.hProcess, 3);
            WaitForSingleObject(host.hProcess, 10000);
        }
        DWORD code = 1;
        GetExitCodeProcess(host.hProcess, &code);
        EXPECT_EQ(code, 0u) << "the host program's own checks";
        CloseHandle(host.hProcess);
        CloseHandle(host.hThread);
        // A print that went on after its windows went would end as a document.
        const std::string pdf = orders::WaitForPdf(document, 5000);
        EXPECT_TRUE(pdf.empty()) << "the print was not cancelled at the spooler: " << pdf;
        if (!pdf.empty()) DeleteFileA(pdf.c_str());
    }
}

// The host program of ControlLoops.AHostClosedWhileTheControlPrintsEnds.
TEST(ControlLoopsHost, ClosesWhileTheControlPrints) {
    char key[32] = {};
    if (!GetEnvironmentVariableA("VELMORA_PRINTING_HOST_CLOSE", key, sizeof key))
        GTEST_SKIP() << "runs inside ControlLoops.AHostClosedWhileTheControlPrintsEnds";
    const PrintClose* close = nullptr;
    for (const PrintClose& c : kPrintCloses)
        if (std::string(key) == c.key) close = &c;
    ASSERT_NE(close, nullptr);
    // Freed memory made loud: a print that draws from what the window's end freed faults
    // at once, where it would otherwise go on at random.
    FreedMemoryWatch watch(close->name);
    ASSERT_TRUE(watch.armed());
    char rows[16] = "300", named[128] = {};
    GetEnvironmentVariableA("VELMORA_PRINTING_HOST_ROWS", rows, sizeof rows);
    GetEnvironmentVariableA("VELMORA_PRINTING_HOST_DOCUMENT", named, sizeof named);
    ScratchFile file("printclose");
    file.write(HostReportDesign());
    LoopHost h(PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", file.path()), 40, std::atoi(rows));
    SetWindowLongPtrA(h.main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&quittingMainProc));
    ASSERT_EQ(HV_PreviewReport(h.window, 1), 1);
    const std::string document = named[0] ? std::string(named) : orders::UniqueDocumentName("printclose");
    h.c().m_report.SendEngineMessage(WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(document.c_str()));
    bool printingCameUp = false;
    const DialogStep ok = [](HWND dialog) {
        FocusOn(dialog, GetDlgItem(dialog, IDOK));
        PressKeyIn(dialog, {}, VK_RETURN);
    };
    const DialogStep closeHost = [&](HWND printing) {
        printingCameUp = true;
        if (close->closeFormFirst) {
            PostMessageA(h.form, WM_CLOSE, 0, 0);
            LoopHandleMessages(printing, 2);
        }
        EXPECT_TRUE(TakeLoopRoute(LoopRoute::OwnersCloseBox, {h.main, h.form}, printing)) << "the route could be taken";
    };
    const DialogStep closeForm = [&](HWND printing) {
        printingCameUp = true;
        PostMessageA(h.form, WM_CLOSE, 0, 0);
        LoopHandleMessages(printing, 2);
    };
    RunDialogs([&] { h.press(HVID_PRINT); }, {ok, close->closeMain ? closeHost : closeForm});
    EXPECT_TRUE(printingCameUp);
    if (!close->closeMain) {
        EXPECT_FALSE(IsWindow(h.form)) << "the form went";
        // The host goes on until the print has returned, then ends.
        DestroyWindow(h.main);
    }
    EXPECT_FALSE(IsWindow(h.main)) << "the close box closed the main window";
    // The host's own loop, as its program runs it, to the quit that its main window's
    // end posted.
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
