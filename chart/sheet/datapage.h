// The Data Source page: the chart's points and sets, its data labels, and the buttons
// that open the data-sheet editor on each group of its data, named after the chart type.
#pragma once
#include "editorpage.h"
#include "picturecombos.h"

class CPPData : public CEditorOpeningPage {
public:
    CPPData(CGraph* chart, HWND owner);
    // The largest number of values the chart takes (points times sets) of the type.
    static int ValueLimit(int type);
    // The sets a type asks for: some need a fixed number, some at least a few.
    static int ForcedSets(int type, int sets);
    // A button's text and its editor caption (string ids) for the chart type.
    struct ButtonTexts {
        UINT text;
        UINT caption;
    };
    static ButtonTexts TextsOf(int buttonId, int type, int style);
    static bool ButtonEnabled(int buttonId, int type);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void setButtons();
    void labelRule();
    // A typed or spun count: taken when it fits, else the edit shows the count kept.
    void takePoints(int points);
    void takeSets(int sets);
    void showCount(int id, int count);
    // The number an edit holds, -1 when it holds none.
    int typed(int id) const;

    CColorCombo m_labelColor;
    int m_type = 0, m_points = 0, m_sets = 0, m_dataLabels = 0, m_labelColorValue = 0;
    UINT m_captions[21] = {};
};
