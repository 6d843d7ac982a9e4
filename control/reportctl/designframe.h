// The in-place design frame: the report control's Layout command opens the designer on
// a copy of the control's report in a frame of its own (resource set 1153). The
// document holds the copy and its control; Update writes it back into the control;
// closing asks whether to do so first, and so does a host's destroy before any of its
// windows goes.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "cgrereport.h"
#include "classlib.h"
#include "greportview.h"
#include "clkeepalive.h"

class CReportCtl;

constexpr UINT IDR_REPORT_DESIGN = 1153;
constexpr UINT ID_TEMPLATE_OPTIONS = 40001;

class CReportDoc : public CDocument {
    DECLARE_DYNCREATE(CReportDoc)
public:
    // Ends the control's in-place design, then the report's model and its engine window go.
    ~CReportDoc() override;

    // Takes the control being handed over and loads its design into the copy.
    BOOL OnNewDocument() override;
    // Asks whether to update the control with the changed report: Yes updates (a failed
    // update keeps the frame open, the report still changed), No forgets the changes,
    // Cancel keeps the frame open. Unchanged, or while a question is up: no question
    // (and, while one is up, the frame stays).
    BOOL SaveModified() override;
    // The same question, Yes and No only, before the control goes: the whole thread
    // waits for the answer, the designer's own dialogs too. Asked once.
    void SaveModifiedFinal();

    // Stores the copy as the control's design, records the label form that matches its
    // layout, runs the control's preview again; 1, or 0 when the store failed.
    int OnUpdateReport();
    // Saves the copy to a chosen file; the changed flag stays as it was.
    void OnFileSaveCopyAs();
    void SaveCopyTo(const char* path);
    // The label form whose layout the report has, 0 for none.
    int32_t FindLabelForm();

    CGREReport m_report;
    CReportCtl* m_control = nullptr;

protected:
    void OnUpdateReportCommand() { OnUpdateReport(); }
    DECLARE_MESSAGE_MAP()

private:
    // The question; task-modal: with no owner, and every window of the thread waits.
    int ask(UINT buttons, bool taskModal = false);
    // The control stays while its designer is open, its window or not.
    Held<CReportCtl> m_hold;
    bool m_asking = false;
    bool m_askedFinal = false;
};

// The frame keeps its object while its own messages run, and is not closed under its
// own dialogs: those return into it.
class CReportFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CReportFrame)
public:
    // Whatever it is asked, the frame shows the layer's default way.
    void ActivateFrame(int show = -1) override { CFrameWnd::ActivateFrame(-1); }
    // The control's window goes: the frame goes without a question, now, or once no
    // message of its own runs and no dialog of its own is up.
    void CloseForControl();
    // A window whose going takes the control is about to go: the document's final
    // question, unless one is up already.
    void AskBeforeControlGoes();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The caption names the control: "Halvern Layout - " and the control's item name.
    int OnCreate(CREATESTRUCTA* create) override;
    void OnClose() override;
    bool OnQueryEndSession() override;
    void OnHoldsEnded() override;

private:
    void closeWhenFree();
    bool m_controlGone = false;
};

class CReportView : public CGReportView {
    DECLARE_DYNCREATE(CReportView)
public:
    void GetReportObject(CGREReport** report) override;
    void GetViewFlags(uint32_t* flags) override { *flags |= GRV_NO_PRINTER | GRV_NO_CLOSE; }
    CReportDoc* GetReportDoc() const { return dynamic_cast<CReportDoc*>(m_pDocument); }

protected:
    void OnFileClose();
    void OnTemplateOptions();
    void OnInsertLine();
    void OnUpdateRunModeOnly(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()
};

// The template of the in-place design (resource set 1153).
CDocTemplate* MakeReportDesignTemplate();

// The Template Options sheet (caption 1158) over its one page, run modally.
INT_PTR RunTemplateOptionsSheet(CWnd* owner, CPropertyPage& page);
// The template options page over the report, or null where this build has none.
std::unique_ptr<CPropertyPage> MakeTemplateOptionsPage(CGREReport* report);
