// Condition formulas of blocks, lines and fields: evaluated during a run, they say
// when their object prints.
#pragma once
#include <cstdint>

struct GreEngineContext;

// 1 when the condition holds the object back: a number that is null or zero, a null
// date, an empty text. 0 for no formula or a failed evaluation (the object prints).
int GreEvalConditionFormula(GreEngineContext* ctx, uint32_t formula);
// Before a block is output: its suppressed flag from its condition; unless it is
// suppressed, each line's from the line's condition and each field's of a line that
// prints from the field's. A detail block without lines and without a minimum height
// is suppressed. Answers 1 when the block is suppressed.
int GreEvalBlockCondition(GreEngineContext* ctx, uint32_t block);
