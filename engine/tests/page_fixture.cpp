/*
 * Builds a small two-column report, runs it by messages and turns what the engine stored for a
 * page into plain values that tests can compare. The ListReport constructor lays out the detail
 * line. A test then gives rows, calls open, and asks for pages, since AllPages only sends page
 * requests and relies on an open run. Each page is read from the engine's current stores, so it
 * must be copied out before the next request replaces it.
 */
#include "page_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "grepagefill.h"
#include "grepagestore.h"
#include "grergxtbrun.h"

std::ostream& operator<<(std::ostream& out, const PageText& t) {
    return out << "{\"" << t.text << "\", " << t.x << ", " << t.y << ", '" << t.align << "'}";
}

PageTexts CurrentPageTexts(const Report& r) {
    PageTexts texts;
    const GrePageStores* stores = GreCurrentPageStores(r.ctx());
    for (uint32_t i = 0; i < stores->textRunCount; ++i) {
        const auto* run =
            static_cast<const GreTextRun*>(GreStoreEntry(stores->textRuns, stores->textRunCount, i, GRE_TEXT_RUN_STORE));
        PageText t;
        // The length bounds the copy, so the run's text needs no terminator.
        t.text.assign(run->text, run->length);
        t.x = run->x;
        // The sign flips because stored y grows upward: -1500 becomes 1500, an inch and a half
        // down.
        t.y = -run->y;
        // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the masked value is compared whole;
        // testing bits would report centred runs as right-aligned.
        const uint16_t h = run->alignment & (TA_CENTER | TA_RIGHT | TA_LEFT);
        t.align = h == TA_CENTER ? 'C' : h == TA_RIGHT ? 'R' : 'L';
        texts.push_back(t);
    }
    // Top to bottom, left to right: the order a reader takes them in.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageText& a, const PageText& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return texts;
}

std::vector<PageTexts> AllPages(const Report& r, int limit) {
    std::vector<PageTexts> pages;
    if (!r.send(WM_GRE_RUN_FILL_FIRST_PAGE)) return pages;
    pages.push_back(CurrentPageTexts(r));
    // The limit is tested before sending, so the run never moves past the last page collected. The
    // first page is taken whatever the limit.
    while (static_cast<int>(pages.size()) < limit && r.send(WM_GRE_RUN_FILL_NEXT_PAGE))
        pages.push_back(CurrentPageTexts(r));
    return pages;
}

std::vector<std::string> TextsOf(const PageTexts& page) {
    std::vector<std::string> texts;
    for (const PageText& t : page) texts.push_back(t.text);
    return texts;
}

ListReport::ListReport(const GreReportCreateRecord& page) : Report(page) {
    name = input("Name");
    amount = input("Amount", GRE_TYPE_NUMBER, name);
    group(GRE_GROUP_DETAIL);
    detail = block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    detailLine = line(detail);
    field(detailLine, formula("Name"), 0, 2000);
    field(detailLine, formula("Amount"), 2500, 1500);
    host.types = {GRE_TYPE_STRING, GRE_TYPE_NUMBER};
}

void ListReport::rows(const std::vector<std::pair<std::string, std::string>>& values) {
    host.rows.clear();
    for (const auto& [n, a] : values) host.rows.push_back(Row{n, a});
}

uint32_t ListReport::text(uint32_t block, const char* f, uint32_t left, uint32_t width, uint32_t l) {
    // Zero asks for a new line; passing an existing one puts several fields side by side on it.
    if (!l) l = line(block, 0);
    return field(l, formula(f), left, width);
}

uint32_t ListReport::sumsCrosstab(const char* name, const char* rowsBy, const char* columnsBy) {
    const uint32_t made = crosstab(name);
    // Levels after the first are zero-filled.
    uint32_t rowFormulas[GRE_AXIS_LEVELS] = {formula(rowsBy)}, columnFormulas[GRE_AXIS_LEVELS] = {formula(columnsBy)};
    sendBlock(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, made, reinterpret_cast<uintptr_t>(rowFormulas));
    sendBlock(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, made, reinterpret_cast<uintptr_t>(columnFormulas));
    sendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, made, formula("Amount"));
    sendValues(WM_GRE_CROSSTAB_SET_STAT_SHOWN, made, 10, 1);  // Sum
    sendValues(WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, made, 0, GRE_XTAB_LEVEL_SHOW);
    sendValues(WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS, made, 0, GRE_XTAB_LEVEL_SHOW);
    return made;
}

int ListReport::open() {
    // Attached first, so the host is in place when the run opens.
    host.attach(*this);
    return static_cast<int>(send(WM_GRE_RUN_OPEN));
}

LineMetrics MetricsOfLine(const Report& r, uint32_t line) {
    const GreLineInfo info = r.lineInfo(line);
    return LineMetrics{info.height, info.baseline};
}
