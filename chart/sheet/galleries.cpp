/*
 * Shows the chart types as picture buttons on tool bars and applies the chosen one to the chart. A
 * click goes through OnPageCommand to select, which records the type, puts the matching Style page
 * into the sheet and posts a second command that marks the button. The chart keeps its old type
 * until ExchangeValues saves and calls Store. Store then also adjusts what depends on the type:
 * style, number of sets, statistics, error bars and the first Y axis.
 */
#include "galleries.h"

#include <algorithm>

#include "clapp.h"
#include "sheetids.h"
#include "sheetmodule.h"

namespace {

// Each row names the frame it fills, its bitmap and the graph types of its buttons from left to
// right. A button's command is kGallerySelect plus its type.
const std::vector<GalleryRow> kRows2D = {
    {IDC_GALLERY_ROW1, IDB_GALLERY_2D_1, {1, 10, 12, 9}},
    {IDC_GALLERY_ROW2, IDB_GALLERY_2D_2, {6, 3, 8, 5}},
    {IDC_GALLERY_ROW3, IDB_GALLERY_2D_3, {11, 19, 17, 22}},
};
const std::vector<GalleryRow> kRows3D = {
    {IDC_GALLERY_3D_ROW1, IDB_GALLERY_3D_1, {2, 4, 13, 14}},
    {IDC_GALLERY_3D_ROW2, IDB_GALLERY_3D_2, {21, 20}},
};
// A type's position here is the index of its page in m_stylePages: type 17 in the 2-D table uses
// entry 2. Changing the order means changing the order of those pages too.
const std::vector<int> kTable2D = {8, 3, 17, 12, 19, 5, 11, 6, 1, 10, 9, 22};
const std::vector<int> kTable3D = {14, 4, 13, 2, 21, 20};

constexpr SIZE kButton = {70, 70};
constexpr SIZE kImage = {64, 64};

bool oneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The style the new type starts with: the working style where the previous type
// draws its style the same way, else 0.
int styleFor(int type, int previous, int style) {
    if (oneOf(type, {1, 2})) return oneOf(previous, {1, 2}) ? style : 0;
    // Type 4 hands on any style, type 3 just those up to 5: style 6 of type 3 becomes 0.
    if (oneOf(type, {3, 4})) return previous == 4 || (previous == 3 && style <= 5) ? style : 0;
    if (oneOf(type, {6, 7, 10, 15, 16})) return oneOf(previous, {6, 7, 10, 15, 16}) ? style : 0;
    if (oneOf(type, {8, 14})) return oneOf(previous, {8, 14}) ? style : 0;
    if (type == 9) return 2;
    if (oneOf(type, {11, 18, 19})) return oneOf(previous, {11, 18, 19}) ? style : 0;
    // Type 22 keeps the working style whatever the previous type was.
    if (type == 22) return style;
    return 0;
}

// Compares first, so an element that already has the value is not written.
void setElement(CGraphIntArray& values, uint32_t index, int32_t value) {
    if (values.GetAt(index) != value) values.ElementAt(index) = value;
}

}  // namespace

CPPGallery::CPPGallery(CGraph* chart, HWND owner, UINT templateId, bool threeD)
    : CChartPage(chart, owner, templateId, 0, templateId), m_threeD(threeD) {}

CPPGallery2D::CPPGallery2D(CGraph* chart, HWND owner) : CPPGallery(chart, owner, IDD_GALLERY_2D, false) {}
CPPGallery3D::CPPGallery3D(CGraph* chart, HWND owner) : CPPGallery(chart, owner, IDD_GALLERY_3D, true) {}

const std::vector<int>& CPPGallery::StyleTable() const { return m_threeD ? kTable3D : kTable2D; }
const std::vector<GalleryRow>& CPPGallery::Rows() const { return m_threeD ? kRows3D : kRows2D; }

BOOL CPPGallery::OnInitDialog() {
    // The bars come first: setChecked looks for buttons in m_bars and marks nothing while it is
    // empty.
    makeRows();
    CChartPage::OnInitDialog();
    m_chart->SetModified(0);
    // The page counts as changed from the start, before a button is pressed.
    SetModified(true);
    return TRUE;
}

void CPPGallery::OnOK() {
    CChartPage::OnOK();
    CancelToClose();
}

