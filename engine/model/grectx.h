// The engine context: the whole state of one report, one per engine window, kept in
// the window's first extra word. Zero-filled at creation; each part of the engine
// owns the fields of its group.
#pragma once
#include <windows.h>

#include <cstdint>

#include "exvoral.h"
#include "grehandle.h"
#include "grepagerun.h"
#include "grepagestore.h"
#include "greproto.h"

struct GreQueuedNotice;
struct GreNoticeIndex;
struct GreHeldMessages;
struct GrePageObject;
struct TextSource;
struct GreDataFileNotes;
struct Gman;
struct GreBlockCache;
struct GrePrefetchCache;
struct GreInputStats;
struct GreTextOutput;
struct GreNameIndex;
struct GreExpressionTexts;

// One row slot of a run: the row's cells (one per input, owned by the slot) and the
// row's number counted from 1 since the first-row request.
struct GreRowSlot {
    GreValueCell* cells;
    uint32_t number;
};

// Engine option flags (GreEngineContext::engineFlags).
constexpr uint32_t GRE_FLAG_PREPARED = 0x1;         // the reference scan ran since the last change
constexpr uint32_t GRE_FLAG_CACHE_PAGES = 0x400;    // keep preview pages
constexpr uint32_t GRE_FLAG_DRAFT = 0x800;          // draft quality
constexpr uint32_t GRE_FLAG_OPTION_16 = 0x10000;
constexpr uint32_t GRE_FLAG_OPTION_17 = 0x20000;

constexpr int GRE_PRINT_TEXTS = 4;

// Why the printer check failed.
constexpr int32_t GRE_CHECK_NOT_LISTED = 1;   // not in the system's printer list
constexpr int32_t GRE_CHECK_NO_PORT = 2;      // its port is not one of the printer's ports
constexpr int32_t GRE_CHECK_NO_DC = 3;        // no device context can be made
constexpr int32_t GRE_CHECK_WRONG_CLASS = 4;  // neither a raster printer nor a character stream

// A device context the engine selects objects into: per kind of object (pen, brush,
// font, bitmap), the object found there before the engine's first selection and the
// one the engine selected last.
constexpr int GRE_TRACKED_DCS = 3;
constexpr int GRE_TRACKED_KINDS = 4;
struct GreTrackedDC {
    HDC dc;
    HGDIOBJ saved[GRE_TRACKED_KINDS];
    HGDIOBJ selected[GRE_TRACKED_KINDS];
};
constexpr int GRE_BLOCK_COLUMNS = 4;  // header, detail, footer, group
constexpr int GRE_GROUP_COLUMN = 3;

struct GreEngineContext {
    // Window.
    HWND window;
    HWND owner;                   // owner of the engine's dialogs
    HINSTANCE windowInstance;     // the window's own instance word
    HINSTANCE resourceInstance;   // where strings and dialogs are loaded from

    // Notices.
    int32_t quiet;                // notices are dropped while set
    GreListenerProc listeners[GRE_MAX_LISTENERS];
    uintptr_t listenerUsers[GRE_MAX_LISTENERS];  // 0: the slot is free
    int32_t batchOpen;
    uint32_t queueCapacity;
    uint32_t queueUsed;           // entries filled so far
    GreQueuedNotice* queue;
    GreNoticeIndex* queueIndex;   // the queue's entries by object (grenotif.cpp)
    // Message boxes held while a page is filled or drawn (greheld.h).
    GreHeldMessages* heldMessages;

    // The report.
    uint32_t report;              // the report's handle, 0 while no report exists
    int32_t modified;
    uint16_t defaultAdjust;       // 0 left, 1 centre, 2 right
    uint16_t paperHeightFlag;
    uint16_t reportMode;          // 0 design, 1 run
    int32_t landscape;            // orientation: 0 portrait, 1 landscape
    int32_t useDefaultPrinter;
    uint32_t breakInputCount;
    uint32_t inputCount;
    uint32_t engineFlags;         // GRE_FLAG_...
    uint32_t objectClient;        // the report's embedded-object client id
    uint32_t heldObject;          // the embedded object the client last replaced
    uint32_t reportUser;          // the caller's value for the report
    int32_t deletingAll;          // the whole model is being destroyed: no relayout, no notices
    int32_t defaultLineHeight;    // thousandths of an inch: the height of an empty line
    int32_t reportOption;         // 1 when string 4371 begins with "1"
    RECT reportRects[2];          // kept for other parts of the engine; empty at creation

    // Page geometry, in thousandths of an inch.
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t marginLeft;
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
    int32_t columns;              // page columns, at least 1
    int32_t gutter;               // space between page columns
    int32_t columnWidth;          // computed from the above
    uint16_t paperCode;           // the printer's paper code, 256 for a custom size
    int32_t gridOn;
    int32_t gridStep;             // sixteenths of an inch

