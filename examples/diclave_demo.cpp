// A small host program: loads diclave.dll by name and calls its exports through
// GetProcAddress, as host programs written in other languages do.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct DateTimeRecord {
    // Passed to the library by address, so the order and the 32-bit width of the fields are part
    // of the call's contract. Month comes first: the positional initializer {5, 9, 1996, 6, 30, 0,
    // 0} in main is 9 May 1996, 06:30.
    int32_t month, day, year, hour, minute, second, microsecond;
};

using NumAdd = int32_t(__stdcall*)(unsigned char*, const unsigned char*, int32_t, const unsigned char*, int32_t);
using NumLtn = int32_t(__stdcall*)(unsigned char*, int32_t);
using NumNtl = int32_t*(__stdcall*)(int32_t*, const unsigned char*, int32_t);
using DatDti = int32_t(__stdcall*)(unsigned char*, const DateTimeRecord*);
using DatItd = int32_t(__stdcall*)(const unsigned char*, int32_t, DateTimeRecord*);
using DateAdd = int32_t(__stdcall*)(unsigned char*, const unsigned char*, int32_t, double);
using DateSubDate = void(__stdcall*)(const unsigned char*, int32_t, const unsigned char*, int32_t, double*);
using SysGdt = void(__stdcall*)(unsigned char*);

// A host keeps numbers as a length byte and up to twelve stored bytes.
struct Cell {
    // The library's calls return the length and main stores it here; show() relies on it to know
    // how many digit bytes count.
    unsigned char len = 0;
    unsigned char bytes[12] = {};
};

// Shows a stored number in decimal: sign-and-exponent byte, then base-100 digits.
std::string show(const Cell& c) {
    // A set top bit marks a positive number. For a negative one the first byte is inverted before
    // the exponent is taken: 0x3B becomes 0xC4, which leaves 68, so four base-100 digits stand
    // before the point.
    const bool negative = !(c.bytes[0] & 0x80);
    const int exponent = (negative ? static_cast<unsigned char>(~c.bytes[0]) : c.bytes[0]) & 0x7F;
    std::string digits;
    // Besides the first byte, a negative number has a last byte that is not a digit, so two bytes
    // are left out instead of one.
    const int n = negative ? c.len - 2 : c.len - 1;
    for (int i = 0; i < n; ++i) {
        // Negative digits are stored as 100 minus the digit: 99, 77, 55, 33 read as 01, 23, 45,
        // 67.
        const int d = negative ? 100 - c.bytes[1 + i] : c.bytes[1 + i];
        digits += static_cast<char>('0' + d / 10);
        digits += static_cast<char>('0' + d % 10);
    }
    const int point = 2 * (exponent - 64);  // decimal digits before the point
    std::string whole = "0", fraction;
    if (point <= 0) {
        fraction = std::string(-point, '0') + digits;
    } else {
        // Trailing zero digits need not be stored, so the text is padded up to the point: the
        // single digit 01 with exponent 68 becomes 01000000, shown as 1000000.
        digits.resize(std::max<size_t>(digits.size(), point), '0');
        whole = digits.substr(0, point);
        fraction = digits.substr(point);
        // Drops the leading zero of a base-100 pair, but keeps one character when all are zeros.
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Nothing checks T against the export, so it must carry the exact parameters and __stdcall.
template <class T>
T get(HMODULE lib, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(lib, name)));
}

}  // namespace

int main() {
    HMODULE lib = LoadLibraryA("diclave.dll");
    if (!lib) {
        std::printf("diclave.dll could not be loaded\n");
        return 1;
    }
    auto numadd = get<NumAdd>(lib, "numadd");
    auto numsub = get<NumAdd>(lib, "numsub");
    auto numltn = get<NumLtn>(lib, "numltn");
    auto numntl = get<NumNtl>(lib, "numntl");
    auto datdti = get<DatDti>(lib, "datdti");
    auto datitd = get<DatItd>(lib, "datitd");
    auto addInterval = get<DateAdd>(lib, "DateAddInterval");
    auto subDate = get<DateSubDate>(lib, "DateSubDate");
    auto sysgdt = get<SysGdt>(lib, "sysgdt");

    Cell a, b, sum, diff;
    // The sum, 2146249080, still fits a 32-bit integer and can go through numntl below; the
    // difference, -2148718214, does not and is only shown as text.
    a.len = static_cast<unsigned char>(numltn(a.bytes, 2147483647));
    b.len = static_cast<unsigned char>(numltn(b.bytes, -1234567));
    sum.len = static_cast<unsigned char>(numadd(sum.bytes, a.bytes, a.len, b.bytes, b.len));
    diff.len = static_cast<unsigned char>(numsub(diff.bytes, b.bytes, b.len, a.bytes, a.len));
    std::printf("%s + %s = %s\n", show(a).c_str(), show(b).c_str(), show(sum).c_str());
    std::printf("%s - %s = %s\n", show(b).c_str(), show(a).c_str(), show(diff).c_str());
    int32_t back = 0;
    numntl(&back, sum.bytes, sum.len);
    std::printf("as a long integer: %ld\n", static_cast<long>(back));

    const DateTimeRecord moment{5, 9, 1996, 6, 30, 0, 0};
    Cell day;
    day.len = static_cast<unsigned char>(datdti(day.bytes, &moment));
    std::printf("1996-05-09 06:30 is day %s\n", show(day).c_str());
    Cell later;
    // The fraction is part of a day: 100 days lead to 17 August 06:30, and 0.75 adds 18 hours,
    // giving 1996-08-18 00:30.
    later.len = static_cast<unsigned char>(addInterval(later.bytes, day.bytes, day.len, 100.75));
    DateTimeRecord r{};
    datitd(later.bytes, later.len, &r);
    std::printf("100.75 days later: %04d-%02d-%02d %02d:%02d:%02d (day %s)\n", static_cast<int>(r.year),
                static_cast<int>(r.month), static_cast<int>(r.day), static_cast<int>(r.hour),
                static_cast<int>(r.minute), static_cast<int>(r.second), show(later).c_str());
    double between = 0;
    subDate(later.bytes, later.len, day.bytes, day.len, &between);
    std::printf("days between: %.4f\n", between);
    unsigned char today[4];
    sysgdt(today);
    // Each byte holds two decimal digits of the date, century first: 19, 96, 5, 9 would print as
    // 1996-05-09.
    std::printf("today: %02d%02d-%02d-%02d\n", today[0], today[1], today[2], today[3]);
    FreeLibrary(lib);
    return 0;
}
