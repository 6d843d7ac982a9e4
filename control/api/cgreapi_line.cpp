// The exports of lines.
#include "cgreapi_calls.h"
#include "cgreline.h"

extern "C" {

DWORD WINAPI CGRE_LineAttachField(HGREREPORT report, DWORD line, LONG position) {
    // Tested while the position is still signed; after the cast to uint32_t a negative number
    // would pass for a very large position.
    if (position < 0) return 0;
    return WithItem<CGRELine>(report, line, DWORD{0},
                              [&](CGRELine& item) -> DWORD { return item.AttachField(static_cast<uint32_t>(position)); });
}

LONG WINAPI CGRE_LineAttachObjectFormula(HGREREPORT report, DWORD line, HGEECONTEXT* context, HGEEFORMULA* formula) {
    // AttachObjectFormula writes both outputs without testing them, so null has to be refused at
    // this point.
    if (!context || !formula) return 0;
    return WithItem<CGRELine>(report, line, LONG{0}, [&](CGRELine& item) -> LONG {
        return AttachObjectFormula(item, item.GetObjectFormula(), context, formula);
    });
}

DWORD WINAPI CGRE_LineCreateField(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, DWORD{0}, [](CGRELine& item) -> DWORD {
        // The field is created in the line's own report, with the line's handle as the only
        // argument of Create. Unlike CGRE_BlockCreateLine, this export takes no position.
        return CreateItem<CGREField>(*item.GetOwner(),
                                     [&](CGREField& field) { return field.Create(item.GetHandle()); });
    });
}

LONG WINAPI CGRE_LineGetAscent(HGREREPORT report, DWORD line) {
    // The measure itself is the return value, so 0 may be a real ascent or a failed lookup. The
    // field exports for left and width avoid this with a separate output; the height and top of a
    // line are returned the same way as here.
    return WithItem<CGRELine>(report, line, LONG{0}, [](CGRELine& item) -> LONG { return item.GetAscent(); });
}

LONG WINAPI CGRE_LineGetBlankSuppress(HGREREPORT report, DWORD line) {
    // Folded to 0 or 1, so a host may compare the answer with 1. The matching setter passes its
    // flag on as given.
    return WithItem<CGRELine>(report, line, LONG{0},
                              [](CGRELine& item) -> LONG { return item.GetBlankSuppress() ? 1 : 0; });
}

LONG WINAPI CGRE_LineGetBlankSuppressConcat(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, LONG{0},
                              [](CGRELine& item) -> LONG { return item.GetBlankSuppressConcat() ? 1 : 0; });
}

WORD WINAPI CGRE_LineGetEject(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, WORD{0}, [](CGRELine& item) { return static_cast<WORD>(item.GetEject()); });
}

LONG WINAPI CGRE_LineGetFieldCount(HGREREPORT report, DWORD line) {
    // The count is returned directly, which makes an empty line and a failed lookup look alike:
    // both give 0.
    return WithItem<CGRELine>(report, line, LONG{0},
                              [](CGRELine& item) { return static_cast<LONG>(item.GetFieldCount()); });
}

LONG WINAPI CGRE_LineGetHeight(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, LONG{0}, [](CGRELine& item) -> LONG { return item.GetHeight(); });
}

LONG WINAPI CGRE_LineGetIndex(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, LONG{0}, [](CGRELine& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_LineGetMinimumHeight(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, LONG{0}, [](CGRELine& item) -> LONG { return item.GetMinimumHeight(); });
}

LONG WINAPI CGRE_LineGetTop(HGREREPORT report, DWORD line) {
    return WithItem<CGRELine>(report, line, LONG{0}, [](CGRELine& item) -> LONG { return item.GetTop(); });
}

LONG WINAPI CGRE_LineSetBlankSuppress(HGREREPORT report, DWORD line, LONG flag) {
    return WithItem<CGRELine>(report, line, LONG{0},
                              [&](CGRELine& item) -> LONG { return item.SetBlankSuppress(flag); });
}

LONG WINAPI CGRE_LineSetBlankSuppressConcat(HGREREPORT report, DWORD line, LONG flag) {
    return WithItem<CGRELine>(report, line, LONG{0},
                              [&](CGRELine& item) -> LONG { return item.SetBlankSuppressConcat(flag); });
}

LONG WINAPI CGRE_LineSetEject(HGREREPORT report, DWORD line, WORD eject) {
    // Accepts 0 up to GRE_BREAK_COLUMN. The parameter is unsigned, so no lower test is needed, and
    // a refused value never reaches the line.
    if (eject > GRE_BREAK_COLUMN) return 0;
    return WithItem<CGRELine>(report, line, LONG{0}, [&](CGRELine& item) -> LONG { return item.SetEject(eject); });
}

LONG WINAPI CGRE_LineSetMinimumHeight(HGREREPORT report, DWORD line, WORD height) {
    // The WORD parameter limits the height to 0 to 65535, while CGRE_LineGetMinimumHeight returns
    // a LONG.
    return WithItem<CGRELine>(report, line, LONG{0},
                              [&](CGRELine& item) -> LONG { return item.SetMinimumHeight(height); });
}

LONG WINAPI CGRE_LineSetObjectFormula(HGREREPORT report, DWORD line, HGEECONTEXT context, HGEEFORMULA formula) {
    // A null context ends the call before the line is looked up. The formula has no such early
    // test: IsReportFormula decides on it below.
    if (!context) return 0;
    return WithItem<CGRELine>(report, line, LONG{0}, [&](CGRELine& item) -> LONG {
        CGREReport& owner = *item.GetOwner();
        // Context and formula must both pass against the line's own report before the setter runs;
        // otherwise the line keeps the condition it has.
        if (!IsReportContext(owner, context) || !IsReportFormula(owner, formula)) return 0;
        return item.SetObjectFormula(formula);
    });
}

}  // extern "C"
