// The columns of a user's CSV file, as a new report takes them for its inputs: the
// names of the title line and the type that the first rows show in each column
// (number, date or text), read the way the library's delimited text reader reads the
// file (the list separator, quoted fields, ISO and short dates).
#pragma once
#include <windows.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "greproto.h"
#include "wendrix.h"

namespace csvcols {

// The list separator: the first character of the system's list separator, or a comma
// where that would stand for itself in a field, as the library's reader takes it.
inline char ListSeparator() {
    const ToolsIntlSettings* settings = ToolsLoadIntlSettings();
    const char c = settings ? settings->list[0] : '\0';
    return c == '\0' || c == '"' || c == ' ' || static_cast<unsigned char>(c) >= 0x80 ? ',' : c;
}

struct Column {
    std::string name;
    uint16_t type = GRE_TYPE_STRING;  // GRE_TYPE_NUMBER, GRE_TYPE_DATE or GRE_TYPE_STRING
};

// The fields of one line: a field that begins with a double quote ends at the next lone
// one ("" stands for one quote); any other field ends at the separator.
inline std::vector<std::string> SplitLine(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || (line[i] >= 9 && line[i] <= 13))) ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    field += line[i];
                }
            }
            while (i < line.size() && line[i] != separator) ++i;
        } else {
            while (i < line.size() && line[i] != separator) field += line[i++];
        }
        fields.push_back(field);
        if (i >= line.size()) break;
        ++i;  // past the separator
    }
    return fields;
}

inline bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    ToolsPictureRequest request = {};
    ToolsPictureInit(&request);
    request.kind = TOOLS_PIC_NUMBER;
    request.valueMode = TOOLS_VALUE_CELL;
    request.text = text.c_str();
    return ToolsPictureParseNumber(&request) != FALSE;
}

// A date as the library's reader takes one: a text that begins with a four-digit year
// and a hyphen through the ISO picture "yyyy-MM-dd" (a time may follow after a blank or
// a "T"), any other text as the system's short date; the tools library reads both.
inline bool IsDate(const std::string& text) {
    if (text.empty()) return false;
    std::string work = text;
    ToolsPictureRequest request = {};
    ToolsPictureInit(&request);
    request.kind = TOOLS_PIC_DATETIME;
    const bool iso = work.size() > 4 && std::all_of(work.begin(), work.begin() + 4, [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    }) && work[4] == '-';
    if (iso) {
        request.picture1 = "yyyy-MM-dd";
        if (work.size() > 11 && work[10] == 'T' && std::isdigit(static_cast<unsigned char>(work[11]))) work[10] = ' ';
    }
    request.text = work.c_str();
    return ToolsPictureParseDate(&request) != FALSE;
}

// An input name the formula language takes: letters, digits and underscores, not
// beginning with a digit, at most 64 characters, unique.
inline std::string InputName(const std::string& title, size_t index, const std::vector<Column>& before) {
    std::string name;
    for (char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) name = "_" + name;
    if (name.empty()) name = "Column" + std::to_string(index + 1);
    name = name.substr(0, 60);
    const std::string stem = name;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const Column& c : before) taken = taken || lstrcmpiA(c.name.c_str(), name.c_str()) == 0;
        if (!taken) break;
        name = stem + "_" + std::to_string(n);
    }
    return name;
}

// The columns of the file: the names of its title line and the types of the first rows
// (a column is a number or a date when every value of those rows that is not empty is
// one, and some value is). The first line is a title line when every number and date
// column holds a text there that is neither, as the library's reader takes it; any other
// first line (and the first line of a file of text columns only) is data, and the
// columns are then named Column1 and on.
// Empty when the file cannot be read or is empty; the reason in `why`.
inline std::vector<Column> ReadColumns(const std::string& path, char separator, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "it cannot be opened";
        return {};
    }
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (lines.size() < 51 && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        lines.push_back(SplitLine(line, separator));
    }
    if (lines.empty()) {
        *why = "it holds no line";
        return {};
    }
    size_t count = 0;
    for (const auto& l : lines) count = std::max(count, l.size());
    std::vector<Column> columns(count);
    auto typeOf = [&](size_t c, size_t from) {
        bool any = false, numbers = true, dates = true;
        for (size_t r = from; r < lines.size(); ++r) {
            const std::string value = c < lines[r].size() ? lines[r][c] : "";
            if (value.empty()) continue;
            any = true;
            numbers = numbers && IsNumber(value);
            dates = dates && IsDate(value);
        }
        return !any ? GRE_TYPE_STRING : numbers ? GRE_TYPE_NUMBER : dates ? GRE_TYPE_DATE : GRE_TYPE_STRING;
    };
    // The title line: every number or date column holds a text there that is neither.
    bool titled = lines.size() > 1, typed = false;
    for (size_t c = 0; c < count; ++c) {
        const uint16_t type = typeOf(c, 1);
        if (type == GRE_TYPE_STRING) continue;
        typed = true;
        const std::string first = c < lines[0].size() ? lines[0][c] : "";
        if (first.empty() || IsNumber(first) || IsDate(first)) titled = false;
    }
    // A file of text columns only has no title line to the reader: every line is a row.
    titled = titled && typed;
    for (size_t c = 0; c < count; ++c) {
        columns[c].type = static_cast<uint16_t>(typeOf(c, titled ? 1 : 0));
        const std::string title = titled && c < lines[0].size() ? lines[0][c] : "";
        columns[c].name = InputName(title, c, std::vector<Column>(columns.begin(), columns.begin() + c));
    }
    return columns;
}

}  // namespace csvcols
