// A user's CSV files as everyday tools write them, read by both readers of such files:
// the engine's reader of a report's data file (the rows and values a run takes, the
// totals it makes of them, and what its listeners hear) and the designer program's
// reader of a file's columns (the inputs it names and types, and what it tells the
// user).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "csv_columns.h"
#include "fuzzcase.h"
#include "csvtext.h"
#include "grefilenotes.h"
#include "file_fixture.h"
#include "greinfile.h"
#include "grergput.h"
#include "gretxtfile.h"
#include "report_fixture.h"
#include "runnotices.h"
#include "spreadsheet_exports.h"
#include "unixshell.h"
#include "run_fixture.h"
#include "wendrix.h"

namespace {

struct Column {
    std::string name;
    uint16_t type;
    bool operator==(const Column&) const = default;
};
// What the engine's listeners heard of a value of the file, with what
// WM_GRE_GET_VALUE_NOTICE told of it: the action, the row and the file's column (from
// 1), the detail, the text, and for a count how many and the action counted.
struct Heard {
    uint32_t action, row, column, detail;
    std::string text;
    uint32_t count = 1, of = 0;
    uint32_t line = 0;  // of a quote never closed: the file's line
    bool operator==(const Heard&) const = default;
};

void PrintTo(const Column& c, std::ostream* os) { *os << c.name << "/" << c.type; }
void PrintTo(const Heard& h, std::ostream* os) {
    *os << "{" << h.action << " row " << h.row << " column " << h.column << " detail " << h.detail << " \"" << h.text
        << "\" count " << h.count << " of " << h.of << " line " << h.line << "}";
}

Heard Dropped(uint32_t row, uint32_t column, uint32_t why, std::string text) {
    return {GRE_NOTE_VALUE_DROPPED, row, column, why, std::move(text)};
}
Heard Unshown(uint32_t row, uint32_t column, std::string text, uint32_t detail = 0) {
    return {GRE_NOTE_VALUE_UNSHOWN, row, column, detail, std::move(text)};
}
Heard Unclosed(uint32_t row, uint32_t column, std::string text, uint32_t line) {
    return {GRE_NOTE_QUOTE_UNCLOSED, row, column, 0, std::move(text), 1, 0, line};
}
// What the file's text decided, told as the first row is read (column 0: the whole file).
Heard ByFile(std::string text, uint32_t column = 0) {
    return {GRE_NOTE_VALUE_READ_AS, 1, column, GRE_ROW_READ_BY_FILE, std::move(text)};
}
Heard Rounded(uint32_t row, uint32_t column, std::string text) {
    return {GRE_NOTE_VALUE_READ_AS, row, column, GRE_ROW_DIGITS_LOST, std::move(text)};
}
// The notice of a file apart by another separator than the system's list separator.
std::string ApartBy(const std::string& separator) {
    return "The fields are apart by " + separator + ", which the file uses, not by \"" + std::string(1, GetListSeparator()) +
           "\", the list separator of the system's settings.";
}
// The count of values of the first one's kind, told after the file's last row.
Heard Counted(const Heard& first, uint32_t count) {
    return {GRE_NOTE_VALUES_COUNTED, first.row, first.column, first.detail, first.text, count, first.action};
}

struct FileCase {
    std::string what;
    std::string bytes;
    std::vector<Column> columns;                 // the designer's inputs; none: refused
    std::string refused;                         // then, the reason both readers give
    std::vector<std::string> told;               // parts of the designer's notices, one each
    std::vector<std::vector<std::string>> rows;  // the values the engine reads ("" none)
    std::string total;                           // a run's sum of the first number column and count of rows
    std::vector<Heard> heard;                    // what a run's listeners heard of the values, in order
    bool asWritten = false;                      // the bytes as they are, whatever the list separator
};

// UTF-16 of the text, with or without its byte-order mark.
std::string Utf16(const std::u16string& text, bool little, bool mark = true) {
    std::string out;
    auto unit = [&](char16_t u) {
        const char pair[2] = {static_cast<char>(little ? u & 0xFF : u >> 8), static_cast<char>(little ? u >> 8 : u & 0xFF)};
        out.append(pair, 2);
    };
    if (mark) unit(0xFEFF);
    for (char16_t u : text) unit(u);
    return out;
}

constexpr uint16_t N = GRE_TYPE_NUMBER, S = GRE_TYPE_STRING, D = GRE_TYPE_DATE;

// 200 orders that read, then what spreadsheets put in number and date columns that
// does not: each value left out is told with its row, column and text, one by one up
// to a count and then counted; a field past the columns is told, an empty one is not.
FileCase ValuesThatDoNotRead() {
    FileCase c{"values that do not read after 200 that do", "item,ordered,amount\r\n",
               {{"item", S}, {"ordered", D}, {"amount", N}}, "", {}, {}, "", {}};
    const std::string day = "45296";  // 2024-01-05
    auto row = [&](const std::string& line, std::vector<std::string> values) {
        c.bytes += line + "\r\n";
        c.rows.push_back(std::move(values));
    };
    for (int i = 0; i < 200; ++i) row("Item,2024-01-05,1.5", {"Item", day, "1.5"});
    row("Item,2024-01-05,n/a", {"Item", day, ""});
    row("Item,2024-01-05,12%", {"Item", day, ""});
    row("Item,2024-01-05,\"1.234,5\"", {"Item", day, ""});
    row("Item,2024-02-30,2", {"Item", "", "2"});
    // A first part above 12 proves the column's slashed dates day first.
    row("Item,31/03/2024,2", {"Item", "45382", "2"});
    row("Item,2024-01-05,3,a note past the columns", {"Item", day, "3"});
    row("Item,2024-01-05,4,", {"Item", day, "4"});
    const Heard first = Dropped(201, 3, GRE_ROW_NOT_A_NUMBER, "n/a");
    // A number with a decimal comma among those with decimal points: the column mixes
    // the marks, which is said with a line of each, and it is no number of the column.
    const std::string mixed = "Column 3 writes both decimal marks: \"1.234,5\" (line 204) shows \",\", \"1.5\" (line 2) "
                              "shows \".\". Its numbers are read with \".\" as the decimal mark, as most of them show it; "
                              "those written with \",\" are no numbers of the column.";
    c.told = {"Column 3 writes both decimal marks"};
    c.heard = {ByFile(mixed, 3), first,
               Dropped(202, 3, GRE_ROW_NOT_A_NUMBER, "12%"),
               Dropped(203, 3, GRE_ROW_NOT_A_NUMBER, "1.234,5"),
               Dropped(204, 2, GRE_ROW_NOT_A_DATE, "2024-02-30"),
               Dropped(206, 4, GRE_ROW_EXTRA_FIELDS, "a note past the columns")};
    uint32_t told = 3, bad = 3;
    for (uint32_t r = 208; r < 228; ++r, ++bad) {
        row("Item,2024-01-05,n/a", {"Item", day, ""});
        if (told++ < GRE_VALUES_TOLD_ONE_BY_ONE) c.heard.push_back(Dropped(r, 3, GRE_ROW_NOT_A_NUMBER, "n/a"));
    }
    c.heard.push_back(Counted(first, bad));
    c.total = "311 227";
    return c;
}

// A column empty in the first rows and filled later is typed by the values it has.
FileCase FilledLate() {
    FileCase c{"a column filled after 60 empty rows", "name,late\r\n", {{"name", S}, {"late", N}}, "", {}, {}, "", {}};
    for (int i = 0; i < 60; ++i) {
        c.bytes += "Item,\r\n";
        c.rows.push_back({"Item", ""});
    }
    for (int i = 0; i < 10; ++i) {
        c.bytes += "Item,2.5\r\n";
        c.rows.push_back({"Item", "2.5"});
    }
    c.total = "25 70";
    return c;
}

// A postal code with a leading zero after the 200 values that type a column: the column
// is text, and the code keeps its zero.
FileCase CodeAfterTheTypingValues() {
    FileCase c{"a code with a leading zero after 205 values", "zip,amount\n", {{"zip", S}, {"amount", N}}, "", {}, {}, "", {}};
    for (int i = 0; i < 205; ++i) {
        c.bytes += "10115,1\n";
        c.rows.push_back({"10115", "1"});
    }
    c.bytes += "02100,2\n";
    c.rows.push_back({"02100", "2"});
    c.total = "207 206";
    return c;
}

// Numbers, separators, encodings and dates as users' exports write them, which were
// read otherwise than written, or not at all, with no word.
std::vector<FileCase> FormsUsersWrite() {
    const std::string semicolons = ApartBy("\";\"");
    std::vector<FileCase> list = {
        // A heading with a comma in a ";" file of decimal commas: the rows decide.
        {"a heading with the other separator inside it", "Artikel;Preis (netto, EUR)\r\nA;10,50\r\nB;4,24\r\n",
         {{"Artikel", S}, {"Preis_netto_EUR", N}}, "", {"apart by \";\""}, {{"A", "10.5"}, {"B", "4.24"}}, "14.74 2",
         {ByFile(semicolons)}, true},
        // A stray quote, closed lines later by a quoted field that holds ";": the quote's
        // record ends with its own line, and the file stays apart by ";".
        {"a stray quote in a ; file closed by a quoted field with ;",
         "Name;Betrag\r\nAlpha;10\r\n\"Beta;20\r\nGamma;30\r\n\"Echo; Jr.\";50\r\n", {{"Name", S}, {"Betrag", N}}, "",
         {"apart by \";\"", "Line 3: a quote is never closed"},
         {{"Alpha", "10"}, {"Beta;20", ""}, {"Gamma", "30"}, {"Echo; Jr.", "50"}}, "90 4",
         {ByFile(semicolons), Unclosed(2, 1, "Beta;20", 3)}, true},
        // Thousands by apostrophes (typed, and U+2019 as Swiss settings give it: "\x92" in
        // this code page), by the Indian lakh grouping.
        {"Switzerland: apostrophes between thousands", "Ort;Betrag\r\nBern;64'315.79\r\nBasel;33\x92" "912.69\r\n",
         {{"Ort", S}, {"Betrag", N}}, "", {"apart by \";\""}, {{"Bern", "64315.79"}, {"Basel", "33912.69"}},
         "98228.48 2", {ByFile(semicolons)}, true},
        {"India: lakh grouping", "city,amount\r\nPune,\"4,72,65,876.38\"\r\nGoa,\"1,00,000.50\"\r\n",
         {{"city", S}, {"amount", N}}, "", {}, {{"Pune", "47265876.38"}, {"Goa", "100000.5"}}, "47365876.88 2", {}, true},
        // Currencies' signs and codes and "%", before or after the digits.
        {"Brazil: R$ before decimal commas", "item;price\r\nA;R$ 112,25\r\nB;R$ 3,50\r\n", {{"item", S}, {"price", N}}, "",
         {"apart by \";\""}, {{"A", "112.25"}, {"B", "3.5"}}, "115.75 2", {ByFile(semicolons)}, true},
        {"UK: a pound sign before the digits", "item,price\r\nA,\xA3" "846.53\r\nB,\xA3" "3.47\r\n", {{"item", S}, {"price", N}},
         "", {}, {{"A", "846.53"}, {"B", "3.47"}}, "850 2", {}, true},
        {"Sweden: kr after the digits", "vara;pris\r\nA;46,10 kr\r\nB;1 200,00 kr\r\n", {{"vara", S}, {"pris", N}}, "",
         {"apart by \";\""}, {{"A", "46.1"}, {"B", "1200"}}, "1246.1 2", {ByFile(semicolons)}, true},
        {"Germany: euro sign and code after the digits, percentages",
         "Artikel;Preis;Netto;Rabatt\r\nA;3.759,50 \x80;12,50 EUR;39,5 %\r\nB;0,99 \x80;1.000,00 EUR;5 %\r\n",
         {{"Artikel", S}, {"Preis", N}, {"Netto", N}, {"Rabatt", N}}, "", {"apart by \";\""},
         {{"A", "3759.5", "12.5", "39.5"}, {"B", "0.99", "1000", "5"}}, "3760.49 2", {ByFile(semicolons)}, true},
        // Point decimals in one column beside comma decimals in another.
        {"point decimals beside comma decimals", "Gewicht;Preis\r\n6.643;953,52\r\n0.358;3.476,29\r\n",
         {{"Gewicht", N}, {"Preis", N}}, "", {"apart by \";\""}, {{"6.643", "953.52"}, {"0.358", "3476.29"}}, "7.001 2",
         {ByFile(semicolons)}, true},
        // Thousands by the narrow no-break space of current French settings, in UTF-8.
        {"France: U+202F between thousands in UTF-8", "Ville;Montant\r\nParis;400\xE2\x80\xAF" "027,76\r\nLyon;1\xE2\x80\xAF" "000,5\r\n",
         {{"Ville", S}, {"Montant", N}}, "", {"apart by \";\""}, {{"Paris", "400027.76"}, {"Lyon", "1000.5"}}, "401028.26 2",
         {ByFile(semicolons)}, true},
        // A Windows-1252 file whose bytes here and there form UTF-8: the code page.
        {"France: Windows-1252 with guillemets", "Article;Etat;Prix\r\nLivre;\xAB \xC9puis\xE9\xA0\xBB;12,50\r\n"
                                                  "Caf\xE9;\xAB Disponible \xBB;3,20\r\nTh\xE9;\xAB \xC9puis\xE9\xA0\xBB;4,00\r\n",
         {{"Article", S}, {"Etat", S}, {"Prix", N}}, "", {"apart by \";\""},
         {{"Livre", "\xAB \xC9puis\xE9\xA0\xBB", "12.5"}, {"Caf\xE9", "\xAB Disponible \xBB", "3.2"},
          {"Th\xE9", "\xAB \xC9puis\xE9\xA0\xBB", "4"}},
         "19.7 3", {ByFile(semicolons)}, true},
        {"Germany: Windows-1252 quotes", "Titel,Menge\r\n\x84Viel Spa\xDF\x93,2\r\n\x84Gute Reise\x93,3\r\n",
         {{"Titel", S}, {"Menge", N}}, "", {}, {{"\x84Viel Spa\xDF\x93", "2"}, {"\x84Gute Reise\x93", "3"}}, "5 2", {}, true},
        // Two-digit years are said with the century they are read in.
        {"two-digit years", "Vertrag;Ende;Betrag\r\nA;31.12.35;1\r\nB;01.06.27;2\r\n",
         {{"Vertrag", S}, {"Ende", D}, {"Betrag", N}}, "",
         {"apart by \";\"", "dates such as \"31.12.35\" are read in 1935"}, {{"A", "13149", "1"}, {"B", "46539", "2"}}, "3 2",
         {ByFile(semicolons), ByFile("Column 2: dates such as \"31.12.35\" are read in 1935: write the year with four "
                                     "digits where another century is meant.", 2)},
         true},
    };
    // A quantity column with cells that say there is none ("-", "k.A.") among numbers:
    // a number column, and those cells are told with their lines.
    FileCase quantities{"quantities with cells of no number", "Artikel;Menge\r\n", {{"Artikel", S}, {"Menge", N}}, "",
                        {"apart by \";\"", "Column 2 (Menge): 3 values are no numbers (line 12 \"-\", line 25 \"k.A.\", line 40 \"-\")"},
                        {}, "", {ByFile(semicolons)}, true};
    int sum = 0;
    for (int row = 1; row <= 60; ++row) {
        const std::string value = row == 11 || row == 39 ? "-" : row == 24 ? "k.A." : std::to_string(row);
        quantities.bytes += "A;" + value + "\r\n";
        quantities.rows.push_back({"A", value.size() > 2 || value == "-" ? "" : value});
        if (value != "-" && value != "k.A.") sum += row;
        else quantities.heard.push_back(Dropped(static_cast<uint32_t>(row), 2, GRE_ROW_NOT_A_NUMBER, value));
    }
    quantities.total = std::to_string(sum) + " 60";
    list.push_back(std::move(quantities));
    // A UTF-8 file with one stray byte: that value reads with "?", told.
    FileCase stray{"UTF-8 with one stray byte", "name,amount\n", {{"name", S}, {"amount", N}}, "", {}, {}, "", {}, true};
    for (int row = 1; row <= 200; ++row) {
        const std::string name = row == 150 ? "Mark\xFFus" : "J\xC3\xBCrgen";
        stray.bytes += name + "," + std::to_string(row % 7) + "\n";
        stray.rows.push_back({row == 150 ? "Mark?us" : "J\xFCrgen", std::to_string(row % 7)});
    }
    int strayTotal = 0;
    for (int row = 1; row <= 200; ++row) strayTotal += row % 7;
    stray.total = std::to_string(strayTotal) + " 200";
    stray.heard = {Unshown(150, 1, "Mark?us", GRE_ROW_BROKEN_BYTES)};
    list.push_back(std::move(stray));
    return list;
}

// Files as the spreadsheets of Germany, France and Hungary write them, read on a system
// whose settings are another country's: ";" apart, decimal commas, thousands by dots,
// blanks or no-break spaces, dates day first (dotted or slashed) or year first.
std::vector<FileCase> CountriesFiles() {
    const std::string semicolons = ApartBy("\";\"");
    std::vector<FileCase> list = {
        {"Germany: decimal commas", "item;qty_kg\r\nFlour;0,125\r\nSugar;1,500\r\nSalt;2,250\r\nRice;10,000\r\nOats;4,083\r\n",
         {{"item", S}, {"qty_kg", N}}, "", {"apart by \";\""},
         {{"Flour", "0.125"}, {"Sugar", "1.5"}, {"Salt", "2.25"}, {"Rice", "10"}, {"Oats", "4.083"}}, "17.958 5",
         {ByFile(semicolons)}, true},
        // Nothing in the file tells "," from a thousands mark: the reading taken is told.
        {"Germany: decimal commas that could be thousands marks", "item;qty_kg\r\nSugar;1,500\r\nSalt;2,250\r\n",
         {{"item", S}, {"qty_kg", N}}, "", {"apart by \";\"", "\"1,500\" as 1.5"}, {{"Sugar", "1.5"}, {"Salt", "2.25"}}, "3.75 2",
         {ByFile(semicolons),
          ByFile("Numbers such as \"1,500\" are read with \",\" as the decimal mark (\"1,500\" as 1.5), as the fields are "
                 "apart by \";\": no value of the file shows which mark is meant.")},
         true},
        {"Germany: a sep= line, dotted dates, thousands by dots",
         "sep=;\r\nDatum;Betrag\r\n01.03.2025;1.234,56\r\n02.03.2025;-17,5\r\n13.03.2025;0,99\r\n",
         {{"Datum", D}, {"Betrag", N}}, "", {}, {{"45717", "1234.56"}, {"45718", "-17.5"}, {"45729", "0.99"}}, "1218.05 3", {},
         true},
        {"France: UTF-8, no-break spaces between thousands, slashed dates day first",
         "Ville;Montant;Date\r\nOrl\xC3\xA9\x61ns;1\xC2\xA0\x32\x33\x34,50;15/03/2025\r\nLyon;-12,5;01/04/2025\r\nNice;0,75;02/04/2025\r\n",
         {{"Ville", S}, {"Montant", N}, {"Date", D}}, "", {"apart by \";\""},
         {{"Orl\xE9\x61ns", "1234.5", "45731"}, {"Lyon", "-12.5", "45748"}, {"Nice", "0.75", "45749"}}, "1222.75 3",
         {ByFile(semicolons)}, true},
        // The headings keep their accented letters in the inputs' names.
        {"Hungary: dates year first with a closing dot, blanks between thousands",
         "Term\xE9k;Mennyis\xE9g;D\xE1tum\r\nAlma;1 250,5;2025.03.01.\r\nK\xF6rte;-3,25;2025.03.15.\r\nSzilva;0;2025.12.31.\r\n",
         {{"Term\xE9k", S}, {"Mennyis\xE9g", N}, {"D\xE1tum", D}}, "", {"apart by \";\""},
         {{"Alma", "1250.5", "45717"}, {"K\xF6rte", "-3.25", "45731"}, {"Szilva", "0", "46022"}}, "1247.25 3",
         {ByFile(semicolons)}, true},
    };
    // A month of dotted dates: the days 1 to 12 read day first as the 13th to the 31st do.
    FileCase month{"Germany: a month of dotted dates", "Tag;Menge\r\n", {{"Tag", D}, {"Menge", N}}, "", {"apart by \";\""},
                   {}, "31 31", {ByFile(semicolons)}, true};
    for (int day = 1; day <= 31; ++day) {
        char line[32];
        std::snprintf(line, sizeof line, "%02d.03.2025;1\r\n", day);
        month.bytes += line;
        month.rows.push_back({std::to_string(45716 + day), "1"});
    }
    list.push_back(std::move(month));
    for (FileCase& c : FormsUsersWrite()) list.push_back(std::move(c));
    return list;
}

const std::vector<FileCase>& Cases() {
    static const std::vector<FileCase> cases = [] {
        std::vector<FileCase> list = {
        // A UTF-8 mark is no part of the first value, and the line stays a row.
        {"a UTF-8 mark without a title line", "\xEF\xBB\xBF" "10.5,North\r\n-3.25,North\r\n7,South\r\n",
         {{"Column1", N}, {"Column2", S}}, "", {},
         {{"10.5", "North"}, {"-3.25", "North"}, {"7", "South"}}, "14.25 3", {}},
        {"a UTF-8 mark before the title line", "\xEF\xBB\xBF" "amount,region\r\n10.5,North\r\n",
         {{"amount", N}, {"region", S}}, "", {}, {{"10.5", "North"}}, "10.5 1", {}},
        // An empty line, or one of blanks, is no row; a line of separators is a row of
        // empty values.
        {"empty lines", "region,amount\r\nNorth,100\r\n\r\nNorth,25.5\r\n \t \r\n,\r\nSouth,959.75\r\n\r\n\r\n",
         {{"region", S}, {"amount", N}}, "", {},
         {{"North", "100"}, {"North", "25.5"}, {"", ""}, {"South", "959.75"}}, "1085.25 4", {}},
        // UTF-8 by its bytes alone, UTF-16 by its mark or by its NULs: the texts in the
        // code page, what it cannot show as "?", one for each character.
        {"UTF-8 without a mark", "name,amount\nC\xC3\xA9line,1\n\xC5\x81\xC3\xB3\x64\xC5\xBA,2\n",
         {{"name", S}, {"amount", N}}, "", {"1 value of the first rows holds characters that the report's character set cannot show"},
         {{"C\xE9line", "1"}, {"?\xF3\x64?", "2"}}, "3 2", {Unshown(2, 1, "?\xF3\x64?")}},
        {"UTF-16 little-endian with its mark", Utf16(u"region,amount\r\nC\u00E9line,12.5\r\n", true),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, "12.5 1", {}},
        {"UTF-16 big-endian with its mark", Utf16(u"region,amount\r\nC\u00E9line,12.5\r\n", false),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, "12.5 1", {}},
        {"UTF-16 little-endian without its mark", Utf16(u"region,amount\r\nC\u00E9line,12.5\r\n", true, false),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, "12.5 1", {}},
        {"UTF-16 big-endian without its mark", Utf16(u"region,amount\r\nC\u00E9line,12.5\r\n", false, false),
         {{"region", S}, {"amount", N}}, "", {}, {{"C\xE9line", "12.5"}}, "12.5 1", {}},
        {"an emoji in UTF-8", "name,amount\nParty \xF0\x9F\x8E\x89,5\n", {{"name", S}, {"amount", N}}, "",
         {"1 value of the first rows holds characters that the report's character set cannot show"},
         {{"Party ?", "5"}}, "5 1", {Unshown(1, 1, "Party ?")}},
        {"an emoji in UTF-16", Utf16(u"name,amount\r\nParty \U0001F389,5\r\n", true), {{"name", S}, {"amount", N}}, "",
         {"1 value of the first rows holds characters that the report's character set cannot show"},
         {{"Party ?", "5"}}, "5 1", {Unshown(1, 1, "Party ?")}},
        // UTF-8 but for a few bytes (a stray byte of another code page, a byte lost
        // before a comma, a file cut in its last character): UTF-8, each bad spot a "?".
        // UTF-8 beside lines of the system's code page (a file two tools wrote to): each
        // line read by what it holds, and told; in a UTF-8 line a byte lost, or a file cut
        // in its last character, is a "?".
        {"UTF-8 with a line of another code page",
         "city,amount\nZ\xC3\xBCrich,10\nM\xC3\xBCnchen,20\nGen\xC3\xA8ve,30\nK\xF6ln,40\n",
         {{"city", S}, {"amount", N}}, "", {"Line 5 is not UTF-8 as the rest of the file is"},
         {{"Z\xFCrich", "10"}, {"M\xFCnchen", "20"}, {"Gen\xE8ve", "30"}, {"K\xF6ln", "40"}}, "100 4",
         {ByFile("Line 5 is not UTF-8 as the rest of the file is: it is read in the system's code page.")}},
        {"UTF-8 beside one byte of another code page", "name,amount\nJos\xC3\xA9,1\nM\xFCller,2\n",
         {{"name", S}, {"amount", N}}, "", {"Line 3 is not UTF-8"}, {{"Jos\xE9", "1"}, {"M\xFCller", "2"}}, "3 2",
         {ByFile("Line 3 is not UTF-8 as the rest of the file is: it is read in the system's code page.")}},
        {"UTF-8 with bytes lost and a file cut in its last character",
         "city,amount\r\nZ\xC3\xBCrich,5\r\nMalm\xC3,6\r\n\xFFGen\xC3\xA8ve,7\r\nS\xC3\xA3o Paul\xC3",
         {{"city", S}, {"amount", N}}, "",
         {"Line 3 is not UTF-8", "2 values of the first rows hold bytes that are no characters of the file's encoding"},
         {{"Z\xFCrich", "5"}, {"Malm\xC3", "6"}, {"?Gen\xE8ve", "7"}, {"S\xE3o Paul?", ""}}, "18 4",
         {ByFile("Line 3 is not UTF-8 as the rest of the file is: it is read in the system's code page."),
          Unshown(3, 1, "?Gen\xE8ve", GRE_ROW_BROKEN_BYTES), Unshown(4, 1, "S\xE3o Paul?", GRE_ROW_BROKEN_BYTES)}},
        {"the system's code page (no UTF-8)", "name,amount\nC\xE9line,3\nZ\xFCrich,4\n", {{"name", S}, {"amount", N}}, "", {},
         {{"C\xE9line", "3"}, {"Z\xFCrich", "4"}}, "7 2", {}},
        // NUL bytes that are no UTF-16: no delimited text, refused by both.
        {"a picture file", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20), {}, "it is not a delimited text file",
         {}, {}, "", {}},
        {"a NUL inside a number", std::string("amount,city\n12\0" "34,Oslo\n", 23), {}, "it is not a delimited text file",
         {}, {}, "", {}},
        // A TAB is a blank; a value with another control byte is dropped, and told.
        {"a TAB and control bytes in values", "city,amount\nNew\tYork,5\nNew\x07York,6\nOslo,6\x01\n",
         {{"city", S}, {"amount", N}}, "", {"2 values of the first rows hold control characters"},
         {{"New York", "5"}, {"", "6"}, {"Oslo", ""}}, "11 3",
         {Dropped(2, 1, GRE_ROW_CONTROL_BYTE, "New?York"), Dropped(3, 2, GRE_ROW_CONTROL_BYTE, "6?")}},
        // A cell of two lines, as spreadsheets export it (LF inside, CR LF between rows),
        // is one value of one row.
        {"line breaks inside quotes",
         "name,note,amount\r\nAlpha,\"first line\nsecond line\",10\r\nBeta,plain,20\r\n"
         "Gamma,\"a \"\"quoted\"\" word\r\non two lines\",30\r\n",
         {{"name", S}, {"note", S}, {"amount", N}}, "", {},
         {{"Alpha", "first line\nsecond line", "10"}, {"Beta", "plain", "20"}, {"Gamma", "a \"quoted\" word\r\non two lines", "30"}},
         "60 3", {}},
        // A quote never closed: its field ends with its line, as it would without line
        // breaks inside quotes, the rows after it are rows, and it is told.
        {"a quote never closed", "name,amount\nAlpha,10\n\"Beta,20\nGamma,30\n", {{"name", S}, {"amount", N}}, "",
         {"Line 3: a quote is never closed"}, {{"Alpha", "10"}, {"Beta,20", ""}, {"Gamma", "30"}}, "40 3",
         {Unclosed(2, 1, "Beta,20", 3)}},
        // A stray quote closed by a quoted field lines further down: the closing quote is
        // followed by more than the separator, so the quote was a stray one, and its
        // record ends with its own line.
        {"a stray quote closed by a later quoted field",
         "name,amount\r\nAlpha,10\r\n\r\n\"Beta,20\r\nGamma,30\r\n\"Echo, Jr.\",50\r\n",
         {{"name", S}, {"amount", N}}, "", {"Line 4: a quote is never closed"},
         {{"Alpha", "10"}, {"Beta,20", ""}, {"Gamma", "30"}, {"Echo, Jr.", "50"}}, "90 4", {Unclosed(2, 1, "Beta,20", 4)}},
        // Headings that are numbers: the line is a row, as the rule reads it, and the
        // designer program says why and what to change.
        {"numbers as headings", "region,city,2024,2025\nNorth,Oslo,10.5,20\nSouth,Rome,3,4.25\n",
         {{"Column1", S}, {"Column2", S}, {"Column3", N}, {"Column4", N}}, "",
         {"region,city,2024,2025\n\nbut it is read as a row of values, as column 3 (\"2024\"), column 4 (\"2025\") hold "
          "numbers there"},
         {{"region", "city", "2024", "2025"}, {"North", "Oslo", "10.5", "20"}, {"South", "Rome", "3", "4.25"}}, "2037.5 3", {}},
        // Over number columns alone, headings that count up as years do: said too.
        {"years as headings over numbers alone", "2024,2025\n10.5,20\n3,4.25\n", {{"Column1", N}, {"Column2", N}}, "",
         {"2024,2025\n\nbut it is read as a row of values, as column 1 (\"2024\"), column 2 (\"2025\") hold numbers there"},
         {{"2024", "2025"}, {"10.5", "20"}, {"3", "4.25"}}, "2037.5 3", {}},
        // Lines that are rows by their look: nothing to tell.
        {"numbers alone", "1,2\n3,4\n", {{"Column1", N}, {"Column2", N}}, "", {}, {{"1", "2"}, {"3", "4"}}, "4 2", {}},
        {"whole numbers alone", "7,3\n12,5\n", {{"Column1", N}, {"Column2", N}}, "", {}, {{"7", "3"}, {"12", "5"}}, "19 2", {}},
        // Codes with leading zeros (postal codes, account numbers) are text, kept whole; a
        // zero alone or before the point is a number.
        {"leading zeros", "zip,account,amount\n02134,007,0.5\n10115,120,0\n", {{"zip", S}, {"account", S}, {"amount", N}}, "",
         {}, {{"02134", "007", "0.5"}, {"10115", "120", "0"}}, "0.5 2", {}},
        // Fields apart by what the file uses where no line splits alike by the list
        // separator: ";" (a quoted field keeps its ";" and its line break), TAB (an empty
        // field between two TABs is a field, a TAB inside quotes a blank).
        {"semicolons", "name;note;amount\r\nAlpha;\"a;b\nc\";10\r\nBeta;;20\r\n", {{"name", S}, {"note", S}, {"amount", N}}, "",
         {"apart by \";\""}, {{"Alpha", "a;b\nc", "10"}, {"Beta", "", "20"}}, "30 2", {ByFile(ApartBy("\";\""))}},
        {"TABs", "name\tnote\tamount\r\nAlpha\t\"x\ty\"\t10\r\nBeta\t\t20\r\n \tGamma\t5\r\n",
         {{"name", S}, {"note", S}, {"amount", N}}, "", {"apart by TAB"},
         {{"Alpha", "x y", "10"}, {"Beta", "", "20"}, {"", "Gamma", "5"}}, "35 3", {ByFile(ApartBy("TAB"))}},
        // Exports leave trailing empty fields out: a comma file whose lines differ in
        // their fields, each with one "; " inside a field, stays by its commas.
        {"a ragged comma file with semicolons inside fields",
         "name,amount,note,extra; info\r\nAlpha,10,call back; urgent\r\nBeta,20,paid; thanks,x\r\n",
         {{"name", S}, {"amount", N}, {"note", S}, {"extra_info", S}}, "", {},
         {{"Alpha", "10", "call back; urgent", ""}, {"Beta", "20", "paid; thanks", "x"}}, "30 2", {}},
        // The first line names the separator, as spreadsheets write it: no row.
        {"a sep= line", "sep=,\r\nitem,price\r\nPen,1.5\r\nInk,-2\r\n", {{"item", S}, {"price", N}}, "", {},
         {{"Pen", "1.5"}, {"Ink", "-2"}}, "-0.5 2", {}},
        // A number of more digits than a number holds is read rounded, and told.
        {"a number of 25 digits", "name,amount\nBig,1234567890123456789012345\nSmall,-1\n", {{"name", S}, {"amount", N}}, "",
         {"1 number of the first rows has more digits than a number holds"},
         {{"Big", "1.23456789e+24"}, {"Small", "-1"}}, "1.23456789e+24 2", {Rounded(1, 2, "1234567890123456789012345")}},
        // Codes that read as numbers: leading zeros, a leading "+", exponent letters among
        // whole numbers; the column is text, kept as written.
        {"codes that read as numbers", "zip,phone,part,amount\n10115,+14155550000,15,1.5\n02100,+4930123456,1E1,2\n"
                                       "75001,+33142000000,2E3,3\n",
         {{"zip", S}, {"phone", S}, {"part", S}, {"amount", N}}, "", {},
         {{"10115", "+14155550000", "15", "1.5"}, {"02100", "+4930123456", "1E1", "2"}, {"75001", "+33142000000", "2E3", "3"}},
         "6.5 3", {}},
        {"a repeated text above whole numbers", "North,2024\nNorth,5\n", {{"Column1", S}, {"Column2", N}}, "", {},
         {{"North", "2024"}, {"North", "5"}}, "2029 2", {}},
        };
        list.push_back(ValuesThatDoNotRead());
        list.push_back(FilledLate());
        list.push_back(CodeAfterTheTypingValues());
        for (FileCase& c : CountriesFiles()) list.push_back(std::move(c));
        return list;
    }();
    return cases;
}

