/*
 * Gives the tests plain strings to compare: from a document block in global memory, from the
 * clipboard, and from a file as unrtf reads it. RenderWindow supplies clipboard data on demand: a
 * reader such as ClipboardText makes Windows send WM_RENDERFORMAT to the clipboard's owner, and
 * the window procedure passes that on to the test's render function. ReadWithUnrtf works in a
 * temporary folder beside the file, converts its paths with UnixPath, and uses FilesIn to empty
 * the folder afterwards.
 */
#include "rtf_fixture.h"

#include <algorithm>
#include <cstring>

#include "file_fixture.h"
#include "grertf.h"
#include "unixshell.h"

std::string RtfText(HGLOBAL document) {
    const auto* head = document ? static_cast<const RtfDocument*>(GlobalLock(document)) : nullptr;
    if (!head) return {};
    const char* text = reinterpret_cast<const char*>(head) + RTF_HEAD_SIZE;
    // used counts the head as well as the text but not the terminator: with used at RTF_HEAD_SIZE
    // + 5 the text has 5 characters, and the byte checked below is the sixth.
    std::string result(text, head->used - RTF_HEAD_SIZE);
    // The text is kept zero-terminated.
    if (text[result.size()] != '\0') result += "<not terminated>";
    GlobalUnlock(document);
    return result;
}

std::string RtfOpening() {
    return "{\\rtf1\\ansi\\ansicpg" + std::to_string(GetACP()) + " \\deff0\\deflang1024{\\fonttbl";
}

// A folder that cannot be searched gives an empty list, the same as an empty folder. Subfolders
// are listed too. Sorting is needed because the order in which FindNextFileA returns names depends
// on the file system.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0)
            names.push_back(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Rendering window ---------------------------------------------------------------------

namespace {
constexpr char kRenderClass[] = "VelmoraRtfRenderTest";
}

RenderWindow::RenderWindow() {
    // The class is registered once per process, by the first RenderWindow; a second registration
    // under the same name would fail.
    static const ATOM registered = [] {
        WNDCLASSA c = {};
        c.lpfnWndProc = Procedure;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = kRenderClass;
        return RegisterClassA(&c);
    }();
    if (registered)
        window_ = CreateWindowA(kRenderClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                                this);
}

RenderWindow::~RenderWindow() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK RenderWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<RenderWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // The window keeps the object's address from here on, so the object must stay where it is
        // until its destructor destroys the window.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<RenderWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // self is null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO; they
    // take the default path.
    if (message == WM_RENDERFORMAT && self) {
        ++self->renders;
        // The request is counted even when no render function is set.
        if (self->render) self->render(static_cast<UINT>(wParam));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string ClipboardText(UINT format) {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    // The handle still belongs to the clipboard, so it is unlocked but not freed. For a format
    // promised without data, this call runs the owner's rendering before it returns.
    if (HANDLE data = GetClipboardData(format)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The text ends at the first zero byte, or at the block's size if there is none.
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The reader ------------------------------------------------------------------------------

std::string UnixPath(const std::string& windowsPath) {
    using Proc = char*(CDECL*)(LPCWSTR);
    // Only Wine's kernel32 exports this function, so on Windows the pointer is null and the result
    // empty.
    static const auto convert = reinterpret_cast<Proc>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert) return {};
    wchar_t wide[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
    char* unixName = convert(wide);
    if (!unixName) return {};
    std::string result = unixName;
    // Wine allocates the name on the process heap, so it is freed there once copied.
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

ReaderResult ReadWithUnrtf(const std::string& rtfPath) {
    ReaderResult result;
    char full[MAX_PATH] = {};
    // The script changes its folder before unrtf opens the file, so a relative path would no
    // longer lead to it.
    GetFullPathNameA(rtfPath.c_str(), sizeof full, full, nullptr);
    const std::string folder = std::string(full) + ".reader";
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string unixFile = UnixPath(full), unixFolder = UnixPath(folder);
    // The script puts both paths in single quotes, which a quote within a path would end early.
    if (unixFile.empty() || unixFolder.empty() || unixFile.find('\'') != std::string::npos ||
        unixFolder.find('\'') != std::string::npos) {
        result.text = "not running under Wine: no Unix program can be started";
        RemoveDirectoryA(folder.c_str());
        return result;
    }
    const std::string textFile = folder + "\\text.txt", missingFile = folder + "\\missing.txt";
    // Wine starts a Unix program given by its Unix path; it gets no wait handle, so the
    // script renames its output into place when it is complete and the test waits
    // for that name. unrtf also writes the pictures it finds into its current folder.
    std::string command = "/bin/sh -c \"PATH=/usr/local/bin:/usr/bin:/bin; export PATH; cd '" + unixFolder +
                          "' || exit 1; if command -v unrtf >/dev/null 2>&1; then unrtf --text '" + unixFile +
                          "' > text.part 2>&1; mv text.part text.txt; else : > missing.txt; fi\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessA takes its command line as a non-const pointer, hence the terminated copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        result.text = "the shell could not be started through Wine";
    } else {
        CloseStartedHandles(process);
        // 600 waits of 100 ms make one minute; either file ends the wait early.
        for (int waited = 0; waited < 600 && !Exists(textFile) && !Exists(missingFile); ++waited) Sleep(100);
        if (Exists(missingFile)) {
            result.text = "unrtf is not installed (scripts/setup installs it)";
        } else if (Exists(textFile)) {
            const Bytes bytes = ReadBytes(textFile);
            result.available = true;
            result.text.assign(bytes.begin(), bytes.end());
        } else {
            result.available = true;  // it should have answered: let the test fail on the text
            result.text = "<unrtf gave no answer within a minute>";
        }
    }
    // RemoveDirectoryA removes only an empty folder, so the script's output and any pictures go
    // first.
    for (const std::string& name : FilesIn(folder)) DeleteFileA((folder + "\\" + name).c_str());
    RemoveDirectoryA(folder.c_str());
    return result;
}
