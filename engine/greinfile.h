// Rows of a run from the delimited text file that the report's file description
// names, in place of the host's fetch callbacks.
#pragma once

struct GreEngineContext;

// True when the report's file description says the report reads its rows from its
// data file and names that file.
bool GreReportUsesDataFile(GreEngineContext* ctx);
// Opens the data file, makes its reader and installs the engine's own fetch
// callbacks. 1, or 0 with nothing installed.
int GreInputFileOpen(GreEngineContext* ctx);
// Closes the reader and the file. 1.
int GreInputFileClose(GreEngineContext* ctx);
