// The columns of a user's CSV file, as a new report takes them for its inputs: the
// names of the title line and the type that the first rows show in each column
// (number, date or text), read the way the library's delimited text reader reads the
// file (the list separator, quoted fields, ISO and short dates), by the one rule of
// csvtext.h (encodings, empty lines, control bytes, the title line).
#pragma once
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "csvtext.h"
#include "greproto.h"
#include "wendrix.h"

namespace csvcols {

// The rows read for the types, after the title line.
constexpr size_t kRowsRead = 50;
// A new report takes at most this many columns: each is an input and a field of the
// layout, and a file of more is refused, saying so, rather than laid out for minutes.
constexpr size_t kMostColumns = 1000;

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
// one ("" stands for one quote); any other field ends at the separator. Blanks before
// a field are no part of it.
inline std::vector<std::string> SplitLine(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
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
            const size_t end = std::min(line.find(separator, i), line.size());
            field.assign(line, i, end - i);
            i = end;
        }
        fields.push_back(std::move(field));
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

inline bool IsWholeNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// An input name the formula language takes: letters, digits and underscores, not
// beginning with a digit, at most 64 characters, unique among `taken` (in any case),
// which learns it.
inline std::string InputName(const std::string& title, size_t index, std::unordered_set<std::string>& taken) {
    std::string name;
    for (char c : title) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
        else if (!name.empty() && name.back() != '_') name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) name = "_" + name;
    if (name.empty()) name = "Column" + std::to_string(index + 1);
    name = name.substr(0, 60);
    auto folded = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string stem = name;
    for (int n = 2; !taken.insert(folded(name)).second; ++n) name = stem + "_" + std::to_string(n);
    return name;
}

// The file's first records that are rows (at most `most`), in the system's code page,
// by the rule of csvtext.h: a record is a line, or several when a quoted field holds
// line ends; a quote never closed ends its field with its line. False, with the reason
// in `why`, when the file cannot be read or is no delimited text; *decoded tells whether
// the lines came through the decoder; `numbers`, when given, gets the number in the file
// (from 1) of each record's first line, `unclosed` the numbers of the lines whose quote
// is never closed.
inline bool ReadLines(const std::string& path, size_t most, std::vector<std::string>& lines, bool* decoded,
                      std::string* why, std::vector<size_t>* numbers = nullptr, char separator = ',',
                      std::vector<size_t>* unclosed = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *why = "it cannot be opened";
        return false;
    }
    std::vector<char> piece(64 * 1024);
    auto read = [&] {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        return static_cast<size_t>(in.gcount());
    };
    csvtext::Sniffer sniffer;
    for (size_t got; !sniffer.decided() && (got = read()) != 0;)
        sniffer.feed(reinterpret_cast<const unsigned char*>(piece.data()), got);
    const csvtext::Encoding encoding = sniffer.encoding();
    if (encoding == csvtext::Encoding::NotText) {
        *why = "it is not a delimited text file";
        return false;
    }
    *decoded = encoding != csvtext::Encoding::Ansi;
    in.clear();
    in.seekg(sniffer.markSize());
    csvtext::Decoder decoder(encoding);
    csvtext::RecordQuotes quotes(separator);
    std::string text;
    // The record at `start`; its quotes were looked at up to `taken` (from start), its
    // line ends up to `search`.
    size_t start = 0, taken = 0, search = 0, number = 1;
    bool end = false;
    // The record's length and where the next one begins, once the text holds it whole;
    // false when more text must come first.
    auto whole = [&](size_t& length, size_t& next, bool& open) {
        for (;;) {
            const size_t at = text.find_first_of("\r\n", search);
            // A CR at the text's end waits for what follows it, unless the file ends there.
            if (at == std::string::npos || (text[at] == '\r' && at + 1 == text.size() && !end)) {
                if (!end) return false;
                length = text.size() - start, next = text.size();
                open = quotes.open(text.data() + start, taken, length);
                break;
            }
            const size_t after = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
            length = at - start, next = after;
            open = quotes.open(text.data() + start, taken, length);
            taken = length, search = after;
            if (!open) return true;
            if (after - start > csvtext::kLongestRecord) break;  // never closed: one stray quote
        }
        // A quote never closed: its field ends with its line, and the next line is the
        // next record.
        size_t cut = 0, again = 0;
        if (open && quotes.cutUnclosed(text.data() + start, text.size() - start, &cut, &again))
            length = cut, next = start + again;
        return true;
    };
    while (lines.size() < most && !(end && start == text.size())) {
        size_t length = 0, next = 0;
        bool open = false;
        if (!whole(length, next, open)) {
            text.erase(0, start);
            search -= start, start = 0;
            const size_t got = read();
            end = got == 0;
            if (*decoded) decoder.decode(reinterpret_cast<const unsigned char*>(piece.data()), got, end, text);
            else text.append(piece.data(), got);
            continue;
        }
        const std::string record = text.substr(start, length);
        if (!csvtext::IsBlankLine(record.data(), record.size(), *decoded)) {
            lines.push_back(record);
            if (numbers) numbers->push_back(number);
            if (open && unclosed) unclosed->push_back(number);
        }
        for (size_t i = start; i < next; ++i)
            number += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        start = search = next, taken = 0;
        quotes.restart();
    }
    if (lines.empty()) {
        *why = "it holds no line";
        return false;
    }
    return true;
}

