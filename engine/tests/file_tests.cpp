// Report files and report memory blocks: the records as they are written, saving and
// opening them again, and what a save or a load does when something fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "chart_stand_in.h"
#include "engine_fixture.h"
#include "grectx.h"
#include "file_fixture.h"
#include "grefile.h"
#include "grefo103.h"
#include "grefo103r.h"
#include "gretotal.h"
#include "repgraph.h"
#include "wendrix.h"

namespace {

// The framework makes a new fixture for each test, so the folder and all that a test wrote in it
// are gone before the next one starts. Reports that keep a file open past the end of a test would
// get in the way of that.
struct FileTest : ::testing::Test {
    TempFolder folder{"gre-file-tests"};
};

// A small report: a detail line with a field of the given picture, a box and a picture.
struct SmallReport : Report {
    // Makes one number input, one detail line with one field, and one box. Several tests rely on
    // the box's 10, 20, 300 and 400 and on there being a single input, so a change here moves
    // offsets and counts checked elsewhere.
    explicit SmallReport(const char* picture = "") {
        group(GRE_GROUP_DETAIL);
        detail = block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
        amount = input("Amount", GRE_TYPE_NUMBER);
        const uint32_t l = line(detail);
        f = field(l, formula("'text'"));
        sendBlock(WM_GRE_FIELD_SET_PICTURE, f, reinterpret_cast<uintptr_t>(picture));
        box = item(WM_GRE_BOX_CREATE, detail, 10, 20, 300, 400);
        take();
    }
    uint32_t detail = 0, amount = 0, f = 0, box = 0;
};

// Returns the first match, or null. The pointer goes into the vector passed in, so that vector has
// to stay alive and unchanged while the pointer is used.
const Record* Find(const std::vector<Record>& records, uint16_t type) {
    for (const Record& r : records)
        if (r.type == type) return &r;
    return nullptr;
}

// Saves the full report to memory and to a file, loads each copy into a fresh window and saves it
// again. Equal bytes on the second save show that nothing was lost or altered on the way, without
// naming every property.
TEST_F(FileTest, EveryKindOfObjectComesBackByteForByte) {
    Bytes first, fileBytes;
    const std::string path = folder.file("full.hvl");
    {
        FullReport r(folder);
        first = SaveToMemory(r.engine);
        ASSERT_EQ(r.send(WM_GRE_REPORT_SAVE, 1, path.c_str()), static_cast<LRESULT>(r.handle));
        fileBytes = ReadBytes(path);
    }
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fileBytes, first) << "a file and a memory block hold the same stream";
    // The first 18 records are pinned in order. Records after them are only looked up by type
    // further down, so their order is checked by comparing the two saves and not against a list.
    const std::vector<uint16_t> start = {1, 14, 18, 11, 19, 12, 3, 10, 23, 22, 22, 22, 22, 15, 17, 21, 21, 5};
    const auto all = Records(first);
    // An empty list takes 22 bytes and each variable adds 71, so two give 164. The totals grow by
    // 107 each, which makes 236 for two.
    EXPECT_EQ(Find(all, GRE_REC_VARIABLES)->bytes.size(), 22u + 2 * 71) << "two variables";
    EXPECT_EQ(Find(all, GRE_REC_TOTALS)->bytes.size(), 22u + 2 * 107) << "two totals";
    const auto types = TypesOf(Records(first));
    ASSERT_GE(types.size(), start.size());
    EXPECT_EQ(std::vector<uint16_t>(types.begin(), types.begin() + start.size()), start);
    for (uint16_t type : {9, 16, 24, 25, 26}) EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;

    // From memory, and from the file, each saved again.
    for (bool fromFile : {false, true}) {
        // Each round needs its own window, because a window that already holds a report refuses a
        // load.
        EngineWindow second;
        std::vector<Box> boxes = WatchBoxes([&] {
            const LRESULT handle = fromFile ? second.send(WM_GRE_REPORT_LOAD_FILE, 0, path.c_str())
                                            : LoadFromMemory(second, first);
            EXPECT_NE(handle, 0);
            EXPECT_EQ(handle, static_cast<LRESULT>(second.ctx()->report));
        });
        // The streamed text is evaluated only when the expectation fails, so boxes[0] is not
        // touched while the list is empty.
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        EXPECT_EQ(second.send(WM_GRE_GET_MODIFIED), 0);
        // Read before the groups, the crosstab and the total of level 1 keep to its group.
        const GreEngineContext* ctx = second.ctx();
        const uint32_t level1 = ctx->blocks[1][GRE_GROUP_COLUMN];
        EXPECT_EQ(GreRecordAs<GreCrosstabRec>(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB)->breakGroup, level1);
        EXPECT_EQ(GreRecordAs<GreTotalRec>(ctx, ctx->firstTotal, GRE_KIND_TOTAL)->breakGroup, level1);
        // A load from a file records its path, while a load from memory leaves the name empty.
        EXPECT_EQ(std::string(second.ctx()->reportFileName), fromFile ? path : "");
        const Bytes again = SaveToMemory(second);
        const auto a = Records(first), b = Records(again);
        // Comes before the loop and ends the test on a difference, so both lists have the same
        // number of records when they are indexed together.
        ASSERT_EQ(TypesOf(a), TypesOf(b));
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].bytes, b[i].bytes) << "record " << i << " of type " << a[i].type << (fromFile ? " (file)" : "");
    }
}

// The layouts that a reader of the format relies on.
TEST_F(FileTest, RecordsHaveTheFormatsLengthsAndFlags) {
    // A picture of 63 characters shows that the field record keeps its fixed 216 bytes whatever
    // the length of the text in it.
    SmallReport r(std::string(63, '#').c_str());
    const auto records = Records(SaveToMemory(r.engine, 2));
    const Record* header = Find(records, GRE_REC_HEADER);
    ASSERT_NE(header, nullptr);
    // Compares addresses, which proves that the header is the first record and not merely present.
    EXPECT_EQ(&records[0], header);
    EXPECT_EQ(header->bytes.size(), 36u);
    EXPECT_EQ(TextAt(header->bytes, 6), "VLMGRE");
    EXPECT_EQ(Get16(header->bytes, 14), 103);
    EXPECT_EQ(Get16(header->bytes, 16), kLetter.pageWidth);
    EXPECT_EQ(Get16(header->bytes, 26), kLetter.bottom);
    EXPECT_EQ(Get16(header->bytes, 28) & 0x220, 0x220) << "font scale and device mode bits";
    const Record* setup = Find(records, GRE_REC_PAGE_SETUP);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->bytes.size(), 406u);
    EXPECT_EQ(Get16(setup->bytes, 10) & 8, 8);
    EXPECT_EQ(Get16(setup->bytes, 56), 1) << "saved in run mode";
    for (uint16_t type : {GRE_REC_VARIABLES, GRE_REC_TOTALS}) {
        ASSERT_NE(Find(records, type), nullptr);
        EXPECT_EQ(Find(records, type)->bytes.size(), 22u) << "an empty list keeps its record";
    }
    // The input's length is 44 bytes plus its padded name: "Amount" has 6 characters and a
    // terminator, 7 in all, rounded up to 8.
    const struct {
        uint16_t type;
        size_t length;
    } sizes[] = {{GRE_REC_GROUP, 30}, {GRE_REC_BLOCK, 28}, {GRE_REC_LINE, 56}, {GRE_REC_FIELD, 216}, {GRE_REC_BOX, 178},
                 {GRE_REC_INPUT, 44 + 8}};
    for (const auto& s : sizes) {
        ASSERT_NE(Find(records, s.type), nullptr) << s.type;
        EXPECT_EQ(Find(records, s.type)->bytes.size(), s.length) << s.type;
    }
    const Record* input = Find(records, GRE_REC_INPUT);
    EXPECT_EQ(Get16(input->bytes, 34), 8) << "\"Amount\" padded to an even size";
    EXPECT_EQ(TextAt(input->bytes, 36), "Amount");
    const Record* box = Find(records, GRE_REC_BOX);
    // The box's four numbers follow the 6-byte frame as 16-bit values in the order 10, 20, 300,
    // 400, so the last of them sits at offset 12.
    EXPECT_EQ(Get16(box->bytes, 6), 10);
    EXPECT_EQ(Get16(box->bytes, 12), 400);
}

