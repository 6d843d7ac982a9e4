// Printing a run: the run laid out a second time, page by page, on the printer's device
// context inside the tools library's print job, with page range, copies and tiling.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// One print (GrePrintReport), owned by it.
struct GrePrintJob {
    GreEngineContext* ctx;
    HWND window;             // the engine window
    HWND owner;              // of the job's windows
    uint32_t report;
    int32_t allPages;
    int32_t firstPage;
    int32_t lastPage;
    uint32_t callerValue;    // handed to the job's record
    int32_t copies;
    uint32_t printToFile;
    int32_t positionNeeded;  // the next page procedure call starts a new page
    int32_t currentPage;     // 0 before the first page
    HDC dc;                  // of the current callback
    uint16_t status;         // the job's status when it ended
    int32_t tile;            // 1: the job gets the report's page size (tiled when larger)
    int32_t paperWidth;      // the printer's paper, thousandths of an inch
    int32_t paperHeight;
    uint8_t flags;           // GRE_PRINT_... bits
    uint8_t pastTheEnd;      // 1: the range begins after the report's last page
    int32_t copiesToCome;    // collated copies still to print after the current one
    uint32_t systemError;    // the system's reason when the job could not begin or end
};

// Prints the open run as the options say; the result always goes into options->result,
// each reason a print cannot be done its own.
// 1 when the job ran to its end or was cancelled in its printing dialog, else 0. The
// report's printer settings and the preview's page are as they were afterwards. A print
// that fails, other than by the user's cancel, says why in a box unless the options'
// GRE_PRINT_NO_FAILURE_BOX bit is set.
int GrePrintReport(GreEngineContext* ctx, GrePrintOptions* options);
// The print's result for a printer that failed the printer check with that reason
// (GRE_CHECK_...): not listed 4, no port 5, no device context 6, no printer 3, else 8.
uint16_t GrePrintResultOfCheck(int32_t reason);
// The "Print Report Failed" box, with what the print went to and why (GrePrintFaultText).
struct GrePrintFault;
void GreTellPrintFailure(GreEngineContext* ctx, const GrePrintFault& fault);
// Builds the job's record and runs it: 1 when the job ran, 0 when it failed.
int GreRunPrintJob(GreEngineContext* ctx, GrePrintJob* job);

// The paper questions and the margin check before a print, of the paper that the report's
// device mode gives the job: tile (1, or 0 when the user chose to print on the paper's
// size) and that paper come out. `otherPaper`: the printer has no paper of the page's
// own size, and the user is asked whether the page goes on the larger paper it gives.
// 0: cancel.
int GreCheckPaper(GreEngineContext* ctx, HDC dc, int32_t* tile, SIZE* paper, int skipPaperQuestion,
                  int skipMarginCheck, bool otherPaper = false);

// The page procedures of the job.
BOOL WINAPI GrePrintPageProc(HDC dc, const RECT* band, const RECT* clip, void* job, BOOL banding, BOOL textBand,
                             BOOL graphicsBand);
BOOL WINAPI GrePrintNextPageProc(void* job);
int32_t WINAPI GrePrintPageNumberProc(void* job);

// WM_GRE_PRINT, between the print begin and print end notices.
LRESULT GreOnPrint(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
