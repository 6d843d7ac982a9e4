// Condition formulas of blocks, lines and fields: evaluated during a run, they say
// when their object prints.
#pragma once
#include <cstdint>

struct GreEngineContext;

// 1 when the condition holds the object back: a number that is null or zero, a null
// date, an empty text. 0 for no formula or a failed evaluation (the object prints).
int GreEvalConditionFormula(GreEngineContext* ctx, uint32_t formula);
