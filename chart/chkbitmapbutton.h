// A bitmap button that keeps a checked state: checked, it shows its selected faces as
// if held down; unchecked, its ordinary ones. The faces come from six bitmap names, or,
// without names, from six bitmap numbers.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

class CChkBitmapButton : public CBitmapButton {
    DECLARE_DYNAMIC(CChkBitmapButton)
public:
    // The numbered faces: normal, selected, focused, disabled, then the checked
    // button's selected-focused and selected-disabled ones.
    explicit CChkBitmapButton(UINT normal = 0, UINT selected = 0, UINT focused = 0, UINT disabled = 0,
                              UINT selectedFocused = 0, UINT selectedDisabled = 0);

    void SetNames(const char* normal, const char* selected, const char* focused, const char* selectedFocused,
                  const char* disabled, const char* selectedDisabled);
    void SetCheck(int32_t state);
    int32_t GetCheck() const { return m_checked; }
    void Enable(BOOL state);
    // The faces of the checked state loaded, the button repainted.
    void Reload();

    enum Face { kNormal, kSelected, kFocused, kSelectedFocused, kDisabled, kSelectedDisabled };
    CString m_names[6];
    int32_t m_namesSet = 0;
    uint32_t m_ids[6] = {};  // normal, selected, focused, disabled, selected-focused, selected-disabled
    int32_t m_checked = 0;
};