// The bytes with the system's list separator for each comma.
std::string WithSeparator(std::string bytes) {
    const char sep = GetListSeparator();
    for (char& c : bytes)
        if (c == ',') c = sep;
    return bytes;
}

std::string ValueText(const GreValueCell& cell) {
    switch (cell.type) {
    case GRE_TYPE_STRING: {
        char* text = nullptr;
        std::memcpy(&text, cell.value, sizeof text);
        if (!text) return "";
        const std::string t = text;
        ToolsMemFree(text);
        return t;
    }
    case GRE_TYPE_NUMBER:
    case GRE_TYPE_DATE: {
        if (ToolsNumIsNull(cell.value)) return "";
        char text[40];
        std::snprintf(text, sizeof text, "%.10g", ToolsNumToDouble(cell.value));
        return text;
    }
    default: return "?";
    }
}

// The values of each row as the engine's value getter reads them.
std::vector<std::vector<std::string>> RowsRead(Report& r, const std::vector<uint32_t>& inputs,
                                               const std::vector<uint16_t>& types) {
    std::vector<std::vector<std::string>> rows;
    const HWND engine = r.engine.hwnd();
    for (uint32_t mode = GRE_FETCH_FIRST; GreInputFilePosition(engine, r.handle, mode, 0) && rows.size() < 300;
         mode = GRE_FETCH_NEXT) {
        rows.emplace_back();
        for (size_t i = 0; i < inputs.size(); ++i) {
            GreValueCell cell = {};
            cell.type = types[i];
            EXPECT_TRUE(GreInputFileGetValue(engine, r.handle, inputs[i], &cell, static_cast<uint32_t>(i + 1), 0, 0));
            rows.back().push_back(ValueText(cell));
        }
    }
    return rows;
}

