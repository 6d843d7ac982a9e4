/*
 * Supplies report file tests with input and the means to inspect output: scratch folders,
 * generated bitmaps, little-endian access to byte buffers, and one large report built through
 * engine messages. Files, global memory blocks and records all pass through the same byte vector,
 * so a stream can be saved, split into records, altered, joined and loaded again. The splitting
 * and building of records share one frame: a 32-bit length that counts the whole record, then a
 * 16-bit type, then the payload. The report builder depends on its order, because later objects
 * refer to handles and names made earlier.
 */
#include "file_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "ferrity.h"
#include "repgraph.h"
#include "rtf_fixture.h"

// GetTempPathA answers with a path that ends in a backslash, so the name is appended directly. The
// result of CreateDirectoryA is not looked at: a folder already there under this name is taken
// over with its contents, and the destructor removes it.
TempFolder::TempFolder(const char* name) {
    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    path = std::string(base) + name;
    CreateDirectoryA(path.c_str(), nullptr);
}

namespace {

// The folder with everything in it, folders within it too.
void RemoveTree(const std::string& path) {
    // Works depth first: each entry is deleted, or emptied by a recursive call, before the folder
    // itself goes. If the search finds nothing to open, only the final removal is tried.
    WIN32_FIND_DATAA found = {};
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string item = path + "\\" + found.cFileName;
            // These two entries name the folder itself and its parent, so following them would
            // recurse without end or climb out of the tree. In a do-while loop continue jumps to
            // the condition, so FindNextFileA still moves on.
            if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
            // DeleteFileA refuses a read-only file, so the attributes are reset first. The
            // directory test that follows uses the attributes the search returned, which this call
            // does not alter.
            SetFileAttributesA(item.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(item);
            else DeleteFileA(item.c_str());
        } while (FindNextFileA(find, &found));
        // An open search handle can keep the folder from being removed, so it is closed before
        // RemoveDirectoryA.
        FindClose(find);
    }
    // RemoveDirectoryA takes empty folders only, which is why this comes after the loop.
    RemoveDirectoryA(path.c_str());
}

}  // namespace

TempFolder::~TempFolder() { RemoveTree(path); }

// Finds out by trying: made becomes true only when creating a file in the folder is refused with
// ERROR_ACCESS_DENIED. On every other path it keeps its initial false, so a caller has to test it
// before using path.
UnwritableFolder::UnwritableFolder() : path("Z:\\sys") {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so a folder that
    // does not exist would pass the second test if the first were dropped.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    // As the programs see it: a new file in it is refused as not allowed.
    const std::string probe = path + "\\velmora-probe";
    // CREATE_NEW fails on an existing file instead of emptying it, so a file that already has the
    // probe's name is left alone.
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    // Read directly after the create, because a later system call may replace the thread's error
    // code.
    const DWORD error = GetLastError();
    // The folder took the file, so it is writable here. The handle was opened without sharing and
    // has to be closed before the probe can be deleted.
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        DeleteFileA(probe.c_str());
        return;
    }
    made = error == ERROR_ACCESS_DENIED;
}

