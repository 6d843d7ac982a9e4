// The mail library's own result codes beside Simple MAPI's (1 to 26), and the mapping
// that every session export applies to its result.
#pragma once

constexpr long kMailGeneralFailure = 2;    // also MailInitialize with another version
constexpr long kMailDiskFull = 4;
constexpr long kMailTooManySessions = 8;
constexpr long kMailTooManyFiles = 9;
constexpr long kMailTooManyRecipients = 10;
constexpr long kMailAttachmentNotFound = 11;
constexpr long kMailBadRecipientType = 15;
constexpr long kMailNoMessages = 16;
constexpr long kMailInvalidMessage = 17;
constexpr long kMailInvalidSession = 19;
constexpr long kMailNotSupported = 26;
constexpr long kMailNoRecord = 97;         // an object has no record or array yet
constexpr long kMailRecordExists = 98;     // a record was to be made where one exists
constexpr long kMailNoMemory = 99;         // an allocation inside an object failed
constexpr long kMailSuccess = 100;
constexpr long kMailLibraryMissing = 1157; // the messaging library file is not there
constexpr long kMailGeneralText = 7;       // the string of the general text
constexpr long kMailUnknown = -1;          // unknown session, unreadable record, other failure
// MailToArray: the arrays hold the listing, and at least one message that cannot be
// read whole was left out of them (a count never reads so).
constexpr long kMailSomeLeftOut = -17;

// Simple MAPI's success (0) becomes 100; every other code passes unchanged.
inline long MailResultCode(long code) { return code == 0 ? kMailSuccess : code; }

// The most elements a list of recipients or attachments holds.
constexpr long kMailMostElements = 65535;
