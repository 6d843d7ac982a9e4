// Where the PDF printer puts a printed document, and the size of files: for the sample
// host programs and the benchmarks that print and export the orders report.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output_folder.h"

namespace orders {

// A document name of its own, so that its PDF is found among the others.
inline std::string UniqueDocumentName(const char* prefix) {
    return std::string(prefix) + std::to_string(GetTickCount()) + "p" + std::to_string(GetCurrentProcessId());
}

// The size of a file, -1 when it is not there.
inline int64_t FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The folder the PDF printer writes into, with a closing separator: the printing user's
// ~/PDF, from the home folder that Wine names (WINEHOMEDIR, "\\??\\Z:\\root").
inline std::string PdfFolder() {
    const char* wine = std::getenv("WINEHOMEDIR");
    std::string home = wine ? wine : "";
    if (home.rfind("\\??\\", 0) == 0) home.erase(0, 4);
    if (home.empty()) return "";
    return home + "\\PDF\\";
}

// The PDF that the CUPS PDF printer made of the document (in the printing user's ~/PDF,
// named after the document), once its size holds still; "" when none came within the
// time given.
inline std::string WaitForPdf(const std::string& documentName, DWORD timeoutMs = 600000) {
    const std::string folder = PdfFolder();
    if (folder.empty()) return "";
    const DWORD start = GetTickCount();
    int64_t last = -1;
    while (GetTickCount() - start < timeoutMs) {
        WIN32_FIND_DATAA found{};
        HANDLE search = FindFirstFileA((folder + "*" + documentName + "*.pdf").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            const std::string path = folder + found.cFileName;
            const int64_t size = FileSize(path);
            if (size > 0 && size == last) return path;
            last = size;
            Sleep(200);
            continue;
        }
        Sleep(50);
    }
    return "";
}

// The PDF that the printer makes of a printed document, copied to the target once it is
// there, the printer's own copy then removed. A failure names its step: no PDF came into
// the printer's folder in time, or the PDF came and the copy failed (the PDF is then
// kept, and named, where the printer put it).
inline bool CopyPrintedPdf(const std::string& documentName, const std::string& target, DWORD timeoutMs = 120000) {
    const std::string printed = WaitForPdf(documentName, timeoutMs);
    if (printed.empty()) {
        std::fprintf(stderr, "printed, but no PDF of it came into %s within %lu s\n", PdfFolder().c_str(),
                     static_cast<unsigned long>(timeoutMs / 1000));
        return false;
    }
    if (!CopyFileA(printed.c_str(), target.c_str(), FALSE)) {
        const std::string why = demo::ReasonOf(GetLastError());
        std::fprintf(stderr, "printed as %s, but it could not be copied to %s: %s\n", printed.c_str(), target.c_str(),
                     why.c_str());
        return false;
    }
    DeleteFileA(printed.c_str());
    return true;
}

}  // namespace orders
