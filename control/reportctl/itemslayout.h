// A report laid out from the data source's columns the user chose: one column per
// chosen name, placed side by side by data type, built by the engine from one layout
// record (title "Title", the report cleared first, date and page-number lines).
#pragma once
#include <windows.h>

#include <vector>

#include "classlib.h"

class CGREReport;
class SourceInputList;

// The layout record in a new movable block (the caller frees it), or null.
HGLOBAL MakeItemsLayout(CGREReport* report, const SourceInputList& sources, const std::vector<CString>& names);
// Builds the layout into the report; the engine's answer (low 16 bits), 0 without a block.
int BuildLayoutFromItems(CGREReport* report, const SourceInputList& sources, const std::vector<CString>& names);
