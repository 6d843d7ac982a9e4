// The report designer's window protocol: the Design window ("Velmora:Report:Design"),
// the record its host creates it with, the messages WM_USER+1 to WM_USER+72 that a host
// sends it, the designer command numbers and the events it reports to its host.
//
// A host's first step after creating the window: WM_DSN_COMMAND with DSNCMD_CLOSEPREVIEW
// (command 20, Close Preview). A new Design window has no design surface (ribbon, ruler,
// block windows, palette) until that command builds it and shows the report in design;
// DSNCMD_PREVIEW (21) shows the preview instead.
//
// Record layout (rule of greproto.h): window handles and fields given as 32-bit stay
// 32 bits on both widths; callbacks and the host value widen on x86_64.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#define DESIGN_CLASS_NAME "Velmora:Report:Design"

// ---------------------------------------------------------------------------------
// Host callbacks of the creation record

// Events (DSNEV_...) to the host; without it they reach the parent as WM_COMMAND.
typedef LRESULT(CALLBACK* DesignEventProc)(HWND design, UINT code);
// After a report is created, loaded or opened; FALSE destroys the Design window.
typedef BOOL(CALLBACK* DesignLoadHook)(HWND design, HWND engine, uint32_t report);
// Before every save and save-as.
typedef void(CALLBACK* DesignSaveHook)(HWND design, HWND engine, uint32_t report);
// Asked before a command runs with the host's menu id; non-zero swallows the command.
typedef LRESULT(CALLBACK* DesignCommandHook)(HWND design, HWND engine, uint32_t report, UINT menuId,
                                              uintptr_t hostValue);
// Sets the window title in place of the designer's own.
typedef void(CALLBACK* DesignTitleProc)(HWND design, HWND engine, uint32_t report, uintptr_t hostValue,
                                        const char* fileName);
// Called when a name typed in the ribbon's content box names an input.
typedef LRESULT(CALLBACK* DesignInputHook)(HWND design, HWND engine, uint32_t report, uintptr_t hostValue,
                                           uint32_t input, const char* name, UINT flag);
// The host's help procedure (command, data).
typedef BOOL(CALLBACK* DesignHelpProc)(UINT command, DWORD data);

// Creation flags.
enum : uint32_t {
    DSN_CREATE_NEW = 1,              // run New when no file and no engine window are given
    DSN_CREATE_NO_PRINTER = 2,       // preview bar without printer button
    DSN_CREATE_NO_CLOSE = 4,         // preview bar without close button
    DSN_CREATE_NO_BUTTONS = 8,       // preview bar without buttons
    DSN_CREATE_PRINT_FLAG = 16,      // WM_DSN_PRINT sets bit 4 of the print options' flags
    DSN_CREATE_KEEP_ENGINE = 32,     // the Design window does not destroy the engine window
};

constexpr int DSN_COMMAND_COUNT = 128;  // entry 0 unused, commands 1..127
constexpr uint32_t DSN_NAME_SIZE = 520;

#if defined(__i386__)
#pragma pack(push, 1)
#endif
// The creation parameter of a Design window (a pointer to it in the creation
// structure); written back after a successful creation.
struct DesignCreateRecord {
    uint32_t engine;                     // 0: in the engine window to drive or 0; out the one in use
    char fileName[DSN_NAME_SIZE];        // 4: empty = no file
    uint32_t flags;                      // 524: DSN_CREATE_...
    uint32_t hostWord1;                  // 528: not read
    uint32_t hostWord2;                  // 532: not read
    DesignEventProc eventProc;           // 536
    DesignLoadHook loadHook;             // 540
    DesignSaveHook saveHook;             // 544
    DesignCommandHook commandHook;       // 548
    WNDPROC defaultProc;                 // 552: 0 = DefWindowProcA
    DesignTitleProc titleProc;           // 556
    uint32_t linkSampleData;             // 560
    uintptr_t hostValue;                 // 564
    uint8_t reserved[16];                // 568
    uint16_t commandIds[DSN_COMMAND_COUNT];  // 584: host menu id of command n, 0 = none
};
#if defined(__i386__)
#pragma pack(pop)
static_assert(sizeof(DesignCreateRecord) == 840 && offsetof(DesignCreateRecord, flags) == 524 &&
              offsetof(DesignCreateRecord, eventProc) == 536 && offsetof(DesignCreateRecord, titleProc) == 556 &&
              offsetof(DesignCreateRecord, hostValue) == 564 && offsetof(DesignCreateRecord, commandIds) == 584);
