// The report reader's handlers of the block table: groups, blocks, lines, fields,
// boxes, pictures and graphs.
#include <cstring>

#include "exvoral.h"
#include "ferrity.h"
#include "greblock.h"
#include "grectx.h"
#include "grefo103axis.h"
#include "grefo103r.h"
#include "grefo103w.h"
#include "gregee.h"
#include "gregraph.h"
#include "gregroup.h"
#include "greinput.h"
#include "greitems.h"
#include "grerec.h"
#include "gretabs.h"
#include "grevalue.h"
#include "grevariable.h"
#include "grextab.h"
#include "repgraph.h"

namespace {

// Items are made at the head of their block's list; a file lists them in their
// order, so each one read goes to the end instead.
void moveToTail(GreEngineContext* ctx, uint32_t& first, uint32_t handle, uint16_t kind) {
    // Graphs carry their list link in a different head from the other items, so the link is looked
    // up by kind. A handle that does not resolve to that kind gives null, which ends the work in
    // the code below.
    auto nextOf = [&](uint32_t h) -> uint32_t* {
        if (kind == GRE_KIND_GRAPH) {
            auto* g = GreRecordAs<GreGraphHead>(ctx, h, kind);
            return g ? &g->next : nullptr;
        }
        auto* item = GreRecordAs<GreBlockItemHead>(ctx, h, kind);
        return item ? &item->next : nullptr;
    };
    uint32_t* own = nextOf(handle);
    // Nothing is moved unless the new item really stands at the head and has another behind it; a
    // single item is already the tail.
    if (first != handle || !own || !*own) return;
    // With C just made in front of A and B, the list C, A, B is first cut to A, B, and C then goes
    // behind B. C's own link must be zeroed here, or the finished list would run in a circle.
    first = *own;
    *own = 0;
    uint32_t last = first;
    // The walk takes at most one step more than there are handles, so a list that loops back on
    // itself cannot hang the reader.
    for (uint32_t n = ctx->handles.count + 1; n; --n) {
        uint32_t* next = nextOf(last);
        if (!next) return;
        if (!*next) {
            *next = handle;
            return;
        }
        last = *next;
    }
}

// The block is looked up from its handle on each call. Handlers ask again after creating an item
// instead of keeping a record pointer across the creation.
GreBlockRec* currentBlock(GreEngineContext* ctx, const GreReportReader* reader) {
    return GreRecordAs<GreBlockRec>(ctx, reader->block, GRE_KIND_BLOCK);
}

// The rectangle and settings of a box or picture record.
void itemValues(GreRecordIn& r, uint32_t block, GreItemCreateRecord* c) {
    // Clearing first matters because the setting bytes are filled with gaps, and because nothing
    // here reports a short record: callers must test r.damaged() before they use the values.
    std::memset(c, 0, sizeof *c);
    c->block = block;
    c->left = r.s16(6);
    c->top = r.s16(8);
    c->width = r.s16(10);
    c->height = r.s16(12);
    c->border = r.u16(24);
    c->settingWord = r.u16(32);
    // The file packs the settings into eight bytes running from 34 to 41, while the structure
    // spreads them as 2, 4 and 2 bytes at 0, 4 and 8. Bytes 2 and 3 of settingBytes stay zero.
    if (const uint8_t* b = r.bytes(34, 2)) std::memcpy(c->settingBytes, b, 2);
    if (const uint8_t* b = r.bytes(36, 4)) std::memcpy(c->settingBytes + 4, b, 4);
    if (const uint8_t* b = r.bytes(40, 2)) std::memcpy(c->settingBytes + 8, b, 2);
    r.text(42, 128, c->fileName, sizeof c->fileName);
    c->sourceKind = r.u16(170);
    c->scaleMode = r.u16(172);
    c->scaleX = r.s16(174);
    c->scaleY = r.s16(176);
}

// Ownership of the object passes to the picture only when GrePictureSetObject succeeds; otherwise
// the object is deleted here. A null object leaves the picture as it is, without an error.
void giveObject(GreEngineContext* ctx, uint32_t picture, GoomObject object) {
    if (!object) return;
    if (!GrePictureSetObject(ctx, picture, object)) GoomDeleteObject(object);
}

}  // namespace

