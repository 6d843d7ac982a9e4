// The two gallery pages, the first tabs of the chart's sheet: rows of large picture
// buttons, one per graph type. Pressing one puts the style page of that type into the
// sheet's "Style" tab at once; leaving the page, OK or "Apply Now" stores the type into
// the chart and adjusts what the new type needs (style, sets, statistics lines, error
// bar sources, legend texts).
#pragma once
#include <memory>
#include <vector>

#include "chartpage.h"
#include "cltoolbar.h"

// Commands of the gallery: a button press selects its type, the page's own notice shows
// that type's button pressed.
constexpr int kGallerySelect = 1000;
constexpr int kGalleryShow = 2000;

struct GalleryRow {
    int frame;                // the template's frame the row is laid over
    int bitmap;               // the strip of 64 x 64 pictures
    std::vector<int> types;   // the graph types of the buttons, left to right
};

class CPPGallery : public CChartPage {
public:
    // The builder hands the style pages in the order of the page's type table.
    void AddStylePage(CGraphPropertyPage* page) { m_stylePages.push_back(page); }
    int SelectedType() const { return m_selected; }
    bool ThreeD() const { return m_threeD; }
    // The graph types in the order the style pages are handed over.
    const std::vector<int>& StyleTable() const;
    const std::vector<GalleryRow>& Rows() const;
    CToolBar* Row(int index) const { return index < static_cast<int>(m_bars.size()) ? m_bars[index].get() : nullptr; }

    // What storing the selection does to the chart (the store rules of both pages),
    // given the values remembered at the last load or store and the working style.
    static void Store(CGraph& chart, bool threeD, int selection, int workingStyle, int oldType, int oldStyle, int oldSets);

protected:
    CPPGallery(CGraph* chart, HWND owner, UINT templateId, bool threeD);
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool ExchangeValues(bool save) override;
    bool OnPageCommand(int id, int code, HWND control) override;

private:
    void makeRows();
    void select(int type);
    void setChecked(int type, bool checked);

    bool m_threeD;
    int32_t m_selected = 0;
    int32_t m_style = 0;
    int32_t m_oldType = 0, m_oldStyle = 0, m_oldSets = 0;
    std::vector<std::unique_ptr<CToolBar>> m_bars;
    std::vector<CGraphPropertyPage*> m_stylePages;
};

class CPPGallery2D : public CPPGallery {
public:
    CPPGallery2D(CGraph* chart, HWND owner);
};

class CPPGallery3D : public CPPGallery {
public:
    CPPGallery3D(CGraph* chart, HWND owner);
};
