// The engine messages through which hosts use the engine's allocator.
#include "grectx.h"
#include "grefetch.h"
#include "grehandlers.h"
#include "gremsgargs.h"
#include "gresetting.h"
#include "wendrix.h"

LRESULT GreOnMemAlloc(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    const uint32_t size = static_cast<uint32_t>(lParam);
    // Size 0 answers 0 without asking the allocator, so a host cannot tell it from a failed
    // allocation.
    return size ? reinterpret_cast<LRESULT>(ToolsMemAlloc(size)) : 0;
}

LRESULT GreOnMemRealloc(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    const auto* request = GreArgOut<const GreObjectBlock>(lParam);
    if (!request->pointer) return 0;
    void* grown = ToolsMemRealloc(request->pointer, request->fourth);
    // Told only after the reallocation succeeded: on failure the host still owns the old block, so
    // nothing may forget it yet.
    if (grown) GreFetchBufferGone(request->pointer);
    return reinterpret_cast<LRESULT>(grown);
}

LRESULT GreOnMemFree(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    // Told before the free, while the address still belongs to this block.
    GreFetchBufferGone(GreArgOut<void>(lParam));
    ToolsMemFree(GreArgOut<void>(lParam));
    return 0;
}

LRESULT GreOnMemSize(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return lParam ? ToolsMemSize(GreArgOut<const void>(lParam)) : 0;
}
