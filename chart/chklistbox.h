// An owner-drawn list box whose entries carry a check mark: the entry's item data is
// its check state (0 unchecked). The space key toggles the selected entry and tells the
// parent of a selection change; a click toggles the entry under it.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CDPChkListBox : public CListBox {
    DECLARE_DYNAMIC(CDPChkListBox)
public:
    // The entry's check state; 0 past the last entry.
    LRESULT GetCheck(int index) const;
    // Sets it and answers the old one; nothing past the last entry.
    LRESULT SetCheck(int index, LRESULT state);

    void MeasureItem(MEASUREITEMSTRUCT* item) override;
    void DrawItem(DRAWITEMSTRUCT* item) override;

    int32_t m_metricsLoaded = 0;
    TEXTMETRICA m_metrics = {};
    CBitmap m_checked, m_unchecked;
    int32_t m_bitmapWidth = 0, m_bitmapHeight = 0;

protected:
    LRESULT OnChar(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void loadMetrics();
    void toggle(int index);
    bool validIndex(int index) const { return index >= 0 && index < GetCount(); }
};
