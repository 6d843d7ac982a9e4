// The device and font manager and the drawing units, started for one test and
// stopped after it, as the engine's start-up and shut-down do.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "gregdi.h"
#include "spm.h"

class DrawingLayer : public ::testing::Test {
protected:
    void SetUp() override {
        SpmStartup();
        GreGdiInit();
    }
    void TearDown() override {
        GreGdiCacheRelease();
        SpmShutdown();
    }
};

// The default printer as the system profile names it: device, driver, port.
struct PrinterNames {
    std::string device, driver, port;
};
inline PrinterNames DefaultPrinter() {
    char text[256] = {};
    GetProfileStringA("windows", "device", "", text, sizeof text);
    PrinterNames p;
    std::string s = text;
    const size_t a = s.find(',');
    const size_t b = a == std::string::npos ? a : s.find(',', a + 1);
    if (b == std::string::npos) return p;
    p.device = s.substr(0, a);
    p.driver = s.substr(a + 1, b - a - 1);
    p.port = s.substr(b + 1);
    return p;
}
