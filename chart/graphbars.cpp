// The chart window's bars and commands: the page tool bar, the colour tool bar and the
// status bar with their bands, the background colour commands, the commands that open
// the property sheet at a page, help, the colour bar's toggle, the status text and the
// cursor over the bars.
#include "cgraph.h"
#include "graphids.h"

namespace {

// The order carries meaning: PageOfCommand takes a command's place here, separators left out, as
// its property page number. An entry inserted or moved renumbers the pages of those behind it.
constexpr UINT kPageButtons[] = {
    ID_GRAPH_GALLERY_2D, ID_GRAPH_GALLERY_3D, ID_GRAPH_STYLE, ID_SEPARATOR,
    ID_GRAPH_DATA_SOURCE, ID_GRAPH_TITLES, ID_GRAPH_AXIS, ID_GRAPH_3D, ID_GRAPH_FONTS, ID_SEPARATOR,
    ID_GRAPH_MARKERS, ID_GRAPH_TRENDS, ID_GRAPH_OVERLAY, ID_GRAPH_ERROR_BAR, ID_SEPARATOR,
    ID_GRAPH_BACKGROUND, ID_GRAPH_SYSTEM, ID_GRAPH_SAMPLES, ID_SEPARATOR,
    ID_GRAPH_HELP, ID_GRAPH_FORMULA};
constexpr int kPageButtonCount = static_cast<int>(std::size(kPageButtons));

// The place without the separator is the colour index, so 22 stands for colour 0 and 30 for colour
// 8. UpdateColorButtons relies on this when it checks the current colour.
constexpr UINT kColorButtons[] = {22, 23, 24, 25, 26, 27, 28, 29, ID_SEPARATOR, 30, 31, 32, 33, 34, 35, 36, 37};
constexpr int kColorButtonCount = static_cast<int>(std::size(kColorButtons));
constexpr SIZE kColorButtonSize = {19, 17};
constexpr SIZE kColorImageSize = {11, 10};

// WS_VISIBLE is left out, so a new bar stays hidden until LayoutBars gives it a rectangle and
// shows it.
constexpr DWORD kBarStyle = WS_CHILD | CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;  // 0x4000A000
constexpr int kPageBand = 26, kColorBand = 21, kStatusBand = 20;
constexpr int kMinChartWidth = 28, kMinChartHeight = 26;

// The n-th button that is not a separator, for each button of a bar in turn.
template <typename Each>
void forEachButton(CToolBar& bar, Each each) {
    // i counts buttons with separators and n without: on the colour bar the button after the
    // separator has i = 9 and n = 8.
    int n = 0;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (!(bar.GetButtonStyle(i) & TBBS_SEPARATOR)) each(i, n++);
}

void setStyleBit(CToolBar& bar, int index, UINT bit, bool on) {
    const UINT style = bar.GetButtonStyle(index);
    bar.SetButtonStyle(index, on ? style | bit : style & ~bit);
}

}  // namespace

bool CGraph::CreatePageToolBar() {
    // The bar is built in a local and moved into the member only after every step has succeeded.
    // On failure the local is freed, and the member and m_layout keep their values.
    auto bar = std::make_unique<CToolBarEx>();
    if (!bar->Create(this, kBarStyle, IDR_GRAPH_PAGEBAR) || !bar->LoadBitmap(ClModuleInstance(), IDR_GRAPH_PAGEBAR) ||
        !bar->SetButtons(kPageButtons, kPageButtonCount))
        return false;
    m_pageToolBar = std::move(bar);
    // Has to follow the move, since it works on m_pageToolBar and returns at once while that is
    // null.
    UpdatePageButtons();
    m_layout = 1;
    return true;
}

bool CGraph::CreateColorToolBar() {
    auto bar = std::make_unique<CToolBarEx>();
    if (!bar->Create(this, kBarStyle, IDR_GRAPH_COLORBAR) || !bar->LoadBitmap(ClModuleInstance(), IDR_GRAPH_COLORBAR) ||
        !bar->SetButtons(kColorButtons, kColorButtonCount))
        return false;
    bar->SetSizes(kColorButtonSize, kColorImageSize);
    // The same height that LayoutBars cuts off the client area for this bar.
    bar->SetHeight(kColorBand);
    m_colorToolBar = std::move(bar);
    m_layout = 1;
    return true;
}

