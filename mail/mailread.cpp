// Finding, reading, listing, marking and deleting messages, and saving attachments.
#include <windows.h>

#include <cstring>
#include <string>

#include "hostarray.h"
#include "wholecopy.h"
#include "hostout.h"
#include "hostrecords.h"
#include "mailsessions.h"
#include "mestrel.h"
#include "notepadding.h"

namespace {

// "TO: name; CC: name; " in list order.
CString RecipientsText(CGMapiRecip& list) {
    CString text;
    for (ULONG i = 0; i < list.GetCount(); ++i) {
        list.SetCurrentOrThrow(static_cast<long>(i));
        const ULONG recipClass = list.GetRecipClass();
        text += recipClass == MAPI_TO ? "TO: " : recipClass == MAPI_CC ? "CC: " : recipClass == MAPI_BCC ? "BCC: " : "";
        text += list.GetName();
        text += "; ";
    }
    return text;
}

CString AttachmentsText(CGMapiFile& list) {
    CString text;
    for (ULONG i = 0; i < list.GetCount(); ++i) {
        list.SetCurrentOrThrow(static_cast<long>(i));
        text += list.GetFileName();
        text += "; ";
    }
    return text;
}

// The files that a read wrote for the caller, removed when the caller is not given
// them; the folder the reader made for them goes too when it is empty, never the
// temporary folder itself.
void RemoveAttachmentCopies(CGMapiMessage& message) {
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    std::string tempFolder = temp;
    while (!tempFolder.empty() && (tempFolder.back() == '\\' || tempFolder.back() == '/')) tempFolder.pop_back();
    CGMapiFile& files = message.GetAttachments();
    for (ULONG i = 0; i < files.GetCount(); ++i) {
        if (files.SetCurrent(static_cast<long>(i))) continue;
        const std::string path = static_cast<const char*>(files.GetPathName());
        if (path.empty() || !DeleteFileA(path.c_str())) continue;
        const size_t slash = path.find_last_of("\\/");
        if (slash == std::string::npos || slash == 0) continue;
        const std::string folder = path.substr(0, slash);
        if (lstrcmpiA(folder.c_str(), tempFolder.c_str()) != 0) RemoveDirectoryA(folder.c_str());
    }
}

// Moves an attachment's file to the host's path: renamed when both are on one disk, else
// copied whole or not at all and the read's copy removed, so that a save that fails (a
// full disk) leaves nothing at the host's path. Never over a file that is there. 0, 4
// ("Disk full") or 2.
long SaveAs(const char* from, const char* to) {
    if (MoveFileExA(from, to, 0)) return 0;
    DWORD error = GetLastError();
    if (error == ERROR_NOT_SAME_DEVICE) {
        if (CopyWholeOrNothing(from, to)) {
            DeleteFileA(from);
            return 0;
        }
        error = GetLastError();
    }
    return IsDiskFull(error) ? kMailDiskFull : kMailGeneralFailure;
}

// The file name a read gave an attachment's file (its path's last part).
CString PathFileName(CGMapiFile& files) {
    const std::string path = static_cast<const char*>(files.GetPathName());
    return CString(path.substr(path.find_last_of("\\/") + 1).c_str());
}

// The originator's display name; a message without one reads as no name.
CString OriginatorName(CGMapiRecip& originator) {
    return originator.SetCurrent(0) == 0 ? originator.GetName() : CString();
}

}  // namespace

extern "C" {

LONG WINAPI GCMXFindNext(DWORD session, HostString* type, HostString* seed, HostString* found, DWORD parent,
                         DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        const CHostString typeText(type), seedText(seed);
        CString foundId;
        CGMapi* s = &MailSessions().Find(session);
        const ULONG code = s->FindNext(foundId, typeText, flags, seedText, WindowOfHandle(parent));
        if (code == 0) {
            PutHostString(type, typeText);
            PutHostString(seed, seedText);
            PutHostString(found, foundId);
        }
        return static_cast<long>(code);
    }));
}

LONG WINAPI GCMXReadMail(DWORD session, HostString id, DWORD record0, DWORD record1, DWORD record2, DWORD parent,
                         DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        CGMapiMessage message;
        const CHostString idText(id);
        CGMapi* s = &MailSessions().Find(session);
        const DWORD words[3] = {record0, record1, record2};
        BYTE* record = LockHostRecord(words, kHostMailRecordSize);
        if (!record) return kMailUnknown;
        // Read without marking, and marked only once the host has the message whole: a
        // read that fails leaves the message unread and no copies of its files behind.
        const HWND window = WindowOfHandle(parent);
        if (const ULONG code = s->ReadMail(idText, flags | MAPI_PEEK, message, window))
            return static_cast<long>(code);
        long result = MessageToHostRecord(message, record);
        ULONG messageFlags = 0;
        message.GetFlags(messageFlags);
        if (result == 0 && !(flags & MAPI_PEEK) && (messageFlags & MAPI_UNREAD)) {
            CGMapiMessage marked;
            result = static_cast<long>(s->ReadMail(idText, MAPI_ENVELOPE_ONLY, marked, window));
        }
        if (result != 0) RemoveAttachmentCopies(message);
        return result;
    }));
}

