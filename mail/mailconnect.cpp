// Opening and closing sessions, the library's start and version calls, and the texts
// of the result codes.
#include <windows.h>

#include <cstdio>

#include "clapp.h"
#include "hostout.h"
#include "mestrel.h"
#include "mailsessions.h"

extern "C" {

LONG WINAPI GCMXConnect(LPCSTR profile, LPCSTR password, DWORD flags, DWORD parent, WORD* number) {
    return MailGuarded([&]() -> long {
        MailSessionMap& sessions = MailSessions();
        // The number reaches the host before the binding and the logon, so that it holds
        // one whatever they answer.
        const WORD made = sessions.NextNumber();
        if (number) *number = made;
        CGMapi* session = sessions.Open(made);
        const HWND window = WindowOfHandle(parent);
        const ULONG result = session->Logon(profile, flags, password, IsWindow(window) ? window : nullptr);
        // A connect that fails holds no session: its number is given back at once.
        if (result != 0) sessions.Remove(made);
        return static_cast<long>(result);
    });
}

LONG WINAPI GCMXDisconnect(DWORD session) {
    // The session goes once it is logged off, and its number is given back: a host that
    // connects and disconnects for days never runs out. A logoff that fails leaves the
    // session as it was, still logged on, for the host to use or disconnect again.
    return MailResultCode(MailGuarded([&]() -> long {
        const ULONG result = MailSessions().Find(session).Logoff();
        if (result == 0) MailSessions().Remove(session);
        return static_cast<long>(result);
    }));
}

LONG WINAPI GCMXErrorStr(LONG code, HostString* out) {
    return MailGuarded([&]() -> long {
        const HINSTANCE module = CWinApp::GetApp() ? CWinApp::GetApp()->m_hInstance : nullptr;
        char text[512] = "";
        // Entry 7 is the general text itself, not a code's own.
        const bool own = code > 0 && code <= 0xFFFF && code != kMailGeneralText &&
                         LoadStringA(module, static_cast<UINT>(code), text, sizeof text) > 0;
        if (!own) {
            char general[256] = "";
            LoadStringA(module, kMailGeneralText, general, sizeof general);
            std::snprintf(text, sizeof text, general, static_cast<int>(code));
        }
        if (!out) return 0;
        *out = NewHostString(text);
        return *out && own ? 1 : 0;
    });
}

void WINAPI MailTerminate(void) {
    MailGuarded([] {
        MailSessions().CloseAll();
        return 0L;
    });
}

LONG WINAPI MailVersion(void) { return 0x00020000; }

LONG WINAPI MailConnectEx(LPCSTR profile, LPCSTR password, DWORD flags, DWORD* number) {
    WORD made = 0;
    const LONG result = GCMXConnect(profile, password, flags, 0, &made);
    if (result == 0 && number) *number = made;
    return MailResultCode(result);
}

LONG WINAPI MailConnect(LPCSTR profile, LPCSTR password, DWORD, DWORD dialog, DWORD* number) {
    WORD made = 0;
    const DWORD parent = HandleToULong(GetActiveWindow());
    const LONG result = GCMXConnect(profile, password, dialog ? 1 : 0, parent, &made);
    if (result == 0 && number) *number = made;
    return MailResultCode(result);
}

LONG WINAPI MailDisconnect(DWORD session) { return GCMXDisconnect(session); }

HostString WINAPI MailErrorStr(DWORD, LONG code) {
    HostString text = 0;
    GCMXErrorStr(code, &text);
    return text;
}

LONG WINAPI MailInitialize(DWORD version) { return LOWORD(version) == 1 ? kMailSuccess : kMailGeneralFailure; }

}  // extern "C"
