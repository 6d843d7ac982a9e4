// What both default layout generators share: widths, literals and the steps that make
// lines, fields, break groups and the page-number line through the engine's messages.
#include "grelaygen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "greblock.h"
#include "grefonts.h"
#include "greinfile.h"
#include "greitems.h"
#include "grectx.h"
#include "gregdi.h"
#include "gregee.h"
#include "greinput.h"
#include "grerec.h"
#include "grestrings.h"
#include "grevalue.h"
#include "diclave.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

// The same value serves for both uses, in thousandths of an inch like the other widths here, so
// 125 is an eighth of an inch.
constexpr int32_t kGap = 125;  // between fields, and the indent of each further row
constexpr int32_t kWidest = 30000;
// The rows of the data file that the fields are fitted to.
constexpr uint32_t kFittedRows = 200;

// The buffer starts zeroed, so an id without a string gives an empty text. A string longer than
// 127 characters is cut there.
std::string loadString(const GreEngineContext* ctx, UINT id) {
    char text[128] = {};
    LoadStringA(ctx->resourceInstance, id, text, sizeof text);
    return text;
}

LRESULT send(GreEngineContext* ctx, UINT message, WPARAM wParam, const void* record) {
    return GreSendOwn(ctx, message, wParam, reinterpret_cast<LPARAM>(record));
}

// The index counts from 1 in list order. Index 0 and an index beyond the list give null, as does a
// chain that ends early, because the walk stops at the first handle that is no input record.
const GreInputRec* inputAt(const GreEngineContext* ctx, uint32_t index) {
    uint32_t n = 0;
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputRec>(const_cast<GreEngineContext*>(ctx), h, GRE_KIND_INPUT);
         h = r->next)
        if (++n == index) return r;
    return nullptr;
}

// The blocks of the report's groups (the group column itself holds no block).
template <typename Visit>
bool anyBlock(const GreEngineContext* ctx, Visit&& visit) {
    // Empty slots are skipped, and the walk stops at the first block for which the visitor answers
    // true. A visitor that must reach all blocks therefore has to answer false.
    for (const auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_GROUP_COLUMN; ++slot)
            if (row[slot] && visit(row[slot])) return true;
    return false;
}

}  // namespace

bool GreLayoutWriter::hasContents() const {
    return anyBlock(ctx_, [&](uint32_t handle) {
        // A handle that no longer leads to a block record counts as empty.
        const auto* b = GreRecordAs<GreBlockRec>(ctx_, handle, GRE_KIND_BLOCK);
        return b && (b->firstLine || b->firstBox || b->firstPicture || b->firstGraph);
    });
}

void GreLayoutWriter::clear() {
    // The visitor's false keeps the walk going. The blocks themselves stay in the table and lose
    // just what they hold.
    anyBlock(ctx_, [&](uint32_t handle) {
        GreDeleteBlockContents(ctx_, handle);
        return false;
    });
}

namespace {

// A number picture that shows the column's currency or "%" where its values show it,
// before or after the digits, apart by a blank where they are.
std::string WithAffix(std::string picture, const csvtext::NumberForm& form) {
    if (form.affix.empty()) return picture;
    // Without a number part the picture would consist of the literal alone and show no digits.
    if (picture.empty()) picture = "0.##########";
    std::string literal = "\"" + form.affix + "\"";
    // The blank goes on the side that faces the digits, outside the quotes. With picture 0.00, a
    // "%" that follows apart gives 0.00 "%", and a "$" that stands before without a gap gives
    // "$"0.00.
    if (form.affixApart) literal = form.affixBefore ? literal + " " : " " + literal;
    return form.affixBefore ? literal + picture : picture + literal;
}

// Whether a date cell holds a time of day, and one with seconds.
void TimeOf(const unsigned char* cell, bool& time, bool& seconds) {
    DateTimeRecord r{};
    // The first byte of a date cell is its length. An empty cell leaves both flags as earlier rows
    // set them.
    if (!cell[0]) return;
    datitd(cell + 1, cell[0], &r);  // answers the microseconds, not whether it read
    // The flags gather over the rows and are not cleared here. A value at exactly midnight adds
    // nothing, so a column of such values counts as plain dates.
    time = time || r.hour || r.minute || r.second;
    seconds = seconds || r.second;
}

}  // namespace

