// Tab settings of fields: validation, the field's copy, the column arithmetic with a
// repeating pattern, the list of a dialog, a crosstab field's default columns and
// the report's table of settings in the report file.
#include "gretabs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "greobj.h"
#include "grectx.h"
#include "gregee.h"
#include "greitems.h"
#include "grelength.h"
#include "gremain.h"
#include "grerec.h"
#include "grergxtb.h"
#include "grextab.h"
#include "grestrings.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

// Keeps the tab settings of a field as one variable-length record, a 4-byte header followed by
// 10-byte column entries, and gives each field record its own copy. Setting validates and replaces
// that copy, while the column functions only read a record and compute columns past its last entry
// from the entries marked as repeating. For the report file, GreTabsTableSize must run before
// GreTabsTableFill: it yields the size of the buffer and numbers the fields, and the fill then
// writes the records in the same walk order. GreTabsTableEntry finds a record again by that
// number, and GreTabsConvertOld first widens tables whose entries have 8 bytes.
constexpr uint32_t kHeader = 4;
constexpr uint32_t kEntry = 10;
constexpr uint32_t kOldEntry = 8;
constexpr int kCrosstabRows = 8;
constexpr int kStatistics = 13;
// Widths of the columns of each crosstab statistic, in the order of their numbers.
constexpr int16_t kStatWidths[kStatistics] = {750, 750, 500, 500, 500, 500, 750, 750, 500, 500, 750, 500, 500};

int64_t endOf(const GreTabEntry& e) { return static_cast<int64_t>(e.position) + e.width; }

// Negative when entry i starts before the end of its predecessor, since validation does not ask
// for ordered or separate columns.
int64_t gapOf(const GreTabSettings* tabs, int32_t i) {
    return i == 0 ? tabs->entries[0].position : tabs->entries[i].position - endOf(tabs->entries[i - 1]);
}

// The step by which entry i moves the running end in a repeated pass: its gap to the
// entry before it (the first entry its position) and its width.
int64_t stepOf(const GreTabSettings* tabs, int32_t i) { return gapOf(tabs, i) + tabs->entries[i].width; }

// The repeating part of a pattern: how many entries repeat and the length of one
// pass. A pattern without repeating entries, or one whose pass has no length, does
// not repeat: its columns end with the record.
bool repeatOf(const GreTabSettings* tabs, int32_t* count, int64_t* length) {
    *count = 0;
    *length = 0;
    // Both flags count: the record's own repeat switch must be on, and then each entry says
    // whether it takes part.
    if (!tabs || tabs->count <= 0 || !tabs->repeat) return false;
    for (int32_t i = 0; i < tabs->count; ++i) {
        if (!tabs->entries[i].repeat) continue;
        ++*count;
        *length += stepOf(tabs, i);
    }
    // GreTabsFindColumn divides by the length and GreTabsColumnPosition by the count, so neither
    // may be zero. Overlapping entries can make the sum zero or negative: an entry at 0 of width
    // 100 after one that ends at 700 has the step -600.
    return *count > 0 && *length > 0;
}

GreFieldRec* fieldOf(GreEngineContext* ctx, uint32_t handle) {
    return GreRecordAs<GreFieldRec>(ctx, handle, GRE_KIND_FIELD);
}

// Walks the records of a table; false when one runs past its end.
template <typename Visit>
bool walkTable(const void* table, uint32_t size, uint32_t entryBytes, Visit&& visit) {
    // The visitor gets the start and length of each record and returns false to stop. Stopping
    // early still answers true, and the records behind that point are then not checked. An empty
    // table is valid.
    const auto* bytes = static_cast<const uint8_t*>(table);
    uint32_t at = 0;
    while (at < size) {
        // Comparing with what is left, rather than adding to the offset, keeps the test free of
        // unsigned overflow.
        if (size - at < kHeader) return false;
        int16_t count = 0;
        // Copied out bytewise, so the record may start at any address.
        std::memcpy(&count, bytes + at, sizeof count);
        // Must come before the cast below, which would turn a negative count into a huge unsigned
        // one.
        if (count < 0) return false;
        const uint32_t length = kHeader + static_cast<uint32_t>(count) * entryBytes;
        if (size - at < length) return false;
        if (!visit(bytes + at, length)) return true;
        at += length;
    }
    return true;
}

}  // namespace

uint32_t GreTabsSize(const GreTabSettings* tabs) {
    return tabs && tabs->count > 0 ? kHeader + static_cast<uint32_t>(tabs->count) * kEntry : kHeader;
}

