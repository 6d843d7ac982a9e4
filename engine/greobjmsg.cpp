// The engine messages that every kind of object answers through one handler.
#include "grectx.h"
#include "grehandlers.h"
#include "greobj.h"

namespace {

// Senders that need a result as well as an object pass the address of a GreObjectBlock. Its
// pointer member is cast to whatever type the handler's message implies, so the sender's buffer
// must match the message.
const GreObjectBlock* block(LPARAM lParam) { return reinterpret_cast<const GreObjectBlock*>(lParam); }
// Messages without a result buffer carry the object handle itself in lParam, of which the low 32
// bits count. A setting, if there is one, travels in wParam.
uint32_t handleOf(LPARAM lParam) { return static_cast<uint32_t>(lParam); }

}  // namespace

LRESULT GreOnGetObjectSize(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = block(lParam);
    return GreGetObjectSize(ctx, ob->object, static_cast<GreObjectSize*>(ob->pointer));
}

// Fills the same GreObjectSize type as the size message; only the engine function behind it
// differs.
LRESULT GreOnGetObjectExtent(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = block(lParam);
    return GreGetObjectExtent(ctx, ob->object, static_cast<GreObjectSize*>(ob->pointer));
}

LRESULT GreOnGetObjectKind(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = block(lParam);
    return GreGetObjectKind(ctx, ob->object, static_cast<GreObjectKindInfo*>(ob->pointer));
}

LRESULT GreOnGetObjectRoom(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetObjectRoom(ctx, handleOf(lParam));
}

LRESULT GreOnLineSetEject(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreLineSetEject(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnSetKeep(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSetKeepMode(ctx, handleOf(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnGetKeep(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) { return GreGetKeepMode(ctx, handleOf(lParam)); }

// Any nonzero wParam expands, so 1 and 2 act alike, whereas GreOnSetKeep hands its mode on
// unchanged.
LRESULT GreOnSetExpanded(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSetExpanded(ctx, handleOf(lParam), wParam != 0);
}

LRESULT GreOnGetExpanded(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetExpanded(ctx, handleOf(lParam));
}
