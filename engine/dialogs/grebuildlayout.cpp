// The layout from the designer's report wizard (WM_GRE_REPORT_BUILD_LAYOUT): title,
// date, one caption line, break groups, one detail line holding every item (pictures
// for object inputs), the page number.
#include <algorithm>
#include <cstring>

#include "grectx.h"
#include "grelaygen.h"
#include "greitems.h"
#include "grerec.h"
#include "grestrings.h"
#include "grevalue.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

LRESULT send(GreEngineContext* ctx, UINT message, WPARAM wParam, const void* record) {
    return GreSendOwn(ctx, message, wParam, reinterpret_cast<LPARAM>(record));
}

void setFont(GreEngineContext* ctx, uint32_t field, const LOGFONTA& font) {
    GreObjectBlock ob{};
    ob.object = field;
    ob.pointer = const_cast<LOGFONTA*>(&font);
    send(ctx, WM_GRE_FIELD_SET_FONT, 0, &ob);
}

int32_t blockHeight(GreEngineContext* ctx, uint32_t block) {
    GreBlockInfo info{};
    GreObjectBlock ob{};
    ob.object = block;
    ob.pointer = &info;
    return send(ctx, WM_GRE_BLOCK_GET_INFO, 0, &ob) ? info.height : 0;
}

}  // namespace

LRESULT GreOpBuildLayout(GreEngineContext* ctx, WPARAM, LPARAM lParam) {
    const auto* r = reinterpret_cast<const GreLayoutRecord*>(lParam);
    if (!ctx || !ctx->report || !r) return 0;
    const bool snapAll = (r->options & GRE_LAYOUT_SNAP) != 0;
    GreLayoutWriter w(ctx);

    // 1. The existing layout goes first, after the question when asked for: asked
    // whenever anything at all would go, lines and graphs as much as fields.
    if (r->options & GRE_LAYOUT_DELETE) {
        if ((r->options & GRE_LAYOUT_ASK) && w.hasContents() &&
            ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_LAYOUT_DELETE_ALL, IDS_REPORT, nullptr,
                            MB_OKCANCEL) != IDOK)
            return 0;
        w.clear();
    }

    // 2. The default font kept, one column, the page wide enough for the items.
    LOGFONTA defaultFont{};
    send(ctx, WM_GRE_GET_DEFAULT_FONT, 0, &defaultFont);
    w.oneColumn();
    // The items where they will stand, snapped when asked.
    int32_t rightmost = 0;
    for (uint32_t i = 0; i < r->itemCount; ++i)
        rightmost = std::max(rightmost, w.snap(r->items[i].left, snapAll) + w.snap(r->items[i].width, snapAll));
    w.widen(ctx->marginLeft + ctx->marginRight + rightmost);
    const int32_t usable = w.usableWidth();

    // 3. and 4. The title and the date.
    const uint32_t header = w.block(GRE_GROUP_PAGE, GRE_SLOT_HEADER);
    char title[sizeof r->title + 1] = {};
    std::memcpy(title, r->title, sizeof r->title);
    if (title[0]) {
        const uint32_t line = w.addLine(header);
        if (!line || !w.addText(line, 0, title, 0, usable, 1)) return 1;
    }
    if ((r->options & GRE_LAYOUT_DATE) && !w.dateLine(header, snapAll)) return 1;

    // 5. The captions, then an empty line.
    const uint32_t captionLine = w.addLine(header);
    if (!captionLine) return 1;
    uint32_t last = 0;
    for (uint32_t i = 0; i < r->itemCount; ++i) {
        const GreLayoutItem& item = r->items[i];
        char caption[sizeof item.caption + 1] = {};
        std::memcpy(caption, item.caption, sizeof item.caption);
        const uint32_t field = w.addText(captionLine, last, caption, w.snap(item.left, snapAll),
                                         w.snap(item.width, snapAll), item.captionAdjust);
        if (!field) continue;
        last = field;
        if (item.options & GRE_LAYOUT_ITEM_FONT) {
            LOGFONTA bold = item.font;
            bold.lfWeight = FW_BOLD;
            setFont(ctx, field, bold);
        }
    }
    if (!w.addLine(header)) return 1;

    // 6. The break groups.
    w.breakGroups(r->indent, snapAll);

    // 7. One detail line with every item, snapped like the captions when asked.
    const uint32_t detail = w.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL);
    const uint32_t detailLine = w.addLine(detail);
    if (!detailLine) return 1;
    int32_t lowestPicture = 0;
    last = 0;
    for (uint32_t i = 0; i < r->itemCount; ++i) {
        const GreLayoutItem& item = r->items[i];
        const auto* input = GreRecordAs<GreInputRec>(ctx, item.input, GRE_KIND_INPUT);
        if (!input) continue;
        if (input->dataType == GRE_TYPE_OBJECT) {
            GreItemCreateRecord picture{};
            picture.block = detail;
            picture.left = w.snap(item.left, snapAll);
            picture.top = w.snap(item.pictureTop, snapAll);
            picture.width = w.snap(item.width, snapAll);
            picture.height = w.snap(item.pictureHeight, snapAll);
            picture.border = item.pictureOption;
            picture.settingWord = 1;
            const COLORREF white = 16777215;
            std::memcpy(picture.settingBytes + 4, &white, sizeof white);
            picture.scaleMode = 12;
            picture.scaleX = 100;
            picture.scaleY = 100;
            const auto handle = static_cast<uint32_t>(send(ctx, WM_GRE_PICTURE_CREATE, 0, &picture));
            if (handle) {
                GreObjectBlock link{};
                link.object = handle;
                link.value = item.input;
                send(ctx, WM_GRE_PICTURE_LINK_SYMBOL, 0, &link);
                lowestPicture = std::max(lowestPicture, picture.top + picture.height);
            }
            continue;
        }
        char picture[sizeof item.picture + 1] = {};
        std::memcpy(picture, item.picture, sizeof item.picture);
        GreLayoutWriter::Field field;
        field.left = w.snap(item.left, snapAll);
        field.width = w.snap(item.width, snapAll);
        field.adjust = item.detailAdjust;
        field.formula = input->name;
        field.suppressRepeating = item.suppressRepeating != 0;
        if (input->dataType == GRE_TYPE_DATE || input->dataType == GRE_TYPE_NUMBER) field.picture = picture;
        else if (input->dataType != GRE_TYPE_STRING) continue;
        const uint32_t made = w.addField(detailLine, last, field);
        if (!made) continue;
        last = made;
        if (item.options & GRE_LAYOUT_ITEM_FONT) setFont(ctx, made, item.font);
    }

    // 8. The default font as it was.
    send(ctx, WM_GRE_SET_DEFAULT_FONT, 0, &defaultFont);

    // 9. The detail as high as its lowest picture; a line that cannot be made, or that
    // adds no height, ends the growing.
    for (int32_t height = blockHeight(ctx, detail); height < lowestPicture;) {
        if (!w.addLine(detail)) break;
        const int32_t grown = blockHeight(ctx, detail);
        if (grown <= height) break;
        height = grown;
    }

    // 10. The page number.
    if (r->options & GRE_LAYOUT_PAGE_NUMBER) w.pageNumberLine(snapAll);
    return 1;
}
