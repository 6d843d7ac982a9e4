// The chart's settings file (.GSP): one profile key per property, written only where
// the chart differs from a fresh one and read back with a fresh chart's values for the
// keys a section lacks. Every value is saved with its every digit and every text whole, for
// a chart of any size; what the file cannot take back as it was written is told to the
// user, and the rest is saved.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cgraph.h"
#include "chartmessages.h"
#include "fileturn.h"
#include "graphnumbers.h"
#include "fixednumber.h"
#include "graphranges.h"

namespace {

enum class Code { Short, Acting, Random, Float, Text, IntList, DoubleList, StringList, IntTable, DoubleTable, StringTable, States };

struct Key {
    const char* name;
    Code code;
    bool data = false;
    int16_t CGraph::*shortMember = nullptr;
    CGraphActing CGraph::*acting = nullptr;
    float CGraph::*floatMember = nullptr;
    CString CGraph::*text = nullptr;
    CGraphIntArray CGraph::*ints = nullptr;
    CGraphDoubleArray CGraph::*doubles = nullptr;
    CGraphStringArray CGraph::*strings = nullptr;
    CGraphIntTable CGraph::*intTable = nullptr;
    CGraphDoubleTable CGraph::*doubleTable = nullptr;
    CGraphStringTable CGraph::*stringTable = nullptr;
};

Key S(const char* n, int16_t CGraph::*m) { Key k{n, Code::Short}; k.shortMember = m; return k; }
Key A(const char* n, CGraphActing CGraph::*m, bool data = false) { Key k{n, Code::Acting, data}; k.acting = m; return k; }
Key F(const char* n, float CGraph::*m) { Key k{n, Code::Float}; k.floatMember = m; return k; }
Key T(const char* n, CString CGraph::*m) { Key k{n, Code::Text}; k.text = m; return k; }
Key IA(const char* n, CGraphIntArray CGraph::*m) { Key k{n, Code::IntList}; k.ints = m; return k; }
Key DA(const char* n, CGraphDoubleArray CGraph::*m) { Key k{n, Code::DoubleList}; k.doubles = m; return k; }
Key SA(const char* n, CGraphStringArray CGraph::*m) { Key k{n, Code::StringList}; k.strings = m; return k; }
Key IT(const char* n, CGraphIntTable CGraph::*m) { Key k{n, Code::IntTable, true}; k.intTable = m; return k; }
Key DT(const char* n, CGraphDoubleTable CGraph::*m, bool data = true) { Key k{n, Code::DoubleTable, data}; k.doubleTable = m; return k; }
Key ST(const char* n, CGraphStringTable CGraph::*m) { Key k{n, Code::StringTable}; k.stringTable = m; return k; }

// The 118 keys in the order they are written and read.
const std::vector<Key>& keys() {
    static const std::vector<Key> table = {
        S("NumPoints", &CGraph::NumPoints), S("NumSets", &CGraph::NumSets), S("GraphType", &CGraph::GraphType),
        S("GraphStyle", &CGraph::GraphStyle), A("DrawMode", &CGraph::DrawMode), T("Backdrop", &CGraph::Backdrop),
        S("BackdropStyle", &CGraph::BackdropStyle), IA("Background", &CGraph::Background),
        IA("BackgroundStyle", &CGraph::BackgroundStyle), T("BottomTitle", &CGraph::BottomTitle),
        S("CageEdgeColor", &CGraph::CageEdgeColor), S("CageFlip", &CGraph::CageFlip), S("CageStyle", &CGraph::CageStyle),
        S("CageWallColor", &CGraph::CageWallColor), IA("ColorData", &CGraph::ColorData),
        S("CurveOrder", &CGraph::CurveOrder), S("CurveSteps", &CGraph::CurveSteps), S("CurveType", &CGraph::CurveType),
        S("DataLabels", &CGraph::DataLabels), ST("DataLabelText", &CGraph::DataLabelText),
        S("DrawStyle", &CGraph::DrawStyle), DT("EBarGraphDataMinus", &CGraph::EBarGraphDataMinus),
        DT("EBarGraphDataPlus", &CGraph::EBarGraphDataPlus), IA("EBarSource", &CGraph::EBarSource),
        IA("EBarStyle", &CGraph::EBarStyle), DA("EBarValue", &CGraph::EBarValue),
        DT("EBarXPosDataMinus", &CGraph::EBarXPosDataMinus), DT("EBarXPosDataPlus", &CGraph::EBarXPosDataPlus),
        S("Elevation", &CGraph::Elevation), IT("ExtraData", &CGraph::ExtraData), IA("FontFamily", &CGraph::FontFamily),
        SA("FontName", &CGraph::FontName), IA("FontSize", &CGraph::FontSize), IA("FontStyle", &CGraph::FontStyle),
        IA("Foreground", &CGraph::Foreground), T("GraphCaption", &CGraph::GraphCaption),
        DT("GraphData", &CGraph::GraphData), T("GraphTitle", &CGraph::GraphTitle),
        S("GridLineStyle", &CGraph::GridLineStyle), S("GridStyle", &CGraph::GridStyle), T("HelpFile", &CGraph::HelpFile),
        A("Hot", &CGraph::Hot), T("ImageFile", &CGraph::ImageFile), SA("LabelText", &CGraph::LabelText),
        S("LabelEvery", &CGraph::LabelEvery), S("Labels", &CGraph::Labels), S("LabelStyle", &CGraph::LabelStyle),
        T("LeftTitle", &CGraph::LeftTitle), S("LeftTitleStyle", &CGraph::LeftTitleStyle),
        S("LegendPos", &CGraph::LegendPos), S("LegendSize", &CGraph::LegendSize), SA("LegendText", &CGraph::LegendText),
        S("LegendStyle", &CGraph::LegendStyle), S("LineStats", &CGraph::LineStats),
        A("MousePointer", &CGraph::MousePointer), S("OverlayGraph", &CGraph::OverlayGraph),
        S("OverlayGraphStyle", &CGraph::OverlayGraphStyle), S("OverlayGraphType", &CGraph::OverlayGraphType),
        S("OverlayNumSets", &CGraph::OverlayNumSets), DT("OverlayData", &CGraph::OverlayData),
        IA("OverlayColor", &CGraph::OverlayColor), IA("OverlayPattern", &CGraph::OverlayPattern),
        IA("OverlaySymbol", &CGraph::OverlaySymbol), S("OverlayPatternedLines", &CGraph::OverlayPatternedLines),
        S("OverlayThickLines", &CGraph::OverlayThickLines), S("Palette", &CGraph::Palette),
        IA("PatternData", &CGraph::PatternData), S("PatternedLines", &CGraph::PatternedLines),
        S("Perspective", &CGraph::Perspective), S("PrintStyle", &CGraph::PrintStyle),
        T("PropertyCaption", &CGraph::PropertyCaption), A("PropertyPages", &CGraph::PropertyPages),
        Key{"RandomData", Code::Random, true},
        T("RightTitle", &CGraph::RightTitle), S("RightTitleStyle", &CGraph::RightTitleStyle),
        S("Rotation", &CGraph::Rotation), A("SDKMouse", &CGraph::SDKMouse), S("SDKPaint", &CGraph::SDKPaint),
        S("SeeThru", &CGraph::SeeThru), S("StatusBar", &CGraph::StatusBar), S("SurfaceColorMax", &CGraph::SurfaceColorMax),
        S("SurfaceColorMin", &CGraph::SurfaceColorMin), S("SurfaceWallColor", &CGraph::SurfaceWallColor),
        IA("SymbolData", &CGraph::SymbolData), S("SymbolSize", &CGraph::SymbolSize), S("ThickLines", &CGraph::ThickLines),
        S("TickEvery", &CGraph::TickEvery), S("Ticks", &CGraph::Ticks), S("Toolbar", &CGraph::Toolbar),
        Key{"ToolStat", Code::States}, S("True3D", &CGraph::True3D), S("True3DDepth", &CGraph::True3DDepth),
        S("True3DXGap", &CGraph::True3DXGap), S("True3DZGap", &CGraph::True3DZGap), F("XAxisMax", &CGraph::XAxisMax),
        F("XAxisMin", &CGraph::XAxisMin), S("XAxisMinorTicks", &CGraph::XAxisMinorTicks),
        S("XAxisPos", &CGraph::XAxisPos), S("XAxisStyle", &CGraph::XAxisStyle), S("XAxisTicks", &CGraph::XAxisTicks),
        DT("XPosData", &CGraph::XPosData), DA("YAxisMax", &CGraph::YAxisMax), DA("YAxisMin", &CGraph::YAxisMin),
        IA("YAxisMinorTicks", &CGraph::YAxisMinorTicks), IA("YAxisPos", &CGraph::YAxisPos),
        IA("YAxisStyle", &CGraph::YAxisStyle), IA("YAxisTicks", &CGraph::YAxisTicks),
        ST("YLabelText", &CGraph::YLabelText), SA("ZLabelText", &CGraph::ZLabelText), DT("ZPosData", &CGraph::ZPosData),
        F("ZAxisMax", &CGraph::ZAxisMax), F("ZAxisMin", &CGraph::ZAxisMin), S("ZAxisStyle", &CGraph::ZAxisStyle),
        S("ZAxisTicks", &CGraph::ZAxisTicks), T("DataSourceName", &CGraph::DataSourceName),
        SA("DataFields", &CGraph::DataFields), T("LabelField", &CGraph::LabelField), T("LegendField", &CGraph::LegendField),
    };
    return table;
}

// The data group of a save with data, in its order.
const char* const kDataGroup[] = {"RandomData",    "EBarGraphDataMinus", "EBarGraphDataPlus", "EBarXPosDataMinus",
                                  "EBarXPosDataPlus", "ExtraData",       "GraphData",         "OverlayData",
                                  "XPosData",      "ZPosData"};

// A section whose texts are escaped says so with this key (see `escape`).
const char* const kEscapedKey = "EscapedTexts";

// Numbers ----------------------------------------------------------------------------------

// The settings file's five-decimal text: rounded to 5 decimals, trailing zeros and a bare
// point dropped; always a ".".
std::string fiveDecimals(double value) { return fixednumber::Trimmed(value, 5); }

std::optional<double> nonNumber(const std::string& field) {
    const size_t start = field.find_first_not_of(" \t"), end = field.find_last_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    std::string word = field.substr(start, end - start + 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (word == "inf" || word == "+inf") return std::numeric_limits<double>::infinity();
    if (word == "-inf") return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// A number keeps its every digit: the five-decimal text where it reads back as the same
// value (as every file has it that was written before) in at most 30 characters, else
// the fewest digits that do.
// A value that is no number (a missing point) is written as a word that reads back as it:
// "nan", "inf" or "-inf". Every text is in the fixed form, whatever the host's C locale.
template <typename Number>
std::string numberText(Number value) {
    if (!std::isfinite(value)) return fixednumber::Shortest(value);
    const std::string text = fiveDecimals(value);
    double back = 0;
    if (text.size() <= 30 && fixednumber::Parse(text, back) && static_cast<Number>(back) == value) return text;
    return fixednumber::Shortest(value);
}

// Numbers are written in the fixed form and read so, or else as their user would have
// typed them by the system's punctuation ("1,234" under English settings). A field that
// does not read as it stands (no number, a fraction for a whole number, a number past what
// its property holds) marks the key as read otherwise than written; one that two readings
// could mean ("1,5" under English settings: 15 or 1.5) is read as neither, and named with
// its two readings; an empty field is the format's own 0.
struct Reader {
    GraphPunctuation punctuation = GraphPunctuation::System();
    bool escaped = false;
    mutable bool altered = false;
    // A field that holds text but begins with no number: the property's default stands
    // for a value of one number.
    mutable bool none = false;
    // A value of the chart's data that is not read is a missing point, not a 0.
    mutable bool data = false;
    // The first text of the key that reads two ways, with its readings.
    mutable std::string twoWays;
    // The first field of the chart's data that is no number (or empty), which is shown
    // as a missing point.
    mutable std::optional<std::string> missing;
    double real(const std::string& field) const {
        if (const auto word = nonNumber(field)) return *word;
        const TypedNumber read = ReadStoredNumber(field, punctuation);
        if (data && read.kind != TypedNumber::Number && read.kind != TypedNumber::TwoWays) {
            // A value of the chart's data that is no number, or absent, is a missing
            // point, never a 0 (nor the number it begins with) drawn as the user's.
            if (!missing) missing = field;
            return std::numeric_limits<double>::quiet_NaN();
        }
        switch (read.kind) {
        case TypedNumber::Number:
        case TypedNumber::Empty: return read.value;
        case TypedNumber::TwoWays:
            if (twoWays.empty())
                twoWays = "\"" + field + "\": " + fixednumber::Shortest(read.one) + " or " + fixednumber::Shortest(read.other);
            none = true;
            return data ? std::numeric_limits<double>::quiet_NaN() : 0;
        case TypedNumber::TooLarge: altered = true; return 0;
        default: break;
        }
        altered = true;
        const size_t start = field.find_first_not_of(" \t");
        const size_t digit = field[start] == '+' || field[start] == '-' ? start + 1 : start;
        if (digit >= field.size() || !(std::isdigit(static_cast<unsigned char>(field[digit])) || field[digit] == '.'))
            none = true;
        return read.value;
    }
    // A number past a float's range is none, as one past a double's is: not an infinite
    // axis end.
    float single(const std::string& field) const {
        const double value = real(field);
        // A float's text of the fewest digits may lie a little past FLT_MAX as a double
        // ("3.4028235e+38"): what rounds to a float's value is that value.
        constexpr double past = static_cast<double>(FLT_MAX) + 0x1p103;  // half a float step above it
        if (!std::isfinite(value) || std::fabs(value) < past) return static_cast<float>(value);
        altered = true;
        return 0.0f;
    }
    int32_t whole(const std::string& field, double low, double high) const {
        const double value = real(field);
        if (std::isnan(value)) return altered = none = true, 0;
        const double kept = std::clamp(std::trunc(value), low, high);
        if (kept != value) altered = true;
        return static_cast<int32_t>(kept);
    }
    int32_t integer(const std::string& field) const { return whole(field, INT32_MIN, INT32_MAX); }
    int16_t shortInt(const std::string& field) const { return static_cast<int16_t>(whole(field, INT16_MIN, INT16_MAX)); }
};

// Texts -------------------------------------------------------------------------------------

// The separators of lists ("~") and tables ("^") inside a text, and the line breaks that a
// profile line cannot hold, written with a "\" before them ("\r" and "\n" for the breaks;
// a "\" itself doubled). Only a section that needs it is written so: every file written
// before holds its texts as they stand, a "\" in them included, and reads the same.
bool needsEscapes(const CString& text, bool inList) {
    const std::string t = static_cast<const char*>(text);
    return t.find_first_of(inList ? "~^\r\n" : "\r\n") != std::string::npos;
}

std::string escape(const CString& text, bool escaped) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (!escaped) out += *p;
        else if (*p == '\r') out += "\\r";
        else if (*p == '\n') out += "\\n";
        else if (*p == '\\' || *p == '~' || *p == '^') out.append(1, '\\').append(1, *p);
        else out += *p;
    }
    return out;
}

// The fields of a list or table text, each with the separator that ends it ('\0' for the
// last), unescaped where the section's texts are escaped.
std::vector<std::pair<std::string, char>> fieldsOf(const std::string& text, bool table, bool escaped) {
    std::vector<std::pair<std::string, char>> out;
    if (text.empty()) return out;
    std::string field;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (escaped && c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            field += next == 'r' ? '\r' : (next == 'n' ? '\n' : next);
        } else if (c == '~' || (table && c == '^')) {
            out.emplace_back(field, c);
            field.clear();
        } else {
            field += c;
        }
    }
    out.emplace_back(field, '\0');
    return out;
}

