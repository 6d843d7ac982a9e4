// The engine window: its window procedure and the dispatcher of the engine
// message protocol.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// One handler of the protocol: the context and the message's own parameters.
using GreHandler = LRESULT (*)(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK GreEngineWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// WM_USER+0 and WM_USER+3 upward: one table for +3 to +349, the default window
// procedure for the rest. Without a context every message answers 0.
LRESULT GreEngineDispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How the dispatcher routes one message of the table.
enum class GreRoute : uint8_t {
    Unassigned,  // the default window procedure
    Model,       // the model-editing rules, then the object's operation
    Handler,     // one handler with the context
};

struct GreDispatchRow {
    uint16_t number;  // WM_USER + number
    GreRoute route;
    // lParam points at a block, a buffer or a text: a null one, or one that no pointer
    // can be (a handle sent in its place), answers 0 without calling the handler.
    bool needsBlock;
    GreHandler handler;
    // lParam points at a block or is null: one that no pointer can be answers 0.
    bool blockOrNull = false;
};

// The row of a message of the table (+3 to +349), or null.
const GreDispatchRow* GreDispatchRowOf(UINT message);

// Messages that make, walk or replace the run (open, close, page fills and moves, page
// play, print, exports, clipboard rendering, the counts of the rows read so far told).
bool GreIsRunWork(UINT message, WPARAM wParam);
// Messages refused (answered 0) while run work is served on the same engine window: run
// work itself, model edits, loading a report, and the fetch callbacks, data file and
// printer that the run reads.
bool GreRefusedDuringRunWork(UINT message, WPARAM wParam);

// A message of the engine's own code to its own window: served even while run work is,
// where a listener's or host's message of the same number would be refused.
LRESULT GreSendOwn(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the message being dispatched is the engine's own (taken once, at its dispatch).
bool GreTakeOwnCall(GreEngineContext* ctx);

// Run work being served, for as long as the scope lives (when counted).
class GreRunWorkScope {
public:
    GreRunWorkScope(GreEngineContext* ctx, bool counted);
    ~GreRunWorkScope();
    GreRunWorkScope(const GreRunWorkScope&) = delete;
    GreRunWorkScope& operator=(const GreRunWorkScope&) = delete;

private:
    GreEngineContext* ctx_;
};
