// Copying report objects to the clipboard in the report clipboard format.
#include <cstring>
#include <vector>

#include "exvoral.h"
#include "ferrity.h"
#include "grebytes.h"
#include "greclipfmt.h"
#include "grectx.h"
#include "gregee.h"
#include "gregraph.h"
#include "greitems.h"
#include "grenotif.h"
#include "grerec.h"
#include "grestrings.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// The format number, the same for every engine window of the process.
UINT g_format = 0;

// An object picked for the copy. The kind is kept with the handle so that the later passes can
// sort and switch on it without another lookup.
struct Entry {
    uint32_t handle;
    uint16_t kind;
};

// A field's data formula as a name slot holds it: the text of a formula whose name
// the library made, else its name and "()". Empty without a formula.
std::vector<char> slotText(GreEngineContext* ctx, uint32_t formula) {
    // One zero byte, so that every early return still gives a valid empty string to strlen and
    // putText.
    std::vector<char> text(1, '\0');
    if (!formula || !ctx->expressions) return text;
    HEXP expression = GreHexp(formula);
    if (GEEIsExpNameGenerated(ctx->expressions, expression)) {
        const LONG n = GEEGetExpressionTextLength(ctx->expressions, expression);
        if (n <= 0) return text;
        text.assign(static_cast<size_t>(n) + 1, '\0');
        GEEGetExpressionText(ctx->expressions, expression, n + 1, text.data());
    } else {
        const LONG n = GEEGetExpressionNameLength(ctx->expressions, expression);
        if (n <= 0) return text;
        // Room for the name, the two brackets and the final zero: a name of 5 characters takes 8
        // bytes. The library is told only n + 1, which keeps the last two bytes for strcat.
        text.assign(static_cast<size_t>(n) + 3, '\0');
        GEEGetExpressionName(ctx->expressions, expression, n + 1, text.data());
        std::strcat(text.data(), "()");
    }
    return text;
}

// The position of a line in its block, from 1.
uint32_t linePosition(GreEngineContext* ctx, uint32_t line) {
    // A line whose information can't be had answers 0, which no real position uses.
    GreLineInfo info = {};
    return GreLineGetInfo(ctx, line, &info) ? info.index : 0;
}

// Fills one line record at `at`. `fields` is the number of field records that the caller places
// directly after this one. What is not written here stays zero, because the block is allocated
// zeroed.
void writeLine(GreEngineContext* ctx, GreByteWriter& b, uint32_t at, const GreLineRec* line, uint32_t fields) {
    b.put16(at + GRE_CBR_KIND, GRE_KIND_LINE);
    b.put32(at + GRE_CBR_HANDLE, line->head.handle);
    b.put16(at + GRE_CBL_BREAK, line->breakSetting);
    b.put32(at + GRE_CBL_VALUE, static_cast<uint32_t>(line->height));
    b.put32(at + GRE_CBL_FIELDS, fields);
    // Three separate flags packed as bits 1, 2 and 4: a line with blank suppression and alternate
    // colours, but not the second flag, gives 5.
    b.put32(at + GRE_CBL_FLAGS, ((line->flags & GRE_LINE_BLANK_SUPPRESS) ? 1 : 0) |
                                    ((line->flags & GRE_LINE_BLANK_TO_BOTTOM) ? 2 : 0) |
                                    ((line->flags & GRE_LINE_ALTERNATE) ? 4 : 0));
    for (int i = 0; i < 4; ++i) b.put32(at + GRE_CBL_BORDERS + 4 * i, line->borders[i]);
    b.put32(at + GRE_CBL_MINIMUM, static_cast<uint32_t>(line->minimumHeight));
    const auto* block = GreRecordAs<GreBlockRec>(ctx, line->block, GRE_KIND_BLOCK);
    // The condition travels only for a line outside the page group and with an expression library
    // at hand. Otherwise both the ordinal and the handle stay zero.
    if (line->condition && block && block->row != GRE_GROUP_PAGE && ctx->expressions) {
        b.put32(at + GRE_CBL_ORDINAL,
                static_cast<uint32_t>(GEEGetExpressionOrdinal(ctx->expressions, GreHexp(line->condition))));
        b.put32(at + GRE_CBL_CONDITION, line->condition);
    }
    b.put32(at + GRE_CBL_COLOUR1, line->colour1);
    b.put32(at + GRE_CBL_COLOUR2, line->colour2);
}