std::string unescaped(const std::string& text, bool escaped) {
    if (!escaped) return text;
    const auto f = fieldsOf(text, false, true);
    std::string out;
    for (const auto& [field, separator] : f) out.append(field).append(separator ? 1 : 0, separator);
    return out;
}

// A list's fields: a separator at the end adds nothing.
std::vector<std::string> listFields(const std::string& text, bool escaped) {
    auto f = fieldsOf(text, false, escaped);
    if (f.size() > 1 && f.back().first.empty()) f.pop_back();
    std::vector<std::string> out;
    for (auto& [field, separator] : f) out.push_back(std::move(field));
    return out;
}

// A table's fields: each ends at "~" (the next point), "^" (the next set) or the end, and
// is stored at the current set and point; an empty field is a 0 or "". Each set is sized
// once, from its count of fields, before its values are stored.
// With `emptySets`, a set of one empty field is a set without values (as a set without
// values is written), not a value read from nothing.
template <class Table, class Value>
void parseTable(Table& table, const std::vector<std::pair<std::string, char>>& fields, Value value, bool emptySets = false) {
    table.SetSize(0);
    if (fields.empty()) return;
    std::vector<uint32_t> counts(1, 0);
    for (const auto& field : fields) {
        ++counts.back();
        if (field.second == '^') counts.push_back(0);
    }
    std::vector<bool> none(counts.size(), false);
    for (size_t f = 0, set = 0; f < fields.size(); f += counts[set], ++set)
        none[set] = emptySets && counts[set] == 1 && fields[f].first.empty();
    table.SetSize(static_cast<uint32_t>(counts.size()));
    for (uint32_t s = 0; s < counts.size(); ++s) table.GetRow(s).SetSize(none[s] ? 0 : counts[s]);
    uint32_t set = 0, point = 0;
    for (const auto& [field, separator] : fields) {
        if (!none[set]) table.GetRow(set).ElementAt(point) = value(field);
        if (separator == '~') ++point;
        if (separator == '^') ++set, point = 0;
    }
}

