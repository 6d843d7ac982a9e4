// Sending: a whole message from a host record, or one made of texts, with its names
// resolved first. A name that does not resolve stops the send, so nobody is left out
// without a word.
#include <windows.h>

#include <cstring>

#include "hostrecords.h"
#include "listtext.h"
#include "mailsessions.h"
#include "mestrel.h"
#include "notepadding.h"
#include "recipnames.h"

namespace {

// One attachment a path, placed one character apart after the note text.
void FileListFromPaths(const char* text, ULONG noteLength, CGMapiFile& list) {
    // Goes up before each use, so a note of 5 characters with two paths gives positions 6 and 7,
    // and no two attachments share a place.
    ULONG k = 0;
    for (const CString& path : SplitList(text)) {
        CGMapiFile one;
        // Each path needs a fresh list, since Allocate refuses one that already holds elements. It
        // also makes the new element current, which the setters below write to.
        ThrowIfFailed(one.Allocate(1));
        ThrowIfFailed(one.SetPathName(path, true));
        ThrowIfFailed(one.SetPosition(noteLength + ++k));
        ThrowIfFailed(one.SetFlags(0));
        list += one;
    }
}

}  // namespace

extern "C" {

LONG WINAPI GCMXSend(DWORD session, DWORD record0, DWORD record1, DWORD record2, DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        CGMapiMessage message;
        CGMapi* s = &MailSessions().Find(session);
        const DWORD words[3] = {record0, record1, record2};
        const BYTE* record = LockHostRecord(words, kHostMailRecordSize);
        if (!record) return kMailUnknown;
        // A code other than 0 from filling the message ends the call before SendMail.
        if (const long code = MessageFromHostRecord(record, message)) return code;
        return static_cast<long>(s->SendMail(message, flags));
    }));
}

LONG WINAPI MailSend(DWORD session, LPCSTR type, LPCSTR subject, LPCSTR note, LPCSTR to, LPCSTR cc, LPCSTR bcc,
                     LPCSTR files, DWORD receipt, DWORD, DWORD flags) {
    return MailResultCode(MailGuarded([&]() -> long {
        CGMapiMessage message;
        CGMapi* s = &MailSessions().Find(session);
        ThrowIfFailed(message.SetMessageType(type));
        ThrowIfFailed(message.SetSubject(subject));
        const HWND window = GetActiveWindow();
        CGMapiRecip lists[3];
        const char* texts[3] = {to, cc, bcc};
        // The index plus one is the Simple MAPI recipient class: 1 for To, 2 for Cc, 3 for Bcc.
        // MAPI_DIALOG is added for resolving the names; the send itself gets it only if the host's
        // flags hold it.
        for (int i = 0; i < 3; ++i)
            if (const long code = AppendResolvedNames(*s, texts[i], static_cast<ULONG>(i + 1), flags | MAPI_DIALOG,
                                                      window, lists[i]))
                return code;
        lists[0] += lists[1];
        lists[0] += lists[2];
        ThrowIfFailed(message.SetRecipients(lists[0]));
        const ULONG noteLength = note ? static_cast<ULONG>(std::strlen(note)) : 0;
        CGMapiFile attachments;
        FileListFromPaths(files, noteLength, attachments);
        ThrowIfFailed(message.SetAttachments(attachments));
        // The note is set after the attachments because its padding depends on how many were made,
        // while their positions were counted from the unpadded length.
        ThrowIfFailed(message.SetNoteText(PaddedNote(note, attachments.GetCount())));
        const ULONG value = flags | (receipt ? MAPI_RECEIPT_REQUESTED : 0);
        ThrowIfFailed(message.SetFlags(value));
        return static_cast<long>(s->SendMail(message, value, window));
    }));
}

}  // extern "C"