// Fills one field record. `slot` is the index of the field's name slot, counted from 0 in writing
// order, unlike the variable of the same name in GreBuildClipboardData, which is the size of a
// slot.
void writeField(GreEngineContext* ctx, GreByteWriter& b, uint32_t at, const GreFieldRec* field, uint32_t slot) {
    b.put16(at + GRE_CBR_KIND, GRE_KIND_FIELD);
    b.put32(at + GRE_CBR_HANDLE, field->head.handle);
    b.put32(at + GRE_CBF_LEFT, field->left);
    b.put32(at + GRE_CBF_LAID_LEFT, static_cast<uint32_t>(field->laidLeft));
    b.put32(at + GRE_CBF_WIDTH, field->width);
    b.put16(at + GRE_CBF_ADJUST, field->adjust);
    b.putText(at + GRE_CBF_PICTURE, field->picture, GRE_FIELD_PICTURE_SIZE);
    // Cleared first, so a field without a font writes a LOGFONT of zeros and not stack contents.
    LOGFONTA font = {};
    if (field->font) SpmGetLogFont(field->font, &font);
    b.putBytes(at + GRE_CBF_FONT, &font, sizeof font);
    b.put32(at + GRE_CBF_LINE, linePosition(ctx, field->line));
    b.put32(at + GRE_CBF_DROP_DOWN, static_cast<uint32_t>(field->dropDown));
    for (int i = 0; i < 4; ++i) b.put32(at + GRE_CBF_BORDERS + 4 * i, field->borders[i]);
    b.put32(at + GRE_CBF_REPEATING, (field->flags & GRE_FIELD_SUPPRESS_REPEATING) ? 1 : 0);
    b.put32(at + GRE_CBF_WRAP, (field->flags & GRE_FIELD_WRAP) ? 1 : 0);
    b.put32(at + GRE_CBF_CREATION, ((field->flags & GRE_FIELD_ONE_ROW) ? GRE_FIELD_CREATE_ONE_ROW : 0) |
                                       ((field->flags & GRE_FIELD_SIMPLE) ? GRE_FIELD_CREATE_SIMPLE : 0) |
                                       ((field->flags & GRE_FIELD_CROSSTAB) ? GRE_FIELD_CREATE_CROSSTAB : 0));
    b.put32(at + GRE_CBF_COLOURS, field->colour1);
    b.put32(at + GRE_CBF_COLOURS + 4, field->colour2);
    b.put32(at + GRE_CBF_COLOURS + 8, field->colour3);
    b.put32(at + GRE_CBF_OBJECT, field->condition);
    b.put32(at + GRE_CBF_SLOT, slot);
    b.put16(at + GRE_CBF_SUPPRESS, GreFieldGetSuppressBreak(ctx, field->head.handle));
    if (const GreTabSettings* tabs = field->tabs) {
        // Cut to GRE_CB_TABS, the number of entries the record takes, so that a longer list can't
        // run into what follows. The same cut count is stored and used for the size of the
        // entries.
        const int16_t count = tabs->count < static_cast<int16_t>(GRE_CB_TABS) ? tabs->count : GRE_CB_TABS;
        b.put16(at + GRE_CBF_TABS, static_cast<uint16_t>(count));
        b.put16(at + GRE_CBF_TABS + 2, static_cast<uint16_t>(tabs->repeat));
        b.putBytes(at + GRE_CBF_TABS + 4, tabs->entries, static_cast<uint32_t>(count) * sizeof(GreTabEntry));
    }
}

