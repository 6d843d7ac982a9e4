// Text utilities that hosts use around mail: a path split into its parts, and a text
// cut into literal pieces and ':'-tagged names.
#include <windows.h>

#include "bastrelrecords.h"
#include "hostarray.h"
#include "mailcodes.h"
#include "mestrel.h"
#include "splitpath.h"

namespace {

bool IsTagCharacter(char c) { return c == '_' || IsCharAlphaNumericA(c); }

// The next ':' from text on that starts a tag: followed by a letter, with at least two
// characters after it. Null when there is none.
const char* NextTag(const char* text) {
    for (const char* c = text; *c; ++c)
        if (*c == ':' && c[1] && c[2] && IsCharAlphaA(c[1])) return c;
    return nullptr;
}

}  // namespace

extern "C" {

LONG WINAPI MailFileSplitPath(LPCSTR path, HostString* drive, HostString* directory, HostString* name,
                              HostString* extension) {
    if (!path || lstrlenA(path) == 0) return 0;
    try {
        const SplitPathParts parts = SplitPath(path);
        HostString* outs[4] = {drive, directory, name, extension};
        const CString* texts[4] = {&parts.drive, &parts.directory, &parts.name, &parts.extension};
        for (int i = 0; i < 4; ++i)
            if (outs[i]) CHostString(*texts[i]).ToHandle(outs[i]);
        return kMailSuccess;
    } catch (...) {
        return 5;
    }
}

LONG WINAPI MailFormatTokenize(LPCSTR text, HostMailArray pieces) {
    try {
        CHostArray target(pieces);
        LONG next = target.GetUpperBound(1) + 1;
        const auto append = [&](const char* from, const char* to) {
            target.SetAt(next++, CHostString(CString(from, static_cast<int>(to - from))), 1);
        };
        const char* rest = text ? text : "";
        while (*rest) {
            const char* tag = NextTag(rest);
            if (!tag) {
                append(rest, rest + lstrlenA(rest));
                break;
            }
            append(rest, tag);
            const char* end = tag + 1;
            while (*end && IsTagCharacter(*end)) ++end;
            append(tag, end);
            rest = end;
        }
        return BastrelArrayGetRange(pieces, nullptr, nullptr) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // extern "C"
