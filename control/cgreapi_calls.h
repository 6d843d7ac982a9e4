// The calling pattern of the exports: every handle is checked before it is used, one
// operation runs on the report or on a temporary item object, exceptions become the
// failure result, and a report closed during the call goes once the call is done.
#pragma once
#include "cgrereport.h"
#include "hoststring.h"

// The report is in use while the object lives.
class ReportUse {
public:
    explicit ReportUse(CGREReport* report) : report_(report) { report_->BeginUse(); }
    ~ReportUse() { CGREReport::EndUse(report_); }
    ReportUse(const ReportUse&) = delete;
    ReportUse& operator=(const ReportUse&) = delete;

private:
    CGREReport* report_;
};

// The operation on the live report object that the handle names, or `failed`.
template <typename Result, typename Work>
Result WithReport(HGREREPORT handle, Result failed, Work&& work) {
    return CallCatching(failed, [&]() -> Result {
        CGREReport* report = CGREReport::FromApiHandle(handle);
        if (!report) return failed;
        ReportUse use(report);
        return work(*report);
    });
}

// The operation on a temporary item object of the report, for an item handle of one
// of the kinds in the mask that the report's engine knows; else `failed`.
template <typename Item, typename Result, typename Work>
Result WithItem(HGREREPORT handle, DWORD item, uint16_t kinds, Result failed, Work&& work) {
    if (!item) return failed;
    return WithReport(handle, failed, [&](CGREReport& report) -> Result {
        Item object(&report, item);
        if (!(object.GetKind() & kinds)) return failed;
        const Result result = work(object);
        object.Detach();
        return result;
    });
}

// A formula that the report's items may take: 0 (none) or one of the report's own.
inline bool IsReportFormula(CGREReport& report, DWORD formula) {
    return formula == 0 || report.GetFormulasObject().HoldsFormula(ToHexp(formula));
}
// A formula context given beside such a formula: 0, or the report's own.
inline bool IsReportContext(CGREReport& report, HGEECONTEXT context) {
    return context == 0 || ToHec(context) == report.GetFormulasObject().GetHandle();
}

// A text into the host's string: 1, or 0 when the host gives no string.
inline LONG ToHost(const char* text, HostString* host) { return CHostString(text).ToHandle(host) ? 1 : 0; }

// The formula of an item that hosts attach: the report's formulas and the formula, or
// 0 (both outputs untouched) when the item has none or the report has no formulas.
LONG AttachObjectFormula(CGREBase& item, uint32_t formula, HGEECONTEXT* context, HGEEFORMULA* out);
