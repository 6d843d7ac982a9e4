/*
 * Carries the calls of one item wrapper to its report's engine as window messages. They all leave
 * through Send, which hands them to the owner; the helpers built on it differ in whether lParam is
 * the handle itself or the address of a short-lived block on the stack. Kind, user value and
 * deletion first ask for a handle and a live window, while the plain send helpers do not.
 */
#include "cgrebase.h"

#include <vector>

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

HWND CGREBase::liveEngineWindow() const {
    HWND engine = m_owner ? m_owner->GetEngineWindow() : nullptr;
    // A window handle can outlast its window, so a non-null value alone does not show that the
    // engine is still there.
    return engine && IsWindow(engine) ? engine : nullptr;
}

LRESULT CGREBase::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_owner ? m_owner->SendEngineMessage(message, wParam, lParam) : 0;
}

LRESULT CGREBase::SendHandle(UINT message, WPARAM wParam) const {
    return Send(message, wParam, static_cast<LPARAM>(m_handle));
}

LRESULT CGREBase::SendPointerFor(uint32_t object, UINT message, const void* pointer) const {
    GreObjectBlock block{};
    block.object = object;
    block.pointer = const_cast<void*>(pointer);
    return Send(message, 0, reinterpret_cast<LPARAM>(&block));
}

int CGREBase::ReadText(UINT message, size_t size, CString& text) const {
    std::vector<char> buffer(size + 1, '\0');
    const int answer = Low16(SendPointer(message, buffer.data()));
    // Ends the text even when the engine filled all `size` characters. Without an answer the
    // caller's text stays as it was.
    buffer[size] = '\0';
    if (answer) text = buffer.data();
    return answer;
}

uint32_t CGREBase::CreateAndAttach(UINT message, const void* record) {
    const auto item = static_cast<uint32_t>(Send(message, 0, reinterpret_cast<LPARAM>(record)));
    // A refused create attaches 0 too, so the object does not go on naming the item it held
    // before.
    Attach(item);
    return item;
}

int CGREBase::SetWord(UINT set, UINT get, uint32_t value) const {
    SendHandle(set, value);
    // Only the low halves are compared: setting 0x10005 gives 1 when the item reads back 5.
    return static_cast<uint32_t>(GetWord(get)) == (value & 0xFFFF) ? 1 : 0;
}

LRESULT CGREBase::SendBlock(UINT message, uint32_t second, uintptr_t value, WPARAM wParam) const {
    GreObjectBlock block{};
    block.object = m_handle;
    block.second = second;
    block.value = value;
    return Send(message, wParam, reinterpret_cast<LPARAM>(&block));
}

uint16_t CGREBase::GetKind() const {
    if (!m_handle || !liveEngineWindow()) return 0;
    GreObjectKindInfo info{};
    if (!SendPointer(WM_GRE_GET_OBJECT_KIND, &info)) return 0;
    return info.kind;
}

int CGREBase::Destroy() {
    if (!m_handle) return 1;
    if (!liveEngineWindow()) return 0;
    // The engine answers 0 both for a deletion and for a refusal: whether the item is
    // gone is asked afterwards.
    Send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(m_handle));
    // GetKind works from m_handle, so Detach must wait: detached first, a kept item would look
    // deleted.
    if (GetKind()) return 0;
    Detach();
    return 1;
}

LONG CGREBase::GetUserLong() {
    if (!m_handle || !liveEngineWindow()) return 0;
    return static_cast<LONG>(SendHandle(WM_GRE_GET_USER_DATA));
}

LONG CGREBase::SetUserLong(LONG value) {
    if (!m_handle || !liveEngineWindow()) return 0;
    return static_cast<LONG>(SendBlock(WM_GRE_SET_USER_DATA, 0, static_cast<uint32_t>(value)));
}

void CGREBase::Serialize(CArchive&) {}
