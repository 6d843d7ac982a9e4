// A print handed whole to a paused printer: its document waits in the printer's queue
// and comes out once the user resumes the printer. Neither "printed" nor a failure, so
// the job and the print each have an answer of their own for it.
#pragma once
#include <cstdint>

// ToolsPrintRecord's status (after wendrix.h's and spoolturn.h's).
#define TOOLS_JOB_WAITS 8
// GrePrintOptions::result (after greproto.h's GrePrintResult).
constexpr uint16_t GRE_PRINT_WAITS = 15;
