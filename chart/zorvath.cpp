// The report chart window: its class, creation with an optional creation record,
// the chart child's place, the frame and sizing handles, the mouse, notifications and
// the report chart block.
#include "zorvath.h"

#include <cstring>

// Turns a plain window of the report chart class into a C++ object: the class's first window
// procedure attaches a CZorvathGraph during WM_NCCREATE, and from then on messages go through the
// message map. OnCreate makes the chart child and may fill it from a stored block. Painting,
// layout and messages share m_bound, m_selected, m_dataPresent and m_chart; m_chart is null until
// the child exists and again after OnDestroy, so code has to test it. Mouse input goes through
// Mouse into Notify, which tells the callback or the parent. LoadBlock and SaveBlock move the
// definition in and out of a flat memory block.
IMPLEMENT_DYNAMIC(CZorvathGraph, CWnd)

namespace {

// Looks up the module by the address of this very function, so the result is the DLL or program
// that holds this code, where GetModuleHandle(nullptr) would give the program. The reference count
// stays unchanged, so no caller has to free the handle. Null on failure.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &module);
    return module;
}

constexpr int kBand = 6;    // free above the chart child, where the sizing handles go
constexpr int kHandle = 6;  // side of a sizing handle

}  // namespace

ATOM WINAPI RegisterRepGraphClass() {
    WNDCLASSA wc = {};
    // CS_DBLCLKS is what makes Windows send the WM_LBUTTONDBLCLK that Mouse reports, and the two
    // redraw styles repaint the whole window on a size change, since the frame and handles hang on
    // its edges.
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &CZorvathGraph::RepGraphWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = thisModule();
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // DrawSizingHandles reads this brush back from the class to fill the handles.
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    wc.lpszClassName = GRE_CHART_CLASS;
    const ATOM atom = RegisterClassA(&wc);
    // A class that was not registered never takes over the brush, so it is freed here. Registering
    // the same name twice from one module also ends here, with 0 as the answer.
    if (!atom && wc.hbrBackground) DeleteObject(wc.hbrBackground);
    return atom;
}

void UnregisterRepGraphClass() {
    WNDCLASSA wc = {};
    // Fails when the class is not registered, and then there is nothing to undo. UnregisterClassA
    // in turn fails while a window of the class still exists.
    if (!GetClassInfoA(thisModule(), GRE_CHART_CLASS, &wc)) return;
    if (UnregisterClassA(GRE_CHART_CLASS, thisModule()) && wc.hbrBackground) DeleteObject(wc.hbrBackground);
}

