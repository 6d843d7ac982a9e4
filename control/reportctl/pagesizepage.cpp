/*
 * Edits page size, margins, columns and gutter, and applies them to a report. The values come from
 * the form selected on the forms page or else from the report, pass through DoDataExchange, and
 * reach the engine in ApplyPageSetup, where a form found by its number goes before the page's
 * values. The column width is worked out from the other fields whenever one loses the focus.
 * m_loading is set while the code itself writes to the fields, so that OnCommand doesn't take this
 * for typing.
 */
#include "pagesizepage.h"

#include "cgregroup.h"
#include "cgrereport.h"
#include "formspage.h"
#include "lengthddx.h"
#include "wendrix.h"

namespace {
constexpr int32_t kNarrowest = 125;  // a column is never narrower than an eighth of an inch
// updateColumnWidth picks its values by position in this table, so a change of order here needs
// the same change there.
constexpr int kFields[] = {HVC_TOP,   HVC_BOTTOM,       HVC_LEFT,         HVC_RIGHT,         HVC_GUTTER,
                           HVC_PAGE_WIDTH, HVC_PAGE_HEIGHT, HVC_COLUMN_WIDTH, HVC_DETAIL_HEIGHT, HVC_COLUMNS};

int metricSetting() {
    CWinApp* app = CWinApp::GetApp();
    return app ? int(app->GetProfileInt("Report", "Units", 0)) : 0;
}

CGREBlock detailBlock(CGREReport* report) { return CGREBlock(report, report->GetBlock(0, 1)); }
}  // namespace

uint32_t MaximumColumns(int32_t width, int32_t left, int32_t right, uint32_t gutter) {
    const uint32_t printable = uint32_t(width - left - right);
    if (printable < gutter + kNarrowest) return 1;
    // The first column needs 125, each further one 125 and a gutter. A width of 8500 with margins
    // of 500 and a gutter of 125 leaves 7500, so (7500 - 125) / 250 + 1 = 30 columns.
    return (printable - kNarrowest) / (gutter + kNarrowest) + 1;
}

int32_t ColumnWidthOf(int32_t width, int32_t left, int32_t right, int32_t gutter, int32_t columns) {
    if (columns < 1) return 0;
    // There is one gutter fewer than columns. For a width of 8500, margins of 500, a gutter of 250
    // and 3 columns this is (8500 - 1000 - 500) / 3 = 2333, rounded down.
    const int32_t each = ((1 - columns) * gutter - right - left + width) / columns;
    return each < 0 ? 0 : each;
}

CPageSizePage::CPageSizePage(CReportCtlProperties* properties, CGREReport* report)
    : CReportPropPage(HVDLG_PAGESETUP, 1137, properties), m_metric(metricSetting()), m_report(report) {}

// A null form means the report's own settings. If the report can't give its page size or margins,
// the members keep what they held before.
void CPageSizePage::LoadValues(const CPaperForm* form) {
    if (form) {
        m_columns = form->m_across;
        m_pageWidth = form->PaperWidth();
        m_pageHeight = form->PaperHeight();
        m_top = form->m_top;
        m_left = form->m_left;
        m_right = form->RightMargin();
        m_bottom = form->BottomMargin();
        m_gutter = uint32_t(form->Gutter());
        m_columnWidth = form->m_width;
        m_detailHeight = form->m_height;
        return;
    }
    m_columns = m_report->GetColumns();
    GrePageSize size = {};
    if (m_report->GetPageSize(&size)) {
        m_pageWidth = size.width;
        m_pageHeight = size.height;
    }
    GreMargins margins = {};
    if (m_report->GetPageMargins(&margins)) {
        m_left = margins.left;
        m_top = margins.top;
        m_right = margins.right;
        m_bottom = margins.bottom;
    }
    m_gutter = uint32_t(m_report->GetColumnsGutter());
    m_columnWidth = m_report->GetColumnWidth();
    CGREBlock detail = detailBlock(m_report);
    m_detailHeight = detail.GetHandle() ? detail.GetMinimumHeight() : 0;
}

const CPaperForm* CPageSizePage::StartForm() const {
    // The forms page is asked for its selection only while it has a window.
    return m_formsPage && m_formsPage->m_hWnd ? m_formsPage->SelectedForm() : nullptr;
}

