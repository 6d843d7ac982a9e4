/*
 * Builds a report by sending messages to an engine window, and reads it back the same way.
 * Creating methods fill a zeroed record, or pack plain arguments, and return the answer cut to 32
 * bits as the handle that later calls take. Query methods pass the address of a local record for
 * the engine to fill. Failed checks are reported without stopping the test, so a caller may go on
 * with a zero handle or a zeroed record. Notices collect in the log until they are taken.
 */
#include "report_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

Report::Report(const GreReportCreateRecord& page) {
    handle = static_cast<uint32_t>(engine.send(WM_GRE_REPORT_CREATE, 0, &page));
    EXPECT_NE(handle, 0u) << "no report";
    // The listener joins after the report exists, so the log starts with what happens from here
    // on. UserOf(log) is also the value that seen() puts into an expected notice.
    engine.send(WM_GRE_ADD_LISTENER, UserOf(log), reinterpret_cast<LPARAM>(&NoticeLog::Callback));
}

LRESULT Report::sendBlock(UINT message, uint32_t object, uintptr_t value) const {
    GreObjectBlock ob = {};
    ob.object = object;
    ob.value = value;
    return engine.send(message, 0, &ob);
}

uint32_t Report::input(const char* name, uint16_t type, uint32_t after) const {
    GreInputCreateRecord record = {};
    record.after = after;
    record.type = type;
    record.length = 10;
    // Copying at most size - 1 bytes into the zeroed record cuts a long name short and keeps its
    // terminator.
    std::memcpy(record.name, name, strnlen(name, sizeof record.name - 1));
    return static_cast<uint32_t>(send(WM_GRE_INPUT_CREATE, 0, &record));
}

uint32_t Report::group(uint16_t type, uint32_t breakInput) const {
    GreGroupCreateRecord record = {type, breakInput, 0};
    return static_cast<uint32_t>(send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &record));
}

uint32_t Report::block(uint16_t row, uint16_t slot) const {
    // The row travels in the low word and the slot in the high word: row 2, slot 1 is sent as
    // 0x00010002.
    return static_cast<uint32_t>(send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(row, slot)));
}

uint32_t Report::variable(const char* name, uint16_t type) const {
    return static_cast<uint32_t>(send(WM_GRE_VARIABLE_CREATE, type, name));
}

uint32_t Report::total(const char* name) const { return static_cast<uint32_t>(send(WM_GRE_TOTAL_CREATE, 0, name)); }

uint32_t Report::line(uint32_t block, uint32_t after, uint16_t breakSetting) const {
    GreLineCreateRecord record = {};
    record.block = block;
    record.after = after;
    record.breakSetting = breakSetting;
    return static_cast<uint32_t>(send(WM_GRE_LINE_CREATE, 0, &record));
}

// Needs no report, so a caller can build the record, change members and send it itself.
GreFieldCreateRecord Report::fieldRecord(uint32_t line, uint32_t formula, uint32_t left, uint32_t width,
                                         uint32_t after) {
    GreFieldCreateRecord record = {};
    record.line = line;
    record.after = after;
    record.left = left;
    record.width = width;
    record.adjust = GRE_ADJUST_DEFAULT;
    record.formula = formula;
    return record;
}

uint32_t Report::field(uint32_t line, uint32_t formula, uint32_t left, uint32_t width, uint32_t after) const {
    const GreFieldCreateRecord record = fieldRecord(line, formula, left, width, after);
    return static_cast<uint32_t>(send(WM_GRE_FIELD_CREATE, 0, &record));
}

uint32_t Report::item(UINT createMessage, uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height,
                      const char* file) const {
    GreItemCreateRecord record = {};
    record.block = block;
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.border = GRE_BORDER_THIN;
    record.scaleMode = 1;
    record.scaleX = record.scaleY = 100;
    // With an empty file name the source kind and name stay zero, as the record was initialised.
    if (*file) {
        record.sourceKind = GRE_SOURCE_FILE;
        std::memcpy(record.fileName, file, strnlen(file, sizeof record.fileName - 1));
    }
    return static_cast<uint32_t>(send(createMessage, 0, &record));
}

