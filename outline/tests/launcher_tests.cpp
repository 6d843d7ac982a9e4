// Starting the application under design: the launch part's fields, the command line
// for each key state and target, and the results of a real start.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ginterface.h"
#include "outlinefixture.h"

namespace {

// Keeps the text up to and including the last backslash, so callers append a file name directly.
// With no backslash, find_last_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string folderOfThisProgram() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Binary mode keeps the bytes as written. A file that cannot be opened reads as an empty string,
// which is how RunApplicationResults tells that the started program has not written yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The numbers 7 8 9 that end each expected command are the outline, the item and the window handle
// passed in the call, in that order and in decimal.
TEST(Launcher, CommandLines) {
    struct Case {
        bool ctrl, shift;
        const char* target;
        const char* arguments;
        const char* command;
    };
    const std::string longField(600, 'a');
    // Ctrl turns an .EXE target into the .APP beside it, run by the host program with -r; an .app
    // target goes that way without any key. Shift puts MSVC.EXE in front of whichever command
    // results. A target with no extension gets .EXE, and the dot in the folder v1.2 does not count
    // as one.
    const Case cases[] = {
        {false, false, "C:\\apps\\Sample.EXE", "-x", "\"C:\\apps\\Sample.EXE\"  -x 7 8 9"},
        {true, false, "C:\\apps\\Sample.EXE", "-x", "C:\\Host\\Wexfold.exe -r  \"C:\\apps\\Sample.APP\" -x 7 8 9"},
        {false, false, "C:\\apps\\sample.app", "", "C:\\Host\\Wexfold.exe -r  \"C:\\apps\\sample.APP\"  7 8 9"},
        {false, true, "C:\\My Apps\\Sample", "a b", "V:\\BIN\\MSVC.EXE \"C:\\My Apps\\Sample.EXE\"  a b 7 8 9"},
        {true, true, "Sample.exe", "", "V:\\BIN\\MSVC.EXE C:\\Host\\Wexfold.exe -r  \"Sample.APP\"  7 8 9"},
        {false, false, "C:\\v1.2\\Sample", "", "\"C:\\v1.2\\Sample.EXE\"   7 8 9"},
    };
    for (const Case& c : cases) {
        LaunchEnvironment environment;
        environment.ctrl = c.ctrl;
        environment.shift = c.shift;
        environment.hostProgram = "C:\\Host\\Wexfold.exe";
        LaunchArguments launch;
        launch.target = c.target;
        launch.arguments = c.arguments;
        EXPECT_STREQ(BuildLaunchCommand(environment, launch, 7, 8, reinterpret_cast<HWND>(9)), c.command)
            << c.target << " ctrl " << c.ctrl << " shift " << c.shift;
    }
    // Long fields go whole into the command line: no buffer of a fixed size.
    LaunchEnvironment environment;
    environment.hostProgram = "Wexfold.EXE";
    LaunchArguments launch;
    launch.target = ("C:\\" + longField).c_str();
    launch.arguments = longField.c_str();
    const CString command = BuildLaunchCommand(environment, launch, 1, 2, nullptr);
    EXPECT_EQ(command.GetLength(), static_cast<int>(2 * longField.size() + 17));
    EXPECT_FALSE(LaunchEnvironment::Current().hostProgram.IsEmpty());
}

TEST_F(OutlineFixture, LaunchArgumentsFromTheLaunchPart) {
    struct Case {
        const char* part;
        const char* target;
        const char* arguments;
        const char* field4;
        int flagA, flagB;
    };
    // The third field is read past and not compared. The fifth sets flagA for yes and AnY but not
    // for no; the sixth sets flagB for Y or y but not for yes. In the last row a seventh field
    // follows the Y, and flagB stays 0.
    const Case cases[] = {
        {"t.exe,-x,3,4,yes,Y", "t.exe", "-x", "4", 1, 1},
        {"t.exe,-x,3,4,no,y", "t.exe", "-x", "4", 0, 1},
        {"t.exe,-x,3,4,AnY,yes", "t.exe", "-x", "4", 1, 0},
        {"t.exe,-x,3,4,", "t.exe", "-x", "4", 0, 0},
        {"t.exe,-x,3", "t.exe", "-x", "", 0, 0},
        {"t.exe,-x", "t.exe", "-x", "", 0, 0},
        {"t.exe", "t.exe", "", "", 0, 0},
        {"t.exe,a,b,c,d,Y,extra", "t.exe", "a", "c", 0, 0},
    };
    CGItem application(outline, Find(""));
    for (const Case& c : cases) {
        ASSERT_EQ(application.SetChildText(kPartLaunch, c.part, 0), 1);
        LaunchArguments launch;
        ASSERT_EQ(CGKestroveInterface::GetLaunchArguments(application, launch), 1) << c.part;
        EXPECT_STREQ(launch.target, c.target) << c.part;
        EXPECT_STREQ(launch.arguments, c.arguments) << c.part;
        EXPECT_STREQ(launch.field4, c.field4) << c.part;
        EXPECT_EQ(launch.flagA, c.flagA) << c.part;
        EXPECT_EQ(launch.flagB, c.flagB) << c.part;
    }
    // An empty launch part and an item that has none give the same answer, 0.
    ASSERT_EQ(application.SetChildText(kPartLaunch, "", 0), 1);
    LaunchArguments none;
    EXPECT_EQ(CGKestroveInterface::GetLaunchArguments(application, none), 0) << "no fields at all";
    EXPECT_EQ(CGKestroveInterface::GetLaunchArguments(CGItem(outline, Find("134")), none), 0) << "no launch part";
}

// The three results of a start: 0 when the item has no launch part, 2 when the program could not
// be started, 1 when it was. Only the last marks the application item, shown as 29* in the dump.
TEST_F(OutlineFixture, RunApplicationResults) {
    // The target in a folder with a blank in its name, as users keep them.
    const std::string folder = folderOfThisProgram() + "launch target folder\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((folderOfThisProgram() + "launchtarget.exe").c_str(), (folder + "Sample.exe").c_str(), FALSE));
    const std::string output = folderOfThisProgram() + "launch-output.txt";
    DeleteFileA(output.c_str());

    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CGKestroveInterface"));
    auto* launcher = dynamic_cast<CGKestroveInterface*>(made.get());
    ASSERT_TRUE(launcher) << "made by its class name";
    // Made without WS_VISIBLE, so nothing appears on screen; the test needs only its handle, which
    // ends the command line.
    HWND window = CreateWindowExA(0, "STATIC", "design", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    CGItem application(outline, Find(""));
    LaunchEnvironment plain;
    plain.hostProgram = "Wexfold.EXE";

    CGItem noPart(outline, Find("134"));
    EXPECT_EQ(launcher->RunApplicationWith(plain, noPart, window), 0);

    ASSERT_EQ(application.SetChildText(kPartLaunch, (folder + "Nothing.exe,x,,,,").c_str(), 0), 1);
    EXPECT_EQ(launcher->RunApplicationWith(plain, application, window), 2);
    EXPECT_EQ(Dump().find("29*"), std::string::npos) << "a failed start does not mark the item";

    ASSERT_EQ(application.SetChildText(kPartLaunch, (folder + "Sample.exe," + output + ",,,,").c_str(), 0), 1);
    EXPECT_EQ(launcher->RunApplication(application, window), 1);
    // rfind from position 0 matches at the very start alone, where the dump has the application
    // item's line.
    EXPECT_EQ(Dump().rfind("29*", 0), 0u) << "the item is marked modified";
    std::string written;
    // The target runs on its own, so its file is polled: up to 100 waits of 50 ms, about 5
    // seconds, ending at the first read that is not empty.
    for (int i = 0; i < 100 && written.empty(); ++i) {
        Sleep(50);
        written = readFile(output);
    }
    const std::string expected = "\"" + folder + "Sample.EXE\"  " + output + " " + std::to_string(outline) + " " +
                                 std::to_string(application.GetItem()) + " " +
                                 std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(window)));
    EXPECT_EQ(written, expected);
    DestroyWindow(window);
    // Windows does not delete the file of a running program, so the target gets a moment to exit.
    // The copy must go before its folder, since RemoveDirectoryA takes only an empty one.
    Sleep(100);
    DeleteFileA((folder + "Sample.exe").c_str());
    RemoveDirectoryA(folder.c_str());
    DeleteFileA(output.c_str());
}
