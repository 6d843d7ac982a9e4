#include "designframe.h"

#include "cgregroup.h"
#include "classpalette.h"
#include "clfiledlg.h"
#include "paperform.h"
#include "reportctl.h"
#include "modalloop.h"

IMPLEMENT_DYNCREATE(CReportDoc, CDocument)
IMPLEMENT_DYNCREATE(CReportFrame, CFrameWnd)
IMPLEMENT_DYNCREATE(CReportView, CGReportView)

namespace {
constexpr UINT ID_FILE_CLOSE = 0xE102, ID_FILE_SAVE_AS = 0xE104, ID_FILE_PRINT_PREVIEW = 0xE109;
constexpr UINT IDS_HALVERN = 1131, IDS_UPDATE_QUESTION = 1404, IDS_SAVE_COPY_TITLE = 1317,
               IDS_TEMPLATE_OPTIONS = 1158;
// Posted to the frame whose control went: it closes once it is free to.
constexpr UINT WM_CLOSE_WHEN_FREE = WM_APP + 0x153;
}  // namespace

BEGIN_MESSAGE_MAP(CReportDoc, CDocument)
ON_COMMAND(ID_FILE_SAVE_AS, CReportDoc::OnFileSaveCopyAs)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CReportDoc::OnUpdateReportCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CReportView, CGReportView)
ON_COMMAND(ID_FILE_CLOSE, CReportView::OnFileClose)
ON_COMMAND(ID_TEMPLATE_OPTIONS, CReportView::OnTemplateOptions)
ON_COMMAND(DSNCMD_INSERTLINE, CReportView::OnInsertLine)
ON_UPDATE_COMMAND_UI(DSNCMD_INPUTS, CReportView::OnUpdateRunModeOnly)
ON_UPDATE_COMMAND_UI(DSNCMD_VARIABLES, CReportView::OnUpdateRunModeOnly)
END_MESSAGE_MAP()

CDocTemplate* MakeReportDesignTemplate() {
    return new (std::nothrow) CDocTemplate(IDR_REPORT_DESIGN, RUNTIME_CLASS(CReportDoc), RUNTIME_CLASS(CReportFrame),
                                           RUNTIME_CLASS(CReportView));
}

// ---- the document

CReportDoc::~CReportDoc() {
    if (m_control) m_control->EndDesignInPlace();
    m_control = nullptr;
    m_report.Destroy();
    // Last: a control whose window went goes with it.
    m_hold.reset();
}

BOOL CReportDoc::OnNewDocument() {
    m_control = DesignHandOver();
    m_hold = Held<CReportCtl>(m_control);
    if (!m_control || !m_control->m_properties) return FALSE;
    if (!m_control->m_properties->LoadReportDesign(&m_report)) return FALSE;
    return CDocument::OnNewDocument();
}

int CReportDoc::ask(UINT buttons, bool taskModal) {
    CString text, caption;
    text.LoadString(IDS_UPDATE_QUESTION);
    caption.LoadString(IDS_HALVERN);
    CView* view = GetFirstView();
    HWND owner = nullptr;
    if (!taskModal && view) {
        // Over the dialog the frame has up, if any (the session may end under one): the
        // question then holds that dialog as well as the frame.
        const HWND popup = GetLastActivePopup(GetAncestor(view->m_hWnd, GA_ROOT));
        owner = popup && IsWindowEnabled(popup) ? popup : view->m_hWnd;
    }
    m_asking = true;
    const int answer = modalloop::Run(owner, modalloop::CancelledAnswer(buttons), [&] {
        return MessageBoxA(owner, text, caption, buttons | MB_ICONQUESTION | (taskModal ? MB_TASKMODAL : 0));
    });
    m_asking = false;
    return answer;
}

BOOL CReportDoc::SaveModified() {
    if (m_asking) return FALSE;
    if (!m_report.IsModified()) return TRUE;
    switch (ask(MB_YESNOCANCEL)) {
        case IDYES:
            // The changes are not lost when they cannot be stored: the frame stays.
            return OnUpdateReport() ? TRUE : FALSE;
        case IDNO: m_report.SetModified(0); return TRUE;
        default: return FALSE;
    }
}

void CReportDoc::SaveModifiedFinal() {
    if (m_asking || m_askedFinal || !m_report.IsModified()) return;
    m_askedFinal = true;
    if (ask(MB_YESNO, true) == IDYES) OnUpdateReport();
    m_report.SetModified(0);
}

int32_t CReportDoc::FindLabelForm() {
    CGREBlock detail(&m_report, m_report.GetBlock(0, 1));
    GreMargins margins{};
    GrePageSize size{};
    m_report.GetPageMargins(&margins);
    m_report.GetPageSize(&size);
    return CPaperFormList::FindByLayout(size.width, size.height, margins, m_report.GetColumns(),
                                        m_report.GetColumnWidth(), m_report.GetColumnsGutter(),
                                        detail.GetMinimumHeight());
}

