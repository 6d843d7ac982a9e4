// The report control's modal loops under a host that posts a quit while one is up, and
// under a host that shows a modal window of its own over the form while one is up. A loop
// ended by a quit answers cancelled (nothing of the host's changes), the quit waits again
// with its exit code for the host's own loop, and the form is enabled again; a host's
// window that ends over the form leaves the form disabled while the control's loop is
// still up.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "control_host.h"
#include "design_app.h"
#include "designframe.h"
#include "dialog_fixture.h"
#include "key_input.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;
constexpr int kExitCode = 42;
// Format > Break Groups and File > Save Copy As in the design frame's menu.
constexpr UINT kBreakGroupsMenuId = 12, kSaveCopyAsMenuId = 0xE104;

// The control's design lives in a report file.
struct DesignFile : ScratchFile {
    DesignFile() : ScratchFile("loopquit") { write(HostReportDesign()); }
};

struct QuitHost : DesignFile, ControlHost {
    explicit QuitHost(const char* source = "")
        : ControlHost(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, source, path()), {}) {
        rows = HostRowsOf(300);
        SetWindowLongPtrA(form, GWL_STYLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetWindowPos(form, HWND_TOP, 40, 40, 700, 520, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
        FocusOn(form);
    }
    ~QuitHost() {
        // The designer's last question, if it comes, is answered No.
        RunDialogs([&] {
            if (CReportFrame* f = frame()) f->DestroyWindow();
        }, {[](HWND box) { Press(box, IDNO); }});
        HandleWaitingMessages();
        TakeQuit();
    }
    CReportCtl& c() { return *control(); }
    CReportFrame* frame() { return control() ? dynamic_cast<CReportFrame*>(c().m_designFrame) : nullptr; }
    CReportDoc* doc() { return frame() ? dynamic_cast<CReportDoc*>(frame()->GetActiveDocument()) : nullptr; }

    // A button of the control's tool bar: its command, as the bar sends it. (A click
    // would go through this program's own message loop, which would take the quit.)
    void press(UINT id) { c().SendMessage(WM_COMMAND, id); }

    // The in-place designer over a change of the copy's left margin.
    void openDesigner() {
        DesignTestApp();
        press(HVID_LAYOUT);
        ASSERT_NE(doc(), nullptr) << "Layout opened the designer";
        GreMargins margins{};
        doc()->m_report.GetPageMargins(&margins);
        margins.left += 500;
        doc()->m_report.SetPageMargins(&margins);
    }
    // The window the loop runs over: the form, or the designer's frame.
    HWND over() { return frame() ? frame()->m_hWnd : form; }
};

struct QuitCase {
    const char* name;
    // Previewed first (the page commands need pages).
    bool previewFirst;
    bool designer;
    // The loop, its first window answered by `step`; true when the call's answer was
    // cancelled (for loops whose answer reaches the host).
    std::function<bool(QuitHost&, const DialogStep& step)> run;
};

// What the host sees of the control: its stored record, its page, the designer's copy.
struct HostState {
    std::vector<uint8_t> record;
    int32_t page;
    int modified;
    bool operator==(const HostState&) const = default;
};
HostState stateOf(QuitHost& h) {
    return {h.storedRecord(), h.c().m_currentPage, h.doc() ? h.doc()->m_report.IsModified() : -1};
}

// A step that shows whether the loop went on to a further window (the printing after
// the print dialog, a second question).
DialogStep noted(bool& came) {
    return [&came](HWND) { came = true; };
}

std::function<bool(QuitHost&, const DialogStep&)> designerCommand(UINT command) {
    return [command](QuitHost& h, const DialogStep& step) {
        bool further = false;
        RunDialogs([&] { h.frame()->SendMessage(WM_COMMAND, command); }, {step, noted(further)});
        return !further;
    };
}

const std::vector<QuitCase>& quitCases() {
    static const std::vector<QuitCase> cases = {
        {"the property sheet", true, false,
         [](QuitHost& h, const DialogStep& step) {
             RunDialogs([&] { h.press(HVID_PAGESETUP); }, {step});
             return true;
         }},
        {"the tool bar's print dialog", true, false,
         [](QuitHost& h, const DialogStep& step) {
             bool printing = false;
             RunDialogs([&] { h.press(HVID_PRINT); }, {step, noted(printing)});
             return !printing;
         }},
        {"Go To Page", true, false,
         [](QuitHost& h, const DialogStep& step) {
             RunDialogs([&] { h.press(HVID_GOTOPAGE); }, {[&](HWND dialog) {
                                                             SetDlgItemTextA(dialog, HVID_GOTOPAGE_EDIT, "3");
                                                             step(dialog);
                                                         }});
             return true;
         }},
        {"a message box of the host's preview call", false, false,
         [](QuitHost& h, const DialogStep& step) {
             // The data source that the settings name is missing from the host's outline.
             RunDialogs([&] { HV_PreviewReport(h.window, 1); }, {step});
             return true;
         }},
        {"the host's print dialog call", false, false,
         [](QuitHost& h, const DialogStep& step) {
             LONG all = 7, first = 2, last = 5, copies = 3;
             char device[256] = "left as it was", driver[256] = "driver", port[256] = "port";
             LONG answer = -1;
             RunDialogs([&] {
                 answer = HV_ReportPrintDialog(h.window, h.form, &all, &first, &last, nullptr, nullptr, &copies, device,
                                               driver, port);
             }, {step});
             EXPECT_EQ(std::string(device) + driver + port, "left as it wasdriverport");
             EXPECT_EQ(all * 1000 + first * 100 + last * 10 + copies, 7253);
             return answer == 0;
         }},
        {"the in-place designer's Break Groups", true, true, designerCommand(kBreakGroupsMenuId)},
        {"the in-place designer's Template Options", true, true, designerCommand(ID_TEMPLATE_OPTIONS)},
        {"the in-place designer's Save Copy As", true, true, designerCommand(kSaveCopyAsMenuId)},
        {"the in-place designer's close question", true, true,
         [](QuitHost& h, const DialogStep& step) {
             RunDialogs([&] { h.frame()->SendMessage(WM_CLOSE); }, {step});
             // Cancelled: the frame stays with its change.
             return h.frame() && IsWindowVisible(h.frame()->m_hWnd);
         }},
    };
    return cases;
}

// The data source that the control's settings name: the preview's message box needs
// one that the outline lacks.
const char* sourceFor(const QuitCase& c) {
    return std::string(c.name).find("preview call") != std::string::npos ? "Missing" : "";
}

}  // namespace

