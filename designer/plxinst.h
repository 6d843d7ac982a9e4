// The designer instance: one per Design window, kept in its window word 0, and the
// operations that the designer's modules call on one another. The instance goes with its
// window, after the last hold on it: the window's procedure holds it for every message,
// and each command that runs a modal loop (a dialog, a box, a question) holds it as a
// loop, so that what the command does after the loop finds the instance there and sees
// whether its window went meanwhile.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "clkeepalive.h"
#include "greproto.h"
#include "plxdesign.h"
#include "runnotices.h"

// One block of the block table: row = the group type (0 detail, 1-8 break levels,
// 9 report, 10 page), slot = 0 header, 1 detail, 2 footer, as the engine numbers them.
struct DsnBlockEntry {
    HWND block;          // block window, 0 when none
    HWND caption;        // caption window
    uint32_t handle;     // engine block
    uint32_t collapsed;  // non-zero while collapsed to its caption
    uint32_t lineCount;
    int32_t height;      // thousandths, from the block info
    HDWP defer;          // pending deferred moves of this row's item windows
};
struct DsnGroupEntry {
    uint32_t group;     // engine break group
    uint32_t expanded;  // the row is shown
};

// Instance flag bits.
enum : uint32_t {
    DSN_FLAG_RIBBON = 0x1,       // ribbon and ruler shown
    DSN_FLAG_MARGIN_VIEW = 0x2,  // blocks placed inside the page margins
    DSN_FLAG_PALETTE = 0x4,
    DSN_FLAG_RULER_AT_MARGIN = 0x8,
    DSN_FLAG_PAGE_OUTLINE = 0x10,
    DSN_FLAG_BLOCK_GAPS = 0x20,
    DSN_FLAG_TAB_RULER = 0x40,
};
// Notice flag bits.
enum : uint32_t {
    DSN_NOTICE_AUTO_SELECTOR = 0x1,
    DSN_NOTICE_OPTION = 0x2,
    DSN_NOTICE_LISTENING = 0x4,
};

// A file as it is on disk: when it was last written and its size (known false: no file).
struct DsnFileStamp {
    bool known;
    FILETIME written;
    uint64_t size;
};
DsnFileStamp FileStampOf(const char* path);

struct DesignerInstance : KeepAlive {
    // From the window's last message: true when nothing holds the instance any more.
    bool LetGo() { return WindowWent(); }

