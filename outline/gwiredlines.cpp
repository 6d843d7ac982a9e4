#include "gwiredlines.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "hostarray.h"

namespace {

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What can stand beside a window's name in a generated line: the line's start or end, a
// blank, a member's dot, a call's brackets, an assignment. Anything else belongs to the
// name, whatever it is: the writer's own default names hold commas ("df2A,B_tblOrders"),
// and a developer's may hold quotes, so a name seen after one is part of another name.
bool bordersName(char c) { return c == '\0' || isBlank(c) || c == '.' || c == '(' || c == ')' || c == '='; }

constexpr char kHandleCall[] = "__KSGetHandle(";

// Whether the name at position at (length long) is a use of the window itself.
bool isWindowUse(const char* text, int at, size_t length, bool setLine) {
    const char* after = text + at + length;
    while (isBlank(*after)) ++after;
    if (*after == '.') return true;
    if (*after == ')') {
        int before = at;
        while (before > 0 && isBlank(text[before - 1])) --before;
        const int call = before - static_cast<int>(sizeof kHandleCall - 1);
        if (call >= 0 && std::strncmp(text + call, kHandleCall, sizeof kHandleCall - 1) == 0 &&
            (call == 0 || !isIdentifierChar(text[call - 1])))
            return true;
    }
    if (setLine && *after == '=') {
        int first = 0;
        while (isBlank(text[first])) ++first;
        return first == at;
    }
    return false;
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The words that begin the host's statements, its operators and its truth values.
constexpr const char* kLanguageWords[] = {"If",   "Else",   "Call", "Set",     "Return", "While", "Loop",
                                          "Break", "Select", "Case", "Default", "When",   "On",    "And",
                                          "Or",   "Not",    "TRUE", "FALSE"};

}  // namespace

const char* WhyNoIdentifier(const char* name) {
    if (!name || !*name) return "is empty";
    if (name[0] >= '0' && name[0] <= '9') return "begins with a digit";
    for (const char* c = name; *c; ++c) {
        if (isAsciiLetter(*c) || (*c >= '0' && *c <= '9') || *c == '_') continue;
        switch (*c) {
        case '.': return "holds \".\", which reads as a member";
        case '(':
        case ')': return "holds a bracket, which reads as a call";
        case '=': return "holds \"=\", which reads as an assignment or a comparison";
        case ',': return "holds \",\", which reads as a list";
        case '\'':
        case '"': return "holds a quote, which begins a text";
        default: return "holds a character that no name of the host's language holds (letters, digits and _ only)";
        }
    }
    for (const char* word : kLanguageWords)
        if (lstrcmpiA(word, name) == 0) return "is a word of the host's language";
    return nullptr;
}

int WriteCodeLines(CGActionBlock& block, const CodeLines& lines, bool beforeCurrent) {
    int depth = lines.empty() ? 0 : lines.front().depth;
    for (size_t n = 0; n < lines.size(); ++n) {
        const CodeLine& line = lines[n];
        if (n == 0) {
            if (!(beforeCurrent ? block.AddLineAfterNext(line.text) : block.AddLine(line.text))) return 0;
            continue;
        }
        for (; depth < line.depth; ++depth)
            if (!block.StepIn()) return 0;
        for (; depth > line.depth; --depth)
            if (!block.StepOut()) return 0;
        if (!block.AddLine(line.text)) return 0;
    }
    return 1;
}

int FindIdentifier(const char* text, const char* name, int from) {
    if (!text || !name || !*name) return -1;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(text + from, name); at; at = std::strstr(at + 1, name)) {
        const bool startsName = at == text || bordersName(at[-1]);
        if (startsName && bordersName(at[length])) return static_cast<int>(at - text);
    }
    return -1;
}

std::vector<int> WindowUsesIn(const char* text, const char* name, bool setLine) {
    std::vector<int> uses;
    if (!text || !name || !*name) return uses;
    const size_t length = std::strlen(name);
    for (int at = FindIdentifier(text, name); at >= 0; at = FindIdentifier(text, name, at + 1))
        if (isWindowUse(text, at, length, setLine)) uses.push_back(at);
    return uses;
}

std::vector<std::string> WindowNamesUsedIn(const char* text, bool setLine) {
    std::vector<std::string> names;
    if (!text) return names;
    const int length = static_cast<int>(std::strlen(text));
    // A use ends where a blank, a dot, a bracket or "=" (or the line's end) follows;
    // every start after a border up to there makes a name that may be used.
    for (int end = 1; end <= length; ++end) {
        if (!bordersName(text[end])) continue;
        const char* after = text + end;
        while (isBlank(*after)) ++after;
        if (*after != '.' && *after != ')' && !(setLine && *after == '=')) continue;
        for (int start = 0; start < end; ++start) {
            if (start > 0 && !bordersName(text[start - 1])) continue;
            if (!isWindowUse(text, start, static_cast<size_t>(end - start), setLine)) continue;
            std::string name(text + start, static_cast<size_t>(end - start));
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
        }
    }
    return names;
}

CString ReplaceWindowUses(const char* text, const char* name, const char* replacement, bool setLine) {
    CString result;
    const int length = static_cast<int>(std::strlen(name));
    int done = 0;
    for (int at : WindowUsesIn(text, name, setLine)) {
        result += CString(text + done, at - done);
        result += replacement;
        done = at + length;
    }
    result += text + done;
    return result;
}

bool IsBlankValue(const char* value) {
    if (!value) return true;
    while (isBlank(*value)) ++value;
    return !*value;
}

std::vector<CHostString> SplitItems(const char* itemList) {
    std::vector<CHostString> split;
    if (!itemList) return split;
    CHostArray items;
    const LONG count = items.Tokenize(itemList, ",", ",");
    for (LONG n = 0; n < count; ++n) split.push_back(items.ElementAt(n));
    return split;
}
