// String resources of the engine (gre.rc).
#pragma once

#define IDS_REPORT_FILE 4352
// Report files and the report clipboard.
#define IDS_NOT_REPORT_FILE 4353
#define IDS_NOT_REPORT_MEMORY 4354  // the same for a report given in memory, which has no file name
#define IDS_FILE_VERSION 4355
#define IDS_FORMULAS_NO_VALUE 4361  // the formulas of a loaded report that show no value, one a line
#define IDS_CHANGE_DEFAULT_PRINTER 4480
#define IDS_NO_PRINTER 4481
#define IDS_CLIPBOARD_TOO_BIG 4868
#define IDS_SAVE_CREATE 5888
#define IDS_SAVE_WRITE 5889
#define IDS_SAVE_RENAME 5890
#define IDS_UNKNOWN_RECORD 5891
#define IDS_REPORT 4359
#define IDS_NOT_A_PICTURE 4360
#define IDS_DEFAULT_FONT_FACE 4368
#define IDS_DEFAULT_TIME_FORMAT 4369
#define IDS_DEFAULT_FONT_HEIGHT 4370
#define IDS_REPORT_OPTION 4371
#define IDS_MARGINS_OFF_PAGE 4372  // a loaded report's margins put it off its page: each one, as stored and now
#define IDS_MARGIN_LEFT 4373
#define IDS_MARGIN_TOP 4374
#define IDS_MARGIN_RIGHT 4375
#define IDS_MARGIN_BOTTOM 4376
#define IDS_MARGINS_OFF_PAPER 4377  // a new printer's paper leaves the margins no room: each one, before and now
#define IDS_PAGE_TOO_SMALL 4378  // a loaded report's page holds nothing: its width and height with units
#define IDS_FN_AVERAGE 4384
#define IDS_FN_REPORT_AVERAGE 4385
#define IDS_FN_COUNT 4386
#define IDS_FN_REPORT_COUNT 4387
#define IDS_FN_MAXIMUM 4388
#define IDS_FN_REPORT_MAXIMUM 4389
#define IDS_FN_MINIMUM 4390
#define IDS_FN_REPORT_MINIMUM 4391
#define IDS_FN_SUM 4392
#define IDS_FN_REPORT_SUM 4393
#define IDS_FN_CURRENT_DATE 4394
#define IDS_FN_CURRENT_TIME 4395
#define IDS_FN_PAGE_NUMBER 4396
#define IDS_FN_REPORT_FILE_NAME 4397
#define IDS_FN_REPORT_DEVICE 4398
#define IDS_FN_REPORT_PORT 4399
#define IDS_FN_REPORT_DRIVER 4400
#define IDS_FN_XTAB_COL_COUNT 4401
#define IDS_FN_XTAB_COL_HEADINGS 4402
#define IDS_FN_XTAB_ROW_COUNT 4403
#define IDS_FN_XTAB_ROW_HEADINGS 4404
#define IDS_FN_STRTAB_SEPARATE 4405
#define IDS_FN_STRTAB_COL_SUPPRESS 4406
#define IDS_FN_STRTAB_ROW_SUPPRESS 4407
#define IDS_RUN_ALREADY_OPEN 4424
#define IDS_RUN_NO_REPORT 4425
#define IDS_RUN_GROUP_WITHOUT_INPUT 4427
#define IDS_RUN_DATA_FILE 4428
#define IDS_RUN_DATA_NOT_TEXT 4429
#define IDS_LAYOUT_TITLE 4432       // "Report Title"
#define IDS_LAYOUT_PAGE 4433        // "Page "
#define IDS_COUNT_PICTURE 4435
#define IDS_LAYOUT_NAME_END 4437    // ": " after a break input's name
#define IDS_LAYOUT_DELETE_ALL 4438  // the question before a wizard layout replaces the report's
#define IDS_DEVICE_NOT_SUPPORTED 4464
#define IDS_REPORT_NOT_OPEN 4430
#define IDS_OUT_OF_MEMORY 5634
// Printing.
#define IDS_PAGE_EXCEEDS_PAPER 4864   // width and height of the paper: tile the page?
#define IDS_MARGINS_BELOW_OFFSETS 4865  // the printer's four offsets: continue?
#define IDS_PAGE_ON_OTHER_PAPER 4870  // printer, page and paper sizes: print on that paper?
#define IDS_PRINT_FAILED 5638
#define IDS_PRINT_WAITS 5652   // the report went whole to a paused printer's queue: why
#define IDS_PRINT_TO_FILE_PORT 20200  // "FILE:"
#define IDS_XTAB_TRUNCATED 5650  // a field too narrow for one band of a crosstab: name, columns needed, the field's
#define IDS_XTAB_TOO_LONG 6425
#define IDS_STAT_NAME_FIRST 6401  // statistic names 1 to 12 at 6400 + number
#define IDS_STAT_VALUE 6413       // the name of statistic 0
#define IDS_FIRST_FETCH 6416
#define IDS_ALIGN_CENTER 6432
#define IDS_ALIGN_LEFT 6433
#define IDS_ALIGN_RIGHT 6434
#define IDS_STAT_TITLE_FIRST 6469  // statistic titles 0 to 12 at 6469 + number
#define IDS_YES 6496
#define IDS_NO 6497
#define IDS_REPORT_DATA 6498
#define IDS_LOW_RESOURCES 6499
#define IDS_TOTAL_FUNCTION_FIRST 6144  /* "Value" ... "CountUnique": 6144 to 6151 */
#define IDS_TOTAL_FIRST_FETCH 6272
#define IDS_TOTAL_PAGE_BREAK 6273
#define IDS_ADJUST_CENTER IDS_ALIGN_CENTER
#define IDS_ADJUST_LEFT IDS_ALIGN_LEFT
#define IDS_ADJUST_RIGHT IDS_ALIGN_RIGHT
#define IDS_NUMBER_PICTURE_FIRST 20000  /* stock number pictures, in the stored form */
#define IDS_DATE_PICTURE_FIRST 20100    /* stock date and time pictures */
