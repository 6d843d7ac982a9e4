// The report reader: the record frame, the header check, the reader table, the load
// itself, and the handlers of the report-level records.
#include "grefo103r.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "exvoral.h"
#include "greblock.h"
#include "grectx.h"
#include "grefile.h"
#include "grelength.h"
#include "gregee.h"
#include "gregroup.h"
#include "gremain.h"
#include "grenotif.h"
#include "greproto.h"
#include "grereport.h"
#include "grestrings.h"
#include "gretotal.h"
#include "gretabs.h"
#include "grextab.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

// The first allocation of the record buffer holds most records at once.
constexpr uint32_t kFirstBuffer = 20000;

// NoMemory stands apart from Damaged because readBody answers it with an out-of-memory message and
// GRE_READ_FAILED, while damage ends in the not-a-report message.
enum class Frame { Record, End, Damaged, NoMemory };

// Little-endian, whatever the alignment of p: the bytes 24 00 00 00 (hex) give 36. The top byte is
// widened to unsigned before its shift, since shifting it as an int could reach the sign bit.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads one record into the buffer. Only a clean end (nothing left at a record
// boundary) ends the stream; a record cut short anywhere, a length below the frame's
// or beyond the stream's end is damage, not an end.
Frame readRecord(GreReportReader* r, bool first) {
    uint8_t head[GRE_FRAME_PEEK];
    // The length and type are peeked first, because the size of the buffer depends on them. Zero
    // bytes here is the one case that counts as a clean end.
    const uint32_t got = r->ops.read(r->stream, head, sizeof head);
    if (got == 0) return Frame::End;
    if (got < sizeof head) return Frame::Damaged;
    const uint32_t length = le32(head);
    const uint16_t type = static_cast<uint16_t>(head[4] | (head[5] << 8));
    // The first record must look like a header before its length is used for anything, so the
    // opening bytes of some other kind of file never decide how much is allocated.
    if (first && (type < 1 || type > 14 || length != GRE_HEADER_SIZE)) return Frame::Damaged;
    if (length < GRE_FRAME_PEEK) return Frame::Damaged;
    // The stored length counts the frame itself. Without the check above, a length below the
    // peeked part would wrap round here to nearly 4 GB.
    const uint32_t rest = length - GRE_FRAME_PEEK;
    // A negative count switches this bookkeeping off, and a short read further down is then what
    // shows the damage. Where the count is known, an excessive length is refused before any memory
    // is asked for.
    if (r->remaining >= 0) {
        r->remaining -= got;
        if (rest > r->remaining) return Frame::Damaged;
    }
    if (r->capacity < length) {
        // The first allocation is at least 20000 bytes; later ones are exactly the record's
        // length. A 36-byte header thus gets 20000, and a later record of 50000 bytes gets 50000.
        // The old content is not carried over, so pointers into the previous record end here.
        const uint32_t size = r->buffer || length > kFirstBuffer ? length : kFirstBuffer;
        std::free(r->buffer);
        r->buffer = static_cast<uint8_t*>(std::malloc(size));
        // The capacity follows the pointer, so a failed allocation leaves an empty buffer with
        // capacity 0 rather than a size that no memory backs.
        r->capacity = r->buffer ? size : 0;
        if (!r->buffer) return Frame::NoMemory;
    }
    // The peeked bytes go back in front, so the handlers' offsets count from the start of the
    // frame and their own data begins at offset 6.
    std::memcpy(r->buffer, head, sizeof head);
    if (!GreReadChunked(&r->ops, r->stream, r->buffer + GRE_FRAME_PEEK, rest)) return Frame::Damaged;
    if (r->remaining >= 0) r->remaining -= rest;
    r->length = length;
    r->type = type;
    return Frame::Record;
}

void reportFileMessage(GreEngineContext* ctx, UINT textId, const char* insert, UINT style) {
    ToolsMessageBox(ctx->resourceInstance, ctx->owner, textId, IDS_REPORT_FILE, insert, style);
}

