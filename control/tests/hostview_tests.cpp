// The host view over a Design window, in a frame of this program's own: the menu ids it
// turns into designer commands and states, the creation record it makes, the events its
// hook hears, the tool palette with the view's activation, and the report objects it
// leaves alive or lets go.
#include <gtest/gtest.h>

#include <vector>

#include "cgrereport.h"
#include "design_app.h"
#include "designframe.h"
#include "greportview.h"

namespace {

constexpr UINT ID_EDIT_CLEAR = 0xE120, ID_EDIT_COPY = 0xE122, ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125,
               ID_EDIT_UNDO = 0xE12B, ID_APP_ABOUT = 0xE140, ID_HELP_USING = 0xE143;

// Codes in the order heard. The hook is a static function with no view state to write to, so they
// are gathered here, and each new HostFrame empties the list.
std::vector<uint16_t> g_hookCodes;
// Extra bits for the view's flags. A test that sets them puts them back to 0, or the views of
// later tests would be created with them.
uint32_t g_viewFlags = 0;
// The report handed to the next view, or null to let the view have its own. The test keeps
// ownership and must keep the object alive longer than the view.
CGREReport* g_supplied = nullptr;

// The template creates the view from its runtime class and can pass it no arguments, so the
// overrides take their answers from the globals above.
class HostTestView : public CGReportView {
    DECLARE_DYNCREATE(HostTestView)
public:
    // Set in the constructor, so the hook is in place before the view has a Design window that
    // could send events.
    HostTestView() { m_eventHook = &HostTestView::hear; }
    void GetReportObject(CGREReport** report) override { *report = g_supplied; }
    void GetViewFlags(uint32_t* flags) override { *flags |= g_viewFlags; }
    static void CALLBACK hear(CGReportView*, uint16_t code) { g_hookCodes.push_back(code); }
};
IMPLEMENT_DYNCREATE(HostTestView, CGReportView)

class HostTestDoc : public CDocument {
    DECLARE_DYNCREATE(HostTestDoc)
};
IMPLEMENT_DYNCREATE(HostTestDoc, CDocument)

// What the view sent its Design window, and the answers it got to its queries: a
// procedure in front of the window's.
std::vector<WPARAM> g_commands;
// The window's own procedure, to which recordingProc passes on what it doesn't answer itself. It
// has to be put back before the window is destroyed.
WNDPROC g_designProc = nullptr;
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The commands are only noted: Link Data would open its file dialog.
    if (message == WM_DSN_COMMAND) {
        g_commands.push_back(wParam);
        return 0;
    }
    if (message == WM_DSN_QUERYCOMMAND) {
        // Copy (7) enabled and checked, Undo (42) enabled, the rest disabled.
        if (lParam) *reinterpret_cast<uint32_t*>(lParam) = wParam == DSNCMD_COPY ? 1 : 0;
        // The result says enabled, and the value written through lParam says checked. Help Using
        // is answered as enabled too, which the help menu's check relies on.
        return wParam == DSNCMD_COPY || wParam == DSNCMD_UNDO || wParam == DSNCMD_HELPUSING;
    }
    return CallWindowProcA(g_designProc, window, message, wParam, lParam);
}

// One document with its frame, view and Design window, for the length of a scope. The destructor
// body destroys the frame window while docTemplate, a member, still exists.
struct HostFrame {
    CDocTemplate docTemplate{IDR_REPORT_DESIGN, RUNTIME_CLASS(HostTestDoc), RUNTIME_CLASS(CFrameWnd),
                             RUNTIME_CLASS(HostTestView)};
    CDocument* document = nullptr;
    HostFrame() {
        DesignTestApp();
        g_hookCodes.clear();
        document = docTemplate.OpenNewDocument();
    }
    ~HostFrame() {
        if (CFrameWnd* f = frame()) f->DestroyWindow();
    }
    HostTestView* view() const {
        // Gives null when there is no document, no first view, or a first view of another class.
        return document ? dynamic_cast<HostTestView*>(document->GetFirstView()) : nullptr;
    }
    // The count is asked first because document is not reset when the template lets its document
    // go. With a count of 0 the old pointer is not followed, and the destructor finds no frame to
    // destroy.
    CFrameWnd* frame() const { return docTemplate.GetDocumentCount() && view() ? view()->GetParentFrame() : nullptr; }
    // Follows view() without a check, so a test calls it only once the view is known to exist.
    HWND design() const { return GetDlgItem(view()->m_hWnd, GRV_DESIGN_ID); }
};

}  // namespace