    // The caller's data stored with the report, and its description text.
    uint16_t userDataType;
    int32_t userDataLength;
    void* userData;
    char* reportText;

    // Counts kept for the model's parts.
    uint32_t fieldCount;
    uint32_t pictureCount;
    uint32_t boxCount;
    uint32_t headerFlagCount;     // break headers with their second flag set

    // The report's expression context, and the callbacks put into its named items.
    HEC expressions;
    FARPROC linkProc;
    FARPROC inputProc;
    FARPROC totalProc;
    FARPROC variableProc;
    FARPROC crosstabProc;

    // The model: every record's handle, the block table and the four named lists.
    GreObjectTable handles;
    uint32_t blocks[GRE_GROUP_ROWS][GRE_BLOCK_COLUMNS];
    uint32_t runBlocks[GRE_GROUP_ROWS][GRE_BLOCK_COLUMNS];  // the run's copy, when filled
    uint32_t groupCount;          // break levels in use, 0 to 8
    uint32_t firstInput;
    uint32_t firstVariable;
    uint32_t firstTotal;
    uint32_t firstCrosstab;
    // The named lists and the expressions found without a walk (grenameindex.h,
    // greexprtexts.h); made when first asked, dropped with the report.
    GreNameIndex* nameIndex;
    GreExpressionTexts* expressionTexts;

    // Devices.
    HDC displayIC;                // the screen, from the device and font manager
    uint32_t device;              // the report's device of the device and font manager
    int32_t letterWidth;          // one "X" on the screen, thousandths of an inch
    int32_t letterHeight;
    HGLOBAL devMode;              // the printer's settings block
    char deviceName[144];
    char driverName[9];
    char portName[128];
    HDC printerIC;                // the device context of the report's device
    int32_t printerSelected;      // bound to a printer
    int32_t displayDevice;        // bound to the screen
    LOGFONTA defaultFont;
    // The printer check, made once per binding: its answer and, when it failed, why
    // (GRE_CHECK_...).
    int32_t checkDone;
    int32_t checkResult;
    int32_t checkReason;
    int32_t printerChangePending; // the default printer changed while a job printed
    int32_t outputInProgress;     // pages are being drawn for text export
    // Device contexts whose selected objects the engine puts back before they are
    // deleted, closed or given up.
    GreTrackedDC trackedDCs[GRE_TRACKED_DCS];

    // The run.
    int32_t runOpen;
    int32_t pageNumber;           // the current page of the open run
    int32_t zoomNumerator;
    int32_t zoomDenominator;
    int32_t zoomActive;           // distances are scaled by the zoom only while set
    uint32_t runValue;
    int32_t totalsPrepass;        // some total that the run uses needs the pre-pass
    // The crosstabs' work buffer for one row's values: 8 column slots, 8 row slots, then
    // one slot per series (13 bytes each). This run's own, so that runs of two engine
    // windows open at once never share it.
    unsigned char* crosstabWork;
    uint32_t crosstabWorkSeries;  // series slots it holds

    // The run's tables (open and close).
    int32_t pageAreaWidth;        // thousandths of an inch inside the margins
    int32_t pageAreaHeight;
    int32_t charStreamDevice;     // the run's device is a character stream
    int32_t bookmarkPage;         // the current page bookmark, 0 after open
    int32_t runDataFile;          // the run opened the report's data file
    Gman* stringPool;             // fetched strings (500 slots)
    Gman* statsPool;              // statistics rows (100 slots)
    Gman* textPool;               // remembered field texts (200 slots)
    GreBlockCache* blockCache;    // freed instances, text rows and fetched rows (greblockcache.h)

    // The host's fetch callbacks, kept across runs (WM_GRE_SET_FETCH_CALLBACK).
    FARPROC fetchRecord;          // code 1
    FARPROC fetchRecordUser;      // code 5
    FARPROC fetchValue[3];        // getter variants 2, 3 and 4
    uint16_t fetchVariant;        // the active getter variant: 2, 3, 4, or 0 for none
    int32_t engineStrings;        // code 6: string cells come with engine buffers
    GrePrefetchCache* prefetch;   // all rows read ahead, while the run has them
    // The callbacks in place are the engine's own (GreOwnFetch): the run calls them
    // straight, without finding its context through the window for every value.
    uint16_t ownFetch;
    uint16_t ownFetchSaved;       // what the replay of rows read ahead stands in for

    // Fetch state of the run.
    GreRowSlot previousRow;
    GreRowSlot currentRow;
    GreRowSlot aheadRow;          // a row that starts a new group, until the footers are out
    GreRowSlot savedRow;          // the current row while the previous one stands in
    int32_t endOfData;
    uint32_t rowsFetched;         // rows taken since the first-row request
    uint32_t groupCounter;        // 0 at a first-row request, 1 at the first row, + 1 per break
    uint32_t firstChangedLevel;   // 1 to 8, 0 for none
    uint16_t breakPhase;          // 0 headers due, 1 detail done, 2 break pending
    uint32_t footerLevel;         // footers are due from this level down
    uint32_t rowFault;            // the GreRowFault that ended the data early, 0 for none

