// The operations of the model-editing messages on lines, fields, tab settings,
// pictures and boxes: each unpacks its message's parameters for one operation.
#pragma once
#include <windows.h>

struct GreEngineContext;

#define GRE_OPERATION(name) LRESULT name(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam)

GRE_OPERATION(GreOpLineCreate);
GRE_OPERATION(GreOpLineSetBlankSuppress);
GRE_OPERATION(GreOpLineSetBlankToBottom);
GRE_OPERATION(GreOpLineSetAlternate);
GRE_OPERATION(GreOpFieldCreate);
GRE_OPERATION(GreOpFieldSetAdjust);
GRE_OPERATION(GreOpFieldSetPicture);
GRE_OPERATION(GreOpFieldSetFormula);
GRE_OPERATION(GreOpFieldLink);
GRE_OPERATION(GreOpFieldSetFont);
GRE_OPERATION(GreOpFieldSetDropDown);
GRE_OPERATION(GreOpFieldSetSuppressRepeating);
GRE_OPERATION(GreOpFieldSetSuppressBreak);
GRE_OPERATION(GreOpBoxCreate);
GRE_OPERATION(GreOpBoxSetInfo);
GRE_OPERATION(GreOpPictureCreate);
GRE_OPERATION(GreOpPictureSetInfo);

#undef GRE_OPERATION