// Records beyond what 16-bit sizes and one write can carry: a picture of more than
// 64 KB, user data and a description of more than 64 KB.
TEST_F(FileTest, RecordsLargerThan64KBComeBackWhole) {
    const std::string image = folder.file("large.bmp");
    // 200 by 120 pixels give rows of 600 bytes and a file of 54 + 72000 = 72054 bytes, more than a
    // 16-bit size can express.
    WriteBytes(image, BitmapFile(200, 120));
    const std::string path = folder.file("large.hvl");
    // If 70000 were cut to 16 bits, 4464 would remain. The pattern written into the data also
    // makes a block that was dropped or repeated at an uneven distance show up in the comparison.
    Bytes first, data(70000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13);
    const std::string text(70000, 'd');
    DWORD objectSize = 0;
    {
        SmallReport r;
        const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, r.detail, 0, 0, 1000, 1000);
        const GoomObject object = GoomPasteFrom(r.engine.hwnd(), static_cast<GoomClient>(r.send(WM_GRE_GET_OBJECT_CLIENT)),
                                                image.c_str());
        objectSize = GoomGetObjectSize(object);
        // Guards the premise of the test: with a smaller object everything below could pass
        // without a large record being written.
        ASSERT_GT(objectSize, 65536u);
        ASSERT_EQ(r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, object), 1);
        GreReportData header = {9, static_cast<int32_t>(data.size()), data.data()};
        r.send(WM_GRE_REPORT_SET_DATA_HEADER, 0, &header);
        r.send(WM_GRE_REPORT_SET_TEXT, 0, text.c_str());
        first = SaveToMemory(r.engine);
        ASSERT_NE(r.send(WM_GRE_REPORT_SAVE, 1, path.c_str()), 0);
    }
    EXPECT_EQ(ReadBytes(path), first);
    for (bool fromFile : {false, true}) {
        EngineWindow second;
        ASSERT_NE(fromFile ? second.send(WM_GRE_REPORT_LOAD, 0, path.c_str()) : LoadFromMemory(second, first), 0);
        // Comparing the streams covers every record. The reads after it go through the engine's
        // messages and show that the large values can also be fetched whole from the loaded
        // report.
        EXPECT_EQ(SaveToMemory(second), first);
        Bytes back(data.size());
        GreReportData got = {0, static_cast<int32_t>(back.size()), back.data()};
        second.send(WM_GRE_REPORT_GET_DATA_HEADER, 0, &got);
        EXPECT_EQ(got.length, static_cast<int32_t>(data.size()));
        EXPECT_EQ(back, data);
        // One character more than the text for the terminator. The comparison uses c_str(), so
        // that extra zero is not counted.
        std::string description(text.size() + 1, '\0');
        second.send(WM_GRE_REPORT_GET_TEXT, description.size(), description.data());
        EXPECT_EQ(description.c_str(), text);
        // The picture is reached from its place, detail block first and then the block's first
        // picture, because handles from the first window mean nothing in this one.
        const uint32_t picture = static_cast<uint32_t>(second.send(WM_GRE_BLOCK_FIRST_PICTURE, 0,
            second.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL))));
        const auto object = static_cast<GoomObject>(second.send(WM_GRE_PICTURE_GET_OBJECT, 0, static_cast<LPARAM>(picture)));
        EXPECT_EQ(GoomGetObjectSize(object), objectSize);
    }
}

// The file name and the changed flag are set beforehand to values a file save would replace.
// Finding them untouched at the end is what separates a memory save from a save to disk.
TEST_F(FileTest, AMemorySaveTrimsTheBlockAndChangesNothingElse) {
    SmallReport r;
    r.send(WM_GRE_SET_REPORT_FILE_NAME, 0, "C:\\reports\\kept.hvl");
    r.send(WM_GRE_SET_MODIFIED, 1);
    const Bytes stream = SaveToMemory(r.engine);
    ASSERT_FALSE(stream.empty());
    // Into no block, an empty block and a larger block with other bytes in it.
    HGLOBAL none = nullptr;
    // With a null handle the save makes the block itself and puts it in the variable. The test
    // owns it from then on and frees it.
    ASSERT_EQ(r.send(WM_GRE_REPORT_SAVE_MEMORY, 1, &none), static_cast<LRESULT>(r.handle));
    EXPECT_EQ(BytesOf(none), stream);
    GlobalFree(none);
    // Three times the needed size and filled with 0xEE: leftovers from the old contents would show
    // as a larger size or as foreign bytes at the end.
    HGLOBAL large = Global(Bytes(stream.size() * 3, 0xEE));
    ASSERT_EQ(r.send(WM_GRE_REPORT_SAVE_MEMORY, 1, &large), static_cast<LRESULT>(r.handle));
    EXPECT_EQ(GlobalSize(large), stream.size());
    EXPECT_EQ(BytesOf(large), stream);
    GlobalFree(large);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
    EXPECT_STREQ(r.ctx()->reportFileName, "C:\\reports\\kept.hvl");
    // Without the address of a handle variable there is nowhere to put the result, and the save
    // answers 0.
    EXPECT_EQ(r.send(WM_GRE_REPORT_SAVE_MEMORY, 1, 0), 0);
}

