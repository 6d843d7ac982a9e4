// Common object properties, symbols by handle and enumeration requests.
#include "grecommon.h"

#include "grectx.h"
#include "greinput.h"
#include "gremsgargs.h"
#include "greobj.h"
#include "grerec.h"

namespace {

// The caller's value slot of an object, or null.
uint32_t* userSlot(GreEngineContext* ctx, uint32_t object) {
    if (!ctx || !ctx->report) return nullptr;
    // Handle 0 stands for the report and needs no lookup; the report's real handle reaches the
    // same slot through the switch below.
    if (object == 0) return &ctx->reportUser;
    uint16_t kind = 0;
    void* record = nullptr;
    if (!GreFindObject(ctx, object, nullptr, &kind, nullptr, &record)) return nullptr;
    switch (kind) {
    case GRE_KIND_REPORT: return &ctx->reportUser;
    case GRE_KIND_INPUT:
    case GRE_KIND_GROUP:
    case GRE_KIND_BLOCK:
    case GRE_KIND_BOX:
    case GRE_KIND_LINE:
    case GRE_KIND_FIELD:
    // The records of these kinds start with the common object head, so one cast serves them all.
    case GRE_KIND_PICTURE: return &static_cast<GreObjectHead*>(record)->user;
    default: return nullptr;  // graphs keep none in their record; variables, totals, crosstabs neither
    }
}

}  // namespace

// An object without a slot answers 0, the same as a previous value of 0.
uint32_t GreSetUserData(GreEngineContext* ctx, uint32_t object, uint32_t value) {
    uint32_t* slot = userSlot(ctx, object);
    if (!slot) return 0;
    const uint32_t old = *slot;
    *slot = value;
    return old;
}

uint32_t GreGetUserData(GreEngineContext* ctx, uint32_t object) {
    const uint32_t* slot = userSlot(ctx, object);
    return slot ? *slot : 0;
}

// The kind is filtered before the lookup, so a caller cannot reach the record of a block or a line
// through this function.
void* GreFindSymbol(GreEngineContext* ctx, uint32_t handle, uint16_t kind) {
    switch (kind) {
    case GRE_KIND_INPUT:
    case GRE_KIND_VARIABLE:
    case GRE_KIND_TOTAL:
    case GRE_KIND_CROSSTAB: return ctx && ctx->report ? GreRecordOf(ctx, handle, kind) : nullptr;
    default: return nullptr;
    }
}

// The request records' own names are the protocol's; the functions take the
// struct tag.
static int GreEnumObjectsRequest(GreEngineContext* ctx, const struct GreEnumObjectsRequest* request) {
    if (!ctx || !ctx->report || !request || !request->callback) return 0;
    // An empty mask selects no objects: the request succeeds without a walk.
    if (request->kindMask == 0) return 1;
    // Zero-filled first, so the window fields that this delivery does not use stay empty.
    GreEnumRequest walk = {};
    walk.delivery = GRE_ENUM_TO_FUNCTION;
    walk.kindMask = request->kindMask;
    walk.user = request->user;
    walk.function = request->callback;
    return GreEnumerateObjects(ctx, &walk);
}

// The counterpart for visits sent as window messages: the request names a window and a message in
// place of a callback, and both forms end in the same GreEnumerateObjects.
static int GreEnumObjectsPacked(GreEngineContext* ctx, const GreEnumToWindowRequest* request) {
    // Messages below WM_USER are the system's: no window gets them as visits.
    if (!ctx || !ctx->report || !request || request->message < WM_USER || !IsWindow(GreWordWindow(request->window))) return 0;
    if (request->kindMask == 0) return 1;
    GreEnumRequest walk = {};
    walk.delivery = GRE_ENUM_TO_WINDOW;
    walk.kindMask = request->kindMask;
    walk.user = request->user;
    walk.window = GreWordWindow(request->window);
    walk.message = request->message;
    return GreEnumerateObjects(ctx, &walk);
}

LRESULT GreOnSetUserData(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // Setting takes lParam as a pointer to an argument block with the object and the value, while
    // the getter below takes the object's handle in lParam itself.
    return GreSetUserData(ctx, GreArgBlock(lParam)->object, GreArgValue(lParam));
}

LRESULT GreOnGetUserData(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreGetUserData(ctx, static_cast<uint32_t>(lParam));
}

LRESULT GreOnFindInput(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // The report is checked before the name is searched, so without one the answer is 0.
    const GreInputRec* input = ctx && ctx->report ? GreFindInputByName(ctx, reinterpret_cast<const char*>(lParam))
                                                  : nullptr;
    // The caller gets the input's handle, not a pointer to its record.
    return input ? input->head.handle : 0;
}

LRESULT GreOnEnumObjects(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreEnumObjectsRequest(ctx, reinterpret_cast<const struct GreEnumObjectsRequest*>(lParam));
}

LRESULT GreOnEnumObjectsToWindow(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreEnumObjectsPacked(ctx, reinterpret_cast<const GreEnumToWindowRequest*>(lParam));
}
