#include "gwiredlines.h"

#include <cctype>
#include <cstring>

namespace {

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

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
        const bool startsWord = at == text || !isIdentifierChar(at[-1]);
        if (startsWord && !isIdentifierChar(at[length])) return static_cast<int>(at - text);
    }
    return -1;
}

CString ReplaceIdentifier(const char* text, const char* name, const char* replacement) {
    CString result;
    const int length = static_cast<int>(std::strlen(name));
    int done = 0;
    for (int at = FindIdentifier(text, name); at >= 0; at = FindIdentifier(text, name, done)) {
        result += CString(text + done, at - done);
        result += replacement;
        done = at + length;
    }
    result += text + done;
    return result;
}
