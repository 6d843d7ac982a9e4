// One messaging session over the platform's Simple MAPI, which is loaded by name
// ("MAPI32.DLL") when the first session object is made and kept loaded once bound, until
// ReleaseMapi (the host's end) or the library's unload: a host that connects and
// disconnects all day loads it once, whatever the platform's library leaves behind at
// each unload.
// Every call but logon, logoff and freeing a buffer answers 19 without reaching Simple
// MAPI while the session is not logged on; buffers that Simple MAPI returns are freed on
// every path.
#pragma once
#include <windows.h>
#include <mapi.h>

#include "clobject.h"
#include "clstring.h"
#include "mapimessage.h"

class CGMapi : public CObject {
    DECLARE_DYNAMIC(CGMapi)
public:
    // Binds Simple MAPI when it is not bound; throws CGMapiException with the binding's
    // error when that fails (the next construction tries again).
    CGMapi();
    CGMapi(const CGMapi&) = delete;
    CGMapi& operator=(const CGMapi&) = delete;
    // Logs a session still open off; the binding stays.
    ~CGMapi() override;

    // The parent given here is the default window of every later call. An empty
    // password goes to Simple MAPI as none.
    ULONG Logon(const char* profile, FLAGS flags, const char* password, HWND parent);
    ULONG Logoff();
    ULONG SendMail(CGMapiMessage& message, FLAGS flags, HWND window = nullptr);
    ULONG FindNext(CString& id, const char* type, FLAGS flags, const char* seed, HWND window = nullptr);
    // Empties the message, then fills it with what was read.
    ULONG ReadMail(const char* id, FLAGS flags, CGMapiMessage& message, HWND window = nullptr);
    ULONG DeleteMail(const char* id, HWND window = nullptr);
    // 14 for an empty name, before the list is touched.
    ULONG ResolveName(const char* name, FLAGS flags, CGMapiRecip& list, HWND window = nullptr);
    ULONG Address(const char* caption, ULONG editFields, const char* labels, CGMapiRecip& initial, FLAGS flags,
                  CGMapiRecip& result, HWND window = nullptr);
    ULONG FreeBuffer(void* buffer);

    LHANDLE GetSession() const { return m_hSession; }

    // The binding's error: 0 when all twelve entries were bound. A library that is not
    // there answers 1157; an error number that would read as a mail code answers 2.
    static long LoadMapi();
    // The platform's error number of a failed binding as the binding's result.
    static long BindingError(DWORD error);
    static void UnloadMapi();
    // Releases the binding when no session object is left.
    static void ReleaseMapi();
    // While the library itself is unloaded, sessions are let go without calls into
    // other libraries (the platform's loader forbids them there).
    static void AbandonMapi();

private:
    ULONG_PTR WindowFor(HWND window) const;

    HWND m_hParent = nullptr;
    LHANDLE m_hSession = 0;
};
