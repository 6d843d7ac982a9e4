// What the report control says when its report cannot be taken whole, from a file or from
// the design its host keeps: one message for one fault; a design that lost an input names
// once the formulas that show no value, and previews without another word.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "cgrereport.h"
#include "control_host.h"
#include "dialog_fixture.h"
#include "report_records.h"

namespace {

constexpr uint32_t kShowAll = HVR_SCROLLBARS | HVR_TOOLBAR | HVR_PREVIEW;

std::string TempFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

// The texts of the boxes that previewing brings up, each answered OK, and of those that
// come in the second after it.
std::vector<std::string> PreviewBoxes(const ControlHost& host) {
    std::vector<std::string> texts;
    std::vector<DialogStep> steps;
    for (int i = 0; i < 8; ++i)
        steps.push_back([&](HWND box) {
            texts.push_back(BoxText(box));
            Press(box, IDOK);
        });
    RunDialogs(
        [&] {
            HV_PreviewReport(host.window, 1);
            const DWORD end = GetTickCount() + 1000;  // what a page holds is told within milliseconds
            MSG msg;
            while (GetTickCount() < end) {
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    TranslateMessage(&msg);
                    DispatchMessageA(&msg);
                }
                Sleep(10);
            }
        },
        steps);
    return texts;
}

TEST(ReportFileMessages, AReportTheControlCannotTakeIsToldOnce) {
    std::vector<uint8_t> newer = HostReportDesign();
    SetReportVersion(newer, 104);
    const std::string newerFile = TempFile("ctl-newer.hvl"), rowsFile = TempFile("ctl-rows.hvl"),
                      missing = TempFile("ctl-no-such-report.hvl");
    PutFileBytes(newerFile, newer);
    PutFileBytes(rowsFile, std::vector<uint8_t>{'N', 'a', 'm', 'e', ',', 'A', 'm', 'o', 'u', 'n', 't', '\r', '\n'});
    DeleteFileA(missing.c_str());
    const std::string tooNew = "File version 1.04 is not supported by this program.";
    const struct {
        const char* what;
        std::string file;
        std::vector<uint8_t> design;
        std::string message;
    } cases[] = {
        {"a file too new", newerFile, {}, tooNew},
        {"a file of rows", rowsFile, {}, rowsFile + " is not a report file, or it is damaged."},
        {"a missing file", missing, {}, "Error creating report from file. File is missing or invalid."},
        {"a kept design too new", "", newer, tooNew},
        {"a kept design of rows", "", {'N', 'a', 'm', 'e'}, "The report in memory is not a report, or it is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ControlHost host(true, PropRecord101(kShowAll, HV_BUTTON_MASK_ALL, "", c.file.c_str()), c.design);
        EXPECT_EQ(PreviewBoxes(host), std::vector<std::string>{c.message});
    }
    DeleteFileA(newerFile.c_str());
    DeleteFileA(rowsFile.c_str());
}

// The host's design with a third input, Region, shown on the detail line behind a caption;
// its record is then given a type this program does not know, and the user goes on.
TEST(ReportFileMessages, ADesignThatLostAnInputTellsItsFormulasOnce) {
    std::vector<uint8_t> design = HostReportDesignWith([](CGREReport& report) {
        GreInputCreateRecord input = {};
        input.after = report.FindInput("Amount");
        input.type = GRE_TYPE_STRING;
        lstrcpynA(input.name, "Region", sizeof input.name);
        ASSERT_NE(report.SendEngineMessage(WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&input)), 0);
        GreLineCreateRecord line = {};
        line.block = static_cast<uint32_t>(
            report.SendEngineMessage(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL)));
        GreFieldCreateRecord field = {};
        field.line = static_cast<uint32_t>(report.SendEngineMessage(WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)));
        field.formula = static_cast<uint32_t>(
            reinterpret_cast<uintptr_t>(GEEParseString(report.GetFormulas(), "'Region ' & Region", "", nullptr, nullptr)));
        field.left = GRE_AUTOMATIC;
        field.width = GRE_AUTOMATIC;
        ASSERT_NE(report.SendEngineMessage(WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&field)), 0);
    });
    ASSERT_TRUE(SetRecordType(design, 22, "Region", 999));
    ControlHost host(true, PropRecord101(kShowAll), design);
    host.rows = HostRowsOf(12);
    const std::vector<std::string> boxes = PreviewBoxes(host);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "The report file holds a part this program does not know. Open the rest of it?");
    EXPECT_EQ(boxes[1], "These formulas name what the report does not have, or cannot be read, and show "
                        "no value:\nRegion\n'Region ' & Region");
}

}  // namespace
