// The base of the chart's pages: the chart they edit and the window that gets the focus
// back after their own dialogs. Pages keep copies of the chart's properties while the
// user edits; a save compares the copies with the chart and, when one differs, writes
// them all back in the page's order, marks the chart modified (its owner is told) and
// redraws it.
#pragma once
#include <windows.h>

#include "cgraph.h"
#include "propsheet.h"

class CChartPage : public CGraphPropertyPage {
public:
    CChartPage(CGraph* chart, HWND owner, UINT templateId, UINT captionId, UINT helpTopic)
        : CGraphPropertyPage(templateId, captionId), m_chart(chart), m_ownerWindow(owner), m_helpTopic(helpTopic) {}
    CGraph* Chart() const { return m_chart; }

protected:
    BOOL OnInitDialog() override;
    bool OnPageCommand(int id, int code, HWND control) override;
    // After the copies were written: the modified flag and the redraw.
    void Stored();
    // After a file dialog of the page: the focus goes back to the owner window, or to
    // the sheet while the owner is disabled under it.
    void FocusOwner();
    // A file chosen in the file dialog (open or save) from the name in the edit, which
    // shows the chosen path; then the focus goes back to the owner.
    void BrowseInto(int edit, bool open, const char* extension, const char* filter, DWORD flags);
    // A control of the page was changed by the user.
    virtual void OnControl(int id, int code) { (void)id; (void)code; }

    CGraph* m_chart;
    HWND m_ownerWindow;
    UINT m_helpTopic;
};
