// The folder a sample program writes into, as a newcomer gives it: one that is not there
// yet is made, with the folders above it; one that cannot be made (a file stands in its
// path) is named with the reason, and the program ends at once. An output that fails in
// a folder that is there names its own step and file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "sample_programs.h"

namespace {

const std::string kOrders = ENGINE_TEST_DATA "/orders.csv";

bool IsFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Said(const SampleRun& run, const std::string& text) { return run.said.find(text) != std::string::npos; }

// Whether a line of the output is the path alone, as a program lists what it wrote.
bool ListsAlone(const SampleRun& run, const std::string& path) {
    return Said(run, "\n" + path + "\r\n") || Said(run, "\n" + path + "\n") || run.said.rfind(path + "\r\n", 0) == 0 ||
           run.said.rfind(path + "\n", 0) == 0;
}

// The path that follows the marker in the output, up to the text that ends it.
std::string PathAfter(const std::string& said, const std::string& marker, const std::string& end) {
    const size_t from = said.find(marker);
    if (from == std::string::npos) return "";
    const size_t start = from + marker.size();
    const size_t stop = said.find(end, start);
    return stop == std::string::npos ? "" : said.substr(start, stop - start);
}

}  // namespace

// Every sample program that writes, given a folder under a file: the program says that
// the folder cannot be made and why, naming both, and ends with status 1 before it has
// written or printed anything; the file stays a file. Those given an output file (a
// report they save) take its folder so. None waits in a window.
TEST(SampleFolders, EveryProgramNamesAFolderItCannotMakeAndEndsAtOnce) {
    TempFolder folder("gre_sample_blocked");
    const std::string blocker = folder.file("a file");
    WriteBytes(blocker, Bytes{'x'});
    const std::string out = blocker + "\\out";
    const std::string report = folder.file("no such report.hvl");
    struct Program {
        const char* name;
        std::vector<std::string> args;
    };
    const Program programs[] = {
        {"pages_demo", {kOrders, out}},
        {"output_demo", {kOrders, out}},
        {"charts_report_demo", {kOrders, out}},
        {"report_sheet_demo", {kOrders, out}},
        {"control_demo", {kOrders, out}},
        {"designer_demo", {out, kOrders}},
        {"crosstab_demo", {out, kOrders}},
        {"design_demo", {out, kOrders}},
        {"chart_window_demo", {out, kOrders}},
        {"sheet_demo", {out, kOrders}},
        {"dialog_demo", {out}},
        {"hostview_demo", {report, out}},
        {"mail_demo", {folder.path, out}},
        {"outline_demo", {out}},
        {"codewriter_demo", {out}},
        {"charts_demo", {out}},
        {"report_designer", {"--play", kOrders, out}},
        {"report_demo", {out + "\\built.hvl"}},
        {"api_demo", {report, out + "\\copy.hvl"}},
        {"api_build_demo", {out + "\\built.hvl"}},
    };
    // A few at a time, each batch under its own bound: how many Wine programs start
    // together decides how long each takes to start, and a program that waits in a
    // window is caught all the same.
    constexpr size_t kBatch = 4;
    constexpr DWORD kBoundMs = 60000;
    std::vector<SampleRun> runs;
    for (size_t first = 0; first < std::size(programs); first += kBatch) {
        std::vector<SampleRun> batch;
        for (size_t n = first; n < std::min(first + kBatch, std::size(programs)); ++n)
            batch.emplace_back(programs[n].name, programs[n].args);
        RunSamples(batch, folder.path, kBoundMs);
        runs.insert(runs.end(), batch.begin(), batch.end());
    }
    const std::string told = "the folder " + out + " cannot be made: " + blocker + " is a file, not a folder";
    for (const SampleRun& run : runs) {
        SCOPED_TRACE(run.program);
        EXPECT_TRUE(run.ended) << "it had not ended within " << kBoundMs / 1000 << " s of its batch's start";
        EXPECT_EQ(run.status, 1u);
        EXPECT_TRUE(Said(run, told)) << run.said;
    }
    EXPECT_TRUE(IsFile(blocker));
}

