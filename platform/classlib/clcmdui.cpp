/*
 * Records a command's state and, if there is a menu, shows it on the item at that position.
 */
#include "clcmdui.h"

void CCmdUI::Enable(bool on) {
    m_enabled = on;
    if (m_pMenu) EnableMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
}

void CCmdUI::SetCheck(int check) {
    m_checked = check;
    if (m_pMenu) CheckMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}
