// The chart window: a child window that keeps every chart property in plain members
// and draws the chart through the charting engine on a page that belongs to its inner
// window. Properties take effect at the next draw, except those kept in acting
// property objects, whose setters act at once.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classlib.h"
#include "graphdata.h"
#include "toolbarex.h"

class CGraph;

// A property whose setter acts: {owner chart, 16-bit value}.
struct CGraphActing {
    CGraph* owner = nullptr;
    int16_t value = 0;
    int16_t Get() const { return value; }
};

// RandomData keeps whether it was set by hand.
struct CGraphRandomData : CGraphActing {
    int16_t changed = 0;
};

struct CGraphDataText {
    CGraph* owner = nullptr;
    CString text;
};

// DrawMode codes.
enum GraphDrawMode : int16_t {
    GRAPH_DRAW_NONE = 0, GRAPH_DRAW_CAPTION = 1, GRAPH_DRAW = 2, GRAPH_DRAW_BITMAP = 3, GRAPH_COPY = 4,
    GRAPH_PRINT = 5, GRAPH_WRITE_FILE = 6, GRAPH_VIEW_3D = 7, GRAPH_REFRESH = 8, GRAPH_LOAD = 9, GRAPH_SAVE = 10,
    GRAPH_SAVE_WITH_DATA = 11
};

constexpr int kGraphPageStates = 20;
constexpr UINT kGraphNotifyMessage = 1026;
constexpr UINT kGraphPaintMessage = 1025;
constexpr int kGraphResults = 21;

class CGraph : public CWnd {
    DECLARE_DYNAMIC(CGraph)
public:
    CGraph();
    ~CGraph() override;

    // Virtual operations of their own, in this order.
    virtual void ShowPropertySheet(int page);
    virtual int16_t DoDrawMode(int16_t value) { return SetDrawMode(value); }
    virtual bool CreatePageToolBar();

    bool Create(const char* text, DWORD style, const RECT& rect, HWND parent, UINT id);
    // The window made of a window class of the chart's own kind (registered once, with
    // the cross cursor and the class style given).
    bool CreateOfClass(const char* className, UINT classStyle, const char* text, DWORD style, const RECT& rect,
                       HWND parent, UINT id);
    void SetDefaults();

    // Acting properties.
    int16_t SetDrawMode(int16_t value);
    int16_t GetDrawMode() const { return DrawMode.value; }
    void SetDrawModeValue(int16_t value) { DrawMode.value = value; }
    void DataReset(int16_t code);
    int16_t SetHot(int16_t value);
    int16_t SetMousePointer(int16_t value);
    int16_t SetPropertyPages(int16_t value);
    int16_t SetRandomData(int16_t value);
    // Numbers as text: rows ended by a carriage return, values separated by TAB. The
    // text now held (the old one when the new one is refused).
    const CString& SetDataText(const char* text);
    void SetNotifyWindow(HWND window, UINT message);
    void SetPaintNotify(HWND window, UINT message);
    void SetPageState(int16_t value, int index);
    int16_t GetPageState(int index) const;
    bool IsTopLevelChain() const;
    bool IsModified() const { return m_modified != 0; }

    // Drawing (DrawMode 1-3) and the 3-D view again (DrawMode 7).
    int DrawGraph();
    int ApplyView3D();
    int RefreshData();
    bool HasOverlay() const;
    static bool LegendByPoint(int type, int style, int sets);
    // The legend texts name the legend's items: the sets, or the points where the chart
    // colours one set by point. After a change of type, style or sets from the values
    // given that turns the one into the other, they would name the wrong items: they are
    // emptied. Every page of the sheet that changes one of the three stores through it.
    void FitLegendTexts(int oldType, int oldStyle, int oldSets);
    int GetDataDimension(int kind) const;
    int GetPointCount(int kind) const;

    // Output kept with the drawing: the clipboard (DrawMode 4), a picture file (6) and
    // the backdrop a draw loads.
    int CopyToClipboard();
    int WriteImageFile();
    int LoadBackdropImage();

    // Output operations on the chart's page (each selects the page first): the page or
    // a region of it written to a picture file, a text drawn on it, measures of texts
    // and of the drawing area, the page readied for output and a value read from it.
    bool WriteRegionToFile(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int format, int word, const char* path);
    bool DrawTextAt(int32_t x, int32_t y, int align, int flags, int colour, const char* text);
    int32_t GetTextHeight(int align, int flags, const char* text);
    bool ReadyPageForOutput(int value);
    int32_t GetAreaWidth();
    int32_t GetAreaHeight();
    INT_PTR ReadPageValue(int value);