    // Statistics rows of the inputs: the report's and each break level's, each with
    // the copy saved before the last record.
    GreInputStats* reportStats[2];       // current, saved
    GreInputStats* levelStats[8][2];     // levels 1 to 8: current, saved
    uint8_t levelStarted[8];             // the level's current row started with this record
    int32_t formatWithPrevious;          // a page footer shows the values before the last row

    // Record output.
    uint16_t runBlockKind;        // the block kind being output: which statistics formulas read
    int32_t fillPage;             // the page being filled
    int32_t reportHeaderOut;
    int32_t reportFooterOut;
    int32_t allFootersOut;
    int32_t lastOutputDetail;     // the last block output was a detail
    // The run's pages: block instances, placement, the page drawn, pages kept.
    GrePageRun pages;

    // Editing state.
    HGLOBAL clipboardData;        // report data that the engine put on the clipboard
    int32_t clipboardRendering;   // pages are being rendered from it right now
    int32_t clipboardPages;       // the data are copied pages offered for rendering
    uint32_t clipboardFormat;     // the report clipboard format, once registered
    char fileDescription[GRE_FILE_DESC_SIZE];
    // The data file that a run reads its rows from, and its reader (both null when
    // closed, and the reader null too for a report without inputs).
    HANDLE dataFile;
    TextSource* dataReader;
    GreDataFileNotes* dataNotes;  // what the run's listeners were told of its values
    const GreValueNoticeText* valueNotice;  // what the notice being told is about, else null
    char reportFileName[MAX_PATH];
    int32_t paletteShown1;
    int32_t paletteRect1[4];
    int32_t paletteRect2[4];
    uint16_t paletteValue;
    int32_t paletteShown2;
    int32_t metric;               // lengths in dialogs are metric
    uint16_t defaultDateFormat;
    char defaultDatePicture[64];
    char pathText[MAX_PATH];      // handed to every engine dialog
    char quoteText[4];            // quotes string literals in generated formulas
    char* printTexts[GRE_PRINT_TEXTS];

    // Graphs: how many the report has, and the one hidden report chart window that
    // draws them, made with the first graph and destroyed with the last.
    uint32_t graphCount;
    HWND chartWindow;
    int32_t printing;             // a print job is running: charts take their printed form

    // The current page's objects besides its metafile: the fill rectangles, line
    // segments and text runs recorded while it was drawn (grepagestore.h), and the
    // embedded objects and pictures drawn over it (grepageobj.h), one list for pages
    // made for the screen and one for pages made for a printer.
    GrePageStores pageStores;
    GrePageObject* screenObjects;
    uint32_t screenObjectCount;   // entries of the list, free ones included
    GrePageObject* printerObjects;
    uint32_t printerObjectCount;
    // Rich-text export: the open document (grertf.h), the field fonts of its font table
    // in the order of their numbers (GRE_RTF_FONT_HANDLES entries), whether an element
    // could not be written, and the registered "Rich Text Format" clipboard format.
    HGLOBAL rtfDocument;
    HFONT* rtfFonts;
    uint32_t rtfFontCount;
    int32_t rtfFailed;
    UINT rtfClipboardFormat;
    // Text export of pages: the export being produced (GRE_OUTPUT_RTF, GRE_OUTPUT_TEXT,
    // GRE_OUTPUT_BOTH; 0 while none is), the plain-text writer (gretextout.h), and the
    // copied pages offered on the clipboard until both formats are rendered: the
    // request's range (GreClipboardOutput), and which formats have been rendered.
    uint16_t outputMode;
    GreTextOutput* textOutput;
    HGLOBAL clipboardOutput;
    int32_t textRendered;
    int32_t rtfRendered;

    // Lifetime: messages being served on this context, and whether the window went
    // away meanwhile (the context is then freed when the outermost one returns).
    int32_t busy;
    int32_t destroyed;
    // Messages that make, walk or replace the run being served now (GreIsRunWork). A
    // listener told from inside one may not start another or take the run or the model
    // away under it: such messages answer 0 until it returns.
    int32_t runWork;
    // The engine's own message to its window (GreSendOwn) is about to be served: its
    // code asks for what the work on the stack needs (a fetch callback of its data file,
    // a total by name), which the guard above is not for. Taken by the next dispatch.
    int32_t ownCall;
};

// The context of an engine window, or null.
inline GreEngineContext* GreContextOf(HWND window) {
    return window ? reinterpret_cast<GreEngineContext*>(GetWindowLongPtrA(window, 0)) : nullptr;
}
