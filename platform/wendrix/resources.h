// Resource numbers of the library's own resources (wendrix.rc).
#pragma once

#define IDD_PRINTING 100
#define IDC_PRINT_DOCUMENT 101
#define IDC_PRINT_INFO 102
#define IDC_PRINT_PAGE 103

#define IDS_PRINT_PAGE 200
#define IDS_PRINT_DOCUMENT 201
#define IDS_PRINT_CAPTION 202
#define IDS_PRINT_WAITING 203       // the spooler refused the document for a file another job holds
#define IDS_PRINT_WAITING_TURN 204  // another program's print has the turn to spool
