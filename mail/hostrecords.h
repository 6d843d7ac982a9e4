// Whole messages exchanged with hosts as host records (layout in mestrel.h): read into
// a message before sending, written from a message after reading. Numbers go through
// the kit's number cells, elements of the recipient and attachment arrays through its
// record arrays.
#pragma once
#include <windows.h>

#include "mapimessage.h"

// The bytes of the record that the host's three words name, when the kit holds at
// least size bytes there; null otherwise. The kit's third word is the record's size.
BYTE* LockHostRecord(const DWORD words[3], DWORD size);

// 0 when the message was filled; -1 for a field that cannot be read (nothing is sent
// then), 10 or 9 for more recipients or attachments than a message holds.
long MessageFromHostRecord(const BYTE* record, CGMapiMessage& message);
// 0 when every field was written; -1 at the first that could not be (what was written
// before stays).
long MessageToHostRecord(CGMapiMessage& message, BYTE* record);
