// The object-model API's item object: an engine item handle of a report, wrapped for
// the length of one call. Destroying the object never touches the engine item.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CGREReport;

// The conversions of engine replies that the API's results use.
inline int Low16(LRESULT reply) { return static_cast<uint16_t>(reply); }
inline int AsBool(LRESULT reply) { return reply ? 1 : 0; }
// Engine positions count from 1, the API's from 0; 0 and negative values pass as they are.
inline int32_t FromEnginePosition(uint32_t position) {
    const auto value = static_cast<int32_t>(position);
    return value > 0 ? value - 1 : value;
}

// The item classes derived from it name the engine's kind of their items as kKind.
class CGREBase : public CCmdTarget {
    DECLARE_SERIAL(CGREBase)
public:
    CGREBase() = default;
    explicit CGREBase(CGREReport* owner) : m_owner(owner) {}
    CGREBase(CGREReport* owner, uint32_t handle) : m_owner(owner), m_handle(handle) {}

    virtual int Attach(uint32_t handle);
    // Deletes the item in the engine: 1 once it is gone, 0 when the engine kept it
    // (a run is open) or the owner's engine window is gone (the handle is kept then).
    virtual int Destroy();
    virtual int Detach();
    virtual uint32_t GetHandle() const { return m_handle; }
    // The host value kept with the item; 0 without a handle or a live engine window.
    virtual LONG GetUserLong();
    // Keeps the value with the item: the engine's reply, 0 without a handle or window.
    virtual LONG SetUserLong(LONG value);

    void Serialize(CArchive& archive) override;

    CGREReport* GetOwner() const { return m_owner; }
    // The engine's kind of the item (GRE_KIND_...), 0 for a handle the engine does not
    // know; a handle of another report is one that this report's engine does not know.
    uint16_t GetKind() const;

protected:
    HWND liveEngineWindow() const;
    // One engine message through the owner: lParam as given, the handle, or an object
    // block {handle, second, value at 8} zero-filled around them.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT SendHandle(UINT message, WPARAM wParam = 0) const;
    LRESULT SendBlock(UINT message, uint32_t second, uintptr_t value, WPARAM wParam = 0) const;
    LRESULT SendPointer(UINT message, const void* pointer, WPARAM wParam = 0) const {
        return SendBlock(message, 0, reinterpret_cast<uintptr_t>(pointer), wParam);
    }
    // The same block for another item of the report: {object, pointer at 8}.
    LRESULT SendPointerFor(uint32_t object, UINT message, const void* pointer) const;
    // The record that the item's get-info message fills, zero-filled when the engine has
    // none.
    template <typename Record>
    Record ReadRecord(UINT message) const {
        Record record{};
        SendPointer(message, &record);
        return record;
    }
    // A text of the item that the engine copies into room for `size` characters and the
    // terminator: the reply's low 16 bits, and the text only with a reply.
    int ReadText(UINT message, size_t size, CString& text) const;
    // A create message with its record, and the new item attached: its handle (0 for none).
    uint32_t CreateAndAttach(UINT message, const void* record);
    // A 16-bit setting of the item: read, and set with the handle and read back (1 when
    // the item holds the value's low 16 bits now).
    int GetWord(UINT get) const { return Low16(SendHandle(get)); }
    int SetWord(UINT set, UINT get, uint32_t value) const;

    CGREReport* m_owner = nullptr;
    uint32_t m_handle = 0;
};
