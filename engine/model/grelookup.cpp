// The engine messages that look up the report's groups, blocks and input counts, and
// the shared pens and brushes of a colour.
#include "grectx.h"
#include "gregdi.h"
#include "grehandlers.h"

LRESULT GreOnGetGroup(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t type = LOWORD(lParam);
    return type < GRE_GROUP_ROWS ? ctx->blocks[type][GRE_GROUP_COLUMN] : 0;
}

LRESULT GreOnGetBlock(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t row = LOWORD(lParam);
    const uint32_t slot = HIWORD(lParam);
    return row < GRE_GROUP_ROWS && slot < GRE_BLOCK_SLOTS ? ctx->blocks[row][slot] : 0;
}

LRESULT GreOnGetInputCount(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return static_cast<LRESULT>((ctx->breakInputCount << 16) | (ctx->inputCount & 0xFFFF));
}

LRESULT GreOnLookupPen(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(GreLookupPen(static_cast<uint32_t>(lParam)));
}

LRESULT GreOnLookupBrush(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(GreLookupBrush(static_cast<uint32_t>(lParam)));
}
