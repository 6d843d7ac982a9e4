// The report engine's window protocol: the private messages WM_USER+1 to WM_USER+350
// of an engine window ("Velmora:Report:Engine"), their parameter blocks, the object
// kinds, data types and value cell of the report model, and the change notices that
// the engine sends to its listeners.
//
// Every request is one SendMessage to the engine window; arguments travel in wParam
// and lParam, the answer is the message's result. 0 means "not found" or "refused".
// Results narrower than 32 bits come in the low word with the high word 0.
// Object handles are 32-bit ids issued by the engine; they are never reused, so a
// handle of a deleted object is refused rather than mistaken for another object.
//
// Layouts of records on the two widths. On i686 every record has the offsets and
// size that the protocol gives it, byte for byte. On x86_64 one rule decides each field:
// - a field given a width of 32 bits (or less) keeps it, also when it holds a window,
//   font or other system object handle, an engine handle or an expression library
//   handle: their values fit in 32 bits (window handles through GreWindowWord and
//   GreWordWindow below);
// - a pointer (including callbacks, memory blocks and module instance handles, which
//   are addresses), a user value that the caller hands through, and a field given
//   without a width take 8 bytes;
// - a record that holds such a field is laid out with natural alignment on x86_64;
//   every other record has the same bytes on both widths.
// The static_asserts at the end of the records check both widths.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

// A window handle in a 32-bit field, and back: the system keeps the significant bits
// of window handles in the low 32, sign-extended on x86_64.
inline uint32_t GreWindowWord(HWND window) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
}
inline HWND GreWordWindow(uint32_t word) {
    return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(word)));
}

// ---------------------------------------------------------------------------------
// Model vocabulary

// Object kinds: bit values, also used as enumeration masks and as notice kinds.
enum GreObjectKind : uint16_t {
    GRE_KIND_REPORT = 1,
    GRE_KIND_INPUT = 2,
    GRE_KIND_GROUP = 4,
    GRE_KIND_BLOCK = 8,
    GRE_KIND_BOX = 16,
    GRE_KIND_LINE = 32,
    GRE_KIND_FIELD = 64,
    GRE_KIND_VARIABLE = 128,
    GRE_KIND_PICTURE = 256,
    GRE_KIND_TOTAL = 512,
    GRE_KIND_CROSSTAB = 1024,
    GRE_KIND_GRAPH = 2048,
};
// Every kind that lives in the block table (groups, blocks and what blocks hold).
constexpr uint16_t GRE_KIND_BAND_MASK = GRE_KIND_GROUP | GRE_KIND_BLOCK | GRE_KIND_BOX | GRE_KIND_LINE |
                                        GRE_KIND_FIELD | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
constexpr uint16_t GRE_KIND_ALL_MASK = 0x0FFF;

// Data types of inputs, variables and value cells (the same codes as the host's).
enum GreDataType : uint16_t {
    GRE_TYPE_NONE = 0,    // in a value cell: the input was not fetched
    GRE_TYPE_DATE = 1,    // date and time: day number with the time as a fraction
    GRE_TYPE_NUMBER = 3,  // 13-byte decimal number
    GRE_TYPE_STRING = 4,
    GRE_TYPE_OBJECT = 5,  // embedded object, or a long value
};

// Group types: the rows of the block table.
enum GreGroupType : uint16_t {
    GRE_GROUP_DETAIL = 0,
    GRE_GROUP_BREAK_FIRST = 1,  // break levels 1 to 8
    GRE_GROUP_BREAK_LAST = 8,
    GRE_GROUP_REPORT = 9,
    GRE_GROUP_PAGE = 10,
};
constexpr int GRE_GROUP_ROWS = 11;

// Block slots within a row.
enum GreBlockSlot : uint16_t {
    GRE_SLOT_HEADER = 0,
    GRE_SLOT_DETAIL = 1,
    GRE_SLOT_FOOTER = 2,
};
constexpr int GRE_BLOCK_SLOTS = 3;

// A decimal number: a length byte, then up to 12 stored bytes.
typedef unsigned char GreNumber[13];

#pragma pack(push, 1)
// One value of a row: a data type and 13 value bytes. Numbers and dates hold the
// decimal cell; strings a pointer to a zero-terminated text owned by the row (null
// for no value); objects an embedded-object handle or a long. Unused bytes are zero.
struct GreValueCell {
    uint16_t type;  // GreDataType
    unsigned char value[13];
};
#pragma pack(pop)
static_assert(sizeof(GreValueCell) == 15, "a value cell is 15 bytes on every width");
static_assert(sizeof(void*) <= sizeof(GreValueCell::value), "a text pointer fits a value cell");

// Automatic placement values of lefts and widths.
constexpr uint32_t GRE_AUTOMATIC = 0xFFFFFFFFu;
// A colour with this value (or any negative value) is transparent.
constexpr uint32_t GRE_TRANSPARENT = 0x80000000u;

// ---------------------------------------------------------------------------------
// Change notices

enum GreNoticeAction : uint32_t {
    GRE_NOTE_CREATED = 1,           // kind = the new object's kind
    GRE_NOTE_DELETED = 2,
    GRE_NOTE_ENGINE_DESTROYED = 4,  // object 0: the engine window is going away
    GRE_NOTE_CHANGED = 5,           // detail = which property (bits, merged in a batch)
    GRE_NOTE_RUN_CLOSED = 6,
    GRE_NOTE_RUN_OPENED = 7,
    GRE_NOTE_PAGE = 8,              // kind = 1, or the page number
    GRE_NOTE_FORMULA_BOUND = 9,
    GRE_NOTE_DEVICE_SELECTED = 10,  // kind 11
    GRE_NOTE_GRID_CHANGED = 11,     // detail = (step << 16) | on
    GRE_NOTE_PALETTE_SHOWN = 12,    // object 0, kind = the new tool-palette flag
    GRE_NOTE_PRINT_BEGIN = 13,
    GRE_NOTE_PRINT_END = 14,
    GRE_NOTE_CLIPBOARD_FORMAT = 15,  // kind = the registered format
    GRE_NOTE_BLOCK_PHASE0 = 16,      // block output, phase 0: + a GreBlockOutput value
    GRE_NOTE_DRAW_BEGIN = 23,
    GRE_NOTE_DRAW_END = 24,
    GRE_NOTE_RENDER_BEGIN = 25,
    GRE_NOTE_RENDER_END = 26,
    GRE_NOTE_ITEM_EVENT = 27,        // field or line event
    GRE_NOTE_BLOCK_PHASE1 = 28,
    GRE_NOTE_BLOCK_PHASE2 = 35,
    GRE_NOTE_DATA_ENDED_EARLY = 42,  // object 0: a row was refused (see the host fetch protocol)
    GRE_NOTE_VALUE_DROPPED = 43,     // object 0: a value of a row was taken as no value (the same)
    GRE_NOTE_VALUE_UNSHOWN = 44,     // object 0: a text of the data file held characters the code page
                                     // cannot show, read as "?" each (the same); detail 0, or
                                     // GRE_ROW_BROKEN_BYTES for bytes that are no character of the
                                     // file's encoding
    GRE_NOTE_QUOTE_UNCLOSED = 45,    // object 0: a quote of the data file is never closed: its field
                                     // ends with its line, and the next line is the next row; kind = the
                                     // row, parent = the input of that field (0 past the inputs)
    GRE_NOTE_VALUES_COUNTED = 46,    // object 0: more values of one kind were told of than one by one:
                                     // kind = how many in all, parent = the input (0 past the inputs),
                                     // parentId = the action of those notices, detail = their detail;
                                     // told once the data file's rows end, or the run closes before;
                                     // GRE_VALUES_TOLD_ONE_BY_ONE of each kind and input come one by one
};
// Values of the data file of one kind (one action and detail) in one input that a run
// tells one by one; any more are counted (GRE_NOTE_VALUES_COUNTED).
constexpr uint32_t GRE_VALUES_TOLD_ONE_BY_ONE = 20;
// Details of the change notices of fields: what changed (a field told of a change of
// another field's place gets GRE_DETAIL_MOVED, or GRE_DETAIL_PLACE after a move).
enum GreFieldDetail : uint32_t {
    GRE_DETAIL_ADJUST = 1,
    GRE_DETAIL_MOVED = 4,
    GRE_DETAIL_SUPPRESS = 16,
    GRE_DETAIL_WIDTH_KIND = 32,  // added when the width switched between automatic and fixed
    GRE_DETAIL_WIDTH = 64,       // width or drop-down
    GRE_DETAIL_FIXED_WIDTH = 65, // the width and the adjustment together
    GRE_DETAIL_PLACE = 68,
    GRE_DETAIL_FONT = 70,
    GRE_DETAIL_PICTURE = 72,
    GRE_DETAIL_FORMULA = 96,
    GRE_DETAIL_ORDER = 100,
    GRE_DETAIL_BORDERS = 196,
    GRE_DETAIL_WRAP = 256,
};
// Offsets from the three block-output phases; break blocks carry their level (1-8)
// as the notice's kind.
enum GreBlockOutput : uint32_t {
    GRE_OUT_PAGE_HEADER = 0,
    GRE_OUT_PAGE_FOOTER = 1,
    GRE_OUT_REPORT_HEADER = 2,
    GRE_OUT_REPORT_FOOTER = 3,
    GRE_OUT_BREAK_HEADER = 4,
    GRE_OUT_BREAK_FOOTER = 5,
    GRE_OUT_DETAIL = 6,
};

// One change notice as the listeners receive it.
struct GreNotice {
    uint32_t object;    // the object's handle; 0 for notices about the engine itself
    uint32_t action;    // GreNoticeAction
    uint32_t kind;      // the object's kind, or the value the action names
    uint32_t parent;    // the parent object's handle, or 0
    uint32_t parentId;  // the parent's identifier, or 0
    uint32_t detail;    // which property changed, or the value the action names
};

// A listener (WM_GRE_ADD_LISTENER). The user value is the one given at registration;
// the result is ignored. Listeners may send engine messages back to the window.
typedef void(CALLBACK* GreListenerProc)(uintptr_t user, HWND engine, uint32_t object, uint32_t action,
                                        uint32_t kind, uint32_t parent, uint32_t parentId, uint32_t detail);
constexpr int GRE_MAX_LISTENERS = 4;

// ---------------------------------------------------------------------------------
// Parameter blocks

// The object block: the parameter record of most messages, zero-filled by the sender.
// OB{h, p} means the handle at 0 and the value or pointer at 8. "At 12" is `fourth`.
struct GreObjectBlock {
    uint32_t object;  // 0
    uint32_t second;  // 4
    union {           // 8
        uintptr_t value;
        void* pointer;
    };
    uint32_t fourth;  // 12
    uint32_t out1;    // 16: first out-value
    uint32_t out2;    // 20: second out-value
};

// Hit test (OB whose pointer leads to a point in thousandths of an inch; the handler
// writes the object found to out1 and a part code to out2).
struct GrePoint {
    int32_t x;
    int32_t y;
};

// WM_GRE_GET_OBJECT_SIZE and WM_GRE_GET_OBJECT_EXTENT write this at the OB's pointer.
struct GreObjectSize {
    int32_t width;
    int32_t height;
};

// WM_GRE_GET_OBJECT_KIND writes this at the OB's pointer.
struct GreObjectKindInfo {
    uint16_t kind;
    uint16_t index;  // inputs: position among the inputs; others: low word of the place
};

// Visitor of WM_GRE_ENUM_OBJECTS: answers non-zero to go on.
typedef BOOL(CALLBACK* GreEnumProc)(HWND engine, uint32_t object, uint32_t kind, uintptr_t user);

#if defined(__i386__)
#pragma pack(push, 1)
#endif
// WM_GRE_ENUM_OBJECTS: visit every object of the kinds in the mask.
struct GreEnumObjectsRequest {
    uint16_t kindMask;     // 0
    GreEnumProc callback;  // 2
    uintptr_t user;        // 6
};
// WM_GRE_ENUM_OBJECTS_TO_WINDOW: send `message` to `window` once per object, with
// wParam 0 and lParam pointing to a GreEnumVisit; the result is the visit's answer.
struct GreEnumToWindowRequest {
    uint16_t kindMask;  // 0
    uint32_t window;    // 2: GreWindowWord
    uint16_t message;   // 6
    uintptr_t user;     // 8
};
// The record that each window visit receives.
struct GreEnumVisit {
    uint32_t engine;  // 0: GreWindowWord
    uint32_t object;  // 4
    uint16_t kind;    // 8
    uintptr_t user;   // 10
    uint32_t zero1;   // 14
    uint32_t zero2;   // 18
};
#if defined(__i386__)
#pragma pack(pop)
#endif

#pragma pack(push, 1)
// Indexed texts of crosstab formulas, statistic labels and headings (OB's pointer).
struct GreIndexedText {
    uint16_t index;
    char text[];  // zero-terminated, in place (a buffer for the getters)
};
// Series labels of graphs and crosstabs (OB's pointer).
struct GreIndexedLabel {
    int32_t index;
    char text[];
};
#pragma pack(pop)

// Three values: WM_GRE_OBJECT_SET_LEFT_WIDTH {object, left, width}, WM_GRE_OBJECT_SET_TOP_HEIGHT
// {object, top, height}, WM_GRE_FIELD_SET_SUPPRESS_BREAK, WM_GRE_CROSSTAB_SET_STAT_SHOWN,
// WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS,
// WM_GRE_CROSSTAB_SET_STAT_ORDER, WM_GRE_GRAPH_SET_SERIES.
struct GreObjectValues {
    uint32_t object;  // 0
    uint32_t first;   // 4
    uint32_t second;  // 8
};

