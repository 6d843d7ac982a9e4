#include "cgreevents.h"

#include <unordered_map>
#include <vector>

#include "cgrereport.h"
#include "grefilenotes.h"
#include "greproto.h"

namespace {

// Event handles are numbers that are never given twice, from a range of their own, so
// that neither a closed report's sink nor any other handle can pass for a live sink.
struct LiveSinks {
    std::unordered_map<uintptr_t, CGREReportEventSink*> byHandle;
    uintptr_t last = 0x45560000;
};

LiveSinks& live() {
    static LiveSinks sinks;
    return sinks;
}

// Block output actions whose notice carries the break level as its kind.
bool carriesLevel(uint32_t action) {
    const uint32_t phaseBases[] = {GRE_NOTE_BLOCK_PHASE0, GRE_NOTE_BLOCK_PHASE1, GRE_NOTE_BLOCK_PHASE2};
    for (uint32_t base : phaseBases)
        if (action == base + GRE_OUT_BREAK_HEADER || action == base + GRE_OUT_BREAK_FOOTER) return true;
    return false;
}

}  // namespace

bool IsReportEvent(uint32_t action) {
    switch (action) {
    case GRE_NOTE_RUN_CLOSED:
    case GRE_NOTE_RUN_OPENED:
    case GRE_NOTE_PAGE:
    case GRE_NOTE_PRINT_BEGIN:
    case GRE_NOTE_PRINT_END:
    case GRE_NOTE_DATA_ENDED_EARLY:
    case GRE_NOTE_VALUE_DROPPED:
    case GRE_NOTE_VALUE_UNSHOWN:
    case GRE_NOTE_QUOTE_UNCLOSED:
    case GRE_NOTE_VALUES_COUNTED:
        return true;
    default:
        if (action == GRE_NOTE_VALUE_READ_AS) return true;
        return (action >= GRE_NOTE_BLOCK_PHASE0 && action <= GRE_NOTE_RENDER_END) ||
               (action >= GRE_NOTE_BLOCK_PHASE1 && action <= uint32_t{GRE_NOTE_BLOCK_PHASE2} + GRE_OUT_DETAIL);
    }
}

void CGREEventSource::AddListener(CGREEventListener* listener) {
    if (listener) m_listeners.AddTail(listener);
}

void CGREEventSource::RemoveListener(CGREEventListener* listener) {
    m_listeners.RemoveAt(m_listeners.Find(listener));
}

void CGREEventSource::Notify() {
    // The list may change while listeners are told: those taken off are not told. The
    // few listeners a report has are copied on the stack: a run tells several events a
    // block, and a copy on the heap each time costs more than telling them.
    constexpr size_t kOnStack = 8;
    CObject* few[kOnStack];
    std::vector<CObject*> many;
    CObject** listeners = few;
    size_t count = 0;
    if (static_cast<size_t>(m_listeners.GetCount()) <= kOnStack) {
        for (CObject* entry : m_listeners) few[count++] = entry;
    } else {
        many.assign(m_listeners.begin(), m_listeners.end());
        listeners = many.data();
        count = many.size();
    }
    for (size_t i = 0; i < count; ++i) {
        if (m_listeners.Find(listeners[i]) < 0) continue;
        static_cast<CGREEventListener*>(listeners[i])->OnEvent(this);
    }
}

CGREReportEventSink::CGREReportEventSink() {
    LiveSinks& sinks = live();
    const uintptr_t handle = ++sinks.last;
    sinks.byHandle.emplace(handle, this);
    m_apiHandle = reinterpret_cast<HGREEVENT>(handle);
}

CGREReportEventSink::~CGREReportEventSink() {
    live().byHandle.erase(reinterpret_cast<uintptr_t>(m_apiHandle));
    if (m_registration) LocalFree(m_registration);
}

CGREReportEventSink* CGREReportEventSink::FromApiHandle(HGREEVENT handle) {
    if (!handle) return nullptr;
    const auto& sinks = live().byHandle;
    const auto it = sinks.find(reinterpret_cast<uintptr_t>(handle));
    return it == sinks.end() ? nullptr : it->second;
}

void CGREReportEventSink::SetReport(CGREReport* report) {
    if (!m_report) m_report = report;
}

void CGREReportEventSink::AddListener(CGREEventListener* listener) {
    if (!listener) return;
    if (!m_engineCallback) {
        if (!m_report || !m_report->GetEngineWindow()) return;
        // A block of the pointer's width: its address is the user value that the engine
        // hands back with every notice.
        if (!m_registration) {
            m_registration = static_cast<void**>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, sizeof(void*)));
            if (!m_registration) return;
        }
        *m_registration = this;
        m_engineCallback = GreApiNotifyProc;
        if (!m_report->SendEngineMessage(WM_GRE_ADD_LISTENER, reinterpret_cast<WPARAM>(m_registration),
                                         reinterpret_cast<LPARAM>(&GreApiNotifyProc))) {
            // All of the engine's listener slots are taken: no events would come.
            m_engineCallback = nullptr;
            return;
        }
    }
    CGREEventSource::AddListener(listener);
}

void CGREReportEventSink::Unregister() { m_engineCallback = nullptr; }

int CGREReportEventSink::Deliver(uint32_t action, uint32_t kind) {
    if (!IsReportEvent(action)) return 1;
    m_eventCode = action;
    m_breakLevel = carriesLevel(action) ? kind : 0;
    Notify();
    return 1;
}

void CALLBACK GreApiNotifyProc(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                               uint32_t parent, uint32_t parentId, uint32_t detail) {
    auto* registration = reinterpret_cast<CGREReportEventSink* const*>(user);
    CGREReportEventSink* sink = registration ? *registration : nullptr;
    if (!sink || !IsReportEvent(action)) return;
    CGREReport* report = sink->GetReport();
    if (!report) return;
    // A listener may close the report while it is told: the report goes once the
    // engine has finished with the message that raised the notice.
    report->BeginUse();
    // What a notice about the data is about, asked while the engine tells it.
    runnotes::Told told;
    if (object == 0 && runnotes::HearFromEngine(engine, action, kind, parent, parentId, detail, told)) sink->SetTold(told);
    sink->Deliver(action, kind);
    report->EndUseInEngine();
}