// Builds one tool bar over each row's frame. A row whose frame is missing or whose bar cannot be
// created is left out, and m_bars owns the rest.
void CPPGallery::makeRows() {
    m_bars.clear();
    int separator = -1;
    for (const GalleryRow& row : Rows()) {
        HWND frame = Item(row.frame);
        if (!frame) continue;
        RECT r;
        ::GetWindowRect(frame, &r);
        // From screen to page coordinates, which a child window's position needs; the rectangle is
        // converted as two points.
        MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
        auto bar = std::make_unique<CToolBar>();
        if (!bar->Create(this, 0x5000A000, static_cast<UINT>(row.frame) + 100)) continue;
        bar->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        bar->LoadBitmap(ClModuleInstance(), static_cast<UINT>(row.bitmap));
        std::vector<UINT> ids;
        for (int type : row.types) {
            // Separators stand between the buttons, so buttons have even indexes and separators
            // odd ones: four types make seven items, with separators at 1, 3 and 5.
            if (!ids.empty()) ids.push_back(ID_SEPARATOR);
            ids.push_back(static_cast<UINT>(kGallerySelect + type));
        }
        bar->SetButtons(ids.data(), static_cast<int>(ids.size()));
        bar->SetSizes(kButton, kImage);
        bar->SetHeight(r.bottom - r.top);
        // The buttons spread over the frame: every row takes the gaps of a full row of
        // four, so the columns of all rows line up.
        if (separator < 0) {
            RECT first;
            bar->GetItemRect(0, &first);
            // What is left of the width after both margins and four buttons is shared by three
            // gaps. A frame 400 wide with a margin of 5 gives (400 - 10 - 280) / 3 = 36.
            separator = ((r.right - r.left) - 2 * first.left - 4 * static_cast<int>(kButton.cx)) / 3;
        }
        if (separator > 2)
            for (int i = 1; i < bar->GetCount(); i += 2) bar->SetButtonInfo(i, ID_SEPARATOR, TBBS_SEPARATOR, separator);
        m_bars.push_back(std::move(bar));
    }
}

// Types without a button, such as 7 or 18, are found on no bar and change nothing.
void CPPGallery::setChecked(int type, bool checked) {
    for (auto& bar : m_bars) {
        const int index = bar->CommandToIndex(static_cast<UINT>(kGallerySelect + type));
        if (index < 0) continue;
        const UINT style = bar->GetButtonStyle(index);
        bar->SetButtonStyle(index, checked ? style | TBBS_CHECKED : style & ~TBBS_CHECKED);
    }
}

// Called both when the page loads and on a click.
void CPPGallery::select(int type) {
    setChecked(m_selected, false);
    // Posted, not sent, so the mark is set after the current command has finished. It comes before
    // the test below, so pressing the selected button again marks it again.
    PostMessage(WM_COMMAND, static_cast<WPARAM>(kGalleryShow + type), 0);
    if (type == m_selected) return;
    m_selected = type;
    CGraphPropertySheet* sheet = Sheet();
    const std::vector<int>& table = StyleTable();
    const auto served = std::find(table.begin(), table.end(), type);
    // A type outside the style table leaves the present Style page in place.
    if (!sheet || served == table.end()) return;
    const size_t index = static_cast<size_t>(served - table.begin());
    if (index >= m_stylePages.size() || !m_stylePages[index]) return;
    const std::string style = SheetString(IDS_STYLE_TAB);
    // The Style page is known by its tab caption. The search ends at the first match.
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (sheet->GetPage(i)->Caption() == style) {
            sheet->ReplacePage(sheet->GetPage(i), m_stylePages[index]);
            return;
        }
}

bool CPPGallery::OnPageCommand(int id, int code, HWND control) {
    // Commands with no control handle come from the tool bars or from select; the offset from the
    // base is the graph type, 1 to 99.
    if (!control && id > kGallerySelect && id < kGallerySelect + 100) {
        select(id - kGallerySelect);
        if (!IsModified()) SetModified(true);
        return true;
    }
    if (!control && id > kGalleryShow && id < kGalleryShow + 100) {
        // A notice left from an earlier choice shows nothing.
        if (id - kGalleryShow == m_selected) setChecked(m_selected, true);
        return true;
    }
    return CChartPage::OnPageCommand(id, code, control);
}