// The first half checks the name made by GreTemporarySavePath, the second half a real save. The
// name has to be predictable, since the tests of failing saves put an obstacle at exactly that
// path.
TEST_F(FileTest, AFileSaveReplacesTheTargetThroughATemporaryFile) {
    // One name for every save of a file, whatever program makes it, in the file's folder.
    char temporary[MAX_PATH], again[MAX_PATH], other[MAX_PATH];
    ASSERT_TRUE(GreTemporarySavePath("C:\\Reports\\Sales.hvl", temporary, sizeof temporary));
    // The name is "hvl", eight characters and ".tmp", in the target's folder. The eight characters
    // are not compared with fixed values, only their number is.
    EXPECT_EQ(std::string(temporary).rfind("C:\\Reports\\hvl", 0), 0u) << temporary;
    EXPECT_EQ(std::strlen(temporary), std::strlen("C:\\Reports\\hvl12345678.tmp")) << temporary;
    ASSERT_TRUE(GreTemporarySavePath("D:\\other\\SALES.HVL", again, sizeof again));
    // Skipping both folders leaves the bare names. Sales.hvl and SALES.HVL in different folders
    // get the same one, so neither the case nor the folder takes part in it.
    EXPECT_STREQ(again + std::strlen("D:\\other\\"), temporary + std::strlen("C:\\Reports\\"));
    ASSERT_TRUE(GreTemporarySavePath("Sales2.hvl", other, sizeof other));
    EXPECT_STRNE(other, temporary + std::strlen("C:\\Reports\\"));

    SmallReport r;
    const std::string path = folder.file("sales.hvl");
    // An existing target of 100 other bytes makes this a replacement and not a first save.
    WriteBytes(path, Bytes(100, 'x'));
    r.send(WM_GRE_SET_MODIFIED, 1);
    ASSERT_EQ(r.send(WM_GRE_REPORT_SAVE, 1, path.c_str()), static_cast<LRESULT>(r.handle));
    EXPECT_EQ(ReadBytes(path), SaveToMemory(r.engine));
    // A successful file save clears the changed flag and takes over the path, which the memory
    // save above does not do.
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0);
    EXPECT_EQ(std::string(r.ctx()->reportFileName), path);
    ASSERT_TRUE(GreTemporarySavePath(path.c_str(), temporary, sizeof temporary));
    EXPECT_FALSE(Exists(temporary));
}

// Whatever fails, the previous file stays whole and the report is as it was: its file's
// name, its changed flag and the mode it was saved in. The message names the file and why.
TEST_F(FileTest, AFailedSaveLeavesTheOldFileWhole) {
    SmallReport r;
    const std::string path = folder.file("kept.hvl");
    const Bytes old(5000, 'o');
    char temporary[MAX_PATH];
    ASSERT_TRUE(GreTemporarySavePath(path.c_str(), temporary, sizeof temporary));
    WriteBytes(path, old);
    // Sets the state anew before each attempt, so one case cannot hide a change made by another.
    // Its ASSERT lines leave only the lambda; later cases still run.
    auto failedSave = [&](const std::string& target, const std::string& message, bool readable) {
        r.send(WM_GRE_SET_MODIFIED, 1);
        r.send(WM_GRE_SET_REPORT_FILE_NAME, 0, "C:\\before.hvl");
        // Last saved in preview, saved now in design (mode 1): the mode stays as it was.
        r.ctx()->reportMode = 1;
        std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(r.send(WM_GRE_REPORT_SAVE, 1, target.c_str()), 0); });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Report File");
        EXPECT_EQ(boxes[0].text, message);
        // Where the target is held open without sharing, reading it here would fail and give an
        // empty vector, so that case passes false and reads the file after the handle is closed.
        if (readable) {
            EXPECT_EQ(ReadBytes(path), old);
        }
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1);
        EXPECT_STREQ(r.ctx()->reportFileName, "C:\\before.hvl");
        // The mode is in the low 16 bits of the answer, so the upper half is masked off.
        EXPECT_EQ(r.send(WM_GRE_GET_REPORT_MODE) & 0xFFFF, 1);
    };
    // The message says what became of the report and the file, then which file and why.
    const std::string created = "The report was not saved; its file is as it was.\n\n";
    const std::string renamed = created;
    // The temporary file cannot be made: a folder of its name is in the way.
    ASSERT_TRUE(CreateDirectoryA(temporary, nullptr));
    failedSave(path, created + path + ": writing in its folder is not allowed.", true);
    // Has to go before the later cases, which would otherwise stop at this obstacle and not at
    // their own; the last check of the test also expects nothing at this path.
    RemoveDirectoryA(temporary);
    // A folder where none can be written; a path longer than the system takes.
    {
        const UnwritableFolder locked;
        if (locked.made) {
            const std::string target = locked.path + "\\kept.hvl";
            failedSave(target, created + target + ": writing in its folder is not allowed.", true);
        } else {
            // Where no such folder exists the case cannot run, and the test fails openly instead
            // of passing without having checked it.
            ADD_FAILURE() << "no folder that cannot be written could be made here";
        }
    }
    // 300 characters are more than MAX_PATH, which is 260, even before the folder is counted.
    const std::string tooLong = folder.file((std::string(300, 'n') + ".hvl").c_str());
    failedSave(tooLong, renamed + tooLong + ": the path or a name in it is too long.", true);
    // The target is a folder.
    const std::string aFolder = folder.file("a-folder.hvl");
    ASSERT_TRUE(CreateDirectoryA(aFolder.c_str(), nullptr));
    failedSave(aFolder, renamed + aFolder + ": it is a folder.", true);
    RemoveDirectoryA(aFolder.c_str());
    // The target cannot be replaced: another program holds it open.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    failedSave(path, renamed + path + ": another program holds it open.", false);
    CloseHandle(held);
    // The held file could not be compared inside the helper, so its contents are checked once the
    // handle is closed.
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_FALSE(Exists(temporary)) << "no temporary file is left behind";
}

// The disk fills while the records are written: the writer's failure removes the
// temporary file and the target stays as it was.
TEST_F(FileTest, AWriteThatFailsPartWayLeavesTheTargetAndNoTemporaryFile) {
    const std::string target = folder.file("target.hvl"), temporary = folder.file("hvl0001");
    const Bytes old(300, 't');
    WriteBytes(target, old);
    GreFileOps disk;
    GreGetFileOps(GRE_STREAM_FILE, &disk);
    // Static because the replacement write is stored as a plain function pointer, and a lambda
    // that captures anything does not convert to one. Both values therefore have to be set before
    // use.
    static GreFileOps real;
    static uint32_t room;
    real = disk;
    GreFileOps full = disk;
    // Accepts what still fits and reports that count, as a full disk does. With room for 4500
    // bytes, four records of 1000 go through, the fifth gets 500 and is short, and nothing fits
    // after it.
    full.write = [](GreStream stream, const void* buffer, uint32_t count) -> uint32_t {
        const uint32_t n = count < room ? count : room;
        room -= n;
        return n ? real.write(stream, buffer, n) : 0;
    };
    GreEngineContext ctx = {};
    ctx.resourceInstance = Parvane();
    // Stops at the first record that is not written whole and answers 0, which tells the caller to
    // give up the save. Ten records of 1000 bytes are written when there is room.
    auto writer = [](void*, const GreFileOps* ops, GreStream stream) -> int {
        const Bytes record(1000, 'r');
        for (int i = 0; i < 10; ++i)
            if (!GreWriteChunked(ops, stream, record.data(), static_cast<uint32_t>(record.size()))) return 0;
        return 1;
    };
    room = 4500;
    EXPECT_EQ(GreSaveThroughTemporary(&ctx, &full, target.c_str(), temporary.c_str(), writer, nullptr), 0);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_FALSE(Exists(temporary));
    // The same call with enough room must succeed, which shows that the failure above came from
    // the lack of space and not from the setup. The target then holds the 10000 new bytes in place
    // of 300.
    room = 20000;
    EXPECT_EQ(GreSaveThroughTemporary(&ctx, &full, target.c_str(), temporary.c_str(), writer, nullptr), 1);
    EXPECT_EQ(ReadBytes(target).size(), 10000u);
    EXPECT_FALSE(Exists(temporary));
}

