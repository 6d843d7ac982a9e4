// One message: a Simple MAPI message record with its own copies of every text, and
// the originator, recipient and attachment lists that the record points into. A new
// message has a record, so its setters work at once.
#pragma once
#include <windows.h>
#include <mapi.h>

#include <ctime>

#include "mapilists.h"

class CGMapiMessage : public CObject {
    DECLARE_SERIAL(CGMapiMessage)
public:
    // Throws CGMapiException when the record cannot be made.
    CGMapiMessage();
    CGMapiMessage(const CGMapiMessage&) = delete;
    CGMapiMessage& operator=(const CGMapiMessage&) = delete;
    ~CGMapiMessage() override { Clear(); }

    // Frees the texts and the record, then empties the three lists.
    void Clear();
    // A zeroed record; 98 when there is one.
    int Allocate();

    // Copies of the texts; throw 97 without a record.
    CString GetSubject();
    CString GetNoteText();
    CString GetMessageType();
    CString GetConversationID();
    int SetSubject(const char* text);
    int SetNoteText(const char* text);
    int SetMessageType(const char* text);
    int SetConversationID(const char* text);
    // The date received as Simple MAPI gives it ("YYYY/MM/DD HH:MM"), or as a calendar
    // time of the local time zone; 97 without a record or date, or for a date not of
    // that form.
    int GetDateReceived(CString& text) const;
    int GetDateReceived(time_t& time) const;
    int GetFlags(ULONG& flags) const;
    int SetFlags(ULONG flags);

    CGMapiRecip& GetOriginator() { return m_originator; }
    CGMapiRecip& GetRecipients() { return m_recipients; }
    CGMapiFile& GetAttachments() { return m_attachments; }
    int SetRecipients(const CGMapiRecip& list);
    int SetAttachments(const CGMapiFile& list);
    // Fills an empty message from a record that Simple MAPI returned; 97 for none, 98
    // when the message has a record. A record without originator gives one of class 0
    // with no texts.
    int CopyFrom(const MapiMessage* record);

    // The record handed to Simple MAPI; null after Clear.
    MapiMessage* GetRecord() const { return m_pRecord; }

private:
    int ReplaceText(LPSTR MapiMessage::*field, const char* text);
    CString TextOf(LPSTR MapiMessage::*field);

    CString m_strText;
    MapiMessage* m_pRecord = nullptr;
    CGMapiRecip m_originator;
    CGMapiRecip m_recipients;
    CGMapiFile m_attachments;
};

#if defined(__i386__)
static_assert(sizeof(MapiMessage) == 48, "the message record of 32-bit Simple MAPI");
#endif
