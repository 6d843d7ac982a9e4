// Handlers of the engine messages that work on the engine context itself and on
// the objects of any kind (the rows of the dispatch table that name them).
#pragma once
#include <windows.h>

// Declares the functions that answer the engine's window messages, grouped by the part of the
// report they work on. Every one has the same signature, produced by one macro, so a single
// dispatch table can hold them all and call any of them alike. The engine context comes in as the
// first argument, and the message's own parameters follow unchanged. What wParam and lParam mean
// depends on the message, so the compiler cannot check them; a change there has to be made at the
// senders too.
struct GreEngineContext;

// The signature is written once here, and a change to it reaches every declaration below while the
// definitions and the table's function type must follow by hand. The message number is passed
// along, which lets one function serve several messages and tell them apart. The macro is
// undefined at the end so that it does not leak into the files that include this header.
#define GRE_HANDLER(name) LRESULT name(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam)

// The engine's dialogs (gredlg*.cpp).
GRE_HANDLER(GreOnBordersDialog);
GRE_HANDLER(GreOnCopyPagesDialog);
GRE_HANDLER(GreOnPageSetupDialog);
GRE_HANDLER(GreOnTotalsDialog);
GRE_HANDLER(GreOnTotalDialog);
GRE_HANDLER(GreOnGroupsDialog);
GRE_HANDLER(GreOnLineDialog);
GRE_HANDLER(GreOnEditColors);
GRE_HANDLER(GreOnSaveOutputDialog);
GRE_HANDLER(GreOnTabsDialog);
GRE_HANDLER(GreOnInputsDialog);
GRE_HANDLER(GreOnVariablesDialog);
GRE_HANDLER(GreOnBoxDialog);
GRE_HANDLER(GreOnPictureDialog);
GRE_HANDLER(GreOnGraphDialog);
// Formula pickers (grepicker.cpp).
GRE_HANDLER(GreOnFormulaPicker);
// Report options (greoptions.cpp).
GRE_HANDLER(GreOnGetModified);
GRE_HANDLER(GreOnGetOption);
GRE_HANDLER(GreOnSetOption);
GRE_HANDLER(GreOnGetOption17);
GRE_HANDLER(GreOnSetOption17);
GRE_HANDLER(GreOnGetPaperHeight);
GRE_HANDLER(GreOnSetPaperHeight);
GRE_HANDLER(GreOnGetReportMode);
GRE_HANDLER(GreOnSetReportMode);
GRE_HANDLER(GreOnSetMetric);
GRE_HANDLER(GreOnSetRunValue);
// Texts printed with the report (greprinttext.cpp).
GRE_HANDLER(GreOnSetPrintText);
// The file's description and the report's file name (grefiledesc.cpp).
GRE_HANDLER(GreOnGetFileDesc);
GRE_HANDLER(GreOnSetFileDesc);
GRE_HANDLER(GreOnSetReportFileName);
// Defaults: adjustment, font, formats (gredefaults.cpp).
GRE_HANDLER(GreOnSetDefaultAdjust);
GRE_HANDLER(GreOnGetDefaultAdjust);
GRE_HANDLER(GreOnGetDefaultFont);
GRE_HANDLER(GreOnGetDefaultFormat);
GRE_HANDLER(GreOnSetDefaultDateFormat);
// The designer's palette state (grepalette.cpp).
GRE_HANDLER(GreOnGetPaletteShown1);
GRE_HANDLER(GreOnSetPaletteShown1);
GRE_HANDLER(GreOnGetPaletteRect);
GRE_HANDLER(GreOnSetPaletteRect);
GRE_HANDLER(GreOnGetPaletteValue);
GRE_HANDLER(GreOnSetPaletteValue);
GRE_HANDLER(GreOnGetPaletteShown2);
GRE_HANDLER(GreOnSetPaletteShown2);
// The engine's allocator (gremem.cpp).
GRE_HANDLER(GreOnMemAlloc);
// As with any reallocation, the memory may move, so the sender must go on with the address
// answered and drop the old one. LRESULT is as wide as a pointer and carries an address whole on
// 32 and 64 bits; a 32-bit variable in between would cut it.
GRE_HANDLER(GreOnMemRealloc);
GRE_HANDLER(GreOnMemFree);
GRE_HANDLER(GreOnMemSize);
// Groups, blocks, input counts, pens and brushes looked up (grelookup.cpp).
GRE_HANDLER(GreOnGetGroup);
GRE_HANDLER(GreOnGetBlock);
GRE_HANDLER(GreOnGetInputCount);
GRE_HANDLER(GreOnLookupPen);
GRE_HANDLER(GreOnLookupBrush);
// The engine window itself (greengineinfo.cpp).
GRE_HANDLER(GreOnGetInstanceText);
GRE_HANDLER(GreOnGetBuiltinNameSize);
GRE_HANDLER(GreOnGetBuiltinName);
GRE_HANDLER(GreOnSetOwnerWindow);
GRE_HANDLER(GreOnGetObjectClient);
GRE_HANDLER(GreOnNotifyBatch);
// The report's device and printer (gresets.cpp).
GRE_HANDLER(GreOnCheckFont);
GRE_HANDLER(GreOnReleaseFont);
GRE_HANDLER(GreOnGetPrinterIC);
GRE_HANDLER(GreOnGetPrinterName);
GRE_HANDLER(GreOnGetOrientation);
GRE_HANDLER(GreOnSetOrientation);
GRE_HANDLER(GreOnGetUseDefaultPrinter);
GRE_HANDLER(GreOnSetUseDefaultPrinter);
GRE_HANDLER(GreOnGetDeviceMode);

