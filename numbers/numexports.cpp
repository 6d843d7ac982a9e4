// The exported number operations.
#include "diclave.h"
#include "numcore.h"

#include <algorithm>
#include <limits>

extern "C" {

// The result length comes back as the return value and the bytes go to dst. Subtraction shares
// this path and differs only in the last flag, so a change to numaddsub moves both.
int32_t __stdcall numadd(unsigned char* dst, const unsigned char* a, int32_t alen,
                         const unsigned char* b, int32_t blen) {
    return numaddsub(dst, a, alen, b, blen, false);
}

int32_t __stdcall numsub(unsigned char* dst, const unsigned char* a, int32_t alen,
                         const unsigned char* b, int32_t blen) {
    return numaddsub(dst, a, alen, b, blen, true);
}

int32_t __stdcall numltn(unsigned char* dst, int32_t value) { return numlltn(dst, value); }

// Going through 64 bits keeps 2147483648 exact until the clamp turns it into 2147483647. The
// caller's own pointer is returned.
int32_t* __stdcall numntl(int32_t* result, const unsigned char* num, int32_t len) {
    // Integer parts beyond the 32-bit range saturate rather than wrap.
    const int64_t v = numntll(num, len);
    *result = static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    return result;
}

}  // extern "C"
