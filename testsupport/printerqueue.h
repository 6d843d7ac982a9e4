// Printers and regional settings of a test's own. The printers are CUPS queues of the
// PDF printer's driver whose paper is another than the shared PDF printer's (which other
// test runs print to at the same time, and whose settings are never changed), made by
// scripts/print-queues before the test program starts (Wine lists a prefix's printers to
// the programs that start while no other program of the prefix has asked for them), and
// named in the build folder's print-queues. The user's regional settings of a country are
// set in this process as the system's own settings dialog sets them, and put back after.
#pragma once
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "defaultprinter.h"
#include "unixshell.h"

struct TestPrinters {
    std::string a4, letter;  // empty when scripts/print-queues made none
    bool made() const { return !a4.empty() && !letter.empty(); }
};

// The printers that scripts/print-queues made for this build folder (the test program's
// folder's parent).
inline TestPrinters TheTestPrinters() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    for (int up = 0; up < 2; ++up) folder.resize(folder.find_last_of("\\/"));
    std::ifstream names(folder + "\\print-queues");
    TestPrinters printers;
    std::getline(names, printers.a4);
    std::getline(names, printers.letter);
    return printers;
}

// A country's regional settings: the measure (0 metric, 1 U.S.), the paper (9 A4, 1
// Letter), the decimal and thousands marks and the list separator.
struct RegionalSettings {
    const char* country;
    const char* measure;
    const char* paper;
    const char* decimal;
    const char* thousand;
    const char* list;
};
inline constexpr RegionalSettings kRegionalSettings[] = {
    {"German", "0", "9", ",", ".", ";"},
    {"French", "0", "9", ",", "\xA0", ";"},
    {"UK", "0", "9", ".", ",", ","},
    {"US", "1", "1", ".", ",", ","},
};

class RegionalSettingsInUse {
public:
    explicit RegionalSettingsInUse(const RegionalSettings& settings) {
        for (size_t i = 0; i < std::size(kTypes); ++i) {
            char value[16] = {};
            GetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], value, sizeof value);
            saved_.push_back(value);
        }
        const char* const values[] = {settings.measure, settings.paper, settings.decimal, settings.thousand,
                                      settings.list};
        for (size_t i = 0; i < std::size(kTypes); ++i) SetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], values[i]);
    }
    ~RegionalSettingsInUse() {
        for (size_t i = 0; i < std::size(kTypes); ++i) SetLocaleInfoA(LOCALE_USER_DEFAULT, kTypes[i], saved_[i].c_str());
    }
    RegionalSettingsInUse(const RegionalSettingsInUse&) = delete;
    RegionalSettingsInUse& operator=(const RegionalSettingsInUse&) = delete;

private:
    static constexpr LCTYPE kTypes[] = {LOCALE_IMEASURE, LOCALE_IPAPERSIZE, LOCALE_SDECIMAL, LOCALE_STHOUSAND,
                                        LOCALE_SLIST};
    InternationalValues registry_;  // as the prefix held them, put back last
    std::vector<std::string> saved_;
};

// Each of the tests' printers (A4, Letter) and none, under each country's settings, in
// turn the system's default printer and the user's settings: f(queue, a4, metric) runs with
// them, `a4` saying whether the paper that a new report takes is A4 (no printer: the
// settings' paper), `metric` the user's measure. The default printer is put back after.
template <class F>
void ForEachPrinterAndSettings(const TestPrinters& own, F f) {
    const DefaultPrinterGuard keep;
    const struct {
        std::string queue;
        bool a4;
    } printers[] = {{own.a4, true}, {own.letter, false}, {"", false}};
    for (const auto& printer : printers)
        for (const RegionalSettings& settings : kRegionalSettings) {
            SCOPED_TRACE((printer.queue.empty() ? std::string("no printer") : printer.queue) + ", " + settings.country +
                         " settings");
            UseAsDefaultPrinter(printer.queue);
            const RegionalSettingsInUse regional(settings);
            f(printer.queue, printer.queue.empty() ? settings.paper[0] == '9' : printer.a4, settings.measure[0] == '0');
        }
}

// One of the tests' printers paused at its CUPS server as its user pauses it (documents
// wait in its queue), and resumed when the test ends, however it ends: its waiting
// documents then come out.
class PausedPrinter {
public:
    explicit PausedPrinter(const std::string& queue) : queue_(queue) { paused_ = control("cupsdisable") == "done\n"; }
    ~PausedPrinter() { resume(); }
    PausedPrinter(const PausedPrinter&) = delete;
    PausedPrinter& operator=(const PausedPrinter&) = delete;
    bool paused() const { return paused_; }
    void resume() {
        if (paused_) control("cupsenable");
        paused_ = false;
    }

private:
    std::string control(const char* command) const {
        return runUnixScript(std::string(command) + "-" + queue_,
                             "if [ \"$(id -u)\" = 0 ]; then " + std::string(command) + " " + queue_ + "; else sudo " +
                                 command + " " + queue_ + "; fi && echo done > \"$OUT\"",
                             30000);
    }
    std::string queue_;
    bool paused_ = false;
};
