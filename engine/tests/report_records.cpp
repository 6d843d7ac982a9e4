/*
 * Reads a whole file into a byte vector, patches single words in it and writes it out again. The
 * setters work only on the vector that FileBytes returned, so a change reaches the disk when
 * PutFileBytes replaces the file. Every patch overwrites two bytes in place, low byte first, so
 * record lengths stay valid.
 */
#include "report_records.h"

#include <windows.h>

#include <algorithm>

std::vector<uint8_t> FileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    // A failed read counts as 0 bytes, so the caller gets an empty vector, as for a file that
    // cannot be opened.
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

void PutFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

void SetReportVersion(std::vector<uint8_t>& report, uint16_t version) {
    if (report.size() < 16) return;
    report[14] = static_cast<uint8_t>(version);
    report[15] = static_cast<uint8_t>(version >> 8);
}

bool SetRecordType(std::vector<uint8_t>& report, uint16_t type, const std::string& holding, uint16_t newType) {
    // With the terminator, "Total" is not found in "Totals", though it is in "SubTotal".
    const std::string text = holding + '\0';
    // Records: a 32-bit length (frame included), a 16-bit type, the payload.
    for (size_t at = 0; at + 6 <= report.size();) {
        const uint32_t length = report[at] | (report[at + 1] << 8) | (report[at + 2] << 16) | (report[at + 3] << 24);
        // A length of 0 would keep the loop at the same record forever, and one past the end would
        // let the search leave the vector.
        if (length < 6 || at + length > report.size()) return false;
        const uint16_t recordType = static_cast<uint16_t>(report[at + 4] | (report[at + 5] << 8));
        const auto begin = report.begin() + static_cast<std::ptrdiff_t>(at);
        if (recordType == type && std::search(begin, begin + length, text.begin(), text.end()) != begin + length) {
            report[at + 4] = static_cast<uint8_t>(newType);
            report[at + 5] = static_cast<uint8_t>(newType >> 8);
            return true;
        }
        at += length;
    }
    return false;
}
