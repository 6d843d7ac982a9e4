// Diclave: the 13-byte decimal number and the date functions exported by diclave.dll.
#pragma once
#include <cstdint>

#ifndef DICLAVE_API
// Callers get the import form by default. A build that defines these functions sets the macro
// before including this header, and the #ifndef keeps that setting.
#define DICLAVE_API __declspec(dllimport)
#endif

extern "C" {

// The cell in which hosts keep a number: a length byte (4, 8 or 12), then the stored bytes.
typedef unsigned char HostNumberCell[13];

// Seven signed 32-bit fields in this order.
struct DateTimeRecord {
    int32_t month;        // 1..12
    int32_t day;          // 1..31
    int32_t year;         // full year
    int32_t hour;         // 0..23
    int32_t minute;       // 0..59
    int32_t second;       // 0..59
    int32_t microsecond;  // 0..999999
};
// Seven fields of 4 bytes give 28 with no padding. The check catches an added, removed or resized
// field, but not two swapped ones, which would silently change the layout.
static_assert(sizeof(DateTimeRecord) == 28, "DateTimeRecord is seven 32-bit fields");

// __stdcall makes the callee pop the arguments on 32-bit x86, so a host that declares another
// convention or argument count unbalances the stack.
DICLAVE_API int32_t __stdcall numadd(unsigned char* dst, const unsigned char* a, int32_t alen,
                                     const unsigned char* b, int32_t blen);
DICLAVE_API int32_t __stdcall numsub(unsigned char* dst, const unsigned char* a, int32_t alen,
                                     const unsigned char* b, int32_t blen);
DICLAVE_API int32_t __stdcall numltn(unsigned char* dst, int32_t value);
DICLAVE_API int32_t* __stdcall numntl(int32_t* result, const unsigned char* num, int32_t len);

// The output comes first here but last in datitd; const marks the input in both.
DICLAVE_API int32_t __stdcall datdti(unsigned char* dst, const DateTimeRecord* rec);
DICLAVE_API int32_t __stdcall datitd(const unsigned char* num, int32_t len, DateTimeRecord* rec);
DICLAVE_API int32_t __stdcall datjof(unsigned char* dst, unsigned char* lenByte);
DICLAVE_API void __stdcall sysgtm(unsigned char* time4);
DICLAVE_API void __stdcall sysgdt(unsigned char* date4);
// Because days is a double, it can carry part of a day, such as 0.25 for six hours.
DICLAVE_API int32_t __stdcall DateAddInterval(unsigned char* dst, const unsigned char* num, int32_t len,
                                              double days);
DICLAVE_API int32_t __stdcall DateSubInterval(unsigned char* dst, const unsigned char* num, int32_t len,
                                              double days);
DICLAVE_API void __stdcall DateSubDate(const unsigned char* a, int32_t alen, const unsigned char* b,
                                       int32_t blen, double* result);
// rec is const, so the return value is the only output.
DICLAVE_API int32_t __stdcall datdtj(const DateTimeRecord* rec);
DICLAVE_API int32_t __stdcall datjtd(int32_t julian, DateTimeRecord* rec);

}  // extern "C"
