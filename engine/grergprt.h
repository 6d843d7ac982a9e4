// The report's printer: binding the report to a printer or to the screen, the printer
// check, the printer's paper, and the reaction to a change of the default printer.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// Binds the report to the printer (an empty driver: the default printer). 1, or 0 with
// the report left as it was.
int GreSelectPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port);
int GreSelectDisplayDevice(GreEngineContext* ctx);
// 1 when the report's printer can print; computed once per selection.
int GreCheckPrinter(GreEngineContext* ctx, HDC dc);
int GreGetPrinterPaper(GreEngineContext* ctx, SIZE* size, int* landscape, uint16_t* paperCode);
// The engine window's answer to WM_WININICHANGE.
void GreOnWinIniChange(GreEngineContext* ctx, const char* section);
