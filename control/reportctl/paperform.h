// Paper and label forms: one label stock each (label size, labels across and down,
// where the first sits and the pitch between them), read from the library's string
// table in two sets, Letter and A4, and found by number, by text or by a page layout.
#pragma once
#include <cstdint>

#include "classlib.h"
#include "greproto.h"

class CPaperForm : public CObject {
public:
    int32_t m_number = 0;
    CString m_name;
    CString m_description;
    int32_t m_height = 0;
    int32_t m_width = 0;
    int32_t m_across = 0;
    int32_t m_down = 0;
    int32_t m_top = 0;
    int32_t m_left = 0;
    int32_t m_hPitch = 0;
    int32_t m_vPitch = 0;

    int32_t PaperWidth() const;
    int32_t PaperHeight() const;
    int32_t BottomMargin() const { return PaperHeight() - m_vPitch * m_down - m_top; }
    int32_t RightMargin() const { return PaperWidth() - m_left - m_width - (m_across - 1) * m_hPitch; }
    int32_t Gutter() const { return m_hPitch - m_width; }
};

// 1 Letter for numbers below 1000, else 2 A4.
int PaperKindOfForm(int32_t number);
// A form from its line, or null when the line has fewer than ten commas.
CPaperForm* ParsePaperForm(const char* line);

class CPaperFormList : public CObject {
public:
    ~CPaperFormList() override { RemoveAll(); }
    // Empties the list and loads the set of the paper kind; 1.
    int Load();
    void SetPaperKind(int kind) { m_paperKind = kind; }
    // Sets the order of the texts and loads again.
    void SetSortMode(int mode);
    CPaperForm* FindByNumber(int32_t number) const;
    // The combo text of a form ("Custom" for 0); false when the number is not listed.
    bool GetText(int32_t number, CString& text) const;
    CString TextOf(const CPaperForm& form) const;
    // Null for "Custom"; else the form whose text in either order is the text.
    CPaperForm* FindByText(const char* text) const;
    void FillCombo(HWND combo) const;
    // The first form with that layout on Letter or A4 paper, else 0.
    static int32_t FindByLayout(int32_t pageWidth, int32_t pageHeight, const GreMargins& margins, int32_t across,
                                int32_t columnWidth, int32_t gutter, int32_t detailHeight);
    int GetCount() const { return m_forms.GetCount(); }
    CPaperForm* GetAt(int index) const { return static_cast<CPaperForm*>(m_forms.GetAt(index)); }
    void RemoveAll();

    CObList m_forms;
    int m_paperKind = 1;
    int m_sortMode = 1;
};

// "Custom": no form.
CString CustomFormText();