// Serves boxes and pictures, whose records share these member names. Graphs keep theirs
// differently and are written out in GreBuildClipboardData.
template <typename Rec>
void writeItem(GreByteWriter& b, uint32_t at, const Rec* item, uint16_t kind) {
    b.put16(at + GRE_CBR_KIND, kind);
    b.put32(at + GRE_CBR_HANDLE, item->item.head.handle);
    b.put32(at + GRE_CBI_LEFT, static_cast<uint32_t>(item->left));
    b.put32(at + GRE_CBI_TOP, static_cast<uint32_t>(item->top));
    b.put32(at + GRE_CBI_WIDTH, static_cast<uint32_t>(item->width));
    b.put32(at + GRE_CBI_HEIGHT, static_cast<uint32_t>(item->height));
    b.put16(at + GRE_CBI_BORDER, item->border);
    b.put32(at + GRE_CBI_SETTING_WORD, item->settingWord);
    b.putBytes(at + GRE_CBI_SETTING_BYTES, item->settingBytes, sizeof item->settingBytes);
    b.put16(at + GRE_CBI_SOURCE, item->sourceKind);
    b.putText(at + GRE_CBI_FILE, item->fileName, GRE_ITEM_FILE_SIZE);
    b.put16(at + GRE_CBI_SCALE_MODE, item->scaleMode);
    b.put32(at + GRE_CBI_SCALE_X, static_cast<uint32_t>(item->scaleX));
    b.put32(at + GRE_CBI_SCALE_Y, static_cast<uint32_t>(item->scaleY));
}

// The extra area's next offset for a picture's bytes: not within 100 bytes of a
// 64 KB boundary.
uint64_t pictureOffset(uint64_t at) {
    // For 0x1FFC0 the room is 64 bytes, so the offset moves on by 100 to 0x20024; for 0x1FF00 the
    // room is 256 and it stays. The measuring pass and the writing pass both go through here, and
    // must, or their offsets would part.
    const uint64_t room = 0x10000 - (at & 0xFFFF);
    return room < 100 ? at + 100 : at;
}

}  // namespace

// Registers the format once for the process, then brings this window's number up to date. A null
// context is allowed and only registers. 0 means that the system refused; g_format is then still
// 0, so the next call tries again.
int GreRegisterClipboardFormat(GreEngineContext* ctx) {
    if (!g_format) g_format = RegisterClipboardFormatA(GRE_CLIPBOARD_FORMAT_NAME);
    if (!g_format) return 0;
    // The notification goes out only when the window's number changes, so repeated copies don't
    // send it again.
    if (ctx && ctx->clipboardFormat != g_format) {
        ctx->clipboardFormat = g_format;
        GreNotify(ctx, 0, GRE_NOTE_CLIPBOARD_FORMAT, g_format, 0, 0, 0);
    }
    return 1;
}

