// The system's number punctuation ([intl] of the system profile) set for the life of the
// object, and put back after; and the process's C locale likewise (a host that calls
// setlocale(LC_ALL, "") on a German machine).
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <string>

struct IntlSetting {
    IntlSetting(const char* thousand, const char* decimal) : IntlSetting(wide(thousand).c_str(), wide(decimal).c_str()) {}
    // Wide, for characters outside the code page (the French thousand character U+202F).
    IntlSetting(const wchar_t* thousand, const wchar_t* decimal) {
        GetProfileStringW(L"intl", L"sThousand", L"", oldThousand, 8);
        GetProfileStringW(L"intl", L"sDecimal", L"", oldDecimal, 8);
        WriteProfileStringW(L"intl", L"sThousand", thousand);
        WriteProfileStringW(L"intl", L"sDecimal", decimal);
    }
    ~IntlSetting() {
        WriteProfileStringW(L"intl", L"sThousand", oldThousand[0] ? oldThousand : nullptr);
        WriteProfileStringW(L"intl", L"sDecimal", oldDecimal[0] ? oldDecimal : nullptr);
    }
    IntlSetting(const IntlSetting&) = delete;
    IntlSetting& operator=(const IntlSetting&) = delete;
    static std::wstring wide(const char* text) {
        wchar_t out[8] = {};
        MultiByteToWideChar(CP_ACP, 0, text, -1, out, 8);
        return out;
    }
    wchar_t oldThousand[8] = {}, oldDecimal[8] = {};
};

struct CLocaleSetting {
    explicit CLocaleSetting(const char* name) {
        if (const char* now = std::setlocale(LC_ALL, nullptr)) old = now;
        set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~CLocaleSetting() { std::setlocale(LC_ALL, old.c_str()); }
    CLocaleSetting(const CLocaleSetting&) = delete;
    CLocaleSetting& operator=(const CLocaleSetting&) = delete;
    std::string old = "C";
    bool set = false;
};

// Each C locale a host may set (English, German, French) with each of the regional
// settings of those countries (French with the narrow no-break space U+202F for its
// thousands, as current Windows sets it): f(settings) runs with both set, settings 0
// English, 1 German, 2 French.
template <class F>
void ForEachLocaleAndSettings(F f) {
    const char* const locales[] = {"English_United States.1252", "German_Germany.1252", "French_France.1252"};
    const struct {
        const char* name;
        const wchar_t* thousand;
        const wchar_t* decimal;
    } settings[] = {{"English", L",", L"."}, {"German", L".", L","}, {"French", L"\u202F", L","}};
    for (const char* locale : locales)
        for (size_t i = 0; i < std::size(settings); ++i) {
            SCOPED_TRACE(std::string(locale) + ", " + settings[i].name + " settings");
            CLocaleSetting cLocale(locale);
            ASSERT_TRUE(cLocale.set);
            IntlSetting intl(settings[i].thousand, settings[i].decimal);
            f(i);
        }
}
