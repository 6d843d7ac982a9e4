// The columns of a user's CSV file, as a new report takes them for its inputs: the
// names of the title line and the type that each column's values show (number, date or
// text), read the way the library's delimited text reader reads the file (the list
// separator or the one the file uses, quoted fields, ISO and short dates), by the one rule of
// csvtext.h (encodings, empty lines, control bytes, the title line).
#pragma once
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "csvtext.h"
#include "greproto.h"
#include "wendrix.h"

namespace csvcols {

// The first rows looked at whole, after the first line: for the title line and what
// the user hears of the values.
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
// a field are no part of it (a TAB is one, unless it is the separator).
inline std::vector<std::string> SplitLine(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || (line[i] == '\t' && separator != '\t'))) ++i;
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

// A number as the library's reader takes one: by the marks the file writes (conv), or
// the system's without a file.
// The text read as a number into the request, by the file's marks (conv) or the
// system's; whether it reads.
inline bool ParseNumber(const std::string& text, const csvtext::Conventions* conv, ToolsPictureRequest& request) {
    request = {};
    ToolsPictureInit(&request);
    if (conv) csvtext::ReadAsWritten(*conv, request);
    request.kind = TOOLS_PIC_NUMBER;
    request.valueMode = TOOLS_VALUE_CELL;
    request.text = text.c_str();
    return ToolsPictureParseNumber(&request) != FALSE;
}

inline bool IsNumber(const std::string& text, const csvtext::Conventions* conv = nullptr) {
    ToolsPictureRequest request;
    return !text.empty() && ParseNumber(text, conv, request);
}

// A number of more digits than a number holds, which reads rounded.
inline bool IsRounded(const std::string& text, const csvtext::Conventions* conv) {
    ToolsPictureRequest request;
    return ParseNumber(text, conv, request) && csvtext::DigitsLost(text.c_str(), request.number);
}