// The first record decides whether the stream is a report of this format.
TEST_F(FileTest, OnlyAValidHeaderOfVersion103OpensAReport) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    const auto records = Records(stream);
    const Bytes header = records[0].bytes;
    // Puts another header before everything that follows the first 36 bytes, the size of the
    // genuine header record.
    auto withHeader = [&](const Bytes& first) {
        Bytes s = first;
        s.insert(s.end(), stream.begin() + 36, stream.end());
        return s;
    };
    Bytes longer = header, shorter = header, wrongType = header, wrongSignature = header, older = header,
          newer = header;
    // Length field and actual size change together, so the records behind it still line up. What
    // the load objects to is the size of the header, not a broken frame.
    Put32(longer, 0, 37);
    longer.push_back(0);
    Put32(shorter, 0, 35);
    shorter.pop_back();
    Put16(wrongType, 4, 15);
    // The signature starts at offset 6, so this changes its second letter and turns "VLMGRE" into
    // "VXMGRE".
    wrongSignature[7] = 'X';
    // The version is the 16-bit number at offset 14: 103 is accepted, while 102 and 104 are named
    // in the message as 1.02 and 1.04.
    Put16(older, 14, 102);
    Put16(newer, 14, 104);
    // A report in memory has no file name: the message says what it is instead.
    const std::string inMemory = "The report in memory is not a report, or it is damaged.";
    const struct {
        const char* name;
        Bytes stream;
        std::string message;
    } cases[] = {
        {"length 37", withHeader(longer), inMemory},
        {"length 35", withHeader(shorter), inMemory},
        {"first record of type 15", withHeader(wrongType), inMemory},
        {"signature", withHeader(wrongSignature), inMemory},
        {"version 102", withHeader(older), "File version 1.02 is not supported by this program."},
        {"version 104", withHeader(newer), "File version 1.04 is not supported by this program."},
        {"empty", Bytes(), inMemory},
    };
    for (const auto& c : cases) {
        EngineWindow engine;
        std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(LoadFromMemory(engine, c.stream), 0) << c.name; });
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].caption, "Report File");
        EXPECT_EQ(boxes[0].text, c.message) << c.name;
        EXPECT_EQ(engine.ctx()->report, 0u) << c.name;
    }
    // A file names itself in the message.
    const std::string path = folder.file("older.hvl");
    WriteBytes(path, withHeader(wrongSignature));
    EngineWindow engine;
    std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(engine.send(WM_GRE_REPORT_LOAD, 0, path.c_str()), 0); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, path + " is not a report file, or it is damaged.");
    // A stream of the header alone is a report of that page and nothing else.
    EngineWindow bare;
    // The 36 bytes by themselves are enough to open a report: the page and margins come from the
    // header, the lists stay empty, and a device is still set up.
    EXPECT_NE(LoadFromMemory(bare, header), 0);
    const GreEngineContext* ctx = bare.ctx();
    EXPECT_EQ(ctx->pageWidth, kLetter.pageWidth);
    EXPECT_EQ(ctx->marginLeft, kLetter.left);
    EXPECT_EQ(ctx->inputCount, 0u);
    EXPECT_NE(ctx->device, 0u) << "the report has a device to lay out with";
}

// Inserts one record the loader cannot place and checks both answers to its question. The three
// kinds are an unused type, a second header, which is known but in the wrong position, and type
// 300, which does not fit in one byte.
TEST_F(FileTest, UnknownRecordsAskWhetherToGoOn) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    auto records = Records(stream);
    // With the small report's single input at index 9, position 10 lies directly behind it. The
    // assertion below stops the test if the order of records changes and this number no longer
    // fits.
    const size_t afterInputs = 10;
    ASSERT_EQ(records[afterInputs - 1].type, GRE_REC_INPUT);
    for (const Record& odd : {MakeRecord(20, Bytes(10, 1)), records[0], MakeRecord(300, Bytes(2))}) {
        auto withOdd = records;
        withOdd.insert(withOdd.begin() + afterInputs, odd);
        for (int answer : {IDOK, IDCANCEL}) {
            EngineWindow engine;
            LRESULT result = 0;
            // The answer is what the message box returns to the engine: IDOK skips the record and
            // reads on, IDCANCEL gives up the load.
            std::vector<Box> boxes = WatchBoxes([&] { result = LoadFromMemory(engine, Join(withOdd)); }, answer);
            ASSERT_EQ(boxes.size(), 1u) << odd.type;
            EXPECT_EQ(boxes[0].text, "The report file holds a part this program does not know. Open the rest of it?");
            if (answer == IDOK) {
                EXPECT_NE(result, 0) << odd.type;
                // Saving again gives the stream without the inserted record, so the skipped part
                // leaves no trace and everything after it was read.
                EXPECT_EQ(SaveToMemory(engine), stream) << "the rest of the stream was read";
            } else {
                EXPECT_EQ(result, 0) << odd.type;
                EXPECT_EQ(engine.ctx()->report, 0u) << "no part of a report is kept";
            }
        }
    }
}

// Margins stored off the page (below 0, past it: an older program took them) open
// brought onto the page, in the engine's units; the user is told which, and the report
// asks to be saved. Margins on the page open as stored, without a word.
TEST_F(FileTest, MarginsStoredOffThePageOpenBroughtOntoItAndAreTold) {
    Bytes stream;
    {
        SmallReport r;  // Letter: 1250 at either side, 1000 at top and bottom
        stream = SaveToMemory(r.engine);
    }
    // Letter is 8500 by 11000 thousandths of an inch, and 125 must stay free between two margins.
    // The margin brought in gets at most half of the rest: (11000 - 125) / 2 gives 5437 and (8500
    // - 125) / 2 gives 4187. The last case uses the limit exactly, since 8375 + 125 = 8500.
    const struct {
        const char* name;
        int16_t stored[4];  // left, top, right, bottom
        bool metric;
        int32_t opened[4];
        const char* told;
    } cases[] = {
        {"below 0 and past the page", {-1000, -5000, 1250, 15000}, false, {0, 0, 1250, 5437},
         "\nLeft -1.000, now 0.000\nTop -5.000, now 0.000\nBottom 15.000, now 5.437"},
        {"left and right past the page, in centimetres", {6000, 1000, 4000, 1000}, true, {4187, 1000, 4000, 1000},
         "\nLeft 15.24, now 10.635"},
        {"on the page", {0, 500, 8375, 10375}, false, {0, 500, 8375, 10375}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto records = Records(stream);
        ASSERT_EQ(records[0].type, GRE_REC_HEADER);
        // The four margins are signed 16-bit values from offset 20 on. The cast keeps the bit
        // pattern, so -1000 is stored as 0xFC18.
        for (int i = 0; i < 4; ++i) Put16(records[0].bytes, 20 + 2 * i, static_cast<uint16_t>(c.stored[i]));
        EngineWindow engine;
        // Set before the load because the message is composed while loading, and its numbers
        // follow the unit: 4187 reads 4.187 in inches and 10.635 in centimetres.
        engine.send(WM_GRE_SET_METRIC, c.metric ? 1 : 0);
        LRESULT result = 0;
        const std::vector<Box> boxes = WatchBoxes([&] { result = LoadFromMemory(engine, Join(records)); });
        ASSERT_NE(result, 0);
        const GreEngineContext* ctx = engine.ctx();
        EXPECT_EQ(std::vector<int32_t>({ctx->marginLeft, ctx->marginTop, ctx->marginRight, ctx->marginBottom}),
                  std::vector<int32_t>(std::begin(c.opened), std::end(c.opened)));
        // A null text marks the case where the margins are already acceptable: no box may appear
        // and the report must not count as changed.
        if (!c.told) {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 0);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("The margins stored in this report put it off its page. They were brought "
                                             "onto the page:") + c.told + "\nSave the report to keep them.");
        // The margins now differ from those in the stream, so the report counts as changed
        // although the user has done nothing yet.
        EXPECT_EQ(engine.send(WM_GRE_GET_MODIFIED), 1);
        // Saved, the report keeps the margins it opened with.
        const auto saved = Records(SaveToMemory(engine));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Get16(saved[0].bytes, 20 + 2 * i), c.opened[i]) << i;
    }
}

