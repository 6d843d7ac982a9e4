// Pasting report objects from the clipboard, and the tab settings of a copied field.
// Any program can put a block of the format on the clipboard: every count, offset,
// size and text of it is checked against the block before anything is made.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "exvoral.h"
#include "ferrity.h"
#include "greclipfmt.h"
#include "grectx.h"
#include "gregee.h"
#include "gregraph.h"
#include "greinput.h"
#include "greblock.h"
#include "greitems.h"
#include "grerec.h"
#include "grevariable.h"

namespace {

// Line positions of free fields beyond this are taken for damage: a paste never
// makes more lines than that.
constexpr uint32_t kMaxLinePosition = 1000;

// A private copy of the clipboard's block, checked.
struct Clip {
    // GlobalSize() may report more than was asked for when the block was allocated, so this can be
    // longer than the data; the checks ask that offsets fit within it, not that they end exactly
    // at its end.
    std::vector<uint8_t> bytes;
    uint32_t fixed = 0, slot = 0, names = 0, records = 0, fields = 0;
    bool sameReport = false;  // made by this report of this engine window

    // Low byte first. A read that would pass the end gives 0 instead of failing, so a short block
    // shows up as zero kinds, sizes and counts, which the checks then judge.
    uint16_t u16(uint64_t at) const { return at + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)) : 0; }
    uint32_t u32(uint64_t at) const { return u16(at) | (static_cast<uint32_t>(u16(at + 2)) << 16); }
    // Records count from 1: record 1 begins at 63 + 710 = 773, which is GRE_CB_HEAD_SIZE, and
    // record 2 at 1483.
    static uint32_t record(uint32_t i) { return GRE_CB_RECORD_BASE + GRE_CB_RECORD_SIZE * i; }
    uint16_t kind(uint32_t i) const { return u16(record(i) + GRE_CBR_KIND); }
    // No bounds check here: call it for a place that ends() has accepted, or that lies within the
    // fixed part.
    const char* text(uint64_t at) const { return reinterpret_cast<const char*>(bytes.data() + at); }
    // A text of at most room bytes ends within them.
    bool ends(uint64_t at, uint32_t room) const {
        // strnlen() gives room itself when it meets no terminator, so the comparison demands a
        // zero byte inside the room. A room of 0 is refused.
        return at + room <= bytes.size() && strnlen(text(at), room) < room;
    }
    // The data must begin at or after the fixed part, so a picture's or graph's bytes can't
    // overlap the records or the name slots. The arithmetic is 64-bit, so an offset and a size of
    // 32 bits each can't wrap round to a small sum.
    bool within(uint64_t at, uint64_t size) const { return at >= fixed && at + size <= bytes.size(); }
};

// Judges one record and tallies its kind. The order of counts is that of the head's totals from
// GRE_CB_LINES on: lines, fields, boxes, pictures, graphs; check() compares them by index. One bad
// record or unknown kind refuses the whole block, so nothing is pasted from it.
bool checkRecord(const Clip& c, uint32_t i, uint32_t counts[5]) {
    const uint32_t at = Clip::record(i);
    switch (c.kind(i)) {
    case GRE_KIND_LINE:
        ++counts[0];
        // The line's field count drives a loop and a jump over records in GrePasteFromClipboard(),
        // so it may not exceed the number of records.
        return c.u32(at + GRE_CBL_FIELDS) <= c.records;
    case GRE_KIND_FIELD: {
        ++counts[1];
        // Read as signed: a stored 0xFFFF becomes -1 and is refused below, as is anything above
        // 32. GreFieldSetTabs() later gets a pointer straight to this count.
        const auto tabs = static_cast<int16_t>(c.u16(at + GRE_CBF_TABS));
        const uint32_t line = c.u32(at + GRE_CBF_LINE);
        // The slot index must be below the field count because field() multiplies it into an
        // offset in the name area. The line position is tested for fields that belong to a copied
        // line too, though the paste uses it for free fields alone.
        return c.u32(at + GRE_CBF_SLOT) < c.fields && c.ends(at + GRE_CBF_PICTURE, GRE_FIELD_PICTURE_SIZE) && tabs >= 0 &&
               tabs <= static_cast<int16_t>(GRE_CB_TABS) && line >= 1 && line <= kMaxLinePosition;
    }
    case GRE_KIND_BOX:
        ++counts[2];
        return c.ends(at + GRE_CBI_FILE, GRE_ITEM_FILE_SIZE);
    case GRE_KIND_PICTURE: {
        ++counts[3];
        const uint16_t mode = c.u16(at + GRE_CBP_MODE);
        if (!c.ends(at + GRE_CBI_FILE, GRE_ITEM_FILE_SIZE) || mode > GRE_CBP_VARIABLE) return false;
        // Mode 1 keeps its object's bytes outside the record, so the offset and size are tested
        // against the block.
        if (mode == GRE_CBP_BYTES) return c.within(c.u32(at + GRE_CBP_OFFSET), c.u32(at + GRE_CBP_SIZE));
        // Modes 2 and 3 are looked up by name later, which needs a terminated text; mode 0 uses no
        // name.
        return mode == GRE_CBP_NONE || c.ends(at + GRE_CBP_NAME, GRE_XTAB_TEXT_SIZE);
    }
    case GRE_KIND_GRAPH: {
        ++counts[4];
        const uint32_t size = c.u32(at + GRE_CBG_SIZE);
        // A graph without data is valid. Its offset isn't looked at here, and graph() returns
        // before using it.
        return !size || c.within(c.u32(at + GRE_CBG_OFFSET), size);
    }
    default:
        return false;
    }
}

