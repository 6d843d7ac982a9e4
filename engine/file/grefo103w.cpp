// The report writer: the order of the records and the report-level records (header,
// page setup, description, file description, tab settings, printer, user data,
// formulas and the default date picture).
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "grefile.h"
#include "grefo103w.h"
#include "gregee.h"
#include "grescan.h"
#include "grestrings.h"
#include "gretabs.h"
#include "grevalue.h"
#include "wendrix.h"

namespace {

uint16_t bit(bool on, uint16_t value) { return on ? value : 0; }

int writeHeader(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    // The header tells whether the report was prepared for a run: it is, first.
    if (!(ctx->engineFlags & GRE_FLAG_PREPARED)) GreScanReferences(ctx);
    // Offsets are counted from the start of the record, and its own fields begin at byte 6 here as
    // in the other records.
    GreRecordOut r(GRE_HEADER_SIZE, GRE_REC_HEADER);
    if (!r.ok()) return 0;
    r.putBytes(6, GRE_FILE_SIGNATURE, sizeof GRE_FILE_SIGNATURE);
    r.put16(14, GRE_FILE_VERSION);
    r.put16(16, static_cast<uint32_t>(ctx->pageWidth));
    r.put16(18, static_cast<uint32_t>(ctx->pageHeight));
    r.put16(20, static_cast<uint32_t>(ctx->marginLeft));
    r.put16(22, static_cast<uint32_t>(ctx->marginTop));
    r.put16(24, static_cast<uint32_t>(ctx->marginRight));
    r.put16(26, static_cast<uint32_t>(ctx->marginBottom));
    // The flags are fetched after the scan above, so the header shows the state that the scan has
    // left.
    const uint32_t flags = ctx->engineFlags;
    // Three bits are stored in the opposite sense to the engine's settings: own printer, no cache
    // and no draft are set when the matching setting is off. The font scale and device mode bits
    // are set in every file written here.
    r.put16(28, bit(ctx->gridOn != 0, GRE_HDR_GRID) | bit(!ctx->useDefaultPrinter, GRE_HDR_OWN_PRINTER) |
                    bit(ctx->landscape != 0, GRE_HDR_LANDSCAPE) | bit(ctx->paperHeightFlag != 0, GRE_HDR_PAPER_HEIGHT) |
                    bit(flags & GRE_FLAG_PREPARED, GRE_HDR_PREPARED) | GRE_HDR_FONT_SCALE |
                    bit(flags & GRE_FLAG_OPTION_16, GRE_HDR_OPTION_16) | bit(!(flags & GRE_FLAG_CACHE_PAGES), GRE_HDR_NO_CACHE) |
                    bit(!(flags & GRE_FLAG_DRAFT), GRE_HDR_NO_DRAFT) | GRE_HDR_DEVMODE);
    r.put16(30, static_cast<uint32_t>(ctx->gridStep));
    return GreWriteRecord(ctx, ops, stream, r);
}

int writePageSetup(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    GreRecordOut r(406, GRE_REC_PAGE_SETUP);
    if (!r.ok()) return 0;
    r.put16(6, static_cast<uint32_t>(ctx->columns));
    r.put16(8, static_cast<uint32_t>(ctx->gutter));
    // The value 0x8 is always written, so the word is 8 when neither palette is shown and 0xE when
    // both are.
    r.put16(10, bit(ctx->paletteShown1 != 0, 0x2) | bit(ctx->paletteShown2 != 0, 0x4) | 0x8);
    for (int i = 0; i < 4; ++i) {
        // The two rectangles take bytes 14 to 21 and 48 to 55. They are not adjacent, and the
        // palette value sits just before the second one at 46.
        r.put16(14 + 2 * i, static_cast<uint32_t>(ctx->paletteRect1[i]));
        r.put16(48 + 2 * i, static_cast<uint32_t>(ctx->paletteRect2[i]));
    }
    r.put16(46, ctx->paletteValue);
    r.put16(56, ctx->reportMode);
    return GreWriteRecord(ctx, ops, stream, r);
}

// Texts whose size the record keeps in 16 bits; a longer one is carried whole and
// its size is read back from the record's length.
int writeDescription(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    // A report without a text still gets its record, with an empty string.
    const char* text = ctx->reportText ? ctx->reportText : "";
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    // For a text of 3 characters the record has 14 bytes: the size word at 6 holds 4, with the
    // terminator counted, and the text starts at 8. Only the characters are put in, so the
    // terminator depends on the record starting out zeroed.
    GreRecordOut r(n + 11, GRE_REC_DESCRIPTION);
    if (!r.ok()) return 0;
    r.put16(6, n + 1);
    r.putBytes(8, text, n);
    return GreWriteRecord(ctx, ops, stream, r);
}

int writeFileDescription(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    GreRecordOut r(GRE_FILE_DESC_SIZE + 8, GRE_REC_FILE_DESC);
    if (!r.ok()) return 0;
    r.putBytes(6, ctx->fileDescription, GRE_FILE_DESC_SIZE);
    return GreWriteRecord(ctx, ops, stream, r);
}

int writeTabs(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    const uint32_t n = GreTabsTableSize(ctx);
    GreRecordOut r(n + 18, GRE_REC_TABS);
    if (!r.ok()) return 0;
    // The size takes 32 bits and the table starts at 16. With no tab settings the record is still
    // written, with size 0.
    r.put32(6, n);
    r.put16(10, 1);
    // A table that cannot be filled ends the save before any of this record reaches the stream.
    if (n && !GreTabsTableFill(ctx, r.data() + 16, n)) return 0;
    return GreWriteRecord(ctx, ops, stream, r);
}

int writePrinter(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    char device[sizeof ctx->deviceName] = {}, driver[sizeof ctx->driverName] = {}, port[sizeof ctx->portName] = {};
    ToolsStrCopyN(device, ctx->deviceName, sizeof device);
    ToolsStrCopyN(driver, ctx->driverName, sizeof driver);
    ToolsStrCopyN(port, ctx->portName, sizeof port);
    // The printer's settings block: the device mode and its driver's private part.
    const uint8_t* mode = nullptr;
    uint32_t modeSize = 0;
    // If there is no device mode or it cannot be locked, mode stays null and the record is written
    // without a settings part.
    if (ctx->devMode && (mode = static_cast<const uint8_t*>(GlobalLock(ctx->devMode)))) {
        const auto* dm = reinterpret_cast<const DEVMODEA*>(mode);
        const uint32_t held = static_cast<uint32_t>(GlobalSize(ctx->devMode));
        modeSize = held >= sizeof(WORD) * 2 + CCHDEVICENAME ? static_cast<uint32_t>(dm->dmSize) + dm->dmDriverExtra : 0;
        // The sizes named inside the device mode may exceed the memory block, so the copy is
        // limited to what the block holds.
        if (modeSize > held) modeSize = held;
        // 0xFFFE is the largest even size that fits the 16-bit field; 0xFFFF would round up to
        // 0x10000. A larger block is left out, not cut.
        if (modeSize > 0xFFFE) modeSize = 0;
    }
    // Each part is kept to an even length. A mode of 221 bytes is rounded to 222 and takes 226
    // with its two leading words; a size of 0 adds no part at all.
    const uint32_t deviceSize = GreEvenTextSize(device), driverSize = GreEvenTextSize(driver),
                   portSize = GreEvenTextSize(port), modePart = modeSize ? 4 + ((modeSize + 1) & ~1u) : 0;
    // This sum must match the parts laid down below: 24 fixed bytes, then three texts with a size
    // word each, then the mode.
    const uint32_t length = 24 + 2 + deviceSize + 2 + driverSize + 2 + portSize + modePart;
    GreRecordOut r(length, GRE_REC_PRINTER);
    int result = 0;
    if (r.ok()) {
        uint32_t at = 24;
        // The offsets stored here count from the start of the record. Each is written before
        // putTextPart moves the position on to the next part.
        r.put16(16, at);
        at = r.putTextPart(at, device, deviceSize);
        r.put16(18, at);
        at = r.putTextPart(at, driver, driverSize);
        r.put16(20, at);
        at = r.putTextPart(at, port, portSize);
        if (modeSize) {
            r.put16(22, at);
            r.put16(at, 1);
            // The rounded size is stored although only modeSize bytes are copied, so an odd block
            // is followed by one padding byte that belongs to the part.
            r.put16(at + 2, (modeSize + 1) & ~1u);
            r.putBytes(at + 4, mode, modeSize);
        }
        result = GreWriteRecord(ctx, ops, stream, r);
    }
    // A failed record or write also comes through here, so the device mode is unlocked on every
    // path that locked it.
    if (mode) GlobalUnlock(ctx->devMode);
    return result;
}

int writeUserData(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    // A missing pointer or a length that is not positive counts as no data, and the record is then
    // written with length 0.
    const uint32_t n = ctx->userData && ctx->userDataLength > 0 ? static_cast<uint32_t>(ctx->userDataLength) : 0;
    GreRecordOut r(n + 20, GRE_REC_USER_DATA);
    if (!r.ok()) return 0;
    r.put16(6, ctx->userDataType);
    r.put16(16, n);
    r.putBytes(18, ctx->userData, n);
    return GreWriteRecord(ctx, ops, stream, r);
}

int writeFormulas(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    // The formula block is fetched in two steps: its size is asked first so that the record can be
    // made to fit, then the block is written straight into the record at 16.
    const LONG size = ctx->expressions ? GEEGetECBlockSize(ctx->expressions, 1) : 0;
    const uint32_t n = size > 0 ? static_cast<uint32_t>(size) : 0;
    GreRecordOut r(n + 18, GRE_REC_FORMULAS);
    if (!r.ok()) return 0;
    r.put32(6, n);
    // Once a size has been reported, getting no bytes is a failure, and it stops the save instead
    // of storing an empty block.
    if (n && GEEGetECBlock(ctx->expressions, size, r.data() + 16) <= 0) return 0;
    return GreWriteRecord(ctx, ops, stream, r);
}

int writeDatePicture(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    // The length is bounded by the field, so a picture that fills it without a terminator is not
    // read past its end.
    const uint32_t n = static_cast<uint32_t>(strnlen(ctx->defaultDatePicture, sizeof ctx->defaultDatePicture - 1));
    GreRecordOut r(n + 13, GRE_REC_DATE_PICTURE);
    if (!r.ok()) return 0;
    r.put16(6, ctx->defaultDateFormat);
    r.put16(8, n + 1);
    r.putBytes(10, ctx->defaultDatePicture, n);
    return GreWriteRecord(ctx, ops, stream, r);
}

}  // namespace