// A date as the library's reader takes one: a text that begins with a four-digit year
// and a hyphen through the ISO picture "yyyy-MM-dd" (a time may follow after a blank or
// a "T"), any other text in the column's date order (System: the system's short date);
// the tools library reads both.
inline bool IsDate(const std::string& text, csvtext::DateOrder order = csvtext::DateOrder::System) {
    if (text.empty()) return false;
    std::string work = text;
    csvtext::TrimDateText(work.data(), order);
    work.resize(std::strlen(work.c_str()));
    ToolsPictureRequest request = {};
    ToolsPictureInit(&request);
    request.kind = TOOLS_PIC_DATETIME;
    request.picture1 = csvtext::DatePictureOf(order);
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

// The records of a file that are rows, one after the other, in the system's code page,
// by the rule of csvtext.h: a record is a line, or several when a quoted field holds
// line ends; a quote never closed ends its field with its line; the fields are apart by
// the separator csvtext::SeparatorOf finds.
class RecordReader {
public:
    // False, with the reason in `why`, when the file cannot be read or is no delimited
    // text. custom: the system's (its list separator decides the separator; its decimal
    // mark and date order what the values show that nothing else decides).
    bool open(const std::string& path, const csvtext::Custom& custom, std::string* why) {
        in_.open(path, std::ios::binary);
        if (!in_) {
            *why = "it cannot be opened";
            return false;
        }
        piece_.resize(64 * 1024);
        // How the file writes its values, from its whole text, as the engine's reader
        // decides it: the encoding from its start, the rest from past its mark.
        csvtext::Study study(custom);
        const auto* bytes = reinterpret_cast<const unsigned char*>(piece_.data());
        for (size_t got; !study.sniffed() && (got = read()) != 0;) study.sniff(bytes, got);
        encoding_ = study.encoding();
        if (encoding_ == csvtext::Encoding::NotText) {
            *why = "it is not a delimited text file";
            return false;
        }
        decoded_ = encoding_ != csvtext::Encoding::Ansi;
        in_.clear();
        in_.seekg(study.markSize());
        for (;;) {
            const size_t got = read();
            study.read(bytes, got, got == 0);
            if (!got) break;
        }
        conv_ = study.finish();
        separator_ = conv_.separator;
        skipFirst_ = conv_.separatorLine;
        quotes_ = csvtext::RecordQuotes(separator_);
        decoder_ = csvtext::Decoder(encoding_);
        in_.clear();
        in_.seekg(study.markSize());
        return true;
    }
    char separator() const { return separator_; }
    const csvtext::Conventions& conventions() const { return conv_; }
    // The lines came through the decoder (their marks of characters read as "?").
    bool decoded() const { return decoded_; }
    // The next record that is a row; `number` the number in the file (from 1) of its
    // first line, `unclosed` whether its quote is never closed. False at the file's end.
    bool next(std::string& record, size_t& number, bool& unclosed) {
        while (!(end_ && start_ == text_.size())) {
            size_t length = 0, next = 0;
            bool open = false;
            if (!whole(length, next, open)) {
                text_.erase(0, start_);
                search_ -= start_, start_ = 0;
                const size_t got = read();
                end_ = got == 0;
                if (decoded_) decoder_.decode(reinterpret_cast<const unsigned char*>(piece_.data()), got, end_, text_);
                else text_.append(piece_.data(), got);
                continue;
            }
            // A first line that names the separator ("sep=;") is no row.
            const bool row = !csvtext::IsBlankLine(text_.data() + start_, length, decoded_) && !skipFirst_;
            skipFirst_ = false;
            if (row) record.assign(text_, start_, length), number = number_, unclosed = open;
            for (size_t i = start_; i < next; ++i)
                number_ += text_[i] == '\n' || (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'));
            start_ = search_ = next, taken_ = 0;
            quotes_.restart();
            if (row) return true;
        }
        return false;
    }

private:
    size_t read() {
        in_.read(piece_.data(), static_cast<std::streamsize>(piece_.size()));
        return static_cast<size_t>(in_.gcount());
    }
    // The record's length and where the next one begins, once the text holds it whole;
    // false when more text must come first.
    bool whole(size_t& length, size_t& next, bool& open) {
        for (;;) {
            const size_t at = text_.find_first_of("\r\n", search_);
            // A CR at the text's end waits for what follows it, unless the file ends there.
            if (at == std::string::npos || (text_[at] == '\r' && at + 1 == text_.size() && !end_)) {
                if (!end_) {
                    // The text up to here holds no line end: the next piece is searched
                    // from here on, never from the record's start again.
                    search_ = at == std::string::npos ? text_.size() : at;
                    return false;
                }
                length = text_.size() - start_, next = text_.size();
                open = quotes_.open(text_.data() + start_, taken_, length);
                break;
            }
            const size_t after = at + (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n' ? 2 : 1);
            length = at - start_, next = after;
            open = quotes_.open(text_.data() + start_, taken_, length);
            taken_ = length, search_ = after;
            if (!open) return true;
            if (quotes_.stray()) break;  // the record ends with the line of its stray quote
            if (after - start_ > csvtext::kLongestRecord) break;  // never closed: one stray quote
        }
        // A quote never closed: its field ends with its line, and the next line is the
        // next record.
        size_t cut = 0, again = 0;
        if (open && quotes_.cutUnclosed(text_.data() + start_, text_.size() - start_, &cut, &again))
            length = cut, next = start_ + again;
        return true;
    }
    std::ifstream in_;
    std::vector<char> piece_;
    csvtext::Conventions conv_;
    bool skipFirst_ = false;
    csvtext::Encoding encoding_ = csvtext::Encoding::Ansi;
    bool decoded_ = false;
    char separator_ = ',';
    csvtext::RecordQuotes quotes_{','};
    csvtext::Decoder decoder_{csvtext::Encoding::Utf8};
    std::string text_;
    // The record at start_; its quotes were looked at up to taken_ (from start_), its
    // line ends up to search_.
    size_t start_ = 0, taken_ = 0, search_ = 0, number_ = 1;
    bool end_ = false;
};

// The file's first records that are rows (at most `most`), as RecordReader reads them.
// False, with the reason in `why`, when the file cannot be read, is no delimited text or
// holds no row; *decoded tells whether the lines came through the decoder; `numbers`,
// when given, gets the number in the file (from 1) of each record's first line,
// `unclosed` the numbers of the lines whose quote is never closed; `separator` the
// separator the fields are apart by (list: the system's list separator).
inline bool ReadLines(const std::string& path, size_t most, std::vector<std::string>& lines, bool* decoded,
                      std::string* why, std::vector<size_t>* numbers = nullptr, char list = ',',
                      std::vector<size_t>* unclosed = nullptr, char* separator = nullptr) {
    RecordReader reader;
    // The lines alone: the values' marks and dates are not read here.
    if (!reader.open(path, csvtext::Custom{list, '.', csvtext::DateOrder::MonthFirst}, why)) return false;
    *decoded = reader.decoded();
    if (separator) *separator = reader.separator();
    std::string record;
    size_t number = 0;
    bool open = false;
    while (lines.size() < most && reader.next(record, number, open)) {
        lines.push_back(record);
        if (numbers) numbers->push_back(number);
        if (open && unclosed) unclosed->push_back(number);
    }
    if (lines.empty()) {
        *why = "it holds no line";
        return false;
    }
    return true;
}

// The whole numbers of a row's number columns count up by one from column to column,
// two or more of them ("2024,2025", "1,2,3,4"), as years and quarters do when they
// head columns.
inline bool CountsUp(const std::vector<std::string>& row, const std::vector<Column>& columns) {
    long long last = 0;
    size_t counted = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].type != GRE_TYPE_NUMBER) continue;
        const std::string value = c < row.size() ? row[c] : "";
        if (!IsWholeNumber(value) || value.size() > 15) return false;
        const long long n = std::stoll(value);
        if (counted++ && n != last + 1) return false;
        last = n;
    }
    return counted >= 2;
}

