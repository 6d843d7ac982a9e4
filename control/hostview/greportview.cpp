/*
 * Hosts a Design window as a child that fills a document view. The first update builds a creation
 * record from the view's flags and report, creates the child and sets up its help and palette;
 * later updates only repaint it. Menu commands and their enabled state pass through one mapping
 * from menu ids to designer commands, and what the mapping does not know goes on to the document.
 * The child pointer and the report object are shared by the handlers, which test them because
 * either can be missing.
 */
#include "greportview.h"

#include <new>

#include "cgrereport.h"

IMPLEMENT_DYNCREATE(CGReportView, CView)

BEGIN_MESSAGE_MAP(CGReportView, CView)
ON_MESSAGE(WM_SIZE, CGReportView::OnSize)
ON_MESSAGE(WM_DESTROY, CGReportView::OnDestroy)
END_MESSAGE_MAP()

namespace {

constexpr UINT ID_EDIT_CLEAR = 0xE120, ID_EDIT_COPY = 0xE122, ID_EDIT_CUT = 0xE123, ID_EDIT_PASTE = 0xE125,
               ID_EDIT_UNDO = 0xE12B, ID_FILE_PRINT = 0xE107, ID_FILE_PRINT_DIRECT = 0xE108,
               ID_HELP_INDEX = 0xE142, ID_HELP_USING = 0xE143, ID_APP_ABOUT = 0xE140;

// Both ends are included, so {6, 6} stands for the single number 6.
struct Range {
    UINT first, last;
};
// Designer commands that a host menu carries under their own numbers.
constexpr Range kOwnNumbers[] = {{1, 3},   {6, 6},   {9, 15},  {17, 21}, {23, 26}, {28, 28}, {33, 41},
                                 {56, 58}, {63, 63}, {73, 73}, {76, 85}, {96, 115}};

}  // namespace

// Standard ids are translated first, then numbers in the own ranges pass unchanged: ID_EDIT_COPY
// gives DSNCMD_COPY, 10 gives 10, and 16, which lies between two ranges, gives 0. Callers take 0
// as "not a designer command".
UINT DesignerCommandOfMenuId(UINT menuId) {
    struct Standard {
        UINT menuId, command;
    };
    static constexpr Standard standard[] = {
        {ID_EDIT_COPY, DSNCMD_COPY},         {ID_EDIT_CUT, DSNCMD_CUT},         {ID_EDIT_CLEAR, DSNCMD_CLEAR},
        {ID_EDIT_PASTE, DSNCMD_PASTE},       {ID_EDIT_UNDO, DSNCMD_UNDO},       {ID_FILE_PRINT, DSNCMD_PRINT},
        {ID_FILE_PRINT_DIRECT, DSNCMD_PREVIEW}, {ID_HELP_INDEX, DSNCMD_HELPINDEX}, {ID_HELP_USING, DSNCMD_HELPUSING},
        {ID_APP_ABOUT, DSNCMD_ABOUT}};
    for (const Standard& s : standard)
        if (s.menuId == menuId) return s.command;
    for (const Range& r : kOwnNumbers)
        if (menuId >= r.first && menuId <= r.last) return menuId;
    return 0;
}

uint16_t DesignerHookCode(UINT event) {
    if (event == DSNEV_RUNOPENED) return 1;
    if (event == DSNEV_PRINTBEGIN) return 2;
    if (event == DSNEV_PRINTEND) return 3;
    // The block events' first phase: the codes skip the numbers whose low digit is A to F.
    if (event >= DSNEV_PAGEHEADER0 && event <= 0x909) return static_cast<uint16_t>(event - DSNEV_PAGEHEADER0 + 4);
    // The codes run on without a gap although the events jump: 0x910 gives 12, 0x919 gives 21,
    // 0x920 gives 22 and 0x922 gives 24. An event outside the tested ranges gives 0.
    if (event >= 0x910 && event <= 0x919) return static_cast<uint16_t>(event - 0x910 + 12);
    if (event >= 0x920 && event <= 0x922) return static_cast<uint16_t>(event - 0x920 + 22);
    return 0;
}

void CGReportView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // An update can come more than once, and the existing child must be reused, since creating
    // another would overwrite the only pointer to it held here.
    if (!m_reportWnd) {
        CreateReportWindow();
        return;
    }
    m_reportWnd->Invalidate(true);
    m_reportWnd->ShowWindow(SW_SHOW);
    m_reportWnd->UpdateWindow();
}

void CGReportView::MakeCreateRecord(DesignCreateRecord& record, CGREReport*& report) {
    // The template is copied whole, so the view's flags are added to those it already carries and
    // must come after this line.
    record = ViewCreateTemplate();
    uint32_t flags = 0;
    GetViewFlags(&flags);
    if (flags & GRV_NO_PRINTER) record.flags |= DSN_CREATE_NO_PRINTER;
    if (flags & GRV_NO_CLOSE) record.flags |= DSN_CREATE_NO_CLOSE;
    if (flags & GRV_BAR_NO_BUTTONS) record.flags |= DSN_CREATE_NO_BUTTONS;
    record.hostValue = reinterpret_cast<uintptr_t>(m_hWnd);
    report = nullptr;
    GetReportObject(&report);
    if (report) {
        if (HWND engine = report->GetEngineWindow()) {
            // The engine window belongs to the report object, so the keep flag goes with it: the
            // Design window must not destroy it on closing. Without a report or an engine window,
            // the template's engine value stays.
            record.engine = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(engine));
            record.flags |= DSN_CREATE_KEEP_ENGINE;
        }
    }
}

