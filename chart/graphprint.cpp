// Printing a chart (through the charting engine on the default printer, or into a
// caller's device context), help, the placement of the chart's dialogs and the notice
// that the chart changed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cgraph.h"
#include "chartengine.h"
#include "chartmessages.h"
#include "gresaveddc.h"

// Draws a second chart with this chart's properties in its own popup window, so that print
// settings are made on the copy. The caller must delete the result; null means the window could
// not be created.
CGraph* CGraph::MakePrintCopy(int colour, const RECT* rectangle) {
    RECT r = {};
    if (rectangle) r = *rectangle;
    else if (m_hWnd) ::GetClientRect(m_hWnd, &r);
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) r = RECT{0, 0, 480, 360};
    auto copy = std::make_unique<CGraph>();
    copy->m_live = 0;
    if (!copy->Create("", WS_POPUP, r, nullptr, 0)) return nullptr;
    copy->CopyPropertiesFrom(*this);
    copy->m_live = 1;
    // Set after the property copy, which could otherwise overwrite it, and before the draw, which
    // must already show it.
    copy->DrawStyle = static_cast<int16_t>(colour);
    copy->SetDrawMode(GRAPH_DRAW);
    return copy.release();
}

void CGraph::DeletePrintCopy(CGraph* copy) { delete copy; }

int CGraph::Print() {
    if (m_page < 0 || !m_sessionOpen) return 0;
    // A device context in element 0 takes the chart instead of the default printer. Only that path
    // can answer 1; the printer path answers 0 even after a good print.
    if (m_printTarget.GetAt(0)) return PrintToDC();
    std::unique_ptr<CGraph> copy(MakePrintCopy((PrintStyle & 1) ? 1 : 0, nullptr));
    if (!copy || copy->PageHandle() < 0) return 0;
    const GswTable& e = ChartEngine();
    e.GswSelectPage(copy->PageHandle(), copy->PageSelection.value);
    // The chart's title names the print job (the engine names an untitled one "Chart").
    if (e.GswStartPrint("", GraphTitle, 0) != GSW_OK) {
        TellPrintFailed();
        return 0;
    }
    const double W = e.GswGetPrintWidth(1), H = e.GswGetPrintHeight(1);
    const double w = e.GswGetChartWidth(0, 1), h = e.GswGetChartHeight(0, 1);
    // The chart stands 10 units from the right edge, midway down: W 210, H 297, w 150 and h 100
    // give left 50, top 98.5 and bottom 198.5. Too large a chart is held to margins of 10.
    const double right = W - 10, left = std::max(10.0, right - w), top = std::max(10.0, (H - h) * 0.5);
    e.GswSetPrintArea(top, left, H - top, right, 1, 3);
    const bool printed = e.GswPrintPage(0, 1, (PrintStyle & 2) ? GSW_PRINT_FRAMED : GSW_PRINT_PLAIN) == GSW_OK;
    // Ends the job even when the page failed, and before the message box, which would hold it open
    // until the user answers.
    e.GswEndPrint();
    if (!printed) TellPrintFailed();
    return 0;
}