// Fills the Clip's numbers from the head and answers whether the rest of the block agrees with
// them. The Paster's methods read offsets and texts without testing them again, so a new offset or
// text used there needs its test here or in checkRecord().
bool check(Clip& c, GreEngineContext* ctx) {
    // The comparison covers five bytes, the four letters and their terminating zero. The size test
    // comes first and puts the head's fields within reach.
    if (c.bytes.size() < GRE_CB_HEAD_SIZE || std::memcmp(c.bytes.data(), GRE_CLIPBOARD_MAGIC, sizeof GRE_CLIPBOARD_MAGIC) != 0)
        return false;
    c.fixed = c.u32(GRE_CB_FIXED);
    c.slot = c.u32(GRE_CB_SLOT);
    c.names = c.u32(GRE_CB_NAMES);
    c.fields = c.u32(GRE_CB_FIELDS);
    const uint32_t counted = c.u32(GRE_CB_RECORDS);
    // The head stores records + 1, so 2 is the smallest value with a record in it.
    if (!c.fixed || c.fixed > c.bytes.size() || counted < 2) return false;
    c.records = counted - 1;
    // The fixed part holds exactly the records and the name slots that it says.
    const uint64_t fixed = GRE_CB_HEAD_SIZE + uint64_t{GRE_CB_RECORD_SIZE} * c.records + uint64_t{c.slot} * c.fields;
    // For a line with two fields and 16-byte slots: 773 + 710 x 3 + 16 x 2 = 2935, and the names
    // begin at 2935 - 32 = 2903, just where record 3 ends (2193 + 710).
    if (fixed != c.fixed || c.names != c.fixed - uint64_t{c.slot} * c.fields) return false;
    uint32_t counts[5] = {};
    for (uint32_t i = 1; i <= c.records; ++i)
        if (!checkRecord(c, i, counts)) return false;
    // The five totals lie four bytes apart, at 35, 39, 43, 47 and 51, and must match what the
    // records really are.
    for (int k = 0; k < 5; ++k)
        if (counts[k] != c.u32(GRE_CB_LINES + 4 * k)) return false;
    // A slot size of 0 means that the block carries no formula texts. Otherwise each slot must
    // hold a terminated text, as field() hands it to the parser as a C string.
    for (uint32_t k = 0; c.slot && k < c.fields; ++k)
        if (!c.ends(c.names + uint64_t{c.slot} * k, c.slot)) return false;
    // A mismatch doesn't refuse the block: it clears the flag, and handles of expressions are then
    // ignored while the rest is pasted. Window handles have 32 significant bits on 64-bit Windows
    // too, so the narrowed value is enough to compare.
    c.sameReport = c.u32(GRE_CB_WINDOW) == static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ctx->window)) &&
                   c.u32(GRE_CB_REPORT) == ctx->report && c.u32(GRE_CB_PROCESS) == GetCurrentProcessId();
    return true;
}

