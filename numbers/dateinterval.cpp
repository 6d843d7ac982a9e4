// Interval arithmetic on day numbers.
#include "diclave.h"
#include "numcore.h"

#include <cstring>

namespace {

int32_t addInterval(unsigned char* dst, const unsigned char* num, int32_t len, double days, bool subtract) {
    uint8_t interval[13];
    numftn(days, interval);
    if (interval[0] == 0) {
        // Not a number, infinite or beyond the number range: the day number stays as it was.
        std::memmove(dst, num, len);
        return len;
    }
    return numaddsub(dst, num, len, interval + 1, interval[0], subtract);
}

}  // namespace

extern "C" {

int32_t __stdcall DateAddInterval(unsigned char* dst, const unsigned char* num, int32_t len, double days) {
    return addInterval(dst, num, len, days, false);
}

int32_t __stdcall DateSubInterval(unsigned char* dst, const unsigned char* num, int32_t len, double days) {
    return addInterval(dst, num, len, days, true);
}

void __stdcall DateSubDate(const unsigned char* a, int32_t alen, const unsigned char* b, int32_t blen,
                           double* result) {
    uint8_t diff[12];
    const int32_t n = numaddsub(diff, a, alen, b, blen, true);
    *result = numntd(diff, n);
}

}  // extern "C"