int GreReadGroup(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    // All four positions are dropped before anything is read, so a group that fails leaves no
    // earlier group, block or line for later records to attach to.
    reader->group = reader->block = reader->line = reader->lastField = 0;
    const uint16_t position = r.u16(10);
    GreGroupCreateRecord c = {r.u16(6), 0, r.u16(8)};
    // Position 0 means that the group has no break input. Any other position must lead to an
    // existing input, or the record counts as damaged.
    if (position && !(c.breakInput = GreInputFromIndex(ctx, position))) return GRE_READ_DAMAGED;
    if (r.damaged()) return GRE_READ_DAMAGED;
    const uint32_t group = GreGroupCreateByType(ctx, &c);
    auto* rec = GreRecordAs<GreGroupRec>(ctx, group, GRE_KIND_GROUP);
    if (!rec) return GRE_READ_DAMAGED;
    // The flag is set or cleared explicitly, so the result follows the record whatever state the
    // creation left it in.
    if (r.u16(12) & 1) rec->flags |= GRE_GROUP_EXPANDED;
    else rec->flags &= ~GRE_GROUP_EXPANDED;
    reader->group = group;
    return GRE_READ_OK;
}

int GreReadBlock(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    // The group is kept while the block, line and field are dropped, so several blocks can follow
    // one group record and each starts with an empty line position.
    reader->block = reader->line = reader->lastField = 0;
    const GreBlockCreateRecord c = {reader->group, r.u16(6), r.u16(8)};
    const uint16_t flags = r.u16(12);
    const uint32_t condition = GreRecordExpression(ctx, r, r.u16(14), true);
    // All values the creation depends on are read and checked before this point, so a short record
    // or a block without a group creates nothing.
    if (r.damaged() || !reader->group) return GRE_READ_DAMAGED;
    const uint32_t block = GreBlockCreate(ctx, &c);
    auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    if (!rec) return GRE_READ_DAMAGED;
    GreBlockSetMinimumHeight(ctx, block, r.u16(10));
    if (flags & 1) rec->flags |= GRE_BLOCK_EXPANDED;
    else rec->flags &= ~GRE_BLOCK_EXPANDED;
    // A header flag that cannot be set fails the record, and reader->block then stays 0 because it
    // is assigned only at the end.
    if ((flags & 2) && !GreBlockSetHeaderFlag(ctx, block, 1)) return GRE_READ_DAMAGED;
    if (condition) GreBlockSetCondition(ctx, block, condition);
    reader->block = block;
    return GRE_READ_OK;
}

int GreReadLine(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    const uint16_t flags = r.u16(6);
    GreLineCreateRecord c = {};
    c.breakSetting = r.u16(8);
    // The flag word holds three separate choices. A value of 5, for example, sets blankSuppress
    // from bit 0 and the alternate flag further down from bit 2, and leaves blankToBottom at 0.
    c.blankSuppress = flags & 1;
    c.blankToBottom = (flags >> 1) & 1;
    const GreBorders borders = {r.u16(16), r.u16(18), r.u16(20), r.u16(22)};
    const uint32_t condition = GreRecordExpression(ctx, r, r.u16(40), true);
    // The current block must resolve before the line is made, because GreReaderAddLine takes
    // reader->block as it stands.
    if (r.damaged() || !currentBlock(ctx, reader)) return GRE_READ_DAMAGED;
    const uint32_t line = GreReaderAddLine(ctx, reader, c, borders, r.u16(14), condition);
    if (!line) return GRE_READ_DAMAGED;
    if (flags & 4) GreLineSetFlag(ctx, line, GRE_LINE_ALTERNATE, 1);
    GreLineSetColor(ctx, line, 1, r.u32(24));
    GreLineSetColor(ctx, line, 2, r.u32(28));
    return GRE_READ_OK;
}

// Appends a line to the current block and makes it the reader's current line. It returns 0 when
// the line cannot be made or its borders cannot be set; in the second case the reader already
// points to the new line.
uint32_t GreReaderAddLine(GreEngineContext* ctx, GreReportReader* reader, GreLineCreateRecord create,
                          const GreBorders& borders, int32_t minimumHeight, uint32_t condition) {
    create.block = reader->block;
    // Each line is placed after the one read before it, which keeps the file's order. For a
    // block's first line this is 0, since GreReadBlock has reset it.
    create.after = reader->line;
    const uint32_t line = GreLineCreate(ctx, &create, 0);
    if (!line) return 0;
    reader->line = line;
    // The next field is the first of this line and must not be placed after a field of the line
    // before.
    reader->lastField = 0;
    if (!GreLineSetBorders(ctx, line, &borders)) return 0;
    GreLineSetMinimumHeight(ctx, line, minimumHeight);
    if (condition) GreLineSetCondition(ctx, line, condition);
    return line;
}

