// The system's number punctuation ([intl] of the system profile) set for the life of the
// object, and put back after.
#pragma once
#include <windows.h>

struct IntlSetting {
    IntlSetting(const char* thousand, const char* decimal) {
        GetProfileStringA("INTL", "STHOUSAND", "", oldThousand, sizeof oldThousand);
        GetProfileStringA("INTL", "SDECIMAL", "", oldDecimal, sizeof oldDecimal);
        WriteProfileStringA("INTL", "STHOUSAND", thousand);
        WriteProfileStringA("INTL", "SDECIMAL", decimal);
    }
    ~IntlSetting() {
        WriteProfileStringA("INTL", "STHOUSAND", oldThousand[0] ? oldThousand : nullptr);
        WriteProfileStringA("INTL", "SDECIMAL", oldDecimal[0] ? oldDecimal : nullptr);
    }
    IntlSetting(const IntlSetting&) = delete;
    IntlSetting& operator=(const IntlSetting&) = delete;
    char oldThousand[8] = {}, oldDecimal[8] = {};
};
