/*
 * Turns a list of chosen column names into one variable-length layout record and sends it to the
 * report's engine. MakeItemsLayout fills the record in a movable global block, looking up each
 * name both in the source list and among the report's inputs, and BuildLayoutFromItems locks,
 * sends and frees that block.
 */
#include "itemslayout.h"

#include <cstring>

#include "cgrereport.h"
#include "greproto.h"
#include "reportctlprops.h"

namespace {
struct Placing {
    int32_t width;
    int32_t advance;
};
// By data type: 1 date/time, 3 number, 4 text; any other gets no width and no room.
Placing placingOf(int32_t type) {
    switch (type) {
    case 1: return {1500, 1750};
    case 3: return {1250, 1500};
    case 4: return {2000, 2250};
    default: return {0, 0};
    }
}
}  // namespace

HGLOBAL MakeItemsLayout(CGREReport* report, const SourceInputList& sources, const std::vector<CString>& names) {
    // Counting from the offset of items gives room for exactly one item per name, even when there
    // are none.
    const SIZE_T size = offsetof(GreLayoutRecord, items) + sizeof(GreLayoutItem) * names.size();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    auto* record = static_cast<GreLayoutRecord*>(GlobalLock(block));
    if (!record) {
        GlobalFree(block);
        return nullptr;
    }
    std::strcpy(record->title, "Title");
    record->options = GRE_LAYOUT_DELETE | GRE_LAYOUT_DATE | GRE_LAYOUT_PAGE_NUMBER;
    record->itemCount = uint32_t(names.size());
    int32_t left = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        GreLayoutItem& item = record->items[i];
        const SourceInputRecord* source = sources.Find(names[i]);
        const int32_t type = source ? source->GetDataType() : 0;
        const Placing placing = placingOf(type);
        item.input = report->FindInput(names[i]);
        // A date, a number and a text land at 0, 1750 and 3250. An item of unknown type sits at 0
        // with no width and does not move those after it.
        item.left = placing.advance ? left : 0;
        item.width = placing.width;
        // The block was zeroed when allocated, so copying one byte less than the field keeps a
        // long caption cut off but terminated.
        std::strncpy(item.caption, names[i], sizeof item.caption - 1);
        CString format;
        if (source && (type == 1 || type == 3) && source->GetFormat(format))
            std::strncpy(item.picture, format, sizeof item.picture - 1);
        const uint16_t adjust = (type == 1 || type == 3) ? 2 : 0;
        item.captionAdjust = adjust;
        item.detailAdjust = adjust;
        left += placing.advance;
    }
    GlobalUnlock(block);
    return block;
}

int BuildLayoutFromItems(CGREReport* report, const SourceInputList& sources, const std::vector<CString>& names) {
    HGLOBAL block = MakeItemsLayout(report, sources, names);
    if (!block) return 0;
    // A failed lock gives the answer 0, and the block is still freed.
    void* record = GlobalLock(block);
    const LRESULT answer =
        record ? report->SendEngineMessage(WM_GRE_REPORT_BUILD_LAYOUT, 0, reinterpret_cast<LPARAM>(record)) : 0;
    if (record) GlobalUnlock(block);
    GlobalFree(block);
    return int(answer & 0xFFFF);
}