// Objects of any kind.
GRE_HANDLER(GreOnGetObjectSize);
GRE_HANDLER(GreOnGetObjectExtent);
// The handle table stores a kind beside each record, and GreObjectTableLookup gives both in one
// search. Handles are not issued again after a delete, so an old one is simply not found instead
// of naming a newer object.
GRE_HANDLER(GreOnGetObjectKind);
GRE_HANDLER(GreOnGetObjectRoom);
GRE_HANDLER(GreOnLineSetEject);
// For groups, GreGroupSetKeep takes 0 to 2 and answers the previous value, with 0 also standing
// for a refusal. An answer of 0 therefore does not tell on its own whether the setting was taken.
GRE_HANDLER(GreOnSetKeep);
GRE_HANDLER(GreOnGetKeep);
GRE_HANDLER(GreOnSetExpanded);
GRE_HANDLER(GreOnGetExpanded);

// The report object.
GRE_HANDLER(GreOnReportGetPageInfo);
GRE_HANDLER(GreOnReportGetData);
GRE_HANDLER(GreOnReportGetText);
GRE_HANDLER(GreOnGetGrid);
GRE_HANDLER(GreOnSetGrid);
GRE_HANDLER(GreOnSetColumns);
GRE_HANDLER(GreOnGetColumns);
GRE_HANDLER(GreOnSetGutter);
GRE_HANDLER(GreOnGetGutter);
GRE_HANDLER(GreOnReleaseClipboard);

// Inputs.
GRE_HANDLER(GreOnInputGetInfo);
GRE_HANDLER(GreOnInputFromIndex);

// Groups and blocks.
GRE_HANDLER(GreOnGroupGetInfo);
// Break groups change level when another is inserted, deleted or moved, so a group is better
// remembered by its handle than by its level.
GRE_HANDLER(GreOnGroupFindByInput);
GRE_HANDLER(GreOnBlockGetInfo);
GRE_HANDLER(GreOnBlockGetCaption);
GRE_HANDLER(GreOnBlockFirstPicture);
GRE_HANDLER(GreOnBlockFirstGraph);
GRE_HANDLER(GreOnBlockSetHeaderFlag);
GRE_HANDLER(GreOnBlockGetHeaderFlag);
GRE_HANDLER(GreOnBlockAttachLine);
GRE_HANDLER(GreOnSetMinimumHeight);
GRE_HANDLER(GreOnGetMinimumHeight);
GRE_HANDLER(GreOnSetObjectFormula);
GRE_HANDLER(GreOnGetObjectFormula);

// Expressions.
GRE_HANDLER(GreOnFormulaHelp);
GRE_HANDLER(GreOnIsNameUsed);
GRE_HANDLER(GreOnBuildExpression);

