// The Design page ("Samples" tab): how the chart draws and behaves at run time (draw
// mode and style, hot graphing and its cursor, right-click opening of the sheet, tool
// bars, help file, the sheet's caption) and which pages and tool-bar buttons a run-time
// option disables.
// The About page: an owner-drawn heading and texts beside a small 3-D bar chart that
// turns while the page is shown.
#pragma once
#include <memory>
#include <string>

#include "chartpage.h"
#include "clctrls.h"

class CPPDesign : public CChartPage {
public:
    CPPDesign(CGraph* chart, HWND owner);
    // The page boxes and the page-state entries they edit (the gallery box edits two).
    struct PageBox {
        int id;
        int first, last;
    };
    static const PageBox kPageBoxes[15];

protected:
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    void showPageBoxes();
    void savePageBoxes();
    void hotRule();
    void rightClickRule();

    int m_hot = 0, m_mousePointer = 0, m_drawMode = 2, m_drawStyle = 1, m_toolbar = 0, m_propertyPages = 0;
    int m_states[kGraphPageStates] = {};
    std::string m_helpFile, m_caption;
    int m_option = 1;
    bool m_shown[15] = {};
};

// A button that draws its text word-wrapped in Arial, the font as high as one of its
// lines.
class CTextButton : public CButton {
public:
    void SetText(const std::string& text, int lines) {
        m_text = text;
        m_lines = lines > 0 ? lines : 1;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    std::string m_text;
    int m_lines = 1;
};

// A button that draws two heading lines: the first bold, the second plain and smaller.
class CHeadingButton : public CButton {
public:
    void SetText(const std::string& first, const std::string& second) {
        m_first = first;
        m_second = second;
    }
    void DrawItem(DRAWITEMSTRUCT* item) override;

private:
    std::string m_first, m_second;
};

class CAboutPropPage : public CChartPage {
public:
    CAboutPropPage(CGraph* chart, HWND owner);
    ~CAboutPropPage() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    CGraph* Sample() const { return m_sample.get(); }
    // The sample's next rotation: ten degrees on, 180 turning into -170.
    static int NextRotation(int rotation);

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    CHeadingButton m_heading;
    CTextButton m_texts[5];
    std::unique_ptr<CGraph> m_sample;
};
