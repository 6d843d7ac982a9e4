// The report's expressions by their texts. The engine keeps one expression per distinct
// text: every input, total, variable and crosstab made, and every formula text parsed,
// first asks for an expression of that exact text (GreFindExpressionByText). Reading
// every text of the library's context for each would make a report of thousands of
// items grow with the square of their count, so the texts are indexed here, by ordinal
// as the library holds them, the first of a text answering.
//
// The library's context stays the truth: the index follows it by its count and by the
// expression at its end (what was appended since is taken in, anything else, a destroy
// or a context restored from a file, makes it again), and by the engine's own renames
// and formula edits, which change texts in place. An expression found is checked
// against its text before it is answered.
#pragma once
#include <cstdint>

struct GreEngineContext;

// The first expression (by ordinal) whose text is exactly the text, or 0.
uint32_t GreExpressionTextsFind(GreEngineContext* ctx, const char* text);
// Texts of the context may have changed in place (an item renamed, a formula edited).
void GreExpressionTextsChanged(GreEngineContext* ctx);
// Frees the index (the context or the report goes).
void GreExpressionTextsReset(GreEngineContext* ctx);
