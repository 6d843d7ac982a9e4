// The Error Bar page: error bars in Y and in X, each with its source (none, a fixed
// value, a percentage, a multiple of the standard deviation, the standard error or the
// user's own data), its value and which halves are drawn.
#pragma once
#include "editorpage.h"

class CPPErrorBar : public CEditorOpeningPage {
public:
    CPPErrorBar(CGraph* chart, HWND owner);

protected:
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    // What the page holds of one direction (0 Y, 1 X). The values are kept as the
    // chart's doubles, so a visit changes none of them.
    struct Direction {
        double value = 0;
        int source = 0, style = 0;
        double fixed = 1.0, percent = 100.0, multiple = 1.0;
    };
    void showDirection();
    bool saveDirection();
    void sourceRule();

    int m_type = 0, m_style = 0;
    Direction m_directions[2];
    int m_direction = 0;
};
