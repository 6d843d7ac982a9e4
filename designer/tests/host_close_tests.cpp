// A host's frame closed as its user closes it, the close box clicked or Alt+F4 pressed
// and the designer's question answered with a key, the host closing as the sample hosts
// do (designer_close.h): Yes saves a changed report (Save As for one without a file) and
// the frame goes only once it is saved; No lets it go unsaved; Cancel, in the question or
// in Save As, keeps it. The file is read back.
#include <gtest/gtest.h>

#include <string>

#include "designer_close.h"
#include "designer_fixture.h"
#include "real_input.h"
#include "report_items.h"
#include "user_hands.h"

using namespace dsntest;

namespace {

constexpr int kDetail = 0;

// A host frame whose close asks its Design window as the sample hosts' frames do.
struct ClosingFrame {
    explicit ClosingFrame(const char* file) {
        SetWindowPos(host.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // The host's menu has View > Design, as the report designer program's has.
        DesignCreateRecord record = Record(file, file ? 0u : DSN_CREATE_NEW);
        record.commandIds[DSNCMD_CLOSEPREVIEW] = 900;
        design = CreateDesign(host.hwnd(), &record, 760, 540);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        host.mayClose = [this] { return dsnhost::ReportMayClose(design); };
        SetForegroundWindow(host.hwnd());
        Pump();
    }
    HWND hwnd() const { return host.hwnd(); }
    HostFrame host;
    HWND design = nullptr;
};

// The detail block's lines in the report file; 0 when the file does not open.
uint32_t DetailLinesInFile(const std::string& path) {
    HWND reader = CreateWindowExA(0, "Velmora:Report:Engine", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    const bool loaded = SendMessageA(reader, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(path.c_str())) != 0;
    const uint32_t lines = loaded ? LineCount(reader, kDetail, GRE_SLOT_DETAIL) : 0;
    DestroyWindow(reader);
    return lines;
}

enum class Way { CloseBox, AltF4 };

}  // namespace

TEST(HostClose, TheUsersAnswerDecidesWhatIsSavedAndWhetherTheFrameGoes) {
    ASSERT_NE(Library(), nullptr);
    struct Case {
        const char* name;
        bool named;   // a report with a file, else a new one
        Way way;
        WORD key;     // the answer to the question: Y, N or Escape
        int saveAs;   // Save As: 0 not expected, IDOK a name given, IDCANCEL cancelled
        bool closes;
        bool saved;   // the file holds the change
    };
    const Case cases[] = {
        {"named, close box, Yes", true, Way::CloseBox, 'Y', 0, true, true},
        {"named, Alt+F4, Yes", true, Way::AltF4, 'Y', 0, true, true},
        {"named, Alt+F4, No", true, Way::AltF4, 'N', 0, true, false},
        {"named, close box, Cancel", true, Way::CloseBox, VK_ESCAPE, 0, false, false},
        {"untitled, Alt+F4, Yes, a name in Save As", false, Way::AltF4, 'Y', IDOK, true, true},
        {"untitled, close box, Yes, Cancel in Save As", false, Way::CloseBox, 'Y', IDCANCEL, false, false},
    };
    const std::string named = TempPath("designer-close.hvl");
    const std::string chosen = TempPath("designer-close-new.hvl");
    const uint32_t sampleLines = DetailLinesInFile(VELMORA_SAMPLE_REPORT);
    ASSERT_GT(sampleLines, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyFileA(VELMORA_SAMPLE_REPORT, named.c_str(), FALSE);
        DeleteFileA(chosen.c_str());
        ClosingFrame frame(c.named ? named.c_str() : nullptr);
        ASSERT_NE(frame.design, nullptr);
        HWND engine = EngineOf(frame.design);
        const uint32_t before = LineCount(engine, kDetail, GRE_SLOT_DETAIL);
        ASSERT_NE(AddLine(engine, BlockOf(engine, kDetail, GRE_SLOT_DETAIL), 0), 0u);

        std::string question;
        std::vector<HandStep> steps = {{"the question", [] { return ShownTitled("Save Report File"); },
                                        [&](HWND box) {
                                            question = TextOf(GetDlgItem(box, 0xFFFF));
                                            Key(c.key);
                                        }}};
        if (c.saveAs)
            steps.push_back({"Save As", FileDialogInFront, [&](HWND dialog) {
                                 if (c.saveAs == IDOK) {
                                     for (int box : {0x47C, 0x480})
                                         if (GetDlgItem(dialog, box)) SetDlgItemTextA(dialog, box, chosen.c_str());
                                 }
                                 ClickButton(dialog, c.saveAs);
                             }});
        {
            Hands hands(std::move(steps));
            if (c.way == Way::CloseBox) {
                const POINT box = CloseBoxOf(frame.hwnd());
                ASSERT_GE(box.x, 0) << "the frame shows its close box";
                ClickScreen(box);
            } else {
                SetForegroundWindow(frame.hwnd());
                Chord(VK_MENU, VK_F4);
            }
            hands.Finish();
            EXPECT_TRUE(hands.missed().empty()) << hands.missed().front();
        }
        EXPECT_EQ(question, std::string("Save current changes: ") + (c.named ? named : "Untitled"));
        EXPECT_EQ(!IsWindow(frame.hwnd()), c.closes);
        const uint32_t saved = before + 1;
        if (c.named) EXPECT_EQ(DetailLinesInFile(named), c.saved ? saved : sampleLines);
        else EXPECT_EQ(DetailLinesInFile(chosen), c.saved ? saved : 0u);
    }
    DeleteFileA(named.c_str());
    DeleteFileA(chosen.c_str());
}
