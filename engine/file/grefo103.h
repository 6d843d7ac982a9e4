// The report stream of format 103: record types, the record frame, and the two
// helpers through which every record is built and read. Records are little-endian
// byte layouts, the same on every width; nothing in them is a pointer.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "grebytes.h"
#include "grefilex.h"

struct GreEngineContext;

enum GreRecordType : uint16_t {
    GRE_REC_HEADER = 1,
    GRE_REC_USER_DATA = 3,
    GRE_REC_INPUTS_OLD = 4,
    GRE_REC_GROUP = 5,
    GRE_REC_BLOCK = 6,
    GRE_REC_LINE_OLD = 7,
    GRE_REC_FIELD_OLD = 8,
    GRE_REC_BOX = 9,
    GRE_REC_FORMULAS = 10,
    GRE_REC_FILE_DESC = 11,
    GRE_REC_PRINTER = 12,
    GRE_REC_PRINTER_OLD = 13,
    GRE_REC_PAGE_SETUP = 14,
    GRE_REC_VARIABLES = 15,
    GRE_REC_PICTURE = 16,
    GRE_REC_TOTALS = 17,
    GRE_REC_DESCRIPTION = 18,
    GRE_REC_TABS = 19,
    GRE_REC_CROSSTAB = 21,
    GRE_REC_INPUT = 22,
    GRE_REC_DATE_PICTURE = 23,
    GRE_REC_LINE = 24,
    GRE_REC_FIELD = 25,
    GRE_REC_GRAPH = 26,
};
constexpr uint16_t GRE_REC_LAST = 26;

constexpr char GRE_FILE_SIGNATURE[] = "VLMGRE";
constexpr uint16_t GRE_FILE_VERSION = 103;
constexpr uint32_t GRE_HEADER_SIZE = 36;
// Length and type, and the first two payload bytes that the reader takes with them.
constexpr uint32_t GRE_FRAME_PEEK = 8;

// Header flags.
constexpr uint16_t GRE_HDR_GRID = 0x1;
constexpr uint16_t GRE_HDR_OWN_PRINTER = 0x2;
constexpr uint16_t GRE_HDR_LANDSCAPE = 0x4;
constexpr uint16_t GRE_HDR_PAPER_HEIGHT = 0x8;
constexpr uint16_t GRE_HDR_PREPARED = 0x10;
constexpr uint16_t GRE_HDR_FONT_SCALE = 0x20;  // field font heights in the current scale
constexpr uint16_t GRE_HDR_OPTION_16 = 0x40;
constexpr uint16_t GRE_HDR_NO_CACHE = 0x80;
constexpr uint16_t GRE_HDR_NO_DRAFT = 0x100;
constexpr uint16_t GRE_HDR_DEVMODE = 0x200;  // the printer record's device mode is of the current form

// Field records: a flag beside the adjustment that the picture is taken as stored.
constexpr uint16_t GRE_FIELD_PICTURE_AS_STORED = 0x8;

// Item tags of input records.
constexpr uint16_t GRE_TAG_INPUT_SET = 14;
// Item tags of crosstab records.
enum : uint16_t {
    GRE_TAG_XT_FORMULAS = 9,
    GRE_TAG_XT_LEVEL = 10,
    GRE_TAG_XT_SHOWN = 11,
    GRE_TAG_XT_FORMAT = 12,
    GRE_TAG_XT_CELL = 13,
    GRE_TAG_XT_LABEL = 14,
    GRE_TAG_XT_TOTAL_LABEL = 15,
    GRE_TAG_XT_ORDER = 16,
    GRE_TAG_XT_SERIES = 17,
};
// Item tags of graph records.
enum : uint16_t {
    GRE_TAG_GR_FORMULAS = 18,
    GRE_TAG_GR_LEVEL = 19,
    GRE_TAG_GR_SERIES = 20,
    GRE_TAG_GR_STATS = 21,
    GRE_TAG_GR_LABEL = 22,
    GRE_TAG_GR_SETTINGS = 23,
    GRE_TAG_GR_BOUND = 24,
    GRE_TAG_GR_CROSSTAB = 25,
    GRE_TAG_GR_TITLE = 26,
};

// The size of a text part: its length and terminator, rounded up to even.
inline uint32_t GreEvenTextSize(const char* text) { return (static_cast<uint32_t>(std::strlen(text)) + 2) & ~1u; }

