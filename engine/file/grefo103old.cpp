// The report reader's handlers of the older record forms that only files of earlier
// writers hold: lines of type 7, fields of type 8 and of type 25 in forms 0 and 1,
// and their older font description.
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "grefo103r.h"
#include "gregee.h"
#include "greitems.h"

// Decodes fixed-offset 16-bit words into the values that GreReaderAddLine and GreReaderAddField
// take, so nothing of the record layout goes further. The field handler has its font filled in by
// GreReadOldFont, which starts from a zeroed LOGFONTA and widens signed 16-bit measures. No read
// is checked on its own: one outside the record gives 0 and marks it damaged. Each handler
// therefore tests damaged() once, after its last read and before it adds anything to the report.
void GreReadOldFont(GreRecordIn& r, uint32_t at, LOGFONTA* font) {
    std::memset(font, 0, sizeof *font);
    font->lfHeight = r.s16(at);
    font->lfWidth = r.s16(at + 2);
    font->lfEscapement = r.s16(at + 4);
    font->lfOrientation = r.s16(at + 6);
    font->lfWeight = r.s16(at + 8);
    if (const uint8_t* b = r.bytes(at + 10, 8)) {
        font->lfItalic = b[0];
        font->lfUnderline = b[1];
        font->lfStrikeOut = b[2];
        font->lfCharSet = b[3];
        font->lfOutPrecision = b[4];
        font->lfClipPrecision = b[5];
        font->lfQuality = b[6];
        font->lfPitchAndFamily = b[7];
    }
    // The face name may fill its place without a terminator.
    if (const uint8_t* face = r.bytes(at + 18, 1)) {
        // The one-byte check above keeps this subtraction from wrapping. At most 31 characters are
        // taken, so the zeroed last byte still ends the name.
        const uint32_t room = r.length() - (at + 18) < LF_FACESIZE - 1 ? r.length() - (at + 18) : LF_FACESIZE - 1;
        std::memcpy(font->lfFaceName, face, strnlen(reinterpret_cast<const char*>(face), room));
    }
}

int GreReadLineOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    GreLineCreateRecord c = {};
    c.breakSetting = r.u16(6);
    c.blankSuppress = r.u16(12) & 1;
    c.blankToBottom = r.u16(14) & 1;
    const GreBorders borders = {r.u16(20), r.u16(22), r.u16(24), r.u16(26)};
    const uint32_t condition = GreRecordExpression(ctx, r, r.u16(28), true);
    // A line is added to the reader's current block, so a line record that comes before any block
    // is refused as well.
    if (r.damaged() || !reader->block) return GRE_READ_DAMAGED;
    return GreReaderAddLine(ctx, reader, c, borders, r.u16(18), condition) ? GRE_READ_OK : GRE_READ_DAMAGED;
}

int GreReadFieldOld(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    const bool type8 = r.type() == GRE_REC_FIELD_OLD;
    const uint16_t form = type8 ? 0 : r.u16(72);
    GreFieldValues v;
    v.left = r.u16(6) == 0xFFFF ? GRE_AUTOMATIC : r.u16(6);
    v.width = r.u16(8) == 0xFFFF ? GRE_AUTOMATIC : r.u16(8);
    // The flag shares this word with the adjustment: 0xA gives adjustment 2 here and sets
    // pictureAsStored below.
    v.adjust = r.u16(10) & ~GRE_FIELD_PICTURE_AS_STORED;
    v.objectFormula = GreRecordExpression(ctx, r, r.u16(12), true);
    v.dataFormula = GreRecordExpression(ctx, r, r.u16(16), false);
    v.suppressRepeating = r.u16(18);
    GreReadOldFont(r, 20, &v.font);
    for (int i = 0; i < 4; ++i) v.borders[i] = r.u16(76 + 2 * i);
    v.tabIndex = r.u16(84);
    const uint16_t suppress = r.u16(type8 ? 90 : 98);
    // The stored bits are inverted: 0 gives 3, 1 gives 2 and 3 gives 0.
    v.suppressBreak = ((suppress & 1) ? 0u : 1u) | ((suppress & 2) ? 0u : 2u);
    const uint8_t flags = static_cast<uint8_t>(r.u16(98) & 0xFF);
    v.pictureAsStored = (r.u16(10) & GRE_FIELD_PICTURE_AS_STORED) != 0;
    // Type 8 stores the picture's offset from the record's start, type 25 an offset counted from
    // byte 8: a stored 96 means byte 104.
    const uint32_t picture = type8 ? r.u16(14) : 8u + r.u16(102);
    r.text(picture, sizeof v.picture, v.picture, sizeof v.picture);
    if (r.damaged()) return GRE_READ_DAMAGED;
    if (flags & 4) v.creationFlags |= GRE_FIELD_CREATE_ONE_ROW;
    // In form 1 of type 25 these bits come from the same word as the suppress bits 1 and 2.
    if (form == 1) {
        if (flags & 8) v.creationFlags |= GRE_FIELD_CREATE_SIMPLE;
        if (flags & 16) v.creationFlags |= GRE_FIELD_CREATE_CROSSTAB;
    } else if (v.dataFormula && ctx->expressions) {
        // The oldest forms did not keep these: the formula tells them.
        HEXP expression = GreHexp(v.dataFormula);
        if (GEEIsExpressionSimple(ctx->expressions, expression)) v.creationFlags |= GRE_FIELD_CREATE_SIMPLE;
        if (GEEIsExpressionSimpleInput(ctx->expressions, expression) &&
            GEEGetSimpleInputSubClass(ctx->expressions, expression) == GEE_CAT_CROSSTAB)
            v.creationFlags |= GRE_FIELD_CREATE_CROSSTAB;
    }
    return GreReaderAddField(ctx, reader, v);
}
