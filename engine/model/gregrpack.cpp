// Graphs: the packed graph data block that travels to the chart window and through
// the clipboard, and the packed crosstab data block.
#include <algorithm>
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "gregee.h"
#include "gregraph.h"
#include "grenotif.h"
#include "grestrings.h"
#include "grextab.h"
#include "repgraph.h"
#include "wendrix.h"

namespace {

// Packs a graph or a crosstab into one movable memory block, and reads a graph block back into its
// record. A graph block begins with the chart settings and a header laid over the same start;
// fixed-size entries follow for rows, columns, series and statistics, in that order. The header
// only counts the entries, so writer and reader must walk them in the same order. Expressions
// travel as label text, because handles mean nothing in another report, and
// GreFindExpressionByNameOrText turns the text back into a handle. The crosstab block has its own
// header but the same entries, written by the same EntryWriter.
constexpr uint32_t kEntriesAt = sizeof(GreGraphDataHeader);

// The list ends at the first negative or out-of-range number, so one that starts 0, -1 counts 1
// whatever follows. Both the size of the block and the number of entries written come from here.
uint32_t listedStats(const GreGraphRec* graph) {
    uint32_t n = 0;
    while (n < GRE_STAT_COUNT && graph->stats[n] >= 0 && graph->stats[n] < static_cast<int32_t>(GRE_STAT_COUNT)) ++n;
    return n;
}

// Empty series slots get no entry. The test must stay the same as in the series loop of
// GreGraphPackData, or the entries written no longer fit the size allocated.
uint32_t seriesWithFormula(const GreGraphSeries* series, uint32_t count) {
    uint32_t n = 0;
    for (uint32_t i = 0; series && i < count; ++i) n += series[i].expression ? 1 : 0;
    return n;
}

// Copies a text into a field of `size` bytes, cut to size - 1 characters.
void putText(char* field, size_t size, const char* text) {
    // Clearing the whole field gives the terminator, and also keeps stale bytes from travelling
    // behind a short text. A null text leaves the field blank.
    std::memset(field, 0, size);
    if (text) std::memcpy(field, text, strnlen(text, size - 1));
}

// A text of a field that may lack its terminator, into a buffer of size + 1 bytes.
void takeText(char* buffer, const char* field, size_t size) {
    // strnlen keeps the read inside the field when there is no terminator; a full field of 4
    // characters needs 5 bytes in the buffer.
    const size_t n = strnlen(field, size);
    std::memcpy(buffer, field, n);
    buffer[n] = '\0';
}

// Packing and unpacking both take a statistic's title from here, cut to the same length, so the
// comparison in GreGraphUnpackData can match exactly. The buffer must be as large as an entry's
// formula field, since all of it is cleared.
void loadTitle(GreEngineContext* ctx, uint32_t stat, char* buffer) {
    char title[GRE_XTAB_TEXT_SIZE] = {};
    GreCrosstabDefaultStatLabel(ctx, stat, title);
    putText(buffer, sizeof GreGraphDataEntry::formula, title);
}

// Writes entries from `at` on; each writer fills one entry and answers the next.
struct EntryWriter {
    GreEngineContext* ctx;
    GreGraphDataEntry* at;

