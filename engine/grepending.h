// What the engine does not do yet: the messages whose handlers come with later parts
// of the engine, and the operations of the model's other kinds that the built parts
// call. Each message listed here answers 0 and changes nothing; each operation
// answers what "not done" means for its caller (no run open, no such object part).
// As the parts arrive, their entries leave this file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "greproto.h"
#include "grefonts.h"
#include "greinfile.h"
#include "grergprt.h"
#include "grergxtb.h"

struct GreEngineContext;

// True for a message of the protocol whose handler is not there yet.
bool GreIsPendingMessage(UINT message);
// The stand-in handler of those messages: answers 0.
LRESULT GrePending(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