// A checked private copy of the block on the clipboard; the clipboard is closed again
// before anything is made from it.
bool takeClipboard(GreEngineContext* ctx, Clip& c) {
    // Registration comes first because it supplies the format's number. The availability test
    // doesn't need the clipboard open.
    if (!GreRegisterClipboardFormat(ctx) || !IsClipboardFormatAvailable(ctx->clipboardFormat)) return false;
    if (!OpenClipboard(ctx->window)) return false;
    HANDLE data = GetClipboardData(ctx->clipboardFormat);
    // The clipboard keeps ownership of the handle, so it is locked, copied and unlocked but not
    // freed.
    if (const auto* bytes = data ? static_cast<const uint8_t*>(GlobalLock(data)) : nullptr) {
        c.bytes.assign(bytes, bytes + GlobalSize(data));
        GlobalUnlock(data);
    }
    // Reached with or without data. When nothing could be copied, bytes is empty and check()
    // refuses it by its size.
    CloseClipboard();
    return check(c, ctx);
}

// Makes the objects of one checked block in one target block. The Clip is held by reference and
// must outlive the Paster; lastField lives as long as the paste, so that fields put into one line
// at different times still follow each other.
struct Paster {
    GreEngineContext* ctx;
    const Clip& c;
    uint32_t block;
    std::map<uint32_t, uint32_t> lastField;  // per line: the field pasted last

    // Serves boxes and pictures, whose records share their layout up to the vertical scale. The
    // record starts zeroed, so the file name can be copied without its terminator.
    GreItemCreateRecord itemRecord(uint32_t at) const {
        GreItemCreateRecord r = {};
        r.block = block;
        r.left = static_cast<int32_t>(c.u32(at + GRE_CBI_LEFT));
        r.top = static_cast<int32_t>(c.u32(at + GRE_CBI_TOP));
        r.width = static_cast<int32_t>(c.u32(at + GRE_CBI_WIDTH));
        r.height = static_cast<int32_t>(c.u32(at + GRE_CBI_HEIGHT));
        r.border = c.u16(at + GRE_CBI_BORDER);
        r.settingWord = c.u32(at + GRE_CBI_SETTING_WORD);
        std::memcpy(r.settingBytes, c.bytes.data() + at + GRE_CBI_SETTING_BYTES, sizeof r.settingBytes);
        r.sourceKind = c.u16(at + GRE_CBI_SOURCE);
        std::memcpy(r.fileName, c.text(at + GRE_CBI_FILE), std::strlen(c.text(at + GRE_CBI_FILE)));
        r.scaleMode = c.u16(at + GRE_CBI_SCALE_MODE);
        r.scaleX = static_cast<int32_t>(c.u32(at + GRE_CBI_SCALE_X));
        r.scaleY = static_cast<int32_t>(c.u32(at + GRE_CBI_SCALE_Y));
        return r;
    }

    void box(uint32_t at) const {
        const GreItemCreateRecord r = itemRecord(at);
        GreBoxCreate(ctx, &r, 1);
    }

    // The picture is made first and its content attached afterwards. When the object can't be made
    // or the name isn't found, the picture stays without content and the paste goes on.
    void picture(uint32_t at) const {
        const GreItemCreateRecord r = itemRecord(at);
        const uint32_t picture = GrePictureCreate(ctx, &r, 1);
        if (!picture) return;
        switch (c.u16(at + GRE_CBP_MODE)) {
        case GRE_CBP_BYTES:
            if (const uint32_t size = c.u32(at + GRE_CBP_SIZE)) {
                const GoomObject object = GoomCreateObject(ctx->objectClient, c.bytes.data() + c.u32(at + GRE_CBP_OFFSET),
                                                           size, GOOM_CREATE_FROM_BYTES);
                // The picture owns the object once GrePictureSetObject() succeeds; until then it
                // has to be deleted here.
                if (object && !GrePictureSetObject(ctx, picture, object)) GoomDeleteObject(object);
            }
            break;
        case GRE_CBP_INPUT:
            // Inputs and variables are linked by name, not by the source's handle, so the link
            // also works in another report that has one of the same name.
            if (const GreInputRec* input = GreFindInputByName(ctx, c.text(at + GRE_CBP_NAME)))
                GrePictureLinkSymbol(ctx, picture, input->head.handle);
            break;
        case GRE_CBP_VARIABLE:
            if (const GreVariableRec* variable = GreFindVariableByName(ctx, c.text(at + GRE_CBP_NAME)))
                GrePictureLinkSymbol(ctx, picture, variable->head.handle);
            break;
        default:
            break;
        }
    }