    // 1
    HWND design;
    HWND engine;
    HINSTANCE module;
    // 2
    WNDPROC defaultProc;
    DesignLoadHook loadHook;
    DesignSaveHook saveHook;
    DesignCommandHook commandHook;
    DesignTitleProc titleProc;
    DesignEventProc eventProc;
    DesignInputHook inputHook;
    // 3
    int32_t scaleNum, scaleDen;
    // 4
    uint16_t tool;
    uint16_t zoomState;
    // 5 selection (the selection model's)
    uint32_t* selection;
    uint32_t selectNew;
    int32_t selBlocks, selBoxes, selPictures, selGraphs, selFields, selTexts, selLines;
    struct {
        uint32_t* selection;
        int32_t counts[7];
        bool saved;
    } placement;
    // 6
    HDC printerIC;
    uint32_t printerAvailable;
    uint32_t lastPage;
    // 7, 8
    uint32_t flags;
    HWND palette;
    int32_t blockGap;
    // 9
    uint32_t previewing;
    uint32_t report;
    // 10 report geometry, thousandths
    int32_t pageWidth, pageHeight;
    int32_t marginLeft, marginTop, marginRight, marginBottom;
    int32_t columns, columnWidth, gutter;
    uint32_t inputs;
    uint32_t expressions;
    uint32_t embedClient;
    // 11
    DsnBlockEntry blocks[GRE_GROUP_ROWS][GRE_BLOCK_SLOTS];
    DsnGroupEntry groups[GRE_GROUP_ROWS];
    // 12
    char fileName[DSN_NAME_SIZE];
    char title[DSN_NAME_SIZE];
    // The report file as it was on disk when it was last opened or saved here, so that a
    // save over a file that another program changed since asks first.
    DsnFileStamp fileStamp;
    // 13
    uintptr_t hostValue;
    // 14
    HWND previewBar;
    HWND canvas;
    uint32_t surfaceBuilt;
    // The preview's page moves (preview.cpp, plxprvw.cpp): the current page as the
    // designer last moved to it, the target of a move (0: to the end), the move's kind,
    // the page-move-running flag, the fitted page in thousandths, and the ribbon's
    // children hidden while previewing.
    uint32_t currentPage, targetPage, moveKind, pageMoveRunning;
    int32_t fittedWidth, fittedHeight;
    uint32_t ribbonHidden;
    // 15
    HWND ruler;
    HWND editor;
    LPARAM editorValue;
    // A field the Field tool made, left empty in its editor for a box of the ribbon: it
    // goes when the ribbon lets go without a formula typed for it.
    uint32_t unfilledField;
    // 16
    uint16_t commandIds[DSN_COMMAND_COUNT];
    // 17
    uint32_t linkEnabled;
    // Linked sample data (plxlink.cpp): 1 while no data file is linked, the open file,
    // the text source of one run, the row counter and its remainder modulo 12.
    uint32_t notLinked;
    HANDLE linkFile;
    void* textSource;
    int32_t rowCounter, rowRemainder;
    // 18
    uint32_t holding;
    uint32_t pagingBusy;
    uint32_t gridOn;
    int32_t gridStep;  // ten-thousandths of an inch, or hundredths of a millimetre in metric
    uint32_t units;    // 0 inches, 1 centimetres
    uint32_t rebuildPending;
    uint32_t rulerPending;
    // While a batch of engine notices is delivered: the item windows' new places,
    // applied together when the batch ends.
    HDWP pendingPlaces;
    // Meanwhile, the field windows of every block by field, found in one pass, and the
    // part of each block that the placed windows leave or cover, repainted afterwards.
    const std::unordered_map<uint32_t, HWND>* pendingWindows;
    std::unordered_map<HWND, RECT>* pendingDamage;
    uint32_t noticeFlags;
    uint32_t hostOption;
    uint32_t cachePages;
    uint32_t createFlags;  // bit 0 creation flag 16, bit 1 creation flag 32
    // 19
    DesignHelpProc helpProc;
    int32_t screenCx, screenCy;
    uint32_t engineTold;

    // Canvas scrolling, thousandths of an inch.
    int32_t clientWidth, clientHeight;
    int32_t scrollX, scrollY;
    int32_t scrollMaxX, scrollMaxY;
    int32_t savedScrollX, savedScrollY;
    int32_t stackedHeight;  // the stacked blocks' height, thousandths
    uint32_t redrawPending;
    uint32_t creating;  // set while WM_CREATE runs
    uint32_t clipboardFormat;  // the engine's report clipboard format, 0 until registered
    int32_t paletteX, paletteY;  // the tool palette's last screen place, 0 0 when none is known
    struct RibbonState* ribbon;  // the format ribbon's controls and edits (plxribbon.cpp)
    // Where the block-output events of the page being filled go without an event
    // callback (plxnotif.cpp): the parent and child id read at the page's first block.
    HWND blockEventParent;
    uint16_t blockEventId;
    uint16_t blockEventTargetRead;
    // What the runs told of the report's data (plxnotif.cpp), and the host's note on its
    // data (WM_DSN_SETDATANOTE), shown together in one box after the command that ran
    // the report; dataRunEnded: the run they came from has closed, and the next run's
    // first notice starts afresh.
    runnotes::Summary dataTold;
    std::string dataNote;
    bool dataRunEnded;
    bool dataTelling;
};

DesignerInstance* InstanceOf(HWND design);

// Shared objects (plxstart.cpp).
struct DesignerShared {
    HINSTANCE module;
    HFONT captionFont;
    int captionHeight;  // pixels
    int charWidth, lineHeight;
    HCURSOR cursors[14];
    HBRUSH hatchBrush;
    HBRUSH patternBrush;
    HBRUSH windowBrush;
    HBRUSH selectionBrush;
    HBRUSH captionBrush;
    HPEN redPen;
    HBITMAP listBitmaps[2];
    HBITMAP crosstabBitmap;
    int32_t hScrollInches, vScrollInches;  // scroll-bar sizes in thousandths
};
extern DesignerShared g_designer;
bool DesignerStarted();