#endif
static_assert(offsetof(DesignCreateRecord, fileName) == 4 && offsetof(DesignCreateRecord, flags) == 524);

// ---------------------------------------------------------------------------------
// Messages to the Design window

constexpr UINT WM_DSN_CLIENTTOREPORT = WM_USER + 1;     // lParam POINT canvas pixels -> report units in place; 1
constexpr UINT WM_DSN_REPORTTOPREVIEW = WM_USER + 2;    // lParam POINT thousandths -> preview pixels; 1
constexpr UINT WM_DSN_PREVIEWTOREPORT = WM_USER + 3;    // lParam POINT preview pixels -> thousandths; 1
constexpr UINT WM_DSN_SETCALLBACK = WM_USER + 4;        // wParam slot 1 event, 2 load, 3 save, 4 command, 6 input; 1
constexpr UINT WM_DSN_SETBLOCKSLOT = WM_USER + 5;       // wParam row 0..10; lParam expanded flag -> 0 out of range, 1
constexpr UINT WM_DSN_SELECTOBJECT = WM_USER + 6;       // lParam object; wParam keys (4 Shift, 8 Ctrl); 1
constexpr UINT WM_DSN_GETENGINE = WM_USER + 7;          // -> the engine window
constexpr UINT WM_DSN_PRINT = WM_USER + 8;              // wParam GRE_PRINT_COLLATE or 0; lParam six 32-bit options -> WM_GRE_PRINT's answer
constexpr UINT WM_DSN_GETFILENAME = WM_USER + 9;        // wParam size; lParam buffer; 1
constexpr UINT WM_DSN_GETUSERVALUE = WM_USER + 10;      // -> host value
constexpr UINT WM_DSN_SETUSERVALUE = WM_USER + 11;      // lParam new value -> the old one
constexpr UINT WM_DSN_FORMATBLOCK = WM_USER + 12;       // Format Block on the one selected block; 0
constexpr UINT WM_DSN_COLLAPSEBLOCK = WM_USER + 13;     // lParam block; wParam 1 collapse / 0 expand -> 1 found
constexpr UINT WM_DSN_SELECTTOOL = WM_USER + 16;        // wParam tool 1..8 or -1 (lParam 4 backwards, 8 selector)
constexpr UINT WM_DSN_SELECTIONHAS = WM_USER + 17;      // lParam object -> 1 when selected
constexpr UINT WM_DSN_SENDTOSELECTEDFIELDS = WM_USER + 18;  // lParam {unused, message, wParam, lParam}
constexpr UINT WM_DSN_SHOWXPOS = WM_USER + 21;          // wParam x in thousandths; 0
constexpr UINT WM_DSN_SHOWYPOS = WM_USER + 22;          // wParam y in thousandths; 0
// +23 stays the hosts' field insertion; moving the selection has its own private
// message (DSN_PRIVATE_MOVESELECTION below).
constexpr UINT WM_DSN_INSERTFIELD = WM_USER + 23;       // lParam input or formula -> 0 without a current line, 1
constexpr UINT WM_DSN_BROADCASTBLOCKS = WM_USER + 24;   // lParam {unused, message, wParam, lParam}
constexpr UINT WM_DSN_FORMATFIELDS = WM_USER + 25;
// +26 answers what the command answered (Save: 1 when the report was written), 0 for a
// command out of range or one the host's command hook took.
constexpr UINT WM_DSN_COMMAND = WM_USER + 26;           // wParam command 1..127; lParam argument
constexpr UINT WM_DSN_GETSETTINGS = WM_USER + 27;       // lParam four 32-bit settings; 1
constexpr UINT WM_DSN_SETREPORTNAME = WM_USER + 28;     // lParam name -> Save's result, 0 for an empty name
// +29 takes one record for every caller: DsnFieldPicture.
constexpr UINT WM_DSN_SETFIELDPICTURE = WM_USER + 29;   // lParam DsnFieldPicture -> 0 null or refused picture, 1
constexpr UINT WM_DSN_GETVERSIONTEXT = WM_USER + 30;    // wParam size; lParam buffer
constexpr UINT WM_DSN_GETRIBBONEDIT = WM_USER + 32;
constexpr UINT WM_DSN_SETEDITOR = WM_USER + 33;         // wParam editor; lParam value -> 1 or 0 refused
constexpr UINT WM_DSN_CLEAREDITOR = WM_USER + 34;       // wParam that editor or -1; 0
constexpr UINT WM_DSN_GETEDITORVALUE = WM_USER + 35;
constexpr UINT WM_DSN_GETEDITOR = WM_USER + 36;
constexpr UINT WM_DSN_FORMATLINE = WM_USER + 37;
constexpr UINT WM_DSN_FORMATBOX = WM_USER + 38;
constexpr UINT WM_DSN_GETSELECTNEW = WM_USER + 39;
// +40 snaps lengths in report units (thousandths of an inch); callers holding
// pixels convert them first.
constexpr UINT WM_DSN_SNAPX = WM_USER + 40;             // wParam x -> snapped x
constexpr UINT WM_DSN_SETPLACEMENT = WM_USER + 41;      // lParam object or 0; 0
constexpr UINT WM_DSN_REFRESHRIBBON = WM_USER + 42;
constexpr UINT WM_DSN_SHOWCONTENT = WM_USER + 43;
constexpr UINT WM_DSN_SELECTBLOCKCONTENTS = WM_USER + 44;  // lParam block; wParam extend; 1
constexpr UINT WM_DSN_SETFOCUSWINDOW = WM_USER + 45;
constexpr UINT WM_DSN_SELECTIONOUTSIDEHEADERS = WM_USER + 46;
constexpr UINT WM_DSN_GETPALETTE = WM_USER + 47;
constexpr UINT WM_DSN_SETOPTION = WM_USER + 48;
constexpr UINT WM_DSN_SETHELPPROC = WM_USER + 49;
constexpr UINT WM_DSN_HOLDUPDATES = WM_USER + 50;       // wParam 1 hold / 0 release; 0
// +51 is one flag for every caller: "object creation in progress / revert to the
// selector allowed".
constexpr UINT WM_DSN_SETOPTION2 = WM_USER + 51;
constexpr UINT WM_DSN_GETTITLE = WM_USER + 52;          // wParam size; lParam buffer; 1
constexpr UINT WM_DSN_FORMATPICTURE = WM_USER + 54;
// +55 asks the user "Save current changes" and saves nothing itself. It answers 0 for
// Cancel (the report stays), 1 when nothing changed or the user chose No (the report may
// go) and 2 for Yes: the host saves then (WM_DSN_COMMAND with DSNCMD_SAVE, which is Save
// As for a report without a file) and lets the report go only when that save answered 1.
// The designer program and the sample hosts take this road through one helper
// (designer/program/designer_close.h).
constexpr UINT WM_DSN_QUERYSAVE = WM_USER + 55;         // -> 0 cancel, 1 go on, 2 Yes: the host saves
constexpr UINT WM_DSN_ENGINENOTIFY = WM_USER + 56;      // wParam 0 listen again / other stop
constexpr UINT WM_DSN_SETSCREENSIZE = WM_USER + 57;
constexpr UINT WM_DSN_FORMATTEXT = WM_USER + 58;
constexpr UINT WM_DSN_ENGINEREQUEST = WM_USER + 59;
constexpr UINT WM_DSN_ENGINEREQUEST2 = WM_USER + 60;
constexpr UINT WM_DSN_PLACEPALETTE = WM_USER + 61;
constexpr UINT WM_DSN_FORMATCROSSTABS = WM_USER + 62;
constexpr UINT WM_DSN_CROSSTABWIZARD = WM_USER + 63;
constexpr UINT WM_DSN_SETREPORTTITLE = WM_USER + 64;    // lParam text or 0; 1
constexpr UINT WM_DSN_RESTARTPREVIEW = WM_USER + 65;
constexpr UINT WM_DSN_FORMATGRAPH = WM_USER + 66;
constexpr UINT WM_DSN_QUERYCOMMAND = WM_USER + 67;      // wParam command; lParam out 32-bit checked -> enabled
constexpr UINT WM_DSN_GETREPORT = WM_USER + 70;         // -> the report handle

