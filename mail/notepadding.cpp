/*
 * Adds placeholder blanks for attachments to a note and takes them off again when their form
 * matches.
 */
#include "notepadding.h"

CString PaddedNote(const char* note, ULONG attachments) {
    CString padded(note);
    if (attachments == 0) return padded;
    for (ULONG i = 0; i <= attachments; ++i) padded += " ";
    return padded;
}

CString NoteAsWritten(CGMapiMessage& message) {
    const CString note = message.GetNoteText();
    CGMapiFile& files = message.GetAttachments();
    const ULONG count = files.GetCount();
    const ULONG length = static_cast<ULONG>(note.GetLength());
    // Also keeps the unsigned subtraction below from wrapping.
    if (count == 0 || length < count + 1) return note;
    // "Hi" with two attachments is padded to length 5: written is 5 - 2 - 1 = 2, and the
    // attachments must sit at 3 and 4.
    const ULONG written = length - count - 1;
    for (ULONG i = 0; i < count; ++i) {
        files.SetCurrentOrThrow(static_cast<long>(i));
        if (files.GetPosition() != written + 1 + i) return note;
    }
    for (ULONG at = written; at < length; ++at)
        if (note.GetAt(static_cast<int>(at)) != ' ') return note;
    return CString(note, static_cast<int>(written));
}
