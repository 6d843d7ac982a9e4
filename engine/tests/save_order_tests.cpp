// Saves as programs really make them: a save killed at any step (this test program run
// again as the saving program and ended with TerminateProcess where it stands) leaves
// the report whole, and the next save of the same file, by another program, leaves
// nothing of it behind.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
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

        // The next save, by this program: the report holds it, and nothing else is left.
        ASSERT_EQ(SaveWith(&disk, target, 'n'), 1);
        EXPECT_EQ(ReadBytes(target), Bytes(4096 * kRecords, 'n'));
        std::vector<std::string> left;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder.path + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name != "." && name != ".." && name != "report.hvl") left.push_back(name);
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        EXPECT_TRUE(left.empty()) << "left beside the report: " << left.front();
    }
    CloseHandle(reached);
}