std::vector<GreFittedInput> GreFitDataFile(GreEngineContext* ctx) {
    std::vector<csvtext::NumberForm> forms;
    const std::vector<std::vector<GreSampleCell>> rows = GreSampleDataFile(ctx, kFittedRows, &forms);
    if (rows.empty()) return {};
    // The types are collected first so that one index i serves as the input's place in the list,
    // its cell in each sampled row and its entry in forms.
    std::vector<uint16_t> types;
    for (uint32_t h = ctx->firstInput; auto* r = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = r->next)
        types.push_back(r->dataType);
    std::vector<GreFittedInput> fitted(types.size());
    char datePicture[GRE_FIELD_PICTURE_SIZE] = {};
    GreDefaultDatePicture(datePicture, sizeof datePicture);
    // Each column's picture is settled before its widths are measured, because the picture decides
    // how long the formatted text is.
    for (size_t i = 0; i < types.size(); ++i) {
        const bool number = types[i] == GRE_TYPE_NUMBER;
        // Inputs of other types keep width 0 and an empty picture, which leaves the choice to the
        // caller.
        if (!number && types[i] != GRE_TYPE_DATE) continue;
        // The largest count of the sampled rows wins: values with 0, 1 and 2 decimals give 2. Rows
        // too short to hold this column are passed over.
        int decimals = 0;
        if (number)
            for (const auto& row : rows)
                if (i < row.size()) decimals = std::max(decimals, GreNumberDecimals(row[i].data()));
        // The same decimals on every value, so that the points stand in one column.
        if (decimals) {
            char picture[GRE_PICTURE_SIZE] = {};
            GreDecimalsPicture(decimals, picture, sizeof picture);
            fitted[i].picture = picture;
        }
        // This has to follow the decimals step, since the affix is joined to the finished number
        // picture. A column beyond the end of forms keeps the picture it has.
        if (number && i < forms.size()) fitted[i].picture = WithAffix(fitted[i].picture, forms[i]);
        // Dates that carry a time of day show it.
        if (!number) {
            bool time = false, seconds = false;
            for (const auto& row : rows)
                if (i < row.size()) TimeOf(row[i].data(), time, seconds);
            // One value with a time of day puts the time on the whole column, and one with seconds
            // adds the seconds. When no default date picture came back, the tools library's own is
            // used as the date part.
            if (time) {
                char date[GRE_FIELD_PICTURE_SIZE] = {};
                if (!datePicture[0]) ToolsDefaultDatePicture(date, sizeof date);
                fitted[i].picture = std::string(datePicture[0] ? datePicture : date) + (seconds ? " hhhh:mm:ss" : " hhhh:mm");
            }
        }
        int32_t widest = 0;
        for (const auto& row : rows) {
            // Missing cells, null numbers and empty dates are left out, so they cannot affect the
            // width.
            if (i >= row.size() || (number ? ToolsNumIsNull(row[i].data()) != FALSE : row[i][0] == 0)) continue;
            char text[GRE_FORMATTED_SIZE] = {};
            // A date column without times is measured with the default date picture, but its own
            // picture stays empty in the result. Text that cannot be formatted adds no width.
            const int made = number ? GreFormatText(row[i].data(), fitted[i].picture.c_str(), text, sizeof text)
                                    : GreFormatDateValue(ctx, row[i].data(),
                                                         fitted[i].picture.empty() ? datePicture : fitted[i].picture.c_str(),
                                                         text, sizeof text);
            if (made) widest = std::max(widest, GreDefaultFontTextWidth(ctx, text));
        }
        // A letter more: the report's device may measure the text a little wider than
        // the screen does.
        if (widest) fitted[i].width = widest + ctx->letterWidth;
    }
    return fitted;
}

int32_t GreDefaultFieldWidth(const GreEngineContext* ctx, uint16_t dataType) {
    // Without a context the letter width counts as 0, and then the types other than string get
    // width 0.
    const int32_t c = ctx ? ctx->letterWidth : 0;
    switch (dataType) {
    case GRE_TYPE_DATE: return 8 * c;
    case GRE_TYPE_NUMBER: return 6 * c;
    // A string field gets 500 when no letter width is known. With a letter width of 100 it gets
    // 2100.
    case GRE_TYPE_STRING: return c ? 21 * c : 500;
    default: return 5 * c;
    }
}

