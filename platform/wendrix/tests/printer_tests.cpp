/*
 * Queries a real installed printer for its default names and ports, device modes, paper metrics
 * and paper list. Each test checks the answers for that printer, then asks for one that does not
 * exist to fix what a failed call returns. Device modes and paper lists arrive as global memory
 * that the caller must unlock and free. The tests share no state, but the first needs this printer
 * to be the default.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "wendrix.h"

namespace {

// The test session's printer: CUPS "PDF" through Wine's PostScript driver.
constexpr const char* kDevice = "PDF";
constexpr const char* kDriver = "wineps";
constexpr const char* kPort = "CUPS:PDF";

// Owns the block it is given: dm points into the locked memory, so it is valid only while this
// object lives. A null block leaves dm null and the destructor idle, so a test can check dm after
// a failed call.
struct DevMode {
    HGLOBAL block;
    DEVMODEA* dm;
    explicit DevMode(HGLOBAL b) : block(b), dm(b ? static_cast<DEVMODEA*>(GlobalLock(b)) : nullptr) {}
    ~DevMode() {
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
    }
};

TEST(Printers, DefaultPrinterAndItsPorts) {
    char device[TOOLS_DEVICE_SIZE], driver[TOOLS_DRIVER_SIZE], port[TOOLS_PORT_SIZE];
    ASSERT_TRUE(ToolsGetDefaultPrinter(device, driver, port));
    EXPECT_STREQ(device, kDevice);
    EXPECT_STREQ(driver, kDriver);  // "wineps.drv" without its extension, to fit 9 bytes
    EXPECT_STREQ(port, kPort);
    char ports[128];
    ASSERT_TRUE(ToolsGetPrinterPorts(kDevice, driver, ports, sizeof ports));
    EXPECT_STREQ(driver, kDriver);
    EXPECT_STREQ(ports, kPort);  // the time-outs of the entry are left out
    // ports still holds "CUPS:PDF" from the call above, so the empty string below shows that a
    // failed lookup clears the buffer.
    EXPECT_FALSE(ToolsGetPrinterPorts("No Such Printer", driver, ports, sizeof ports));
    EXPECT_STREQ(ports, "");
    EXPECT_FALSE(ToolsGetPrinterPorts(nullptr, driver, ports, sizeof ports));
}

TEST(Printers, DeviceModesForAPaper) {
    {
        DevMode mode(ToolsGetDevMode(kDevice, kDriver, kPort, 0));
        ASSERT_NE(mode.dm, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(mode.dm->dmDeviceName), kDevice);
        // The driver's private data follows the public structure, so the block must hold both
        // sizes together.
        EXPECT_GE(GlobalSize(mode.block), static_cast<SIZE_T>(mode.dm->dmSize + mode.dm->dmDriverExtra));
    }
    {
        DevMode letter(ToolsGetDevMode(kDevice, kDriver, kPort, DMPAPER_LETTER));
        ASSERT_NE(letter.dm, nullptr);
        EXPECT_TRUE(letter.dm->dmFields & DM_PAPERSIZE);
        EXPECT_EQ(letter.dm->dmPaperSize, DMPAPER_LETTER);
    }
    {
        DevMode user(ToolsGetDevMode(kDevice, kDriver, kPort, DMPAPER_USER));
        ASSERT_NE(user.dm, nullptr);
        EXPECT_EQ(user.dm->dmPaperSize, DMPAPER_USER);  // the caller gives its length and width
    }
    EXPECT_EQ(ToolsGetDevMode("No Such Printer", kDriver, kPort, 0), nullptr);
    EXPECT_EQ(ToolsGetDevMode("", kDriver, kPort, 0), nullptr);
}

TEST(Printers, MetricsInTenthsOfAMillimetreAndPortrait) {
    DevMode letter(ToolsGetDevMode(kDevice, kDriver, kPort, DMPAPER_LETTER));
    ASSERT_NE(letter.dm, nullptr);
    ToolsPrinterMetrics m{};
    // The driver comes before the device here, the reverse of the other calls.
    ASSERT_TRUE(ToolsGetPrinterMetrics(kDriver, kDevice, kPort, letter.dm, &m));
    EXPECT_EQ(m.paperCode, DMPAPER_LETTER);
    // Letter is 8.5 by 11 inches: 8.5 * 254 = 2159 and 11 * 254 = 2794.
    EXPECT_NEAR(m.paperWidth, 2159, 1);
    EXPECT_NEAR(m.paperHeight, 2794, 1);
    EXPECT_GE(m.offsetLeft, 0);
    EXPECT_GE(m.offsetBottom, 0);
    // Landscape still reports the paper upright: the caller turns it.
    letter.dm->dmFields |= DM_ORIENTATION;
    letter.dm->dmOrientation = DMORIENT_LANDSCAPE;
    ToolsPrinterMetrics turned{};
    ASSERT_TRUE(ToolsGetPrinterMetrics(kDriver, kDevice, kPort, letter.dm, &turned));
    EXPECT_EQ(turned.paperWidth, m.paperWidth);
    EXPECT_EQ(turned.paperHeight, m.paperHeight);
    // Without a device mode: the printer's own paper.
    DevMode own(ToolsGetDevMode(kDevice, kDriver, kPort, 0));
    ToolsPrinterMetrics plain{};
    ASSERT_TRUE(ToolsGetPrinterMetrics(kDriver, kDevice, kPort, nullptr, &plain));
    EXPECT_EQ(plain.paperCode, own.dm->dmPaperSize);
    EXPECT_FALSE(ToolsGetPrinterMetrics(kDriver, "No Such Printer", kPort, nullptr, &plain));
}

TEST(Printers, PaperList) {
    HGLOBAL codes = nullptr, sizes = nullptr;
    const int32_t n = ToolsGetPaperSizes(kDevice, kDriver, kPort, nullptr, &codes, &sizes);
    ASSERT_GT(n, 5);
    ASSERT_NE(codes, nullptr);
    ASSERT_NE(sizes, nullptr);
    const auto* c = static_cast<const WORD*>(GlobalLock(codes));
    const auto* s = static_cast<const POINT*>(GlobalLock(sizes));
    bool a4 = false, letter = false;
    for (int i = 0; i < n; ++i) {
        // The two lists run in parallel, so index i names one paper in both. The flag stays false
        // if the code is missing or its size differs.
        if (c[i] == DMPAPER_A4) a4 = s[i].x == 2099 && s[i].y == 2970;
        if (c[i] == DMPAPER_LETTER) letter = s[i].x == 2159 && s[i].y == 2794;
    }
    EXPECT_TRUE(a4);
    EXPECT_TRUE(letter);
    GlobalUnlock(codes);
    GlobalUnlock(sizes);
    GlobalFree(codes);
    GlobalFree(sizes);
    // Both variables still hold the freed handles, so the null checks prove that a failed call
    // resets them.
    EXPECT_EQ(ToolsGetPaperSizes("No Such Printer", kDriver, kPort, nullptr, &codes, &sizes), 0);
    EXPECT_EQ(codes, nullptr);
    EXPECT_EQ(sizes, nullptr);
}

}  // namespace
