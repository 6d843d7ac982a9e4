// The block window's record and the item windows inside it: shared by the block
// window, the field item windows, the mouse tracking and the in-place editor.
#pragma once
#include "plxinst.h"

// One rubber rectangle of the box, picture and graph tools.
struct RubberState {
    uint32_t tracking;
    HDC dc;
    RECT rect;
    POINT anchor;
    HRGN region;
};

struct BlockWindowRecord {
    HWND window;
    HWND design;
    HWND canvas;
    HWND engine;
    uint32_t block;
    uint32_t report;
    LRESULT(CALLBACK* callback)(HWND, UINT);
    uint16_t tool;
    int32_t columns;
    int32_t columnWidth;  // pixels
    int32_t gutter;       // pixels
    HWND ruler;
    int32_t widthUnits;   // the column's width in thousandths
    // Mouse tracking.
    int32_t zoneX, zoneY;    // edge zone widths: the sizing frame's
    int32_t minFieldWidth;   // pixels
    uint32_t kind;           // 0 header, 1 detail, 2 footer
    uint32_t moving, sizing;
    int32_t hitCode;
    HDC trackDC;
    HRGN outline;
    POINT start, last, delta;
    int32_t snapOffset;
    RECT startRect, blockRect;
    RECT limits;             // left, top, right, bottom gap
    uint32_t pressed;        // the object pressed
    uint16_t pressedKind;
    HWND pressedWindow;
    RubberState rubber[3];   // box, picture, graph
    // In-place editing.
    HWND editor;
    uint32_t editField;
    bool editNew;            // the field was made for this edit: kept only when typed into
    HFONT editorFont;
    GreFieldInfo fieldInfo;
    WNDPROC editorProc;
    // The block's field windows by field, kept as they are made and destroyed: the
    // window manager answers each id lookup with a trip to its server (under Wine), and
    // painting, notices and moves look fields up hundreds of times.
    std::unordered_map<uint32_t, HWND>* fieldWindows;
};

BlockWindowRecord* BlockRecordOf(HWND block);

// Field item window record, in window word 0.
struct ItemWindowRecord {
    uint32_t flags;
    uint32_t field;
    HFONT font;
    int32_t baseline;
    uint32_t line;
    uint32_t borders[4];
    uint32_t creator[4];
    int32_t rect[4];  // left, top, width, height in block pixels
};
#if defined(__i386__)
static_assert(sizeof(ItemWindowRecord) == 68, "seventeen 32-bit words");
#endif

enum : uint32_t {
    ITEM_SELECTED = 0x1,
    ITEM_MOVING = 0x2,
    ITEM_PLAIN = 0x4,     // no hatched frame: no formula or a simple one
    ITEM_TEXT = 0x8,      // background text
    ITEM_CROSSTAB = 0x10,
};

constexpr char ITEM_CLASS_NAME[] = "Velmora:Report:Item";
// Field item window messages.
constexpr UINT ITM_REFRESH = WM_USER + 1;       // wParam change bits; lParam HDWP or 0 -> HDWP
constexpr UINT ITM_SETSELECTED = WM_USER + 2;   // wParam bit 0
constexpr UINT ITM_GETSELECTED = WM_USER + 3;   // -> 1 << 16 when selected
constexpr UINT ITM_SETMOVING = WM_USER + 4;     // wParam: member of the moving set
constexpr UINT ITM_GETFLAGS = WM_USER + 5;
// Change bits of ITM_REFRESH (the engine's change details).
enum : uint32_t {
    ITEM_CHANGE_ADJUST = 1,
    ITEM_CHANGE_FONT = 2,
    ITEM_CHANGE_POSITION = 4,
    ITEM_CHANGE_TEXT = 8,
    ITEM_CHANGE_FORMULA = 32,
    ITEM_CHANGE_SIZE = 64,
    ITEM_CHANGE_BORDERS = 128,
};
// Block window: a box's / picture's window made again (lParam the object).
constexpr UINT BLK_REMAKE_BOX = WM_USER + 6;
constexpr UINT BLK_REMAKE_PICTURE = WM_USER + 7;
// Block window: the moving set's outlines (1028) and limits (1029); lParam the record.
constexpr UINT BLK_MOVING_SET = WM_USER + 24;
constexpr WPARAM MOVING_SET_OUTLINE = 1028;
constexpr WPARAM MOVING_SET_LIMITS = 1029;
constexpr int32_t NO_DELTA = -32766;

// Hit codes.
enum : int { HIT_LEFT = 6, HIT_TOP = 7, HIT_RIGHT = 8, HIT_BOTTOM = 9, HIT_MOVE = 10 };
// The hit code of a point in an item of size w x h with edge zones zx, zy.
int ItemHitTest(int x, int y, int w, int h, int zx, int zy, uint16_t kind);
// Report lengths a hair off a tenth of an inch land on it.
int32_t SnapToTenthInch(int32_t value);

