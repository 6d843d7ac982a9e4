// Formula pickers (WM_GRE_FORMULA_PICKER): a combo or list box of the report's formulas
// for choosing an object's formula. The box's entries and the formula each stands for
// are kept together (the formula in each entry's item data, and the caller's entry
// table in box order), so a choice is found by its entry, never by its text: two
// formulas can read alike (a named formula and a call of it).
#include <algorithm>
#include <string>

#include "greclip.h"
#include "grectx.h"
#include "greexprtexts.h"
#include "gregee.h"
#include "grehandlers.h"
#include "greproto.h"
#include "wendrix.h"
#include "grewin.h"

namespace {

constexpr uint32_t kSubclassCrosstab = 2;
constexpr uint32_t kSubclassTotal = 4;

bool isList(const GreFormulaPicker* p) { return (p->options & GRE_PICKER_LIST_BOX) != 0; }
HWND boxOf(const GreFormulaPicker* p) { return GreWordWindow(p->box); }

LRESULT boxSend(const GreFormulaPicker* p, UINT listMessage, UINT comboMessage, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(boxOf(p), isList(p) ? listMessage : comboMessage, wParam, lParam);
}

std::string listText(HEC hec, uint32_t formula) {
    const HEXP e = GreHexp(formula);
    const LONG nameLength = GEEGetExpressionNameLength(hec, e);
    const LONG textLength = GEEGetExpressionTextLength(hec, e);
    std::string buffer(static_cast<size_t>(std::max(nameLength, textLength)) + 3, '\0');
    if (nameLength > 0 && !GEEIsExpNameGenerated(hec, e)) {
        GEEGetExpressionName(hec, e, static_cast<LONG>(buffer.size()), buffer.data());
        buffer.resize(std::char_traits<char>::length(buffer.c_str()));
        return buffer + "()";
    }
    GEEGetExpressionText(hec, e, static_cast<LONG>(buffer.size()), buffer.data());
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

// A simple formula with a generated name (a plain input name) is listed only when it is
// a choice already made: the object's formula, the copy edited for it, or the formula
// shown as the builder's answer. Left out, the answer would be neither listed nor
// selected, and OK would drop it.
bool listed(HEC hec, const GreFormulaPicker* p, uint32_t formula, uint32_t shown) {
    const HEXP e = GreHexp(formula);
    const bool simple = GEEIsExpressionSimple(hec, e) != 0;
    if (simple && GEEIsExpressionSimpleInput(hec, e)) {
        const LONG subclass = GEEGetSimpleInputSubClass(hec, e);
        if (subclass == kSubclassCrosstab && !(p->options & GRE_PICKER_CROSSTABS)) return false;
        if (subclass == kSubclassTotal && !(p->options & GRE_PICKER_TOTALS)) return false;
    }
    if ((p->options & GRE_PICKER_NUMBERS) && GEEGetExpressionDataType(hec, e) != 0) return false;
    const bool made = formula == p->current || formula == p->privateCopy || formula == shown;
    if (!(p->options & GRE_PICKER_ALL) && !made && simple && GEEIsExpNameGenerated(hec, e)) return false;
    return true;
}

void freeEntries(GreFormulaPicker* p) {
    if (p->entries) ToolsMemFree(p->entries);
    p->entries = nullptr;
}

uint32_t entryCount(const GreFormulaPicker* p) {
    return p->entries ? ToolsMemSize(p->entries) / sizeof(uint32_t) : 0;
}

// Selects the formula's entry: 0 when found, 1 when the selection was cleared.
LRESULT select(GreFormulaPicker* p, uint32_t formula) {
    const uint32_t count = entryCount(p);
    for (uint32_t i = 0; formula && i < count; ++i)
        if (p->entries[i] == formula) {
            boxSend(p, LB_SETCURSEL, CB_SETCURSEL, i);
            return 0;
        }
    boxSend(p, LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(-1));
    return 1;
}

// Fills the box and selects the object's formula; shown is listed too, whatever its form.
void fill(GreEngineContext* ctx, GreFormulaPicker* p, uint32_t shown = 0) {
    freeEntries(p);
    const bool hide = (p->options & GRE_PICKER_HIDE) != 0;
    if (hide) ShowWindow(boxOf(p), SW_HIDE);
    boxSend(p, LB_RESETCONTENT, CB_RESETCONTENT);
    if (hide) {
        ShowWindow(boxOf(p), SW_SHOW);
        if (isList(p)) {
            InvalidateRect(boxOf(p), nullptr, TRUE);
            UpdateWindow(boxOf(p));
        }
    }
    HEC hec = ctx->expressions;
    const LONG formulas = hec ? GEEGetExpressionCount(hec) : 0;
    const auto add = [&](const std::string& text, uint32_t formula) {
        const LRESULT at = isList(p) ? ToolsListAddString(boxOf(p), text.c_str()) : ToolsComboAddString(boxOf(p), text.c_str());
        if (at >= 0) boxSend(p, LB_SETITEMDATA, CB_SETITEMDATA, static_cast<WPARAM>(at), formula);
    };
    if (p->options & GRE_PICKER_NONE) {
        char none[32] = {};
        LoadStringA(p->noneInstance, p->noneId, none, sizeof none);
        add(none, 0);
    }
    for (LONG ordinal = 0; ordinal < formulas; ++ordinal) {
        const uint32_t formula = GreExpHandle(GEEHEXPFromOrdinal(hec, ordinal));
        if (formula && listed(hec, p, formula, shown)) add(listText(hec, formula), formula);
    }
    // The entry table in the box's order (a sorted box may have placed them anywhere).
    const LRESULT count = std::max<LRESULT>(boxSend(p, LB_GETCOUNT, CB_GETCOUNT), 0);
    p->entries = static_cast<uint32_t*>(ToolsMemAlloc(static_cast<uint32_t>(std::max<LRESULT>(count, 1)) * 4));
    if (p->entries && !count) {
        ToolsMemFree(p->entries);
        p->entries = static_cast<uint32_t*>(ToolsMemAlloc(0));
    }
    for (LRESULT i = 0; p->entries && i < count; ++i)
        p->entries[i] = static_cast<uint32_t>(boxSend(p, LB_GETITEMDATA, CB_GETITEMDATA, static_cast<WPARAM>(i)));
    select(p, p->current);
}

uint32_t selectedFormula(const GreFormulaPicker* p) {
    const LRESULT at = boxSend(p, LB_GETCURSEL, CB_GETCURSEL);
    return at >= 0 && static_cast<uint32_t>(at) < entryCount(p) ? p->entries[at] : 0;
}

bool usedElsewhere(GreEngineContext* ctx, uint32_t formula) {
    GreObjectBlock ob{};
    ob.value = formula;
    return GreSendOwn(ctx, WM_GRE_IS_NAME_USED, 0, reinterpret_cast<LPARAM>(&ob)) != 0;
}

// A formula of the object's own: a named formula becomes a new call of its name, any
// other a clone without a name.
uint32_t copyFormula(GreEngineContext* ctx, uint32_t formula) {
    HEC hec = ctx->expressions;
    const HEXP e = GreHexp(formula);
    GEEERROR error{};
    if (!GEEIsExpNameGenerated(hec, e) && GEEGetExpressionNameLength(hec, e) > 0) {
        std::string call = listText(hec, formula);
        LONG info = 0;
        return GreExpHandle(GEEParseString(hec, call.c_str(), "", &error, &info));
    }
    return GreExpHandle(GEECloneExpression(hec, e, "", &error));
}

// The private copy goes, unless an object took it meanwhile.
void releaseCopy(GreEngineContext* ctx, GreFormulaPicker* p) {
    if (p->privateCopy && !GreFindExpressionUser(ctx, p->privateCopy, 0)) GreReleaseExpression(ctx, p->privateCopy);
    p->privateCopy = 0;
}

LRESULT build(GreEngineContext* ctx, GreFormulaPicker* p) {
    const uint32_t chosen = selectedFormula(p);
    if (chosen && !p->privateCopy) {
        const bool used = p->current ? chosen != p->current : usedElsewhere(ctx, chosen);
        if (used) p->privateCopy = copyFormula(ctx, chosen);
    }
    const uint32_t edited = p->privateCopy ? p->privateCopy : chosen;
    const uint32_t answer = GreExpHandle(GEEBuildExpression(GreWordWindow(p->owner), ctx->expressions, GreHexp(edited), 0));
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreExpressionTextsChanged(ctx);
    if (answer && answer == p->current) GreSetModified(ctx, 1);
    // A cancelled edit of the copy drops it before the box is filled again.
    if (p->privateCopy && !answer) releaseCopy(ctx, p);
    if (!chosen && answer && !usedElsewhere(ctx, answer)) p->privateCopy = answer;
    fill(ctx, p, answer ? answer : chosen);
    select(p, answer ? answer : chosen);
    return 1;
}

LRESULT commit(GreEngineContext* ctx, GreFormulaPicker* p) {
    uint32_t chosen = selectedFormula(p);
    if (chosen == p->current) return 0;
    if (chosen && chosen == p->privateCopy) p->privateCopy = 0;
    else if (chosen) chosen = copyFormula(ctx, chosen);
    GreObjectBlock ob{};
    ob.object = p->object;
    ob.value = chosen;
    GreSendOwn(ctx, WM_GRE_SET_OBJECT_FORMULA, 0, reinterpret_cast<LPARAM>(&ob));
    const uint32_t previous = p->current;
    if (previous && !usedElsewhere(ctx, previous)) GreReleaseExpression(ctx, previous);
    p->current = chosen;
    return 1;
}

}  // namespace

LRESULT GreOnFormulaPicker(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    auto* p = reinterpret_cast<GreFormulaPicker*>(lParam);
    if (!ctx->expressions || (!p->box && wParam != GRE_PICKER_RELEASE)) return 0;
    switch (wParam) {
    case GRE_PICKER_FILL:
        fill(ctx, p);
        return 1;
    case GRE_PICKER_CHOICE: {
        const LRESULT at = boxSend(p, LB_GETCURSEL, CB_GETCURSEL);
        // The "none" entry chosen is no choice at all.
        if (at == 0 && (p->options & GRE_PICKER_NONE)) {
            boxSend(p, LB_SETCURSEL, CB_SETCURSEL, static_cast<WPARAM>(-1));
            return -1;
        }
        return at;
    }
    case GRE_PICKER_RELEASE:
        releaseCopy(ctx, p);
        freeEntries(p);
        return 1;
    case GRE_PICKER_BUILD:
        return build(ctx, p);
    case GRE_PICKER_COMMIT:
        return commit(ctx, p);
    case GRE_PICKER_SELECTED:
        return selectedFormula(p);
    default:
        return 0;
    }
}
