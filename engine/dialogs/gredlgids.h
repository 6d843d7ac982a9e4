/* Controls and strings of the engine's dialogs (gredlg.rc). Shared by the resource
   script and the dialogs' code, so plain defines only. */
#pragma once

/* Buttons every dialog has besides OK and Cancel. */
#define IDC_RESET 4

/* Format Borders (GREDLGBD). */
#define IDC_BD_BOTTOM 300
/* Control numbers need to be distinct only within one dialog, which is why the blocks below use
   the same values again. */
#define IDC_BD_INSIDE 301
#define IDC_BD_LEFT 302
#define IDC_BD_OUTLINE 303
#define IDC_BD_RIGHT 304
#define IDC_BD_TOP 305
#define IDC_BD_INSIDE_LABEL 306

/* Copy Pages (GREDLGCP). */
#define IDC_CP_PAGE_NUMBER 101
/* Values from 100 up stay clear of the standard button ids such as IDOK (1) and IDCANCEL (2) and
   of IDC_RESET (4), so one WM_COMMAND switch can handle them all. */
#define IDC_CP_FROM_EDIT 102
#define IDC_CP_TO_EDIT 103
#define IDC_CP_ALL 104
#define IDC_CP_CURRENT 105
#define IDC_CP_FROM 106

/* Format Report (GREDLGPS). */
#define IDC_PS_DEFAULT_PRINTER 101
#define IDC_PS_CUSTOM_HEIGHT 102
#define IDC_PS_COLUMNS 103
#define IDC_PS_SPACING 104
#define IDC_PS_BOTTOM 105
#define IDC_PS_LEFT 106
#define IDC_PS_RIGHT 107
#define IDC_PS_TOP 108
#define IDC_PS_WIDTH 109
#define IDC_PS_GRID_16 110
#define IDC_PS_GRID_8 111
#define IDC_PS_GRID_4 112
#define IDC_PS_LANDSCAPE 113
#define IDC_PS_PORTRAIT 114
#define IDC_PS_A3 115
#define IDC_PS_A4 116
#define IDC_PS_A5 117
#define IDC_PS_B5 118
#define IDC_PS_CUSTOM 119
#define IDC_PS_LEGAL 120
#define IDC_PS_LETTER 121
#define IDC_PS_TABLOID 122
#define IDC_PS_PAPER_HEIGHT 123
#define IDC_PS_CACHE 124
#define IDC_PS_DRAFT 125

/* Format Totals (GREDLGTL) and Define Total (GREDLGET). */
#define IDC_TL_LIST 301
#define IDC_TL_DELETE 302
#define IDC_TL_MODIFY 303
#define IDC_TL_NEW 304
/* Starts again at 301 beside the totals list: the two dialogs have separate windows, so
   IDC_TL_LIST and IDC_ET_PREPASS do not meet. */
#define IDC_ET_PREPASS 301
#define IDC_ET_FORMULA 302
#define IDC_ET_RESTART 303
#define IDC_ET_STATISTIC 304
#define IDC_ET_NAME 305
#define IDC_ET_BUILD 306

/* Format Break Groups (GREDLGGR). */
#define IDC_GR_INPUTS 301
#define IDC_GR_ADD 302
#define IDC_GR_REMOVE 303
#define IDC_GR_REMOVE_ALL 304
/* A list box whose rows must match the dialog's working list one for one. */
#define IDC_GR_GROUPS 305
#define IDC_GR_UP 306
#define IDC_GR_DOWN 307
#define IDC_GR_INPUTS_LABEL 308
#define IDC_GR_GROUPS_LABEL 309
/* The dialog's code hides this control at the start and keeps it disabled. */
#define IDC_GR_BORDERS 310

/* Format Line (GREDLGEL). */
#define IDC_EL_SUPPRESS 301
/* 302 is not used in this block; the numbers need not be consecutive unless code relies on a
   range. */
#define IDC_EL_TO_BOTTOM 303
#define IDC_EL_FORMULA 304
#define IDC_EL_MIN_HEIGHT 305
#define IDC_EL_BORDERS 306
#define IDC_EL_BUILD 307
#define IDC_EL_COLUMN 308
#define IDC_EL_NONE 309
#define IDC_EL_PAGE 310
#define IDC_EL_COLORS 311

/* Format Line Colors and Format Text Colors (GREDLGECL, GREDLGECI). */
#define IDC_EC_BACKGROUND 301
/* One set of numbers serves both color dialogs, so a change here affects the two of them. */
#define IDC_EC_ALTERNATE 302
#define IDC_EC_BACKGROUND_CUSTOM 303
#define IDC_EC_BORDER 304
#define IDC_EC_BORDER_CUSTOM 305
#define IDC_EC_TEXT 306
#define IDC_EC_TEXT_CUSTOM 307
#define IDC_EC_SAMPLE 308
#define IDC_EC_RESET 309

/* Save Pages As (GREDLGSA), besides the file dialog's own controls. */
#define IDC_SA_FROM_EDIT 103
/* The page-range controls resemble those of Copy Pages but are numbered differently: the From box
   is 103 here and 102 there. Code for one cannot use the other's names. */
#define IDC_SA_TO_EDIT 104
#define IDC_SA_CURRENT 105
#define IDC_SA_ALL 106
#define IDC_SA_FROM 107
#define IDC_SA_PAGE_NUMBER 108

