// Mestrel (mestrel.dll): mail over Simple MAPI for host programs, exported by name and
// ordinal with the standard calling convention. Texts and arrays cross as host strings
// and arrays of the host kit (bastrel.h), numbers and dates as 13-byte cells, whole
// messages as host records passed as three words. Session exports answer 100 for
// success, -1 for an unknown session, else a Simple MAPI or library code (GCMXErrorStr
// gives its text). Declared here so hosts can type what they bind by ordinal.
#pragma once
#include <windows.h>

#include "bastrel.h"

#ifndef MESTREL_API
#define MESTREL_API __declspec(dllimport)
#endif

extern "C" {

typedef DWORD HostMailArray;  // a HostArray handle

// Layout of a host's message record (97 bytes), its recipient records (21) and its
// attachment records (34): byte offsets of each field.
enum HostMailRecordOffsets {
    kHostMailSubject = 0, kHostMailNote = 4, kHostMailType = 8, kHostMailDate = 12, kHostMailConversation = 25,
    kHostMailFlags = 29, kHostMailOriginator = 42, kHostMailRecipCount = 63, kHostMailRecips = 76,
    kHostMailFileCount = 80, kHostMailFiles = 93, kHostMailRecordSize = 97,
    kHostRecipClass = 0, kHostRecipName = 13, kHostRecipAddress = 17, kHostRecipRecordSize = 21,
    kHostFileFlags = 0, kHostFilePosition = 13, kHostFilePath = 26, kHostFileName = 30, kHostFileRecordSize = 34,
};

MESTREL_API LONG WINAPI GCMXConnect(LPCSTR profile, LPCSTR password, DWORD flags, DWORD parent, WORD* number);     // 1
MESTREL_API LONG WINAPI GCMXDisconnect(DWORD session);                                                             // 2
MESTREL_API LONG WINAPI GCMXErrorStr(LONG code, HostString* text);                                                 // 3
MESTREL_API LONG WINAPI GCMXFindNext(DWORD session, HostString* type, HostString* seed, HostString* found,
                                     DWORD parent, DWORD flags);                                                   // 4
MESTREL_API LONG WINAPI GCMXReadMail(DWORD session, HostString id, DWORD record0, DWORD record1, DWORD record2,
                                     DWORD parent, DWORD flags);                                                   // 5
MESTREL_API LONG WINAPI GCMXSend(DWORD session, DWORD record0, DWORD record1, DWORD record2, DWORD flags);         // 6
MESTREL_API void WINAPI MailTerminate(void);                                                                       // 7
MESTREL_API LONG WINAPI MailVersion(void);                                                                         // 8
MESTREL_API LONG WINAPI MailConnect(LPCSTR profile, LPCSTR password, DWORD ignored, DWORD dialog, DWORD* session);  // 9
MESTREL_API LONG WINAPI MailDisconnect(DWORD session);                                                             // 10
MESTREL_API LONG WINAPI MailUsersToArray(DWORD ignored1, DWORD ignored2);                                          // 11
MESTREL_API LONG WINAPI MailToArray(DWORD session, HostMailArray subjects, HostMailArray ids, LPCSTR type,
                                    DWORD flags);                                                                  // 12
MESTREL_API LONG WINAPI MailUsersToList(DWORD ignored1, DWORD ignored2);                                           // 13
MESTREL_API LONG WINAPI MailSaveAttachment(DWORD session, LPCSTR id, LPCSTR name, LPCSTR newPath, DWORD flags);     // 14
MESTREL_API LONG WINAPI MailFileSplitPath(LPCSTR path, HostString* drive, HostString* directory, HostString* name,
                                          HostString* extension);                                                  // 15
MESTREL_API LONG WINAPI MailSend(DWORD session, LPCSTR type, LPCSTR subject, LPCSTR note, LPCSTR to, LPCSTR cc,
                                 LPCSTR bcc, LPCSTR files, DWORD receipt, DWORD ignored, DWORD flags);             // 16
MESTREL_API HostString WINAPI MailErrorStr(DWORD ignored, LONG code);                                              // 17
MESTREL_API LONG WINAPI MailGetNextMessage(DWORD session, LPCSTR type, HostString* date, HostString* seed,
                                           HostString* id, HostString* idOut, HostString* subject, HostString* note,
                                           HostString* originator, HostString* recipients, HostString* attachments,
                                           DWORD* unread, DWORD* receipt, DWORD* found, DWORD startOver,
                                           DWORD unreadOnly);                                                      // 18
MESTREL_API LONG WINAPI MailDelete(DWORD session, LPCSTR id);                                                      // 19
MESTREL_API LONG WINAPI MailMarkAsRead(DWORD session, LPCSTR id);                                                  // 20
MESTREL_API LONG WINAPI MailInitialize(DWORD version);                                                             // 21
MESTREL_API LONG WINAPI MailFormatTokenize(LPCSTR text, HostMailArray pieces);                                    // 22
MESTREL_API LONG WINAPI MailGetFlag(DWORD window, DWORD a, DWORD b);                                               // 23
MESTREL_API LONG WINAPI MailConnectEx(LPCSTR profile, LPCSTR password, DWORD flags, DWORD* session);               // 24
MESTREL_API LONG WINAPI MailAddress(DWORD session, LPCSTR caption, DWORD editFields, LPCSTR labels,
                                    HostString* recipients, DWORD flags, DWORD parent);                            // 25
MESTREL_API LONG WINAPI MailAddressEx(DWORD session, LPCSTR caption, DWORD editFields, LPCSTR labels, HostString* to,
                                      HostString* cc, HostString* bcc, DWORD flags, DWORD parent);                 // 26

}  // extern "C"
