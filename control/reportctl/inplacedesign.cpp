// The control's in-place design: the Layout command opens the design frame over a copy
// of the control's report; while it is open the control's sheet commands and the host's
// top window are disabled, and a keyboard hook of the thread gives the frame's
// accelerator keys to the frame.
#include <algorithm>
#include <vector>

#include "designframe.h"
#include "reportctl.h"

namespace {

CReportCtl* g_handOver = nullptr;

// Every open in-place designer has a hook of its own on its thread, so that one frame
// closing never takes another's hook away.
struct DesignHook {
    const CReportCtl* control;
    HWND frame;
    HACCEL accel;
    HHOOK hook;
    DWORD thread;
};
std::vector<DesignHook> g_hooks;

constexpr LPARAM kKeyUp = static_cast<LPARAM>(0x80000000u);
constexpr LPARAM kExtended = 0x01000000;

// The designer whose frame holds this thread's focus and takes input, if any: keys
// meant for other windows (a dialog over the frame, another host window) are theirs.
bool FocusedDesign(DesignHook& found) {
    const HWND focus = ::GetFocus();
    if (!focus) return false;
    const DWORD thread = ::GetCurrentThreadId();
    for (const DesignHook& h : g_hooks)
        if (h.thread == thread && (focus == h.frame || ::IsChild(h.frame, focus)) && ::IsWindowEnabled(h.frame)) {
            found = h;
            return true;
        }
    return false;
}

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

HHOOK DesignKeyboardHook(const CReportCtl* control) {
    for (const DesignHook& h : g_hooks)
        if (h.control == control) return h.hook;
    return nullptr;
}

extern "C" LRESULT CALLBACK AccelKeyHookProc(int code, WPARAM key, LPARAM keyData) {
    DesignHook design{};
    if (code == HC_ACTION && !(keyData & kKeyUp) && FocusedDesign(design)) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool extended = (keyData & kExtended) != 0;
        const bool controlKey =
            control && ((key >= 33 && key <= 122 && !extended) || (key >= 96 && key <= 105 && extended));
        if (controlKey || key == VK_INSERT || key == VK_DELETE) {
            MSG message = {design.frame, WM_KEYDOWN, key, keyData, 0, {}};
            // Only a key that the frame's table took is kept from the window that has the
            // focus: an editor in the designer still gets its Delete.
            if (TranslateAcceleratorA(design.frame, design.accel, &message)) return 1;
        }
    }
    // The next hook in the chain: the first argument is not used.
    return CallNextHookEx(nullptr, code, key, keyData);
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
        ::EnableWindow(HostTopWindow(), FALSE);
        if (const HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, AccelKeyHookProc, nullptr, GetCurrentThreadId())) {
            g_hooks.push_back({this, frame, accel, hook, GetCurrentThreadId()});
        }
    }
    return 1;
}

void CReportCtl::EndDesignInPlace() {
    if (m_hWnd)
        for (UINT id = HVID_DATASOURCE; id <= HVID_GENERAL; ++id) EnableButton(id, TRUE);
    const auto mine = std::find_if(g_hooks.begin(), g_hooks.end(), [this](const DesignHook& h) { return h.control == this; });
    if (mine != g_hooks.end()) {
        UnhookWindowsHookEx(mine->hook);
        g_hooks.erase(mine);
    }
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
