// Runs a shell script outside Wine and waits for what it writes. A Unix program started
// from Wine runs on its own, so the script's last step renames its output into place
// and the test waits for that file.
#pragma once
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

// `body` writes its result to "$OUT"; answers that result, or "<no result>".
inline std::string runUnixScript(const std::string& name, const std::string& body, int timeoutMs = 90000) {
    const std::string base = "/tmp/wendrix-" + name;
    {
        std::ofstream script("Z:" + base + ".sh", std::ios::binary);
        script << "OUT=" << base << ".tmp\n" << body << "\nmv " << base << ".tmp " << base << ".out\n";
    }
    std::string cmd = "Z:\\bin\\sh " + base + ".sh";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return "<no result>";
    const std::string out = "Z:" + base + ".out";
    std::string result = "<no result>";
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        std::ifstream f(out, std::ios::binary);
        if (f) {
            std::stringstream all;
            all << f.rdbuf();
            result = all.str();
            break;
        }
        Sleep(100);
    }
    DeleteFileA(out.c_str());
    DeleteFileA(("Z:" + base + ".sh").c_str());
    return result;
}
