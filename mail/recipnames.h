// Recipients that hosts give by name, each resolved through the session before a send or
// the address book. A name that does not resolve answers its code (14 unknown, 21
// ambiguous, 1 when the chooser was cancelled), so nobody is left out without a word.
#pragma once
#include <windows.h>
#include <mapi.h>

#include <deque>

#include "mapilists.h"
#include "mapisession.h"

// Resolves one name and appends it with the class given (0: the class resolution gave);
// 0, or the resolution's code with the list as it was.
long AppendResolvedName(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window,
                        CGMapiRecip& list);
// Names resolved one by one and appended to the list together, each element copied once
// however many names a text holds. Flush appends what was resolved so far.
class ResolvedNames {
public:
    explicit ResolvedNames(CGMapiRecip& list);
    ResolvedNames(const ResolvedNames&) = delete;
    ResolvedNames& operator=(const ResolvedNames&) = delete;
    // 0, or the resolution's code with nothing added.
    long Add(CGMapi& session, const char* name, ULONG recipClass, FLAGS flags, HWND window);
    void Flush();

private:
    CGMapiRecip& list_;
    std::deque<CGMapiRecip> pending_;
};

// The same for each name of a list text (SplitList), in order; the first name that does
// not resolve answers its code.
long AppendResolvedNames(CGMapi& session, const char* text, ULONG recipClass, FLAGS flags, HWND window,
                         CGMapiRecip& list);
