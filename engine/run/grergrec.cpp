// Block instances: the block formatted for the current record. Every visible field is
// evaluated, split into tab columns and wrapped into rows with its font on the report's
// device; every line is measured from its rows; the block's pictures are copied.
#include "grergrec.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "gman.h"
#include "greblockcache.h"
#include "grectx.h"
#include "greoutput.h"
#include "greerror.h"
#include "grefetch.h"
#include "grefield.h"
#include "gregdi.h"
#include "gregee.h"
#include "gregraph.h"
#include "greline.h"
#include "gremain.h"
#include "greproto.h"
#include "gretabs.h"
#include "ferrity.h"
#include "grergxtb.h"
#include "grevalue.h"
#include "grextab.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// Turns a block's definition records into one laid-out instance that placement and drawing can use
// after the current row has moved on. GreFormatBlockInstance walks the visible lines twice: once
// to count them for a single allocation, once to fill it. Within a line the fields are evaluated
// first and laid out afterwards, left to right, since a flowing field starts where its
// predecessor's text ended. Measures rise from text rows to field bottoms, line heights and the
// instance's height; rows are placed relative to their line, lines relative to the instance.
// Formatting also advances state outside the instance: the run's block kind and the lines'
// alternating background bits.
constexpr char kModule[] = "GRERGREC";
// The smallest buffer asked for, and the size a string field starts with before its expression is
// evaluated.
constexpr uint32_t kMinimumBuffer = 64;

// Rests on the numeric order of the row constants: rows up to the last group break flow in the
// page's columns, and the rows above it get the full page width.
bool isBodyRow(uint16_t row) { return row <= GRE_GROUP_BREAK_LAST; }

// The width a flexible field may take: the page's, or the column's for body blocks.
int32_t fullWidthOf(const GreEngineContext* ctx, const GreBlockRec* block) {
    // Margins wider than the page give a width of zero, not a negative one.
    const int32_t page = std::max(0, ctx->pageWidth - ctx->marginLeft - ctx->marginRight);
    if (!isBodyRow(block->row) || ctx->columns <= 1 || ctx->columnWidth <= 0) return page;
    return std::min(page, ctx->columnWidth);
}

// A buffer of the run's string pool of at least `size` bytes.
char* poolBuffer(GreEngineContext* ctx, uint32_t* size) {
    *size = std::max(*size, kMinimumBuffer);
    // The size may have been raised above the request, so callers record the value left in it
    // rather than the size they asked for.
    return static_cast<char*>(ctx->stringPool ? GmanAlloc(ctx->stringPool, size) : ToolsMemAlloc(*size));
}
// Takes the same branch as poolBuffer, so ctx->stringPool must not be set or cleared between a
// buffer's allocation and its release. Null is accepted, which spares the callers a test.
void poolRelease(GreEngineContext* ctx, void* block) {
    if (!block) return;
    if (ctx->stringPool)
        GmanRelease(ctx->stringPool, block);
    else
        ToolsMemFree(block);
}
// Makes room for `size` bytes in a field's buffer, keeping what it holds.
bool ensureBuffer(GreEngineContext* ctx, GreFieldInstance& fi, uint32_t size) {
    if (fi.buffer && fi.bufferSize >= size) return true;
    if (fi.buffer) {
        // The field's pointer and size change only after the new block is known to exist. The
        // block may have moved, so a pointer into the old buffer, such as fi.text, has to be
        // worked out again after this call.
        void* grown = ToolsMemRealloc(fi.buffer, size);
        if (!grown) return false;
        fi.buffer = static_cast<char*>(grown);
        fi.bufferSize = size;
        return true;
    }
    fi.buffer = poolBuffer(ctx, &size);
    fi.bufferSize = fi.buffer ? size : 0;
    return fi.buffer != nullptr;
}

// Asked once and kept for the life of the process, as it is tested for each leading character of
// numbers and dates.
bool dbcs() {
    static const bool value = ToolsIsDbcs() != 0;
    return value;
}

// Field evaluation -----------------------------------------------------------------

void evaluateField(GreEngineContext* ctx, GreFieldInstance& fi) {
    fi.text = nullptr;
    fi.length = 0;
    const GreFieldRec* f = fi.field;
    // These fields keep a null text and a length of zero, which the layout treats as an empty
    // string. A crosstab field's text comes later, from the crosstab itself.
    if (!f->formula || !ctx->expressions || (f->flags & GRE_FIELD_CROSSTAB)) return;
    HEXP expression = GreHexp(f->formula);
    const SHORT type = GEEGetExpressionDataType(ctx->expressions, expression);
    if (type == GEE_TYPE_STRING) {
        // valueType is 0 for a number, 1 for a date and 2 for a string; the "#" overflow display
        // tests for values up to 1 and so leaves strings alone.
        fi.valueType = 2;
        if (!ensureBuffer(ctx, fi, kMinimumBuffer)) return;
        LONG size = static_cast<LONG>(fi.bufferSize);
        void* buffer = fi.buffer;
        // Buffer and size go in by address, and the buffer is read back on both outcomes because
        // the call can put another one in its place. On failure fi.text stays null, so the field
        // shows nothing.
        if (!GEEEvaluateExpressionExt(ctx->expressions, expression, &size, &buffer)) {
            fi.buffer = static_cast<char*>(buffer);
            fi.buffer[0] = '\0';
            return;
        }
        fi.buffer = static_cast<char*>(buffer);
        fi.bufferSize = ToolsMemSize(buffer);
        fi.text = fi.buffer;
        // The text's own length: the buffer may be larger than the text it holds.
        fi.length = static_cast<uint32_t>(strnlen(fi.buffer, fi.bufferSize));
        return;
    }
    if (type != GEE_TYPE_NUMBER && type != GEE_TYPE_DATETIME) return;
    fi.valueType = type == GEE_TYPE_NUMBER ? 0 : 1;
    if (!ensureBuffer(ctx, fi, GRE_FORMATTED_SIZE)) return;
    unsigned char cell[13] = {};
    // Makes the buffer an empty string first, so a failed evaluation ends as a zero-length text
    // and not as leftover bytes.
    fi.buffer[0] = '\0';
    if (GEEEvaluateExpression(ctx->expressions, expression, sizeof cell, cell)) {
        if (type == GEE_TYPE_NUMBER)
            GreFormatText(cell, f->picture, fi.buffer, static_cast<int32_t>(fi.bufferSize));
        else
            GreFormatDateValue(ctx, cell, f->picture, fi.buffer, static_cast<int32_t>(fi.bufferSize));
    }
    // A formatted value that begins with blanks starts at its first character.
    char* p = fi.buffer;
    // The terminating zero ends the scan, so a value of blanks alone becomes empty. For "  12" the
    // text starts two bytes into the buffer with length 2; from here on fi.text and fi.buffer can
    // differ, and the buffer is the one to release.
    for (;;) {
        if (*p == ' ') {
            ++p;
        } else if (dbcs() && static_cast<unsigned char>(p[0]) == 0x81 && static_cast<unsigned char>(p[1]) == 0x40) {
            p += 2;  // the double-byte blank
        } else {
            break;
        }
    }
    fi.text = p;
    fi.length = static_cast<uint32_t>(std::strlen(p));
}

