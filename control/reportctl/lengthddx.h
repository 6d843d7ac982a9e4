// The exchange of lengths (thousandths of an inch shown as inches with three decimals,
// or as the tools library's metric text when metric) and of whole-number counts with the controls of the
// control's pages. A refusal shows its message captioned "Halvern" and stops the
// exchange with the focus on the control; a length's bounds are named in the unit its
// field shows.
#pragma once
#include <cstdint>

#include "classlib.h"

constexpr UINT HVIDP_PARSE_NUMBER = 61713;    // "Please enter a number."
constexpr UINT HVIDP_COUNT_RANGE = 61714;     // "Please enter an integer between %1 and %2."
constexpr UINT HVIDP_NUMBER_RANGE = 61715;    // "Please enter a number between %1 and %2."

void DDX_Length(CDataExchange* exchange, int id, int32_t& value, int metric);
void DDX_Length(CDataExchange* exchange, int id, uint32_t& value, int metric);
void DDV_LengthRange(CDataExchange* exchange, int32_t value, int32_t minimum, int32_t maximum, int metric);
void DDV_LengthRange(CDataExchange* exchange, uint32_t value, uint32_t minimum, uint32_t maximum, int metric);
void DDV_CountRange(CDataExchange* exchange, uint32_t value, uint32_t minimum, uint32_t maximum);
// Shows the range message (the bounds as the fields show lengths) and stops the exchange.
[[noreturn]] void FailLengthRange(CDataExchange* exchange, int32_t minimum, int32_t maximum, int metric,
                                  UINT messageId);