void GreWriteErrorMessage(GreEngineContext* ctx) {
    // A file save names its file and why; a memory block has no name to give.
    GreFileMessage(ctx, IDS_SAVE_WRITE, GreFileSaveTarget(), GetLastError());
}

int GreWriteRecord(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream, GreRecordOut& record) {
    if (!record.ok()) return 0;
    // Returns 1 only when the whole record has been written. A record that could not be built
    // returns 0 above without a message; only a failed write reports one.
    if (GreWriteChunked(ops, stream, record.data(), record.length())) return 1;
    // The message takes its reason from GetLastError, so no other system call should come between
    // the failed write and this line.
    GreWriteErrorMessage(ctx);
    return 0;
}

// This form keeps 0 for no expression, so ordinal 4 is stored as 5. Ordinal 0xFFFF is refused
// because adding one would wrap it to 0 in 16 bits.
uint16_t GreOrdinalPlusOne(GreEngineContext* ctx, uint32_t expression) {
    if (!expression || !ctx->expressions) return 0;
    const LONG ordinal = GEEGetExpressionOrdinal(ctx->expressions, GreHexp(expression));
    return ordinal >= 0 && ordinal < 0xFFFF ? static_cast<uint16_t>(ordinal + 1) : 0;
}

// This form stores the ordinal itself and keeps 0xFFFF for none. The two forms are not
// interchangeable: a stored 5 means ordinal 5 here but ordinal 4 in the other.
uint16_t GreOrdinalOrNone(GreEngineContext* ctx, uint32_t expression) {
    if (!expression || !ctx->expressions) return 0xFFFF;
    const LONG ordinal = GEEGetExpressionOrdinal(ctx->expressions, GreHexp(expression));
    return ordinal >= 0 && ordinal < 0xFFFF ? static_cast<uint16_t>(ordinal) : 0xFFFF;
}

