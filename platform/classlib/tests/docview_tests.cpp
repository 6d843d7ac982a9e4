// Documents, frames and views made by a document template: the order of their making,
// a document that fails, the question to the document before its frame closes, the
// document going with its last view, the road of a command and the state of menu items
// when their popup opens.
#include <gtest/gtest.h>

#include <string>

#include "classlib.h"

namespace {

constexpr UINT kResource = 200;
constexpr UINT kViewCmd = 301, kDocCmd = 302, kFrameCmd = 303, kAppCmd = 304, kNobodyCmd = 305, kCheckedCmd = 306;

std::string g_log;
bool g_failNew = false;
bool g_keepFrame = false;  // the document's answer to the question before its frame closes

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
public:
    TestDoc() { g_log += "doc;"; }
    ~TestDoc() override { g_log += "~doc;"; }
    BOOL OnNewDocument() override {
        g_log += GetViewCount() == 1 ? "new-with-view;" : "new-without-view;";
        return g_failNew ? FALSE : CDocument::OnNewDocument();
    }
    BOOL SaveModified() override {
        g_log += "asked;";
        return g_keepFrame ? FALSE : TRUE;
    }
    void OnDocCmd() { g_log += "doc-cmd;"; }
    void OnSharedCmd() { g_log += "doc-shared;"; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
ON_COMMAND(kDocCmd, TestDoc::OnDocCmd)
ON_COMMAND(kViewCmd, TestDoc::OnSharedCmd)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
public:
    TestView() { g_log += "view;"; }
    ~TestView() override { g_log += "~view;"; }
    void OnInitialUpdate() override {
        g_log += "initial-update;";
        CView::OnInitialUpdate();
    }
    void OnViewCmd() { g_log += "view-cmd;"; }
    void OnUpdateChecked(CCmdUI* ui) {
        ui->Enable(true);
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
ON_COMMAND(kViewCmd, TestView::OnViewCmd)
ON_UPDATE_COMMAND_UI(kCheckedCmd, TestView::OnUpdateChecked)
END_MESSAGE_MAP()

// A view whose window refuses to be made.
class RefusingView : public TestView {
    DECLARE_DYNCREATE(RefusingView)
public:
    LRESULT OnCreateMessage(WPARAM, LPARAM) { return -1; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RefusingView, TestView)
BEGIN_MESSAGE_MAP(RefusingView, TestView)
ON_MESSAGE(WM_CREATE, RefusingView::OnCreateMessage)
END_MESSAGE_MAP()

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
public:
    TestFrame() { g_log += "frame;"; }
    ~TestFrame() override { g_log += "~frame;"; }
    void OnFrameCmd() { g_log += "frame-cmd;"; }
    void OnDocCmd() { g_log += "frame-doc;"; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CFrameWnd)
ON_COMMAND(kFrameCmd, TestFrame::OnFrameCmd)
ON_COMMAND(kDocCmd, TestFrame::OnDocCmd)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Document Tests") {}
    void OnAppCmd() { g_log += "app-cmd;"; }
    void OnFrameCmd() { g_log += "app-frame;"; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(kAppCmd, TestApp::OnAppCmd)
ON_COMMAND(kFrameCmd, TestApp::OnFrameCmd)
END_MESSAGE_MAP()

CFrameWnd* frameOf(CDocument* document) {
    return document && document->GetFirstView() ? document->GetFirstView()->GetParentFrame() : nullptr;
}

}  // namespace

TEST(DocumentTemplate, OpenNewMakesDocumentFrameAndViewAndItsCloseAsksTheDocument) {
    g_log.clear();
    g_failNew = false;
    CDocTemplate docTemplate(kResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    CDocument* document = docTemplate.OpenNewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(g_log, "doc;frame;view;new-with-view;initial-update;");
    EXPECT_EQ(docTemplate.GetDocumentCount(), 1);
    CFrameWnd* frame = frameOf(document);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->m_hWnd;
    EXPECT_TRUE(IsWindowVisible(window));
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Document Frame") << "the title string of the resource set";
    EXPECT_NE(GetMenu(window), nullptr);
    EXPECT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_EQ(frame->GetActiveView(), document->GetFirstView());
    EXPECT_EQ(GetDlgCtrlID(frame->GetActiveView()->m_hWnd), static_cast<int>(CL_IDW_PANE_FIRST));

    // Ctrl+A of the frame's table reaches the view.
    MSG key = {window, WM_KEYDOWN, 'A', 0, 0, {}};
    g_log.clear();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE withCtrl[256];
    std::copy(std::begin(keys), std::end(keys), withCtrl);
    withCtrl[VK_CONTROL] = 0x80;
    SetKeyboardState(withCtrl);
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    SetKeyboardState(keys);
    MSG pending;
    while (PeekMessageA(&pending, window, 0, 0, PM_REMOVE)) DispatchMessageA(&pending);
    EXPECT_EQ(g_log, "view-cmd;");

    // The close box and Alt+F4 (SC_CLOSE) and a plain WM_CLOSE: the document is asked
    // first, and a document that keeps its frame keeps it.
    g_keepFrame = true;
    for (UINT message : {WM_SYSCOMMAND, WM_CLOSE}) {
        g_log.clear();
        SendMessageA(window, message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
        EXPECT_TRUE(IsWindow(window)) << message;
        EXPECT_EQ(g_log, "asked;") << message;
    }
    g_keepFrame = false;
    g_log.clear();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(g_log, "asked;~doc;~view;~frame;") << "the document went with its last view";
    EXPECT_EQ(docTemplate.GetDocumentCount(), 0);
}

TEST(DocumentTemplate, AFailedNewDocumentTakesItsFrameDown) {
    g_log.clear();
    g_failNew = true;
    CDocTemplate docTemplate(kResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    EXPECT_EQ(docTemplate.OpenNewDocument(), nullptr);
    g_failNew = false;
    EXPECT_EQ(g_log, "doc;frame;view;new-with-view;~doc;~view;~frame;");
    EXPECT_EQ(docTemplate.GetDocumentCount(), 0);

    // A frame of a resource set that is missing still comes up; one without a view
    // class leaves its document, which goes when the document fails.
    g_log.clear();
    g_failNew = true;
    CDocTemplate bare(kResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), nullptr);
    EXPECT_EQ(bare.OpenNewDocument(), nullptr);
    g_failNew = false;
    EXPECT_EQ(g_log, "doc;frame;new-without-view;~frame;~doc;");

    // A view that cannot be made leaves no frame; frame and view are deleted once.
    g_log.clear();
    CDocTemplate refusing(kResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(RefusingView));
    EXPECT_EQ(refusing.OpenNewDocument(), nullptr);
    EXPECT_EQ(g_log, "doc;frame;view;~view;~frame;~doc;");
    EXPECT_EQ(refusing.GetDocumentCount(), 0);
}

TEST(DocumentTemplate, CommandsGoViewDocumentFrameApplicationAndPopupsTakeTheirStates) {
    g_log.clear();
    TestApp app;
    ASSERT_EQ(CWinApp::GetApp(), &app);
    CDocTemplate docTemplate(kResource, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(TestView));
    CDocument* document = docTemplate.OpenNewDocument(false);
    ASSERT_NE(document, nullptr);
    CFrameWnd* frame = frameOf(document);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->m_hWnd;

    struct Case {
        UINT id;
        const char* ran;
    };
    // Each command is taken by the first on the road that has it.
    const Case cases[] = {{kViewCmd, "view-cmd;"},
                          {kDocCmd, "doc-cmd;"},
                          {kFrameCmd, "frame-cmd;"},
                          {kAppCmd, "app-cmd;"},
                          {kNobodyCmd, ""}};
    for (const Case& c : cases) {
        g_log.clear();
        SendMessageA(window, WM_COMMAND, c.id, 0);
        EXPECT_EQ(g_log, c.ran) << c.id;
    }

    HMENU popup = GetSubMenu(GetMenu(window), 0);
    ASSERT_NE(popup, nullptr);
    EnableMenuItem(popup, kViewCmd, MF_BYCOMMAND | MF_GRAYED);
    SendMessageA(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    auto state = [&](UINT id) { return GetMenuState(popup, id, MF_BYCOMMAND); };
    for (UINT id : {kViewCmd, kDocCmd, kFrameCmd, kAppCmd})
        EXPECT_EQ(state(id) & (MF_GRAYED | MF_DISABLED), 0u) << id << " has a handler on the road";
    EXPECT_NE(state(kNobodyCmd) & MF_GRAYED, 0u) << "nobody takes it";
    EXPECT_NE(state(kCheckedCmd) & MF_CHECKED, 0u);
    EXPECT_EQ(state(kCheckedCmd) & MF_GRAYED, 0u);

    frame->DestroyWindow();
    EXPECT_EQ(docTemplate.GetDocumentCount(), 0);
}