// A list's fields, the list sized once from their count.
template <class List, class Value>
void parseList(List& list, const std::vector<std::string>& fields, Value value) {
    list.SetSize(static_cast<uint32_t>(fields.size()));
    for (uint32_t i = 0; i < fields.size(); ++i) list.ElementAt(i) = value(fields[i]);
}

template <class Each>
std::string joined(uint32_t count, char separator, Each each) {
    std::string out;
    for (uint32_t i = 0; i < count; ++i) {
        if (i) out += separator;
        out += each(i);
    }
    return out;
}

template <class Table, class Each>
std::string tableText(const Table& table, Each each) {
    bool any = false;
    for (uint32_t s = 0; s < table.GetSize(); ++s) any = any || (table.RowAt(s) && table.RowAt(s)->GetSize());
    if (!any) return "";
    return joined(table.GetSize(), '^', [&](uint32_t s) {
        const auto* row = table.RowAt(s);
        return row ? joined(row->GetSize(), '~', [&](uint32_t i) { return each(row->GetAt(i)); }) : std::string();
    });
}

// Whether the chart's texts are to be written escaped.
bool escapedTexts(const CGraph& g) {
    for (const Key& k : keys()) {
        if (k.code == Code::Text && needsEscapes(g.*k.text, false)) return true;
        if (k.code == Code::StringList)
            for (uint32_t i = 0; i < (g.*k.strings).GetSize(); ++i)
                if (needsEscapes((g.*k.strings).GetAt(i), true)) return true;
        if (k.code == Code::StringTable)
            for (uint32_t s = 0; s < (g.*k.stringTable).GetSize(); ++s)
                for (uint32_t i = 0; i < (g.*k.stringTable).RowAt(s)->GetSize(); ++i)
                    if (needsEscapes((g.*k.stringTable).RowAt(s)->GetAt(i), true)) return true;
    }
    return false;
}

