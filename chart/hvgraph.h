// The chart of a report chart: the chart window extended by the report binding. It
// keeps its drawing properties in a 3055-byte settings record (no data), and lives as
// the child of a report chart window (CZorvathGraph), whose events it passes on. A chart
// with a window deletes itself when the window goes, after the last hold on it.
#pragma once
#include <cstdint>
#include <string>

#include "cgraph.h"
#include "clkeepalive.h"

class CZorvathGraph;

constexpr uint32_t kChartRecordSize = 3055;
constexpr uint16_t kChartRecordVersion = 2;

class CHVGraph : public CGraph, public KeepAlive {
    DECLARE_DYNAMIC(CHVGraph)
public:
    explicit CHVGraph(CZorvathGraph* owner = nullptr);

    // The report chart's sheet over the lists its window gathers from its creator; a
    // change made there is told to the creator afterwards (notification 15).
    void ShowPropertySheet(int page) override;
    // Builds the report chart's sheet at the page, runs it modally (without a parent the
    // chart owns it; the flag gives the tab strip several rows) and frees its pages.
    static void EditProperties(CHVGraph* chart, int page, int flag, HWND parent);
    bool CreatePageToolBar() override;
    // The chart child's window, of a class that takes double clicks (the designer opens
    // the chart's properties on one).
    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id);
    // Tells the owner that the settings changed (notification 15) when they did.
    virtual void NotifyChanged();

    // Writes the record (kChartRecordSize bytes, zero-filled first).
    void SaveSettings(uint8_t* record) const;
    // Reads a record; false (nothing changed) for another version.
    bool LoadSettings(const uint8_t* record);
    // What the last record loaded held that the chart cannot take, as the user is told
    // it; empty when it was read as it stands.
    const std::string& LoadNote() const { return m_loadNote; }
    // Labels back to 1 or 2, then the current DrawMode applied again; 1.
    int Redraw();

    int32_t m_carried1 = 0;  // kept at record offset 0
    int32_t m_carried2 = 0;  // kept at record offset 1730
    CZorvathGraph* m_owner = nullptr;
    int32_t m_ownerBound = 0;
    std::string m_loadNote;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override {
        if (WindowWent()) delete this;
    }
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnParentNotify(WPARAM, LPARAM);
    // The mouse messages, which no map names, go to the owner.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

public:
    // The page tool bar's commands of a report chart: its own sheet (86) and the
    // expression builder over the owner's expression context (88).
    void OnPropertiesCommand();
    void OnExpressionCommand();
};

// Tool-bar commands of the chart child.
constexpr UINT kChartCommandProperties = 86;
constexpr UINT kChartCommandExpression = 88;