// Returns 1 with the table filled when the signature and the version both fit; otherwise 0, after
// a message of its own, so the caller shows no second one.
int checkHeader(GreEngineContext* ctx, GreReportReader* reader, GreReaderTable* table) {
    const GreRecordIn header(reader->buffer, reader->length);
    const uint8_t* signature = header.bytes(6, sizeof GRE_FILE_SIGNATURE);
    if (!signature || std::memcmp(signature, GRE_FILE_SIGNATURE, sizeof GRE_FILE_SIGNATURE) != 0) {
        GreNotReportMessage(ctx, reader);
        return 0;
    }
    const uint16_t version = header.u16(14);
    if (version != GRE_FILE_VERSION) {
        char shown[16];
        // The version is held in hundredths: 103 is shown as 1.03, and %02d keeps the zero.
        std::snprintf(shown, sizeof shown, "%d.%02d", version / 100, version % 100);
        reportFileMessage(ctx, IDS_FILE_VERSION, shown, MB_OK | MB_ICONHAND | MB_TASKMODAL);
        return 0;
    }
    // The file description is an optional record. Clearing it here keeps the text of an earlier
    // report from staying behind when this file has none.
    std::memset(ctx->fileDescription, 0, sizeof ctx->fileDescription);
    return GreSetFileReaders103(table);
}

// Records that refer to the model built so far and records that start it: the
// formulas must come before every record that names an expression by ordinal.
bool startsModel(uint16_t type) {
    switch (type) {
    case GRE_REC_INPUT: case GRE_REC_INPUTS_OLD: case GRE_REC_VARIABLES: case GRE_REC_TOTALS:
    case GRE_REC_CROSSTAB: case GRE_REC_GROUP: case GRE_REC_BLOCK: case GRE_REC_LINE: case GRE_REC_LINE_OLD:
    case GRE_REC_FIELD: case GRE_REC_FIELD_OLD: case GRE_REC_BOX: case GRE_REC_PICTURE: case GRE_REC_GRAPH:
        return true;
    default:
        return false;
    }
}

// The records after the header, until the end of the stream or the first failure.
int readBody(GreEngineContext* ctx, GreReportReader* reader, const GreReaderTable& table) {
    for (;;) {
        const Frame frame = readRecord(reader, false);
        if (frame == Frame::End) return GRE_READ_OK;
        if (frame == Frame::NoMemory) {
            ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_OUT_OF_MEMORY, IDS_REPORT_FILE, nullptr,
                            MB_OK | MB_ICONHAND | MB_TASKMODAL);
            return GRE_READ_FAILED;
        }
        if (frame == Frame::Damaged) return GRE_READ_DAMAGED;
        // A second header is treated like an unknown type, since running its handler again would
        // create a report over the one being built.
        const int slot = reader->type == GRE_REC_HEADER ? -1 : GreReaderSlotOf(reader->type);
        if (slot < 0) {
            const int answer = ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_UNKNOWN_RECORD, IDS_REPORT_FILE,
                                               nullptr, MB_OKCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
            if (answer != IDOK) return GRE_READ_FAILED;
            // The whole record is already in the buffer, so skipping it takes no more than reading
            // the next one.
            continue;
        }
        // GreReadFormulas destroys the expression context and builds a new one. Expressions that
        // model records had already looked up would belong to the destroyed context, so formulas
        // this late count as damage.
        if (reader->type == GRE_REC_FORMULAS && reader->modelStarted) return GRE_READ_DAMAGED;
        if (startsModel(reader->type)) reader->modelStarted = true;
        GreRecordIn record(reader->buffer, reader->length);
        const GreRecordHandler handler = table.slots[slot];
        int result = handler ? handler(ctx, reader, record) : GRE_READ_OK;
        // Damage stays marked on the record, so a handler may read its values without testing each
        // one; it is caught here. A handler's own failure keeps its result, because its message
        // has been shown.
        if (result == GRE_READ_OK && record.damaged()) result = GRE_READ_DAMAGED;
        if (result != GRE_READ_OK) return result;
        if (reader->type == GRE_REC_FORMULAS && !ctx->printerSelected)
            GreFallbackToDefaultPrinter(ctx, "", "", "", nullptr);
        // The changed mark is sampled right after a printer record, and GreOpenReportFile restores
        // that sample at the end. Marks that later records set while the model is built therefore
        // do not survive, and a load without a printer record leaves 0.
        if (reader->type == GRE_REC_PRINTER || reader->type == GRE_REC_PRINTER_OLD) reader->modifiedAfter = ctx->modified;
    }
}

