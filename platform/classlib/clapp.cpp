/*
 * Ties a library's application object to the loading and unloading of its module and keeps its
 * settings in the registry. The first object constructed registers itself in g_app, and DllMain
 * starts and stops that one. The order therefore matters: the object must exist before the attach
 * call arrives, or nothing is started. state_ carries the outcome from attach to detach, so that
 * the exit does not run twice. The settings calls share one path builder and do nothing useful
 * until SetRegistryKey has been given a key that is not empty.
 */
#include "clapp.h"

#include <cstring>

#include "cldoctempl.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp::CWinApp(const char* appName) : m_strAppName(appName) {
    // The first object wins; a later one is left out of DllMain and GetApp.
    if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
    // Deletes what is still listed. After ExitInstance the list is empty, so no template is
    // deleted twice.
    for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
    if (g_app == this) g_app = nullptr;
}

CWinApp* CWinApp::GetApp() { return g_app; }

int CWinApp::ExitInstance() {
    for (CDocTemplate* docTemplate : m_templates) delete docTemplate;
    m_templates.clear();
    return 0;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate) m_templates.push_back(docTemplate);
}

BOOL CWinApp::DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    CWinApp* app = g_app;
    if (reason == DLL_PROCESS_ATTACH) {
        DisableThreadLibraryCalls(instance);
        if (!app) return TRUE;
        app->m_hInstance = instance;
        if (app->InitInstance()) {
            app->state_ = State::started;
            return TRUE;
        }
        // A start that fails is undone at once; the detach that may follow finds the
        // exit already run.
        app->ExitInstance();
        app->state_ = State::exited;
        return FALSE;
    }
    // Only a start that succeeded is undone here.
    if (reason == DLL_PROCESS_DETACH && app && app->state_ == State::started) {
        // On detach the platform passes a non-null reserved when the process is ending and null
        // when the library is freed. The flag is set first so that ExitInstance can read it.
        app->m_bProcessEnding = reserved != nullptr;
        app->ExitInstance();
        app->state_ = State::exited;
    }
    return TRUE;
}

void CWinApp::SetRegistryKey(const char* key) { m_strRegistryKey = key; }

CString CWinApp::sectionKey(const char* section) const {
    CString path("Software\\");
    path += m_strRegistryKey;
    path += "\\";
    path += m_strAppName;
    path += "\\";
    path += section;
    return path;
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) const {
    // Without a key the path would lack its middle part, so the default is answered instead.
    if (m_strRegistryKey.IsEmpty() || !section || !entry) return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    DWORD size = sizeof value;
    // Only a DWORD entry is accepted; a missing entry or one of another type gives the default.
    if (RegGetValueA(HKEY_CURRENT_USER, sectionKey(section), entry, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    return value;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) const {
    CString answer(defaultValue);
    if (m_strRegistryKey.IsEmpty() || !section || !entry) return answer;
    const CString key = sectionKey(section);
    // The first call only asks for the size, terminator included, and the second fills a buffer of
    // that size. If the entry is gone or has grown in between, the second call fails and the
    // default is returned.
    DWORD size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, key, entry, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return answer;
    CString value;
    char* buffer = value.GetBuffer(static_cast<int>(size));
    if (RegGetValueA(HKEY_CURRENT_USER, key, entry, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return answer;
    value.ReleaseBuffer();
    return value;
}

bool CWinApp::WriteProfileInt(const char* section, const char* entry, int value) const {
    if (m_strRegistryKey.IsEmpty() || !section || !entry) return false;
    const auto data = static_cast<DWORD>(value);
    return RegSetKeyValueA(HKEY_CURRENT_USER, sectionKey(section), entry, REG_DWORD, &data, sizeof data) ==
           ERROR_SUCCESS;
}

bool CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) const {
    if (m_strRegistryKey.IsEmpty() || !section || !entry) return false;
    const CString key = sectionKey(section);
    // No value removes the entry, as the platform's profile calls do.
    if (!value) {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &handle) != ERROR_SUCCESS) return false;
        const LONG removed = RegDeleteValueA(handle, entry);
        RegCloseKey(handle);
        return removed == ERROR_SUCCESS;
    }
    // The size stored for a string counts its terminator, hence the + 1.
    return RegSetKeyValueA(HKEY_CURRENT_USER, key, entry, REG_SZ, value,
                           static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}