std::string format(const CGraph& g, const Key& k, bool escaped) {
    switch (k.code) {
    case Code::Short: return std::to_string(g.*k.shortMember);
    case Code::Acting: return std::to_string((g.*k.acting).Get());
    case Code::Random: return std::to_string(g.RandomData.Get());
    case Code::Float: return numberText(g.*k.floatMember);
    case Code::Text: return escape(g.*k.text, escaped);
    case Code::IntList: {
        const auto& a = g.*k.ints;
        return joined(a.GetSize(), '~', [&](uint32_t i) { return std::to_string(a.GetAt(i)); });
    }
    case Code::DoubleList: {
        const auto& a = g.*k.doubles;
        return joined(a.GetSize(), '~', [&](uint32_t i) { return numberText(a.GetAt(i)); });
    }
    case Code::StringList: {
        const auto& a = g.*k.strings;
        return joined(a.GetSize(), '~', [&](uint32_t i) { return escape(a.GetAt(i), escaped); });
    }
    case Code::IntTable: return tableText(g.*k.intTable, [](int32_t v) { return std::to_string(v); });
    case Code::DoubleTable: return tableText(g.*k.doubleTable, [](double v) { return numberText(v); });
    case Code::StringTable: return tableText(g.*k.stringTable, [&](const CString& v) { return escape(v, escaped); });
    case Code::States:
        return joined(kGraphPageStates, '~', [&](uint32_t i) { return std::to_string(g.GetPageState(static_cast<int>(i))); });
    }
    return "";
}

