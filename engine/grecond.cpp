// Evaluating condition formulas.
#include "grecond.h"

#include "grectx.h"
#include "gregee.h"
#include "wendrix.h"

namespace {
// Evaluates a formula into a buffer suited to its data type, then tests the result for being
// blank. The type must be asked first, since it decides both the buffer's size and the test.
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
        // Null is tested before the comparison, so a null number counts as blank without being
        // compared with zero.
        return ToolsNumIsNull(value) || ToolsNumCompare(value, zero) == 0 ? 1 : 0;
    }
    case GEE_TYPE_DATETIME: {
        GreNumber value = {};
        if (!GEEEvaluateExpression(expressions, e, sizeof value, value)) return 0;
        return value[0] == 0 ? 1 : 0;
    }
    case GEE_TYPE_STRING: {
        // One byte more than the limit, for the terminator.
        char text[kConditionText + 1] = {};
        if (!GEEEvaluateExpression(expressions, e, sizeof text, text)) return 0;
        return text[0] == '\0' ? 1 : 0;
    }
    default: return 0;
    }
}
