// Display texts of formulas and the way back from a typed text to a formula.
#include "plxexpr.h"

#include <vector>

namespace {

// Allocates one char more than the reported length and passes that larger size to the getter. The
// vector starts zeroed, so a getter that writes nothing yields an empty string.
std::string Read(LONG length, LONG (WINAPI* get)(HEC, HEXP, LONG, LPSTR), HEC context, HEXP expression) {
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    get(context, expression, length + 1, buffer.data());
    return std::string(buffer.data());
}

}  // namespace

// A named expression shows as its name plus "()", so Total becomes "Total()". One with a generated
// or empty name falls back to its formula text.
std::string GetExpressionDisplayText(HEC context, HEXP expression) {
    if (!expression) return {};
    if (!GEEIsExpNameGenerated(context, expression)) {
        std::string name = Read(GEEGetExpressionNameLength(context, expression), GEEGetExpressionName, context,
                                expression);
        if (!name.empty()) return name + "()";
    }
    return Read(GEEGetExpressionTextLength(context, expression), GEEGetExpressionText, context, expression);
}

// Rebuilds the display text of each expression in ordinal order until one matches exactly, case
// included; with duplicates the lowest ordinal wins.
HEXP FindExpressionByDisplayText(HEC context, const char* text) {
    if (!text) return nullptr;
    const LONG count = GEEGetExpressionCount(context);
    for (LONG i = 0; i < count; ++i) {
        HEXP expression = GEEHEXPFromOrdinal(context, i);
        if (expression && GetExpressionDisplayText(context, expression) == text) return expression;
    }
    return nullptr;
}

// The lookup comes first so that a typed "Total()" or a repeated formula returns the existing
// handle instead of being parsed again.
HEXP ParseOrFindExpression(HEC context, const char* text, HWND edit) {
    if (HEXP found = FindExpressionByDisplayText(context, text)) return found;
    GEEERROR error = {};
    LONG info = 0;
    HEXP parsed = GEEParseString(context, text, "", &error, &info);
    if (parsed) return parsed;
    GEEErrorDisplay(edit, &error, text);
    if (edit && IsWindow(edit)) {
        // EM_SETSEL takes an exclusive end: position 4 with length 3 selects characters 4 to 6.
        SendMessageA(edit, EM_SETSEL, error.position, error.position + error.length);
        SetFocus(edit);
    }
    return nullptr;
}

// Parses the raw formula text, not the display text, which for a named expression would be just
// "Name()". A null window suppresses the error display.
HEXP ReparseExpression(HEC context, HEXP expression, HWND window) {
    const std::string text =
        Read(GEEGetExpressionTextLength(context, expression), GEEGetExpressionText, context, expression);
    GEEERROR error = {};
    LONG info = 0;
    HEXP parsed = GEEParseString(context, text.c_str(), "", &error, &info);
    if (!parsed && window) GEEErrorDisplay(window, &error, text.c_str());
    return parsed;
}

// Only expressions that are both simple and generated-named fail this test.
bool IsFormulaExpression(HEC context, HEXP expression) {
    return !GEEIsExpNameGenerated(context, expression) || !GEEIsExpressionSimple(context, expression);
}

std::vector<HEXP> ListedExpressions(HEC context, bool numbersOnly) {
    std::vector<HEXP> listed;
    const LONG count = context ? GEEGetExpressionCount(context) : 0;
    for (LONG i = 0; i < count; ++i) {
        HEXP e = GEEHEXPFromOrdinal(context, i);
        if (!e || !IsFormulaExpression(context, e)) continue;
        if (numbersOnly && GEEGetExpressionDataType(context, e) != GEE_TYPE_NUMBER) continue;
        listed.push_back(e);
    }
    return listed;
}

bool IsSimpleInputSubclass2(HEC context, HEXP expression) {
    return GEEIsExpressionSimpleInput(context, expression) && GEEGetSimpleInputSubClass(context, expression) == 2;
}

std::string QuoteBackgroundText(const std::string& text) {
    std::string out;
    // Worst case is all quotes: two chars per input char plus the outer pair.
    out.reserve(2 * text.size() + 3);
    out += '\'';
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

// Reverses QuoteBackgroundText: 'it''s' becomes it's.
std::string UnquoteBackgroundText(const std::string& formula) {
    std::string s = formula;
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    if (!s.empty() && s.back() == '\'') s.pop_back();
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        // Skips the second quote of a pair, so three in a row collapse to two.
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') ++i;
    }
    return out;
}
