// Spreadsheet exports as users in many countries write them, made from a seed: each
// country's number, date, currency and percent forms, its separator (a heading holding
// the other separator), an encoding (UTF-8 with and without its mark, UTF-16, the
// system's code page), and a few cells per number column that hold no number ("-",
// "k.A."). Each file comes with what it means, from the generator's own side: every
// row's values, the sum of its first amount column and its count of rows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace exports {

// How a country's spreadsheet writes its values.
struct Country {
    const char* name;
    char separator;
    char decimal;
    const wchar_t* thousands;  // the mark between groups of digits
    bool indian;               // groups of two before the last three ("4,72,65,876.38")
    const wchar_t* currency;   // a sign or code
    const wchar_t* code;       // the currency's code
    bool currencyBefore, currencyApart;
    bool percentApart;         // "39,5 %" or "39.5%"
    int dates;                 // 0 dd.MM.yyyy, 1 dd/MM/yyyy, 2 MM/dd/yyyy, 3 yyyy-MM-dd, 4 yyyy/MM/dd
    const wchar_t* headings[6];  // item, date, amount, price, rate, quantity
    const wchar_t* items[4];
};

inline const std::vector<Country>& Countries() {
    static const std::vector<Country> countries = {
        {"US", ',', '.', L",", false, L"$", L"USD", true, false, false, 2, {L"Item", L"Order date", L"Amount", L"Price", L"Rate", L"Qty"},
         {L"Pencil", L"Ink, blue", L"Paper \"A4\"", L"Desk"}},
        {"UK", ',', '.', L",", false, L"\u00A3", L"GBP", true, false, false, 1, {L"Item", L"Date", L"Amount", L"Price (net; VAT)", L"Share", L"Units"},
         {L"Tea", L"Scones", L"Jam", L"Cr\u00E8me"}},
        {"DE", ';', ',', L".", false, L"\u20AC", L"EUR", false, true, true, 0,
         {L"Artikel", L"Datum", L"Betrag", L"Preis (netto, EUR)", L"Rabatt", L"Menge"},
         {L"K\u00E4se", L"Stra\u00DFe", L"\u201EViel Spa\u00DF\u201C", L"M\u00FCsli"}},
        {"FR", ';', ',', L"\u202F", false, L"\u20AC", L"EUR", false, true, true, 1,
         {L"Article", L"Date", L"Montant", L"Prix (TTC, \u20AC)", L"Taux", L"Quantit\u00E9"},
         {L"\u00AB \u00C9puis\u00E9\u00A0\u00BB", L"Caf\u00E9", L"Cr\u00EApe", L"Th\u00E9"}},
        {"FR-old", ';', ',', L"\u00A0", false, L"EUR", L"EUR", false, true, true, 1,
         {L"Article", L"Date", L"Montant", L"Prix", L"Taux", L"Qt\u00E9"}, {L"P\u00E2te", L"No\u00EBl", L"\u00C9t\u00E9", L"Gar\u00E7on"}},
        {"CH", ';', '.', L"\u2019", false, L"CHF", L"CHF", true, true, true, 0,
         {L"Artikel", L"Datum", L"Betrag", L"Preis", L"Anteil", L"Anzahl"}, {L"Z\u00FCrich", L"B\u00E4ren", L"R\u00F6sti", L"Basel"}},
        {"CH-typed", ',', '.', L"'", false, L"CHF", L"CHF", true, true, false, 0,
         {L"Artikel", L"Datum", L"Betrag", L"Preis; brutto", L"Anteil", L"Anzahl"}, {L"Gen\u00E8ve", L"Lugano", L"Chur", L"Sion"}},
        {"IN", ',', '.', L",", true, L"Rs.", L"INR", true, false, false, 1,
         {L"Item", L"Date", L"Amount", L"Price", L"Rate", L"Qty"}, {L"Chai", L"Dosa", L"Ghee", L"Naan"}},
        {"BR", ';', ',', L".", false, L"R$", L"BRL", true, true, true, 1,
         {L"Produto", L"Data", L"Valor", L"Pre\u00E7o", L"Taxa", L"Qtd"}, {L"Caf\u00E9", L"A\u00E7a\u00ED", L"P\u00E3o", L"Queijo"}},
        {"SE", ';', ',', L" ", false, L"kr", L"SEK", false, true, true, 3,
         {L"Vara", L"Datum", L"Belopp", L"Pris", L"Andel", L"Antal"}, {L"K\u00F6ttbullar", L"S\u00E5s", L"\u00C4pple", L"Br\u00F6d"}},
        {"CZ", ';', ',', L"\u00A0", false, L"K\u010D", L"CZK", false, true, true, 0,
         {L"Zbo\u017E\u00ED", L"Datum", L"\u010C\u00E1stka", L"Cena", L"Sazba", L"Po\u010Det"},
         {L"Ch\u0159est", L"\u0160unka", L"Kn\u00E9dl\u00EDk", L"Pivo"}},
        {"RU", ';', ',', L"\u00A0", false, L"\u0440\u0443\u0431.", L"RUB", false, true, true, 0,
         {L"\u0422\u043E\u0432\u0430\u0440", L"\u0414\u0430\u0442\u0430", L"\u0421\u0443\u043C\u043C\u0430", L"\u0426\u0435\u043D\u0430",
          L"\u0421\u0442\u0430\u0432\u043A\u0430", L"\u041A\u043E\u043B-\u0432\u043E"},
         {L"\u0425\u043B\u0435\u0431", L"\u0427\u0430\u0439", L"\u041C\u0451\u0434", L"\u0421\u044B\u0440"}},
        {"JP", ',', '.', L",", false, L"\u5186", L"JPY", false, false, false, 4,
         {L"\u5546\u54C1", L"\u65E5\u4ED8", L"\u91D1\u984D", L"\u4FA1\u683C", L"\u5272\u5408", L"\u6570\u91CF"},
         {L"\u540D\u53E4\u5C4B", L"\u6771\u4EAC", L"\u5927\u962A", L"\u4EAC\u90FD"}},
    };
    return countries;
}