// Appends a blank (an automatic-width field followed by a flowing one).
void appendBlank(GreEngineContext* ctx, GreFieldInstance& fi) {
    if (!fi.text || !fi.length) return;
    // The offset is kept because growing the buffer can move it. With "  12" the offset is 2 and
    // the length 2, so 6 bytes are needed: the 4 there, the blank and the terminator.
    const size_t offset = static_cast<size_t>(fi.text - fi.buffer);
    if (!ensureBuffer(ctx, fi, static_cast<uint32_t>(offset + fi.length + 2))) return;
    fi.text = fi.buffer + offset;
    fi.text[fi.length++] = ' ';
    fi.text[fi.length] = '\0';
}

// Rows ------------------------------------------------------------------------------

GreTextRow* addRow(GreEngineContext* ctx, GreTabColumn& column) {
    GreRowBlock* last = column.rows;
    while (last && last->next) last = last->next;
    // Growth adds a block and leaves the existing ones where they are, so row pointers already
    // handed out stay valid. An estimate of 10 gives blocks of 10, 20, 40 rows and so on, up to
    // GRE_ROWS_PER_BLOCK.
    if (!last || last->used == last->capacity) {
        uint32_t capacity = last ? std::min(last->capacity * 2, GRE_ROWS_PER_BLOCK)
                                 : std::clamp<uint32_t>(column.estimate, 1, GRE_ROWS_PER_BLOCK);
        auto* block =
            static_cast<GreRowBlock*>(GreCacheAlloc(ctx, sizeof(GreRowBlock) + capacity * sizeof(GreTextRow)));
        if (!block) return nullptr;
        // Only the capacity is set: the code relies on GreCacheAlloc returning zeroed memory for
        // the used count and the next pointer.
        block->capacity = capacity;
        if (last)
            last->next = block;
        else
            column.rows = block;
        last = block;
    }
    // A block with room was found or made above, so a count beyond the capacity means its header
    // has been overwritten.
    if (last->used > last->capacity) {
        GreInternalError(kModule, 3346);
        return nullptr;
    }
    GreTextRow* row = GreRowsOf(last) + last->used++;
    *row = GreTextRow{};
    ++column.rowCount;
    return row;
}

void freeRows(GreEngineContext* ctx, GreTabColumn& column) {
    // The next pointer is read before its block is freed. The list and the count are cleared
    // together afterwards, leaving the column empty and fit for new rows.
    for (GreRowBlock* b = column.rows; b;) {
        GreRowBlock* next = b->next;
        GreCacheFree(ctx, b);
        b = next;
    }
    column.rows = nullptr;
    column.rowCount = 0;
}

uint32_t countByte(const char* text, uint32_t length, char c) {
    return static_cast<uint32_t>(std::count(text, text + length, c));
}

// The crosstab a field shows: by its formula, or by the name its formula's text gives.
GreCrosstabRec* crosstabOf(GreEngineContext* ctx, const GreFieldRec* f) {
    // Null when no crosstab matches. The field then follows the ordinary text path with an empty
    // text, because evaluateField skips crosstab fields.
    const uint32_t handle = GreFindCrosstabByExpression(ctx, f->formula);
    return handle ? GreCrosstabFromHandle(ctx, handle) : nullptr;
}

// Sink of the tab split: each column's text in a buffer of the pool.
struct ColumnSink : GreSplitSink {
    GreEngineContext* ctx;
    GreTabColumn* columns;
    bool append(uint32_t k, const char* text, uint32_t length) override {
        GreTabColumn& c = columns[k];
        // The length counts text bytes only, so one more is needed for the terminator. Pieces for
        // the same column are appended one after another.
        const uint32_t need = c.length + length + 1;
        if (!c.text || c.textSize < need) {
            // Half again what it holds, so that a long text of many lines is copied a
            // few times in all rather than once a line.
            uint32_t size = std::max<uint32_t>(need + 101, c.textSize + c.textSize / 2);
            // Catches a size that wrapped round 32 bits. Normally a first piece needing 20 bytes
            // asks for 121, and a column holding 10000 that needs 10010 asks for 15000.
            if (size < need) return false;
            char* grown = c.text ? static_cast<char*>(ToolsMemRealloc(c.text, size)) : poolBuffer(ctx, &size);
            if (!grown) return false;
            c.text = grown;
            c.textSize = size;
            // Tells GreFreeBlockInstance that the column has a buffer of its own. Columns that
            // borrow the field's buffer lack the flag, or that buffer would be released twice.
            c.flags |= GRE_COLUMN_OWN_TEXT;
        }
        std::memcpy(c.text + c.length, text, length);
        c.length += length;
        c.text[c.length] = '\0';
        return true;
    }
};