// The most values a list or table of the chart takes: what the chart draws.
constexpr size_t kMostFields = graphranges::kMostValues;

// The count of fields of a list or table text, counted before any is stored.
size_t fieldCount(const std::string& text, bool table, bool escaped) {
    if (text.empty()) return 0;
    size_t count = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (escaped && text[i] == '\\') ++i;
        else if (text[i] == '~' || (table && text[i] == '^')) ++count;
    }
    return count;
}

// The key's text into the chart; false, with nothing stored, for a list or table of more
// values than a chart takes (their count in `fields`).
bool parse(CGraph& g, const Key& k, const std::string& text, const Reader& r, size_t& fields) {
    const bool table = k.code == Code::IntTable || k.code == Code::DoubleTable || k.code == Code::StringTable;
    const bool listed = table || k.code == Code::IntList || k.code == Code::DoubleList || k.code == Code::StringList;
    const bool escapedFields = r.escaped && (k.code == Code::StringList || k.code == Code::StringTable);
    if (listed && (fields = fieldCount(text, table, escapedFields)) > kMostFields) return false;
    auto integer = [&](const std::string& f) { return r.integer(f); };
    auto real = [&](const std::string& f) { return r.real(f); };
    auto string = [](const std::string& f) { return f.c_str(); };
    switch (k.code) {
    case Code::Short: g.*k.shortMember = r.shortInt(text); break;
    case Code::Acting: (g.*k.acting).value = r.shortInt(text); break;
    case Code::Random: g.RandomData.value = r.shortInt(text); break;
    case Code::Float: g.*k.floatMember = r.single(text); break;
    case Code::Text: g.*k.text = unescaped(text, r.escaped).c_str(); break;
    case Code::IntList:
    case Code::DoubleList:
    case Code::StringList: {
        const auto f = listFields(text, k.code == Code::StringList && r.escaped);
        if (k.code == Code::IntList) parseList(g.*k.ints, f, integer);
        else if (k.code == Code::DoubleList) parseList(g.*k.doubles, f, real);
        else parseList(g.*k.strings, f, string);
        break;
    }
    case Code::IntTable:
    case Code::DoubleTable:
    case Code::StringTable: {
        const auto f = fieldsOf(text, true, k.code == Code::StringTable && r.escaped);
        r.data = k.code == Code::DoubleTable && k.data;
        if (k.code == Code::IntTable) parseTable(g.*k.intTable, f, integer);
        else if (k.code == Code::DoubleTable) parseTable(g.*k.doubleTable, f, real, r.data);
        else parseTable(g.*k.stringTable, f, string);
        r.data = false;
        break;
    }
    case Code::States: {
        for (int i = 0; i < kGraphPageStates; ++i) g.SetPageState(i == 14 ? 1 : 0, i);
        const auto f = listFields(text, false);
        for (size_t i = 0; i < f.size() && i < static_cast<size_t>(kGraphPageStates); ++i)
            g.SetPageState(r.shortInt(f[i]), static_cast<int>(i));
        break;
    }
    }
    return true;
}

// One key's property of another chart.
void copyKey(CGraph& to, const CGraph& o, const Key& k) {
    switch (k.code) {
    case Code::Short: to.*k.shortMember = o.*k.shortMember; break;
    case Code::Acting: (to.*k.acting).value = (o.*k.acting).value; break;
    case Code::Random: to.RandomData.value = o.RandomData.value; break;
    case Code::Float: to.*k.floatMember = o.*k.floatMember; break;
    case Code::Text: to.*k.text = o.*k.text; break;
    case Code::IntList: (to.*k.ints).CopyOf(o.*k.ints); break;
    case Code::DoubleList: (to.*k.doubles).CopyOf(o.*k.doubles); break;
    case Code::StringList: (to.*k.strings).CopyOf(o.*k.strings); break;
    case Code::IntTable: (to.*k.intTable).CopyOf(o.*k.intTable); break;
    case Code::DoubleTable: (to.*k.doubleTable).CopyOf(o.*k.doubleTable); break;
    case Code::StringTable: (to.*k.stringTable).CopyOf(o.*k.stringTable); break;
    case Code::States:
        for (int i = 0; i < kGraphPageStates; ++i) to.SetPageState(o.GetPageState(i), i);
        break;
    }
}

// The profile functions pass a value on as a counted wide string of at most 65535 bytes:
// a longer value is not written at all. A longer one goes on in keys of the key's name
// with ".2", ".3" and on after it, read back joined; files written before have none.
constexpr size_t kMaxValueText = 32766;

std::string partKey(const char* key, size_t part) { return std::string(key) + "." + std::to_string(part); }

// A default that no text of the chart's can be: a missing key reads as it.
const std::string& absent() {
    static const std::string text(1, '\x7f');
    return text;
}

