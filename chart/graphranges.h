// The ranges of the chart's whole-number properties: what the property sheet lets its
// user choose, and what the settings file takes from a section. A value outside its
// range is either brought to the nearest end of it (sizes, counts, angles) or is no
// value of the property at all and stands for its default (types, styles, colours,
// switches). Font sizes keep their sign: it carries the scaling of the font.
#pragma once
#include <windows.h>

#include <cstdint>

#include "gsw.h"

struct GraphRange {
    enum Outside : uint8_t { Nearest, Default, Magnitude };
    const char* key;  // the property's key in the settings file
    int32_t low, high;
    Outside outside;

    bool Holds(int32_t value) const {
        if (outside == Magnitude) return (value >= low && value <= high) || (value <= -low && value >= -high);
        return value >= low && value <= high;
    }
    // The value itself when the range holds it, else the nearest end of the range (the
    // sign kept for a magnitude) or the fallback.
    int32_t Within(int32_t value, int32_t fallback) const {
        if (Holds(value)) return value;
        if (outside == Default) return fallback;
        if (outside == Magnitude) return value < 0 ? (value > -low ? -low : -high) : (value < low ? low : high);
        return value < low ? low : high;
    }
};

namespace graphranges {

// The counts of the data: points and sets, and the values they make together.
inline constexpr GraphRange NumPoints{"NumPoints", 1, 32767, GraphRange::Nearest};
inline constexpr GraphRange NumSets{"NumSets", 1, 32767, GraphRange::Nearest};
// The values a chart draws, of any kind: what the charting engine takes in one call. A
// chart of them is drawn, saved and loaded back whole; a settings file's list or table
// of more is refused.
inline constexpr int32_t kMostValues = GSW_MAX_VALUES;
inline constexpr bool Drawable(int32_t points, int32_t sets) {
    return static_cast<int64_t>(points) * sets <= kMostValues;
}
// The values the Data page lets its user ask for by typing or spinning the counts.
inline constexpr int32_t kMaxValues = 128000;
inline constexpr int32_t kMaxSurfaceValues = 64000;  // the surface kind (type 20)
inline constexpr int32_t MaxValues(int type) { return type == 20 ? kMaxSurfaceValues : kMaxValues; }

// The 3-D view.
inline constexpr GraphRange Rotation{"Rotation", -180, 180, GraphRange::Nearest};
inline constexpr GraphRange Elevation{"Elevation", -60, 90, GraphRange::Nearest};
inline constexpr GraphRange Perspective{"Perspective", 0, 100, GraphRange::Nearest};
inline constexpr GraphRange True3DDepth{"True3DDepth", 10, 1000, GraphRange::Nearest};
inline constexpr GraphRange True3DXGap{"True3DXGap", 0, 95, GraphRange::Nearest};
inline constexpr GraphRange True3DZGap{"True3DZGap", 0, 95, GraphRange::Nearest};

// Sizes: fonts (their sign chooses the scaling), symbols, the legend; curve steps; the
// ticks of an axis scale of the user's own (more than its labels can stand apart).
inline constexpr GraphRange FontSize{"FontSize", 50, 500, GraphRange::Magnitude};
inline constexpr GraphRange SymbolSize{"SymbolSize", 10, 500, GraphRange::Nearest};
inline constexpr GraphRange LegendSize{"LegendSize", 0, 100, GraphRange::Nearest};
inline constexpr GraphRange CurveSteps{"CurveSteps", 10, 1000, GraphRange::Nearest};
inline constexpr GraphRange AxisTicks{"YAxisTicks", 0, 50, GraphRange::Nearest};
// The X axis' ticks and labels every so many points.
inline constexpr GraphRange TickEvery{"TickEvery", 1, 32767, GraphRange::Nearest};
inline constexpr GraphRange LabelEvery{"LabelEvery", 1, 32767, GraphRange::Nearest};

}  // namespace graphranges

// The range of the property of a settings key (every whole-number key has one); null for
// the keys of other values.
const GraphRange* FindGraphRange(const char* key);
