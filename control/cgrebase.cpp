/*
 * Turns each operation on an engine item into a message to the owner report's engine window, after
 * checking that the wrapper has a handle and that the window still exists.
 */
#include "cgrebase.h"

#include "cgrereport.h"
#include "greproto.h"

IMPLEMENT_SERIAL(CGREBase, CCmdTarget, 0)

int CGREBase::Attach(uint32_t handle) {
    m_handle = handle;
    return 1;
}

int CGREBase::Detach() {
    m_handle = 0;
    return 1;
}

// The engine window can go before the report object does, so its existence is asked again at each
// call.
HWND CGREBase::liveEngineWindow() const {
    HWND engine = m_owner ? m_owner->GetEngineWindow() : nullptr;
    return engine && IsWindow(engine) ? engine : nullptr;
}

int CGREBase::Destroy() {
    // No handle counts as already destroyed: a second call answers 1 without sending anything.
    if (!m_handle) return 1;
    if (!liveEngineWindow()) return 0;
    m_owner->SendEngineMessage(WM_GRE_OBJECT_DELETE, 0, m_handle);
    Detach();
    return 1;
}

LONG CGREBase::GetUserLong() {
    if (!m_handle || !liveEngineWindow()) return 0;
    return static_cast<LONG>(m_owner->SendEngineMessage(WM_GRE_GET_USER_DATA, 0, m_handle));
}

LONG CGREBase::SetUserLong(LONG value) {
    if (!m_handle || !liveEngineWindow()) return 0;
    GreObjectBlock block{};
    block.object = m_handle;
    block.value = static_cast<uint32_t>(value);
    return static_cast<LONG>(
        m_owner->SendEngineMessage(WM_GRE_SET_USER_DATA, 0, reinterpret_cast<LPARAM>(&block)));
}

void CGREBase::Serialize(CArchive&) {}
