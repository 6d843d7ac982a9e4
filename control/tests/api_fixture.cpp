#include "api_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gremain.h"

namespace {

template <typename Proc>
void bind(HMODULE module, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(proc, nullptr) << name << " is not exported";
}

Api loadApi() {
    Api a{};
    HMODULE parvane = LoadLibraryA("parvane.dll");
    EXPECT_NE(parvane, nullptr) << "parvane.dll did not load";
    if (!parvane) return a;
    bind(parvane, "CGRE_ReportOpenReportFromFile", a.OpenReportFromFile);
    bind(parvane, "CGRE_ReportOpenReportFromMemory", a.OpenReportFromMemory);
    bind(parvane, "CGRE_ReportOpenReportNew", a.OpenReportNew);
    bind(parvane, "CGRE_ReportSaveToFile", a.SaveToFile);
    bind(parvane, "CGRE_ReportSaveToMemory", a.SaveToMemory);
    bind(parvane, "CGRE_ReportClose", a.Close);
    bind(parvane, "CGRE_BaseDestroy", a.BaseDestroy);
    bind(parvane, "CGRE_BaseGetUserLong", a.BaseGetUserLong);
    bind(parvane, "CGRE_BaseSetUserLong", a.BaseSetUserLong);
    bind(parvane, "CGRE_ReportGetDefaultFont", a.GetDefaultFont);
    bind(parvane, "CGRE_ReportGetPageMargins", a.GetPageMargins);
    bind(parvane, "CGRE_ReportSetPageMargins", a.SetPageMargins);
    return a;
}

BOOL CALLBACK collectEngine(HWND window, LPARAM found) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, GRE_ENGINE_CLASS) == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

HHOOK g_hook = nullptr;
int g_boxes = 0;

LRESULT CALLBACK answerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        char name[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "#32770") == 0) {
            ++g_boxes;
            PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

const Api& api() {
    static const Api a = loadApi();
    return a;
}

std::vector<HWND> EngineWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), collectEngine, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND NewEngineWindow(const std::vector<HWND>& before) {
    for (HWND window : EngineWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    return nullptr;
}

BoxAnswerer::BoxAnswerer() {
    g_boxes = 0;
    g_hook = SetWindowsHookExA(WH_CBT, answerBoxes, nullptr, GetCurrentThreadId());
}

BoxAnswerer::~BoxAnswerer() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

int BoxAnswerer::count() const { return g_boxes; }

ScratchFile::ScratchFile(const char* prefix) {
    char directory[MAX_PATH];
    char name[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    GetTempFileNameA(directory, prefix, 0, name);
    DeleteFileA(name);
    path_ = name;
}

ScratchFile::~ScratchFile() { DeleteFileA(path_.c_str()); }

std::vector<unsigned char> ScratchFile::bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ScratchFile::write(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string SampleReportPath() {
    std::string path = std::string("Z:") + VELMORA_SAMPLE_REPORT;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}