std::string GreQuotedText(const GreEngineContext* ctx, const char* text) {
    // An apostrophe is used when there is no context or the report has no quote character set.
    const char quote = ctx && ctx->quoteText[0] ? ctx->quoteText[0] : '\'';
    std::string literal(1, quote);
    // A null text is treated as empty and gives just the two quotes. With the apostrophe as quote,
    // it's becomes 'it''s'.
    for (const char* p = text ? text : ""; *p; ++p) {
        literal += *p;
        if (*p == quote) literal += quote;  // a quote inside the text is written twice
    }
    literal += quote;
    return literal;
}

int32_t GreLayoutWriter::usableWidth() const {
    // Worked out anew from the context on each call, so a caller that changes the page or its
    // margins should ask again instead of keeping an old result.
    return ctx_->pageWidth - ctx_->marginLeft - ctx_->marginRight;
}

int32_t GreLayoutWriter::snap(int32_t value, bool on) const {
    return on && ctx_->gridOn ? GreSnapToGrid(ctx_->gridOn, ctx_->gridStep, ctx_->metric, value) : value;
}

int32_t GreLayoutWriter::snapWide(int32_t value) const {
    // Plain snapping may land below the value, which would cut off the text the field is made for.
    // On a grid of 250 that rounds to the nearest line, 1100 first gives 1000; the retries from
    // 1100 and 1162 give 1000 and then 1250, which is kept.
    int32_t snapped = snap(value);
    // The grid is at most an inch: a step of a sixteenth of it finds the next line.
    for (int32_t more = value; snapped < value && more <= value + 1000; more += 62) snapped = snap(more);
    // If no try reached the value, the value itself is used unsnapped.
    return std::max(snapped, value);
}

int32_t GreLayoutWriter::snapBelow(int32_t value, bool on) const {
    // The mirror of snapWide. On the same grid 1200 first gives 1250; trying 1200, 1138 and 1076
    // ends at 1000. With snapping off the value comes back unchanged and the loop does not run.
    int32_t snapped = snap(value, on);
    for (int32_t less = value; snapped > value && less >= value - 1000; less -= 62) snapped = snap(less, on);
    return std::min(snapped, value);
}

uint32_t GreLayoutWriter::block(uint16_t row, uint16_t slot) const {
    // A place outside the table answers 0 like an empty one. addLine passes that 0 on, so callers
    // can chain the two and test just the final handle.
    return row < GRE_GROUP_ROWS && slot < GRE_BLOCK_COLUMNS ? ctx_->blocks[row][slot] : 0;
}

uint32_t GreLayoutWriter::addLine(uint32_t blockHandle) {
    if (!blockHandle) return 0;
    GreLineCreateRecord record{};
    record.block = blockHandle;
    const auto* last = blockHandle == lastBlock_ ? GreRecordAs<GreLineRec>(ctx_, lastLine_, GRE_KIND_LINE) : nullptr;
    // The remembered line is used only while it still exists, belongs to this block and has no
    // successor. Otherwise a line added or deleted by someone else would put the new one in the
    // wrong place, so the block is asked for its last line.
    record.after = last && last->block == blockHandle && !last->next ? lastLine_ : GreBlockGetLastLine(ctx_, blockHandle);
    const auto line = static_cast<uint32_t>(send(ctx_, WM_GRE_LINE_CREATE, 0, &record));
    // A failed creation also forgets the remembered line, so the next call looks it up afresh.
    lastBlock_ = line ? blockHandle : 0;
    lastLine_ = line;
    return line;
}

