// Resource ids of the formula builder dialog (exvoral.rc, builder.cpp and its tests).
#pragma once

#define IDD_GEE_BUILDER 100

#define IDC_GEE_NAME 1001
#define IDC_GEE_TEXT 1002
#define IDC_GEE_ITEMS 1003
#define IDC_GEE_FUNCTIONS 1004
#define IDC_GEE_INSERT 1005
#define IDC_GEE_CHECK 1006
#define IDC_GEE_STATUS 1007
#define IDC_GEE_HELP 1008
