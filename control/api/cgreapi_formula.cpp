// The formula exports: the formulas of a report's expression context. A context is
// taken only when it is the formulas of an open report, and a formula only when it is
// one of that context's.
#include "cgreapi_calls.h"

namespace {

template <typename Result, typename Work>
Result onContext(HGEECONTEXT handle, Result failed, Work&& work) {
    return CallCatching(failed, [&]() -> Result {
        CGREReport* report = CGREReport::FromFormulas(ToHec(handle));
        if (!report) return failed;
        ReportUse use(report);
        CGEEContext context(ToHec(handle));
        return work(context);
    });
}

template <typename Result, typename Work>
Result onFormula(HGEECONTEXT handle, HGEEFORMULA formula, Result failed, Work&& work) {
    if (!formula) return failed;
    return onContext(handle, failed, [&](CGEEContext& context) -> Result {
        if (!context.HoldsFormula(ToHexp(formula))) return failed;
        CGEEExpression expression(&context, ToHexp(formula));
        return work(expression);
    });
}

}  // namespace

extern "C" {

LONG WINAPI CGEE_FormulasGetFormulaCount(HGEECONTEXT context) {
    return onContext(context, LONG{0}, [](CGEEContext& c) { return c.GetFormulaCount(); });
}

HGEEFORMULA WINAPI CGEE_FormulasAttachFormula(HGEECONTEXT context, WORD index) {
    return onContext(context, HGEEFORMULA{0}, [&](CGEEContext& c) -> HGEEFORMULA {
        if (index >= c.GetFormulaCount()) return 0;
        return FromHandle(GEEHEXPFromOrdinal(c.GetHandle(), index));
    });
}

HGEEFORMULA WINAPI CGEE_FormulasCreateFormula(HGEECONTEXT context, LPCSTR name, LPCSTR text) {
    if (!name || !text) return 0;
    return onContext(context, HGEEFORMULA{0}, [&](CGEEContext& c) -> HGEEFORMULA {
        CGEEExpression expression(&c, nullptr);
        return expression.Parse(text, name) ? FromHandle(expression.GetHandle()) : 0;
    });
}

LONG WINAPI CGEE_FormulaDestroy(HGEECONTEXT context, HGEEFORMULA formula) {
    return onFormula(context, formula, LONG{0}, [&](CGEEExpression& e) -> LONG {
        // A formula that the report's items still use stays: they would be left with none.
        GreObjectBlock block{};
        block.value = formula;
        CGREReport* report = CGREReport::FromFormulas(ToHec(context));
        if (report->SendEngineMessage(WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&block))) return 0;
        return e.Destroy() ? 1 : 0;
    });
}

WORD WINAPI CGEE_FormulaGetDataType(HGEECONTEXT context, HGEEFORMULA formula) {
    return onFormula(context, formula, WORD{0}, [](CGEEExpression& e) -> WORD { return ApiFormulaType(e.GetDataType()); });
}

LONG WINAPI CGEE_FormulaGetIndex(HGEECONTEXT context, HGEEFORMULA formula) {
    if (!formula) return 0;
    return onContext(context, LONG{0}, [&](CGEEContext& c) -> LONG {
        // 0 is the first formula's place: a formula that the context does not hold has none.
        if (!c.HoldsFormula(ToHexp(formula))) return -1;
        return CGEEExpression(&c, ToHexp(formula)).GetIndex();
    });
}

LONG WINAPI CGEE_FormulaGetName(HGEECONTEXT context, HGEEFORMULA formula, HostString* name) {
    if (!name) return 0;
    return onFormula(context, formula, LONG{0},
                     [&](CGEEExpression& e) { return TextToHost(e, &CGEEExpression::GetName, name); });
}

LONG WINAPI CGEE_FormulaGetText(HGEECONTEXT context, HGEEFORMULA formula, HostString* text) {
    if (!text) return 0;
    return onFormula(context, formula, LONG{0},
                     [&](CGEEExpression& e) { return TextToHost(e, &CGEEExpression::GetText, text); });
}

LONG WINAPI CGEE_FormulaGetTextLength(HGEECONTEXT context, HGEEFORMULA formula) {
    return onFormula(context, formula, LONG{0}, [](CGEEExpression& e) { return e.GetTextLength(); });
}

}  // extern "C"
