// The exports of fields.
#include "cgreapi_calls.h"
#include "cgreline.h"

namespace {

// Shared path of the getters that hand a length back through a pointer. `get` names a CGREField
// member that fills an int32_t and reports success, so the return value here says only whether it
// worked: a length of 0 with return 1 is a real answer, return 0 is a failure.
template <typename Get>
LONG lengthOut(HGREREPORT report, DWORD field, LONG* value, Get get) {
    if (!value) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        int32_t length = 0;
        // The caller's value is written only once the getter has succeeded; on failure it keeps
        // what it held before.
        if (!(item.*get)(length)) return 0;
        *value = length;
        return 1;
    });
}

// Shared path of the data formula and object formula setters. The member pointer `set` decides
// which of the two formulas changes; the ownership checks are the same for both.
template <typename Set>
LONG setFormula(HGREREPORT report, DWORD field, HGEECONTEXT context, HGEEFORMULA formula, Set set) {
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        CGREReport& owner = *item.GetOwner();
        // The context is tested before the formula, and both against the report that owns this
        // field. If either test fails the setter is not called and the field keeps its formula.
        if (!IsReportContext(owner, context) || !IsReportFormula(owner, formula)) return 0;
        return (item.*set)(formula);
    });
}

}  // namespace

extern "C" {

LONG WINAPI CGRE_FieldAttachDataFormula(HGREREPORT report, DWORD field, HGEECONTEXT* context, HGEEFORMULA* formula) {
    // The result is a pair, so both pointers are required. They must be tested here, because
    // AttachObjectFormula writes through them without a test of its own.
    if (!context || !formula) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        // The helper takes the formula as a plain number, which lets it serve the data formula
        // here and the object formula below. A field without a data formula returns 0 with both
        // outputs untouched.
        return AttachObjectFormula(item, item.GetDataFormula(), context, formula);
    });
}

LONG WINAPI CGRE_FieldAttachObjectFormula(HGREREPORT report, DWORD field, HGEECONTEXT* context, HGEEFORMULA* formula) {
    if (!context || !formula) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        return AttachObjectFormula(item, item.GetObjectFormula(), context, formula);
    });
}

WORD WINAPI CGRE_FieldGetAdjust(HGREREPORT report, DWORD field) {
    // 0 is the answer for a failed lookup and is also a value that CGRE_FieldSetAdjust lets
    // through, so a caller can't tell the two apart from the result alone.
    return WithItem<CGREField>(report, field, WORD{0},
                               [](CGREField& item) { return static_cast<WORD>(item.GetAdjust()); });
}

LONG WINAPI CGRE_FieldGetDropDown(HGREREPORT report, DWORD field, LONG* value) {
    return lengthOut(report, field, value, &CGREField::GetDropDown);
}

LONG WINAPI CGRE_FieldGetFont(HGREREPORT report, DWORD field, HostString* faceName, LONG* height, LONG* bold,
                              LONG* italic, LONG* strikeOut, LONG* underline) {
    // All six outputs are required; a caller that wants only the height must still pass the other
    // five.
    if (!faceName || !height || !bold || !italic || !strikeOut || !underline) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        LOGFONTA font{};
        // The steps that can fail come first: the font is read, then its face name is handed to
        // the host. The numbers are stored only after both succeed, so a failure leaves them as
        // they were. Bold means a weight of exactly FW_BOLD (700): a weight of 800 is reported as
        // 0.
        if (!item.GetFont(font) || !ToHost(font.lfFaceName, faceName)) return 0;
        *height = font.lfHeight;
        *bold = font.lfWeight == FW_BOLD ? 1 : 0;
        *italic = font.lfItalic ? 1 : 0;
        *strikeOut = font.lfStrikeOut ? 1 : 0;
        *underline = font.lfUnderline ? 1 : 0;
        return 1;
    });
}

