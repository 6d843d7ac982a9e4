// Wendrix, the tools library: memory, numbers in the 13-byte cell, text, pictures,
// dialog helpers, message boxes, printers and fonts. Exported by ordinal (wendrix.def).
// The picture language is described in platform/wendrix/README.md.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "diclave.h"

#ifndef WENDRIX_API
#define WENDRIX_API __declspec(dllimport)
#endif

extern "C" {

// ---------------------------------------------------------------------------------------
// Memory: zero-filled blocks that know their size.

WENDRIX_API void* WINAPI ToolsMemAlloc(uint32_t bytes);
// The block, possibly moved, or null; on failure the old block stays as it was.
WENDRIX_API void* WINAPI ToolsMemRealloc(void* block, uint32_t bytes);
WENDRIX_API void WINAPI ToolsMemFree(void* block);
WENDRIX_API uint32_t WINAPI ToolsMemSize(const void* block);

// ---------------------------------------------------------------------------------------
// Numbers in the 13-byte cell (length byte, then the stored number of diclave.h).
// A cell whose length byte is 0 is null: the empty value.

// dst := a + b, dst := a / b. The destination may be an operand. A null operand, or
// division by zero, makes the destination null and answers 0; otherwise 1.
WENDRIX_API BOOL WINAPI ToolsNumAdd(unsigned char* dst, const unsigned char* a, const unsigned char* b);
WENDRIX_API BOOL WINAPI ToolsNumDiv(unsigned char* dst, const unsigned char* a, const unsigned char* b);
// Below, equal to or above zero as a < b, a = b, a > b. Null is below every number;
// two nulls are equal.
WENDRIX_API int32_t WINAPI ToolsNumCompare(const unsigned char* a, const unsigned char* b);
WENDRIX_API void WINAPI ToolsNumFromLong(unsigned char* cell, int32_t value);
// A value that is not finite or too large for the cell gives null and 0.
WENDRIX_API BOOL WINAPI ToolsNumFromDouble(unsigned char* cell, double value);
// The integer part, truncated toward zero and kept to the 32-bit range; null gives 0.
WENDRIX_API int32_t WINAPI ToolsNumToLong(const unsigned char* cell);
// Null gives 0.
WENDRIX_API double WINAPI ToolsNumToDouble(const unsigned char* cell);
// Both set the cell to the small integer n (ToolsNumSetZero is called with n = 0).
WENDRIX_API void WINAPI ToolsNumSetInt(unsigned char* cell, int32_t n);
WENDRIX_API void WINAPI ToolsNumSetZero(unsigned char* cell, int32_t n);
WENDRIX_API void WINAPI ToolsNumSetNull(unsigned char* cell);
WENDRIX_API BOOL WINAPI ToolsNumIsNull(const unsigned char* cell);
// A decimal text ("-12.5", digits with "." as the decimal point, optional exponent
// "E+3", blanks around) into the cell, rounded to eleven base-100 digits. A text that
// is not a number, or a value too large for the cell, gives null and 0.
WENDRIX_API BOOL WINAPI ToolsNumFromText(unsigned char* cell, const char* text);

// ---------------------------------------------------------------------------------------
// Text. Every routine walks double-byte text by characters; a null text reads as empty.

WENDRIX_API int32_t WINAPI ToolsStrLen(const char* text);
// Copies at most size - 1 bytes, never half a double-byte character, and ends the copy
// with NUL. Answers the bytes copied.
WENDRIX_API int32_t WINAPI ToolsStrCopyN(char* dst, const char* src, int32_t size);
// Byte order: below, equal to or above zero.
WENDRIX_API int32_t WINAPI ToolsStrCompare(const char* a, const char* b);
// Equal when the texts differ at most in the case of letters.
WENDRIX_API BOOL WINAPI ToolsStrEqual(const char* a, const char* b);
// The same over the first n bytes of each.
WENDRIX_API BOOL WINAPI ToolsStrEqualN(const char* a, const char* b, int32_t n);
// First occurrence of a character (a double-byte character as lead << 8 | trail), or null.
WENDRIX_API char* WINAPI ToolsStrChr(const char* text, int32_t ch);
// Offset of the first occurrence of the text sought, or -1.
WENDRIX_API int32_t WINAPI ToolsStrFindAny(const char* text, const char* sought);
// Next token of a text: *start receives the offset of the token (past the delimiters
// before it, which stay in the text for the caller), the result is its length in bytes,
// 0 when no token follows.
WENDRIX_API int32_t WINAPI ToolsStrToken(const char* text, const char* delimiters, int32_t* start);
// Removes leading and trailing white space in place; answers the new length.
WENDRIX_API int32_t WINAPI ToolsStrTrim(char* text);
// Past leading white space (blank, tab, CR, LF, VT, FF).
WENDRIX_API char* WINAPI ToolsStrSkipSpace(const char* text);
// Past leading blanks and tabs.
WENDRIX_API char* WINAPI ToolsSkipBlanks(const char* text);
// Whether a character ends a word for word wrap (white space).
WENDRIX_API BOOL WINAPI ToolsIsWordEnd(int32_t ch);
// Whether the system's code page uses double-byte characters (read once at load).
WENDRIX_API BOOL WINAPI ToolsIsDbcs(void);
WENDRIX_API BOOL WINAPI ToolsIsLeadByte(int32_t byte);
// Bytes of the character at text: 2 for a lead byte followed by a trail byte, else 1.
WENDRIX_API int32_t WINAPI ToolsCharSize(const char* text);
// The character at text: lead << 8 | trail for a double-byte character, else the byte.
WENDRIX_API int32_t WINAPI ToolsCharCode(const char* text);

// ---------------------------------------------------------------------------------------
// Pictures. One request block per call: ToolsPictureInit fills it with the international
// settings, the caller sets the kind, the value or text, the pictures and the output.

// Request kinds.
#define TOOLS_PIC_DATE 1
#define TOOLS_PIC_TIME 2
#define TOOLS_PIC_DATETIME 3
#define TOOLS_PIC_NUMBER 4          // the default number form, no picture
#define TOOLS_PIC_NUMBER_PICTURE 6  // a number with picture1

// Value forms (the request's result mode).
#define TOOLS_VALUE_CELL 1    // number: the 13-byte cell
#define TOOLS_VALUE_DOUBLE 2  // number: the double

// Option flags.
#define TOOLS_PICF_STRICT 0x0001   // parsing: the text must follow the picture exactly
#define TOOLS_PICF_WHOLE 0x0002    // dates: every part of the picture is shown
#define TOOLS_PICF_NULL_EMPTY 0x0020  // numbers: null formats as the empty text
#define TOOLS_PICF_PICTURES 0x0400    // dates: the pictures hold even when a form is set

// Pictures in the model records hold at most 64 characters.
#define TOOLS_PICTURE_SIZE 65
// Output size assumed when a request gives none.
#define TOOLS_PICTURE_TEXT_SIZE 256

// Compiled forms of the pictures, kept in the request so that a request used for many
// values of one picture compiles it once. Owned by the library.
typedef struct ToolsPictureCache {
    const char* source[2];
    char text[2][TOOLS_PICTURE_SIZE + 1];
    unsigned char state[2];
    alignas(8) unsigned char compiled[2][320];
} ToolsPictureCache;

typedef struct ToolsPictureRequest {
    int16_t kind;                 // TOOLS_PIC_...
    int16_t valueMode;            // TOOLS_VALUE_CELL or TOOLS_VALUE_DOUBLE
    const char* text;             // parsing: the input text
    unsigned char number[13];     // a number in or out, as a cell
    double real;                  // a number in or out, as a double
    DateTimeRecord date;          // a date and time in or out
    const char* picture1;         // number picture, or date (and time) picture
    const char* picture2;         // time picture of kinds 2 and 3
    char* output;                 // formatting: the text out
    int32_t outputSize;           // its size; 0: TOOLS_PICTURE_TEXT_SIZE
    uint32_t flags;               // TOOLS_PICF_...
    int16_t dateForm;             // 0, or the numeric order 1 D-M-Y, 2 Y-M-D, 3 M-D-Y
    int16_t timeForm;             // 0 the clock of the picture, 1 24-hour for "T"
    char dateSep[4];              // "/" of a date picture
    char timeSep[4];              // ":" of a time picture
    char decimalSep[4];           // "." of a number picture
    char thousandSep[4];          // "," of a number picture
    ToolsPictureCache cache;
} ToolsPictureRequest;

// International settings, one record per process, read from [intl] of the system profile
// on first use and kept.
typedef struct ToolsIntlSettings {
    int32_t stale;            // 1 until loaded
    int32_t dateForm;         // order of the short date: 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
    int32_t timeForm;         // iTime: 0 12-hour, 1 24-hour
    int32_t measure;          // iMeasure: 0 metric, 1 U.S.
    int32_t leadingZero;      // iLZero: 0.5 rather than .5
    int32_t digits;           // iDigits
    int32_t currencyForm;     // iCurrency
    int32_t currencyDigits;   // iCurrDigits
    int32_t negativeCurrency; // iNegCurr
    char list[4];             // sList
    char decimal[4];          // sDecimal
    char thousand[4];         // sThousand
    char dateSep[4];          // sDate
    char timeSep[4];          // sTime
    char am[16];              // s1159
    char pm[16];              // s2359
    char currency[16];        // sCurrency
    char shortDate[TOOLS_PICTURE_SIZE];   // first picture: the short date
    char timePicture[TOOLS_PICTURE_SIZE]; // second picture: the time
    char longDate[TOOLS_PICTURE_SIZE];
    char monthNames[12][32];
    char monthAbbrevs[12][16];
    char dayNames[7][32];     // Sunday first
    char dayAbbrevs[7][16];
} ToolsIntlSettings;

WENDRIX_API BOOL WINAPI ToolsPictureInit(ToolsPictureRequest* request);
// Text to request->date. Kind 1 reads a date, 2 a time, 3 a date with an optional time.
WENDRIX_API BOOL WINAPI ToolsPictureParseDate(ToolsPictureRequest* request);
// request->date to text.
WENDRIX_API BOOL WINAPI ToolsPictureFormatDate(ToolsPictureRequest* request);
// Text to request->number (or request->real). Failure leaves null there.
WENDRIX_API BOOL WINAPI ToolsPictureParseNumber(ToolsPictureRequest* request);
// request->number (or request->real) to text by kind 4 or 6.
WENDRIX_API BOOL WINAPI ToolsPictureFormatNumber(ToolsPictureRequest* request);
// Whether picture1 is a valid number picture; the kind is not looked at. Empty is valid.
WENDRIX_API BOOL WINAPI ToolsIsNumberPicture(const ToolsPictureRequest* request);
// Whether a text is a valid date and time picture. Empty is valid.
WENDRIX_API BOOL WINAPI ToolsIsDatePicture(const char* picture);
WENDRIX_API const ToolsIntlSettings* WINAPI ToolsLoadIntlSettings(void);
// The system's short date picture.
WENDRIX_API BOOL WINAPI ToolsDefaultDatePicture(char* buffer, int32_t size);
// Stored form of a picture for the report file, into out (TOOLS_PICTURE_SIZE bytes).
WENDRIX_API BOOL WINAPI ToolsPictureForFile(char* out, const char* picture);
// Whether a picture of the report file is a date picture.
WENDRIX_API BOOL WINAPI ToolsIsDatePictureText(const char* stored);
// A stored picture back to the picture language, into out (TOOLS_PICTURE_SIZE bytes);
// non-zero when the result is a valid picture of that sort.
WENDRIX_API BOOL WINAPI ToolsDatePictureFromFile(char* out, const char* stored);
WENDRIX_API BOOL WINAPI ToolsNumberPictureFromFile(char* out, const char* stored);

// ---------------------------------------------------------------------------------------
// Dialogs, lists and lengths. Lengths are integers with `decimals` decimal places
// (thousandths of an inch with 3); metric text is centimetres with three decimals.

// Centres the dialog over its owner, inside the work area.
WENDRIX_API BOOL WINAPI ToolsInitDialog(HWND dialog);
WENDRIX_API int32_t WINAPI ToolsComboAddString(HWND combo, const char* text);
WENDRIX_API int32_t WINAPI ToolsListAddString(HWND list, const char* text);
// Index of the entry equal to the text (case counts), or -1.
WENDRIX_API int32_t WINAPI ToolsListFindString(HWND list, const char* text);
// Makes a typed name usable: white space around it removed, white space inside it
// turned into "_". Answers the new length.
WENDRIX_API int32_t WINAPI ToolsPrepareName(char* name);
// Length texts need at most this many bytes.
#define TOOLS_FIXED_TEXT_SIZE 24
WENDRIX_API int32_t WINAPI ToolsFixedToText(int32_t value, int32_t reserved, char* buffer, int32_t decimals);
WENDRIX_API int32_t WINAPI ToolsMetricToText(int32_t value, int32_t reserved, char* buffer);
WENDRIX_API int32_t WINAPI ToolsGetDlgItemFixed(HWND dialog, int32_t id, BOOL* ok, int32_t reserved, BOOL metric,
                                                int32_t decimals);
WENDRIX_API BOOL WINAPI ToolsSetDlgItemFixed(HWND dialog, int32_t id, int32_t value, int32_t reserved, BOOL metric,
                                             int32_t decimals);
// The text of string textId, with each "%s" replaced by insert, in a box captioned by
// string captionId. Answers the button pressed, 0 when the text cannot be loaded.
WENDRIX_API int32_t WINAPI ToolsMessageBox(HINSTANCE instance, HWND owner, UINT textId, UINT captionId,
                                           const char* insert, UINT style);
// The module's version text, into an 80-byte buffer.
#define TOOLS_VERSION_TEXT_SIZE 80
WENDRIX_API BOOL WINAPI ToolsGetVersionText(HINSTANCE instance, char* buffer);

// Wizard: pages shown one after another as modal dialogs. Each page procedure gets the
// record as its init parameter and sets nextPage before ending its dialog: a page
// number from 0, or -1 to finish.
typedef struct ToolsWizard {
    HWND owner;
    void* state;
    HINSTANCE instance;
    const char* const* pageTemplates;
    const DLGPROC* pageProcs;
    int32_t pageCount;
    int32_t currentPage;
    int32_t nextPage;
    int32_t result;
} ToolsWizard;
// Answers the record's result (set by the pages), 0 when a page cannot be shown.
WENDRIX_API int32_t WINAPI ToolsRunWizard(ToolsWizard* wizard);

// ---------------------------------------------------------------------------------------
// Printers and fonts. Names: device up to 143 characters, driver 8, port 127.

#define TOOLS_DEVICE_SIZE 144
#define TOOLS_DRIVER_SIZE 9
#define TOOLS_PORT_SIZE 128

// The system's default printer ([windows] device=); 0 when there is none.
WENDRIX_API BOOL WINAPI ToolsGetDefaultPrinter(char* device, char* driver, char* port);
// The printer's entry in [PrinterPorts]: its driver and its ports separated by commas.
WENDRIX_API BOOL WINAPI ToolsGetPrinterPorts(const char* device, char* driver, char* ports, int32_t portsSize);
// A movable global block holding the printer's DEVMODE (with its driver part), set to
// paper code paperCode when that is not 0; the caller frees it. 0 on failure.
WENDRIX_API HGLOBAL WINAPI ToolsGetDevMode(const char* device, const char* driver, const char* port,
                                           int32_t paperCode);

// Paper of a printer in portrait, tenths of a millimetre.
typedef struct ToolsPrinterMetrics {
    int32_t paperCode;
    int32_t paperWidth;
    int32_t paperHeight;
    int32_t offsetLeft;    // unprintable margins
    int32_t offsetTop;
    int32_t offsetRight;
    int32_t offsetBottom;
} ToolsPrinterMetrics;
WENDRIX_API BOOL WINAPI ToolsGetPrinterMetrics(const char* driver, const char* device, const char* port,
                                               const DEVMODEA* devMode, ToolsPrinterMetrics* metrics);
// The printer's papers: *codes receives a movable global block of 16-bit paper codes and
// *sizes one of POINT sizes (tenths of a millimetre), both freed by the caller. Answers
// the count; 0 leaves both null.
WENDRIX_API int32_t WINAPI ToolsGetPaperSizes(const char* device, const char* driver, const char* port,
                                              const DEVMODEA* devMode, HGLOBAL* codes, HGLOBAL* sizes);

// Font list: a movable global block holding a 16-bit count and that many entries.
#pragma pack(push, 1)
typedef struct ToolsFontEntry {
    LOGFONTA logFont;        // 0: character set at 23, pitch and family at 27, face at 28
    char style[32];          // 60
    char script[19];         // 92
    uint8_t fontType;        // 111: RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE bits
    uint8_t reserved[3];     // 112
} ToolsFontEntry;
#pragma pack(pop)
static_assert(sizeof(ToolsFontEntry) == 115, "font entries are 115 bytes");
static_assert(offsetof(ToolsFontEntry, logFont.lfFaceName) == 28, "face name at 28");
// Counted from the start of the block, the first entry's face lies at 30 and its type
// flags at 113.
static_assert(2 + offsetof(ToolsFontEntry, fontType) == 113, "type flags at block offset 113");

WENDRIX_API HGLOBAL WINAPI ToolsEnumFonts(HDC dc);
// Fills the character set, pitch and family of a description from the device's font of
// that face; the size is left as given. 0 when the device has no font of that face.
WENDRIX_API BOOL WINAPI ToolsFillLogFont(HDC dc, LOGFONTA* logFont);
// Whether text must be measured by the device rather than by adding character widths
// (scripts whose characters join or combine).
WENDRIX_API BOOL WINAPI ToolsUseDeviceTextWidths(void);

// Print job. The job calls the caller's procedures for each sheet; the page procedure
// gets the device context, the band and the clip rectangle (thousandths of an inch from
// the page's top left, y downward), the job record and the banding flags.
typedef BOOL(WINAPI* ToolsPrintPageProc)(HDC dc, const RECT* band, const RECT* clip, void* job, BOOL banding,
                                         BOOL textBand, BOOL graphicsBand);
typedef BOOL(WINAPI* ToolsPrintNextPageProc)(void* job);
typedef int32_t(WINAPI* ToolsPrintPageNumberProc)(void* job);

// Job status.
#define TOOLS_JOB_DONE 0
#define TOOLS_JOB_CANCELLED 1    // the user pressed Cancel
#define TOOLS_JOB_ABORTED 2      // ToolsPrintAbort
#define TOOLS_JOB_SPOOL_ERROR 3  // the spooler failed during the job
#define TOOLS_JOB_NO_DC 4        // no device context for the printer
#define TOOLS_JOB_NOT_STARTED 5  // the spooler refused the document
#define TOOLS_JOB_NO_DISK 6
#define TOOLS_JOB_NO_MEMORY 7
#define TOOLS_JOB_WAITS 8        // handed whole to a paused printer: it comes out once resumed

// Print record flags.
#define TOOLS_PRINT_QUIET 1  // no printing dialog

#if defined(__i386__)
#pragma pack(push, 1)
#endif
typedef struct ToolsPrintRecord {
    int32_t callerValue;                      // 0: kept for the caller
    int32_t copies;                           // 4: each page printed this many times
    int32_t pagesPrinted;                     // 8: out, page procedure calls that drew
    int32_t sheetsPrinted;                    // 12: out
    int32_t pageWidth;                        // 16: thousandths of an inch
    int32_t pageHeight;                       // 20
    int32_t drawText;                         // 24: 1 draws text
    int32_t drawGraphics;                     // 28: 1 draws graphics
    int32_t tile;                             // 32: 1 puts a larger page on several sheets
    int32_t useAbortProc;                     // 36: 1 installs abortProc on the device
    char documentName[64];                    // 40: out, the name given to the spooler
    void* userData;                           // 104: given to the page-number procedure
    const char* appText;                      // 108: caption of the printing dialog
    const char* docText;                      // 112: the document's name
    const char* infoText;                     // 116: a further line of the dialog
    const char* outputFile;                   // 120: a file to print into, or null
    ToolsPrintPageNumberProc pageNumberProc;  // 124
    ABORTPROC abortProc;                      // 128: normally ToolsPrintJobProc
    // 132: the printer's whole name when it may be longer than `device` holds; null:
    // `device` names it.
    const char* deviceName;
    // out: the system's error when the job could not begin (the spooler refused it, a
    // file to print into could not be made); 0 otherwise.
    uint32_t systemError;
    uint8_t reserved1[12 - sizeof(void*)];
    uint16_t status;                          // 148: out, TOOLS_JOB_...
    int16_t tilesAcross;                      // 150: out, sheets across one page
    int16_t tilesDown;                        // 152: out
    uint16_t flags;                           // 154: TOOLS_PRINT_...
    uint16_t reserved2;                       // 156
    DEVMODEA* devMode;                        // 158
    char device[32];                          // 162
    char driver[9];                           // 194
    char port[128];                           // 203
    ToolsPrintPageProc pageProc;              // 331
    ToolsPrintNextPageProc nextPageProc;      // 335
    void* job;                                // 339: given to the page procedures
} ToolsPrintRecord;
#if defined(__i386__)
#pragma pack(pop)
static_assert(sizeof(ToolsPrintRecord) == 343, "print record is 343 bytes");
static_assert(offsetof(ToolsPrintRecord, userData) == 104);
static_assert(offsetof(ToolsPrintRecord, pageNumberProc) == 124);
static_assert(offsetof(ToolsPrintRecord, deviceName) == 132);
static_assert(offsetof(ToolsPrintRecord, abortProc) == 128);
static_assert(offsetof(ToolsPrintRecord, status) == 148);
static_assert(offsetof(ToolsPrintRecord, flags) == 154);
static_assert(offsetof(ToolsPrintRecord, devMode) == 158);
static_assert(offsetof(ToolsPrintRecord, device) == 162);
static_assert(offsetof(ToolsPrintRecord, driver) == 194);
static_assert(offsetof(ToolsPrintRecord, port) == 203);
static_assert(offsetof(ToolsPrintRecord, pageProc) == 331);
static_assert(offsetof(ToolsPrintRecord, nextPageProc) == 335);
static_assert(offsetof(ToolsPrintRecord, job) == 339);
#endif

// Runs a print job. Non-zero when the job ran (record->status tells how it ended), 0
// when nothing could be printed.
WENDRIX_API BOOL WINAPI ToolsPrintJob(HWND owner, ToolsPrintRecord* record);
// The abort procedure of a job: keeps the printing dialog alive, answers whether to go on.
WENDRIX_API BOOL CALLBACK ToolsPrintJobProc(HDC dc, int error);
// Ends the job that prints on this device context: the document is dropped.
WENDRIX_API BOOL WINAPI ToolsPrintAbort(HDC dc);

// Files: modes.
#define TOOLS_FILE_READ 0
#define TOOLS_FILE_CREATE 1  // created or emptied, for writing
// INVALID_HANDLE_VALUE (-1) on failure.
WENDRIX_API HANDLE WINAPI ToolsFileOpen(const char* path, int32_t mode);

}  // extern "C"