// Moving the selection by a packed delta (item windows to their Design window).
constexpr UINT DSN_PRIVATE_MOVESELECTION = WM_USER + 71;
// A host's note on the report's data (what it found in the file it made the report
// from): shown once, in the one box that tells what the next preview's run told of the
// data. lParam text (copied), or 0 for none; 1.
constexpr UINT WM_DSN_SETDATANOTE = WM_USER + 72;

#pragma pack(push, 1)
// WM_DSN_SETFIELDPICTURE.
struct DsnFieldPicture {
    uint32_t field;
    uint32_t dataType;
    const char* picture;
};
#pragma pack(pop)

// WM_DSN_PRINT's six options.
struct DsnPrintOptions {
    uint32_t w[6];
};

// ---------------------------------------------------------------------------------
// Tools

enum : uint16_t {
    DSN_TOOL_TEXT = 1,
    DSN_TOOL_LINE = 2,
    DSN_TOOL_FIELD = 3,
    DSN_TOOL_SELECTOR = 4,
    DSN_TOOL_BOX = 5,
    DSN_TOOL_PICTURE = 6,
    DSN_TOOL_GRAPH = 7,
    DSN_TOOL_CROSSTAB = 8,
};
// Flags of WM_DSN_SELECTTOOL -1.
constexpr LPARAM DSN_CYCLE_BACKWARDS = 4;
constexpr LPARAM DSN_CYCLE_SELECTOR = 8;