// After the records: crosstabs of a break level keep to the group of that level,
// which did not exist yet when they were read.
void linkCrosstabGroups(GreEngineContext* ctx) {
    // A group that is already linked is kept; a break level of 0 means there is nothing to look
    // up.
    for (uint32_t h = ctx->firstCrosstab; auto* x = GreCrosstabFromHandle(ctx, h); h = x->link.next)
        if (x->breakLevel && !x->breakGroup) x->breakGroup = GreGroupFindByLevel(ctx, x->breakLevel);
}

}  // namespace

// Folds damage and lack of memory into the same -1. readBody calls readRecord directly because it
// has to tell the two apart.
int GreReadFileRecord(GreReportReader* reader, bool first) {
    switch (readRecord(reader, first)) {
    case Frame::Record: return 1;
    case Frame::End: return 0;
    default: return -1;
    }
}

// The two blocks come from different allocators, malloc for the buffer and the tools allocator for
// the tabs, and each must go back to its own. The notes gathered for the messages at the end of a
// load are left alone.
void GreFreeReader(GreReportReader* reader) {
    std::free(reader->buffer);
    reader->buffer = nullptr;
    reader->capacity = 0;
    ToolsMemFree(reader->tabs);
    reader->tabs = nullptr;
}

void GreNotReportMessage(GreEngineContext* ctx, const GreReportReader* reader) {
    // A report given in memory has no file to name.
    reportFileMessage(ctx, reader->fileName[0] ? IDS_NOT_REPORT_FILE : IDS_NOT_REPORT_MEMORY, reader->fileName,
                      MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

// Maps a file's record type to its place in the handler table: type 22 gives slot 6, where
// GreSetFileReaders103 puts GreReadInput. The two tables must be changed together. An entry left
// out at the end of this one would be 0, which is the block slot and not "no reader".
int GreReaderSlotOf(uint16_t type) {
    static constexpr int8_t kSlots[GRE_REC_LAST + 1] = {
        -1,  // 0
        18,  // 1 header
        -1,  // 2
        4,   // 3 user data
        7,   // 4 inputs, older form
        5,   // 5 group
        0,   // 6 block
        14,  // 7 line, older form
        12,  // 8 field, older form
        1,   // 9 box
        19,  // 10 formulas
        20,  // 11 file description
        17,  // 12 printer
        16,  // 13 printer, older form
        21,  // 14 page setup
        8,   // 15 variables
        2,   // 16 picture
        9,   // 17 totals
        22,  // 18 description
        23,  // 19 tab settings
        -1,  // 20
        10,  // 21 crosstab
        6,   // 22 input
        24,  // 23 default date picture
        15,  // 24 line
        13,  // 25 field
        3,   // 26 graph
    };
    // The bound is tested before the index is used, since the type comes straight from the file.
    return type <= GRE_REC_LAST ? kSlots[type] : -1;
}

// The order is the slot numbering that GreReaderSlotOf returns. Slot 11 is empty and no record
// type leads to it; the null entry keeps the later handlers in their places.
int GreSetFileReaders103(GreReaderTable* table) {
    static constexpr GreRecordHandler kHandlers[GRE_READER_SLOTS] = {
        GreReadBlock,     GreReadBox,      GreReadPicture,     GreReadGraph,        GreReadUserData,
        GreReadGroup,     GreReadInput,    GreReadInputsOld,   GreReadVariables,    GreReadTotals,
        GreReadCrosstab,  nullptr,         GreReadFieldOld,    GreReadField,        GreReadLineOld,
        GreReadLine,      GreReadPrinterOld, GreReadPrinter,   GreReadHeader,       GreReadFormulas,
        GreReadFileDescription, GreReadPageSetup, GreReadDescription, GreReadTabs,  GreReadDatePicture,
    };
    std::memcpy(table->slots, kHandlers, sizeof kHandlers);
    return 1;
}

int GreOpenReportFile(GreEngineContext* ctx, const GreFileOps* ops, const char* fileName, GreStream stream,
                      bool keepOpen) {
    // A load needs a context without a report and without an open run. The stream belongs to this
    // function from the call on unless keepOpen is set, so it is closed even when the load is
    // refused.
    if (!ctx || !ops || ctx->runOpen || ctx->report || stream == GRE_NO_STREAM) {
        if (ops && stream != GRE_NO_STREAM && !keepOpen) ops->close(stream);
        return 0;
    }
    GreReportReader reader;
    reader.ops = *ops;
    reader.stream = stream;
    ToolsStrCopyN(reader.fileName, fileName ? fileName : "", sizeof reader.fileName);
    reader.remaining = GreStreamRemaining(ops, stream);

    // Quiet mode covers the whole load and the old value is put back near the end, so every path
    // after this point has to reach that line instead of returning early.
    const int32_t quiet = ctx->quiet;
    ctx->quiet = 1;
    int result = GRE_READ_DAMAGED;
    GreReaderTable table = {};
    if (readRecord(&reader, true) != Frame::Record) {
        GreNotReportMessage(ctx, &reader);
        ctx->reportFileName[0] = '\0';
        result = GRE_READ_FAILED;
    } else if (!checkHeader(ctx, &reader, &table)) {
        result = GRE_READ_FAILED;
    } else {
        ToolsStrCopyN(ctx->reportFileName, reader.fileName, sizeof ctx->reportFileName);
        GreRecordIn header(reader.buffer, reader.length);
        // The header goes through the same table but outside readBody, which would treat it as
        // unknown. Its exact size was checked on reading, so the offsets that GreReadHeader uses
        // lie inside it.
        result = table.slots[GreReaderSlotOf(GRE_REC_HEADER)](ctx, &reader, header);
        if (result == GRE_READ_OK) {
            // The header decides the prepared flag. It is saved and put back around the body, so
            // whatever applying the other records does to it has no effect on the result.
            const uint32_t prepared = ctx->engineFlags & GRE_FLAG_PREPARED;
            result = readBody(ctx, &reader, table);
            ctx->engineFlags = (ctx->engineFlags & ~GRE_FLAG_PREPARED) | prepared;
        }
        // GRE_READ_FAILED gets no message here, because by the handlers' convention one has
        // already been shown.
        if (result == GRE_READ_DAMAGED) GreNotReportMessage(ctx, &reader);
    }
    // This releases the buffer and the tabs; the formula notes, the stored margins and the changed
    // mark stay in the reader and are used below.
    GreFreeReader(&reader);
    if (!keepOpen) ops->close(stream);

    if (result == GRE_READ_OK) {
        // The order matters. Missing items must be noted before the formula message, which names
        // all of them at once. The changed mark is restored before the margins message, because
        // that call marks the report changed and the restore would wipe it out.
        linkCrosstabGroups(ctx);
        GreTotalsFollowGroups(ctx);
        GreNoteMissingItems(ctx, &reader);
        GreTellFormulaFaults(ctx, &reader);
        ctx->modified = reader.modifiedAfter;
        GreTellMarginsMended(ctx, &reader);
    } else if (ctx->report) {
        // Never a part of a report taken for the whole: what was built goes.
        GreReportDestroy(ctx);
        ctx->reportFileName[0] = '\0';
    }
    // Quiet mode ends before the creation notice, which goes out once, when the load is complete.
    ctx->quiet = quiet;
    if (ctx->report) {
        GreUpdateBandPixels(ctx);
        GreNotify(ctx, ctx->report, GRE_NOTE_CREATED, GRE_KIND_REPORT, 0, 0, 0);
    }
    return result == GRE_READ_OK ? 1 : 0;
}

// There are two ways to store "no expression": 0 when values are stored plus one, 0xFFFF when they
// are plain ordinals, where 0 is a valid name. The result 0 covers both "none" and "not found";
// the damage mark tells them apart.
uint32_t GreRecordExpression(GreEngineContext* ctx, GreRecordIn& record, uint16_t value, bool plusOne) {
    if (plusOne ? value == 0 : value == 0xFFFF) return 0;
    const uint32_t expression = plusOne ? GreExpressionFromPlusOne(ctx, value) : GreExpressionFromOrdinal(ctx, value);
    if (!expression) record.damage();
    return expression;
}

// Report-level records -------------------------------------------------------------

int GreReadHeader(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    // A margin keeps its low 16 bits: one stored below 0 reads back below 0.
    GreReportCreateRecord page = {r.u16(16), r.u16(18), r.s16(20), r.s16(22), r.s16(24), r.s16(26)};
    // The margins as stored are kept apart from those in page, which may be corrected below, so
    // that the message after the load can name the original values.
    const GreMargins stored{page.left, page.top, page.right, page.bottom};
    // No margins can bring a report onto a page that holds nothing: it is refused for
    // what it is.
    if (GrePageTooSmall(page.pageWidth, page.pageHeight)) {
        const std::string size = GreLengthWithUnit(ctx, page.pageWidth) + " wide and " +
                                 GreLengthWithUnit(ctx, page.pageHeight) + " high";
        reportFileMessage(ctx, IDS_PAGE_TOO_SMALL, size.c_str(), MB_OK | MB_ICONHAND | MB_TASKMODAL);
        return GRE_READ_FAILED;
    }
    if (!GreMarginsOnPage(page.pageWidth, page.pageHeight, stored)) {
        const GreMargins onPage = GreMarginsOntoPage(page.pageWidth, page.pageHeight, stored);
        page.left = onPage.left;
        page.top = onPage.top;
        page.right = onPage.right;
        page.bottom = onPage.bottom;
        reader->marginsMended = true;
        reader->marginsStored = stored;
    }
    // The report is created only once the page and margins are known to be usable. The page size
    // is then set again from the record, and the column width is recomputed because it depends on
    // that size.
    if (!GreReportCreate(ctx, &page)) {
        GreOutOfMemoryMessage(ctx->owner);
        return GRE_READ_FAILED;
    }
    // The report keeps the page it was saved with, whatever the printer's paper.
    ctx->pageWidth = page.pageWidth;
    ctx->pageHeight = page.pageHeight;
    // No paper is known yet; a printer record whose device mode carries a paper size fills this in
    // later.
    ctx->paperCode = 0;
    ctx->columnWidth = GreComputeColumnWidth(ctx->pageWidth, ctx->pageHeight, ctx->marginLeft, ctx->marginTop,
                                             ctx->marginRight, ctx->marginBottom, ctx->columns, ctx->gutter);
    const uint16_t flags = r.u16(28);
    ctx->gridOn = (flags & GRE_HDR_GRID) ? 1 : 0;
    ctx->gridStep = r.u16(30);
    // These marks steer later records: GreReadPrinter takes a device mode only when the first is
    // set, and applyPrinter ignores the stored names when useDefaultPrinter is 1.
    reader->deviceModeCurrent = (flags & GRE_HDR_DEVMODE) != 0;
    reader->fontScaled = (flags & GRE_HDR_FONT_SCALE) != 0;
    ctx->useDefaultPrinter = (flags & GRE_HDR_OWN_PRINTER) ? 0 : 1;
    ctx->paperHeightFlag = (flags & GRE_HDR_PAPER_HEIGHT) ? 1 : 0;
    ctx->landscape = (flags & GRE_HDR_LANDSCAPE) ? 1 : 0;
    if (ctx->devMode) {
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(ctx->devMode))) {
            mode->dmOrientation = ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // A device mode field counts only when its bit in dmFields is set, so the orientation
            // needs both lines.
            mode->dmFields |= DM_ORIENTATION;
            GlobalUnlock(ctx->devMode);
        }
    }
    // All four flags are cleared first so that none carries over from before. Caching and draft
    // are stored as their opposites: a flags word of 0 turns these two on and leaves option 16 and
    // prepared off.
    uint32_t engine = ctx->engineFlags & ~(GRE_FLAG_OPTION_16 | GRE_FLAG_CACHE_PAGES | GRE_FLAG_DRAFT | GRE_FLAG_PREPARED);
    if (flags & GRE_HDR_OPTION_16) engine |= GRE_FLAG_OPTION_16;
    if (!(flags & GRE_HDR_NO_CACHE)) engine |= GRE_FLAG_CACHE_PAGES;
    if (!(flags & GRE_HDR_NO_DRAFT)) engine |= GRE_FLAG_DRAFT;
    if (flags & GRE_HDR_PREPARED) engine |= GRE_FLAG_PREPARED;
    ctx->engineFlags = engine;
    return GRE_READ_OK;
}