// Builds the file in memory: 14 bytes of file header, 40 of info header, then the rows. Each row
// is padded to a multiple of four bytes: a width of 6 gives (18 + 3) & ~3 = 20, so 6 by 5 pixels
// make 54 + 100 = 154 bytes.
Bytes BitmapFile(int32_t width, int32_t height, uint8_t seed) {
    const uint32_t row = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    Bytes bytes(54 + row * static_cast<uint32_t>(height));
    // The index counts from the start of the file and the sum wraps at 256. With seed 0x40 the
    // first pixel byte is 64 + 54 * 7 = 442, stored as 186. Padding bytes are filled in the same
    // way.
    for (size_t i = 54; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(bytes.size());
    file.bfOffBits = 54;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // The Windows headers pack BITMAPFILEHEADER to 14 bytes, so the info header lands at offset 14
    // and ends exactly at 54, where the pixels begin.
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    return bytes;
}

// Replaces a file that exists. The assertion leaves only this function when the file cannot be
// opened; the calling test is marked as failed but runs on.
void WriteBytes(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    // An empty vector may have a null data pointer, so nothing is written for it; opening the file
    // has already made it with length 0.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A file that cannot be opened and an empty file both give an empty vector. Use Exists where a
// test has to tell the two apart.
Bytes ReadBytes(const std::string& path) {
    Bytes bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The caller owns the block and frees it. A moveable block of size 0 has no memory to lock, so the
// copy is skipped for empty input and the handle is returned as it is.
HGLOBAL Global(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// Copies without taking ownership. A null handle or a block of size 0 gives an empty vector and is
// not locked.
Bytes BytesOf(HGLOBAL block) {
    Bytes out;
    if (!block || !GlobalSize(block)) return out;
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    out.assign(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return out;
}

// Low byte first. The access through at() throws when a record is too short, so a wrong offset
// fails the test instead of reading past the buffer.
uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
// The upper half is widened before the shift; as a promoted int, a value of 0x8000 or more would
// overflow when moved up by 16 bits.
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) | (static_cast<uint32_t>(Get16(b, at + 2)) << 16); }
void Put16(Bytes& b, size_t at, uint16_t value) {
    b.at(at) = static_cast<uint8_t>(value);
    b.at(at + 1) = static_cast<uint8_t>(value >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t value) {
    Put16(b, at, static_cast<uint16_t>(value));
    Put16(b, at + 2, static_cast<uint16_t>(value >> 16));
}
// The text ends at the first zero byte or at the end of the buffer. The offset must not exceed the
// size, or the subtraction would wrap to a huge limit.
std::string TextAt(const Bytes& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), strnlen(reinterpret_cast<const char*>(b.data() + at), b.size() - at));
}

// Walks from length field to length field, so a record of 36 bytes at 0 puts the next one at 36.
// The EXPECT lines only report, hence the separate breaks: a length of 0 would otherwise keep the
// loop on one spot, and a long one would copy past the end.
std::vector<Record> Records(const Bytes& stream) {
    std::vector<Record> records;
    for (size_t at = 0; at < stream.size();) {
        EXPECT_LE(at + 8, stream.size()) << "a record cut short at " << at;
        if (at + 8 > stream.size()) break;
        const uint32_t length = Get32(stream, at);
        EXPECT_GE(length, 8u);
        EXPECT_LE(at + length, stream.size()) << "a record running past the end at " << at;
        if (length < 8 || at + length > stream.size()) break;
        records.push_back(Record{Get16(stream, at + 4), Bytes(stream.begin() + at, stream.begin() + at + length)});
        at += length;
    }
    return records;
}

// Undoes Records, using the bytes alone. Changing the type member of a record has no effect here;
// the type in its bytes at offset 4 has to be changed.
Bytes Join(const std::vector<Record>& records) {
    Bytes out;
    for (const Record& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    return out;
}

// The payload starts at offset 6, so callers subtract 6 from a record offset to get a payload
// offset. A payload of 10 bytes gives a length of 16. Records accepts no length below 8, so a
// payload needs at least 2 bytes.
Record MakeRecord(uint16_t type, const Bytes& payload) {
    Record r{type, Bytes(6 + payload.size())};
    std::copy(payload.begin(), payload.end(), r.bytes.begin() + 6);
    Put32(r.bytes, 0, static_cast<uint32_t>(r.bytes.size()));
    Put16(r.bytes, 4, type);
    return r;
}

std::vector<uint16_t> TypesOf(const std::vector<Record>& records) {
    std::vector<uint16_t> types;
    for (const Record& r : records) types.push_back(r.type);
    return types;
}

// The message gets the address of the handle variable, not the handle, and both the read and the
// free use what the variable holds afterwards.
Bytes SaveToMemory(const EngineWindow& engine, WPARAM mode) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    const LRESULT saved = engine.send(WM_GRE_REPORT_SAVE_MEMORY, mode, &block);
    Bytes out = saved ? BytesOf(block) : Bytes();
    GlobalFree(block);
    return out;
}

// Unlike the save, the load takes the handle itself, in WPARAM. The block stays this function's to
// free, whatever the load answers.
LRESULT LoadFromMemory(const EngineWindow& engine, const Bytes& stream) {
    HGLOBAL block = Global(stream);
    const LRESULT result = engine.send(WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block));
    GlobalFree(block);
    return result;
}

namespace {

// A packed graph data block of the report's own data: rows, one series, statistics.
Bytes PackedGraph(const char* row, const char* series, const std::vector<uint32_t>& stats) {
    const size_t count = 2 + stats.size();
    Bytes b(GRE_GRAPH_DATA_BASE + GRE_GRAPH_DATA_ENTRY * count, 0);
    Put16(b, GRE_CHART_VERSION_AT, GRE_CHART_VERSION);
    std::memcpy(b.data() + 178, "Caption of the chart", 20);
    std::memcpy(b.data() + GRE_CHART_MAIN_TITLE_AT, "Total()", 7);
    std::memcpy(b.data() + 3054, "[Report]", 8);
    Put32(b, 3134, 3);
    Put32(b, 3138, 4);
    Put32(b, 3142, 1);
    Put32(b, 3150, 1);
    Put32(b, 3154, static_cast<uint32_t>(stats.size()));
    size_t at = 3158;
    std::memcpy(b.data() + at, row, std::strlen(row));
    Put16(b, at + 80, GEE_TYPE_STRING);
    std::memcpy(b.data() + at + 82, "Regions", 7);
    Put16(b, at + 162, 2);
    at += GRE_GRAPH_DATA_ENTRY;
    std::memcpy(b.data() + at, series, std::strlen(series));
    std::memcpy(b.data() + at + 82, "Sales", 5);
    at += GRE_GRAPH_DATA_ENTRY;
    const char* titles[] = {"Value", "Average", "Column Count %", "Column Sum %", "Count", "Count Unique", "Maximum",
                            "Minimum", "Row Count %", "Row Sum %", "Sum", "Total Count %", "Total Sum %"};
    // Each number indexes the titles directly, so it must lie between 0 and 12: {10, 4} yields the
    // entries "Sum" and "Count" in that order.
    for (uint32_t stat : stats) {
        std::memcpy(b.data() + at, titles[stat], std::strlen(titles[stat]));
        std::memcpy(b.data() + at + 82, "stat label", 10);
        at += GRE_GRAPH_DATA_ENTRY;
    }
    return b;
}

}  // namespace

// The picture file is written first because several pictures below are made from it. Most answers
// to the messages are not checked; those that link or fill an object are expected to be 1.
FullReport::FullReport(const TempFolder& folder) {
    imageFile = folder.file("image.bmp");
    WriteBytes(imageFile, BitmapFile(6, 5));
    EXPECT_NE(group(GRE_GROUP_REPORT), 0u);
    EXPECT_NE(group(GRE_GROUP_PAGE), 0u);

    // Report-level values, each away from its default.
    send(WM_GRE_SET_GRID, 0, static_cast<LPARAM>((8 << 16) | 1));
    send(WM_GRE_REPORT_SET_COLUMNS, 2);
    send(WM_GRE_REPORT_SET_GUTTER, 300);
    // A landscape letter page whose height follows the printer's paper.
    const GrePageSize across = {11000, 8500};
    send(WM_GRE_REPORT_SET_PAGE_SIZE, DMPAPER_LETTER, &across);
    send(WM_GRE_SET_ORIENTATION, 1);
    send(WM_GRE_SET_PAPER_HEIGHT, 1);
    send(WM_GRE_SET_USE_DEFAULT_PRINTER, 1);
    send(WM_GRE_SET_OPTION_16, 1);
    send(WM_GRE_SET_CACHE_PAGES, 0);
    send(WM_GRE_SET_DRAFT, 0);
    send(WM_GRE_SET_PALETTE_SHOWN_1, 1);
    send(WM_GRE_SET_PALETTE_VALUE, 2);
    const int32_t rect[4] = {10, -20, 300, 400};
    send(WM_GRE_SET_PALETTE_RECT_2, 0, rect);
    send(WM_GRE_SET_BREAK_INPUT_COUNT, 2);
    send(WM_GRE_REPORT_SET_TEXT, 0, "Sales by region");
    char description[GRE_FILE_DESC_SIZE] = {};
    description[0] = 7;
    std::strcpy(description + 2, "Quarterly sales");
    send(WM_GRE_SET_FILE_DESC, 0, description);
    char data[] = "host's own bytes";
    // The length counts the terminating zero as well: 16 characters and 1 make 17.
    GreReportData header = {42, static_cast<int32_t>(sizeof data), data};
    send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &header);
    send(WM_GRE_SET_DEFAULT_DATE_FORMAT, 2, "dd.MM.yyyy");

    // Variables and totals; the totals come before the formula that uses one.
    send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_NUMBER, "Rate");
    logo = static_cast<uint32_t>(send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_OBJECT, "Logo"));
    const auto sum = static_cast<uint32_t>(send(WM_GRE_TOTAL_CREATE, 0, "SumAmount"));
    sendBlock(WM_GRE_TOTAL_SET_FORMULA, sum, formula("Amount"));
    send(WM_GRE_TOTAL_SET_KIND, 6, static_cast<LPARAM>(sum));
    send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 1, static_cast<LPARAM>(sum));
    send(WM_GRE_TOTAL_SET_PREPASS, 1, static_cast<LPARAM>(sum));
    const auto count = static_cast<uint32_t>(send(WM_GRE_TOTAL_CREATE, 0, "Rows"));
    send(WM_GRE_TOTAL_SET_KIND, 2, static_cast<LPARAM>(count));
    send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 65535, static_cast<LPARAM>(count));
    total = formula("Amount * 2 + SumAmount", "Total");
    const uint32_t positive = formula("Amount > 0");
    const uint32_t title = formula("'Region: '");

    // The detail block: two lines of fields of every setting.
    firstLine = line(detail);
    // Each later field on this line passes the one before it as its last argument, which fixes the
    // order as name, amount, day, total.
    nameField = field(firstLine, formula("Name"));
    amountField = field(firstLine, formula("Amount"), 2000, 1200, nameField);
    const uint32_t dayField = field(firstLine, formula("Day"), GRE_AUTOMATIC, GRE_AUTOMATIC, amountField);
    const uint32_t totalField = field(firstLine, formula("Total()"), 4500, GRE_AUTOMATIC, dayField);
    sendBlock(WM_GRE_FIELD_SET_PICTURE, amountField, reinterpret_cast<uintptr_t>("#,##0.00"));
    sendBlock(WM_GRE_FIELD_SET_PICTURE, dayField, reinterpret_cast<uintptr_t>("dd-MMM-yy"));
    send(WM_GRE_FIELD_SET_ADJUST, GRE_ADJUST_RIGHT, static_cast<LPARAM>(amountField));
    LOGFONTA font = Font("Arial", 1200, FW_BOLD);
    font.lfItalic = 1;
    sendBlock(WM_GRE_FIELD_SET_FONT, nameField, reinterpret_cast<uintptr_t>(&font));
    GreBorders borders = {GRE_BORDER_THIN, GRE_BORDER_THICK, GRE_BORDER_NONE, GRE_BORDER_THIN | (GRE_BORDER_THIN << 8)};
    sendBlock(WM_GRE_SET_BORDERS, nameField, reinterpret_cast<uintptr_t>(&borders));
    sendBlock(WM_GRE_SET_COLOR1, nameField, 0x00FFEEDD);
    sendBlock(WM_GRE_SET_COLOR2, nameField, 0x00112233);
    sendBlock(WM_GRE_SET_TEXT_COLOR, totalField, 0x000000FF);
    sendBlock(WM_GRE_SET_OBJECT_FORMULA, totalField, positive);
    send(WM_GRE_FIELD_SET_WRAP_MODE, 1, static_cast<LPARAM>(nameField));
    send(WM_GRE_FIELD_SET_SUPPRESS_REPEATING, 1, static_cast<LPARAM>(dayField));
    sendValues(WM_GRE_FIELD_SET_SUPPRESS_BREAK, dayField, 0, 3);
    send(WM_GRE_FIELD_SET_DROP_DOWN, 3, static_cast<LPARAM>(totalField));
    // GreTabSettings ends in a variable number of entries, so room for its 4-byte head and two
    // entries is reserved by hand, aligned for the 32-bit members.
    alignas(4) uint8_t tabBytes[4 + 2 * sizeof(GreTabEntry)] = {};
    auto* tabs = reinterpret_cast<GreTabSettings*>(tabBytes);
    tabs->count = 2;
    tabs->repeat = 1;
    tabs->entries[0] = {0, 750, GRE_ADJUST_LEFT, 0, 0};
    tabs->entries[1] = {750, 500, GRE_ADJUST_RIGHT, 2, 1};
    sendBlock(WM_GRE_FIELD_SET_TABS, totalField, reinterpret_cast<uintptr_t>(tabs));

    secondLine = line(detail, firstLine);
    send(WM_GRE_LINE_SET_BLANK_SUPPRESS, 1, static_cast<LPARAM>(secondLine));
    send(WM_GRE_LINE_SET_ALTERNATE, 1, static_cast<LPARAM>(secondLine));
    send(WM_GRE_SET_MINIMUM_HEIGHT, 400, static_cast<LPARAM>(secondLine));
    GreBorders lineBorders = {GRE_BORDER_NONE, GRE_BORDER_THIN, GRE_BORDER_NONE, GRE_BORDER_THICK};
    sendBlock(WM_GRE_SET_BORDERS, secondLine, reinterpret_cast<uintptr_t>(&lineBorders));
    sendBlock(WM_GRE_SET_COLOR1, secondLine, 0x00E0E0E0);
    sendBlock(WM_GRE_SET_OBJECT_FORMULA, secondLine, positive);
    field(secondLine, title, 100);

    // The group blocks and the report's own blocks.
    field(line(header1), title);
    send(WM_GRE_SET_KEEP, 2, static_cast<LPARAM>(header1));
    send(WM_GRE_BLOCK_SET_HEADER_FLAG, 1, static_cast<LPARAM>(header1));
    send(WM_GRE_SET_MINIMUM_HEIGHT, 250, static_cast<LPARAM>(footer1));
    sendBlock(WM_GRE_SET_OBJECT_FORMULA, footer1, positive);
    send(WM_GRE_SET_EXPANDED, 0, static_cast<LPARAM>(footer2));
    field(line(block(GRE_GROUP_REPORT, GRE_SLOT_HEADER)), formula("'Sales Report'"));
    field(line(block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER)), formula("PageNumber()"));
    line(footer2, 0, GRE_BREAK_PAGE);

    // Boxes and pictures, two of each kind and in a known order.
    boxA = item(WM_GRE_BOX_CREATE, detail, 100, 50, 800, 300);
    boxB = item(WM_GRE_BOX_CREATE, detail, 1100, 60, 700, 200);
    embedded = item(WM_GRE_PICTURE_CREATE, detail, 2000, 10, 900, 600);
    object = GoomPasteFrom(engine.hwnd(), static_cast<GoomClient>(send(WM_GRE_GET_OBJECT_CLIENT)), imageFile.c_str());
    EXPECT_NE(object, 0u);
    EXPECT_EQ(sendBlock(WM_GRE_PICTURE_SET_OBJECT, embedded, object), 1);
    linked = item(WM_GRE_PICTURE_CREATE, detail, 3000, 10, 500, 500);
    EXPECT_EQ(sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, linked, photo), 1);
    fromFile = item(WM_GRE_PICTURE_CREATE, header1, 10, 10, 400, 300, imageFile.c_str());
    const uint32_t logoPicture = item(WM_GRE_PICTURE_CREATE, header1, 500, 10, 400, 300);
    EXPECT_EQ(sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, logoPicture, logo), 1);

    // A crosstab of every setting, and graphs of the report's data and of the crosstab.
    sales = crosstab("Sales", 2);
    const uint32_t rows[8] = {formula("Name")};
    const uint32_t columns[8] = {formula("Day")};
    sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, sales, reinterpret_cast<uintptr_t>(rows));
    sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, sales, reinterpret_cast<uintptr_t>(columns));
    sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, sales, formula("Amount"));
    sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, 10, 1);
    sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, sales, 4, 1);
    sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, sales, 0, 10);
    sendValues(WM_GRE_CROSSTAB_SET_STAT_ORDER, sales, 1, 4);
    sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, sales, 0, 3);
    send(WM_GRE_CROSSTAB_SET_BREAK_LEVEL, 1, static_cast<LPARAM>(sales));
    send(WM_GRE_CROSSTAB_SET_TOTAL_FLAGS, 5, static_cast<LPARAM>(sales));
    sendBlock(WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL, sales, reinterpret_cast<uintptr_t>("All regions"));
    // The label message takes a 32-bit index, with the text at offset 4. The messages after it
    // take a 16-bit index, with the text at offset 2, so the two structures cannot stand in for
    // each other.
    struct {
        int32_t index;
        char text[16];
    } label = {1, "Second series"};
    sendBlock(WM_GRE_CROSSTAB_SET_LABEL, sales, reinterpret_cast<uintptr_t>(&label));
    struct {
        uint16_t index;
        char text[16];
    } indexed = {10, "#,##0"};
    sendBlock(WM_GRE_CROSSTAB_SET_FORMULA, sales, reinterpret_cast<uintptr_t>(&indexed));
    indexed = {4, "Orders"};
    sendBlock(WM_GRE_CROSSTAB_SET_STAT_LABEL, sales, reinterpret_cast<uintptr_t>(&indexed));
    indexed = {0, "Region"};
    sendBlock(WM_GRE_CROSSTAB_SET_HEADING_1, sales, reinterpret_cast<uintptr_t>(&indexed));
    field(line(footer1), formula("Sales"));

    ownGraph = graph(footer1, 200, 300, 4000, 2500, 1);
    HGLOBAL packed = Global(PackedGraph("Name", "Amount", {10, 4}));
    EXPECT_EQ(sendBlock(WM_GRE_GRAPH_SET_DATA, ownGraph, reinterpret_cast<uintptr_t>(packed)), 1);
    GlobalFree(packed);
    salesGraph = graph(footer1, 4500, 300, 2000, 2000, 2);
    GreGraphInfo info = {footer1, 4500, 300, 2000, 2000, 1, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    sendBlock(WM_GRE_GRAPH_SET_INFO, salesGraph, reinterpret_cast<uintptr_t>(&info));
    HGLOBAL bound = Global(PackedGraph("Name", "Amount", {10}));
    auto* name = static_cast<char*>(GlobalLock(bound)) + 3054;
    // The 80 bytes are cleared first because "Sales" is shorter than the "[Report]" already there;
    // copying over it alone would leave "t]" behind the terminator.
    std::memset(name, 0, 80);
    std::strcpy(name, "Sales");
    GlobalUnlock(bound);
    EXPECT_EQ(sendBlock(WM_GRE_GRAPH_SET_DATA, salesGraph, reinterpret_cast<uintptr_t>(bound)), 1);
    GlobalFree(bound);
    // A graph that names no data at all.
    const uint32_t unbound = graph(footer2, 0, 0, 1000, 1000, 1);
    HGLOBAL none = Global(PackedGraph("Name", "Amount", {}));
    std::memset(static_cast<char*>(GlobalLock(none)) + 3054, 0, 80);
    GlobalUnlock(none);
    EXPECT_EQ(sendBlock(WM_GRE_GRAPH_SET_DATA, unbound, reinterpret_cast<uintptr_t>(none)), 1);
    GlobalFree(none);
    take();
}
