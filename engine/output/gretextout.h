// The plain-text writer of page output: each page's text runs laid onto a character
// grid whose cell is the smallest character of the report's fields, one line of text
// per grid row. To a file, pages are separated by a form feed; to the clipboard, the
// pages follow each other and the whole text goes out as CF_TEXT.
//
// The writer lives in the context (textOutput) from open to close; while it does, the
// output routing puts the text runs of the page being drawn into the page's text-run
// store (GreTextOutputRun) and each finished page is written (GreTextOutputPage).
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

struct GreEngineContext;
struct GreOutputText;

// The grid's cell when the report has no field with a font, thousandths of an inch.
constexpr int32_t GRE_TEXT_CELL_WIDTH = 100;
constexpr int32_t GRE_TEXT_CELL_HEIGHT = 167;

// Starts the writer: to the file named (written beside it and put in its place by a
// successful close), or with a null name for the clipboard. 1, or 0 when a writer is
// already open, memory runs out or the file cannot be made.
int GreTextOutputOpen(GreEngineContext* ctx, const char* fileName);
// A text run of the page being drawn. 1 when stored.
int GreTextOutputRun(GreEngineContext* ctx, const GreOutputText* text);
// Writes the page's lines (nothing for a page without text) and empties the store.
// 1, or 0 when the page could not be written (the output then fails at close).
int GreTextOutputPage(GreEngineContext* ctx);
// Writes a page still holding text and finishes: the file replaces its target, or the
// text goes onto the clipboard (already open) as CF_TEXT. 1 when all went out; 0 after
// any failure, with no file left behind. The writer is freed either way.
int GreTextOutputClose(GreEngineContext* ctx);
// Drops an open writer without writing anything (its temporary file is removed).
void GreTextOutputDiscard(GreEngineContext* ctx);

// The grid cell of the report: the smallest average character width and the smallest
// line height of the fields' fonts, GRE_TEXT_CELL_WIDTH by GRE_TEXT_CELL_HEIGHT without
// fields.
SIZE GreTextOutputCell(GreEngineContext* ctx);
// The lines of the context's page on a grid of that cell over the report's page: each
// row's text and CR LF. Empty when the page holds no run; false when memory runs out.
bool GreTextOutputLines(GreEngineContext* ctx, SIZE cell, std::string* lines);
