// A length of the report as its user reads it: thousandths of an inch shown in inches
// with three decimals, or in centimetres when the engine's units are metric.
#pragma once
#include <cstdint>
#include <string>

struct GreEngineContext;

std::string GreLengthText(const GreEngineContext* ctx, int32_t thousandths);
// The same with its unit ("8.268 in", "21.00 cm"), for a text that stands alone.
std::string GreLengthWithUnit(const GreEngineContext* ctx, int32_t thousandths);
