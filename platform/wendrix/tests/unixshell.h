// Runs a shell script outside Wine and waits for what it writes. A Unix program started
// from Wine runs on its own, so the script's last step renames its output into place
// and the test waits for that file. Also keeps the user's international values across
// a run of a program under another locale.
#pragma once
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The international values of the user, kept and put back: a program that starts under
// another locale makes Wine rewrite them all for that locale.
class InternationalValues {
public:
    InternationalValues() {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        for (DWORD i = 0;; ++i) {
            char name[256];
            BYTE data[1024];
            DWORD nameLen = sizeof name, dataLen = sizeof data, type = 0;
            if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &dataLen) != ERROR_SUCCESS) break;
            values_.push_back({name, type, std::vector<BYTE>(data, data + dataLen)});
        }
        RegCloseKey(key);
    }
    ~InternationalValues() {
        HKEY key;
        if (values_.empty() || RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
        for (const Value& v : values_)
            RegSetValueExA(key, v.name.c_str(), 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size()));
        RegCloseKey(key);
    }
    InternationalValues(const InternationalValues&) = delete;
    InternationalValues& operator=(const InternationalValues&) = delete;

private:
    static constexpr const char* kKey = "Control Panel\\International";
    struct Value {
        std::string name;
        DWORD type;
        std::vector<BYTE> data;
    };
    std::vector<Value> values_;
};
