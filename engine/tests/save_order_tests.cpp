// Saves as programs really make them: a save killed at any step (this test program run
// again as the saving program and ended with TerminateProcess where it stands) leaves
// the report whole and nothing beside it, and the next save of the same file, by another
// program, is made whole; programs saving one file at once, let go together, each have
// every save made whole, in turn.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "file_fixture.h"
#include "grectx.h"
#include "grefile.h"
#include "programagain.h"

namespace {

constexpr char kStepVariable[] = "VELMORA_SAVE_KILL_STEP";
constexpr char kTargetVariable[] = "VELMORA_SAVE_KILL_TARGET";
constexpr char kEventVariable[] = "VELMORA_SAVE_KILL_EVENT";
constexpr char kTogetherVariable[] = "VELMORA_SAVE_TOGETHER";  // "go event;fill byte"
constexpr int kRoundsTogether = 25;
constexpr int kRecords = 10;
// Steps of a save: the file about to be made (the turn held), made, each record
// written, closed (complete, not yet in the target's place).
constexpr int kSteps = 1 + 1 + kRecords + 1;

std::string Variable(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n && n < sizeof value ? value : "";
}

// The saving program's operations: the disk's, stopping at the chosen step until it is
// killed (bounded: it gives up after a minute).
GreFileOps g_disk;
int g_step = 0, g_stopAt = 0;
HANDLE g_reached = nullptr;

void Step() {
    if (++g_step != g_stopAt) return;
    SetEvent(g_reached);
    Sleep(60000);
    ExitProcess(3);
}

GreStream StepOpen(const void* name, DWORD access, DWORD share, DWORD disposition) {
    Step();
    const GreStream stream = g_disk.open(name, access, share, disposition);
    Step();
    return stream;
}

uint32_t StepWrite(GreStream stream, const void* buffer, uint32_t count) {
    const uint32_t written = g_disk.write(stream, buffer, count);
    Step();
    return written;
}

int32_t StepClose(GreStream stream) {
    const int32_t closed = g_disk.close(stream);
    Step();
    return closed;
}

int WriteRecords(void* fill, const GreFileOps* ops, GreStream stream) {
    const Bytes record(4096, *static_cast<const uint8_t*>(fill));
    for (int i = 0; i < kRecords; ++i)
        if (!GreWriteChunked(ops, stream, record.data(), static_cast<uint32_t>(record.size()))) return 0;
    return 1;
}

// Saves the target with the records' byte; 1 when the target holds them.
int SaveWith(const GreFileOps* ops, const std::string& target, uint8_t fill) {
    char temporary[MAX_PATH];
    if (!GreTemporarySavePath(target.c_str(), temporary, sizeof temporary)) return 0;
    GreEngineContext ctx = {};
    ctx.resourceInstance = Parvane();
    return GreSaveThroughTemporary(&ctx, ops, target.c_str(), temporary, WriteRecords, &fill);
}

// The names in the folder other than the report's own.
std::vector<std::string> LeftBeside(const std::string& folder, const std::string& report) {
    std::vector<std::string> left;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != ".." && name != report) left.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return left;
}

}  // namespace

// The saving program: runs only when the test below starts this program again.
TEST(SaveKilledChild, SavesUntilItsStep) {
    const std::string target = Variable(kTargetVariable);
    if (target.empty()) GTEST_SKIP() << "runs inside SaveOrder.ASaveKilledAtAnyStepLeavesTheReportWholeAndNothingBehind";
    g_stopAt = std::atoi(Variable(kStepVariable).c_str());
    g_reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, Variable(kEventVariable).c_str());
    ASSERT_NE(g_reached, nullptr);
    GreGetFileOps(GRE_STREAM_FILE, &g_disk);
    GreFileOps stepping = g_disk;
    stepping.open = StepOpen;
    stepping.write = StepWrite;
    stepping.close = StepClose;
    SaveWith(&stepping, target, 'k');
    ADD_FAILURE() << "the save ran past step " << g_stopAt;
}

