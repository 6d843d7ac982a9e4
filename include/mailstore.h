// Our own messaging library (mapi32.dll, platform/mailstore): Simple MAPI's twelve
// entries over a mail store of plain files, with a few calls that let tests see what it
// holds. The store's root folder is named by the environment variable VELMORA_MAILSTORE,
// else it is the folder "mailstore" beside mapi32.dll.
#pragma once
#include <windows.h>

// Inspection calls (exported by name).
// Buffers handed out and not yet given back to MAPIFreeBuffer.
typedef LONG(WINAPI* MailStoreOpenBuffersProc)(void);
// Calls of the twelve entries since the library was loaded.
typedef LONG(WINAPI* MailStoreCallsProc)(void);
// Sessions logged on and not yet logged off.
typedef LONG(WINAPI* MailStoreSessionsProc)(void);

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