// The state of a line's layout shared by its fields.
struct LineLayout {
    int32_t fullWidth = 0;        // the page's or the column's width
    int32_t groupBottom = 0;      // the lowest row bottom of the line so far
    // Where the previous field's text ended, for a flowing field.
    int32_t lastRowTop = 0;
    int32_t lastRowRight = 0;
    int32_t groupLeft = 0;        // where a flow group's wrapped rows start
    // A flowing field shares its predecessor's last row only when that predecessor has automatic
    // width; after a fixed-width field it keeps its laid-out left.
    bool previousFlexible = false;
    bool havePrevious = false;
};

// Wraps one column's text into rows. `firstLeft` and `firstTop` place the first row
// (a flowing field continues after its predecessor); later rows go under it at `left`.
void wrapColumn(GreEngineContext* ctx, const GreFieldInstance& fi, GreTabColumn& column, const GreWrapSpec& base,
                int32_t left, int32_t top, int32_t firstLeft, int32_t firstTop, int32_t rightLimit, uint32_t rowLimit,
                int32_t* bottom, int32_t* lastTop, int32_t* lastRight) {
    const char* text = column.text;
    const uint32_t length = column.length;
    // Storage: the estimate of the rows the text makes.
    uint32_t estimate;
    // The estimate only sizes the first row block and does not limit the rows; a wrong one costs
    // another block or some unused room.
    if (fi.field->dropDown > 0) {
        estimate = static_cast<uint32_t>(fi.field->dropDown) + 1;
    } else {
        const int32_t textWidth = SpmGetTextSize(fi.realized, text, static_cast<int32_t>(length), nullptr);
        // At least 1, so that a column without width does not divide by zero below.
        const int32_t room = std::max<int32_t>(column.width, 1);
        // The larger of the two counts is taken so that a CR LF pair adds one row, not two. A text
        // 900 wide in a room of 200 with two line ends gives 900 / 200 + 1 + 2 = 7 rows, and the
        // storage estimate becomes 7 + 3 + 1 = 11.
        estimate = static_cast<uint32_t>(textWidth / room + 1) +
                   std::max(countByte(text, length, '\r'), countByte(text, length, '\n'));
    }
    column.estimate = estimate + estimate / 2 + 1;

    // Rows follow each other a font's line apart; each row's own box is the text's
    // height without the leading above the next row.
    const int32_t rowBox = std::max(1, fi.rowHeight - std::max(0, fi.field->metrics[3]));
    uint32_t offset = 0;
    int32_t rowTop = firstTop;
    int32_t rowLeft = firstLeft;
    bool first = true;
    *lastTop = firstTop;
    *lastRight = firstLeft;
    // An empty text makes no row, yet the bottom below still counts one row's box from the
    // starting position, so an empty field takes the height of a single row.
    while (offset < length && column.rowCount < rowLimit) {
        GreWrapSpec spec = base;
        // In a flexible field each row gets what is left up to the right limit. With a limit of
        // 5000, a first row continuing at 1200 has 3800, and the rows wrapped back to 200 have
        // 4800.
        spec.width = base.flexible ? rightLimit - rowLeft : base.width;
        const GreRowCut cut = GreNextTextRow(spec, text, length, offset);
        if (!cut.made) break;
        // An empty cut is legitimate on the first row: a continuing field whose next word does not
        // fit beside its predecessor goes on to the next row. Another empty cut at the left edge
        // of a later row has nothing more to gain and would repeat forever.
        if (cut.next <= offset && cut.bytes == 0 && rowLeft == left && rowTop != firstTop) {
            GreInternalError(kModule, 3383);  // no progress: never loop
            break;
        }
        GreTextRow* row = addRow(ctx, column);
        // The rows made so far are kept, so when memory runs out the field shows the beginning of
        // its text.
        if (!row) {
            GreOutOfMemoryMessage(ctx->window);
            break;
        }
        row->offset = offset;
        row->bytes = cut.bytes;
        row->characters = cut.characters;
        row->width = cut.width;
        row->top = rowTop;
        // Tops advance by the full line distance while the box leaves out the leading: with a
        // distance of 164 and a leading of 14, the rows lie 164 apart and are 150 high.
        row->height = rowBox;
        row->left = rowLeft;
        row->flags = first ? GRE_ROW_FIRST : 0;
        column.measured = std::max(column.measured, cut.width);
        *lastTop = rowTop;
        *lastRight = rowLeft + cut.width;
        first = false;
        offset = cut.next;
        if (offset < length) {
            rowTop += fi.rowHeight;
            rowLeft = left;
        }
    }
    *bottom = std::max(*bottom, *lastTop + rowBox);
    (void)top;
}

}  // namespace

// Walkers -------------------------------------------------------------------------------

GreLineRec* GreInstanceFirstLine(GreEngineContext* ctx, const GreBlockRec* block) {
    // The counting pass and the filling pass both use this walker and GreInstanceNextLine, so a
    // change to which lines are skipped reaches both and keeps the tables' sizes right.
    for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next)
        if (!(line->flags & GRE_LINE_SUPPRESSED)) return line;
    return nullptr;
}

GreLineRec* GreInstanceNextLine(GreEngineContext* ctx, const GreLineRec* line) {
    for (uint32_t l = line->next; auto* next = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = next->next)
        if (!(next->flags & GRE_LINE_SUPPRESSED)) return next;
    return nullptr;
}

// The index runs through the column's blocks as if they were one array: with blocks holding 10 and
// 20 rows, index 12 is entry 2 of the second. Null for a null column or an index past the last
// row.
GreTextRow* GreColumnRow(GreTabColumn* column, uint32_t index) {
    for (GreRowBlock* b = column ? column->rows : nullptr; b; b = b->next) {
        if (index < b->used) return GreRowsOf(b) + index;
        index -= b->used;
    }
    return nullptr;
}