// ---------------------------------------------------------------------------------
// Designer commands (WM_DSN_COMMAND, and menu ids through the command-id table)

enum : UINT {
    DSNCMD_ALIGNCENTERS = 1,
    DSNCMD_ALIGNLEFT = 2,
    DSNCMD_ALIGNRIGHT = 3,
    DSNCMD_CLEAR = 4,
    DSNCMD_CLOSE = 5,
    DSNCMD_COLLAPSEALL = 6,
    DSNCMD_COPY = 7,
    DSNCMD_CUT = 8,
    DSNCMD_DEFAULTLAYOUT = 9,
    DSNCMD_FORMATBLOCK = 10,
    DSNCMD_FORMATBOX = 11,
    DSNCMD_BREAKGROUPS = 12,
    DSNCMD_INPUTS = 13,
    DSNCMD_FORMATFIELDS = 14,
    DSNCMD_FORMATLINE = 15,
    DSNCMD_EXIT = 16,
    DSNCMD_EXPANDALL = 17,
    DSNCMD_INSERTLINE = 18,
    DSNCMD_LINKFIELDS = 19,
    DSNCMD_CLOSEPREVIEW = 20,
    DSNCMD_PREVIEW = 21,
    DSNCMD_OPEN = 22,
    DSNCMD_FIRSTPAGE = 23,
    DSNCMD_LASTPAGE = 24,
    DSNCMD_FORMATREPORT = 25,
    DSNCMD_NEXTPAGE = 26,
    DSNCMD_PASTE = 27,
    DSNCMD_PREFERENCES = 28,
    DSNCMD_PRINT = 29,
    DSNCMD_NEW = 30,
    DSNCMD_SAVE = 31,
    DSNCMD_SAVEAS = 32,
    DSNCMD_SELECTALL = 33,
    DSNCMD_GROUPS = 34,
    DSNCMD_RULER = 35,
    DSNCMD_ZOOMACTUAL = 36,
    DSNCMD_ZOOMFIT = 37,
    DSNCMD_BOXTOOL = 38,
    DSNCMD_FIELDTOOL = 39,
    DSNCMD_LINETOOL = 40,
    DSNCMD_SELECTORTOOL = 41,
    DSNCMD_UNDO = 42,
    DSNCMD_PRINTDIRECT = 43,
    DSNCMD_BOLD = 47,
    DSNCMD_DESTROY = 48,
    DSNCMD_ITALIC = 49,
    DSNCMD_UNDERLINE = 50,
    DSNCMD_STRIKEOUT = 51,
    DSNCMD_JUSTIFYCENTER = 52,
    DSNCMD_JUSTIFYLEFT = 53,
    DSNCMD_JUSTIFYRIGHT = 54,
    DSNCMD_EXPRESSIONEDITOR = 55,
    DSNCMD_LINKDATA = 56,
    DSNCMD_UNLINKDATA = 57,
    DSNCMD_ALIGNTOGRID = 58,
    DSNCMD_ABOUT = 59,
    DSNCMD_RULERZERO = 60,
    DSNCMD_RELAYOUT = 61,
    DSNCMD_PRINTSETUP = 62,
    DSNCMD_GRIDON = 63,
    DSNCMD_FOCUSFONT = 65,
    DSNCMD_FOCUSSIZE = 66,
    DSNCMD_FOCUSXPOS = 67,
    DSNCMD_FOCUSYPOS = 68,
    DSNCMD_FOCUSFORMAT = 69,
    DSNCMD_FOCUSCONTENT = 70,
    DSNCMD_HELPINDEX = 71,
    DSNCMD_HELPUSING = 72,
    DSNCMD_UNLINKFIELDS = 73,
    DSNCMD_LAYOUTPREFERENCES = 74,
    DSNCMD_EXPORTTEXT = 75,
    DSNCMD_EXPORTCOPY = 76,
    DSNCMD_PALETTE = 77,
    DSNCMD_AUTOSELECTOR = 78,
    DSNCMD_VARIABLES = 79,
    DSNCMD_FORMATPICTURE = 80,
    DSNCMD_PICTURETOOL = 81,
    DSNCMD_LINKS = 83,
    DSNCMD_PASTEFROM = 96,
    DSNCMD_TOTALS = 97,
    DSNCMD_PREVPAGE = 98,
    DSNCMD_CROSSTABS = 99,
    DSNCMD_PASTETABS = 100,
    DSNCMD_TEXTTOOL = 101,
    DSNCMD_FORMATTEXT = 102,
    DSNCMD_TABS = 103,
    DSNCMD_BORDERS = 104,
    DSNCMD_GOTOPAGE = 105,
    DSNCMD_HELPTOPIC = 106,
    DSNCMD_HELPKEYBOARD = 107,
    DSNCMD_HELPCOMMANDS = 108,
    DSNCMD_HELPTOPIC2 = 109,
    DSNCMD_HELPGLOSSARY = 110,
    DSNCMD_TABRULER = 111,
    DSNCMD_COLORS = 112,
    DSNCMD_FORMATGRAPH = 113,
    DSNCMD_GRAPHTOOL = 114,
    DSNCMD_CROSSTABTOOL = 115,
    DSNCMD_TEMPLATE = 116,
};