LONG WINAPI MailToArray(DWORD session, HostMailArray subjects, HostMailArray ids, LPCSTR type, DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        CHostArray subjectArray(subjects), idArray(ids);
        subjectArray.RemoveAll();
        idArray.RemoveAll();
        CGMapi* s = &MailSessions().Find(session);
        CString seed, id;
        bool invalid = false;
        for (;;) {
            // Only "no further message" ends the list; any other answer is the result.
            const ULONG found = s->FindNext(id, type, flags, seed);
            if (found == kMailNoMessages) break;
            if (found) return static_cast<long>(found);
            const CString previous = seed;
            seed = id;
            CGMapiMessage message;
            const ULONG read = s->ReadMail(id, MAPI_ENVELOPE_ONLY | MAPI_PEEK, message);
            // A message that cannot be read whole is left out of the arrays, and the
            // listing goes on to the others; the result then says that one was left out.
            // One that another program deleted since it was found is simply gone: the
            // find from the same place no longer finds it.
            if (read == kMailInvalidMessage) {
                CString again;
                const CString before = previous;
                if (s->FindNext(again, type, flags, before) == 0 && again == id) invalid = true;
                continue;
            }
            if (read) return static_cast<long>(read);
            if (subjectArray.Add(CHostString(message.GetSubject())) < 0 || idArray.Add(CHostString(id)) < 0)
                return kMailUnknown;
        }
        return invalid ? kMailSomeLeftOut : subjectArray.GetCount();
    }));
}

LONG WINAPI MailSaveAttachment(DWORD session, LPCSTR id, LPCSTR name, LPCSTR newPath, DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        CString wanted(name);
        if (const char* separator = name ? std::strchr(name, ';') : nullptr)
            wanted = CString(name, static_cast<int>(separator - name));
        CGMapi* s = &MailSessions().Find(session);
        CGMapiMessage message;
        if (const ULONG code = s->ReadMail(id, flags, message)) return static_cast<long>(code);
        // The first attachment of the name the sender gave; else the one whose file the
        // read named so: a second of one name is saved by its file's name ("report (2).txt").
        CGMapiFile& files = message.GetAttachments();
        for (const bool byPath : {false, true}) {
            for (ULONG i = 0; i < files.GetCount(); ++i) {
                files.SetCurrentOrThrow(static_cast<long>(i));
                const CString candidate = byPath ? PathFileName(files) : CString(files.GetFileName());
                if (lstrcmpiA(candidate, wanted) != 0) continue;
                return SaveAs(files.GetPathName(), newPath);
            }
        }
        return kMailAttachmentNotFound;
    }));
}

LONG WINAPI MailGetNextMessage(DWORD session, LPCSTR type, HostString* date, HostString* seed, HostString* id,
                               HostString* idOut, HostString* subject, HostString* note, HostString* originator,
                               HostString* recipients, HostString* attachments, DWORD* unread, DWORD* receipt,
                               DWORD* found, DWORD startOver, DWORD unreadOnly) {
    return MailResultCode(MailGuarded([&]() -> long {
        CGMapiMessage message;
        CString idText = CHostString(id), seedText = CHostString(seed);
        CGMapi* s = &MailSessions().Find(session);
        const FLAGS findFlags = MAPI_LONG_MSGID | (unreadOnly ? MAPI_UNREAD_ONLY : 0);
        if (startOver) seedText.Empty();
        const HWND window = GetActiveWindow();
        if (const ULONG code = s->FindNext(idText, type, findFlags, seedText, window)) return static_cast<long>(code);
        seedText = idText;
        if (const ULONG code = s->ReadMail(idText, MAPI_PEEK | MAPI_SUPPRESS_ATTACH, message, window)) {
            // A message that cannot be read whole is told by its id, and the walk goes on
            // past it at the next call.
            if (code == kMailInvalidMessage) {
                PutHostString(idOut, idText);
                PutHostString(seed, seedText);
                PutHostString(id, idText);
            }
            return static_cast<long>(code);
        }
        ULONG flags = 0;
        message.GetFlags(flags);
        CString received;
        message.GetDateReceived(received);
        const CString subjectText = message.GetSubject(), noteText = NoteAsWritten(message),
                      from = OriginatorName(message.GetOriginator()),
                      to = RecipientsText(message.GetRecipients()),
                      files = AttachmentsText(message.GetAttachments());
        PutHostString(idOut, idText);
        PutHostString(subject, subjectText);
        PutHostString(note, noteText);
        PutHostString(originator, from);
        PutHostString(recipients, to);
        PutHostString(attachments, files);
        if (unread) *unread = flags & MAPI_UNREAD;
        if (receipt) *receipt = flags & MAPI_RECEIPT_REQUESTED;
        if (found) *found = 1;
        PutHostString(date, received);
        PutHostString(seed, seedText);
        PutHostString(id, idText);
        return 0;
    }));
}

LONG WINAPI MailDelete(DWORD session, LPCSTR id) {
    return WithSession(session, [&](CGMapi& s) { return s.DeleteMail(id, GetActiveWindow()); });
}

LONG WINAPI MailMarkAsRead(DWORD session, LPCSTR id) {
    // The message of the id given is read, envelope only and without peeking, which
    // marks it read.
    return WithSession(session, [&](CGMapi& s) {
        CGMapiMessage message;
        return s.ReadMail(id, MAPI_ENVELOPE_ONLY, message);
    });
}

}  // extern "C"
