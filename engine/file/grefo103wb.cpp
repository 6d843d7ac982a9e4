// The report writer's records of the block table: groups, blocks, lines, fields,
// boxes, pictures and graphs.
#include <cstring>

#include "ferrity.h"
#include "grectx.h"
#include "grefo103axis.h"
#include "grefo103w.h"
#include "gregraph.h"
#include "greinput.h"
#include "grerec.h"
#include "grevalue.h"
#include "grevariable.h"
#include "grextab.h"
#include "spm.h"

namespace {

// Bundles the three values that GreWriteRecord needs, so that the writers below take one argument.
// It borrows the pointers and owns nothing. A result of 0 from write travels up through the
// callers and ends the whole pass.
struct Writer {
    GreEngineContext* ctx;
    const GreFileOps* ops;
    GreStream stream;
    int write(GreRecordOut& r) const { return GreWriteRecord(ctx, ops, stream, r); }
};

// The break input is stored as its index, not as its handle. Offsets count from the start of the
// record, and the places that are not named here keep what GreRecordOut gave them.
int writeGroup(const Writer& w, const GreGroupRec* group) {
    GreRecordOut r(30, GRE_REC_GROUP);
    if (!r.ok()) return 0;
    r.put16(6, group->level);
    r.put16(8, group->keep);
    // A group without a break input stores 0 and makes no lookup.
    r.put16(10, group->breakInput ? GreInputGetIndex(w.ctx, group->breakInput) : 0);
    r.put16(12, (group->flags & GRE_GROUP_EXPANDED) ? 1 : 0);
    return w.write(r);
}

int writeBlock(const Writer& w, const GreBlockRec* block) {
    GreRecordOut r(28, GRE_REC_BLOCK);
    if (!r.ok()) return 0;
    r.put16(6, block->slot);
    r.put16(8, block->keep);
    r.put16(10, static_cast<uint32_t>(block->minimumHeight));
    // The flags in memory are repacked into file bits: expanded is 1 and header is 2, so a block
    // with both stores 3. The values of the GRE_BLOCK constants do not reach the file.
    r.put16(12, ((block->flags & GRE_BLOCK_EXPANDED) ? 1 : 0) | ((block->flags & GRE_BLOCK_HEADER_FLAG) ? 2 : 0));
    r.put16(14, GreOrdinalPlusOne(w.ctx, block->condition));
    return w.write(r);
}

// Writes the line alone; writeBlockContents writes its fields straight after it.
int writeLine(const Writer& w, const GreLineRec* line) {
    GreRecordOut r(56, GRE_REC_LINE);
    if (!r.ok()) return 0;
    // Three separate flags become bits 0 to 2: a line that suppresses blanks and alternates, but
    // does not move blanks to the bottom, stores 1 + 4 = 5.
    r.put16(6, ((line->flags & GRE_LINE_BLANK_SUPPRESS) ? 1 : 0) | ((line->flags & GRE_LINE_BLANK_TO_BOTTOM) ? 2 : 0) |
                   ((line->flags & GRE_LINE_ALTERNATE) ? 4 : 0));
    r.put16(8, line->breakSetting);
    // For reference only: the reader lays the line out again.
    r.put16(10, static_cast<uint32_t>(line->height));
    r.put16(12, static_cast<uint32_t>(line->top));
    r.put16(14, static_cast<uint32_t>(line->minimumHeight));
    // The four borders take offsets 16, 18, 20 and 22, which ends them exactly where the first
    // colour begins at 24.
    for (int i = 0; i < 4; ++i) r.put16(16 + 2 * i, line->borders[i]);
    r.put32(24, line->colour1);
    r.put32(28, line->colour2);
    r.put16(40, GreOrdinalPlusOne(w.ctx, line->condition));
    return w.write(r);
}

// The record's length depends on the picture: everything after offset 88 moves with its length t,
// so the picture must be in its final form before the record is built.
int writeField(const Writer& w, const GreFieldRec* field) {
    char picture[GRE_PICTURE_SIZE] = {};
    // Copies at most one byte less than the source array holds; the zero-filled buffer supplies
    // the terminator. This counts on the source array being no larger than GRE_PICTURE_SIZE.
    std::memcpy(picture, field->picture, strnlen(field->picture, sizeof field->picture - 1));
    // For a numeric formula the stored form replaces the copy just made, and it is built from the
    // field's own picture. Pictures of other types go out as copied.
    if (GreExpressionType(w.ctx, field->formula) == GEE_TYPE_NUMBER) GreStoredNumberPicture(field->picture, picture);
    const uint32_t t = static_cast<uint32_t>(std::strlen(picture));
    // Zeroed first, so a field without a font still writes a full LOGFONTA, with zeros in it.
    LOGFONTA font = {};
    if (field->font) SpmGetLogFont(field->font, &font);
    // With a picture of 5 characters the record has 158 bytes: the picture at 88 to 92, one byte
    // for its terminator, the value 62 at 94, the 60 bytes of the font at 96 to 155, and two bytes
    // at the end. With an even t the offsets after the picture are odd, so nothing there may count
    // on alignment.
    GreRecordOut r(t + 153, GRE_REC_FIELD);
    if (!r.ok()) return 0;
    r.put16(6, field->left & 0xFFFF);
    r.put16(8, field->width & 0xFFFF);
    // A date picture is stored as it stands; the flag tells the reader to take it so.
    const bool datePicture = GreExpressionType(w.ctx, field->formula) == GEE_TYPE_DATETIME;
    r.put16(10, field->adjust | (datePicture ? GRE_FIELD_PICTURE_AS_STORED : 0));
    r.put16(12, GreOrdinalPlusOne(w.ctx, field->condition));
    r.put16(16, GreOrdinalOrNone(w.ctx, field->formula));
    r.put16(18, (field->flags & GRE_FIELD_SUPPRESS_REPEATING) ? 1 : 0);
    r.put16(20, static_cast<uint32_t>(field->dropDown) & 0xFFFF);
    r.put16(24, (field->flags & GRE_FIELD_WRAP) ? 1 : 0);
    for (int i = 0; i < 4; ++i) r.put16(26 + 2 * i, field->borders[i]);
    r.put16(34, field->tabs ? field->tabIndex : 0);
    r.put32(40, field->colour1);
    r.put32(44, field->colour2);
    r.put32(48, field->colour3);
    // The two reset bits are inverted: they are set when the field does not reset. Bit 32 is set
    // for every field. A field with none of these flags stores 1 + 2 + 32 = 35; one that resets on
    // the group and is simple stores 2 + 8 + 32 = 42.
    r.put16(52, ((field->flags & GRE_FIELD_RESET_ON_GROUP) ? 0 : 1) | ((field->flags & GRE_FIELD_RESET_ON_PAGE) ? 0 : 2) |
                    ((field->flags & GRE_FIELD_ONE_ROW) ? 4 : 0) | ((field->flags & GRE_FIELD_SIMPLE) ? 8 : 0) |
                    ((field->flags & GRE_FIELD_CROSSTAB) ? 16 : 0) | 32);
    r.put16(72, 2);
    r.put16(76, 80);
    r.put16(84, t + 83);
    r.put16(86, t + 1);
    r.putBytes(88, picture, t);
    r.put16(t + 89, 62);
    r.putBytes(t + 91, &font, sizeof font);
    return w.write(r);
}

// The rectangle, border and settings of a box or picture, as the box record holds
// them: 16-bit values, the setting word and bytes in their low halves.
template <typename Rec>
void putItemSettings(GreRecordOut& r, const Rec* item) {
    r.put16(6, static_cast<uint32_t>(item->left));
    r.put16(8, static_cast<uint32_t>(item->top));
    r.put16(10, static_cast<uint32_t>(item->width));
    r.put16(12, static_cast<uint32_t>(item->height));
    r.put16(24, item->border);
    r.put16(32, item->settingWord & 0xFFFF);
    // Bytes 0 to 1, 4 to 7 and 8 to 9 of the settings are packed together into 34 to 41; bytes 2
    // and 3 are not stored.
    r.putBytes(34, item->settingBytes, 2);
    r.putBytes(36, item->settingBytes + 4, 4);
    r.putBytes(40, item->settingBytes + 8, 2);
    // The name takes a fixed 128 bytes, 42 to 169, so the source kind that follows stays at 170
    // whatever the name's length.
    r.putText(42, item->fileName, 128);
    r.put16(170, item->sourceKind);
    r.put16(172, item->scaleMode);
    r.put16(174, static_cast<uint32_t>(item->scaleX));
    r.put16(176, static_cast<uint32_t>(item->scaleY));
}

// The shared settings end at 178, which is the whole length of a box record.
int writeBox(const Writer& w, const GreBoxRec* box) {
    GreRecordOut r(178, GRE_REC_BOX);
    if (!r.ok()) return 0;
    putItemSettings(r, box);
    return w.write(r);
}

// Starts like a box record, then adds the picture's symbol and the bytes of its embedded object,
// if it has one.
int writePicture(const Writer& w, const GrePictureRec* picture) {
    uint32_t size = 0;
    if (picture->object) {
        // An object that is open in its source cannot be stored now.
        if (GoomQueryState(picture->object) & GOOM_STATE_BUSY) return 0;
        size = GoomGetObjectSize(picture->object);
    }
    // The object's size has to be known here, because it sets the record's length: 182 bytes
    // before the object, the object itself and 2 bytes after it.
    GreRecordOut r(184 + size, GRE_REC_PICTURE);
    if (!r.ok()) return 0;
    putItemSettings(r, picture);
    // The symbol is looked up again under its kind. When no such record is found, or the kind is
    // neither input nor variable, offsets 14 and 16 are not filled.
    const bool live = picture->symbol && GreRecordOf(w.ctx, picture->symbol, picture->symbolKind);
    if (live && picture->symbolKind == GRE_KIND_INPUT) {
        r.put16(14, GRE_KIND_INPUT);
        r.put16(16, GreInputGetIndex(w.ctx, picture->symbol));
    } else if (live && picture->symbolKind == GRE_KIND_VARIABLE) {
        r.put16(14, GRE_KIND_VARIABLE);
        r.put16(16, GreVariableGetIndex(w.ctx, picture->symbol));
    }
    // The size is split into halves with the high one first: 70000 bytes give 1 at 178 and 4464 at
    // 180.
    r.put16(178, size >> 16);
    r.put16(180, size & 0xFFFF);
    // If the object now delivers another number of bytes than it announced, the record is dropped
    // before anything of it is written, since its stored size would not match its contents.
    if (size && GoomGetObjectBytes(picture->object, r.data() + 182, size) != size) return 0;
    return w.write(r);
}

// Runs twice for each graph, first to measure and then to write, so it must emit the same items
// both times and change nothing in the graph.
void graphItems(GreEngineContext* ctx, const GreGraphRec* g, GreItemSink& s) {
    if (g->crosstabName[0]) {
        const uint32_t size = GreEvenTextSize(g->crosstabName);
        s.item(GRE_TAG_GR_CROSSTAB, size);
        s.text(g->crosstabName, size);
    }
    GreWriteAxisItems(ctx, g, s, GRE_TAG_GR_FORMULAS, GRE_TAG_GR_LEVEL);
    GreWriteSeriesItems(ctx, g, s, GRE_TAG_GR_SERIES);
    // The list of statistics ends at the first negative entry: 3, 0, -1 gives two listed values
    // and an item of 4 bytes.
    uint32_t listed = 0;
    while (listed < GRE_STAT_COUNT && g->stats[listed] >= 0) ++listed;
    if (listed) {
        s.item(GRE_TAG_GR_STATS, 2 * listed);
        for (uint32_t p = 0; p < listed; ++p) s.u16(static_cast<uint32_t>(g->stats[p]));
    }
    GreWriteStatLabels(g, s, GRE_TAG_GR_LABEL);
    s.item(GRE_TAG_GR_SETTINGS, GRE_CHART_SETTINGS_SIZE);
    s.bytes(g->settings, GRE_CHART_SETTINGS_SIZE);
    // This name comes from the crosstab that the handle finds now, whereas the item at the top
    // uses the name kept in the graph itself. Either can be absent without the other.
    if (const auto* bound = GreRecordAs<GreCrosstabHead>(ctx, g->crosstab, GRE_KIND_CROSSTAB)) {
        const uint32_t size = GreEvenTextSize(bound->name);
        s.item(GRE_TAG_GR_BOUND, size);
        s.text(bound->name, size);
    }
    // Each pair is a title's code and its expression. The order of writing is 0, 2, 1, and a title
    // without an expression gets no item.
    const uint32_t titles[3][2] = {{0, g->mainTitle}, {2, g->bottomTitle}, {1, g->leftTitle}};
    for (const auto& title : titles) {
        if (!title[1]) continue;
        s.item(GRE_TAG_GR_TITLE, 4);
        s.u16(title[0]);
        s.u16(GreOrdinalOrNone(ctx, title[1]));
    }
}

// The items begin at 44, right after the last fixed value at 42.
int writeGraph(const Writer& w, const GreGraphRec* g) {
    return GreWriteItemRecord(
        w.ctx, w.ops, w.stream, GRE_REC_GRAPH, 44,
        [&](GreRecordOut& r) {
            r.put16(6, 0);
            r.put16(8, static_cast<uint32_t>(g->left));
            r.put16(10, static_cast<uint32_t>(g->top));
            r.put16(12, static_cast<uint32_t>(g->width));
            r.put16(14, static_cast<uint32_t>(g->height));
            r.put16(16, g->singleAxis);
            r.put16(18, g->seriesCount);
            r.put16(22, g->borderStyle);
            r.put16(24, g->borderOption & 0xFFFF);
            r.putBytes(26, g->borderSetting, 2);
            r.putBytes(28, g->borderSetting + 4, 4);
            r.putBytes(32, g->borderSetting + 8, 2);
            r.put16(34, static_cast<uint32_t>(g->dataOption1));
            r.put16(36, static_cast<uint32_t>(g->dataOption2));
            r.put16(42, 38);
        },
        [&](GreItemSink& s) { graphItems(w.ctx, g, s); });
}

// Order carries meaning here: a field record holds no reference to its line, so each line must be
// followed by its own fields before the next line. Each list ends at the first handle that does
// not lead to a record of the expected kind.
int writeBlockContents(const Writer& w, const GreBlockRec* block) {
    GreEngineContext* ctx = w.ctx;
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next) {
        if (!writeLine(w, line)) return 0;
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD); f = field->next)
            if (!writeField(w, field)) return 0;
    }
    for (uint32_t b = block->firstBox; auto* box = GreRecordAs<GreBoxRec>(ctx, b, GRE_KIND_BOX); b = box->item.next)
        if (!writeBox(w, box)) return 0;
    for (uint32_t p = block->firstPicture; auto* picture = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE);
         p = picture->item.next)
        if (!writePicture(w, picture)) return 0;
    for (uint32_t g = block->firstGraph; auto* graph = GreGraphOf(ctx, g); g = graph->link.next)
        if (!writeGraph(w, graph)) return 0;
    return 1;
}

}  // namespace

// A row without a group record is passed over together with its blocks. Empty slots write nothing;
// the slot number inside each block record tells where it belongs. The first failure returns 0,
// and records already written are not taken back here.
int GreWriteBandRecords(GreEngineContext* ctx, const GreFileOps* ops, GreStream stream) {
    const Writer w{ctx, ops, stream};
    for (int row = 0; row < GRE_GROUP_ROWS; ++row) {
        const auto* group = GreRecordAs<GreGroupRec>(ctx, ctx->blocks[row][GRE_GROUP_COLUMN], GRE_KIND_GROUP);
        if (!group) continue;
        if (!writeGroup(w, group)) return 0;
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            const auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[row][slot], GRE_KIND_BLOCK);
            if (block && (!writeBlock(w, block) || !writeBlockContents(w, block))) return 0;
        }
    }
    return 1;
}
