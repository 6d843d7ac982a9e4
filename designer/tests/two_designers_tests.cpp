// Two report designer programs on one report file: the first saves its change; the
// second, whose copy is older, is asked before its save would wipe that change out. No
// keeps the file as the first saved it, Yes writes the second's report over it, and a
// save over a file that nobody else wrote meanwhile asks nothing.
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

namespace {

// File > Save of the program, from a thread of its own (the program may ask first); the
// question's text when one came and was answered with the key, else empty.
std::string SaveAnswering(const DesignerProgram& program, WORD key) {
    std::atomic<bool> done = false;
    std::thread save([&] {
        program.command(DSNCMD_SAVE);
        done = true;
    });
    std::string text;
    if (const HWND box = program.BoxInFront("Save Report File", [&] { return done.load(); })) {
        char buffer[1024] = {};
        GetWindowTextA(GetDlgItem(box, 0xFFFF), buffer, sizeof buffer);
        text = buffer;
        Key(key);
    }
    save.join();
    return text;
}

}  // namespace

TEST(TwoDesigners, ASaveOverAReportChangedByAnotherDesignerAsksFirst) {
    const std::string report = TempPath("two-designers.hvl");
    ASSERT_TRUE(CopyFileA(VELMORA_SAMPLE_REPORT, report.c_str(), FALSE));
    const std::string original = FileBytesOf(report);
    ASSERT_FALSE(original.empty());
    DesignerProgram first(report), second(report);
    ASSERT_NE(first.frame, nullptr);
    ASSERT_NE(second.frame, nullptr);
    for (const DesignerProgram* p : {&first, &second}) {
        p->command(DSNCMD_CLOSEPREVIEW);
        p->command(DSNCMD_SELECTALL);
    }
    first.command(DSNCMD_BOLD);
    second.command(DSNCMD_ITALIC);

    // The first saves: nobody wrote the file since it opened it, so nothing is asked.
    EXPECT_EQ(SaveAnswering(first, 'Y'), "") << "a question came";
    const std::string firsts = FileBytesOf(report);
    ASSERT_NE(firsts, original) << "the first program's change is in the file";

    // The second is asked; No keeps the first's change.
    const std::string question = SaveAnswering(second, 'N');
    EXPECT_NE(question.find(report), std::string::npos) << question;
    EXPECT_NE(question.find("changed by another program"), std::string::npos) << question;
    EXPECT_EQ(FileBytesOf(report), firsts) << "No writes nothing";

    // Asked again at the next save (its copy is still older); Yes writes it over.
    EXPECT_FALSE(SaveAnswering(second, 'Y').empty()) << "asked again";
    const std::string seconds = FileBytesOf(report);
    EXPECT_NE(seconds, firsts);
    EXPECT_NE(seconds, original);

    // Its own save is what it knows now: the next save asks nothing.
    second.command(DSNCMD_UNDERLINE);
    EXPECT_EQ(SaveAnswering(second, 'N'), "") << "a question came";
    EXPECT_NE(FileBytesOf(report), seconds);
    DeleteFileA(report.c_str());
}
