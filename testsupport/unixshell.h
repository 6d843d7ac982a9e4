// Test support under Wine: a shell script run outside Wine, and this test program run
// once more under another code page. A Unix program started from Wine runs on its own,
// so the script's last step renames its output into place and the test waits for it.
#pragma once
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The handles of a program just started. Wine starts a Unix program without a process of
// its own: hProcess comes back 0 and hThread holds no handle of ours, and closing that
// value would close whatever handle of this process happens to have it (the window
// station's, say, after which the clipboard cannot be opened any more).
inline void CloseStartedHandles(PROCESS_INFORMATION& started) {
    if (started.hProcess) {
        if (started.hThread) CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
    started.hProcess = started.hThread = nullptr;
}

// `body` writes its result to "$OUT"; answers that result, or "<no result>".
inline std::string runUnixScript(const std::string& name, const std::string& body, int timeoutMs = 90000) {
    const std::string base = "/tmp/velmora-" + name;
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
    CloseStartedHandles(pi);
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

// A print job's title of its own, by which its PDF is found: no other print of this
// run, nor of another run on this machine at the same time (in another Wine prefix,
// whose programs may have the same process ids), takes the same. Letters and digits
// only, as the PDF printer keeps them in the file's name.
inline std::string UniqueJobTitle(const std::string& prefix) {
    static LONG n = 0;
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    char title[64];
    std::snprintf(title, sizeof title, "%llxp%lun%ld", static_cast<unsigned long long>(now.QuadPart),
                  GetCurrentProcessId(), InterlockedIncrement(&n));
    return prefix + title;
}

// What came out of the PDF printer: its page count, its page size and its text (pages
// separated by form feeds), read by the poppler tools outside Wine. The PDF lands in the
// printing user's ~/PDF under the document's name a few seconds after the job; the file
// whose name holds the token is read and removed.
struct PrintedPdf {
    int pages = -1;
    std::string pageSize;  // pdfinfo's "Page size", e.g. "612 x 792 pts (letter)"
    std::string text;
};

// The lines of a script that wait, within a minute and a half, for the newest PDF whose
// name holds the token to stop growing, and leave its path in $f ("" when none came).
inline std::string PrintedPdfWait(const std::string& token) {
    return "f=\n"
           "for i in $(seq 1 300); do\n"
           "  f=$(ls -t \"$HOME\"/PDF/*" + token + "*.pdf 2>/dev/null | head -n 1)\n"
           "  if [ -n \"$f\" ]; then\n"
           "    a=$(stat -c %s \"$f\"); sleep 0.3; b=$(stat -c %s \"$f\")\n"
           "    [ \"$a\" = \"$b\" ] && [ \"$a\" -gt 0 ] && break\n"
           "  fi\n"
           "  sleep 0.2\n"
           "done\n";
}

inline PrintedPdf ReadPrintedPdf(const std::string& token) {
    const std::string out = runUnixScript("pdf-" + token, PrintedPdfWait(token) +
                                          "{ pdfinfo \"$f\" | sed -n 's/^Pages: *//p'; "
                                          "pdfinfo \"$f\" | sed -n 's/^Page size: *//p'; pdftotext -layout \"$f\" -; } > "
                                          "\"$OUT\" 2>&1\n"
                                          "rm -f \"$f\"");
    PrintedPdf result;
    const size_t eol = out.find('\n');
    if (out == "<no result>" || eol == std::string::npos) return result;
    result.pages = std::atoi(out.substr(0, eol).c_str());
    const size_t eol2 = out.find('\n', eol + 1);
    if (eol2 == std::string::npos) return result;
    result.pageSize = out.substr(eol + 1, eol2 - eol - 1);
    result.text = out.substr(eol2 + 1);
    return result;
}

// The words of the first printed page with their boxes, in points from the page's top
// left (pdftotext -bbox), and the page size; read like ReadPrintedPdf.
struct PrintedWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PrintedPdfWords {
    std::string pageSize;  // as ReadPrintedPdf's, "" when nothing came
    std::vector<PrintedWord> words;
};

inline PrintedPdfWords ReadPrintedPdfWords(const std::string& token) {
    const std::string out = runUnixScript("words-" + token, PrintedPdfWait(token) +
                                          "{ pdfinfo \"$f\" | sed -n 's/^Page size: *//p'; "
                                          "pdftotext -f 1 -l 1 -bbox \"$f\" - | grep '<word '; } > \"$OUT\" 2>&1\n"
                                          "rm -f \"$f\"");
    PrintedPdfWords result;
    std::istringstream lines(out == "<no result>" ? std::string() : out);
    std::getline(lines, result.pageSize);
    for (std::string line; std::getline(lines, line);) {
        PrintedWord w;
        const size_t open = line.find('>'), close = line.rfind("</word>");
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.xMin, &w.yMin,
                        &w.xMax, &w.yMax) != 4 ||
            open == std::string::npos || close == std::string::npos || close < open)
            continue;
        w.text = line.substr(open + 1, close - open - 1);
        result.words.push_back(w);
    }
    return result;
}

