// A button drawn as one of four bitmaps by its state: normal, selected (held down),
// focused and disabled. Only the normal face is required; a missing face shows the
// normal one. The button must have the owner-draw style.
#pragma once
#include <windows.h>

#include "clctrls.h"
#include "clgdi.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    // From the module's resources, by name or by number (0 or null: no such face).
    // False when the normal face cannot be loaded.
    bool LoadBitmaps(const char* normal, const char* selected = nullptr, const char* focused = nullptr,
                     const char* disabled = nullptr);
    bool LoadBitmaps(UINT normal, UINT selected = 0, UINT focused = 0, UINT disabled = 0);
    void DrawItem(DRAWITEMSTRUCT* item) override;

    CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};
