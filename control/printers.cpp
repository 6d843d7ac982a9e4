// The system's printers as the system profile lists them: the entries of
// [PrinterPorts] (name = driver,port,time-outs) and the default printer of [windows]
// device= (name,driver,port). Nothing here shows a message.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hvctl.h"
#include "wendrix.h"

namespace {

// Callers pass buffers of 256 bytes: at most 255 characters and a terminator go in.
constexpr size_t kFieldRoom = 255;

void copyField(char* buffer, const char* text, size_t length) {
    if (!buffer) return;
    length = length < kFieldRoom ? length : kFieldRoom;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// The key names of [PrinterPorts], the buffer grown until they all fit.
std::vector<std::string> printerNames() {
    std::vector<char> names(4096);
    for (;;) {
        const DWORD got = GetProfileStringA("PrinterPorts", nullptr, "", names.data(), DWORD(names.size()));
        // A list that filled the buffer may have been cut: try again with more room.
        if (got + 2 < names.size()) break;
        names.resize(names.size() * 2);
    }
    std::vector<std::string> list;
    for (const char* name = names.data(); *name; name += std::strlen(name) + 1) list.emplace_back(name);
    return list;
}

}  // namespace

extern "C" HV_API LONG WINAPI CPRINTERS_GetPrinterCount(void) { return LONG(printerNames().size()); }

extern "C" HV_API LONG WINAPI CPRINTERS_GetPrinter(LONG index, LPSTR name, LPSTR driver, LPSTR port) {
    if (index < 0) return 0;
    const auto names = printerNames();
    if (size_t(index) >= names.size()) return 0;
    const std::string& key = names[size_t(index)];
    char value[257] = {};
    GetProfileStringA("PrinterPorts", key.c_str(), "", value, sizeof value);
    const char* comma = std::strchr(value, ',');
    if (!comma) return 0;
    copyField(name, key.data(), key.size());
    copyField(driver, value, size_t(comma - value));
    const char* portStart = ToolsSkipBlanks(comma + 1);
    const char* portEnd = std::strchr(portStart, ',');
    copyField(port, portStart, portEnd ? size_t(portEnd - portStart) : std::strlen(portStart));
    return 1;
}

extern "C" HV_API LONG WINAPI CPRINTERS_GetDefaultPrinter(LPSTR device, LPSTR driver, LPSTR port) {
    char value[257] = {};
    GetProfileStringA("windows", "device", "", value, sizeof value);
    if (!value[0]) return 0;
    const char* deviceStart = ToolsSkipBlanks(value);
    const char* first = std::strchr(deviceStart, ',');
    if (!first) return 0;
    const char* driverStart = ToolsSkipBlanks(first + 1);
    const char* second = std::strchr(driverStart, ',');
    if (!second) return 0;
    const char* portStart = ToolsSkipBlanks(second + 1);
    copyField(device, deviceStart, size_t(first - deviceStart));
    copyField(driver, driverStart, size_t(second - driverStart));
    copyField(port, portStart, std::strlen(portStart));
    return 1;
}
