// The report object: one per open report. It owns one engine window, pins this
// library while it lives, and turns every request into one engine message.
#pragma once
#include <windows.h>

#include <cstdint>

#include "cgreapi.h"
#include "cgrebase.h"
#include "greproto.h"

class CGREReport : public CGREBase {
    DECLARE_SERIAL(CGREReport)
public:
    CGREReport();
    CGREReport(const CGREReport&) = delete;
    CGREReport& operator=(const CGREReport&) = delete;
    // Leaves the report table, and destroys the engine window (with its model) when it
    // still lives; then lets the library go.
    ~CGREReport() override;

    int Attach(uint32_t handle) override;
    // The engine deletes the report model; the object and its window stay.
    int Destroy() override;
    int Detach() override;
    uint32_t GetHandle() const override { return m_handle; }

    // Adopts an engine window and report made elsewhere; not entered in the report table
    // and no library reference taken: the adopter calls DetachWindow before deleting.
    virtual int AttachWindow(HWND engine, uint32_t report);
    virtual int CreateReport();
    virtual int OpenFromFile(const char* path);
    virtual int OpenFromMemory(HGLOBAL block);
    virtual int OpenNew();
    virtual int DetachWindow();
    virtual int GetDefaultFont(LOGFONTA* font);
    virtual HWND GetEngineWindow() const { return m_engineWindow.GetSafeHwnd(); }
    virtual int GetPageMargins(GreMargins* margins);
    virtual int SaveToMemory(HGLOBAL* block);
    virtual int SaveToFile(const char* path);
    virtual LRESULT SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int SetPageMargins(const GreMargins* margins);
    virtual int Create();

    // The archive image: the image's length in 32 bits, then the report in the report
    // file format. Loading refuses an image that ends early or does not open.
    void Serialize(CArchive& archive) override;

    // The handle that hosts hold, and the live report object that it names (null for a
    // closed, forged or null handle).
    HGREREPORT GetApiHandle() const { return m_apiHandle; }
    static CGREReport* FromApiHandle(HGREREPORT handle);
    // The report object entered under an engine window, or null.
    static CGREReport* FromEngineWindow(HWND engine);

private:
    CWnd m_engineWindow;
    BOOL m_dataFromObject = FALSE;
    HMODULE m_library = nullptr;
    HGREREPORT m_apiHandle = nullptr;
};

// The report table from engine windows to report objects.
int StartReportObjects();
void ClearReportObjectMap();
CMapPtrToPtr& ReportObjectMap();
