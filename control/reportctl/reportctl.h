// The report control: a child window of class "cHalvern" that host forms place. It
// embeds one report object, shows its pages in a preview panel under a tool bar, moves
// through them, keeps its settings with its outline item and its design in the host
// document (or a report file), and tells its own window the engine's events.
#pragma once
#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "cgrereport.h"
#include "classlib.h"
#include "hvctl.h"
#include "clkeepalive.h"
#include "reportctlprops.h"
#include "reportwnd.h"
#include "scrollpanel.h"

class CReportCtl;

// The control's design kept with its item: in the host document at design time, in
// memory in run mode.
class ReportDesignStorage : public CDesignStorage {
public:
    ~ReportDesignStorage() override;
    HGLOBAL GetDesignBlock() override;
    DWORD GetDesignSize() override;
    int StoreDesign(HGLOBAL block) override;
    virtual int ClearDesign();
    virtual void SetOwner(CReportCtl* owner) { m_owner = owner; }

    CReportCtl* m_owner = nullptr;
    HGLOBAL m_kept = nullptr;
    uint32_t m_keptInMemory = 0;
};

// Listens to the report's events while a preview run is open.
class ReportEventSink : public CGREEventListener {
public:
    ReportEventSink(CReportCtl* control, CGREReport* report);
    ~ReportEventSink() override;
    void OnEvent(CGREEventSource* source) override;

    CReportCtl* m_control;
    CGREReport* m_report;
    CGREReportEventSink* m_sink;
    // No procedure of the host was in front of the control's as of this entry count.
    bool m_unheard = false;
    uint32_t m_unheardAt = 0;
};

// The control keeps its object while a call into it runs (a message, an export, its
// in-place designer): the host may destroy it under any of its modal loops, and each
// loop returns into the object, which goes with the last hold.
class CReportCtl : public CReportWnd, public KeepAlive {
    DECLARE_DYNAMIC(CReportCtl)
public:
    CReportCtl();
    ~CReportCtl() override;

    int UpdateLayout(HDC device) override;
    int IsRunMode() override;
    BOOL IsCommandEnabled(UINT id) override;
    virtual int ResetProperties();
    // The property sheet over a temporary report of the control's design, opened at the
    // page of that dialog id (0: the data page); 1 when it ended with OK.
    virtual int OpenPropertySheet(CWnd* owner, UINT firstPage);
    // Takes the class palette's choice: new properties with the report chosen in the list
    // (0 "None") and the data source chosen in the combo box (0 "None"), edited in the
    // sheet. 0 when the dialog is gone or no properties can be made, else 1.
    virtual int ApplyPaletteSelection(HWND dialog, HWND list, HWND combo);

    // Settings ("ReportProp" with the outline item).
    int ReadReportProp(int runMode);
    int ReadReportPropV100(const uint8_t* record, int runMode);
    int ReadReportPropV101(const uint8_t* record, int runMode);
    void FillReportProp(uint8_t* record);
    int SaveReportProp();
    int ApplyToolBarLayout();
    int CountToolBarButtons() const;

    // Pages.
    void FirstPageCmd();
    void NextPageCmd();
    void PrevPageCmd();
    void LastPageCmd();
    void GoToPageCmd();
    // Goes to page n as the Go To Page command does after its dialog.
    void MoveToPage(int32_t page);
    void PostReportCtlRefresh();

    // Calls that would take the run away under the control's own work (a page fill or a
    // print whose event the host handles, a row the control asks the host for, a print
    // and its dialogs) are kept, in order, and done once that work has returned.
    enum class Later : uint8_t { Preview, Refresh, InPlaceOn, InPlaceOff, Command };
    // The control, or its engine, is at such work now.
    bool AtWork() const;
    // True when the call was kept for later (the control is at work).
    bool KeepForLater(Later what, int32_t value = 0);

    // Preview and print.
    int PreviewReportCtl(int rebind);
    // The data source was attached (or is asked for while unnamed): bound again and the
    // run started over from page 1.
    int RefreshReportCtl();
    int StartInPlacePreview();
    int StopInPlacePreview();
    void PrintReportCtl();
    // HV_ReportPrint: binds, prints without asking and without a printer check.
    int PrintWith(HWND owner, const GrePrintRequest& request, const char* device, const char* driver,
                  const char* port, const char* const texts[3], uint16_t* result);
    int BindReportInputs();
    int BindInputsFromHost();
    void FreeHostItems();
    // The data source's columns into the list (and, with create, new inputs of the
    // report); 0 without properties or when the source cannot be reached.
    int CreateInputsFromSource(CGREReport* report, SourceInputList& list, int create);
    int UpdateSourceInputs();
    // The name of the data source's first column, "" when there is none.
    CString FirstSourceItemName();
    int InstallFetchCallbacks();

