// The report and base exports of the object-model API: opening, saving and closing
// reports, and what every item has.
#include <memory>

#include "cgreapi_calls.h"

namespace {

// Makes a report object and opens it; the object is deleted again (its window, its
// model and its library reference with it) when the open fails.
template <typename Open>
HGREREPORT OpenReport(Open&& open) {
    return CallCatching(static_cast<HGREREPORT>(nullptr), [&]() -> HGREREPORT {
        auto report = std::make_unique<CGREReport>();
        if (!open(*report)) return nullptr;
        return report.release()->GiveToHandle();
    });
}

// Every kind of item; the report itself is closed, not destroyed as an item.
constexpr uint16_t kAnyItem = GRE_KIND_ALL_MASK & ~GRE_KIND_REPORT;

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
    return CallCatching(LONG{0}, [&]() -> LONG {
        return LONG{CGREReport::Close(CGREReport::FromApiHandle(handle))};
    });
}

LONG WINAPI CGRE_BaseDestroy(HGREREPORT handle, DWORD item) {
    return WithItem<CGREBase>(handle, item, kAnyItem, LONG{0},
                              [](CGREBase& object) -> LONG { return object.Destroy(); });
}

LONG WINAPI CGRE_BaseGetUserLong(HGREREPORT handle, DWORD item) {
    return WithItem<CGREBase>(handle, item, GRE_KIND_ALL_MASK, LONG{0},
                              [](CGREBase& object) { return object.GetUserLong(); });
}

LONG WINAPI CGRE_BaseSetUserLong(HGREREPORT handle, DWORD item, LONG value) {
    return WithItem<CGREBase>(handle, item, GRE_KIND_ALL_MASK, LONG{0},
                              [&](CGREBase& object) { return object.SetUserLong(value); });
}

}  // extern "C"