// The notice for a first line that looks like the columns' names but is read as a row,
// as a number column holds a whole number there ("region,city,2024,2025"); empty when
// it does not look so. It looks so when some column below is text and every text column
// holds a text there that appears nowhere below, every date column a text that is no
// date, and every number column a text that is no number or a whole number.
inline std::string NumberHeadingNotice(const std::string& line, const std::vector<std::vector<std::string>>& rows,
                                       const std::vector<Column>& columns) {
    bool text = false;
    std::string numbers, example;
    size_t found = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const std::string first = c < rows[0].size() ? rows[0][c] : "";
        if (first.empty()) return "";
        switch (columns[c].type) {
        case GRE_TYPE_STRING:
            for (size_t r = 1; r < rows.size(); ++r)
                if (c < rows[r].size() && rows[r][c] == first) return "";
            text = true;
            break;
        case GRE_TYPE_DATE:
            if (IsDate(first)) return "";
            break;
        default:
            if (IsWholeNumber(first)) {
                numbers += std::string(numbers.empty() ? "" : ", ") + "column " + std::to_string(c + 1) + " (\"" + first +
                           "\")";
                if (!found++) example = "Y" + first;
            } else if (IsNumber(first)) {
                return "";
            }
        }
    }
    if (!text || numbers.empty()) return "";
    return "The first line looks like the columns' names:\n\n    " + line + "\n\nbut it is read as a row of values, as " +
           numbers + (found > 1 ? " hold numbers" : " holds a number") +
           " there, and a number is no name. Give " + (found > 1 ? "those columns headings" : "that column a heading") +
           " that " + (found > 1 ? "are" : "is") +
           " not a number (\"" + example + "\", say) and open the file again: the line then names the "
           "inputs, and is no row.";
}

