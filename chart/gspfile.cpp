// The chart's settings file (.GSP): one profile key per property, written only where
// the chart differs from a fresh one and read back with a fresh chart's values for the
// keys a section lacks.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cgraph.h"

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

constexpr int kMaxValues = 500;

// Numbers ----------------------------------------------------------------------------------

// Rounded to 5 decimals, trailing zeros and a bare point dropped; always a ".".
std::string numberText(double value) {
    char buffer[64] = "0";
    if (std::isfinite(value)) std::snprintf(buffer, sizeof buffer, "%.5f", value);
    size_t n = std::strlen(buffer);
    if (std::strchr(buffer, '.')) {
        while (n > 0 && buffer[n - 1] == '0') --n;
        if (n > 0 && buffer[n - 1] == '.') --n;
    }
    buffer[n] = '\0';
    if (n == 0 || std::strcmp(buffer, "-0") == 0) return std::string(1, '0');
    return std::string(buffer, n);
}

// The system's punctuation as it is read: the thousand character is left out unless it
// is the point, and the decimal character is a point. Numbers are written with "." and
// read back the same whatever the system says.
struct Punctuation {
    char thousand = ',', decimal = '.';
    Punctuation() {
        char t[8] = {}, d[8] = {};
        GetProfileStringA("INTL", "STHOUSAND", ",", t, sizeof t);
        GetProfileStringA("INTL", "SDECIMAL", ".", d, sizeof d);
        thousand = t[0];
        decimal = d[0];
    }
    std::string clean(const std::string& field) const {
        std::string out;
        for (char c : field) {
            if (c == thousand && thousand != '.') continue;
            out += (c == decimal && decimal != thousand) ? '.' : c;
        }
        return out;
    }
    int32_t integer(const std::string& field) const { return std::atoi(clean(field).c_str()); }
    double real(const std::string& field) const { return static_cast<float>(std::atof(clean(field).c_str())); }
};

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

std::vector<std::string> fields(const std::string& text, char separator) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos || end + 1 == text.size()) break;  // a closing separator adds nothing
        start = end + 1;
    }
    return out;
}

// A table's fields: each field ends at "~" (the next point), "^" (the next set) or the
// end, and is stored at the current set and point; an empty field is a 0 or "".
template <class Store>
void parseTable(const std::string& text, Store store) {
    if (text.empty()) return;
    uint32_t set = 0, point = 0;
    std::string field;
    for (size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\0';
        if (c != '~' && c != '^' && c != '\0') {
            field += c;
            continue;
        }
        store(set, point, field);
        field.clear();
        if (c == '~') ++point;
        if (c == '^') ++set, point = 0;
    }
}

std::string format(const CGraph& g, const Key& k) {
    switch (k.code) {
    case Code::Short: return std::to_string(g.*k.shortMember);
    case Code::Acting: return std::to_string((g.*k.acting).Get());
    case Code::Random: return std::to_string(g.RandomData.Get());
    case Code::Float: return numberText(g.*k.floatMember);
    case Code::Text: return std::string(g.*k.text);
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
        return joined(a.GetSize(), '~', [&](uint32_t i) { return std::string(a.GetAt(i)); });
    }
    case Code::IntTable: return tableText(g.*k.intTable, [](int32_t v) { return std::to_string(v); });
    case Code::DoubleTable: return tableText(g.*k.doubleTable, [](double v) { return numberText(v); });
    case Code::StringTable: return tableText(g.*k.stringTable, [](const CString& v) { return std::string(v); });
    case Code::States:
        return joined(kGraphPageStates, '~', [&](uint32_t i) { return std::to_string(g.GetPageState(static_cast<int>(i))); });
    }
    return "";
}

void parse(CGraph& g, const Key& k, const std::string& text, const Punctuation& p) {
    switch (k.code) {
    case Code::Short: g.*k.shortMember = static_cast<int16_t>(p.integer(text)); break;
    case Code::Acting: (g.*k.acting).value = static_cast<int16_t>(p.integer(text)); break;
    case Code::Random: g.RandomData.value = static_cast<int16_t>(p.integer(text)); break;
    case Code::Float: g.*k.floatMember = static_cast<float>(p.real(text)); break;
    case Code::Text: g.*k.text = text.c_str(); break;
    case Code::IntList: {
        auto& a = g.*k.ints;
        a.RemoveAll();
        const auto f = fields(text, '~');
        for (uint32_t i = 0; i < f.size(); ++i) a.SetAtGrow(i, p.integer(f[i]));
        break;
    }
    case Code::DoubleList: {
        auto& a = g.*k.doubles;
        a.RemoveAll();
        const auto f = fields(text, '~');
        for (uint32_t i = 0; i < f.size(); ++i) a.SetAtGrow(i, p.real(f[i]));
        break;
    }
    case Code::StringList: {
        auto& a = g.*k.strings;
        a.RemoveAll();
        const auto f = fields(text, '~');
        for (uint32_t i = 0; i < f.size(); ++i) a.SetAtGrow(i, f[i].c_str());
        break;
    }
    case Code::IntTable: {
        auto& t = g.*k.intTable;
        t.SetSize(0);
        parseTable(text, [&](uint32_t s, uint32_t i, const std::string& v) { t.GetRow(s).SetAtGrow(i, p.integer(v)); });
        break;
    }
    case Code::DoubleTable: {
        auto& t = g.*k.doubleTable;
        t.SetSize(0);
        parseTable(text, [&](uint32_t s, uint32_t i, const std::string& v) { t.GetRow(s).SetAtGrow(i, p.real(v)); });
        break;
    }
    case Code::StringTable: {
        auto& t = g.*k.stringTable;
        t.SetSize(0);
        parseTable(text, [&](uint32_t s, uint32_t i, const std::string& v) { t.GetRow(s).SetAtGrow(i, v.c_str()); });
        break;
    }
    case Code::States: {
        for (int i = 0; i < kGraphPageStates; ++i) g.SetPageState(i == 14 ? 1 : 0, i);
        const auto f = fields(text, '~');
        for (size_t i = 0; i < f.size() && i < static_cast<size_t>(kGraphPageStates); ++i)
            g.SetPageState(static_cast<int16_t>(std::atoi(f[i].c_str())), static_cast<int>(i));
        break;
    }
    }
}

