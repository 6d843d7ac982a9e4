// List and combo box fillers of the model's names.
#include "grefill.h"

#include <cstring>

#include "greblock.h"
#include "grebox.h"
#include "grectx.h"
#include "grefield.h"
#include "gregee.h"
#include "gremain.h"
#include "gremsgargs.h"
#include "grerec.h"
#include "grestrings.h"
#include "grevalue.h"
#include "grextab.h"
#include "spm.h"
#include "wendrix.h"

namespace {

// The position in this table is the adjust code: 0 left, 1 center, 2 right. GreGetAdjustFromList
// returns it and GreSelectAdjustInList takes it, so the order can't change alone.
constexpr UINT kAdjustIds[] = {IDS_ADJUST_LEFT, IDS_ADJUST_CENTER, IDS_ADJUST_RIGHT};
// Buffer size in bytes, terminating zero included, so at most 63 characters fit.
constexpr int kShortText = 64;

// Follows the chain of input records until a handle no longer gives one. The box isn't emptied
// here, so a caller can put other entries after the inputs.
void addInputs(GreEngineContext* ctx, HWND box, bool combo) {
    for (uint32_t h = ctx->firstInput; auto* rec = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = rec->next)
        GreBoxAdd(box, combo, rec->name);
}

// Adds a text unless it is empty or the box holds it already.
void addOnce(HWND box, bool combo, const char* text) {
    if (!text || !*text) return;
    // Windows ignores case in this search, so two texts that differ only in case count as one and
    // the first spelling stays.
    const LRESULT found = SendMessageA(box, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text));
    if (found < 0) GreBoxAdd(box, combo, text);
}

}  // namespace

// 1 means the box was filled, even if the model has no inputs; 0 means there was no context or the
// box couldn't be reset. The other fillers answer in the same way.
int GreFillInputList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    addInputs(ctx, box, combo);
    return 1;
}

int GreFillBuiltinList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    // Builtins are numbered from 1, and the last number is GRE_BUILTIN_COUNT itself.
    for (uint32_t n = 1; n <= GRE_BUILTIN_COUNT; ++n) {
        char name[kShortText];
        GreLoadString(ctx->resourceInstance, GreGetBuiltinNameId(n), name, sizeof name);
        GreBoxAdd(box, combo, name);
    }
    return 1;
}

// Gathers the pictures already used by fields of the given type, then the crosstab pictures if the
// type is number, then the stock ones. All go through addOnce, so a stock picture in use appears
// once. Types other than number and date get only the fields' pictures.
int GreFillFormatList(GreEngineContext* ctx, HWND box, bool combo, int dataType) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    GreForEachField(ctx, [&](uint32_t field) {
        const auto* rec = GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD);
        // A field without a formula has no data type to compare, so its picture is passed over.
        if (!rec || !rec->formula || !ctx->expressions) return true;
        if (GEEGetExpressionDataType(ctx->expressions, GreHexp(rec->formula)) != dataType) return true;
        // The record's array may be full with no terminating zero, so the copy is one byte longer
        // and zeroed first.
        char picture[sizeof rec->picture + 1] = {};
        std::memcpy(picture, rec->picture, sizeof rec->picture);
        addOnce(box, combo, picture);
        return true;
    });
    if (dataType == GEE_TYPE_NUMBER) {
        for (uint32_t h = ctx->firstCrosstab; auto* x = GreCrosstabFromHandle(ctx, h); h = x->link.next)
            for (const char* picture : x->statFormats) addOnce(box, combo, picture);
        // The stock pictures are kept in the report file's form.
        for (UINT id = IDS_NUMBER_PICTURE_FIRST;; ++id) {
            char picture[GRE_PICTURE_SIZE] = {};
            // The stock pictures have consecutive string ids, and the first id without a string
            // ends the loop. A gap in the ids would hide all the pictures after it.
            if (LoadStringA(ctx->resourceInstance, id, picture, sizeof picture) <= 0) break;
            // A number picture is offered only if the check accepts it; the date pictures below
            // are added unchecked.
            if (GreCheckNumberPicture(picture)) addOnce(box, combo, picture);
        }
    } else if (dataType == GEE_TYPE_DATETIME) {
        for (UINT id = IDS_DATE_PICTURE_FIRST;; ++id) {
            char picture[GRE_PICTURE_SIZE] = {};
            if (LoadStringA(ctx->resourceInstance, id, picture, sizeof picture) <= 0) break;
            addOnce(box, combo, picture);
        }
    }
    return 1;
}

// Unlike the other fillers this one doesn't empty the box, so names already there stay and only
// new ones are added.
int GreFillFontList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !box || !IsWindow(box)) return 0;
    GreForEachField(ctx, [&](uint32_t field) {
        const auto* rec = GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD);
        LOGFONTA font = {};
        // A field without a font, or whose font can't be read, adds nothing.
        if (rec && rec->font && SpmGetLogFont(rec->font, &font)) addOnce(box, combo, font.lfFaceName);
        return true;
    });
    return 1;
}

