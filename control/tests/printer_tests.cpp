// The printer list over [PrinterPorts] and [windows] written into the prefix's profile
// for the test, and put back afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hvctl.h"

namespace {

// Keeps both sections and puts them back when it goes.
class ProfileSections {
public:
    ProfileSections() {
        std::vector<char> buffer(1 << 16);
        const DWORD got = GetProfileSectionA("PrinterPorts", buffer.data(), DWORD(buffer.size()));
        // The section comes as "name=value" entries, each ended by a null, with one more null
        // after the last. The returned length leaves that final null out, so one is added to keep
        // the empty entry at which the destructor's loop stops.
        ports_.assign(buffer.data(), got + 1);
        char device[512] = {};
        GetProfileStringA("windows", "device", "", device, sizeof device);
        device_ = device;
        // A null key removes the whole section, so the counts in a test depend only on the entries
        // it writes itself.
        WriteProfileStringA("PrinterPorts", nullptr, nullptr);
    }
    ~ProfileSections() {
        WriteProfileStringA("PrinterPorts", nullptr, nullptr);
        // Steps from one entry to the next by its length plus its null. An empty section was kept
        // as a single null, which ends the loop at once.
        for (const char* entry = ports_.c_str(); *entry; entry += std::strlen(entry) + 1) {
            const std::string line = entry;
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                WriteProfileStringA("PrinterPorts", line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
        }
        // A device that was missing or empty is removed rather than written back as an empty
        // value.
        WriteProfileStringA("windows", "device", device_.empty() ? nullptr : device_.c_str());
    }

private:
    std::string ports_;
    std::string device_;
};

struct Printer {
    LONG answer;
    std::string name, driver, port;
};

Printer printerAt(LONG index) {
    // The dash shows whether a buffer was touched: it survives a call that fills nothing, whereas
    // an empty string would look the same as an empty answer.
    char name[256] = "-", driver[256] = "-", port[256] = "-";
    const LONG answer = CPRINTERS_GetPrinter(index, name, driver, port);
    return {answer, name, driver, port};
}

}  // namespace

TEST(Printers, EntriesOfThePrinterPortsSection) {
    ProfileSections kept;
    // The driver ends at the first comma and the port at the second. The blank before "port" is
    // dropped and the two numbers after it are not part of the port.
    WriteProfileStringA("PrinterPorts", "First", "drv, port,15,45");
    WriteProfileStringA("PrinterPorts", "Second", "winspool,LPT1:");
    WriteProfileStringA("PrinterPorts", "Third", "no comma here");
    EXPECT_EQ(CPRINTERS_GetPrinterCount(), 3);
    const Printer first = printerAt(0);
    EXPECT_EQ(first.answer, 1);
    EXPECT_EQ(first.name, "First");
    EXPECT_EQ(first.driver, "drv");
    EXPECT_EQ(first.port, "port");
    const Printer second = printerAt(1);
    EXPECT_EQ(second.port, "LPT1:");
    EXPECT_EQ(printerAt(2).answer, 0) << "a value without a comma";
    // Indexes start at 0, so with three entries 3 is the first one past the end.
    const Printer past = printerAt(3);
    EXPECT_EQ(past.answer, 0);
    EXPECT_EQ(past.name, "-") << "nothing filled";
    EXPECT_EQ(printerAt(-1).answer, 0);

    // Names beyond 4096 bytes all count, and a long name fills 255 characters of its buffer.
    const std::string longName(300, 'N');
    WriteProfileStringA("PrinterPorts", longName.c_str(), "drv,port");
    for (int i = 0; i < 300; ++i) {
        const std::string name = "Printer number " + std::to_string(i);
        WriteProfileStringA("PrinterPorts", name.c_str(), "drv,port");
    }
    // The three entries from above, the long name and the 300 numbered ones.
    ASSERT_EQ(CPRINTERS_GetPrinterCount(), 304);
    std::vector<std::string> names;
    for (LONG i = 0; i < 304; ++i) names.push_back(printerAt(i).name);
    EXPECT_NE(std::find(names.begin(), names.end(), "Printer number 299"), names.end());
    // The buffers hold 256 characters, and the ending null takes one of them, so 255 of the 300
    // letters arrive.
    EXPECT_NE(std::find(names.begin(), names.end(), std::string(255, 'N')), names.end());
}

TEST(Printers, TheDefaultPrinterOfTheWindowsSection) {
    ProfileSections kept;
    struct Case {
        const char* value;
        LONG answer;
        const char *device, *driver, *port;
    } cases[] = {
        {"  PDF, winspool, CUPS:", 1, "PDF", "winspool", "CUPS:"},
        {"PDF,winspool", 0, "", "", ""},
        {"PDF", 0, "", "", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        WriteProfileStringA("windows", "device", c.value);
        char device[256] = {}, driver[256] = {}, port[256] = {};
        EXPECT_EQ(CPRINTERS_GetDefaultPrinter(device, driver, port), c.answer);
        EXPECT_STREQ(device, c.device);
        EXPECT_STREQ(driver, c.driver);
        EXPECT_STREQ(port, c.port);
    }
}
