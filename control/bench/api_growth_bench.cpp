// How the object-model API grows with the report's inputs and variables, as a host
// drives it through the exports of parvane.dll: n inputs and n variables made, then each
// attached by its index (CGRE_ReportAttachInput, CGRE_ReportAttachVariable) and found by
// its name (the engine's finds that the report object's FindInput and FindVariable ask),
// at n and at 4n: the time of the larger over the smaller should stay near 4.
// Prints its figures; checks nothing.
//
// Argument (optional): n (default 2 500).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "benchtiming.h"
#include "cgreapi.h"
#include "greproto.h"

namespace {

HMODULE g_parvane = nullptr;
bool g_missing = false;

FARPROC entry(const char* name) {
    FARPROC f = GetProcAddress(g_parvane, name);
    if (!f) g_missing = true;
    return f;
}
#define API(name) (reinterpret_cast<decltype(&name)>(reinterpret_cast<void*>(entry(#name))))

std::vector<HWND> EngineWindows() {
    struct Find {
        static BOOL CALLBACK each(HWND window, LPARAM found) {
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (std::strcmp(name, "Velmora:Report:Engine") == 0) reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        }
    };
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), Find::each, reinterpret_cast<LPARAM>(&found));
    HWND message = nullptr;
    while ((message = FindWindowExA(HWND_MESSAGE, message, "Velmora:Report:Engine", nullptr)) != nullptr)
        found.push_back(message);
    return found;
}

// The seconds of `count` calls of the step, or, when they pass the limit, the seconds
// that all would take at the pace of those made (a step that grows with its input
// needs longer still): a run that grows with the cube of its count does not end.
constexpr int kLimitSeconds = 60;
struct Timed {
    double seconds = 0;
    bool estimated = false;
};
template <typename Step>
Timed Loop(unsigned count, Step&& step) {
    Timed t;
    unsigned done = 0;
    t.seconds = BenchSeconds(1, [&](int) {
        const auto start = GetTickCount64();
        for (; done < count; ++done) {
            step(done);
            if (done % 64 == 63 && (GetTickCount64() - start) / 1000.0 > kLimitSeconds) {
                ++done;
                break;
            }
        }
    });
    if (done < count) {
        t.seconds = t.seconds * count / done;
        t.estimated = true;
    }
    return t;
}

// A question about one item answers in a few microseconds: each is asked this many
// times over, so that n's time is long enough to be told from the timer's noise.
constexpr unsigned kPasses = 20;

struct Steps {
    Timed makeInputs, makeVariables, attachInputs, attachVariables, findInputs, findVariables;
    bool ok = true;
};

Steps Measure(unsigned n) {
    Steps s;
    const std::vector<HWND> before = EngineWindows();
    const HGREREPORT report = API(CGRE_ReportOpenReportNew)();
    HWND engine = nullptr;
    for (HWND w : EngineWindows())
        if (std::find(before.begin(), before.end(), w) == before.end()) engine = w;
    if (!report || !engine) {
        s.ok = false;
        return s;
    }
    std::vector<std::string> inputNames(n), variableNames(n);
    for (unsigned i = 0; i < n; ++i) {
        inputNames[i] = "Column" + std::to_string(i);
        variableNames[i] = "Setting" + std::to_string(i);
    }
    std::vector<DWORD> inputs(n), variables(n);
    s.makeInputs = Loop(n, [&](unsigned i) {
        inputs[i] = API(CGRE_ReportCreateInput)(report, inputNames[i].c_str(), i % 2 ? CGRE_TYPE_NUMBER : CGRE_TYPE_STRING, -1);
    });
    s.makeVariables = Loop(n, [&](unsigned i) {
        variables[i] = API(CGRE_ReportCreateVariable)(report, variableNames[i].c_str(), CGRE_TYPE_STRING);
    });
    unsigned wrong = 0;
    s.attachInputs = Loop(n * kPasses, [&](unsigned k) {
        const unsigned i = k % n;
        wrong += API(CGRE_ReportAttachInput)(report, static_cast<WORD>(i)) != inputs[i];
    });
    s.attachVariables = Loop(n * kPasses, [&](unsigned k) {
        const unsigned i = k % n;
        wrong += API(CGRE_ReportAttachVariable)(report, static_cast<WORD>(i)) != variables[i];
    });
    s.findInputs = Loop(n * kPasses, [&](unsigned k) {
        const unsigned i = k % n;
        wrong += static_cast<DWORD>(SendMessageA(engine, WM_GRE_FIND_INPUT, 0, reinterpret_cast<LPARAM>(inputNames[i].c_str()))) !=
                 inputs[i];
    });
    s.findVariables = Loop(n * kPasses, [&](unsigned k) {
        const unsigned i = k % n;
        wrong += static_cast<DWORD>(SendMessageA(engine, WM_GRE_FIND_VARIABLE, 0,
                                                 reinterpret_cast<LPARAM>(variableNames[i].c_str()))) != variables[i];
    });
    const WORD inputCount = API(CGRE_ReportGetInputCount)(report);
    const WORD variableCount = API(CGRE_ReportGetVariableCount)(report);
    std::printf("n %u: %u inputs, %u variables, %u answers not the item made\n", n, inputCount, variableCount, wrong);
    std::fflush(stdout);
    s.ok = !g_missing && wrong == 0 && inputCount == n && variableCount == n;
    API(CGRE_ReportClose)(report);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned n = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 2500;
    g_parvane = LoadLibraryA("parvane.dll");
    if (!g_parvane) {
        std::printf("parvane.dll did not load\n");
        return 1;
    }
    const Steps small = Measure(n);
    const Steps large = Measure(4 * n);
    if (!small.ok || !large.ok) std::printf("a step failed: its figures below say little\n");
    const auto growth = [&](const char* what, Timed Steps::*step) {
        const Timed a = small.*step, b = large.*step;
        if (a.estimated || b.estimated)
            std::printf("%s: not every call made within %d s; the time of all estimated at the pace of those made\n",
                        what, kLimitSeconds);
        BenchGrowth(what, n, a.seconds, b.seconds);
    };
    growth("API: inputs made", &Steps::makeInputs);
    growth("API: variables made", &Steps::makeVariables);
    std::printf("(each attach and find: every item asked %u times)\n", kPasses);
    growth("API: each input attached by index", &Steps::attachInputs);
    growth("API: each variable attached by index", &Steps::attachVariables);
    growth("API: each input found by name", &Steps::findInputs);
    growth("API: each variable found by name", &Steps::findVariables);
    return small.ok && large.ok ? 0 : 1;
}
