// The dispatcher of the engine message protocol: one row per message from
// WM_USER+3 to WM_USER+349.
#include <cstddef>
#include <iterator>

#include "grecommon.h"
#include "grectx.h"
#include "grefile.h"
#include "grefilenotes.h"
#include "grefill.h"
#include "grefonts.h"
#include "grehandlers.h"
#include "grehit.h"
#include "gremsgargs.h"
#include "gremodel.h"
#include "greoutput.h"
#include "grepagefill.h"
#include "grergprint.h"
#include "grerg.h"
#include "grerun.h"
#include "greproto.h"
#include "grergprt.h"
#include "grevalue.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grewin.h"

namespace {

// Takes a window message above WM_USER to the code that serves it, by way of a constant table
// indexed by message number. GreEngineDispatch finds the window's context, looks up the row,
// refuses a call that would disturb a run still at work, checks lParam as the row demands, and
// then calls the model's entry point, the row's handler or DefWindowProcA. Two predicates decide
// what counts as run work and what has to wait for it. A new message therefore needs a row here
// and, if it touches a run, a place in one of their switches.
constexpr UINT kFirst = 3;
// The rows whose lParam may point at a block or be null.
constexpr bool kBlockOrNull = true;
// The last number served, itself included. Adding a message 350 means raising this value and
// appending its row in the same change: with only one of the two done, the table has 347 rows
// where 348 are expected, or the reverse, and the build stops. The range test in GreDispatchRowOf
// follows this constant without further edits.
constexpr UINT kLast = 349;

// Routes by number; model-editing rows go to the rules of every edit, the rest to
// one handler each.
constexpr GreDispatchRow kRows[] = {
    {3, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_CREATE
    {4, GreRoute::Model, false, nullptr},  // WM_GRE_GROUP_CREATE
    {5, GreRoute::Model, false, nullptr},  // WM_GRE_GROUP_CREATE_WITH_BLOCKS
    {6, GreRoute::Model, false, nullptr},  // (unassigned)
    {7, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_CREATE
    {8, GreRoute::Model, false, nullptr},  // WM_GRE_LINE_CREATE
    {9, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_CREATE
    {10, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_NEW_LAYOUT
    {11, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_DELETE
    {12, GreRoute::Handler, true, GreOnEnumObjects},  // WM_GRE_ENUM_OBJECTS
    {13, GreRoute::Handler, true, GreOnBlockGetInfo},  // WM_GRE_BLOCK_GET_INFO
    {14, GreRoute::Handler, true, GreOnGroupGetInfo},  // WM_GRE_GROUP_GET_INFO
    {15, GreRoute::Unassigned, false, nullptr},
    {16, GreRoute::Handler, true, GreOnFieldGetInfo},  // WM_GRE_FIELD_GET_INFO
    {17, GreRoute::Handler, true, GreOnLineGetInfo},  // WM_GRE_LINE_GET_INFO
    {18, GreRoute::Handler, true, GreOnReportGetPageInfo},  // WM_GRE_REPORT_GET_PAGE_INFO
    {19, GreRoute::Handler, true, GreOnGetObjectSize},  // WM_GRE_GET_OBJECT_SIZE
    {20, GreRoute::Handler, true, GreOnHitTestBlock},  // WM_GRE_HIT_TEST_BLOCK
    {21, GreRoute::Handler, true, GreOnHitTestLine},  // WM_GRE_HIT_TEST_LINE
    {22, GreRoute::Handler, true, GreOnHitTestItem},  // WM_GRE_HIT_TEST_ITEM
    {23, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_ADJUST
    {24, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_LEFT
    {25, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_PICTURE
    {26, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_FORMULA
    {27, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_WIDTH
    {28, GreRoute::Handler, false, GreOnRunClose},  // WM_GRE_RUN_CLOSE
    {29, GreRoute::Handler, false, GreOnRunOpen, kBlockOrNull},  // WM_GRE_RUN_OPEN
    {30, GreRoute::Handler, false, GreOnPagePlay, kBlockOrNull},  // WM_GRE_PAGE_PLAY
    {31, GreRoute::Handler, false, GreOnFillFirstPage},  // WM_GRE_RUN_FILL_FIRST_PAGE
    {32, GreRoute::Handler, false, GreOnFillNextPage},  // WM_GRE_RUN_FILL_NEXT_PAGE
    {33, GreRoute::Model, false, nullptr},  // WM_GRE_GROUP_SET_BREAK_INPUT
    {34, GreRoute::Handler, false, GreOnSetFetchCallback, kBlockOrNull},  // WM_GRE_SET_FETCH_CALLBACK
    {35, GreRoute::Handler, false, GreOnLineSetEject},  // WM_GRE_LINE_SET_EJECT
    {36, GreRoute::Handler, false, GreOnPrint, kBlockOrNull},  // WM_GRE_PRINT
    {37, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_SET_MARGINS
    {38, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_SET_PAGE_SIZE
    {39, GreRoute::Handler, false, GreOnReportGetData, kBlockOrNull},  // WM_GRE_REPORT_GET_DATA_HEADER
    {40, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_SET_DATA_HEADER
    {41, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_DEFAULT_LAYOUT
    {42, GreRoute::Handler, false, GreOnGetModified},  // WM_GRE_GET_MODIFIED
    {43, GreRoute::Model, false, nullptr},  // WM_GRE_SET_MODIFIED
    {44, GreRoute::Handler, false, GreOnSetKeep},  // WM_GRE_SET_KEEP
    {45, GreRoute::Handler, true, GreOnBlockGetCaption},  // WM_GRE_BLOCK_GET_CAPTION
    {46, GreRoute::Model, false, nullptr},  // WM_GRE_SET_BREAK_INPUT_COUNT
    {47, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_LEFT_WIDTH
    {48, GreRoute::Handler, false, GreOnGetFetchCallback},  // WM_GRE_GET_FETCH_CALLBACK
    {49, GreRoute::Model, false, nullptr},  // WM_GRE_LINE_SET_BLANK_SUPPRESS
    {50, GreRoute::Model, false, nullptr},  // WM_GRE_LINE_SET_BLANK_TO_BOTTOM
    {51, GreRoute::Handler, false, GreOnFillFormatList},  // WM_GRE_FILL_FORMAT_LIST
    {52, GreRoute::Unassigned, false, nullptr},
    {53, GreRoute::Model, false, nullptr},  // WM_GRE_GROUP_CREATE_PER_INPUT
    {54, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_LINK
    {55, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_FONT
    {56, GreRoute::Handler, false, GreOnFillFormatCombo},  // WM_GRE_FILL_FORMAT_COMBO
    {57, GreRoute::Handler, false, GreOnFillBuiltinCombo},  // WM_GRE_FILL_BUILTIN_COMBO
    {58, GreRoute::Handler, false, GreOnFillInputCombo},  // WM_GRE_FILL_INPUT_COMBO
    {59, GreRoute::Handler, true, GreOnFindInput},  // WM_GRE_FIND_INPUT
    {60, GreRoute::Handler, true, GreOnSetDefaultFont},  // WM_GRE_SET_DEFAULT_FONT
    {61, GreRoute::Handler, false, GreOnSetDefaultAdjust},  // WM_GRE_SET_DEFAULT_ADJUST
    {62, GreRoute::Handler, true, GreOnSetPrintText},  // WM_GRE_SET_PRINT_TEXT_2
    {63, GreRoute::Handler, true, GreOnSetPrintText},  // WM_GRE_SET_PRINT_TEXT_1
    {64, GreRoute::Handler, false, GreOnFillFormulaList},  // WM_GRE_FILL_FORMULA_LIST
    {65, GreRoute::Handler, false, GreOnSetPageRange, kBlockOrNull},  // WM_GRE_SET_PAGE_RANGE
    {66, GreRoute::Handler, false, GreOnFillFontList},  // WM_GRE_FILL_FONT_LIST
    {67, GreRoute::Handler, false, GreOnGetPageCount},  // WM_GRE_RUN_GET_PAGE_COUNT
    {68, GreRoute::Handler, false, GreOnReportLoad, kBlockOrNull},  // WM_GRE_REPORT_LOAD
    {69, GreRoute::Handler, false, GreOnReportSave, kBlockOrNull},  // WM_GRE_REPORT_SAVE
    {70, GreRoute::Handler, false, GreOnInputsDialog},  // WM_GRE_INPUTS_DIALOG
    {71, GreRoute::Handler, false, GreOnGroupsDialog},  // WM_GRE_GROUPS_DIALOG
    {72, GreRoute::Handler, false, GreOnLineDialog},  // WM_GRE_LINE_DIALOG
    {73, GreRoute::Handler, false, GreOnPageSetupDialog},  // WM_GRE_PAGE_SETUP_DIALOG
    {74, GreRoute::Handler, true, GreOnPrintDialog},  // WM_GRE_PRINT_DIALOG
    {75, GreRoute::Model, false, nullptr},  // WM_GRE_CLIPBOARD_COPY
    {76, GreRoute::Model, false, nullptr},  // WM_GRE_CLIPBOARD_PASTE
    {77, GreRoute::Model, false, nullptr},  // WM_GRE_MOVE_OBJECTS
    {78, GreRoute::Model, false, nullptr},  // WM_GRE_BOX_CREATE
    {79, GreRoute::Handler, true, GreOnBoxGetInfo},  // WM_GRE_BOX_GET_INFO
    {80, GreRoute::Model, false, nullptr},  // WM_GRE_BOX_SET_INFO
    {81, GreRoute::Handler, false, GreOnBoxDialog},  // WM_GRE_BOX_DIALOG
    {82, GreRoute::Handler, true, GreOnGetObjectKind},  // WM_GRE_GET_OBJECT_KIND
    {83, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_DROP_DOWN
    {84, GreRoute::Model, false, nullptr},  // WM_GRE_INPUT_SET_TYPE
    {85, GreRoute::Model, false, nullptr},  // WM_GRE_INPUT_SET_NAME
    {86, GreRoute::Handler, false, GreOnFillInputList},  // WM_GRE_FILL_INPUT_LIST
    {87, GreRoute::Model, false, nullptr},  // WM_GRE_GROUP_SET_LEVEL
    {88, GreRoute::Model, false, nullptr},  // WM_GRE_INPUTS_ORDER_BY_BREAKS
    {89, GreRoute::Handler, true, GreOnBordersDialog},  // WM_GRE_BORDERS_DIALOG
    {90, GreRoute::Handler, true, GreOnGetFileDesc},  // WM_GRE_GET_FILE_DESC
    {91, GreRoute::Handler, true, GreOnSetFileDesc},  // WM_GRE_SET_FILE_DESC
    {92, GreRoute::Handler, true, GreOnGetInstanceText},  // WM_GRE_GET_INSTANCE_TEXT
    {93, GreRoute::Unassigned, false, nullptr},
    {94, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_SUPPRESS_REPEATING
    {95, GreRoute::Model, false, nullptr},  // WM_GRE_INPUT_SET_INDEX
    {96, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_HEIGHT
    {97, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_TOP
    {98, GreRoute::Model, false, nullptr},  // WM_GRE_OBJECT_SET_TOP_HEIGHT
    {99, GreRoute::Handler, true, GreOnFieldGetChain},  // WM_GRE_FIELD_GET_CHAIN
    {100, GreRoute::Handler, false, GreOnNotifyBatch},  // WM_GRE_NOTIFY_BATCH
    {101, GreRoute::Handler, true, GreOnGetDefaultFont},  // WM_GRE_GET_DEFAULT_FONT
    {102, GreRoute::Handler, false, GreOnGetDefaultAdjust},  // WM_GRE_GET_DEFAULT_ADJUST
    {103, GreRoute::Handler, false, GreOnGetObjectRoom},  // WM_GRE_GET_OBJECT_ROOM
    {104, GreRoute::Handler, true, GreOnGetTextCharPositions},  // WM_GRE_GET_TEXT_CHAR_POSITIONS
    {105, GreRoute::Handler, true, GreOnCheckFont},  // WM_GRE_CHECK_FONT
    {106, GreRoute::Handler, false, GreOnPrinterSetupDialog},  // WM_GRE_PRINTER_SETUP_DIALOG
    {107, GreRoute::Handler, true, GreOnGetDefaultFormat},  // WM_GRE_GET_DEFAULT_FORMAT
    {108, GreRoute::Handler, true, GreOnGetPrinterIC},  // WM_GRE_GET_PRINTER_IC
    {109, GreRoute::Handler, true, GreOnGetPrinterName},  // WM_GRE_GET_PRINTER_PORT
    {110, GreRoute::Handler, true, GreOnGetPrinterName},  // WM_GRE_GET_PRINTER_DRIVER
    {111, GreRoute::Handler, true, GreOnGetPrinterName},  // WM_GRE_GET_PRINTER_DEVICE
    {112, GreRoute::Handler, false, GreOnGetGrid},  // WM_GRE_GET_GRID
    {113, GreRoute::Handler, false, GreOnSetGrid},  // WM_GRE_SET_GRID
    {114, GreRoute::Handler, false, GreOnGetBuiltinNameSize},  // WM_GRE_GET_BUILTIN_NAME_SIZE
    {115, GreRoute::Handler, true, GreOnGetBuiltinName},  // WM_GRE_GET_BUILTIN_NAME
    {116, GreRoute::Handler, false, GreOnCheckPrinter},  // WM_GRE_CHECK_PRINTER
    {117, GreRoute::Handler, false, GreOnSetExpanded},  // WM_GRE_SET_EXPANDED
    {118, GreRoute::Handler, false, GreOnGetExpanded},  // WM_GRE_GET_EXPANDED
    {119, GreRoute::Handler, false, GreOnReleaseFont},  // WM_GRE_RELEASE_FONT
    {120, GreRoute::Handler, false, GreOnSetColumns},  // WM_GRE_REPORT_SET_COLUMNS
    {121, GreRoute::Handler, false, GreOnGetColumns},  // WM_GRE_REPORT_GET_COLUMNS
    {122, GreRoute::Handler, false, GreOnSetGutter},  // WM_GRE_REPORT_SET_GUTTER
    {123, GreRoute::Handler, false, GreOnGetGutter},  // WM_GRE_REPORT_GET_GUTTER
    {124, GreRoute::Handler, false, GreOnGetKeep},  // WM_GRE_GET_KEEP
    {125, GreRoute::Handler, true, GreOnSaveOutputDialog},  // WM_GRE_SAVE_OUTPUT_DIALOG
    {126, GreRoute::Handler, true, GreOnCopyPagesDialog},  // WM_GRE_COPY_PAGES_DIALOG
    {127, GreRoute::Handler, false, GreOnGetOrientation},  // WM_GRE_GET_ORIENTATION
    {128, GreRoute::Handler, false, GreOnSetOrientation},  // WM_GRE_SET_ORIENTATION
    {129, GreRoute::Handler, false, GreOnGetUseDefaultPrinter},  // WM_GRE_GET_USE_DEFAULT_PRINTER
    {130, GreRoute::Handler, false, GreOnSetUseDefaultPrinter},  // WM_GRE_SET_USE_DEFAULT_PRINTER
    {131, GreRoute::Handler, false, GreOnGetPaletteShown1},  // WM_GRE_GET_PALETTE_SHOWN_1
    {132, GreRoute::Handler, false, GreOnSetPaletteShown1},  // WM_GRE_SET_PALETTE_SHOWN_1
    {133, GreRoute::Handler, true, GreOnGetPaletteRect},  // WM_GRE_GET_PALETTE_RECT_1
    {134, GreRoute::Handler, true, GreOnSetPaletteRect},  // WM_GRE_SET_PALETTE_RECT_1
    {135, GreRoute::Handler, true, GreOnGetPaletteRect},  // WM_GRE_GET_PALETTE_RECT_2
    {136, GreRoute::Handler, true, GreOnSetPaletteRect},  // WM_GRE_SET_PALETTE_RECT_2
    {137, GreRoute::Handler, false, GreOnGetPaletteValue},  // WM_GRE_GET_PALETTE_VALUE
    {138, GreRoute::Handler, false, GreOnSetPaletteValue},  // WM_GRE_SET_PALETTE_VALUE
    {139, GreRoute::Handler, true, GreOnGetBorders},  // WM_GRE_GET_BORDERS
    {140, GreRoute::Handler, true, GreOnSetBorders},  // WM_GRE_SET_BORDERS
    {141, GreRoute::Handler, false, GreOnFieldGetWrapMode},  // WM_GRE_FIELD_GET_WRAP_MODE
    {142, GreRoute::Handler, false, GreOnFieldSetWrapMode},  // WM_GRE_FIELD_SET_WRAP_MODE
    {143, GreRoute::Handler, false, GreOnGetMinimumHeight},  // WM_GRE_GET_MINIMUM_HEIGHT
    {144, GreRoute::Handler, false, GreOnSetMinimumHeight},  // WM_GRE_SET_MINIMUM_HEIGHT
    {145, GreRoute::Handler, false, GreOnGetPaperHeight},  // WM_GRE_GET_PAPER_HEIGHT
    {146, GreRoute::Handler, false, GreOnSetPaperHeight},  // WM_GRE_SET_PAPER_HEIGHT
    {147, GreRoute::Handler, false, GreOnGetPaletteShown2},  // WM_GRE_GET_PALETTE_SHOWN_2
    {148, GreRoute::Handler, false, GreOnSetPaletteShown2},  // WM_GRE_SET_PALETTE_SHOWN_2
    {149, GreRoute::Handler, true, GreOnSetPrintText},  // WM_GRE_SET_PRINT_TEXT_N
    {150, GreRoute::Handler, true, GreOnGetObjectExtent},  // WM_GRE_GET_OBJECT_EXTENT
    {151, GreRoute::Handler, false, GreOnLineGetIndex},  // WM_GRE_LINE_GET_INDEX
    {152, GreRoute::Handler, true, GreOnSetUserData},  // WM_GRE_SET_USER_DATA
    {153, GreRoute::Handler, false, GreOnGetUserData},  // WM_GRE_GET_USER_DATA
    {154, GreRoute::Handler, false, GreOnFieldGetPrevious},  // WM_GRE_FIELD_GET_PREVIOUS
    {155, GreRoute::Handler, true, GreOnFormulaHelp},  // WM_GRE_FORMULA_HELP
    {156, GreRoute::Handler, true, GreOnInputGetInfo},  // WM_GRE_INPUT_GET_INFO
    {157, GreRoute::Model, false, nullptr},  // WM_GRE_INPUT_CREATE
    {158, GreRoute::Handler, true, GreOnBordersDialog},  // WM_GRE_BORDERS_DIALOG_INSIDE
    {159, GreRoute::Handler, false, GreOnGetReportMode},  // WM_GRE_GET_REPORT_MODE
    {160, GreRoute::Handler, false, GreOnGetInputCount},  // WM_GRE_GET_INPUT_COUNT
    {161, GreRoute::Model, false, nullptr},  // WM_GRE_FIELD_SET_SUPPRESS_BREAK
    {162, GreRoute::Handler, false, GreOnFieldGetSuppressBreak},  // WM_GRE_FIELD_GET_SUPPRESS_BREAK
    {163, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_FIT_BOXES
    {164, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_LINE_FOR_BOXES
    {165, GreRoute::Handler, true, GreOnFieldGetParents},  // WM_GRE_FIELD_GET_PARENTS
    {166, GreRoute::Handler, false, GreOnGroupFindByInput},  // WM_GRE_GROUP_FIND_BY_INPUT
    {167, GreRoute::Handler, true, GreOnIsNameUsed},  // WM_GRE_IS_NAME_USED
    {168, GreRoute::Handler, true, GreOnHitTestBlockItem},  // WM_GRE_HIT_TEST_BLOCK_ITEM
    {169, GreRoute::Handler, true, GreOnSetObjectFormula},  // WM_GRE_SET_OBJECT_FORMULA
    {170, GreRoute::Handler, false, GreOnGetObjectFormula},  // WM_GRE_GET_OBJECT_FORMULA
    {171, GreRoute::Model, false, nullptr},  // WM_GRE_VARIABLE_CREATE
    {172, GreRoute::Handler, false, GreOnVariableGetType},  // WM_GRE_VARIABLE_GET_TYPE
    {173, GreRoute::Handler, true, GreOnVariableSetValue},  // WM_GRE_VARIABLE_SET_VALUE_TEXT
    {174, GreRoute::Handler, false, GreOnVariableGetValueLength},  // WM_GRE_VARIABLE_GET_VALUE_LENGTH
    {175, GreRoute::Handler, true, GreOnVariableGetValue},  // WM_GRE_VARIABLE_GET_VALUE_TEXT
    {176, GreRoute::Handler, true, GreOnFindVariable},  // WM_GRE_FIND_VARIABLE
    {177, GreRoute::Handler, true, GreOnVariableGetName},  // WM_GRE_VARIABLE_GET_NAME
    {178, GreRoute::Handler, false, GreOnVariablesDialog},  // WM_GRE_VARIABLES_DIALOG
    {179, GreRoute::Handler, true, GreOnVariableSetName},  // WM_GRE_VARIABLE_SET_NAME
    {180, GreRoute::Handler, false, GreOnVariableSetType},  // WM_GRE_VARIABLE_SET_TYPE
    {181, GreRoute::Model, false, nullptr},  // WM_GRE_PICTURE_CREATE
    {182, GreRoute::Handler, true, GreOnPictureGetInfo},  // WM_GRE_PICTURE_GET_INFO
    {183, GreRoute::Model, false, nullptr},  // WM_GRE_PICTURE_SET_INFO
    {184, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_FIT_PICTURES
    {185, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_LINE_FOR_PICTURES
    {186, GreRoute::Handler, false, GreOnBlockFirstPicture},  // WM_GRE_BLOCK_FIRST_PICTURE
    {187, GreRoute::Handler, false, GreOnPictureDialog},  // WM_GRE_PICTURE_DIALOG
    {188, GreRoute::Handler, false, GreOnGetObjectClient},  // WM_GRE_GET_OBJECT_CLIENT
    {189, GreRoute::Handler, false, GreOnPictureGetObject},  // WM_GRE_PICTURE_GET_OBJECT
    {190, GreRoute::Handler, true, GreOnPictureSetObject},  // WM_GRE_PICTURE_SET_OBJECT
    {191, GreRoute::Handler, false, GreOnPictureGetCache},  // WM_GRE_PICTURE_GET_CACHE
    {192, GreRoute::Handler, true, GreOnPictureLinkSymbol},  // WM_GRE_PICTURE_LINK_SYMBOL
    {193, GreRoute::Handler, true, GreOnPictureGetSymbol},  // WM_GRE_PICTURE_GET_SYMBOL
    {194, GreRoute::Handler, false, GreOnFillObjectSymbolList},  // WM_GRE_FILL_OBJECT_SYMBOL_LIST
    {195, GreRoute::Handler, false, GreOnTotalsDialog},  // WM_GRE_TOTALS_DIALOG
    {196, GreRoute::Handler, false, GreOnBuildExpression},  // WM_GRE_BUILD_EXPRESSION
    {197, GreRoute::Handler, false, GreOnFillTotalList},  // WM_GRE_FILL_TOTAL_LIST
    {198, GreRoute::Handler, false, GreOnTotalDialog},  // WM_GRE_TOTAL_DIALOG
    {199, GreRoute::Handler, true, GreOnFindTotal},  // WM_GRE_FIND_TOTAL
    {200, GreRoute::Handler, true, GreOnTotalGetName},  // WM_GRE_TOTAL_GET_NAME
    {201, GreRoute::Handler, true, GreOnTotalSetFormula},  // WM_GRE_TOTAL_SET_FORMULA
    {202, GreRoute::Handler, false, GreOnTotalGetFormula},  // WM_GRE_TOTAL_GET_FORMULA
    {203, GreRoute::Handler, false, GreOnTotalSetPrepass},  // WM_GRE_TOTAL_SET_PREPASS
    {204, GreRoute::Handler, false, GreOnTotalGetPrepass},  // WM_GRE_TOTAL_GET_PREPASS
    {205, GreRoute::Model, false, nullptr},  // WM_GRE_TOTAL_CREATE
    {206, GreRoute::Handler, false, GreOnTotalSetKind},  // WM_GRE_TOTAL_SET_KIND
    {207, GreRoute::Handler, false, GreOnTotalGetKind},  // WM_GRE_TOTAL_GET_KIND
    {208, GreRoute::Handler, false, GreOnTotalSetBreakLevel},  // WM_GRE_TOTAL_SET_BREAK_LEVEL
    {209, GreRoute::Handler, false, GreOnTotalGetBreakLevel},  // WM_GRE_TOTAL_GET_BREAK_LEVEL
    {210, GreRoute::Handler, true, GreOnTotalSetName},  // WM_GRE_TOTAL_SET_NAME
    {211, GreRoute::Handler, false, GreOnFillTotalFunctionCombo},  // WM_GRE_FILL_TOTAL_FUNCTION_COMBO
    {212, GreRoute::Handler, false, GreOnFillTotalResetCombo},  // WM_GRE_FILL_TOTAL_RESET_COMBO
    {213, GreRoute::Handler, true, GreOnSaveOutput},  // WM_GRE_SAVE_OUTPUT
    {214, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_SET_TEXT
    {215, GreRoute::Handler, true, GreOnReportGetText},  // WM_GRE_REPORT_GET_TEXT
    {216, GreRoute::Handler, true, GreOnCopyOutput},  // WM_GRE_COPY_OUTPUT
    {217, GreRoute::Handler, true, GreOnFieldSetTabs},  // WM_GRE_FIELD_SET_TABS
    {218, GreRoute::Handler, false, GreOnFieldGetTabCount},  // WM_GRE_FIELD_GET_TAB_COUNT
    {219, GreRoute::Handler, true, GreOnFieldGetTabs},  // WM_GRE_FIELD_GET_TABS
    {220, GreRoute::Model, false, nullptr},  // WM_GRE_REPORT_BUILD_LAYOUT
    {221, GreRoute::Unassigned, false, nullptr},
    {222, GreRoute::Handler, false, GreOnFillCrosstabList},  // WM_GRE_FILL_CROSSTAB_LIST
    {223, GreRoute::Unassigned, false, nullptr},
    {224, GreRoute::Handler, true, GreOnFindCrosstab},  // WM_GRE_FIND_CROSSTAB
    {225, GreRoute::Handler, true, GreOnCrosstabGetName},  // WM_GRE_CROSSTAB_GET_NAME
    {226, GreRoute::Model, false, nullptr},  // WM_GRE_CROSSTAB_CREATE
    {227, GreRoute::Handler, true, GreOnCrosstabSetName},  // WM_GRE_CROSSTAB_SET_NAME
    {228, GreRoute::Handler, false, GreOnCrosstabSetBreakLevel},  // WM_GRE_CROSSTAB_SET_BREAK_LEVEL
    {229, GreRoute::Handler, false, GreOnCrosstabGetBreakLevel},  // WM_GRE_CROSSTAB_GET_BREAK_LEVEL
    {230, GreRoute::Handler, true, GreOnCrosstabSetStatShown},  // WM_GRE_CROSSTAB_SET_STAT_SHOWN
    {231, GreRoute::Handler, false, GreOnCrosstabGetStatShown},  // WM_GRE_CROSSTAB_GET_STAT_SHOWN
    {232, GreRoute::Handler, false, GreOnFillAggregateList},  // WM_GRE_FILL_AGGREGATE_LIST
    {233, GreRoute::Handler, false, GreOnFillBreakLevelList},  // WM_GRE_FILL_CROSSTAB_RESET_COMBO
    {234, GreRoute::Handler, true, GreOnTotalFunctionFromName},  // WM_GRE_TOTAL_FUNCTION_FROM_NAME
    {235, GreRoute::Handler, true, GreOnAggregateFromName},  // WM_GRE_AGGREGATE_FROM_NAME
    {236, GreRoute::Handler, true, GreOnTotalFunctionGetName},  // WM_GRE_TOTAL_FUNCTION_GET_NAME
    {237, GreRoute::Handler, true, GreOnAggregateGetName},  // WM_GRE_AGGREGATE_GET_NAME
    {238, GreRoute::Handler, true, GreOnCrosstabStatText},  // WM_GRE_CROSSTAB_SET_FORMULA
    {239, GreRoute::Handler, true, GreOnCrosstabStatText},  // WM_GRE_CROSSTAB_GET_FORMULA
    {240, GreRoute::Handler, false, GreOnCrosstabSetTotalFlags},  // WM_GRE_CROSSTAB_SET_TOTAL_FLAGS
    {241, GreRoute::Handler, false, GreOnCrosstabGetTotalFlags},  // WM_GRE_CROSSTAB_GET_TOTAL_FLAGS
    {242, GreRoute::Handler, true, GreOnCrosstabSetSeriesOption},  // WM_GRE_CROSSTAB_SET_SERIES_OPTION
    {243, GreRoute::Handler, false, GreOnCrosstabGetSeriesOption},  // WM_GRE_CROSSTAB_GET_SERIES_OPTION
    {244, GreRoute::Handler, true, GreOnCrosstabAxisFormulas},  // WM_GRE_CROSSTAB_SET_ROW_FORMULAS
    {245, GreRoute::Handler, true, GreOnCrosstabAxisFormulas},  // WM_GRE_CROSSTAB_GET_ROW_FORMULAS
    {246, GreRoute::Handler, true, GreOnCrosstabAxisFormulas},  // WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS
    {247, GreRoute::Handler, true, GreOnCrosstabAxisFormulas},  // WM_GRE_CROSSTAB_GET_COLUMN_FORMULAS
    {248, GreRoute::Handler, true, GreOnTabsDialog},  // WM_GRE_TABS_DIALOG
    {249, GreRoute::Handler, false, GreOnFillTabList, kBlockOrNull},  // WM_GRE_FILL_TAB_LIST
    {250, GreRoute::Handler, false, GreOnFillAdjustList},  // WM_GRE_FILL_ADJUST_LIST
    {251, GreRoute::Handler, false, GreOnGetAdjustFromList},  // WM_GRE_GET_ADJUST_FROM_LIST
    {252, GreRoute::Handler, false, GreOnSelectAdjustInList},  // WM_GRE_SELECT_ADJUST_IN_LIST
    {253, GreRoute::Model, false, nullptr},  // WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD
    {254, GreRoute::Model, false, nullptr},  // WM_GRE_CLIPBOARD_PASTE_TABS
    {255, GreRoute::Handler, false, GreOnSetMetric},  // WM_GRE_SET_METRIC
    {256, GreRoute::Handler, true, GreOnCrosstabLevelFlags},  // WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS
    {257, GreRoute::Handler, false, GreOnCrosstabLevelFlags},  // WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS
    {258, GreRoute::Handler, true, GreOnCrosstabLevelFlags},  // WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS
    {259, GreRoute::Handler, false, GreOnCrosstabLevelFlags},  // WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS
    {260, GreRoute::Handler, true, GreOnCrosstabHeading},  // WM_GRE_CROSSTAB_SET_HEADING_1
    {261, GreRoute::Handler, true, GreOnCrosstabHeading},  // WM_GRE_CROSSTAB_GET_HEADING_1
    {262, GreRoute::Handler, true, GreOnCrosstabHeading},  // WM_GRE_CROSSTAB_SET_HEADING_0
    {263, GreRoute::Handler, true, GreOnCrosstabHeading},  // WM_GRE_CROSSTAB_GET_HEADING_0
    {264, GreRoute::Handler, true, GreOnEnumObjectsToWindow},  // WM_GRE_ENUM_OBJECTS_TO_WINDOW
    {265, GreRoute::Handler, false, GreOnRenderFormat},  // WM_GRE_RENDER_FORMAT
    {266, GreRoute::Handler, false, GreOnRenderAllFormats},  // WM_GRE_RENDER_ALL_FORMATS
    {267, GreRoute::Handler, false, GreOnReleaseClipboard},  // WM_GRE_RELEASE_CLIPBOARD
    {268, GreRoute::Handler, false, GreOnSetDefaultDateFormat, kBlockOrNull},  // WM_GRE_SET_DEFAULT_DATE_FORMAT
    {269, GreRoute::Handler, false, GreOnSetReportMode},  // WM_GRE_SET_REPORT_MODE
    {270, GreRoute::Handler, false, GreOnSetRunValue},  // WM_GRE_SET_RUN_VALUE
    {271, GreRoute::Handler, true, GreOnFieldDefaultTabs},  // WM_GRE_FIELD_DEFAULT_TABS
    {272, GreRoute::Handler, false, GreOnGetOption},  // WM_GRE_GET_OPTION_16
    {273, GreRoute::Handler, false, GreOnSetOption},  // WM_GRE_SET_OPTION_16
    {274, GreRoute::Handler, false, GreOnGetOption},  // WM_GRE_GET_CACHE_PAGES
    {275, GreRoute::Handler, false, GreOnSetOption},  // WM_GRE_SET_CACHE_PAGES
    {276, GreRoute::Handler, false, GreOnGotoPage},  // WM_GRE_GOTO_PAGE
    {277, GreRoute::Handler, true, GreOnSetColor},  // WM_GRE_SET_COLOR1
    {278, GreRoute::Handler, false, GreOnGetColor},  // WM_GRE_GET_COLOR1
    {279, GreRoute::Handler, true, GreOnSetColor},  // WM_GRE_SET_COLOR2
    {280, GreRoute::Handler, false, GreOnGetColor},  // WM_GRE_GET_COLOR2
    {281, GreRoute::Handler, true, GreOnSetColor},  // WM_GRE_SET_TEXT_COLOR
    {282, GreRoute::Handler, false, GreOnGetColor},  // WM_GRE_GET_TEXT_COLOR
    {283, GreRoute::Handler, true, GreOnFormulaPicker},  // WM_GRE_FORMULA_PICKER
    {284, GreRoute::Handler, false, GreOnLookupPen},  // WM_GRE_LOOKUP_PEN
    {285, GreRoute::Handler, false, GreOnLookupBrush},  // WM_GRE_LOOKUP_BRUSH
    {286, GreRoute::Handler, false, GreOnEditColors, kBlockOrNull},  // WM_GRE_EDIT_COLORS
    {287, GreRoute::Model, false, nullptr},  // WM_GRE_LINE_SET_ALTERNATE
    {288, GreRoute::Handler, false, GreOnLineGetAlternate},  // WM_GRE_LINE_GET_ALTERNATE
    {289, GreRoute::Handler, true, GreOnCrosstabStatText},  // WM_GRE_CROSSTAB_SET_STAT_LABEL
    {290, GreRoute::Handler, true, GreOnCrosstabStatText},  // WM_GRE_CROSSTAB_GET_STAT_LABEL
    {291, GreRoute::Handler, true, GreOnCrosstabTotalLabel},  // WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL
    {292, GreRoute::Handler, true, GreOnCrosstabTotalLabel},  // WM_GRE_CROSSTAB_GET_ROW_TOTAL_LABEL
    {293, GreRoute::Handler, true, GreOnCrosstabTotalLabel},  // WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL
    {294, GreRoute::Handler, true, GreOnCrosstabTotalLabel},  // WM_GRE_CROSSTAB_GET_COLUMN_TOTAL_LABEL
    {295, GreRoute::Handler, false, GreOnCrosstabSetCellFormula},  // WM_GRE_CROSSTAB_SET_CELL_FORMULA
    {296, GreRoute::Handler, false, GreOnCrosstabGetCellFormula},  // WM_GRE_CROSSTAB_GET_CELL_FORMULA
    {297, GreRoute::Handler, true, GreOnAggregateGetTitle},  // WM_GRE_AGGREGATE_GET_TITLE
    {298, GreRoute::Handler, false, GreOnSetReportFileName, kBlockOrNull},  // WM_GRE_SET_REPORT_FILE_NAME
    {299, GreRoute::Handler, true, GreOnCrosstabSetStatOrder},  // WM_GRE_CROSSTAB_SET_STAT_ORDER
    {300, GreRoute::Handler, false, GreOnCrosstabGetStatOrder},  // WM_GRE_CROSSTAB_GET_STAT_ORDER
    {301, GreRoute::Handler, false, GreOnSetOwnerWindow},  // WM_GRE_SET_OWNER_WINDOW
    {302, GreRoute::Handler, false, GreOnReportLoad, kBlockOrNull},  // WM_GRE_REPORT_LOAD_FILE
    {303, GreRoute::Handler, false, GreOnSetOption17},  // WM_GRE_SET_OPTION_17
    {304, GreRoute::Handler, false, GreOnGetOption17},  // WM_GRE_GET_OPTION_17
    {305, GreRoute::Handler, false, GreOnDiscardCachedPages},  // WM_GRE_DISCARD_CACHED_PAGES
    {306, GreRoute::Handler, false, GreOnBlockSetHeaderFlag},  // WM_GRE_BLOCK_SET_HEADER_FLAG
    {307, GreRoute::Handler, false, GreOnBlockGetHeaderFlag},  // WM_GRE_BLOCK_GET_HEADER_FLAG
    {308, GreRoute::Handler, false, GreOnInputFromIndex},  // WM_GRE_INPUT_FROM_INDEX
    {309, GreRoute::Handler, false, GreOnGetOption},  // WM_GRE_GET_DRAFT
    {310, GreRoute::Handler, false, GreOnSetOption},  // WM_GRE_SET_DRAFT
    {311, GreRoute::Handler, false, GreOnGetGroup},  // WM_GRE_GET_GROUP
    {312, GreRoute::Handler, false, GreOnGetBlock},  // WM_GRE_GET_BLOCK
    {313, GreRoute::Handler, false, GreOnBlockAttachLine},  // WM_GRE_BLOCK_ATTACH_LINE
    {314, GreRoute::Model, false, nullptr},  // WM_GRE_GRAPH_CREATE
    {315, GreRoute::Handler, true, GreOnGraphGetInfo},  // WM_GRE_GRAPH_GET_INFO
    {316, GreRoute::Model, false, nullptr},  // WM_GRE_GRAPH_SET_INFO
    {317, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_FIT_GRAPHS
    {318, GreRoute::Model, false, nullptr},  // WM_GRE_BLOCK_LINE_FOR_GRAPHS
    {319, GreRoute::Handler, false, GreOnBlockFirstGraph},  // WM_GRE_BLOCK_FIRST_GRAPH
    {320, GreRoute::Unassigned, false, nullptr},
    {321, GreRoute::Handler, false, GreOnGraphGetValue},  // WM_GRE_GRAPH_GET_VALUE
    {322, GreRoute::Handler, false, GreOnGraphPackData},  // WM_GRE_GRAPH_PACK_DATA
    {323, GreRoute::Handler, true, GreOnGraphSetData},  // WM_GRE_GRAPH_SET_DATA
    {324, GreRoute::Handler, false, GreOnGraphDialog},  // WM_GRE_GRAPH_DIALOG
    {325, GreRoute::Handler, false, GreOnCrosstabIsHidden},  // WM_GRE_CROSSTAB_IS_HIDDEN
    {326, GreRoute::Handler, false, GreOnCrosstabPackData},  // WM_GRE_CROSSTAB_PACK_DATA
    {327, GreRoute::Handler, false, GreOnCrosstabGetSeriesCount},  // WM_GRE_CROSSTAB_GET_SERIES_COUNT
    {328, GreRoute::Handler, false, GreOnCrosstabSetSeriesCount},  // WM_GRE_CROSSTAB_SET_SERIES_COUNT
    {329, GreRoute::Handler, false, GreOnGraphGetSeriesCount},  // WM_GRE_GRAPH_GET_SERIES_COUNT
    {330, GreRoute::Handler, false, GreOnGraphSetSeriesCount},  // WM_GRE_GRAPH_SET_SERIES_COUNT
    {331, GreRoute::Model, false, nullptr},  // WM_GRE_GRAPH_SET_SERIES
    {332, GreRoute::Handler, false, GreOnGraphGetSeries},  // WM_GRE_GRAPH_GET_SERIES
    {333, GreRoute::Model, false, nullptr},  // WM_GRE_GRAPH_SET_LABEL
    {334, GreRoute::Handler, true, GreOnGraphGetLabel},  // WM_GRE_GRAPH_GET_LABEL
    {335, GreRoute::Model, false, nullptr},  // WM_GRE_CROSSTAB_SET_LABEL
    {336, GreRoute::Handler, true, GreOnCrosstabGetLabel},  // WM_GRE_CROSSTAB_GET_LABEL
    {337, GreRoute::Unassigned, false, nullptr},
    {338, GreRoute::Unassigned, false, nullptr},
    {339, GreRoute::Unassigned, false, nullptr},
    {340, GreRoute::Handler, false, GreOnReportLoadMemory},  // WM_GRE_REPORT_LOAD_MEMORY
    {341, GreRoute::Handler, true, GreOnReportSaveMemory},  // WM_GRE_REPORT_SAVE_MEMORY
    {342, GreRoute::Handler, true, GreOnSetPrinter},  // WM_GRE_SET_PRINTER
    {343, GreRoute::Handler, true, GreOnFormatValue},  // WM_GRE_FORMAT_VALUE
    {344, GreRoute::Handler, false, GreOnVariableFromIndex},  // WM_GRE_VARIABLE_FROM_INDEX
    {345, GreRoute::Handler, false, GreOnMemAlloc},  // WM_GRE_MEM_ALLOC
    {346, GreRoute::Handler, true, GreOnMemRealloc},  // WM_GRE_MEM_REALLOC
    {347, GreRoute::Handler, false, GreOnMemFree, kBlockOrNull},  // WM_GRE_MEM_FREE
    {348, GreRoute::Handler, false, GreOnMemSize, kBlockOrNull},  // WM_GRE_MEM_SIZE
    {349, GreRoute::Handler, false, GreOnGetDeviceMode},  // WM_GRE_GET_DEVICE_MODE
};
// 349 - 3 + 1 asks for 347 rows. The count alone would accept a table that has one number twice
// and another left out, and the order check alone would accept a table cut short at its end or
// running on past kLast. Both assertions are needed, because the lookup goes by position and does
// not compare the row's own number with the message.
static_assert(std::size(kRows) == kLast - kFirst + 1, "one row per message");

// Evaluated by the compiler for the assertion below, so it costs nothing at run time. It must stay
// constexpr, and so must the table it reads.
constexpr bool rowsInOrder() {
    // Index 0 must hold number 3 and index 57 number 60. If rows 60 and 61 were swapped, index 57
    // would hold 61 and the check would end there with false. The bound is the table's real size
    // and not kLast, so the loop stays inside the array even when the count is wrong too.
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].number != kFirst + i) return false;
    return true;
}
// A row in the wrong place has to stop the build, since nothing would report it later: the message
// would reach its neighbour's handler, and its lParam would be tested by the neighbour's rule.
static_assert(rowsInOrder(), "rows are indexed by message - WM_USER - 3");

}  // namespace

// Finds the row by subtraction instead of a search. The result is null for a number outside the
// table, so callers must test it. Inside the range there is a row for every number, also for those
// not in use: WM_USER + 15 gives a valid pointer to a row whose route is Unassigned. The pointer
// leads into the constant table, so it stays valid for the life of the program and nobody has to
// release it.
const GreDispatchRow* GreDispatchRowOf(UINT message) {
    // Both ends belong to the range: WM_USER is 1024, so 1027 to 1373 pass. The test has to stand
    // before the subtraction, because message is unsigned: for 1026 the difference would not be -1
    // but wrap round to 4294967295, far outside the table.
    if (message < WM_USER + kFirst || message > WM_USER + kLast) return nullptr;
    // For WM_USER + 101 the sum is 1125 - 1024 - 3 = 98, and index 98 holds the row numbered 101,
    // which leads to GreOnGetDefaultFont.
    return &kRows[message - WM_USER - kFirst];
}

// Judges by the message alone and does not see the context, so it tells what a message would do,
// not whether a run is active. GreEngineDispatch uses the answer twice: through
// GreRefusedDuringRunWork, to turn the message away while other work is on the stack, and for the
// scope object that lives as long as the message is being served. A handler message that fills,
// plays or outputs pages and is missing from this switch would be passed over in both places.
bool GreIsRunWork(UINT message, WPARAM wParam) {
    switch (message) {
    // The one message whose answer depends on wParam. The same number can therefore be refused in
    // one call and let through in the next while a run is at work, and callers of this function
    // have to pass the real wParam, not a placeholder.
    case WM_GRE_GET_VALUE_NOTICE:
        // Telling the counts of the rows read so far tells the listeners.
        return wParam == GRE_VALUE_NOTICE_COUNTS;
    // From here down to the shared return, wParam plays no part. The rows of these messages have
    // the Handler route, so the test for the Model route in GreRefusedDuringRunWork would not
    // catch them: this list is what keeps one run out of another.
    case WM_GRE_RUN_OPEN:
    case WM_GRE_RUN_CLOSE:
    case WM_GRE_RUN_FILL_FIRST_PAGE:
    case WM_GRE_RUN_FILL_NEXT_PAGE:
    case WM_GRE_GOTO_PAGE:
    case WM_GRE_PAGE_PLAY:
    // Printing and exporting are listed in their direct form and in their dialog form. The scope
    // in GreEngineDispatch spans the whole handler call, so with the dialog forms the work begins
    // when the message arrives and not when the first page goes out.
    case WM_GRE_PRINT:
    case WM_GRE_SAVE_OUTPUT:
    case WM_GRE_SAVE_OUTPUT_DIALOG:
    case WM_GRE_COPY_OUTPUT:
    case WM_GRE_COPY_PAGES_DIALOG:
    // Rendering one clipboard format or all of them counts as run work, but
    // WM_GRE_RELEASE_CLIPBOARD, row 267, does not: it appears in neither switch and has the
    // Handler route, so it is still served while a run is at work.
    case WM_GRE_RENDER_FORMAT:
    case WM_GRE_RENDER_ALL_FORMATS:
    // Dropping cached pages follows the same rule as filling them. When it is refused, the sender
    // gets 0 and the request is not kept for later, so it has to be sent again once the run's work
    // has returned.
    case WM_GRE_DISCARD_CACHED_PAGES:
        return true;
    // The messages of the Model route end up here as well. They are refused during a run because
    // of their route, but serving one is not run work in itself, so an edit sent from inside
    // another edit is not turned away by the dispatcher when no run is on the stack.
    default:
        return false;
    }
}

// Tells whether a message would have to wait if a run were at work. It does not look at the run
// itself; GreEngineDispatch pairs the answer with ctx->runWork. There are three grounds, tested in
// turn: WM_GRE_RUN_OPEN is caught as run work, WM_GRE_FIELD_SET_FONT by the Model route of row 55,
// and WM_GRE_SET_PRINTER by the switch. WM_GRE_GET_DEFAULT_FONT meets none of them and is answered
// in the middle of a run.
bool GreRefusedDuringRunWork(UINT message, WPARAM wParam) {
    // Run work shuts out other run work, including a second message of the same kind, so a page
    // fill cannot be started from inside a page fill unless the call is taken as the engine's own.
    // wParam is handed on because the value notice cannot be judged without it.
    if (GreIsRunWork(message, wParam)) return true;
    // Uses the table as the list of edits: a new row with the Model route is refused during a run
    // without any change here. The rule covers the whole route, the clipboard rows 75, 76, 253 and
    // 254 included. The null test on row is needed because this function accepts any message
    // number; one outside the table simply goes on to the switch and ends in false.
    if (const GreDispatchRow* row = GreDispatchRowOf(message); row && row->route == GreRoute::Model) return true;
    // The messages below have the Handler route in the table and are not run work, so neither test
    // above finds them. They would exchange something the run leans on, such as the report, the
    // fetch callback or the printer. A new handler message that does the like has to be added by
    // hand, since its row does not show it.
    switch (message) {
    // The three ways to load are rows 68, 302 and 340. The first two share the handler
    // GreOnReportLoad, but the refusal goes by number, so each needs its own case. The saving
    // messages, rows 69 and 341, are absent and stay open during a run.
    case WM_GRE_REPORT_LOAD:
    case WM_GRE_REPORT_LOAD_FILE:
    case WM_GRE_REPORT_LOAD_MEMORY:
    case WM_GRE_SET_FETCH_CALLBACK:
    case WM_GRE_SET_FILE_DESC:
    case WM_GRE_SET_PRINTER:
        return true;
    // What remains is let through during a run: queries, list fills and the memory messages, but
    // also setters with a handler of their own, such as WM_GRE_SET_GRID and
    // WM_GRE_SET_DEFAULT_ADJUST. Unassigned numbers get false too and travel on to DefWindowProcA.
    default:
        return false;
    }
}

// A result of 0 can have several sources: a window without a context, a refused call, an lParam
// that fails its row's test, or the handler's own answer. GreOnSetDefaultDateFormat, for one,
// returns 0 after storing its values. A sender cannot tell these cases apart by the result alone,
// so a handler that wants to report success has to return something else.
LRESULT GreEngineDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    GreEngineContext* ctx = GreContextOf(window);
    // Stands before the row lookup, so without a context even a number outside the table yields 0
    // and is not passed to DefWindowProcA. Everything below may read ctx without a further test.
    if (!ctx) return 0;
    const GreDispatchRow* row = GreDispatchRowOf(message);
    // Numbers outside the table leave here, before the refusal test and the scope, and row is not
    // null from this point on. In the condition that follows, GreTakeOwnCall comes first, so it is
    // called for every message that has a row, whether or not a run is at work. With ctx->runWork
    // tested ahead of it, the call would be skipped whenever the engine is idle.
    if (!row) return DefWindowProcA(window, message, wParam, lParam);
    // A listener (a host's event handler, a designer's notice) that asks from inside a fill,
    // a print or an export for another run, another page or another report would pull the
    // run out from under the work on the stack: refused until that work has returned.
    // The engine's own code asking for what that work needs is served.
    if (!GreTakeOwnCall(ctx) && ctx->runWork && GreRefusedDuringRunWork(message, wParam)) return 0;
    // The object needs its name: an unnamed temporary would be destroyed at the end of this
    // statement, before the handler starts. As a local it lives until the function is left, and
    // the return expressions below are evaluated before its destructor runs, so the scope covers
    // the whole handler call on each path. It is created after the refusal test, so a message is
    // measured against work that was already there and not against its own. Messages that are not
    // run work create it too, with false.
    const GreRunWorkScope work(ctx, GreIsRunWork(message, wParam));
    // The route decides which columns of the row have a meaning. The handler is null in the Model
    // and Unassigned rows, so it may be called in the Handler case alone. The assertions on the
    // table compare numbers only; whoever adds a row has to keep route and handler in step.
    switch (row->route) {
    case GreRoute::Model:
        // lParam goes on unchecked: the pointer columns are read for the Handler route only, so
        // setting them in a Model row would have no effect. GreModelMessage gets the full message
        // number, WM_USER included, and not the row's short one.
        return GreModelMessage(ctx, message, wParam, lParam);
    case GreRoute::Handler:
        // The conditional binds more loosely than &&, so this reads as two rules. A row with
        // needsBlock asks for a pointer and its blockOrNull is not looked at; another row is
        // tested only if it has blockOrNull, and then null is allowed as well. With both false, as
        // in row 61, lParam reaches the handler as it came. Handlers such as GreOnGetDefaultFont,
        // row 101, write through lParam without a test of their own, so they depend on the flag in
        // their row.
        if (row->needsBlock ? !GreArgIsPointer(lParam) : row->blockOrNull && !GreArgIsPointerOrNull(lParam)) return 0;
        // The message is passed along because some handlers serve several rows: GreOnSetPrintText
        // stands in rows 62, 63 and 149, and GreOnCrosstabAxisFormulas in 244 to 247, for setting
        // as well as getting. Such a handler has only this number to tell its rows apart, so it
        // must not be dropped or replaced by the row's index.
        return row->handler(ctx, message, wParam, lParam);
    // Rows of this route keep the place of numbers not in use, such as 15, 52 and 337 to 339.
    // Without row 15, row 16 would move to index 12, where 15 is expected, and the build would
    // stop. The answer is the same as for a number outside the table, except that the refusal test
    // and the scope have been passed first. The default label treats a route without a case of its
    // own in the same way.
    case GreRoute::Unassigned:
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
