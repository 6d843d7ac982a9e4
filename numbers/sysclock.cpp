// Current local date and time in the short 4-byte forms.
#include <windows.h>

#include "diclave.h"

extern "C" {

void __stdcall sysgtm(unsigned char* t) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    t[0] = static_cast<unsigned char>(st.wHour);
    t[1] = static_cast<unsigned char>(st.wMinute);
    t[2] = static_cast<unsigned char>(st.wSecond);
    // Dividing by ten makes the value fit a byte: 999 milliseconds become 99 hundredths.
    t[3] = static_cast<unsigned char>(st.wMilliseconds / 10);
}

void __stdcall sysgdt(unsigned char* d) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    // A year does not fit one byte, so 1996 is stored as 19 and 96; century times 100 plus the
    // rest restores it.
    d[0] = static_cast<unsigned char>(st.wYear / 100);
    d[1] = static_cast<unsigned char>(st.wYear % 100);
    d[2] = static_cast<unsigned char>(st.wMonth);
    d[3] = static_cast<unsigned char>(st.wDay);
}

}  // extern "C"