int32_t GreInstanceContentHeight(const GreBlockInstance* instance) {
    int32_t bottom = 0;
    for (uint32_t i = 0; i < instance->lineCount; ++i) {
        const GreInstanceLine& l = instance->lines[i];
        // A hidden line still has its fields laid out; counting their rows would give the block
        // back the height the line gave up.
        if (l.flags & GRE_IL_HIDDEN) continue;
        bottom = std::max(bottom, l.top + l.height);
        for (uint32_t k = 0; k < l.fieldCount; ++k) {
            const GreFieldInstance& fi = l.firstField[k];
            for (uint32_t c = 0; c < fi.columnCount; ++c)
                for (GreRowBlock* b = fi.columns[c].rows; b; b = b->next)
                    for (uint32_t r = 0; r < b->used; ++r) {
                        const GreTextRow& row = GreRowsOf(b)[r];
                        bottom = std::max(bottom, l.top + row.top + row.height);
                    }
        }
    }
    return bottom;
}

// Saving moves the live bit 0 into bit 1 and starts the live bit again at 0; restoring brings bit
// 1 back and drops whatever was toggled meanwhile. A bit of 1 is saved as 2, may become 3 while
// formatting, and is restored as 1. There is one saved level, so a second save before the restore
// loses the first.
void GreLineBackgroundsSave(GreEngineContext* ctx, int restore) {
    for (int row = 0; row < GRE_GROUP_ROWS; ++row)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
            const auto* block = GreRecordAs<GreBlockRec>(ctx, ctx->blocks[row][slot], GRE_KIND_BLOCK);
            if (!block) continue;
            for (uint32_t l = block->firstLine; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE);
                 l = line->next) {
                if (restore)
                    line->alternate = static_cast<uint8_t>((line->alternate >> 1) & 1);
                else
                    line->alternate = static_cast<uint8_t>((line->alternate & 1) << 1);
            }
        }
}

// Formatting ----------------------------------------------------------------------------

int32_t GreBlockItemsBottom(GreEngineContext* ctx, const GreBlockRec* block) {
    // The lowest edge of the block's boxes, pictures and graphs, or 0 when it has none.
    // GreFormatBlockInstance uses it as a lower limit for the instance's height.
    int32_t bottom = 0;
    for (uint32_t b = block->firstBox; const auto* box = GreRecordAs<GreBoxRec>(ctx, b, GRE_KIND_BOX); b = box->item.next)
        bottom = std::max(bottom, box->top + box->height);
    for (uint32_t p = block->firstPicture; const auto* pic = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE);
         p = pic->item.next)
        bottom = std::max(bottom, pic->top + pic->height);
    for (uint32_t g = block->firstGraph; const auto* graph = GreGraphOf(ctx, g); g = graph->link.next)
        bottom = std::max(bottom, graph->top + graph->height);
    return bottom;
}