// Lists the text of the fields' formulas, after the inputs if inputsFirst is set. Entries aren't
// compared, so two fields with the same formula text give two rows.
int GreFillFormulaTextList(GreEngineContext* ctx, HWND box, bool combo, bool inputsFirst) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    if (inputsFirst) addInputs(ctx, box, combo);
    GreForEachField(ctx, [&](uint32_t field) {
        uint32_t formula = 0;
        GreFieldFormulasOf(ctx, field, &formula, nullptr);
        if (!formula || !ctx->expressions) return true;
        // The length leaves out the terminating zero: a text of 20 characters needs 21 bytes,
        // which are both allocated and passed on. A negative length skips the field.
        const LONG length = GEEGetExpressionTextLength(ctx->expressions, GreHexp(formula));
        if (length < 0) return true;
        auto* text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length) + 1));
        // When memory runs out only this field is left out, and the filler still returns 1.
        if (!text) return true;
        GEEGetExpressionText(ctx->expressions, GreHexp(formula), length + 1, text);
        GreBoxAdd(box, combo, text);
        ToolsMemFree(text);
        return true;
    });
    return 1;
}

// The mask may hold both kinds, in which case the inputs come before the variables. Only symbols
// of the object type are listed; other bits in the mask have no effect.
int GreFillObjectSymbolList(GreEngineContext* ctx, HWND box, uint32_t mask, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    if (mask & GRE_KIND_INPUT)
        for (uint32_t h = ctx->firstInput; auto* rec = GreRecordAs<GreInputRec>(ctx, h, GRE_KIND_INPUT); h = rec->next)
            if (rec->dataType == GRE_TYPE_OBJECT) GreBoxAdd(box, combo, rec->name);
    if (mask & GRE_KIND_VARIABLE)
        for (uint32_t h = ctx->firstVariable; auto* rec = GreRecordAs<GreVariableRec>(ctx, h, GRE_KIND_VARIABLE);
             h = rec->next)
            if (rec->dataType == GRE_TYPE_OBJECT) GreBoxAdd(box, combo, rec->name);
    return 1;
}

int GreFillAdjustList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !GreBoxReset(box, combo)) return 0;
    for (UINT id : kAdjustIds) {
        char text[kShortText];
        GreLoadString(ctx->resourceInstance, id, text, sizeof text);
        GreBoxAdd(box, combo, text);
    }
    return 1;
}

// Returns the code of the selected row, or -1 when nothing is selected or the text is none of the
// three. It compares texts and not rows, so it works in a sorted box as well.
int GreGetAdjustFromList(GreEngineContext* ctx, HWND box, bool combo) {
    if (!ctx || !box || !IsWindow(box)) return -1;
    const LRESULT selected = SendMessageA(box, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    if (selected < 0) return -1;
    // Reading a row's text takes no buffer size, so the length is checked first: 63 characters
    // still fit with their zero, 64 don't.
    const LRESULT length = SendMessageA(box, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, selected, 0);
    if (length < 0 || length >= kShortText) return -1;
    char text[kShortText] = {};
    SendMessageA(box, combo ? CB_GETLBTEXT : LB_GETTEXT, selected, reinterpret_cast<LPARAM>(text));
    for (int code = 0; code < 3; ++code) {
        char name[kShortText];
        GreLoadString(ctx->resourceInstance, kAdjustIds[code], name, sizeof name);
        if (std::strcmp(name, text) == 0) return code;
    }
    return -1;
}

int GreSelectAdjustInList(GreEngineContext* ctx, HWND box, bool combo, uint32_t adjust) {
    // adjust is unsigned, so a -1 passed through a cast is a huge number and is turned away here
    // too.
    if (!ctx || adjust > 2 || !box || !IsWindow(box)) return 0;
    char name[kShortText];
    GreLoadString(ctx->resourceInstance, kAdjustIds[adjust], name, sizeof name);
    const LRESULT index =
        SendMessageA(box, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name));
    // If the box lacks the text, its present selection is left alone.
    if (index < 0) return 0;
    SendMessageA(box, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return 1;
}

LRESULT GreOnFillInputCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFillInputList(ctx, GreArgWindow(wParam), true);
}

LRESULT GreOnFillInputList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFillInputList(ctx, GreArgWindow(wParam), false);
}

LRESULT GreOnFillBuiltinCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFillBuiltinList(ctx, GreArgWindow(wParam), true);
}

// lParam is the data type whose pictures are wanted.
LRESULT GreOnFillFormatList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFillFormatList(ctx, GreArgWindow(wParam), false, static_cast<int>(lParam));
}

LRESULT GreOnFillFormatCombo(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFillFormatList(ctx, GreArgWindow(wParam), true, static_cast<int>(lParam));
}

LRESULT GreOnFillFontList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // The message serves both kinds of box, so the window itself is asked which one it is.
    return GreFillFontList(ctx, GreArgWindow(wParam), GreIsComboBox(GreArgWindow(wParam)));
}

// A nonzero lParam puts the inputs ahead of the formulas.
LRESULT GreOnFillFormulaList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreFillFormulaTextList(ctx, GreArgWindow(wParam), true, lParam != 0);
}

LRESULT GreOnFillObjectSymbolList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // As the picture dialog sends it: the kind mask in wParam, its box in lParam.
    HWND box = reinterpret_cast<HWND>(lParam);
    return GreFillObjectSymbolList(ctx, box, static_cast<uint32_t>(wParam), GreIsComboBox(box));
}

LRESULT GreOnFillAdjustList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFillAdjustList(ctx, GreArgWindow(wParam), GreIsComboBox(GreArgWindow(wParam)));
}

LRESULT GreOnGetAdjustFromList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreLowWord(GreGetAdjustFromList(ctx, GreArgWindow(wParam), GreIsComboBox(GreArgWindow(wParam))));
}

// lParam is the adjust code, in the order of kAdjustIds.
LRESULT GreOnSelectAdjustInList(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    return GreSelectAdjustInList(ctx, GreArgWindow(wParam), GreIsComboBox(GreArgWindow(wParam)),
                                 static_cast<uint32_t>(lParam));
}