// An item's geometry in report units.
struct ItemExtent {
    int32_t left, top, right, bottom;
    bool follows;    // a field placed right after its predecessor
    bool autoWidth;  // a field with an automatic width
};
bool GetItemExtent(const DesignerInstance* inst, uint32_t object, uint16_t kind, ItemExtent* out);
struct ItemSize {
    int32_t left, top, width, height;
};
// The geometry after dragging one edge by (dx, dy), all in report units.
ItemSize ComputeItemSize(int edge, const ItemExtent& e, int32_t dx, int32_t dy, int32_t minWidth, int32_t minHeight,
                         int32_t blockWidth, int32_t blockHeight);
// The pressed item's left after a move by dx, kept in the block and snapped.
int32_t ComputeMovedLeft(int32_t left, int32_t dx, int32_t blockWidth, int32_t itemWidth);

// Creation records of the tools, zero-filled first.
void BuildFieldSpec(uint16_t tool, uint32_t line, int32_t left, GreFieldCreateRecord* spec);
void BuildItemSpec(uint16_t kind, uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height,
                   GreItemCreateRecord* spec);
void BuildGraphSpec(uint32_t block, int32_t left, int32_t top, int32_t width, int32_t height, GreGraphInfo* spec);

// Field item windows (itemwnd.cpp).
bool RegisterItemClass(HINSTANCE module);
void UnregisterItemClass(HINSTANCE module);
HWND CreateItemWindow(BlockWindowRecord* r, uint32_t field, const uint32_t* creator);
// Item windows for every field of the block that has none yet.
void CreateMissingItemWindows(BlockWindowRecord* r);
// Every item window of the block placed again (lines above them changed).
void RefreshBlockItems(HWND block);
// The child of the block that shows the object (never the editor).
HWND FindItemWindow(HWND block, uint32_t object);
bool IsFieldItemWindow(HWND window);
void MarkFieldWindow(DesignerInstance* inst, uint32_t field, bool selected);

// Box and picture windows (itempict.cpp): picture-control windows with the object's
// handle as child id and in the control's extra word at offset 8.
struct CtlPictureCreate;
HWND CreateObjectWindow(BlockWindowRecord* r, uint32_t object, uint16_t kind);
// Windows for every box and picture of the block that has none yet.
void CreateMissingObjectWindows(BlockWindowRecord* r);
// The object's window made again from the engine's record (0 when it cannot be made).
HWND RemakeObjectWindow(BlockWindowRecord* r, uint32_t object);
void MarkObjectWindow(DesignerInstance* inst, uint32_t object, bool selected);
// Graph windows (itemgraph.cpp): report chart windows with the graph's handle as child id.
bool IsGraphWindow(HWND window);
HWND CreateGraphWindow(BlockWindowRecord* r, uint32_t graph);
uint32_t GraphBlockOf(const DesignerInstance* inst, uint32_t graph);
// Field windows stay in front of boxes, pictures and graphs.
void RaiseItemWindows(HWND block);
void FillPictureCreate(const GreItemInfo& info, uint16_t kind, CtlPictureCreate* create);
// Natural bounds (hundredths of a millimetre) in thousandths of an inch.
int32_t HundredthsMmToThousandths(int32_t value);
// Where a picture of natural size width x height goes in its frame by the fit flags
// (bits 3 and 2: scaled by the percentages; bits 1 and 0: fit; else stretched).
RECT PlacePicture(const RECT& frame, int32_t width, int32_t height, uint32_t flags, int32_t scaleX, int32_t scaleY);

// Mouse tracking (itemtrack.cpp).
LRESULT BlockMouse(BlockWindowRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ItemMouse(HWND item, uint32_t object, uint16_t kind, UINT message, WPARAM wParam, LPARAM lParam);
void MovingSetCallback(BlockWindowRecord* r, WPARAM code, int32_t* record);
void ShowRulerMarker(const BlockWindowRecord* r, LPARAM value);
// A move, size or rubber rectangle of the block ends without effect (its capture went).
void EndTrackingOnCaptureLoss(BlockWindowRecord* r);
// The Design window moves the selected items (chains expanded) by a packed delta.
LRESULT MoveSelection(DesignerInstance* inst, LPARAM packed);

// In-place editing (itemedit.cpp).
// Opens the editor over the field; a field just made for it goes again when the edit
// ends without a formula typed.
void BeginItemEdit(BlockWindowRecord* r, uint32_t field, bool newField = false);
// toRibbon: a box of the ribbon takes over; a new field left empty waits for it.
int EndItemEdit(BlockWindowRecord* r, bool keep, bool toRibbon = false);
// Deletes the field when it shows no formula (a new field the user left empty).
void DropFieldWithoutFormula(DesignerInstance* inst, uint32_t field);
int CommitItemEdit(BlockWindowRecord* r, uint32_t field, const char* text);
// The editor just opened by a right-button press lets that press's release go by.
void IgnorePressRelease(const BlockWindowRecord* r);

// The report's expression context and an engine formula handle as the expression
// library takes them.
#include "exvoral.h"
inline HEC ExpressionContext(const DesignerInstance* inst) {
    return reinterpret_cast<HEC>(static_cast<uintptr_t>(inst->expressions));
}
inline HEXP ExpressionOf(uint32_t formula) { return reinterpret_cast<HEXP>(static_cast<uintptr_t>(formula)); }
