/*
 * Resolves typed names into recipients, gathers them and appends them to the caller's list in one
 * go.
 */
#include "recipnames.h"

#include "listtext.h"

long ResolveName(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window, CGMapiRecip& one) {
    if (const ULONG code = session.ResolveName(name, flags, one, window)) return static_cast<long>(code);
    ThrowIfFailed(one.SetCurrent(0));
    // Class 0 leaves the class that resolution gave.
    if (recipClass) ThrowIfFailed(one.SetRecipClass(recipClass));
    return 0;
}

long AppendResolvedName(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window,
                        CGMapiRecip& list) {
    CGMapiRecip one;
    if (const long code = ResolveName(session, name, recipClass, flags, window, one)) return code;
    list += one;
    return 0;
}

ResolvedNames::ResolvedNames(CGMapiRecip& list) : list_(list) {}

long ResolvedNames::Add(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window) {
    // A deque grows at its end without moving its elements, which matters because the lists have
    // no copy constructor.
    CGMapiRecip& one = pending_.emplace_back();
    if (const long code = ResolveName(session, name, recipClass, flags, window, one)) {
        pending_.pop_back();
        return code;
    }
    return 0;
}

void ResolvedNames::Flush() {
    list_.AppendEach(pending_);
    // Emptied so that a second Flush appends nothing twice. The class does not flush on
    // destruction, so callers must.
    pending_.clear();
}

long AppendResolvedNames(CGMapi& session, const char* text, ULONG recipClass, FLAGS flags, HWND window,
                         CGMapiRecip& list) {
    ResolvedNames names(list);
    for (const CString& name : SplitList(text))
        if (const long code = names.Add(session, name, recipClass, flags, window)) {
            // If the second of three names fails, the first is still appended and the third is not
            // tried.
            names.Flush();
            return code;
        }
    names.Flush();
    return 0;
}
