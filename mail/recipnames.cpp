#include "recipnames.h"

#include "listtext.h"

long AppendResolvedName(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window,
                        CGMapiRecip& list) {
    CGMapiRecip one;
    if (const ULONG code = session.ResolveName(name, flags, one, window)) return static_cast<long>(code);
    ThrowIfFailed(one.SetCurrent(0));
    if (recipClass) ThrowIfFailed(one.SetRecipClass(recipClass));
    list += one;
    return 0;
}

long AppendResolvedNames(CGMapi& session, const char* text, ULONG recipClass, FLAGS flags, HWND window,
                         CGMapiRecip& list) {
    for (const CString& name : SplitList(text))
        if (const long code = AppendResolvedName(session, name, recipClass, flags, window, list)) return code;
    return 0;
}
