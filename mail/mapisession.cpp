/*
 * Loads Simple MAPI once per process and runs logon sessions over it. The first constructor fills
 * the shared table of entry points, later ones reuse it, and a counter of living sessions decides
 * whether ReleaseMapi may unload it. Logon stores the session handle and default window that the
 * other calls pass on. Calls that return data copy it into the caller's message or list, then give
 * the library's buffer back. AbandonMapi drops the table without unloading, after which
 * destructors make no library calls.
 */
#include "mapisession.h"

#include "mailcodes.h"
#include "mapiexception.h"

IMPLEMENT_DYNAMIC(CGMapi, CObject)

namespace {

// The bound library: one process-wide binding, kept from the first session on.
struct Binding {
    HMODULE module = nullptr;
    LPMAPILOGON logon = nullptr;
    LPMAPILOGOFF logoff = nullptr;
    LPMAPISENDMAIL sendMail = nullptr;
    LPMAPISENDDOCUMENTS sendDocuments = nullptr;
    LPMAPIFINDNEXT findNext = nullptr;
    LPMAPIREADMAIL readMail = nullptr;
    LPMAPISAVEMAIL saveMail = nullptr;
    LPMAPIDELETEMAIL deleteMail = nullptr;
    LPMAPIFREEBUFFER freeBuffer = nullptr;
    LPMAPIADDRESS address = nullptr;
    LPMAPIDETAILS details = nullptr;
    LPMAPIRESOLVENAME resolveName = nullptr;
};

Binding g_mapi;
long g_references = 0;
bool g_abandoned = false;

template <typename Entry>
bool Bind(Entry& entry, const char* name) {
    entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(g_mapi.module, name)));
    return entry != nullptr;
}

}  // namespace