// Appends a field to the current line, after the last one read, and applies the settings that need
// an existing field. The values are not left untouched: the font height in v may be scaled in
// place.
int GreReaderAddField(GreEngineContext* ctx, GreReportReader* reader, GreFieldValues& v) {
    if (!GreRecordAs<GreLineRec>(ctx, reader->line, GRE_KIND_LINE)) return GRE_READ_DAMAGED;
    GreFieldCreateRecord c = {};
    c.line = reader->line;
    c.after = reader->lastField;
    c.left = v.left;
    c.width = v.width;
    c.adjust = v.adjust;
    c.formula = v.dataFormula;
    c.dropDown = v.dropDown;
    c.flags = v.creationFlags;
    c.suppressRepeating = v.suppressRepeating & 1;
    // The picture back in the picture language, by the formula's type.
    char picture[GRE_PICTURE_SIZE] = {};
    // At most GRE_PICTURE_SIZE - 1 characters are copied into a zeroed buffer, so the picture
    // stays terminated even if v.picture has no terminator.
    std::memcpy(picture, v.picture, strnlen(v.picture, GRE_PICTURE_SIZE - 1));
    // A field without a data formula gives type -1, so its picture passes through both branches
    // unchanged.
    const int type = GreExpressionType(ctx, v.dataFormula);
    if (type == GEE_TYPE_NUMBER) {
        // The check works on a copy because it may alter its buffer. A picture it refuses is kept
        // exactly as it was read.
        char checked[GRE_PICTURE_SIZE];
        std::memcpy(checked, picture, sizeof checked);
        if (GreCheckNumberPicture(checked)) std::memcpy(picture, checked, sizeof picture);
    } else if (type == GEE_TYPE_DATETIME && !v.pictureAsStored) {
        GreDateTimePicture(picture);
    }
    // The creation record has its own picture size. A longer picture is cut to fit, and the zeroed
    // record supplies the terminator.
    std::memcpy(c.picture, picture, strnlen(picture, GRE_FIELD_PICTURE_SIZE - 1));
    // Fonts from a file without scaled heights are brought to hundredths: a height of -12 becomes
    // -1200. Scaling twice would make the text a hundred times too large, so callers pass the
    // height as the file holds it.
    if (!reader->fontScaled) v.font.lfHeight *= 100;
    const uint32_t field = GreFieldCreate(ctx, &c, &v.font, 0);
    if (!field) return GRE_READ_DAMAGED;
    reader->lastField = field;
    const GreBorders borders = {v.borders[0], v.borders[1], v.borders[2], v.borders[3]};
    if (!GreFieldSetBorders(ctx, field, &borders)) return GRE_READ_DAMAGED;
    if (v.objectFormula && !GreFieldSetObjectFormula(ctx, field, v.objectFormula)) return GRE_READ_DAMAGED;
    // For a field created as one row the stored wrap setting is not applied.
    if (!(v.creationFlags & GRE_FIELD_CREATE_ONE_ROW)) GreFieldSetWrap(ctx, field, v.wrap & 1);
    GreFieldSetSuppressBreak(ctx, field, v.suppressBreak, 3);
    if (v.hasColours)
        for (int i = 0; i < 3; ++i) GreFieldSetColor(ctx, field, i + 1, v.colours[i]);
    // Tab index 0 means no tab settings. Any other index must be found in the table the reader
    // holds, so that table has to be read before the fields that refer to it.
    if (v.tabIndex) {
        const GreTabSettings* tabs = GreTabsTableEntry(reader->tabs, reader->tabsSize, v.tabIndex);
        if (!tabs || !GreFieldSetTabs(ctx, field, tabs)) return GRE_READ_DAMAGED;
    }
    return GRE_READ_OK;
}

namespace {

// The two highest 16-bit values are markers and are widened to the engine's automatic values.
// Everything else is an unsigned distance, so 0xFFFD becomes 65533 and not -3.
uint32_t placeValue(uint16_t value) {
    if (value == 0xFFFF) return GRE_AUTOMATIC;
    if (value == 0xFFFE) return GRE_AUTOMATIC_2;
    return value;
}

}  // namespace