int GreReadPageSetup(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint16_t columns = r.u16(6);
    // Zero columns is refused before anything in the context is changed.
    if (columns < 1) return GRE_READ_DAMAGED;
    ctx->columns = columns;
    ctx->gutter = r.u16(8);
    const uint16_t flags = r.u16(10);
    ctx->paletteShown1 = (flags & 0x2) ? 1 : 0;
    ctx->paletteShown2 = (flags & 0x4) ? 1 : 0;
    // Each rectangle is four signed 16-bit values in a row: offsets 14, 16, 18, 20 for the first
    // and 48, 50, 52, 54 for the second.
    for (int i = 0; i < 4; ++i) {
        ctx->paletteRect1[i] = r.s16(14 + 2 * i);
        ctx->paletteRect2[i] = r.s16(48 + 2 * i);
    }
    ctx->paletteValue = r.u16(46);
    ctx->reportMode = r.u16(56);
    // GreReadHeader computed this width with the columns and gutter of that moment; both may have
    // changed just now.
    ctx->columnWidth = GreComputeColumnWidth(ctx->pageWidth, ctx->pageHeight, ctx->marginLeft, ctx->marginTop,
                                             ctx->marginRight, ctx->marginBottom, ctx->columns, ctx->gutter);
    return GRE_READ_OK;
}