    // The settings file (.GSP): the properties that differ from a fresh chart's, one key
    // each, in a section of a profile file. Save: 1, or 0 when the file does not read back
    // every key as written (the user is told; what could be written is kept). Load: 1.
    int SaveGsp(const char* section, const char* path, bool withData);
    // Load: 1; the keys read otherwise than they stand (no numbers, values outside their
    // property's range) are named to the user in one message.
    int LoadGsp(const char* section, const char* path);
    // Every whole-number property brought within its range (graphranges.h), and the sets
    // within the values a chart of its kind draws; the keys of those changed.
    std::vector<std::string> FitWithinRanges();
    // What the user is told of settings read within their ranges: "Some of the chart's
    // settings in <where> were not values the chart can take, and were read within their
    // ranges: <keys>."
    static std::string FittedSettingsNote(const std::string& where, const std::vector<std::string>& keys);
    // DrawMode 9 to 11: the settings file named by the chart's settings members.
    int LoadSaveGsp(bool save, bool withData);
    // Every property (those the settings file names, data included) of another chart.
    void CopyPropertiesFrom(const CGraph& other);

    // Printing (DrawMode 5): on the default printer through the engine, or, when the
    // print-target array names a device context, into it. A print copy is a hidden
    // chart window with this chart's properties, drawn in colour or monochrome.
    int Print();
    void TellPrintFailed();
    int PrintToDC();
    CGraph* MakePrintCopy(int colour, const RECT* rectangle);
    static void DeletePrintCopy(CGraph* copy);

    // Help (the chart's help at a keyword, its contents without one), dialog placement
    // and the change notice: raising the modified flag posts WM_COMMAND (child id,
    // code 1) to the owner window, else the parent.
    void ShowHelp(const char* keyword);
    void CenterDialog(HWND dialog);
    void RememberPosition(HWND window);
    void SetModified(int16_t flag);
    void NotifyParent(int16_t code);

    // The window's bars: the page tool bar (a button per sheet page, help and the
    // formula editor), the colour tool bar (a swatch per background colour) and the
    // status bar, in bands above and below the chart area; each create or destroy sets
    // the layout word. A bar that cannot be made answers false.
    bool CreateColorToolBar();
    bool CreateStatusBar();
    void DestroyPageToolBar();
    void DestroyColorToolBar();
    void DestroyStatusBar();
    // Page buttons disabled as their commands are; the colour of Background[0] checked.
    void UpdatePageButtons();
    void UpdateColorButtons();
    void SetBackgroundColor(int colour);
    // The bands from the top (page bar 26, colour bar 21) and the bottom (status bar
    // 20); no bars at all when the chart area would be less than 28 x 26.
    void LayoutBars();
    void ToggleColorToolBar();
    // The sheet page (page state) a command opens, -1 for every other command.
    static int PageOfCommand(UINT id);
    // The command's update through the maps: a page's command is disabled while live
    // mode is on and its page state is odd; every other command is enabled.
    bool IsCommandEnabled(UINT id);
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Engine session.
    bool OpenGraphicsServer();
    bool SessionOpen() const { return m_sessionOpen != 0; }
    int16_t PageHandle() const { return m_page; }
    HWND InnerWindow() const { return m_inner; }
    const double* Results() const { return m_results; }

    // ---- control words
    int16_t m_drawingAllowed = 1, m_redrawPending = 0, m_live = 1, m_helpShown = 0, m_sample = 0;
    CString m_designHelp, m_runHelp;

    // ---- acting property objects
    CGraphActing DrawMode, DataResetValue;
    CGraphDataText DataText;
    CGraphActing Hot, PageSelection, SDKMouse, MousePointer;
    CGraphRandomData RandomData;
    CGraphActing PageStates[kGraphPageStates];
    CGraphActing PropertyPages;

