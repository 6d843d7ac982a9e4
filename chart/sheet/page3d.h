// The 3D page: true-3-D mode, rotation, elevation, perspective, depth and gaps, and the
// cage, over a small sample chart of its own that follows every change at once.
#pragma once
#include <memory>

#include "chartpage.h"
#include "picturecombos.h"

class CPP3D : public CChartPage {
public:
    CPP3D(CGraph* chart, HWND owner);
    ~CPP3D() override;
    CGraph* Sample() const { return m_sample.get(); }
    static bool IsThreeDType(int type);
    // The sample's points and sets for the chart's (proportional when it has depth).
    static void SampleSize(int type, int style, int true3D, int points, int sets, int& samplePoints, int& sampleSets);

protected:
    BOOL OnInitDialog() override;
    bool ExchangeValues(bool save) override;
    void OnControl(int id, int code) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void createSample();
    void true3DRule();
    void updateSampleView();
    void redrawSample(int16_t mode);
    void onScroll(HWND bar, int code, int position);
    void setScrollPositions();

    CColorCombo m_wallCombo, m_edgeCombo;
    std::unique_ptr<CGraph> m_sample;
    int m_numPoints = 0, m_numSets = 0, m_true3D = 0, m_rotation = 0, m_elevation = 0, m_perspective = 0;
    int m_cageFlip = 0, m_depth = 0, m_xGap = 0, m_zGap = 0, m_wallColor = -1, m_edgeColor = -1, m_cageStyle = 0;
};
