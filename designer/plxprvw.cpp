// The Design window in preview: entering and leaving it, the page commands, the
// preview window's notifications, the page painted with its frame and shadow, the
// fit-to-page zoom and the page view's scrolling.
#include <algorithm>

#include "gregdi.h"
#include "plxinst.h"
#include "plxprev.h"
#include "plxribbon.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Holds the wait cursor for as long as the object lives. The destructor puts back the cursor that
// SetCursor returned, so a block's end restores it as well as a return out of the middle.
class BusyCursor {
public:
    BusyCursor() : old_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~BusyCursor() { SetCursor(old_); }
    // A copy would restore the old cursor at its own end, possibly while the first object still
    // stands for work in progress.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    HCURSOR old_;
};

// The ribbon's children (ids 300 to 322, the fields' labels among them) and the ruler
// are hidden while previewing.
void ShowRibbon(DesignerInstance* inst, bool show) {
    for (HWND child = GetWindow(inst->design, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        // SW_SHOWNA brings a child back without activating it, so leaving the preview does not
        // move the focus into the ribbon.
        if (id >= RIB_FIRST && id <= RIB_LAST) ShowWindow(child, show ? SW_SHOWNA : SW_HIDE);
    }
}

// Turns the strip's pixel height into the unit of clientHeight, the page sizes and the scroll
// amounts, so that FitPageZoom and SetPreviewScrollRanges can add and subtract it directly.
int32_t BarHeightInches(const DesignerInstance* inst) { return GreGetScreenInches(PreviewBarHeight(inst), 1); }

// The engine lays its pages out at 1:1: the page view's zoom is the designer's own,
// applied where the page is played into its frame, so a new zoom lays out no page again.
void PaintPreviewPage(DesignerInstance* inst) {
    // The preview window lends the DC and it is not released here. The clip and mapping changes
    // made further down are undone by RestoreDC before the function returns.
    HDC dc = reinterpret_cast<HDC>(SendMessageA(inst->previewBar, WM_PVB_GETDC, 0, 0));
    if (!dc) return;
    RECT client;
    GetClientRect(inst->previewBar, &client);
    const int width = ToPixels(inst, inst->pageWidth, false);
    const int height = ToPixels(inst, inst->pageHeight, true);
    const int vScroll = GetSystemMetrics(SM_CXVSCROLL);
    // Half of the width left free centres the page; the maximum keeps at least half a scroll bar's
    // width as margin. In a client 1000 wide a 600 page starts at 200, while a 1200 page with a 17
    // pixel scroll bar starts at 8. The scroll offset is then taken off.
    const int left = std::max<int>(client.right - width, vScroll) / 2 - ToPixels(inst, inst->scrollX, false);
    // The page starts a quarter of the strip's height below the strip: a strip of 32 pixels puts
    // the unscrolled top at 40.
    const int top = PreviewBarHeight(inst) * 5 / 4 - ToPixels(inst, inst->scrollY, true);
    const int strip = PreviewBarHeight(inst);
    // Around the page: light grey, below the button strip.
    HRGN around = CreateRectRgn(0, strip, client.right, client.bottom);
    // The two extra pixels take in the shadow. Page and shadow are cut out of the grey region, so
    // neither is first filled grey and then painted over, which would flicker on every scroll
    // step.
    HRGN page = CreateRectRgn(left, top, left + width + 2, top + height + 2);
    CombineRgn(around, around, page, RGN_DIFF);
    FillRgn(dc, around, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    DeleteObject(around);
    DeleteObject(page);
    RECT paper = {left, top, left + width, top + height};
    FillRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &paper, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The shadow is two strips, each two pixels thick and set off by two from the page's corner.
    // FillRect leaves out the right and bottom edges of a rectangle, so a strip that starts at
    // paper.right lies just outside the frame.
    RECT right = {paper.right, top + 2, paper.right + 2, paper.bottom + 2};
    RECT bottom = {left + 2, paper.bottom, paper.right + 2, paper.bottom + 2};
    FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &bottom, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    int32_t rect[4] = {paper.left, paper.top, paper.right, paper.bottom};
    // The preview window learns the page's place without the shadow. This goes out before the
    // return below, so it is told even when the page's content is not played.
    SendMessageA(inst->previewBar, WM_PVB_SETPAGERECT, 0, reinterpret_cast<LPARAM>(rect));
    // While a page move runs or paging is busy the engine is not asked to play a page: the blank
    // sheet with frame and shadow is all that is painted.
    if (inst->pageMoveRunning || inst->pagingBusy) return;
    // The page is kept off the button strip, and drawn at the zoom into its frame.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, strip, client.right, client.bottom);
    // At 1:1 the DC keeps its default mapping. Otherwise the ratio of the extents scales the
    // output: 50 over 100 draws 200 units on 100 pixels. The anisotropic mode has to be set first,
    // because under the default mode GDI ignores new extents.
    if (inst->scaleNum != inst->scaleDen && inst->scaleNum > 0 && inst->scaleDen > 0) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, inst->scaleDen, inst->scaleDen, nullptr);
        SetViewportExtEx(dc, inst->scaleNum, inst->scaleNum, nullptr);
    }
    // The viewport origin is in device pixels, so left and top count unscaled whatever the zoom.
    SetViewportOrgEx(dc, left, top, nullptr);
    GrePagePlayOptions none = {};
    SendEngine(inst, WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(&none));
    RestoreDC(dc, saved);
}

