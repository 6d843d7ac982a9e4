// The report object: one per open report. It owns one engine window, pins this
// library while it lives, and turns every request into one engine message.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cgeeformula.h"
#include "cgreapi.h"
#include "cgrebase.h"
#include "cgreevents.h"
#include "greproto.h"

// The print choices of Print and PrintDialog, in the engine's print record order.
struct GrePrintRequest {
    uint32_t allPages = 1;
    uint32_t firstPage = 0;
    uint32_t lastPage = 0;
    uint32_t fifth = 0;
    uint32_t printToFile = 0;
    uint32_t copies = 1;
    uint32_t flags = 0;  // bits 0-4, and GRE_PRINT_COLLATE from the print dialog
};

class CGREReport : public CGREBase {
    DECLARE_SERIAL(CGREReport)
public:
    CGREReport();
    CGREReport(const CGREReport&) = delete;
    CGREReport& operator=(const CGREReport&) = delete;
    // Leaves the report table, and destroys the engine window (with its model) when it
    // still lives; then lets the library go.
    ~CGREReport() override;

    // The engine deletes the report model; the object and its window stay.
    int Destroy() override;

    // Adopts an engine window and report made elsewhere; not entered in the report table
    // and no library reference taken: the adopter calls DetachWindow before deleting.
    virtual int AttachWindow(HWND engine, uint32_t report);
    virtual int CreateReport();
    virtual int OpenFromFile(const char* path);
    virtual int OpenFromMemory(HGLOBAL block);
    virtual int OpenNew();
    virtual int DetachWindow();
    virtual uint32_t GetBlock(uint32_t groupType, uint32_t position);
    virtual int CheckPrinter();
    virtual int GetColumns();
    virtual int GetColumnsGutter();
    virtual int GetColumnWidth();
    virtual LONG GetDataHeaderLength();
    virtual int GetDataHeaderType();
    // Copies at most size bytes of the stored data, no terminator added.
    virtual int GetDataHeaderValue(LONG size, void* buffer);
    virtual int GetDefaultAdjust();
    virtual int GetDefaultFont(LOGFONTA* font);
    virtual int GetDescription(CString& text, int maximum);
    virtual int GetDraft();
    virtual int GetFields(CPtrList& list);
    virtual CGEEContext& GetFormulasObject() { return m_formulas; }
    virtual int GetGrid();
    virtual int GetGridUnits();
    virtual uint32_t GetGroup(uint32_t groupType);
    // The report's expression context, 0 without a report.
    virtual HEC GetFormulas();
    virtual HWND GetEngineWindow() const { return m_engineWindow.GetSafeHwnd(); }
    virtual uint32_t FindInput(const char* name);
    virtual int GetInputs(CPtrList& list);
    virtual int IsRunOpen();
    // The engine is inside a message that makes, walks or replaces the run (a page fill,
    // a print, an export): a listener told from there may not start another, nor take
    // the run or the report away; the engine refuses such messages meanwhile.
    bool IsEngineAtWork() const;
    virtual int GetOrientation();
    virtual int GetPageMargins(GreMargins* margins);
    virtual int GetPageSize(GrePageSize* size);
    virtual int GetPaletteShown();
    virtual HDC GetPrinterIC();
    virtual int GetPrinterDevice(CString& name);
    // A copy of the report's printer settings in movable global memory, the caller's to
    // free with GlobalFree; null when the report has none.
    virtual HGLOBAL GetDeviceMode();
    virtual int GetPrinterDriver(CString& name);
    virtual int GetPrinterPort(CString& name);
    // The host's rows: the value of an input of the current row, from the host's
    // callback when one is set (UseOwnData), else none.
    virtual int GetInputString(uint32_t input, CString& value);
    virtual int GetInputNumber(uint32_t input, GreNumber value);
    virtual int GetInputDate(uint32_t input, GreNumber value);
    virtual int IsUsingOwnData() const { return m_dataFromObject; }
    virtual int FirstRow();
    virtual int NextRow();
    virtual CGREReportEventSink& GetEventSink() { return m_eventSink; }
    virtual int FillFontList(HWND list);
    virtual int GetReportMode();
    virtual int32_t InchesToPixels(int32_t value, int32_t direction);
    virtual int32_t PixelsToInches(int32_t value, int32_t direction);
    virtual int GetUseDefaultPrinter();
    virtual uint32_t FindVariable(const char* name);
    virtual int GetVariables(CPtrList& list);
    virtual uint32_t FindCrosstab(const char* name);
    virtual int GetCrosstabs(CPtrList& list);
    virtual int IsModified();
    virtual int LoadReportFile(const char* path);
    virtual int CloseRun();
    virtual int PaintPage(HDC device);
    virtual int FirstPage();
    virtual int GetPageNumber();
    virtual int GoToPage(uint32_t page);
    virtual int LastPage();
    virtual int NextPage();
    virtual int OpenRun();
    virtual int PreviousPage();
    // Prints the run; with all three printer names given, on that printer, and the
    // report's own printer and modified flag are back afterwards whatever the print did.
    // A named printer that cannot be chosen prints nothing and answers 0.
    virtual int Print(HWND owner, const GrePrintRequest& request, uint16_t* result, const char* device,
                      const char* driver, const char* port);
    virtual int PrintDialog(HWND owner, GrePrintRequest* request, CString& device, CString& driver, CString& port);
    virtual int SaveToMemory(HGLOBAL* block);
    virtual int SaveToFile(const char* path);
    virtual LRESULT SendEngineMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int SetColumns(uint32_t columns);
    virtual int SetColumnsGutter(uint32_t gutter);
    virtual int SetDataHeader(uint16_t type, LONG length, const void* data);
    virtual int SetDefaultAdjust(uint32_t adjust);
    virtual int SetDefaultFont(const LOGFONTA* font);
    virtual int SetDescription(const char* text);
    virtual int SetDraft(int flag);
    virtual int SetGrid(uint32_t on);
    virtual int SetGridUnits(uint32_t step);
    virtual int SetHelpFile(HINSTANCE instance, const char* name);
    virtual void SetModified(int flag);
    virtual int SetOrientation(uint32_t orientation);
    virtual int SetPageMargins(const GreMargins* margins);
    virtual int SetPageSize(const GrePageSize* size);
    virtual int SetPaletteShown(int flag);
    virtual int SetPrintJobText(const char* text);
    virtual int SetPrintJobText1(const char* text);
    virtual int SetPrintJobText2(const char* text);
    virtual int SetPrinter(const char* device, const char* driver, const char* port);
    virtual int UseOwnData(int flag);
    virtual int SetReportMode(uint32_t mode);
    virtual int SetUseDefaultPrinter(int flag);
    virtual int Create();
    virtual int SetFetchCallbacks(int on);

