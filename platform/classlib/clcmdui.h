// The state of one command's user-interface item, asked of the command targets before
// the item is shown: a menu item by its position in its popup, or no item at all (the
// state is then only recorded, for callers that look at it themselves).
#pragma once
#include <windows.h>

class CCmdUI {
public:
    CCmdUI() = default;
    CCmdUI(UINT id, HMENU menu = nullptr, UINT index = 0) : m_nID(id), m_pMenu(menu), m_nIndex(index) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int check = 1);

    UINT m_nID = 0;
    HMENU m_pMenu = nullptr;
    UINT m_nIndex = 0;
    // What the handlers said last.
    bool m_enabled = true;
    int m_checked = 0;
};