void PrintFromPreview(DesignerInstance* inst) {
    // After the print command the preview starts over: the cached pages are dropped before page
    // one is filled again, and currentPage and lastPage are reset to match. A lastPage of 0 means
    // that the page count is not known.
    PrintCommand(inst, DSNCMD_PRINT);
    SendEngine(inst, WM_GRE_DISCARD_CACHED_PAGES);
    SendEngine(inst, WM_GRE_RUN_FILL_FIRST_PAGE);
    inst->currentPage = 1;
    inst->lastPage = 0;
    UpdatePreviewBar(inst);
    if (inst->previewBar) InvalidateRect(inst->previewBar, nullptr, TRUE);
}

// Beside the page buttons while the designer feeds its generated rows (no data file is
// linked): what the pages show is not anyone's data. Below the page view where the bar
// has no buttons.
constexpr int kSampleMarkId = 9030;

// The mark is created the first time it is needed and from then on only shown, placed or hidden,
// found again by its id. Callers make sure that previewBar exists. LeavePreview clears the
// previewing flag before it calls here, and that is what hides the mark.
void PlaceSampleMark(DesignerInstance* inst) {
    HWND mark = GetDlgItem(inst->previewBar, kSampleMarkId);
    if (!inst->previewing || !FeedsSampleRows(inst)) {
        if (mark) ShowWindow(mark, SW_HIDE);
        return;
    }
    if (!mark) {
        char text[128] = "Sample rows: no data file is linked to this report";
        LoadStringA(inst->module, IDS_DSN_SAMPLE_ROWS, text, sizeof text);
        mark = CreateWindowExA(0, "STATIC", text, WS_CHILD | SS_LEFTNOWORDWRAP | SS_CENTERIMAGE | SS_NOPREFIX, 0, 0, 0, 0,
                               inst->previewBar, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSampleMarkId)),
                               inst->module, nullptr);
        if (!mark) return;
        SendMessageA(mark, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    RECT client;
    GetClientRect(inst->previewBar, &client);
    int left = 9;
    // The mark goes 12 pixels right of the rightmost visible button: one ending at 300 puts it at
    // 312. With no button visible it stays at 9.
    for (int id = PVB_ID_PREVPAGE; id <= PVB_ID_ZOOM; ++id) {
        HWND button = GetDlgItem(inst->previewBar, id);
        if (!button || !IsWindowVisible(button)) continue;
        RECT r;
        GetWindowRect(button, &r);
        // GetWindowRect answers in screen coordinates; both corners are mapped to the bar's client
        // area, in which the mark is placed.
        MapWindowPoints(nullptr, inst->previewBar, reinterpret_cast<POINT*>(&r), 2);
        left = std::max<int>(left, r.right + 12);
    }
    const int strip = PreviewBarHeight(inst);
    // A strip of 30 pixels gives a mark 24 high at top 3. With a strip of 6 or less the mark is 20
    // high and sits 3 above the bottom edge: at 377 in a client 400 high.
    const int height = strip > 6 ? strip - 6 : 20;
    const int top = strip > 6 ? 3 : std::max<int>(0, client.bottom - height - 3);
    SetWindowPos(mark, HWND_TOP, left, top, std::max<int>(0, client.right - left - 4), height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

// Scroll amounts in the page view, thousandths of an inch.
void MovePreview(DesignerInstance* inst, int32_t x, int32_t y) {
    // std::clamp needs its upper bound not below the lower one, hence the maximum with 0.
    // ScrollPreview may therefore pass positions past either end.
    x = std::clamp(x, 0, std::max(0, inst->scrollMaxX));
    y = std::clamp(y, 0, std::max(0, inst->scrollMaxY));
    if (x == inst->scrollX && y == inst->scrollY) return;
    inst->scrollX = x;
    inst->scrollY = y;
    SetScrollPos(inst->previewBar, SB_HORZ, x, TRUE);
    SetScrollPos(inst->previewBar, SB_VERT, y, TRUE);
    // No erase is asked for, since PaintPreviewPage fills the whole area below the strip itself.
    // UpdateWindow then paints at once, so that the page keeps up with the scroll bar.
    InvalidateRect(inst->previewBar, nullptr, FALSE);
    UpdateWindow(inst->previewBar);
}

}  // namespace

// True means that both the data source and the engine's run are open, and LeavePreview later
// closes the two. When the run does not open, the source is closed here, before the message, so
// false leaves nothing to undo.
bool OpenPreviewRun(DesignerInstance* inst) {
    if (!PrepareLinkedDataSource(inst)) return false;
    GreRunOpenResult result = {};
    if (SendEngine(inst, WM_GRE_RUN_OPEN, 0, reinterpret_cast<LPARAM>(&result))) return true;
    CloseLinkedDataSource(inst);
    char caption[64] = "Open Report Failed";
    LoadStringA(inst->module, IDS_DSN_OPEN_FAILED, caption, sizeof caption);
    // The engine's message may fill the whole array; the last byte is forced to zero so that
    // MessageBoxA finds an end.
    result.text[sizeof result.text - 1] = 0;
    // The message box runs a message loop of its own, in which the design window can be closed.
    // The hold spans that loop, and nothing of the designer is used after it.
    const LoopHold<DesignerInstance> loop(inst);
    modalloop::Run(inst->design, IDOK,
                   [&] { return MessageBoxA(inst->design, result.text, caption, MB_OK | MB_ICONEXCLAMATION); });
    return false;
}

LRESULT ShowPreview(DesignerInstance* inst) {
    if (!inst->report || inst->previewing || !inst->previewBar) return 0;
    inst->lastPage = 0;
    if (!OpenPreviewRun(inst)) return 0;
    // Set only once the run is open, so that LeavePreview never closes a run that was not opened.
    // It has to come before SizePreview, FitPageZoom and PlaceSampleMark, which all test it.
    inst->previewing = 1;
    BusyCursor busy;
    DestroyBlockWindows(inst);
    if (inst->flags & DSN_FLAG_RIBBON) {
        // The ribbon's flag stays set; ribbonHidden records that the preview hid it, and
        // LeavePreview shows the ribbon again only in that case.
        inst->ribbonHidden = 1;
        ShowRibbon(inst, false);
        if (inst->ruler) ShowWindow(inst->ruler, SW_HIDE);
    }
    // Only the low word of the answer counts. With cached pages a known lastPage survives the
    // first and previous page commands; without them it is forgotten.
    inst->cachePages = static_cast<uint16_t>(SendEngine(inst, WM_GRE_GET_CACHE_PAGES)) != 0;
    // The canvas and the page view share scrollX and scrollY. The design's offsets are put aside
    // here and come back in LeavePreview.
    inst->savedScrollX = inst->scrollX;
    inst->savedScrollY = inst->scrollY;
    inst->scrollX = inst->scrollY = 0;
    SendEngine(inst, WM_GRE_RUN_FILL_FIRST_PAGE);
    inst->currentPage = 1;
    ShowWindow(inst->canvas, SW_HIDE);
    // The palette's tools act on the design surface that the page view replaces: it goes
    // with the canvas, its shown flag kept, and leaving the preview brings it back.
    if (inst->palette) ShowWindow(inst->palette, SW_HIDE);
    SendMessageA(inst->previewBar, WM_PVB_ENABLEPRINT, inst->printerAvailable ? 1 : 0, 0);
    SendMessageA(inst->previewBar, WM_PVB_SETWORD, 0, 0);
    RECT client;
    GetClientRect(inst->design, &client);
    SizePreview(inst, client.right, client.bottom);
    ShowWindow(inst->previewBar, SW_SHOW);
    // zoomState 37 is fit to page and 36 actual size. A fit chosen in the design is worked out
    // again here, because in preview the button strip takes part of the height.
    if (inst->zoomState == 37) FitPageZoom(inst);
    UpdatePreviewBar(inst);
    PlaceSampleMark(inst);
    return 1;
}

// Also called when no preview is open: the design surface is then built if it was not yet, and the
// answer is still 1.
LRESULT LeavePreview(DesignerInstance* inst) {
    if (!inst->surfaceBuilt) BuildDesignSurface(inst);
    if (!inst->previewing) return 1;
    BusyCursor busy;
    // Fit to page ends with the preview: the design comes back at 1:1, while actual size needs no
    // change.
    if (inst->zoomState == 37) {
        inst->zoomState = 36;
        inst->scaleNum = inst->scaleDen = 1;
    }
    // The reverse of OpenPreviewRun's order: the run goes before the data source it was opened on.
    SendEngine(inst, WM_GRE_RUN_CLOSE);
    CloseLinkedDataSource(inst);
    inst->previewing = 0;
    inst->currentPage = 0;
    if (inst->previewBar) PlaceSampleMark(inst);
    if (inst->previewBar) {
        SendMessageA(inst->previewBar, WM_PVB_SETWORD, 0, 0);
        ShowWindow(inst->previewBar, SW_HIDE);
    }
    if (inst->ribbonHidden) {
        inst->ribbonHidden = 0;
        ShowRibbon(inst, true);
        if (inst->ruler) ShowWindow(inst->ruler, SW_SHOWNA);
    }
    // The design's offsets have to be back before the block windows are rebuilt and the canvas is
    // sized, or these would find the page view's.
    inst->scrollX = inst->savedScrollX;
    inst->scrollY = inst->savedScrollY;
    RebuildBlockWindows(inst, true, true);
    if (inst->palette && (inst->flags & DSN_FLAG_PALETTE)) ShowWindow(inst->palette, SW_SHOWNA);
    ShowWindow(inst->canvas, SW_SHOW);
    RECT client;
    GetClientRect(inst->design, &client);
    SizeCanvas(inst, client.right, client.bottom);
    RepaintCanvas(inst);
    return 1;
}

// Closing and opening the preview work in either state. Outside the preview actual size is the one
// other command with an effect, and even then the answer is 0. In the preview a known command ends
// in the shared repaint at the bottom and answers 1.
LRESULT PreviewCommand(DesignerInstance* inst, UINT command) {
    switch (command) {
    case DSNCMD_CLOSEPREVIEW: return LeavePreview(inst);
    case DSNCMD_PREVIEW: return inst->previewing ? 0 : ShowPreview(inst);
    default: break;
    }
    if (!inst->previewing) {
        if (command == DSNCMD_ZOOMACTUAL) {
            inst->zoomState = 36;
            inst->scaleNum = inst->scaleDen = 1;
            RebuildBlockWindows(inst, false, true);
        }
        return 0;
    }
    switch (command) {
    case DSNCMD_FIRSTPAGE: {
        BusyCursor busy;
        SendEngine(inst, WM_GRE_RUN_FILL_FIRST_PAGE);
        inst->currentPage = 1;
        if (!inst->cachePages) inst->lastPage = 0;
        break;
    }
    // The second argument of PreviewMovePage picks the move: 1 the previous page, 2 the last, 3 a
    // page to go to.
    case DSNCMD_LASTPAGE: PreviewMovePage(inst, 2); break;
    case DSNCMD_NEXTPAGE: {
        LRESULT next = 0;
        {
            // The inner block ends the wait cursor before the end-of-report message waits for the
            // user.
            BusyCursor busy;
            // The current page is read afresh first, so that the increment after a successful fill
            // counts from the page really shown.
            inst->currentPage = static_cast<uint32_t>(PreviewCurrentPage(inst));
            next = SendEngine(inst, WM_GRE_RUN_FILL_NEXT_PAGE);
        }
        if (!next) {
            HWND top = GetAncestor(inst->design, GA_ROOT);
            MessageBoxString(inst, top ? top : inst->design, IDS_DSN_END_OF_REPORT, IDS_DSN_NEXT_PAGE,
                             MB_OK | MB_ICONEXCLAMATION);
            // Having run off the end, the engine can tell the page count, so lastPage becomes
            // known; currentPage stays where it was.
            inst->lastPage = static_cast<uint32_t>(SendEngine(inst, WM_GRE_RUN_GET_PAGE_COUNT));
        } else {
            ++inst->currentPage;
        }
        break;
    }
    case DSNCMD_PREVPAGE:
        PreviewMovePage(inst, 1);
        if (!inst->cachePages) inst->lastPage = 0;
        break;
    case DSNCMD_GOTOPAGE: PreviewMovePage(inst, 3); break;
    case DSNCMD_ZOOMACTUAL:
        inst->zoomState = 36;
        inst->scaleNum = inst->scaleDen = 1;
        inst->scrollX = inst->scrollY = 0;
        SetPreviewScrollRanges(inst);
        break;
    case DSNCMD_ZOOMFIT:
        inst->zoomState = 37;
        inst->scrollX = inst->scrollY = 0;
        // In preview FitPageZoom sets the scroll ranges itself, so this case needs no call of its
        // own as actual size does.
        FitPageZoom(inst);
        break;
    default: return 0;
    }
    if (inst->previewBar) InvalidateRect(inst->previewBar, nullptr, TRUE);
    UpdatePreviewBar(inst);
    return 1;
}

// The buttons go through RunCommand, while printing, painting and scrolling are handled on the
// spot. A code that matches nothing is still answered with 1.
LRESULT PreviewBarNotify(DesignerInstance* inst, UINT code) {
    switch (code) {
    case PVBN_PREVPAGE: return RunCommand(inst, DSNCMD_PREVPAGE);
    case PVBN_FIRSTPAGE: return RunCommand(inst, DSNCMD_FIRSTPAGE);
    case PVBN_NEXTPAGE: return RunCommand(inst, DSNCMD_NEXTPAGE);
    case PVBN_LASTPAGE: return RunCommand(inst, DSNCMD_LASTPAGE);
    case PVBN_CLOSE: return RunCommand(inst, DSNCMD_CLOSEPREVIEW);
    case PVBN_PRINT:
        PrintFromPreview(inst);
        TellOfData(inst);
        return 1;
    case PVBN_PAINT: PaintPreviewPage(inst); return 1;
    case PVBN_ZOOM: return RunCommand(inst, inst->zoomState == 37 ? DSNCMD_ZOOMACTUAL : DSNCMD_ZOOMFIT);
    default: break;
    }
    // The order follows the notification codes, counted from the first code of either range:
    // offset 2 is SB_PAGEUP, offset 6 the thumb. One table serves both directions because SB_LEFT
    // and SB_RIGHT have the values of SB_TOP and SB_BOTTOM.
    static constexpr int kCodes[7] = {SB_BOTTOM, SB_TOP, SB_PAGEUP, SB_PAGEDOWN, SB_LINEUP, SB_LINEDOWN,
                                      SB_THUMBPOSITION};
    if (code >= PVBN_VSCROLL_BOTTOM && code <= PVBN_VSCROLL_THUMB) {
        const int sb = kCodes[code - PVBN_VSCROLL_BOTTOM];
        const int position = sb == SB_THUMBPOSITION
                                 ? static_cast<int>(SendMessageA(inst->previewBar, WM_PVB_GETVSCROLLPOS, 0, 0))
                                 : 0;
        ScrollPreview(inst, true, sb, position);
        return 1;
    }
    if (code >= PVBN_HSCROLL_RIGHT && code <= PVBN_HSCROLL_THUMB) {
        const int sb = kCodes[code - PVBN_HSCROLL_RIGHT];
        const int position = sb == SB_THUMBPOSITION
                                 ? static_cast<int>(SendMessageA(inst->previewBar, WM_PVB_GETHSCROLLPOS, 0, 0))
                                 : 0;
        ScrollPreview(inst, false, sb, position);
        return 1;
    }
    return 1;
}

// Fits the page to the box's height first and goes by the width only if that comes out too wide. A
// page of 8500 by 11000 in a box 10000 wide and 5500 high becomes 4250 by 5500, scale 50 over 100.
// In a box 4000 by 11000 the width decides: 4000 by 5176, scale 47.
void FitPageZoom(DesignerInstance* inst) {
    if (inst->pageWidth <= 0 || inst->pageHeight <= 0) return;
    PostHostEvent(inst, 2339);
    int32_t boxWidth = inst->clientWidth, boxHeight = inst->clientHeight;
    // One and a half strips are taken off: the strip, the quarter that PaintPreviewPage leaves
    // above the page, and another quarter below it.
    if (inst->previewing) boxHeight -= BarHeightInches(inst) * 3 / 2;
    if (boxHeight < 1) boxHeight = 1;
    if (boxWidth < 1) boxWidth = 1;
    int32_t height = boxHeight;
    // The product is formed in 64 bits: sides of 50000 by 50000 thousandths would already overflow
    // 32.
    int32_t width = static_cast<int32_t>(static_cast<int64_t>(inst->pageWidth) * boxHeight / inst->pageHeight);
    if (width > boxWidth) {
        width = boxWidth;
        height = static_cast<int32_t>(static_cast<int64_t>(inst->pageHeight) * boxWidth / inst->pageWidth);
    }
    inst->fittedWidth = width;
    inst->fittedHeight = height;
    // A whole percentage, rounded down so that the played page does not outgrow its frame, and at
    // least 1, since PaintPreviewPage applies only a positive scale.
    inst->scaleNum = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(width) * 100 / inst->pageWidth));
    inst->scaleDen = 100;
    if (inst->previewBar) SendMessageA(inst->previewBar, WM_PVB_SETWORD, 1, 0);
    if (inst->ruler) SendMessageA(inst->ruler, WM_USER + 3, MAKEWPARAM(inst->scaleNum, inst->scaleDen), 0);
    if (inst->previewing) {
        SetPreviewScrollRanges(inst);
    } else {
        RebuildBlockWindows(inst, false, true);
    }
    if (inst->previewBar) InvalidateRect(inst->previewBar, nullptr, TRUE);
}

