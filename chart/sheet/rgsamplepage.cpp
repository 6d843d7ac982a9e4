// The report chart's sample page: seven worked examples of a binding, each with its
// fields and a small live chart.
#include <string>

#include "cgraph.h"
#include "reportids.h"
#include "reportpages.h"
#include "sheetmodule.h"

// A row's index here is also the offset added to the page's string ids and the position in the
// list, so a row can only be moved or inserted together with its name, texts, data, labels and
// legends.
const CSampleDialog::Example CSampleDialog::kExamples[7] = {
    {4, 1, 6, 3}, {2, 0, 4, 1}, {14, 1, 5, 3}, {4, 7, 6, 2}, {13, 0, 4, 1}, {3, 1, 6, 1}, {13, 0, 4, 3},
};

namespace {
// Must equal the size of kExamples: it bounds both the filling of the list and the index check in
// show().
constexpr int kExampleCount = 7;
// The chart's inset in the frame control: left, top, right, bottom.
constexpr RECT kInset = {3, 7, 6, 10};
}  // namespace

// Cuts the text at tabs into exactly count elements. The last one takes all that is left, tabs
// included: "A\tB\tC" with a count of 2 gives "A" and "B\tC". If the text runs out early, the
// remaining elements stay as SetSize() left them.
void FillFromTabs(CGraphStringArray& target, const std::string& text, int count) {
    target.SetSize(static_cast<uint32_t>(count));
    size_t from = 0;
    for (int i = 0; i < count && from <= text.size(); ++i) {
        const size_t tab = i + 1 < count ? text.find('\t', from) : std::string::npos;
        target.ElementAt(static_cast<uint32_t>(i)) = text.substr(from, tab == std::string::npos ? std::string::npos : tab - from).c_str();
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
}

CSampleDialog::CSampleDialog(int value) : CGraphPropertyPage(IDD_RG_SAMPLES, IDS_RG_CAP_SAMPLES), m_value(value) {}

CSampleDialog::~CSampleDialog() { delete m_sample; }

BOOL CSampleDialog::OnInitDialog() {
    // The page window is made again at each visit: so is its chart.
    delete m_sample;
    m_sample = new (std::nothrow) CGraph();
    HWND frame = Item(IDC_RG_SAMPLE_FRAME);
    RECT area = {};
    ::GetClientRect(frame, &area);
    // Client coordinates of the frame, which is the chart's parent. A frame of 200 by 100 gives
    // left 3, top 7, right 194, bottom 90.
    const RECT at = {area.left + kInset.left, area.top + kInset.top, area.right - kInset.right, area.bottom - kInset.bottom};
    if (!m_sample || !m_sample->Create("", WS_CHILD | WS_VISIBLE, at, frame, 100)) {
        // The pointer must be null after a failure: show() tests it, and the destructor and the
        // next OnInitDialog() delete it again.
        delete m_sample;
        m_sample = nullptr;
        return FALSE;
    }
    for (uint32_t i = 0; i < m_sample->Background.GetSize(); ++i) m_sample->Background.ElementAt(i) = 7;
    HWND list = Item(IDC_RG_SAMPLE_LIST);
    ::SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (int s = 0; s < kExampleCount; ++s)
        ::SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SheetString(IDS_RG_SAMPLE_NAME + s).c_str()));
    ::SendMessageA(list, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the first example has to be shown by hand.
    show();
    return TRUE;
}

bool CSampleDialog::OnPageCommand(int id, int code, HWND control) {
    if (control && id == IDC_RG_SAMPLE_LIST && code == CBN_SELCHANGE) {
        show();
        return true;
    }
    return CGraphPropertyPage::OnPageCommand(id, code, control);
}

void CSampleDialog::show() {
    // CB_GETCURSEL gives -1 when nothing is selected, which the range check below turns away
    // before kExamples is indexed.
    const int s = static_cast<int>(::SendMessageA(Item(IDC_RG_SAMPLE_LIST), CB_GETCURSEL, 0, 0));
    if (!m_sample || s < 0 || s >= kExampleCount) return;
    const UINT texts[4][2] = {{IDC_RG_SAMPLE_ROWS, IDS_RG_SAMPLE_ROWS}, {IDC_RG_SAMPLE_SERIES, IDS_RG_SAMPLE_SERIES},
                              {IDC_RG_SAMPLE_VALUES, IDS_RG_SAMPLE_VALUES}, {IDC_RG_SAMPLE_STATS, IDS_RG_SAMPLE_STATS}};
    for (const auto& [control, base] : texts)
        ::SetDlgItemTextA(GetSafeHwnd(), static_cast<int>(control), SheetString(base + static_cast<UINT>(s)).c_str());
    CGraph& g = *m_sample;
    const Example& e = kExamples[s];
    g.True3D = 1;
    g.DataReset(9);
    g.GraphType = e.type;
    g.GraphStyle = e.style;
    g.NumPoints = e.points;
    g.NumSets = e.sets;
    g.GraphTitle = SheetString(IDS_RG_SAMPLE_NAME + static_cast<UINT>(s)).c_str();
    g.SetDataText(SheetString(IDS_RG_SAMPLE_DATA + static_cast<UINT>(s)).c_str());
    // In types 1 and 2 the points are named in the legend, so the labels go to LegendText, and the
    // set legends are skipped because they would overwrite them.
    const bool pie = e.type == 1 || e.type == 2;
    FillFromTabs(pie ? g.LegendText : g.LabelText, SheetString(IDS_RG_SAMPLE_LABELS + static_cast<UINT>(s)), e.points);
    const std::string legends = SheetString(IDS_RG_SAMPLE_LEGENDS + static_cast<UINT>(s));
    if (!pie && !legends.empty()) FillFromTabs(g.LegendText, legends, e.sets);
    g.DoDrawMode(g.GetDrawMode());
}
