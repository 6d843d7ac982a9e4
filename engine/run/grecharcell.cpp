// The character cell of plain-text output: the smallest character width and line
// height among the fonts that the report's fields show.
#include "grectx.h"
#include "grefetch.h"
#include "grerec.h"
#include "spm.h"

int GreCharCellMeasure(GreEngineContext* ctx, uint32_t field, void* user) {
    auto* cell = static_cast<GreCharCell*>(user);
    const auto* rec = ctx ? GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD) : nullptr;
    TEXTMETRICA metrics = {};
    if (!cell || !rec || !rec->realized || !SpmGetTextMetrics(rec->realized, &metrics)) return 1;
    const int32_t width = metrics.tmAveCharWidth;
    const int32_t height = metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
    if (!cell->measured || width < cell->width) cell->width = width;
    if (!cell->measured || height < cell->height) cell->height = height;
    cell->measured = 1;
    return 1;
}
