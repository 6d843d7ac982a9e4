/*
 * Opens a top-level Design window over an existing engine window and gives everything back in one
 * teardown routine. Creation starts the custom controls, pins the library and then makes the
 * window, recording each gain as it goes, so DestroyDesignerWindow can also clean up after a
 * failure halfway. That routine clears what it releases, so the destructor can run it again
 * without effect.
 */
#include "designlauncher.h"

#include <cstring>

#include "customcontrols.h"

void FillLauncherRecord(DesignCreateRecord& record, HWND engine) {
    std::memset(&record, 0, sizeof record);
    record.engine = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(engine));
    record.flags = DSN_CREATE_NEW | DSN_CREATE_KEEP_ENGINE;
    record.hostWord1 = 1;
    record.hostWord2 = 1;
    record.linkSampleData = 1;
    for (int n = 0; n < DSN_COMMAND_COUNT; ++n) record.commandIds[n] = static_cast<uint16_t>(n);
}

int DesignerLauncherWnd::CreateDesignerWindow(HWND engine) {
    if (m_hWnd) return 0;
    if (!StartCustomControls()) return 0;
    m_controlsStarted = true;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(ClModuleInstance(), path, sizeof path);
    // Loading the module by its own path raises its reference count, which keeps the code mapped
    // while the window uses it.
    m_library = LoadLibraryA(path);
    if (!m_library) {
        DestroyDesignerWindow();
        return 0;
    }
    DesignCreateRecord record;
    FillLauncherRecord(record, engine);
    HMENU menu = LoadMenuA(ClModuleInstance(), "RepoMenu");
    HWND window = CreateWindowExA(0, DESIGN_CLASS_NAME, "Halvern", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu, ClModuleInstance(), &record);
    if (!window) {
        // A menu passes to a window only when the window is created, so after a failure it must be
        // destroyed here.
        if (menu) DestroyMenu(menu);
        DestroyDesignerWindow();
        return 0;
    }
    Attach(window);
    return 1;
}

void DesignerLauncherWnd::DestroyDesignerWindow() {
    if (m_hWnd) {
        HWND window = Detach();
        if (::IsWindow(window)) ::DestroyWindow(window);
    }
    if (m_library) FreeLibrary(m_library);
    m_library = nullptr;
    if (m_controlsStarted) StopCustomControls();
    m_controlsStarted = false;
}
