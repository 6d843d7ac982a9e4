// Arithmetic on the 13-byte number cell: a length byte (0 for null), then the stored
// number of the shared number code.
#include <cstring>
#include <limits>

#include "numcore.h"
#include "numtext.h"
#include "wendrix.h"

namespace {

// Offers arithmetic, comparison and conversion on number cells through exported functions with
// plain C arguments. An arithmetic operation hands the bytes after the length byte, and the length
// itself, to the shared number code, then writes the new length and bytes back into a cell. Input
// cells given as a null pointer count as null, and a null operand of an arithmetic operation gives
// a null result with FALSE. No state is kept between calls.
bool isNull(const unsigned char* cell) { return cell == nullptr || cell[0] == 0; }

void setNull(unsigned char* cell) { std::memset(cell, 0, 13); }

}  // namespace

extern "C" {

BOOL WINAPI ToolsNumAdd(unsigned char* dst, const unsigned char* a, const unsigned char* b) {
    if (isNull(a) || isNull(b)) {
        setNull(dst);
        return FALSE;
    }
    uint8_t out[12];
    // The result is built in a local buffer, so dst may be the same cell as a or b. Just len bytes
    // are copied back: the rest of the cell keeps its old content, so compare cells by
    // ToolsNumCompare, not by their 13 bytes.
    const int32_t len = numaddsub(out, a + 1, a[0], b + 1, b[0], false);
    dst[0] = static_cast<unsigned char>(len);
    std::memcpy(dst + 1, out, len);
    return TRUE;
}

BOOL WINAPI ToolsNumDiv(unsigned char* dst, const unsigned char* a, const unsigned char* b) {
    if (isNull(a) || isNull(b)) {
        setNull(dst);
        return FALSE;
    }
    NumWork divisor;
    // A zero divisor unpacks to no digits; it ends here as a null result, before numdiv is called.
    numunpack(b + 1, b[0], divisor);
    if (divisor.count == 0) {
        setNull(dst);
        return FALSE;
    }
    uint8_t out[12];
    const int32_t len = numdiv(out, a + 1, a[0], b + 1, b[0]);
    dst[0] = static_cast<unsigned char>(len);
    std::memcpy(dst + 1, out, len);
    return TRUE;
}

int32_t WINAPI ToolsNumCompare(const unsigned char* a, const unsigned char* b) {
    const bool na = isNull(a), nb = isNull(b);
    // Null sorts before a number, and two nulls are equal.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    return numorder(a + 1, a[0], b + 1, b[0]);
}

void WINAPI ToolsNumFromLong(unsigned char* cell, int32_t value) {
    cell[0] = static_cast<unsigned char>(numlltn(cell + 1, value));
}

BOOL WINAPI ToolsNumFromDouble(unsigned char* cell, double value) {
    numftn(value, cell);
    return cell[0] != 0;
}

int32_t WINAPI ToolsNumToLong(const unsigned char* cell) {
    if (isNull(cell)) return 0;
    const int64_t v = numntll(cell + 1, cell[0]);
    // Out of range values are clamped: 3000000000 gives 2147483647.
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double WINAPI ToolsNumToDouble(const unsigned char* cell) {
    return isNull(cell) ? 0.0 : numntd(cell + 1, cell[0]);
}

void WINAPI ToolsNumSetInt(unsigned char* cell, int32_t n) { ToolsNumFromLong(cell, n); }

void WINAPI ToolsNumSetZero(unsigned char* cell, int32_t n) { ToolsNumFromLong(cell, n); }

void WINAPI ToolsNumSetNull(unsigned char* cell) { setNull(cell); }

BOOL WINAPI ToolsNumIsNull(const unsigned char* cell) { return isNull(cell); }

BOOL WINAPI ToolsNumFromText(unsigned char* cell, const char* text) {
    NumberText parts;
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t') ++p;
    const int used = scanPlainNumber(p, parts);
    const char* end = p + used;
    while (*end == ' ' || *end == '\t') ++end;
    // The whole text must be a number: "12 " passes, "12x" stops at the x and leaves a null cell.
    if (used == 0 || *end != '\0' || !packNumberText(parts, cell)) {
        setNull(cell);
        return FALSE;
    }
    return TRUE;
}

}  // extern "C"