// A hand-edited page that holds nothing (0 wide, or smaller than the narrowest column)
// is refused for what it is: no margins are brought onto it, no blank report opens, and
// no box speaks of memory.
TEST_F(FileTest, APageThatHoldsNothingIsRefusedAsTooSmall) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    const struct {
        const char* name;
        uint16_t width, height;
        int16_t margins[4];  // left, top, right, bottom
        const char* size;
    } cases[] = {
        {"0 wide, its margins as saved", 0, 11000, {1250, 1000, 1250, 1000}, "0.000 in wide and 11.000 in high"},
        {"smaller than a column, without margins", 100, 100, {0, 0, 0, 0}, "0.100 in wide and 0.100 in high"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto records = Records(stream);
        ASSERT_EQ(records[0].type, GRE_REC_HEADER);
        Put16(records[0].bytes, 16, c.width);
        Put16(records[0].bytes, 18, c.height);
        for (int i = 0; i < 4; ++i) Put16(records[0].bytes, 20 + 2 * i, static_cast<uint16_t>(c.margins[i]));
        EngineWindow engine;
        // Starts at 1 so that the expected 0 has to come from the load itself.
        LRESULT result = 1;
        const std::vector<Box> boxes = WatchBoxes([&] { result = LoadFromMemory(engine, Join(records)); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(engine.ctx()->report, 0u) << "no part of a report is kept";
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("The page of this report, ") + c.size +
                                     ", is too small to hold anything: a page needs an eighth of an inch (0.125 in) "
                                     "at least across and down. The report was not opened.");
    }
}

// The full report is used because it holds many objects: one notice for the whole report shows
// that listeners are not told of each object as it is read.
TEST_F(FileTest, ALoadTellsTheListenersOnceAndIsRefusedWhileAReportIsThere) {
    Bytes stream;
    {
        FullReport r(folder);
        stream = SaveToMemory(r.engine);
    }
    // Declared before the window, so it is destroyed after it. The window holds a pointer to the
    // log and may still call it while closing.
    NoticeLog log;
    EngineWindow engine;
    engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
    const LRESULT report = LoadFromMemory(engine, stream);
    ASSERT_NE(report, 0);
    EXPECT_EQ(log.seen, (std::vector<Seen>{{UserOf(log), static_cast<uint32_t>(report), GRE_NOTE_CREATED,
                                            GRE_KIND_REPORT, 0, 0, 0}}));
    log.seen.clear();
    // A second load into the same window: refused, without a message or a notice.
    std::vector<Box> boxes = WatchBoxes([&] {
        EXPECT_EQ(LoadFromMemory(engine, stream), 0);
        const std::string path = folder.file("again.hvl");
        WriteBytes(path, stream);
        EXPECT_EQ(engine.send(WM_GRE_REPORT_LOAD, 0, path.c_str()), 0);
    });
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(log.seen.empty());
    EXPECT_EQ(engine.ctx()->report, static_cast<uint32_t>(report));
    // The refused loads must leave the first report untouched, and saving it again is the
    // strictest way to see that.
    EXPECT_EQ(SaveToMemory(engine), stream);
}

// Reading never shortens or rewrites the caller's block, whatever it holds.
TEST_F(FileTest, AMemoryLoadLeavesTheCallersBlockAsItWas) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    // A whole stream, one cut in the middle and a header alone take different paths through the
    // loader. The result of the load does not matter here, so neither it nor any message is
    // checked.
    for (size_t cut : {stream.size(), stream.size() / 2, size_t{36}}) {
        Bytes given(stream.begin(), stream.begin() + cut);
        // 64 further bytes of 0xAB do not form a valid record, so the loader has to deal with
        // something it cannot use at the end of the block.
        given.insert(given.end(), 64, 0xAB);  // bytes after the records
        HGLOBAL block = Global(given);
        EngineWindow engine;
        WatchBoxes([&] { engine.send(WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block)); });
        EXPECT_EQ(GlobalSize(block), given.size());
        EXPECT_EQ(BytesOf(block), given);
        GlobalFree(block);
    }
}

TEST_F(FileTest, TheDescriptionOfAReportFileIsReadFromItsFirstRecords) {
    using Proc = BOOL(WINAPI*)(LPCSTR, LPSTR, WORD);
    // The function is looked up by name in the library, as a host program would do it, which also
    // proves that it is exported under that name.
    auto describe = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(Parvane(), "GreGetReportFileDesc")));
    ASSERT_NE(describe, nullptr);
    const std::string path = folder.file("described.hvl"), bare = folder.file("bare.hvl");
    {
        SmallReport r;
        r.send(WM_GRE_REPORT_SET_TEXT, 0, "Monthly");
        ASSERT_NE(r.send(WM_GRE_REPORT_SAVE, 1, path.c_str()), 0);
        auto records = Records(ReadBytes(path));
        // Index 2 is the description's place in the saved order. Removing it gives a file that is
        // otherwise well formed, for the case without a description.
        records.erase(records.begin() + 2);  // no description
        WriteBytes(bare, Join(records));
    }
    char buffer[16];
    const struct {
        WORD size;
        // The size counts the terminator. "Monthly" needs 8 bytes, so 8 holds it whole, 7 cuts it
        // to "Monthl" and 1 leaves room for the terminator alone.
        const char* text;
    } sizes[] = {{16, "Monthly"}, {8, "Monthly"}, {7, "Monthl"}, {1, ""}};
    for (const auto& s : sizes) {
        // The filler makes a forgotten terminator visible, because the comparison would run on
        // into the letters behind the text.
        std::memset(buffer, 'z', sizeof buffer);
        EXPECT_TRUE(describe(path.c_str(), buffer, s.size)) << s.size;
        EXPECT_STREQ(buffer, s.text) << s.size;
    }
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_FALSE(describe(bare.c_str(), buffer, sizeof buffer));
    // On failure the buffer is set to an empty text, so the filler written just before must be
    // gone.
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(describe(folder.file("missing.hvl").c_str(), buffer, sizeof buffer));
}