// Builds the whole block in two passes over one record order: the first measures, the second
// writes. Both must advance in the same way for each record, because the block is allocated from
// the first pass's total. The result is an unlocked movable handle that the caller owns, or null
// when nothing can be copied, the data are too large or memory runs out.
HGLOBAL GreBuildClipboardData(GreEngineContext* ctx, uint32_t count, const uint32_t* handles) {
    if (!ctx || !ctx->report || !count || !handles) return nullptr;
    // The selection: objects of the kinds that travel, each once.
    std::vector<Entry> selection;
    for (uint32_t i = 0; i < count; ++i) {
        constexpr uint16_t kinds = GRE_KIND_BOX | GRE_KIND_LINE | GRE_KIND_FIELD | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
        // A handle that is not a record of one of these kinds gives null and is skipped; it does
        // not fail the copy.
        const auto* head = static_cast<const GreRecordHead*>(GreRecordOf(ctx, handles[i], kinds));
        if (!head) continue;
        bool seen = false;
        // A handle given twice is kept once: 7, 7, 9 gives two entries. Without this its record
        // would be written twice.
        for (const Entry& e : selection) seen = seen || e.handle == handles[i];
        if (!seen) selection.push_back({handles[i], head->kind});
    }
    auto selected = [&](uint32_t handle) {
        for (const Entry& e : selection)
            if (e.handle == handle) return true;
        return false;
    };
    // The order of the records: free fields by line, then each line with its
    // selected fields, then boxes, pictures and graphs.
    std::vector<Entry> order;
    // One count for each line record, in the order the lines enter `order`; the writing pass takes
    // them back one by one with nextLine.
    std::vector<uint32_t> lineFields;  // per line record: its field records
    std::vector<uint32_t> freeLines;
    for (const Entry& e : selection) {
        if (e.kind != GRE_KIND_FIELD) continue;
        const uint32_t line = GreRecordAs<GreFieldRec>(ctx, e.handle, GRE_KIND_FIELD)->line;
        // A field whose line is selected too is left for that line's turn below, so that it isn't
        // written twice.
        if (selected(line)) continue;
        bool known = false;
        for (uint32_t l : freeLines) known = known || l == line;
        // Each line is listed once, however many of its fields are selected, since addFieldsOf
        // takes all of them in one walk.
        if (!known) freeLines.push_back(line);
    }
    // Appends the selected fields of one line and answers how many. It walks the line's own chain,
    // so the fields follow the chain and not the order of selection: with A, B, C on the line and
    // C, A selected, it adds A, C and answers 2.
    auto addFieldsOf = [&](uint32_t line) {
        uint32_t n = 0;
        const auto* rec = GreRecordAs<GreLineRec>(ctx, line, GRE_KIND_LINE);
        for (uint32_t f = rec ? rec->firstField : 0; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
             f = field->next) {
            if (!selected(f)) continue;
            order.push_back({f, GRE_KIND_FIELD});
            ++n;
        }
        return n;
    };
    for (uint32_t line : freeLines) addFieldsOf(line);
    for (const Entry& e : selection) {
        if (e.kind != GRE_KIND_LINE) continue;
        // The line goes in before its fields; the count stored with it says how many of the
        // following records belong to it.
        order.push_back(e);
        lineFields.push_back(addFieldsOf(e.handle));
    }
    for (uint16_t kind : {GRE_KIND_BOX, GRE_KIND_PICTURE, GRE_KIND_GRAPH})
        for (const Entry& e : selection)
            if (e.kind == kind) order.push_back(e);
    if (order.empty()) return nullptr;

    // Sizes: the fixed part with its name slots, and the extra area.
    uint32_t counts[5] = {};  // lines, fields, boxes, pictures, graphs
    // Bytes in each name slot: the longest text and its final zero. Texts of 4 and 9 characters
    // give 10 for every field; without any text it stays 0 and the block has no slots.
    uint32_t slot = 0;
    for (const Entry& e : order) {
        switch (e.kind) {
        case GRE_KIND_LINE: ++counts[0]; break;
        case GRE_KIND_FIELD: {
            ++counts[1];
            const uint32_t n = static_cast<uint32_t>(std::strlen(
                slotText(ctx, GreRecordAs<GreFieldRec>(ctx, e.handle, GRE_KIND_FIELD)->formula).data()));
            if (n + 1 > slot && n) slot = n + 1;
            break;
        }
        case GRE_KIND_BOX: ++counts[2]; break;
        case GRE_KIND_PICTURE: ++counts[3]; break;
        default: ++counts[4]; break;
        }
    }
    // Head, one record for each object, and a name slot for each field: a line and two fields with
    // slots of 10 bytes take the head, three records and 20 bytes. The sum is made in 64 bits so
    // that it can't wrap before the limit is tested.
    const uint64_t fixed = GRE_CB_HEAD_SIZE + uint64_t{GRE_CB_RECORD_SIZE} * (counts[0] + counts[2] + counts[3] + counts[4]) +
                           (uint64_t{GRE_CB_RECORD_SIZE} + slot) * counts[1];
    if (fixed >= GRE_CB_FIXED_LIMIT) {
        ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_CLIPBOARD_TOO_BIG, IDS_REPORT, nullptr,
                        MB_OK | MB_ICONQUESTION | MB_TASKMODAL);
        return nullptr;
    }
    std::vector<HGLOBAL> graphData;
    uint64_t end = fixed;
    for (const Entry& e : order) {
        if (e.kind == GRE_KIND_PICTURE) {
            const GoomObject object = GreRecordAs<GrePictureRec>(ctx, e.handle, GRE_KIND_PICTURE)->object;
            // The gap that pictureOffset may add is counted in the total, as the writing pass
            // leaves the same gap.
            if (object) end = pictureOffset(end) + GoomGetObjectSize(object);
        } else if (e.kind == GRE_KIND_GRAPH) {
            HGLOBAL data = GreGraphPackData(ctx, e.handle);
            // A null result is stored as well, so that the entries stay in step with the graph
            // records when nextGraph reads them.
            graphData.push_back(data);
            if (data) end += GlobalSize(data);
        }
    }
    // The packed graph blocks belong to this function from here on; each way out below has to call
    // this.
    auto freeGraphData = [&] {
        for (HGLOBAL data : graphData)
            if (data) GlobalFree(data);
    };
    // Past this test every offset and size fits 32 bits, which the narrowing casts below rely on.
    if (end > 0x7FFFFFFF) {
        freeGraphData();
        return nullptr;
    }
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(end));
    auto* bytes = handle ? static_cast<uint8_t*>(GlobalLock(handle)) : nullptr;
    if (!bytes) {
        // The allocation may have succeeded with only the lock failing, so the handle is freed
        // here.
        if (handle) GlobalFree(handle);
        freeGraphData();
        return nullptr;
    }
    GreByteWriter b(bytes, static_cast<uint32_t>(end));
    const auto f = static_cast<uint32_t>(fixed);
    b.putBytes(0, GRE_CLIPBOARD_MAGIC, sizeof GRE_CLIPBOARD_MAGIC);
    bytes[5] = 4;
    bytes[6] = 1;
    b.put32(GRE_CB_FIXED, f);
    b.put32(GRE_CB_EXTRA_SIZE, static_cast<uint32_t>(end - fixed));
    b.put32(GRE_CB_SLOT, slot);
    // The name slots are the last part of the fixed area, so their start is found by going back
    // from its end.
    b.put32(GRE_CB_NAMES, f - slot * counts[1]);
    b.put32(GRE_CB_WINDOW, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ctx->window)));
    // One more than the objects, as records are numbered from 1: with three objects this holds 4,
    // while GRE_CB_CURRENT, written at the end, holds 3.
    b.put32(GRE_CB_RECORDS, static_cast<uint32_t>(order.size()) + 1);
    for (int i = 0; i < 5; ++i) b.put32(GRE_CB_LINES + 4 * i, counts[i]);
    b.put16(GRE_CB_BLANK, 32);
    b.put32(GRE_CB_REPORT, ctx->report);
    b.put32(GRE_CB_PROCESS, GetCurrentProcessId());

    uint32_t record = 0, fieldsWritten = 0, nextLine = 0, nextGraph = 0;
    // Runs through the extra area by the same steps that made `end` above.
    uint64_t extra = fixed;
    for (const Entry& e : order) {
        // The increment comes first, so the first object stands one record size after the base.
        const uint32_t at = GRE_CB_RECORD_BASE + GRE_CB_RECORD_SIZE * ++record;
        switch (e.kind) {
        case GRE_KIND_LINE:
            writeLine(ctx, b, at, GreRecordAs<GreLineRec>(ctx, e.handle, GRE_KIND_LINE), lineFields[nextLine++]);
            break;
        case GRE_KIND_FIELD: {
            const auto* field = GreRecordAs<GreFieldRec>(ctx, e.handle, GRE_KIND_FIELD);
            const std::vector<char> text = slotText(ctx, field->formula);
            // The text goes to slot number fieldsWritten; the next call stores that same number in
            // the record and only then moves it on, so the two lines can't change places.
            b.putText(f - slot * counts[1] + slot * fieldsWritten, text.data(), slot ? slot : 1);
            writeField(ctx, b, at, field, fieldsWritten++);
            break;
        }
        case GRE_KIND_BOX: writeItem(b, at, GreRecordAs<GreBoxRec>(ctx, e.handle, GRE_KIND_BOX), GRE_KIND_BOX); break;
        case GRE_KIND_PICTURE: {
            const auto* picture = GreRecordAs<GrePictureRec>(ctx, e.handle, GRE_KIND_PICTURE);
            writeItem(b, at, picture, GRE_KIND_PICTURE);
            if (picture->object) {
                extra = pictureOffset(extra);
                const DWORD size = GoomGetObjectSize(picture->object);
                // The size is asked for anew, so it is checked against the allocated end before
                // the object writes. An object that gives fewer bytes than it announced is
                // recorded as having none, with size 0.
                const bool fits = extra + size <= end &&
                                  GoomGetObjectBytes(picture->object, bytes + extra, size) == size;
                b.put16(at + GRE_CBP_MODE, fits ? GRE_CBP_BYTES : GRE_CBP_NONE);
                b.put32(at + GRE_CBP_SIZE, fits ? size : 0);
                b.put32(at + GRE_CBP_OFFSET, static_cast<uint32_t>(extra));
                // Moves on even when the bytes didn't fit, so that later offsets keep to the
                // measured layout.
                extra += size;
            } else if (const auto* symbol = GreRecordAs<GreObjectHead>(ctx, picture->symbol, picture->symbolKind)) {
                // A picture without an object of its own travels as the name of its input or
                // variable. The two records hold the name in different places, so the kind decides
                // which type to read.
                const char* name = picture->symbolKind == GRE_KIND_INPUT
                                       ? reinterpret_cast<const GreInputRec*>(symbol)->name
                                       : reinterpret_cast<const GreVariableHead*>(symbol)->name;
                b.put16(at + GRE_CBP_MODE, picture->symbolKind == GRE_KIND_INPUT ? GRE_CBP_INPUT : GRE_CBP_VARIABLE);
                b.putText(at + GRE_CBP_NAME, name, GRE_XTAB_TEXT_SIZE);
            }
            break;
        }
        // Only graphs come here, as `order` holds just the five kinds.
        default: {
            const auto* graph = GreGraphOf(ctx, e.handle);
            b.put16(at + GRE_CBR_KIND, GRE_KIND_GRAPH);
            b.put32(at + GRE_CBR_HANDLE, e.handle);
            b.put32(at + GRE_CBG_LEFT, static_cast<uint32_t>(graph->left));
            b.put32(at + GRE_CBG_TOP, static_cast<uint32_t>(graph->top));
            b.put32(at + GRE_CBG_WIDTH, static_cast<uint32_t>(graph->width));
            b.put32(at + GRE_CBG_HEIGHT, static_cast<uint32_t>(graph->height));
            b.put16(at + GRE_CBG_BORDER_STYLE, graph->borderStyle);
            b.put32(at + GRE_CBG_BORDER_OPTION, graph->borderOption);
            b.putBytes(at + GRE_CBG_BORDER_SETTING, graph->borderSetting, sizeof graph->borderSetting);
            // The packed data goes whole into the area sized for it.
            if (HGLOBAL data = graphData[nextGraph++]) {
                // GlobalSize may answer more than was asked for at allocation. The measuring pass
                // used the same call, so the sum still agrees.
                const auto size = static_cast<uint32_t>(GlobalSize(data));
                if (const void* packed = GlobalLock(data)) {
                    b.putBytes(static_cast<uint32_t>(extra), packed, size);
                    GlobalUnlock(data);
                    b.put32(at + GRE_CBG_SIZE, size);
                    b.put32(at + GRE_CBG_OFFSET, static_cast<uint32_t>(extra));
                }
                // Outside the lock test: if the lock fails, size and offset stay zero in the
                // record, but the area reserved for the data is still passed over.
                extra += size;
            }
            break;
        }
        }
    }
    b.put32(GRE_CB_EXTRA_NEXT, static_cast<uint32_t>(extra));
    b.put32(GRE_CB_CURRENT, record);
    b.put32(GRE_CB_SLOTS_USED, fieldsWritten);
    // Unlocked before it is handed out, since the clipboard takes a movable block that is not
    // locked.
    GlobalUnlock(handle);
    freeGraphData();
    return handle;
}