    // In-place design: the frame over a copy of the report (only brought to the top when
    // it is open already); 1 when it is open.
    int BeginDesignInPlace();
    // The frame's document goes: the control's commands come back, and its host once no
    // other designer holds it.
    void EndDesignInPlace();
    // The control's window goes: the frame closes without a question (asked before any
    // window went), at once or as soon as its own dialogs have returned.
    void CloseDesignFrame();
    // The top-level window that holds the control.
    HWND HostTopWindow() const;
    // The name of the control's outline item (its text up to the first ':', '!', blank
    // or tab), else the window's text; "" for neither.
    CString ItemName() const;

    // The live control of a window, or null; exports hold what it finds for their call.
    static CReportCtl* FromWindow(HWND window);
    // The live control whose report has this engine window, or null.
    static CReportCtl* FromEngineWindow(HWND engine);

    CGREReport m_report;
    std::unique_ptr<ReportEventSink> m_eventSink;
    // What the run told of its data (values not taken as they stand, the data ended
    // early), told in one box once the message that read the rows is done.
    runnotes::Summary m_dataTold;
    bool m_dataTellPosted = false;
    friend class ReportEventSink;
    uint32_t m_inputsBound = 0;
    uint16_t m_propVersion = 0;
    int32_t m_currentRow = 0;
    int32_t m_rowCount = 0;
    CReportCtlProperties* m_properties = nullptr;
    int32_t m_currentPage = 1;
    int32_t m_lastPage = -1;
    CWnd* m_designFrame = nullptr;
    CReportPanel m_panel;
    CMapStringToPtr m_inputArraysByName;
    CPtrArray m_inputArraysByIndex;
    uint32_t m_helpUsed = 0;
    // The index range of each input's host array as the run was set up, by the input's
    // position: the arrays do not change while the run reads them.
    struct ArrayRange {
        HostArray array;
        LONG first;
        LONG last;
    };
    std::vector<ArrayRange> m_ranges;
    ReportDesignStorage m_storage;
    struct LaterCall {
        Later what;
        int32_t value;
        bool operator==(const LaterCall&) const = default;
    };
    std::deque<LaterCall> m_later;
    bool m_laterPosted = false;
    // The control's own work under way (rows asked of the host, a print with its dialogs).
    uint32_t m_working = 0;
    class WorkScope;

    // Every message holds the object while it is handled.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The window went: the object goes now, or with the last hold.
    void PostNcDestroy() override;
    // What the control's own procedure would do with a message after creation: the
    // default handling, called directly.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }

protected:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnEnterIdle(WPARAM, LPARAM);
    LRESULT OnRefresh(WPARAM, LPARAM);
    LRESULT OnTellData(WPARAM, LPARAM);
    LRESULT OnLater(WPARAM, LPARAM);
    void OnPrint();
    void OnHelp();
    // Commands 1221 to 1225: the sheet at their page, owned by the control.
    void OnDataSourceCmd();
    void OnPageSetupCmd();
    void OnFormsCmd();
    void OnToolBarCmd();
    void OnGeneralCmd();
    void OnLayoutCmd();
    DECLARE_MESSAGE_MAP()

private:
    class PrintScope;
    void runLater(const LaterCall& call);
    bool pageCommandsActive() const;
    void afterPageMove();
    void placePanel();
    void openPreviewRun();
};

// The control's own work for as long as it lives: calls from inside it are kept for later.
class CReportCtl::WorkScope {
public:
    explicit WorkScope(CReportCtl& control) : c_(control) { ++c_.m_working; }
    ~WorkScope() { --c_.m_working; }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;

private:
    CReportCtl& c_;
};

// The control handed to the design document while it is made (null otherwise).
CReportCtl*& DesignHandOver();
// The application's template of the in-place design, or null.
class CDocTemplate;
CDocTemplate* ReportDesignTemplate();
// The keyboard hook of the control's in-place designer while it is open, else null.
HHOOK DesignKeyboardHook(const CReportCtl* control);
// The hook procedure of every in-place designer, exported by name for the design
// environment.
extern "C" LRESULT CALLBACK AccelKeyHookProc(int code, WPARAM key, LPARAM keyData);

// The control's window class: registered at the library's start, unregistered at its
// end; the class name.
ATOM RegisterReportCtlClass(HINSTANCE instance);
void UnregisterReportCtlClasses(HINSTANCE instance);
const char* GetReportCtlClassName();

// The control's fetch callbacks: the rows the host gave, one host array per input.
extern "C" HV_API BOOL CALLBACK HalvernFetchRecord(HWND engine, uint32_t report, uint32_t mode, uintptr_t user);
extern "C" HV_API BOOL CALLBACK HalvernFetchInput(HWND engine, uint32_t report, uint32_t input, GreValueCell* cell,
                                                  uint32_t index, uint32_t hostWord, uintptr_t user);
