// The model-editing messages: the common rules of every edit (no edits during a
// run, parameter checks, release of the engine's clipboard data, the modified mark)
// around one operation of the object edited.
#pragma once
#include <windows.h>

struct GreEngineContext;

LRESULT GreModelMessage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// True when the message is a model-editing message whose operation is there.
bool GreModelOperationBuilt(UINT message);
