/*
 * Starts the program described by an outline item and owns the object attached to the interface.
 * RunApplication takes the keys and host program from LaunchEnvironment::Current;
 * RunApplicationWith then splits the item's launch text, lets BuildLaunchCommand form the command
 * line and hands it to the host. The environment is passed as a value, so the command depends on
 * the arguments alone.
 */
#include "ginterface.h"

#include <cstdio>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CGKestroveInterface, CGObject)
IMPLEMENT_DYNCREATE(CGDataSourceInterface, CGKestroveInterface)
IMPLEMENT_DYNCREATE(CGToolPalette, CGObject)

namespace {

// Appends printf-formatted text of any length.
template <typename... Args>
void appendFormat(std::string& out, const char* format, Args... args) {
    // The first call only measures; the buffer gets one more byte for the terminating zero, which
    // is not appended.
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return;
    std::vector<char> text(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), format, args...);
    out.append(text.data(), static_cast<size_t>(n));
}

bool equalsNoCase(const std::string& a, const char* b) { return lstrcmpiA(a.c_str(), b) == 0; }

}  // namespace

LaunchEnvironment LaunchEnvironment::Current() {
    LaunchEnvironment environment;
    // The high bit of the key state means the key is down.
    environment.ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    environment.shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) break;
        // A result equal to the buffer size means the path was cut, so the buffer doubles and the
        // call is repeated.
        if (n < path.size()) {
            environment.hostProgram = CString(path.data(), static_cast<int>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    if (environment.hostProgram.IsEmpty()) environment.hostProgram = "Wexfold.EXE";
    return environment;
}

CString BuildLaunchCommand(const LaunchEnvironment& environment, const LaunchArguments& launch,
                           HostOutline outline, HostItem item, HWND window) {
    // The target without its extension; an ".APP" target always runs inside the host.
    std::string target = static_cast<const char*>(launch.target);
    const size_t folderEnd = target.find_last_of("\\/:");
    const size_t dot = target.rfind('.');
    std::string extension;
    // A dot inside a folder name is no extension: in C:\a.b\prog the dot is at 4 and the last
    // separator at 6, so .EXE is added to the whole text.
    if (dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd)) {
        extension = target.substr(dot);
        target.erase(dot);
    }
    // The extension still holds its dot and case is ignored: X.app runs in the host without Ctrl,
    // and X.EXE becomes X.APP when Ctrl is down.
    const bool runMode = environment.ctrl || equalsNoCase(extension, ".APP");
    target += runMode ? ".APP" : ".EXE";

    std::string command = environment.shift ? "V:\\BIN\\MSVC.EXE " : "";
    // The handle travels as a 32-bit decimal number, the last word of the command in both modes.
    const auto windowWord = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(window));
    std::string line;
    if (runMode) {
        command += static_cast<const char*>(environment.hostProgram);
        command += " -r ";
        appendFormat(line, "%s \"%s\" %s %u %lu %u", command.c_str(), target.c_str(),
                     static_cast<const char*>(launch.arguments), static_cast<unsigned>(outline),
                     static_cast<unsigned long>(item), windowWord);
    } else {
        // Quoted here too: a folder with a blank in its name must not split the path.
        command += "\"" + target + "\" ";
        appendFormat(line, "%s %s %u %lu %u", command.c_str(), static_cast<const char*>(launch.arguments),
                     static_cast<unsigned>(outline), static_cast<unsigned long>(item), windowWord);
    }
    return CString(line.c_str());
}

CGKestroveInterface::~CGKestroveInterface() { delete m_attached; }

void CGKestroveInterface::SetAttached(CGObject* object) {
    // Attaching the same object again must not delete it. Any other pointer, null included, ends
    // the old object's life here.
    if (object == m_attached) return;
    delete m_attached;
    m_attached = object;
}

int CGKestroveInterface::GetLaunchArguments(const CGItem& item, LaunchArguments& out) {
    CHostString part;
    if (!item.GetChildText(kPartLaunch, part) || part.IsEmpty()) return 0;
    // Six fields separated by ','; the sixth is the rest of the text.
    std::string rest = static_cast<const char*>(part);
    std::string fields[6];
    // With fewer commas the later fields stay empty: "PROG,x" gives target PROG, arguments x and
    // both flags 0.
    for (int i = 0; i < 5; ++i) {
        const size_t comma = rest.find(',');
        fields[i] = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    fields[5] = rest;
    out.target = fields[0].c_str();
    out.arguments = fields[1].c_str();
    out.field3 = fields[2].c_str();
    out.field4 = fields[3].c_str();
    // The two flags are read differently: a Y anywhere in the fifth field sets flagA, while the
    // sixth must be exactly Y or y, so "Y,Z" there leaves flagB at 0.
    out.flagA = fields[4].find_first_of("Yy") != std::string::npos ? 1 : 0;
    out.flagB = equalsNoCase(fields[5], "Y") ? 1 : 0;
    return 1;
}

int CGKestroveInterface::RunApplication(CGItem& item, HWND window) {
    return RunApplicationWith(LaunchEnvironment::Current(), item, window);
}

// Returns 0 without launch text, 1 when the program started and 2 when the start failed, so a
// caller must compare with 1 rather than test for nonzero.
int CGKestroveInterface::RunApplicationWith(const LaunchEnvironment& environment, CGItem& item, HWND window) {
    LaunchArguments launch;
    if (!GetLaunchArguments(item, launch)) return 0;
    const CString command = BuildLaunchCommand(environment, launch, item.GetOutline(), item.GetItem(), window);
    LONG started = 0;
    BastrelSetLaunchState(1);
    const BOOL ok = BastrelProgramStart(command, 0, 1, &started);
    // The launch state is put back to 0 before the outcome is looked at, so a failed start does
    // not leave it at 1.
    BastrelSetLaunchState(0);
    int result = 2;
    if (ok) {
        item.SetModified(0, 0);
        result = 1;
    }
    // Done after a failed start too; a null or no longer existing window is passed over.
    if (window && IsWindow(window)) BringWindowToTop(window);
    return result;
}