// FALSE means only that the object could not be allocated. A failed window still answers TRUE, so
// callers must test the child's m_hWnd before relying on it.
BOOL CGReportView::CreateReportWindow() {
    DesignCreateRecord record;
    CGREReport* report = nullptr;
    MakeCreateRecord(record, report);
    m_reportWnd = new (std::nothrow) CGReportWnd(&record, report);
    if (!m_reportWnd) return FALSE;
    RECT client;
    GetClientRect(&client);
    m_reportWnd->Create(this, GRV_DESIGN_ID, client, WS_CHILD | WS_VISIBLE);
    // A Design window that could not be made leaves an object without a window, which
    // answers null and takes no commands.
    m_reportObject = m_reportWnd->GetReport();
    // This has to follow the assignment of m_reportObject, because SetHelpFile does nothing while
    // that is null.
    SetHelpFile(HostedHelpFile());
    m_reportWnd->SendMessage(WM_DSN_SETHELPPROC, 0, reinterpret_cast<LPARAM>(&ViewHelpProc));
    m_reportWnd->SendCommand(DSNCMD_CLOSEPREVIEW);
    m_reportWnd->SendMessage(WM_DSN_PLACEPALETTE, 0, 0);
    return TRUE;
}

void CGReportView::SetHelpFile(const char* name) {
    if (!m_reportObject) return;
    m_reportObject->SetHelpFile(ClModuleInstance(), name);
    // The help window: the application's main window (the view's top-level window).
    HWND main = ::GetAncestor(m_hWnd, GA_ROOT);
    SetHostedHelpFile(name, main ? main : m_hWnd);
}

bool CGReportView::OnCmdMsg(UINT id, UINT code) {
    // The view's own handlers come first, then the designer, then the document.
    if (CWnd::OnCmdMsg(id, code)) return true;
    if (code == 0) {
        if (const UINT command = DesignerCommandOfMenuId(id)) {
            // A designer command is consumed even when there is no window to take it, so the
            // document never sees it.
            if (m_reportWnd && m_reportWnd->m_hWnd) m_reportWnd->SendCommand(command);
            return true;
        }
    }
    return m_pDocument && m_pDocument->OnCmdMsg(id, code);
}

bool CGReportView::OnUpdateCmdUI(CCmdUI* ui) {
    if (CWnd::OnUpdateCmdUI(ui)) return true;
    if (const UINT command = DesignerCommandOfMenuId(ui->m_nID)) {
        // Without a Design window the item is greyed and still counts as handled, matching how
        // OnCmdMsg consumes the same ids.
        if (!m_reportWnd || !m_reportWnd->m_hWnd) {
            ui->Enable(false);
            return true;
        }
        uint32_t checked = 0;
        ui->Enable(m_reportWnd->QueryCommand(command, &checked) != 0);
        ui->SetCheck(checked ? 1 : 0);
        return true;
    }
    return m_pDocument && m_pDocument->OnUpdateCmdUI(ui);
}

LRESULT CGReportView::OnSize(WPARAM, LPARAM lParam) {
    // The default handling runs first and its result is returned; the child then takes the new
    // client width and height from the low and high words of lParam.
    const LRESULT result = Default();
    if (m_reportWnd && m_reportWnd->m_hWnd)
        m_reportWnd->SetWindowPos(nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam), SWP_NOMOVE | SWP_NOZORDER);
    return result;
}

LRESULT CGReportView::OnDestroy(WPARAM, LPARAM) {
    // The Design window goes after this with its object, which deletes itself: the view
    // forgets both now. An object whose window was never made is the view's to delete.
    if (m_reportWnd && !m_reportWnd->m_hWnd) delete m_reportWnd;
    // The size, command and activation handlers test this pointer, so a message that arrives later
    // in the teardown finds nothing to act on.
    m_reportWnd = nullptr;
    m_reportObject = nullptr;
    return Default();
}

void CGReportView::OnActivateView(bool activate, CView* activated, CView* deactivated) {
    if (!m_reportWnd || !m_reportWnd->m_hWnd) return;
    HWND palette = m_reportWnd->GetPaletteWindow();
    if (!palette) return;
    // Deactivation hides the palette without looking at the window state; only activation needs
    // the check for minimised windows.
    if (!activate) {
        ::ShowWindow(palette, SW_HIDE);
        return;
    }
    // A minimised view (or one whose frame is minimised) keeps its palette hidden.
    bool minimised = false;
    // The walk starts at the view itself and goes up to the top, and one minimised window on the
    // way is enough.
    for (HWND window = m_hWnd; window; window = ::GetParent(window)) minimised = minimised || ::IsIconic(window);
    ::ShowWindow(palette, minimised ? SW_HIDE : SW_SHOW);
}