BOOL CPageSizePage::OnInitDialog() {
    m_changedMark = IsModified();
    // ApplyPageSetup takes values from this page only once this is set; a page that was never
    // opened has none to give.
    m_initialised = 1;
    // The members must be loaded before the base class's OnInitDialog, which is where the fields
    // are filled from them.
    LoadValues(StartForm());
    m_forms.Load();
    m_loading = true;
    CReportPropPage::OnInitDialog();
    m_loading = false;
    SetModified(m_changedMark != 0);
    return TRUE;
}

void CPageSizePage::TakeForm(const CPaperForm* form) {
    // Without a window there are no fields to update. When the page is opened later, OnInitDialog
    // asks StartForm for the selection itself.
    if (!m_hWnd) return;
    LoadValues(form);
    m_loading = true;
    UpdateData(false);
    m_loading = false;
    SetModified(true);
}

void CPageSizePage::DoDataExchange(CDataExchange* dx) {
    DDX_Text(dx, HVC_COLUMNS, m_columns);
    // This first part reads every field and checks it against fixed limits only. Limits that
    // depend on other fields have to wait until those have been read.
    DDV_CountRange(dx, uint32_t(m_columns), 1, 999);
    DDX_Length(dx, HVC_GUTTER, m_gutter, m_metric);
    DDV_LengthRange(dx, m_gutter, 0u, 30000u, m_metric);
    DDX_Length(dx, HVC_PAGE_WIDTH, m_pageWidth, m_metric);
    DDV_LengthRange(dx, m_pageWidth, 0, 30000, m_metric);
    DDX_Length(dx, HVC_PAGE_HEIGHT, m_pageHeight, m_metric);
    DDV_LengthRange(dx, m_pageHeight, 0, 30000, m_metric);
    DDX_Length(dx, HVC_TOP, m_top, m_metric);
    DDV_LengthRange(dx, m_top, 0, 30000, m_metric);
    DDX_Length(dx, HVC_LEFT, m_left, m_metric);
    DDV_LengthRange(dx, m_left, 0, 30000, m_metric);
    DDX_Length(dx, HVC_BOTTOM, m_bottom, m_metric);
    DDV_LengthRange(dx, m_bottom, 0, 30000, m_metric);
    DDX_Length(dx, HVC_RIGHT, m_right, m_metric);
    DDV_LengthRange(dx, m_right, 0, 30000, m_metric);
    DDX_Length(dx, HVC_COLUMN_WIDTH, m_columnWidth, m_metric);
    auto atLeast0 = [](int32_t v) { return v < 0 ? 0 : v; };
    DDX_Length(dx, HVC_DETAIL_HEIGHT, m_detailHeight, m_metric);
    // The detail can be no higher than what the top and bottom margins leave of the page, all
    // three having been read above.
    DDV_LengthRange(dx, m_detailHeight, 0, atLeast0(m_pageHeight - m_top - m_bottom), m_metric);
    // Each margin leaves the report room on the page, as the engine requires: at least
    // the narrowest column between it and the opposite one, across and down.
    dx->PrepareEditCtrl(HVC_TOP);
    // A page 11000 high with a bottom margin of 500 allows a top margin of up to 10375. The
    // preceding PrepareEditCtrl is needed because the last field read was another one, and a
    // refusal would put the focus there.
    DDV_LengthRange(dx, m_top, 0, atLeast0(m_pageHeight - m_bottom - kNarrowest), m_metric);
    dx->PrepareEditCtrl(HVC_BOTTOM);
    DDV_LengthRange(dx, m_bottom, 0, atLeast0(m_pageHeight - m_top - kNarrowest), m_metric);
    dx->PrepareEditCtrl(HVC_LEFT);
    DDV_LengthRange(dx, m_left, 0, atLeast0(m_pageWidth - m_right - kNarrowest), m_metric);
    dx->PrepareEditCtrl(HVC_RIGHT);
    DDV_LengthRange(dx, m_right, 0, atLeast0(m_pageWidth - m_left - kNarrowest), m_metric);
    dx->PrepareEditCtrl(HVC_GUTTER);
    DDV_LengthRange(dx, m_gutter, 0u, uint32_t(m_pageWidth - m_left - m_right - kNarrowest), m_metric);
    dx->PrepareEditCtrl(HVC_COLUMNS);
    // The column limit comes last because it is calculated from the width, side margins and
    // gutter, which have passed their own checks by now.
    DDV_CountRange(dx, uint32_t(m_columns), 1, MaximumColumns(m_pageWidth, m_left, m_right, m_gutter));
}