// The columns of the file: the names of its title line and the types of the first rows
// (a column is a number or a date when every value of those rows that is not empty is
// one, and some value is). The first line is a title line by csvtext::IsTitleLine, as
// the library's reader takes it; any other first line (and the first line of a file of
// text columns only) is data, and the columns are then named Column1 and on.
// Empty when the file cannot be read, is empty, is no delimited text or has more than
// kMostColumns columns; the reason in `why`. `notices`, when given, gets what a user
// should hear of the file: quotes never closed, values read with "?" (bytes that are
// no character, characters the code page cannot show) or dropped for a control
// character, and a first line that looks like names but is read as a row.
inline std::vector<Column> ReadColumns(const std::string& path, char separator, std::string* why,
                                       std::vector<std::string>* notices = nullptr) {
    std::vector<std::string> text;
    std::vector<size_t> numbers, unclosed;
    bool decoded = false;
    if (!ReadLines(path, kRowsRead + 1, text, &decoded, why, &numbers, separator, &unclosed)) return {};
    std::vector<std::vector<std::string>> lines;
    size_t count = 0, dropped = 0, unshown = 0, broken = 0;
    for (const std::string& line : text) {
        lines.push_back(SplitLine(line, separator));
        for (std::string& value : lines.back()) {
            const uint32_t flags = csvtext::CleanValue(value, decoded);
            dropped += (flags & csvtext::VALUE_CONTROL) != 0;
            broken += (flags & csvtext::VALUE_BROKEN) != 0;
            unshown += (flags & (csvtext::VALUE_UNSHOWN | csvtext::VALUE_BROKEN)) == csvtext::VALUE_UNSHOWN;
        }
        count = std::max(count, lines.back().size());
    }
    if (count > kMostColumns) {
        *why = "it has " + std::to_string(count) + " columns, and a new report takes at most " +
               std::to_string(kMostColumns);
        return {};
    }
    std::vector<Column> columns(count);
    auto typeOf = [&](size_t c, size_t from) {
        bool any = false, numbers = true, dates = true;
        for (size_t r = from; r < lines.size(); ++r) {
            const std::string& value = c < lines[r].size() ? lines[r][c] : std::string();
            if (value.empty()) continue;
            any = true;
            numbers = numbers && IsNumber(value);
            dates = dates && IsDate(value);
        }
        return !any ? GRE_TYPE_STRING : numbers ? GRE_TYPE_NUMBER : dates ? GRE_TYPE_DATE : GRE_TYPE_STRING;
    };
    for (size_t c = 0; c < count; ++c) columns[c].type = static_cast<uint16_t>(typeOf(c, 1));
    const bool titled = lines.size() > 1 && csvtext::IsTitleLine(count, [&](size_t c) {
        const std::string first = c < lines[0].size() ? lines[0][c] : "";
        const uint16_t type = columns[c].type;
        const bool typed = type != GRE_TYPE_STRING;
        return csvtext::TitleCell{typed, first.empty(), typed && (type == GRE_TYPE_NUMBER ? IsNumber(first) : IsDate(first))};
    });
    const std::string heading = titled || lines.size() < 2 ? "" : NumberHeadingNotice(text[0], lines, columns);
    std::unordered_set<std::string> taken;
    for (size_t c = 0; c < count; ++c) {
        Column& column = columns[c];
        column.type = static_cast<uint16_t>(typeOf(c, titled ? 1 : 0));
        column.name = InputName(titled && c < lines[0].size() ? lines[0][c] : "", c, taken);
    }
    if (notices) {
        auto values = [](size_t n, const char* what) {
            return std::to_string(n) + (n > 1 ? " values of the first rows hold " : " value of the first rows holds ") + what;
        };
        if (!unclosed.empty()) {
            std::string at;
            for (size_t i = 0; i < unclosed.size(); ++i) at += (i ? ", " : "") + std::to_string(unclosed[i]);
            notices->push_back((unclosed.size() > 1 ? "The quotes that open a field on lines " + at + " are"
                                                    : "The quote that opens a field on line " + at + " is") +
                               " never closed: such a field ends with its line, and the next line is the next row.");
        }
        if (broken)
            notices->push_back(values(broken, "bytes that are no characters of the file's encoding (the file may be "
                                              "damaged): they read as \"?\"."));
        if (unshown)
            notices->push_back(std::to_string(unshown) + (unshown > 1 ? " values of the first rows hold" : " value of the first rows holds") +
                               " characters that the report's character set cannot show: they read as \"?\".");
        if (dropped)
            notices->push_back(std::to_string(dropped) + (dropped > 1 ? " values of the first rows hold" : " value of the first rows holds") +
                               " control characters: the report leaves such values empty.");
        if (!heading.empty()) notices->push_back(heading);
    }
    return columns;
}

// A new report over the file in the engine window: an input for each column (its name
// and type), the link to the file, and the engine's default layout, whose number and
// date fields hold the widest values of the file's first rows.
inline void MakeReport(HWND engine, const std::string& path, const std::vector<Column>& columns) {
    uint32_t after = 0;
    for (const Column& c : columns) {
        GreInputCreateRecord r = {};
        r.after = after;
        r.type = c.type;
        r.length = 40;
        lstrcpynA(r.name, c.name.c_str(), sizeof r.name);
        if (const auto made = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&r))))
            after = made;
    }
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    SendMessageA(engine, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&link));
    SendMessageA(engine, WM_GRE_REPORT_DEFAULT_LAYOUT, 1, 0);
}

}  // namespace csvcols
