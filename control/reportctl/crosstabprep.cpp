/*
 * Turns a report into one that shows a crosstab, in two steps on the same report. BuildCrossTab
 * creates the crosstab from the first source columns marked as row, column and value, and hands it
 * to the designer's wizard when there is a window. PrepareCrossTabBlocks then empties the report
 * footer and puts in one field whose formula is the crosstab's name. That name is all that ties
 * the steps together, so building comes first.
 */
#include "crosstabprep.h"

#include "cgeeformula.h"
#include "cgregroup.h"
#include "cgreline.h"
#include "cgrereport.h"
#include "cgrextab.h"
#include "plxdesign.h"
#include "reportctlprops.h"

namespace {

constexpr UINT HVIDS_XTAB_NAME = 1127;          // "xtab1"
constexpr UINT HVIDS_XTAB_ROW_TOTAL = 1128;     // "Total"
constexpr UINT HVIDS_XTAB_COLUMN_TOTAL = 1129;  // "Total"
// The statistic that the crosstab shows first.
constexpr uint32_t kFirstStatistic = 10;

// Both steps take the name from here, so the crosstab created and the name in the footer's formula
// agree even when the resource string is missing.
CString crosstabName() {
    const CString name = ClLoadString(HVIDS_XTAB_NAME);
    return name.IsEmpty() ? CString("xtab1") : name;
}

// The first column of the role, or null.
const SourceInputRecord* firstMarked(const SourceInputList& sources, int (SourceInputRecord::*role)() const) {
    // List order decides: with the entries at 2 and 4 marked, the one at 2 is returned.
    for (int i = 0; i < sources.GetCount(); ++i)
        if ((sources.GetAt(i)->*role)()) return sources.GetAt(i);
    return nullptr;
}

}  // namespace

int BuildCrossTab(CGREReport* report, const SourceInputList& sources, HWND designWindow, HWND parent) {
    if (!report) return 0;
    CGREXTab crosstab(report, 0u);
    if (!crosstab.Create(crosstabName())) return 0;
    CGEEContext* context = &report->GetFormulasObject();
    // Only the first column marked for each axis gives it a formula.
    auto axis = [&](int (SourceInputRecord::*role)() const, int (CGREXTab::*set)(const CObList&)) {
        const SourceInputRecord* marked = firstMarked(sources, role);
        CGEEExpression expression(context, nullptr);
        CObList list;
        // The list holds the address of a local expression, so nothing may keep that pointer after
        // the setter returns.
        list.AddTail(&expression);
        // With no marked column, or a name that does not parse, the setter is not called and the
        // build goes on without that axis.
        if (marked && expression.Parse(marked->GetColumnName(), "")) (crosstab.*set)(list);
    };
    axis(&SourceInputRecord::IsRowItem, &CGREXTab::SetRowFormulas);
    axis(&SourceInputRecord::IsColumnItem, &CGREXTab::SetColumnFormulas);
    if (const SourceInputRecord* value = firstMarked(sources, &SourceInputRecord::IsValueItem)) {
        CGEEExpression expression(context, nullptr);
        if (expression.Parse(value->GetColumnName(), "")) crosstab.SetCellFormula(FromHandle(expression.GetHandle()));
    }
    crosstab.SetRowTotalLabel(ClLoadString(HVIDS_XTAB_ROW_TOTAL));
    crosstab.SetColumnTotalLabel(ClLoadString(HVIDS_XTAB_COLUMN_TOTAL));
    crosstab.SetStatShown(kFirstStatistic, 1);
    crosstab.SetStatOrder(kFirstStatistic, 0);
    crosstab.SetDefaultHeadings(1);
    crosstab.SetColumnSummary(1);
    CString title;
    if (crosstab.GetDefaultStatLabel(kFirstStatistic, title)) crosstab.SetStatLabel(kFirstStatistic, title);
    // SendMessageA returns only after the window has handled the message, so the local crosstab
    // object outlives the wizard's use of its handle.
    if (designWindow)
        SendMessageA(designWindow, WM_DSN_CROSSTABWIZARD, reinterpret_cast<WPARAM>(parent),
                     static_cast<LPARAM>(crosstab.GetHandle()));
    // Also reached when an axis or the cell got no formula; 0 means no report or a failed Create.
    return 1;
}

int PrepareCrossTabBlocks(CGREReport* report) {
    if (!report) return 0;
    // A detail block that holds nothing but one empty line shows nothing: it goes.
    CGREBlock detail(report, report->GetBlock(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    // Two empty lines are left alone; only a sole line without fields is destroyed.
    if (detail.GetHandle() && detail.GetLineCount() == 1) {
        CGRELine line(report, detail.AttachLine(0));
        if (line.GetHandle() && line.GetFieldCount() == 0) line.Destroy();
    }
    CGREBlock footer(report, report->GetBlock(GRE_GROUP_REPORT, GRE_SLOT_FOOTER));
    if (!footer.GetHandle()) return 0;
    while (const uint32_t first = footer.AttachLine(0)) {
        if (!CGRELine(report, first).Destroy()) break;
    }
    // From here the old footer lines are gone, and a failure below returns 0 without restoring
    // them.
    CGRELine line(report, 0u);
    if (!line.Create(footer.GetHandle(), 0)) return 0;
    CGREField field(report, 0u);
    if (!field.Create(line.GetHandle())) return 0;
    CGEEExpression formula(&report->GetFormulasObject(), nullptr);
    if (!formula.Parse(crosstabName(), "")) return 0;
    return field.SetDataFormula(FromHandle(formula.GetHandle())) ? 1 : 0;
}