// Files of earlier writers: inputs in one record, lines and fields of the older
// forms, and the older printer record.
TEST_F(FileTest, OlderRecordFormsAreRead) {
    Bytes stream;
    {
        SmallReport r;
        r.input("Region", GRE_TYPE_STRING, r.amount);
        stream = SaveToMemory(r.engine);
    }
    std::vector<Record> records;
    for (const Record& rec : Records(stream)) {
        if (rec.type == GRE_REC_INPUT || rec.type == GRE_REC_LINE || rec.type == GRE_REC_FIELD || rec.type == GRE_REC_BOX)
            continue;
        if (rec.type == GRE_REC_PRINTER) {
            Bytes old(212 - 6, 0);
            std::memcpy(old.data() + 26 - 6, "wineps", 6);
            records.push_back(MakeRecord(GRE_REC_PRINTER_OLD, old));
            continue;
        }
        records.push_back(rec);
        if (rec.type == GRE_REC_DATE_PICTURE) {
            // After a fixed part of 18 bytes, frame included, come two entries of 69 bytes each.
            // The payload is therefore 12 + 138 = 150 bytes long, and the second entry repeats the
            // offsets of the first plus 69.
            Bytes inputs(18 - 6 + 2 * 69, 0);
            // The first number is the count of inputs and the second the count of break inputs, as
            // the checks on the loaded report show.
            Put16(inputs, 0, 2);
            Put16(inputs, 2, 1);
            Put16(inputs, 12, GRE_TYPE_NUMBER);
            Put16(inputs, 14, 12);
            std::strcpy(reinterpret_cast<char*>(inputs.data()) + 16, "Amount");
            Put16(inputs, 12 + 69, GRE_TYPE_STRING);
            std::strcpy(reinterpret_cast<char*>(inputs.data()) + 16 + 69, "Region");
            records.push_back(MakeRecord(GRE_REC_INPUTS_OLD, inputs));
        }
        if (rec.type == GRE_REC_BLOCK) {
            // The four values set here return in the checks below: the break, the flag for blank
            // lines, the minimum height of 300 and the first border.
            Bytes line(40 - 6, 0);
            Put16(line, 0, GRE_BREAK_PAGE);
            Put16(line, 6, 1);
            Put16(line, 12, 300);
            Put16(line, 14, GRE_BORDER_THIN);
            records.push_back(MakeRecord(GRE_REC_LINE_OLD, line));
            for (uint16_t form : {0, 1}) {
                // Type 8 and type 25 of form 1: the data formula is the input "Region"
                // (ordinal of its expression), the font an older description.
                Bytes field(120 - 6, 0);
                Put16(field, 0, 100);
                // 0xFFFF is the 16-bit form of an automatic width and is expected back as
                // GRE_AUTOMATIC.
                Put16(field, 2, 0xFFFF);
                Put16(field, 4, GRE_ADJUST_CENTER);
                Put16(field, 10, 0xFFFF);
                // The height is stored as a signed 16-bit -11, not as -1100, and has to arrive as
                // -11 without being scaled again.
                Put16(field, 14, static_cast<uint16_t>(-1100 / 100));
                Put16(field, 22, FW_BOLD);
                std::strcpy(reinterpret_cast<char*>(field.data()) + 32, "Arial");
                Put16(field, 70, GRE_BORDER_THICK);
                field[92] = form ? 0x04 | 0x01 : 0x01;
                if (form) {
                    Put16(field, 66, 1);
                    // Both forms keep the picture text at record offset 104. This one stores the
                    // offset less 8, while the older one below stores 104 itself.
                    Put16(field, 96, 104 - 8);
                    std::strcpy(reinterpret_cast<char*>(field.data()) + 104 - 6, "@@@");
                    records.push_back(MakeRecord(GRE_REC_FIELD, field));
                } else {
                    Put16(field, 8, 104);
                    std::strcpy(reinterpret_cast<char*>(field.data()) + 104 - 6, "@@");
                    records.push_back(MakeRecord(GRE_REC_FIELD_OLD, field));
                }
            }
        }
    }
    EngineWindow engine;
    std::vector<Box> boxes = WatchBoxes([&] { ASSERT_NE(LoadFromMemory(engine, Join(records)), 0); });
    EXPECT_TRUE(boxes.empty()) << boxes[0].text;
    const GreEngineContext* ctx = engine.ctx();
    EXPECT_EQ(ctx->inputCount, 2u);
    EXPECT_EQ(ctx->breakInputCount, 1u);
    const auto* detail = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL], GRE_KIND_BLOCK);
    ASSERT_NE(detail, nullptr);
    const auto* line = GreRecordAs<GreLineRec>(ctx, detail->firstLine, GRE_KIND_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->breakSetting, GRE_BREAK_PAGE);
    EXPECT_EQ(line->flags & GRE_LINE_BLANK_SUPPRESS, GRE_LINE_BLANK_SUPPRESS);
    EXPECT_EQ(line->minimumHeight, 300);
    EXPECT_EQ(line->borders[0], GRE_BORDER_THIN);
    ASSERT_EQ(line->fieldCount, 2u);
    GreFieldInfo info[2] = {};
    uint32_t f = line->firstField;
    // Follows the chain of fields: each answer holds the handle of the next, so the order of the
    // two results is the order in which the records were read.
    for (GreFieldInfo& i : info) {
        GreObjectBlock ob = {};
        ob.object = f;
        ob.pointer = &i;
        engine.send(WM_GRE_FIELD_GET_INFO, 0, &ob);
        f = i.next;
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(info[i].adjust, GRE_ADJUST_CENTER);
        EXPECT_EQ(info[i].width, GRE_AUTOMATIC);
        EXPECT_STREQ(info[i].font.lfFaceName, "Arial");
        EXPECT_EQ(info[i].font.lfHeight, -11) << "the header says the heights are in the current scale";
        EXPECT_EQ(info[i].font.lfWeight, FW_BOLD);
        EXPECT_EQ(info[i].borders[0], GRE_BORDER_THICK);
    }
    EXPECT_STREQ(info[0].picture, "@@");
    EXPECT_STREQ(info[1].picture, "@@@");
    EXPECT_EQ(info[1].flags & GRE_FIELD_CREATE_ONE_ROW, GRE_FIELD_CREATE_ONE_ROW);
}

// A report that names a printer this system does not have.
TEST_F(FileTest, AMissingPrinterFallsBackWithAMessage) {
    Bytes stream;
    {
        SmallReport r;
        r.send(WM_GRE_SET_USE_DEFAULT_PRINTER, 0);
        stream = SaveToMemory(r.engine);
    }
    auto records = Records(stream);
    for (Record& rec : records) {
        if (rec.type != GRE_REC_PRINTER) continue;
        // Lays out three strings, each with a 16-bit length before it, at record offsets 24, 34
        // and 44. A header of 18 payload bytes holds these offsets, and the lengths 8, 8 and 6
        // include terminators and padding.
        Bytes printer(24 - 6 + 2 + 8 + 2 + 8 + 2 + 6, 0);
        Put16(printer, 10, 24);
        Put16(printer, 18, 8);
        std::memcpy(printer.data() + 20, "Nowhere", 7);
        Put16(printer, 12, 24 + 10);
        Put16(printer, 28, 8);
        std::memcpy(printer.data() + 30, "wineps", 6);
        Put16(printer, 14, 24 + 20);
        Put16(printer, 38, 6);
        std::memcpy(printer.data() + 40, "LPT9:", 5);
        rec = MakeRecord(GRE_REC_PRINTER, printer);
    }
    char device[TOOLS_DEVICE_SIZE] = {}, driver[TOOLS_DRIVER_SIZE] = {}, port[TOOLS_PORT_SIZE] = {};
    // Asked before the load, so the expected message can be put together from the same default
    // printer that the engine falls back to.
    const bool hasDefault = ToolsGetDefaultPrinter(device, driver, port);
    EngineWindow engine;
    std::vector<Box> boxes = WatchBoxes([&] { EXPECT_NE(LoadFromMemory(engine, Join(records)), 0); });
    ASSERT_FALSE(boxes.empty());
    // The full text can be checked only on a machine with a default printer. Elsewhere the test
    // still demands a message and a device to lay out with.
    if (hasDefault) {
        EXPECT_EQ(boxes[0].text, std::string("Nowhere on LPT9: not available. Changing to default printer: ") +
                                     device + " on " + port);
    }
    EXPECT_NE(engine.ctx()->device, 0u);
}

