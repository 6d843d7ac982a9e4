// Quorvel, the custom-controls library: picture files loaded into slots and drawn in
// frames, and the text of owner-drawn list items. Exported by ordinal (quorvel.def).
#pragma once
#include <windows.h>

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