    // The archive image: the image's length in 32 bits, then the report in the report
    // file format. Loading refuses an image that ends early or does not open.
    void Serialize(CArchive& archive) override;

    // The handle that hosts hold, and the live report object that it names (null for a
    // closed, forged or null handle).
    HGREREPORT GetApiHandle() const { return m_apiHandle; }
    static CGREReport* FromApiHandle(HGREREPORT handle);
    // The report object entered under an engine window, or null.
    static CGREReport* FromEngineWindow(HWND engine);
    // The live report object whose report has this expression context, or null.
    static CGREReport* FromFormulas(HEC context);

    // The host's rows of a report object run in-process: the callbacks and their value.
    void SetHostData(CGREROWPROC rowProc, CGREVALUEPROC valueProc, LPARAM user);
    // Event callbacks of an in-process host of the report object: owned by the report.
    int AddHostListener(CGREEVENTPROC proc, LPARAM user);
    int RemoveHostListener(CGREEVENTPROC proc, LPARAM user);

    // A report in use (an API call on it, or a notice being delivered) is closed once
    // the last use ends: its handle is refused from the close on.
    void BeginUse() { ++m_uses; }
    // The end of a use at an API boundary: a close that waited happens now.
    static void EndUse(CGREReport* report);
    // The end of a use inside an engine message: a close that waited is done as soon as
    // the engine is out of its message.
    void EndUseInEngine();
    // Makes the report the handle's own: a host that opened or attached it closes it
    // through the handle. Its handle.
    HGREREPORT GiveToHandle() {
        m_handleOwned = true;
        return m_apiHandle;
    }
    // Closes the report now, or once it is no longer in use: 1. A report its handle does
    // not own (a control's, a window's, one a host keeps as an object of its own, which
    // events and objects also hand out by handle) is refused: 0, and nothing changes.
    static int Close(CGREReport* report);
    bool IsClosing() const { return m_closing; }

    // One value of the host's current row by its callback: 1 with the value (or none
    // when no callback is set), 0 when the callback failed.
    int GetHostValue(uint32_t input, uint16_t type, CGREValue* value);

private:
    void retireApiHandle();
    // A report made or loaded by the engine taken as this object's, with its formulas:
    // 1, or 0 for none.
    int adoptReport(uint32_t report);
    GrePageInfo pageInfo();
    GreReportData dataHeader();
    // The page the run shows (the engine's page count is the whole report's once every
    // page is kept, wherever the run stands); 0 without a run.
    uint32_t shownPage();
    // Shows a kept page in one step (0: the last, when every page is kept): 1, or 0 when
    // the page is not kept.
    int showKeptPage(uint32_t page);

    CWnd m_engineWindow;
    BOOL m_dataFromObject = FALSE;
    HMODULE m_library = nullptr;
    CGREReportEventSink m_eventSink;
    CGEEContext m_formulas;
    HGREREPORT m_apiHandle = nullptr;
    int m_uses = 0;
    bool m_closing = false;
    bool m_destroying = false;  // in the destructor: uses that end now close nothing
    bool m_handleOwned = false; // opened or attached for a host: its handle closes it
    CGREROWPROC m_rowProc = nullptr;
    CGREVALUEPROC m_valueProc = nullptr;
    LPARAM m_dataUser = 0;
    std::vector<std::unique_ptr<CGREEventListener>> m_hostListeners;
};

// The report table from engine windows to report objects.
int StartReportObjects();
void ClearReportObjectMap();
CMapPtrToPtr& ReportObjectMap();

// The API's own fetch callbacks: the rows of the report object of the engine window.
BOOL CALLBACK GreApiFetchRecordProc(HWND engine, uint32_t report, uint32_t mode, uintptr_t user);
BOOL CALLBACK GreApiFetchValueProc(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell, uint32_t index,
                                   uint32_t hostWord, uintptr_t user);