// A count of 0 is valid, a null record is not. Order and overlap of the columns are not checked,
// so the column arithmetic has to cope with both.
int GreTabsValidate(const GreTabSettings* tabs) {
    if (!tabs || tabs->count < 0) return 0;
    for (int32_t i = 0; i < tabs->count; ++i) {
        const GreTabEntry& e = tabs->entries[i];
        if (e.position < 0 || e.width < 0 || e.alignment > 2 || e.alignment2 > 2) return 0;
    }
    return 1;
}

int GreFieldSetTabs(GreEngineContext* ctx, uint32_t handle, const GreTabSettings* tabs) {
    GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    GreTabSettings* copy = nullptr;
    // Tests for non-zero rather than positive, so that a negative count reaches the validation and
    // is refused instead of clearing the settings.
    if (tabs && tabs->count != 0) {
        if (!GreTabsValidate(tabs)) return 0;
        copy = static_cast<GreTabSettings*>(ToolsMemAlloc(GreTabsSize(tabs)));
        if (!copy) {
            GreOutOfMemoryMessage(ctx->window);
            return 0;
        }
        std::memcpy(copy, tabs, GreTabsSize(tabs));
    }
    // The old copy goes only after the new one is complete. A refused record or failed allocation
    // thus leaves the field's settings as they were, and the caller may even pass the field's own
    // record.
    ToolsMemFree(field->tabs);
    field->tabs = copy;
    return 1;
}

int32_t GreFieldGetTabCount(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field && field->tabs ? field->tabs->count : 0;
}

int GreFieldGetTabs(GreEngineContext* ctx, uint32_t handle, GreTabSettings* buffer) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field || !buffer) return 0;
    // Success without settings leaves the buffer untouched, so its count word still holds the
    // capacity the caller put there.
    if (!field->tabs) return 1;
    // On entry the count word of the buffer is its capacity in columns; the copy then overwrites
    // it with the real count.
    if (buffer->count < field->tabs->count) return 0;
    std::memcpy(buffer, field->tabs, GreTabsSize(field->tabs));
    return 1;
}

// The pointer is to the field's own copy, not a new one: the caller must not free it, and it goes
// stale when GreFieldSetTabs replaces the settings.
const GreTabSettings* GreFieldTabs(GreEngineContext* ctx, uint32_t handle) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    return field ? field->tabs : nullptr;
}

// Looks at every stored entry, because the last one need not reach furthest, and leaves out the
// columns that a repeating pattern would add.
int32_t GreTabsRightEdge(const GreTabSettings* tabs) {
    int64_t edge = 0;
    for (int32_t i = 0; tabs && i < tabs->count; ++i) edge = std::max(edge, endOf(tabs->entries[i]));
    return static_cast<int32_t>(edge);
}

// The stored entries are tried first, then the pass of the repeating part is computed directly
// instead of stepping through the passes. An x exactly on a column's end belongs to a later
// column, since the end must exceed x.
int32_t GreTabsFindColumn(const GreTabSettings* tabs, int32_t x) {
    if (!tabs || tabs->count <= 0) return 0;
    for (int32_t i = 0; i < tabs->count; ++i)
        if (endOf(tabs->entries[i]) > x) return i;
    int32_t repeating = 0;
    int64_t length = 0;
    if (!repeatOf(tabs, &repeating, &length)) return tabs->count;
    // Column count + p * repeating + j ends at lastEnd + p * length + prefix(j). The
    // first pass that has an end past x is the first whose largest end is.
    const int64_t lastEnd = endOf(tabs->entries[tabs->count - 1]);
    // The largest running end within a pass is kept apart from the final one, because a negative
    // step can make an earlier entry reach further than the last.
    int64_t prefix = 0, largest = INT64_MIN;
    for (int32_t i = 0; i < tabs->count; ++i) {
        if (!tabs->entries[i].repeat) continue;
        prefix += stepOf(tabs, i);
        largest = std::max(largest, prefix);
    }
    const int64_t over = static_cast<int64_t>(x) - lastEnd - largest;
    // Example with repeating entries at 0 (width 500) and 500 (width 300): lastEnd, length and
    // largest are all 800. For x = 1700, over is 100 and pass is 1; the first end there is 800 +
    // 800 + 500 = 2100, so the answer is column 2 + 1 * 2 + 0 = 4.
    const int64_t pass = over < 0 ? 0 : over / length + 1;
    prefix = 0;
    int64_t j = 0;
    for (int32_t i = 0; i < tabs->count; ++i) {
        if (!tabs->entries[i].repeat) continue;
        prefix += stepOf(tabs, i);
        if (lastEnd + pass * length + prefix > x) {
            const int64_t column = tabs->count + pass * repeating + j;
            // With many repeating entries and a short pass the number can outgrow 32 bits, so it
            // is capped.
            return column > INT32_MAX ? INT32_MAX : static_cast<int32_t>(column);
        }
        ++j;
    }
    return INT32_MAX;  // not reached: the largest end of that pass lies past x
}

