// A host program of the report writer's object-model API: loads parvane.dll by name,
// finds the CGRE_ exports with GetProcAddress, opens a report file, reads its default
// font and page margins, widens the margins, saves the report under a new name, closes
// it, and opens the new file to show the change.
//
// Usage: api_demo report.hvl copy.hvl
#include <windows.h>

#include <cstdio>

#include "bastrel.h"
#include "cgreapi.h"
#include "output_folder.h"

namespace {

template <class T>
T entry(HMODULE module, const char* name) {
    T proc = reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (!proc) std::printf("missing export %s\n", name);
    return proc;
}

struct Api {
    explicit Api(HMODULE parvane, HMODULE bastrel)
        : open(entry<decltype(&CGRE_ReportOpenReportFromFile)>(parvane, "CGRE_ReportOpenReportFromFile")),
          save(entry<decltype(&CGRE_ReportSaveToFile)>(parvane, "CGRE_ReportSaveToFile")),
          close(entry<decltype(&CGRE_ReportClose)>(parvane, "CGRE_ReportClose")),
          font(entry<decltype(&CGRE_ReportGetDefaultFont)>(parvane, "CGRE_ReportGetDefaultFont")),
          margins(entry<decltype(&CGRE_ReportGetPageMargins)>(parvane, "CGRE_ReportGetPageMargins")),
          setMargins(entry<decltype(&CGRE_ReportSetPageMargins)>(parvane, "CGRE_ReportSetPageMargins")),
          lock(reinterpret_cast<decltype(&BastrelStringLock)>(
              reinterpret_cast<void*>(GetProcAddress(bastrel, MAKEINTRESOURCEA(38))))),
          freeString(entry<decltype(&BastrelStringFree)>(bastrel, "BastrelStringFree")) {}
    bool complete() const { return open && save && close && font && margins && setMargins && lock && freeString; }

    decltype(&CGRE_ReportOpenReportFromFile) open;
    decltype(&CGRE_ReportSaveToFile) save;
    decltype(&CGRE_ReportClose) close;
    decltype(&CGRE_ReportGetDefaultFont) font;
    decltype(&CGRE_ReportGetPageMargins) margins;
    decltype(&CGRE_ReportSetPageMargins) setMargins;
    decltype(&BastrelStringLock) lock;
    decltype(&BastrelStringFree) freeString;
};

void showMargins(const Api& api, HGREREPORT report) {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    api.margins(report, &left, &top, &right, &bottom);
    std::printf("  margins (thousandths of an inch): left %ld, top %ld, right %ld, bottom %ld\n", left, top, right,
                bottom);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: api_demo report.hvl copy.hvl\n");
        return 2;
    }
    if (!demo::OutputFolderOf(argv[2])) return 1;
    HMODULE parvane = LoadLibraryA("parvane.dll");
    HMODULE bastrel = LoadLibraryA("bastrel.dll");
    if (!parvane || !bastrel) {
        std::printf("parvane.dll or bastrel.dll did not load\n");
        return 1;
    }
    const Api api(parvane, bastrel);
    if (!api.complete()) return 1;

    HGREREPORT report = api.open(argv[1]);
    if (!report) {
        std::printf("%s did not open\n", argv[1]);
        return 1;
    }
    std::printf("opened %s\n", argv[1]);
    HostString face = 0;
    LONG height = 0, bold = 0, italic = 0, strikeOut = 0, underline = 0;
    if (api.font(report, &face, &height, &bold, &italic, &strikeOut, &underline)) {
        std::printf("  default font: %s, height %ld%s%s\n", api.lock(face, nullptr), height, bold ? ", bold" : "",
                    italic ? ", italic" : "");
        api.freeString(face);
    }
    showMargins(api, report);

    LONG left = 0, top = 0, right = 0, bottom = 0;
    api.margins(report, &left, &top, &right, &bottom);
    if (!api.setMargins(report, left + 250, top, right + 250, bottom)) std::printf("  the margins were refused\n");
    const bool saved = api.save(report, argv[2]) != 0;
    std::printf("widened the side margins by a quarter inch and saved as %s: %s\n", argv[2], saved ? "done" : "failed");
    api.close(report);
    if (!saved) return 1;

    HGREREPORT copy = api.open(argv[2]);
    if (!copy) {
        std::printf("%s did not open\n", argv[2]);
        return 1;
    }
    std::printf("opened %s again\n", argv[2]);
    showMargins(api, copy);
    api.close(copy);
    return 0;
}
