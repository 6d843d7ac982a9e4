// The Forms page of the control's sheet: the label or paper form the report is laid out
// for, chosen from the Letter or A4 set, listed by name or by description.
#pragma once
#include <cstdint>

#include "paperform.h"
#include "reportsheet.h"

constexpr int HVC_FORM_COMBO = 2066, HVC_SORT_NAME = 2082, HVC_SORT_DESCRIPTION = 2081, HVC_PAPER_LETTER = 1160,
              HVC_PAPER_A4 = 1159;

class CPageSizePage;

class CFormsPage : public CReportPropPage {
public:
    explicit CFormsPage(CReportCtlProperties* properties);
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    void OnCancel() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The form whose text is selected, or null ("Custom" or nothing).
    CPaperForm* SelectedForm() const;
    // The current number becomes 0 and "Custom" is selected.
    void SwitchToCustom();

    CPaperFormList m_forms;
    CPageSizePage* m_pageSizePage = nullptr;
    int32_t m_oldForm;
    int32_t m_form;
    bool m_initialising = false;

private:
    void reload();
    void selectCurrent();
};