LONG WINAPI CGRE_FieldGetIndex(HGREREPORT report, DWORD field) {
    return WithItem<CGREField>(report, field, LONG{0}, [](CGREField& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_FieldGetLeft(HGREREPORT report, DWORD field, LONG* value) {
    return lengthOut(report, field, value, &CGREField::GetLeft);
}

LONG WINAPI CGRE_FieldGetPicture(HGREREPORT report, DWORD field, HostString* picture) {
    return ItemTextToHost<CGREField>(report, field, picture, &CGREField::GetPicture);
}

LONG WINAPI CGRE_FieldGetSuppressRepeating(HGREREPORT report, DWORD field) {
    // The answer is folded to exactly 0 or 1. The group break and page break getters below pass
    // the item's own value through instead.
    return WithItem<CGREField>(report, field, LONG{0},
                               [](CGREField& item) -> LONG { return item.GetSuppressRepeating() ? 1 : 0; });
}

LONG WINAPI CGRE_FieldGetSuppressRepeatingGroupBreak(HGREREPORT report, DWORD field) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [](CGREField& item) -> LONG { return item.GetSuppressRepeatingGroupBreak(); });
}

LONG WINAPI CGRE_FieldGetSuppressRepeatingPageBreak(HGREREPORT report, DWORD field) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [](CGREField& item) -> LONG { return item.GetSuppressRepeatingPageBreak(); });
}

LONG WINAPI CGRE_FieldGetTextColor(HGREREPORT report, DWORD field, BYTE* red, BYTE* green, BYTE* blue) {
    // The three colour parts are written together or not at all, so each pointer has to be there
    // before the lookup.
    if (!red || !green || !blue) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        // The colour is packed with red in the lowest byte, then green, then blue. For 0x00336699
        // the casts yield red 0x99, green 0x66 and blue 0x33; each cast keeps the low eight bits,
        // so a byte above blue would be dropped.
        const uint32_t colour = item.GetTextColor();
        *red = static_cast<BYTE>(colour);
        *green = static_cast<BYTE>(colour >> 8);
        *blue = static_cast<BYTE>(colour >> 16);
        return 1;
    });
}

LONG WINAPI CGRE_FieldGetWidth(HGREREPORT report, DWORD field, LONG* value) {
    return lengthOut(report, field, value, &CGREField::GetWidth);
}

LONG WINAPI CGRE_FieldLinkField(HGREREPORT report, DWORD field, DWORD other) {
    // A zero handle is refused before any wrapper is built for it.
    if (!other) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        // The second field is looked up in the report that owns the first, so `other` is read as a
        // handle of that same report.
        CGREField target(item.GetOwner(), other);
        // WithItem vouches only for the first field, so the kind of the second is tested here. The
        // handle of a line or group gives 0 and no link is tried.
        const LONG answer = target.GetKind() == GRE_KIND_FIELD ? item.LinkField(target) : 0;
        // The answer is held in a local so that the wrapper can be detached before it goes out of
        // scope.
        target.Detach();
        return answer;
    });
}

LONG WINAPI CGRE_FieldSetAdjust(HGREREPORT report, DWORD field, WORD adjust) {
    // Two forms are accepted: the values from 0 up to GRE_ADJUST_RIGHT, and GRE_ADJUST_DEFAULT,
    // which gets its own test so that the upper bound does not shut it out.
    if (adjust > GRE_ADJUST_RIGHT && adjust != GRE_ADJUST_DEFAULT) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG { return item.SetAdjust(adjust); });
}

LONG WINAPI CGRE_FieldSetDataFormula(HGREREPORT report, DWORD field, HGEECONTEXT context, HGEEFORMULA formula) {
    return setFormula(report, field, context, formula, &CGREField::SetDataFormula);
}

LONG WINAPI CGRE_FieldSetDropDown(HGREREPORT report, DWORD field, WORD value) {
    // The value arrives as a WORD, so a host can set 0 to 65535 and no negative length, although
    // CGRE_FieldGetDropDown reports through a LONG.
    return WithItem<CGREField>(report, field, LONG{0},
                               [&](CGREField& item) -> LONG { return item.SetDropDown(value); });
}

