// The chart object: construction with every property's default, the acting property
// setters, the data text, the engine session and the chart window's own messages.
#include "cgraph.h"

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "chartengine.h"
#include "chartmessages.h"
#include "graphnumbers.h"

// Keeps the chart's properties, opens and closes a session with the charting engine, and ties one
// engine page to the life of one window. Construction opens the session and then fills in the
// defaults; creating the window adds an inner child window, and the drawing is left to the first
// paint. Most setters only store values for a later draw, while the acting ones also draw, print,
// copy or call the engine. Engine calls on the page depend on three shared members: m_sessionOpen,
// m_page (-1 when there is none) and the page selection made just before the call.
IMPLEMENT_DYNAMIC(CGraph, CWnd)

const char* const kGraphComponentTitle = "Velmora Chart";

namespace {

// The first class is for the chart window and is registered through Create; the second is for the
// inner window and is registered in OnCreate.
const char* const kGraphClass = "Velmora:Graph";
const char* const kPageClass = "Velmora:GraphPage";

// The array takes exactly the length of the list, so older, longer contents do not survive. The
// size is set first so that each ElementAt index exists.
void fillInts(CGraphIntArray& a, std::initializer_list<int32_t> values) {
    a.SetSize(static_cast<uint32_t>(values.size()));
    uint32_t i = 0;
    for (int32_t v : values) a.ElementAt(i++) = v;
}

void fillDoubles(CGraphDoubleArray& a, std::initializer_list<double> values) {
    a.SetSize(static_cast<uint32_t>(values.size()));
    uint32_t i = 0;
    for (double v : values) a.ElementAt(i++) = v;
}

}  // namespace

