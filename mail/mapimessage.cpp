/*
 * Builds and reads one Simple MAPI message record in memory. The record owns its texts, while its
 * originator, recipient and file pointers refer to arrays owned by the three lists, so those
 * pointers and counts are set after a list is filled. Setters replace a text by a fresh copy; once
 * Clear has taken the record away they answer 97 until Allocate or CopyFrom makes another.
 * CopyFrom starts from that cleared state and ends either with a full copy or cleared again.
 */
#include "mapimessage.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

#include "mailcodes.h"
#include "mapiexception.h"

IMPLEMENT_SERIAL(CGMapiMessage, CObject, 2)

namespace {

// Clear frees the record's texts through this table, so a text field that the record owns but that
// is not listed here would leak.
LPSTR MapiMessage::*const kTexts[] = {&MapiMessage::lpszSubject, &MapiMessage::lpszNoteText,
                                      &MapiMessage::lpszMessageType, &MapiMessage::lpszDateReceived,
                                      &MapiMessage::lpszConversationID};

// Two digits at text[at] as a number, or -1.
int TwoDigits(const char* text, int at) {
    // The caller makes sure that both positions lie inside the text. The casts keep bytes above
    // 127 from reaching isdigit as negative numbers, which it does not accept.
    if (!std::isdigit(static_cast<unsigned char>(text[at])) || !std::isdigit(static_cast<unsigned char>(text[at + 1])))
        return -1;
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

CGMapiMessage::CGMapiMessage() { ThrowIfFailed(Allocate()); }

void CGMapiMessage::Clear() {
    if (m_pRecord) {
        for (auto field : kTexts) {
            delete[] (m_pRecord->*field);
            m_pRecord->*field = nullptr;
        }
        // Deleting the record frees the struct alone: its texts went in the loop above, and the
        // arrays it points into go with their lists below.
        delete m_pRecord;
        m_pRecord = nullptr;
    }
    m_originator.Clear();
    m_recipients.Clear();
    m_attachments.Clear();
}

int CGMapiMessage::Allocate() {
    if (m_pRecord) return kMailRecordExists;
    // The parentheses zero the record, so each text pointer starts as null and can be given to
    // delete[].
    m_pRecord = new (std::nothrow) MapiMessage();
    return m_pRecord ? 0 : kMailNoMemory;
}

int CGMapiMessage::ReplaceText(LPSTR MapiMessage::*field, const char* text) {
    if (!m_pRecord) return kMailNoRecord;
    // The old text goes first, so text must not point into it. The field stays null until the copy
    // succeeds: running out of memory leaves an empty field that Clear can still handle, not a
    // dangling one.
    delete[] (m_pRecord->*field);
    m_pRecord->*field = nullptr;
    if (!text || !*text) return 0;
    const size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (!copy) return kMailNoMemory;
    std::memcpy(copy, text, size);
    m_pRecord->*field = copy;
    return 0;
}

CString CGMapiMessage::TextOf(LPSTR MapiMessage::*field) {
    if (!m_pRecord) throw CGMapiException(kMailNoRecord);
    m_strText = m_pRecord->*field;
    return m_strText;
}

CString CGMapiMessage::GetSubject() { return TextOf(&MapiMessage::lpszSubject); }
CString CGMapiMessage::GetNoteText() { return TextOf(&MapiMessage::lpszNoteText); }
CString CGMapiMessage::GetMessageType() { return TextOf(&MapiMessage::lpszMessageType); }
CString CGMapiMessage::GetConversationID() { return TextOf(&MapiMessage::lpszConversationID); }
int CGMapiMessage::SetSubject(const char* text) { return ReplaceText(&MapiMessage::lpszSubject, text); }
int CGMapiMessage::SetNoteText(const char* text) { return ReplaceText(&MapiMessage::lpszNoteText, text); }
int CGMapiMessage::SetMessageType(const char* text) { return ReplaceText(&MapiMessage::lpszMessageType, text); }
int CGMapiMessage::SetConversationID(const char* text) {
    return ReplaceText(&MapiMessage::lpszConversationID, text);
}

int CGMapiMessage::GetDateReceived(CString& text) const {
    if (!m_pRecord || !m_pRecord->lpszDateReceived) return kMailNoRecord;
    text = m_pRecord->lpszDateReceived;
    return 0;
}

int CGMapiMessage::GetDateReceived(time_t& time) const {
    if (!m_pRecord || !m_pRecord->lpszDateReceived) return kMailNoRecord;
    // Read by position, so every position is checked to be there and of its kind first.
    const char* text = m_pRecord->lpszDateReceived;
    // The length is tested first so that the fixed indexes stay inside the text. Anything after
    // the sixteenth character is ignored.
    if (std::strlen(text) < 16 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':')
        return kMailNoRecord;
    const int century = TwoDigits(text, 0), year = TwoDigits(text, 2), month = TwoDigits(text, 5),
              day = TwoDigits(text, 8), hour = TwoDigits(text, 11), minute = TwoDigits(text, 14);
    if (century < 0 || year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return kMailNoRecord;
    std::tm parts = {};
    // For "2024/03/05 14:07" century is 20 and year 24, so tm_year is 2000 + 24 - 1900 = 124;
    // month 3 becomes tm_mon 2, because tm counts months from 0.
    parts.tm_year = century * 100 + year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    // A negative value lets mktime work out whether daylight saving time applied, which the text
    // does not say.
    parts.tm_isdst = -1;
    time = std::mktime(&parts);
    return time == static_cast<time_t>(-1) ? kMailNoRecord : 0;
}

int CGMapiMessage::GetFlags(ULONG& flags) const {
    if (!m_pRecord) return kMailNoRecord;
    flags = m_pRecord->flFlags;
    return 0;
}

int CGMapiMessage::SetFlags(ULONG flags) {
    if (!m_pRecord) return kMailNoRecord;
    m_pRecord->flFlags = flags;
    return 0;
}

int CGMapiMessage::SetRecipients(const CGMapiRecip& list) {
    if (!m_pRecord) return kMailNoRecord;
    const int code = m_recipients.CopyFrom(list.GetArray(), static_cast<long>(list.GetCount()));
    // Taken from the list whatever the code, so that the record agrees with what the list holds
    // even after a failed copy.
    m_pRecord->nRecipCount = m_recipients.GetCount();
    m_pRecord->lpRecips = m_recipients.GetArray();
    return code;
}

int CGMapiMessage::SetAttachments(const CGMapiFile& list) {
    if (!m_pRecord) return kMailNoRecord;
    const int code = m_attachments.CopyFrom(list.GetArray(), static_cast<long>(list.GetCount()));
    m_pRecord->nFileCount = m_attachments.GetCount();
    m_pRecord->lpFiles = m_attachments.GetArray();
    return code;
}

int CGMapiMessage::CopyFrom(const MapiMessage* record) {
    if (!record) return kMailNoRecord;
    if (m_pRecord) return kMailRecordExists;
    int code = Allocate();
    // Keeps the first failure. The setters below still run after one; if Allocate failed they
    // answer 97 for the absent record, and its 99 stands.
    const auto step = [&code](int result) {
        if (code == 0) code = result;
    };
    step(SetSubject(record->lpszSubject));
    step(SetNoteText(record->lpszNoteText));
    step(SetMessageType(record->lpszMessageType));
    step(ReplaceText(&MapiMessage::lpszDateReceived, record->lpszDateReceived));
    step(SetConversationID(record->lpszConversationID));
    step(SetFlags(record->flFlags));
    // Code 0 proves here that the record exists, so the block may write through m_pRecord even if
    // the originator's copy then fails.
    if (code == 0) {
        // A message may come without originator: it reads as one of class 0 with no texts.
        const MapiRecipDesc none = {};
        step(m_originator.CopyFrom(record->lpOriginator ? record->lpOriginator : &none, 1));
        m_pRecord->lpOriginator = m_originator.GetArray();
    }
    if (code == 0 && record->nRecipCount) {
        step(m_recipients.CopyFrom(record->lpRecips, static_cast<long>(record->nRecipCount)));
        m_pRecord->nRecipCount = m_recipients.GetCount();
        m_pRecord->lpRecips = m_recipients.GetArray();
    }
    if (code == 0 && record->nFileCount) {
        step(m_attachments.CopyFrom(record->lpFiles, static_cast<long>(record->nFileCount)));
        m_pRecord->nFileCount = m_attachments.GetCount();
        m_pRecord->lpFiles = m_attachments.GetArray();
    }
    if (code != 0) {
        // Drops the partial copy together with its record, so the same message can be given to
        // CopyFrom again.
        Clear();
        return code;
    }
    m_pRecord->ulReserved = record->ulReserved;
    return 0;
}
