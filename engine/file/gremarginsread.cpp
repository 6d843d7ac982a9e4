// Margins of a loaded report that put it off its page (stored below 0, or leaving no
// room between them): the report takes them brought onto the page, and its user is told
// which, once the load ends. Nothing else of the report changes; saving keeps the
// margins it now has.
#include <string>

#include "grectx.h"
#include "grefo103r.h"
#include "grelength.h"
#include "grereport.h"
#include "grestrings.h"
#include "wendrix.h"

void GreTellMarginsBrought(GreEngineContext* ctx, UINT textId, const GreMargins& before) {
    ctx->modified = 1;
    const struct {
        UINT name;
        int32_t before, now;
    } margins[] = {{IDS_MARGIN_LEFT, before.left, ctx->marginLeft},
                   {IDS_MARGIN_TOP, before.top, ctx->marginTop},
                   {IDS_MARGIN_RIGHT, before.right, ctx->marginRight},
                   {IDS_MARGIN_BOTTOM, before.bottom, ctx->marginBottom}};
    std::string list;
    for (const auto& m : margins) {
        if (m.before == m.now) continue;
        char name[32] = {};
        LoadStringA(ctx->resourceInstance, m.name, name, sizeof name);
        list.append("\n").append(name).append(" ").append(GreLengthText(ctx, m.before));
        list.append(", now ").append(GreLengthText(ctx, m.now));
    }
    ToolsMessageBox(ctx->resourceInstance, ctx->owner, textId, IDS_REPORT_FILE, list.c_str(),
                    MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void GreTellMarginsMended(GreEngineContext* ctx, const GreReportReader* reader) {
    if (!ctx || !reader->marginsMended) return;
    GreTellMarginsBrought(ctx, IDS_MARGINS_OFF_PAGE, reader->marginsStored);
}
