/*
 * Checks how an engine report reads its rows from a linked comma-separated file. DataFileReport
 * writes the bytes to a temporary file, gives the report four inputs, one per column, and links
 * the file. A test then calls GreInputFileOpen, moves to a row with position(1) or position(2),
 * and reads cells of that row through text(), day(), number() or get(). The open file and its
 * reader live in the engine context until GreInputFileClose. CallbackSpy separately records which
 * fetch callbacks the open installs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "file_fixture.h"
#include "greinfile.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// Keeps the fetch callbacks that an engine window is given, then passes the message on.
class CallbackSpy {
public:
    // Replaces the window's procedure and keeps the old one to call. current_ is set first because
    // a window procedure gets no object pointer, so Spy finds its object there; hence one spy at a
    // time. The spy must end before the engine window does, which holds when it is declared after
    // the report.
    explicit CallbackSpy(HWND engine) : engine_(engine) {
        current_ = this;
        proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(engine, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
    }
    ~CallbackSpy() {
        SetWindowLongPtrA(engine_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc_));
        current_ = nullptr;
    }
    CallbackSpy(const CallbackSpy&) = delete;
    CallbackSpy& operator=(const CallbackSpy&) = delete;

    std::vector<std::pair<WPARAM, LPARAM>> installed;

private:
    static LRESULT CALLBACK Spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Recorded in order of arrival, and still passed on below, so the engine really installs
        // the callback.
        if (message == WM_GRE_SET_FETCH_CALLBACK) current_->installed.emplace_back(wParam, lParam);
        return CallWindowProcA(current_->proc_, window, message, wParam, lParam);
    }
    static inline CallbackSpy* current_ = nullptr;
    HWND engine_;
    WNDPROC proc_;
};

// Compared as a whole vector, so the order counts too: the positioning callback under 5 first,
// then the value getter under 4, and nothing else.
const std::vector<std::pair<WPARAM, LPARAM>> kOwnCallbacks = {
    {5, reinterpret_cast<LPARAM>(&GreInputFilePosition)},
    {4, reinterpret_cast<LPARAM>(&GreInputFileGetValue)},
};

// The report's file description: the not-linked value, then the path.
void SetDataFile(const Report& report, const std::string& path, uint16_t notLinked = 0) {
    // The zero fill ends the path, which starts at byte 2, so the path must leave room for a zero
    // byte after it.
    char description[GRE_FILE_DESC_SIZE] = {};
    std::memcpy(description, &notLinked, sizeof notLinked);
    std::memcpy(description + 2, path.c_str(), path.size());
    report.send(WM_GRE_SET_FILE_DESC, 0, description);
}

// A report with an input of each type, reading the data file of the given bytes.
struct DataFileReport {
    // An input's index plus one is its column in the file: "when" is column 1, "photo" column 4.
    // The folder is declared before the report, so it outlives it.
    explicit DataFileReport(const std::string& bytes) : folder("gre_data_file") {
        path = folder.file("orders.csv");
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        inputs[0] = report.input("when", GRE_TYPE_DATE);
        inputs[1] = report.input("amount", GRE_TYPE_NUMBER, inputs[0]);
        inputs[2] = report.input("name", GRE_TYPE_STRING, inputs[1]);
        inputs[3] = report.input("photo", GRE_TYPE_OBJECT, inputs[2]);
        SetDataFile(report, path);
    }
    // Runs before the members are destroyed, so the file is let go while the report and the folder
    // still exist.
    ~DataFileReport() { GreInputFileClose(report.ctx()); }

    BOOL position(uint32_t mode) const { return GreInputFilePosition(report.engine.hwnd(), report.handle, mode, 0); }
    // The value getter's answer for an input (from 0) of the current row.
    BOOL get(int input, GreValueCell& cell, uint16_t type) const {
        // Filled with a pattern, so a byte the getter leaves unwritten shows up when a test
        // compares the cell with zeros.
        std::memset(&cell, 0xAB, sizeof cell);
        cell.type = type;
        return GreInputFileGetValue(report.engine.hwnd(), report.handle, inputs[input], &cell, input + 1, 0, 0);
    }
    // The string of input 2, its block freed.
    std::string text() const {
        GreValueCell cell;
        EXPECT_TRUE(get(2, cell, GRE_TYPE_STRING));
        char* block = nullptr;
        // The cell's first bytes hold a pointer to the text, not the text itself. The rest, up to
        // 13 bytes, must be zero: with a 4-byte pointer that is 9 bytes. The block belongs to the
        // caller, so the text is copied before the block is freed.
        std::memcpy(&block, cell.value, sizeof block);
        EXPECT_EQ(Bytes(cell.value + sizeof block, cell.value + 13), Bytes(13 - sizeof block, 0));
        // Keeps a missing block apart from an empty text, which must come as a block holding "".
        if (!block) return "<null>";
        EXPECT_GE(ToolsMemSize(block), std::strlen(block) + 1);
        std::string t = block;
        ToolsMemFree(block);
        return t;
    }
    double day() const {
        GreValueCell cell;
        EXPECT_TRUE(get(0, cell, GRE_TYPE_DATE));
        return cell.value[0] ? ToolsNumToDouble(cell.value) : -1;  // -1: the null date
    }
    // Gives the raw 13 bytes, so a test compares the exact cell, not a rounded value.
    Bytes number() const {
        GreValueCell cell;
        EXPECT_TRUE(get(1, cell, GRE_TYPE_NUMBER));
        return Bytes(cell.value, cell.value + 13);
    }

    TempFolder folder;
    std::string path;
    Report report;
    uint32_t inputs[4] = {};
};

// The expected cell for a text, or the null number for a null pointer.
Bytes Number(const char* text) {
    unsigned char cell[13] = {};
    if (text) ToolsNumFromText(cell, text);
    else ToolsNumSetNull(cell);
    return Bytes(cell, cell + 13);
}

// Three rows cover a comma inside quotes, empty fields, and a last row that is short and has no
// line end.
TEST(DataFile, TheReportTakesItsRowsFromItsLinkedFile) {
    DataFileReport d(
        "2024-01-31,1234567890123456.78,\"Smith, J\",x\r\n"
        ",,,\r\n"
        "2025-12-31 18:00,-0.10,only");
    GreEngineContext* ctx = d.report.ctx();
    EXPECT_TRUE(GreReportUsesDataFile(ctx));
    {
        CallbackSpy spy(d.report.engine.hwnd());
        ASSERT_EQ(GreInputFileOpen(ctx), 1);
        EXPECT_EQ(spy.installed, kOwnCallbacks);
    }
    ASSERT_TRUE(ctx->dataReader);

    ASSERT_TRUE(d.position(1));
    // Dates are day numbers: 2024-01-31 is 45322, and 18:00 on day 46022 adds 0.75.
    EXPECT_EQ(d.day(), 45322);
    EXPECT_EQ(d.number(), Number("1234567890123456.78"));
    EXPECT_EQ(d.text(), "Smith, J");
    GreValueCell cell;
    ASSERT_TRUE(d.get(3, cell, GRE_TYPE_OBJECT));
    // An object input is answered with an all-zero cell, although the file has "x" in that column.
    EXPECT_EQ(Bytes(cell.value, cell.value + 13), Bytes(13, 0));

    // Empty fields are null dates and numbers and empty texts.
    ASSERT_TRUE(d.position(2));
    EXPECT_EQ(d.day(), -1);
    ASSERT_TRUE(d.get(0, cell, GRE_TYPE_DATE));
    // day() looks at the first byte alone; this checks that the whole null date is zero.
    EXPECT_EQ(Bytes(cell.value, cell.value + 13), Bytes(13, 0));
    EXPECT_EQ(d.number(), Number(nullptr));
    EXPECT_EQ(d.text(), "");

    // A short row: the missing column is empty too.
    ASSERT_TRUE(d.position(2));
    EXPECT_DOUBLE_EQ(d.day(), 46022.75);
    // The file says -0.10: the trailing zero must not change the cell.
    EXPECT_EQ(d.number(), Number("-0.1"));
    EXPECT_EQ(d.text(), "only");
    ASSERT_TRUE(d.get(3, cell, GRE_TYPE_OBJECT));

    // Asked twice, since the end must stay the end and not wrap to the first row.
    EXPECT_FALSE(d.position(2));
    EXPECT_FALSE(d.position(2));
    // Mode 1 starts again; only the low 16 bits are the mode.
    ASSERT_TRUE(d.position(0x10001));
    EXPECT_EQ(d.text(), "Smith, J");
    EXPECT_FALSE(d.position(3));

    // Other types and columns the file does not have are refused.
    EXPECT_FALSE(d.get(0, cell, GRE_TYPE_NONE));
    EXPECT_FALSE(GreInputFileGetValue(d.report.engine.hwnd(), d.report.handle, 0, &cell, 5, 0, 0));
    EXPECT_FALSE(GreInputFileGetValue(d.report.engine.hwnd(), d.report.handle, 0, &cell, 0, 0, 0));

    // Closing lets the file go.
    EXPECT_EQ(GreInputFileClose(ctx), 1);
    EXPECT_EQ(ctx->dataFile, nullptr);
    EXPECT_EQ(ctx->dataReader, nullptr);
    EXPECT_FALSE(d.position(1));
    // Opened for writing with no sharing, which Windows refuses while another handle to the file
    // is open. Success therefore shows that the engine's handle is gone.
    const HANDLE writer = CreateFileA(d.path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

TEST(DataFile, TheLongTextOfARowComesWhole) {
    const std::string longText(10000, 'q');
    // Two empty columns put the 10000 characters in column 3, the one text() reads.
    DataFileReport d(",," + longText + "\n");
    ASSERT_EQ(GreInputFileOpen(d.report.ctx()), 1);
    ASSERT_TRUE(d.position(1));
    EXPECT_EQ(d.text(), longText);
}

TEST(DataFile, OnlyALinkedReportWithAPathUsesItsFile) {
    Report report;
    EXPECT_FALSE(GreReportUsesDataFile(report.ctx()));
    SetDataFile(report, "C:\\data\\orders.csv", 1);
    EXPECT_FALSE(GreReportUsesDataFile(report.ctx()));
    SetDataFile(report, "C:\\data\\orders.csv", 0);
    EXPECT_TRUE(GreReportUsesDataFile(report.ctx()));
    SetDataFile(report, "", 0);
    EXPECT_FALSE(GreReportUsesDataFile(report.ctx()));
}

TEST(DataFile, AFileThatCannotBeReadInstallsNothing) {
    TempFolder folder("gre_data_file_missing");
    // An empty path, a file that does not exist, and a folder in place of a file.
    for (const std::string& path : {std::string(), folder.file("missing.csv"), folder.path}) {
        Report report;
        report.input("name");
        SetDataFile(report, path);
        CallbackSpy spy(report.engine.hwnd());
        EXPECT_EQ(GreInputFileOpen(report.ctx()), 0) << path;
        EXPECT_TRUE(spy.installed.empty());
        EXPECT_EQ(report.ctx()->dataFile, nullptr);
        EXPECT_EQ(report.ctx()->dataReader, nullptr);
    }
}

// The open still succeeds and installs both callbacks, but with no reader positioning finds no
// row, even though the file has one.
TEST(DataFile, AReportWithoutInputsOpensItsFileWithoutAReader) {
    TempFolder folder("gre_data_file_plain");
    const std::string path = folder.file("rows.csv");
    WriteBytes(path, Bytes{'a', '\n'});
    Report report;
    SetDataFile(report, path);
    CallbackSpy spy(report.engine.hwnd());
    ASSERT_EQ(GreInputFileOpen(report.ctx()), 1);
    EXPECT_EQ(spy.installed, kOwnCallbacks);
    EXPECT_NE(report.ctx()->dataFile, nullptr);
    EXPECT_EQ(report.ctx()->dataReader, nullptr);
    EXPECT_FALSE(GreInputFilePosition(report.engine.hwnd(), report.handle, 1, 0));
    EXPECT_EQ(GreInputFileClose(report.ctx()), 1);
    EXPECT_EQ(report.ctx()->dataFile, nullptr);
}

// An empty file is not a failed open: it opens, and then the first positioning already reports the
// end.
TEST(DataFile, AnEmptyFileHasNoRows) {
    DataFileReport d("");
    ASSERT_EQ(GreInputFileOpen(d.report.ctx()), 1);
    EXPECT_FALSE(d.position(1));
    EXPECT_FALSE(d.position(2));
}

TEST(DataFile, OpeningAgainClosesTheFileOpenBefore) {
    DataFileReport d("a,1,b\n");
    GreEngineContext* ctx = d.report.ctx();
    ASSERT_EQ(GreInputFileOpen(ctx), 1);
    // No close in between: the second open must itself release the first file. The single close
    // below then has to be enough for the exclusive open to succeed.
    ASSERT_EQ(GreInputFileOpen(ctx), 1);
    ASSERT_TRUE(d.position(1));
    EXPECT_EQ(d.text(), "b");
    GreInputFileClose(ctx);
    // No handle of the first opening is left behind.
    const HANDLE writer = CreateFileA(d.path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE);
    CloseHandle(writer);
}

}  // namespace