int GreReadField(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    // The form word at 72 decides the layout, so it is tested before anything else is read from
    // the record.
    if (r.u16(72) < 2) return GreReadFieldOld(ctx, reader, r);
    GreFieldValues v;
    v.left = placeValue(r.u16(6));
    // Unlike the left position, the width knows only the 0xFFFF marker; 0xFFFE here is a plain
    // width of 65534.
    v.width = r.u16(8) == 0xFFFF ? GRE_AUTOMATIC : r.u16(8);
    // The word at 10 carries both the adjustment and the mark that the picture is kept as stored.
    // The mark is taken out here and picked up separately below.
    v.adjust = r.u16(10) & ~GRE_FIELD_PICTURE_AS_STORED;
    v.objectFormula = GreRecordExpression(ctx, r, r.u16(12), true);
    v.dataFormula = GreRecordExpression(ctx, r, r.u16(16), false);
    v.suppressRepeating = r.u16(18);
    v.dropDown = r.s16(20);
    v.wrap = r.u16(24);
    for (int i = 0; i < 4; ++i) v.borders[i] = r.u16(26 + 2 * i);
    v.tabIndex = r.u16(34);
    for (int i = 0; i < 3; ++i) v.colours[i] = r.u32(40 + 4 * i);
    v.hasColours = true;
    const uint16_t flags = r.u16(52);
    // The stored bits have the opposite sense to the engine's. Flags of 0 give 3, and flags with
    // only bit 0 set give 2.
    v.suppressBreak = ((flags & 1) ? 0u : 1u) | ((flags & 2) ? 0u : 2u);
    v.creationFlags = ((flags & 4) ? GRE_FIELD_CREATE_ONE_ROW : 0) | ((flags & 8) ? GRE_FIELD_CREATE_SIMPLE : 0) |
                      ((flags & 16) ? GRE_FIELD_CREATE_CROSSTAB : 0);
    v.pictureAsStored = (r.u16(10) & GRE_FIELD_PICTURE_AS_STORED) != 0;
    // Offsets of the variable parts are counted from byte 6 of the record, so a stored 100 means
    // byte 106. The part starts with a 16-bit size and its data follow two bytes later.
    const uint32_t picturePart = 6u + r.u16(76);
    const uint16_t pictureRoom = r.u16(picturePart);
    // A picture part larger than the buffer is refused instead of being cut short.
    if (pictureRoom > sizeof v.picture) return GRE_READ_DAMAGED;
    r.text(picturePart + 2, pictureRoom, v.picture, sizeof v.picture);
    const uint32_t fontPart = 6u + r.u16(84);
    if (flags & 32) {
        // The stored size may be larger than LOGFONTA, in which case the extra bytes are ignored.
        // A smaller one would leave part of the font unread, so it is damage.
        if (r.u16(fontPart) < sizeof(LOGFONTA)) return GRE_READ_DAMAGED;
        if (const uint8_t* font = r.bytes(fontPart + 2, sizeof(LOGFONTA))) std::memcpy(&v.font, font, sizeof v.font);
    } else {
        GreReadOldFont(r, fontPart + 2, &v.font);
    }
    if (r.damaged()) return GRE_READ_DAMAGED;
    return GreReaderAddField(ctx, reader, v);
}

int GreReadBox(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    GreBlockRec* block = currentBlock(ctx, reader);
    GreItemCreateRecord c;
    itemValues(r, reader->block, &c);
    if (r.damaged() || !block) return GRE_READ_DAMAGED;
    // The presence of a file name alone decides between a plain box and a picture.
    if (!c.fileName[0]) {
        const uint32_t box = GreBoxCreate(ctx, &c, 0);
        if (!box) return GRE_READ_DAMAGED;
        moveToTail(ctx, currentBlock(ctx, reader)->firstBox, box, GRE_KIND_BOX);
        return GRE_READ_OK;
    }
    // A box that showed an image file becomes a picture of that image.
    char file[GRE_ITEM_FILE_SIZE];
    // The name is saved before it is wiped from the creation record, because the picture must be
    // made without a file name and the image is pasted from the saved copy afterwards.
    std::memcpy(file, c.fileName, sizeof file);
    std::memset(c.fileName, 0, sizeof c.fileName);
    c.sourceKind = 0;
    const uint32_t picture = GrePictureCreate(ctx, &c, 0);
    if (!picture) return GRE_READ_DAMAGED;
    moveToTail(ctx, currentBlock(ctx, reader)->firstPicture, picture, GRE_KIND_PICTURE);
    // If no object can be pasted, the picture stays in the block without one and the record still
    // counts as read.
    giveObject(ctx, picture, GoomPasteFrom(ctx->window, ctx->objectClient, file));
    return GRE_READ_OK;
}