int GreCopyToClipboard(GreEngineContext* ctx, uint32_t count, const uint32_t* handles) {
    if (!ctx || !count || !handles) return 0;
    std::vector<uint32_t> compact;
    // Zero handles are dropped, so a caller may pass an array with gaps; one with nothing else in
    // it ends in 0.
    for (uint32_t i = 0; i < count; ++i)
        if (handles[i]) compact.push_back(handles[i]);
    // The block is made before the clipboard is touched: a copy that fails leaves the
    // user's clipboard as it was.
    HGLOBAL block = compact.empty() ? nullptr
                                    : GreBuildClipboardData(ctx, static_cast<uint32_t>(compact.size()), compact.data());
    if (!block) return 0;
    // The format is registered first, so a refusal there never opens the clipboard. In both cases
    // the block is still ours and has to be freed.
    if (!GreRegisterClipboardFormat(ctx) || !OpenClipboard(ctx->window)) {
        GlobalFree(block);
        return 0;
    }
    // Emptying makes the window that opened the clipboard its owner, which has to happen before
    // data are set.
    EmptyClipboard();
    const bool set = SetClipboardData(g_format, block) != nullptr;
    CloseClipboard();
    // Once SetClipboardData succeeds the system owns the block, and freeing it would destroy the
    // clipboard's data. Only a refused block is freed here.
    if (!set) GlobalFree(block);
    return set ? 1 : 0;
}