TEST(HostView, MenuIdsAndTheTemplatesCommandTable) {
    struct Case {
        UINT menuId, command;
    } const viewMap[] = {
        {ID_EDIT_CUT, 8}, {ID_EDIT_COPY, 7}, {ID_EDIT_CLEAR, 4}, {ID_EDIT_PASTE, 27}, {ID_EDIT_UNDO, 42},
        {0xE107, 29},     {0xE108, 21},      {0xE142, 71},       {ID_HELP_USING, 72}, {ID_APP_ABOUT, 59},
        {56, 56},         {57, 57},          {1, 1},             {115, 115},          {0xE101, 0},
        {0xE103, 0},      {16, 0},           {30, 0},            {75, 0},             {116, 0},
    };
    // Standard edit ids are translated, as 0xE122 to 7, while 1, 56, 57 and 115 stand for
    // themselves. A result of 0 means that the id is no designer command.
    for (const Case& c : viewMap) EXPECT_EQ(DesignerCommandOfMenuId(c.menuId), c.command) << c.menuId;

    DesignTestApp();
    const DesignCreateRecord& t = ViewCreateTemplate();
    EXPECT_EQ(t.flags, 17u);
    EXPECT_NE(t.eventProc, nullptr);
    EXPECT_EQ(t.linkSampleData, 1u);
    EXPECT_EQ(t.hostValue, 0u);
    EXPECT_EQ(t.engine, 0u);
    EXPECT_EQ(t.fileName[0], '\0');
    // The same struct read the other way round: menuId holds the command number and command the
    // menu id expected for it, so {4, 0xE120} means commandIds[4] is 0xE120. The two tables are
    // not exact inverses: menu id 56 gives command 56, yet commandIds[56] is 0.
    const Case table[] = {{4, 0xE120}, {5, 0xE102}, {16, 0xE141}, {22, 0xE101}, {31, 0xE103}, {32, 0xE104},
                          {62, 0xE106}, {59, 0xE140}, {72, 0xE143}, {1, 1},     {75, 75},     {115, 115},
                          {0, 0},      {30, 0},      {56, 0},      {57, 0},      {74, 0},      {116, 0}};
    for (const Case& c : table) EXPECT_EQ(t.commandIds[c.menuId], c.command) << "command " << c.menuId;
}

TEST(HostView, CreationFlagsFollowTheViewAndASuppliedReportKeepsItsEngine) {
    struct Case {
        uint32_t viewFlags, creationFlags;
    } const cases[] = {{0, 17}, {1, 17 | 8}, {2, 17 | 2}, {4, 17 | 4}, {7, 17 | 14}};
    HostTestView view;
    for (const Case& c : cases) {
        g_viewFlags = c.viewFlags;
        DesignCreateRecord record;
        // Starts as a pointer that is not null, so the null expected below must have been written
        // by MakeCreateRecord. It is never followed.
        CGREReport* report = reinterpret_cast<CGREReport*>(1);
        DesignTestApp();
        view.MakeCreateRecord(record, report);
        EXPECT_EQ(record.flags, c.creationFlags) << c.viewFlags;
        EXPECT_EQ(report, nullptr);
    }
    g_viewFlags = 0;

    CGREReport supplied;
    ASSERT_TRUE(supplied.OpenNew());
    // Set before the frame is built, because the view asks for its report while it is being
    // created. The report is declared outside the block and so outlives the view.
    g_supplied = &supplied;
    {
        HostFrame host;
        ASSERT_NE(host.view(), nullptr);
        EXPECT_EQ(host.view()->m_reportObject, &supplied) << "the designer edits the supplied report";
        // The designer must name the supplied report's engine window and not one it made for
        // itself.
        EXPECT_EQ(SendMessageA(host.design(), WM_DSN_GETENGINE, 0, 0),
                  reinterpret_cast<LRESULT>(supplied.GetEngineWindow()));
    }
    g_supplied = nullptr;
    EXPECT_TRUE(IsWindow(supplied.GetEngineWindow())) << "left alive when the view went";
    EXPECT_NE(supplied.GetHandle(), 0u);

    // A view of its own report: the designer's engine window goes with it, the report
    // object that the view was given over it is let go.
    HWND engine = nullptr;
    {
        HostFrame host;
        ASSERT_NE(host.view()->m_reportObject, nullptr);
        // The window handle is copied out because the view and its report object can't be asked
        // once the block ends.
        engine = host.view()->m_reportObject->GetEngineWindow();
        EXPECT_TRUE(IsWindow(engine));
    }
    EXPECT_FALSE(IsWindow(engine));
}