int GreReadPicture(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    GreItemCreateRecord c;
    itemValues(r, reader->block, &c);
    const uint16_t linkKind = r.u16(14);
    const uint16_t position = r.u16(16);
    // The size is stored with its high word first: words 1 and 2 at 178 and 180 give 65538 bytes.
    const uint32_t size = (static_cast<uint32_t>(r.u16(178)) << 16) | r.u16(180);
    const uint8_t* bytes = r.bytes(182, size);
    if (r.damaged() || !currentBlock(ctx, reader)) return GRE_READ_DAMAGED;
    const uint32_t picture = GrePictureCreate(ctx, &c, 0);
    if (!picture) return GRE_READ_DAMAGED;
    moveToTail(ctx, currentBlock(ctx, reader)->firstPicture, picture, GRE_KIND_PICTURE);
    // Image bytes in the record take precedence over a link. The link is considered only when the
    // size is 0, and a link kind other than input or variable leaves the picture unlinked.
    if (size) {
        giveObject(ctx, picture, GoomCreateObject(ctx->objectClient, bytes, size, GOOM_CREATE_FROM_BYTES));
    } else if (linkKind == GRE_KIND_INPUT) {
        GrePictureLinkSymbol(ctx, picture, GreInputFromIndex(ctx, position));
    } else if (linkKind == GRE_KIND_VARIABLE) {
        GrePictureLinkSymbol(ctx, picture, GreVariableFromIndex(ctx, position));
    }
    return GRE_READ_OK;
}

// Graphs -----------------------------------------------------------------------------

namespace {

void graphSettings(GreEngineContext* ctx, GreRecordIn& r, GreGraphRec* g, uint32_t at, uint32_t size) {
    // The item must have exactly the size of a settings block, since that many bytes are later
    // copied as a whole.
    const uint8_t* settings = size == GRE_CHART_SETTINGS_SIZE ? r.bytes(at, size) : nullptr;
    if (!settings) return r.damage();
    // The second and third words choose the form: 1 followed by anything except 2 is the older
    // one, while 1 followed by 2 is copied like a current record.
    const bool older = r.u16(at + 2) == 1 && r.u16(at + 4) != 2;
    if (!older) {
        std::memcpy(g->settings, settings, GRE_CHART_SETTINGS_SIZE);
        return;
    }
    // A version-1 record takes the places of a fresh record that the chart gives.
    if (!ctx->chartWindow) return;
    // The chart is unbound before it is asked to save, and SendMessageA returns only when each
    // message has been handled, so the order holds. Without a chart window or a saved block the
    // graph keeps the settings from its creation.
    SendMessageA(ctx->chartWindow, WM_RG_SET_BOUND, 0, 0);
    auto fresh = reinterpret_cast<HGLOBAL>(SendMessageA(ctx->chartWindow, WM_RG_SAVE_BLOCK, 0, 0));
    if (!fresh) return;
    // The block must be large enough before the conversion writes into it and the copy reads all
    // of it.
    if (GlobalSize(fresh) >= GRE_CHART_SETTINGS_SIZE) {
        if (auto* v2 = static_cast<uint8_t*>(GlobalLock(fresh))) {
            GreConvertChartSettings(settings, v2);
            std::memcpy(g->settings, v2, GRE_CHART_SETTINGS_SIZE);
            GlobalUnlock(fresh);
        }
    }
    // The block returned by the chart belongs to this function and is freed on both the converted
    // and the unconverted path, after it has been unlocked.
    GlobalFree(fresh);
}

void graphItem(GreEngineContext* ctx, GreRecordIn& r, GreGraphRec* g, uint16_t tag, uint32_t at, uint32_t size) {
    const uint32_t end = at + size;
    switch (tag) {
    case GRE_TAG_GR_CROSSTAB: GreReadItemText(r, at, end, g->crosstabName); break;
    case GRE_TAG_GR_FORMULAS: GreReadAxisFormulas(ctx, r, g, at, size); break;
    case GRE_TAG_GR_LEVEL: GreReadAxisLevel(ctx, r, g, at, size); break;
    case GRE_TAG_GR_SERIES: GreReadSeriesItem(ctx, r, g, at, size); break;
    case GRE_TAG_GR_STATS:
        // The count is checked against the array before the loop writes. An odd last byte falls
        // away in the division, so 5 bytes give two statistics.
        if (size / 2 > GRE_STAT_COUNT) return r.damage();
        for (uint32_t p = 0; p < size / 2; ++p) g->stats[p] = static_cast<int32_t>(GreReadItemStat(r, at + 2 * p));
        break;
    case GRE_TAG_GR_LABEL: GreReadStatLabel(r, g, at, size); break;
    case GRE_TAG_GR_SETTINGS: graphSettings(ctx, r, g, at, size); break;
    case GRE_TAG_GR_BOUND: {
        char name[GRE_XTAB_TEXT_SIZE];
        GreReadItemText(r, at, end, name);
        // A name that matches no crosstab leaves the graph's present handle alone and is not an
        // error.
        if (const uint32_t crosstab = GreFindCrosstabByName(ctx, name)) g->crosstab = crosstab;
        break;
    }
    case GRE_TAG_GR_TITLE: {
        // A title item is two words, first which title it is and then its formula, so anything
        // under 4 bytes is damage.
        if (size < 4) return r.damage();
        const uint32_t formula = GreRecordExpression(ctx, r, r.u16(at + 2), false);
        switch (r.u16(at)) {
        case 0: g->mainTitle = formula; break;
        case 1: g->leftTitle = formula; break;
        case 2: g->bottomTitle = formula; break;
        default: r.damage(); break;
        }
        break;
    }
    // Tags without a case are passed over without marking damage.
    default:
        break;
    }
}

}  // namespace

