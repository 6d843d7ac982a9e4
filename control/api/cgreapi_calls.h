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
// The same for an item handle of the item class's own kind.
template <typename Item, typename Result, typename Work>
Result WithItem(HGREREPORT handle, DWORD item, Result failed, Work&& work) {
    return WithItem<Item>(handle, item, Item::kKind, failed, work);
}

// A new item of the report made through a temporary object of its class: the handle
// that `make` answers (0 for none); the object lets the item go again.
template <typename Item, typename Make>
DWORD CreateItem(CGREReport& report, Make&& make) {
    Item object(&report, uint32_t{0});
    const uint32_t made = make(object);
    object.Detach();
    return made;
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
// The text that an object's getter gives into the host's string: 1, or 0 when the getter
// or the host gives none.
template <typename Object, typename Get>
LONG TextToHost(Object& object, Get get, HostString* host) {
    CString text;
    return (object.*get)(text) ? ToHost(text, host) : 0;
}
// An item's text export: no host string, or an item handle of another kind, answers 0.
template <typename Item, typename Get>
LONG ItemTextToHost(HGREREPORT report, DWORD item, HostString* host, Get get) {
    if (!host) return 0;
    return WithItem<Item>(report, item, LONG{0}, [&](Item& object) { return TextToHost(object, get, host); });
}

// The formula of an item that hosts attach: the report's formulas and the formula, or
// 0 (both outputs untouched) when the item has none or the report has no formulas.
LONG AttachObjectFormula(CGREBase& item, uint32_t formula, HGEECONTEXT* context, HGEEFORMULA* out);
