// The system's default printer ([windows] device=) as it was, written back when the
// guard ends, however the test that changes it ends: the test prefix's printer is shared
// by every test program that runs after it.
#pragma once
#include <windows.h>

#include <string>

struct DefaultPrinterGuard {
    char saved[512] = {};
    DefaultPrinterGuard() { GetProfileStringA("windows", "device", "", saved, sizeof saved); }
    ~DefaultPrinterGuard() { WriteProfileStringA("windows", "device", saved); }
    DefaultPrinterGuard(const DefaultPrinterGuard&) = delete;
    DefaultPrinterGuard& operator=(const DefaultPrinterGuard&) = delete;
};

// Makes the printer of that CUPS queue the system's default printer, as Wine names it;
// an empty name leaves the system without one.
inline void UseAsDefaultPrinter(const std::string& queue) {
    const std::string entry = queue.empty() ? "" : queue + ",wineps.drv,CUPS:" + queue;
    WriteProfileStringA("windows", "device", entry.c_str());
}