// Lines, fields, tab settings, pictures and boxes.
GRE_HANDLER(GreOnLineGetInfo);
GRE_HANDLER(GreOnLineGetIndex);
GRE_HANDLER(GreOnLineGetAlternate);
GRE_HANDLER(GreOnFieldGetInfo);
GRE_HANDLER(GreOnFieldGetChain);
GRE_HANDLER(GreOnFieldGetPrevious);
GRE_HANDLER(GreOnFieldGetParents);
GRE_HANDLER(GreOnFieldGetSuppressBreak);
GRE_HANDLER(GreOnFieldGetWrapMode);
GRE_HANDLER(GreOnFieldSetWrapMode);
GRE_HANDLER(GreOnGetBorders);
GRE_HANDLER(GreOnSetBorders);
GRE_HANDLER(GreOnSetColor);
GRE_HANDLER(GreOnGetColor);
GRE_HANDLER(GreOnFieldSetTabs);
GRE_HANDLER(GreOnFieldGetTabCount);
GRE_HANDLER(GreOnFieldGetTabs);
GRE_HANDLER(GreOnFillTabList);
GRE_HANDLER(GreOnFieldDefaultTabs);
GRE_HANDLER(GreOnBoxGetInfo);
GRE_HANDLER(GreOnPictureGetInfo);
GRE_HANDLER(GreOnPictureGetObject);
GRE_HANDLER(GreOnPictureSetObject);
GRE_HANDLER(GreOnPictureGetCache);
GRE_HANDLER(GreOnPictureLinkSymbol);
GRE_HANDLER(GreOnPictureGetSymbol);
// Crosstabs.
GRE_HANDLER(GreOnFillCrosstabList);
GRE_HANDLER(GreOnFindCrosstab);
GRE_HANDLER(GreOnCrosstabGetName);
GRE_HANDLER(GreOnCrosstabSetName);
GRE_HANDLER(GreOnCrosstabSetBreakLevel);
GRE_HANDLER(GreOnCrosstabGetBreakLevel);
GRE_HANDLER(GreOnCrosstabSetStatShown);
GRE_HANDLER(GreOnCrosstabGetStatShown);
GRE_HANDLER(GreOnFillAggregateList);
GRE_HANDLER(GreOnFillBreakLevelList);
GRE_HANDLER(GreOnAggregateFromName);
GRE_HANDLER(GreOnAggregateGetName);
GRE_HANDLER(GreOnAggregateGetTitle);
GRE_HANDLER(GreOnCrosstabStatText);
GRE_HANDLER(GreOnCrosstabHeading);
GRE_HANDLER(GreOnCrosstabTotalLabel);
GRE_HANDLER(GreOnCrosstabSetTotalFlags);
GRE_HANDLER(GreOnCrosstabGetTotalFlags);
GRE_HANDLER(GreOnCrosstabSetSeriesOption);
GRE_HANDLER(GreOnCrosstabGetSeriesOption);
GRE_HANDLER(GreOnCrosstabAxisFormulas);
GRE_HANDLER(GreOnCrosstabLevelFlags);
GRE_HANDLER(GreOnCrosstabSetCellFormula);
GRE_HANDLER(GreOnCrosstabGetCellFormula);
GRE_HANDLER(GreOnCrosstabSetStatOrder);
GRE_HANDLER(GreOnCrosstabGetStatOrder);
GRE_HANDLER(GreOnCrosstabIsHidden);
// GreCrosstabPackData makes a new global block at each call, and whoever receives it has to free
// it or hand it on.
GRE_HANDLER(GreOnCrosstabPackData);
GRE_HANDLER(GreOnCrosstabGetSeriesCount);
GRE_HANDLER(GreOnCrosstabSetSeriesCount);
GRE_HANDLER(GreOnCrosstabGetLabel);

// Graphs.
GRE_HANDLER(GreOnGraphGetInfo);
GRE_HANDLER(GreOnGraphGetValue);
GRE_HANDLER(GreOnGraphPackData);
// GreGraphUnpackData replaces the series, headings, titles and statistics together, and leaves the
// memory block itself to its caller.
GRE_HANDLER(GreOnGraphSetData);
GRE_HANDLER(GreOnGraphGetSeriesCount);
// The series table may be reallocated when its size changes, so pointers into it must not be held
// across a change. Unpacking a graph block keeps the table between 1 and GRE_MAX_SERIES slots.
GRE_HANDLER(GreOnGraphSetSeriesCount);
GRE_HANDLER(GreOnGraphGetSeries);
GRE_HANDLER(GreOnGraphGetLabel);

#undef GRE_HANDLER
