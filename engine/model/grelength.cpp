// A length in the engine's units, through the tools library's length texts.
#include "grelength.h"

#include "grectx.h"
#include "wendrix.h"

std::string GreLengthText(const GreEngineContext* ctx, int32_t thousandths) {
    char text[TOOLS_FIXED_TEXT_SIZE] = {};
    if (ctx && ctx->metric)
        ToolsMetricToText(thousandths, 0, text);
    else
        ToolsFixedToText(thousandths, 0, text, 3);
    return text;
}

std::string GreLengthWithUnit(const GreEngineContext* ctx, int32_t thousandths) {
    return GreLengthText(ctx, thousandths) + (ctx && ctx->metric ? " cm" : " in");
}