uint32_t Report::crosstab(const char* name, uint32_t seriesCount) const {
    // The series count goes in wParam because lParam carries the name; graph() splits its
    // arguments the same way.
    return static_cast<uint32_t>(send(WM_GRE_CROSSTAB_CREATE, seriesCount, name));
}

uint32_t Report::graph(uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height,
                       uint32_t seriesCount) const {
    GreGraphInfo info = {};
    info.block = block;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    return static_cast<uint32_t>(send(WM_GRE_GRAPH_CREATE, seriesCount, &info));
}

LRESULT Report::sendValues(UINT message, uint32_t object, uint32_t first, uint32_t second) const {
    GreObjectValues values = {object, first, second};
    return engine.send(message, 0, &values);
}

uint32_t Report::formula(const char* text, const char* name) const {
    GEEERROR error = {};
    LONG info = 0;
    // The expression is parsed in the report's own context, fetched anew through pageInfo(). On
    // failure the check prints the formula text, and the null result is returned as 0.
    HEXP expression = GEEParseString(expressions(), text, name, &error, &info);
    EXPECT_NE(expression, nullptr) << text;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(expression));
}

namespace {
// The information record that a message fills for an object; the message answers 1.
template <typename Info>
Info infoOf(const Report& r, UINT message, uint32_t object) {
    // Zeroed first, so members that the message leaves unwritten read as zero, also when the check
    // below fails.
    Info info = {};
    EXPECT_EQ(r.sendBlock(message, object, reinterpret_cast<uintptr_t>(&info)), 1);
    return info;
}
}  // namespace

GreLineInfo Report::lineInfo(uint32_t line) const { return infoOf<GreLineInfo>(*this, WM_GRE_LINE_GET_INFO, line); }

GreFieldInfo Report::fieldInfo(uint32_t field) const {
    return infoOf<GreFieldInfo>(*this, WM_GRE_FIELD_GET_INFO, field);
}

GreItemInfo Report::itemInfo(UINT infoMessage, uint32_t item) const {
    return infoOf<GreItemInfo>(*this, infoMessage, item);
}

// The object asked about is the report itself, so its own handle is sent.
GrePageInfo Report::pageInfo() const { return infoOf<GrePageInfo>(*this, WM_GRE_REPORT_GET_PAGE_INFO, handle); }

GreInputInfo Report::inputInfo(uint32_t input) const {
    return infoOf<GreInputInfo>(*this, WM_GRE_INPUT_GET_INFO, input);
}

GreGroupInfo Report::groupInfo(uint32_t group) const {
    return infoOf<GreGroupInfo>(*this, WM_GRE_GROUP_GET_INFO, group);
}

GreBlockInfo Report::blockInfo(uint32_t block) const {
    return infoOf<GreBlockInfo>(*this, WM_GRE_BLOCK_GET_INFO, block);
}

std::string Report::caption(uint32_t block) const {
    // The zeroed buffer yields an empty string if the message writes nothing.
    char text[GRE_BLOCK_CAPTION_SIZE] = {};
    EXPECT_EQ(sendBlock(WM_GRE_BLOCK_GET_CAPTION, block, reinterpret_cast<uintptr_t>(text)), 1);
    return text;
}

std::vector<std::string> Report::inputNames() const {
    std::vector<std::string> names;
    // Only the low word of the answer is used as the count.
    const uint32_t count = static_cast<uint32_t>(send(WM_GRE_GET_INPUT_COUNT)) & 0xFFFF;
    // Indexes start at 1: with three inputs the loop asks for 1, 2 and 3, and each input must
    // report that same number as its position.
    for (uint32_t i = 1; i <= count; ++i) {
        const auto input = static_cast<uint32_t>(send(WM_GRE_INPUT_FROM_INDEX, i));
        GreInputInfo info = inputInfo(input);
        EXPECT_EQ(info.position, i);
        names.push_back(info.name);
    }
    return names;
}

HEC Report::expressions() const {
    // Widened through uintptr_t before the cast, since the record holds the handle as a number.
    return reinterpret_cast<HEC>(static_cast<uintptr_t>(pageInfo().expressions));
}

std::vector<Seen> Report::take() {
    std::vector<Seen> out;
    // The swap leaves the log empty, so the next call returns only later notices. Call it once
    // after the setup to drop the notices that the setup caused.
    out.swap(log.seen);
    return out;
}
