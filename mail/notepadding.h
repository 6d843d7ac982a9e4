// The blanks that MailSend puts after a note: the messaging system places each
// attachment at a character of the note, so the note of a text send gets one blank and
// then one place for each attachment after what the sender wrote. A reader is given the
// note without them again; a note without attachments gets none.
#pragma once
#include "clstring.h"
#include "mapimessage.h"

// The note followed by (attachments + 1) blanks; the note itself without attachments.
CString PaddedNote(const char* note, ULONG attachments);
// The message's note as its sender wrote it: without the blanks PaddedNote added, which
// are known by their form (a blank, then one blank at the place of each attachment, the
// attachments in order at the note's last places). Any other note comes back whole.
CString NoteAsWritten(CGMapiMessage& message);
