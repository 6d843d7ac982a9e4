// What the code writer's parts share: lines written through an action-block cursor,
// whole-identifier matching, and the guard that keeps exceptions inside.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "actionblock.h"
#include "clstring.h"
#include "hoststring.h"

// One line to write, nested depth levels below the first line of its group.
struct CodeLine {
    int depth;
    CString text;
};
using CodeLines = std::vector<CodeLine>;

// Writes the lines from the cursor, each behind the one before and nested by its depth;
// the first goes before the current line when beforeCurrent is set, else behind it.
int WriteCodeLines(CGActionBlock& block, const CodeLines& lines, bool beforeCurrent);

// Where the name stands whole in the text from position from (bordered by what can stand
// beside a window name in a generated line), or -1.
int FindIdentifier(const char* text, const char* name, int from = 0);

// Where a generated line uses the window of that name itself: as the object of a member
// ("name.Clear"), as the window whose handle is asked for ("__KSGetHandle(name)"), or,
// in a Set line (setLine), as the variable assigned ("name = ..."). A data item of the
// same name, in a branch's literal or a value expression, is not the window.
std::vector<int> WindowUsesIn(const char* text, const char* name, bool setLine);
// Every name whose window the line uses itself, as WindowUsesIn finds uses (each once):
// what a line is filed under in an index of lines by window name.
std::vector<std::string> WindowNamesUsedIn(const char* text, bool setLine);
// The text with the window's own uses of its name replaced.
CString ReplaceWindowUses(const char* text, const char* name, const char* replacement, bool setLine);
// The line types of an Else If line and a Set line in the outline.
constexpr LONG kElseIfLineType = 301;
constexpr LONG kSetLineType = 304;

// Why the name cannot stand in a generated line as a name of the host's language (a
// letter or "_", then letters, digits and "_", and no word of the language itself), so
// that the line could not be told from a member, a call, an assignment, a list or a
// text; null when it can. The reason reads after the name ("a.x holds \".\" ...").
const char* WhyNoIdentifier(const char* name);

// Whether a command or item list holds nothing but blanks (or is null): nothing to wire.
bool IsBlankValue(const char* value);

// The data items (or commands) of a comma-separated list, in its order; none for null.
std::vector<CHostString> SplitItems(const char* itemList);

// A generated line that uses a window by name: whether it is a Set of the window itself
// (so that a rename rewrites the assigned name too), and the mark that tells whose it
// is while two windows hold one name (empty for the one window the name's unmarked
// lines belong to).
struct NamingLine {
    CGItem line;
    bool assigns;
    CHostString owner;
};
using NamingLines = std::vector<NamingLine>;
// The owner mark of a generated line or of a window; empty for none.
CHostString OwnerMarkOf(const CGItem& item);
// Sets the mark; an empty one takes it away.
void SetOwnerMark(CGItem& item, const char* owner);

// Runs the operation; an exception of any kind answers 0.
template <typename Operation>
int GuardedWrite(Operation operation) {
    try {
        return operation();
    } catch (...) {
        return 0;
    }
}
