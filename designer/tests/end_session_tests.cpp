// The report designer for a user (report_designer.exe, run as its own program) at the
// session's end: the system asks only top-level windows, so its frame asks the Design
// window as at its close. Over a changed report the question comes and is answered with
// a key: Yes saves the file and lets the session end, No lets it end unsaved, Cancel
// refuses it. Over an unchanged report the frame answers at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "designer_fixture.h"
#include "plxdesign.h"
#include "real_input.h"

using namespace dsntest;

namespace {

// The program's menu ids are its designer commands from 1000 on.
constexpr UINT kMenuBase = 1000;

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// The program over a report file, until the test ends.
struct DesignerProgram {
    explicit DesignerProgram(const std::string& report) {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string folder = self;
        folder.erase(folder.find_last_of('\\') + 1);
        std::string command = "\"" + folder + "report_designer.exe\" \"" + report + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                            &process))
            return;
        WaitForInputIdle(process.hProcess, 30000);
        for (int round = 0; round < 300 && !frame; ++round) {
            HWND found = FindWindowA("VelmoraReportDesignerFrame", nullptr);
            if (found && IsWindowVisible(found)) frame = found;
            else Sleep(50);
        }
    }
    ~DesignerProgram() {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 10000);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
    // A menu command of the program, as its menu gives it; answered once the program
    // handled it.
    void command(UINT designerCommand) const {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(frame, WM_COMMAND, kMenuBase + designerCommand, 0, SMTO_NORMAL, 20000, &ignored);
    }
    PROCESS_INFORMATION process{};
    HWND frame = nullptr;
};

// The program's question, once shown (bounded wait).
HWND WaitForQuestion(const std::atomic<bool>& answered) {
    for (int round = 0; round < 200 && !answered; ++round) {
        if (HWND box = FindWindowA(nullptr, "Save Report File"); box && IsWindowVisible(box)) return box;
        Sleep(50);
    }
    return nullptr;
}

}  // namespace

TEST(EndSession, TheDesignerProgramAsksAtTheSessionsEndAsAtItsClose) {
    struct Row {
        const char* name;
        bool changed;
        WORD key;  // the answer typed into the question
        LRESULT answer;
        bool saved;
    };
    const Row rows[] = {
        {"unchanged", false, 0, TRUE, false},
        {"changed, Yes", true, 'Y', TRUE, true},
        {"changed, No", true, 'N', TRUE, false},
        {"changed, Cancel", true, VK_ESCAPE, FALSE, false},
    };
    const std::string report = TempPath("end-session.hvl");
    const std::string original = FileBytes(VELMORA_SAMPLE_REPORT);
    ASSERT_FALSE(original.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CopyFileA(VELMORA_SAMPLE_REPORT, report.c_str(), FALSE);
        DesignerProgram program(report);
        ASSERT_NE(program.frame, nullptr) << "the program's frame came up";
        if (row.changed) {
            program.command(DSNCMD_CLOSEPREVIEW);
            program.command(DSNCMD_SELECTALL);
            program.command(DSNCMD_BOLD);
        }
        std::atomic<bool> answered = false;
        DWORD_PTR answer = 2;
        std::thread session([&] {
            SendMessageTimeoutA(program.frame, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 30000, &answer);
            answered = true;
        });
        const HWND box = WaitForQuestion(answered);
        if (box) {
            SetForegroundWindow(box);
            Sleep(100);
            Key(row.key);
        }
        session.join();
        EXPECT_EQ(box != nullptr, row.changed) << "a question came";
        EXPECT_EQ(static_cast<LRESULT>(answer), row.answer);
        EXPECT_EQ(FileBytes(report) != original, row.saved) << "the file holds the change";
        EXPECT_TRUE(IsWindow(program.frame)) << "the program goes with the session, not at its question";
    }
    DeleteFileA(report.c_str());
}