LRESULT CALLBACK CZorvathGraph::RepGraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window made through an existing C++ object already has a permanent entry and gets no
    // second one. Messages that Windows sends before WM_NCCREATE, such as WM_GETMINMAXINFO, fall
    // through to the default procedure.
    if (message == WM_NCCREATE && !CWnd::FromHandlePermanent(window)) {
        auto* object = new (std::nothrow) CZorvathGraph;
        // FALSE from WM_NCCREATE makes the window creation fail, so the creator gets a null
        // handle.
        if (!object) return FALSE;
        // Has to come before ClWndProc is called, which finds the object by its window handle.
        // From here the object belongs to the window and goes in PostNcDestroy.
        object->Attach(window);
        // The class library's procedure takes over; default processing stays ours.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClWndProc));
        return ClWndProc(window, message, wParam, lParam);
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// ON_MESSAGE hands every handler the raw wParam and lParam, so each one unpacks its own arguments.
// A message without an entry ends in DefWindowProc below.
BEGIN_MESSAGE_MAP(CZorvathGraph, CWnd)
ON_MESSAGE(WM_CREATE, CZorvathGraph::OnCreate)
ON_MESSAGE(WM_SIZE, CZorvathGraph::OnSize)
ON_MESSAGE(WM_PAINT, CZorvathGraph::OnPaint)
ON_MESSAGE(WM_DESTROY, CZorvathGraph::OnDestroy)
ON_MESSAGE(WM_PARENTNOTIFY, CZorvathGraph::OnParentNotify)
ON_MESSAGE(WM_RG_SET_TITLE, CZorvathGraph::OnSetTitle)
ON_MESSAGE(WM_RG_GET_TITLE, CZorvathGraph::OnGetTitle)
ON_MESSAGE(WM_RG_SET_POINT_LABEL, CZorvathGraph::OnSetPointLabel)
ON_MESSAGE(WM_RG_GET_LABEL, CZorvathGraph::OnGetLabel)
ON_MESSAGE(WM_RG_SET_LEGEND_TEXT, CZorvathGraph::OnSetLegendText)
ON_MESSAGE(WM_RG_GET_LEGEND, CZorvathGraph::OnGetLegend)
ON_MESSAGE(WM_RG_SET_SIZE, CZorvathGraph::OnSetSize)
ON_MESSAGE(WM_RG_GET_SIZE, CZorvathGraph::OnGetSize)
ON_MESSAGE(WM_RG_SET_VALUE, CZorvathGraph::OnSetValue)
ON_MESSAGE(WM_RG_GET_VALUE, CZorvathGraph::OnGetValue)
ON_MESSAGE(WM_RG_ADD_ROW_FIELD, CZorvathGraph::OnAddRowField)
ON_MESSAGE(WM_RG_CLEAR_ROW_FIELDS, CZorvathGraph::OnClearRowFields)
ON_MESSAGE(WM_RG_ADD_SERIES_FIELD, CZorvathGraph::OnAddSeriesField)
ON_MESSAGE(WM_RG_CLEAR_SERIES_FIELDS, CZorvathGraph::OnClearSeriesFields)
ON_MESSAGE(WM_RG_GET_SELECTED, CZorvathGraph::OnGetSelected)
ON_MESSAGE(WM_RG_SET_SELECTED, CZorvathGraph::OnSetSelected)
ON_MESSAGE(WM_RG_GET_BOUND, CZorvathGraph::OnGetBound)
ON_MESSAGE(WM_RG_SET_BOUND, CZorvathGraph::OnSetBound)
ON_MESSAGE(WM_USER + 118, CZorvathGraph::OnNothing)
ON_MESSAGE(WM_RG_ADD_SOURCE, CZorvathGraph::OnAddSource)
ON_MESSAGE(WM_RG_CLEAR_SOURCES, CZorvathGraph::OnClearSources)
ON_MESSAGE(WM_RG_SET_SOURCE_NAME, CZorvathGraph::OnSetSourceName)
ON_MESSAGE(WM_RG_GET_SOURCE_NAME, CZorvathGraph::OnGetSourceName)
ON_MESSAGE(WM_RG_ADD_VALUE_FIELD, CZorvathGraph::OnAddValueField)
ON_MESSAGE(WM_RG_CLEAR_VALUE_FIELDS, CZorvathGraph::OnClearValueFields)
ON_MESSAGE(WM_RG_SET_NOTIFY, CZorvathGraph::OnSetNotify)
ON_MESSAGE(WM_RG_GET_SOURCE, CZorvathGraph::OnGetSource)
ON_MESSAGE(WM_RG_ADD_STAT, CZorvathGraph::OnAddStat)
ON_MESSAGE(WM_RG_CLEAR_STATS, CZorvathGraph::OnClearStats)
ON_MESSAGE(WM_RG_RENDER_PICTURE, CZorvathGraph::OnRenderPicture)
ON_MESSAGE(WM_RG_REDRAW, CZorvathGraph::OnRedraw)
ON_MESSAGE(WM_RG_GET_GRAPH_TYPE, CZorvathGraph::OnGetGraphType)
ON_MESSAGE(WM_RG_SET_GRAPH_TYPE, CZorvathGraph::OnSetGraphType)
ON_MESSAGE(WM_RG_SAVE_BLOCK, CZorvathGraph::OnSaveBlock)
ON_MESSAGE(WM_RG_LOAD_BLOCK, CZorvathGraph::OnLoadBlock)
ON_MESSAGE(WM_RG_GET_MOUSE, CZorvathGraph::OnGetMouse)
ON_MESSAGE(WM_RG_SET_SOURCE_DEFINITION, CZorvathGraph::OnSetSourceDefinition)
ON_MESSAGE(WM_RG_SET_HAS_DATA, CZorvathGraph::OnSetHasData)
ON_MESSAGE(WM_RG_CLEAR_LABELS, CZorvathGraph::OnClearLabels)
ON_MESSAGE(WM_RG_ADD_LABEL, CZorvathGraph::OnAddLabel)
ON_MESSAGE(WM_RG_SET_CONTEXT, CZorvathGraph::OnSetContext)
ON_MESSAGE(WM_RG_GET_HELP_ID, CZorvathGraph::OnGetHelpId)
ON_MESSAGE(WM_RG_GET_LOAD_NOTE, CZorvathGraph::OnGetLoadNote)
END_MESSAGE_MAP()

CZorvathGraph::~CZorvathGraph() {
    // LoadBlock made this brush and the object is its owner. The temporary black brushes of the
    // drawing code are never stored here.
    if (m_frameBrush) DeleteObject(m_frameBrush);
    m_frameBrush = nullptr;
}

// Creation ---------------------------------------------------------------------------------

void CZorvathGraph::SetBoundFlags(int32_t bound) {
    if (!m_chart) return;
    // Callers store m_bound first: UpdateSampleWord reads that field, not the argument passed
    // here.
    m_chart->m_ownerBound = bound;
    UpdateSampleWord();
}

// Has to run after every change of m_bound or m_dataPresent. The word is 1 only when both are 0; a
// bound chart without data gets 0 too.
void CZorvathGraph::UpdateSampleWord() {
    // Only a sample is clamped to the sample's size; real data keeps all its points.
    if (m_chart) m_chart->m_sample = (!m_bound && !m_dataPresent) ? 1 : 0;
}

void CZorvathGraph::LayoutChart(bool move) {
    if (!m_chart || !m_chart->m_hWnd) return;
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    const int w = FrameWidth();
    // The frame takes its width on all four sides and the band comes off the top only. With a
    // client area of 200 by 100 and a frame of 2 the chart lies at (2, 8) and measures 196 by 90,
    // so it ends at 198 and 98. A window smaller than its frame and band would give negative
    // sizes, which are raised to 0 below.
    const int width = c.right - c.left - 2 * w, height = c.bottom - c.top - 2 * w - kBand;
    if (move)
        ::SetWindowPos(m_chart->m_hWnd, nullptr, w, w + kBand, width > 0 ? width : 0, height > 0 ? height : 0,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CZorvathGraph::OnCreate(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = DefWindowProc(WM_CREATE, wParam, lParam);
    m_bound = 0;
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    const int w = FrameWidth();
    // The same place as in LayoutChart, given as edges instead of a size; the two have to be
    // changed together.
    const RECT place = {c.left + w, c.top + w + kBand, c.right - w, c.bottom - w};
    auto* chart = new (std::nothrow) CHVGraph(this);
    if (!chart || !chart->Create("", WS_CHILD | WS_VISIBLE | 0x8, place, m_hWnd, REPGRAPH_CHART_ID)) {
        // The window fails as a whole; its destruction frees this object once.
        delete chart;
        return -1;
    }
    // Set only once the child window exists, so the WM_DESTROY that follows a failed creation
    // finds no chart to let go.
    m_chart = chart;
    m_chart->m_sample = 0;
    m_chart->m_ownerBound = 0;
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    const LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    // The style bit vouches for the type of lpCreateParams. Without it the pointer may be anything
    // the creator passed, and it is not read.
    if ((style & REPGRAPH_STYLE_CREATE_RECORD) && create && create->lpCreateParams) {
        const auto* record = static_cast<const RepGraphCreate*>(create->lpCreateParams);
        m_bound = (record->flags & RG_CREATE_BOUND) ? 1 : 0;
        const RepGraphBlockRef* ref = record->block;
        if (ref && ref->present && ref->block) {
            if (const auto* bytes = static_cast<const uint8_t*>(GlobalLock(ref->block))) {
                const size_t size = GlobalSize(ref->block);
                // Set before the settings are loaded, so with a locked block the comparison
                // further down normally finds both words equal.
                m_chart->m_ownerBound = m_bound;
                // LoadSettings gets no size, so the length has to be checked before it. When
                // LoadBlock refuses the definition, the settings are left alone too.
                if (size >= GRE_CHART_BLOCK_MIN && LoadBlock(bytes, size)) m_chart->LoadSettings(bytes);
                GlobalUnlock(ref->block);
            }
        }
    }
    // The words differ when the record asks for a bound chart but brought no readable block:
    // m_bound is 1 and the chart still has 0. The flags are then passed on and the chart redrawn;
    // otherwise an unbound chart gets its sample.
    if (m_chart->m_ownerBound != m_bound) {
        SetBoundFlags(m_bound);
        m_chart->Redraw();
    } else {
        UpdateSampleWord();
        if (!m_bound) RebuildSample();
    }
    return result;
}

LRESULT CZorvathGraph::OnSize(WPARAM wParam, LPARAM lParam) {
    DefWindowProc(WM_SIZE, wParam, lParam);
    // The frame width is read afresh here, so the chart also follows a frame style loaded since
    // the last layout.
    LayoutChart(true);
    return 0;
}

LRESULT CZorvathGraph::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A handler may run foreign code through Notify, and that code may destroy this window. The
    // hold keeps the object alive until the handler is done, since Notify and its callers still
    // use members afterwards.
    const Held<CZorvathGraph> hold(this);
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CZorvathGraph::OnDestroy(WPARAM wParam, LPARAM lParam) {
    // Sent first, while the window and the chart still exist for a receiver that asks for
    // something. After m_chart is cleared below, the handlers that need a chart answer as if there
    // were none.
    Notify(RG_NOTIFY_DESTROYING);
    // The child goes with its window and deletes itself once nothing holds it; one that a
    // loop of its own still holds has no owner any more.
    if (m_chart) m_chart->m_owner = nullptr;
    m_chart = nullptr;
    return DefWindowProc(WM_DESTROY, wParam, lParam);
}

// Painting ------------------------------------------------------------------------------------

LRESULT CZorvathGraph::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(m_hWnd, &ps);
    if (dc) DrawFrame(dc);
    EndPaint(m_hWnd, &ps);
    return 0;
}

void CZorvathGraph::RedrawFrame() {
    // Draws at once, outside WM_PAINT, and erases nothing. Handles that should disappear need an
    // invalidated area with erasing, as in OnSetSelected.
    if (HDC dc = GetDC(m_hWnd)) {
        DrawFrame(dc);
        ReleaseDC(m_hWnd, dc);
    }
}

void CZorvathGraph::DrawFrame(HDC dc) {
    // Handles belong only to a selected chart that is not bound, so without a border there is
    // nothing to draw in the other cases.
    if (m_frameStyle == 0 && (m_bound || !m_selected)) return;
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    if (m_frameStyle) {
        HBRUSH black = m_frameBrush ? nullptr : CreateSolidBrush(RGB(0, 0, 0));
        HBRUSH brush = m_frameBrush ? m_frameBrush : black;
        FrameRect(dc, &c, brush);
        // FrameRect draws a border one unit wide, so the double frame is a second one moved in by
        // 1, which matches the 2 that FrameWidth gives.
        if (m_frameStyle == 2) {
            InflateRect(&c, -1, -1);
            FrameRect(dc, &c, brush);
        }
        if (black) DeleteObject(black);
    }
    if (!m_bound && m_selected) DrawSizingHandles(dc);
}

void CZorvathGraph::DrawSizingHandles(HDC dc) {
    RECT c;
    ::GetClientRect(m_hWnd, &c);
    // The brush belongs to the window class and must not be deleted here.
    auto fill = reinterpret_cast<HBRUSH>(GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND));
    HBRUSH black = m_frameBrush ? nullptr : CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH frame = m_frameBrush ? m_frameBrush : black;
    // Middle handles are centred by going back half a side: in a client area 100 wide midX is 50
    // and the handle runs from 47 to 53.
    const int midX = (c.left + c.right) / 2, midY = (c.top + c.bottom) / 2;
    const POINT corners[8] = {{c.left, c.top},
                              {c.right - kHandle, c.top},
                              {c.left, c.bottom - kHandle},
                              {c.right - kHandle, c.bottom - kHandle},
                              {midX - kHandle / 2, c.top},
                              {midX - kHandle / 2, c.bottom - kHandle},
                              {c.left, midY - kHandle / 2},
                              {c.right - kHandle, midY - kHandle / 2}};
    for (const POINT& p : corners) {
        const RECT r = {p.x, p.y, p.x + kHandle, p.y + kHandle};
        // Filled before it is outlined, as the other order would paint over the outline.
        if (fill) FillRect(dc, &r, fill);
        FrameRect(dc, &r, frame);
    }
    if (black) DeleteObject(black);
}

// Mouse and notifications ---------------------------------------------------------------------

bool CZorvathGraph::Mouse(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam) {
    uint16_t code = RG_NOTIFY_MOUSE_MOVE;
    switch (message) {
    case WM_MOUSEMOVE: break;
    // The capture brings the button-up message to the same window even when the pointer has left
    // it, so a drag always gets its end.
    case WM_LBUTTONDOWN: code = RG_NOTIFY_LEFT_DOWN; SetCapture(receiver); break;
    case WM_RBUTTONDOWN: code = RG_NOTIFY_RIGHT_DOWN; SetCapture(receiver); break;
    case WM_LBUTTONUP: code = RG_NOTIFY_LEFT_UP; ReleaseCapture(); break;
    case WM_RBUTTONUP: code = RG_NOTIFY_RIGHT_UP; ReleaseCapture(); break;
    case WM_LBUTTONDBLCLK: code = RG_NOTIFY_DOUBLE_CLICK; break;
    default: return false;
    }
    // The point is kept in this window's client coordinates, whichever window had the
    // mouse: the designer places handles and outlines from this window.
    POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    if (receiver != m_hWnd) MapWindowPoints(receiver, m_hWnd, &at, 1);
    // Keys and point are stored before Notify because a receiver can ask for them with
    // WM_RG_GET_MOUSE while it handles the notification.
    m_mouseKeys = static_cast<int32_t>(wParam);
    m_mouseX = at.x;
    m_mouseY = at.y;
    Notify(code);
    return true;
}

LRESULT CZorvathGraph::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse messages stop here with 0 and never reach the default procedure. Handlers that call
    // DefWindowProc for their own message pass through this test as well, which lets other
    // messages by.
    if (Mouse(m_hWnd, message, wParam, lParam)) return 0;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

LRESULT CZorvathGraph::OnParentNotify(WPARAM wParam, LPARAM lParam) {
    // Windows puts the child's event in the low word.
    if (LOWORD(wParam) == WM_LBUTTONDOWN) Notify(RG_NOTIFY_CHILD_CLICK);
    return DefWindowProc(WM_PARENTNOTIFY, wParam, lParam);
}

LRESULT CZorvathGraph::Notify(uint16_t code) {
    m_lastNotification = code;
    LRESULT result = 0;
    // Either the callback or the parent hears of the event, never both. Each is called
    // synchronously, so its answer can be returned.
    if (m_notify) {
        result = m_notify(m_hWnd, code);
    } else if (HWND parent = ::GetParent(m_hWnd)) {
        // Masked to 16 bits so that a large or negative id cannot run into the code above it. Code
        // 3 from window id 100 travels as 0x00030064.
        const auto id = static_cast<WPARAM>(GetDlgCtrlID(m_hWnd) & 0xFFFF);
        result = ::SendMessageA(parent, WM_COMMAND, (static_cast<WPARAM>(code) << 16) | id,
                              reinterpret_cast<LPARAM>(m_hWnd));
    }
    // Comes after the delivery, so changes the receiver made to the definition are in the new
    // sample.
    if (code == RG_NOTIFY_CHANGED) RebuildSample();
    return result;
}

// The block ---------------------------------------------------------------------------------

bool CZorvathGraph::StoredBrushIsSafe(const LOGBRUSH& brush) {
    // A stored description can only carry plain values: a pattern brush's hatch word
    // would be a bitmap handle or a memory address of the program that wrote it.
    switch (brush.lbStyle) {
    case BS_SOLID:
    case BS_HOLLOW: return true;
    // The hatch styles run from 0 to HS_DIAGCROSS, which is 5. The field is unsigned, so a stored
    // -1 arrives as a huge number and is refused.
    case BS_HATCHED: return brush.lbHatch <= HS_DIAGCROSS;
    default: return false;
    }
}

bool CZorvathGraph::LoadBlock(const uint8_t* record, size_t size) {
    if (!record || size < GRE_CHART_BLOCK_MIN) return false;
    // Read into a local first: if the definition does not fit, the function leaves before any
    // member has changed.
    CGGraphDefinition definition;
    if (!definition.ReadBlock(record + GRE_CHART_DEFINITION_AT, size - GRE_CHART_DEFINITION_AT)) return false;
    std::memcpy(&m_frameStyle, record + GRE_CHART_BORDER_STYLE_AT, 2);
    std::memcpy(&m_frameBrushDefined, record + GRE_CHART_BORDER_OPTION_AT, 4);
    int32_t brush[3];
    // Copied out with memcpy because the block is plain bytes and promises no alignment.
    std::memcpy(brush, record + GRE_CHART_BORDER_SETTING_AT, sizeof brush);
    m_frameBrushDesc.lbStyle = static_cast<UINT>(brush[0]);
    m_frameBrushDesc.lbColor = static_cast<COLORREF>(brush[1]);
    // Goes through uint32_t so that a negative value is not sign-extended to 64 bits: -1 becomes
    // 0xFFFFFFFF.
    m_frameBrushDesc.lbHatch = static_cast<ULONG_PTR>(static_cast<uint32_t>(brush[2]));
    if (m_frameBrush) DeleteObject(m_frameBrush);
    // A refused description leaves the brush null, and the frame is then drawn in black.
    m_frameBrush = m_frameBrushDefined && StoredBrushIsSafe(m_frameBrushDesc) ? CreateBrushIndirect(&m_frameBrushDesc)
                                                                            : nullptr;
    m_definition = definition;
    return true;
}

HGLOBAL CZorvathGraph::SaveBlock() const {
    const uint32_t definitionSize = m_definition.GetBlockSize();
    // Tested before anything is allocated, so an early return has nothing to free.
    if (!m_chart || definitionSize == 0) return nullptr;
    // Zeroed, so bytes that neither writer fills are 0 instead of leftover memory. The caller owns
    // the block that comes back.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kChartRecordSize + definitionSize);
    auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    m_chart->SaveSettings(bytes);
    m_definition.WriteBlock(bytes + GRE_CHART_DEFINITION_AT);
    GlobalUnlock(block);
    return block;
}
