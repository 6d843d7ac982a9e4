/*
 * Works directly on two list boxes, which hold all the state: what has been chosen and in what
 * order is read from the target each time. SetUp must come first, as the other methods use its
 * pointers unchecked. Each action ends in UpdateButtons, so the buttons follow the new contents
 * and selection.
 */
#include "listmover.h"

void CListMover::SetUp(CListBox* source, CListBox* target, HWND add, HWND remove, HWND down, HWND up, HWND all,
                       HWND none, bool advance) {
    m_source = source;
    m_target = target;
    m_add = add;
    m_delete = remove;
    m_down = down;
    m_up = up;
    m_all = all;
    m_none = none;
    m_advance = advance;
    UpdateButtons();
}

void CListMover::UpdateButtons() {
    const int from = m_source->GetCurSel(), at = m_target->GetCurSel(), count = m_target->GetCount();
    // FindStringExact ignores case, so texts that differ only in case count as already in the
    // target.
    EnableWindow(m_add, from >= 0 && !inTarget(m_source->GetText(from)));
    EnableWindow(m_delete, at >= 0);
    EnableWindow(m_down, at >= 0 && at < count - 1);
    EnableWindow(m_up, at > 0);
    if (m_all) EnableWindow(m_all, m_source->GetCount() > 0 && m_source->GetCount() > count);
    if (m_none) EnableWindow(m_none, count > 0);
}

void CListMover::Add() {
    const int from = m_source->GetCurSel();
    if (from >= 0 && !inTarget(m_source->GetText(from))) {
        m_target->AddString(m_source->GetText(from));
        m_target->SetCurSel(m_target->GetCount() - 1);
        if (m_advance) {
            // Only the texts below the added one are searched; when none of them is free, the
            // selection goes back to the first line.
            int next = 0;
            for (int i = from + 1; i < m_source->GetCount(); ++i)
                if (!inTarget(m_source->GetText(i))) {
                    next = i;
                    break;
                }
            m_source->SetCurSel(next);
        }
    }
    UpdateButtons();
}

void CListMover::All() {
    bool added = false;
    for (int i = 0; i < m_source->GetCount(); ++i) {
        const CString text = m_source->GetText(i);
        if (inTarget(text)) continue;
        m_target->AddString(text);
        added = true;
    }
    if (!added) m_target->SetCurSel(-1);
    UpdateButtons();
}

void CListMover::Delete() {
    const int at = m_target->GetCurSel();
    if (at >= 0) {
        m_target->DeleteString(at);
        const int count = m_target->GetCount();
        // The next text moves up into the gap and is selected. After deleting the last of three,
        // the new last one, index 1, is selected; an emptied list gives -1, no selection.
        m_target->SetCurSel(at < count ? at : count - 1);
    }
    UpdateButtons();
}

void CListMover::move(int by) {
    const int at = m_target->GetCurSel(), to = at + by;
    if (at >= 0 && to >= 0 && to < m_target->GetCount()) {
        const CString text = m_target->GetText(at);
        m_target->DeleteString(at);
        m_target->InsertString(to, text);
        m_target->SetCurSel(to);
    }
    UpdateButtons();
}

void CListMover::Down() { move(1); }
void CListMover::Up() { move(-1); }

void CListMover::None() {
    m_target->ResetContent();
    UpdateButtons();
}