TEST(ControlLoopQuit, ALoopEndedByAQuitAnswersCancelledPostsTheQuitAgainAndGivesTheFormBack) {
    for (const QuitCase& c : quitCases()) {
        SCOPED_TRACE(c.name);
        QuitHost h(sourceFor(c));
        if (c.previewFirst) {
            ASSERT_EQ(HV_PreviewReport(h.window, 1), 1);
        }
        if (c.designer) h.openDesigner();
        TakeQuit();
        const HostState before = stateOf(h);
        const HWND over = h.over();
        bool sawDisabled = false;
        // The host's quit, posted from inside the loop: the loop's own message loop finds it.
        const bool cancelled =
            c.run(h, QuitStep(kExitCode, [&](HWND) { sawDisabled = !IsWindowEnabled(over); }));
        EXPECT_TRUE(sawDisabled) << "the loop came up over its window";
        EXPECT_TRUE(cancelled) << "the loop answered cancelled";
        EXPECT_EQ(TakeQuit(), kExitCode) << "the quit waits again for the host's loop";
        EXPECT_TRUE(IsWindowEnabled(over)) << "the window under the loop is enabled again";
        EXPECT_TRUE(stateOf(h) == before) << "nothing of the host's changed";
    }
}

namespace {

// The host's own message box over the form, shown from a timer while the control's loop
// is up, and answered.
HWND g_hostBoxOwner = nullptr;
bool g_formEnabledAfterHostBox = true, g_hostBoxShown = false;
void CALLBACK hostBoxOnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_hostBoxShown = true;
    RunDialogs([] { MessageBoxA(g_hostBoxOwner, "The host's own question", "Host", MB_OKCANCEL); },
               {[](HWND box) { Press(box, IDOK); }});
    HandleWaitingMessages();
    g_formEnabledAfterHostBox = IsWindowEnabled(g_hostBoxOwner) != 0;
}

}  // namespace

