/*
 * Loads up to four resource bitmaps and, when the button is drawn, copies the one that suits its
 * state to the item's device context, unscaled, from the bitmap's top left corner.
 */
#include "clbitmapbutton.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {
void load(CBitmap& bitmap, const char* name) {
    // The old bitmap goes first, so a repeated call replaces the faces and a null name leaves that
    // face empty.
    bitmap.DeleteObject();
    if (name) bitmap.LoadBitmap(ClModuleInstance(), name);
}
}  // namespace

bool CBitmapButton::LoadBitmaps(const char* normal, const char* selected, const char* focused, const char* disabled) {
    load(m_bitmap, normal);
    load(m_bitmapSel, selected);
    load(m_bitmapFocus, focused);
    load(m_bitmapDisabled, disabled);
    return m_bitmap.GetSafeHandle() != nullptr;
}

bool CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focused, UINT disabled) {
    auto name = [](UINT id) { return id ? MAKEINTRESOURCEA(id) : nullptr; };
    return LoadBitmaps(name(normal), name(selected), name(focused), name(disabled));
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* item) {
    // The order of the tests decides between states: a held button that also has the focus gets
    // the selected face if loaded, else the focused one.
    const CBitmap* face = &m_bitmap;
    if ((item->itemState & ODS_SELECTED) && m_bitmapSel.GetSafeHandle())
        face = &m_bitmapSel;
    else if ((item->itemState & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle())
        face = &m_bitmapFocus;
    else if ((item->itemState & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle())
        face = &m_bitmapDisabled;
    if (!face->GetSafeHandle()) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(item->hDC)) return;
    CSelectObject select(memory, face->GetSafeHandle());
    const RECT& r = item->rcItem;
    BitBlt(item->hDC, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
}