int CReportDoc::OnUpdateReport() {
    if (!m_control || !m_control->m_properties) return 0;
    CReportCtlProperties& properties = *m_control->m_properties;
    if (!properties.SaveReportDesign(&m_report)) return 0;
    properties.m_form = FindLabelForm();
    m_report.SetModified(0);
    if ((properties.m_flags & (HVF_RUNMODE | HVF_PREVIEW)) == (HVF_RUNMODE | HVF_PREVIEW) && !m_control->WindowGone())
        m_control->PreviewReportCtl(0);
    return 1;
}

void CReportDoc::OnFileSaveCopyAs() {
    CView* view = GetFirstView();
    CFileDialog dialog(FALSE, "HVL", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Reports|*.HVL||",
                       view ? view->m_hWnd : nullptr);
    CString title;
    title.LoadString(IDS_SAVE_COPY_TITLE);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK) return;
    SaveCopyTo(dialog.GetPathName());
}

void CReportDoc::SaveCopyTo(const char* path) {
    // A copy is no update of the control: the changed flag stays what it was.
    const int modified = m_report.IsModified();
    m_report.SaveToFile(path);
    m_report.SetModified(modified);
    // The copy may have gone where the class palette lists report files.
    RebuildOpenClassPalette();
}

// ---- the frame

int CReportFrame::OnCreate(CREATESTRUCTA* create) {
    CReportCtl* control = DesignHandOver();
    if (control) control->m_designFrame = this;
    if (CFrameWnd::OnCreate(create) != -1) {
        // Two controls' designers may be open at once: each says whose it is.
        const CString name = control ? control->ItemName() : CString();
        if (name.GetLength()) SetWindowText(m_strTitle + " - " + name);
        return 0;
    }
    // No frame: the control keeps none.
    if (control) control->m_designFrame = nullptr;
    return -1;
}

LRESULT CReportFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Outside the hold: the frame may go here, and nothing of it is used afterwards.
    if (message == WM_CLOSE_WHEN_FREE) {
        closeWhenFree();
        return 0;
    }
    // A dialog over the frame ended: a close that waited for it may come now.
    if (message == WM_ENABLE && wParam && m_controlGone) PostMessage(WM_CLOSE_WHEN_FREE);
    const Held<CReportFrame> hold(this);
    return CFrameWnd::WindowProc(message, wParam, lParam);
}

void CReportFrame::OnHoldsEnded() {
    if (m_controlGone) PostMessage(WM_CLOSE_WHEN_FREE);
}

void CReportFrame::OnClose() {
    // Without its control there is nothing left to update.
    if (m_controlGone) return;
    CFrameWnd::OnClose();  // asks the document, as every document frame does
}

bool CReportFrame::OnQueryEndSession() {
    // Without its control there is nothing left to update.
    return m_controlGone || CFrameWnd::OnQueryEndSession();
}

void CReportFrame::CloseForControl() {
    m_controlGone = true;
    closeWhenFree();
}

void CReportFrame::closeWhenFree() {
    if (!m_controlGone || !m_hWnd) return;
    // Under a message of its own, or with a dialog of its own up, the frame stays: their
    // code returns into it. The end of the one or the other tries again.
    if (IsHeld() || !::IsWindowEnabled(m_hWnd)) return;
    DestroyWindow();
}

void CReportFrame::AskBeforeControlGoes() {
    auto* document = dynamic_cast<CReportDoc*>(GetActiveDocument());
    if (!document || m_controlGone) return;
    // The frame, and with it its document, stays while the question is up.
    const Held<CReportFrame> hold(this);
    document->SaveModifiedFinal();
}

// ---- the view

void CReportView::GetReportObject(CGREReport** report) {
    CReportDoc* document = GetReportDoc();
    *report = document ? &document->m_report : nullptr;
}

void CReportView::OnFileClose() {
    CReportDoc* document = GetReportDoc();
    if (document && !document->SaveModified()) return;
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
}

void CReportView::OnInsertLine() {
    if (m_reportWnd) m_reportWnd->SendCommand(DSNCMD_INSERTLINE);
}

void CReportView::OnUpdateRunModeOnly(CCmdUI* ui) {
    CReportDoc* document = GetReportDoc();
    const bool runMode = document && document->m_control && document->m_control->m_properties &&
                         (document->m_control->m_properties->m_flags & HVF_RUNMODE);
    ui->Enable(!runMode);
}

void CReportView::OnTemplateOptions() {
    CReportDoc* document = GetReportDoc();
    if (!document) return;
    std::unique_ptr<CPropertyPage> page = MakeTemplateOptionsPage(&document->m_report);
    if (page) RunTemplateOptionsSheet(this, *page);
}

INT_PTR RunTemplateOptionsSheet(CWnd* owner, CPropertyPage& page) {
    CPropertySheet sheet(IDS_TEMPLATE_OPTIONS, owner);
    sheet.AddPage(&page);
    return sheet.DoModal();
}
