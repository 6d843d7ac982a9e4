// The fillers that put the model's vocabulary into the list and combo boxes of
// dialogs: inputs, built-in functions, format pictures, formula texts, fonts, object
// symbols and adjustments. Each empties the box first and adds with the list-box or
// combo-box add message according to the combo flag.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// Fillers answer 1, or 0 for a box that is not a window.
int GreFillInputList(GreEngineContext* ctx, HWND box, bool combo);
int GreFillBuiltinList(GreEngineContext* ctx, HWND box, bool combo);
// The format pictures for a data type of the expression library (0 number, 1 date):
// those of the fields whose data formula has that type, then for numbers those of the
// crosstabs' statistics and the stock number pictures, for dates the stock date
// pictures. Each text once.
int GreFillFormatList(GreEngineContext* ctx, HWND box, bool combo, int dataType);
// Adds the face of every field's font that the box does not hold yet; the box keeps
// what its owner put there (the designer lists the system's fonts first).
int GreFillFontList(GreEngineContext* ctx, HWND box, bool combo);
// The texts of the fields' data formulas, after the input names when asked.
int GreFillFormulaTextList(GreEngineContext* ctx, HWND box, bool combo, bool inputsFirst);
// The names of the object inputs (mask bit GRE_KIND_INPUT) and object variables
// (GRE_KIND_VARIABLE), inputs first.
int GreFillObjectSymbolList(GreEngineContext* ctx, HWND box, uint32_t mask, bool combo);
// "Left", "Center", "Right" for the adjustments 0, 1, 2.
int GreFillAdjustList(GreEngineContext* ctx, HWND box, bool combo);
// The adjustment of the selected text, -1 for none.
int GreGetAdjustFromList(GreEngineContext* ctx, HWND box, bool combo);
// Selects the text of an adjustment: 1, or 0 when the code is above 2 or its text is
// not in the box.
int GreSelectAdjustInList(GreEngineContext* ctx, HWND box, bool combo, uint32_t adjust);

LRESULT GreOnFillInputCombo(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillInputList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillBuiltinCombo(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillFormatList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillFormatCombo(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillFontList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillFormulaList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillObjectSymbolList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnFillAdjustList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnGetAdjustFromList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnSelectAdjustInList(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
