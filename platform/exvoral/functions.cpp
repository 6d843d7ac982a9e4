// The library's own functions. Each gets its evaluated arguments (already of the types
// that the compiler checked) and writes its result.
#include "functions.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "exvoral.h"
#include "numcore.h"

namespace exv {

namespace {

using Fn = bool (*)(const Value*, int, Value&, long&);

// The returned true is the success flag, so a function can store its result and finish in one
// statement. A false return makes NativeCall fail the whole evaluation.
bool setNumber(Value& out, int64_t v) {
    out.type = Type::Number;
    cellFromInt(out.cell, v);
    return true;
}

// A null answer counts as success. Functions return it early, before a null argument reaches the
// arithmetic.
bool setNullResult(Value& out, Type t) {
    out.setNull(t);
    return true;
}

// A count or position argument, clamped to a range that cannot overflow.
int64_t intArg(const Value& v, int64_t lo, int64_t hi) { return std::clamp<int64_t>(cellToInt(v.cell), lo, hi); }

// Counts bytes, so a double-byte character adds two.
bool fLen(const Value* a, int, Value& out, long&) { return setNumber(out, static_cast<int64_t>(a[0].text.size())); }

bool fLeft(const Value* a, int, Value& out, long&) {
    if (a[1].isNull()) return setNullResult(out, Type::String);
    // The clamp makes a negative count give an empty text and a count past the end give the whole
    // text.
    const int64_t k = intArg(a[1], 0, static_cast<int64_t>(a[0].text.size()));
    out.setString(a[0].text.substr(0, static_cast<size_t>(k)));
    return true;
}

bool fRight(const Value* a, int, Value& out, long&) {
    if (a[1].isNull()) return setNullResult(out, Type::String);
    const size_t len = a[0].text.size();
    const size_t k = static_cast<size_t>(intArg(a[1], 0, static_cast<int64_t>(len)));
    // k is at most len, so the subtraction cannot wrap. For 'abcdef' and 2 the tail starts at 6 -
    // 2 = 4 and is 'ef'.
    out.setString(a[0].text.substr(len - k));
    return true;
}

// Positions count from 1, and without a third argument the rest of the text is taken.
// Mid('abcdef', 3, 2) becomes offset 2 and count 2, giving 'cd'.
bool fMid(const Value* a, int n, Value& out, long&) {
    if (a[1].isNull() || (n > 2 && a[2].isNull())) return setNullResult(out, Type::String);
    const int64_t len = static_cast<int64_t>(a[0].text.size());
    // The upper limit len + 1 turns into offset len, the last one substr accepts without throwing;
    // the result is then empty. Positions below 1 are read as 1.
    const int64_t start = intArg(a[1], 1, len + 1) - 1;
    const int64_t count = n > 2 ? intArg(a[2], 0, len) : len;
    out.setString(a[0].text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
    return true;
}

bool fUpper(const Value* a, int, Value& out, long&) {
    std::string s = a[0].text;
    // Converts in place by length, without needing a terminator, which is why the argument is
    // copied first.
    if (!s.empty()) CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    out.setString(std::move(s));
    return true;
}

bool fLower(const Value* a, int, Value& out, long&) {
    std::string s = a[0].text;
    if (!s.empty()) CharLowerBuffA(s.data(), static_cast<DWORD>(s.size()));
    out.setString(std::move(s));
    return true;
}

// Strips spaces and tabs, not line breaks. Each loop stops where the other end stands, so a text
// of blanks alone ends with b == e and gives an empty text.
std::string trimmed(const std::string& s, bool left, bool right) {
    size_t b = 0, e = s.size();
    if (left)
        while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    if (right)
        while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

bool fTrim(const Value* a, int, Value& out, long&) {
    out.setString(trimmed(a[0].text, true, true));
    return true;
}
bool fLTrim(const Value* a, int, Value& out, long&) {
    out.setString(trimmed(a[0].text, true, false));
    return true;
}
bool fRTrim(const Value* a, int, Value& out, long&) {
    out.setString(trimmed(a[0].text, false, true));
    return true;
}

bool fFind(const Value* a, int, Value& out, long&) {
    // An empty search text would otherwise match at offset 0 and answer 1.
    if (a[1].text.empty()) return setNumber(out, 0);
    const size_t at = a[0].text.find(a[1].text);
    // Shifting the offset by one leaves 0 free to mean not found: 'ca' in 'abcabc' is at offset 2
    // and answers 3.
    return setNumber(out, at == std::string::npos ? 0 : static_cast<int64_t>(at) + 1);
}

bool fReplace(const Value* a, int, Value& out, long&) {
    const std::string& s = a[0].text;
    const std::string& from = a[1].text;
    // An empty search text would match at i without moving it on, and the loop below would not
    // end.
    if (from.empty()) {
        out.setString(s);
        return true;
    }
    std::string r;
    size_t i = 0;
    // The search goes on behind the match in the source text, so inserted text is not searched
    // again and matches do not overlap. Replacing 'aa' by 'b' in 'aaa' gives 'ba'.
    for (size_t at; (at = s.find(from, i)) != std::string::npos; i = at + from.size()) {
        r.append(s, i, at - i);
        r += a[2].text;
    }
    r.append(s, i, std::string::npos);
    out.setString(std::move(r));
    return true;
}

// The first byte of a cell is its length, 0 for null. In the number that follows, a clear high bit
// in the leading byte marks a value below zero.
bool negative(const uint8_t* cell) { return cell[0] > 0 && (cell[1] & 0x80) == 0; }

bool fAbs(const Value* a, int, Value& out, long&) {
    // Null, zero and positive numbers are finished with this copy.
    out = a[0];
    out.type = Type::Number;
    if (negative(a[0].cell)) {
        static const uint8_t zero[4] = {0x80, 0, 0, 0};
        // Computes 0 - x, reading x from the argument while the result goes to out.
        out.cell[0] = static_cast<uint8_t>(numaddsub(out.cell + 1, zero, 4, a[0].cell + 1, a[0].cell[0], true));
    }
    return true;
}

bool fInt(const Value* a, int, Value& out, long& error) {
    if (a[0].isNull()) return setNullResult(out, Type::Number);
    out.type = Type::Number;
    if (!cellTruncate(a[0].cell, out.cell)) error = GEE_ERR_BAD_VALUE;
    // This test relies on the caller passing error in as 0, as NativeCall does.
    return error == 0;
}

bool fRound(const Value* a, int n, Value& out, long& error) {
    if (a[0].isNull() || (n > 1 && a[1].isNull())) return setNullResult(out, Type::Number);
    // The limits keep the value within int; without a second argument it rounds to whole numbers.
    const int places = n > 1 ? static_cast<int>(intArg(a[1], -1000, 1000)) : 0;
    out.type = Type::Number;
    if (!cellRound(a[0].cell, places, out.cell)) error = GEE_ERR_BAD_VALUE;
    return error == 0;
}

// Mod(7, 3) divides to 2.33..., truncates that to 2, multiplies back to 6 and answers 7 - 6 = 1.
bool fMod(const Value* a, int, Value& out, long& error) {
    if (a[0].isNull() || a[1].isNull()) return setNullResult(out, Type::Number);
    // Must come before the division; a null divisor has already been answered with null.
    if (cellIsZero(a[1].cell)) {
        error = GEE_ERR_DIVIDE_BY_ZERO;
        return false;
    }
    // n - m * Int(n / m)
    uint8_t q[13], t[13];
    q[0] = static_cast<uint8_t>(numdiv(q + 1, a[0].cell + 1, a[0].cell[0], a[1].cell + 1, a[1].cell[0]));
    if (!cellTruncate(q, t)) {
        error = GEE_ERR_BAD_VALUE;
        return false;
    }
    q[0] = static_cast<uint8_t>(nummul(q + 1, t + 1, t[0], a[1].cell + 1, a[1].cell[0]));
    out.type = Type::Number;
    out.cell[0] = static_cast<uint8_t>(numaddsub(out.cell + 1, a[0].cell + 1, a[0].cell[0], q + 1, q[0], true));
    return true;
}

bool fDate(const Value* a, int, Value& out, long& error) {
    if (a[0].isNull() || a[1].isNull() || a[2].isNull()) return setNullResult(out, Type::Date);
    out.type = Type::Date;
    // The three zeros are the time of day, so the result is midnight.
    if (!dateFromParts(cellToInt(a[0].cell), cellToInt(a[1].cell), cellToInt(a[2].cell), 0, 0, 0, out.cell))
        error = GEE_ERR_BAD_VALUE;
    return error == 0;
}

// One function per date field: the member pointer is a template argument, so each instance still
// has the plain signature the table needs.
template <int DateParts::*Part>
bool fPart(const Value* a, int, Value& out, long&) {
    if (a[0].isNull()) return setNullResult(out, Type::Number);
    return setNumber(out, dateParts(a[0].cell).*Part);
}

bool fAddMonths(const Value* a, int, Value& out, long& error) {
    if (a[0].isNull() || a[1].isNull()) return setNullResult(out, Type::Date);
    const DateParts p = dateParts(a[0].cell);
    const int64_t months = intArg(a[1], -200000, 200000);
    // Months counted from year 0 with January as 0, so that adding months carries into the year.
    // January 2023 plus 1 is 2023 * 12 + 0 + 1 = 24277, which splits into year 2023 and month 2.
    const int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    // Plain division rounds towards zero; negative totals need rounding down to keep the month
    // within 1 to 12. A total of -1 gives year -1 and month 12.
    const int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
    const int64_t month = total - year * 12 + 1;
    // The day is kept when the month has it, else the month's last day; the time stays.
    uint8_t from[13], to[13];
    // Tries shorter days until the date exists, stopping at 28, which needs no trial. For 31
    // January 2023 plus one month, 31, 30 and 29 fail and 28 remains.
    int64_t day = p.day;
    while (day > 28 && !dateFromParts(year, month, day, 0, 0, 0, to)) --day;
    // Builds both dates at midnight. It also catches a year that dateFromParts refuses, which the
    // loop above cannot tell from a day that is too high.
    if (!dateFromParts(year, month, day, 0, 0, 0, to) || !dateFromParts(p.year, p.month, p.day, 0, 0, 0, from)) {
        error = GEE_ERR_BAD_VALUE;
        return false;
    }
    uint8_t shift[13];
    // The difference of the two midnights is a whole number of days. Adding it to the original
    // cell moves the date and leaves the time part alone.
    shift[0] = static_cast<uint8_t>(numaddsub(shift + 1, to + 1, to[0], from + 1, from[0], true));
    out.type = Type::Date;
    out.cell[0] = static_cast<uint8_t>(numaddsub(out.cell + 1, a[0].cell + 1, a[0].cell[0], shift + 1, shift[0], false));
    return true;
}

bool fText(const Value* a, int, Value& out, long&) {
    out.setString(valueText(a[0]));
    return true;
}

// A value of the type: a text read by the parser, a cell taken as it stands.
bool convert(const Value& a, Value& out, long& error, Type type, bool (*parse)(std::string_view, uint8_t*)) {
    if (a.type != Type::String) {
        // Copies the length byte too, so a null cell stays null under the new type.
        std::memcpy(out.cell, a.cell, 13);
    } else if (!parse(a.text, out.cell)) {
        error = GEE_ERR_BAD_VALUE;
        return false;
    }
    out.type = type;
    return true;
}

bool fNumber(const Value* a, int, Value& out, long& error) {
    return convert(a[0], out, error, Type::Number, numberFromText);
}

bool fDateValue(const Value* a, int, Value& out, long& error) {
    return convert(a[0], out, error, Type::Date, dateFromText);
}

bool fIsNull(const Value* a, int, Value& out, long&) { return setNumber(out, a[0].isNull() ? 1 : 0); }

bool fIfNull(const Value* a, int, Value& out, long&) {
    // Both arguments have been evaluated by now, so unlike If this does not spare the second one
    // its callbacks or errors.
    out = a[0].isNull() ? a[1] : a[0];
    return true;
}

// Short names for the table below. Arguments marked T must agree in type, and a result marked T
// takes that type.
constexpr Arg N = Arg::Number, D = Arg::Date, S = Arg::String, X = Arg::Any, T = Arg::Same;

// Columns are name, least and most arguments, argument kinds, result kind and function. The
// functions read their required arguments without checking n, so the least count must cover them.
// More than three arguments would need a larger Arg array here and more slots in NativeCall.
const NativeFunction kFunctions[] = {
    {"Len", 1, 1, {S}, N, fLen},
    {"Left", 2, 2, {S, N}, S, fLeft},
    {"Right", 2, 2, {S, N}, S, fRight},
    {"Mid", 2, 3, {S, N, N}, S, fMid},
    {"Upper", 1, 1, {S}, S, fUpper},
    {"Lower", 1, 1, {S}, S, fLower},
    {"Trim", 1, 1, {S}, S, fTrim},
    {"LTrim", 1, 1, {S}, S, fLTrim},
    {"RTrim", 1, 1, {S}, S, fRTrim},
    {"Find", 2, 2, {S, S}, N, fFind},
    {"Replace", 3, 3, {S, S, S}, S, fReplace},
    {"Abs", 1, 1, {N}, N, fAbs},
    {"Int", 1, 1, {N}, N, fInt},
    {"Round", 1, 2, {N, N}, N, fRound},
    {"Mod", 2, 2, {N, N}, N, fMod},
    {"Date", 3, 3, {N, N, N}, D, fDate},
    {"Year", 1, 1, {D}, N, fPart<&DateParts::year>},
    {"Month", 1, 1, {D}, N, fPart<&DateParts::month>},
    {"Day", 1, 1, {D}, N, fPart<&DateParts::day>},
    {"Hour", 1, 1, {D}, N, fPart<&DateParts::hour>},
    {"Minute", 1, 1, {D}, N, fPart<&DateParts::minute>},
    {"Second", 1, 1, {D}, N, fPart<&DateParts::second>},
    {"Weekday", 1, 1, {D}, N, fPart<&DateParts::weekday>},
    {"AddMonths", 2, 2, {D, N}, D, fAddMonths},
    {"Text", 1, 1, {X}, S, fText},
    {"Number", 1, 1, {X}, N, fNumber},
    {"DateValue", 1, 1, {X}, D, fDateValue},
    {"If", 3, 3, {N, T, T}, T, nullptr},
    {"IsNull", 1, 1, {X}, N, fIsNull},
    {"IfNull", 2, 2, {T, T}, T, fIfNull},
};

}  // namespace

// Hands out the static table itself; the caller must not free it, and the pointer stays valid
// while the library is loaded.
const NativeFunction* nativeFunctions(size_t& count) {
    count = sizeof kFunctions / sizeof kFunctions[0];
    return kFunctions;
}

}  // namespace exv
