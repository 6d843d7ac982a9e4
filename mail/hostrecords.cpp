/*
 * Moves a mail message to and from a host's flat record, field by field at fixed offsets. Texts
 * travel as string handles kept in the record, numbers as cells that the kit converts, and each of
 * the two lists as an array handle with a separate count cell. Reading fills local recipient and
 * attachment lists element by element and then gives them to the message; writing sizes the host's
 * arrays first and then fills their elements. A number that cannot be converted or an element that
 * cannot be reached ends the call with a code.
 */
#include "hostrecords.h"

#include <cstring>
#include <ctime>

#include "bastrelrecords.h"
#include "hostout.h"
#include "mailcodes.h"
#include "mestrel.h"
#include "notepadding.h"

namespace {

// Copies the bytes, since a field may lie at an address that is not a multiple of four, where
// reading through a cast pointer would not be valid.
DWORD ReadWord(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteWord(BYTE* at, DWORD value) { std::memcpy(at, &value, sizeof value); }

bool ReadCell(const BYTE* cell, LONG& value) { return BastrelNumberToLong(cell, &value) != FALSE; }

bool WriteCell(BYTE* cell, LONG value) { return BastrelNumberFromLong(value, cell) != FALSE; }

CHostString TextAt(const BYTE* at) { return CHostString(static_cast<HostString>(ReadWord(at))); }

// Element index of the host array whose handle is at the given place.
BYTE* Element(const BYTE* arrayAt, LONG index, DWORD size) {
    // The kit names an array element by the same three words as a whole host record, so the size
    // check in LockHostRecord covers elements too.
    DWORD words[3] = {};
    if (!BastrelArrayGetRecord(ReadWord(arrayAt), words, index)) return nullptr;
    return LockHostRecord(words, size);
}

// A count of elements as the host gives it: below 0 is no count at all.
long CountAt(const BYTE* cell, long tooMany, LONG& count) {
    // Zero is a valid count and 65535 the largest accepted; 65536 answers tooMany.
    if (!ReadCell(cell, count) || count < 0) return kMailUnknown;
    return count > kMailMostElements ? tooMany : 0;
}

// A list of the count in the cell, each element read from the record array whose
// handle is at arrayAt.
template <typename List, typename ReadElement>
long ListFromRecord(const BYTE* countCell, const BYTE* arrayAt, DWORD elementSize, long tooMany, List& list,
                    ReadElement readElement) {
    LONG count = 0;
    if (const long code = CountAt(countCell, tooMany, count)) return code;
    // The list gets its full size first, because the loop selects each element with SetCurrent
    // before readElement stores into it. With a count of 0 the loop does not run and the array
    // handle is not looked at.
    if (list.Allocate(count)) return kMailUnknown;
    for (LONG i = 0; i < count; ++i) {
        const BYTE* element = Element(arrayAt, i, elementSize);
        if (!element || list.SetCurrent(i) || !readElement(element)) return kMailUnknown;
    }
    return 0;
}

long RecipientsFromRecord(const BYTE* record, CGMapiRecip& list) {
    return ListFromRecord(record + kHostMailRecipCount, record + kHostMailRecips, kHostRecipRecordSize,
                          kMailTooManyRecipients, list, [&list](const BYTE* element) {
                              // The setters answer nonzero for failure, hence the negations; the
                              // chain stops at the first failure, and ListFromRecord then refuses
                              // the whole list.
                              LONG recipClass = 0;
                              return ReadCell(element + kHostRecipClass, recipClass) &&
                                     !list.SetRecipClass(static_cast<ULONG>(recipClass)) &&
                                     !list.SetName(TextAt(element + kHostRecipName)) &&
                                     !list.SetAddress(TextAt(element + kHostRecipAddress));
                          });
}

long AttachmentsFromRecord(const BYTE* record, CGMapiFile& list) {
    return ListFromRecord(record + kHostMailFileCount, record + kHostMailFiles, kHostFileRecordSize,
                          kMailTooManyFiles, list, [&list](const BYTE* element) {
                              LONG flags = 0, position = 0;
                              return ReadCell(element + kHostFileFlags, flags) &&
                                     ReadCell(element + kHostFilePosition, position) &&
                                     !list.SetFlags(static_cast<ULONG>(flags)) &&
                                     !list.SetPosition(static_cast<ULONG>(position)) &&
                                     !list.SetPathName(TextAt(element + kHostFilePath), true) &&
                                     !list.SetFileName(TextAt(element + kHostFileName));
                          });
}

// Serves both the originator, which lies inside the message record itself, and the elements of the
// recipient array. The class is written first, so a cell that fails leaves no new host string
// behind.
bool WriteRecipient(BYTE* at, CGMapiRecip& list, LONG index) {
    // A message without originator reads as one of class 0 with empty texts.
    const bool present = list.SetCurrent(index) == 0;
    const ULONG recipClass = present ? list.GetRecipClass() : 0;
    if (!WriteCell(at + kHostRecipClass, static_cast<LONG>(recipClass))) return false;
    WriteWord(at + kHostRecipName, NewHostString(present ? list.GetName() : CString()));
    WriteWord(at + kHostRecipAddress, NewHostString(present ? list.GetAddress() : CString()));
    return true;
}

}  // namespace

BYTE* LockHostRecord(const DWORD words[3], DWORD size) {
    // The size is a minimum: a longer record passes, and a shorter one is refused before it is
    // locked.
    if (words[2] < size) return nullptr;
    return static_cast<BYTE*>(BastrelRecordLock(words[0], words[1], words[2]));
}

// Fills the message in place, so after a nonzero code it may already hold some of the fields.
// Codes from the lists pass through: a recipient count of 70000 answers 10 before an element is
// read.
long MessageFromHostRecord(const BYTE* record, CGMapiMessage& message) {
    LONG flags = 0;
    if (message.SetSubject(TextAt(record + kHostMailSubject)) || message.SetNoteText(TextAt(record + kHostMailNote)) ||
        message.SetMessageType(TextAt(record + kHostMailType)) || !ReadCell(record + kHostMailFlags, flags) ||
        message.SetFlags(static_cast<ULONG>(flags)))
        return kMailUnknown;
    CGMapiRecip recipients;
    if (const long code = RecipientsFromRecord(record, recipients)) return code;
    if (message.SetRecipients(recipients)) return kMailUnknown;
    CGMapiFile attachments;
    if (const long code = AttachmentsFromRecord(record, attachments)) return code;
    return message.SetAttachments(attachments) ? kMailUnknown : 0;
}

long MessageToHostRecord(CGMapiMessage& message, BYTE* record) {
    WriteWord(record + kHostMailSubject, NewHostString(message.GetSubject()));
    WriteWord(record + kHostMailNote, NewHostString(NoteAsWritten(message)));
    WriteWord(record + kHostMailType, NewHostString(message.GetMessageType()));
    WriteWord(record + kHostMailConversation, NewHostString(message.GetConversationID()));
    ULONG flags = 0;
    message.GetFlags(flags);
    if (!WriteCell(record + kHostMailFlags, static_cast<LONG>(flags))) return kMailUnknown;
    time_t received = 0;
    // A message without a usable date is no failure: the record's date bytes then stay as they
    // were.
    if (message.GetDateReceived(received) == 0) {
        const std::tm* local = std::localtime(&received);
        BYTE date[13] = {};
        // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and is
        // passed as 2024 and 3. The date is built in a local buffer, so the record gets it whole
        // or not at all.
        if (local && BastrelDateFromParts(date, local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                                          local->tm_hour, local->tm_min, local->tm_sec))
            std::memcpy(record + kHostMailDate, date, sizeof date);
    }
    if (!WriteRecipient(record + kHostMailOriginator, message.GetOriginator(), 0)) return kMailUnknown;

    CGMapiRecip& recipients = message.GetRecipients();
    const LONG recipCount = static_cast<LONG>(recipients.GetCount());
    // The bound is the last index, not the count: three recipients give 2, for elements 0 to 2,
    // and none gives -1.
    if (!BastrelArraySetUpperBound(ReadWord(record + kHostMailRecips), 1, recipCount - 1)) return kMailUnknown;
    for (LONG i = 0; i < recipCount; ++i) {
        BYTE* element = Element(record + kHostMailRecips, i, kHostRecipRecordSize);
        if (!element || !WriteRecipient(element, recipients, i)) return kMailUnknown;
    }
    // Written after the elements, so a failure among them leaves the count cell as it was.
    if (!WriteCell(record + kHostMailRecipCount, recipCount)) return kMailUnknown;

    CGMapiFile& files = message.GetAttachments();
    const LONG fileCount = static_cast<LONG>(files.GetCount());
    // The attachment array is sized to the count itself, one more than it needs, as
    // hosts have always been given it.
    if (!BastrelArraySetUpperBound(ReadWord(record + kHostMailFiles), 1, fileCount)) return kMailUnknown;
    for (LONG i = 0; i < fileCount; ++i) {
        BYTE* element = Element(record + kHostMailFiles, i, kHostFileRecordSize);
        // SetCurrent has to come before the getters, which read the selected attachment.
        if (!element || files.SetCurrent(i) ||
            !WriteCell(element + kHostFileFlags, static_cast<LONG>(files.GetFlags())) ||
            !WriteCell(element + kHostFilePosition, static_cast<LONG>(files.GetPosition())))
            return kMailUnknown;
        WriteWord(element + kHostFilePath, NewHostString(files.GetPathName()));
        WriteWord(element + kHostFileName, NewHostString(files.GetFileName()));
    }
    return WriteCell(record + kHostMailFileCount, fileCount) ? 0 : kMailUnknown;
}