int GreReadGraph(GreEngineContext* ctx, GreReportReader* reader, GreRecordIn& r) {
    GreGraphInfo info = {};
    info.block = reader->block;
    info.left = r.s16(8);
    info.top = r.s16(10);
    info.width = r.s16(12);
    info.height = r.s16(14);
    info.borderStyle = r.u16(22);
    info.borderOption = r.u16(24);
    if (const uint8_t* b = r.bytes(26, 2)) std::memcpy(info.borderSetting, b, 2);
    if (const uint8_t* b = r.bytes(28, 4)) std::memcpy(info.borderSetting + 4, b, 4);
    if (const uint8_t* b = r.bytes(32, 2)) std::memcpy(info.borderSetting + 8, b, 2);
    const uint16_t series = r.u16(18);
    const uint32_t items = 6u + r.u16(42);
    // The word at 6 must be 0 for this handler to accept the record, and the current block must
    // resolve before a graph is made in it.
    if (r.u16(6) != 0 || r.damaged() || !currentBlock(ctx, reader)) return GRE_READ_DAMAGED;
    const uint32_t handle = GreGraphCreate(ctx, &info, series, 0);
    GreGraphRec* g = GreGraphOf(ctx, handle);
    if (!g) return GRE_READ_DAMAGED;
    moveToTail(ctx, currentBlock(ctx, reader)->firstGraph, handle, GRE_KIND_GRAPH);
    // A graph without a crosstab name item names none.
    std::memset(g->crosstabName, 0, sizeof g->crosstabName);
    g->singleAxis = r.u16(16);
    g->dataOption1 = r.s16(34);
    g->dataOption2 = r.s16(36);
    // The formulas first: the headings of number formulas are pictures.
    GreForEachTaggedItem(r, items, [&](uint16_t tag, uint32_t at, uint32_t size) {
        // Returning false once the record is damaged stops the walk, so no further items are
        // applied to the graph.
        if (tag == GRE_TAG_GR_FORMULAS) graphItem(ctx, r, g, tag, at, size);
        return !r.damaged();
    });
    GreForEachTaggedItem(r, items, [&](uint16_t tag, uint32_t at, uint32_t size) {
        if (tag != GRE_TAG_GR_FORMULAS) graphItem(ctx, r, g, tag, at, size);
        return !r.damaged();
    });
    if (r.damaged()) return GRE_READ_DAMAGED;
    // A graph's levels are those of its formulas: what a record holds beyond them
    // belongs to no level.
    for (int rows = 0; rows < 2; ++rows) {
        const uint32_t used = GreCountFormulas(rows ? g->rowFormulas : g->columnFormulas);
        // With two column formulas, for example, levels 0 and 1 stay and every level from 2 up
        // loses its formula, setting and heading. An axis without formulas is cleared completely.
        for (uint32_t level = used; level < GRE_AXIS_LEVELS; ++level) {
            (rows ? g->rowFormulas : g->columnFormulas)[level] = 0;
            (rows ? g->rowLevels : g->columnLevels)[level] = 0;
            std::memset((rows ? g->rowHeadings : g->columnHeadings)[level], 0, GRE_XTAB_TEXT_SIZE);
        }
    }
    // Binding comes last because the names, handles and formulas that the items supply must all be
    // in the graph by then.
    GreGraphBindCrosstab(ctx, handle);
    return GRE_READ_OK;
}
