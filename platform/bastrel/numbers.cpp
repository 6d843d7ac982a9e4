// Number cells and dates for hosts, on Diclave's number core: a cell is a length byte
// and the stored bytes, a date is the number of days since 1899-12-30 with the time of
// day as a fraction.
#include <cstdint>
#include <cstring>

#include "bastrelrecords.h"
#include "diclave.h"
#include "numcore.h"

namespace {

constexpr int kMostStoredBytes = 12;

bool IsLeap(LONG year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

LONG DaysIn(LONG year, LONG month) {
    static const LONG days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace

extern "C" BOOL WINAPI BastrelNumberToLong(const BYTE* cell, LONG* value) {
    if (!cell || !value || cell[0] > kMostStoredBytes) return FALSE;
    const int64_t whole = numntll(cell + 1, cell[0]);
    if (whole < INT32_MIN || whole > INT32_MAX) return FALSE;
    *value = static_cast<LONG>(whole);
    return TRUE;
}

extern "C" BOOL WINAPI BastrelNumberFromLong(LONG value, BYTE* cell) {
    if (!cell) return FALSE;
    cell[0] = static_cast<BYTE>(numltn(cell + 1, value));
    return TRUE;
}

extern "C" BYTE* WINAPI BastrelDateFromParts(BYTE* buffer, LONG year, LONG month, LONG day, LONG hour, LONG minute,
                                             LONG second) {
    if (!buffer || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return nullptr;
    const DateTimeRecord parts{month, day, year, hour, minute, second, 0};
    std::memset(buffer, 0, 13);
    buffer[0] = static_cast<BYTE>(datdti(buffer + 1, &parts));
    return buffer;
}