TEST_F(FileTest, ABoxThatShowedAnImageFileBecomesAPictureOfIt) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    const std::string image = folder.file("box.bmp");
    WriteBytes(image, BitmapFile(3, 3));
    auto records = Records(stream);
    for (Record& rec : records)
        if (rec.type == GRE_REC_BOX) std::memcpy(rec.bytes.data() + 42, image.c_str(), image.size() + 1);
    EngineWindow engine;
    ASSERT_NE(LoadFromMemory(engine, Join(records)), 0);
    const GreEngineContext* ctx = engine.ctx();
    const auto* detail = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL], GRE_KIND_BLOCK);
    ASSERT_NE(detail, nullptr);
    // The box is replaced, not kept beside the picture. The picture takes over its place and size,
    // here the left edge of 10 and the height of 400.
    EXPECT_EQ(detail->boxCount, 0u);
    ASSERT_EQ(detail->pictureCount, 1u);
    const auto* picture = GreRecordAs<GrePictureRec>(ctx, detail->firstPicture, GRE_KIND_PICTURE);
    EXPECT_NE(picture->object, 0u);
    EXPECT_EQ(picture->left, 10);
    EXPECT_EQ(picture->height, 400);
}

// Older chart settings records take the places of the current form.
TEST(ChartSettingsTest, AVersion1RecordMovesIntoTheCurrentLayout) {
    Bytes v1(GRE_CHART_SETTINGS_SIZE, 0), v2(GRE_CHART_SETTINGS_SIZE, 0xCC);
    Put16(v1, 2, 1);
    std::memcpy(v1.data() + 4, "Backdrop", 8);
    // A negative 16-bit value has to be widened with its sign: -3 becomes 0xFFFFFFFD and not
    // 65533.
    Put16(v1, 84, static_cast<uint16_t>(-3));
    Put16(v1, 86, 77);
    std::memcpy(v1.data() + 88, "Bottom title", 12);
    Put16(v1, 1014, 1);
    // Set to zero so that the bit tested below can come from the conversion alone.
    v2[1666] = 0;
    GreConvertChartSettings(v1.data(), v2.data());
    EXPECT_EQ(Get16(v2, 4), 2);
    EXPECT_EQ(TextAt(v2, 6), "Backdrop");
    EXPECT_EQ(Get32(v2, 86), static_cast<uint32_t>(-3));
    EXPECT_EQ(Get32(v2, 90), 77u);
    EXPECT_EQ(TextAt(v2, 94), "Bottom title");
    // The one old value 77 is expected in two places of the current record, here and at offset 90.
    EXPECT_EQ(Get32(v2, 2054), 77u);
    EXPECT_EQ(Get32(v2, 2082), Get32(v2, 734));
    EXPECT_EQ(v2[1666] & 2, 2);
    EXPECT_EQ(Get32(v2, 1790), 1u);
}

// The memory stream: positions stay within the block, reading never resizes it, and
// one write of any length finds room.
TEST(StreamTest, MemoryStreamsKeepToTheirBlocks) {
    GreFileOps ops;
    ASSERT_EQ(GreGetFileOps(3, &ops), 0);
    ASSERT_EQ(GreGetFileOps(GRE_STREAM_MEMORY, &ops), 1);
    HGLOBAL block = Global(Bytes(100, 7));
    HGLOBAL variable = block;
    GreStream s = ops.open(&variable, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(s, GRE_NO_STREAM);
    EXPECT_EQ(ops.seek(s, 40, 0), 40);
    // From position 40, going back 100 would lead to -60; the position stops at 0 instead. Going
    // past the end, as tried below, is answered with -1.
    EXPECT_EQ(ops.seek(s, -100, 1), 0) << "not before the start";
    uint8_t buffer[200];
    EXPECT_EQ(ops.read(s, buffer, 30), 30u);
    EXPECT_EQ(ops.seek(s, 5, 2), -1);
    EXPECT_EQ(ops.seek(s, 0, 2), 100);
    // The position is at the end here, so a read gives 0 bytes and does not count as an error.
    EXPECT_EQ(ops.read(s, buffer, 10), 0u);
    EXPECT_EQ(ops.write(s, buffer, 10), 0u) << "a stream for reading takes no bytes";
    ops.close(s);
    EXPECT_EQ(variable, block);
    EXPECT_EQ(GlobalSize(block), 100u);

    variable = block;
    s = ops.open(&variable, GENERIC_WRITE, 0, CREATE_ALWAYS);
    const Bytes big(100000, 0x5A);
    // 100000 bytes go into a block of 100 in a single call, so the stream has to grow by as much
    // as the write needs and not by a fixed step.
    EXPECT_EQ(ops.write(s, big.data(), static_cast<uint32_t>(big.size())), big.size());
    EXPECT_EQ(ops.write(s, big.data(), 3), 3u);
    ops.close(s);
    // Growing may replace the handle, so from here on the variable is used and not the original
    // one. The final size is exactly what was written, 100003, with no spare room left.
    EXPECT_EQ(GlobalSize(variable), big.size() + 3);
    GlobalFree(variable);
}

}  // namespace

