// The object-model API's item object: an engine item handle of a report, wrapped for
// the length of one call. Destroying the object never touches the engine item.
#pragma once
#include <cstdint>

#include "classlib.h"

class CGREReport;

class CGREBase : public CCmdTarget {
    DECLARE_SERIAL(CGREBase)
public:
    CGREBase() = default;
    explicit CGREBase(CGREReport* owner) : m_owner(owner) {}
    CGREBase(CGREReport* owner, uint32_t handle) : m_owner(owner), m_handle(handle) {}

    virtual int Attach(uint32_t handle);
    // Deletes the item in the engine: 1 (also when the engine refused), 0 when the
    // owner's engine window is gone (the handle is kept then).
    virtual int Destroy();
    virtual int Detach();
    virtual uint32_t GetHandle() const { return m_handle; }
    // The host value kept with the item; 0 without a handle or a live engine window.
    virtual LONG GetUserLong();
    // Keeps the value with the item: the engine's reply, 0 without a handle or window.
    virtual LONG SetUserLong(LONG value);

    void Serialize(CArchive& archive) override;

protected:
    HWND liveEngineWindow() const;

    CGREReport* m_owner = nullptr;
    uint32_t m_handle = 0;
};