// How many PDFs whose name holds the token arrive within a few seconds (a cancelled job
// must give none).
inline int PdfsArriving(const std::string& token) {
    const std::string out =
        runUnixScript("count-" + token, "sleep 5; ls \"$HOME\"/PDF/*" + token + "*.pdf 2>/dev/null | wc -l > \"$OUT\"");
    return std::atoi(out.c_str());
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

// The double-byte paths need a double-byte code page, which Wine takes from the locale
// that a program starts in. Runs this test program once more under Japanese (code page
// 932) with the given test filter and VELMORA_DBCS_CHILD=1 (and VELMORA_FUZZ_SEED and
// VELMORA_FUZZ_CASE when set here); answers what it printed, ending "exit=<code>".
inline std::string RunUnderJapaneseCodePage(const std::string& filter) {
    char path[MAX_PATH], loader[MAX_PATH], prefix[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    // Wine names its loader and prefix to its programs, not to Unix ones.
    if (!GetEnvironmentVariableA("WINELOADER", loader, sizeof loader) ||
        !GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix))
        return "<not under Wine>";
    InternationalValues keep;
    std::string env;
    for (const char* name : {"VELMORA_FUZZ_SEED", "VELMORA_FUZZ_CASE"}) {
        char value[64];
        const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        if (n > 0 && n < sizeof value) env += std::string(name) + "='" + value + "' ";
    }
    return runUnixScript("dbcs-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()),
                         std::string("cd /tmp; WINEPREFIX='") + prefix + "' LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 " +
                             "VELMORA_DBCS_CHILD=1 " + env + "'" + loader + "' '" + path + "' --gtest_filter='" +
                             filter + "' > \"$OUT\" 2>&1; echo \"exit=$?\" >> \"$OUT\"");
}

// Whether this program is the run under code page 932 of RunUnderJapaneseCodePage.
inline bool IsJapaneseCodePageRun() { return GetEnvironmentVariableA("VELMORA_DBCS_CHILD", nullptr, 0) != 0; }

// Runs this test program once more, in a fresh process, with the given test filter and
// the environment variable `childSwitch` set to 1 (for the child's tests to see that they
// run as the child); answers the child's exit code (0 when its tests passed), or 1 when
// it could not start, or 2 when it did not end within the time.
inline DWORD RunThisProgramAgain(const std::string& filter, const char* childSwitch, DWORD timeoutMs = 120000) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string cmd = std::string("\"") + path + "\" --gtest_filter=" + filter;
    SetEnvironmentVariableA(childSwitch, "1");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(childSwitch, nullptr);
    if (!started) return 1;
    if (WaitForSingleObject(pi.hProcess, timeoutMs) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 2);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}