void CPageSizePage::updateColumnWidth() {
    // Recomputed when every field reads; a field that does not is refused only when the
    // page is left, not on each move of the focus.
    int32_t values[10] = {};
    for (size_t i = 0; i < 10; ++i) {
        // The column width is the result, so whatever its field holds must not stop the
        // calculation.
        if (kFields[i] == HVC_COLUMN_WIDTH) continue;
        BOOL ok = FALSE;
        if (kFields[i] == HVC_COLUMNS) {
            values[i] = int32_t(GetDlgItemInt(m_hWnd, HVC_COLUMNS, &ok, TRUE));
        } else {
            values[i] = ToolsGetDlgItemFixed(m_hWnd, kFields[i], &ok, 0, m_metric, 3);
        }
        // One unreadable field ends the update quietly and leaves the old column width showing.
        if (!ok) return;
    }
    // kFields order: top, bottom, left, right, gutter, width, height, column width, detail, columns.
    m_columnWidth = ColumnWidthOf(values[5], values[2], values[3], values[4], values[9]);
    m_loading = true;
    ToolsSetDlgItemFixed(m_hWnd, HVC_COLUMN_WIDTH, m_columnWidth, 0, m_metric, 3);
    m_loading = false;
}

bool CPageSizePage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    // The test takes the fields' ids to be one unbroken range from HVC_TOP to HVC_COLUMNS; a
    // control with an id in between would have its commands swallowed here.
    if (id < HVC_TOP || id > HVC_COLUMNS) return CReportPropPage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == EN_KILLFOCUS) {
        updateColumnWidth();
    } else if (HIWORD(wParam) == EN_CHANGE && id != HVC_COLUMN_WIDTH && !m_loading) {
        // Once a value is typed, the page no longer matches the chosen form, so its number is
        // cleared and the forms page, if there is one, is switched to custom.
        m_properties->m_form = 0;
        if (m_formsPage) m_formsPage->SwitchToCustom();
        SetModified(true);
    }
    return true;
}

int ApplyPageSetup(CReportCtlProperties* properties, CGREReport* report, CPageSizePage* page) {
    CPaperFormList forms;
    forms.SetPaperKind(PaperKindOfForm(properties->m_form));
    forms.Load();
    const CPaperForm* form = forms.FindByNumber(properties->m_form);
    GrePageSize size;
    GreMargins margins;
    uint32_t columns, gutter;
    int32_t detailHeight;
    if (form) {
        size = {form->PaperWidth(), form->PaperHeight()};
        margins = {form->m_left, form->m_top, form->RightMargin(), form->BottomMargin()};
        columns = uint32_t(form->m_across);
        gutter = uint32_t(form->Gutter());
        detailHeight = form->m_vPitch;
    } else if (page && page->m_initialised) {
        size = {page->m_pageWidth, page->m_pageHeight};
        margins = {page->m_left, page->m_top, page->m_right, page->m_bottom};
        columns = uint32_t(page->m_columns);
        gutter = page->m_gutter;
        detailHeight = page->m_detailHeight;
    } else {
        // With neither a form nor an opened page there is nothing to apply, and the report stays
        // as it is.
        return 1;
    }
    // The engine refuses a page that the old margins would leave no room on, and margins
    // that the old page has no room for: the other order then.
    if (report->SetPageSize(&size)) {
        report->SetPageMargins(&margins);
    } else {
        report->SetPageMargins(&margins);
        report->SetPageSize(&size);
    }
    report->SetColumns(columns);
    report->SetColumnsGutter(gutter);
    CGREBlock detail = detailBlock(report);
    // A report without a detail block has no height to set; the other settings are still applied.
    if (detail.GetHandle()) detail.SetMinimumHeight(uint32_t(detailHeight));
    return 1;
}

int32_t FormFromReport(CGREReport* report) {
    CGREBlock detail = detailBlock(report);
    const int32_t detailHeight = detail.GetHandle() ? detail.GetMinimumHeight() : 0;
    // Both structures start at zero, so a failed query compares as zeros and not as leftover
    // memory.
    GreMargins margins = {};
    GrePageSize size = {};
    report->GetPageMargins(&margins);
    report->GetPageSize(&size);
    return CPaperFormList::FindByLayout(size.width, size.height, margins, report->GetColumns(),
                                        report->GetColumnWidth(), report->GetColumnsGutter(), detailHeight);
}
