// Engine start-up and shut-down, and the engine's messages about itself.
#include "gremain.h"

#include <cstring>

#include "grectx.h"
#include "greerror.h"
#include "gregdi.h"
#include "greheld.h"
#include "grestrings.h"
#include "grewin.h"
#include "spm.h"
#include "wendrix.h"

HINSTANCE GreModuleInstance = nullptr;
GreNumber GreZeroNumber = {};
GreNumber GreNullNumber = {};
char* GreLineBreakText = nullptr;
void* GreWorkBuffer = nullptr;
void* GreObjectChangeProc = nullptr;
void* GreDeletePermissionProc = nullptr;

namespace {

constexpr char kModule[] = "GREMAIN.C";
constexpr int kNameSlot = 19;  // at most 18 characters and the terminator

// The built-in function names, loaded from the string table at start-up.
char g_builtinNames[GRE_BUILTIN_COUNT][kNameSlot];
bool g_shutDown = false;

// The string resource of each built-in function, by function number.
constexpr uint16_t kBuiltinIds[GRE_BUILTIN_COUNT] = {
    IDS_FN_AVERAGE,          IDS_FN_COUNT,           IDS_FN_CURRENT_DATE,      IDS_FN_CURRENT_TIME,
    IDS_FN_MAXIMUM,          IDS_FN_MINIMUM,         IDS_FN_PAGE_NUMBER,       IDS_FN_REPORT_AVERAGE,
    IDS_FN_REPORT_COUNT,     IDS_FN_REPORT_MAXIMUM,  IDS_FN_REPORT_MINIMUM,    IDS_FN_REPORT_SUM,
    IDS_FN_SUM,              IDS_FN_REPORT_FILE_NAME, IDS_FN_REPORT_DRIVER,    IDS_FN_REPORT_DEVICE,
    IDS_FN_REPORT_PORT,      IDS_FN_XTAB_COL_COUNT,  IDS_FN_XTAB_COL_HEADINGS, IDS_FN_XTAB_ROW_COUNT,
    IDS_FN_XTAB_ROW_HEADINGS, IDS_FN_STRTAB_SEPARATE, IDS_FN_STRTAB_COL_SUPPRESS, IDS_FN_STRTAB_ROW_SUPPRESS,
};

}  // namespace

int GreRegisterEngineClass(HINSTANCE instance, const char* className, int extraBytes) {
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = GreEngineWndProc;
    wc.cbWndExtra = extraBytes;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = className;
    return RegisterClassA(&wc) ? 1 : 0;
}

namespace {

bool g_startFailed = false;
bool g_sharedMade = false;

// The start's steps; a start tried again after a failure does only what is missing.
bool startEngine(HINSTANCE instance) {
    WNDCLASSA existing = {};
    const bool registered =
        GetClassInfoA(instance, GRE_ENGINE_CLASS, &existing) && existing.lpfnWndProc == GreEngineWndProc;
    if (!registered && !GreRegisterEngineClass(instance, GRE_ENGINE_CLASS, GRE_ENGINE_EXTRA_BYTES)) return false;
    GreModuleInstance = instance;
    ToolsNumSetInt(GreZeroNumber, 0);
    ToolsNumSetNull(GreNullNumber);
    if (!GreLineBreakText) {
        GreLineBreakText = static_cast<char*>(ToolsMemAlloc(4));
        if (!GreLineBreakText) return false;
        std::memcpy(GreLineBreakText, "\r\n", 3);
    }
    if (g_sharedMade) return true;
    // The device and font manager comes first: the drawing units read the screen
    // from it and make the border widths, the shared pens and brushes and the caches.
    SpmStartup();
    GreGdiInit();
    for (uint32_t n = 1; n <= GRE_BUILTIN_COUNT; ++n) {
        const uint32_t id = GreGetBuiltinNameId(n);
        if (id == 0) {
            GreInternalError(kModule, 245);
            continue;
        }
        LoadStringA(instance, id, g_builtinNames[n - 1], kNameSlot);
    }
    // Drawing does without the work buffer when it cannot be had.
    GreWorkBuffer = ToolsMemAlloc(GRE_WORK_BUFFER_SIZE);
    g_sharedMade = true;
    return true;
}

}  // namespace

extern "C" int WINAPI GreEngineStartup(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH || g_shutDown) return 1;
    if (GreModuleInstance && !g_startFailed) return 1;
    g_startFailed = !startEngine(instance);
    return g_startFailed ? 0 : 1;
}

bool GreEngineStartFailed() { return g_startFailed; }

extern "C" int WINAPI GreEngineShutdown(HINSTANCE) {
    if (!GreModuleInstance || g_shutDown) return 1;
    g_shutDown = true;
    SpmShutdown();
    GreGdiCacheRelease();
    ToolsMemFree(GreWorkBuffer);
    GreWorkBuffer = nullptr;
    return 1;
}

uint32_t GreGetBuiltinNameId(uint32_t number) {
    return number >= 1 && number <= GRE_BUILTIN_COUNT ? kBuiltinIds[number - 1] : 0;
}

const char* GreGetBuiltinName(uint32_t number) {
    return number >= 1 && number <= GRE_BUILTIN_COUNT ? g_builtinNames[number - 1] : "";
}

int GreOutOfMemoryMessage(HWND owner) {
    return GreMessageBoxFromTable(owner, IDS_OUT_OF_MEMORY, IDS_REPORT, MB_OK | MB_ICONHAND | MB_SYSTEMMODAL);
}
