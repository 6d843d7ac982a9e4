// The frames of this module that hold a user's work, at the session's end as at their
// close: the control's in-place design frame and a host's own document frame carrying
// the host view. A changed report asks, the question answered with a key: Yes saves
// (updates the control, or writes the host's file) and lets the session end, No lets it
// end without saving, Cancel refuses it (WM_QUERYENDSESSION answers 0). An unchanged one
// answers 1 at once, asking nothing. And a close that cannot be refused (the control
// destroyed under one of its designer's dialogs) offers only Yes and No.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "control_host.h"
#include "design_app.h"
#include "designer_close.h"
#include "designframe.h"
#include "dialog_fixture.h"
#include "greportview.h"
#include "key_input.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;
// Format > Break Groups and File > Save Copy As in the design frame's menu.
constexpr UINT kBreakGroupsMenuId = 12, kSaveCopyAsMenuId = 0xE104;

int32_t leftMarginOf(CGREReport& report) {
    GreMargins margins{};
    report.GetPageMargins(&margins);
    return margins.left;
}

// A frame under test: made over a report file, changed or not, asked, and read back.
class SessionFrame {
public:
    virtual ~SessionFrame() = default;
    virtual HWND frame() = 0;
    virtual void change() = 0;
    // Whether the report file holds the change.
    virtual bool saved() = 0;
};

// The control's in-place design frame over the control's report, kept in a report file.
class InPlaceFrame : public SessionFrame {
public:
    InPlaceFrame() : m_file("endsession") {
        m_file.write(HostReportDesign());
        m_host = std::make_unique<ControlHost>(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", m_file.path()),
                                               std::vector<uint8_t>{});
        DesignTestApp();
        EXPECT_EQ(m_host->control()->BeginDesignInPlace(), 1);
    }
    ~InPlaceFrame() override {
        RunDialogs([&] { m_host.reset(); }, {});
        HandleWaitingMessages();
    }
    CReportFrame* reportFrame() { return dynamic_cast<CReportFrame*>(m_host->control()->m_designFrame); }
    HWND frame() override { return reportFrame() ? reportFrame()->m_hWnd : nullptr; }
    void change() override {
        CGREReport& copy = dynamic_cast<CReportDoc*>(reportFrame()->GetActiveDocument())->m_report;
        GreMargins margins{};
        copy.GetPageMargins(&margins);
        m_changed = margins.left += 640;
        copy.SetPageMargins(&margins);
    }
    bool saved() override {
        CGREReport stored;
        return stored.OpenFromFile(m_file.path()) && leftMarginOf(stored) == m_changed;
    }
    ControlHost& host() { return *m_host; }

private:
    ScratchFile m_file;
    std::unique_ptr<ControlHost> m_host;
    int32_t m_changed = -1;
};

// A host's own document frame (the class library's frame) whose document holds a report
// file and asks its Design window before it goes, as a host of the host view does.
std::string g_hostFile;
class HostReportDoc : public CDocument {
    DECLARE_DYNCREATE(HostReportDoc)
public:
    ~HostReportDoc() override { m_report.Destroy(); }
    BOOL OnNewDocument() override { return m_report.OpenFromFile(g_hostFile.c_str()) && CDocument::OnNewDocument(); }
    BOOL SaveModified() override {
        CView* view = GetFirstView();
        const HWND design = view ? GetDlgItem(view->m_hWnd, GRV_DESIGN_ID) : nullptr;
        return dsnhost::ReportMayClose(design, [this] { return m_report.SaveToFile(g_hostFile.c_str()) != 0; });
    }
    CGREReport m_report;
};
IMPLEMENT_DYNCREATE(HostReportDoc, CDocument)

class HostReportView : public CGReportView {
    DECLARE_DYNCREATE(HostReportView)
public:
    void GetReportObject(CGREReport** report) override {
        auto* document = dynamic_cast<HostReportDoc*>(GetDocument());
        *report = document ? &document->m_report : nullptr;
    }
};
IMPLEMENT_DYNCREATE(HostReportView, CGReportView)