// A text whose 16-bit size a longer text outgrew: the record's length tells the rest.
static uint32_t textRoom(const GreRecordIn& r, uint32_t at, uint16_t stored, uint32_t trailer) {
    // The room is what lies between the text's start and the trailer. With a record of 70010
    // bytes, a start of 8 and a trailer of 2 it is 70000, whose low 16 bits are 4464. A stored
    // size of 4464 thus means 70000; a stored size that does not match is taken as it stands.
    const uint32_t room = r.length() >= at + trailer ? r.length() - at - trailer : 0;
    return (room & 0xFFFF) == stored ? room : stored;
}

int GreReadDescription(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint32_t size = textRoom(r, 8, r.u16(6), 2);
    const uint8_t* bytes = r.bytes(8, size);
    // The text is handed on as a C string, so a zero byte must occur within its size; otherwise
    // the string would run on into whatever follows in the buffer.
    if (!bytes || size == 0 || strnlen(reinterpret_cast<const char*>(bytes), size) == size) return GRE_READ_DAMAGED;
    if (!GreReportSetText(ctx, reinterpret_cast<const char*>(bytes), 0)) {
        ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_OUT_OF_MEMORY, IDS_REPORT_FILE, nullptr,
                        MB_OK | MB_ICONHAND | MB_TASKMODAL);
        return GRE_READ_FAILED;
    }
    return GRE_READ_OK;
}