    void graph(uint32_t at) const {
        GreGraphInfo info = {};
        info.block = block;
        info.left = static_cast<int32_t>(c.u32(at + GRE_CBG_LEFT));
        info.top = static_cast<int32_t>(c.u32(at + GRE_CBG_TOP));
        info.width = static_cast<int32_t>(c.u32(at + GRE_CBG_WIDTH));
        info.height = static_cast<int32_t>(c.u32(at + GRE_CBG_HEIGHT));
        info.borderStyle = c.u16(at + GRE_CBG_BORDER_STYLE);
        info.borderOption = c.u32(at + GRE_CBG_BORDER_OPTION);
        std::memcpy(info.borderSetting, c.bytes.data() + at + GRE_CBG_BORDER_SETTING, sizeof info.borderSetting);
        const uint32_t graph = GreGraphCreate(ctx, &info, 1, 1);
        const uint32_t size = c.u32(at + GRE_CBG_SIZE);
        if (!graph || !size) return;
        // GreGraphUnpackData() takes a global memory handle, so the bytes move into a block of
        // their own. That block is freed here whatever the call does, and a failed allocation
        // leaves the graph without data.
        HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, size);
        void* bytes = data ? GlobalLock(data) : nullptr;
        if (bytes) {
            std::memcpy(bytes, c.bytes.data() + c.u32(at + GRE_CBG_OFFSET), size);
            GlobalUnlock(data);
            GreGraphUnpackData(ctx, graph, data);
        }
        if (data) GlobalFree(data);
    }

    // An expression of the source report, used only when it is this report's and the
    // library still knows it.
    bool ownExpression(uint32_t expression) const {
        // The tests run in this order so that a handle number from another report is never passed
        // to the expression library.
        return c.sameReport && expression && ctx->expressions &&
               GEEGetExpressionDataType(ctx->expressions, GreHexp(expression)) >= 0;
    }

    // A line after another (0: at the head of the block); its handle or 0.
    uint32_t line(uint32_t at, uint32_t after) const {
        GreLineCreateRecord r = {};
        r.block = block;
        r.after = after;
        r.breakSetting = c.u16(at + GRE_CBL_BREAK);
        // Bit 0 suppresses blank lines, bit 1 moves them to the bottom and bit 2 is the alternate
        // flag, set after creation. A value of 5 gives suppression and alternate without the move.
        const uint32_t flags = c.u32(at + GRE_CBL_FLAGS);
        r.blankSuppress = flags & 1;
        r.blankToBottom = (flags >> 1) & 1;
        const uint32_t line = GreLineCreate(ctx, &r, 1);
        if (!line) return 0;
        const uint32_t condition = c.u32(at + GRE_CBL_CONDITION);
        const auto ordinal = static_cast<LONG>(c.u32(at + GRE_CBL_ORDINAL));
        // The ordinal stored beside the handle must still lead to that same handle, so a handle
        // that now belongs to another ordinal isn't taken as the condition.
        if (ownExpression(condition) && GreExpHandle(GEEHEXPFromOrdinal(ctx->expressions, ordinal)) == condition)
            GreLineSetCondition(ctx, line, condition);
        GreLineSetColor(ctx, line, 1, c.u32(at + GRE_CBL_COLOUR1));
        GreLineSetColor(ctx, line, 2, c.u32(at + GRE_CBL_COLOUR2));
        if (flags & 4) GreLineSetFlag(ctx, line, GRE_LINE_ALTERNATE, 1);
        GreLineSetMinimumHeight(ctx, line, static_cast<int32_t>(c.u32(at + GRE_CBL_MINIMUM)));
        const GreBorders borders = {c.u32(at + GRE_CBL_BORDERS), c.u32(at + GRE_CBL_BORDERS + 4),
                                    c.u32(at + GRE_CBL_BORDERS + 8), c.u32(at + GRE_CBL_BORDERS + 12)};
        if (borders.left || borders.top || borders.right || borders.bottom) GreLineSetBorders(ctx, line, &borders);
        return line;
    }

    // A field into a line, after the field pasted into it before (the first one after
    // the line's last field).
    void field(uint32_t at, uint32_t line) {
        const auto* rec = GreRecordAs<GreLineRec>(ctx, line, GRE_KIND_LINE);
        if (!rec) return;
        auto previous = lastField.find(line);
        uint32_t after = 0;
        if (previous != lastField.end()) {
            after = previous->second;
        } else {
            // Walks the chain to its last field; after stays 0 when the line has none.
            for (uint32_t f = rec->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD); f = field->next)
                after = f;
        }
        GreFieldCreateRecord r = {};
        r.line = line;
        r.after = after;
        r.left = c.u32(at + GRE_CBF_LEFT);
        // A field that flowed after another starts a line at the place it had.
        if (GreIsAutomaticLeft(r.left) && previous == lastField.end())
            r.left = static_cast<uint32_t>(std::max<int32_t>(0, static_cast<int32_t>(c.u32(at + GRE_CBF_LAID_LEFT))));
        r.width = c.u32(at + GRE_CBF_WIDTH);
        r.adjust = c.u16(at + GRE_CBF_ADJUST);
        std::memcpy(r.picture, c.text(at + GRE_CBF_PICTURE), std::strlen(c.text(at + GRE_CBF_PICTURE)));
        r.dropDown = static_cast<int32_t>(c.u32(at + GRE_CBF_DROP_DOWN));
        // Keeps the three low bits and drops whatever else the block holds there.
        r.flags = c.u32(at + GRE_CBF_CREATION) & 7;
        r.suppressRepeating = c.u32(at + GRE_CBF_REPEATING) & 1;
        // The formula travels as text and is parsed anew, so it can be pasted into another report.
        // An empty slot leaves the field without one.
        if (c.slot) {
            const char* slot = c.text(c.names + uint64_t{c.slot} * c.u32(at + GRE_CBF_SLOT));
            if (*slot) r.formula = GreParseExpression(ctx, slot);
        }
        // Copied out because the record's place in the block isn't aligned: in record 1 the font
        // begins at 773 + 84 = 857.
        LOGFONTA font;
        std::memcpy(&font, c.bytes.data() + at + GRE_CBF_FONT, sizeof font);
        const uint32_t field = GreFieldCreate(ctx, &r, &font, 1);
        if (!field) return;
        // Noted only after the field exists, so when one fails the next still goes behind the last
        // one that was made.
        lastField[line] = field;
        const uint32_t object = c.u32(at + GRE_CBF_OBJECT);
        // Unlike the formula, the object expression is held as a handle alone, so it is lost when
        // the block comes from another report. It is cloned so that the new field doesn't share
        // the source field's expression.
        if (ownExpression(object)) {
            GEEERROR error = {};
            const uint32_t copy = GreExpHandle(GEECloneExpression(ctx->expressions, GreHexp(object), "", &error));
            if (copy) GreFieldSetObjectFormula(ctx, field, copy);
        }
        const GreBorders borders = {c.u32(at + GRE_CBF_BORDERS), c.u32(at + GRE_CBF_BORDERS + 4),
                                    c.u32(at + GRE_CBF_BORDERS + 8), c.u32(at + GRE_CBF_BORDERS + 12)};
        if (borders.left || borders.top || borders.right || borders.bottom) GreFieldSetBorders(ctx, field, &borders);
        GreFieldSetSuppressBreak(ctx, field, c.u16(at + GRE_CBF_SUPPRESS), 3);
        if (!(r.flags & GRE_FIELD_CREATE_ONE_ROW)) GreFieldSetWrap(ctx, field, c.u32(at + GRE_CBF_WRAP) & 1);
        if (c.u16(at + GRE_CBF_TABS)) GreFieldSetTabs(ctx, field, reinterpret_cast<const GreTabSettings*>(c.bytes.data() + at + GRE_CBF_TABS));
        for (int i = 0; i < 3; ++i) GreFieldSetColor(ctx, field, i + 1, c.u32(at + GRE_CBF_COLOURS + 4 * i));
    }
};