bool CGraph::CreateStatusBar() {
    auto bar = std::make_unique<CStatusBar>();
    const UINT indicators[] = {ID_SEPARATOR};
    if (!bar->Create(this, WS_CHILD, IDR_GRAPH_STATUSBAR) || !bar->SetIndicators(indicators, 1)) return false;
    // Pane 0 is the only pane; it stretches over the bar and takes the text that
    // OnSetMessageString sets.
    bar->SetPaneInfo(0, ID_SEPARATOR, SBPS_NOBORDERS | SBPS_STRETCH, 1);
    bar->SetPaneText(0, "");
    m_statusBar = std::move(bar);
    m_layout = 1;
    return true;
}

void CGraph::DestroyPageToolBar() {
    if (m_pageToolBar) m_pageToolBar->DestroyWindow();
    m_pageToolBar.reset();
    m_layout = 1;
}

void CGraph::DestroyColorToolBar() {
    if (m_colorToolBar) m_colorToolBar->DestroyWindow();
    m_colorToolBar.reset();
    m_layout = 1;
}

void CGraph::DestroyStatusBar() {
    if (m_statusBar) m_statusBar->DestroyWindow();
    m_statusBar.reset();
    m_layout = 1;
}

void CGraph::UpdatePageButtons() {
    if (!m_pageToolBar) return;
    forEachButton(*m_pageToolBar, [&](int index, int) {
        UINT id = 0, style = 0;
        int image = 0;
        m_pageToolBar->GetButtonInfo(index, id, style, image);
        // Uses the same test as OnCommand, so a greyed button and a refused command agree.
        setStyleBit(*m_pageToolBar, index, TBBS_DISABLED, !IsCommandEnabled(id));
    });
}

void CGraph::UpdateColorButtons() {
    if (!m_colorToolBar) return;
    // With no background set, -1 equals no button number and every colour button ends up
    // unchecked.
    const int background = Background.GetSize() ? Background.GetAt(0) : -1;
    forEachButton(*m_colorToolBar,
                  [&](int index, int n) { setStyleBit(*m_colorToolBar, index, TBBS_CHECKED, n == background); });
}

void CGraph::SetBackgroundColor(int colour) {
    if (Background.GetSize() == 0) Background.SetSize(1);
    Background.ElementAt(0) = colour;
    UpdateColorButtons();
    // The mode is passed back unchanged; the call is made for its effect, not to choose another
    // mode.
    SetDrawMode(DrawMode.value);
}

