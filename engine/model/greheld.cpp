#include "greheld.h"

#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "grectx.h"
#include "gremain.h"
#include "modalloop.h"

struct GreHeldMessages {
    struct Box {
        HWND owner;
        std::string text, caption, key;
        UINT style;
    };
    std::vector<Box> waiting;
    std::set<std::string> known;  // keys waiting or shown in this run
    bool showing = false;
};

namespace {

// The engine filling or drawing a page on this thread now, innermost first; the
// designer's callbacks run inside that, on the same thread. An engine of another thread
// holds its own boxes, never this thread's.
thread_local GreEngineContext* t_holding = nullptr;

GreHeldMessages* heldOf(GreEngineContext* ctx) {
    if (!ctx->heldMessages) ctx->heldMessages = new (std::nothrow) GreHeldMessages;
    return ctx->heldMessages;
}

// A box shown later belongs to a window that the user sees: the engine window is
// hidden, and a box of a hidden owner can stay behind the frame, out of reach.
HWND shownOwner(const GreEngineContext* ctx, HWND owner) {
    for (HWND candidate : {owner, ctx->owner})
        if (candidate && IsWindow(candidate) && IsWindowVisible(candidate)) return candidate;
    return GetActiveWindow();
}

}  // namespace

GreHoldMessages::GreHoldMessages(GreEngineContext* ctx) : ctx_(ctx), outer_(t_holding) {
    if (ctx_) t_holding = ctx_;
}

GreHoldMessages::~GreHoldMessages() {
    if (!ctx_) return;
    t_holding = outer_;
    // Timer messages come after the paints that wait: the page is drawn first. A hold of
    // this engine around this one shows them; another engine's (a host that makes this
    // page inside that one's fill) holds only its own.
    GreHeldMessages* held = ctx_->heldMessages;
    if (outer_ != ctx_ && held && !held->waiting.empty() && !ctx_->destroyed)
        SetTimer(ctx_->window, GRE_HELD_MESSAGES_TIMER, USER_TIMER_MINIMUM, nullptr);
}

int GreMessageBox(HWND owner, const char* text, const char* caption, UINT style, const char* key) {
    GreEngineContext* ctx = t_holding;
    if (!ctx) {
        const HWND shown = owner ? owner : GetActiveWindow();
        return modalloop::Run(shown, modalloop::CancelledAnswer(style),
                              [&] { return MessageBoxA(shown, text, caption, style); });
    }
    if (GreHeldMessages* held = heldOf(ctx)) {
        std::string k = key ? std::string(key) : std::string(caption ? caption : "") + '\n' + (text ? text : "");
        if (held->known.insert(k).second)
            held->waiting.push_back({owner, text ? text : "", caption ? caption : "", std::move(k), style});
    }
    return IDOK;
}

int GreMessageBoxFromTable(HWND owner, UINT textId, UINT captionId, UINT style) {
    char text[512] = {};
    char caption[81] = {};
    if (!LoadStringA(GreModuleInstance, textId, text, sizeof text)) return 0;
    LoadStringA(GreModuleInstance, captionId, caption, sizeof caption);
    return GreMessageBox(owner, text, caption[0] ? caption : nullptr, style);
}

void GreShowHeldMessages(GreEngineContext* ctx) {
    // A page being made on this thread (a host that lets messages through while it feeds
    // rows) is no place for a box either: the timer comes again after it.
    if (t_holding) return;
    KillTimer(ctx->window, GRE_HELD_MESSAGES_TIMER);
    GreHeldMessages* held = ctx->heldMessages;
    // A box's own loop may paint again and hold more: they wait for this loop.
    if (!held || held->showing) return;
    held->showing = true;
    while (!held->waiting.empty() && !ctx->destroyed) {
        GreHeldMessages::Box box = std::move(held->waiting.front());
        held->waiting.erase(held->waiting.begin());
        const HWND shown = shownOwner(ctx, box.owner);
        modalloop::Run(shown, modalloop::CancelledAnswer(box.style), [&] {
            return MessageBoxA(shown, box.text.c_str(), box.caption.empty() ? nullptr : box.caption.c_str(), box.style);
        });
    }
    held->showing = false;
}

size_t GreHeldMessagesWaiting(const GreEngineContext* ctx) {
    const GreHeldMessages* held = ctx ? ctx->heldMessages : nullptr;
    return held ? held->waiting.size() + (held->showing ? 1 : 0) : 0;
}

void GreForgetShownMessages(GreEngineContext* ctx) {
    if (GreHeldMessages* held = ctx->heldMessages) {
        held->known.clear();
        for (const GreHeldMessages::Box& box : held->waiting) held->known.insert(box.key);
    }
}

void GreFreeHeldMessages(GreEngineContext* ctx) {
    delete ctx->heldMessages;
    ctx->heldMessages = nullptr;
}