// The target's block and line: a block, a line and its block, a field's line and
// block, an item's block.
bool resolveTarget(GreEngineContext* ctx, uint32_t target, uint32_t* block, uint32_t* line) {
    *block = *line = 0;
    if (GreRecordAs<GreBlockRec>(ctx, target, GRE_KIND_BLOCK)) {
        *block = target;
    } else if (const auto* l = GreRecordAs<GreLineRec>(ctx, target, GRE_KIND_LINE)) {
        *block = l->block;
        *line = target;
    } else if (const auto* f = GreRecordAs<GreFieldRec>(ctx, target, GRE_KIND_FIELD)) {
        // A field whose line can't be found leaves the block at 0, which the last test refuses.
        const auto* l2 = GreRecordAs<GreLineRec>(ctx, f->line, GRE_KIND_LINE);
        *line = l2 ? f->line : 0;
        *block = l2 ? l2->block : 0;
    } else if (const auto* item = GreRecordAs<GreBlockItemHead>(ctx, target, GRE_KIND_BOX | GRE_KIND_PICTURE)) {
        *block = item->block;
    } else if (const auto* graph = GreRecordAs<GreGraphHead>(ctx, target, GRE_KIND_GRAPH)) {
        *block = graph->block;
    }
    // Also turns away a target of no known kind, for which the block is still 0.
    return GreRecordAs<GreBlockRec>(ctx, *block, GRE_KIND_BLOCK) != nullptr;
}

