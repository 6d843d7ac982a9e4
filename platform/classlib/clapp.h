// The application object of a DLL: one per module, made with the module's static
// objects. Its start runs when the library is loaded into a process (a FALSE start
// fails the load, after its exit has undone what the start did); its exit runs when
// the library is unloaded. Settings live in the registry under
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
#pragma once
#include <windows.h>

#include <vector>

#include "clcmdtarget.h"
#include "clstring.h"

class CDocTemplate;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* appName);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // The layer's exit: the document templates go.
    virtual int ExitInstance();

    // Keeps the template (owned from here on).
    void AddDocTemplate(CDocTemplate* docTemplate);
    int GetDocTemplateCount() const { return static_cast<int>(m_templates.size()); }
    CDocTemplate* GetDocTemplate(int index) const { return m_templates.at(static_cast<size_t>(index)); }

    // The settings key: Software\<key>\<application name>.
    void SetRegistryKey(const char* key);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "") const;
    bool WriteProfileInt(const char* section, const char* entry, int value) const;
    bool WriteProfileString(const char* section, const char* entry, const char* value) const;

    // The module's application object, or null.
    static CWinApp* GetApp();
    // The library's start and stop; the module's entry point passes its calls here.
    static BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

    CString m_strAppName;
    CString m_strProfileName;
    CString m_strRegistryKey;
    HINSTANCE m_hInstance = nullptr;
    // Set while the exit runs because the process ends (not because the library was
    // freed): the platform then unloads every library at once.
    bool m_bProcessEnding = false;

private:
    enum class State { loaded, started, exited };
    std::vector<CDocTemplate*> m_templates;
    CString sectionKey(const char* section) const;
    State state_ = State::loaded;
};
