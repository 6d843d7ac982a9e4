// The engine messages that every kind of object answers through one handler.
#include "grectx.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "greobj.h"

// Unpacks engine messages about a single object and passes them to the model functions, whose
// results go back as the message result. Questions with a structured answer bring in lParam an
// argument block that holds the object's handle and a pointer to the caller's buffer. The other
// messages carry the handle in lParam itself and a new setting, if there is one, in wParam. No
// handler keeps state of its own.
LRESULT GreOnGetObjectSize(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = GreArgBlock(lParam);
    return GreGetObjectSize(ctx, ob->object, static_cast<GreObjectSize*>(ob->pointer));
}

LRESULT GreOnGetObjectExtent(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = GreArgBlock(lParam);
    return GreGetObjectExtent(ctx, ob->object, static_cast<GreObjectSize*>(ob->pointer));
}

LRESULT GreOnGetObjectKind(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const GreObjectBlock* ob = GreArgBlock(lParam);
    return GreGetObjectKind(ctx, ob->object, static_cast<GreObjectKindInfo*>(ob->pointer));
}

LRESULT GreOnGetObjectRoom(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetObjectRoom(ctx, GreArgHandle(lParam));
}

LRESULT GreOnLineSetEject(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreLineSetEject(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnSetKeep(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSetKeepMode(ctx, GreArgHandle(lParam), static_cast<uint32_t>(wParam));
}

LRESULT GreOnGetKeep(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetKeepMode(ctx, GreArgHandle(lParam));
}

LRESULT GreOnSetExpanded(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // Any nonzero wParam means expanded, so 2 sets the same state as 1.
    return GreSetExpanded(ctx, GreArgHandle(lParam), wParam != 0);
}

LRESULT GreOnGetExpanded(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetExpanded(ctx, GreArgHandle(lParam));
}