TEST(HostView, CommandsAndStatesGoToTheDesigner) {
    // Before its first update a view has no designer: every item is disabled, no command runs.
    {
        // Never given a window or an update, so it has no designer to ask.
        HostTestView bare;
        for (UINT id : {ID_EDIT_COPY, ID_APP_ABOUT, 33u}) {
            CCmdUI ui(id);
            EXPECT_TRUE(bare.OnUpdateCmdUI(&ui));
            EXPECT_FALSE(ui.m_enabled) << id;
            EXPECT_TRUE(bare.OnCmdMsg(id)) << "taken, and nothing done";
        }
    }

    HostFrame host;
    ASSERT_NE(host.frame(), nullptr);
    const HWND design = host.design();
    ASSERT_NE(design, nullptr) << "the Design window is the view's child 99";
    // Put in front only after the frame is complete, so the designer's creation ran through its
    // own procedure.
    g_designProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(design, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProc)));
    g_commands.clear();
    // Sent to the frame and not to the view, so the routing from frame to view is tested too.
    // SendMessage returns after the handling, so the list is complete when it is compared.
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, ID_EDIT_PASTE, ID_EDIT_UNDO, 56u, 57u})
        host.frame()->SendMessage(WM_COMMAND, id);
    EXPECT_EQ(g_commands, (std::vector<WPARAM>{8, 7, 4, 27, 42, 56, 57}));

    HMENU edit = GetSubMenu(GetMenu(host.frame()->m_hWnd), 1);
    // Asks for the state of each item again, so the menu now shows recordingProc's answers.
    host.frame()->UpdateMenuItems(edit);
    auto state = [&](UINT id) { return GetMenuState(edit, id, MF_BYCOMMAND); };
    // With the mask, a result of just MF_CHECKED means enabled and checked. For Undo below, 0
    // means enabled and not checked.
    EXPECT_EQ(state(ID_EDIT_COPY) & (MF_GRAYED | MF_CHECKED), UINT(MF_CHECKED));
    EXPECT_EQ(state(ID_EDIT_UNDO) & (MF_GRAYED | MF_CHECKED), 0u);
    for (UINT id : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_CLEAR}) EXPECT_NE(state(id) & MF_GRAYED, 0u) << id;
    HMENU help = GetSubMenu(GetMenu(host.frame()->m_hWnd), 6);
    host.frame()->UpdateMenuItems(help);
    EXPECT_EQ(GetMenuState(help, ID_HELP_USING, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_NE(GetMenuState(help, ID_APP_ABOUT, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Put back before host goes out of scope, so the Design window is destroyed by its own
    // procedure.
    SetWindowLongPtrA(design, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_designProc));
}

TEST(HostView, TheHookHearsBlockEventsWithoutGaps) {
    struct Case {
        UINT event;
        uint16_t code;
    } const cases[] = {
        {0x400, 1},  {0x900, 2},  {0x901, 3},  {0x902, 4},  {0x905, 7},  {0x906, 8},  {0x907, 9},
        {0x909, 11}, {0x910, 12}, {0x914, 16}, {0x915, 17}, {0x919, 21}, {0x920, 22}, {0x922, 24},
        {0x90A, 0},  {0x90F, 0},  {0x91A, 0},  {0x91F, 0},  {0x923, 0},  {0x401, 0},  {0x800, 0},
    };
    // From 0x900 on, the expected code is the last two hex digits read as a decimal number, plus
    // 2: 0x919 gives 19 + 2 = 21 and 0x920 gives 22. That leaves no gap between them, and events
    // with a letter digit, such as 0x90A, give 0.
    for (const Case& c : cases) EXPECT_EQ(DesignerHookCode(c.event), c.code) << std::hex << c.event;

    HostFrame host;
    // 0x90A has no code, and the hook must then not be called at all: four events leave three
    // entries, with no 0 among them.
    for (UINT event : {0x906u, 0x90Au, 0x922u, 0x400u}) CGReportWnd::DesignerEventProc(host.design(), event);
    EXPECT_EQ(g_hookCodes, (std::vector<uint16_t>{8, 24, 1}));
}

TEST(HostView, ThePaletteFollowsTheViewsActivation) {
    HostFrame host;
    HostTestView* view = host.view();
    ASSERT_NE(view, nullptr);
    view->m_reportWnd->SendCommand(DSNCMD_PALETTE);
    HWND palette = view->m_reportWnd->GetPaletteWindow();
    // The command toggles the palette, so the first send may have closed one that was already
    // open. A second send then opens it.
    if (!palette) {
        view->m_reportWnd->SendCommand(DSNCMD_PALETTE);
        palette = view->m_reportWnd->GetPaletteWindow();
    }
    ASSERT_NE(palette, nullptr);
    view->OnActivateView(true, view, view);
    EXPECT_TRUE(IsWindowVisible(palette));
    view->OnActivateView(false, view, view);
    EXPECT_FALSE(IsWindowVisible(palette));
    // The palette is already hidden here, so the activation that follows tests that it isn't shown
    // over a minimised frame. After the restore it takes another activation to bring it back.
    host.frame()->ShowWindow(SW_MINIMIZE);
    view->OnActivateView(true, view, view);
    EXPECT_FALSE(IsWindowVisible(palette)) << "kept hidden while minimised";
    host.frame()->ShowWindow(SW_RESTORE);
    view->OnActivateView(true, view, view);
    EXPECT_TRUE(IsWindowVisible(palette));
}