// ---------------------------------------------------------------------------------
// Host events (the event callback's code, or the high word of WM_COMMAND's wParam)

enum : UINT {
    DSNEV_RUNOPENED = 0x400,
    DSNEV_SAVING = 0x401,
    DSNEV_CLOSING = 0x500,
    DSNEV_DESTROYED = 0x700,
    DSNEV_PALETTE = 0x800,
    DSNEV_PRINTBEGIN = 0x900,
    DSNEV_PRINTEND = 0x901,
    DSNEV_PAGEHEADER0 = 0x902,
    DSNEV_PAGEFOOTER0 = 0x903,
    DSNEV_REPORTHEADER0 = 0x904,
    DSNEV_REPORTFOOTER0 = 0x905,
    DSNEV_DETAIL0 = 0x906,
    DSNEV_BREAKHEADER0 = 0x907,  // levels 1-3: 0x907-0x909, levels 4-8: 0x910-0x914
    DSNEV_BREAKFOOTER0 = 0x915,  // levels 1-5: 0x915-0x919, levels 6-8: 0x920-0x922
    DSNEV_PAGEHEADER1 = 0x925,
    DSNEV_PAGEFOOTER1 = 0x926,
    DSNEV_REPORTHEADER1 = 0x927,
    DSNEV_REPORTFOOTER1 = 0x928,
    DSNEV_DETAIL1 = 0x929,
    DSNEV_BREAKHEADER1 = 0x92a,  // eight consecutive codes
    DSNEV_BREAKFOOTER1 = 0x932,
    DSNEV_PAGEHEADER2 = 0x93a,
    DSNEV_PAGEFOOTER2 = 0x93b,
    DSNEV_REPORTHEADER2 = 0x93c,
    DSNEV_REPORTFOOTER2 = 0x93d,
    DSNEV_DETAIL2 = 0x93e,
    DSNEV_BREAKHEADER2 = 0x93f,
    DSNEV_BREAKFOOTER2 = 0x947,
    DSNEV_PALETTECHANGED = 0x923,
    DSNEV_CREATED = 0x924,
};
