// The report's printer: binding the report to a printer or to the screen, the printer
// check, the printer's paper, the reaction to a change of the default printer, and the
// printer setup and print dialogs.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// Device classes of GreGetDeviceClass.
constexpr int GRE_DEVICE_DISPLAY = 1;
constexpr int GRE_DEVICE_PRINTER = 2;  // raster printer
constexpr int GRE_DEVICE_STREAM = 4;   // character stream

// Binds the report to the printer (an empty driver: the default printer). 1, or 0 with
// the report left as it was; also 0 when the scaled fonts of an open run cannot be
// made for the new device.
int GreSelectPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port);
// Lets go of the report's device (the report then has none).
void GreReleaseReportDevice(GreEngineContext* ctx);
// Binds the report to the screen. 1, or 0 when the screen cannot be opened.
int GreSelectDisplayDevice(GreEngineContext* ctx);
// 1 when the report's printer can print; computed once per selection (the reason of a
// failure stays in the context). dc: the printer's context, or null to make one.
int GreCheckPrinter(GreEngineContext* ctx, HDC dc);
// Whether the printer named can print: listed among the system's printers with that
// port, and a printer or character stream. The reason of a failure (GRE_CHECK_...)
// comes out. dc: the printer's context, or null to make one with the device mode.
int GrePrinterUsable(GreEngineContext* ctx, const char* device, const char* driver, const char* port,
                     HGLOBAL devMode, HDC dc, int32_t* reason);
// The context's technology: 1 display, 2 raster printer (also for technology 11), 4
// character stream, other values as the platform gives them; -1 without a context;
// always 2 while pages are drawn for text export.
int GreGetDeviceClass(GreEngineContext* ctx, HDC dc);

// The printer's paper in the printer's orientation, thousandths of an inch, with its
// orientation and paper code: 1, or 0 and 8500 x 11000 portrait when it cannot be read.
int GreGetPrinterPaper(GreEngineContext* ctx, SIZE* size, int* landscape, uint16_t* paperCode);
// The printer's first paper (custom sizes left out) within 50 thousandths of an inch of
// the size on both sides: the size becomes the paper's, its code comes out; 1, or 0
// when none matches. A code given in *paperCode is taken first when its paper matches,
// then a standard paper before the printer's own codes.
int GreMatchPaperSize(GreEngineContext* ctx, SIZE* size, uint16_t* paperCode);
// The same for a printer named, with its device mode or none.
int GreMatchPrinterPaper(const char* device, const char* driver, const char* port, const DEVMODEA* mode, SIZE* size,
                         uint16_t* paperCode);
// The same over a paper list (codes, sizes in tenths of a millimetre).
int GreMatchPaperInList(const uint16_t* codes, const POINT* sizes, int32_t count, SIZE* size, uint16_t* paperCode);
// The smallest of a printer's papers (codes, sizes in tenths of a millimetre; the
// user-defined code left out) that holds a page upright (thousandths of an inch, within
// the tolerance): its code and size come out; 0 when none holds it.
int GreSmallestPaperHolding(const uint16_t* codes, const POINT* sizes, int32_t count, SIZE page, uint16_t* paperCode,
                            SIZE* paper);
// The same over the papers of a printer named, with its device mode or none.
int GreSmallestPrinterPaperHolding(const char* device, const char* driver, const char* port, const DEVMODEA* mode,
                                   SIZE page, uint16_t* paperCode, SIZE* paper);
// Puts the report's page on the printer's paper of that size, upright, or turned for a
// page wider than high that only a turned paper matches: the paper's code, exact size
// and orientation become the report's, and the device mode is set to them. A page that
// no paper matches keeps its size, upright, with paper code 0, which the print job
// gives the printer as a size of its own. 1 when a paper matched.
int GrePaperForPage(GreEngineContext* ctx);
// Tenths of a millimetre in thousandths of an inch, to the nearest thousandth.
int32_t GrePaperToThousandths(int32_t tenthsOfMillimetre);
// Two papers within this many thousandths of an inch on both sides are one paper.
constexpr int32_t GRE_PAPER_TOLERANCE = 50;
// A paper that Format Report names: its code and portrait size in thousandths of an inch.
struct GreStandardPaper {
    uint16_t code;
    int32_t width, height;
};
// Letter, Legal, A3, A4, A5, B5, Tabloid, in that order.
const GreStandardPaper* GreStandardPapers(size_t* count);
const GreStandardPaper* GreStandardPaperOfCode(uint16_t code);
// The standard paper of that size either way round, within the tolerance; null for none.
const GreStandardPaper* GreStandardPaperOfSize(int32_t width, int32_t height);
// The user's paper size (the regional settings' paper), upright, in thousandths of an
// inch, with its code: A4 or Letter by the user's measure when the settings name a paper
// that the report offers none of.
SIZE GreUserPaper(uint16_t* paperCode);
// A printer's paper size (tenths of a millimetre, as the printer lists or measures it) in
// thousandths of an inch: a standard paper's own size when it is one, else the nearest.
SIZE GrePaperFromTenths(POINT tenths);
// Puts the orientation (1 portrait, 2 landscape) into the device mode. 1, or 0 for no
// device mode or another orientation.
int GreApplyDevMode(GreEngineContext* ctx, HGLOBAL devMode, int orientation);

// The engine window's answer to WM_WININICHANGE: 1 when the report's device was chosen
// again, 0 when nothing was done or the report kept its own printer.
int GreOnWinIniChange(GreEngineContext* ctx, const char* section);
// Writes the system's default printer and tells every top-level window. 1.
int GreWriteDefaultPrinter(const char* device, const char* driver, const char* port);

// WM_GRE_PRINTER_SETUP_DIALOG: the system's printer setup dialog for the report.
int GrePrinterSetupDialog(GreEngineContext* ctx, HWND owner);
// WM_GRE_SET_PRINTER: "device\tdriver\tport", or an empty text for the default printer
// (use-default then set). 0, with nothing changed, for a printer that cannot print.
int GreSetPrinterByString(GreEngineContext* ctx, const char* text);
// WM_GRE_PRINT_DIALOG: the system's print dialog; the choices go into the result.
int GrePrintDialog(HWND owner, HWND engine, uint32_t report, GrePrintDialogResult* result);

// Handlers of the dispatch table.
LRESULT GreOnPrinterSetupDialog(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnCheckPrinter(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnSetPrinter(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnPrintDialog(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