BEGIN_MESSAGE_MAP(CGraph, CWnd)
ON_MESSAGE(WM_CREATE, CGraph::OnCreate)
ON_MESSAGE(WM_SIZE, CGraph::OnSize)
ON_MESSAGE(WM_PAINT, CGraph::OnPaint)
ON_MESSAGE(WM_ERASEBKGND, CGraph::OnEraseBackground)
ON_MESSAGE(WM_DESTROY, CGraph::OnDestroy)
ON_MESSAGE(WM_SETCURSOR, CGraph::OnSetCursor)
ON_MESSAGE(WM_SETMESSAGESTRING, CGraph::OnSetMessageString)
ON_UPDATE_COMMAND_UI_RANGE(60, 61, CGraph::OnUpdatePageCommand)
ON_UPDATE_COMMAND_UI_RANGE(75, 89, CGraph::OnUpdatePageCommand)
ON_UPDATE_COMMAND_UI_RANGE(1001, 1006, CGraph::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI_RANGE(1008, 1014, CGraph::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI(1017, CGraph::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI_RANGE(1019, 1022, CGraph::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

CGraph::CGraph() {
    // The cast gives the braced list a single element type, which the loop's deduction needs
    // because RandomData is of a derived type.
    for (CGraphActing* p : {&DrawMode, &DataResetValue, &Hot, &PageSelection, &SDKMouse, &MousePointer,
                            static_cast<CGraphActing*>(&RandomData), &PropertyPages})
        p->owner = this;
    for (auto& state : PageStates) state.owner = this;
    DataText.owner = this;
    // A failed session does not stop construction: the object stays usable as a holder of
    // properties, and the methods here that call the engine test m_sessionOpen first.
    m_sessionOpen = OpenGraphicsServer() ? 1 : 0;
    m_drawingAllowed = 1;
    m_live = 1;
    m_notifyMessage = kGraphNotifyMessage;
    m_paintMessage = kGraphPaintMessage;
    m_page = -1;
    m_designHelp = "GRAPHPPD.HLP";
    m_runHelp = "GRAPHPPR.HLP";
    SetDefaults();
}

// The order matters. The page is destroyed while the session is open, and m_page is set to -1 so
// that OnDestroy, reached through DestroyWindow, does not destroy it a second time. The session
// closes last.
CGraph::~CGraph() {
    if (m_page >= 0 && m_sessionOpen) ChartEngine().GswDestroyPage(m_page);
    m_page = -1;
    DestroyWindow();
    if (m_sessionOpen && ChartEngine().GswCloseSession) ChartEngine().GswCloseSession();
}

// Writes the values directly and not through the acting setters, so nothing is drawn and the
// engine is not called. The session, the page, the window handles and the notice windows are left
// as they are, which lets it run on a live chart.
void CGraph::SetDefaults() {
    DrawMode.value = GRAPH_DRAW;
    DataResetValue.value = 0;
    DataText.text = "";
    Hot.value = PageSelection.value = SDKMouse.value = MousePointer.value = 0;
    // Set by hand here because SetRandomData would also raise the changed mark, and a fresh chart
    // must count as not set by the user.
    RandomData.value = 1;
    RandomData.changed = 0;
    for (auto& state : PageStates) state.value = 0;
    PageStates[14].value = 1;
    PropertyPages.value = 0;

    Backdrop = "";
    BackdropStyle = 0;
    fillInts(Background, {7, -1, -1, -1, -1, -1, -1});
    fillInts(BackgroundStyle, {0, 0, 0, 0, 0, 0, 0});
    BottomTitle = "";
    CageEdgeColor = -1, CageFlip = 0, CageStyle = 0, CageWallColor = -1;
    ColorData.RemoveAll();
    CurveOrder = 2, CurveSteps = 50, CurveType = 0;
    DataLabels = 0;
    DataLabelText.RemoveAll();
    DrawStyle = 1;
    EBarGraphDataMinus.RemoveAll();
    EBarGraphDataPlus.RemoveAll();
    fillInts(EBarSource, {0, 0});
    fillInts(EBarStyle, {0, 0});
    fillDoubles(EBarValue, {0.0, 0.0});
    EBarXPosDataMinus.RemoveAll();
    EBarXPosDataPlus.RemoveAll();
    Elevation = 0;
    ExtraData.RemoveAll();
    fillInts(FontFamily, {0, 1, 2, 3});
    FontName.SetSize(4);
    FontName.Fill("Arial");
    fillInts(FontSize, {200, 150, 100, 100});
    fillInts(FontStyle, {0, 0, 0, 0});
    Foreground.SetSize(14);
    Foreground.Fill(16);
    GraphCaption = "";
    GraphData.RemoveAll();
    GraphStyle = 0;
    GraphTitle = "";
    GraphType = 4;
    GridLineStyle = 0, GridStyle = 0;
    HelpFile = "GRAPHPPR.HLP";
    ImageFile = "";
    LabelText.RemoveAll();
    LabelEvery = 1, Labels = 1, LabelStyle = 0;
    LeftTitle = "";
    LeftTitleStyle = 0, LegendPos = 0, LegendSize = 100;
    LegendText.RemoveAll();
    LegendStyle = 0, LineStats = 0;
    NumPoints = 5, NumSets = 1;
    OverlayGraph = 0, OverlayGraphStyle = 0, OverlayGraphType = 0, OverlayNumSets = 1;
    OverlayData.RemoveAll();
    OverlayColor.RemoveAll();
    OverlayPattern.RemoveAll();
    OverlaySymbol.RemoveAll();
    OverlayPatternedLines = 0, OverlayThickLines = 1, Palette = 0;
    PatternData.RemoveAll();
    PatternedLines = 0, Perspective = 50;
    m_printTarget.SetSize(9);
    m_printTarget.Fill(0);
    PrintStyle = 0;
    PropertyCaption = kGraphComponentTitle;
    RightTitle = "";
    RightTitleStyle = 0, Rotation = 30;
    for (double& r : m_results) r = 0;
    SDKPaint = 0, SeeThru = 0, StatusBar = 0;
    SurfaceColorMax = 15, SurfaceColorMin = 0, SurfaceWallColor = 8;
    SymbolData.RemoveAll();
    SymbolSize = 100, ThickLines = 1;
    TickEvery = 1, Ticks = 1, Toolbar = 1;
    True3D = 1, True3DDepth = 100, True3DXGap = 20, True3DZGap = 20;
    XAxisMax = 0, XAxisMin = 0;
    XAxisMinorTicks = 0, XAxisPos = 0, XAxisStyle = 0, XAxisTicks = 1;
    XPosData.RemoveAll();
    fillDoubles(YAxisMax, {0.0, 0.0});
    fillDoubles(YAxisMin, {0.0, 0.0});
    fillInts(YAxisMinorTicks, {0, 0});
    fillInts(YAxisPos, {0, 0});
    fillInts(YAxisStyle, {0, 0});
    fillInts(YAxisTicks, {1, 1});
    YLabelText.RemoveAll();
    ZLabelText.RemoveAll();
    ZPosData.RemoveAll();
    ZAxisMax = 0, ZAxisMin = 0;
    ZAxisStyle = 0, ZAxisTicks = 1;
    DataSourceName = "";
    DataFields.RemoveAll();
    LabelField = "";
    LegendField = "";
    m_work1 = m_work2 = m_work3 = m_work4 = m_work5 = m_work6 = m_work7 = m_work8 = m_work9 = 0;
}

// ---------------------------------------------------------------------------------------
// Acting properties.

int16_t CGraph::SetDrawMode(int16_t value) {
    // Codes 0 to 3 are states and are stored; codes 4 to 11 are one-time actions that leave the
    // stored mode alone. With mode 2 stored, a call with GRAPH_PRINT prints and still returns 2.
    // An unknown code does nothing and returns the stored mode.
    switch (value) {
    case GRAPH_DRAW_NONE:
    case GRAPH_DRAW_CAPTION:
    case GRAPH_DRAW:
    case GRAPH_DRAW_BITMAP:
        // Stored before the draw, so DrawGraph runs with the new mode already in place.
        // GRAPH_DRAW_NONE is stored without drawing.
        DrawMode.value = value;
        if (value != GRAPH_DRAW_NONE) DrawGraph();
        break;
    case GRAPH_COPY: CopyToClipboard(); break;
    case GRAPH_WRITE_FILE: WriteImageFile(); break;
    case GRAPH_VIEW_3D: ApplyView3D(); break;
    case GRAPH_REFRESH: RefreshData(); break;
    case GRAPH_PRINT: Print(); break;
    case GRAPH_LOAD: LoadSaveGsp(false, false); break;
    case GRAPH_SAVE: LoadSaveGsp(true, false); break;
    case GRAPH_SAVE_WITH_DATA: LoadSaveGsp(true, true); break;
    default: break;
    }
    return DrawMode.value;
}

// Empties the array or table the code names, without redrawing. Codes 1 and 9, which drop the
// chart's values, also turn random data on; NumSets and NumPoints keep their values. Unknown codes
// are ignored.
void CGraph::DataReset(int16_t code) {
    switch (code) {
    case 1:
        GraphData.RemoveAll();
        SetRandomData(1);
        break;
    case 2: ColorData.RemoveAll(); break;
    case 3: ExtraData.RemoveAll(); break;
    case 4: LabelText.RemoveAll(); break;
    case 5: LegendText.RemoveAll(); break;
    case 6: PatternData.RemoveAll(); break;
    case 7: SymbolData.RemoveAll(); break;
    case 8: XPosData.RemoveAll(); break;
    case 9:
        // Covers what codes 1 to 8 and 11 to 20 empty one by one. The fonts are not data and are
        // reset by code 10 alone.
        GraphData.RemoveAll(), XPosData.RemoveAll(), PatternData.RemoveAll(), SymbolData.RemoveAll();
        ExtraData.RemoveAll(), ColorData.RemoveAll(), LabelText.RemoveAll(), LegendText.RemoveAll();
        YLabelText.RemoveAll(), ZLabelText.RemoveAll(), ZPosData.RemoveAll();
        EBarGraphDataMinus.RemoveAll(), EBarXPosDataMinus.RemoveAll(), EBarGraphDataPlus.RemoveAll();
        EBarXPosDataPlus.RemoveAll(), DataLabelText.RemoveAll(), OverlayData.RemoveAll(), DataFields.RemoveAll();
        SetRandomData(1);
        break;
    case 10:
        FontName.SetSize(4);
        FontName.Fill("Arial");
        // Each font target keeps a typeface slot of its own, as a new chart has them;
        // sharing slot 0 would make one typeface choice change all four targets.
        fillInts(FontFamily, {0, 1, 2, 3});
        fillInts(FontSize, {200, 150, 100, 100});
        fillInts(FontStyle, {0, 0, 0, 0});
        break;
    case 11: YLabelText.RemoveAll(); break;
    case 12: ZLabelText.RemoveAll(); break;
    case 13: ZPosData.RemoveAll(); break;
    case 14: EBarGraphDataMinus.RemoveAll(); break;
    case 15: EBarGraphDataPlus.RemoveAll(); break;
    case 16: EBarXPosDataMinus.RemoveAll(); break;
    case 17: EBarXPosDataPlus.RemoveAll(); break;
    case 18: DataLabelText.RemoveAll(); break;
    case 19: OverlayData.RemoveAll(); break;
    case 20: DataFields.RemoveAll(); break;
    default: break;
    }
}

// The engine works on the page selected last, and several charts may share it, so a method selects
// its own page before its page calls. The caller must have checked that the session is open and
// m_page is not negative.
void CGraph::SelectPage() const { ChartEngine().GswSelectPage(m_page, PageSelection.value); }

int16_t CGraph::SetHot(int16_t value) {
    // Without live mode, a page and a session, the value is only stored.
    if (m_live && m_page >= 0 && m_sessionOpen) {
        const GswTable& e = ChartEngine();
        SelectPage();
        // Hot spots are given to the engine for at most 300 points in all: 3 sets of 100 points
        // get mode 8, 3 sets of 101 (303) get 0. Hot still keeps the value asked for, so the
        // property does not show that the limit applied.
        const int mode = value != 0 && NumPoints * NumSets <= 300 ? 8 : 0;
        e.GswSetHotSpots(mode);
        // The sum is 0, 7, 8 or 15, as hot spots and SDKMouse are each off or on; the two parts
        // share no bits.
        const int flags = mode + (SDKMouse.value ? 7 : 0);
        // While disabled, the inner window lets mouse input through to the chart window; it has to
        // be enabled for mouse input to reach it.
        if (m_inner) EnableWindow(m_inner, flags != 0);
        // With no notify window set, the notices go to the chart window itself.
        e.GswSetNotifyWindow(m_notifyWindow ? m_notifyWindow : m_hWnd, m_notifyMessage, flags);
        e.GswSetMousePointer(MousePointer.value);
    }
    Hot.value = value;
    return value;
}

// The value is stored even when there is no page to apply it to; SetHot hands it to the engine
// again.
int16_t CGraph::SetMousePointer(int16_t value) {
    if (m_live && m_page >= 0 && m_sessionOpen) {
        SelectPage();
        ChartEngine().GswSetMousePointer(value);
    }
    MousePointer.value = value;
    return value;
}

int16_t CGraph::SetPropertyPages(int16_t value) {
    // Value 2 is a request to open the sheet at its first page, not a state: the stored value
    // stays and is returned.
    if (value == 2) ShowPropertySheet(0);
    else PropertyPages.value = value;
    return PropertyPages.value;
}

int16_t CGraph::SetRandomData(int16_t value) {
    RandomData.value = value;
    // Raised at every call, even when the value does not change, so DataReset and SetDataText mark
    // the property as set too.
    RandomData.changed = 1;
    return value;
}

// Splits the text into rows and cells, checks the shape, converts into a table of its own and only
// then replaces the chart's data. Each row becomes a set and each cell a point: "1\t2\r\n3\t4"
// gives 2 sets of 2 points. A null or refused text changes nothing, and the text already held is
// returned. Nothing is drawn here.
const CString& CGraph::SetDataText(const char* text) {
    if (!text) return DataText.text;
    // Read once, so that all cells of a text are judged by the same punctuation.
    const GraphPunctuation punctuation = GraphPunctuation::System();
    // Rows end at a carriage return (a line feed after it belongs to it; a line feed
    // alone ends a row too); a final row end ends the text.
    std::vector<std::vector<std::string>> rows;
    // A row starts with one empty cell, so characters have a cell to go to and n tabs make n + 1
    // cells.
    std::vector<std::string> row(1);
    const char* p = text;
    for (; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') ++p;
            rows.push_back(std::move(row));
            row.assign(1, std::string());
        } else if (*p == '\t') {
            row.emplace_back();
        } else {
            row.back() += *p;
        }
    }
    // After a final row end the open row is one empty cell and is dropped. An empty line in the
    // middle was already stored as a one-cell row, and the equal-length test below refuses the
    // text for it.
    if (!(row.size() == 1 && row.front().empty())) rows.push_back(std::move(row));
    // The test for no rows comes first because front() needs one. A single column is refused: a
    // set needs at least two points.
    if (rows.empty() || rows.front().size() < 2) return DataText.text;
    for (const auto& r : rows)
        if (r.size() != rows.front().size()) return DataText.text;
    // Filled whole before anything changes: a failure leaves the chart's data as it was.
    const bool done = CallCatching(false, [&] {
        CGraphDoubleTable values;
        values.Resize(static_cast<uint32_t>(rows.size()), static_cast<uint32_t>(rows.front().size()));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t v = 0; v < rows[r].size(); ++v) {
                // Numbers in the fixed form, or by the system's punctuation; a text that two
                // readings could mean ("1,5" under English settings) refuses the whole text.
                // A cell that is no number ("abc", "n/a", "-", "12 units") or empty is a
                // missing point, never a 0 or the number it begins with.
                const TypedNumber read = ReadStoredNumber(rows[r][v], punctuation);
                // Returning false here leaves only the local table behind, half filled; the chart
                // has not been touched yet.
                if (read.kind == TypedNumber::TwoWays || read.kind == TypedNumber::TooLarge) return false;
                values.GetRow(static_cast<uint32_t>(r)).ElementAt(static_cast<uint32_t>(v)) =
                    read.kind == TypedNumber::Number ? read.value : std::numeric_limits<double>::quiet_NaN();
            }
        // The copy of the text is made before GraphData changes, so a failure to allocate it
        // cannot leave new data beside the old text.
        CString kept(text);
        GraphData.CopyOf(values);
        NumSets = static_cast<int16_t>(rows.size());
        NumPoints = static_cast<int16_t>(rows.front().size());
        DataText.text = kept;
        return true;
    });
    // Numbers the user gave are drawn as they are, not replaced by random samples.
    if (done) SetRandomData(0);
    return DataText.text;
}

// Only stores the target; SetHot is what passes it to the engine. A null window brings back the
// chart window as the receiver.
void CGraph::SetNotifyWindow(HWND window, UINT message) {
    m_notifyWindow = window;
    m_notifyMessage = message;
}

void CGraph::SetPaintNotify(HWND window, UINT message) {
    m_paintWindow = window;
    m_paintMessage = message;
}

void CGraph::SetPageState(int16_t value, int index) {
    // Valid indexes are 0 to 19; others are ignored here and read as 0 in GetPageState.
    if (index >= 0 && index < kGraphPageStates) PageStates[index].value = value;
}

int16_t CGraph::GetPageState(int index) const {
    return index >= 0 && index < kGraphPageStates ? PageStates[index].value : 0;
}

// True when the chart window and every window above it, as GetParent finds them, have
// WS_CLIPCHILDREN; one without it ends the walk with false. A chart with no window yet also
// answers false.
bool CGraph::IsTopLevelChain() const {
    for (HWND w = m_hWnd; w; w = ::GetParent(w))
        if (!(GetWindowLongA(w, GWL_STYLE) & WS_CLIPCHILDREN)) return false;
    return m_hWnd != nullptr;
}

// ---------------------------------------------------------------------------------------
// Engine session.

void CGraph::ShowFailure(const char* text) {
    if (m_failureShown) return;
    // Set before the box opens, so a failure met while the box is up does not bring a second one.
    m_failureShown = true;
    ChartMessageBox(text, kGraphComponentTitle);
}

bool CGraph::OpenGraphicsServer() {
    const GswTable& e = ChartEngine();
    // An engine table without the open function counts as a failed open, and the test keeps the
    // null pointer from being called.
    if (!e.GswOpenSession || e.GswOpenSession("", "C") != 0) {
        ShowFailure("Failed to open Graphics Server");
        return false;
    }
    const int library = e.GswGetVersion(0);
    // The low byte is the major version and the next byte the minor: 0x0004 gives 400 and passes,
    // 0x3203 gives 3 * 100 + 50 = 350 and is refused. The test for -1 is needed because its bytes
    // would give 25755 and pass.
    if (library == -1 || (library & 0xFF) * 100 + ((library >> 8) & 0xFF) < 400) {
        // Closed here because the caller records the session as not open, and the destructor then
        // does not close it.
        e.GswCloseSession();
        ShowFailure("Need Graphics Server 4.00 or later");
        return false;
    }
    if (e.GswGetVersion(1) != library) {
        e.GswCloseSession();
        ShowFailure("GSW.EXE & GSWDLL.DLL version mismatch");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The window.

bool CGraph::Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id) {
    // The two redraw styles invalidate the whole window at a change of size, which brings the
    // paint that OnSize relies on.
    return CreateOfClass(kGraphClass, CS_HREDRAW | CS_VREDRAW, text, style, rect, parent, id);
}

bool CGraph::CreateOfClass(const char* className, UINT classStyle, const char* text, DWORD style, const RECT& rect,
                           HWND parent, UINT id) {
    if (!RegisterClassOnce(className, classStyle, LoadCursorA(nullptr, IDC_CROSS))) return false;
    // Windows refuses to create a child window without a parent, so the style is dropped and the
    // chart becomes a top-level window.
    if (!parent) style &= ~WS_CHILD;
    // The parent's temporary object goes when the creation is over.
    CTempMapLock lock;
    return CreateEx(0, className, text, style, rect, CWnd::FromHandle(parent), id);
}

LRESULT CGraph::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    // Runs once per process and keeps its result for all later charts. A class that already exists
    // counts as registered.
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = kPageClass;
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return -1;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Starts at the size of the client area and disabled, so the mouse belongs to the chart window
    // until SetHot enables it.
    m_inner = CreateWindowExA(0, kPageClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN, 0, 0,
                              client.right, client.bottom, m_hWnd, reinterpret_cast<HMENU>(1),
                              GetModuleHandleA(nullptr), nullptr);
    // Answering -1 to WM_CREATE makes Windows destroy the window and the creation fail.
    return m_inner ? 0 : -1;
}

LRESULT CGraph::OnSize(WPARAM wParam, LPARAM lParam) {
    DefWindowProc(WM_SIZE, wParam, lParam);
    // Only marks the layout as out of date. The redraw waits for the next paint, so several size
    // changes in a row can cost one draw.
    m_layout = 1;
    return 0;
}

LRESULT CGraph::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint are needed even though ps is not drawn into: they validate the
    // window, and without them WM_PAINT would keep coming.
    BeginPaint(m_hWnd, &ps);
    // A changed layout or a missing page calls for a full draw. With a current page, the engine is
    // asked to repaint only when m_noClip is set. The flag is cleared after DrawGraph, which
    // therefore runs with it still raised.
    if (m_layout) {
        DrawGraph();
        m_layout = 0;
    } else if (m_page < 0) {
        DrawGraph();
    } else if (m_noClip && m_sessionOpen) {
        SelectPage();
        ChartEngine().GswSetOption(GSW_OPTION_REPAINT);
    }
    EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CGraph::OnEraseBackground(WPARAM wParam, LPARAM lParam) {
    // Answering 1 tells Windows the background is done, so what lies behind a see-through chart is
    // not painted over.
    return SeeThru ? 1 : DefWindowProc(WM_ERASEBKGND, wParam, lParam);
}

LRESULT CGraph::OnDestroy(WPARAM wParam, LPARAM lParam) {
    // The page goes with its window.
    if (m_page >= 0 && m_sessionOpen) ChartEngine().GswDestroyPage(m_page);
    // Marks the chart as having no page, so neither the destructor nor the setters use the old
    // handle, and a window created again draws afresh at its first paint.
    m_page = -1;
    m_inner = nullptr;
    // The bars go with their window too: a chart made again gets new ones.
    m_pageToolBar.reset();
    m_colorToolBar.reset();
    m_statusBar.reset();
    return DefWindowProc(WM_DESTROY, wParam, lParam);
}
