// The order of texts that a user reads: one comparison for every sort of texts the
// product shows (crosstab rows and columns, chart categories, group breaks). Exported by
// the tools library (wendrix.dll).
#pragma once
#include "wendrix.h"

// The user's collation (accents, case and the letters of the user's language where the
// user's settings put them), then, for texts that collate alike but differ, their
// bytes, so that only the same text is equal. -1, 0 or 1. A null text reads as empty.
extern "C" {
WENDRIX_API int32_t WINAPI ToolsStrCollate(const char* a, const char* b);
}