// Each range is what the content needs minus what the client shows, never below 0. At actual size
// a strip of 400, a client of 6000, a page of 11000 and a scroll bar of 170 give 5570. For a
// fitted page in the same client, 5400 high, the sum is 550 - 6000 + 5400 = -50, so nothing
// scrolls vertically.
void SetPreviewScrollRanges(DesignerInstance* inst) {
    if (!inst->previewBar) return;
    const int32_t bar = BarHeightInches(inst);
    int32_t maxY = 0, maxX = 0;
    if (inst->zoomState == 37) {
        maxY = bar * 11 / 8 - inst->clientHeight + inst->fittedHeight;
        maxX = inst->fittedWidth - inst->clientWidth + g_designer.vScrollInches;
    } else {
        maxY = bar - inst->clientHeight + inst->pageHeight + g_designer.hScrollInches;
        maxX = inst->pageWidth - inst->clientWidth + g_designer.vScrollInches;
    }
    inst->scrollMaxY = std::max(0, maxY);
    inst->scrollMaxX = std::max(0, maxX);
    // Offsets from before a resize or zoom may lie past the new ends; they are pulled in before
    // the scroll bars are set.
    inst->scrollX = std::clamp(inst->scrollX, 0, inst->scrollMaxX);
    inst->scrollY = std::clamp(inst->scrollY, 0, inst->scrollMaxY);
    SetScrollRange(inst->previewBar, SB_VERT, 0, inst->scrollMaxY, FALSE);
    SetScrollPos(inst->previewBar, SB_VERT, inst->scrollY, TRUE);
    SetScrollRange(inst->previewBar, SB_HORZ, 0, inst->scrollMaxX, FALSE);
    SetScrollPos(inst->previewBar, SB_HORZ, inst->scrollX, TRUE);
}