// A run of the report over its file, as a host's page requests drive one, every input
// in the detail: the sum of the number input and the count of rows at the report's
// footer ("none" for no sum), and what the listeners heard of the file's values, with
// what the engine says of each.
std::string RunTotal(Report& r, const std::vector<Column>& columns, const std::vector<uint32_t>& inputs,
                     std::vector<Heard>& heard) {
    std::string number;
    r.group(GRE_GROUP_DETAIL);
    const uint32_t detail = r.line(r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    for (const Column& c : columns) {
        if (c.type == N && number.empty()) number = c.name;
        r.field(detail, r.formula(c.name.c_str()));
    }
    const std::string sum = "ReportSum(" + number + ")";
    r.group(GRE_GROUP_REPORT);
    const uint32_t footer = r.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
    r.field(r.line(footer), r.formula(sum.c_str()));
    std::string total = "<no report footer>";
    r.log.react = [&](const Seen& s) {
        if (BlockLabel(s) == "RF") {
            const std::optional<double> value = NumberOf(r, sum.c_str());
            char text[64];
            std::snprintf(text, sizeof text, "%.10g %.10g", value.value_or(-1), NumberOf(r, "ReportCount()").value_or(-1));
            total = value ? text : "none";
        }
        const bool told = s.action == GRE_NOTE_VALUE_DROPPED || s.action == GRE_NOTE_VALUE_UNSHOWN ||
                          s.action == GRE_NOTE_QUOTE_UNCLOSED || s.action == GRE_NOTE_VALUES_COUNTED ||
                          s.action == GRE_NOTE_VALUE_READ_AS;
        if (!told || s.object != 0) return;
        GreValueNoticeText about = {};
        EXPECT_EQ(r.send(WM_GRE_GET_VALUE_NOTICE, 0, &about), 1);
        const bool count = s.action == GRE_NOTE_VALUES_COUNTED;
        EXPECT_EQ(count ? about.count : about.row, s.kind);
        EXPECT_EQ(s.parent, about.column >= 1 && about.column <= inputs.size() ? inputs[about.column - 1] : 0u);
        EXPECT_EQ(about.length, std::strlen(about.text));
        heard.push_back({s.action, about.row, about.column, s.detail, about.text, about.count, count ? s.parentId : 0,
                         s.action == GRE_NOTE_QUOTE_UNCLOSED
                             ? static_cast<uint32_t>(r.send(WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_LINE))
                             : 0u});
    };
    GreRunOpenResult result = {};
    if (r.send(WM_GRE_RUN_OPEN, 0, &result) == 1) {
        EXPECT_EQ(GreRunAllRecords(r.ctx()), 1);
        EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
    } else {
        total = std::string("<not opened: ") + result.text + ">";
    }
    r.log.react = nullptr;
    // Told only while a listener hears of a value.
    GreValueNoticeText after;
    std::memset(&after, 0xAB, sizeof after);
    EXPECT_EQ(r.send(WM_GRE_GET_VALUE_NOTICE, 0, &after), 0);
    EXPECT_EQ(after.row, 0u);
    EXPECT_EQ(after.text[0], '\0');
    return total;
}

// The report's inputs of the columns, in order (their handles and types), and its link
// to the file.
void LinkInputs(Report& r, const std::vector<Column>& columns, const std::string& path, std::vector<uint32_t>& inputs,
                std::vector<uint16_t>& types) {
    uint32_t after = 0;
    for (const Column& col : columns) {
        after = r.input(col.name.c_str(), col.type, after);
        inputs.push_back(after);
        types.push_back(col.type);
    }
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
}

// Both readers over one file: the designer program's columns and notices, the engine's
// rows, and a run's totals and what its listeners heard, each as the case says.
void ReadByBoth(const FileCase& c, const std::string& path) {
    {
        const std::string bytes = c.asWritten ? c.bytes : WithSeparator(c.bytes);
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));

        // The designer program's reader.
        std::string why;
        std::vector<std::string> notices;
        const std::vector<csvcols::Column> read = csvcols::ReadColumns(path, GetListSeparator(), &why, &notices);
        std::vector<Column> columns;
        for (const csvcols::Column& col : read) columns.push_back({col.name, col.type});
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(why, c.refused);
        EXPECT_EQ(notices.size(), c.told.size()) << (notices.empty() ? "" : notices[0]);
        for (size_t i = 0; i < notices.size() && i < c.told.size(); ++i)
            EXPECT_NE(notices[i].find(c.told[i]), std::string::npos) << notices[i];

        // The engine's reader, over inputs of the types the designer gave (text and a
        // number for a refused file).
        Report r;
        std::vector<uint32_t> inputs;
        std::vector<uint16_t> types;
        LinkInputs(r, c.columns.empty() ? std::vector<Column>{{"a", S}, {"b", N}} : c.columns, path, inputs, types);
        bool notText = false;
        const int opened = GreInputFileOpen(r.ctx(), &notText);
        EXPECT_EQ(opened, c.refused.empty() ? 1 : 0);
        EXPECT_EQ(notText, !c.refused.empty());
        if (!opened) return;
        EXPECT_EQ(RowsRead(r, inputs, types), c.rows);
        GreInputFileClose(r.ctx());
        r.take();

        // A run over the file: its totals, and what its listeners hear.
        std::vector<Heard> heard;
        EXPECT_EQ(RunTotal(r, c.columns, inputs, heard), c.total);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(CsvFiles, BothReadersTakeEachFileAsItsUserWroteItAndTellWhatTheyChanged) {
    TempFolder folder("gre_csv_files");
    int made = 0;
    for (const FileCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ReadByBoth(c, folder.file(("user" + std::to_string(++made) + ".csv").c_str()));
    }
}

// One stray quote in a file longer than a record may be: the quote is never closed,
// its field ends with its line, and every line after it is a row, in both readers.
TEST(CsvFiles, AStrayQuoteInABigFileEndsWithItsLine) {
    TempFolder folder("gre_csv_stray_quote");
    const std::string path = folder.file("big.csv");
    const size_t items = csvtext::kLongestRecord / 8 + 1000;
    std::string csv = WithSeparator("name,amount\r\n\"Stray,1\r\n");
    csv.reserve(csv.size() + items * 8 + 16);
    for (size_t i = 0; i < items; ++i) csv += WithSeparator("Item,2\r\n");
    csv += WithSeparator("Last,3\r\n");
    WriteBytes(path, Bytes(csv.begin(), csv.end()));

    std::string why;
    std::vector<std::string> notices;
    const std::vector<csvcols::Column> columns = csvcols::ReadColumns(path, GetListSeparator(), &why, &notices);
    ASSERT_EQ(columns.size(), 2u) << why;
    EXPECT_EQ(columns[1].type, N);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Line 2: a quote is never closed"), std::string::npos) << notices[0];

    Report r;
    const uint32_t name = r.input("name", S);
    r.input("amount", N, name);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    ASSERT_EQ(GreInputFileOpen(r.ctx()), 1);
    r.take();
    size_t rows = 0;
    for (uint32_t mode = GRE_FETCH_FIRST; GreInputFilePosition(r.engine.hwnd(), r.handle, mode, 0); mode = GRE_FETCH_NEXT)
        ++rows;
    EXPECT_EQ(rows, items + 2);
    std::vector<Seen> told;
    for (const Seen& s : r.take())
        if (s.action == GRE_NOTE_QUOTE_UNCLOSED || s.action == GRE_NOTE_DATA_ENDED_EARLY) told.push_back(s);
    EXPECT_EQ(told, std::vector<Seen>{r.seen(0, GRE_NOTE_QUOTE_UNCLOSED, 1, name)});
    GreInputFileClose(r.ctx());
}

// What a file's text decides of how it is read, on systems of other customs: a German
// system (";" the list separator, "," the decimal mark, dates day first) and the usual one.
TEST(CsvFiles, AFileIsReadByTheConventionsItsTextShowsOnEverySystem) {
    const csvtext::Custom german{';', ',', csvtext::DateOrder::DayFirst}, usual{',', '.', csvtext::DateOrder::MonthFirst};
    const struct {
        const char* what;
        std::string text;
        csvtext::Custom custom;
        char separator, decimal, thousands;
        csvtext::DateOrder first;  // the first column's date order
        const char* told;          // a part of the one notice, or "" for none
    } cases[] = {
        {"one column of decimal commas, German system", "12,5\r\n22,0\r\n-3,75\r\n", german, ';', ',', '.',
         csvtext::DateOrder::System, "one column of such numbers"},
        {"a heading with a comma over decimal commas, German system", "Menge, kg\r\n12,5\r\n22,0\r\n", german, ';', ',', '.',
         csvtext::DateOrder::System, "one column of such numbers"},
        {"a comma file with decimal points, German system", "item,price\r\nPen,1.5\r\nInk,2.25\r\n", german, ',', '.', ',',
         csvtext::DateOrder::System, "apart by \",\""},
        {"day-first dates on a German system", "Datum;Betrag\r\n01.03.2025;1\r\n", german, ';', ',', '.',
         csvtext::DateOrder::System, ""},
        {"month-first dates on a German system", "date;amount\r\n03/14/2025;1\r\n", german, ';', ',', '.',
         csvtext::DateOrder::MonthFirst, ""},
        {"sep=, on a German system", "sep=,\r\nitem,price\r\nPen,1.5\r\n", german, ',', '.', ',', csvtext::DateOrder::System, ""},
        {"decimal commas in a ; file, usual system", "item;kg\r\nA;2,25\r\n", usual, ';', ',', '.', csvtext::DateOrder::System,
         "apart by \";\""},
        {"French thousands by blanks", "v;m\r\nA;1 234,5\r\nB;12 000\r\n", usual, ';', ',', ' ', csvtext::DateOrder::System,
         "apart by \";\""},
        {"day-first slashed dates, usual system", "d,amount\r\n03/04/2025,1\r\n31/12/2025,2\r\n", usual, ',', '.', ',',
         csvtext::DateOrder::DayFirst, ""},
        {"dates that tell no order, usual system", "d,amount\r\n03/04/2025,1\r\n", usual, ',', '.', ',',
         csvtext::DateOrder::System, "read month first, as the system's settings have it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        csvtext::Study study(c.custom);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
        study.sniff(bytes, c.text.size());
        study.read(bytes, c.text.size(), false);
        study.read(nullptr, 0, true);
        const csvtext::Conventions conv = study.finish();
        EXPECT_EQ(conv.separator, c.separator);
        EXPECT_EQ(conv.decimal, c.decimal);
        EXPECT_EQ(conv.thousands, c.thousands);
        EXPECT_EQ(static_cast<int>(conv.dateOrder(0)), static_cast<int>(c.first));
        if (*c.told) {
            ASSERT_EQ(conv.told.size(), 1u);
            EXPECT_NE(conv.told[0].text.find(c.told), std::string::npos) << conv.told[0].text;
        } else {
            EXPECT_TRUE(conv.told.empty()) << conv.told[0].text;
        }
    }
}

// A stored report whose number input reads a column of codes keeps reading them as
// numbers, as it did, and its run says once what they lose.
TEST(CsvFiles, AStoredReportThatReadsCodesAsNumbersIsToldWhatTheyLose) {
    TempFolder folder("gre_csv_codes");
    const std::string path = folder.file("zips.csv");
    const std::string csv = WithSeparator("zip,amount\r\n10115,1\r\n02100,2\r\n75001,3\r\n");
    WriteBytes(path, Bytes(csv.begin(), csv.end()));
    Report r;
    const std::vector<Column> columns = {{"zip", N}, {"amount", N}};
    const uint32_t zip = r.input("zip", N);
    const uint32_t amount = r.input("amount", N, zip);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    std::vector<Heard> heard;
    EXPECT_EQ(RunTotal(r, columns, {zip, amount}, heard), "87216 3");
    EXPECT_EQ(heard, std::vector<Heard>{ByFile("Column 1: values such as \"02100\" lose their leading zeros as numbers; they "
                                               "look like codes, which an input of text keeps as they are written.",
                                               1)});
}

// What a box that shows a run's notices before the rows end says: the count of the values
// read so far, never the first 20 alone; a second run over the same data brings no news;
// and what the program's own reading of the file said already is not said again.
TEST(CsvFiles, TheDataBoxCountsTheValuesReadSoFarAndSaysThemOnceARun) {
    TempFolder folder("gre_csv_so_far");
    const std::string path = folder.file("counts.csv");
    std::string csv = "name,amount\r\n";
    for (int i = 0; i < 41; ++i) csv += "Item,n/a\r\n";
    for (int i = 0; i < 30; ++i) csv += "Item,1\r\n";
    csv = WithSeparator(csv);
    WriteBytes(path, Bytes(csv.begin(), csv.end()));
    Report r;
    const uint32_t name = r.input("name", S);
    const uint32_t amount = r.input("amount", N, name);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    runnotes::Summary summary;
    const HWND engine = r.engine.hwnd();
    r.log.react = [&](const Seen& s) {
        runnotes::Told told;
        if (s.object == 0 && runnotes::HearFromEngine(engine, s.action, s.kind, s.parent, s.parentId, s.detail, told))
            summary.take(told);
    };
    // Rows read as pages read them: some, then the box, then the rest.
    auto read = [&](size_t rows) {
        for (size_t i = 0; i < rows; ++i) {
            if (!GreInputFilePosition(engine, r.handle, i == 0 ? GRE_FETCH_FIRST : GRE_FETCH_NEXT, 0)) return;
            GreValueCell cell = {};
            cell.type = N;
            GreInputFileGetValue(engine, r.handle, amount, &cell, 2, 0, 0);
        }
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "the same data run again" : "the first run");
        if (run) summary.restart();
        ASSERT_EQ(GreInputFileOpen(r.ctx()), 1);
        read(45);
        EXPECT_EQ(r.send(WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_COUNTS), 1);
        if (!run) {
            ASSERT_TRUE(summary.news());
            const std::vector<std::string> said = summary.sentences();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_NE(said[0].find("amount: 41 values so far are no numbers"), std::string::npos) << said[0];
            summary.shown();
        } else {
            EXPECT_FALSE(summary.news()) << summary.text("");
        }
        GreInputFileClose(r.ctx());
        EXPECT_FALSE(summary.news()) << summary.text("");
        EXPECT_NE(summary.text("").find("amount: 41 values are no numbers"), std::string::npos) << summary.text("");
    }
    r.log.react = nullptr;
    // Said by the program's reading of the file before the run: not again.
    EXPECT_TRUE(runnotes::SaidIn("f.csv:\n\nLine 3: a quote is never closed: such a field ends with its line, and the next "
                                 "line is the next row.",
                                 "Line 3: a quote is never closed: such a field ends with its line, and the next line is "
                                 "the next row (row 2 \"Beta,20\")."));
}

// A run over a file that is no delimited text is refused with the reason.
TEST(CsvFiles, ARunOverAFileThatIsNoTextIsRefusedSayingSo) {
    TempFolder folder("gre_csv_not_text");
    const std::string path = folder.file("picture.csv");
    const std::string bytes("amount\n1\0" "2\n", 10);
    WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
    Report r;
    r.input("amount", GRE_TYPE_NUMBER);
    GreFileDescription link = {};
    lstrcpynA(link.path, path.c_str(), sizeof link.path);
    r.send(WM_GRE_SET_FILE_DESC, 0, &link);
    GreRunOpenResult result = {};
    EXPECT_EQ(r.send(WM_GRE_RUN_OPEN, 0, &result), 0);
    EXPECT_EQ(result.code, GRE_RUN_DATA_FILE);
    EXPECT_STREQ(result.text, "Data file is not a delimited text file.");
}

// A file of more columns than a new report takes is refused at once, saying how many it
// has; one of as many as it takes is read with a name for each column, each unique.
TEST(CsvFiles, AFileOfMoreColumnsThanANewReportTakesIsRefusedSayingSo) {
    TempFolder folder("gre_csv_wide");
    for (const size_t count : {csvcols::kMostColumns, size_t{2000}, size_t{10000}}) {
        SCOPED_TRACE(count);
        std::string csv;
        for (size_t i = 0; i < count; ++i) csv += (i ? "," : "") + std::string("Amount (EUR)");
        for (int row = 0; row < 3; ++row) {
            csv += "\r\n";
            for (size_t i = 0; i < count; ++i) csv += (i ? ",-" : "-") + std::to_string(i) + ".5";
        }
        const std::string path = folder.file(("wide" + std::to_string(count) + ".csv").c_str());
        const std::string bytes = WithSeparator(csv);
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        std::string why;
        const std::vector<csvcols::Column> columns = csvcols::ReadColumns(path, GetListSeparator(), &why);
        if (count > csvcols::kMostColumns) {
            EXPECT_TRUE(columns.empty());
            EXPECT_EQ(why, "it has " + std::to_string(count) + " columns, and a new report takes at most 1000");
            continue;
        }
        ASSERT_EQ(columns.size(), count) << why;
        EXPECT_EQ(columns[0].name, "Amount_EUR");
        EXPECT_EQ(columns[1].name, "Amount_EUR_2");
        EXPECT_EQ(columns[count - 1].name, "Amount_EUR_" + std::to_string(count));
        EXPECT_EQ(columns[count - 1].type, GRE_TYPE_NUMBER);
    }
}

// A report's data file replaced by one of other columns (another export of the same
// program): rows of fewer fields than the inputs, and a title line that names other
// columns than the inputs it is read into, are told; such a title line is no row.
TEST(CsvFiles, AFileOfOtherColumnsThanTheInputsIsTold) {
    const std::vector<Column> six = {{"Datum", D}, {"Kunde", S}, {"Artikel", S}, {"Betrag", N}, {"Menge", N}, {"Preis", N}};
    const std::string fewer = "The file's rows hold 3 fields and the report reads 6 inputs: Betrag, Menge and Preis get "
                              "no value from it.";
    const struct {
        const char* what;
        std::vector<Column> inputs;
        std::string bytes;
        std::vector<std::string> told;  // beside the separator's
        size_t rows;
    } cases[] = {
        {"another export, fewer columns of other names", six, "Kunde;Betrag;Menge\r\nMeier;10,50;2\r\nSchulz;4,25;1\r\n",
         {fewer, "The file's title line names other columns than the report's inputs, which read the columns in order: "
                 "column 1 \"Kunde\" into Datum, column 2 \"Betrag\" into Kunde and column 3 \"Menge\" into Artikel."},
         2},
        {"the same headings, fewer columns", six, "Datum;Kunde;Artikel\r\n01.02.2025;Meier;Tee\r\n", {fewer}, 1},
        {"as many columns, other names", {{"region", S}, {"amount", N}}, "Kunde,Betrag\r\nMeier,10.5\r\n",
         {"The file's title line names other columns than the report's inputs, which read the columns in order: "
          "column 1 \"Kunde\" into region and column 2 \"Betrag\" into amount."},
         1},
        {"no title line, fewer columns", {{"region", S}, {"city", S}, {"amount", N}}, "North,Ann\r\nSouth,Bo\r\n",
         {"The file's rows hold 2 fields and the report reads 3 inputs: amount gets no value from it."}, 2},
        {"the file the report was made for", {{"Region", S}, {"Amount_EUR", N}, {"amount_eur_2", N}},
         "region,Amount (EUR),Amount EUR\r\nNorth,1,2\r\n", {}, 1},
    };
    TempFolder folder("gre_csv_other_columns");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("other.csv");
        WriteBytes(path, Bytes(c.bytes.begin(), c.bytes.end()));
        Report r;
        std::vector<uint32_t> inputs;
        std::vector<uint16_t> types;
        LinkInputs(r, c.inputs, path, inputs, types);
        ASSERT_EQ(GreInputFileOpen(r.ctx()), 1);
        EXPECT_EQ(RowsRead(r, inputs, types).size(), c.rows) << "the title line is no row";
        GreInputFileClose(r.ctx());
        r.take();
        std::vector<Heard> heard;
        RunTotal(r, c.inputs, inputs, heard);
        std::vector<std::string> told;
        for (const Heard& h : heard)
            if (h.action == GRE_NOTE_VALUE_READ_AS && h.detail == GRE_ROW_READ_BY_FILE && h.text.find("apart by") == std::string::npos)
                told.push_back(h.text);
        EXPECT_EQ(told, c.told);
    }
}

