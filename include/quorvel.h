// Quorvel, the custom-controls library: picture files loaded into slots and drawn in
// frames, and the text of owner-drawn list items. Exported by ordinal (quorvel.def).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#ifndef QUORVEL_API
#define QUORVEL_API __declspec(dllimport)
#endif

extern "C" {

// Kinds of loaded pictures.
enum : uint16_t { CTL_PICTURE_NONE = 0, CTL_PICTURE_BITMAP = 1, CTL_PICTURE_METAFILE = 2, CTL_PICTURE_ENHMETAFILE = 3 };

// The slot of a loaded picture, 16 bytes on both widths. The id names the picture in
// the library (ids are never reused, so a slot that outlived its picture is refused);
// kind and natural size repeat what it is. An empty slot is all zeros.
typedef struct CtlPicture {
    uint32_t id;
    uint16_t kind;
    uint16_t reserved;
    int32_t width;  // natural size, hundredths of a millimetre
    int32_t height;
} CtlPicture;
static_assert(sizeof(CtlPicture) == 16, "picture slot");

// The 12 setting bytes of a framed picture or box: three colours. A colour with the top
// bit set (0x80000000 and other negative values) is transparent and not drawn.
typedef struct CtlFrameColors {
    COLORREF line;   // the frame's line
    COLORREF fill;   // inside the frame, when the style asks for it
    COLORREF spare;  // kept with the others, not drawn
} CtlFrameColors;
static_assert(sizeof(CtlFrameColors) == 12, "frame colours");

// Frame kinds: no line, a line of one device pixel, a line of two.
enum { CTL_FRAME_NONE = 0, CTL_FRAME_THIN = 1, CTL_FRAME_THICK = 2 };
// Style bits (the setting word).
enum { CTL_STYLE_FILL = 1 };
// Source kinds: only a picture file's slot is drawn.
enum { CTL_SOURCE_FILE = 2 };
// Size modes: bits 2 and 3 both set draw the natural size scaled by the percentages;
// otherwise bits 0 and 1 both set keep the proportions; anything else stretches.
enum { CTL_SIZE_STRETCH = 1, CTL_SIZE_PROPORTIONAL = 3, CTL_SIZE_ACTUAL = 12 };

// ---------------------------------------------------------------------------------------
// The controls. CtlRegisterClasses registers the window classes whose bits the mask sets
// (each once per process; all are global classes, so that dialog templates of any module
// name them); CtlStart and CtlTerminate count the library's users, and the last
// CtlTerminate unregisters the classes.

// Class bits of CtlRegisterClasses; CTL_CLASSES_ALL is what a starting host asks for.
enum : DWORD {
    CTL_CLASS_BORDIALOG = 0x1,
    CTL_CLASS_COMMANDBUTTON = 0x2,
    CTL_CLASS_EDIT = 0x4,
    CTL_CLASS_COMBOBOX = 0x8,
    CTL_CLASS_LISTBOX = 0x10,
    CTL_CLASS_CHECKBOX = 0x20,
    CTL_CLASS_RADIOBUTTON = 0x40,
    CTL_CLASS_STATIC = 0x80,
    CTL_CLASS_GROUPBOX = 0x100,
    CTL_CLASS_CANVAS = 0x200,
    CTL_CLASS_PICTURE = 0x400,
    CTL_CLASS_RULER = 0x800,
    CTL_CLASS_TOOLBOX = 0x1000,
    CTL_CLASS_PANEL = 0x2000,
    CTL_CLASS_OPTIONBUTTON = 0x4000,
    CTL_CLASSES_ALL = 0x3FFFFF,
};

// The dialog class: a dialog (DefDlgProc underneath) that answers F1 by sending itself
// WM_QV_HELP with the library's help procedure in lParam; the dialog procedure calls it
// with (1, its help topic). A WM_QV_HELP that the class did not send itself, or that
// carries any other procedure, never reaches the dialog procedure.
#define CTL_CLASS_NAME_BORDIALOG "QvCtrlBorDialog"
// Push buttons; a caption "name|0xBBGGRR" draws the named arrow ("rtarrow", "lfarrow",
// "dlfarrow", "uparrow", "dwarrow") instead of text (the colour is the picture's
// transparent colour and draws nothing).
#define CTL_CLASS_NAME_COMMANDBUTTON "QvCtrlCommandButton"
#define CTL_CLASS_NAME_EDIT "QvCtrlEdit"
#define CTL_CLASS_NAME_COMBOBOX "QvCtrlComboBox"
#define CTL_CLASS_NAME_LISTBOX "QvCtrlListBox"
#define CTL_CLASS_NAME_CHECKBOX "QvCtrlCheckBox"
#define CTL_CLASS_NAME_RADIOBUTTON "QvCtrlRadioButton"
#define CTL_CLASS_NAME_STATIC "QvCtrlStatic"
#define CTL_CLASS_NAME_GROUPBOX "QvCtrlGroupBox"
// A separator: an etched line along a thin window, an etched frame around a larger one.
// Its title is not shown and it lets the mouse through.
#define CTL_CLASS_NAME_CANVAS "QvCtrlCanvas"
// The picture window (below).
#define CTL_CLASS_NAME_PICTURE "Velmora:Picture"

// The help request of the dialog class, and the procedure it carries.
#define WM_QV_HELP 0x83FF
typedef BOOL(CALLBACK* CTLHELPPROC)(UINT command, DWORD data);
// The window property in which the dialog class keeps the topic of the last help
// request that its dialog answered (no help files exist here).
#define CTL_HELP_TOPIC_PROPERTY "QvHelpTopic"

QUORVEL_API BOOL WINAPI CtlRegisterClasses(DWORD classMask);
QUORVEL_API BOOL WINAPI CtlStart(void);
QUORVEL_API BOOL WINAPI CtlTerminate(void);
// The default procedure for windows that hold the library's controls: owner-drawn list
// and combo box items are drawn as text (CtlDrawListItem), all else goes to
// DefWindowProc.
QUORVEL_API LRESULT WINAPI CtlDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------
// The picture window "Velmora:Picture": a frame with its line, fill and picture, drawn
// as CtlDrawPicture draws them, with a selected state, telling its owner's callback of
// the mouse. Window extra bytes: 16; the 32-bit word at offset 8 is free for the owner
// (the designer keeps the object's handle there).

// Notice codes of the callback (keys in wParam, the point in client pixels in lParam;
// for CTL_NOTE_DRAW the device context in wParam, after the control drew its frame; for
// CTL_NOTE_CAPTURE_LOST, the control lost the mouse capture, the window that took it in
// lParam, 0 when none did).
enum : UINT {
    CTL_NOTE_NO_MEMORY = 512,
    CTL_NOTE_PRESS = 768,
    CTL_NOTE_RELEASE = 769,
    CTL_NOTE_MOVE = 770,
    CTL_NOTE_DOUBLE_CLICK = 771,
    CTL_NOTE_RIGHT_BUTTON = 772,
    CTL_NOTE_CAPTURE_LOST = 773,
    CTL_NOTE_DRAW = 775,
};
typedef LRESULT(CALLBACK* CTLPICTURENOTIFY)(HWND window, UINT code, WPARAM wParam, LPARAM lParam);

// Messages: wParam 1 selects, 0 deselects (the control shows handles at its corners);
// the second answers 1 while selected.
#define CTL_PICTURE_SET_SELECTED (WM_USER + 1)
#define CTL_PICTURE_GET_SELECTED (WM_USER + 2)

// The creation record (lpCreateParams; may be null for an empty frame), 60 bytes on
// i686. The control keeps a copy; the picture stays the creator's to free.
typedef struct CtlPictureCreate {
    CTLPICTURENOTIFY notify;  // 0: the owner's callback, or null
    uint16_t frameKind;       // 4: CTL_FRAME_...
    uint16_t reserved1;
    DWORD style;              // 8: CTL_STYLE_...
    CtlFrameColors colors;    // 12
    uint16_t sourceKind;      // 24: CTL_SOURCE_FILE draws the picture slot
    uint16_t sizeMode;        // 26: CTL_SIZE_...
    DWORD scaleX;             // 28: percentages of the actual size mode
    DWORD scaleY;             // 32
    CtlPicture picture;       // 36
    uint8_t reserved2[8];     // 52
} CtlPictureCreate;
#if defined(__i386__)
static_assert(sizeof(CtlPictureCreate) == 60, "picture creation record");
#endif
static_assert(offsetof(CtlPictureCreate, picture) == sizeof(void*) + 32, "the picture after the scales");

// ---------------------------------------------------------------------------------------
// The tool box "QvCtrlToolBox": a grid of bitmap buttons of one size (the bitmaps stay
// the caller's), one selected. A press on a button selects it and sends the parent
// WM_COMMAND with CTL_TOOLBOX_NOTE_PICKED in the high word.
#define CTL_CLASS_NAME_TOOLBOX "QvCtrlToolBox"
#define CTL_TOOLBOX_GET_SELECTED (WM_USER + 3)  // -> the selected button
#define CTL_TOOLBOX_SET_SIZE (WM_USER + 5)      // lParam width and height of a button
#define CTL_TOOLBOX_SET_BITMAP (WM_USER + 6)    // wParam button; lParam HBITMAP
#define CTL_TOOLBOX_SELECT (WM_USER + 7)        // wParam button; lParam 1 -> 1, 0 beyond the grid
#define CTL_TOOLBOX_SET_GRID (WM_USER + 8)      // lParam columns in the low word, rows in the high word
#define CTL_TOOLBOX_NOTE_PICKED 1
// The panel "QvCtrlPanel": a dialog class for small floating panels, drawn with a raised edge.
#define CTL_CLASS_NAME_PANEL "QvCtrlPanel"

// ---------------------------------------------------------------------------------------
// The option button "QvCtrlOptionButton": a 3-D button that shows a picture named by its
// window text "name|0x00BBGGRR" on that background colour and keeps a state (BM_GETCHECK,
// BM_SETCHECK): 0 up, 1 down, 2 indeterminate. Radio style (the default) goes down on a
// click and puts the others of its group up (the group runs from a WS_GROUP button to
// the next); check style (CTL_OPTION_CHECK) toggles, from the indeterminate state to
// down. A click tells the parent CTL_OPTION_NOTIFY with (id, BN_CLICKED) and the button.
// Pictures: adjustl, adjustc, adjustr, bold, italic, underln, strike, rulzero.
#define CTL_CLASS_NAME_OPTIONBUTTON "QvCtrlOptionButton"
#define CTL_OPTION_CHECK 0x1
#define CTL_OPTION_NOTIFY 4096

// ---------------------------------------------------------------------------------------
// The ruler "Velmora:Ruler": a scale in inches (eighths) or centimetres (millimetres)
// along the top of a design surface, its zero at an origin in client pixels, the
// printable width shaded white, a grid step marked under the scale and a marker that
// follows the mouse. Lengths are thousandths of an inch.
#define CTL_CLASS_NAME_RULER "Velmora:Ruler"

// The creation record (lpCreateParams, may be null), 36 bytes on both widths.
typedef struct CtlRulerCreate {
    int32_t scaleNum;        // 0: zoom numerator (0 counts as 1)
    int32_t scaleDen;        // 4: zoom denominator (0 counts as 1)
    int32_t leftMargin;      // 8
    int32_t printableWidth;  // 12: the page width less both margins
    int32_t origin;          // 16: client x of the zero, pixels
    int32_t gridStep;        // 20: ten-thousandths of an inch, 0 for none
    int32_t reserved;        // 24
    int32_t units;           // 28: 0 inches, 1 centimetres
    int32_t visible;         // 32: 1
} CtlRulerCreate;
static_assert(sizeof(CtlRulerCreate) == 36, "ruler creation record");

// The click procedure: told 0x301 when tab stops moved, 0x302 when the tabs dialog is asked for.
typedef void(CALLBACK* CTLRULERCLICK)(HWND ruler, UINT code);

#define CTL_RULER_SET_CLICK (WM_USER + 1)    // wParam 1; lParam CTLRULERCLICK
#define CTL_RULER_SET_MARKER (WM_USER + 10)  // wParam x from the zero in thousandths
#define CTL_RULER_HIDE_MARKER (WM_USER + 2)  // wParam -1
#define CTL_RULER_SET_ZOOM (WM_USER + 3)     // wParam (denominator << 16) | numerator
#define CTL_RULER_SET_ORIGIN (WM_USER + 4)   // wParam client x of the zero, pixels
#define CTL_RULER_SET_WIDTH (WM_USER + 5)    // wParam printable width
#define CTL_RULER_SET_GRID (WM_USER + 7)     // wParam grid step in ten-thousandths, 0 none
#define CTL_RULER_SET_UNITS (WM_USER + 8)    // wParam 0 inches, 1 centimetres
#define CTL_RULER_SCROLL (WM_USER + 11)      // wParam pixels the surface moved right (signed)
// The tab row under the scale: tab stops the user drags (a press on an empty spot adds
// one, a stop dragged off the ruler goes); each change ends with the click procedure's
// 0x301. Stops are thousandths from the zero, in order.
#define CTL_RULER_SHOW_TABS (WM_USER + 9)       // wParam 1 shows the tab row, 0 hides it
#define CTL_RULER_SET_TABS (WM_USER + 12)       // wParam count; lParam const int32_t* stops -> 1, 0 too many
#define CTL_RULER_GET_TAB_COUNT (WM_USER + 13)  // -> the count
#define CTL_RULER_GET_TABS (WM_USER + 14)       // wParam room; lParam int32_t* -> the count copied
#define CTL_RULER_MAX_TABS 64

// Loads a BMP, DIB, WMF (placeable or plain) or EMF file into the slot; FALSE and an
// empty slot when the file is missing, unreadable or not a sound picture.
QUORVEL_API BOOL WINAPI CtlLoadPicture(CtlPicture* slot, LPCSTR fileName);

// Frees the slot's picture and empties the slot; FALSE when it held no live picture.
QUORVEL_API BOOL WINAPI CtlFreePicture(CtlPicture* slot);

// Draws a frame and the picture that a file source holds. The frame rectangle is in the
// context's logical units; the fill, the line (inside the rectangle) and the picture
// are placed in device pixels, so the picture stands upright in any mapping mode. The
// picture goes into the inner rectangle by the size mode, clipped to it; in the actual
// size mode the percentages scale its natural size. FALSE for missing arguments and for
// a file source whose slot names no live picture (the frame is drawn all the same).
QUORVEL_API BOOL WINAPI CtlDrawPicture(HDC dc, const RECT* frame, UINT frameKind, DWORD style,
                                       const CtlFrameColors* colors, UINT sourceKind, UINT sizeMode, DWORD scaleX,
                                       DWORD scaleY, const CtlPicture* picture);

// Draws the text of an owner-drawn list or combo box item (read from the control) at the
// given indent from the item's left, in the selected, disabled or normal colours, and
// the focus rectangle when the item has the focus. The four reserved values are 0.
QUORVEL_API void WINAPI CtlDrawListItem(const DRAWITEMSTRUCT* item, DWORD reserved1, DWORD reserved2,
                                        DWORD reserved3, DWORD reserved4, int textIndent);

}  // extern "C"