void ScrollPreview(DesignerInstance* inst, bool vertical, int code, int position) {
    int32_t x = inst->scrollX, y = inst->scrollY;
    // The reference picks the axis, so one switch serves both directions and the other offset goes
    // to MovePreview unchanged. MovePreview limits the result, so no case checks the ends.
    int32_t& v = vertical ? y : x;
    // Sideways a line is a quarter of an inch, or 197 thousandths, about 5 mm, when the designer
    // works in metric units.
    const int32_t line = vertical ? ToThousandths(inst, g_designer.lineHeight, true) : (inst->units ? 197 : 250);
    const int32_t page = vertical ? inst->clientHeight : inst->clientWidth;
    const int32_t max = vertical ? inst->scrollMaxY : inst->scrollMaxX;
    switch (code) {
    case SB_LINEUP: v -= line; break;
    case SB_LINEDOWN: v += line; break;
    case SB_PAGEUP: v -= page; break;
    case SB_PAGEDOWN: v += page; break;
    case SB_THUMBPOSITION: v = position; break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = max; break;
    default: return;
    }
    MovePreview(inst, x, y);
}

void SizePreview(DesignerInstance* inst, int width, int height) {
    if (!inst->previewBar) return;
    MoveWindow(inst->previewBar, 0, 0, width, height, TRUE);
    RECT client;
    // The client area is read back after the move, since the window's scroll bars take their share
    // of it.
    GetClientRect(inst->previewBar, &client);
    inst->clientWidth = GreGetScreenInches(client.right, 0);
    inst->clientHeight = GreGetScreenInches(client.bottom, 1);
    // The order counts: the fit needs the client size stored just above, and the ranges need the
    // fitted size it leaves.
    if (inst->zoomState == 37) FitPageZoom(inst);
    SetPreviewScrollRanges(inst);
    PlaceSampleMark(inst);
}
