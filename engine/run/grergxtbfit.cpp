// The width a crosstab statistic's column needs for the widest value it will show over
// the report's data file, as the default layout fits a field to its column's values.
// No crosstab has run yet when its field is placed, so the widest value is bounded from
// the rows: no sum is wider than the sum of every amount's size, no smallest, largest
// or last value wider than the widest amount, no count wider than the rows.
#include <algorithm>
#include <cstring>

#include "exvoral.h"
#include "grectx.h"
#include "grefonts.h"
#include "gregee.h"
#include "greinfile.h"
#include "greitems.h"
#include "grergxtb.h"
#include "grergxtbrun.h"
#include "grevalue.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// The rows read for the bound: enough for the files a designer links while it lays out
// a report, small enough to read at once. A longer file's sums may still outgrow the
// column; they then show "#", never another value.
constexpr uint32_t kFittedRows = 20000;

// The position in the input list of the input that the series names, -1 for another
// formula or an input that holds no numbers.
int seriesInput(GreEngineContext* ctx, const GreCrosstabRec* rec) {
    if (!rec->series || rec->seriesCount == 0 || !rec->series[0].expression || !ctx->expressions) return -1;
    char text[66] = {};
    GEEGetExpressionText(ctx->expressions, GreHexp(rec->series[0].expression), sizeof text - 1, text);
    int index = 0;
    for (uint32_t h = ctx->firstInput; auto* input = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT);
         h = input->next, ++index) {
        const bool named = input->expression == rec->series[0].expression || lstrcmpiA(input->name, text) == 0;
        if (named) return input->dataType == GRE_TYPE_NUMBER ? index : -1;
    }
    return -1;
}

void negate(unsigned char* n) {
    GreNumber minusOne;
    ToolsNumFromLong(minusOne, -1);
    ToolsNumDiv(n, n, minusOne);
}

// What the rows tell of the series: the sum of the values' sizes, the widest value, the
// most decimals, whether any is below zero, and the rows.
struct SeriesBounds {
    GreNumber sizes, widest;
    int decimals = 0;
    bool negative = false;
    uint32_t rows = 0;
};

bool boundsOf(GreEngineContext* ctx, const GreCrosstabRec* rec, SeriesBounds& b) {
    const int input = seriesInput(ctx, rec);
    if (input < 0) return false;
    ToolsNumSetZero(b.sizes, 0);
    ToolsNumSetZero(b.widest, 0);
    GreNumber zero;
    ToolsNumSetZero(zero, 0);
    for (const auto& row : GreSampleDataFile(ctx, kFittedRows)) {
        ++b.rows;
        if (static_cast<size_t>(input) >= row.size() || ToolsNumIsNull(row[input].data())) continue;
        GreNumber size;
        std::memcpy(size, row[input].data(), sizeof size);
        b.decimals = std::max(b.decimals, GreNumberDecimals(size));
        if (ToolsNumCompare(size, zero) < 0) {
            b.negative = true;
            negate(size);
        }
        ToolsNumAdd(b.sizes, b.sizes, size);
        if (ToolsNumCompare(size, b.widest) > 0) std::memcpy(b.widest, size, sizeof size);
    }
    return b.rows > 0 && !ToolsNumIsNull(b.sizes);
}

}  // namespace

void GreCrosstabFitColumns(GreEngineContext* ctx, const GreCrosstabRec* rec, uint32_t realized, int32_t* widths) {
    SeriesBounds b;
    if (!ctx || !rec || !widths || !boundsOf(ctx, rec, b)) return;
    for (uint32_t stat = 0; stat < GRE_STAT_COUNT; ++stat) {
        if (GreCrosstabStatIsRatio(stat)) continue;  // a share of a whole: the default holds it
        GreNumber value;
        if (GreCrosstabStatCounts(stat))
            ToolsNumFromLong(value, static_cast<int32_t>(b.rows));
        else
            std::memcpy(value, stat == GRE_STAT_SUM ? b.sizes : b.widest, sizeof value);
        if (b.negative && !GreCrosstabStatCounts(stat)) negate(value);
        // Shown as the run shows it: by the statistic's picture, else to the series' own
        // decimals (an average takes what room is left).
        char own[GRE_PICTURE_SIZE] = {};
        const char* picture = rec->statFormats[stat];
        if (!picture[0]) {
            GreDecimalsPicture(GreCrosstabStatCounts(stat) ? 0 : b.decimals, own, sizeof own);
            picture = own;
        }
        char text[GRE_FORMATTED_SIZE] = {};
        if (!GreFormatText(value, picture, text, sizeof text)) continue;
        // Measured in the field's font on the report's device, as the run measures it; a
        // letter more, as the default layout gives its fields.
        const auto length = static_cast<int32_t>(std::strlen(text));
        const int32_t measured =
            realized ? SpmGetTextSize(realized, text, length, nullptr) : GreDefaultFontTextWidth(ctx, text);
        const int32_t needed = measured + ctx->letterWidth;
        if (needed > widths[stat]) widths[stat] = needed;
    }
}