// How many generated exports a run reads: VELMORA_FUZZ_COUNT, else `fallback`.
int ExportCount(int fallback) {
    char value[16];
    const DWORD n = GetEnvironmentVariableA("VELMORA_FUZZ_COUNT", value, sizeof value);
    return n > 0 && n < sizeof value ? std::max(1, std::atoi(value)) : fallback;
}

// Spreadsheet exports of every country's forms (numbers, dates, currencies, percentages,
// separators, encodings, a few cells of no number), read by both readers: the designer
// program's reader types each column as the generator wrote it, every value the engine
// reads is the one written or is told with its row, each cell of no number is told, and
// a run's total of the first amount column and its count of rows are the generator's.
// scripts/csv-exports runs more of them.
TEST(CsvExports, EveryCountrysFormsReadAsWrittenOrTold) {
    const bool child = GetEnvironmentVariableA("VELMORA_DBCS_CHILD", nullptr, 0) != 0;
    const FuzzRun run("CsvExports", ExportCount(child ? 40 : 240), 77);
    std::vector<const exports::Country*> countries;
    for (const exports::Country& c : exports::Countries()) countries.push_back(&c);
    TempFolder folder("gre_csv_exports");
    for (int index = run.first; index <= run.last; ++index) {
        std::mt19937 g = run.generator(index);
        const exports::Export e = exports::Make(g, countries);
        SCOPED_TRACE(e.what + ": " + run.repeat(index));
        const std::string path = folder.file(("export" + std::to_string(index % 8) + ".csv").c_str());
        WriteBytes(path, Bytes(e.bytes.begin(), e.bytes.end()));

        // The designer program's reader: a column each, typed as written.
        std::string why;
        const std::vector<csvcols::Column> read = csvcols::ReadColumns(path, GetListSeparator(), &why);
        ASSERT_EQ(read.size(), e.kinds.size()) << why << "\n" << e.bytes.substr(0, 400);
        std::vector<Column> columns;
        for (size_t k = 0; k < read.size(); ++k) {
            const uint16_t type = e.kinds[k] == exports::TEXT ? S : e.kinds[k] == exports::DATE ? D : N;
            EXPECT_EQ(read[k].type, type) << "column " << k + 1 << " " << read[k].name;
            columns.push_back({read[k].name, type});
        }

        // The engine's reader over those inputs, and a run: every value as written, or told.
        Report r;
        std::vector<uint32_t> inputs;
        std::vector<uint16_t> types;
        LinkInputs(r, columns, path, inputs, types);
        ASSERT_EQ(GreInputFileOpen(r.ctx()), 1);
        const std::vector<std::vector<std::string>> rows = RowsRead(r, inputs, types);
        GreInputFileClose(r.ctx());
        r.take();
        std::vector<Heard> heard;
        const std::string total = RunTotal(r, columns, inputs, heard);
        auto told = [&](size_t row, size_t column) {
            return std::any_of(heard.begin(), heard.end(), [&](const Heard& h) {
                return h.row == row + 1 && (h.column == column + 1 || h.column == 0) && h.action != GRE_NOTE_VALUES_COUNTED;
            });
        };
        ASSERT_EQ(rows.size(), e.values.size());
        for (size_t row = 0; row < rows.size(); ++row)
            for (size_t k = 0; k < e.kinds.size(); ++k) {
                if (e.stray[row][k]) {
                    EXPECT_EQ(rows[row][k], "");
                    EXPECT_TRUE(told(row, k)) << "row " << row + 1 << " column " << k + 1 << " \"" << e.written[row][k]
                                              << "\" is no number and is not told";
                } else if (rows[row][k] != e.values[row][k]) {
                    EXPECT_TRUE(told(row, k)) << "row " << row + 1 << " column " << k + 1 << " \"" << e.written[row][k]
                                              << "\" read as \"" << rows[row][k] << "\" for \"" << e.values[row][k]
                                              << "\", and not told";
                }
            }
        // The sum to the cent (both sides print it rounded to ten digits from a double).
        double sum = 0, count = 0;
        ASSERT_EQ(std::sscanf(total.c_str(), "%lf %lf", &sum, &count), 2) << total;
        EXPECT_NEAR(sum, static_cast<double>(e.firstSumCents) / 100, std::max(0.005, std::abs(sum) * 1e-9)) << total;
        EXPECT_EQ(count, static_cast<double>(e.values.size()));
        if (HasFailure()) return;
    }
}

