// The Background page: per chart object its text colour, background colour and frame
// style; the legend's position and size; the window's colour; the backdrop picture.
// The System page: the print style, the palette, and copying the chart at once.
#pragma once
#include <string>

#include "chartpage.h"
#include "picturecombos.h"

class CPPBackground : public CChartPage {
public:
    CPPBackground(CGraph* chart, HWND owner);
    // The objects 1-6 (graph, graph title, left, right and bottom titles, legend): the
    // index of their text colour in Foreground.
    static int TextColourIndex(int object);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void setObjectControls();
    void saveObjectControls();
    void backdropRule();

    CColorCombo m_textCombo, m_backCombo, m_windowCombo;
    int m_object = 2;
    int m_backdropStyle = 0, m_legendPos = 0, m_legendSize = 100;
    std::string m_backdrop;
    int m_background[7] = {}, m_backgroundStyle[7] = {}, m_text[7] = {};
};

class CPPSystem : public CChartPage {
public:
    CPPSystem(CGraph* chart, HWND owner);

protected:
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;

private:
    void targetRule();
    void copy();
    void print();
    int printStyleFromBoxes() const;

    int m_printStyle = 0, m_palette = 0;
    std::string m_imageFile;
    int m_metafile = 1, m_clipboard = 1;
};
