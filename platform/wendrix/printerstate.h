// Whether a printer is paused: a document handed to it waits in its queue.
#pragma once

// True when the printer of that name is paused (held by its user, or stopped at the
// CUPS server that Wine's spooler hands its documents to); false when it prints or its
// state cannot be told.
bool ToolsPrinterPaused(const char* device);

// The printer-state of the CUPS queue of that name (3 idle, 4 printing, 5 stopped); 0
// when it cannot be told (no server, no such queue, no answer within a few seconds).
int ToolsCupsPrinterState(const char* queue);
