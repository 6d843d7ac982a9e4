// Report events: the engine's run, page, print, drawing, clipboard and block-output
// notices, passed on by the report's event sink to the listeners added to it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "cgreapi.h"
#include "classlib.h"
#include "greproto.h"
#include "runnotices.h"

class CGREReport;
class CGREEventSource;

class CGREEventListener : public CObject {
public:
    virtual void OnEvent(CGREEventSource* source) = 0;
};

// Listeners in the order they were added; the source does not own them.
class CGREEventSource : public CObject {
public:
    // The same listener may be added twice and is then told twice.
    virtual void AddListener(CGREEventListener* listener);
    // Removes the first entry of the listener; nothing when it is absent.
    virtual void RemoveListener(CGREEventListener* listener);
    // Tells every listener, in order. A listener may remove listeners (itself too)
    // while it is told: those not yet told are then not told.
    virtual void Notify();
    bool IsListening(CGREEventListener* listener) const { return m_listeners.Find(listener) >= 0; }

protected:
    CObList m_listeners;
};

// The event source of one report, registered with its engine window on the first
// listener and until the window goes.
class CGREReportEventSink : public CGREEventSource {
public:
    CGREReportEventSink();
    ~CGREReportEventSink() override;
    CGREReportEventSink(const CGREReportEventSink&) = delete;
    CGREReportEventSink& operator=(const CGREReportEventSink&) = delete;

    void AddListener(CGREEventListener* listener) override;
    virtual CGREReport* GetReport() const { return m_report; }
    // Stores the report only while none is set.
    virtual void SetReport(CGREReport* report);

    uint32_t GetEventCode() const { return m_eventCode; }
    // What the event being told is about, when it is about the data.
    const runnotes::Told& GetTold() const { return m_told; }
    void SetTold(const runnotes::Told& told) { m_told = told; }
    uint32_t GetBreakLevel() const { return m_breakLevel; }
    // The handle that hosts hold, and the live sink that it names (null for any
    // other value).
    HGREEVENT GetApiHandle() const { return m_apiHandle; }
    static CGREReportEventSink* FromApiHandle(HGREEVENT handle);

    // The user value under which the engine knows the sink.
    void* GetRegistration() const { return m_registration; }
    // Whether the engine window knows the sink.
    bool IsRegistered() const { return m_engineCallback != nullptr; }
    // The engine window went (or the report let it go): no notice can come any more.
    void Unregister();

    // Passes a notice on: the actions that are events set the event fields and reach the
    // listeners; the others are dropped. Returns 1.
    int Deliver(uint32_t action, uint32_t kind);

private:
    uint32_t m_eventCode = 0;
    uint32_t m_breakLevel = 0;
    runnotes::Told m_told;
    GreListenerProc m_engineCallback = nullptr;
    CGREReport* m_report = nullptr;
    void** m_registration = nullptr;  // holds the sink's address; its address is the engine's user value
    HGREEVENT m_apiHandle = nullptr;
};

// Whether an engine notice action is passed on as an event.
bool IsReportEvent(uint32_t action);

// The engine's listener callback of every sink.
void CALLBACK GreApiNotifyProc(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                               uint32_t parent, uint32_t parentId, uint32_t detail);
