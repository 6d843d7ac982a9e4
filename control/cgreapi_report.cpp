// The report and base exports of the object-model API. Each checks its arguments,
// finds the live report object that the handle names (a handle that names none is
// refused without being used), runs one operation and turns exceptions into 0.
#include <memory>

#include "cgrereport.h"
#include "hoststring.h"

namespace {

// The report object, the operation on it, or `failed` for a handle of no open report.
template <typename Result, typename Work>
Result WithReport(HGREREPORT handle, Result failed, Work&& work) {
    return CallCatching(failed, [&]() -> Result {
        CGREReport* report = CGREReport::FromApiHandle(handle);
        return report ? work(*report) : failed;
    });
}

// Makes a report object and opens it; the object is deleted again (its window, its
// model and its library reference with it) when the open fails.
template <typename Open>
HGREREPORT OpenReport(Open&& open) {
    return CallCatching(static_cast<HGREREPORT>(nullptr), [&]() -> HGREREPORT {
        auto report = std::make_unique<CGREReport>();
        if (!open(*report)) return nullptr;
        return report.release()->GetApiHandle();
    });
}

// An item object of the report for the length of one call.
template <typename Work>
LONG WithItem(HGREREPORT handle, DWORD item, Work&& work) {
    if (!item) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        CGREBase object(&report, item);
        const LONG result = work(object);
        object.Detach();
        return result;
    });
}

}  // namespace

extern "C" {

HGREREPORT WINAPI CGRE_ReportOpenReportFromFile(LPCSTR path) {
    if (!path) return nullptr;
    return OpenReport([&](CGREReport& report) { return report.OpenFromFile(path); });
}

HGREREPORT WINAPI CGRE_ReportOpenReportFromMemory(HGLOBAL block) {
    if (!block) return nullptr;
    return OpenReport([&](CGREReport& report) { return report.OpenFromMemory(block); });
}

HGREREPORT WINAPI CGRE_ReportOpenReportNew(void) {
    return OpenReport([](CGREReport& report) { return report.OpenNew(); });
}

LONG WINAPI CGRE_ReportSaveToFile(HGREREPORT handle, LPCSTR path) {
    if (!path) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SaveToFile(path); });
}

LONG WINAPI CGRE_ReportSaveToMemory(HGREREPORT handle, HGLOBAL* block) {
    if (!block || !*block) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG { return report.SaveToMemory(block); });
}

LONG WINAPI CGRE_ReportClose(HGREREPORT handle) {
    return WithReport(handle, LONG{0}, [](CGREReport& report) -> LONG {
        report.Detach();
        delete &report;
        return 1;
    });
}

LONG WINAPI CGRE_BaseDestroy(HGREREPORT handle, DWORD item) {
    // 1 whatever the engine answered: an item that the engine does not know is gone.
    return WithItem(handle, item, [](CGREBase& object) -> LONG {
        object.Destroy();
        return 1;
    });
}

LONG WINAPI CGRE_BaseGetUserLong(HGREREPORT handle, DWORD item) {
    return WithItem(handle, item, [](CGREBase& object) { return object.GetUserLong(); });
}

LONG WINAPI CGRE_BaseSetUserLong(HGREREPORT handle, DWORD item, LONG value) {
    return WithItem(handle, item, [&](CGREBase& object) { return object.SetUserLong(value); });
}

LONG WINAPI CGRE_ReportGetDefaultFont(HGREREPORT handle, HostString* faceName, LONG* height, LONG* bold,
                                      LONG* italic, LONG* strikeOut, LONG* underline) {
    if (!faceName || !height || !bold || !italic || !strikeOut || !underline) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        LOGFONTA font{};
        report.GetDefaultFont(&font);
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        if (!CHostString(font.lfFaceName).ToHandle(faceName)) return 0;
        *height = font.lfHeight;
        *bold = font.lfWeight == FW_BOLD ? 1 : 0;
        *italic = font.lfItalic ? 1 : 0;
        *strikeOut = font.lfStrikeOut ? 1 : 0;
        *underline = font.lfUnderline ? 1 : 0;
        return 1;
    });
}

LONG WINAPI CGRE_ReportGetPageMargins(HGREREPORT handle, LONG* left, LONG* top, LONG* right, LONG* bottom) {
    if (!left || !top || !right || !bottom) return 0;
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        GreMargins margins{};
        report.GetPageMargins(&margins);
        *left = margins.left;
        *top = margins.top;
        *right = margins.right;
        *bottom = margins.bottom;
        return 1;
    });
}

LONG WINAPI CGRE_ReportSetPageMargins(HGREREPORT handle, LONG left, LONG top, LONG right, LONG bottom) {
    return WithReport(handle, LONG{0}, [&](CGREReport& report) -> LONG {
        const GreMargins margins{left, top, right, bottom};
        return report.SetPageMargins(&margins);
    });
}

}  // extern "C"
