/*
 * Loads the bitmaps that match a button's checked state. SetNames, SetCheck and Enable each make
 * their change first and then call Reload, which uses the names once SetNames has been called and
 * the bitmap numbers until then.
 */
#include "chkbitmapbutton.h"

IMPLEMENT_DYNAMIC(CChkBitmapButton, CBitmapButton)

CChkBitmapButton::CChkBitmapButton(UINT normal, UINT selected, UINT focused, UINT disabled, UINT selectedFocused,
                                   UINT selectedDisabled)
    : m_ids{normal, selected, focused, disabled, selectedFocused, selectedDisabled} {}

void CChkBitmapButton::SetNames(const char* normal, const char* selected, const char* focused,
                                const char* selectedFocused, const char* disabled, const char* selectedDisabled) {
    // This is the order of enum Face, not that of m_ids: selected-focused is entry 3 here but 4
    // there. A null name is stored as an empty string, which Reload turns back into null.
    const char* names[6] = {normal, selected, focused, selectedFocused, disabled, selectedDisabled};
    for (int i = 0; i < 6; ++i) m_names[i] = names[i] ? names[i] : "";
    m_namesSet = 1;
    Reload();
}

void CChkBitmapButton::SetCheck(int32_t state) {
    m_checked = state;
    Reload();
}

void CChkBitmapButton::Enable(BOOL state) {
    if (m_hWnd) EnableWindow(m_hWnd, state);
    Reload();
}

void CChkBitmapButton::Reload() {
    if (m_namesSet) {
        auto name = [&](Face face) -> const char* { return m_names[face].IsEmpty() ? nullptr : static_cast<const char*>(m_names[face]); };
        if (m_checked)
            LoadBitmaps(name(kSelected), name(kSelected), name(kSelectedFocused), name(kSelectedDisabled));
        else
            LoadBitmaps(name(kNormal), name(kSelected), name(kFocused), name(kDisabled));
    } else if (m_checked) {
        LoadBitmaps(m_ids[1], m_ids[1], m_ids[4], m_ids[5]);
    } else {
        LoadBitmaps(m_ids[0], m_ids[1], m_ids[2], m_ids[3]);
    }
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, TRUE);
}
