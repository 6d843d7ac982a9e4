// The control's in-place design: the Layout command opens the design frame over a copy
// of the control's report; while it is open the control's sheet commands and the host's
// top window are disabled, and a keyboard hook of the thread gives the frame's
// accelerator keys to the frame.
#include "designframe.h"
#include "reportctl.h"

namespace {

CReportCtl* g_handOver = nullptr;

// One in-place designer at a time is served by the hook.
HHOOK g_hook = nullptr;
HWND g_hookFrame = nullptr;
HACCEL g_hookAccel = nullptr;

constexpr LPARAM kKeyUp = static_cast<LPARAM>(0x80000000u);
constexpr LPARAM kExtended = 0x01000000;

}  // namespace

CReportCtl*& DesignHandOver() { return g_handOver; }

CDocTemplate* ReportDesignTemplate() {
    CWinApp* app = CWinApp::GetApp();
    if (!app) return nullptr;
    for (int i = 0; i < app->GetDocTemplateCount(); ++i) {
        CDocTemplate* docTemplate = app->GetDocTemplate(i);
        if (docTemplate->m_nIDResource == IDR_REPORT_DESIGN && docTemplate->m_pDocClass == RUNTIME_CLASS(CReportDoc))
            return docTemplate;
    }
    return nullptr;
}

HHOOK DesignKeyboardHook() { return g_hook; }

LRESULT CALLBACK AccelKeyHookProc(int code, WPARAM key, LPARAM keyData) {
    if (code == HC_ACTION && !(keyData & kKeyUp) && g_hookFrame && g_hookAccel) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool extended = (keyData & kExtended) != 0;
        const bool controlKey =
            control && ((key >= 33 && key <= 122 && !extended) || (key >= 96 && key <= 105 && extended));
        if (controlKey || key == VK_INSERT || key == VK_DELETE) {
            MSG message = {g_hookFrame, WM_KEYDOWN, key, keyData, 0, {}};
            // Only a key that the frame's table took is kept from the window that has the
            // focus: an editor in the designer still gets its Delete.
            if (TranslateAcceleratorA(g_hookFrame, g_hookAccel, &message)) return 1;
        }
    }
    return CallNextHookEx(g_hook, code, key, keyData);
}

HWND CReportCtl::HostTopWindow() const {
    HWND top = m_hWnd;
    for (HWND parent = ::GetParent(top); parent; parent = ::GetParent(parent)) top = parent;
    return top;
}

int CReportCtl::BeginDesignInPlace() {
    if (m_designFrame) {
        ::BringWindowToTop(m_designFrame->m_hWnd);
        return 1;
    }
    CDocTemplate* docTemplate = ReportDesignTemplate();
    if (!docTemplate || !m_properties) return 0;
    g_handOver = this;
    CDocument* document = docTemplate->OpenNewDocument();
    g_handOver = nullptr;
    if (!document) m_designFrame = nullptr;
    if (!m_designFrame) return 0;
    for (UINT id = HVID_DATASOURCE; id <= HVID_GENERAL; ++id) EnableButton(id, FALSE);
    const HWND frame = m_designFrame->m_hWnd;
    const HACCEL accel = static_cast<CFrameWnd*>(m_designFrame)->m_hAccelTable;
    if (frame && accel) {
        g_hookFrame = frame;
        g_hookAccel = accel;
        ::EnableWindow(HostTopWindow(), FALSE);
        g_hook = SetWindowsHookExA(WH_KEYBOARD, AccelKeyHookProc, nullptr, GetCurrentThreadId());
    }
    return 1;
}

void CReportCtl::EndDesignInPlace() {
    if (m_hWnd)
        for (UINT id = HVID_DATASOURCE; id <= HVID_GENERAL; ++id) EnableButton(id, TRUE);
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_hookFrame = nullptr;
    g_hookAccel = nullptr;
    if (m_hWnd) {
        const HWND top = HostTopWindow();
        ::EnableWindow(top, TRUE);
        ::BringWindowToTop(top);
    }
    if (m_designFrame && ::IsWindow(m_designFrame->m_hWnd)) m_designFrame->ShowWindow(SW_HIDE);
    m_designFrame = nullptr;
}

void CReportCtl::CloseDesignFrame() {
    auto* frame = dynamic_cast<CReportFrame*>(m_designFrame);
    if (!frame) return;
    frame->CloseForControl();
    m_designFrame = nullptr;
}

void CReportCtl::OnLayoutCmd() { BeginDesignInPlace(); }

extern "C" HV_API LONG WINAPI HV_DesignReport(HWND window) {
    CTempMapLock lock;
    CReportCtl* control = CReportCtl::FromWindow(window);
    if (!control) return 0;
    return CallCatching<LONG>(0, [&]() -> LONG {
        if (control->IsRunMode()) control->BeginDesignInPlace();
        return 1;
    });
}