// Settings (plxstart.cpp).
enum : int { DSN_SET_DEFAULTREPORT = 100, DSN_SET_INITIALMODE = 101, DSN_SET_BLOCKGAPS = 103,
             DSN_SET_PAGEOUTLINE = 107, DSN_SET_UNITS = 108 };
int GetReportSetting(int id);
void SetReportSetting(int id, int value);
void ReadSettings(DesignerInstance* inst);
void BroadcastSettingsChanged(DesignerInstance* inst);
int ShowPreferences(DesignerInstance* inst, const char* templateName);

// The engine (plxdsgn.cpp).
LRESULT SendEngine(const DesignerInstance* inst, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendItemMessage(const DesignerInstance* inst, UINT message, uint32_t object, void* pointer = nullptr,
                        WPARAM wParam = 0);
void SetReportName(DesignerInstance* inst, const char* name, const char* title);
void AnnounceTool(DesignerInstance* inst);
void SelectTool(DesignerInstance* inst, int tool);
int NextTool(int tool, LPARAM flags);
int32_t SnapToGrid(const DesignerInstance* inst, int32_t x);
void SetGrid(DesignerInstance* inst, uint32_t on, int32_t step);
void SetUpdateHold(DesignerInstance* inst, bool on);
bool CollapseBlock(DesignerInstance* inst, uint32_t block, bool collapse);
int MessageBoxString(const DesignerInstance* inst, HWND owner, UINT textId, UINT captionId, UINT style,
                     const char* insert = nullptr);
void BuildDesignSurface(DesignerInstance* inst);

// Notices and host events (plxnotif.cpp).
// Shows "Internal Error" with the source's name and line.
void InternalError(const char* source, int line);
LRESULT PostHostEvent(const DesignerInstance* inst, UINT code);
void ForgetNoticeTarget(HWND design);
void RegisterEngineNotify(DesignerInstance* inst, bool on);
int RebuildBlockWindows(DesignerInstance* inst, bool announceTool, bool refreshFonts);
void DestroyBlockWindows(DesignerInstance* inst);
UINT HostEventOf(uint32_t action, uint32_t level);
void LayoutBlock(DesignerInstance* inst, uint32_t block);
bool FindBlockEntry(const DesignerInstance* inst, uint32_t block, int* row, int* slot);
void ForgetEngine(DesignerInstance* inst);

// Canvas, blocks and captions (plxcanvas.cpp, blkitem.cpp, plxcapt.cpp).
bool RegisterCanvasClasses(HINSTANCE module);
void UnregisterCanvasClasses(HINSTANCE module);
int32_t ToPixels(const DesignerInstance* inst, int32_t thousandths, bool vertical);
int32_t ToThousandths(const DesignerInstance* inst, int32_t pixels, bool vertical);
void StackBlocks(DesignerInstance* inst, bool redraw);
void SizeCanvas(DesignerInstance* inst, int width, int height);
void SetScrollRanges(DesignerInstance* inst);
void ScrollCanvasVert(DesignerInstance* inst, int code, int position);
void ScrollCanvasHorz(DesignerInstance* inst, int code, int position);
void RepaintCanvas(const DesignerInstance* inst);
int RibbonHeight(const DesignerInstance* inst);
void LayoutRuler(DesignerInstance* inst);
// The stacking order of the blocks, top to bottom: {row, slot}.
struct DsnStackPlace {
    int row, slot;
};
extern const DsnStackPlace kStackOrder[21];
// Rank of a block in stacking order with n break levels.
int BlockRank(int row, int slot, int levels);
// Block window messages.
constexpr UINT BLK_SET_CALLBACK = WM_USER + 1;
constexpr UINT BLK_SET_TOOL = WM_USER + 2;
constexpr UINT BLK_SET_RULER = WM_USER + 3;
// Caption window messages.
constexpr UINT CAP_SET_TOOL = WM_USER + 2;
constexpr UINT CAP_SET_COLLAPSED = WM_USER + 3;
constexpr UINT CAP_SET_BRUSH = WM_USER + 4;
constexpr UINT CAP_SET_SELECTED = WM_USER + 5;
constexpr UINT CAP_GET_SELECTED = WM_USER + 6;
constexpr int CAPTION_ID_OFFSET = 4000;
constexpr int CANVAS_ID = 1003;
constexpr int RULER_ID = 321;
// Creation records of block and caption windows.
struct BlockCreateRecord {
    HWND engine;
    uint32_t report;
    uint32_t block;
    int32_t columns;
    int32_t columnWidth;  // thousandths
    int32_t gutter;
};
struct CaptionCreateRecord {
    HWND engine;
    uint32_t report;
    uint32_t block;
    HBRUSH background;
    uint32_t frameWidth;  // the host's option (WM_DSN_SETOPTION): frames fit their titles
};
// The caption's text for a block of some lines, collapsed or without lines.
void CaptionLineCount(uint32_t lines, char* out, size_t size);
// Shortens a title to fit the room, keeping the part up to the colon.
void ShortenTitle(HDC dc, const char* title, int room, char* out, size_t size);

// Selection (plxselec.cpp).
int SelectDesignObject(DesignerInstance* inst, uint32_t object, WPARAM keys);
bool IsObjectSelected(const DesignerInstance* inst, uint32_t object);
void ClearSelection(DesignerInstance* inst);
void DeselectObject(DesignerInstance* inst, uint32_t object);
void SelectObjectQuietly(DesignerInstance* inst, uint32_t object, uint16_t kind);
int SelectBlockContents(DesignerInstance* inst, uint32_t block, bool extend);
// Sends the message to the window of every selected field (a field without one is
// passed over).
void SendToSelectedFields(const DesignerInstance* inst, UINT message, WPARAM wParam, LPARAM lParam);
void SelectAll(DesignerInstance* inst);
int SelectionCount(const DesignerInstance* inst);
bool SelectionOutsideHeaders(const DesignerInstance* inst);
int OneSelectedOfKind(const DesignerInstance* inst, uint16_t kind, int* more);
uint32_t FirstSelectedOfKind(const DesignerInstance* inst, uint16_t kind);
uint16_t ObjectKind(const DesignerInstance* inst, uint32_t object);
// The selected objects of the kinds of the mask, in selection order.
std::vector<uint32_t> SelectedOfKind(const DesignerInstance* inst, uint16_t kindMask);
void AlignSelectedFields(DesignerInstance* inst, int mode);  // 0 left, 1 centre, 2 right
void AlignSelectionToGrid(DesignerInstance* inst);
void LinkSelectedFields(DesignerInstance* inst);
void UnlinkSelectedFields(DesignerInstance* inst);
void InsertLineAtSelection(DesignerInstance* inst);
// The block lowest in stacking order that holds a selected object; 0 for none.
uint32_t LowestSelectedBlock(const DesignerInstance* inst);
int PrintCommand(DesignerInstance* inst, UINT command);
void FreeSelection(DesignerInstance* inst);
// Selection details for menu states.
bool FieldsOnDistinctLines(const DesignerInstance* inst);
bool FieldsShareLines(const DesignerInstance* inst);
bool AnyLinkedFieldSelected(const DesignerInstance* inst);
void DeleteSelection(DesignerInstance* inst);
void SetPlacement(DesignerInstance* inst, uint32_t object);

// Commands (plxcmd.cpp, plxcmds.cpp).
UINT FindCommandNumber(const DesignerInstance* inst, UINT menuId);
LRESULT ExecuteDesignerCommand(DesignerInstance* inst, UINT command, LPARAM argument);
// After a command: what the runs told of the data since the last box, with the host's
// note, in one box (plxnotif.cpp).
void TellOfData(DesignerInstance* inst);
LRESULT RunCommand(DesignerInstance* inst, UINT command, LPARAM argument = 0);
int QuerySaveChanges(DesignerInstance* inst, bool quiet);
BOOL GetDesignerCommandState(DesignerInstance* inst, UINT command, UINT* checked);
void UpdateDesignerMenu(DesignerInstance* inst, HMENU menu);
LRESULT OnDesignCommand(DesignerInstance* inst, WPARAM wParam, LPARAM lParam);
// New; false when the load hook refused (the Design window is then gone).
bool NewReport(DesignerInstance* inst);
int OpenReport(DesignerInstance* inst, const char* path);
int CloseReport(DesignerInstance* inst);
bool CallLoadHook(DesignerInstance* inst);
LRESULT OpenReportDialog(DesignerInstance* inst);
LRESULT SaveReport(DesignerInstance* inst, bool askName);
// Where a file dialog for the report starts (Save As, Export): beside the report's file,
// else beside the data file it is linked to, else in the user's documents.
std::string SaveAsFolder(const DesignerInstance* inst);
// Saves the report to the path (title: the name the designer shows); 1 once the file
// holds it, when the report takes that name. A failed save changes nothing.
LRESULT SaveReportTo(DesignerInstance* inst, const char* path, const char* title);

// Clipboard, tabs, borders, colours and exports of the selection (plxcmds.cpp).
LRESULT PasteClipboard(DesignerInstance* inst);
bool ClipboardHoldsReport(const DesignerInstance* inst);
LRESULT PastePictureFrom(DesignerInstance* inst);
LRESULT EditSelectedTabs(DesignerInstance* inst);
// The selected objects of one kind, in selection order.
std::vector<uint32_t> SelectedOf(const DesignerInstance* inst, uint16_t kind);
// The tab settings of a field or text, as a block of the tools allocator.
GreTabSettings* TabsOf(const DesignerInstance* inst, uint32_t field);
// The stops that every one of the fields has, in the first one's order (the repeat flag
// only when they all share it); null without fields or memory.
GreTabSettings* MergedTabsOf(const DesignerInstance* inst, const std::vector<uint32_t>& fields);
bool SameTabs(const GreTabSettings* a, const GreTabSettings* b);
// A field's stops after the user edited the stops a selection shares (`shared` became
// `chosen`): its own, less the shared stops taken out, plus the stops put in (a new
// stop replaces one of its own at the same position), in order of position; a block of
// the tools allocator, null without memory.
GreTabSettings* TabsAfterEdit(const GreTabSettings* own, const GreTabSettings* shared, const GreTabSettings* chosen);
// Writes that edit to the field when it changes its stops; answers whether it did.
bool ApplyTabsEdit(const DesignerInstance* inst, uint32_t field, const GreTabSettings* shared,
                   const GreTabSettings* chosen);
// The engine's Tabs dialog over a copy of the stops shown: the new stops when the user
// changed them, else null (Cancel, or OK with the same stops).
GreTabSettings* AskTabs(const DesignerInstance* inst, HWND owner, const GreTabSettings* shown);
// Paste Tab Settings: the stops of the one field on the engine's clipboard go to the
// selected fields.
LRESULT PasteTabSettings(DesignerInstance* inst);
LRESULT EditSelectedBorders(DesignerInstance* inst);
LRESULT EditSelectedColors(DesignerInstance* inst);
LRESULT ExportCommand(DesignerInstance* inst, UINT command);
void StorePrinterContext(DesignerInstance* inst);
// Whether the designer feeds its runs the rows it makes up itself (no data file linked).
bool FeedsSampleRows(const DesignerInstance* inst);
// A run for one print or export, opened outside the preview and closed after it. Rows
// the designer makes up go to paper or to a file only once the user has said so.
class OutputRun {
public:
    explicit OutputRun(DesignerInstance* inst);
    ~OutputRun();
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;
    bool ok() const { return ok_; }

private:
    DesignerInstance* inst_;
    bool opened_ = false;
    bool ok_ = false;
};

// The preview window and page moves (preview.cpp).
bool RegisterPreviewBarClass(HINSTANCE module);
void UnregisterPreviewBarClass(HINSTANCE module);
HWND CreatePreviewBar(DesignerInstance* inst, uint32_t createFlags);
int PreviewBarHeight(const DesignerInstance* inst);
int PreviewMovePage(DesignerInstance* inst, int kind);
int AskGoToPage(DesignerInstance* inst);
int PreviewCurrentPage(const DesignerInstance* inst);
void UpdatePreviewBar(DesignerInstance* inst);

// The Design window in preview (plxprvw.cpp).
LRESULT ShowPreview(DesignerInstance* inst);
LRESULT LeavePreview(DesignerInstance* inst);
LRESULT PreviewCommand(DesignerInstance* inst, UINT command);
LRESULT PreviewBarNotify(DesignerInstance* inst, UINT code);
bool OpenPreviewRun(DesignerInstance* inst);
void FitPageZoom(DesignerInstance* inst);
void SetPreviewScrollRanges(DesignerInstance* inst);
void ScrollPreview(DesignerInstance* inst, bool vertical, int code, int position);
void SizePreview(DesignerInstance* inst, int width, int height);

// Linked sample data (plxlink.cpp).
int ChooseLinkedDataFile(DesignerInstance* inst);
int UnlinkDataFile(DesignerInstance* inst);
int OpenLinkedDataFile(DesignerInstance* inst);
int InstallLinkedDataCallbacks(DesignerInstance* inst);
int PrepareLinkedDataSource(DesignerInstance* inst);
int CloseLinkedDataSource(DesignerInstance* inst);
void ForgetLinkedData(DesignerInstance* inst);
// The data file the report is linked to; empty when it is linked to none.
std::string LinkedDataPath(const DesignerInstance* inst);
// The sample row's text of string input k at row c, and the size of its block.
int SampleStringText(int32_t row, uint32_t input, char* out, size_t size);
DesignerInstance* InstanceOfEngine(HWND engine);

// Strings of the designer.
enum : UINT {
    IDS_DSN_INPUT_ERROR = 1001,
    IDS_DSN_DEFAULT_LAYOUT = 1002,
    IDS_DSN_UNTITLED = 1003,
    IDS_DSN_SAVE_CHANGES = 1004,
    IDS_DSN_SAVE_CAPTION = 1005,
    IDS_DSN_CURRENTLY = 1010,
    IDS_DSN_CSV_FAILED = 1006,
    IDS_DSN_CSV_NO_INPUTS = 1007,
    IDS_DSN_LINK_TITLE = 1008,
    IDS_DSN_CSV_OPEN_ERROR = 1009,
    IDS_DSN_NEXT_PAGE = 1014,
    IDS_DSN_END_OF_REPORT = 1015,
    IDS_DSN_RIBBON_FACE = 1016,
    IDS_DSN_RIBBON_SIZE = 1017,
    IDS_DSN_NONE = 1027,
    IDS_DSN_ONE_BLOCK = 1028,
    IDS_DSN_ONE_BOX = 1029,
    IDS_DSN_ONE_LINE = 1030,
    IDS_DSN_OPEN_FAILED = 1031,
    IDS_DSN_FILE_LINK = 1032,
    IDS_DSN_ONE_PICTURE = 1035,
    IDS_DSN_GO_PREVIOUS = 1039,
    IDS_DSN_GO_LAST = 1040,
    IDS_DSN_GO_PAGE = 1041,
    IDS_DSN_SAVED_DESIGN = 1042,
    IDS_DSN_SAVED_PREVIEW = 1043,
    IDS_DSN_CAPTION_FACE = 1069,
    IDS_DSN_CAPTION_SIZE = 1071,
    IDS_DSN_CSV_DATE_ERROR = 1072,
    IDS_DSN_ONE_GRAPH = 1074,
    IDS_DSN_FILTER = 1080,
    IDS_DSN_NOT_LOADED = 1081,
    IDS_DSN_PAGES_PAST_END = 1084,
    IDS_DSN_PAGES_NOT_WRITTEN = 1085,
    IDS_DSN_CHANGED_ELSEWHERE = 1086,
    IDS_DSN_SAMPLE_ROWS = 1087,
    IDS_DSN_SAMPLE_OUTPUT = 1088,
    IDS_DSN_SAMPLE_CAPTION = 1089,
    IDS_DSN_NO_REPORT = 1082,
    IDS_DSN_CSV_FILTER = 1083,
    IDS_DSN_CAPTION = 20400,
    IDS_DSN_FILE_TITLE = 20401,
    IDS_DSN_CSV_EXTENSION = 20404,
};