// A print that could not start or could not print its page says so, naming the printer;
// a print given up for a quit says nothing: the host is ending.
void CGraph::TellPrintFailed() {
    MSG quit;
    if (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return;
    // The default printer as the system names it: "device,driver,port".
    char entry[512] = {};
    GetProfileStringA("windows", "device", "", entry, sizeof entry);
    const std::string device = std::string(entry).substr(0, std::string(entry).find(','));
    const std::string text = !device.empty() ? "The chart could not be printed on " + device + "."
                                             : std::string("The chart could not be printed: no printer is set up.");
    ChartMessageBox(text.c_str(), kGraphComponentTitle);
}

// Works on nine numbers: the device context, the chart's position (1, 2) and size (3, 4), the
// origin subtracted from the position (5, 6) and the extent that matches the device's full
// resolution (7, 8). A copy of the chart supplies the metafile played into the context.
int CGraph::PrintToDC() {
    int32_t t[9];
    for (uint32_t i = 0; i < 9; ++i) t[i] = m_printTarget.GetAt(i);
    auto dc = reinterpret_cast<HDC>(static_cast<INT_PTR>(t[0]));
    RECT r = {};
    if (t[3] && t[4]) {
        ::GetWindowRect(GetDesktopWindow(), &r);
        r.right /= 2;
        r.bottom /= 2;
        // Shapes the copy like its target, so that the picture is not distorted: on a 1920 x 1080
        // desktop, a size of 3000 by 6000 turns 960 x 540 into 270 x 540.
        if (t[3] < t[4]) r.right = r.left + MulDiv(t[3], r.bottom - r.top, t[4]);
        else r.bottom = r.top + MulDiv(r.right - r.left, t[4], t[3]);
    } else if (m_hWnd) {
        ::GetClientRect(m_hWnd, &r);
    }
    std::unique_ptr<CGraph> copy(MakePrintCopy((PrintStyle & 1) ? 1 : 0, &r));
    // Without a picture nothing was printed, and the answer says so.
    if (!copy || copy->PageHandle() < 0) return 0;
    const GswTable& e = ChartEngine();
    auto picture = reinterpret_cast<HMETAFILE>(copy->ReadPageValue(GSW_PAGE_METAFILE));
    // Reading the metafile selected the copy's page, so this chart's page is selected again before
    // its size is asked.
    e.GswSelectPage(m_page, PageSelection.value);
    const double chartWidth = e.GswGetChartWidth(m_page, 0), chartHeight = e.GswGetChartHeight(m_page, 0);
    copy.reset();
    if (!picture) return 0;
    {
        // The caller's pen, brush and mapping come back at the end.
        GreSavedDC state(dc);
        // The viewport extent set below counts only in a scalable mapping mode; in MM_TEXT the
        // picture would not stretch to w x h.
        SetMapMode(dc, MM_ANISOTROPIC);
        const int resX = GetDeviceCaps(dc, HORZRES), resY = GetDeviceCaps(dc, VERTRES);
        const int mmX = GetDeviceCaps(dc, HORZSIZE), mmY = GetDeviceCaps(dc, VERTSIZE);
        // Nothing is played without a place to play it, nor with a divisor of 0.
        const bool valid = t[1] >= t[5] && t[2] >= t[6] && t[3] >= 0 && t[4] >= 0 && t[7] && t[8];
        if (valid) {
            // The caller's units become pixels: position 1500, origin 300, extent 12000 and 2400
            // pixels across give x = 1200 * 2400 / 12000 = 240.
            const int x = MulDiv(t[1] - t[5], resX, t[7]), y = MulDiv(t[2] - t[6], resY, t[8]);
            int w = MulDiv(t[3], resX, t[7]), h = MulDiv(t[4], resY, t[8]);
            bool playable = true;
            // A single size of 0 follows from the other by the chart's proportions: h 600 with a
            // chart of 400 by 300 gives w 800.
            if (!t[3] && t[4]) {
                playable = chartHeight > 0;
                if (playable) w = static_cast<int>(h / chartHeight * chartWidth);
            } else if (t[3] && !t[4]) {
                playable = chartWidth > 0;
                if (playable) h = static_cast<int>(w / chartWidth * chartHeight);
            } else if (!t[3] && !t[4]) {
                // With both sizes 0 the chart's own size counts, taken as millimetres: 2400 pixels
                // over 200 mm turn a width of 100 into 1200 pixels.
                playable = mmX > 0 && mmY > 0;
                if (playable) {
                    w = static_cast<int>(static_cast<double>(resX) / mmX * chartWidth);
                    h = static_cast<int>(static_cast<double>(resY) / mmY * chartHeight);
                }
            }
            if (playable) {
                SetViewportExtEx(dc, w, h, nullptr);
                SetViewportOrgEx(dc, x, y, nullptr);
                PlayMetaFile(dc, picture);
            }
            if (playable && (PrintStyle & 2)) {
                SetMapMode(dc, MM_TEXT);
                SetViewportOrgEx(dc, 0, 0, nullptr);
                SelectObject(dc, GetStockObject(BLACK_PEN));
                SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
                Rectangle(dc, x, y, x + w, y + h);
            }
        }
    }
    DeleteMetaFile(picture);
    return 1;
}

// Help ---------------------------------------------------------------------------------------

void CGraph::ShowHelp(const char* keyword) {
    const char* file = m_live ? static_cast<const char*>(HelpFile) : "GRAPHPPD.HLP";
    if (!keyword || !*keyword) {
        WinHelpA(m_hWnd, file, HELP_CONTENTS, 0);
        return;
    }
    // A multi-key record: its size, the key table letter, the keyword.
    const size_t length = std::strlen(keyword);
    // For "Axis" the record is 10 bytes: four of size, the letter, four characters and a final
    // zero, which the zero-filled vector supplies.
    std::vector<uint8_t> record(sizeof(DWORD) + 2 + length, 0);
    const auto size = static_cast<DWORD>(length + 6);
    std::memcpy(record.data(), &size, sizeof size);
    record[sizeof(DWORD)] = 'P';
    std::memcpy(record.data() + sizeof(DWORD) + 1, keyword, length);
    WinHelpA(m_hWnd, file, HELP_MULTIKEY, reinterpret_cast<ULONG_PTR>(record.data()));
}

// Dialogs and notices ---------------------------------------------------------------------------

void CGraph::RememberPosition(HWND window) {
    RECT r;
    if (!window || !::GetWindowRect(window, &r)) return;
    m_dialogX = static_cast<int16_t>(std::max<LONG>(0, (r.left + r.right) / 2));
    m_dialogY = static_cast<int16_t>(std::max<LONG>(0, (r.top + r.bottom) / 2));
}

void CGraph::CenterDialog(HWND dialog) {
    if (!dialog) return;
    if (m_dialogX == -1 && m_dialogY == -1) RememberPosition(m_hWnd);
    RECT d, desktop;
    ::GetWindowRect(dialog, &d);
    ::GetWindowRect(GetDesktopWindow(), &desktop);
    const int width = d.right - d.left, height = d.bottom - d.top;
    // The dialog's top left corner goes to the remembered point, moved back where it would pass
    // the desktop's edge: from 1700 on a desktop 1920 wide, a dialog 400 wide moves to 1520.
    const int x = std::min<int>(m_dialogX, desktop.right - width), y = std::min<int>(m_dialogY, desktop.bottom - height);
    ::SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGraph::SetModified(int16_t flag) {
    m_modified = flag;
    if (flag) NotifyParent(1);
}

// Tells the owner window, or the parent where there is no owner, in the form of a control's
// notification: id in the low word, code in the high word. The message is posted, so the chart
// does not wait for its handler.
void CGraph::NotifyParent(int16_t code) {
    if (!m_hWnd) return;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    HWND tell = owner ? owner : ::GetParent(m_hWnd);
    if (!tell) return;
    ::PostMessageA(tell, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_hWnd), static_cast<uint16_t>(code)),
                 reinterpret_cast<LPARAM>(m_hWnd));
}