    // Fills one entry with the expression's label, data type, heading and level, then steps on.
    // Nothing here checks for room: the caller must have sized the block for every call it makes.
    void formula(uint32_t expression, const char* text, uint16_t level) {
        char label[GRE_FORMULA_TEXT_SIZE];
        GreGetExpressionLabel(ctx, expression, label);
        putText(at->formula, sizeof at->formula, label);
        at->dataType = static_cast<uint16_t>(GEEGetExpressionDataType(ctx->expressions, GreHexp(expression)));
        putText(at->text, sizeof at->text, text);
        at->level = level;
        ++at;
    }
    // Sets no data type or level, so these stay zero from the zero-filled allocation.
    void stat(uint32_t number, const char* label) {
        loadTitle(ctx, number, at->formula);
        putText(at->text, sizeof at->text, label);
        ++at;
    }
    // The row or column formulas of an axis, up to the first empty one.
    uint32_t axis(const uint32_t formulas[8], const uint16_t levels[8], const char headings[8][65]) {
        // The three arrays run in parallel, and the answer goes into the header as the count of
        // this axis. GreCountFormulas also feeds the block size, which keeps the two in step.
        const uint32_t n = GreCountFormulas(formulas);
        for (uint32_t i = 0; i < n; ++i) formula(formulas[i], headings[i], levels[i]);
        return n;
    }
};

// Without an expression the field is still written, which blanks any title text that came along
// with the copied settings.
void putTitle(GreEngineContext* ctx, uint8_t* settings, uint32_t at, uint32_t expression) {
    char label[GRE_FORMULA_TEXT_SIZE] = {};
    if (expression) GreGetExpressionLabel(ctx, expression, label);
    putText(reinterpret_cast<char*>(settings + at), GRE_FORMULA_TEXT_SIZE, label);
}

// An empty field and a text that matches no expression both answer 0, meaning no title.
uint32_t titleOf(GreEngineContext* ctx, const uint8_t* settings, uint32_t at) {
    char text[GRE_FORMULA_TEXT_SIZE + 1];
    takeText(text, reinterpret_cast<const char*>(settings + at), GRE_FORMULA_TEXT_SIZE);
    return text[0] ? GreFindExpressionByNameOrText(ctx, text) : 0;
}

// Looks up the expression whose name (names: true) or text equals the given one.
uint32_t findBy(GreEngineContext* ctx, const char* wanted, bool names) {
    HEC ec = ctx->expressions;
    const auto length = static_cast<LONG>(std::strlen(wanted));
    const LONG count = GEEGetExpressionCount(ec);
    for (LONG ordinal = 0; ordinal < count; ++ordinal) {
        HEXP hexp = GEEHEXPFromOrdinal(ec, ordinal);
        if (!hexp) continue;
        // Comparing lengths first spares an allocation and a copy for every expression that cannot
        // match.
        if ((names ? GEEGetExpressionNameLength(ec, hexp) : GEEGetExpressionTextLength(ec, hexp)) != length) continue;
        auto* own = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 1));
        // Running out of memory ends the search and looks to the caller like no match.
        if (!own) return 0;
        if (names)
            GEEGetExpressionName(ec, hexp, length + 1, own);
        else
            GEEGetExpressionText(ec, hexp, length + 1, own);
        const bool same = std::strcmp(own, wanted) == 0;
        ToolsMemFree(own);
        // The first match in ordinal order wins.
        if (same) return GreExpHandle(hexp);
    }
    return 0;
}


}  // namespace

// A named expression is labelled with its name and "()", one with a generated name with its own
// text. The buffer must hold GRE_FORMULA_TEXT_SIZE bytes; it is cleared first, so each early
// return leaves an empty label.
void GreGetExpressionLabel(GreEngineContext* ctx, uint32_t expression, char* buffer) {
    std::memset(buffer, 0, GRE_FORMULA_TEXT_SIZE);
    if (!ctx || !ctx->expressions || !expression) return;
    HEC ec = ctx->expressions;
    HEXP hexp = GreHexp(expression);
    const bool generated = GEEIsExpNameGenerated(ec, hexp);
    const LONG length = generated ? GEEGetExpressionTextLength(ec, hexp) : GEEGetExpressionNameLength(ec, hexp);
    if (length <= 0) return;
    // Three bytes more than the length: two for "()" and one for the terminator. The name Total
    // needs 5 + 3 = 8 bytes to become "Total()".
    auto* text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 3));
    if (!text) return;
    if (generated) {
        GEEGetExpressionText(ec, hexp, length + 1, text);
    } else {
        GEEGetExpressionName(ec, hexp, length + 1, text);
        std::strcat(text, "()");
    }
    putText(buffer, GRE_FORMULA_TEXT_SIZE, text);
    ToolsMemFree(text);
}

// Undoes GreGetExpressionLabel. "Total()" is first looked up as the name Total, while "Sum(x)"
// goes straight to the text search because its first parenthesis is not followed by the closing
// one alone. Answers 0 when nothing matches.
uint32_t GreFindExpressionByNameOrText(GreEngineContext* ctx, const char* text) {
    if (!ctx || !ctx->expressions || !text || !*text) return 0;
    const char* paren = std::strchr(text, '(');
    if (paren && paren > text && std::strcmp(paren, "()") == 0) {
        char name[GRE_FORMULA_TEXT_SIZE] = {};
        std::memcpy(name, text, std::min<size_t>(static_cast<size_t>(paren - text), sizeof name - 1));
        if (const uint32_t named = findBy(ctx, name, true)) return named;
        // A call of a function without arguments is a text like any other.
    }
    return findBy(ctx, text, false);
}