// The notice for a first line that looks like the columns' names but is read as a row,
// as a number column holds a whole number there ("region,city,2024,2025", "2024,2025");
// empty when it does not look so. It looks so when every date column holds a text there
// that is no date, every number column a text that is no number or a whole number, and
// either some column below is text and every text column holds a text there that
// appears nowhere below, or there is no text column and the whole numbers count up by
// one across the line as no line below does.
inline std::string NumberHeadingNotice(const std::string& line, const std::vector<std::vector<std::string>>& rows,
                                       const std::vector<Column>& columns, const csvtext::Conventions* conv = nullptr) {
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
            if (IsDate(first, conv ? conv->dateOrder(c) : csvtext::DateOrder::System)) return "";
            break;
        default:
            if (IsWholeNumber(first)) {
                numbers += std::string(numbers.empty() ? "" : ", ") + "column " + std::to_string(c + 1) + " (\"" + first +
                           "\")";
                if (!found++) example = "Y" + first;
            } else if (IsNumber(first, conv)) {
                return "";
            }
        }
    }
    if (numbers.empty()) return "";
    if (!text) {
        if (!CountsUp(rows[0], columns)) return "";
        for (size_t r = 1; r < rows.size(); ++r)
            if (CountsUp(rows[r], columns)) return "";
    }
    return "The first line looks like the columns' names:\n\n    " + line + "\n\nbut it is read as a row of values, as " +
           numbers + (found > 1 ? " hold numbers" : " holds a number") +
           " there, and a number is no name. Give " + (found > 1 ? "those columns headings" : "that column a heading") +
           " that " + (found > 1 ? "are" : "is") +
           " not a number (\"" + example + "\", say) and open the file again: the line then names the "
           "inputs, and is no row.";
}

// A number written with a leading zero ("02134", "007", "-0042"): a code (a postal code,
// an account number) that would lose its zeros as a number.
inline bool HasLeadingZero(const std::string& text) {
    const size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > at + 1 && text[at] == '0' && std::isdigit(static_cast<unsigned char>(text[at + 1]));
}