// Returns null for a null argument or when the instance cannot be allocated. Later shortages of
// memory still give an instance, with some text missing. The caller owns the result, which ends in
// GreFreeBlockInstance.
GreBlockInstance* GreFormatBlockInstance(GreEngineContext* ctx, GreBlockRec* block) {
    if (!ctx || !block) return nullptr;
    // 1. The visible lines and fields, and one allocation for all tables.
    uint32_t lineCount = 0, fieldCount = 0;
    // This pass must skip exactly what the filling pass skips, since the tables are sized from its
    // counts and the filling pass does not check their bounds.
    for (GreLineRec* line = GreInstanceFirstLine(ctx, block); line; line = GreInstanceNextLine(ctx, line)) {
        ++lineCount;
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
             f = field->next)
            if (!(field->flags & GRE_FIELD_SUPPRESSED)) ++fieldCount;
    }
    const uint32_t boxCount = block->boxCount, pictureCount = block->pictureCount, graphCount = block->graphCount;
    const size_t size = sizeof(GreBlockInstance) + lineCount * sizeof(GreInstanceLine) +
                        fieldCount * sizeof(GreFieldInstance) + boxCount * sizeof(uint32_t) +
                        (pictureCount + graphCount) * sizeof(uint64_t);
    auto* inst = static_cast<GreBlockInstance*>(GreCacheAlloc(ctx, static_cast<uint32_t>(size)));
    if (!inst) {
        GreOutOfMemoryMessage(ctx->window);
        return nullptr;
    }
    // The tables lie directly behind the instance in the order lines, fields, boxes, pictures,
    // graphs. They are part of its allocation and are not freed separately.
    char* at = reinterpret_cast<char*>(inst + 1);
    inst->self = inst;
    inst->block = block;
    inst->lineCount = lineCount;
    inst->fieldCount = fieldCount;
    inst->boxCount = boxCount;
    inst->pictureCount = pictureCount;
    inst->lines = reinterpret_cast<GreInstanceLine*>(at);
    at += lineCount * sizeof(GreInstanceLine);
    inst->fields = reinterpret_cast<GreFieldInstance*>(at);
    at += fieldCount * sizeof(GreFieldInstance);
    inst->boxes = boxCount ? reinterpret_cast<uint32_t*>(at) : nullptr;
    at += boxCount * sizeof(uint32_t);
    inst->pictures = pictureCount ? reinterpret_cast<uint64_t*>(at) : nullptr;
    at += pictureCount * sizeof(uint64_t);
    inst->graphs = graphCount ? reinterpret_cast<uint64_t*>(at) : nullptr;
    inst->graphCount = graphCount;
    inst->flags = GRE_INST_NOT_DRAWN | (isBodyRow(block->row) ? uint32_t{GRE_INST_COLUMN_FLOW} : 0u);
    inst->record = ctx->pages.record;
    // Only the header of a group break carries its group's keep setting; other instances leave
    // groupKeep as allocated.
    if (block->slot == GRE_SLOT_HEADER && block->row >= GRE_GROUP_BREAK_FIRST && block->row <= GRE_GROUP_BREAK_LAST) {
        if (const auto* group = GreRecordAs<GreGroupRec>(ctx, block->group, GRE_KIND_GROUP))
            inst->groupKeep = group->keep;
    }

    // 3. The statistics that formulas read follow the block's kind; a page block
    // while a report block is current keeps the report's.
    if (!(block->row == GRE_GROUP_PAGE && ctx->runBlockKind == GRE_GROUP_REPORT)) ctx->runBlockKind = block->row;

    const int32_t fullWidth = fullWidthOf(ctx, block);
    const int32_t thin = GreThinBorderWidth();
    // running is the top of the next line that takes room; kept gathers the heights of hidden
    // lines whose room is to remain at the bottom of the block.
    int32_t running = 0, kept = 0;
    uint32_t fieldIndex = 0, lineIndex = 0;
    for (GreLineRec* line = GreInstanceFirstLine(ctx, block); line; line = GreInstanceNextLine(ctx, line)) {
        GreInstanceLine& il = inst->lines[lineIndex++];
        il.line = line;
        il.firstField = inst->fields + fieldIndex;
        // A copy, because a hidden line clears it for this instance while the definition must keep
        // its setting for the next.
        il.forcedBreak = line->breakSetting;
        // Each line starts as blank and loses the flag at the first field that shows something, so
        // a line without fields stays blank.
        il.flags = GRE_IL_BLANK;
        // a. The line's background: every instance, or every other one.
        if (line->brush && line->brush != GreNullBrush() && !(line->colour1 & GRE_TRANSPARENT)) {
            if (!(line->flags & GRE_LINE_ALTERNATE)) {
                il.flags |= GRE_IL_BACKGROUND;
            } else {
                // The background is drawn while the bit is clear, so from a fresh start the first
                // instance has it, the second does not, and so on. While pages.remaking is set the
                // bit stays put, and instances formatted then do not shift the alternation of
                // later ones.
                if (!(line->alternate & 1)) il.flags |= GRE_IL_BACKGROUND;
                if (!ctx->pages.remaking) line->alternate ^= 1;
            }
        }
        // b. The line's own height.
        int32_t lineHeight = std::max(line->height, line->minimumHeight);

        // c. The fields, evaluated.
        GreFieldInstance* previous = nullptr;
        for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD);
             f = field->next) {
            if (field->flags & GRE_FIELD_SUPPRESSED) continue;
            GreFieldInstance& fi = inst->fields[fieldIndex++];
            ++il.fieldCount;
            fi.field = field;
            fi.previous = previous;
            fi.left = field->laidLeft;
            fi.top = field->top;
            fi.realized = field->realized;
            fi.ascent = field->metrics[2];
            fi.rowHeight = field->realized ? SpmGetFontLineHeight(field->realized) : 0;
            // Must be positive: wrapped rows would otherwise lie on top of each other, and the
            // no-progress test in wrapColumn, which needs a later row to have another top than the
            // first, could not stop its loop.
            if (fi.rowHeight <= 0) fi.rowHeight = ctx->defaultLineHeight > 0 ? ctx->defaultLineHeight : 164;
            // Flowing needs a visible predecessor: the first visible field of a line does not
            // flow, and suppressed fields are passed over when the predecessor is chosen.
            if (previous && GreIsAutomaticLeft(field->left)) fi.flags |= GRE_FI_FLOWS;
            fi.columnCount = 1;
            // A single column uses the entry inside the field itself. A separate table is
            // allocated only for several columns, and the release tells the two apart by this
            // address.
            fi.columns = &fi.column;
            evaluateField(ctx, fi);
            previous = &fi;
        }
        if (il.fieldCount) il.firstField[il.fieldCount - 1].flags |= GRE_FI_LINE_END;
        // A field with text and automatic width that a flowing field follows gets a blank.
        for (uint32_t k = 0; k < il.fieldCount; ++k) {
            GreFieldInstance& fi = il.firstField[k];
            const bool nextFlows = k + 1 < il.fieldCount && (il.firstField[k + 1].flags & GRE_FI_FLOWS);
            // A flow group is a field with the flowing fields directly after it; a field whose
            // successor does not flow closes its group.
            if (!nextFlows) fi.flags |= GRE_FI_GROUP_END;
            if (nextFlows && fi.field->width == GRE_AUTOMATIC) appendBlank(ctx, fi);
        }

        LineLayout layout;
        layout.fullWidth = fullWidth;
        const int32_t lineTopBorder = GreBorderWidth(line->borders[1]);
        for (uint32_t k = 0; k < il.fieldCount; ++k) {
            GreFieldInstance& fi = il.firstField[k];
            GreFieldRec* field = fi.field;
            const bool flexible = field->width == GRE_AUTOMATIC;
            const bool crosstab = (field->flags & GRE_FIELD_CROSSTAB) != 0;
            const int32_t leftBorder = GreBorderWidth(field->borders[0]);
            const int32_t rightBorder = GreBorderWidth(field->borders[2]);
            const int32_t topBorder = GreBorderWidth(field->borders[1]);
            const int32_t bottomBorder = GreBorderWidth(field->borders[3]);
            // The text starts behind the left border and one thin line's width; without a border
            // there is no gap.
            const int32_t inset = leftBorder + (leftBorder ? thin : 0);
            // A flowing field after an automatic-width one continues on its last row.
            const bool continues = (fi.flags & GRE_FI_FLOWS) && layout.havePrevious && layout.previousFlexible;
            if (continues) {
                fi.flags |= GRE_FI_CONTINUES;
                // Moved left by the inset so that the text itself, not the field's edge, starts
                // where the previous one ended: with an end at 1200 and an inset of 30 the field
                // is at 1170 and its text at 1200.
                fi.left = layout.lastRowRight - inset;
            }
            // Set by the field that opens the group and left alone by those flowing after it, so
            // wrapped rows of the whole group return to one left edge.
            if (!(fi.flags & GRE_FI_FLOWS)) layout.groupLeft = fi.left + inset;
            fi.width = flexible ? std::max(0, fullWidth - fi.left) : static_cast<int32_t>(field->width);
            const int32_t textWidth = std::max(0, fi.width - inset - rightBorder);

            // d. Tab columns.
            GreCrosstabRec* xtab = crosstab ? crosstabOf(ctx, field) : nullptr;
            uint32_t columns = 1;
            if (field->tabs && field->tabs->count > 0) {
                // A crosstab field's text is the crosstab's name: its table has the columns.
                columns = xtab ? GreCountTabColumns(field->tabs, fi.width, nullptr, 0)
                               : GreCountTabColumns(field->tabs, fi.width, fi.text, fi.length);
                // No more columns than the crosstab has text for, but at least one, as the layout
                // below works on column 0.
                if (xtab) columns = std::max<uint32_t>(1, std::min(columns, GreCrosstabTextColumns(xtab)));
            }
            if (columns > 1) {
                auto* table = static_cast<GreTabColumn*>(GreCacheAlloc(ctx, columns * sizeof(GreTabColumn)));
                if (!table) {
                    GreOutOfMemoryMessage(ctx->window);
                    // Without the table the field falls back to its built-in single column and is
                    // laid out there.
                    columns = 1;
                } else {
                    fi.columns = table;
                }
            }
            fi.columnCount = static_cast<uint16_t>(columns);

            // e. Suppression of a repeated value.
            if ((field->flags & GRE_FIELD_SUPPRESS_REPEATING) && !crosstab &&
                GreSuppressRepeated(ctx, fi.text, fi.length, field))
                fi.flags |= GRE_FI_SUPPRESSED;

            // f. The line is not blank once a field shows more than blanks, unless the
            // field is a constant (a caption).
            if (il.flags & GRE_IL_BLANK) {
                bool shows = crosstab;
                // A suppressed repeat does not count as shown, so a line holding nothing but
                // repeats can still be treated as blank.
                if (!shows && !(fi.flags & GRE_FI_SUPPRESSED) && fi.length &&
                    std::any_of(fi.text, fi.text + fi.length, [](char c) { return c != ' '; })) {
                    const bool constant = (field->flags & GRE_FIELD_SIMPLE) && ctx->expressions &&
                                          !GEEIsExpressionSimpleInput(ctx->expressions, GreHexp(field->formula));
                    shows = !constant;
                }
                if (shows) il.flags &= ~GRE_IL_BLANK;
            }

            // g. The text of each column.
            // A suppressed value is laid out all the same: the top of a page shows it.
            const char* shown = fi.text ? fi.text : "";
            const uint32_t shownLength = fi.text ? fi.length : 0;
            const uint16_t adjust = field->adjust <= GRE_ADJUST_RIGHT ? field->adjust : uint16_t{GRE_ADJUST_LEFT};
            if (xtab) {
                std::vector<GreTextChain> chains(columns);
                const GreCrosstabRoom room{fi.realized, field->tabs};
                if (GreCrosstabFormatText(ctx, xtab, columns, chains.data(), &room)) {
                    for (uint32_t c = 0; c < columns; ++c) {
                        GreTabColumn& col = fi.columns[c];
                        // One byte more for the terminator; poolBuffer may raise the value, and
                        // the raised size is what is recorded.
                        uint32_t need = GreTextChainLength(&chains[c]) + 1;
                        col.text = poolBuffer(ctx, &need);
                        if (col.text) {
                            col.textSize = need;
                            col.flags |= GRE_COLUMN_OWN_TEXT;
                            col.length = GreTextChainCopy(&chains[c], col.text, need);
                        }
                    }
                }
                // The chains are released whether or not the crosstab could be formatted; the
                // columns hold copies of their own.
                for (GreTextChain& chain : chains) GreTextChainFree(&chain);
            } else if (columns == 1) {
                GreTabColumn& col = fi.columns[0];
                // The column borrows the field's text without GRE_COLUMN_OWN_TEXT, so only the
                // field releases it. For a null text this points at a literal, which the loop
                // below does not write to because the length is then 0.
                col.text = const_cast<char*>(shown);
                col.length = shownLength;
                // Tabs become blanks; a field that may not grow by rows shows one line.
                for (uint32_t i = 0; i < shownLength; ++i) {
                    // Changed in place, one byte for one, so the length holds and fi.text shows
                    // the same blanks.
                    char& c = col.text[i];
                    if (c == '\t' || (field->dropDown == 0 && (c == '\r' || c == '\n'))) c = ' ';
                }
            } else {
                ColumnSink sink;
                sink.ctx = ctx;
                sink.columns = fi.columns;
                if (!GreSplitTabText(shown, shownLength, columns, sink)) GreOutOfMemoryMessage(ctx->window);
            }
            for (uint32_t c = 0; c < columns; ++c) {
                GreTabColumn& col = fi.columns[c];
                if (columns == 1) {
                    col.left = fi.left + inset;
                    col.width = textWidth;
                    col.alignment = flexible ? uint16_t{GRE_ADJUST_LEFT} : adjust;
                } else {
                    int32_t position = 0, width = 0;
                    uint16_t alignment = 0;
                    // Tab positions are measured from the start of the field's text, hence the
                    // field's left and inset are added.
                    GreTabsColumnPosition(field->tabs, static_cast<int32_t>(c), &position, &width, &alignment);
                    col.left = fi.left + inset + position;
                    col.width = width;
                    col.alignment = alignment <= GRE_ADJUST_RIGHT ? alignment : uint16_t{GRE_ADJUST_LEFT};
                }
            }

            // A number or a date too wide for its fixed field shows as "#" filling the
            // width: cut, it would read as another value ("2/29/2024 6:0").
            if (fi.valueType <= 1 && !flexible && field->dropDown == 0 && columns == 1 && fi.columns[0].length &&
                fi.realized && !GreTextFits(fi.realized, fi.columns[0].text, fi.columns[0].length, textWidth)) {
                // Done after the check for repeated values, which must compare the real texts: two
                // different values that are both too wide could look alike as rows of "#".
                const uint32_t count = GreHashCount(fi.realized, textWidth);
                if (ensureBuffer(ctx, fi, count + 1)) {
                    std::memset(fi.buffer, '#', count);
                    fi.buffer[count] = '\0';
                    // The text now starts at the beginning of the buffer, without any skipped
                    // blanks, and the column must be pointed at it again because ensureBuffer may
                    // have moved the buffer.
                    fi.text = fi.buffer;
                    fi.length = count;
                    fi.columns[0].text = fi.buffer;
                    fi.columns[0].length = count;
                    fi.flags |= GRE_FI_OVERFLOW;
                }
            }

            // h. Rows.
            const int32_t rowsTop = fi.top + topBorder;
            int32_t bottom = rowsTop;
            int32_t lastTop = rowsTop, lastRight = fi.left + inset;
            for (uint32_t c = 0; c < columns; ++c) {
                GreTabColumn& col = fi.columns[c];
                GreWrapSpec spec;
                spec.realized = fi.realized;
                spec.width = col.width;
                spec.fullWidth = fullWidth;
                spec.oneRow = (field->flags & GRE_FIELD_ONE_ROW) != 0;
                spec.wraps = field->dropDown != 0;
                spec.flexible = flexible && columns == 1;
                spec.tabColumn = field->tabs && field->tabs->count > 0;
                // A drop-down of 0 allows one row. Any other value sets no limit on rows here, not
                // even a positive one, which serves only as the storage estimate.
                const uint32_t limit = field->dropDown == 0 ? 1 : UINT32_MAX;
                int32_t firstLeft = col.left, firstTop = rowsTop;
                // Only the first column joins the predecessor's last row; other tab columns start
                // at their own position and at the field's top.
                if (continues && c == 0) {
                    firstLeft = layout.lastRowRight;
                    firstTop = layout.lastRowTop;
                }
                const int32_t left = (continues || (fi.flags & GRE_FI_FLOWS)) && columns == 1 ? layout.groupLeft
                                                                                             : col.left;
                int32_t colTop = 0, colRight = 0;
                // For a flexible field the right limit works out to the full width less the right
                // border, because fi.left and the inset cancel out; this holds wherever the field
                // begins, as long as any width is left.
                wrapColumn(ctx, fi, col, spec, left, rowsTop, firstLeft, firstTop, fi.left + inset + col.width,
                           limit, &bottom, &colTop, &colRight);
                if (flexible && columns == 1) {
                    // Rows of a flexible field may reach the full width.
                    (void)0;
                }
                // A field flowing after this one continues from the first column's last row, not
                // from the longest column.
                if (c == 0) {
                    lastTop = colTop;
                    lastRight = colRight;
                }
            }
            fi.textBottom = bottom + bottomBorder;
            layout.groupBottom = std::max(layout.groupBottom, fi.textBottom);
            layout.havePrevious = true;
            layout.previousFlexible = flexible;
            layout.lastRowTop = lastTop;
            layout.lastRowRight = lastRight;
        }

        // i. The line's height: its text, its own height, its minimum height.
        const int32_t lineBottomBorder = GreBorderWidth(line->borders[3]);
        // The text can only make the line taller; a line without fields keeps its own or its
        // minimum height.
        if (il.fieldCount) lineHeight = std::max(lineHeight, layout.groupBottom + lineBottomBorder);
        (void)lineTopBorder;

        // j. A blank line that asks for it takes no room.
        il.top = running;
        // Three lines of 200 with the middle one hidden get the tops 0, 200 and 200. The total is
        // 400, or 600 when the hidden line's room goes to the bottom of the block.
        if ((il.flags & GRE_IL_BLANK) && (line->flags & GRE_LINE_BLANK_SUPPRESS)) {
            il.flags |= GRE_IL_HIDDEN;
            il.height = 0;
            if (line->flags & GRE_LINE_BLANK_TO_BOTTOM) kept += lineHeight;
            // A forced break on a line that vanishes would be lost with it, so the whole instance
            // takes it over and the line's own is cleared.
            if (il.forcedBreak) inst->flags |= GRE_INST_BREAK_BEFORE;
            il.forcedBreak = 0;
        } else {
            il.height = lineHeight;
            running += lineHeight;
        }
    }
    // Checks that the filling pass used exactly the lines and fields counted for the allocation.
    if (fieldIndex != fieldCount || lineIndex != lineCount) GreInternalError(kModule, 3396);

    // 5. Height, slack. The block holds its boxes, pictures and graphs whole: an item
    // made taller than the block's lines (a chart given its height in Format Graph) is
    // drawn at that height, its room below the lines taken as the minimum height is.
    const int32_t content = kept + GreInstanceContentHeight(inst);
    const int32_t least = std::max(block->minimumHeight, GreBlockItemsBottom(ctx, block));
    inst->keptSpace = kept;
    // Slack is the part of the height that no content fills: content 600 with a least height of
    // 800 gives slack 200 and height 800, while content 900 gives slack 0 and height 900.
    inst->slack = std::max(0, least - content);
    inst->height = std::max(content, least);

    // 6. Boxes and pictures.
    uint32_t k = 0;
    for (uint32_t b = block->firstBox; const auto* box = GreRecordAs<GreBoxRec>(ctx, b, GRE_KIND_BOX);
         b = box->item.next) {
        // The table was sized from the block's stored count, so a longer chain is cut off here;
        // the number actually entered is recorded after the loop.
        if (k < boxCount) inst->boxes[k++] = b;
    }
    inst->boxCount = k;
    k = 0;
    const bool exporting = GreOutputMode(ctx) != 0;
    for (uint32_t p = block->firstPicture; const auto* picture = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE);
         p = picture->item.next) {
        if (k >= pictureCount) break;
        uint32_t object = picture->object;
        if (picture->symbolKind == GRE_KIND_INPUT) {
            // Starts from nothing, so an input without a position, a missing cell or a cell of
            // another type leaves an empty entry. Positions count from 1 and cells from 0.
            object = 0;
            if (const auto* input = GreRecordAs<GreInputRec>(ctx, picture->symbol, GRE_KIND_INPUT)) {
                const GreValueCell* cell = input->position ? GreRowCell(ctx, input->position - 1) : nullptr;
                if (cell && cell->type == GRE_TYPE_OBJECT) std::memcpy(&object, cell->value, sizeof object);
            }
        } else if (picture->symbolKind == GRE_KIND_VARIABLE) {
            const auto* variable = GreRecordAs<GreVariableRec>(ctx, picture->symbol, GRE_KIND_VARIABLE);
            object = variable ? variable->object : 0;
        }
        uint64_t entry = object;
        // The low 32 bits hold the object and bit 32 marks it as the instance's own: copy 0x12 is
        // stored as 0x100000012. When exporting, the original is entered without the mark, so
        // freeing the instance leaves it alone. A failed copy gives 0.
        if (object && !exporting) {
            const uint32_t copy = GoomCloneObject(object);
            entry = copy ? (uint64_t{copy} | (uint64_t{1} << 32)) : 0;
        }
        // Empty entries are stored as well, so an index in the table still matches the picture's
        // place in the block's chain.
        inst->pictures[k++] = entry;
    }
    inst->pictureCount = k;

    // 7. Graphs: each is rendered for this record and held as the instance's own
    // picture. The plain-text export shows none, so it renders none.
    k = 0;
    const bool plainText = GreOutputMode(ctx) == GRE_OUTPUT_TEXT;
    for (uint32_t g = block->firstGraph; const auto* graph = GreGraphOf(ctx, g); g = graph->link.next) {
        if (k >= graphCount) break;
        const uint32_t object = plainText ? 0 : GreGraphFillControl(ctx, g);
        // A rendered graph is marked as owned in every output mode, unlike a picture, because it
        // was made for this instance alone. The text export or a failed rendering leaves 0 in its
        // place.
        inst->graphs[k++] = object ? (uint64_t{object} | (uint64_t{1} << 32)) : 0;
    }
    inst->graphCount = k;
    return inst;
}