// A picture of the embedded object on the clipboard, at its natural size.
int pasteEmbedded(GreEngineContext* ctx, uint32_t block) {
    const GoomObject object = GoomPasteObject(ctx->objectClient);
    if (!object) return 0;
    RECT bounds = {};
    GoomQueryBounds(object, &bounds);
    // The bounds can come with y running upwards, which makes the bottom negative; the sign is
    // turned so that the height comes out positive. In the conversion below, 2540 (one inch) x
    // 3937 / 10000 gives 999, as the division cuts off. The product is 64-bit because 32 bits
    // would overflow from about 545,000 on.
    if (bounds.bottom < 0) bounds.bottom = -bounds.bottom;
    // Hundredths of a millimetre to thousandths of an inch.
    auto inches = [](LONG v) { return static_cast<int32_t>(static_cast<int64_t>(v) * 3937 / 10000); };
    GreItemCreateRecord r = {};
    r.block = block;
    r.left = inches(bounds.left);
    r.top = inches(bounds.top);
    r.width = inches(bounds.right - bounds.left);
    r.height = inches(bounds.bottom - bounds.top);
    r.border = 1;
    r.settingWord = 0;
    const uint32_t white = 0xFFFFFF;
    std::memcpy(r.settingBytes, &white, sizeof white);
    r.scaleMode = 1;
    r.scaleX = r.scaleY = 100;
    r.objectCache = 1;
    const uint32_t picture = GrePictureCreate(ctx, &r, 1);
    // Both failures leave the object unowned, so one deletion serves for the two.
    if (!picture || !GrePictureSetObject(ctx, picture, object)) {
        GoomDeleteObject(object);
        return 0;
    }
    return 1;
}

uint32_t lineCount(GreEngineContext* ctx, uint32_t block) {
    const auto* rec = GreRecordAs<GreBlockRec>(ctx, block, GRE_KIND_BLOCK);
    return rec ? rec->lineCount : 0;
}

}  // namespace