int GreTabsColumnPosition(const GreTabSettings* tabs, int32_t n, int32_t* position, int32_t* width,
                          uint16_t* alignment) {
    // The outputs are collected in locals and written at the end in every case, so a failed call
    // delivers zeros and not leftovers. Each output pointer may be null.
    int32_t p = 0, w = 0;
    uint16_t a = 0;
    int result = 0;
    if (tabs && n >= 0 && n < tabs->count) {
        p = tabs->entries[n].position;
        w = tabs->entries[n].width;
        a = tabs->entries[n].alignment;
        result = 1;
    } else if (tabs && n >= tabs->count) {
        int32_t repeating = 0;
        int64_t length = 0;
        if (repeatOf(tabs, &repeating, &length)) {
            // Example with a plain entry at 0 (width 300) and a repeating one at 400 (width 200):
            // the step is 100 + 200 = 300 and the last end 600. For n = 3, k is 1, pass 1 and j 0,
            // so end becomes 600 + 300 + 300 = 1200 and the column starts at 1000.
            const int64_t k = static_cast<int64_t>(n) - tabs->count;
            const int64_t pass = k / repeating;
            int32_t j = static_cast<int32_t>(k % repeating);
            int64_t end = endOf(tabs->entries[tabs->count - 1]) + pass * length;
            int32_t entry = 0;
            // Adds the steps of the first j + 1 repeating entries; j falls to -1 at the wanted
            // one, which ends the loop with entry pointing at it.
            for (int32_t i = 0; i < tabs->count && j >= 0; ++i) {
                if (!tabs->entries[i].repeat) continue;
                end += stepOf(tabs, i);
                entry = i;
                --j;
            }
            const int64_t start = end - tabs->entries[entry].width;
            // A column whose edges do not fit 32 bits is reported as missing rather than with a
            // wrapped position.
            if (start >= INT32_MIN && end <= INT32_MAX) {
                p = static_cast<int32_t>(start);
                w = tabs->entries[entry].width;
                a = tabs->entries[entry].alignment;
                result = 1;
            }
        }
    }
    if (position) *position = p;
    if (width) *width = w;
    if (alignment) *alignment = a;
    return result;
}

// For "a\tb\r\n\tc" this gives 2 rows, at most 1 tab and text present. A null text gives zeros and
// false.
void GreTabsScanText(const char* text, int32_t* maxTabs, int32_t* rows, bool* hasText) {
    int32_t most = 0, count = 0, tabs = 0;
    bool anyText = false, rowOpen = false;
    for (const char* p = text; p && *p; ++p) {
        if (*p == '\r') {
            most = std::max(most, tabs);
            ++count;
            tabs = 0;
            rowOpen = false;
            continue;
        }
        if (*p == '\n') continue;  // the rest of a line end
        // Remembers a last row that has no carriage return. Text that ends in a line end therefore
        // gets no extra row, while a lone carriage return counts as an empty one.
        rowOpen = true;
        if (*p == '\t') ++tabs;
        else anyText = true;
    }
    if (rowOpen) {
        most = std::max(most, tabs);
        ++count;
    }
    if (maxTabs) *maxTabs = most;
    if (rows) *rows = count;
    if (hasText) *hasText = anyText;
}