void CGraph::LayoutBars() {
    if (!m_hWnd) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // The chart starts as the whole client area and each existing bar cuts its band off it. In a
    // client 200 high with all three bars, the page bar takes 0 to 26, the colour bar 26 to 47,
    // the status bar 180 to 200, and the chart keeps 47 to 180.
    RECT page = {}, colour = {}, status = {}, chart = client;
    if (m_pageToolBar) {
        page = {chart.left, chart.top, chart.right, chart.top + kPageBand};
        chart.top = page.bottom;
    }
    if (m_colorToolBar) {
        colour = {chart.left, chart.top, chart.right, chart.top + kColorBand};
        chart.top = colour.bottom;
    }
    if (m_statusBar) {
        status = {chart.left, chart.bottom - kStatusBand, chart.right, chart.bottom};
        chart.bottom = status.top;
    }
    // The bars give way together when the chart would get too small. With all three, a client 93
    // high leaves 93 - 67 = 26 and keeps them; at 92 their rectangles are emptied, which hides
    // them, and the chart takes the whole client area.
    if (chart.right - chart.left < kMinChartWidth || chart.bottom - chart.top < kMinChartHeight) {
        page = colour = status = RECT{};
        chart = client;
    }
    // Room for three bars and the inner window. DeferWindowPos may return a different handle, so
    // each call replaces batch; after a failure it is null, and the remaining placements and the
    // final call are skipped.
    HDWP batch = BeginDeferWindowPos(4);
    auto place = [&](HWND window, const RECT& r, UINT show) {
        if (!window || !batch) return;
        if (IsRectEmpty(&r))
            batch = DeferWindowPos(batch, window, nullptr, 0, 0, 0, 0,
                                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            batch = DeferWindowPos(batch, window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                   show | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    if (m_pageToolBar) place(m_pageToolBar->m_hWnd, page, SWP_SHOWWINDOW);
    if (m_colorToolBar) place(m_colorToolBar->m_hWnd, colour, SWP_SHOWWINDOW);
    if (m_statusBar) place(m_statusBar->m_hWnd, status, SWP_SHOWWINDOW);
    place(m_inner, chart, 0);
    if (batch) EndDeferWindowPos(batch);
}

void CGraph::ToggleColorToolBar() {
    // Taken before anything is created or destroyed, because the pointer it tests changes below.
    const bool show = !m_colorToolBar;
    if (show) {
        if (CreateColorToolBar()) UpdateColorButtons();
    } else {
        DestroyColorToolBar();
    }
    // The page tool bar made here has no button for the toggle; a derived one may.
    if (m_pageToolBar) {
        const int index = m_pageToolBar->CommandToIndex(ID_GRAPH_COLOR_BAR);
        // Creation can fail, so the button is checked only if the bar was wanted and now exists.
        if (index >= 0) setStyleBit(*m_pageToolBar, index, TBBS_CHECKED, show && m_colorToolBar);
    }
    m_layout = 1;
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int CGraph::PageOfCommand(UINT id) {
    // Separators do not advance the number: ID_GRAPH_DATA_SOURCE is at array index 4 but is page
    // 3. A command that is not in the table gives -1.
    int n = 0;
    for (UINT command : kPageButtons) {
        if (command == ID_SEPARATOR) continue;
        if (command == id) return n;
        ++n;
    }
    return -1;
}

// The page commands' update: live mode with an odd page state disables (outside live
// mode every page is offered).
void CGraph::OnUpdatePageCommand(CCmdUI* ui) {
    const int page = PageOfCommand(ui->m_nID);
    // Only bit 0 of the page state counts, so a state of 2 leaves the command enabled even in live
    // mode. A command without a page is enabled too.
    ui->Enable(page < 0 || !(m_live && (GetPageState(page) & 1)));
}

void CGraph::OnUpdateAlwaysEnabled(CCmdUI* ui) { ui->Enable(true); }

bool CGraph::IsCommandEnabled(UINT id) {
    CCmdUI ui(id);
    // A command whose update OnUpdateCmdUI does not handle counts as enabled.
    return !OnUpdateCmdUI(&ui) || ui.m_enabled;
}

bool CGraph::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A disabled command is not run, from its button or from anywhere else.
    if (!IsCommandEnabled(id)) return true;
    // A derived chart's own commands come first.
    if (CWnd::OnCommand(wParam, lParam)) return true;
    if (id >= ID_GRAPH_COLOR_FIRST && id <= ID_GRAPH_COLOR_LAST) {
        SetBackgroundColor(static_cast<int>(id - ID_GRAPH_COLOR_FIRST));
    } else if (id == ID_GRAPH_HELP) {
        // Help has to be tested before the page lookup: it is also in kPageButtons and would
        // otherwise open the property sheet at page 15.
        m_helpShown = 1;
        ShowHelp(nullptr);
    } else if (id == ID_GRAPH_COLOR_BAR) {
        ToggleColorToolBar();
    } else if (const int page = PageOfCommand(id); page >= 0) {
        ShowPropertySheet(page);
    } else {
        return false;
    }
    return true;
}

LRESULT CGraph::OnSetCursor(WPARAM wParam, LPARAM lParam) {
    const HWND under = reinterpret_cast<HWND>(wParam);
    // For WM_SETCURSOR, wParam is the window under the cursor. Over one of the bars the default
    // handling is skipped; elsewhere it runs.
    for (CWnd* bar : {static_cast<CWnd*>(m_pageToolBar.get()), static_cast<CWnd*>(m_colorToolBar.get()),
                      static_cast<CWnd*>(m_statusBar.get())})
        if (bar && bar->m_hWnd && bar->m_hWnd == under) return 0;
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

LRESULT CGraph::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (!m_statusBar) return 0;
    CString text;
    // A text in lParam wins over a string resource id in wParam; when both are zero the pane is
    // blanked.
    if (lParam)
        text = reinterpret_cast<const char*>(lParam);
    else if (wParam)
        text.LoadString(static_cast<UINT>(wParam));
    m_statusBar->SetPaneText(0, text);
    return 0;
}
