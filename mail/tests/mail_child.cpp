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
        const LONG second = connect("ann", "", 0, 0, &session);
        std::snprintf(line, sizeof line, "%ld %ld", first, second);
    }
    const std::string part = output + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return 3;
    std::fputs(line, file);
    std::fclose(file);
    return MoveFileA(part.c_str(), output.c_str()) ? 0 : 4;
}
