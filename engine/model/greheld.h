// Message boxes held while a page is filled or drawn. A box raised there would run its
// own message loop in the middle of the fill or of a window's paint: the page is half
// made, the window that paints cannot, and the box itself may never be drawn. Such a
// box waits until the page is drawn and is shown then, once for each fault in a run.
#pragma once
#include <windows.h>

struct GreEngineContext;

// The engine window's timer that shows what was held.
constexpr UINT_PTR GRE_HELD_MESSAGES_TIMER = 0x6E1D;

// Holds the message boxes of the engine (and of the designer over it) on its thread
// while it lives: made around filling and drawing a page. Nests; the outermost one of
// its engine arranges for what it held to be shown once the window's pending paints are
// done.
class GreHoldMessages {
public:
    explicit GreHoldMessages(GreEngineContext* ctx);
    ~GreHoldMessages();
    GreHoldMessages(const GreHoldMessages&) = delete;
    GreHoldMessages& operator=(const GreHoldMessages&) = delete;

private:
    GreEngineContext* ctx_;
    GreEngineContext* outer_;
};

// A message box: shown now, or held while a page is filled or drawn, when it answers
// IDOK at once. Held boxes of one key are one fault, shown once in a run (no key: the
// text is the key).
int GreMessageBox(HWND owner, const char* text, const char* caption, UINT style, const char* key = nullptr);
// The same with the text and the caption from the engine's string table.
int GreMessageBoxFromTable(HWND owner, UINT textId, UINT captionId, UINT style);

// Shows the held boxes (the timer of the engine window); while a page is being made on
// this thread, none: the timer comes again.
void GreShowHeldMessages(GreEngineContext* ctx);
// How many held boxes wait to be shown or are being shown now (0: all answered).
size_t GreHeldMessagesWaiting(const GreEngineContext* ctx);
// A run that opens reports its faults again.
void GreForgetShownMessages(GreEngineContext* ctx);
// What the context holds goes with it.
void GreFreeHeldMessages(GreEngineContext* ctx);