// Makes an instance without a block, lines or tables, flagged as a page header or page footer, so
// the chain can carry that mark when there is nothing to print. It is released like any other
// instance.
GreBlockInstance* GreEmptyInstance(GreEngineContext* ctx, uint16_t slot) {
    auto* inst = static_cast<GreBlockInstance*>(GreCacheAlloc(ctx, sizeof(GreBlockInstance)));
    if (!inst) {
        GreOutOfMemoryMessage(ctx ? ctx->window : nullptr);
        return nullptr;
    }
    inst->self = inst;
    inst->flags = GRE_INST_NOT_DRAWN | (slot == GRE_SLOT_HEADER ? GRE_INST_PAGE_HEADER : GRE_INST_PAGE_FOOTER);
    inst->record = ctx ? ctx->pages.record : 0;
    return inst;
}

// Does not unlink the instance: whoever frees one that is still in the chain must take it out
// first or drop the whole chain. Null is accepted.
void GreFreeBlockInstance(GreEngineContext* ctx, GreBlockInstance* inst) {
    if (!inst) return;
    for (uint32_t i = 0; i < inst->fieldCount; ++i) {
        GreFieldInstance& fi = inst->fields[i];
        for (uint32_t c = 0; c < fi.columnCount; ++c) {
            GreTabColumn& col = fi.columns[c];
            freeRows(ctx, col);
            if (col.flags & GRE_COLUMN_OWN_TEXT) poolRelease(ctx, col.text);
        }
        // Rows and own texts are released first, because they are reached through this table.
        if (fi.columns && fi.columns != &fi.column) GreCacheFree(ctx, fi.columns);
        poolRelease(ctx, fi.buffer);
    }
    for (uint32_t i = 0; i < inst->pictureCount; ++i)
        if (GrePictureOwned(inst->pictures[i]) && GrePictureObject(inst->pictures[i]))
            GoomDeleteObject(GrePictureObject(inst->pictures[i]));
    for (uint32_t i = 0; i < inst->graphCount; ++i)
        if (GrePictureOwned(inst->graphs[i]) && GrePictureObject(inst->graphs[i]))
            GoomDeleteObject(GrePictureObject(inst->graphs[i]));
    GreCacheFree(ctx, inst->parts);
    // Last, because the line, field, picture and graph tables read above lie in this same
    // allocation.
    GreCacheFree(ctx, inst);
}

// Empties the chain and also frees the prepared page footer and header, which are held by pointers
// of their own. The keep state is reset with them, since firstKept could otherwise point at a
// freed instance.
void GreFreeAllInstances(GreEngineContext* ctx) {
    GrePageRun& p = ctx->pages;
    for (GreBlockInstance* i = p.head; i;) {
        GreBlockInstance* next = i->next;
        GreFreeBlockInstance(ctx, i);
        i = next;
    }
    p.head = p.tail = nullptr;
    p.chainFooters = 0;
    GreFreeBlockInstance(ctx, p.preparedFooter);
    GreFreeBlockInstance(ctx, p.preparedHeader);
    p.preparedFooter = p.preparedHeader = nullptr;
    p.keeping = 0;
    p.firstKept = nullptr;
    p.keptHeight = 0;
}

// Reports instances still in the chain at a point where none are expected, then frees them all the
// same. A prepared header or footer is freed without a report.
void GreAssertNoInstances(GreEngineContext* ctx) {
    if (ctx->pages.head) GreInternalError(kModule, 145);
    GreFreeAllInstances(ctx);
}
