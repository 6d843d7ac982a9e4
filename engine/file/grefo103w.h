// The parts of the report writer: the records of the named lists and of the block
// table, written after the report-level records.
#pragma once
#include "grefo103.h"

struct GreEngineContext;

// Records 22 (one per input), 15 (variables), 17 (totals) and 21 (one per crosstab).
int GreWriteListRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream);
// Records 5, 6, 24, 25, 9, 16 and 26 of the block table, row by row.
int GreWriteBandRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream);

// The tagged item list of a record, emitted twice: first without a record to measure
// it, then into the record built to that length.
struct GreItemSink {
    GreRecordOut* out = nullptr;  // null while measuring
    uint32_t at = 0;

    void item(uint16_t tag, uint32_t size) {
        if (out) {
            out->put16(at, tag);
            out->put16(at + 2, size);
        }
        at += 4;
    }
    void u16(uint32_t value) {
        if (out) out->put16(at, value);
        at += 2;
    }
    // A text part padded to its even size.
    void text(const char* value, uint32_t size) {
        if (out) out->putText(at, value, size);
        at += size;
    }
    void bytes(const void* value, uint32_t size) {
        if (out) out->putBytes(at, value, size);
        at += size;
    }
};

// Builds and writes a record of a fixed part of `itemsAt` bytes followed by a tagged
// item list and its ending tag: fixed(record) fills the fixed part, items(sink) emits
// the list. 1, or 0 when the record could not be built or written.
template <typename Fixed, typename Items>
int GreWriteItemRecord(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream, uint16_t type, uint32_t itemsAt,
                       Fixed fixed, Items items) {
    GreItemSink measure;
    measure.at = itemsAt;
    items(measure);
    GreRecordOut record(measure.at + 2, type);
    if (!record.ok()) return 0;
    fixed(record);
    GreItemSink sink;
    sink.out = &record;
    sink.at = itemsAt;
    items(sink);
    return GreWriteRecord(ctx, ops, stream, record);
}

// A number picture in the stored form, in a buffer of GRE_PICTURE_SIZE bytes (as it
// stands when it has no stored form).
void GreStoredNumberPicture(const char* picture, char* stored);
// The expression library's data type of an expression, -1 for none.
int GreExpressionType(GreEngineContext* ctx, uint32_t expression);