// Must count exactly the entries that GreGraphPackData writes, because that function allocates
// this size and writes without further checks. Two rows, one column, one series with a formula and
// one statistic make 5 entries on top of the base. An unknown graph gives 0.
uint32_t GreGraphDataSize(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return 0;
    const uint32_t entries = GreCountFormulas(graph->rowFormulas) + GreCountFormulas(graph->columnFormulas) +
                             seriesWithFormula(graph->series, graph->seriesCount) + listedStats(graph);
    return GRE_GRAPH_DATA_BASE + GRE_GRAPH_DATA_ENTRY * entries;
}

// Answers a new, unlocked block that the caller owns, or null for an unknown graph or when memory
// runs out.
HGLOBAL GreGraphPackData(GreEngineContext* ctx, uint32_t handle) {
    const GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph) return nullptr;
    const uint32_t size = GreGraphDataSize(ctx, handle);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    // The stored settings go in first; the titles and border values from the record then overwrite
    // their places inside them. Copied later, the settings would bring back old values.
    std::memcpy(bytes, graph->settings, GRE_CHART_SETTINGS_SIZE);
    putTitle(ctx, bytes, GRE_CHART_BOTTOM_TITLE_AT, graph->bottomTitle);
    putTitle(ctx, bytes, GRE_CHART_MAIN_TITLE_AT, graph->mainTitle);
    putTitle(ctx, bytes, GRE_CHART_LEFT_TITLE_AT, graph->leftTitle);
    std::memcpy(bytes + GRE_CHART_BORDER_STYLE_AT, &graph->borderStyle, sizeof graph->borderStyle);
    std::memcpy(bytes + GRE_CHART_BORDER_OPTION_AT, &graph->borderOption, sizeof graph->borderOption);
    std::memcpy(bytes + GRE_CHART_BORDER_SETTING_AT, graph->borderSetting, sizeof graph->borderSetting);

    auto* header = reinterpret_cast<GreGraphDataHeader*>(bytes);
    putText(header->crosstabName, sizeof header->crosstabName, graph->crosstabName);
    header->dataOption1 = graph->dataOption1;
    header->dataOption2 = graph->dataOption2;
    // One writer runs through all four sections, so the order of the calls below is the order in
    // the block.
    EntryWriter write{ctx, reinterpret_cast<GreGraphDataEntry*>(bytes + kEntriesAt)};
    header->rowCount = write.axis(graph->rowFormulas, graph->rowLevels, graph->rowHeadings);
    header->columnCount = write.axis(graph->columnFormulas, graph->columnLevels, graph->columnHeadings);
    for (uint32_t i = 0; graph->series && i < graph->seriesCount; ++i) {
        // Skipped slots close up: with the middle one of three series empty, two entries are
        // written and they come back as series 0 and 1.
        if (!graph->series[i].expression) continue;
        write.formula(graph->series[i].expression, graph->series[i].label, 0);
        ++header->seriesCount;
    }
    header->statCount = listedStats(graph);
    for (uint32_t p = 0; p < header->statCount; ++p) {
        const auto stat = static_cast<uint32_t>(graph->stats[p]);
        // Labels are indexed by the statistic's number, not by its place in the list.
        write.stat(stat, graph->statLabels[stat]);
    }
    GlobalUnlock(block);
    return block;
}

