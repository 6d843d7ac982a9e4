// Moves texts from a source list to a target list and orders the target, keeping the
// buttons that do it enabled only when they can act.
#pragma once
#include "classlib.h"

class CListMover : public CObject {
public:
    // All and None may be null.
    void SetUp(CListBox* source, CListBox* target, HWND add, HWND remove, HWND down, HWND up, HWND all, HWND none,
               bool advance = false);
    void Add();
    void All();
    void Delete();
    void Down();
    void Up();
    void None();
    void UpdateButtons();

    CListBox* m_source = nullptr;
    CListBox* m_target = nullptr;
    HWND m_add = nullptr;
    HWND m_delete = nullptr;
    HWND m_down = nullptr;
    HWND m_up = nullptr;
    HWND m_all = nullptr;
    HWND m_none = nullptr;
    // After Add, the source selection moves to the next text not yet in the target.
    bool m_advance = false;

private:
    bool inTarget(const CString& text) const { return m_target->FindStringExact(-1, text) >= 0; }
    void move(int by);
};
