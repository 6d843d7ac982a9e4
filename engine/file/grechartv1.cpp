// Chart settings records of the first version, as older report files hold them: the
// same properties in the same order, with 16-bit values where the current record
// has 32-bit ones. The conversion walks the current record's layout and takes each
// property from its place in the older one.
#include <cstring>

#include "grefo103r.h"

namespace {

enum Kind : uint8_t { Value, Float, Text };

// Runs of properties of the current record: where the first one stands, how many
// follow one another, and their kind. The current record's unused areas have no
// counterpart in the older one.
struct Run {
    uint16_t at;
    uint8_t count;
    Kind kind;
};

constexpr Run kLayout[] = {
    {6, 1, Text},     {86, 2, Value},   {94, 1, Text},    {174, 1, Value},  {178, 1, Text},   {258, 21, Value},
    {342, 10, Value}, {382, 4, Text},   {702, 10, Value}, {742, 1, Text},   {822, 2, Value},  {830, 1, Text},
    {1350, 2, Value}, {1358, 1, Text},  {1438, 28, Value}, {1550, 4, Value}, {1566, 21, Value}, {1650, 6, Value},
    {1674, 2, Float}, {1682, 3, Value}, {1726, 2, Value}, {1734, 20, Value}, {2054, 21, Value}, {2138, 4, Float},
    {2154, 8, Value}, {2206, 8, Value}, {2238, 2, Float}, {2246, 1, Value}, {2250, 1, Text},   {2770, 11, Value},
    {2814, 1, Text},  {2894, 1, Value}, {2898, 1, Text},  {2978, 10, Value}, {3018, 2, Float}, {3026, 2, Value},
};

constexpr uint32_t kSize = 3055;
constexpr uint32_t kText = 80;

int16_t older16(const uint8_t* v1, uint32_t at) {
    return at + 2 <= kSize ? static_cast<int16_t>(v1[at] | (v1[at + 1] << 8)) : 0;
}

void put32(uint8_t* v2, uint32_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) v2[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void GreConvertChartSettings(const uint8_t* v1, uint8_t* v2) {
    // The older record: a 16-bit carried value, the version word, then the texts and
    // values from byte 4.
    put32(v2, 0, static_cast<uint32_t>(static_cast<int32_t>(older16(v1, 0))));
    v2[4] = 2;
    v2[5] = 0;
    uint32_t from = 4;
    for (const Run& run : kLayout) {
        for (uint32_t i = 0; i < run.count; ++i) {
            if (run.kind == Text) {
                const uint32_t to = run.at + i * kText;
                if (from + kText <= kSize) {
                    std::memcpy(v2 + to, v1 + from, kText);
                    v2[to + kText - 1] = 0;
                }
                from += kText;
                continue;
            }
            const int16_t value = older16(v1, from);
            from += 2;
            const uint32_t to = run.at + 4 * i;
            if (run.kind == Float) {
                const float f = value;
                uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                put32(v2, to, bits);
            } else {
                put32(v2, to, static_cast<uint32_t>(static_cast<int32_t>(value)));
            }
        }
    }
    // Values of the current record that the older one kept in one place only.
    std::memcpy(v2 + 2054, v2 + 90, 4);
    std::memcpy(v2 + 2082, v2 + 734, 4);
    if (older16(v1, 1014)) v2[1666] |= 2;
    put32(v2, 1790, 1);
}
