// The Go To Page dialog of the report control: a page number from 1 to 2147483647.
#pragma once
#include "classlib.h"

class CGoToPageDlg : public CDialog {
public:
    explicit CGoToPageDlg(CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* exchange) override;

    int32_t m_page = 1;
};
