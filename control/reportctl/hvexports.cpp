// The control's exports for hosts (HV_...) beyond paging, preview, print and rows, and
// the hooks of the host's design environment. Each finds its control first: a window
// that is no report control answers 0 and changes nothing. Temporary reports are
// deleted on every way out.
#include <algorithm>
#include <cstring>
#include <memory>

#include "cgrereport.h"
#include "hoststring.h"
#include "hvctl.h"
#include "reportctl.h"
#include "reportsheet.h"

namespace {

// Bit of button n (1..13) in the mask: 9 Next Page is bit 9, 10 Previous Page bit 8.
int buttonBit(LONG button) {
    if (button < 1 || button > HV_BUTTON_COUNT) return -1;
    if (button == 9) return 9;
    if (button == 10) return 8;
    return int(button - 1);
}

template <typename Action>
LONG withControl(HWND window, Action&& action) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control || !control->m_properties) return 0;
    return CallCatching(LONG{0}, [&]() -> LONG { return action(*control, *control->m_properties); });
}

// Copies a whole name of at most room-1 characters and its terminator.
void copyName(char* buffer, const char* name, size_t room) {
    if (!buffer) return;
    const size_t length = std::min(std::strlen(name), room - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
}

}  // namespace

extern "C" {

HV_API LONG WINAPI HV_ApplyProperties(HWND window) {
    return withControl(window, [](CReportCtl&, CReportCtlProperties& p) -> LONG {
        CGREReport report;
        if (!p.LoadReportDesign(&report)) return 0;
        p.ApplyProperties(&report);
        return 1;
    });
}

HV_API HGREREPORT WINAPI HV_AttachReport(HWND window) {
    HGREREPORT handle = nullptr;
    withControl(window, [&](CReportCtl&, CReportCtlProperties& p) -> LONG {
        auto report = std::make_unique<CGREReport>();
        if (!p.LoadReportDesign(report.get())) return 0;
        handle = report.release()->GiveToHandle();
        return 1;
    });
    return handle;
}

HV_API LONG WINAPI HV_DetachReport(HWND, HGREREPORT handle) {
    // No report detaches nothing (1); a report the handle does not own, such as the
    // control's own that an event hands out, is refused (0).
    return CallCatching(LONG{1}, [&]() -> LONG {
        CGREReport* report = CGREReport::FromApiHandle(handle);
        return report ? LONG{CGREReport::Close(report)} : 1;
    });
}

HV_API LONG WINAPI HV_GetInPlacePreview(HWND window) {
    return withControl(window, [](CReportCtl&, CReportCtlProperties& p) -> LONG { return (p.m_flags & HVF_PREVIEW) ? 1 : 0; });
}

HV_API LONG WINAPI HV_GetReportFileName(HWND window, HostString* text) {
    return withControl(window, [&](CReportCtl&, CReportCtlProperties& p) -> LONG {
        CHostString(p.m_file).ToHandle(text);
        return 1;
    });
}

HV_API LONG WINAPI HV_GetShowScrollBars(HWND window) {
    return withControl(window, [](CReportCtl&, CReportCtlProperties& p) -> LONG { return (p.m_flags & HVF_SCROLLBARS) ? 1 : 0; });
}

HV_API LONG WINAPI HV_GetShowToolBarButton(HWND window, LONG button) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties&) -> LONG {
        const int bit = buttonBit(button);
        return bit < 0 ? 0 : LONG((c.m_buttonMask >> bit) & 1);
    });
}

HV_API LONG WINAPI HV_ReplaceReport(HWND window, HGREREPORT handle) {
    return withControl(window, [&](CReportCtl&, CReportCtlProperties& p) -> LONG {
        // No report changes nothing; a save that failed (the engine has said why) answers 0.
        CGREReport* report = CGREReport::FromApiHandle(handle);
        if (!report) return 1;
        return p.SaveReportDesign(report) ? 1 : 0;
    });
}

HV_API LONG WINAPI HV_ResetProperties(HWND window) {
    return withControl(window, [](CReportCtl& c, CReportCtlProperties&) -> LONG { return c.ResetProperties(), 1; });
}