// What a column's values are, as far as they were looked at.
struct ColumnTally {
    size_t values = 0;  // not empty
    bool numbers = true, dates = true, codes = false;
    const csvtext::Conventions* conv = nullptr;  // how the file writes its values
    csvtext::DateOrder order = csvtext::DateOrder::System;
    void take(const std::string& value) {
        if (value.empty()) return;
        ++values;
        const bool number = IsNumber(value, conv);
        // A code with leading zeros is text: as a number (or a date, which digits alone
        // also read as) it would show without them.
        codes = codes || (number && HasLeadingZero(value));
        numbers = numbers && number;
        dates = dates && IsDate(value, order);
    }
    uint16_t type() const {
        if (!values || codes) return GRE_TYPE_STRING;
        return numbers ? GRE_TYPE_NUMBER : dates ? GRE_TYPE_DATE : GRE_TYPE_STRING;
    }
};

// The values a column is typed by: its first this many that are not empty, as the
// default layout measures its fields by the first rows.
constexpr size_t kTypedValues = 200;

// What the user should hear of values read: quotes never closed (the numbers of their
// lines), values read with "?" for bytes that are no character or characters the code
// page cannot show, values dropped for a control character. `where`: which values were
// looked at ("of the first rows").
struct ValueTally {
    std::vector<size_t> unclosed;
    size_t dropped = 0, unshown = 0, broken = 0, rounded = 0;
    void take(uint32_t flags) {
        dropped += (flags & csvtext::VALUE_CONTROL) != 0;
        broken += (flags & csvtext::VALUE_BROKEN) != 0;
        unshown += (flags & (csvtext::VALUE_UNSHOWN | csvtext::VALUE_BROKEN)) == csvtext::VALUE_UNSHOWN;
    }
    void tell(std::vector<std::string>& notices, const std::string& where) const {
        auto values = [&](size_t n) {
            return std::to_string(n) + (n > 1 ? " values " : " value ") + where + (n > 1 ? " hold " : " holds ");
        };
        if (!unclosed.empty()) {
            std::string at;
            for (size_t i = 0; i < unclosed.size(); ++i) at += (i ? ", " : "") + std::to_string(unclosed[i]);
            notices.push_back((unclosed.size() > 1 ? "Lines " + at + ": quotes are" : "Line " + at + ": a quote is") +
                              " never closed: such a field ends with its line, and the next line is the next row.");
        }
        if (broken)
            notices.push_back(values(broken) + "bytes that are no characters of the file's encoding (the file may be "
                                               "damaged): they read as \"?\".");
        if (unshown)
            notices.push_back(values(unshown) + "characters that the report's character set cannot show: they read as \"?\".");
        if (dropped) notices.push_back(values(dropped) + "control characters: the report leaves such values empty.");
        if (rounded)
            notices.push_back(std::to_string(rounded) + (rounded > 1 ? " numbers " : " number ") + where +
                              (rounded > 1 ? " have" : " has") + " more digits than a number holds: rounded.");
    }
};