int GreFillTabList(GreEngineContext* ctx, HWND list, const GreTabSettings* tabs) {
    if (!ctx || !IsWindow(list)) return 0;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // A null record leaves the list emptied and still answers 1.
    for (int32_t i = 0; tabs && i < tabs->count; ++i) {
        const GreTabEntry& e = tabs->entries[i];
        const std::string position = GreLengthText(ctx, e.position), width = GreLengthText(ctx, e.width);
        // Values other than 1 and 2 are shown as left, so an unvalidated record still gets a text.
        const UINT alignId = e.alignment == 1 ? IDS_ALIGN_CENTER : e.alignment == 2 ? IDS_ALIGN_RIGHT : IDS_ALIGN_LEFT;
        char align[32] = {}, repeat[16] = {};
        LoadStringA(ctx->resourceInstance, alignId, align, sizeof align);
        LoadStringA(ctx->resourceInstance, e.repeat ? IDS_YES : IDS_NO, repeat, sizeof repeat);
        char line[128];
        wsprintfA(line, "%s\t%s\t%s\t%s", position.c_str(), width.c_str(), align, repeat);
        ToolsListAddString(list, line);
    }
    return 1;
}

int GreTabsDefaultForCrosstab(GreEngineContext* ctx, uint32_t handle, uint32_t formula) {
    const GreFieldRec* field = fieldOf(ctx, handle);
    if (!field) return 0;
    // Existing settings win: the defaults never replace what the field already has.
    if (field->tabs) return 1;
    if (!formula) formula = field->formula;
    if (!formula || !ctx->expressions) return 0;
    // The formula's text names the crosstab.
    char name[65] = {};
    GEEGetExpressionText(ctx->expressions, GreHexp(formula), sizeof name, name);
    name[sizeof name - 1] = '\0';
    const auto crosstab = static_cast<uint32_t>(GreSendOwn(ctx, WM_GRE_FIND_CROSSTAB, 0, reinterpret_cast<LPARAM>(name)));
    if (!crosstab) return 0;
    uint32_t rows[kCrosstabRows] = {};
    GreObjectBlock ob = {};
    ob.object = crosstab;
    ob.pointer = rows;
    // The answer is used as a loop bound over rows and as a number of entries in the buffer below,
    // so it is held to the 8 that both allow.
    const LRESULT rowCount =
        std::clamp<LRESULT>(GreSendOwn(ctx, WM_GRE_CROSSTAB_GET_ROW_FORMULAS, 0, reinterpret_cast<LPARAM>(&ob)), 0, kCrosstabRows);
    // Room for 8 row columns and 13 statistics, 4 + 21 * 10 = 214 bytes. The zeros matter: the
    // count starts at 0 and the record's repeat flag stays off until a statistic is added.
    uint8_t buffer[kHeader + (kCrosstabRows + kStatistics) * kEntry] = {};
    auto* tabs = reinterpret_cast<GreTabSettings*>(buffer);
    int16_t at = 0;
    // Appends a column at the running edge, so the columns touch without gaps. A number row
    // followed by a text row gives positions 0 and 1000 and leaves the edge at 2250.
    auto add = [&](int16_t width, uint16_t alignment, uint16_t repeat) {
        GreTabEntry& e = tabs->entries[tabs->count++];
        e = GreTabEntry{at, width, alignment, 2, repeat};
        at = static_cast<int16_t>(at + width);
    };
    for (LRESULT i = 0; i < rowCount; ++i) {
        switch (GEEGetExpressionDataType(ctx->expressions, GreHexp(rows[i]))) {
        case GEE_TYPE_NUMBER: add(1000, GRE_ADJUST_RIGHT, 0); break;
        case GEE_TYPE_STRING: add(1250, GRE_ADJUST_LEFT, 0); break;
        default: add(1000, GRE_ADJUST_LEFT, 0); break;
        }
    }
    // Each statistic's column as wide as the widest value it shows over the data.
    int32_t widths[kStatistics];
    std::copy(std::begin(kStatWidths), std::end(kStatWidths), widths);
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    GreCrosstabFitColumns(ctx, rec, field->realized, widths);
    // One column per shown statistic, in the order the run shows them, each with its own
    // statistic's width.
    uint32_t shown[GRE_STAT_COUNT] = {};
    const uint32_t shownCount = rec ? GreCrosstabShownStats(rec, shown) : 0;
    for (uint32_t i = 0; i < shownCount; ++i) {
        // The width is cut to what is left below the 16-bit limit, so the edge cannot wrap: at
        // 32000 at most 767 remain. Only these columns carry the repeat flag, so the row columns
        // appear once and the statistics recur.
        add(static_cast<int16_t>(std::min<int32_t>(widths[shown[i]], INT16_MAX - at)), GRE_ADJUST_RIGHT, 1);
        tabs->repeat = 1;
    }
    // GreFieldSetTabs makes its own copy, so the local buffer may go. With no column at all the
    // field stays without settings and the call still succeeds.
    return tabs->count ? GreFieldSetTabs(ctx, handle, tabs) : 1;
}