uint32_t GreLayoutWriter::addField(uint32_t line, uint32_t after, const Field& field) {
    if (!line) return 0;
    GreFieldCreateRecord record{};
    record.line = line;
    record.after = after;
    // The cast carries GRE_AUTOMATIC through unchanged, so the same members take either a position
    // or the request for an automatic one.
    record.left = static_cast<uint32_t>(field.left);
    record.width = static_cast<uint32_t>(field.width);
    record.adjust = field.adjust;
    record.formula = field.formula.empty() ? 0 : GreParseExpression(ctx_, field.formula.c_str());
    // The record starts zeroed and one byte is held back, so the picture stays terminated even
    // when a long one is cut.
    if (field.picture) std::strncpy(record.picture, field.picture, sizeof record.picture - 1);
    record.flags = field.text ? GRE_FIELD_CREATE_ONE_ROW : 0;
    record.suppressRepeating = field.suppressRepeating ? 1 : 0;
    return static_cast<uint32_t>(send(ctx_, WM_GRE_FIELD_CREATE, 0, &record));
}

uint32_t GreLayoutWriter::addText(uint32_t line, uint32_t after, const char* text, int32_t left, int32_t width,
                                  uint16_t adjust) {
    Field field;
    field.left = left;
    field.width = width;
    field.adjust = adjust;
    // Quoting makes the formula a constant, so text that looks like an input name or a function
    // call is shown as it stands.
    field.formula = GreQuotedText(ctx_, text);
    field.text = true;
    return addField(line, after, field);
}

uint32_t GreLayoutWriter::addInputField(uint32_t line, uint32_t after, uint32_t input, int32_t left, int32_t width,
                                        const char* numberPicture, const char* datePicture) {
    const auto* rec = GreRecordAs<GreInputRec>(ctx_, input, GRE_KIND_INPUT);
    if (!rec) return 0;
    // Declared outside the switch because the field keeps just a pointer to the picture, which
    // must stay valid until addField has copied it.
    char systemDate[GRE_FIELD_PICTURE_SIZE] = {};
    Field field;
    field.left = left;
    field.width = width;
    field.formula = rec->name;
    switch (rec->dataType) {
    case GRE_TYPE_DATE:
        if (!datePicture) {
            GreDefaultDatePicture(systemDate, sizeof systemDate);
            datePicture = systemDate;
        }
        field.picture = datePicture;
        break;
    case GRE_TYPE_NUMBER: field.picture = numberPicture; break;
    case GRE_TYPE_STRING: break;
    default: return 0;
    }
    return addField(line, after, field);
}

void GreLayoutWriter::oneColumn() { SendMessageA(ctx_->window, WM_GRE_REPORT_SET_COLUMNS, 1, 0); }

void GreLayoutWriter::widen(int32_t needed) {
    needed = std::min(needed, kWidest);
    // The page is never made narrower. The request is capped first, so a page already at the cap
    // or beyond is left alone.
    if (ctx_->pageWidth >= needed) return;
    const GrePageSize size{needed, ctx_->pageHeight};
    send(ctx_, WM_GRE_REPORT_SET_PAGE_SIZE, 0, &size);
}

bool GreLayoutWriter::breakGroup(uint16_t level, uint32_t input, int32_t indent) {
    GreGroupCreateRecord group{};
    group.type = level;
    group.breakInput = input;
    // The group must be created first, since the header and footer handles are read from the block
    // table afterwards.
    if (!send(ctx_, WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &group)) return false;
    const auto* rec = GreRecordAs<GreInputRec>(ctx_, input, GRE_KIND_INPUT);
    const uint32_t header = block(level, GRE_SLOT_HEADER);
    const uint32_t line = addLine(header);
    if (!line) return false;
    const std::string caption = std::string(rec ? rec->name : "") + loadString(ctx_, IDS_LAYOUT_NAME_END);
    const uint32_t text = addText(line, 0, caption.c_str(), indent, static_cast<int32_t>(GRE_AUTOMATIC), 0);
    if (!text) return false;
    // Object and untyped inputs get the caption alone. For the others a field that cannot be made
    // fails the whole step.
    if (rec && rec->dataType != GRE_TYPE_OBJECT && rec->dataType != GRE_TYPE_NONE &&
        !addInputField(line, text, input, static_cast<int32_t>(GRE_AUTOMATIC), static_cast<int32_t>(GRE_AUTOMATIC)))
        return false;
    // The header ends with an empty line below the caption, and the footer gets one empty line.
    return addLine(header) && addLine(block(level, GRE_SLOT_FOOTER));
}