int GreReadFileDescription(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint8_t* bytes = r.bytes(6, GRE_FILE_DESC_SIZE);
    if (!bytes) return GRE_READ_DAMAGED;
    std::memcpy(ctx->fileDescription, bytes, GRE_FILE_DESC_SIZE);
    return GRE_READ_OK;
}

int GreReadTabs(GreEngineContext*, GreReportReader* reader, GreRecordIn& r) {
    const uint32_t n = r.u32(6);
    const uint16_t form = r.u16(10);
    // An empty table is valid and leaves a table staged earlier as it is.
    if (n == 0) return GRE_READ_OK;
    const uint8_t* bytes = r.bytes(16, n);
    if (!bytes) return GRE_READ_DAMAGED;
    ToolsMemFree(reader->tabs);
    // The pointer is cleared at once, because the returns below can leave without a new table and
    // GreFreeReader would then free the old one twice.
    reader->tabs = nullptr;
    reader->tabsSize = 0;
    // Form 0 is the older layout, and the converter reports the new size, which need not be n.
    // Other forms are staged byte for byte.
    if (form == 0) {
        uint32_t size = 0;
        reader->tabs = GreTabsConvertOld(bytes, n, &size);
        if (!reader->tabs) return GRE_READ_DAMAGED;
        reader->tabsSize = size;
        return GRE_READ_OK;
    }
    reader->tabs = ToolsMemAlloc(n);
    if (!reader->tabs) return GRE_READ_DAMAGED;
    std::memcpy(reader->tabs, bytes, n);
    reader->tabsSize = n;
    return GRE_READ_OK;
}