HV_API LONG WINAPI HV_SaveReportToFile(HWND window, LPCSTR path) {
    return withControl(window, [&](CReportCtl&, CReportCtlProperties& p) -> LONG {
        if (!path) return 0;
        CGREReport report;
        if (!p.LoadReportDesign(&report)) return 0;
        const CString former = p.m_file;
        p.m_file = path;
        // A save that failed (the engine has said why) answers 0.
        const int saved = p.SaveReportDesign(&report);
        p.m_file = former;
        return saved ? 1 : 0;
    });
}

HV_API LONG WINAPI HV_SetInPlacePreview(HWND window, LONG on) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties& p) -> LONG {
        const bool now = (p.m_flags & HVF_PREVIEW) != 0;
        if (now == (on != 0)) return 1;
        p.m_flags = on ? (p.m_flags | HVF_PREVIEW) : (p.m_flags & ~HVF_PREVIEW);
        c.SaveReportProp();
        if (on)
            c.StartInPlacePreview();
        else
            c.StopInPlacePreview();
        if (c.m_hWnd) c.Invalidate();
        return 1;
    });
}

HV_API LONG WINAPI HV_SetReportFileName(HWND window, LPCSTR path) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties& p) -> LONG {
        if (!path) return 0;
        p.m_file = path;
        c.SaveReportProp();
        return 1;
    });
}

HV_API LONG WINAPI HV_SetShowScrollBars(HWND window, LONG on) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties& p) -> LONG {
        p.m_flags = on ? (p.m_flags | HVF_SCROLLBARS) : (p.m_flags & ~HVF_SCROLLBARS);
        c.m_panel.UpdateScrollBars();
        c.SaveReportProp();
        return 1;
    });
}

HV_API LONG WINAPI HV_SetShowToolBarButton(HWND window, LONG button, LONG show) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties&) -> LONG {
        const int bit = buttonBit(button);
        if (bit >= 0) c.m_buttonMask = (show & 1) ? (c.m_buttonMask | (1u << bit)) : (c.m_buttonMask & ~(1u << bit));
        // Every number, valid or not, lays the control out again (and stores the settings).
        c.ApplyToolBarLayout();
        if (c.m_hWnd) c.Invalidate();
        return 1;
    });
}

// ---- hooks of the host's design environment

HV_API LONG WINAPI GetDataSource(HWND window, LPSTR buffer) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties& p) -> LONG {
        if (p.m_source.GetLength()) {
            copyName(buffer, p.m_source, 80);
        } else {
            copyName(buffer, "", 80);
            c.RefreshReportCtl();
        }
        return 1;
    });
}

HV_API LONG WINAPI GetFileName(HWND window, LPSTR buffer) {
    return withControl(window, [&](CReportCtl&, CReportCtlProperties& p) -> LONG {
        copyName(buffer, p.m_file, 616);
        return 1;
    });
}

HV_API LONG WINAPI NotifySourceAttach(HWND window) {
    return withControl(window, [](CReportCtl& c, CReportCtlProperties&) -> LONG { return c.RefreshReportCtl(), 1; });
}

HV_API LONG WINAPI SWinPropEditor(HWND owner, HWND window) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties&) -> LONG {
        c.OpenPropertySheet(owner ? CWnd::FromHandle(owner) : nullptr, 0);
        return 1;
    });
}

HV_API LONG WINAPI SWinPropGetCommand(DWORD, LPSTR buffer) {
    if (!buffer) return 0;
    const CString text = ClLoadString(1320);
    std::memcpy(buffer, static_cast<const char*>(text), size_t(text.GetLength()) + 1);
    return text.GetLength();
}

HV_API LONG WINAPI SWinPropHelp(DWORD, HWND window) {
    return withControl(window, [&](CReportCtl& c, CReportCtlProperties&) -> LONG {
        c.m_helpUsed = 1;
        WinHelpA(c.m_hWnd, "HVREPORT.HLP", HELP_CONTENTS, 0);
        return 1;
    });
}

}  // extern "C"
