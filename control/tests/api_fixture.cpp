/*
 * Loads parvane.dll and drives its exports for the tests in the role of a host program. The
 * exports are reached in two ways, through a table filled once and through a lookup by name at
 * each call, and both record a test failure for a missing one. A new engine window is found by
 * difference: the thread's windows are listed before a call and compared with those after it. The
 * box-answering hook keeps its state in file-level variables, whereas the row and value callbacks
 * share a HostRows passed as their user argument, the first moving the position that the second
 * reads.
 */
#include "api_fixture.h"

#include <winternl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cgrereport.h"
#include "gremain.h"

namespace {

// Proc is deduced from the table member, so the address takes the type declared in the header. The
// step through void* avoids a warning about casting between unlike function types. A missing
// export leaves null in proc and the test goes on, so the remaining names are still checked.
template <typename Proc>
void bind(HMODULE module, const char* name, Proc& proc) {
    proc = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    EXPECT_NE(proc, nullptr) << name << " is not exported";
}

Api loadApi() {
    // Zeroed first, so that the early return below hands back null pointers and not garbage.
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

// A class name too long for the buffer is cut and so cannot match. Returning TRUE keeps the
// enumeration going to the last window.
BOOL CALLBACK collectEngine(HWND window, LPARAM found) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::strcmp(name, GRE_ENGINE_CLASS) == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

// A hook procedure gets no user pointer, so the hook and the count live here, shared by
// BoxAnswerer and answerBoxes.
HHOOK g_hook = nullptr;
int g_boxes = 0;

// Runs on the hooked thread when a window is about to be activated. "#32770" is the system's class
// for dialogs, message boxes among them, so another dialog of that class would be counted and
// answered too.
LRESULT CALLBACK answerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        char name[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "#32770") == 0) {
            ++g_boxes;
            // Posted, not sent: the box is still being activated here, and the command has to wait
            // for the box's own message loop.
            PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

FARPROC ApiProc(const char* name) {
    // Loaded at the first call and never freed here, so the library stays in the process between
    // tests.
    static HMODULE parvane = LoadLibraryA("parvane.dll");
    FARPROC proc = parvane ? GetProcAddress(parvane, name) : nullptr;
    EXPECT_NE(proc, nullptr) << name << " is not exported";
    return proc;
}

ApiReport::ApiReport() {
    // Must come before the report is opened, or the new engine window would already be in the list
    // and could not be told apart.
    const auto before = EngineWindows();
    report = API(CGRE_ReportOpenReportNew)();
    EXPECT_NE(report, nullptr);
    engine = NewEngineWindow(before);
    name = API(CGRE_ReportCreateInput)(report, "Name", CGRE_TYPE_STRING, -1);
    amount = API(CGRE_ReportCreateInput)(report, "Amount", CGRE_TYPE_NUMBER, -1);
    group = API(CGRE_ReportCreateGroup)(report, 1, name);
    // The last argument picks the block's place in the group: 0 for the header here, 2 for the
    // footer below, 1 for the detail block.
    header = API(CGRE_GroupCreateBlock)(report, group, 0);
    footer = API(CGRE_GroupCreateBlock)(report, group, 2);
    detailGroup = API(CGRE_ReportAttachGroup)(report, 0);
    detail = API(CGRE_GroupAttachBlock)(report, detailGroup, 1);
    line = API(CGRE_BlockAttachLine)(report, detail, 0);
    nameField = API(CGRE_LineCreateField)(report, line);
    amountField = API(CGRE_LineCreateField)(report, line);
    formulas = API(CGRE_ReportAttachFormulas)(report);
    // The formula texts refer to the inputs Name and Amount by name, so both inputs are made
    // earlier.
    nameFormula = API(CGEE_FormulasCreateFormula)(formulas, "ShownName", "Name");
    amountFormula = API(CGEE_FormulasCreateFormula)(formulas, "ShownAmount", "Amount");
    API(CGRE_FieldSetDataFormula)(report, nameField, formulas, nameFormula);
    API(CGRE_FieldSetDataFormula)(report, amountField, formulas, amountFormula);
    API(CGRE_FieldSetLeft)(report, amountField, 2500);
    note = API(CGRE_ReportCreateVariable)(report, "Note", CGRE_TYPE_STRING);
    for (DWORD made : {name, amount, group, header, footer, detailGroup, detail, line, nameField, amountField, note})
        EXPECT_NE(made, 0u);
    EXPECT_NE(formulas, 0u);
    EXPECT_NE(nameFormula, 0u);
    EXPECT_NE(amountFormula, 0u);
}

// The image travels through a global memory block. It starts at one byte and is passed by address,
// so the save can size it or put another handle in its place; whatever handle comes back is the
// one opened and freed.
std::unique_ptr<CGREReport> LocalCopy(const ApiReport& r) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_EQ(API(CGRE_ReportSaveToMemory)(r.report, &block), 1);
    auto local = std::make_unique<CGREReport>();
    EXPECT_EQ(local->OpenFromMemory(block), 1);
    GlobalFree(block);
    return local;
}

ApiReport::~ApiReport() {
    if (report) API(CGRE_ReportClose)(report);
}

// The text is copied out before the string is freed, and the caller's handle is set to 0, so a
// second call gives an empty text instead of freeing twice. Without a length, the copy ends at the
// first zero byte.
std::string TakeHostString(HostString& string) {
    std::string text;
    if (string) {
        text = BastrelStringLock(string, nullptr);
        BastrelStringFree(string);
    }
    string = 0;
    return text;
}

const Api& api() {
    static const Api a = loadApi();
    return a;
}

std::vector<HWND> EngineWindows() {
    std::vector<HWND> found;
    // Lists the thread's top-level windows and not child windows; the engine window is created
    // without a parent.
    EnumThreadWindows(GetCurrentThreadId(), collectEngine, reinterpret_cast<LPARAM>(&found));
    return found;
}

// If a call made several engine windows, the first one enumerated is returned, so callers take the
// list again between two opens. Null means that no new window appeared.
HWND NewEngineWindow(const std::vector<HWND>& before) {
    for (HWND window : EngineWindows())
        if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    return nullptr;
}

// Starts the count again from zero. Two of these alive together would share the count and
// overwrite each other's hook handle.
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
    // With 0 as its number, GetTempFileNameA picks an unused name and creates an empty file there.
    // The file is deleted at once, so the path starts out naming nothing.
    GetTempFileNameA(directory, prefix, 0, name);
    DeleteFileA(name);
    path_ = name;
}

