// Evaluating condition formulas.
#include "grecond.h"

#include "grectx.h"
#include "gregee.h"
#include "grerec.h"
#include "wendrix.h"

namespace {
// Decides what a run holds back. A formula is evaluated by its data type, and an empty result
// means that the object is suppressed. Results are kept as flags on blocks, lines and fields,
// working from the block inwards.
constexpr LONG kConditionText = 60;  // the characters a text condition is read into
}

int GreEvalConditionFormula(GreEngineContext* ctx, uint32_t formula) {
    if (!ctx || !ctx->expressions || !formula) return 0;
    HEC expressions = ctx->expressions;
    HEXP e = GreHexp(formula);
    switch (GEEGetExpressionDataType(expressions, e)) {
    case GEE_TYPE_NUMBER: {
        GreNumber value = {};
        if (!GEEEvaluateExpression(expressions, e, sizeof value, value)) return 0;
        GreNumber zero = {};
        ToolsNumSetZero(zero, 0);
        // Null is tested apart from the comparison with zero, as either one holds the object back.
        return ToolsNumIsNull(value) || ToolsNumCompare(value, zero) == 0 ? 1 : 0;
    }
    case GEE_TYPE_DATETIME: {
        GreNumber value = {};
        if (!GEEEvaluateExpression(expressions, e, sizeof value, value)) return 0;
        // A first byte of 0 is taken as a null date.
        return value[0] == 0 ? 1 : 0;
    }
    case GEE_TYPE_STRING: {
        char text[kConditionText + 1] = {};
        if (!GEEEvaluateExpression(expressions, e, sizeof text, text)) return 0;
        return text[0] == '\0' ? 1 : 0;
    }
    default: return 0;
    }
}

int GreEvalBlockCondition(GreEngineContext* ctx, uint32_t blockHandle) {
    auto* block = ctx ? GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK) : nullptr;
    if (!block) return 0;
    auto mark = [](uint32_t& flags, uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; };
    mark(block->flags, GRE_BLOCK_SUPPRESSED, GreEvalConditionFormula(ctx, block->condition) != 0);
    // Lines and fields of a suppressed block are not evaluated and keep their earlier flags.
    if (block->flags & GRE_BLOCK_SUPPRESSED) return 1;
    if (!block->firstLine) {
        // A header or footer without lines is still output; a detail block needs a minimum height
        // for that.
        mark(block->flags, GRE_BLOCK_SUPPRESSED, block->slot == GRE_SLOT_DETAIL && block->minimumHeight == 0);
        return (block->flags & GRE_BLOCK_SUPPRESSED) ? 1 : 0;
    }
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next) {
        mark(line->flags, GRE_LINE_SUPPRESSED, GreEvalConditionFormula(ctx, line->condition) != 0);
        // The fields of a suppressed line are skipped, so their flags may date from an earlier
        // evaluation.
        if (line->flags & GRE_LINE_SUPPRESSED) continue;
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
             f = field->next)
            mark(field->flags, GRE_FIELD_SUPPRESSED, GreEvalConditionFormula(ctx, field->condition) != 0);
    }
    return 0;
}