// A folder two levels below one that is there is made, and the programs write into it
// as into one that was there; where a file's name is taken by a folder, the program
// names that file and the reason, goes on with the rest and ends with status 1:
// output_demo's PDF arrives from the printer and only its copy fails (the printed PDF
// is kept where the printer put it, and named); the code writer's dumps list only
// what was written; the charts name the picture that was not.
TEST(SampleFolders, AMissingFolderIsMadeAndAFailedOutputNamesItsStep) {
    TempFolder folder("gre_sample_folders");
    const std::string made = folder.path + "\\new\\deeper";
    const std::string taken = folder.path + "\\taken";
    struct Case {
        const char* what;
        const char* program;
        std::vector<std::string> args;
        const char* takenName;  // a folder made in the way of this output first, or null
        DWORD status;
        std::function<void(const SampleRun&)> check;
    };
    const std::string pages = made + "\\pages", output = made + "\\output", code = made + "\\code",
                      charts = made + "\\charts";
    const std::string takenOutput = taken + "\\output", takenCode = taken + "\\code", takenCharts = taken + "\\charts";
    std::string keptPdf;
    const std::vector<std::vector<Case>> rounds = {
        {
            {"pages into a new folder", "pages_demo", {kOrders, pages}, nullptr, 0,
             [&](const SampleRun&) { EXPECT_TRUE(IsFile(pages + "\\page-001.png")); }},
            {"the print and the texts into a new folder", "output_demo", {kOrders, output}, nullptr, 0,
             [&](const SampleRun& run) {
                 for (const char* name : {"orders.pdf", "orders.rtf", "orders.txt"})
                     EXPECT_TRUE(IsFile(output + "\\" + name)) << name;
                 EXPECT_TRUE(Said(run, "printed:    " + output + "\\orders.pdf")) << run.said;
             }},
            {"the code writer's dumps into a new folder", "codewriter_demo", {code}, nullptr, 0,
             [&](const SampleRun& run) {
                 for (const char* name : {"wired.txt", "renamed.txt", "unwired.txt"}) {
                     EXPECT_TRUE(IsFile(code + "\\" + name)) << name;
                     EXPECT_TRUE(ListsAlone(run, code + "\\" + name)) << name << " in " << run.said;
                 }
             }},
            {"the charts into a new folder", "charts_demo", {charts}, nullptr, 0,
             [&](const SampleRun& run) {
                 for (const char* name : {"type-01.png", "type-22-wmf.png", "gallery.png", "error-bars.png"})
                     EXPECT_TRUE(IsFile(charts + "/" + name)) << name;
                 EXPECT_TRUE(Said(run, "47 pictures in " + charts)) << run.said;
             }},
        },
        {
            {"the PDF's name taken by a folder", "output_demo", {kOrders, takenOutput}, "orders.pdf", 1,
             [&](const SampleRun& run) {
                 const std::string copy = takenOutput + "\\orders.pdf";
                 EXPECT_TRUE(Said(run, "but it could not be copied to " + copy + ": ")) << run.said;
                 EXPECT_FALSE(Said(run, "did not arrive")) << run.said;
                 EXPECT_FALSE(Said(run, "no PDF of it came")) << run.said;
                 keptPdf = PathAfter(run.said, "printed as ", ", but it could not be copied");
                 EXPECT_TRUE(IsFile(keptPdf)) << "the printed PDF is kept: " << run.said;
                 EXPECT_TRUE(IsFile(takenOutput + "\\orders.rtf"));
                 EXPECT_TRUE(IsFile(takenOutput + "\\orders.txt"));
             }},
            {"a dump's name taken by a folder", "codewriter_demo", {takenCode}, "wired.txt", 1,
             [&](const SampleRun& run) {
                 EXPECT_TRUE(Said(run, takenCode + "\\wired.txt could not be written: ")) << run.said;
                 EXPECT_FALSE(ListsAlone(run, takenCode + "\\wired.txt")) << run.said;
                 for (const char* name : {"renamed.txt", "unwired.txt"}) {
                     EXPECT_TRUE(IsFile(takenCode + "\\" + name)) << name;
                     EXPECT_TRUE(ListsAlone(run, takenCode + "\\" + name)) << name << " in " << run.said;
                 }
             }},
            {"a picture's name taken by a folder", "charts_demo", {takenCharts}, "type-01.png", 1,
             [&](const SampleRun& run) {
                 EXPECT_TRUE(Said(run, takenCharts + "/type-01.png could not be written: ")) << run.said;
                 EXPECT_TRUE(Said(run, "46 pictures in " + takenCharts)) << run.said;
             }},
        },
    };
    // One printing program a round: the prefix's print spooler takes one at a time.
    for (const std::vector<Case>& round : rounds) {
        std::vector<SampleRun> runs;
        for (const Case& c : round) {
            if (c.takenName) {
                const std::string target = c.args.back();
                CreateDirectoryA(taken.c_str(), nullptr);
                CreateDirectoryA(target.c_str(), nullptr);
                CreateDirectoryA((target + "\\" + c.takenName).c_str(), nullptr);
            }
            runs.emplace_back(c.program, c.args);
        }
        RunSamples(runs, folder.path, 300000);
        for (size_t i = 0; i < round.size(); ++i) {
            SCOPED_TRACE(round[i].what);
            EXPECT_TRUE(runs[i].ended) << "it had not ended within 300 s";
            EXPECT_EQ(runs[i].status, round[i].status) << runs[i].said;
            round[i].check(runs[i]);
        }
    }
    if (!keptPdf.empty()) DeleteFileA(keptPdf.c_str());
}