// A key's text of any length, or the default when the section lacks it.
std::string readKey(const char* section, const char* key, const std::string& fallback, const char* path) {
    std::vector<char> buffer(2048);
    for (;;) {
        const DWORD n = GetPrivateProfileStringA(section, key, fallback.c_str(), buffer.data(),
                                                 static_cast<DWORD>(buffer.size()), path);
        if (n + 2 < buffer.size()) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

bool tooMany(int16_t points, int16_t sets) { return static_cast<int32_t>(points) * static_cast<int32_t>(sets) > kMaxValues; }

}  // namespace

int CGraph::SaveGsp(const char* section, const char* path, bool withData) {
    if (tooMany(NumPoints, NumSets)) return 0;
    const auto fresh = std::make_unique<CGraph>();
    for (const Key& k : keys()) {
        const std::string mine = format(*this, k);
        const bool same = k.code == Code::Float ? this->*k.floatMember == fresh.get()->*k.floatMember
                                                : mine == format(*fresh, k);
        WritePrivateProfileStringA(section, k.name, k.data || same ? nullptr : mine.c_str(), path);
    }
    if (withData) {
        for (const char* name : kDataGroup)
            for (const Key& k : keys())
                if (std::strcmp(k.name, name) == 0) {
                    const std::string mine = format(*this, k);
                    WritePrivateProfileStringA(section, k.name, mine == format(*fresh, k) ? nullptr : mine.c_str(), path);
                }
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path);
    return 1;
}

int CGraph::LoadGsp(const char* section, const char* path) {
    const auto fresh = std::make_unique<CGraph>();
    const Punctuation p;
    const auto& table = keys();
    const auto points = static_cast<int16_t>(p.integer(readKey(section, "NumPoints", format(*fresh, table[0]), path)));
    const auto sets = static_cast<int16_t>(p.integer(readKey(section, "NumSets", format(*fresh, table[1]), path)));
    if (tooMany(points, sets)) return 0;
    for (const Key& k : table) parse(*this, k, readKey(section, k.name, format(*fresh, k), path), p);
    // What a chart cannot draw is not taken from a file.
    if (NumPoints < 1) NumPoints = 1;
    if (NumSets < 1) NumSets = 1;
    if (GraphType < 0 || GraphType > 22) GraphType = fresh->GraphType;
    for (uint32_t i = 0; i < FontFamily.GetSize(); ++i)
        if (FontFamily.GetAt(i) < 0 || FontFamily.GetAt(i) > 3) FontFamily.ElementAt(i) = fresh->FontFamily.GetAt(i);
    return 1;
}

void CGraph::CopyPropertiesFrom(const CGraph& o) {
    for (const Key& k : keys()) {
        switch (k.code) {
        case Code::Short: this->*k.shortMember = o.*k.shortMember; break;
        case Code::Acting: (this->*k.acting).value = (o.*k.acting).value; break;
        case Code::Random: RandomData.value = o.RandomData.value; break;
        case Code::Float: this->*k.floatMember = o.*k.floatMember; break;
        case Code::Text: this->*k.text = o.*k.text; break;
        case Code::IntList: (this->*k.ints).CopyOf(o.*k.ints); break;
        case Code::DoubleList: (this->*k.doubles).CopyOf(o.*k.doubles); break;
        case Code::StringList: (this->*k.strings).CopyOf(o.*k.strings); break;
        case Code::IntTable: (this->*k.intTable).CopyOf(o.*k.intTable); break;
        case Code::DoubleTable: (this->*k.doubleTable).CopyOf(o.*k.doubleTable); break;
        case Code::StringTable: (this->*k.stringTable).CopyOf(o.*k.stringTable); break;
        case Code::States:
            for (int i = 0; i < kGraphPageStates; ++i) SetPageState(o.GetPageState(i), i);
            break;
        }
    }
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