// Replaces the graph's data with that of the block and answers 1. On 0 the graph keeps its data,
// since the checks and the only allocation come before the first overwrite. The block is unlocked
// but not freed.
int GreGraphUnpackData(GreEngineContext* ctx, uint32_t handle, HGLOBAL block) {
    GreGraphRec* graph = GreGraphOf(ctx, handle);
    if (!graph || !block) return 0;
    const SIZE_T size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes) return 0;
    // The block may come from another program: it must hold every entry it counts.
    const auto* header = reinterpret_cast<const GreGraphDataHeader*>(bytes);
    // The counts are read only once the block is known to hold a header, and are added in 64 bits
    // so that huge values cannot wrap to a small sum.
    const uint64_t entries = size < kEntriesAt ? 0
                                               : uint64_t{header->rowCount} + header->columnCount +
                                                     header->seriesCount + header->statCount;
    const bool whole = size >= kEntriesAt && kEntriesAt + entries * GRE_GRAPH_DATA_ENTRY <= size &&
                       header->seriesCount <= GRE_MAX_SERIES;
    // At least one series slot is kept, so a block without series leaves one blank slot.
    const uint32_t seriesCount = whole && header->seriesCount ? header->seriesCount : 1;
    if (whole && seriesCount != graph->seriesCount) {
        auto* table =
            static_cast<GreGraphSeries*>(ToolsMemRealloc(graph->series, seriesCount * sizeof(GreGraphSeries)));
        if (table) {
            graph->series = table;
            graph->seriesCount = seriesCount;
        }
    }
    // After a failed reallocation the counts still differ, which this test catches along with a
    // malformed block.
    if (!whole || seriesCount != graph->seriesCount) {
        GlobalUnlock(block);
        return 0;
    }

    std::memcpy(graph->settings, bytes, GRE_CHART_SETTINGS_SIZE);
    std::memset(graph->rowFormulas, 0, sizeof graph->rowFormulas);
    std::memset(graph->columnFormulas, 0, sizeof graph->columnFormulas);
    std::memset(graph->rowLevels, 0, sizeof graph->rowLevels);
    std::memset(graph->columnLevels, 0, sizeof graph->columnLevels);
    std::memset(graph->rowHeadings, 0, sizeof graph->rowHeadings);
    std::memset(graph->columnHeadings, 0, sizeof graph->columnHeadings);
    std::memset(graph->statLabels, 0, sizeof graph->statLabels);
    // Also clears the slots that a growing reallocation added.
    std::memset(graph->series, 0, graph->seriesCount * sizeof(GreGraphSeries));
    // The end mark is -1 because 0 is a valid statistic number.
    for (int32_t& stat : graph->stats) stat = -1;

    // Kept so that the old title expressions can be compared and released once the record no
    // longer refers to them.
    const uint32_t oldTitles[3] = {graph->mainTitle, graph->bottomTitle, graph->leftTitle};
    graph->mainTitle = titleOf(ctx, bytes, GRE_CHART_MAIN_TITLE_AT);
    graph->bottomTitle = titleOf(ctx, bytes, GRE_CHART_BOTTOM_TITLE_AT);
    graph->leftTitle = titleOf(ctx, bytes, GRE_CHART_LEFT_TITLE_AT);
    graph->dataOption1 = header->dataOption1;
    graph->dataOption2 = header->dataOption2;
    takeText(graph->crosstabName, header->crosstabName, GRE_XTAB_TEXT_SIZE - 1);

    const auto* entry = reinterpret_cast<const GreGraphDataEntry*>(bytes + kEntriesAt);
    char formula[sizeof entry->formula + 1];
    auto axis = [&](uint32_t count, uint32_t* formulas, uint16_t* levels, char (*headings)[65]) {
        for (uint32_t i = 0; i < count; ++i, ++entry) {
            // Surplus entries are stepped over instead of ending the loop, so that the next
            // section starts at its own first entry.
            if (i >= GRE_AXIS_LEVELS) continue;
            takeText(formula, entry->formula, sizeof entry->formula);
            formulas[i] = GreFindExpressionByNameOrText(ctx, formula);
            levels[i] = entry->level;
            takeText(headings[i], entry->text, GRE_XTAB_TEXT_SIZE - 1);
        }
    };
    axis(header->rowCount, graph->rowFormulas, graph->rowLevels, graph->rowHeadings);
    axis(header->columnCount, graph->columnFormulas, graph->columnLevels, graph->columnHeadings);
    // The series table was sized from this count above, so every index has a slot.
    for (uint32_t i = 0; i < header->seriesCount; ++i, ++entry) {
        takeText(formula, entry->formula, sizeof entry->formula);
        graph->series[i].expression = GreFindExpressionByNameOrText(ctx, formula);
        takeText(graph->series[i].label, entry->text, GRE_XTAB_TEXT_SIZE - 1);
    }
    // Statistics are known by their titles; each takes the next place of the list.
    char titles[GRE_STAT_COUNT][sizeof entry->formula] = {};
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) loadTitle(ctx, stat, titles[stat]);
    uint32_t listed = 0;
    // Statistics are the last section, so entries beyond the limit need not be stepped over.
    for (uint32_t i = 0; i < header->statCount && i < GRE_STAT_COUNT; ++i, ++entry) {
        takeText(formula, entry->formula, sizeof entry->formula);
        for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
            if (std::strcmp(formula, titles[stat]) != 0) continue;
            bool already = false;
            // A statistic listed twice keeps its first place and label, which also keeps the list
            // within GRE_STAT_COUNT places. A title that matches none is dropped without leaving a
            // gap.
            for (uint32_t p = 0; p < listed; ++p) already = already || graph->stats[p] == static_cast<int32_t>(stat);
            if (!already) {
                graph->stats[listed++] = static_cast<int32_t>(stat);
                takeText(graph->statLabels[stat], entry->text, GRE_XTAB_TEXT_SIZE - 1);
            }
            break;
        }
    }
    // The header and entry pointers are not to be used after this point.
    GlobalUnlock(block);

    GreGraphBindCrosstab(ctx, handle);
    const uint32_t newTitles[3] = {graph->mainTitle, graph->bottomTitle, graph->leftTitle};
    for (int i = 0; i < 3; ++i) {
        if (oldTitles[i] == newTitles[i]) continue;
        // Any changed title clears the prepared flag. The search for users below runs with the new
        // titles in place, so an expression that only moved from the main to the bottom title is
        // still found in use and kept.
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        // A title formula made for this graph alone goes when nothing uses it any more.
        if (oldTitles[i] && GEEIsExpNameGenerated(ctx->expressions, GreHexp(oldTitles[i])) &&
            !GreFindExpressionUser(ctx, oldTitles[i], 0))
            GreReleaseExpression(ctx, oldTitles[i]);
    }
    GreReleaseClipboardData(ctx, 1);
    GreNotify(ctx, handle, GRE_NOTE_CHANGED, GRE_KIND_GRAPH, graph->link.block, 0, 0);
    return 1;
}