uint32_t GreTabsTableSize(GreEngineContext* ctx) {
    struct Sum {
        uint32_t bytes = 0;
        uint16_t index = 0;
    } sum;
    GreForEachBandObject(
        ctx,
        [](GreEngineContext*, uint32_t, uint16_t kind, void* record, void* user) {
            if (kind != GRE_KIND_FIELD) return 1;
            auto* field = static_cast<GreFieldRec*>(record);
            auto* s = static_cast<Sum*>(user);
            // Cleared first, so a field that has lost its settings does not keep a number from an
            // earlier call; 0 means none.
            field->tabIndex = 0;
            if (field->tabs) {
                s->bytes += GreTabsSize(field->tabs);
                field->tabIndex = ++s->index;
            }
            return 1;
        },
        &sum);
    return sum.bytes;
}

int GreTabsTableFill(GreEngineContext* ctx, void* buffer, uint32_t size) {
    struct Fill {
        uint8_t* at;
        uint32_t room;
        // Starts false for a null buffer, which makes the call fail even when no field has
        // settings.
        bool fits;
    } fill{static_cast<uint8_t*>(buffer), size, buffer != nullptr};
    GreForEachBandObject(
        ctx,
        [](GreEngineContext*, uint32_t, uint16_t kind, void* record, void* user) {
            auto* f = static_cast<Fill*>(user);
            const auto* field = static_cast<GreFieldRec*>(record);
            // The kind has to be tested first: the record is a field only then, and its tabs may
            // not be read before.
            if (kind != GRE_KIND_FIELD || !field->tabs) return 1;
            const uint32_t bytes = GreTabsSize(field->tabs);
            // Once a record does not fit, the flag stays false and nothing more is written, so a
            // later smaller record cannot slip in and shift the numbering.
            if (!f->fits || bytes > f->room) {
                f->fits = false;
                return 0;
            }
            std::memcpy(f->at, field->tabs, bytes);
            f->at += bytes;
            f->room -= bytes;
            return 1;
        },
        &fill);
    return fill.fits ? 1 : 0;
}

// The result points into the caller's table and is valid only as long as that is. Damage before
// the wanted record gives null; damage after it goes unnoticed.
const GreTabSettings* GreTabsTableEntry(const void* table, uint32_t size, uint32_t index) {
    if (!table || index == 0) return nullptr;
    const GreTabSettings* found = nullptr;
    uint32_t n = 0;
    walkTable(table, size, kEntry, [&](const uint8_t* record, uint32_t) {
        if (++n != index) return true;
        found = reinterpret_cast<const GreTabSettings*>(record);
        return false;
    });
    return found;
}

void* GreTabsConvertOld(const void* table, uint32_t size, uint32_t* newSize) {
    if (newSize) *newSize = 0;
    uint32_t total = 0;
    // The first walk checks the whole table and sums the new size before anything is allocated. A
    // record of 3 columns grows from 28 to 34 bytes.
    if (!table || !walkTable(table, size, kOldEntry, [&](const uint8_t* record, uint32_t) {
            int16_t count = 0;
            std::memcpy(&count, record, sizeof count);
            total += kHeader + static_cast<uint32_t>(count) * kEntry;
            return true;
        }))
        return nullptr;
    // An empty table still gets a block of one byte, so that null always means failure; its
    // reported size is 0.
    auto* out = static_cast<uint8_t*>(ToolsMemAlloc(total ? total : 1));
    if (!out) return nullptr;
    uint8_t* at = out;
    walkTable(table, size, kOldEntry, [&](const uint8_t* record, uint32_t) {
        int16_t count = 0, repeat = 0;
        std::memcpy(&count, record, sizeof count);
        std::memcpy(&repeat, record + 2, sizeof repeat);
        std::memcpy(at, record, kHeader);
        at += kHeader;
        for (int16_t i = 0; i < count; ++i) {
            std::memcpy(at, record + kHeader + i * kOldEntry, kOldEntry);
            // The older entries have no repeat flag of their own, so each takes over the one of
            // the record's header: all columns repeat or none does.
            const uint16_t flag = repeat ? 1 : 0;
            std::memcpy(at + kOldEntry, &flag, sizeof flag);
            at += kEntry;
        }
        return true;
    });
    if (newSize) *newSize = total;
    return out;
}
