// The report chart window object: made when a window of the report chart class is
// created, it owns the chart child (CHVGraph), the chart's binding definition and the
// lists the property pages offer, answers the report chart messages (repgraph.h) and
// tells its creator of events. It deletes itself when its window goes, after the last
// hold on it (a message it is handling, a modal loop of its chart's).
#pragma once
#include <windows.h>

#include <cstdint>

#include "clkeepalive.h"
#include "exvoral.h"
#include "graphdata.h"
#include "graphdef.h"
#include "hvgraph.h"
#include "repgraph.h"

class CZorvathGraph : public CWnd, public KeepAlive {
    DECLARE_DYNAMIC(CZorvathGraph)
public:
    CZorvathGraph() = default;
    ~CZorvathGraph() override;

    static LRESULT CALLBACK RepGraphWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Records the code and delivers it; the callback's or the parent's answer, else 0.
    LRESULT Notify(uint16_t code);
    // Frame and working definition from a report chart block of `size` bytes; false
    // (nothing changed) when the block is too short or its definition reaches past it.
    bool LoadBlock(const uint8_t* record, size_t size);
    // Whether a frame brush description read from a block may be made into a brush:
    // solid, hollow or one of the six hatches, never a pattern that points elsewhere.
    static bool StoredBrushIsSafe(const LOGBRUSH& brush);
    // A new block of the chart's record and the working definition, or null.
    HGLOBAL SaveBlock() const;
    // The sample chart of the working definition (not bound charts).
    void RebuildSample();
    // The chart written to a temporary picture file and pasted as an embedded object.
    LRESULT RenderPicture(LPARAM client);
    // The chart's frame and, when selected and not bound, the sizing handles.
    virtual void DrawFrame(HDC dc);
    void RedrawFrame();
    void DrawSizingHandles(HDC dc);
    // A mouse message of this window or of the chart child: true when it is one.
    bool Mouse(HWND receiver, UINT message, WPARAM wParam, LPARAM lParam);
    int FrameWidth() const { return m_frameStyle == 1 ? 1 : m_frameStyle == 2 ? 2 : 0; }
    // The sample word of the chart: set only while it shows a sample.
    void UpdateSampleWord();

    // ---- fields in their order
    int32_t m_dataPresent = 0;
    int32_t m_selected = 0;
    int32_t m_bound = 0;
    HBRUSH m_frameBrush = nullptr;
    LOGBRUSH m_frameBrushDesc = {};
    int32_t m_frameBrushDefined = 0;
    int16_t m_frameStyle = 0;
    HEC m_context = 0;
    uint16_t m_lastNotification = 0;
    RepGraphNotifyProc m_notify = nullptr;
    CHVGraph* m_chart = nullptr;
    CGGraphDefinition m_definition;
    CGraphStringArray m_sources;
    CString m_currentSource;
    CGGraphDefinition m_editDefinition;
    CGGraphFieldList m_rowFields, m_seriesFields, m_valueFields, m_stats;
    CGraphStringArray m_numberPictures, m_datePictures;
    int32_t m_mouseX = 0, m_mouseY = 0;
    int32_t m_mouseKeys = 0;
    int32_t m_helpId = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {
        if (WindowWent()) delete this;
    }
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnParentNotify(WPARAM, LPARAM);
    // The mouse messages, which no map names.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The protocol, one handler per message.
    LRESULT OnSetTitle(WPARAM, LPARAM);
    LRESULT OnGetTitle(WPARAM, LPARAM);
    LRESULT OnSetPointLabel(WPARAM, LPARAM);
    LRESULT OnGetLabel(WPARAM, LPARAM);
    LRESULT OnSetLegendText(WPARAM, LPARAM);
    LRESULT OnGetLegend(WPARAM, LPARAM);
    LRESULT OnSetSize(WPARAM, LPARAM);
    LRESULT OnGetSize(WPARAM, LPARAM);
    LRESULT OnSetValue(WPARAM, LPARAM);
    LRESULT OnGetValue(WPARAM, LPARAM);
    LRESULT OnAddRowField(WPARAM, LPARAM);
    LRESULT OnClearRowFields(WPARAM, LPARAM);
    LRESULT OnAddSeriesField(WPARAM, LPARAM);
    LRESULT OnClearSeriesFields(WPARAM, LPARAM);
    LRESULT OnGetSelected(WPARAM, LPARAM);
    LRESULT OnSetSelected(WPARAM, LPARAM);
    LRESULT OnGetBound(WPARAM, LPARAM);
    LRESULT OnSetBound(WPARAM, LPARAM);
    LRESULT OnNothing(WPARAM, LPARAM);
    LRESULT OnAddSource(WPARAM, LPARAM);
    LRESULT OnClearSources(WPARAM, LPARAM);
    LRESULT OnSetSourceName(WPARAM, LPARAM);
    LRESULT OnGetSourceName(WPARAM, LPARAM);
    LRESULT OnAddValueField(WPARAM, LPARAM);
    LRESULT OnClearValueFields(WPARAM, LPARAM);
    LRESULT OnSetNotify(WPARAM, LPARAM);
    LRESULT OnGetSource(WPARAM, LPARAM);
    LRESULT OnAddStat(WPARAM, LPARAM);
    LRESULT OnClearStats(WPARAM, LPARAM);
    LRESULT OnRenderPicture(WPARAM, LPARAM);
    LRESULT OnRedraw(WPARAM, LPARAM);
    LRESULT OnGetGraphType(WPARAM, LPARAM);
    LRESULT OnSetGraphType(WPARAM, LPARAM);
    LRESULT OnSaveBlock(WPARAM, LPARAM);
    LRESULT OnLoadBlock(WPARAM, LPARAM);
    LRESULT OnGetMouse(WPARAM, LPARAM);
    LRESULT OnSetSourceDefinition(WPARAM, LPARAM);
    LRESULT OnSetHasData(WPARAM, LPARAM);
    LRESULT OnClearLabels(WPARAM, LPARAM);
    LRESULT OnAddLabel(WPARAM, LPARAM);
    LRESULT OnSetContext(WPARAM, LPARAM);
    LRESULT OnGetHelpId(WPARAM, LPARAM);
    LRESULT OnGetLoadNote(WPARAM size, LPARAM buffer);
    DECLARE_MESSAGE_MAP()

private:
    void LayoutChart(bool move);
    void SetBoundFlags(int32_t bound);
};

// One text of the sample chart (a category or series level) appended to `target`.
void AppendSampleLabel(CString& target, const CGGraphField& field, uint32_t index, uint32_t groupSize, uint32_t level);
// The sample chart of a definition: sizes, labels and legends, random values.
void BuildSampleChart(CGraph& chart, const CGGraphDefinition& definition);
