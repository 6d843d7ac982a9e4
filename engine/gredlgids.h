/* Controls and strings of the engine's dialogs (gredlg.rc). Shared by the resource
   script and the dialogs' code, so plain defines only. */
#pragma once

/* Buttons every dialog has besides OK and Cancel. */
#define IDC_RESET 4

/* Format Borders (GREDLGBD). */
#define IDC_BD_BOTTOM 300
#define IDC_BD_INSIDE 301
#define IDC_BD_LEFT 302
#define IDC_BD_OUTLINE 303
#define IDC_BD_RIGHT 304
#define IDC_BD_TOP 305
#define IDC_BD_INSIDE_LABEL 306

/* Copy Pages (GREDLGCP). */
#define IDC_CP_PAGE_NUMBER 101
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
#define IDC_GR_GROUPS 305
#define IDC_GR_UP 306
#define IDC_GR_DOWN 307
#define IDC_GR_INPUTS_LABEL 308
#define IDC_GR_GROUPS_LABEL 309
#define IDC_GR_BORDERS 310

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
