// A host run by the binding tests with a messaging library of the test's choosing
// (through the environment, or one loaded first): it writes the answers of the calls
// its scenario makes as one line to the file named first, which appears whole.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "mestrel.h"

namespace {

template <typename F>
F At(HMODULE module, int ordinal) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string output = argv[1], scenario = argv[2];
    HMODULE preloaded = nullptr;
    // A library lacking one entry, in the process before the mail library looks for it.
    if (scenario == "nodetails" && argc > 3) preloaded = LoadLibraryA(argv[3]);
    HMODULE mail = LoadLibraryA("mestrel.dll");
    if (!mail) return 2;
    const auto connect = At<decltype(&MailConnect)>(mail, 9);
    const auto toArray = At<decltype(&MailToArray)>(mail, 12);
    DWORD session = 0;
    char line[128] = "";
    const LONG first = connect("ann", "", 0, 0, &session);
    if (scenario == "wine") {
        std::snprintf(line, sizeof line, "%ld %ld", first, toArray(session, 0, 0, "", 0));
    } else if (scenario == "nodetails") {
        // The failed binding let the library go: once ours is freed too, it is gone.
        FreeLibrary(preloaded);
        const bool released = GetModuleHandleA("mapi32.dll") == nullptr;
        const LONG second = connect("ann", "", 0, 0, &session);
        std::snprintf(line, sizeof line, "%ld %s %ld %lu", first, released ? "released" : "kept", second, session);
    } else {
        // Without a messaging library: each connect writes its number before it fails,
        // numbers count on, and one whose binding failed was never a session's.
        const auto gcmxConnect = At<decltype(&GCMXConnect)>(mail, 1);
        const auto remove = At<decltype(&MailDelete)>(mail, 19);
        WORD third = 42405, fourth = 42405;
        const LONG second = connect("ann", "", 0, 0, &session);
        const LONG thirdAnswer = gcmxConnect("ann", "", 0, 0, &third);
        const LONG fourthAnswer = gcmxConnect("ann", "", 0, 0, &fourth);
        std::snprintf(line, sizeof line, "%ld %ld %ld %u %ld %u %ld", first, second, thirdAnswer, third, fourthAnswer,
                      fourth, remove(third, "00000001"));
    }
    const std::string part = output + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return 3;
    std::fputs(line, file);
    std::fclose(file);
    return MoveFileA(part.c_str(), output.c_str()) ? 0 : 4;
}