    // ---- chart properties, in the settings file's order of declaration
    CString Backdrop;
    int16_t BackdropStyle = 0;
    CGraphIntArray Background;
    CGraphIntArray BackgroundStyle;
    int16_t m_work1 = 0;
    CString BottomTitle;
    int16_t CageEdgeColor = -1, CageFlip = 0, CageStyle = 0, CageWallColor = -1;
    CGraphIntArray ColorData;
    int16_t CurveOrder = 2, CurveSteps = 50, CurveType = 0;
    int16_t DataLabels = 0;
    CGraphStringTable DataLabelText;
    int16_t DrawStyle = 1;
    CGraphDoubleTable EBarGraphDataMinus, EBarGraphDataPlus;
    CGraphIntArray EBarSource, EBarStyle;
    int16_t m_work2 = 0;
    CGraphDoubleArray EBarValue;
    CGraphDoubleTable EBarXPosDataMinus, EBarXPosDataPlus;
    int16_t Elevation = 0;
    CGraphIntTable ExtraData;
    CGraphIntArray FontFamily;
    CGraphStringArray FontName;
    CGraphIntArray FontSize;
    CGraphIntArray FontStyle;
    int16_t m_fontTarget = 0;
    CGraphIntArray Foreground;
    int16_t m_work3 = 0;
    CString GraphCaption;
    CGraphDoubleTable GraphData;
    int16_t GraphStyle = 0;
    CString GraphTitle;
    int16_t m_work4 = 0;
    int16_t GraphType = 4;
    int16_t GridLineStyle = 0, GridStyle = 0;
    CString HelpFile;
    CString ImageFile;
    int16_t m_work5 = 0;
    CGraphStringArray LabelText;
    int16_t LabelEvery = 1, Labels = 1, LabelStyle = 0;
    CString LeftTitle;
    int16_t LeftTitleStyle = 0, LegendPos = 0, LegendSize = 100;
    CGraphStringArray LegendText;
    int16_t LegendStyle = 0, LineStats = 0;
    int16_t NumPoints = 5, NumSets = 1;
    int16_t OverlayGraph = 0, OverlayGraphStyle = 0, OverlayGraphType = 0, OverlayNumSets = 1;
    CGraphDoubleTable OverlayData;
    CGraphIntArray OverlayColor, OverlayPattern, OverlaySymbol;
    int16_t OverlayPatternedLines = 0, OverlayThickLines = 1, Palette = 0;
    CGraphIntArray PatternData;
    int16_t PatternedLines = 0, Perspective = 50;
    CGraphIntArray m_printTarget;
    int16_t PrintStyle = 0;
    CString PropertyCaption;
    CString RightTitle;
    int16_t RightTitleStyle = 0, Rotation = 30;
    double m_results[kGraphResults] = {};
    int16_t SDKPaint = 0, SeeThru = 0, StatusBar = 0;
    int16_t SurfaceColorMax = 15, SurfaceColorMin = 0, SurfaceWallColor = 8;
    CGraphIntArray SymbolData;
    int16_t SymbolSize = 100, ThickLines = 1;
    int16_t m_work6 = 0, m_work7 = 0, m_work8 = 0;
    int16_t TickEvery = 1, Ticks = 1, Toolbar = 1;
    int16_t True3D = 1, True3DDepth = 100, True3DXGap = 20, True3DZGap = 20;
    float XAxisMax = 0, XAxisMin = 0;
    int16_t XAxisMinorTicks = 0, XAxisPos = 0, XAxisStyle = 0, XAxisTicks = 1;
    CGraphDoubleTable XPosData;
    CGraphDoubleArray YAxisMax, YAxisMin;
    CGraphIntArray YAxisMinorTicks, YAxisPos, YAxisStyle, YAxisTicks;
    int16_t m_work9 = 0;
    CGraphStringTable YLabelText;
    CGraphStringArray ZLabelText;
    CGraphDoubleTable ZPosData;
    float ZAxisMax = 0, ZAxisMin = 0;
    int16_t ZAxisStyle = 0, ZAxisTicks = 1;
    CString DataSourceName;
    CGraphStringArray DataFields;
    CString LabelField, LegendField;
    CString m_settingsSection, m_settingsFile;

    // ---- engine session, notices, page and bars
    int16_t m_sessionOpen = 0;
    int16_t m_pageSelectorWord = 0;
    HWND m_notifyWindow = nullptr;
    UINT m_notifyMessage = kGraphNotifyMessage;
    HWND m_paintWindow = nullptr;
    UINT m_paintMessage = kGraphPaintMessage;
    int16_t m_layout = 0;
    int16_t m_noClip = 0;
    int16_t m_dialogX = -1, m_dialogY = -1;
    HWND m_inner = nullptr;
    std::unique_ptr<CToolBarEx> m_pageToolBar;
    std::unique_ptr<CToolBarEx> m_colorToolBar;
    std::unique_ptr<CStatusBar> m_statusBar;
    int16_t m_kept = 0;
    int16_t m_modified = 0;
    int16_t m_page = -1;
    int m_pageWindow = 0;
    // A failed session is told once per chart, not at every draw.
    bool m_failureShown = false;

protected:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnSize(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBackground(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnSetCursor(WPARAM, LPARAM);
    LRESULT OnSetMessageString(WPARAM, LPARAM);
    void OnUpdatePageCommand(CCmdUI* ui);
    void OnUpdateAlwaysEnabled(CCmdUI* ui);
    DECLARE_MESSAGE_MAP()

private:
    friend struct GraphHandOver;
    void SelectPage() const;
    void ShowFailure(const char* text);
};

// A chart's file name (its first 128 characters) with the extension replaced.
std::string GraphFilePath(const CString& name, const char* extension);

// The chart component's title: the caption of its messages and its property sheet.
extern const char* const kGraphComponentTitle;