// The columns of the file: the names of its title line and the types of its values (a
// column is a number or a date when every value of its first kTypedValues that are not
// empty is one, and some value is; a number with a leading zero makes it text). The
// first line is a title line by csvtext::IsTitleLine, as the library's reader takes it;
// any other first line (and the first line of a file of text columns only) is data, and
// the columns are then named Column1 and on. The fields are apart by the separator the
// engine's reader finds too (csvtext::SeparatorOf; list: the system's list separator).
// Empty when the file cannot be read, is empty, is no delimited text or has more than
// kMostColumns columns; the reason in `why`. `notices`, when given, gets what a user
// should hear of the file's first rows: quotes never closed, values read with "?"
// (bytes that are no character, characters the code page cannot show) or dropped for a
// control character, and a first line that looks like names but is read as a row.
inline std::vector<Column> ReadColumns(const std::string& path, char list, std::string* why,
                                       std::vector<std::string>* notices = nullptr) {
    RecordReader reader;
    csvtext::Custom custom = csvtext::SystemCustom(ToolsLoadIntlSettings());
    custom.list = list;
    if (!reader.open(path, custom, why)) return {};
    const char separator = reader.separator();
    const bool decoded = reader.decoded();
    // The first rows, whole, for the title line and the notices.
    std::vector<std::string> text;
    std::vector<std::vector<std::string>> lines;
    ValueTally told;
    std::string record;
    size_t number = 0, count = 0;
    bool unclosed = false;
    while (text.size() < kRowsRead + 1 && reader.next(record, number, unclosed)) {
        text.push_back(record);
        if (unclosed) told.unclosed.push_back(number);
        lines.push_back(SplitLine(record, separator));
        for (std::string& value : lines.back()) told.take(csvtext::CleanValue(value, decoded));
        count = std::max(count, lines.back().size());
    }
    if (text.empty()) {
        *why = "it holds no line";
        return {};
    }
    if (count > kMostColumns) {
        *why = "it has " + std::to_string(count) + " columns, and a new report takes at most " +
               std::to_string(kMostColumns);
        return {};
    }
    // The values below the first line, each column's first kTypedValues, read as the
    // file writes them: a column empty in the first rows is typed by the rows that fill
    // it; one whose values anywhere in the file are codes is text.
    const csvtext::Conventions& conv = reader.conventions();
    std::vector<ColumnTally> tally(count);
    for (size_t c = 0; c < count; ++c) tally[c].conv = &conv, tally[c].order = conv.dateOrder(c), tally[c].codes = conv.code(c) != 0;
    size_t wanting = count;
    auto take = [&](const std::vector<std::string>& row) {
        for (size_t c = 0; c < count && c < row.size(); ++c) {
            if (tally[c].values >= kTypedValues) continue;
            tally[c].take(row[c]);
            wanting -= tally[c].values == kTypedValues;
        }
    };
    for (size_t r = 1; r < lines.size(); ++r) take(lines[r]);
    while (wanting && reader.next(record, number, unclosed)) {
        std::vector<std::string> row = SplitLine(record, separator);
        for (std::string& value : row) csvtext::CleanValue(value, decoded);
        take(row);
    }
    std::vector<Column> columns(count);
    for (size_t c = 0; c < count; ++c) columns[c].type = tally[c].type();
    const bool titled = lines.size() > 1 && csvtext::IsTitleLine(count, [&](size_t c) {
        const std::string first = c < lines[0].size() ? lines[0][c] : "";
        const uint16_t type = columns[c].type;
        const bool typed = type != GRE_TYPE_STRING;
        return csvtext::TitleCell{typed, first.empty(),
                                  typed && (type == GRE_TYPE_NUMBER ? IsNumber(first, &conv) : IsDate(first, conv.dateOrder(c)))};
    });
    const std::string heading = titled || lines.size() < 2 ? "" : NumberHeadingNotice(text[0], lines, columns, &conv);
    std::unordered_set<std::string> taken;
    for (size_t c = 0; c < count; ++c) {
        Column& column = columns[c];
        if (!titled && c < lines[0].size()) {
            // The first line is a row: its values type the columns too.
            ColumnTally withFirst = tally[c];
            withFirst.take(lines[0][c]);
            column.type = withFirst.type();
        }
        column.name = InputName(titled && c < lines[0].size() ? lines[0][c] : "", c, taken);
    }
    for (size_t r = titled ? 1 : 0; r < lines.size(); ++r)
        for (size_t c = 0; c < count && c < lines[r].size(); ++c)
            told.rounded += columns[c].type == GRE_TYPE_NUMBER && IsRounded(lines[r][c], &conv);
    if (notices) {
        // What the file's text decided that it could mean another way, where a column
        // reads it so (codes make their columns text: nothing of them is lost).
        const bool anyNumber = std::any_of(columns.begin(), columns.end(), [](const Column& c) { return c.type == GRE_TYPE_NUMBER; });
        for (const csvtext::Conventions::Note& note : conv.told) {
            const uint16_t type = note.column >= 1 && note.column <= count ? columns[note.column - 1].type : 0;
            if (note.about == csvtext::Conventions::NUMBERS && (note.column ? type != GRE_TYPE_NUMBER : !anyNumber)) continue;
            if (note.about == csvtext::Conventions::DATES && type != GRE_TYPE_DATE) continue;
            notices->push_back(note.text);
        }
        told.tell(*notices, "of the first rows");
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