// WM_GRE_INPUT_SET_TYPE.
struct GreInputTypeRecord {
    uint32_t input;
    uint32_t type;
};

// WM_GRE_REPORT_SET_MARGINS, in thousandths of an inch.
struct GreMargins {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// WM_GRE_PAGE_PLAY options.
struct GrePagePlayOptions {
    int32_t paperOutline;
    int32_t marginOutline;
};

// WM_GRE_SET_PAGE_RANGE.
struct GrePageRange {
    int32_t first;
    int32_t last;
};

// WM_GRE_GET_TEXT_CHAR_POSITIONS (wParam the field): the screen advance of each byte of
// a text in the field's font at 1:1, spread so that the text ends where it ends on the
// report's device (a double-byte character's advance on its lead byte, 0 on its trail
// byte). The answer is the number of advances written: the text's length, or 0 when
// the buffer is too small, the field has no font, or the text is empty.
struct GreCharPositionsRequest {
    const char* text;
    uint32_t length;      // bytes; 0: up to the terminating zero
    int32_t* advances;    // room for `capacity` entries
    uint32_t capacity;
};

// WM_GRE_REPORT_BUILD_LAYOUT: the layout that the designer's report wizard fills,
// 532 bytes and 240 for each item. Lengths in thousandths of an inch.
#pragma pack(push, 1)
struct GreLayoutItem {
    uint32_t input;              // 0: the input shown; items naming no input of the report are skipped
    int32_t left;                // 4
    int32_t width;               // 8
    char caption[64];            // 12
    char picture[64];            // 76: the detail field's format picture
    uint32_t options;            // 140: GRE_LAYOUT_ITEM_...
    uint32_t suppressRepeating;  // 144: non-zero: the detail field suppresses repeated values
    uint16_t captionAdjust;      // 148
    uint16_t detailAdjust;       // 150
    uint8_t unused1[4];          // 152
    LOGFONTA font;               // 156: the item's font
    int32_t pictureTop;          // 216: object inputs become pictures at this top
    int32_t pictureHeight;       // 220
    uint16_t pictureOption;      // 224
    uint8_t unused2[14];         // 226
};
static_assert(sizeof(GreLayoutItem) == 240 && offsetof(GreLayoutItem, font) == 156, "layout item");
struct GreLayoutRecord {
    char title[520];             // 0: empty: no title line
    int32_t indent;              // 520: per break level
    uint32_t options;            // 524: GRE_LAYOUT_...
    uint32_t itemCount;          // 528
    GreLayoutItem items[1];      // 532: itemCount of them
};
#pragma pack(pop)
static_assert(offsetof(GreLayoutRecord, items) == 532, "layout record");
constexpr uint32_t GRE_LAYOUT_SNAP = 1;          // snap every position and size
constexpr uint32_t GRE_LAYOUT_DELETE = 2;        // delete the existing layout first
constexpr uint32_t GRE_LAYOUT_ASK = 4;           // ask before deleting
constexpr uint32_t GRE_LAYOUT_DATE = 8;          // add a date line
constexpr uint32_t GRE_LAYOUT_PAGE_NUMBER = 16;  // add a page-number line
constexpr uint32_t GRE_LAYOUT_ITEM_FONT = 1;     // the caption and the field take the item's font

// WM_GRE_FORMULA_PICKER: the caller's record, kept between calls. The engine fills the
// box, keeps which formula each entry stands for, and commits the choice to the object.
struct GreFormulaPicker {
    HINSTANCE noneInstance;  // where the "none" entry's text is loaded from
    uint16_t noneId;         // its string id (at most 31 characters)
    uint32_t owner;          // owner of the formula builder (GreWindowWord)
    uint32_t box;            // the combo box, or the list box under GRE_PICKER_LIST_BOX (GreWindowWord)
    uint32_t object;         // whose formula is chosen
    uint32_t options;        // GRE_PICKER_...
    uint32_t* entries;       // the formula of each entry, in entry order (tools allocator); 0 for "none"
    uint32_t current;        // the object's formula
    uint32_t privateCopy;    // a formula made for editing, not yet given to the object
};
constexpr uint32_t GRE_PICKER_HIDE = 1;         // hidden while filled
constexpr uint32_t GRE_PICKER_LIST_BOX = 2;     // the box is a list box
constexpr uint32_t GRE_PICKER_ALL = 4;          // every formula (else named, compound and the current one)
constexpr uint32_t GRE_PICKER_NONE = 8;         // a "none" entry first
constexpr uint32_t GRE_PICKER_NUMBERS = 16;     // only formulas of number type
constexpr uint32_t GRE_PICKER_CROSSTABS = 32;   // also simple references to crosstab items
constexpr uint32_t GRE_PICKER_TOTALS = 64;      // also simple references to totals
// Operations (wParam).
enum GrePickerOperation : uint32_t {
    GRE_PICKER_FILL = 1,
    GRE_PICKER_CHOICE = 2,
    GRE_PICKER_RELEASE = 3,
    GRE_PICKER_BUILD = 4,
    GRE_PICKER_COMMIT = 5,
    GRE_PICKER_SELECTED = 6,
};

// WM_GRE_BORDERS_DIALOG and WM_GRE_BORDERS_DIALOG_INSIDE edit a GreBorders record (the
// fourth value's second byte is the inside border with the second message).

// WM_GRE_COPY_PAGES_DIALOG.
struct GreCopyPagesRecord {
    int32_t all;
    int32_t first;
    int32_t last;
};

// WM_GRE_FORMAT_VALUE: the default picture of a formula. Begins like an object block;
// the buffer holds GRE_DEFAULT_PICTURE_SIZE bytes.
struct GreFormatValueRequest {
    uint32_t object;      // 0: not read
    uint32_t second;      // 4: not read
    uint32_t expression;  // 8: the formula, 0 for none
    char* buffer;         // 12
};
constexpr uint32_t GRE_DEFAULT_PICTURE_SIZE = 64;

// WM_GRE_MOVE_OBJECTS travels in an object block: the pointer is a zero-ended list of
// handles allocated with WM_GRE_MEM_ALLOC (the engine frees it), `fourth` the offset.
constexpr uint32_t GreMoveOffset(int16_t dx, int16_t dy) {
    return static_cast<uint16_t>(dx) | (static_cast<uint32_t>(static_cast<uint16_t>(dy)) << 16);
}

#pragma pack(push, 1)
// WM_GRE_REPORT_CREATE, in thousandths of an inch (a null record stands for zeros).
struct GreReportCreateRecord {
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// WM_GRE_REPORT_SET_PAGE_SIZE: the paper's size in thousandths of an inch.
struct GrePageSize {
    int32_t width;
    int32_t height;
};

// WM_GRE_PRINT_DIALOG fills this with the user's choices.
struct GrePrintDialogResult {
    int32_t allPages;     // 0: 1 for all pages, 0 for the range below
    int32_t firstPage;    // 4
    int32_t lastPage;     // 8
    int32_t collate;      // 12: 1 when the copies are collated (each copy whole, in turn), else 0
    int32_t copies;       // 16
    int32_t printToFile;  // 20: 0x20 when printing into a file
};
static_assert(sizeof(GrePrintDialogResult) == 24, "the print dialog result record is 24 bytes");

// WM_GRE_PRINT: what to print and how. A null record prints all pages, one copy.
struct GrePrintOptions {
    uint32_t owner;        // 0: the window that owns the job's windows (0: the engine window)
    uint32_t allPages;     // 4: non-zero prints from page 1 to the end
    int32_t firstPage;     // 8: 1-based, when not all pages
    int32_t lastPage;      // 12
    uint32_t callerValue;  // 16: handed to the print job as it is
    uint32_t printToFile;  // 20: non-zero prints to the port "FILE:"
    int32_t copies;        // 24: at least 1
    uint16_t result;       // 28: out, GrePrintResult
    uint16_t reserved;     // 30
    uint32_t flags;        // 32: GRE_PRINT_...
};
static_assert(sizeof(GrePrintOptions) == 36 && offsetof(GrePrintOptions, result) == 28 &&
              offsetof(GrePrintOptions, flags) == 32, "the print options are 36 bytes");
// GrePrintOptions::flags.
constexpr uint32_t GRE_PRINT_QUIET = 0x1;             // no printing dialog
constexpr uint32_t GRE_PRINT_NO_PAPER_QUESTION = 0x2; // a page larger than the paper is tiled without asking
constexpr uint32_t GRE_PRINT_NO_MARGIN_CHECK = 0x4;
constexpr uint32_t GRE_PRINT_NO_FAILURE_BOX = 0x8;    // no "Print Report Failed" box
constexpr uint32_t GRE_PRINT_FLAG_16 = 0x10;          // handed to the print job as its flag 2
constexpr uint32_t GRE_PRINT_COLLATE = 0x20;          // copies collated: the range whole, once per copy
// GrePrintOptions::result.
enum GrePrintResult : uint16_t {
    GRE_PRINTED = 0,
    GRE_PRINT_NO_REPORT = 1,
    GRE_PRINT_NO_RUN = 2,
    GRE_PRINT_WRONG_DEVICE = 3,   // neither a raster printer nor a character stream
    GRE_PRINT_NOT_LISTED = 4,     // not among the system's printers
    GRE_PRINT_NO_PORT = 5,        // its port is not listed for it
    GRE_PRINT_NO_DC = 6,
    GRE_PRINT_BAD_RANGE = 7,
    GRE_PRINT_FAILED = 8,         // the job failed, or any other reason
    GRE_PRINT_CANCELLED = 9,      // at the paper question or in the printing dialog
    GRE_PRINT_NO_COPIES = 10,
    GRE_PRINT_NO_PRINTER_DC = 11, // the job's statuses 4, 5, 7, 6
    GRE_PRINT_NOT_STARTED = 12,
    GRE_PRINT_NO_MEMORY = 13,
    GRE_PRINT_NO_DISK = 14,
    GRE_PRINT_WAITS = 15,         // handed whole to a paused printer: it waits in the printer's queue
};

// WM_GRE_SAVE_OUTPUT and WM_GRE_COPY_OUTPUT: which pages, as what, where.
constexpr uint32_t GRE_OUTPUT_FILE_NAME_SIZE = 520;
struct GreOutputRequest {
    uint32_t owner;        // 0: window for messages
    uint32_t allPages;     // 4: non-zero writes from page 1 to the end
    int32_t firstPage;     // 8: 1-based
    int32_t lastPage;      // 12
    uint16_t result;       // 16: out, GreOutputResult
    uint16_t format;       // 18: GRE_OUTPUT_RTF or GRE_OUTPUT_TEXT (a file only)
    char fileName[GRE_OUTPUT_FILE_NAME_SIZE];  // 20: the target file (a file only)
};
static_assert(sizeof(GreOutputRequest) == 540 && offsetof(GreOutputRequest, fileName) == 20,
              "the output request is 540 bytes");
// Formats of an output; both together only on the clipboard.
constexpr uint16_t GRE_OUTPUT_RTF = 1;
constexpr uint16_t GRE_OUTPUT_TEXT = 2;
constexpr uint16_t GRE_OUTPUT_BOTH = 9;
enum GreOutputResult : uint16_t {
    GRE_OUTPUT_DONE = 0,
    GRE_OUTPUT_BAD_FORMAT = 1,
    GRE_OUTPUT_NO_FILE_NAME = 2,
    GRE_OUTPUT_NO_REPORT = 3,
    GRE_OUTPUT_NO_RUN = 4,
    GRE_OUTPUT_BAD_RANGE = 5,
    GRE_OUTPUT_FAILED = 6,        // a writer could not start, or the output could not be written
};

// WM_GRE_REPORT_GET_PAGE_INFO fills this at the OB's pointer.
struct GrePageInfo {
    uint32_t firstInput;         // 0
    uint32_t groupCount;         // 4: break levels in use
    int32_t pageWidth;           // 8
    int32_t pageHeight;          // 12
    int32_t left;                // 16
    int32_t top;                 // 20
    int32_t right;               // 24
    int32_t bottom;              // 28
    uint32_t inputCount;         // 32
    uint32_t breakInputCount;    // 36
    uint32_t clipboardFormat;    // 40: the report clipboard format, 0 before it is registered
    uint32_t expressions;        // 44: the report's expression context
    uint32_t unused;             // 48: not written
    int32_t defaultLineHeight;   // 52
    int32_t runOpen;             // 56
    int32_t pageNumber;          // 60: the run's current page
};

// WM_GRE_INPUT_CREATE.
struct GreInputCreateRecord {
    uint32_t after;     // 0: the input after which the new one goes; 0: at the head
    uint16_t type;      // 4: GreDataType 1, 3, 4 or 5
    uint32_t length;    // 6: kept and given back unchanged
    char name[65];      // 10: 1 to 64 characters
};

// WM_GRE_INPUT_GET_INFO fills this at the OB's pointer.
struct GreInputInfo {
    uint32_t next;      // 0
    uint32_t previous;  // 4: 0 for the first input
    uint16_t type;      // 8
    uint32_t position;  // 10: from 1
    uint32_t length;    // 14
    char name[65];      // 18
};

// WM_GRE_GROUP_CREATE, WM_GRE_GROUP_CREATE_WITH_BLOCKS. For a break group the type is
// the level wanted; the level given is written back.
struct GreGroupCreateRecord {
    uint16_t type;        // 0: GreGroupType
    uint32_t breakInput;  // 2: the input a break group breaks on, or 0
    uint16_t keep;        // 6: 0 to 2
};

// WM_GRE_GROUP_GET_INFO fills this at the OB's pointer.
struct GreGroupInfo {
    uint16_t kind;        // 0: GRE_KIND_GROUP
    uint16_t level;       // 2: the group type, the level for break groups
    uint32_t breakInput;  // 4
    uint16_t keep;        // 8
};

// WM_GRE_BLOCK_CREATE.
struct GreBlockCreateRecord {
    uint32_t group;  // 0
    uint16_t slot;   // 4: GreBlockSlot
    uint16_t keep;   // 6: 0 to 2
};

// WM_GRE_BLOCK_GET_INFO fills this at the OB's pointer.
struct GreBlockInfo {
    uint16_t kind;       // 0: GRE_KIND_BLOCK
    uint16_t slot;       // 2
    uint16_t row;        // 4: the group type of its row
    uint16_t keep;       // 6
    uint32_t group;      // 8
    uint32_t firstLine;  // 12
    uint32_t firstBox;   // 16
    int32_t width;       // 20: thousandths of an inch
    int32_t height;      // 24
    uint32_t lineCount;  // 28
};
#pragma pack(pop)

#if defined(__i386__)
#pragma pack(push, 1)
#endif
// WM_GRE_REPORT_GET_DATA_HEADER and WM_GRE_REPORT_SET_DATA_HEADER: the caller's data
// block stored with the report.
struct GreReportData {
    uint16_t type;    // 0: the caller's tag
    int32_t length;   // 2
    void* bytes;      // 6
};
#if defined(__i386__)
#pragma pack(pop)
#endif

// WM_GRE_BLOCK_GET_CAPTION writes at most this many bytes, the terminator included.
constexpr uint32_t GRE_BLOCK_CAPTION_SIZE = 75;

// ---------------------------------------------------------------------------------
// Lines, fields, tab settings, pictures and boxes

// Border codes of lines and fields: none, one screen pixel, three of them.
enum GreBorderCode : uint32_t { GRE_BORDER_NONE = 0, GRE_BORDER_THIN = 1, GRE_BORDER_THICK = 2 };
// Break settings of lines.
enum GreLineBreak : uint16_t { GRE_BREAK_NONE = 0, GRE_BREAK_PAGE = 1, GRE_BREAK_COLUMN = 2 };
// Adjustments of fields; GRE_ADJUST_DEFAULT takes the report's default.
enum GreAdjust : uint16_t { GRE_ADJUST_LEFT = 0, GRE_ADJUST_CENTER = 1, GRE_ADJUST_RIGHT = 2 };
constexpr uint16_t GRE_ADJUST_DEFAULT = 65535;
// A left that places a field right after the previous one (either value).
constexpr uint32_t GRE_AUTOMATIC_2 = 0xFFFFFFFEu;
// Format pictures of fields: at most 63 characters and the terminator.
constexpr uint32_t GRE_FIELD_PICTURE_SIZE = 64;
// Image file names of pictures and boxes: at most 519 characters and the terminator.
constexpr uint32_t GRE_ITEM_FILE_SIZE = 520;

#pragma pack(push, 1)
// WM_GRE_LINE_CREATE (zero-filled by the sender).
struct GreLineCreateRecord {
    uint32_t block;          // 0
    uint32_t after;          // 4: the line after which the new one goes; 0: at the head
    uint16_t breakSetting;   // 8: GreLineBreak
    uint32_t blankSuppress;  // 10: bit 0: no line spacing when the line is blank
    uint32_t blankToBottom;  // 14: bit 0: that space goes to the bottom of the block
};

// WM_GRE_LINE_GET_INFO fills this at the OB's pointer.
struct GreLineInfo {
    uint32_t block;          // 0
    uint32_t previous;       // 4
    uint32_t next;           // 8
    uint32_t firstField;     // 12
    int32_t height;          // 16: thousandths of an inch
    int32_t top;             // 20: in the block
    int32_t baseline;        // 24: from the line's top
    uint32_t index;          // 28: from 1 within the block
    uint32_t fieldCount;     // 32
    uint16_t breakSetting;   // 36
    uint32_t blankSuppress;  // 38: 0 or 1
    uint32_t blankToBottom;  // 42: 0 or 1
    uint32_t unused;         // 46: written as 0
    uint32_t borders[4];     // 50: left, top, right, bottom
};

// WM_GRE_SET_BORDERS and WM_GRE_GET_BORDERS: at the OB's pointer. A field's bottom
// value holds the bottom code in its low byte and the inside code (the rule between
// wrapped rows) in its second byte.
struct GreBorders {
    uint32_t left;
    uint32_t top;
    uint32_t right;
    uint32_t bottom;
};

// WM_GRE_FIELD_CREATE (zero-filled by the sender).
struct GreFieldCreateRecord {
    uint32_t line;                          // 0
    uint32_t after;                         // 4: the field after which the new one goes; 0: at the head
    uint32_t left;                          // 8: GRE_AUTOMATIC: right after the previous field
    uint32_t width;                         // 12: GRE_AUTOMATIC: from the formula's text
    uint16_t adjust;                        // 16: GreAdjust, or GRE_ADJUST_DEFAULT
    uint32_t formula;                       // 18: the data formula, 0 for none
    char picture[GRE_FIELD_PICTURE_SIZE];   // 22: the format picture
    int32_t dropDown;                       // 86: -1, 0 or more rows
    uint32_t flags;                         // 90: GRE_FIELD_CREATE_...
    uint8_t unused[16];                     // 94
    uint32_t suppressRepeating;             // 110: bit 0: suppress repeated values
};
constexpr uint32_t GRE_FIELD_CREATE_ONE_ROW = 0x1;    // the field keeps to one row (drop-down -1)
constexpr uint32_t GRE_FIELD_CREATE_SIMPLE = 0x2;     // the formula is a single value
constexpr uint32_t GRE_FIELD_CREATE_CROSSTAB = 0x4;   // the formula names a crosstab

// One column of a field's tab settings, in thousandths of an inch from the field's left.
struct GreTabEntry {
    int16_t position;
    int16_t width;
    uint16_t alignment;   // GreAdjust
    uint16_t alignment2;  // 0 to 2, read by drawing
    uint16_t repeat;      // non-zero: the column belongs to the repeating part
};
// Tab settings: count x 10 + 4 bytes.
struct GreTabSettings {
    int16_t count;
    int16_t repeat;  // non-zero: the pattern repeats past the last entry
    GreTabEntry entries[];
};

// WM_GRE_PICTURE_CREATE, WM_GRE_BOX_CREATE, and the records of WM_GRE_PICTURE_SET_INFO
// and WM_GRE_BOX_SET_INFO (zero-filled by the sender). Lengths in thousandths of an inch.
struct GreItemCreateRecord {
    uint32_t block;                      // 0
    int32_t left;                        // 4
    int32_t top;                         // 8
    int32_t width;                       // 12
    int32_t height;                      // 16
    uint16_t border;                     // 20: GreBorderCode
    uint32_t settingWord;                // 22: handed to drawing
    uint8_t settingBytes[12];            // 26: handed to drawing
    uint16_t scaleMode;                  // 38: bit 1 best fit; else bit 0 fit; else the percentages
    int32_t scaleX;                      // 40: percent
    int32_t scaleY;                      // 44
    char fileName[GRE_ITEM_FILE_SIZE];   // 48
    uint16_t sourceKind;                 // 568: GRE_SOURCE_FILE for an image file
    uint32_t objectCache;                // 570: pictures only
};
constexpr uint16_t GRE_SOURCE_FILE = 2;

// WM_GRE_PICTURE_GET_INFO and WM_GRE_BOX_GET_INFO fill this at the OB's pointer.
struct GreItemInfo {
    uint16_t unused1;                    // 0: written as 0
    uint32_t block;                      // 2
    int32_t left;                        // 6
    int32_t top;                         // 10
    int32_t width;                       // 14
    int32_t height;                      // 18
    uint16_t border;                     // 22
    uint32_t settingWord;                // 24
    uint8_t settingBytes[12];            // 28
    uint16_t scaleMode;                  // 40
    int32_t scaleX;                      // 42
    int32_t scaleY;                      // 46
    uint16_t sourceKind;                 // 50
    uint32_t unused2;                    // 52: written as 0
    char fileName[GRE_ITEM_FILE_SIZE];   // 56
    uint8_t image[16];                   // 576: the loaded image's slot
    uint32_t objectCache;                // 592: pictures only
};
#pragma pack(pop)

#if defined(__i386__)
#pragma pack(push, 1)
#endif
// WM_GRE_FIELD_GET_INFO fills this at the OB's pointer. When a buffer is given, the
// formula's text is copied into it, cut to size - 1 characters.
struct GreFieldInfo {
    uint32_t line;                          // 0
    uint32_t next;                          // 4
    uint32_t position;                      // 8: from 1 within the line
    int32_t laidLeft;                       // 12
    int32_t top;                            // 16: the field's top in its line
    int32_t laidRight;                      // 20
    int32_t laidHeight;                     // 24
    uint32_t formula;                       // 28
    uint32_t left;                          // 32
    uint32_t width;                         // 36
    int32_t dropDown;                       // 40
    uint16_t adjust;                        // 44
    char* textBuffer;                       // 46: in
    uint32_t textSize;                      // 50: in
    char picture[GRE_FIELD_PICTURE_SIZE];   // 54
    LOGFONTA font;                          // 118
    uint32_t flags;                         // 178: GRE_FIELD_CREATE_... bits; others untouched
    uint32_t borders[4];                    // 182
    uint32_t suppressRepeating;             // 198: 0 or 1
};
// WM_GRE_FIELD_GET_CHAIN: the run of fields that flow after one fixed field. The
// chain is a zero-ended array of field handles: a global memory block when `global`
// is set, else a block of the engine's allocator (WM_GRE_MEM_FREE frees it).
struct GreFieldChainRequest {
    uint32_t field;   // 0
    uint32_t global;  // 4
    uint32_t unused[2];
    void* chain;      // 16: out; a HGLOBAL when global
    uint32_t count;   // 20: out
};
// WM_GRE_FIELD_GET_PARENTS.
struct GreFieldParentsRequest {
    uint32_t field;  // 0
    uint32_t unused[3];
    uint32_t line;   // 16: out
    uint32_t block;  // 20: out
};
#if defined(__i386__)
#pragma pack(pop)
#endif

#pragma pack(push, 1)
// WM_GRE_EDIT_COLORS: the colours of a line or a field as the colour dialog edits them;
// the caller applies them to the object. Colours are RGB values, 0x80000000 transparent.
struct GreColorEditRecord {
    uint16_t kind;          // 0: GRE_KIND_LINE or GRE_KIND_FIELD
    uint32_t background;    // 2
    uint32_t border;        // 6
    uint32_t text;          // 10: fields
    uint32_t alternate;     // 14: lines: the alternate-background switch, 0 or 1
    uint32_t font;          // 18: fields: the font the sample is shown in, 0 for none
    uint8_t carried[16];    // 22: carried through unchanged
};

// WM_GRE_SAVE_OUTPUT_DIALOG: the suggested file name in, the user's choices out.
constexpr uint32_t GRE_OUTPUT_NAME_SIZE = 520;
struct GreSaveOutputRequest {
    int32_t allPages;                   // 0: 1 all pages, 0 the range below
    int32_t firstPage;                  // 4
    int32_t lastPage;                   // 8
    uint16_t format;                    // 12: 1 rich text, 2 plain text
    char fileName[GRE_OUTPUT_NAME_SIZE];  // 14
};
#pragma pack(pop)

// ---------------------------------------------------------------------------------
// Crosstabs and graphs

// Statistics of crosstabs and graphs: numbers 0 to 12 (Value, Average, ColumnCount%,
// ColumnSum%, Count, CountUnique, Maximum, Minimum, RowCount%, RowSum%, Sum,
// TotalCount%, TotalSum%).
constexpr uint32_t GRE_STAT_COUNT = 13;
// Row and column levels of a crosstab or a graph, each with its formula.
constexpr uint32_t GRE_AXIS_LEVELS = 8;
// Texts of crosstabs and graphs (names, labels, headings, pictures): 64 characters
// and the terminator.
constexpr uint32_t GRE_XTAB_TEXT_SIZE = 65;
// Series counts are kept in 16 bits by the report file.
constexpr uint32_t GRE_MAX_SERIES = 65535;

// Crosstab total options (WM_GRE_CROSSTAB_SET_TOTAL_FLAGS).
constexpr uint16_t GRE_XTAB_TOTAL_ROW = 0x1;
constexpr uint16_t GRE_XTAB_TOTAL_COLUMN = 0x2;
constexpr uint16_t GRE_XTAB_GRAND_TOTALS = 0x4;

#pragma pack(push, 1)
// WM_GRE_GRAPH_CREATE and WM_GRE_GRAPH_SET_INFO: where a graph stands, in thousandths
// of an inch relative to its block, and its border.
struct GreGraphInfo {
    uint32_t block;             // 0
    int32_t left;               // 4
    int32_t top;                // 8
    int32_t width;              // 12
    int32_t height;             // 16
    uint16_t borderStyle;       // 20: 0 none, 1 single, 2 thick
    uint32_t borderOption;      // 22
    uint8_t borderSetting[12];  // 26
};
// WM_GRE_GRAPH_GET_INFO fills this at the OB's pointer from offset 2 on; the first two
// bytes stay as they were.
struct GreGraphInfoOut {
    uint16_t untouched;         // 0
    uint32_t block;             // 2
    uint32_t next;              // 6: the next graph of the block
    int32_t left;               // 10
    int32_t top;                // 14
    int32_t width;              // 18
    int32_t height;             // 22
    uint16_t borderStyle;       // 26
    uint32_t borderOption;      // 28
    uint8_t borderSetting[12];  // 32
};

// The packed graph data block (WM_GRE_GRAPH_PACK_DATA, WM_GRE_GRAPH_SET_DATA, the
// report clipboard and the report chart window): moveable global memory, zero-filled.
// It begins with the graph's chart settings record, whose title texts and border
// fields the engine fills; the crosstab name overlays the record's last byte.
constexpr uint32_t GRE_CHART_SETTINGS_SIZE = 3055;
constexpr uint32_t GRE_FORMULA_TEXT_SIZE = 79;  // formula texts: 78 characters and the terminator

// One entry of a packed block: a row, column or series formula with its heading or
// label and level option, or a statistic's title with its label.
struct GreGraphDataEntry {
    char formula[80];   // 0: the formula text (or statistic title), at most 78 characters
    uint16_t dataType;  // 80: the expression library's type of the formula
    char text[65];      // 82: heading, series label or statistic label
    uint8_t unused[15];
    uint16_t level;     // 162: the level option of a row or column entry
};
struct GreGraphDataHeader {
    uint8_t settings[3054];  // 0: the chart settings record but its last byte
    char crosstabName[80];   // 3054: "[Report]", a crosstab's name, or empty
    int32_t dataOption1;     // 3134
    int32_t dataOption2;     // 3138
    uint32_t rowCount;       // 3142: entries of each kind, in this order
    uint32_t columnCount;    // 3146
    uint32_t seriesCount;    // 3150
    uint32_t statCount;      // 3154
    // 3158: the entries
};
// A block's size: this much and one entry size per entry.
constexpr uint32_t GRE_GRAPH_DATA_BASE = 3160;
constexpr uint32_t GRE_GRAPH_DATA_ENTRY = 164;

// The packed crosstab data block (WM_GRE_CROSSTAB_PACK_DATA): 105 bytes and one entry
// per row, column and series formula and per shown statistic.
struct GreCrosstabDataHeader {
    char name[80];         // 0
    uint32_t zero;         // 80
    uint32_t cell;         // 84: the crosstab's cell word
    uint32_t rowCount;     // 88
    uint32_t columnCount;  // 92
    uint32_t seriesCount;  // 96
    uint32_t statCount;    // 100
    // 104: the entries
};
constexpr uint32_t GRE_XTAB_DATA_BASE = 105;
#pragma pack(pop)

// ---------------------------------------------------------------------------------
// Runs

// WM_GRE_RUN_OPEN: the outcome, filled by the engine (zeroed first). The message's
// answer is 1 when the run opened, else 0 with the code saying why.
enum GreRunOpenCode : uint16_t {
    GRE_RUN_OPENED = 0,
    GRE_RUN_NO_REPORT = 1,             // "No report exists."
    GRE_RUN_ALREADY_OPEN = 2,          // "Report is already open."
    GRE_RUN_GROUP_WITHOUT_INPUT = 3,   // "Break Group has no assigned Input."; object = the group
    GRE_RUN_LOW_RESOURCES = 4,         // a font or memory for the run could not be had
    GRE_RUN_DATA_FILE = 5,             // the report's data file could not be opened
};
#pragma pack(push, 1)
struct GreRunOpenResult {
    uint16_t code;   // 0: GreRunOpenCode
    uint32_t object; // 2: the offending object, else 0
    char text[40];   // 6: the reason from the string table, zero-terminated (cut to fit)
};
#pragma pack(pop)
static_assert(sizeof(GreRunOpenResult) == 46 && offsetof(GreRunOpenResult, text) == 6);

// The host fetch protocol. Before opening a run the host installs its callbacks with
// WM_GRE_SET_FETCH_CALLBACK (wParam the code below, lParam the function): one row
// positioner and one value getter are active at a time. Every callback answers
// non-zero for success. The engine asks the positioner for the first row (mode 1),
// then for the next (mode 2) until it answers 0, and for each row the getter once per
// input that the report uses, with the cell's type already set to the input's.
enum GreFetchCallbackCode : uint32_t {
    GRE_FETCH_RECORD = 1,         // GreRecordProc; clears code 5
    GRE_FETCH_VALUE_2 = 2,        // GreValueProc2; clears the other getters and engine buffers
    GRE_FETCH_VALUE_3 = 3,        // GreValueProc3; the same
    GRE_FETCH_VALUE_4 = 4,        // GreValueProc4; clears the other getters, buffers unchanged
    GRE_FETCH_RECORD_USER = 5,    // GreRecordUserProc; clears code 1
    GRE_FETCH_VALUE_BUFFERS = 6,  // GreValueProc4 with engine string buffers
};
enum GreFetchMode : uint32_t { GRE_FETCH_FIRST = 1, GRE_FETCH_NEXT = 2 };
// The user value is the engine window's creation value (its instance word).
typedef BOOL(CALLBACK* GreRecordProc)(HWND engine, uint32_t report, uint32_t mode);
typedef BOOL(CALLBACK* GreRecordUserProc)(HWND engine, uint32_t report, uint32_t mode, uintptr_t user);
// index: the input's 1-based position; hostWord: the user value stored with the input.
typedef BOOL(CALLBACK* GreValueProc2)(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell,
                                      uint32_t index);
typedef BOOL(CALLBACK* GreValueProc3)(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell,
                                      uint32_t index, uint32_t hostWord);
typedef BOOL(CALLBACK* GreValueProc4)(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell,
                                      uint32_t index, uint32_t hostWord, uintptr_t user);
// Values a getter writes:
// - date and number: the 13-byte decimal cell (length byte 0 for no value, else 1 to
//   12 stored bytes whose digits are 0 to 99);
// - string, without engine buffers: null for no value, or the address of a
//   zero-terminated text in a block of the tools library's allocator (ToolsMemAlloc),
//   which the run then owns and frees;
// - string, with engine buffers (code 6): the cell already holds the address of an
//   engine buffer of at least 64 bytes and at least the input's declared length + 1.
//   The getter writes a zero-terminated text into it, or replaces the address with
//   null (no value) or with a tools-allocator block of its own as above; it never
//   frees or resizes the engine's buffer;
// - object: an embedded-object handle that the run then owns, or a long.
// The cell's type is set to the input's again after the call. A value the getter wrote
// as another type (it left a data type other than the input's, or 0, in the cell) and
// a number or date that is not a valid decimal cell are bad values only: the cell
// becomes no value (blank in fields, left out of totals), the row is taken, and the
// listeners get GRE_NOTE_VALUE_DROPPED with object 0, kind = the row's number (from
// 1), parent = the input and detail = GRE_ROW_WRONG_TYPE or GRE_ROW_BAD_NUMBER.
// A row that the engine cannot take ends the data at that row: the getter answered 0;
// a text is not terminated within its block; memory ran out. The rows before it are output as usual, no further row is asked for, and
// the listeners get GRE_NOTE_DATA_ENDED_EARLY with object 0, kind = the refused row's
// number (from 1; 0 when no positioner is installed), parent = the input whose value
// was refused (0 when none) and detail = the GreRowFault. The notice comes while rows
// are read: at the first-page request, or at WM_GRE_RUN_OPEN for a run that reads all
// rows ahead for its totals.
enum GreRowFault : uint32_t {
    GRE_ROW_NO_POSITIONER = 1,
    GRE_ROW_GETTER_FAILED = 2,
    GRE_ROW_WRONG_TYPE = 3,
    GRE_ROW_BAD_NUMBER = 4,
    GRE_ROW_TEXT_UNTERMINATED = 5,
    GRE_ROW_NO_MEMORY = 6,
    GRE_ROW_READ_FAILED = 7,  // the report's data file could not be read on (a failed read, an over-long line)
    GRE_ROW_CONTROL_BYTE = 8, // a value of the data file held a control byte (GRE_NOTE_VALUE_DROPPED only)
    GRE_ROW_NOT_A_NUMBER = 9, // a number column of the data file holds a text that is no number (the same)
    GRE_ROW_NOT_A_DATE = 10,  // a date column of the data file holds a text that is no date (the same)
    GRE_ROW_EXTRA_FIELDS = 11, // a line of the data file holds fields past the report's inputs (the same,
                               // parent 0)
    GRE_ROW_BROKEN_BYTES = 12, // a value of the data file held bytes that are no character of its
                               // encoding, read as "?" (GRE_NOTE_VALUE_UNSHOWN only)
};
// The data file's values that its notices are about (GRE_NOTE_VALUE_DROPPED,
// GRE_NOTE_VALUE_UNSHOWN, GRE_NOTE_QUOTE_UNCLOSED and GRE_NOTE_VALUES_COUNTED of a run
// over the report's data file), asked for with WM_GRE_GET_VALUE_NOTICE while a
// listener is told of one. The same bytes on both widths.
struct GreValueNoticeText {
    uint32_t row;     // the row (from 1); of a count, the first row told of
    uint32_t column;  // the file's column (from 1); of fields past the inputs, the first that holds one
    uint32_t count;   // 1, or how many a count counts
    uint32_t length;  // the whole length of the text, which may be cut below
    char text[256];   // the value as the file holds it (fields past the inputs: the rest of the line),
                      // in the system's code page, at most 255 bytes of whole characters and a NUL;
                      // a control character stands as "?"
};
static_assert(sizeof(GreValueNoticeText) == 272, "value notice text");

// Creation record of an engine window (the create parameter of CreateWindow).
struct GreEngineCreateRecord {
    uint32_t owner;  // the window that owns the engine's dialogs (the designer's window), GreWindowWord
};

// Sizes of the whole records that the protocol names.
constexpr uint32_t GRE_REPORT_CREATE_SIZE = 24;
constexpr uint32_t GRE_RUN_OPTIONS_SIZE = 46;
constexpr uint32_t GRE_PRINT_OPTIONS_SIZE = 36;
constexpr uint32_t GRE_PRINT_DIALOG_RESULT_SIZE = 24;
constexpr uint32_t GRE_DEFAULT_FONT_SIZE = 60;  // a LOGFONTA
constexpr uint32_t GRE_DEFAULT_FORMAT_SIZE = 64;
constexpr uint32_t GRE_FILE_DESC_SIZE = 522;
// The report's data-file description (WM_GRE_GET/SET_FILE_DESC).
struct GreFileDescription {
    uint16_t notLinked;  // 0: the report reads the file below; 1: it is linked to none
    char path[520];      // 2: zero-terminated, empty when none
};
static_assert(sizeof(GreFileDescription) == GRE_FILE_DESC_SIZE, "file description");
constexpr uint32_t GRE_PALETTE_RECT_SIZE = 16;  // four 32-bit values
constexpr uint32_t GRE_BUILTIN_NAME_SIZE = 25;
constexpr uint32_t GRE_BUILTIN_COUNT = 24;

// Records that hold a pointer or a user value: the protocol's layout on i686, natural
// alignment with those fields widened on x86_64.
#if defined(__i386__)
static_assert(sizeof(GreObjectBlock) == 24 && offsetof(GreObjectBlock, value) == 8 &&
              offsetof(GreObjectBlock, fourth) == 12 && offsetof(GreObjectBlock, out1) == 16 &&
              offsetof(GreObjectBlock, out2) == 20);
static_assert(sizeof(GreEnumObjectsRequest) == 10 && offsetof(GreEnumObjectsRequest, callback) == 2 &&
              offsetof(GreEnumObjectsRequest, user) == 6);
static_assert(sizeof(GreEnumToWindowRequest) == 12 && offsetof(GreEnumToWindowRequest, window) == 2 &&
              offsetof(GreEnumToWindowRequest, message) == 6 && offsetof(GreEnumToWindowRequest, user) == 8);
static_assert(sizeof(GreEnumVisit) == 22 && offsetof(GreEnumVisit, object) == 4 && offsetof(GreEnumVisit, kind) == 8 &&
              offsetof(GreEnumVisit, user) == 10 && offsetof(GreEnumVisit, zero2) == 18);
static_assert(sizeof(GreFormatValueRequest) == 16 && offsetof(GreFormatValueRequest, expression) == 8 &&
              offsetof(GreFormatValueRequest, buffer) == 12);
static_assert(sizeof(GreReportData) == 10 && offsetof(GreReportData, bytes) == 6);
static_assert(sizeof(GreFieldInfo) == 202 && offsetof(GreFieldInfo, textBuffer) == 46 &&
              offsetof(GreFieldInfo, textSize) == 50 && offsetof(GreFieldInfo, picture) == 54 &&
              offsetof(GreFieldInfo, font) == 118 && offsetof(GreFieldInfo, flags) == 178 &&
              offsetof(GreFieldInfo, borders) == 182 && offsetof(GreFieldInfo, suppressRepeating) == 198);
static_assert(sizeof(GreFieldChainRequest) == 24 && offsetof(GreFieldChainRequest, chain) == 16 &&
              offsetof(GreFieldChainRequest, count) == 20);
static_assert(sizeof(GreFormulaPicker) == 36 && offsetof(GreFormulaPicker, owner) == 8 &&
              offsetof(GreFormulaPicker, box) == 12 && offsetof(GreFormulaPicker, entries) == 24 &&
              offsetof(GreFormulaPicker, privateCopy) == 32);
static_assert(sizeof(GreCharPositionsRequest) == 16 && offsetof(GreCharPositionsRequest, advances) == 8);
#elif defined(__x86_64__)
static_assert(sizeof(GreObjectBlock) == 32 && offsetof(GreObjectBlock, value) == 8 &&
              offsetof(GreObjectBlock, fourth) == 16 && offsetof(GreObjectBlock, out1) == 20 &&
              offsetof(GreObjectBlock, out2) == 24);
static_assert(sizeof(GreEnumObjectsRequest) == 24 && offsetof(GreEnumObjectsRequest, callback) == 8 &&
              offsetof(GreEnumObjectsRequest, user) == 16);
static_assert(sizeof(GreEnumToWindowRequest) == 24 && offsetof(GreEnumToWindowRequest, window) == 4 &&
              offsetof(GreEnumToWindowRequest, message) == 8 && offsetof(GreEnumToWindowRequest, user) == 16);
static_assert(sizeof(GreEnumVisit) == 32 && offsetof(GreEnumVisit, object) == 4 && offsetof(GreEnumVisit, kind) == 8 &&
              offsetof(GreEnumVisit, user) == 16 && offsetof(GreEnumVisit, zero2) == 28);
static_assert(sizeof(GreFormatValueRequest) == 24 && offsetof(GreFormatValueRequest, expression) == 8 &&
              offsetof(GreFormatValueRequest, buffer) == 16);
static_assert(sizeof(GreReportData) == 16 && offsetof(GreReportData, length) == 4 && offsetof(GreReportData, bytes) == 8);
static_assert(sizeof(GreFieldInfo) == 208 && offsetof(GreFieldInfo, adjust) == 44 &&
              offsetof(GreFieldInfo, textBuffer) == 48 && offsetof(GreFieldInfo, textSize) == 56 &&
              offsetof(GreFieldInfo, picture) == 60 && offsetof(GreFieldInfo, font) == 124 &&
              offsetof(GreFieldInfo, flags) == 184 && offsetof(GreFieldInfo, borders) == 188 &&
              offsetof(GreFieldInfo, suppressRepeating) == 204);
static_assert(sizeof(GreFieldChainRequest) == 32 && offsetof(GreFieldChainRequest, chain) == 16 &&
              offsetof(GreFieldChainRequest, count) == 24);
static_assert(sizeof(GreFormulaPicker) == 48 && offsetof(GreFormulaPicker, noneId) == 8 &&
              offsetof(GreFormulaPicker, owner) == 12 && offsetof(GreFormulaPicker, box) == 16 &&
              offsetof(GreFormulaPicker, entries) == 32 && offsetof(GreFormulaPicker, privateCopy) == 44);
static_assert(sizeof(GreCharPositionsRequest) == 32 && offsetof(GreCharPositionsRequest, advances) == 16);
#endif
// Records of fields of 32 bits and less, window handles among them: the same bytes on
// both widths.
static_assert(sizeof(GreEngineCreateRecord) == 4);
static_assert(sizeof(GreFieldParentsRequest) == 24 && offsetof(GreFieldParentsRequest, line) == 16);
static_assert(sizeof(GreNotice) == 24 && offsetof(GrePageInfo, expressions) == 44);
static_assert(sizeof(LOGFONTA) == GRE_DEFAULT_FONT_SIZE);
static_assert(offsetof(GreIndexedText, text) == 2 && offsetof(GreIndexedLabel, text) == 4);
static_assert(sizeof(GreReportCreateRecord) == GRE_REPORT_CREATE_SIZE && sizeof(GrePageInfo) == 64);
static_assert(offsetof(GreInputCreateRecord, name) == 10 && offsetof(GreInputInfo, name) == 18 &&
              sizeof(GreInputInfo) == 83);
static_assert(sizeof(GreGroupCreateRecord) == 8 && offsetof(GreGroupCreateRecord, keep) == 6);
static_assert(sizeof(GreGroupInfo) == 10 && offsetof(GreGroupInfo, keep) == 8);
static_assert(sizeof(GreBlockCreateRecord) == 8 && sizeof(GreBlockInfo) == 32 && offsetof(GreBlockInfo, lineCount) == 28);
static_assert(sizeof(GreLineCreateRecord) == 18 && sizeof(GreLineInfo) == 66 && offsetof(GreLineInfo, borders) == 50);
static_assert(sizeof(GreBorders) == 16 && sizeof(GreTabEntry) == 10 && sizeof(GreTabSettings) == 4);
static_assert(offsetof(GreFieldCreateRecord, picture) == 22 && offsetof(GreFieldCreateRecord, dropDown) == 86 &&
              offsetof(GreFieldCreateRecord, flags) == 90 && offsetof(GreFieldCreateRecord, suppressRepeating) == 110);
static_assert(sizeof(GreItemCreateRecord) == 574 && offsetof(GreItemCreateRecord, fileName) == 48 &&
              offsetof(GreItemCreateRecord, sourceKind) == 568 && offsetof(GreItemCreateRecord, objectCache) == 570);
static_assert(sizeof(GreItemInfo) == 596 && offsetof(GreItemInfo, sourceKind) == 50 &&
              offsetof(GreItemInfo, fileName) == 56 && offsetof(GreItemInfo, image) == 576 &&
              offsetof(GreItemInfo, objectCache) == 592);
static_assert(sizeof(GreColorEditRecord) == 38 && offsetof(GreColorEditRecord, font) == 18);
static_assert(sizeof(GreSaveOutputRequest) == 534 && offsetof(GreSaveOutputRequest, fileName) == 14);
static_assert(sizeof(GreGraphInfo) == 38 && offsetof(GreGraphInfo, borderOption) == 22 &&
              offsetof(GreGraphInfo, borderSetting) == 26);
static_assert(sizeof(GreGraphInfoOut) == 44 && offsetof(GreGraphInfoOut, block) == 2 &&
              offsetof(GreGraphInfoOut, borderStyle) == 26 && offsetof(GreGraphInfoOut, borderSetting) == 32);
static_assert(sizeof(GreGraphDataEntry) == GRE_GRAPH_DATA_ENTRY && offsetof(GreGraphDataEntry, dataType) == 80 &&
              offsetof(GreGraphDataEntry, text) == 82 && offsetof(GreGraphDataEntry, level) == 162);
static_assert(offsetof(GreGraphDataHeader, crosstabName) == 3054 && offsetof(GreGraphDataHeader, dataOption1) == 3134 &&
              offsetof(GreGraphDataHeader, rowCount) == 3142 && offsetof(GreGraphDataHeader, statCount) == 3154 &&
              sizeof(GreGraphDataHeader) == 3158);
static_assert(offsetof(GreCrosstabDataHeader, cell) == 84 && offsetof(GreCrosstabDataHeader, statCount) == 100 &&
              sizeof(GreCrosstabDataHeader) == 104);

// ---------------------------------------------------------------------------------
// Messages. Each line: wParam; lParam -> result. "h" is an object handle as the whole
// lParam; OB an object block; HT an object block for a hit test. Messages of the run
// and output family answer as their handlers document.

constexpr UINT WM_GRE_ADD_LISTENER = WM_USER + 1;  // wParam user value (non-zero); lParam callback -> 1 added or already present; 0 all 4 slots taken
constexpr UINT WM_GRE_REMOVE_LISTENER = WM_USER + 2;  // wParam user value -> 1 when a slot was cleared, else 0
constexpr UINT WM_GRE_BLOCK_CREATE = WM_USER + 3;  // lParam block creation record -> new block handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GROUP_CREATE = WM_USER + 4;  // lParam group creation record (group type 1-8 break, 9 report, 10 page) -> new group handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GROUP_CREATE_WITH_BLOCKS = WM_USER + 5;  // lParam group creation record -> new group handle or 0 [refused in a run, marks modified]
// WM_USER+6: not assigned.
constexpr UINT WM_GRE_FIELD_CREATE = WM_USER + 7;  // lParam field creation record -> new field handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_LINE_CREATE = WM_USER + 8;  // lParam line creation record -> new line handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_REPORT_CREATE = WM_USER + 9;  // lParam 24-byte report-create record or null (zeros) -> report handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_REPORT_NEW_LAYOUT = WM_USER + 10;  // no parameters -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_DELETE = WM_USER + 11;  // lParam h -> the delete result; 0 marks the report modified [refused in a run]
constexpr UINT WM_GRE_ENUM_OBJECTS = WM_USER + 12;  // lParam packed enumeration request (+12 shape) -> 1, or 0 without report or callback
constexpr UINT WM_GRE_BLOCK_GET_INFO = WM_USER + 13;  // lParam OB{block, out record} -> 1 or 0
constexpr UINT WM_GRE_GROUP_GET_INFO = WM_USER + 14;  // lParam OB{group, out record} -> 1 or 0
// WM_USER+15: not assigned.
constexpr UINT WM_GRE_FIELD_GET_INFO = WM_USER + 16;  // lParam OB{field, out record} -> 1 or 0
constexpr UINT WM_GRE_LINE_GET_INFO = WM_USER + 17;  // lParam OB{line, out record} -> 1 or 0
constexpr UINT WM_GRE_REPORT_GET_PAGE_INFO = WM_USER + 18;  // lParam OB{-, out page record} -> 1 or 0
constexpr UINT WM_GRE_GET_OBJECT_SIZE = WM_USER + 19;  // lParam OB{block or line, out {32-bit width, 32-bit height}} -> 1 or 0
constexpr UINT WM_GRE_HIT_TEST_BLOCK = WM_USER + 20;  // lParam HT -> handler result
constexpr UINT WM_GRE_HIT_TEST_LINE = WM_USER + 21;  // lParam HT -> handler result
constexpr UINT WM_GRE_HIT_TEST_ITEM = WM_USER + 22;  // lParam HT -> handler result
constexpr UINT WM_GRE_FIELD_SET_ADJUST = WM_USER + 23;  // wParam adjustment (0-2; 65535 report default); lParam field -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_SET_LEFT = WM_USER + 24;  // wParam left; lParam box, field, picture or graph -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_SET_PICTURE = WM_USER + 25;  // lParam OB{field, picture text} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_SET_FORMULA = WM_USER + 26;  // lParam OB{field, formula} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_SET_WIDTH = WM_USER + 27;  // wParam width; lParam box, field, picture or graph -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_RUN_CLOSE = WM_USER + 28;  // no parameters -> 1 closed, 0 when no run was open
constexpr UINT WM_GRE_RUN_OPEN = WM_USER + 29;  // lParam 46-byte GreRunOpenResult or null -> 1 opened, 0 refused
constexpr UINT WM_GRE_PAGE_PLAY = WM_USER + 30;  // wParam device context; lParam 8-byte options record {32-bit draw paper outline, 32-bit draw margin outline} or null -> 1 painted, 0 not
constexpr UINT WM_GRE_RUN_FILL_FIRST_PAGE = WM_USER + 31;  // no parameters -> 1 page 1 made, 0 no run or failure
constexpr UINT WM_GRE_RUN_FILL_NEXT_PAGE = WM_USER + 32;  // no parameters -> 1 a next page is current, 0 none
constexpr UINT WM_GRE_GROUP_SET_BREAK_INPUT = WM_USER + 33;  // lParam OB{group, input} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_SET_FETCH_CALLBACK = WM_USER + 34;  // wParam GreFetchCallbackCode 1-6; lParam callback -> 1, 0 for another code or while rows are read ahead
constexpr UINT WM_GRE_LINE_SET_EJECT = WM_USER + 35;  // wParam setting; lParam line -> 16-bit handler result
constexpr UINT WM_GRE_PRINT = WM_USER + 36;  // lParam GrePrintOptions or null -> 1 printed or cancelled in the printing dialog, 0 not (the reason in the result)
constexpr UINT WM_GRE_REPORT_SET_MARGINS = WM_USER + 37;  // lParam margins {left, top, right, bottom} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_REPORT_SET_PAGE_SIZE = WM_USER + 38;  // wParam paper code (256 custom); lParam size record -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_REPORT_GET_DATA_HEADER = WM_USER + 39;  // lParam data header -> handler result
constexpr UINT WM_GRE_REPORT_SET_DATA_HEADER = WM_USER + 40;  // lParam data -> handler result
constexpr UINT WM_GRE_REPORT_DEFAULT_LAYOUT = WM_USER + 41;  // wParam non-zero: clear blocks first (mode 1), else mode 0 -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_GET_MODIFIED = WM_USER + 42;  // no parameters -> the report's modified flag (1 or 0)
constexpr UINT WM_GRE_SET_MODIFIED = WM_USER + 43;  // wParam flag -> 0
constexpr UINT WM_GRE_SET_KEEP = WM_USER + 44;  // wParam keep setting 0-2; lParam group or block -> 16-bit handler result
constexpr UINT WM_GRE_BLOCK_GET_CAPTION = WM_USER + 45;  // lParam OB{block, buffer} -> handler result
constexpr UINT WM_GRE_SET_BREAK_INPUT_COUNT = WM_USER + 46;  // wParam count -> 1 when changed, 0 when equal [marks modified]
constexpr UINT WM_GRE_OBJECT_SET_LEFT_WIDTH = WM_USER + 47;  // lParam {object at 0, left at 4, width at 8} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GET_FETCH_CALLBACK = WM_USER + 48;  // wParam callback code 1-6 -> the callback
constexpr UINT WM_GRE_LINE_SET_BLANK_SUPPRESS = WM_USER + 49;  // wParam flag; lParam line -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_LINE_SET_BLANK_TO_BOTTOM = WM_USER + 50;  // wParam flag; lParam line -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FILL_FORMAT_LIST = WM_USER + 51;  // wParam list box; lParam data type -> handler result
// WM_USER+52: not assigned.
constexpr UINT WM_GRE_GROUP_CREATE_PER_INPUT = WM_USER + 53;  // no parameters -> handler result [marks modified]
constexpr UINT WM_GRE_FIELD_LINK = WM_USER + 54;  // lParam OB{field, target field} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_SET_FONT = WM_USER + 55;  // lParam OB{field, font record} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FILL_FORMAT_COMBO = WM_USER + 56;  // wParam combo box; lParam data type -> handler result
constexpr UINT WM_GRE_FILL_BUILTIN_COMBO = WM_USER + 57;  // wParam combo box -> 1
constexpr UINT WM_GRE_FILL_INPUT_COMBO = WM_USER + 58;  // wParam combo box -> 1
constexpr UINT WM_GRE_FIND_INPUT = WM_USER + 59;  // lParam name text -> input handle or 0
constexpr UINT WM_GRE_SET_DEFAULT_FONT = WM_USER + 60;  // lParam 60-byte font record -> handler result
constexpr UINT WM_GRE_SET_DEFAULT_ADJUST = WM_USER + 61;  // wParam adjustment 0-2 -> 1; 0 for a larger value (nothing changes)
constexpr UINT WM_GRE_SET_PRINT_TEXT_2 = WM_USER + 62;  // lParam text -> 1 or 0
constexpr UINT WM_GRE_SET_PRINT_TEXT_1 = WM_USER + 63;  // lParam text -> 1 or 0
constexpr UINT WM_GRE_FILL_FORMULA_LIST = WM_USER + 64;  // wParam combo box; lParam non-zero: inputs first -> handler result; 0 when wParam is no window
constexpr UINT WM_GRE_SET_PAGE_RANGE = WM_USER + 65;  // lParam page range {32-bit first, 32-bit last} -> 1, 0 for a value below 1
constexpr UINT WM_GRE_FILL_FONT_LIST = WM_USER + 66;  // wParam list control -> handler result
constexpr UINT WM_GRE_RUN_GET_PAGE_COUNT = WM_USER + 67;  // no parameters -> pages when all are known, else the current page; 0 without a run
constexpr UINT WM_GRE_REPORT_LOAD = WM_USER + 68;  // lParam file name -> the report handle when the load succeeded, else 0
constexpr UINT WM_GRE_REPORT_SAVE = WM_USER + 69;  // wParam flags; lParam file name -> report handle on success, else 0
constexpr UINT WM_GRE_INPUTS_DIALOG = WM_USER + 70;  // wParam owner -> dialog result
constexpr UINT WM_GRE_GROUPS_DIALOG = WM_USER + 71;  // wParam owner -> dialog result
constexpr UINT WM_GRE_LINE_DIALOG = WM_USER + 72;  // wParam owner; lParam line -> dialog result
constexpr UINT WM_GRE_PAGE_SETUP_DIALOG = WM_USER + 73;  // wParam owner -> dialog result
constexpr UINT WM_GRE_PRINT_DIALOG = WM_USER + 74;  // wParam owner; lParam 24-byte print dialog result record -> dialog result
constexpr UINT WM_GRE_CLIPBOARD_COPY = WM_USER + 75;  // wParam number of handles (non-zero); lParam array of handles -> 1 or 0 [refused in a run]
constexpr UINT WM_GRE_CLIPBOARD_PASTE = WM_USER + 76;  // lParam target -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_MOVE_OBJECTS = WM_USER + 77;  // lParam {at 8: zero-ended handle list from the engine's allocator; at 12: packed offset, low word dx, high word dy, both signed} -> 1 [marks modified]
constexpr UINT WM_GRE_BOX_CREATE = WM_USER + 78;  // lParam box creation record -> new box handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_BOX_GET_INFO = WM_USER + 79;  // lParam OB{box, out record} -> 1 or 0
constexpr UINT WM_GRE_BOX_SET_INFO = WM_USER + 80;  // lParam OB{box, record} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_BOX_DIALOG = WM_USER + 81;  // wParam owner; lParam box -> dialog result
constexpr UINT WM_GRE_GET_OBJECT_KIND = WM_USER + 82;  // lParam OB{object, out {16-bit kind; 16-bit index}} -> 1 or 0
constexpr UINT WM_GRE_FIELD_SET_DROP_DOWN = WM_USER + 83;  // wParam value; lParam field -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_INPUT_SET_TYPE = WM_USER + 84;  // lParam {input at 0, type at 4} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_INPUT_SET_NAME = WM_USER + 85;  // lParam OB{input, name text} -> 1 or 0 [marks modified]
constexpr UINT WM_GRE_FILL_INPUT_LIST = WM_USER + 86;  // wParam list box -> 1
constexpr UINT WM_GRE_GROUP_SET_LEVEL = WM_USER + 87;  // wParam level 1-8; lParam group -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_INPUTS_ORDER_BY_BREAKS = WM_USER + 88;  // no parameters -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BORDERS_DIALOG = WM_USER + 89;  // wParam owner; lParam border record -> dialog result (without the inside border)
constexpr UINT WM_GRE_GET_FILE_DESC = WM_USER + 90;  // lParam 522-byte buffer -> 0 (the buffer is filled)
constexpr UINT WM_GRE_SET_FILE_DESC = WM_USER + 91;  // lParam 522-byte record -> 0 (marks modified itself) [marks modified]
constexpr UINT WM_GRE_GET_INSTANCE_TEXT = WM_USER + 92;  // wParam buffer size; lParam buffer -> 1 when copied; 0 for size 0 or no buffer
// WM_USER+93: not assigned.
constexpr UINT WM_GRE_FIELD_SET_SUPPRESS_REPEATING = WM_USER + 94;  // wParam flag; lParam field -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_INPUT_SET_INDEX = WM_USER + 95;  // wParam position; lParam input -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_SET_HEIGHT = WM_USER + 96;  // wParam height; lParam box, picture or graph -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_SET_TOP = WM_USER + 97;  // wParam top; lParam box, picture or graph -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_OBJECT_SET_TOP_HEIGHT = WM_USER + 98;  // lParam {object at 0, top at 4, height at 8} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_GET_CHAIN = WM_USER + 99;  // lParam {field at 0, flag at 4; out at 16 and 20} -> handler result
constexpr UINT WM_GRE_NOTIFY_BATCH = WM_USER + 100;  // wParam 1 open, 0 close and flush -> 1, or 0 when the queue cannot be allocated
constexpr UINT WM_GRE_GET_DEFAULT_FONT = WM_USER + 101;  // lParam 60-byte buffer -> 1
constexpr UINT WM_GRE_GET_DEFAULT_ADJUST = WM_USER + 102;  // no parameters -> 16-bit default adjustment
constexpr UINT WM_GRE_GET_OBJECT_ROOM = WM_USER + 103;  // lParam box, field, picture or graph -> room to the right of the object; 0 for other kinds
constexpr UINT WM_GRE_GET_TEXT_CHAR_POSITIONS = WM_USER + 104;  // wParam field; lParam GreCharPositionsRequest -> advances written
constexpr UINT WM_GRE_CHECK_FONT = WM_USER + 105;  // lParam font description -> realized font handle
constexpr UINT WM_GRE_PRINTER_SETUP_DIALOG = WM_USER + 106;  // wParam owner -> dialog result [marks modified]
constexpr UINT WM_GRE_GET_DEFAULT_FORMAT = WM_USER + 107;  // wParam kind 1-3; lParam 64-byte buffer -> 1 for kinds 1-3, else 0
constexpr UINT WM_GRE_GET_PRINTER_IC = WM_USER + 108;  // lParam out 32-bit: 1 when a printer is selected -> the printer information context
constexpr UINT WM_GRE_GET_PRINTER_PORT = WM_USER + 109;  // lParam buffer -> 1, 0 without buffer
constexpr UINT WM_GRE_GET_PRINTER_DRIVER = WM_USER + 110;  // lParam buffer -> 1, 0 without buffer
constexpr UINT WM_GRE_GET_PRINTER_DEVICE = WM_USER + 111;  // lParam buffer -> 1, 0 without buffer
constexpr UINT WM_GRE_GET_GRID = WM_USER + 112;  // no parameters -> (step << 16) or on
constexpr UINT WM_GRE_SET_GRID = WM_USER + 113;  // lParam (step << 16) or on -> handler result [marks modified]
constexpr UINT WM_GRE_GET_BUILTIN_NAME_SIZE = WM_USER + 114;  // no parameters -> 25
constexpr UINT WM_GRE_GET_BUILTIN_NAME = WM_USER + 115;  // wParam number 1-25; lParam 25-character buffer -> characters copied; 0 out of range
constexpr UINT WM_GRE_CHECK_PRINTER = WM_USER + 116;  // no parameters -> handler result
constexpr UINT WM_GRE_SET_EXPANDED = WM_USER + 117;  // wParam flag; lParam group or block -> the old flag
constexpr UINT WM_GRE_GET_EXPANDED = WM_USER + 118;  // lParam group or block -> the flag
constexpr UINT WM_GRE_RELEASE_FONT = WM_USER + 119;  // wParam font handle -> 16-bit: 1 released, 0 not a cached font
constexpr UINT WM_GRE_REPORT_SET_COLUMNS = WM_USER + 120;  // wParam columns (at least 1) -> handler result [marks modified]
constexpr UINT WM_GRE_REPORT_GET_COLUMNS = WM_USER + 121;  // no parameters -> (column width << 16) or number of columns
constexpr UINT WM_GRE_REPORT_SET_GUTTER = WM_USER + 122;  // wParam space -> handler result [marks modified]
constexpr UINT WM_GRE_REPORT_GET_GUTTER = WM_USER + 123;  // no parameters -> 16-bit space between columns
constexpr UINT WM_GRE_GET_KEEP = WM_USER + 124;  // lParam group or block -> 16-bit keep setting
constexpr UINT WM_GRE_SAVE_OUTPUT_DIALOG = WM_USER + 125;  // wParam owner; lParam output record -> dialog result
constexpr UINT WM_GRE_COPY_PAGES_DIALOG = WM_USER + 126;  // wParam owner; lParam {32-bit all; 32-bit first; 32-bit last} -> dialog result
constexpr UINT WM_GRE_GET_ORIENTATION = WM_USER + 127;  // no parameters -> 16-bit: 0 portrait, 1 landscape
constexpr UINT WM_GRE_SET_ORIENTATION = WM_USER + 128;  // wParam 0 portrait, 1 landscape (larger: no change) -> 16-bit orientation in force after the call [marks modified]
constexpr UINT WM_GRE_GET_USE_DEFAULT_PRINTER = WM_USER + 129;  // no parameters -> 16-bit flag
constexpr UINT WM_GRE_SET_USE_DEFAULT_PRINTER = WM_USER + 130;  // wParam non-zero = 1 -> 16-bit old value [marks modified]
constexpr UINT WM_GRE_GET_PALETTE_SHOWN_1 = WM_USER + 131;  // no parameters -> 16-bit tool-palette flag
constexpr UINT WM_GRE_SET_PALETTE_SHOWN_1 = WM_USER + 132;  // wParam non-zero = 1 -> 16-bit old value
constexpr UINT WM_GRE_GET_PALETTE_RECT_1 = WM_USER + 133;  // lParam 16-byte buffer -> 1
constexpr UINT WM_GRE_SET_PALETTE_RECT_1 = WM_USER + 134;  // lParam 16-byte record -> 1
constexpr UINT WM_GRE_GET_PALETTE_RECT_2 = WM_USER + 135;  // lParam 16-byte buffer -> 1
constexpr UINT WM_GRE_SET_PALETTE_RECT_2 = WM_USER + 136;  // lParam 16-byte record -> 1
constexpr UINT WM_GRE_GET_PALETTE_VALUE = WM_USER + 137;  // no parameters -> 16-bit value 0-2
constexpr UINT WM_GRE_SET_PALETTE_VALUE = WM_USER + 138;  // wParam 0-2 (larger: no change) -> 16-bit old value
constexpr UINT WM_GRE_GET_BORDERS = WM_USER + 139;  // lParam OB{object, out 4 border codes} -> handler result
constexpr UINT WM_GRE_SET_BORDERS = WM_USER + 140;  // lParam OB{object, 4 border codes} -> handler result
constexpr UINT WM_GRE_FIELD_GET_WRAP_MODE = WM_USER + 141;  // lParam field -> handler result
constexpr UINT WM_GRE_FIELD_SET_WRAP_MODE = WM_USER + 142;  // wParam mode; lParam field -> handler result
constexpr UINT WM_GRE_GET_MINIMUM_HEIGHT = WM_USER + 143;  // lParam block or line -> handler result
constexpr UINT WM_GRE_SET_MINIMUM_HEIGHT = WM_USER + 144;  // wParam height; lParam block or line -> handler result
constexpr UINT WM_GRE_GET_PAPER_HEIGHT = WM_USER + 145;  // no parameters -> 16-bit paper-height flag
constexpr UINT WM_GRE_SET_PAPER_HEIGHT = WM_USER + 146;  // wParam non-zero = 1 -> 16-bit old value [marks modified]
constexpr UINT WM_GRE_GET_PALETTE_SHOWN_2 = WM_USER + 147;  // no parameters -> 16-bit flag
constexpr UINT WM_GRE_SET_PALETTE_SHOWN_2 = WM_USER + 148;  // wParam non-zero = 1 -> 16-bit old value; notice action 12 with kind = the new value when it changes [marks modified]
constexpr UINT WM_GRE_SET_PRINT_TEXT_N = WM_USER + 149;  // wParam 1 slot 3, 2 slot 4 (others: 0); lParam text -> 1 or 0
constexpr UINT WM_GRE_GET_OBJECT_EXTENT = WM_USER + 150;  // lParam OB{object, out extent} -> handler result
constexpr UINT WM_GRE_LINE_GET_INDEX = WM_USER + 151;  // lParam line -> handler result
constexpr UINT WM_GRE_SET_USER_DATA = WM_USER + 152;  // lParam OB{object, value} -> handler result
constexpr UINT WM_GRE_GET_USER_DATA = WM_USER + 153;  // lParam object -> the value
constexpr UINT WM_GRE_FIELD_GET_PREVIOUS = WM_USER + 154;  // lParam field -> field handle or 0
constexpr UINT WM_GRE_FORMULA_HELP = WM_USER + 155;  // wParam owner; lParam text (also copied to the context's path buffer) -> 0
constexpr UINT WM_GRE_INPUT_GET_INFO = WM_USER + 156;  // lParam OB{input, out record} -> handler result
constexpr UINT WM_GRE_INPUT_CREATE = WM_USER + 157;  // lParam input creation record -> new input handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_BORDERS_DIALOG_INSIDE = WM_USER + 158;  // wParam owner; lParam border record -> dialog result (with the inside border)
constexpr UINT WM_GRE_GET_REPORT_MODE = WM_USER + 159;  // no parameters -> 16-bit report mode
constexpr UINT WM_GRE_GET_INPUT_COUNT = WM_USER + 160;  // no parameters -> (break-input count << 16) or input count
constexpr UINT WM_GRE_FIELD_SET_SUPPRESS_BREAK = WM_USER + 161;  // lParam {field at 0, at 4, at 8} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_GET_SUPPRESS_BREAK = WM_USER + 162;  // lParam field -> bit 1 group break, bit 2 page break
constexpr UINT WM_GRE_BLOCK_FIT_BOXES = WM_USER + 163;  // wParam non-zero: one block; lParam block (when wParam non-zero) -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_LINE_FOR_BOXES = WM_USER + 164;  // wParam non-zero: one block; lParam block (when wParam non-zero) -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_FIELD_GET_PARENTS = WM_USER + 165;  // lParam OB{field; out line at 16, block at 20} -> handler result
constexpr UINT WM_GRE_GROUP_FIND_BY_INPUT = WM_USER + 166;  // lParam input -> group handle or 0
constexpr UINT WM_GRE_IS_NAME_USED = WM_USER + 167;  // lParam OB{object, expression at 8} -> 1 when another object refers to the expression
constexpr UINT WM_GRE_HIT_TEST_BLOCK_ITEM = WM_USER + 168;  // lParam HT -> handler result
constexpr UINT WM_GRE_SET_OBJECT_FORMULA = WM_USER + 169;  // lParam OB{object, formula} -> handler result
constexpr UINT WM_GRE_GET_OBJECT_FORMULA = WM_USER + 170;  // lParam object -> formula
constexpr UINT WM_GRE_VARIABLE_CREATE = WM_USER + 171;  // wParam data type 1, 3, 4 or 5; lParam name text -> new variable handle or 0 [marks modified]
constexpr UINT WM_GRE_VARIABLE_GET_TYPE = WM_USER + 172;  // lParam variable -> 16-bit data type
constexpr UINT WM_GRE_VARIABLE_SET_VALUE_TEXT = WM_USER + 173;  // lParam OB{variable, text} -> handler result
constexpr UINT WM_GRE_VARIABLE_GET_VALUE_LENGTH = WM_USER + 174;  // lParam variable -> length
constexpr UINT WM_GRE_VARIABLE_GET_VALUE_TEXT = WM_USER + 175;  // lParam OB{variable, buffer} -> handler result
constexpr UINT WM_GRE_FIND_VARIABLE = WM_USER + 176;  // lParam name text -> variable handle or 0
constexpr UINT WM_GRE_VARIABLE_GET_NAME = WM_USER + 177;  // lParam OB{variable, buffer} -> handler result
constexpr UINT WM_GRE_VARIABLES_DIALOG = WM_USER + 178;  // wParam owner -> dialog result
constexpr UINT WM_GRE_VARIABLE_SET_NAME = WM_USER + 179;  // lParam OB{variable, name} -> handler result
constexpr UINT WM_GRE_VARIABLE_SET_TYPE = WM_USER + 180;  // wParam data type 1, 3, 4 or 5; lParam variable -> handler result
constexpr UINT WM_GRE_PICTURE_CREATE = WM_USER + 181;  // lParam picture creation record -> new picture handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_PICTURE_GET_INFO = WM_USER + 182;  // lParam OB{picture, out record} -> handler result
constexpr UINT WM_GRE_PICTURE_SET_INFO = WM_USER + 183;  // lParam OB{picture, record} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_FIT_PICTURES = WM_USER + 184;  // lParam block, or null for all blocks -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_LINE_FOR_PICTURES = WM_USER + 185;  // lParam block, or null for all blocks -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_FIRST_PICTURE = WM_USER + 186;  // lParam block -> first picture of the block, 0 for other kinds
constexpr UINT WM_GRE_PICTURE_DIALOG = WM_USER + 187;  // wParam owner; lParam picture -> dialog result
constexpr UINT WM_GRE_GET_OBJECT_CLIENT = WM_USER + 188;  // no parameters -> the report's embedded-object client id
constexpr UINT WM_GRE_PICTURE_GET_OBJECT = WM_USER + 189;  // lParam picture -> embedded object
constexpr UINT WM_GRE_PICTURE_SET_OBJECT = WM_USER + 190;  // lParam OB{picture, object} -> handler result
constexpr UINT WM_GRE_PICTURE_GET_CACHE = WM_USER + 191;  // lParam picture -> the picture's object cache value, 0 for other kinds
constexpr UINT WM_GRE_PICTURE_LINK_SYMBOL = WM_USER + 192;  // lParam OB{picture, symbol} -> handler result
constexpr UINT WM_GRE_PICTURE_GET_SYMBOL = WM_USER + 193;  // lParam OB{picture; out symbol at 16, its kind at 20} -> 1 or 0
constexpr UINT WM_GRE_FILL_OBJECT_SYMBOL_LIST = WM_USER + 194;  // wParam kind mask (2 inputs, 128 variables); lParam list or combo box -> 1
constexpr UINT WM_GRE_TOTALS_DIALOG = WM_USER + 195;  // wParam owner -> dialog result
constexpr UINT WM_GRE_BUILD_EXPRESSION = WM_USER + 196;  // wParam owner; lParam formula -> the expression library's result; clears engine flag bit 1
constexpr UINT WM_GRE_FILL_TOTAL_LIST = WM_USER + 197;  // wParam list box -> 1
constexpr UINT WM_GRE_TOTAL_DIALOG = WM_USER + 198;  // wParam owner; lParam total -> dialog result
constexpr UINT WM_GRE_FIND_TOTAL = WM_USER + 199;  // lParam name text -> total handle or 0
constexpr UINT WM_GRE_TOTAL_GET_NAME = WM_USER + 200;  // lParam OB{total, buffer} -> handler result
constexpr UINT WM_GRE_TOTAL_SET_FORMULA = WM_USER + 201;  // lParam OB{total, formula} -> handler result
constexpr UINT WM_GRE_TOTAL_GET_FORMULA = WM_USER + 202;  // lParam total -> formula
constexpr UINT WM_GRE_TOTAL_SET_PREPASS = WM_USER + 203;  // wParam flag; lParam total -> handler result
constexpr UINT WM_GRE_TOTAL_GET_PREPASS = WM_USER + 204;  // lParam total -> flag
constexpr UINT WM_GRE_TOTAL_CREATE = WM_USER + 205;  // lParam name text -> new total handle or 0 [marks modified]
constexpr UINT WM_GRE_TOTAL_SET_KIND = WM_USER + 206;  // wParam aggregate kind; lParam total -> handler result
constexpr UINT WM_GRE_TOTAL_GET_KIND = WM_USER + 207;  // lParam total -> 16-bit aggregate kind
constexpr UINT WM_GRE_TOTAL_SET_BREAK_LEVEL = WM_USER + 208;  // wParam level; lParam total -> handler result
constexpr UINT WM_GRE_TOTAL_GET_BREAK_LEVEL = WM_USER + 209;  // lParam total -> 16-bit level
constexpr UINT WM_GRE_TOTAL_SET_NAME = WM_USER + 210;  // lParam OB{total, name} -> handler result
constexpr UINT WM_GRE_FILL_TOTAL_FUNCTION_COMBO = WM_USER + 211;  // wParam combo box -> 16-bit handler result
constexpr UINT WM_GRE_FILL_TOTAL_RESET_COMBO = WM_USER + 212;  // wParam combo box -> 16-bit handler result
constexpr UINT WM_GRE_SAVE_OUTPUT = WM_USER + 213;  // lParam GreOutputRequest -> 1 written, 0 not (the reason in the result)
constexpr UINT WM_GRE_REPORT_SET_TEXT = WM_USER + 214;  // lParam text -> handler result
constexpr UINT WM_GRE_REPORT_GET_TEXT = WM_USER + 215;  // wParam buffer size; lParam buffer -> handler result
constexpr UINT WM_GRE_COPY_OUTPUT = WM_USER + 216;  // lParam GreOutputRequest (range) -> 1 offered on the clipboard as text and rich text, 0 not
constexpr UINT WM_GRE_FIELD_SET_TABS = WM_USER + 217;  // lParam OB{field, tab settings} -> handler result
constexpr UINT WM_GRE_FIELD_GET_TAB_COUNT = WM_USER + 218;  // lParam field -> handler result
constexpr UINT WM_GRE_FIELD_GET_TABS = WM_USER + 219;  // lParam OB{field, buffer} -> handler result
constexpr UINT WM_GRE_REPORT_BUILD_LAYOUT = WM_USER + 220;  // lParam layout record -> handler result [refused in a run, marks modified]
// WM_USER+221: not assigned.
constexpr UINT WM_GRE_FILL_CROSSTAB_LIST = WM_USER + 222;  // wParam list box -> 1
// WM_USER+223: not assigned.
constexpr UINT WM_GRE_FIND_CROSSTAB = WM_USER + 224;  // lParam name text -> crosstab handle or 0
constexpr UINT WM_GRE_CROSSTAB_GET_NAME = WM_USER + 225;  // lParam OB{crosstab, buffer} -> handler result
constexpr UINT WM_GRE_CROSSTAB_CREATE = WM_USER + 226;  // wParam series count; lParam name text -> new crosstab handle or 0 [marks modified]
constexpr UINT WM_GRE_CROSSTAB_SET_NAME = WM_USER + 227;  // lParam OB{crosstab, name} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_BREAK_LEVEL = WM_USER + 228;  // wParam level 0-8; lParam crosstab -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_BREAK_LEVEL = WM_USER + 229;  // lParam crosstab -> 16-bit level
constexpr UINT WM_GRE_CROSSTAB_SET_STAT_SHOWN = WM_USER + 230;  // lParam {crosstab at 0, statistic at 4, flag at 8} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_STAT_SHOWN = WM_USER + 231;  // wParam statistic; lParam crosstab -> handler result
constexpr UINT WM_GRE_FILL_AGGREGATE_LIST = WM_USER + 232;  // wParam combo box -> 16-bit handler result
constexpr UINT WM_GRE_FILL_CROSSTAB_RESET_COMBO = WM_USER + 233;  // wParam combo box -> handler result
constexpr UINT WM_GRE_TOTAL_FUNCTION_FROM_NAME = WM_USER + 234;  // lParam name -> 16-bit index 0-7, or -1
constexpr UINT WM_GRE_AGGREGATE_FROM_NAME = WM_USER + 235;  // lParam name -> 16-bit index 0-12, or -1
constexpr UINT WM_GRE_TOTAL_FUNCTION_GET_NAME = WM_USER + 236;  // wParam index 0-7; lParam buffer -> 16-bit handler result
constexpr UINT WM_GRE_AGGREGATE_GET_NAME = WM_USER + 237;  // wParam index 0-12; lParam buffer -> 16-bit handler result
constexpr UINT WM_GRE_CROSSTAB_SET_FORMULA = WM_USER + 238;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_FORMULA = WM_USER + 239;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_TOTAL_FLAGS = WM_USER + 240;  // wParam flags; lParam crosstab -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_TOTAL_FLAGS = WM_USER + 241;  // lParam crosstab -> 16-bit flags
constexpr UINT WM_GRE_CROSSTAB_SET_SERIES_OPTION = WM_USER + 242;  // lParam OB{crosstab, value} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_SERIES_OPTION = WM_USER + 243;  // lParam crosstab -> value
constexpr UINT WM_GRE_CROSSTAB_SET_ROW_FORMULAS = WM_USER + 244;  // lParam OB{crosstab, formula handles} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_ROW_FORMULAS = WM_USER + 245;  // lParam OB{crosstab, buffer} -> number of formulas
constexpr UINT WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS = WM_USER + 246;  // lParam OB{crosstab, formula handles} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS = WM_USER + 247;  // lParam OB{crosstab, buffer} -> number of formulas
constexpr UINT WM_GRE_TABS_DIALOG = WM_USER + 248;  // wParam owner; lParam OB{-, at 8, at 12} -> dialog result
constexpr UINT WM_GRE_FILL_TAB_LIST = WM_USER + 249;  // wParam list box; lParam tab settings -> handler result
constexpr UINT WM_GRE_FILL_ADJUST_LIST = WM_USER + 250;  // wParam list -> handler result
constexpr UINT WM_GRE_GET_ADJUST_FROM_LIST = WM_USER + 251;  // wParam list -> 16-bit adjustment
constexpr UINT WM_GRE_SELECT_ADJUST_IN_LIST = WM_USER + 252;  // wParam list; lParam adjustment -> handler result
constexpr UINT WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD = WM_USER + 253;  // no parameters -> 1 or 0 [refused in a run]
constexpr UINT WM_GRE_CLIPBOARD_PASTE_TABS = WM_USER + 254;  // wParam field count (non-zero); lParam array of fields -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_SET_METRIC = WM_USER + 255;  // wParam 1 metric, 0 inches (larger: 0, no change) -> 1
constexpr UINT WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS = WM_USER + 256;  // lParam {crosstab at 0, level at 4, flags at 8} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS = WM_USER + 257;  // wParam level; lParam crosstab -> 16-bit flags
constexpr UINT WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS = WM_USER + 258;  // lParam {crosstab at 0, level at 4, flags at 8} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS = WM_USER + 259;  // wParam level; lParam crosstab -> 16-bit flags
constexpr UINT WM_GRE_CROSSTAB_SET_HEADING_1 = WM_USER + 260;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_HEADING_1 = WM_USER + 261;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_HEADING_0 = WM_USER + 262;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_HEADING_0 = WM_USER + 263;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_ENUM_OBJECTS_TO_WINDOW = WM_USER + 264;  // lParam packed enumeration request (+264 shape) -> handler result
constexpr UINT WM_GRE_RENDER_FORMAT = WM_USER + 265;  // wParam clipboard format (CF_TEXT or the registered rich-text format) -> 1 rendered, 0 not
constexpr UINT WM_GRE_RENDER_ALL_FORMATS = WM_USER + 266;  // no parameters -> 1 the formats not yet rendered are, 0 not
constexpr UINT WM_GRE_RELEASE_CLIPBOARD = WM_USER + 267;  // wParam flag -> 0
constexpr UINT WM_GRE_SET_DEFAULT_DATE_FORMAT = WM_USER + 268;  // wParam format code; lParam picture text, or null or empty for none -> 0
constexpr UINT WM_GRE_SET_REPORT_MODE = WM_USER + 269;  // wParam mode -> 1
constexpr UINT WM_GRE_SET_RUN_VALUE = WM_USER + 270;  // wParam value -> 0
constexpr UINT WM_GRE_FIELD_DEFAULT_TABS = WM_USER + 271;  // lParam OB{field, record} -> handler result
constexpr UINT WM_GRE_GET_OPTION_16 = WM_USER + 272;  // no parameters -> 16-bit: engine flag bit 0x10000
constexpr UINT WM_GRE_SET_OPTION_16 = WM_USER + 273;  // wParam non-zero = set -> 16-bit old value [marks modified]
constexpr UINT WM_GRE_GET_CACHE_PAGES = WM_USER + 274;  // no parameters -> 16-bit: engine flag bit 0x400
constexpr UINT WM_GRE_SET_CACHE_PAGES = WM_USER + 275;  // wParam non-zero = set -> 16-bit old value [marks modified]
constexpr UINT WM_GRE_GOTO_PAGE = WM_USER + 276;  // wParam page number (0: the last) -> 1 the page is current, 0 not kept or no run
constexpr UINT WM_GRE_SET_COLOR1 = WM_USER + 277;  // lParam OB{object, colour} -> handler result
constexpr UINT WM_GRE_GET_COLOR1 = WM_USER + 278;  // lParam object -> colour
constexpr UINT WM_GRE_SET_COLOR2 = WM_USER + 279;  // lParam OB{object, colour} -> handler result
constexpr UINT WM_GRE_GET_COLOR2 = WM_USER + 280;  // lParam object -> colour
constexpr UINT WM_GRE_SET_TEXT_COLOR = WM_USER + 281;  // lParam OB{object, colour} -> handler result
constexpr UINT WM_GRE_GET_TEXT_COLOR = WM_USER + 282;  // lParam object -> colour
constexpr UINT WM_GRE_FORMULA_PICKER = WM_USER + 283;  // wParam operation 1-6; lParam formula picker record -> 1 for 1-5 (5: handler result, mod); 6: handler result; other: 0
constexpr UINT WM_GRE_LOOKUP_PEN = WM_USER + 284;  // lParam colour -> pen
constexpr UINT WM_GRE_LOOKUP_BRUSH = WM_USER + 285;  // lParam colour -> brush
constexpr UINT WM_GRE_EDIT_COLORS = WM_USER + 286;  // wParam owner; lParam object -> dialog result
constexpr UINT WM_GRE_LINE_SET_ALTERNATE = WM_USER + 287;  // wParam flag; lParam line -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_LINE_GET_ALTERNATE = WM_USER + 288;  // lParam line -> flag
constexpr UINT WM_GRE_CROSSTAB_SET_STAT_LABEL = WM_USER + 289;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_STAT_LABEL = WM_USER + 290;  // lParam OB{crosstab, indexed text record} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL = WM_USER + 291;  // lParam OB{crosstab, text} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL = WM_USER + 292;  // lParam OB{crosstab, buffer} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL = WM_USER + 293;  // lParam OB{crosstab, text} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL = WM_USER + 294;  // lParam OB{crosstab, buffer} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_CELL_FORMULA = WM_USER + 295;  // wParam formula; lParam crosstab -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_CELL_FORMULA = WM_USER + 296;  // lParam crosstab -> formula
constexpr UINT WM_GRE_AGGREGATE_GET_TITLE = WM_USER + 297;  // wParam index; lParam 64-byte buffer -> handler result
constexpr UINT WM_GRE_SET_REPORT_FILE_NAME = WM_USER + 298;  // lParam file name text, or null to empty it -> 0
constexpr UINT WM_GRE_CROSSTAB_SET_STAT_ORDER = WM_USER + 299;  // lParam {crosstab at 0, position at 4, statistic at 8} -> handler result
constexpr UINT WM_GRE_CROSSTAB_GET_STAT_ORDER = WM_USER + 300;  // wParam position; lParam crosstab -> 16-bit statistic
constexpr UINT WM_GRE_SET_OWNER_WINDOW = WM_USER + 301;  // wParam window, or 0 -> 1; 0 when wParam is no window
constexpr UINT WM_GRE_REPORT_LOAD_FILE = WM_USER + 302;  // lParam file name -> the report handle when the load succeeded, else 0
constexpr UINT WM_GRE_SET_OPTION_17 = WM_USER + 303;  // wParam flag (bit 0 used) -> old value in bit 16
constexpr UINT WM_GRE_GET_OPTION_17 = WM_USER + 304;  // no parameters -> 0x10000 when engine flag bit 0x20000 is set, else 0
constexpr UINT WM_GRE_DISCARD_CACHED_PAGES = WM_USER + 305;  // no parameters -> 1
constexpr UINT WM_GRE_BLOCK_SET_HEADER_FLAG = WM_USER + 306;  // wParam 16-bit flag; lParam block -> handler result
constexpr UINT WM_GRE_BLOCK_GET_HEADER_FLAG = WM_USER + 307;  // lParam block -> the flag
constexpr UINT WM_GRE_INPUT_FROM_INDEX = WM_USER + 308;  // wParam index -> input handle or 0
constexpr UINT WM_GRE_GET_DRAFT = WM_USER + 309;  // no parameters -> 16-bit: engine flag bit 0x800
constexpr UINT WM_GRE_SET_DRAFT = WM_USER + 310;  // wParam non-zero = set -> 16-bit old value [marks modified]
constexpr UINT WM_GRE_GET_GROUP = WM_USER + 311;  // lParam group type 0-10 in the low word -> group handle; 0 above 10
constexpr UINT WM_GRE_GET_BLOCK = WM_USER + 312;  // lParam low word block kind 0-10, high word slot 0-2 -> block handle; 0 out of range
constexpr UINT WM_GRE_BLOCK_ATTACH_LINE = WM_USER + 313;  // wParam position; lParam block -> its line at that position, or 0
constexpr UINT WM_GRE_GRAPH_CREATE = WM_USER + 314;  // wParam series count; lParam GreGraphInfo -> new graph handle or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GRAPH_GET_INFO = WM_USER + 315;  // lParam OB{graph, out record} -> handler result
constexpr UINT WM_GRE_GRAPH_SET_INFO = WM_USER + 316;  // lParam OB{graph, record} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_FIT_GRAPHS = WM_USER + 317;  // lParam block, or null for all blocks -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_LINE_FOR_GRAPHS = WM_USER + 318;  // lParam block, or null for all blocks -> handler result [refused in a run, marks modified]
constexpr UINT WM_GRE_BLOCK_FIRST_GRAPH = WM_USER + 319;  // lParam block -> first graph of the block, 0 for other kinds
// WM_USER+320: not assigned.
constexpr UINT WM_GRE_GRAPH_GET_VALUE = WM_USER + 321;  // lParam graph -> handler result
constexpr UINT WM_GRE_GRAPH_PACK_DATA = WM_USER + 322;  // lParam graph -> packed graph data block (the caller frees it), or 0
constexpr UINT WM_GRE_GRAPH_SET_DATA = WM_USER + 323;  // lParam OB{graph, data} -> handler result (clipboard data released first)
constexpr UINT WM_GRE_GRAPH_DIALOG = WM_USER + 324;  // wParam owner; lParam graph -> dialog result
constexpr UINT WM_GRE_CROSSTAB_IS_HIDDEN = WM_USER + 325;  // lParam crosstab -> flag
constexpr UINT WM_GRE_CROSSTAB_PACK_DATA = WM_USER + 326;  // lParam crosstab -> global-memory block of the packed crosstab data, or 0
constexpr UINT WM_GRE_CROSSTAB_GET_SERIES_COUNT = WM_USER + 327;  // lParam crosstab -> count; -1 not a crosstab
constexpr UINT WM_GRE_CROSSTAB_SET_SERIES_COUNT = WM_USER + 328;  // wParam count (at least 1); lParam crosstab -> handler result (clipboard data released first)
constexpr UINT WM_GRE_GRAPH_GET_SERIES_COUNT = WM_USER + 329;  // lParam graph -> count; -1 not a graph
constexpr UINT WM_GRE_GRAPH_SET_SERIES_COUNT = WM_USER + 330;  // wParam count (at least 1); lParam graph -> handler result (clipboard data released first)
constexpr UINT WM_GRE_GRAPH_SET_SERIES = WM_USER + 331;  // lParam {graph at 0, at 4, at 8} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GRAPH_GET_SERIES = WM_USER + 332;  // wParam series index; lParam graph -> the series formula
constexpr UINT WM_GRE_GRAPH_SET_LABEL = WM_USER + 333;  // lParam OB{graph, {signed 32-bit index; text}} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_GRAPH_GET_LABEL = WM_USER + 334;  // lParam OB{graph, {signed 32-bit index; buffer}} -> handler result
constexpr UINT WM_GRE_CROSSTAB_SET_LABEL = WM_USER + 335;  // lParam OB{crosstab, {signed 32-bit index; text}} -> 1 or 0 [refused in a run, marks modified]
constexpr UINT WM_GRE_CROSSTAB_GET_LABEL = WM_USER + 336;  // lParam OB{crosstab, {signed 32-bit index; buffer}} -> handler result
// WM_USER+337: not assigned.
// WM_USER+338: not assigned.
// WM_USER+339: not assigned.
constexpr UINT WM_GRE_REPORT_LOAD_MEMORY = WM_USER + 340;  // wParam global memory block (left as it was) -> the report handle when the load succeeded, else 0
constexpr UINT WM_GRE_REPORT_SAVE_MEMORY = WM_USER + 341;  // wParam flags; lParam out record -> report handle on success, else 0
constexpr UINT WM_GRE_SET_PRINTER = WM_USER + 342;  // lParam printer text -> handler result
constexpr UINT WM_GRE_FORMAT_VALUE = WM_USER + 343;  // lParam GreFormatValueRequest -> 1 with the default picture of the formula, else 0
constexpr UINT WM_GRE_VARIABLE_FROM_INDEX = WM_USER + 344;  // wParam index -> variable handle or 0
constexpr UINT WM_GRE_MEM_ALLOC = WM_USER + 345;  // lParam size -> block, 0 for size 0 or failure
constexpr UINT WM_GRE_MEM_REALLOC = WM_USER + 346;  // lParam {at 8 block, at 12 new size} -> the new block; 0 for no block
constexpr UINT WM_GRE_MEM_FREE = WM_USER + 347;  // lParam block -> 0
constexpr UINT WM_GRE_MEM_SIZE = WM_USER + 348;  // lParam block -> size; 0 for no block
constexpr UINT WM_GRE_GET_DEVICE_MODE = WM_USER + 349;  // no parameters -> fresh copy of the printer settings block, or 0
constexpr UINT WM_GRE_GET_VALUE_NOTICE = WM_USER + 350;  // lParam GreValueNoticeText -> 1 while a listener is told of a notice about a value of the data file, else 0 (the record zeroed)
