// Small helpers for building and reading 13-byte number cells in tests.
#pragma once
#include <cstring>
#include <string>

#include "wendrix.h"

struct Cell {
    unsigned char b[13] = {};
    Cell() = default;
    explicit Cell(const char* text) { ToolsNumFromText(b, text); }
    static Cell null() { return Cell(); }
    static Cell ofLong(int32_t v) {
        Cell c;
        ToolsNumFromLong(c.b, v);
        return c;
    }
};

// The cell as text in the default number form ("" for null).
inline std::string text(const Cell& c) {
    ToolsPictureRequest r;
    ToolsPictureInit(&r);
    r.kind = TOOLS_PIC_NUMBER;
    std::memcpy(r.number, c.b, 13);
    r.flags = TOOLS_PICF_NULL_EMPTY;
    char out[TOOLS_PICTURE_TEXT_SIZE];
    r.output = out;
    r.outputSize = sizeof out;
    return ToolsPictureFormatNumber(&r) ? std::string(out) : std::string("<failed>");
}
