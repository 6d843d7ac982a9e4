// The address book with recipients passed in and out as texts: one tagged text
// ("To: a;CC: b") or three texts of names, and the two user-list calls that the
// messaging system does not offer.
#include <windows.h>

#include "hostarray.h"
#include "hostout.h"
#include "mailsessions.h"
#include "mestrel.h"

namespace {

// Class 1, 2 and 3 as the tagged texts write them out, and as they are read in.
const char* const kTags[] = {"To: ", "CC: ", "BCC: "};
const char* const kTagNames[] = {"TO", "CC", "BCC"};

// Resolves a name with the dialog for ambiguous names allowed and appends it with the
// class given (0: the class resolution gave); a name that does not resolve is left out.
void AppendResolved(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window,
                    CGMapiRecip& list) {
    CGMapiRecip one;
    if (session.ResolveName(name, flags | MAPI_DIALOG, one, window) != 0) return;
    if (recipClass) one.SetCurrentOrThrow(0).SetRecipClass(recipClass);
    list += one;
}

// Entries "tag:name" separated by ';'; an entry not of two pieces is skipped.
void RecipListFromAddressString(CGMapi& session, const char* text, CGMapiRecip& list, FLAGS flags) {
    CHostArray entries;
    const LONG count = entries.Tokenize(text, ";", ";");
    for (LONG i = 0; i < count; ++i) {
        CHostArray pieces;
        if (pieces.Tokenize(entries.ElementAt(i), "", ":") != 2) continue;
        const CHostString tag = pieces.ElementAt(0);
        ULONG recipClass = 0;
        for (ULONG c = 0; c < 3; ++c)
            if (lstrcmpiA(tag, kTagNames[c]) == 0) recipClass = c + 1;
        AppendResolved(session, pieces.ElementAt(1), recipClass, flags, nullptr, list);
    }
}

void RecipListFromAddressStrings(CGMapi& session, const char* text, CGMapiRecip& list, FLAGS flags,
                                 ULONG recipClass, HWND parent) {
    CHostArray names;
    const LONG count = names.Tokenize(text, ";", ";");
    for (LONG i = 0; i < count; ++i) AppendResolved(session, names.ElementAt(i), recipClass, flags, parent, list);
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
        CGMapi* s = MailSessions().Lookup(session);
        if (!s) return kMailUnknown;
        CGMapiRecip initial, result;
        RecipListFromAddressString(*s, text, initial, flags);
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
        CGMapi* s = MailSessions().Lookup(session);
        if (!s) return kMailUnknown;
        const HWND window = WindowOfHandle(parent);
        CGMapiRecip initial, result;
        for (ULONG c = 0; c < 3; ++c) RecipListFromAddressStrings(*s, texts[c], initial, flags, c + 1, window);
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