// Nested loops: a second modal window over the form ends (the host's own message box, or
// the control's own sheet opened from the host while its print dialog is up) while the
// control's first loop, or its in-place designer, is still up. The form stays disabled
// until that loop or designer ends.
TEST(ControlLoopQuit, TheFormStaysDisabledUntilTheOutermostLoopEnds) {
    struct Nested {
        const char* name;
        std::function<void(QuitHost&, const DialogStep&)> outer;
        // The second window, opened from inside the first loop and ended there.
        std::function<void(QuitHost&)> inner;
    };
    const auto hostBox = [](QuitHost& h) {
        g_hostBoxOwner = h.form;
        g_hostBoxShown = false;
        SetTimer(nullptr, 0, 10, hostBoxOnTimer);
        for (int round = 0; round < 40 && !g_hostBoxShown; ++round) HandleWaitingMessages();
    };
    const auto printDialogCall = [](QuitHost& h, const DialogStep& s) {
        RunDialogs([&] {
            HV_ReportPrintDialog(h.window, h.form, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
        }, {s});
    };
    const std::vector<Nested> cases = {
        {"the property sheet, the host's box",
         [](QuitHost& h, const DialogStep& s) { RunDialogs([&] { h.press(HVID_PAGESETUP); }, {s}); }, hostBox},
        {"Go To Page, the host's box",
         [](QuitHost& h, const DialogStep& s) { RunDialogs([&] { h.press(HVID_GOTOPAGE); }, {s}); }, hostBox},
        {"the host's print dialog call, the host's box",
         printDialogCall,
         hostBox},
        {"the host's print dialog call, the control's sheet from the host's call",
         printDialogCall,
         [](QuitHost& h) {
             RunDialogs([&] { HV_DoPropertyDialog(h.window, h.form, 2); },
                        {[](HWND sheet) { PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0); }});
         }},
        // The in-place designer keeps the form waiting with no loop of its own.
        {"the in-place designer, the host's box",
         [](QuitHost& h, const DialogStep& s) {
             h.openDesigner();
             s(h.frame()->m_hWnd);
         },
         hostBox},
        {"the in-place designer's Break Groups, the host's box",
         [](QuitHost& h, const DialogStep& s) {
             h.openDesigner();
             RunDialogs([&] { h.frame()->SendMessage(WM_COMMAND, kBreakGroupsMenuId); }, {s});
         },
         hostBox},
    };
    for (const Nested& n : cases) {
        SCOPED_TRACE(n.name);
        QuitHost h;
        ASSERT_EQ(HV_PreviewReport(h.window, 1), 1);
        bool disabledMeanwhile = false, outerUp = false;
        g_formEnabledAfterHostBox = true;
        n.outer(h, [&](HWND dialog) {
            n.inner(h);
            HandleWaitingMessages(dialog);
            outerUp = StillOpen(dialog);
            disabledMeanwhile = !IsWindowEnabled(h.form);
            if (!h.frame() || dialog != h.frame()->m_hWnd) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_TRUE(outerUp) << "the first loop is still up";
        EXPECT_TRUE(disabledMeanwhile) << "the form stays disabled under the first loop";
        HandleWaitingMessages();
        // The designer, when one is up, closed with its change given up.
        RunDialogs([&] {
            if (CReportFrame* f = h.frame()) f->DestroyWindow();
        }, {[](HWND box) { Press(box, IDNO); }});
        HandleWaitingMessages();
        EXPECT_TRUE(IsWindowEnabled(h.form)) << "the form is enabled once the first loop ended";
    }
}
