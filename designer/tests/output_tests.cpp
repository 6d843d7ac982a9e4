// What the designer's print and export commands put out, read back: WM_DSN_PRINT and
// the print commands on the session's PDF printer (read with the poppler tools), the
// pages saved as a rich text file (75) and offered on the clipboard (76).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "designer_fixture.h"
#include "unixshell.h"

using namespace dsntest;

namespace {

constexpr const char* kHeading = "Sales by Region";  // the sample report's page heading

class Output : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Library(), nullptr);
        DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
        design = CreateDesign(frame.hwnd(), &record);
        ASSERT_NE(design, nullptr);
    }
    void TearDown() override {
        if (design) DestroyWindow(design);
    }
    // A job name of its own (the report's title names the print job), so that its PDF
    // is found among the others.
    std::string NameTheJob() {
        const std::string token = UniqueJobTitle("dsnprint");
        SendMessageA(design, WM_DSN_SETREPORTTITLE, 0, reinterpret_cast<LPARAM>(token.c_str()));
        return token;
    }
    HostFrame frame;
    HWND design = nullptr;
};

// The print, from design mode: a run is opened for it, the pages reach the printer (not
// a file), the copies are made, and the designer is back in design mode afterwards.
TEST_F(Output, PrintsReachThePdfPrinter) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        DsnPrintOptions options;
        bool dialog;  // the print dialog comes up and is accepted
        int pages;
    };
    const Case cases[] = {
        {"all pages, one copy", WM_DSN_PRINT, 0, {{1, 0, 0, 0, 1, 0}}, false, 1},
        {"page 1 to 1, two copies", WM_DSN_PRINT, 0, {{0, 1, 1, 0, 2, 0}}, false, 2},
        {"print without dialog (43)", WM_DSN_COMMAND, DSNCMD_PRINTDIRECT, {}, false, 1},
        {"print (29), dialog accepted", WM_DSN_COMMAND, DSNCMD_PRINT, {}, true, 1},
    };
    const DWORD stray = GetFileAttributesA("Currently");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string token = NameTheJob();
        DsnPrintOptions options = c.options;
        std::vector<SeenDialog> seen;
        const LRESULT result =
            SendAnswered(design, c.message, c.wParam, reinterpret_cast<LPARAM>(&options), {{Press, IDOK}}, &seen);
        EXPECT_EQ(seen.size(), c.dialog ? 1u : 0u);
        if (c.message == WM_DSN_PRINT) {
            EXPECT_EQ(result, 1);
        }
        const PrintedPdf pdf = ReadPrintedPdf(token);
        EXPECT_EQ(pdf.pages, c.pages);
        EXPECT_NE(pdf.text.find(kHeading), std::string::npos) << pdf.text;
        // The run opened for the print is closed again: a report edit is allowed.
        GreLineCreateRecord line = {};
        line.block = BlockOf(EngineOf(design), 0, GRE_SLOT_DETAIL);
        EXPECT_NE(SendMessageA(EngineOf(design), WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)), 0);
    }
    // Nothing was printed into a file beside the program.
    if (stray == INVALID_FILE_ATTRIBUTES) {
        EXPECT_EQ(GetFileAttributesA("Currently"), INVALID_FILE_ATTRIBUTES);
    }
    SendMessageA(EngineOf(design), WM_GRE_SET_MODIFIED, 0, 0);
}

TEST_F(Output, PagesSavedAsRichTextAndCopiedToTheClipboard) {
    // 75: the save-pages dialog answered with a file name; the file holds the pages.
    const std::string path = TempPath("designer-export.rtf");
    DeleteFileA(path.c_str());
    std::vector<SeenDialog> seen;
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0, {{ChooseFile, reinterpret_cast<LPARAM>(path.c_str())}},
                 &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Save Pages As");
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good()) << path;
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_EQ(all.str().rfind("{\\rtf", 0), 0u);
    EXPECT_NE(all.str().find(kHeading), std::string::npos);
    file.close();
    DeleteFileA(path.c_str());

    // Cancelled: nothing is written.
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTTEXT, 0, {{Press, IDCANCEL}});
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    // 76: the copy-pages dialog accepted; the clipboard offers the pages as text.
    ASSERT_TRUE(OpenClipboard(frame.hwnd()));
    EmptyClipboard();
    CloseClipboard();
    seen.clear();
    // Accepted as the dialog comes: in design mode all pages (there is no current page).
    SendAnswered(design, WM_DSN_COMMAND, DSNCMD_EXPORTCOPY, 0, {{Press, IDOK}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_TRUE(OpenClipboard(frame.hwnd()));
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(data))) text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    EXPECT_NE(text.find(kHeading), std::string::npos) << text;
}

}  // namespace