// Reverses GreOrdinalPlusOne: 5 leads back to ordinal 4, and 0 gives no expression.
uint32_t GreExpressionFromPlusOne(GreEngineContext* ctx, uint16_t value) {
    if (!value || !ctx->expressions) return 0;
    return GreExpHandle(GEEHEXPFromOrdinal(ctx->expressions, value - 1));
}

// Reverses GreOrdinalOrNone, so 0 is the first expression and only 0xFFFF means none.
uint32_t GreExpressionFromOrdinal(GreEngineContext* ctx, uint16_t value) {
    if (value == 0xFFFF || !ctx->expressions) return 0;
    return GreExpHandle(GEEHEXPFromOrdinal(ctx->expressions, value));
}

int GreExpressionType(GreEngineContext* ctx, uint32_t expression) {
    // The answer -1 stands for no expression, so callers can compare the result with a type
    // without testing the handle first.
    if (!expression || !ctx->expressions) return -1;
    return GEEGetExpressionDataType(ctx->expressions, GreHexp(expression));
}

// The stored buffer must have GRE_PICTURE_SIZE bytes and is cleared whole, so no old bytes after
// the text can reach the file.
void GreStoredNumberPicture(const char* picture, char* stored) {
    std::memset(stored, 0, GRE_PICTURE_SIZE);
    ToolsStrCopyN(stored, picture, GRE_PICTURE_SIZE);
    // GrePictureForFile works in place and may leave a half-changed text when it fails, so the
    // buffer is then built again from the picture. An empty picture needs no conversion.
    if (stored[0] && !GrePictureForFile(stored)) {
        std::memset(stored, 0, GRE_PICTURE_SIZE);
        ToolsStrCopyN(stored, picture, GRE_PICTURE_SIZE);
    }
}

int GreWriteReportRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    if (!ctx || !ctx->report || !ops || stream == GRE_NO_STREAM) return 0;
    using Writer = int (*)(GreEngineContext*, const GreFileOps*, GreStream);
    // The array order is the order of the records in the file. The header writer must stay first,
    // since it runs the reference scan for a report that is not prepared, before the other writers
    // look at it.
    constexpr Writer kWriters[] = {writeHeader,    writePageSetup,      writeDescription,  writeFileDescription,
                                   writeTabs,      writePrinter,        writeUserData,     writeFormulas,
                                   writeDatePicture, GreWriteListRecords, GreWriteBandRecords};
    // The first writer that fails ends the save with 0. Records already written stay in the
    // stream, so the caller must treat the output as incomplete.
    for (Writer write : kWriters)
        if (write(ctx, ops, stream) <= 0) return 0;
    return 1;
}