// The caller owns the unlocked block returned; null means an unknown crosstab or no memory. Its
// statistics are those GreCrosstabShownStats lists.
HGLOBAL GreCrosstabPackData(GreEngineContext* ctx, uint32_t crosstab) {
    const GreCrosstabRec* rec = GreCrosstabFromHandle(ctx, crosstab);
    if (!rec) return nullptr;
    uint32_t stats[GRE_STAT_COUNT];
    const uint32_t statCount = GreCrosstabShownStats(rec, stats);
    const uint32_t rows = GreCountFormulas(rec->rowFormulas);
    const uint32_t columns = GreCountFormulas(rec->columnFormulas);
    uint32_t series = 0;
    // Same test as in the writing loop below, so the size, the header's count and the entries
    // agree.
    for (uint32_t i = 0; rec->series && i < rec->seriesCount; ++i) series += rec->series[i].expression ? 1 : 0;
    const uint32_t size = GRE_XTAB_DATA_BASE + GRE_GRAPH_DATA_ENTRY * (rows + columns + series + statCount);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    auto* header = reinterpret_cast<GreCrosstabDataHeader*>(bytes);
    GreCrosstabGetName(ctx, crosstab, header->name);
    header->cell = rec->cell;
    // The entries start directly behind the crosstab header; there are no chart settings in this
    // block.
    EntryWriter write{ctx, reinterpret_cast<GreGraphDataEntry*>(bytes + sizeof *header)};
    header->rowCount = write.axis(rec->rowFormulas, rec->rowLevels, rec->rowHeadings);
    header->columnCount = write.axis(rec->columnFormulas, rec->columnLevels, rec->columnHeadings);
    for (uint32_t i = 0; rec->series && i < rec->seriesCount; ++i)
        if (rec->series[i].expression) write.formula(rec->series[i].expression, rec->series[i].label, 0);
    header->seriesCount = series;
    header->statCount = statCount;
    for (uint32_t p = 0; p < statCount; ++p) write.stat(stats[p], rec->statLabels[stats[p]]);
    GlobalUnlock(block);
    return block;
}