// A record being built: zero-filled, of exactly its length, its frame written.
// Writes outside the record are dropped, so a layout mistake cannot overrun it.
class GreRecordOut : public GreByteWriter {
public:
    GreRecordOut(uint32_t length, uint16_t type)
        : GreByteWriter(static_cast<uint8_t*>(std::calloc(length ? length : 1, 1)), length) {
        put32(0, length);
        put16(4, type);
    }
    ~GreRecordOut() { std::free(data_); }
    GreRecordOut(const GreRecordOut&) = delete;
    GreRecordOut& operator=(const GreRecordOut&) = delete;

    bool ok() const { return data_ != nullptr; }
    uint8_t* data() { return data_; }
    uint32_t length() const { return size_; }

    // A variable part {16-bit size, text padded to the size}; the offset after it.
    uint32_t putTextPart(uint32_t at, const char* text, uint32_t size) {
        put16(at, size);
        putText(at + 2, text, size);
        return at + 2 + size;
    }
};

// A record being read. Every access is checked against the record's length; a read
// outside it answers 0 and marks the record damaged, so that a handler reads on
// safely and its caller refuses the record afterwards.
class GreRecordIn {
public:
    GreRecordIn(const uint8_t* data, uint32_t length) : data_(data), length_(length) {}

    uint32_t length() const { return length_; }
    uint16_t type() const { return u16(4); }
    bool damaged() const { return damaged_; }
    void damage() { damaged_ = true; }

    bool has(uint32_t at, uint32_t count) const { return at <= length_ && count <= length_ - at; }
    uint16_t u16(uint32_t at) const {
        if (!has(at, 2)) {
            damaged_ = true;
            return 0;
        }
        return static_cast<uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    int16_t s16(uint32_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(uint32_t at) const { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); }
    const uint8_t* bytes(uint32_t at, uint32_t count) const {
        if (!has(at, count)) {
            damaged_ = true;
            return nullptr;
        }
        return data_ + at;
    }
    // A zero-terminated text of at most room bytes at an offset, copied into a
    // buffer of size bytes (cut to fit). An unterminated text marks the record.
    void text(uint32_t at, uint32_t room, char* buffer, uint32_t size) const {
        if (size) buffer[0] = '\0';
        if (!has(at, 1)) {
            damaged_ = true;
            return;
        }
        const uint32_t limit = room < length_ - at ? room : length_ - at;
        const auto* start = reinterpret_cast<const char*>(data_ + at);
        const size_t n = strnlen(start, limit);
        if (n == limit) {
            damaged_ = true;
            return;
        }
        if (!size) return;
        const size_t copy = n < size - 1 ? n : size - 1;
        std::memcpy(buffer, start, copy);
        buffer[copy] = '\0';
    }

private:
    const uint8_t* data_;
    uint32_t length_;
    mutable bool damaged_ = false;
};

// Walks a tagged item list from an offset: the visitor gets the tag, the offset of
// the item's data and its size, and answers false to stop. An item that runs past
// the record marks it damaged.
template <typename Visit>
void GreForEachTaggedItem(GreRecordIn& record, uint32_t at, Visit visit) {
    // Every item takes at least its 4-byte head, which bounds the walk.
    while (record.has(at, 2)) {
        const uint16_t tag = record.u16(at);
        if (tag == 0) return;
        const uint16_t size = record.u16(at + 2);
        if (record.damaged() || !record.has(at + 4, size)) {
            record.damage();
            return;
        }
        if (!visit(tag, at + 4, static_cast<uint32_t>(size))) return;
        at += 4 + size;
    }
    // A list must end with its tag 0.
    record.damage();
}

// Writes one built record: 1, or 0 after the write-error message.
int GreWriteRecord(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream, GreRecordOut& record);
// The message of a record that could not be written whole.
void GreWriteErrorMessage(GreEngineContext* ctx);

// Writes every record of the report in the order of format 103: 1, or 0 when a
// record could not be built or written (the first failure ends the writing).
int GreWriteReportRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream);

// Expression references of records: ordinal + 1 with 0 for none, or the plain
// ordinal with 0xFFFF for none.
uint16_t GreOrdinalPlusOne(GreEngineContext* ctx, uint32_t expression);
uint16_t GreOrdinalOrNone(GreEngineContext* ctx, uint32_t expression);
uint32_t GreExpressionFromPlusOne(GreEngineContext* ctx, uint16_t value);
uint32_t GreExpressionFromOrdinal(GreEngineContext* ctx, uint16_t value);
