// What the code writer's parts share: lines written through an action-block cursor,
// whole-identifier matching, and the guard that keeps exceptions inside.
#pragma once
#include <initializer_list>
#include <vector>

#include "actionblock.h"
#include "clstring.h"

// One line to write, nested depth levels below the first line of its group.
struct CodeLine {
    int depth;
    CString text;
};
using CodeLines = std::vector<CodeLine>;

// Writes the lines from the cursor, each behind the one before and nested by its depth;
// the first goes before the current line when beforeCurrent is set, else behind it.
int WriteCodeLines(CGActionBlock& block, const CodeLines& lines, bool beforeCurrent);

// Where the name stands as a whole identifier in the text from position from, or -1.
int FindIdentifier(const char* text, const char* name, int from = 0);
// The text with every whole-identifier occurrence of the name replaced.
CString ReplaceIdentifier(const char* text, const char* name, const char* replacement);

// Runs the operation; an exception of any kind answers 0.
template <typename Operation>
int GuardedWrite(Operation operation) {
    try {
        return operation();
    } catch (...) {
        return 0;
    }
}