TEST(SaveOrder, ASaveKilledAtAnyStepLeavesTheReportWholeAndNothingBehind) {
    TempFolder folder("gre-save-killed");
    const std::string target = folder.file("report.hvl");
    const Bytes old(3000, 'o');
    GreFileOps disk;
    GreGetFileOps(GRE_STREAM_FILE, &disk);
    const std::string eventName = "velmora-save-killed-" + std::to_string(GetCurrentProcessId());
    HANDLE reached = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    ASSERT_NE(reached, nullptr);
    for (int step = 1; step <= kSteps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        WriteBytes(target, old);
        ResetEvent(reached);
        SetEnvironmentVariableA(kStepVariable, std::to_string(step).c_str());
        SetEnvironmentVariableA(kTargetVariable, target.c_str());
        SetEnvironmentVariableA(kEventVariable, eventName.c_str());
        PROCESS_INFORMATION child{};
        const bool started = StartThisProgramAgain("SaveKilledChild.*", child);
        for (const char* name : {kStepVariable, kTargetVariable, kEventVariable}) SetEnvironmentVariableA(name, nullptr);
        ASSERT_TRUE(started);
        HANDLE waits[] = {reached, child.hProcess};
        const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 60000);
        EXPECT_EQ(woke, WAIT_OBJECT_0) << "the saving program reached its step";
        TerminateProcess(child.hProcess, 9);
        WaitForSingleObject(child.hProcess, 30000);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
        EXPECT_EQ(ReadBytes(target), old) << "the report is whole";
        // Looked for right after the kill, before anything else touches the folder.
        const std::vector<std::string> left = LeftBeside(folder.path, "report.hvl");
        EXPECT_TRUE(left.empty()) << "left beside the report after the kill: " << left.front();

        // The next save, by this program: the report holds it, and nothing else is left.
        ASSERT_EQ(SaveWith(&disk, target, 'n'), 1);
        EXPECT_EQ(ReadBytes(target), Bytes(4096 * kRecords, 'n'));
        const std::vector<std::string> after = LeftBeside(folder.path, "report.hvl");
        EXPECT_TRUE(after.empty()) << "left beside the report after the next save: " << after.front();
    }
    CloseHandle(reached);
}

namespace {

// The boxes of this program's failed saves, answered as a user would, and counted.
class BoxAnswerer {
public:
    BoxAnswerer() : thread_([this] {
        while (!stop_) {
            EnumWindows(Answer, reinterpret_cast<LPARAM>(this));
            Sleep(20);
        }
    }) {}
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    std::atomic<int> answered = 0;

private:
    static BOOL CALLBACK Answer(HWND window, LPARAM self) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        char name[16] = {};
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) &&
            lstrcmpA(name, "#32770") == 0) {
            PostMessageA(window, WM_COMMAND, IDOK, 0);
            ++reinterpret_cast<BoxAnswerer*>(self)->answered;
        }
        return TRUE;
    }
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

}  // namespace

// One of the programs saving at once: runs only when the test below starts it.
TEST(SaveTogetherChild, SavesItsRounds) {
    const std::string together = Variable(kTogetherVariable), target = Variable(kTargetVariable);
    if (together.empty() || target.empty())
        GTEST_SKIP() << "runs inside SaveOrder.ProgramsSavingOneFileAtOnceEachSaveWhole";
    const size_t semicolon = together.find(';');
    ASSERT_NE(semicolon, std::string::npos);
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, together.substr(0, semicolon).c_str());
    ASSERT_NE(go, nullptr);
    const auto fill = static_cast<uint8_t>(together[semicolon + 1]);
    GreFileOps disk;
    GreGetFileOps(GRE_STREAM_FILE, &disk);
    BoxAnswerer boxes;
    ASSERT_EQ(WaitForSingleObject(go, 60000), WAIT_OBJECT_0);
    int failed = 0;
    for (int round = 0; round < kRoundsTogether; ++round)
        if (SaveWith(&disk, target, fill) != 1) ++failed;
    EXPECT_EQ(failed, 0) << "saves refused";
    EXPECT_EQ(boxes.answered, 0) << "boxes of failed saves";
    CloseHandle(go);
}

TEST(SaveOrder, ProgramsSavingOneFileAtOnceEachSaveWhole) {
    TempFolder folder("gre-save-together");
    const std::string target = folder.file("shared.hvl");
    WriteBytes(target, Bytes(100, 'o'));
    const std::string goName = "velmora-save-together-" + std::to_string(GetCurrentProcessId());
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, goName.c_str());
    ASSERT_NE(go, nullptr);
    std::vector<PROCESS_INFORMATION> programs;
    for (char fill : {'a', 'b', 'c', 'd'}) {
        SetEnvironmentVariableA(kTogetherVariable, (goName + ";" + fill).c_str());
        SetEnvironmentVariableA(kTargetVariable, target.c_str());
        PROCESS_INFORMATION program{};
        if (StartThisProgramAgain("SaveTogetherChild.*", program)) programs.push_back(program);
    }
    SetEnvironmentVariableA(kTogetherVariable, nullptr);
    SetEnvironmentVariableA(kTargetVariable, nullptr);
    ASSERT_EQ(programs.size(), 4u);
    SetEvent(go);
    for (PROCESS_INFORMATION& program : programs) {
        const DWORD ended = WaitForSingleObject(program.hProcess, 180000);
        EXPECT_EQ(ended, WAIT_OBJECT_0) << "the program's saves ended";
        if (ended != WAIT_OBJECT_0) TerminateProcess(program.hProcess, 2);
        DWORD code = 1;
        GetExitCodeProcess(program.hProcess, &code);
        EXPECT_EQ(code, 0u) << "every save of the program was made";
        CloseHandle(program.hProcess);
        CloseHandle(program.hThread);
    }
    CloseHandle(go);
    // The last save's file, whole.
    const Bytes last = ReadBytes(target);
    ASSERT_EQ(last.size(), 4096u * kRecords);
    EXPECT_EQ(std::count(last.begin(), last.end(), last.front()), static_cast<long>(last.size()));
}
