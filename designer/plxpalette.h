// The tool palette (plxpalette.cpp).
#pragma once
#include "plxinst.h"

void InstallPaletteProc();
void RemovePaletteProc();
// Created at most once; 0 when it exists already, is not installed or cannot be made.
HWND CreatePalette(DesignerInstance* inst);
void DestroyPalette(DesignerInstance* inst);
void ShowPalette(DesignerInstance* inst, bool on);
void SelectPaletteTool(DesignerInstance* inst);
// The palette's tools work only while a report is open.
void EnablePalette(DesignerInstance* inst);
void SelectAutoSelector(DesignerInstance* inst, bool on);
// After a report is loaded or made: Auto Selector, the shown flag and the place.
void LoadPaletteSettings(DesignerInstance* inst);
// A new object was made: back to the selector when the host lets it and Auto Selector is on.
void RevertToSelector(DesignerInstance* inst);
bool ShouldRevertToSelector(bool permission, bool autoSelector, uint16_t tool);
void PlacePalette(DesignerInstance* inst);
void KeepPaletteOnScreen(DesignerInstance* inst);
// The palette's button of a tool code (the selector's for codes it has none of).
int PaletteButtonOf(uint16_t tool);
// Its bottom-right corner at the Design window's, inside the scroll bars and frame.
POINT DefaultPalettePlace(const RECT& design, SIZE palette, SIZE scrollBars, SIZE frame);
// Where a palette lying partly off the screen goes back to.
POINT PaletteOnScreen(const RECT& palette, SIZE screen);
