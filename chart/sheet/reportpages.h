// The report chart's own pages of its property sheet: the data source (the report's
// rows or one of its crosstabs), the four field pages that choose, order and format the
// binding's categories, series, values and statistics, the titles taken from the
// report's string formulas, and the worked samples. The data pages edit the report
// chart window's edit definition and make it the working one when they store.
#pragma once
#include <windows.h>

#include <string>

#include "chartpage.h"
#include "chkbitmapbutton.h"
#include "chklistbox.h"
#include "exvoral.h"

class CZorvathGraph;
class CHVGraph;
class CGGraphFieldList;
struct CGGraphField;

// The display form of a source name: the report's rows as they are, a crosstab with
// " (Crosstab)" after its own name; and back.
std::string SourceDisplayName(const char* name);
std::string SourceRawName(const std::string& display);
bool IsReportSource(const char* name);

// The base of the data pages: the report chart window, its help, and storing the edit
// definition as the working one.
class CGGraphDataDlg : public CChartPage {
public:
    CGGraphDataDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId);
    CZorvathGraph* Window() const { return m_window; }

protected:
    bool OnPageCommand(int id, int code, HWND control) override;
    // The page's help id stored in the chart window, which asks its creator (8).
    virtual void Help();
    // The edit definition becomes the working one when they differ (the chart marked
    // modified).
    void ApplyDefinition();

    CZorvathGraph* m_window;
    UINT m_helpId;
};

class CGGraphPropDlg : public CGGraphDataDlg {
public:
    explicit CGGraphPropDlg(CZorvathGraph* window);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    void refresh();
    void sourceChosen();

    int32_t m_crosstab = 0;
    int32_t m_initialised = 0;
    int m_lastSelected = -1;
};

// The four field pages' common base: the offered check list, the chosen list and the
// up and down buttons.
class CGGraphSubPropDlg : public CGGraphDataDlg {
public:
    struct Ids {
        int offered, chosen, up, down;
    };
    CGGraphSubPropDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId, Ids ids);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

    // The page's lists: what the chart window offers, and the definition's.
    virtual const CGGraphFieldList& Offered() const = 0;
    virtual CGGraphFieldList& Chosen() const = 0;
    // Adds the offered field to the definition (nothing when it is not offered).
    virtual void AddField(const char* name) = 0;
    virtual void UpdateButtons();
    virtual void RefreshOptions() {}
    // The page's own controls into the current field; false keeps the selection.
    virtual bool CheckOptions() { return true; }
    virtual void SubclassOwn() {}
    virtual void OnOwnControl(int id, int code) { (void)id; (void)code; }

    bool ReportRows() const;
    void SelectFieldByName(const char* name);
    void ClearCurrentField() { m_field = nullptr; }
    void MoveUp();
    void MoveDown();

    Ids m_ids;
    CDPChkListBox m_offered;
    CListBox m_chosen;
    CBitmapButton m_up, m_down;
    int32_t m_busy = 0;
    int m_current = -1;
    CGGraphField* m_field = nullptr;

private:
    void offeredChanged();
    void chosenChanged();
    void chosenDoubleClick();
    // Removes the chosen entry at the index; the selection stays at its place.
    void removeChosen(int index);
};

// Categories and series: sort, show, suppress repeating and the format picture.
class CGGraphLevelDlg : public CGGraphSubPropDlg {
public:
    struct LevelIds {
        int ascending, descending, unsorted, show, suppress, format;
    };
    CGGraphLevelDlg(CZorvathGraph* window, UINT templateId, UINT captionId, UINT helpId, Ids ids, LevelIds own);

protected:
    void UpdateButtons() override;
    void RefreshOptions() override;
    bool CheckOptions() override;
    void SubclassOwn() override;
    void OnOwnControl(int id, int code) override;

private:
    void showSort(uint16_t options);

    LevelIds m_own;
    CChkBitmapButton m_sort[3];
};

class CGGraphPropRowsDlg : public CGGraphLevelDlg {
public:
    explicit CGGraphPropRowsDlg(CZorvathGraph* window);

protected:
    const CGGraphFieldList& Offered() const override;
    CGGraphFieldList& Chosen() const override;
    void AddField(const char* name) override;
};

class CGGraphPropSeriesDlg : public CGGraphLevelDlg {
public:
    explicit CGGraphPropSeriesDlg(CZorvathGraph* window);

protected:
    const CGGraphFieldList& Offered() const override;
    CGGraphFieldList& Chosen() const override;
    void AddField(const char* name) override;
};

class CGGraphPropValuesDlg : public CGGraphSubPropDlg {
public:
    explicit CGGraphPropValuesDlg(CZorvathGraph* window);

protected:
    const CGGraphFieldList& Offered() const override;
    CGGraphFieldList& Chosen() const override;
    void AddField(const char* name) override;
    void RefreshOptions() override;
    bool CheckOptions() override;
    void SubclassOwn() override;
};

class CGGraphPropStatsDlg : public CGGraphSubPropDlg {
public:
    explicit CGGraphPropStatsDlg(CZorvathGraph* window);

protected:
    const CGGraphFieldList& Offered() const override;
    CGGraphFieldList& Chosen() const override;
    void AddField(const char* name) override;
    void UpdateButtons() override;
    void RefreshOptions() override;
    bool CheckOptions() override;
    void SubclassOwn() override;
    void OnOwnControl(int id, int code) override;
};

// The titles from the report's string formulas.
class CTitlesDialog : public CGGraphDataDlg {
public:
    explicit CTitlesDialog(CZorvathGraph* window);
    // Whether an expression of the context is offered, and its text in the lists.
    static bool Offered(HEC context, HEXP expression);
    static std::string ListText(HEC context, HEXP expression);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    bool OnPageCommand(int id, int code, HWND control) override;

private:
    // Each combo's text checked as a string formula; false with the focus on the first
    // one refused.
    bool check();
    bool checkCombo(int index);
    void fill();
    void buildFormula();
    HEC context() const;

    std::string m_text[4];  // graph, bottom, left, right (in the combos' order)
    int m_lastFocused = -1;
    int32_t m_edited[4] = {};
    int32_t m_leftStyle = 0, m_rightStyle = 0;
};

// The seven worked examples with a live chart of each.
class CSampleDialog : public CGraphPropertyPage {
public:
    explicit CSampleDialog(int value = 0);
    ~CSampleDialog() override;
    CGraph* SampleChart() const { return m_sample; }
    // The example's texts and numbers (s from 0 to 6).
    struct Example {
        int16_t type, style, points, sets;
    };
    static const Example kExamples[7];

protected:
    BOOL OnInitDialog() override;
    bool OnPageCommand(int id, int code, HWND control) override;

private:
    void show();

    CGraph* m_sample = nullptr;
    int m_value;
};

// Pieces of a text cut at its tabs: the last takes the rest.
void FillFromTabs(CGraphStringArray& target, const std::string& text, int count);
