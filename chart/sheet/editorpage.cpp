#include "editorpage.h"

#include "dataeditor.h"

void CEditorOpeningPage::OpenDataEditor(int buttonId, int kind, UINT captionId) {
    m_chart->RememberPosition(Item(buttonId));
    if (!UpdateData(true)) return;
    CancelToClose();
    {
        CEditPropPage editor(m_chart, this, kind, captionId);
        editor.DoModal();
    }
    // While the sheet is up its owner is disabled: the focus stays in the sheet then.
    if (m_ownerWindow && IsWindow(m_ownerWindow) && IsWindowEnabled(m_ownerWindow)) ::SetFocus(m_ownerWindow);
}