namespace {

// A text part {16-bit size, text} at an offset; damaged when it runs out of the
// record or is not terminated within its size.
void textPart(GreRecordIn& r, uint32_t at, char* buffer, uint32_t size) {
    const uint16_t room = r.u16(at);
    // Even an empty text needs one byte for its terminator, so a size of 0 is damage. The buffer
    // is still made a valid empty string for the caller.
    if (!room) {
        r.damage();
        buffer[0] = '\0';
        return;
    }
    r.text(at + 2, room, buffer, size);
}

// The printer named by a record, with the paper of its device mode.
int applyPrinter(GreEngineContext* ctx, const char* device, const char* driver, const char* port,
                 const DEVMODEA* mode) {
    // Two things are used from the stored device mode: the paper size, as a code in the context,
    // and the paper source. The source waits in a local until the printer is bound, since it has
    // to be written into the device mode that the context holds afterwards.
    bool source = false;
    short paperSource = 0;
    if (mode) {
        if (mode->dmFields & DM_PAPERSIZE) ctx->paperCode = static_cast<uint16_t>(mode->dmPaperSize);
        if (mode->dmFields & DM_DEFAULTSOURCE) {
            source = true;
            paperSource = mode->dmDefaultSource;
        }
    }
    if (ctx->useDefaultPrinter) GreFallbackToDefaultPrinter(ctx, "", "", "", nullptr);
    else GreFallbackToDefaultPrinter(ctx, device, driver, port, nullptr);
    if (source && ctx->devMode) {
        if (auto* bound = static_cast<DEVMODEA*>(GlobalLock(ctx->devMode))) {
            bound->dmDefaultSource = paperSource;
            bound->dmFields |= DM_DEFAULTSOURCE;
            GlobalUnlock(ctx->devMode);
        }
    }
    return GRE_READ_OK;
}

// A device mode of a record, copied into an aligned record that holds at least the
// public part: null when the part is too short for one.
bool copyDeviceMode(const uint8_t* bytes, uint32_t size, DEVMODEA* mode) {
    std::memset(mode, 0, sizeof *mode);
    // The part must reach to the end of dmFields, 44 bytes in, because those bits say which other
    // values count. Anything shorter is refused; a longer part is cut to the public structure,
    // without the driver's private data.
    if (!bytes || size < offsetof(DEVMODEA, dmFields) + sizeof mode->dmFields) return false;
    std::memcpy(mode, bytes, size < sizeof *mode ? size : sizeof *mode);
    mode->dmDeviceName[CCHDEVICENAME - 1] = 0;
    return true;
}

}  // namespace

int GreReadPrinter(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    char device[sizeof ctx->deviceName], driver[sizeof ctx->driverName], port[sizeof ctx->portName];
    // Offsets 16, 18 and 20 hold the positions of the three texts, counted from the start of the
    // record, and offset 22 that of the device mode, with 0 for none.
    textPart(r, r.u16(16), device, sizeof device);
    textPart(r, r.u16(18), driver, sizeof driver);
    textPart(r, r.u16(20), port, sizeof port);
    if (r.damaged()) return GRE_READ_DAMAGED;
    DEVMODEA mode;
    bool haveMode = false;
    const uint16_t at = r.u16(22);
    // A device-mode part of another form is left out: the printer's names still hold.
    if (at && reader->deviceModeCurrent && r.u16(at) == 1) {
        const uint16_t size = r.u16(at + 2);
        haveMode = copyDeviceMode(r.bytes(at + 4, size), size, &mode);
        if (r.damaged()) return GRE_READ_DAMAGED;
    }
    return applyPrinter(ctx, device, driver, port, haveMode ? &mode : nullptr);
}

