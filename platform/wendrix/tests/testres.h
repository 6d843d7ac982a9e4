// Resource numbers of the test program's own resources.
#pragma once

#define IDS_TEST_VALUE 1001
#define IDS_TEST_CAPTION 4359
#define IDS_TEST_MEMORY 5634
#define IDS_TEST_PLAIN 1002

#define IDD_TEST_PAGE1 300
#define IDD_TEST_PAGE2 301
#define IDC_TEST_EDIT 310
