// A library on the class library whose start answers what the environment variable
// CLASSLIB_START_ANSWER says ("0": FALSE), and which counts its starts and exits in
// CLASSLIB_STARTS and CLASSLIB_EXITS for the test that loads it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "clapp.h"

namespace {

int readCount(const char* name) {
    char text[32] = {};
    return GetEnvironmentVariableA(name, text, sizeof text) ? std::atoi(text) : 0;
}

void bump(const char* name) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", readCount(name) + 1);
    SetEnvironmentVariableA(name, text);
}

class StartApp : public CWinApp {
public:
    StartApp() : CWinApp("Start Test") {}

    BOOL InitInstance() override {
        bump("CLASSLIB_STARTS");
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(m_hInstance));
        SetEnvironmentVariableA("CLASSLIB_START_INSTANCE", text);
        char answer[8] = {};
        GetEnvironmentVariableA("CLASSLIB_START_ANSWER", answer, sizeof answer);
        return answer[0] == '0' ? FALSE : TRUE;
    }

    int ExitInstance() override {
        bump("CLASSLIB_EXITS");
        return 0;
    }
};

StartApp theApp;

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return CWinApp::DllMain(instance, reason, reserved);
}
