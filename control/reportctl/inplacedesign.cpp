// The control's in-place design: the Layout command opens the design frame over a copy
// of the control's report; while it is open the control's sheet commands and the host's
// top window are disabled, a keyboard hook of the thread gives the frame's accelerator
// keys to the frame, and a window hook of the thread asks the frame's question before a
// window whose going takes the control goes.
#include <algorithm>
#include <memory>
#include <vector>

#include "designframe.h"
#include "modalloop.h"
#include "reportctl.h"

namespace {

CReportCtl* g_handOver = nullptr;

// Every open in-place designer has hooks of its own on its thread, so that one frame
// closing never takes another's away.
struct OpenDesign {
    const CReportCtl* control;
    HWND controlWindow;
    HWND frame;
    // The host's top window that the designer disabled (null when it disabled none): it
    // is given back once no designer holds it. The hold keeps it disabled while modal
    // windows over it (the host's own boxes) come and go.
    HWND host;
    HACCEL accel;
    HHOOK keys;
    HHOOK destroy;
    DWORD thread;
    std::shared_ptr<modalloop::HostHold> hold;
};
std::vector<OpenDesign> g_designs;

constexpr LPARAM kKeyUp = static_cast<LPARAM>(0x80000000u);
constexpr LPARAM kExtended = 0x01000000;

// The designer whose frame holds this thread's focus and takes input, if any: keys
// meant for other windows (a dialog over the frame, another host window) are theirs.
bool FocusedDesign(OpenDesign& found) {
    const HWND focus = ::GetFocus();
    if (!focus) return false;
    const DWORD thread = ::GetCurrentThreadId();
    for (const OpenDesign& d : g_designs)
        if (d.thread == thread && d.keys && (focus == d.frame || ::IsChild(d.frame, focus)) &&
            ::IsWindowEnabled(d.frame)) {
            found = d;
            return true;
        }
    return false;
}

// Whether the window that goes takes the control with it: the control itself, one of
// its ancestors, or a window that owns (directly or through others) its top window.
bool goesWith(HWND control, HWND going) {
    if (!control || !going || !::IsWindow(control)) return false;
    if (control == going || ::IsChild(going, control)) return true;
    for (HWND top = ::GetAncestor(control, GA_ROOT); top; top = ::GetWindow(top, GW_OWNER))
        if (top == going) return true;
    return false;
}

// Before the window goes (its hiding, its owned windows, its WM_DESTROY: a host that
// quits there has not quit yet), each designer of this thread whose control goes with it
// asks its question.
LRESULT CALLBACK DesignDestroyHookProc(int code, WPARAM window, LPARAM data) {
    if (code == HCBT_DESTROYWND) {
        const HWND going = reinterpret_cast<HWND>(window);
        const DWORD thread = ::GetCurrentThreadId();
        // The question runs a loop in which designers open and close: the frames first.
        std::vector<HWND> frames;
        for (const OpenDesign& d : g_designs)
            if (d.thread == thread && goesWith(d.controlWindow, going)) frames.push_back(d.frame);
        for (HWND frame : frames)
            if (auto* object = dynamic_cast<CReportFrame*>(CWnd::FromHandlePermanent(frame)))
                object->AskBeforeControlGoes();
    }
    // The next hook in the chain: the first argument is not used.
    return CallNextHookEx(nullptr, code, window, data);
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
    for (const OpenDesign& d : g_designs)
        if (d.control == control) return d.keys;
    return nullptr;
}

extern "C" LRESULT CALLBACK AccelKeyHookProc(int code, WPARAM key, LPARAM keyData) {
    OpenDesign design{};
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

HWND CReportCtl::HostTopWindow() const { return ::GetAncestor(m_hWnd, GA_ROOT); }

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
    const DWORD thread = GetCurrentThreadId();
    OpenDesign design{this, m_hWnd, m_designFrame->m_hWnd, nullptr,
                      static_cast<CFrameWnd*>(m_designFrame)->m_hAccelTable, nullptr, nullptr, thread, nullptr};
    if (design.frame && design.accel) {
        design.hold = std::make_shared<modalloop::HostHold>(HostTopWindow());
        design.host = design.hold->Host();
        design.keys = SetWindowsHookExA(WH_KEYBOARD, AccelKeyHookProc, nullptr, thread);
    }
    design.destroy = SetWindowsHookExA(WH_CBT, DesignDestroyHookProc, nullptr, thread);
    g_designs.push_back(design);
    return 1;
}

void CReportCtl::EndDesignInPlace() {
    if (m_hWnd)
        for (UINT id = HVID_DATASOURCE; id <= HVID_GENERAL; ++id) EnableButton(id, TRUE);
    HWND host = nullptr;
    const auto mine =
        std::find_if(g_designs.begin(), g_designs.end(), [this](const OpenDesign& d) { return d.control == this; });
    if (mine != g_designs.end()) {
        if (mine->keys) UnhookWindowsHookEx(mine->keys);
        if (mine->destroy) UnhookWindowsHookEx(mine->destroy);
        host = mine->host;
        // The hold gives the host back when no other designer or loop holds it.
        g_designs.erase(mine);
    }
    if (host && ::IsWindow(host) && ::IsWindowEnabled(host)) ::BringWindowToTop(host);
    if (m_designFrame && ::IsWindow(m_designFrame->m_hWnd)) m_designFrame->ShowWindow(SW_HIDE);
    m_designFrame = nullptr;
}

void CReportCtl::CloseDesignFrame() {
    if (auto* frame = dynamic_cast<CReportFrame*>(m_designFrame)) frame->CloseForControl();
}

void CReportCtl::OnLayoutCmd() { BeginDesignInPlace(); }

extern "C" HV_API LONG WINAPI HV_DesignReport(HWND window) {
    CTempMapLock lock;
    const Held<CReportCtl> control(CReportCtl::FromWindow(window));
    if (!control) return 0;
    return CallCatching<LONG>(0, [&]() -> LONG {
        if (control->IsRunMode()) control->BeginDesignInPlace();
        return 1;
    });
}
