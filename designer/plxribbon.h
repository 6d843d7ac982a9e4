// The format ribbon: the controls across the top of the Design window that show and
// change the selection's position, width, font, size, alignment, styles, content and
// format picture, with the ruler under them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plxinst.h"

// Control ids.
enum : int {
    RIB_POS = 302, RIB_WIDTH = 304, RIB_FONT = 306, RIB_SIZE = 308,
    RIB_LEFT = 309, RIB_CENTRE = 310, RIB_RIGHT = 311,
    RIB_BOLD = 312, RIB_ITALIC = 313, RIB_UNDERLINE = 314, RIB_STRIKE = 315,
    RIB_CONTENT = 316, RIB_FORMAT = 318, RIB_EDITOR = 320, RIB_RULER = 321, RIB_RULERZERO = 322,
    RIB_FIRST = 300, RIB_LAST = 322,
};
// A field's label: the id below the field's (301, 303, 305, 307, 317, 319).
constexpr int RibbonLabelId(int field) { return field == RIB_CONTENT || field == RIB_FORMAT ? field + 1 : field - 1; }
// The notification of a ribbon field's commit (WM_COMMAND to the Design window).
constexpr UINT RIB_NOTE_COMMIT = 1124;
// A merged value that differs between the selected objects.
constexpr int32_t RIB_MIXED = -9;

// The values of the selected objects of one kind, merged.
#pragma pack(push, 1)
struct RibbonMerge {
    int32_t left;         // 0: thousandths; RIB_MIXED; GRE_AUTOMATIC for a linked field
    int32_t width;        // 4: -1 dynamic, -2 maximum
    char face[32];        // 8: empty when mixed (faceMixed)
    int32_t size;         // 40: hundredths of a point
    int32_t bold;         // 44: 0, 1 or mixed
    int32_t italic;       // 48
    int32_t underline;    // 52
    int32_t strikeout;    // 56
    int32_t adjust;       // 60: 0 left, 1 centre, 2 right
    int32_t content;      // 64: the formula, 0 none, RIB_MIXED
    char picture[64];     // 68: empty when mixed (pictureMixed)
    int32_t dataType;     // 132: GEE_TYPE_..., -1 without content, RIB_MIXED
    int32_t faceMixed;    // 136
    int32_t pictureMixed; // 140
    int32_t computed;     // 144: the content is a formula of its own (not shown in the box)
    uint8_t reserved[34]; // 148
};
#pragma pack(pop)
static_assert(sizeof(RibbonMerge) == 182, "ribbon merge record");

// What a field contributes to a merge.
struct RibbonFieldValues {
    uint32_t left, width;
    LOGFONTA font;
    uint16_t adjust;
    uint32_t content;
    const char* picture;
    int32_t dataType;
    bool computed;
};
void MergeRibbonField(RibbonMerge* merge, const RibbonFieldValues& field, bool first);

// The designer's format check: a number or date/time picture must read as one; other
// data types take any text.
bool FormatPictureHolds(int dataType, const char* picture);
// The check with its message over the owner (Retry, Cancel).
enum : int { FORMAT_HOLDS = 0, FORMAT_RETRY = 1, FORMAT_DROPPED = 2 };
int CheckFormatPicture(DesignerInstance* inst, HWND owner, int dataType, const char* picture);
// A format box filled with the pictures of the data type, showing the picture; false
// (the box emptied) for no single data type with pictures.
bool FillFormatBox(DesignerInstance* inst, HWND box, int dataType, const char* picture);

// A typed point size: 0 valid (hundredths out), 1 out of range or not a half point, 2 not a number.
int CheckPointSize(const char* text, int32_t* hundredths);
// Adds the faces of a device's fonts to a combo box, each once, with the item data
// trueType or other by the font's type.
void AddDeviceFonts(HWND box, HDC dc, LPARAM trueType, LPARAM other);
// A point size as Format Fields shows it: "12", "10.5".
std::string PointSizeText(int32_t hundredths);

bool CreateFormatRibbon(DesignerInstance* inst);
void DestroyFormatRibbon(DesignerInstance* inst);
// The ribbon's controls shown or hidden with flag bit 0, placed across the width.
void PlaceRibbon(DesignerInstance* inst, int width);
// Pixels from the Design window's top to the ruler's top (0 while the ribbon is hidden).
int RibbonControlsHeight(const DesignerInstance* inst);
LRESULT RibbonNotify(DesignerInstance* inst, HWND control, UINT notification, UINT id);
void RefreshRibbon(DesignerInstance* inst);
// Commands 35, 47, 49-55, 60, 65-70 and 111; false for any other.
bool RibbonCommand(DesignerInstance* inst, UINT command, LRESULT* result);
// The ribbon's edit that follows the canvas's in-place editor (the content box's).
HWND RibbonContentEdit(const DesignerInstance* inst);
// The font box's items (WM_MEASUREITEM, WM_DRAWITEM); false when not the font box's.
bool RibbonDrawItem(DesignerInstance* inst, const DRAWITEMSTRUCT* item);
// The left of the object being moved or sized, shown in the position box.
void ShowRibbonPosition(DesignerInstance* inst, int32_t left);
// Closes the dropped list of the ribbon's combo box that has the focus.
void CloseRibbonDropDown(const DesignerInstance* inst);
// The rows (client y) of the ribbon's separators while it shows, and their drawing.
std::vector<int> RibbonSeparatorRows(const DesignerInstance* inst);
void DrawRibbonSeparators(const DesignerInstance* inst, HDC dc, int width);
// The font box's item height (WM_MEASUREITEM); false when not the font box's.
bool RibbonMeasureItem(const DesignerInstance* inst, MEASUREITEMSTRUCT* item);
// Whether the window is one of the ribbon's controls (or the dropped list of one).
bool IsRibbonWindow(const DesignerInstance* inst, HWND window);
// The font box filled with the display's and the printer's fonts and the report's, the
// engine's default face chosen.
void FillFontList(DesignerInstance* inst);
// The content box filled with the report's formulas (not the plain values with names
// of their own making), keeping what it shows.
void FillExpressionList(DesignerInstance* inst);
// The in-place editor's text as it is typed, shown in the content box.
void ShowRibbonEditorText(DesignerInstance* inst, const char* text);
// The width of the object being sized or drawn, shown in the width box.
void ShowRibbonWidth(DesignerInstance* inst, int32_t width);
// The formula of the field being edited, shown in the content box.
void ShowRibbonContent(DesignerInstance* inst, uint32_t formula);