enum class Encoding { Utf8, Utf8Mark, Utf16, CodePage };
inline const char* EncodingName(Encoding e) {
    return e == Encoding::Utf8 ? "UTF-8" : e == Encoding::Utf8Mark ? "UTF-8 with its mark" : e == Encoding::Utf16 ? "UTF-16" : "the code page";
}

enum Kind { TEXT, DATE, NUMBER };

// One file and what it means.
struct Export {
    std::string what;  // the country, separator and encoding, for messages
    std::string bytes;
    std::vector<Kind> kinds;                         // each column's
    std::vector<std::vector<std::string>> values;    // each row's, as a run reads them ("" none)
    std::vector<std::vector<bool>> stray;            // each row's cells that hold no number
    std::vector<std::vector<std::string>> written;   // each row's cells as the file writes them, in the code page
    long long firstSumCents = 0;                     // of the first number column, the amount (the third)
};

// Text in the system's code page; whether every character was there.
inline std::string Narrow(const std::wstring& text, bool* whole = nullptr) {
    if (text.empty()) return "";
    std::string out(text.size() * 2 + 1, '\0');
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), "?", &lost);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (whole) *whole = !lost;
    return out;
}

inline std::string Utf8(const std::wstring& text) {
    if (text.empty()) return "";
    std::string out(text.size() * 3 + 1, '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                                      static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// Days since 1899-12-30 of a civil date.
inline long DayNumber(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 25569;
}

// An amount in cents as the country writes it, grouped.
inline std::wstring Amount(long long cents, const Country& c, int decimals = 2) {
    const bool negative = cents < 0;
    const unsigned long long v = static_cast<unsigned long long>(negative ? -cents : cents);
    const unsigned long long scale = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    const unsigned long long whole = v / scale, part = v % scale;
    std::wstring digits = std::to_wstring(whole), grouped;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        const int left = n - i;  // digits from here to the end
        if (i && (c.indian ? (left == 3 || (left > 3 && (left - 3) % 2 == 0)) : left % 3 == 0)) grouped += c.thousands;
        grouped += digits[i];
    }
    std::wstring text = (negative ? L"-" : L"") + grouped;
    if (decimals) {
        wchar_t frac[8];
        std::swprintf(frac, 8, L"%0*llu", decimals, part);
        text += static_cast<wchar_t>(c.decimal);
        text += frac;
    }
    return text;
}

inline std::string Cents(long long cents, int decimals = 2) {
    char text[48];
    double scale = decimals == 2 ? 100.0 : decimals == 1 ? 10.0 : 1.0;
    std::snprintf(text, sizeof text, "%.10g", static_cast<double>(cents) / scale);
    return text;
}

// A field as a spreadsheet writes it: in quotes where it holds the separator, a quote or
// a line end, its quotes doubled.
inline std::wstring Field(const std::wstring& text, wchar_t separator) {
    if (text.find_first_of(std::wstring{separator, L'"', L'\r', L'\n'}) == std::wstring::npos) return text;
    std::wstring out = L"\"";
    for (const wchar_t c : text) {
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L"\"";
}

// The export of one case. cp: the system's code page is the encoding only where it holds
// every character; UTF-8 else.
inline Export Make(std::mt19937& g, const std::vector<const Country*>& allowed) {
    auto pick = [&](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    const Country& c = *allowed[static_cast<size_t>(pick(static_cast<int>(allowed.size())))];
    const wchar_t sep = pick(6) == 0 ? L'\t' : static_cast<wchar_t>(c.separator);
    Export e;
    // Columns: the item, the date, the amount, and some of price, rate and quantity.
    std::vector<int> columns = {0, 1, 2};
    for (int k = 3; k < 6; ++k)
        if (pick(3)) columns.push_back(k);
    const int rows = 20 + pick(30);
    std::wstring text;
    for (size_t k = 0; k < columns.size(); ++k) text += (k ? std::wstring(1, sep) : L"") + Field(c.headings[columns[k]], sep);
    text += L"\r\n";
    for (const int k : columns) e.kinds.push_back(k == 0 ? TEXT : k == 1 ? DATE : NUMBER);
    // The cells of no number: at most one in 20 of a column's.
    std::vector<std::vector<bool>> stray(static_cast<size_t>(rows), std::vector<bool>(columns.size(), false));
    for (size_t k = 0; k < columns.size(); ++k)
        if (e.kinds[k] == NUMBER)
            for (int n = pick(3); n > 0 && rows >= 20 * n; --n) stray[static_cast<size_t>(pick(rows))][k] = true;
    static const wchar_t* const noNumber[] = {L"-", L"k.A.", L"n/a", L"\u2013"};
    bool laterDay = false;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> values;
        std::vector<std::string> written;
        std::wstring line;
        for (size_t k = 0; k < columns.size(); ++k) {
            std::wstring cell;
            std::string value;
            const int col = columns[k];
            if (stray[static_cast<size_t>(r)][k]) {
                cell = noNumber[pick(4)];
            } else if (col == 0) {
                cell = c.items[pick(4)];
                value = Narrow(cell);
            } else if (col == 1) {
                const int y = 1990 + pick(40), m = 1 + pick(12);
                // A day past the 12th in the first row, as a month of dates has, shows the order.
                const int d = r == 0 || !laterDay ? 13 + pick(16) : 1 + pick(28);
                laterDay = laterDay || d > 12;
                wchar_t t[16];
                switch (c.dates) {
                case 0: std::swprintf(t, 16, L"%02d.%02d.%04d", d, m, y); break;
                case 1: std::swprintf(t, 16, L"%02d/%02d/%04d", d, m, y); break;
                case 2: std::swprintf(t, 16, L"%d/%d/%04d", m, d, y); break;
                case 3: std::swprintf(t, 16, L"%04d-%02d-%02d", y, m, d); break;
                default: std::swprintf(t, 16, L"%04d/%02d/%02d", y, m, d); break;
                }
                cell = t;
                value = std::to_string(DayNumber(y, m, d));
            } else if (col == 2 || col == 3) {
                // Amounts of every size, most with cents that show the decimal mark.
                const int digits = 2 + pick(9);
                long long cents = 0;
                for (int i = 0; i < digits; ++i) cents = cents * 10 + pick(10);
                if (pick(5) == 0) cents = -cents;
                cell = Amount(cents, c);
                if (col == 3) {
                    // A sign the code page lacks reads as "?": its code stands instead.
                    bool shown = false;
                    Narrow(c.currency, &shown);
                    const std::wstring sign = shown ? c.currency : c.code, apart = c.currencyApart || !shown ? L" " : L"";
                    cell = c.currencyBefore ? sign + apart + cell : cell + apart + sign;
                }
                value = Cents(cents);
                if (col == 2) e.firstSumCents += cents;
            } else if (col == 4) {
                const long long tenths = pick(1000) * 10 + 1 + pick(9);
                cell = Amount(tenths, c, 1) + (c.percentApart ? L" %" : L"%");
                value = Cents(tenths, 1);
            } else {
                const long long units = pick(900);
                cell = std::to_wstring(units);
                value = std::to_string(units);
            }
            line += (k ? std::wstring(1, sep) : L"") + Field(cell, sep);
            values.push_back(value);
            written.push_back(Narrow(cell));
        }
        text += line + L"\r\n";
        e.values.push_back(values);
        e.written.push_back(written);
    }
    e.stray = stray;
    // The encoding: the code page only where it holds every character.
    Encoding enc = static_cast<Encoding>(pick(4));
    bool whole = false;
    const std::string narrow = Narrow(text, &whole);
    if (enc == Encoding::CodePage && !whole) enc = Encoding::Utf8;
    switch (enc) {
    case Encoding::Utf8: e.bytes = Utf8(text); break;
    case Encoding::Utf8Mark: e.bytes = "\xEF\xBB\xBF" + Utf8(text); break;
    case Encoding::Utf16:
        e.bytes = "\xFF\xFE";
        for (const wchar_t w : text) e.bytes += static_cast<char>(w & 0xFF), e.bytes += static_cast<char>(w >> 8);
        break;
    case Encoding::CodePage: e.bytes = narrow; break;
    }
    e.what = std::string(c.name) + ", " + (sep == L'\t' ? "TAB" : std::string(1, static_cast<char>(sep))) + ", " +
             EncodingName(enc) + ", " + std::to_string(rows) + " rows";
    return e;
}

}  // namespace exports
