// The window object over a hosted designer: it makes the Design window from a creation
// record, routes the window's messages through itself, and then only sends it messages.
// It gives the designer's report as a report object, made on first use over the
// designer's engine window and owned, or the one its maker supplied (never owned).
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"
#include "plxdesign.h"

class CGREReport;

class CGReportWnd : public CWnd, public KeepAlive {
    DECLARE_DYNAMIC(CGReportWnd)
public:
    CGReportWnd() = default;
    // The record is used during Create only; the report object stays the caller's.
    CGReportWnd(const DesignCreateRecord* record, CGREReport* report);
    ~CGReportWnd() override;

    // The Design window as a child (or top-level window for a null parent); 1 when made.
    virtual int Create(CWnd* parent, UINT id, const RECT& rect, DWORD style);
    // Keeps its own copy of the record; 0 for a null record.
    virtual int SetCreateRecord(const DesignCreateRecord* record);
    virtual HWND GetEngineWindow();
    // The report object, made on first use; null when the designer has no report.
    virtual CGREReport* GetReport();
    virtual CGREReport* PeekReport() { return m_report; }
    // The designer's tool palette, 0 while it is closed.
    virtual HWND GetPaletteWindow();

    // Only Create makes the window.
    bool CreateEx(DWORD, const char*, const char*, DWORD, const RECT&, CWnd*, UINT, void*) override { return false; }

    void SendCommand(UINT command);
    // Non-zero when the designer has the command enabled; checked receives its check.
    LRESULT QueryCommand(UINT command, uint32_t* checked);

    // The designer's event callback of the views' creation template.
    static LRESULT CALLBACK DesignerEventProc(HWND design, UINT code);

    // An owned report object lets the designer's engine window and report go without
    // destroying them; then the object deletes itself.
    // Its own messages hold the object; it goes with its window after the last hold.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    const DesignCreateRecord* m_record = nullptr;
    CGREReport* m_report = nullptr;
    uint32_t m_ownsReport = 0;

private:
    DesignCreateRecord* m_ownRecord = nullptr;
};
