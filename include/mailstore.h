// Our own messaging library (mapi32.dll, platform/mailstore): Simple MAPI's twelve
// entries over a mail store of plain files. The store's root folder is named by the
// environment variable VELMORA_MAILSTORE, else it is the folder "mailstore" beside
// mapi32.dll. (Its test build, which tests load, adds calls that tell what it holds:
// platform/mailstore/tests/testbuild.h.)
#pragma once
#include <windows.h>

// Control ids of the store's dialogs, for programs that drive them.
#define MAILSTORE_LOGON_PROFILE 200
#define MAILSTORE_LOGON_PASSWORD 201
#define MAILSTORE_CHOOSE_LIST 300
#define MAILSTORE_BOOK_LIST 100
#define MAILSTORE_ADD_TO 101
#define MAILSTORE_ADD_CC 102
#define MAILSTORE_ADD_BCC 103
#define MAILSTORE_TO_LIST 111
#define MAILSTORE_CC_LIST 112
#define MAILSTORE_BCC_LIST 113
#define MAILSTORE_REMOVE 120