LONG WINAPI CGRE_FieldSetDropDownDynamic(HGREREPORT report, DWORD field) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [](CGREField& item) -> LONG { return item.SetDropDownDynamic(); });
}

LONG WINAPI CGRE_FieldSetFont(HGREREPORT report, DWORD field, LPCSTR faceName, LONG height, LONG bold, LONG italic,
                              LONG strikeOut, LONG underline) {
    LOGFONTA font;
    // `font` starts uninitialised and may be used only after MakeApiFont succeeds. Arguments that
    // it refuses end the call before the report is touched.
    if (!MakeApiFont(faceName, height, bold, italic, strikeOut, underline, &font)) return 0;
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG { return item.SetFont(font); });
}

LONG WINAPI CGRE_FieldSetLeft(HGREREPORT report, DWORD field, WORD left) {
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG { return item.SetLeft(left); });
}

LONG WINAPI CGRE_FieldSetObjectFormula(HGREREPORT report, DWORD field, HGEECONTEXT context, HGEEFORMULA formula) {
    return setFormula(report, field, context, formula, &CGREField::SetObjectFormula);
}

LONG WINAPI CGRE_FieldSetPicture(HGREREPORT report, DWORD field, LPCSTR picture) {
    // Only a null pointer is refused; an empty picture goes on to SetPicture, whose answer is
    // returned.
    if (!picture) return 0;
    return WithItem<CGREField>(report, field, LONG{0},
                               [&](CGREField& item) -> LONG { return item.SetPicture(picture); });
}

LONG WINAPI CGRE_FieldSetSuppressRepeating(HGREREPORT report, DWORD field, LONG flag) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [&](CGREField& item) -> LONG { return item.SetSuppressRepeating(flag); });
}

LONG WINAPI CGRE_FieldSetSuppressRepeatingGroupBreak(HGREREPORT report, DWORD field, LONG flag) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [&](CGREField& item) -> LONG { return item.SetSuppressRepeatingGroupBreak(flag); });
}

LONG WINAPI CGRE_FieldSetSuppressRepeatingPageBreak(HGREREPORT report, DWORD field, LONG flag) {
    return WithItem<CGREField>(report, field, LONG{0},
                               [&](CGREField& item) -> LONG { return item.SetSuppressRepeatingPageBreak(flag); });
}

LONG WINAPI CGRE_FieldSetTextColor(HGREREPORT report, DWORD field, BYTE red, BYTE green, BYTE blue) {
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG {
        // The reverse of CGRE_FieldGetTextColor: red 0x99, green 0x66 and blue 0x33 give
        // 0x00336699. The parts are widened before the shifts to keep the arithmetic unsigned, and
        // the top byte is left 0.
        return item.SetTextColor(static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
                                 static_cast<uint32_t>(blue) << 16);
    });
}

LONG WINAPI CGRE_FieldSetWidth(HGREREPORT report, DWORD field, WORD width) {
    return WithItem<CGREField>(report, field, LONG{0}, [&](CGREField& item) -> LONG { return item.SetWidth(width); });
}

LONG WINAPI CGRE_FieldSetWidthDynamic(HGREREPORT report, DWORD field) {
    // Takes no width: a fixed one goes through CGRE_FieldSetWidth, where each WORD value is passed
    // on as a width.
    return WithItem<CGREField>(report, field, LONG{0}, [](CGREField& item) -> LONG { return item.SetWidthDynamic(); });
}

LONG WINAPI CGRE_FieldSetXTabTabs(HGREREPORT report, DWORD field) {
    return WithItem<CGREField>(report, field, LONG{0}, [](CGREField& item) -> LONG { return item.SetXTabTabs(); });
}

}  // extern "C"