namespace {

// Number pictures travel in the stored form and date pictures as they stand; both
// come back as the user gave them. A date picture of an older file is in the file's
// own form and is brought into the picture language.
TEST_F(FileTest, FormatPicturesComeBackAsTheyWere) {
    const char* numbers[] = {"#,##0.00", "#0", "0.000", "$#,##0.00", "0.00%", "#,##0;(#,##0)", "'Amount: '#0", "$"};
    const char* dates[] = {"dd-MMM-yy", "dd-MMM-yy hh:mm", "L", "T", "MM/dd/yyyy", "dddd, MMMM d, yyyy", "hh:mm:ss AMPM"};
    SampleReport r;
    const uint32_t l = r.line(r.detail);
    std::vector<std::string> given;
    uint32_t after = 0;
    // Pictures outside the format language ("0.00%") are refused by the message; a file
    // of an older writer may hold them all the same, and they come back as they were.
    const std::vector<std::string> refused = {"0.00%", "#,##0;(#,##0)"};
    auto add = [&](const char* formula, const char* picture) {
        // Passing the previous field as the one to insert after keeps the fields in the order of
        // the list, on which the comparison depends.
        after = r.field(l, r.formula(formula), GRE_AUTOMATIC, GRE_AUTOMATIC, after);
        const bool outside = std::find(refused.begin(), refused.end(), picture) != refused.end();
        EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_PICTURE, after, reinterpret_cast<uintptr_t>(picture)), outside ? 0 : 1)
            << picture;
        // The message would not take these pictures, so they are put straight into the field's
        // record, cut to its size if necessary.
        if (outside) lstrcpynA(GreRecordAs<GreFieldRec>(r.ctx(), after, GRE_KIND_FIELD)->picture, picture, GRE_FIELD_PICTURE_SIZE);
        given.push_back(picture);
    };
    for (const char* p : numbers) add("Amount", p);
    for (const char* p : dates) add("Day", p);
    const Bytes stream = SaveToMemory(r.engine);
    auto picturesOf = [](const EngineWindow& e) {
        std::vector<std::string> out;
        const GreEngineContext* ctx = e.ctx();
        const auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL], GRE_KIND_BLOCK);
        const auto* line = GreRecordAs<GreLineRec>(ctx, block->firstLine, GRE_KIND_LINE);
        // The loop ends when GreRecordAs finds no field for the handle, which is the case behind
        // the last one.
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD); f = field->next)
            out.push_back(field->picture);
        return out;
    };
    EngineWindow opened;
    ASSERT_NE(LoadFromMemory(opened, stream), 0);
    EXPECT_EQ(picturesOf(opened), given);
    EXPECT_EQ(SaveToMemory(opened), stream);

    // An older writer's date field: the picture in the file's form, no flag beside
    // the adjustment.
    auto records = Records(stream);
    for (Record& rec : records) {
        if (rec.type != GRE_REC_FIELD || TextAt(rec.bytes, 88) != "dd-MMM-yy hh:mm") continue;
        Bytes payload(rec.bytes.begin() + 6, rec.bytes.end());
        Put16(payload, 10 - 6, GRE_ADJUST_LEFT);
        // Old and new spelling both have 15 characters, so the terminator already in the record
        // still ends the text.
        std::memcpy(payload.data() + 88 - 6, "DD-MON-YY HH:MI", 15);
        rec = MakeRecord(GRE_REC_FIELD, payload);
    }
    EngineWindow older;
    ASSERT_NE(LoadFromMemory(older, Join(records)), 0);
    // The eight number pictures come first, so index 9 is the second date picture, the one
    // rewritten above. HH is read as hhhh and MI as mm.
    EXPECT_EQ(picturesOf(older)[std::size(numbers) + 1], "dd-MMM-yy hhhh:mm");
}

}  // namespace

namespace {

// A file cut short inside a record: refused with a message, nothing of it kept, and
// so nothing that a later save could write over the good file with.
TEST_F(FileTest, AFileCutShortIsRefusedWhole) {
    Bytes stream;
    {
        SmallReport r;
        stream = SaveToMemory(r.engine);
    }
    const auto records = Records(stream);
    size_t inside = 0;
    for (size_t i = 0; i + 1 < records.size(); ++i) inside += records[i].bytes.size();
    inside += 20;  // into the last record
    const std::string good = folder.file("good.hvl"), cut = folder.file("cut.hvl");
    WriteBytes(good, stream);
    for (size_t length : {inside, stream.size() - 1, size_t{40}}) {
        WriteBytes(cut, Bytes(stream.begin(), stream.begin() + length));
        EngineWindow engine;
        std::vector<Box> boxes = WatchBoxes([&] { EXPECT_EQ(engine.send(WM_GRE_REPORT_LOAD_FILE, 0, cut.c_str()), 0); });
        ASSERT_EQ(boxes.size(), 1u) << length;
        EXPECT_EQ(boxes[0].text, cut + " is not a report file, or it is damaged.");
        EXPECT_EQ(engine.ctx()->report, 0u);
        EXPECT_STREQ(engine.ctx()->reportFileName, "");
        // The window holds no report after the refusal, so saving over the good file must answer
        // 0. The comparison after the loop proves that the file was not opened for writing either.
        EXPECT_EQ(engine.send(WM_GRE_REPORT_SAVE, 1, good.c_str()), 0) << "no report to save";
    }
    EXPECT_EQ(ReadBytes(good), stream);
    EngineWindow engine;
    EXPECT_EQ(engine.send(WM_GRE_REPORT_LOAD_FILE, 0, folder.file("missing.hvl").c_str()), 0);
}

}  // namespace

namespace {

// A graph's chart settings of the first version: taken into a fresh record of the
// chart window's current version, or left out when there is no chart window.
TEST_F(FileTest, OlderChartSettingsAreBroughtIntoTheCurrentForm) {
    Bytes stream;
    {
        SmallReport r;
        r.graph(r.detail);
        stream = SaveToMemory(r.engine);
    }
    auto records = Records(stream);
    for (Record& rec : records) {
        if (rec.type != GRE_REC_GRAPH) continue;
        // From offset 44 the graph record holds a chain of tagged parts: a 16-bit tag, a 16-bit
        // length, then that many bytes. Each step is 4 plus the length, and a tag of 0 ends the
        // chain.
        for (size_t at = 44; at + 4 <= rec.bytes.size() && Get16(rec.bytes, at);) {
            if (Get16(rec.bytes, at) == GRE_TAG_GR_SETTINGS) {
                // Clears the whole part before writing the old version number and title, so no
                // value of the current layout remains to be mistaken for an old one. Tag and
                // length are kept.
                std::fill(rec.bytes.begin() + at + 4, rec.bytes.begin() + at + 4 + GRE_CHART_SETTINGS_SIZE, 0);
                Put16(rec.bytes, at + 4 + 2, 1);
                std::memcpy(rec.bytes.data() + at + 4 + 4, "Older backdrop", 14);
            }
            at += 4 + Get16(rec.bytes, at + 2);
        }
    }
    const Bytes older = Join(records);
    auto settingsOf = [](const EngineWindow& e) {
        const GreEngineContext* ctx = e.ctx();
        const auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL], GRE_KIND_BLOCK);
        const auto* graph = GreRecordAs<GreGraphRec>(ctx, block->firstGraph, GRE_KIND_GRAPH);
        return Bytes(graph->settings, graph->settings + GRE_CHART_SETTINGS_SIZE);
    };
    {
        ChartStandIn chart;
        chart.saved.assign(GRE_CHART_SETTINGS_SIZE, 0);
        Put16(chart.saved, 4, 2);
        // Stands for what the chart window puts into a fresh record by itself. Its survival shows
        // that the old values are laid over that record and do not replace it entirely.
        Put32(chart.saved, 3038, 0xABCD);  // a value the older record does not hold
        EngineWindow engine;
        ASSERT_NE(LoadFromMemory(engine, older), 0);
        const Bytes settings = settingsOf(engine);
        EXPECT_EQ(Get16(settings, 4), 2);
        EXPECT_EQ(TextAt(settings, 6), "Older backdrop");
        EXPECT_EQ(Get32(settings, 1790), 1u);
        EXPECT_EQ(Get32(settings, 3038), 0xABCDu) << "the fresh record's own values stay";
        bool unbound = false;
        // Looks for the call that switches the binding off anywhere among the recorded messages,
        // since its position is not part of what is tested.
        for (const ChartCall& call : chart.take()) unbound = unbound || (call.message == WM_RG_SET_BOUND && call.wParam == 0);
        EXPECT_TRUE(unbound);
    }
    LibraryChartClassAside noChartClass;
    EngineWindow withoutChart;
    ASSERT_NE(LoadFromMemory(withoutChart, older), 0);
    EXPECT_EQ(settingsOf(withoutChart), Bytes(GRE_CHART_SETTINGS_SIZE, 0)) << "left out";
}

}  // namespace
