// Binding the messaging library at the first connect, in child hosts: none at all,
// Wine's own (whose Simple MAPI has no store), and one that lacks an entry.
#include <string>

#include "mail_fixture.h"

namespace {

// A path of the Z: drive (the root of the machine under Wine) as the machine writes it.
std::string MachinePath(std::string path) {
    if (path.size() > 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// Runs the child host with the library overrides given; the line it wrote. Wine reads
// the overrides when a process starts, from the environment its loader is started
// with, so the child goes through the project's Wine wrapper, which takes them from
// VELMORA_DLLOVERRIDES. Such a start gives no process to wait for: the child's answer
// is a file that appears whole.
std::string RunChild(const std::string& arguments, const char* overrides) {
    const std::string answer = NewTemporaryFolder("mail-child") + "\\answer.txt";
    SetEnvironmentVariableA("VELMORA_DLLOVERRIDES", overrides);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::string command = "Z:" VELMORA_SOURCE_DIR "/scripts/wine-run ";
    for (char& c : command)
        if (c == '/') c = '\\';
    command += MachinePath(ProgramFolder());
    command += "/mail_child.exe \"";
    command += answer;
    command += "\" ";
    command += arguments;
    const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        ProgramFolder().c_str(), &startup, &process);
    SetEnvironmentVariableA("VELMORA_DLLOVERRIDES", nullptr);
    if (!started) return "not started: " + std::to_string(GetLastError());
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    for (int waited = 0; waited < 600 && GetFileAttributesA(answer.c_str()) == INVALID_FILE_ATTRIBUTES; ++waited)
        Sleep(100);
    const std::string line = ReadFileBytes(answer);
    RemoveTree(answer.substr(0, answer.find_last_of('\\')));
    return line;
}

const char* const kOurs = "mscoree,mshtml=;mapi32=n,b";

}  // namespace

TEST_F(MailTest, NoMessagingLibraryReadsAsNotInstalledAndIsTriedAgain) {
    // Numbers 1 and 2 went to the MailConnect calls, which write none when they fail.
    EXPECT_EQ(RunChild("none", "mscoree,mshtml=;mapi32="), "1157 1157 1157 3 1157 4 -1");
}

TEST_F(MailTest, ALibraryLackingOneEntryIsRefusedAndLetGo) {
    // 127: the platform's "procedure not found", which has no text of its own.
    std::string arguments = "nodetails \"";
    arguments += ProgramFolder();
    arguments += "\\nodetails\\mapi32.dll\"";
    EXPECT_EQ(RunChild(arguments, kOurs), "127 released 100 2");
}

TEST_F(MailTest, WinesOwnLibraryConnectsButHoldsNoMail) {
    EXPECT_EQ(RunChild("wine", "mscoree,mshtml=;mapi32=b"), "100 26");
}
