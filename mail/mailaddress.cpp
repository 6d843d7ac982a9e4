// The address book with recipients passed in and out as texts: one tagged text
// ("To: a;CC: b") or three texts of names, and the two user-list calls that the
// messaging system does not offer.
#include <windows.h>

#include "hostout.h"
#include "listtext.h"
#include "mailsessions.h"
#include "mestrel.h"
#include "recipnames.h"

namespace {

// Class 1, 2 and 3 as the tagged texts write them out, and as they are read in.
const char* const kTags[] = {"To: ", "CC: ", "BCC: "};
const char* const kTagNames[] = {"TO", "CC", "BCC"};

// The text without the blanks and tabs around it.
CString Trimmed(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return CString(begin, static_cast<int>(end - begin));
}

// Entries "tag: name" separated by ';', read back as this library writes them ("To: a;CC:
// b") and as it lists recipients ("TO: a; CC: b; "): blanks around a tag or a name are
// no part of it, and an empty entry is none. An entry without a tag keeps the class
// that resolution gives; an unknown tag answers 15 ("Bad recipient type"). The first
// name that does not resolve answers its code.
long RecipListFromAddressString(CGMapi& session, const char* text, CGMapiRecip& list, FLAGS flags) {
    ResolvedNames names(list);
    for (const CString& entry : SplitList(text)) {
        const char* begin = entry;
        const char* end = begin + entry.GetLength();
        const char* colon = begin;
        while (colon < end && *colon != ':') ++colon;
        ULONG recipClass = 0;
        CString name = Trimmed(begin, end);
        const CString tag = Trimmed(begin, colon);
        // "SMTP:" in front of an address is the address's kind, no tag.
        if (colon < end && lstrcmpiA(tag, "SMTP") != 0) {
            for (ULONG c = 0; c < 3; ++c)
                if (lstrcmpiA(tag, kTagNames[c]) == 0) recipClass = c + 1;
            // A tag that is none of the three ("bc: Dee", "bcc Dee:", "nobody:") is a
            // mistyped one: taken as no tag it would make a blind copy visible to every
            // recipient, so the call is refused before anything is shown or changed.
            if (recipClass == 0) {
                names.Flush();
                return kMailBadRecipientType;
            }
            name = Trimmed(colon + 1, end);
        }
        if (name.IsEmpty()) continue;
        if (const long code = names.Add(session, name, recipClass, flags | MAPI_DIALOG, nullptr)) {
            names.Flush();
            return code;
        }
    }
    names.Flush();
    return 0;
}

CString RecipListToAddressString(CGMapiRecip& list) {
    CString text;
    for (ULONG i = 0; i < list.GetCount(); ++i) {
        list.SetCurrentOrThrow(static_cast<long>(i));
        if (i) text += ";";
        const ULONG recipClass = list.GetRecipClass();
        if (recipClass >= MAPI_TO && recipClass <= MAPI_BCC) text += kTags[recipClass - 1];
        text += list.GetName();
    }
    return text;
}

void RecipListToAddressStrings(CGMapiRecip& list, CString texts[3]) {
    for (ULONG i = 0; i < list.GetCount(); ++i) {
        list.SetCurrentOrThrow(static_cast<long>(i));
        const ULONG recipClass = list.GetRecipClass();
        if (recipClass < MAPI_TO || recipClass > MAPI_BCC) continue;
        CString& text = texts[recipClass - 1];
        if (!text.IsEmpty()) text += ";";
        text += list.GetName();
    }
}

}  // namespace

extern "C" {

LONG WINAPI MailUsersToArray(DWORD, DWORD) { return kMailNotSupported; }
LONG WINAPI MailUsersToList(DWORD, DWORD) { return kMailNotSupported; }

LONG WINAPI MailAddress(DWORD session, LPCSTR caption, DWORD editFields, LPCSTR labels, HostString* recipients,
                        DWORD flags, DWORD parent) {
    return MailResultCode(MailGuarded([&]() -> long {
        const CHostString text(recipients);
        CGMapi* s = &MailSessions().Find(session);
        CGMapiRecip initial, result;
        if (const long code = RecipListFromAddressString(*s, text, initial, flags)) return code;
        const ULONG code = s->Address(caption, editFields, labels, initial, flags, result, WindowOfHandle(parent));
        if (code == 0) PutHostString(recipients, RecipListToAddressString(result));
        return static_cast<long>(code);
    }));
}

LONG WINAPI MailAddressEx(DWORD session, LPCSTR caption, DWORD editFields, LPCSTR labels, HostString* to,
                          HostString* cc, HostString* bcc, DWORD flags, DWORD parent) {
    return MailResultCode(MailGuarded([&]() -> long {
        HostString* outs[3] = {to, cc, bcc};
        const CHostString texts[3] = {CHostString(to), CHostString(cc), CHostString(bcc)};
        CGMapi* s = &MailSessions().Find(session);
        const HWND window = WindowOfHandle(parent);
        CGMapiRecip initial, result;
        for (ULONG c = 0; c < 3; ++c)
            if (const long code = AppendResolvedNames(*s, texts[c], c + 1, flags | MAPI_DIALOG, window, initial))
                return code;
        const ULONG code = s->Address(caption, editFields, labels, initial, flags, result, window);
        if (code == 0) {
            CString sorted[3];
            RecipListToAddressStrings(result, sorted);
            for (int c = 0; c < 3; ++c) PutHostString(outs[c], sorted[c]);
        }
        return static_cast<long>(code);
    }));
}

}  // extern "C"
