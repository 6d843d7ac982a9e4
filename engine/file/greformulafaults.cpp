// Formulas of a loaded report that show no value: told once, when the load ends, and
// never again for each evaluation. A record left out of the load (an unknown record type
// that the user chose to pass over, say) takes its input, variable, total or crosstab with
// it, while the stored formulas still name it: the callbacks find no object of the name,
// and every formula that names it evaluates to no value. The report itself stays as it was
// stored, so that it saves as it was read.
#include <algorithm>
#include <string>
#include <vector>

#include "grectx.h"
#include "grefo103r.h"
#include "gregee.h"
#include "greinput.h"
#include "greobj.h"
#include "grestrings.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// The reader whose formulas are being restored on this thread (a report loaded on
// another thread notes into its own reader).
thread_local GreReportReader* t_noting = nullptr;

void note(GreReportReader* reader, std::string text) {
    if (std::find(reader->formulaFaults.begin(), reader->formulaFaults.end(), text) == reader->formulaFaults.end())
        reader->formulaFaults.push_back(std::move(text));
}

// The text a user knows a formula by: a named formula's call, else its text.
std::string shownText(GreEngineContext* ctx, uint32_t expression) {
    int32_t length = 0;
    char* text = GreExpressionDisplayText(ctx, expression, &length);
    std::string shown = text ? std::string(text, static_cast<size_t>(length)) : std::string();
    ToolsMemFree(text);
    return shown;
}

bool objectExists(GreEngineContext* ctx, LONG category, const char* name) {
    switch (category) {
    case GEE_CAT_INPUT: return GreFindInputByName(ctx, name) != nullptr;
    case GEE_CAT_CROSSTAB: return GreFindCrosstabByName(ctx, name) != 0;
    case GEE_CAT_VARIABLE: return GreFindVariableByName(ctx, name) != nullptr;
    case GEE_CAT_TOTAL: return GreFindTotalByName(ctx, name) != nullptr;
    default: return true;
    }
}

}  // namespace

GreFormulaFaultNotes::GreFormulaFaultNotes(GreReportReader* reader) : outer_(t_noting) { t_noting = reader; }

GreFormulaFaultNotes::~GreFormulaFaultNotes() { t_noting = outer_; }

BOOL WINAPI GreNoteFormulaFault(const GEEERROR*, LPCSTR text) {
    if (t_noting && text) note(t_noting, text);
    return TRUE;
}

void GreNoteMissingItems(GreEngineContext* ctx, GreReportReader* reader) {
    if (!ctx || !ctx->expressions) return;
    HEC expressions = ctx->expressions;
    // Every named value has the expression of its bare name, which its object holds.
    std::vector<std::string> missing;
    const LONG count = GEEGetExpressionCount(expressions);
    for (LONG ordinal = 0; ordinal < count; ++ordinal) {
        HEXP e = GEEHEXPFromOrdinal(expressions, ordinal);
        if (!e || !GEEIsExpressionSimpleInput(expressions, e)) continue;
        char name[GRE_NAME_SIZE] = {};
        GEEGetExpressionText(expressions, e, sizeof name, name);
        if (!objectExists(ctx, GEEGetSimpleInputSubClass(expressions, e), name)) missing.emplace_back(name);
    }
    for (LONG ordinal = 0; !missing.empty() && ordinal < count; ++ordinal) {
        HEXP e = GEEHEXPFromOrdinal(expressions, ordinal);
        for (const std::string& name : missing)
            if (GEEIsItemUsed(expressions, e, GEE_ITEM_VALUE, name.c_str())) {
                note(reader, shownText(ctx, GreExpHandle(e)));
                break;
            }
    }
}

void GreTellFormulaFaults(GreEngineContext* ctx, const GreReportReader* reader) {
    if (!ctx || reader->formulaFaults.empty()) return;
    // A list that a box can hold: the first ones, and how many more.
    constexpr size_t kShown = 12;
    std::string list;
    for (size_t i = 0; i < reader->formulaFaults.size() && i < kShown; ++i) list += "\n" + reader->formulaFaults[i];
    if (reader->formulaFaults.size() > kShown)
        list += "\n(" + std::to_string(reader->formulaFaults.size() - kShown) + " more)";
    ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_FORMULAS_NO_VALUE, IDS_REPORT_FILE, list.c_str(),
                    MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}
