// Fitting a part of an instance into the room left on a page or in a column: forced
// breaks before lines end the part, and a part that cannot take the whole rest ends at
// a line or row bottom so that no text row is cut. Placement and drawing both use the
// parts this decides.
#include <algorithm>
#include <vector>

#include "greerror.h"
#include "grergput.h"
#include "grergrec.h"

namespace {

// Every row of the instance as {top, bottom} from the instance's top.
void rowSpans(const GreBlockInstance* inst, std::vector<std::pair<int32_t, int32_t>>& spans) {
    for (uint32_t i = 0; i < inst->lineCount; ++i) {
        const GreInstanceLine& l = inst->lines[i];
        if (l.flags & GRE_IL_HIDDEN) continue;
        for (uint32_t k = 0; k < l.fieldCount; ++k) {
            const GreFieldInstance& fi = l.firstField[k];
            for (uint32_t c = 0; c < fi.columnCount; ++c)
                for (GreRowBlock* b = fi.columns[c].rows; b; b = b->next)
                    for (uint32_t r = 0; r < b->used; ++r) {
                        const GreTextRow& row = GreRowsOf(b)[r];
                        spans.emplace_back(l.top + row.top, l.top + row.top + row.height);
                    }
        }
    }
}

}  // namespace

int32_t GreNextBoundary(const GreBlockInstance* inst, int32_t from) {
    // The first line or row bottom below `from` that no row straddles.
    std::vector<std::pair<int32_t, int32_t>> spans;
    rowSpans(inst, spans);
    int32_t best = inst->height;
    auto consider = [&](int32_t b) {
        if (b > from && b < best) best = b;
    };
    for (uint32_t i = 0; i < inst->lineCount; ++i) {
        const GreInstanceLine& l = inst->lines[i];
        if (!(l.flags & GRE_IL_HIDDEN)) consider(l.top + l.height);
    }
    for (const auto& s : spans) consider(s.second);
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& s : spans)
            if (s.first < best && best < s.second && s.second > from) {
                best = s.second;
                moved = true;
            }
    }
    return std::min(best, inst->height);
}

int32_t GreForcedPartStart(const GreBlockInstance* inst, int32_t from, int32_t end, int32_t room) {
    if (room <= 0 || end - from <= room) return from;
    std::vector<std::pair<int32_t, int32_t>> spans;
    rowSpans(inst, spans);
    int32_t start = end - room;
    bool hidden = false;  // a row of the part lies below what the room shows from `from`
    for (const auto& s : spans)
        if (s.first >= from && s.second <= end && s.second > from + room) hidden = true;
    if (!hidden) return from;
    // No row is cut at the new start: one that straddles it is shown from its top.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& s : spans)
            if (s.first < start && start < s.second && s.first >= from) {
                start = s.first;
                moved = true;
            }
    }
    return start;
}

GreFit GreFitInstancePart(const GreBlockInstance* inst, int32_t available, int32_t from, bool atPageTop,
                          bool atColumnTop) {
    GreFit fit{0, from, from};
    if (available < 1 || from >= inst->height) return fit;
    int32_t span = std::min(available, inst->height - from);

    // Forced breaks before lines inside the part. At the top of a page (or of a column,
    // for column breaks) the first line of the part keeps its break unused: a break
    // there would only make an empty page.
    bool first = true;
    for (uint32_t i = 0; i < inst->lineCount; ++i) {
        const GreInstanceLine& l = inst->lines[i];
        if ((l.flags & GRE_IL_HIDDEN) || l.top < from || l.top > from + span) continue;
        const bool firstOfPart = first;
        first = false;
        uint16_t kind = l.forcedBreak;
        if (kind == GRE_BREAK_COLUMN && !(inst->flags & GRE_INST_COLUMN_FLOW)) kind = GRE_BREAK_PAGE;
        if (kind == GRE_BREAK_PAGE) {
            if (firstOfPart && (atPageTop || atColumnTop)) continue;
            fit.kind = 1;
            span = l.top - from;
            break;
        }
        if (kind == GRE_BREAK_COLUMN && l.top < from + span) {
            if (firstOfPart && (atColumnTop || atPageTop)) continue;
            fit.kind = 2;
            span = l.top - from;
            break;
        }
    }
    fit.end = from + span;
    if (fit.end >= inst->height || span == 0) return fit;

    // Trailing space (kept lines, or room up to the minimum height) may be split anywhere
    // once the content has ended.
    const int32_t content = inst->height - inst->slack - inst->keptSpace;
    if (content <= fit.end && fit.kind == 0) return fit;

    // Back to the lowest line or row bottom that fits, with no row cut.
    std::vector<std::pair<int32_t, int32_t>> spans;
    rowSpans(inst, spans);
    int32_t best = from;
    for (uint32_t i = 0; i < inst->lineCount; ++i) {
        const GreInstanceLine& l = inst->lines[i];
        if (l.flags & GRE_IL_HIDDEN) continue;
        const int32_t bottom = l.top + l.height;
        if (bottom > from && bottom <= fit.end) best = std::max(best, bottom);
    }
    for (const auto& s : spans)
        if (s.second > from && s.second <= fit.end) best = std::max(best, s.second);
    // A row that starts above the end and reaches past it must not be cut.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& s : spans)
            if (s.first < best && best < s.second) {
                const int32_t lower = std::max(from, s.first);
                if (lower == best) continue;
                best = lower;
                moved = true;
            }
    }
    if (fit.kind != 0) {
        // A forced break ends the part at the line; what lies before it goes here.
        return fit;
    }
    fit.end = best;
    return fit;
}