// Works in two passes over the records: first lines with their fields, boxes, pictures and graphs,
// then the free fields, which stand at the front of the block. The free fields come last because
// they need the block's final lines. An answer of 0 from within the passes doesn't undo what was
// already pasted.
int GrePasteFromClipboard(GreEngineContext* ctx, uint32_t target) {
    uint32_t block = 0, targetLine = 0;
    if (!ctx || !resolveTarget(ctx, target, &block, &targetLine)) return 0;
    // The report format is preferred; an embedded object is tried only when that format isn't on
    // the clipboard.
    if (!GreRegisterClipboardFormat(ctx) || !IsClipboardFormatAvailable(ctx->clipboardFormat))
        return GoomCanPasteEmbeddedObject(0) ? pasteEmbedded(ctx, block) : 0;
    Clip c;
    if (!takeClipboard(ctx, c)) return 0;
    Paster p{ctx, c, block, {}};
    // Lines with their fields, boxes, pictures and graphs.
    uint32_t previousLine = targetLine;
    // The loop has no step of its own because a line takes its fields along: a line at record 4
    // with two fields moves i to 7.
    for (uint32_t i = 1; i <= c.records;) {
        const uint32_t at = Clip::record(i);
        switch (c.kind(i)) {
        case GRE_KIND_BOX: p.box(at); break;
        case GRE_KIND_PICTURE: p.picture(at); break;
        case GRE_KIND_GRAPH: p.graph(at); break;
        case GRE_KIND_LINE: {
            const uint32_t line = p.line(at, previousLine);
            if (!line) return 0;
            // The next copied line goes after this one, which keeps the copied order. For a target
            // that isn't in a line, the first one goes to the head of the block.
            previousLine = line;
            const uint32_t fields = c.u32(at + GRE_CBL_FIELDS);
            for (uint32_t k = 1; k <= fields && i + k <= c.records && c.kind(i + k) == GRE_KIND_FIELD; ++k)
                p.field(Clip::record(i + k), line);
            i += 1 + fields;
            continue;
        }
        default: break;  // free fields come below
        }
        ++i;
    }
    // The free fields, at the lines below the target line that keep their distances.
    uint32_t free = 0, lowest = kMaxLinePosition, highest = 0;
    // Counts the unbroken run of field records from record 1 and finds the lowest and highest line
    // position among them. Fields behind a line record aren't reached.
    while (free < c.records && c.kind(free + 1) == GRE_KIND_FIELD) {
        const uint32_t position = c.u32(Clip::record(++free) + GRE_CBF_LINE);
        lowest = position < lowest ? position : lowest;
        highest = position > highest ? position : highest;
    }
    if (!free) return 1;
    GreLineInfo info = {};
    // The line's index counts from 1, so base is its position from 0.
    const uint32_t base = targetLine && GreLineGetInfo(ctx, targetLine, &info) ? info.index - 1 : 0;
    const uint32_t needed = targetLine ? highest + (base + 1 - lowest) : highest;
    // The count is read again each time round, as each new line raises it. Lines are added at the
    // block's end until the lowest-placed field has one.
    while (lineCount(ctx, block) < needed) {
        GreLineCreateRecord r = {};
        r.block = block;
        r.after = GreBlockGetLastLine(ctx, block);
        if (!GreLineCreate(ctx, &r, 1)) return 0;
    }
    for (uint32_t i = 1; i <= free; ++i) {
        const uint32_t position = c.u32(Clip::record(i) + GRE_CBF_LINE);
        const uint32_t index = targetLine ? base + (position - lowest) : position - 1;
        const uint32_t line = GreBlockLineAt(ctx, block, index);
        if (!line) return 0;
        p.field(Clip::record(i), line);
    }
    return 1;
}

// Counts fields alone, so one field together with its line or some boxes also answers 1. The call
// opens the clipboard and checks the whole block.
int GreClipboardHoldsOneField(GreEngineContext* ctx) {
    Clip c;
    return ctx && takeClipboard(ctx, c) && c.fields == 1 ? 1 : 0;
}

int GrePasteTabSettings(GreEngineContext* ctx, uint32_t count, const uint32_t* fields) {
    Clip c;
    if (!ctx || !takeClipboard(ctx, c) || c.fields != 1) return 0;
    for (uint32_t i = 1; i <= c.records; ++i) {
        // The field may stand behind other records, such as its line, so it is searched for by
        // kind.
        if (c.kind(i) != GRE_KIND_FIELD) continue;
        const auto* tabs = reinterpret_cast<const GreTabSettings*>(c.bytes.data() + Clip::record(i) + GRE_CBF_TABS);
        // A copied field without tabs passes null instead of an empty setting. The pointer leads
        // into the private copy and is good only while c lives.
        for (uint32_t k = 0; fields && k < count; ++k)
            if (fields[k]) GreFieldSetTabs(ctx, fields[k], tabs->count ? tabs : nullptr);
        return 1;
    }
    return 0;
}