/* Format Tab Settings (GREDLGTB). */
#define IDC_TB_REPEAT 300
#define IDC_TB_ADJUST 301
#define IDC_TB_POSITION 302
#define IDC_TB_WIDTH 303
#define IDC_TB_LIST 304
#define IDC_TB_APPLY 305
#define IDC_TB_DELETE 306
#define IDC_TB_NEW 307

/* Format Input Items (GREDLGIN). */
#define IDC_IN_NAME 301
#define IDC_IN_LIST 302
#define IDC_IN_DELETE 303
#define IDC_IN_NEW 304
#define IDC_IN_APPLY 305
#define IDC_IN_STRING 306
#define IDC_IN_NUMBER 307
#define IDC_IN_OBJECT 308
#define IDC_IN_DATE 309
#define IDC_IN_NAME_LABEL 310
#define IDC_IN_LIST_LABEL 311
#define IDC_IN_TYPES 312
#define IDC_IN_UP 313
#define IDC_IN_DOWN 314

/* Format Variables (GREDLGEV). */
#define IDC_EV_NAME 301
/* The list is 303 here but 302 in Format Input Items, and Apply, Delete and New differ too. The
   variables dialog therefore hands its own numbers to the shared names dialog in a table. */
#define IDC_EV_LIST 303
#define IDC_EV_APPLY 304
#define IDC_EV_DELETE 305
#define IDC_EV_NEW 306
/* The four type buttons are not numbered in the order the code lists them, which is string,
   number, date, object; the table names each one, so the order here does not matter. */
#define IDC_EV_DATE 307
#define IDC_EV_OBJECT 308
#define IDC_EV_NUMBER 309
#define IDC_EV_STRING 310
#define IDC_EV_LIST_LABEL 311
#define IDC_EV_NAME_LABEL 312

/* Format Box (GREDLGBX) and Format Graph (GREDLGEG). */
#define IDC_BX_UPDATE 101
#define IDC_BX_HEIGHT 106
#define IDC_BX_LEFT 107
#define IDC_BX_TOP 108
#define IDC_BX_WIDTH 109
#define IDC_BX_SAMPLE 110
#define IDC_BX_BORDER 114
#define IDC_BX_FRAME 115

/* Format Picture (GREDLGEP). */
#define IDC_EP_INPUTS 101
#define IDC_EP_VARIABLES 102
#define IDC_EP_HEIGHT 103
#define IDC_EP_LEFT 104
#define IDC_EP_SCALE_X 105
#define IDC_EP_SCALE_Y 106
#define IDC_EP_TOP 107
#define IDC_EP_WIDTH 108
#define IDC_EP_BORDER 109
#define IDC_EP_PASTE 110
/* The three source buttons must stay consecutive, 111 to 113. CheckRadioButton is given the first
   and last and clears the others between them, so an unrelated control must not take a number
   inside the range. */
#define IDC_EP_ITEM 111
#define IDC_EP_STATIC 112
#define IDC_EP_VARIABLE 113
/* The scaling buttons form a second such range, 114 to 116, with best fit first and fit last; the
   code passes those two as the ends. */
#define IDC_EP_BEST_FIT 114
#define IDC_EP_SCALE 115
#define IDC_EP_FIT 116
#define IDC_EP_DESCRIPTION 117
#define IDC_EP_OBJECT_GROUP 130

/* Strings. */
#define IDS_BORDER_NONE 4608
#define IDS_BORDER_SINGLE 4609
#define IDS_BORDER_DOUBLE 4610
#define IDS_PAPER_SIZE 4866
#define IDS_PICKER_NONE 5120
#define IDS_INVALID_TOTAL_NAME 5639
#define IDS_DELETE_TOTAL 6384
#define IDS_GRID_METRIC_1 6438
#define IDS_GRID_METRIC_2 6439
#define IDS_GRID_METRIC_3 6440
/* Besides naming a border choice, this string is shown as the description of a picture that has no
   object. */
#define IDS_ITEM_BORDER_NONE 4356
#define IDS_ITEM_BORDER_SINGLE 4357
#define IDS_ITEM_BORDER_THICK 4358
#define IDS_UNTITLED 4867
#define IDS_LINE_CAPTION 5632
#define IDS_ADD_INPUT 5635
#define IDS_INVALID_INPUT_NAME 5636
#define IDS_INPUT_NOT_UNIQUE 5637
#define IDS_CROSSTAB_EXISTS 5644
#define IDS_INPUT_EXISTS 5640
#define IDS_TOTAL_EXISTS 5641
/* Shown when a typed variable name matches another entry in the dialog's working list. */
#define IDS_VARIABLE_EXISTS 5642
#define IDS_NAMES_NOT_APPLIED 5643
#define IDS_INVALID_NUMBER 5647
#define IDS_APPLY_TAB 5648
#define IDS_CREATE_TAB 5649
#define IDS_TAB_SAME_POSITION 6435
#define IDS_TAB_INSIDE 6436
#define IDS_TAB_OVERLAPS 6437
#define IDS_COLOR_FIRST 6451 /* "Auto" ... "Custom": 6451 to 6467 */
/* Follows directly on the 17 color names, 6451 to 6467, so that range cannot grow without
   renumbering this one. */
#define IDS_COLOR_TRANSPARENT 6468
#define IDS_OUTPUT_FILTER 6500
