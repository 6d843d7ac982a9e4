// The code the writer generates read as the host's language reads it, from the kit's
// dump of an outline: each statement's keyword is its item's type (If, Else If, Call,
// Set, Return, and "!" for a comment) and its text is what follows. A name is a letter
// or "_" followed by letters, digits and "_"; an expression is built of names, members
// ("a.b"), calls ("f(x, y)"), texts in quotes, numbers, brackets, comparisons, "+" and
// "-", "not", "and" and "or". What the lines name must be there: a call of a function
// of the form's source, a window of the form, a parameter or local of the function, or
// what the generated-form class library gives (its functions and members).
#pragma once
#include <string>
#include <vector>

// Whether the text is a name of the host's language.
bool IsHostName(const std::string& name);

// Every statement of the generated functions and of the marked "SAM_Create" blocks
// that the host could not read, or that names what is not there, each with why; and
// every function, parameter or local whose name is no name. Empty when all compiles.
std::vector<std::string> UnreadableGeneratedCode(const std::string& dump);

// The dump with what the host reads in no particular order put in one order: the
// functions of a window, and within a block of statements the statements between two
// comment lines (one window's calls beside another's, one item's branch beside
// another's). Two forms that differ only there do the same.
std::string InOneOrder(const std::string& dump);