ScratchFile::~ScratchFile() { DeleteFileA(path_.c_str()); }

// Binary mode keeps line-end bytes as they are, which byte comparisons rely on. A file that does
// not exist reads as an empty vector.
std::vector<unsigned char> ScratchFile::bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ScratchFile::write(const std::vector<unsigned char>& bytes) const {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Turns a slash path into a drive path: /a/b becomes Z:\a\b.
std::string SampleReportPath() {
    std::string path = std::string("Z:") + VELMORA_SAMPLE_REPORT;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// With the three default rows, the calls leave at as 0, 1 and 2 and return TRUE, then 3 and FALSE.
BOOL CALLBACK HostRowProc(HGREREPORT, LONG mode, LPARAM user) {
    auto* rows = reinterpret_cast<HostRows*>(user);
    rows->at = mode == CGRE_ROW_FIRST ? 0 : rows->at + 1;
    return rows->at < rows->rows.size();
}

BOOL CALLBACK HostValueProc(HGREREPORT, DWORD, LONG index, CGREValue* value, LPARAM user) {
    auto* rows = reinterpret_cast<HostRows*>(user);
    // failRow counts from 1 and at from 0: failRow 2 fails while at is 1. The default 0 never
    // matches. The failure comes on the amount, index 1, not on the name.
    if (rows->failRow == rows->at + 1 && index == 1) return FALSE;
    if (value->type == CGRE_TYPE_STRING) {
        value->text = rows->rows[rows->at].first;
    } else {
        // The decimal cell of a small whole number: one base-100 digit.
        value->number[0] = 2;
        value->number[1] = 0xC1;
        // A single digit holds amounts up to 99, so larger ones do not fit these rows.
        value->number[2] = static_cast<BYTE>(rows->rows[rows->at].second);
    }
    return TRUE;
}

// Walks the loader's module list in the process block and compares base addresses, since a module
// handle is the module's base address.
int LoadCountOf(HMODULE module) {
    // The loader's record of a module, as far as its count: the three links, the base,
    // entry point and size, the two names, the flags, then the count.
    struct LoaderEntry {
        // The fields up to loadCount must keep this order and these types: the count is read by
        // its offset.
        LIST_ENTRY inLoadOrder, inMemoryOrder, inInitOrder;
        void* base;
        void* entryPoint;
        ULONG size;
        UNICODE_STRING fullName, baseName;
        ULONG flags;
        SHORT loadCount;
    };
    // The compiler's bounds check misreads the thread block's segment read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    const PEB* process = NtCurrentTeb()->ProcessEnvironmentBlock;
#pragma GCC diagnostic pop
    // The list is circular and its head is not a module, so the walk ends on coming back to the
    // head.
    LIST_ENTRY* head = &process->Ldr->InMemoryOrderModuleList;
    for (LIST_ENTRY* link = head->Flink; link != head; link = link->Flink) {
        // The links point at the inMemoryOrder member, not at the start of the entry, so its
        // offset is subtracted.
        const auto* entry = CONTAINING_RECORD(link, LoaderEntry, inMemoryOrder);
        if (entry->base == module) return entry->loadCount;
    }
    return -1;
}