bool GreLayoutWriter::breakGroups(int32_t step, bool snapOn) {
    // A level-1 header means the report already has its groups. They are kept, and the answer is
    // success.
    if (ctx_->blocks[1][GRE_SLOT_HEADER]) return true;
    // At most eight levels are made. With a step of 125, levels 1, 2 and 3 start at 0, 125 and 250
    // before snapping. Running out of inputs early is no failure.
    for (uint32_t level = 1; level <= ctx_->breakInputCount && level <= 8; ++level) {
        const GreInputRec* input = inputAt(ctx_, level);
        if (!input) break;
        if (!breakGroup(static_cast<uint16_t>(level), input->head.handle, snap(step * static_cast<int32_t>(level - 1), snapOn)))
            return false;
    }
    return true;
}

bool GreLayoutWriter::pageNumberLine(bool snapHalf) {
    const uint32_t footer = block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER);
    // An existing last line is shared with the fields it already has; a new line is made only when
    // the footer has none.
    uint32_t line = GreBlockGetLastLine(ctx_, footer);
    if (!line) line = addLine(footer);
    if (!line) return false;
    const int32_t usable = usableWidth();
    const int32_t half = snapBelow(usable / 2, snapHalf);
    uint32_t last = 0;  // the line's last field: the new ones follow it
    const auto* lineRec = GreRecordAs<GreLineHead>(ctx_, line, GRE_KIND_LINE);
    for (uint32_t h = lineRec ? lineRec->firstField : 0; h;) {
        last = h;
        const auto* field = GreRecordAs<GreFieldHead>(ctx_, h, GRE_KIND_FIELD);
        h = field ? field->next : 0;
    }
    // The text is right-adjusted in the left half and the number starts where that half ends, so
    // the two meet in the middle. A usable width of 7001 without snapping gives 3500 and 3501.
    const uint32_t text = addText(line, last, loadString(ctx_, IDS_LAYOUT_PAGE).c_str(), 0, half, 2);
    if (!text) return false;
    Field number;
    number.left = half;
    number.width = usable - half;  // to the margin, whichever way the half was snapped
    number.formula = "PageNumber()";
    // Kept in a named string because the field holds just a pointer to its characters until
    // addField copies them.
    const std::string picture = loadString(ctx_, IDS_COUNT_PICTURE);
    number.picture = picture.c_str();
    return addField(line, text, number) != 0;
}

bool GreLayoutWriter::dateLine(uint32_t blockHandle, bool snapOn) {
    const uint32_t line = addLine(blockHandle);
    if (!line) return false;
    char picture[GRE_FIELD_PICTURE_SIZE] = {};
    GreDefaultDatePicture(picture, sizeof picture);
    // The widest date of a year: every month, on a day of two digits, every weekday.
    int32_t widest = 0;
    for (WORD month = 1; month <= 12; ++month) {
        // The members run year, month, day of the week, day: the 0 is the unset weekday and 28 the
        // day.
        const SYSTEMTIME day = {2088, month, 0, 28, 0, 0, 0, 0};
        unsigned char cell[13] = {};
        char text[GRE_FORMATTED_SIZE] = {};
        // A month that cannot be converted or formatted is passed over. If all fail, the minimum
        // width below still holds.
        if (GreDateCellFromClock(day, false, cell) && GreFormatDateValue(ctx_, cell, picture, text, sizeof text))
            widest = std::max(widest, GreDefaultFontTextWidth(ctx_, text));
    }
    // A letter more, as for the values: the device may measure a little wider.
    const int32_t usable = usableWidth();
    const int32_t wanted = std::max(1000, widest + ctx_->letterWidth);
    Field date;
    // Snapping may widen the field past the space between the margins, so the limit is applied
    // last.
    date.width = std::min(snapOn && ctx_->gridOn ? snapWide(wanted) : wanted, usable);
    // The left edge snaps downwards so that the right edge stays inside the margin. With a usable
    // width of 7400, a width of 1250 and a nearest-line grid of 250, 6150 becomes 6000 and the
    // field ends at 7250.
    date.left = std::max(snapBelow(usable - date.width, snapOn), 0);
    date.adjust = 2;
    date.formula = "CurrentDate()";
    date.picture = picture;
    return addField(line, 0, date) != 0;
}