// A file in the system's own code page, whose bytes here and there happen to be valid
// UTF-8 (Shift-JIS "\u540D\u53E4\u5C4B" holds C3 89, "\u00C9"), reads whole in that code page,
// with nothing told: on each system its own file (run again under 1250, 1251 and 932).
TEST(CsvExports, AFileInTheSystemsCodePageReadsWhole) {
    const struct {
        UINT page;
        std::wstring item, other;
    } files[] = {
        {1252, L"\u00AB \u00C9puis\u00E9\u00A0\u00BB", L"\u201EViel Spa\u00DF\u201C"},
        {1250, L"\u010C\u00E1stka \u0161\u0165\u00E1vy", L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148"},
        {1251, L"\u041C\u0451\u0434 \u00AB\u0421\u044B\u0440\u00BB", L"\u0425\u043B\u0435\u0431"},
        {932, L"\u540D\u53E4\u5C4B", L"\u6771\u4EAC"},
    };
    TempFolder folder("gre_csv_code_page");
    int tried = 0;
    for (const auto& f : files) {
        if (f.page != GetACP()) continue;
        ++tried;
        bool whole = false, whole2 = false;
        const std::string item = exports::Narrow(f.item, &whole), other = exports::Narrow(f.other, &whole2);
        ASSERT_TRUE(whole && whole2);
        FileCase c{"the system's code page", "item,amount\r\n", {{"item", S}, {"amount", N}}, "", {}, {}, "", {}, false};
        // Lines of the name that happens to be UTF-8 among others, as users' files hold them.
        int sum = 0;
        for (int row = 1; row <= 12; ++row) {
            const std::string& name = row % 2 ? item : other;
            c.bytes += name + "," + std::to_string(row) + "\r\n";
            c.rows.push_back({name, std::to_string(row)});
            sum += row;
        }
        c.total = std::to_string(sum) + " 12";
        SCOPED_TRACE(std::to_string(f.page));
        ReadByBoth(c, folder.file("page.csv"));
    }
    EXPECT_EQ(tried, 1) << "code page " << GetACP();
}

// A heading keeps every letter the code page holds in its input's name, on each system:
// "Částka" under Central European settings, Cyrillic and Japanese headings under theirs.
TEST(CsvExports, HeadingsKeepTheirLettersInTheInputsNames) {
    TempFolder folder("gre_csv_headings");
    const struct {
        std::wstring heading, name;
    } headings[] = {{L"\u010C\u00E1stka (K\u010D)", L"\u010C\u00E1stka_K\u010D"}, {L"Montant \u00E9t\u00E9", L"Montant_\u00E9t\u00E9"},
                    {L"\u0421\u0443\u043C\u043C\u0430, \u0440\u0443\u0431.", L"\u0421\u0443\u043C\u043C\u0430_\u0440\u0443\u0431"},
                    {L"\u91D1\u984D\uFF08\u5186\uFF09", L"\u91D1\u984D_\u5186"}};
    int tried = 0;
    for (const auto& h : headings) {
        bool whole = false;
        const std::string name = exports::Narrow(h.name, &whole);
        if (!whole) continue;  // letters of another code page
        ++tried;
        SCOPED_TRACE(name);
        const std::string path = folder.file("heading.csv");
        const std::string bytes = exports::Utf8(L"x;" + h.heading + L"\r\nA;1\r\n");
        WriteBytes(path, Bytes(bytes.begin(), bytes.end()));
        std::string why;
        const std::vector<csvcols::Column> read = csvcols::ReadColumns(path, GetListSeparator(), &why);
        ASSERT_EQ(read.size(), 2u) << why;
        EXPECT_EQ(read[1].name, name);
    }
    EXPECT_GE(tried, 1);
}

// The same exports on systems of other code pages: Central European (1250), Cyrillic
// (1251) and Japanese (932, double-byte); their files in their own code page too.
TEST(CsvExportsOtherCodePages, EveryCountrysFormsReadAsWrittenOrTold) {
    if (GetEnvironmentVariableA("VELMORA_DBCS_CHILD", nullptr, 0)) GTEST_SKIP() << "run in the child";
    for (const auto& [locale, page] : {std::pair{"cs_CZ", "1250"}, std::pair{"ru_RU", "1251"}, std::pair{"ja_JP", "932"}}) {
        const std::string out = RunUnderCodePage(locale, "CsvExports.*");
        EXPECT_NE(out.find(std::string("(code page ") + page + ")"), std::string::npos) << locale << ":\n" << out;
        EXPECT_TRUE(out.find("[  PASSED  ] 3 tests") != std::string::npos && out.find("exit=0") != std::string::npos)
            << locale << ":\n" << out;
    }
}

}  // namespace
