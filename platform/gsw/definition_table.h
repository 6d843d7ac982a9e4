// gswdll32.dll answers the engine's whole table from GswDefinitionTable (its one
// export beyond the session and page calls), so gswag32.dll's definition calls reach
// the pages where they live.
#pragma once
#include "gswtable.h"

extern "C" GSW_API const GswTable* WINAPI GswDefinitionTable();