class HostViewFrame : public SessionFrame {
public:
    HostViewFrame() : m_file("hostview") {
        m_file.write(HostReportDesign());
        g_hostFile = m_file.path();
        DesignTestApp();
        m_document = m_template.OpenNewDocument();
        EXPECT_NE(m_document, nullptr);
    }
    ~HostViewFrame() override {
        RunDialogs([&] {
            if (IsWindow(frame())) DestroyWindow(frame());
        }, {});
        HandleWaitingMessages();
    }
    HostReportView* view() { return m_document ? dynamic_cast<HostReportView*>(m_document->GetFirstView()) : nullptr; }
    HWND frame() override {
        return m_template.GetDocumentCount() && view() ? view()->GetParentFrame()->m_hWnd : nullptr;
    }
    void change() override {
        view()->m_reportWnd->SendCommand(DSNCMD_SELECTALL);
        view()->m_reportWnd->SendCommand(DSNCMD_BOLD);
    }
    bool saved() override { return m_file.bytes() != HostReportDesign(); }

private:
    ScratchFile m_file;
    CDocTemplate m_template{IDR_REPORT_DESIGN, RUNTIME_CLASS(HostReportDoc), RUNTIME_CLASS(CFrameWnd),
                            RUNTIME_CLASS(HostReportView)};
    CDocument* m_document = nullptr;
};

}  // namespace

TEST(EndSession, AFrameWithUnsavedWorkAsksAsAtCloseAndOneWithoutAnswersAtOnce) {
    struct Frame {
        const char* name;
        std::function<std::unique_ptr<SessionFrame>()> make;
    };
    const Frame frames[] = {
        {"the control's in-place design frame", [] { return std::make_unique<InPlaceFrame>(); }},
        {"a host's frame over the host view", [] { return std::make_unique<HostViewFrame>(); }},
    };
    struct Row {
        const char* name;
        bool changed;
        WORD key;  // the answer typed into the question
        LRESULT answer;
        bool saved;
    };
    const Row rows[] = {
        {"unchanged", false, 0, TRUE, false},
        {"changed, Yes", true, 'Y', TRUE, true},
        {"changed, No", true, 'N', TRUE, false},
        {"changed, Cancel", true, VK_ESCAPE, FALSE, false},
    };
    for (const Frame& f : frames) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(f.name) + ", " + row.name);
            std::unique_ptr<SessionFrame> frame = f.make();
            const HWND window = frame->frame();
            ASSERT_TRUE(IsWindow(window));
            if (row.changed) frame->change();
            int questions = 0;
            LRESULT answer = -1;
            RunDialogs([&] { answer = SendMessageA(window, WM_QUERYENDSESSION, 0, 0); },
                       {[&](HWND box) {
                           ++questions;
                           FocusOn(box);
                           PressKeyIn(box, {}, row.key);
                       }});
            EXPECT_EQ(answer, row.answer);
            EXPECT_EQ(questions, row.changed ? 1 : 0);
            EXPECT_EQ(frame->saved(), row.saved);
            EXPECT_TRUE(IsWindow(window)) << "the frame goes with the session, not at its question";
        }
    }
}

// The control goes under one of its designer's dialogs: nothing can keep the designer,
// so its question offers only what can happen, Yes (update, and the change is stored)
// and No.
TEST(EndSession, ACloseThatCannotBeRefusedOffersOnlyYesAndNo) {
    for (const UINT command : {kBreakGroupsMenuId, static_cast<UINT>(ID_TEMPLATE_OPTIONS), kSaveCopyAsMenuId}) {
        SCOPED_TRACE(command);
        InPlaceFrame f;
        f.change();
        bool hasCancel = true, hasNo = false;
        int questions = 0;
        RunDialogs([&] { f.reportFrame()->SendMessage(WM_COMMAND, command); },
                   {[&](HWND dialog) {
                        DestroyWindow(f.host().window);
                        HandleWaitingMessages(dialog);
                        if (StillOpen(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                    },
                    [&](HWND box) {
                        ++questions;
                        hasCancel = GetDlgItem(box, IDCANCEL) != nullptr;
                        hasNo = GetDlgItem(box, IDNO) != nullptr;
                        FocusOn(box);
                        PressKeyIn(box, {}, 'Y');
                    }});
        HandleWaitingMessages();
        EXPECT_EQ(questions, 1);
        EXPECT_FALSE(hasCancel) << "no Cancel where nothing can be kept";
        EXPECT_TRUE(hasNo);
        EXPECT_TRUE(f.saved()) << "Yes stored the change";
        EXPECT_EQ(f.host().control(), nullptr);
    }
}