bool CPPGallery::ExchangeValues(bool save) {
    CGraph& g = *m_chart;
    if (!save) {
        m_style = g.GraphStyle;
        m_oldType = g.GraphType;
        m_oldStyle = g.GraphStyle;
        m_oldSets = g.NumSets;
        select(g.GraphType);
        return true;
    }
    Store(g, m_threeD, m_selected, m_style, m_oldType, m_oldStyle, m_oldSets);
    // The next type starts from the style the chart has now (after "Apply Now" the page
    // stays open), not from the one it was opened with.
    m_style = g.GraphStyle;
    m_oldType = g.GraphType;
    m_oldStyle = g.GraphStyle;
    m_oldSets = g.NumSets;
    return true;
}

// Works on the chart passed in and on no page state. The old type, style and sets describe the
// chart before the change and are needed for the legend texts.
void CPPGallery::Store(CGraph& g, bool threeD, int selection, int workingStyle, int oldType, int oldStyle, int oldSets) {
    const int current = g.GraphType;
    // Line and high-low variants are chosen on the style page: the gallery's plain
    // type keeps them.
    if (!threeD && selection == 6 && oneOf(current, {6, 7, 15, 16})) selection = current;
    // If the chart is type 18 and button 11 is chosen, the selection becomes 18 and the type
    // counts as unchanged below.
    if (!threeD && selection == 11 && oneOf(current, {11, 18})) selection = current;
    // Leaving Time Series gives back the axis it forced; staying keeps it.
    if (oldType == 22 && selection != 22 && g.YAxisStyle.GetAt(0) == 2 && g.YAxisMax.GetAt(0) == 100.0 &&
        g.YAxisMin.GetAt(0) == -100.0)
        g.YAxisStyle.ElementAt(0) = 0;
    // With the type unchanged, style, sets, statistics and error bars stay as they are.
    if (selection == current) return;
    g.GraphType = static_cast<int16_t>(selection);
    g.SetModified(1);
    // Uses current, read before GraphType was overwritten, to judge whether the style can be
    // carried over.
    const int style = styleFor(selection, current, workingStyle);
    if (selection == 22) {
        g.YAxisStyle.ElementAt(0) = 2;
        // Limits are forced when both are equal; a real range such as 0 to 50 stays. The test for
        // leaving type 22 looks for exactly these 100 and -100.
        if (g.YAxisMax.GetAt(0) == g.YAxisMin.GetAt(0)) {
            g.YAxisMax.ElementAt(0) = 100.0;
            g.YAxisMin.ElementAt(0) = -100.0;
        }
    }
    g.GraphStyle = static_cast<int16_t>(style);
    // Some types fix the number of sets, others set a minimum. A chart with 3 sets gets 7 for type
    // 17, one with 9 keeps 9, and type 11 makes it 3 in either case.
    int sets = g.NumSets;
    if (!threeD) {
        if (selection == 1) sets = 1;
        if (selection == 5) sets = std::max(sets, 2);
        if (selection == 12) sets = 2;
        if (selection == 11) sets = 3;
        if (selection == 18 || selection == 19) sets = 4;
        if (selection == 17) sets = std::max(sets, 7);
        // Types 3 and 8 keep their line statistics just while there is an overlay graph.
        const bool keepStats = oneOf(selection, {6, 9, 11, 17, 18, 19}) || (oneOf(selection, {3, 8}) && g.OverlayGraph != 0);
        if (!keepStats) g.LineStats = 0;
        // Element 0 is the Y direction, kept for types 3, 6 and 9; element 1 is X, kept for type
        // 9.
        if (!oneOf(selection, {3, 6, 9})) setElement(g.EBarSource, 0, 0);
        if (selection != 9) setElement(g.EBarSource, 1, 0);
    } else {
        if (selection == 2) sets = 1;
        if (selection == 20) sets = std::max(sets, 2);
        // A setting other than 0 is left as it is.
        if ((selection == 20 || selection == 21) && g.True3D == 0) g.True3D = 1;
        g.LineStats = 0;
        setElement(g.EBarSource, 0, 0);
        setElement(g.EBarSource, 1, 0);
    }
    g.NumSets = static_cast<int16_t>(sets);
    // Runs once the new type, style and sets are in the chart, so that they can be set against the
    // old ones.
    g.FitLegendTexts(oldType, oldStyle, oldSets);
    g.DoDrawMode(g.GetDrawMode());
}