int GreReadPrinterOld(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    // The older form has fixed places: driver at 26, port at 48, a device mode mark at 176 and the
    // device mode at 178. The printer's name is the start of that device mode. It may fill all its
    // characters, so the zeroed array has one more for the terminator.
    char device[CCHDEVICENAME + 1] = {}, driver[sizeof ctx->driverName], port[sizeof ctx->portName];
    r.text(26, 22, driver, sizeof driver);
    r.text(48, 128, port, sizeof port);
    if (const uint8_t* name = r.bytes(178, CCHDEVICENAME)) std::memcpy(device, name, CCHDEVICENAME);
    if (r.damaged()) return GRE_READ_DAMAGED;
    DEVMODEA mode;
    // The device mode runs from 178 up to the last two bytes of the record: with a length of 400
    // it has 220 bytes, 178 to 397.
    const uint32_t size = r.length() > 180 ? r.length() - 180 : 0;
    const bool haveMode = r.u16(176) && size && copyDeviceMode(r.bytes(178, size), size, &mode);
    if (r.damaged()) return GRE_READ_DAMAGED;
    return applyPrinter(ctx, device, driver, port, haveMode ? &mode : nullptr);
}

int GreReadUserData(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    const uint32_t n = textRoom(r, 18, r.u16(16), 2);
    const uint8_t* bytes = r.bytes(18, n);
    if (r.damaged()) return GRE_READ_DAMAGED;
    GreReportData data = {};
    data.type = r.u16(6);
    data.length = static_cast<int32_t>(n);
    // The bytes still lie in the reader's buffer and last until the next record is read. The cast
    // is there because the structure's pointer is not const.
    data.bytes = const_cast<uint8_t*>(bytes);
    const LRESULT result = GreSendOwn(ctx, WM_GRE_REPORT_SET_DATA_HEADER, 0, reinterpret_cast<LPARAM>(&data));
    // The answer is in the low 16 bits of the message result; 0 there means the data was not
    // taken.
    return (result & 0xFFFF) ? GRE_READ_OK : GRE_READ_DAMAGED;
}

int GreReadFormulas(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    const uint32_t n = r.u32(6);
    const uint8_t* bytes = r.bytes(16, n);
    if (r.damaged()) return GRE_READ_DAMAGED;
    // The context is replaced, not extended, so the ordinals in the file count from a fresh one.
    // The built-in functions are defined before the stored formulas are loaded into it.
    GreDestroyExpressionContext(ctx);
    if (!GreCreateExpressionContext(ctx)) return GRE_READ_FAILED;
    GreDefineBuiltinFunctions(ctx);
    // This has to be a named object: it directs GreNoteFormulaFault to this reader for as long as
    // it lives, which must cover the call below.
    GreFormulaFaultNotes notes(reader);
    if (n && !GEESetECContents(ctx->expressions, static_cast<LONG>(n), bytes, 1, GreNoteFormulaFault))
        return GRE_READ_DAMAGED;
    return GRE_READ_OK;
}

int GreReadDatePicture(GreEngineContext* ctx, GreReportReader*, GreRecordIn& r) {
    char picture[sizeof ctx->defaultDatePicture];
    r.text(10, r.u16(8), picture, sizeof picture);
    // The picture is checked before it is sent, so a cut-off record does not change the default.
    if (r.damaged()) return GRE_READ_DAMAGED;
    GreSendOwn(ctx, WM_GRE_SET_DEFAULT_DATE_FORMAT, r.u16(6), reinterpret_cast<LPARAM>(picture));
    return GRE_READ_OK;
}