// The lines ("key=value") of a section as the file holds them, read in one profile read:
// each read of a profile key reads the whole file again.
std::vector<std::string> sectionLines(const char* section, const char* path) {
    // Room for the whole file at once: each read that finds its buffer short reads the
    // file again.
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    size_t room = 1 << 16;
    if (GetFileAttributesExA(path, GetFileExInfoStandard, &file) && !file.nFileSizeHigh)
        room = std::max<size_t>(room, static_cast<size_t>(file.nFileSizeLow) + 1024);
    std::vector<char> buffer(room);
    DWORD n = 0;
    for (;;) {
        n = GetPrivateProfileSectionA(section, buffer.data(), static_cast<DWORD>(buffer.size()), path);
        if (n + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::string> lines;
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1) lines.emplace_back(p);
    return lines;
}

// Key names are the same whatever their case.
std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A section's keys with their values, read at once, each value as a key's read gives it:
// quotes that enclose it dropped. The first of keys of one name counts.
struct SectionKeys {
    std::map<std::string, std::string> values;
    SectionKeys(const char* section, const char* path) {
        for (const std::string& line : sectionLines(section, path)) {
            const size_t eq = line.find('=');
            std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
            if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                value = value.substr(1, value.size() - 2);
            values.emplace(lowered(line.substr(0, eq)), std::move(value));
        }
    }
    bool Has(const std::string& key) const { return values.count(lowered(key)) != 0; }
    const std::string& At(const std::string& key) const { return values.at(lowered(key)); }
};

// A key's whole text, its parts joined; the fallback when the section lacks the key.
std::string readValue(const char* key, const std::string& fallback, const SectionKeys& present) {
    if (!present.Has(key)) return fallback;
    std::string text = present.At(key);
    for (size_t part = 2; present.Has(partKey(key, part)); ++part) text += present.At(partKey(key, part));
    return text;
}

// The parts of a text, each at most as long as a key takes. A profile line drops the
// blanks around its value and the quotes that enclose it, so no part begins or ends
// with one where the text does not; empty when the text cannot be so cut.
std::vector<std::string> partsOf(const std::string& text) {
    auto loose = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
    std::vector<std::string> parts;
    size_t at = 0;
    while (text.size() - at > kMaxValueText) {
        size_t cut = at + kMaxValueText;
        while (cut > at && (loose(text[cut - 1]) || loose(text[cut]))) --cut;
        if (cut == at) return {};
        parts.push_back(text.substr(at, cut - at));
        at = cut;
    }
    parts.push_back(text.substr(at));
    return parts;
}

// The section as written: each key's text, or null for a key deleted; whether every key
// could be written.
struct Written {
    std::vector<std::pair<const char*, std::optional<std::string>>> keys;
    bool whole = true;
    void set(const char* key, const std::string* text) {
        for (auto& [name, value] : keys)
            if (std::strcmp(name, key) == 0) {
                value = text ? std::optional<std::string>(*text) : std::nullopt;
                return;
            }
        keys.emplace_back(key, text ? std::optional<std::string>(*text) : std::nullopt);
    }
};

// Whether a key of the section is one of the chart's (a property, a part of a long value,
// the escape mark); the others are left as they stand.
bool chartsKey(const std::string& name) {
    std::string key = name;
    const size_t dot = key.rfind('.');
    if (dot != std::string::npos && dot + 1 < key.size() &&
        key.find_first_not_of("0123456789", dot + 1) == std::string::npos)
        key.erase(dot);
    if (lstrcmpiA(key.c_str(), kEscapedKey) == 0) return true;
    return std::any_of(keys().begin(), keys().end(), [&](const Key& k) { return lstrcmpiA(k.name, key.c_str()) == 0; });
}

// The section written whole at once: the lines of keys that are not the chart's as they
// stood, then the chart's keys, each long value in its parts. Each profile write writes
// the whole file again, so one write keeps a save in proportion to the file.
void writeSection(const char* section, const char* path, Written& written) {
    std::string lines;
    for (const std::string& line : sectionLines(section, path))
        if (!chartsKey(line.substr(0, line.find('=')))) lines.append(line).push_back('\0');
    for (auto& [key, text] : written.keys) {
        if (!text) continue;
        const std::vector<std::string> parts = partsOf(*text);
        if (parts.empty()) {
            written.whole = false;
            text.reset();
            continue;
        }
        for (size_t i = 0; i < parts.size(); ++i)
            lines.append(i ? partKey(key, i + 1) : std::string(key)).append("=").append(parts[i]).push_back('\0');
    }
    // The section made first where the file lacks it, so that a section of no keys (a
    // chart as a fresh one is) stays a section and the file reads back as holding the
    // chart; the section's write replaces every key of it.
    WritePrivateProfileStringA(section, kEscapedKey, "0", path);
    lines.push_back('\0');
    WritePrivateProfileSectionA(section, lines.data(), path);
}

// Whether the file reads back as written, every key of it: a file that cannot be
// written, or a text that a profile line does not keep as it is (blanks around it),
// fails here.
bool readsBack(const char* section, const char* path, const Written& written) {
    const SectionKeys present(section, path);
    for (const auto& [key, value] : written.keys)
        if (readValue(key, absent(), present) != (value ? *value : absent())) return false;
    return written.whole;
}

// Whether another program holds the file open so that it cannot be read (or, for a save,
// written): the profile functions take such a file for an empty one, which reads as no
// chart and writes nothing.
bool inUse(const char* path, bool writing) {
    const HANDLE f = CreateFileA(path, GENERIC_READ | (writing ? GENERIC_WRITE : 0), FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) {
        CloseHandle(f);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

constexpr char kInUse[] = "the file is in use by another program";

// How many sections of the chart's name the file holds.
int sectionsNamed(const char* section, const char* path) {
    std::vector<char> buffer(4096);
    DWORD n = 0;
    for (;;) {
        n = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), path);
        if (n + 2 < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    int count = 0;
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1) count += lstrcmpiA(p, section) == 0;
    return count;
}

// Why a file holds no chart to load, or "" where it holds one: a file that is not there,
// that another program holds, or that has no section of the chart's name.
std::string noChartIn(const char* section, const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return "the file does not exist";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder, not a file";
    if (inUse(path, false)) return kInUse;
    if (sectionsNamed(section, path) > 0) return "";
    return std::string("the file holds no chart settings (no section [") + section + "])";
}

// The settings file's turn among the programs (and threads) that save or load charts in
// it: a save reads the file and writes it back whole, so two at once would each write
// over the other's section. A turn held longer than this is another program's fault, and
// the file is said to be in use.
constexpr DWORD kLongestTurnMs = 10000;

struct FileTurn {
    explicit FileTurn(const char* path) : turn("ChartSettings", fileturn::FileIdentity(path), kLongestTurnMs) {
        // The profile functions keep a file read before: drop it, so that this turn reads
        // what the last turn of any program wrote (two writes in one tick of the file
        // clock leave its time as it was).
        if (turn.held()) WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
    }
    fileturn::Turn turn;
};

}  // namespace

int CGraph::SaveGsp(const char* section, const char* path, bool withData) {
    const auto fresh = std::make_unique<CGraph>();
    const bool escaped = escapedTexts(*this);
    Written written;
    for (const Key& k : keys()) {
        if (k.data) {
            written.set(k.name, nullptr);
            continue;
        }
        const std::string mine = format(*this, k, escaped);
        const bool same = k.code == Code::Float ? this->*k.floatMember == fresh.get()->*k.floatMember
                                                : mine == format(*fresh, k, escaped);
        written.set(k.name, same ? nullptr : &mine);
    }
    if (withData) {
        for (const char* name : kDataGroup)
            for (const Key& k : keys())
                if (std::strcmp(k.name, name) == 0) {
                    const std::string mine = format(*this, k, escaped);
                    written.set(k.name, mine == format(*fresh, k, escaped) ? nullptr : &mine);
                }
    }
    const std::string marker = "1";
    written.set(kEscapedKey, escaped ? &marker : nullptr);
    // Written and read back in the file's turn; a file another program holds is not
    // written at all, and the user is told it is in use.
    const FileTurn turn(path);
    const bool busy = !turn.turn.held() || inUse(path, true);
    if (!busy) {
        writeSection(section, path, written);
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
        if (readsBack(section, path, written)) return 1;
    }
    const std::string text = busy || inUse(path, true)
                                 ? std::string("The chart's settings could not be saved in ") + path + ": " + kInUse + "."
                                 : std::string("Not all of the chart's settings could be saved in ") + path + ".";
    ChartMessageBox(text.c_str(), kGraphComponentTitle);
    return 0;
}

std::vector<std::string> CGraph::FitWithinRanges() {
    const auto fresh = std::make_unique<CGraph>();
    std::vector<std::string> changed;
    auto note = [&](const char* key) {
        if (std::find(changed.begin(), changed.end(), key) == changed.end()) changed.emplace_back(key);
    };
    auto fit = [&](const GraphRange& range, int32_t value, int32_t fallback) {
        const int32_t kept = range.Within(value, fallback);
        if (kept != value) note(range.key);
        return kept;
    };
    for (const Key& k : keys()) {
        const GraphRange* range = FindGraphRange(k.name);
        if (!range) continue;
        switch (k.code) {
        case Code::Short: {
            int16_t& value = this->*k.shortMember;
            value = static_cast<int16_t>(fit(*range, value, fresh.get()->*k.shortMember));
            break;
        }
        case Code::Acting: {
            int16_t& value = (this->*k.acting).value;
            value = static_cast<int16_t>(fit(*range, value, (fresh.get()->*k.acting).value));
            break;
        }
        case Code::Random: RandomData.value = static_cast<int16_t>(fit(*range, RandomData.value, fresh->RandomData.value)); break;
        case Code::IntList: {
            auto& a = this->*k.ints;
            const auto& defaults = fresh.get()->*k.ints;
            // An entry a fresh chart lacks has the range's nearer end for its default.
            for (uint32_t i = 0; i < a.GetSize(); ++i) {
                const int32_t value = a.GetAt(i);
                a.ElementAt(i) = fit(*range, value, i < defaults.GetSize() ? defaults.GetAt(i) : std::clamp(value, range->low, range->high));
            }
            break;
        }
        default: break;
        }
    }
    // The values a chart draws: past them the sets go.
    if (!graphranges::Drawable(NumPoints, NumSets)) {
        NumSets = static_cast<int16_t>(std::max<int32_t>(1, graphranges::kMostValues / NumPoints));
        note("NumSets");
    }
    return changed;
}

int CGraph::LoadGsp(const char* section, const char* path) {
    // Read in the file's turn: never a file half written by another program's save.
    const FileTurn turn(path);
    // A file that holds no chart changes nothing, and says why.
    if (const std::string why = !turn.turn.held() ? kInUse : noChartIn(section, path); !why.empty()) {
        const std::string text = std::string("The chart could not be loaded from ") + path + ": " + why + ".";
        ChartMessageBox(text.c_str(), kGraphComponentTitle);
        return 0;
    }
    // Read into a chart of its own, taken over whole once every key has read: a load that
    // is refused leaves this chart as it was.
    const auto fresh = std::make_unique<CGraph>();
    const auto loaded = std::make_unique<CGraph>();
    CGraph& g = *loaded;
    Reader r;
    const SectionKeys present(section, path);
    r.escaped = r.integer(readValue(kEscapedKey, "0", present)) != 0;
    std::vector<std::string> altered, twoWays, missing;
    for (const Key& k : keys()) {
        r.altered = r.none = false;
        r.twoWays.clear();
        r.missing.reset();
        size_t fields = 0;
        if (!parse(g, k, readValue(k.name, format(*fresh, k, r.escaped), present), r, fields)) {
            const std::string text = std::string("The chart could not be loaded from ") + path + ": " + k.name +
                                     " holds " + std::to_string(fields) + " values, more than a chart takes (" +
                                     std::to_string(kMostFields) + ").";
            ChartMessageBox(text.c_str(), kGraphComponentTitle);
            return 0;
        }
        const bool single = k.code == Code::Short || k.code == Code::Acting || k.code == Code::Random || k.code == Code::Float;
        if (single && r.none) copyKey(g, *fresh, k);
        if (r.altered) altered.emplace_back(k.name);
        if (!r.twoWays.empty()) twoWays.push_back(std::string(k.name) + " (" + r.twoWays + ")");
        if (r.missing) missing.push_back(std::string(k.name) + " (\"" + *r.missing + "\")");
    }
    // A section that holds values and does not say whose they are (RandomData) holds the
    // user's: the chart's own rule decides by its values, as for a chart never told, so
    // that they are drawn, never sample values over them.
    const bool valuesUntold = !present.Has("RandomData") && g.GraphData.GetSize() > 0;
    for (const std::string& key : g.FitWithinRanges())
        if (std::find(altered.begin(), altered.end(), key) == altered.end()) altered.push_back(key);
    // A section that says its values are the user's but holds none (a save that could not
    // write them) shows its points missing, never sample values in their place.
    const bool valuesLost = g.RandomData.value == 0 && g.GraphData.GetSize() == 0 && present.Has("RandomData");
    if (valuesLost) {
        g.GraphData.Resize(static_cast<uint32_t>(g.NumSets), static_cast<uint32_t>(g.NumPoints));
        for (uint32_t s = 0; s < g.GraphData.GetSize(); ++s) g.GraphData.GetRow(s).Fill(std::numeric_limits<double>::quiet_NaN());
    }
    for (const Key& k : keys()) copyKey(*this, g, k);
    if (valuesUntold) RandomData.changed = 0;
    std::vector<std::string> notes;
    if (!altered.empty()) notes.push_back(FittedSettingsNote(path, altered));
    if (!twoWays.empty()) {
        std::string text = std::string("Some numbers in ") + path + " can be read two ways, and were left out: ";
        for (size_t i = 0; i < twoWays.size(); ++i) text += (i ? ", " : "") + twoWays[i];
        notes.push_back(text + ". Numbers in the file are written with \".\" before their decimals.");
    }
    if (!missing.empty()) {
        std::string text = std::string("Some values in ") + path + " are not numbers the chart can draw, and their points are shown as missing: ";
        for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
        notes.push_back(text + ".");
    }
    if (valuesLost) notes.push_back(std::string("The chart's values are not in ") + path + ": its points are shown as missing.");
    // A second section of the chart's name is never read: the file holds two charts
    // where the user may think of one.
    if (const int sections = sectionsNamed(section, path); sections > 1)
        notes.push_back(std::string(path) + " holds " + std::to_string(sections) + " sections [" + section +
                        "]: the chart was loaded from the first, and the others were left out.");
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : "\n") + n;
        ChartMessageBox(text.c_str(), kGraphComponentTitle);
    }
    return 1;
}

std::string CGraph::FittedSettingsNote(const std::string& where, const std::vector<std::string>& keys) {
    std::string text = "Some of the chart's settings in " + where + " were not values the chart can take, and were read within their ranges: ";
    for (size_t i = 0; i < keys.size(); ++i) text += (i ? ", " : "") + keys[i];
    return text + ".";
}

void CGraph::CopyPropertiesFrom(const CGraph& o) {
    for (const Key& k : keys()) copyKey(*this, o, k);
    RandomData.changed = o.RandomData.changed;
    m_paintWindow = o.m_paintWindow;
    m_paintMessage = o.m_paintMessage;
}

int CGraph::LoadSaveGsp(bool save, bool withData) {
    if (m_page < 0 || m_settingsFile.IsEmpty()) return 0;
    const std::string path = GraphFilePath(m_settingsFile, ".GSP");
    const char* section = m_settingsSection.IsEmpty() ? "Graph" : static_cast<const char*>(m_settingsSection);
    return save ? SaveGsp(section, path.c_str(), withData) : LoadGsp(section, path.c_str());
}