// The platform's error number as the binding's result: a missing file reads as the
// library's own "not installed" code, and a number that is also a mail code (or none)
// would be taken for that code's meaning, so it becomes the general failure.
long CGMapi::BindingError(DWORD error) {
    // This test has to come first: these file errors include the numbers 2 and 3, which the range
    // test below would turn into the general failure.
    if (error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return kMailLibraryMissing;
    const long code = static_cast<long>(error);
    // Access denied, 5, is also a mail code and so becomes 2. An error number of 0 is caught here
    // too, so a failed binding cannot read as success.
    if (code <= kMailNotSupported || (code >= kMailNoRecord && code <= kMailSuccess))
        return kMailGeneralFailure;
    return code;
}

long CGMapi::LoadMapi() {
    // Overwrites the table without freeing a module already in it, so call this only while nothing
    // is bound, as the constructor does.
    g_mapi = Binding{};
    g_mapi.module = LoadLibraryA("MAPI32.DLL");
    if (!g_mapi.module) return BindingError(GetLastError());
    // The chain stops at the first entry that is missing, so the last error read below belongs to
    // that entry.
    const bool bound = Bind(g_mapi.logon, "MAPILogon") && Bind(g_mapi.logoff, "MAPILogoff") &&
                       Bind(g_mapi.sendMail, "MAPISendMail") && Bind(g_mapi.sendDocuments, "MAPISendDocuments") &&
                       Bind(g_mapi.findNext, "MAPIFindNext") && Bind(g_mapi.readMail, "MAPIReadMail") &&
                       Bind(g_mapi.saveMail, "MAPISaveMail") && Bind(g_mapi.deleteMail, "MAPIDeleteMail") &&
                       Bind(g_mapi.freeBuffer, "MAPIFreeBuffer") && Bind(g_mapi.address, "MAPIAddress") &&
                       Bind(g_mapi.details, "MAPIDetails") && Bind(g_mapi.resolveName, "MAPIResolveName");
    if (bound) return 0;
    // A library that cannot be bound is not kept: the next session loads it afresh.
    const DWORD error = GetLastError();
    // The error is read before this call because FreeLibrary may replace it.
    UnloadMapi();
    return BindingError(error);
}

void CGMapi::UnloadMapi() {
    const HMODULE module = g_mapi.module;
    // The table is emptied before the library goes, so no entry pointing into unloaded code stays
    // behind. A second call finds no module and does nothing.
    g_mapi = Binding{};
    if (module) FreeLibrary(module);
}

void CGMapi::AbandonMapi() {
    g_abandoned = true;
    g_mapi = Binding{};
}

void CGMapi::ReleaseMapi() {
    // Does nothing while a session lives, and the last destructor does not unload by itself, so
    // this has to be called after the sessions are gone.
    if (g_references == 0) UnloadMapi();
}

CGMapi::CGMapi() {
    if (!g_mapi.module) {
        g_abandoned = false;
        // A failure throws before the count is raised. No destructor runs for an object whose
        // constructor threw, so the count stays right.
        ThrowIfFailed(LoadMapi());
    }
    ++g_references;
}

CGMapi::~CGMapi() {
    // After AbandonMapi the entry pointers are null, so logoff must not be reached.
    if (g_abandoned) return;
    if (m_hSession) g_mapi.logoff(m_hSession, WindowFor(nullptr), 0, 0);
    --g_references;
}

ULONG_PTR CGMapi::WindowFor(HWND window) const {
    const HWND chosen = window ? window : m_hParent;
    // The window may have been destroyed since it was given, so it is checked at each call; 0
    // means no parent. A given window that is gone yields 0, not the default parent.
    return chosen && IsWindow(chosen) ? reinterpret_cast<ULONG_PTR>(chosen) : 0;
}

ULONG CGMapi::Logon(const char* profile, FLAGS flags, const char* password, HWND parent) {
    // Stored before the call because WindowFor(nullptr) reads it, and kept even if the logon
    // fails.
    m_hParent = parent;
    LHANDLE session = 0;
    const ULONG result = g_mapi.logon(WindowFor(nullptr), const_cast<LPSTR>(profile ? profile : ""),
                                      password && *password ? const_cast<LPSTR>(password) : nullptr, flags, 0,
                                      &session);
    m_hSession = result == 0 ? session : 0;
    return result;
}

ULONG CGMapi::Logoff() {
    const ULONG result = g_mapi.logoff(m_hSession, WindowFor(nullptr), 0, 0);
    // A failed logoff keeps the handle, so the destructor tries once more.
    if (result == 0) m_hSession = 0;
    return result;
}

ULONG CGMapi::SendMail(CGMapiMessage& message, FLAGS flags, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    return g_mapi.sendMail(m_hSession, WindowFor(window), message.GetRecord(), flags, 0);
}

ULONG CGMapi::FindNext(CString& id, const char* type, FLAGS flags, const char* seed, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    char found[512] = "";
    const ULONG result = g_mapi.findNext(m_hSession, WindowFor(window), const_cast<LPSTR>(type ? type : ""),
                                         const_cast<LPSTR>(seed ? seed : ""), flags, 0, found);
    if (result == 0) {
        // Ends the text inside the buffer even if the library filled all 512 bytes. On failure id
        // keeps its old value.
        found[sizeof found - 1] = '\0';
        id = found;
    }
    return result;
}

ULONG CGMapi::ReadMail(const char* id, FLAGS flags, CGMapiMessage& message, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    // CopyFrom answers 98 while the message has a record, so it must be cleared first. A failed
    // read therefore leaves the message without one.
    message.Clear();
    lpMapiMessage record = nullptr;
    const ULONG result =
        g_mapi.readMail(m_hSession, WindowFor(window), const_cast<LPSTR>(id ? id : ""), flags, 0, &record);
    if (result != 0) {
        FreeBuffer(record);
        return result;
    }
    const int copied = message.CopyFrom(record);
    // The message has its own copies by now, so the buffer can go whether or not the copy
    // succeeded.
    FreeBuffer(record);
    return static_cast<ULONG>(copied);
}

ULONG CGMapi::DeleteMail(const char* id, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    return g_mapi.deleteMail(m_hSession, WindowFor(window), const_cast<LPSTR>(id ? id : ""), 0, 0);
}

ULONG CGMapi::ResolveName(const char* name, FLAGS flags, CGMapiRecip& list, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    if (!name || !*name) return 14;
    list.Clear();
    lpMapiRecipDesc recipient = nullptr;
    const ULONG result = g_mapi.resolveName(m_hSession, WindowFor(window), const_cast<LPSTR>(name), flags, 0,
                                            &recipient);
    // Copies one descriptor, and only on success; otherwise the list stays empty and the library's
    // code is passed on.
    const ULONG copied = result == 0 ? static_cast<ULONG>(list.CopyFrom(recipient, 1)) : result;
    FreeBuffer(recipient);
    return copied;
}

ULONG CGMapi::Address(const char* caption, ULONG editFields, const char* labels, CGMapiRecip& initial, FLAGS flags,
                      CGMapiRecip& result, HWND window) {
    if (!m_hSession) return kMailInvalidSession;
    // This happens before initial is read, so the two must be different lists for the initial
    // recipients to reach the address book.
    result.Clear();
    ULONG count = 0;
    lpMapiRecipDesc recipients = nullptr;
    const ULONG answer = g_mapi.address(m_hSession, WindowFor(window), const_cast<LPSTR>(caption), editFields,
                                        const_cast<LPSTR>(labels), initial.GetCount(), initial.GetArray(), flags, 0,
                                        &count, &recipients);
    ULONG code = answer;
    if (answer == 0 && count > 0) code = static_cast<ULONG>(result.CopyFrom(recipients, static_cast<long>(count)));
    FreeBuffer(recipients);
    return code;
}

ULONG CGMapi::FreeBuffer(void* buffer) {
    // The entry is null once the binding was unloaded or abandoned; the buffer is then left alone.
    if (!buffer || !g_mapi.freeBuffer) return 0;
    return g_mapi.freeBuffer(buffer);
}
