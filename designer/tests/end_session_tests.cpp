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
#include "designer_program.h"
#include "plxdesign.h"
#include "real_input.h"

using namespace dsntest;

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
    const std::string original = FileBytesOf(VELMORA_SAMPLE_REPORT);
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
        // The program's own question, in front (another program's box of the same title is
        // never taken for it).
        const HWND box = program.BoxInFront("Save Report File", [&] { return answered.load(); });
        if (box) Key(row.key);
        session.join();
        EXPECT_EQ(box != nullptr, row.changed) << "a question came";
        EXPECT_EQ(static_cast<LRESULT>(answer), row.answer);
        EXPECT_EQ(FileBytesOf(report) != original, row.saved) << "the file holds the change";
        EXPECT_TRUE(IsWindow(program.frame)) << "the program goes with the session, not at its question";
    }
    DeleteFileA(report.c_str());
}
