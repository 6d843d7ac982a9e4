// The rich-text writer: one Rich Text Format document built in a growable global
// memory block, with a header (font table, fixed colour table, page setup), absolutely
// positioned paragraphs for text runs, frames and pictures, and a section break
// between pages. The document goes to a file (written out at each page end) or onto
// the clipboard.
//
// The engine's glue (grertfglue.h) drives it during an output; the functions here
// know nothing of reports. Lengths come in thousandths of an inch and are written in
// twips; font sizes are in half-points. Each function answers 1 for success and 0 for
// failure unless said otherwise.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

struct GreEngineContext;

constexpr int RTF_MAX_BORDERS = 8;
constexpr int RTF_MAX_FONTS = 20;
constexpr int RTF_NAME_LIST_SIZE = 1000;

// The head of the document block; the document text follows it, kept zero-terminated.
// 2172 bytes on i686; on x86_64 the file name pointer and the two handles widen and
// the head is sizeof(RtfDocument) (2192) bytes.
struct RtfDocument {
    // Target and temporary file names, one after the other, in a block of the writer's
    // own; null for clipboard output.
    char* fileName;
    HANDLE file;                       // INVALID_HANDLE_VALUE until a file is open
    uint32_t used;                     // head plus text length
    int32_t borderCount;               // borders queued for the next paragraph
    int32_t borderSides[RTF_MAX_BORDERS];   // RtfBorderSide
    int32_t borderStyles[RTF_MAX_BORDERS];  // RtfBorderStyle
    int32_t fontCount;
    int32_t fontNumbers[RTF_MAX_FONTS];
    char familyNames[RTF_NAME_LIST_SIZE];  // consecutive zero-terminated names
    char faceNames[RTF_NAME_LIST_SIZE];
    HGLOBAL escapeBuffer;              // the escaped text of a run, kept between runs
    char* escapeText;                  // its locked address
};
#if defined(__i386__)
static_assert(offsetof(RtfDocument, file) == 4 && offsetof(RtfDocument, used) == 8);
static_assert(offsetof(RtfDocument, borderSides) == 16 && offsetof(RtfDocument, borderStyles) == 48);
static_assert(offsetof(RtfDocument, fontCount) == 80 && offsetof(RtfDocument, fontNumbers) == 84);
static_assert(offsetof(RtfDocument, familyNames) == 164 && offsetof(RtfDocument, faceNames) == 1164);
static_assert(offsetof(RtfDocument, escapeBuffer) == 2164 && sizeof(RtfDocument) == 2172);
#elif defined(_WIN64)
static_assert(offsetof(RtfDocument, used) == 16 && offsetof(RtfDocument, faceNames) == 1172 &&
              sizeof(RtfDocument) == 2192);
#endif
constexpr uint32_t RTF_HEAD_SIZE = sizeof(RtfDocument);

// Border sides: 0 nothing, 1 "box", 2 "brdrt", 3 "brdrb", 4 "brdrl", 5 "brdrr",
// 6 "brdrbtw". Styles: 1 "brdrs", 2 "brdrth", 3 "brdrsh", 4 "brdrhair", 5 "brdrdot",
// 6 "brdrdb".
enum RtfBorderSide : int32_t {
    RTF_SIDE_NONE = 0, RTF_SIDE_BOX, RTF_SIDE_TOP, RTF_SIDE_BOTTOM, RTF_SIDE_LEFT, RTF_SIDE_RIGHT,
    RTF_SIDE_BETWEEN
};
enum RtfBorderStyle : int32_t {
    RTF_STYLE_SINGLE = 1, RTF_STYLE_THICK, RTF_STYLE_SHADOW, RTF_STYLE_HAIR, RTF_STYLE_DOTTED, RTF_STYLE_DOUBLE
};

// Style bits of a text run, and alignment codes ("ql", "qr", "qj", "qc").
constexpr int32_t RTF_BOLD = 1, RTF_STRIKE = 2, RTF_ITALIC = 4, RTF_UNDERLINE = 8;
enum RtfAlign : int32_t { RTF_ALIGN_LEFT = 1, RTF_ALIGN_RIGHT, RTF_ALIGN_JUSTIFY, RTF_ALIGN_CENTER };

// Thousandths of an inch to twips: value x 1440 / 1000, truncated toward zero.
int32_t RtfTwips(int32_t thousandths);

// The largest document block: its length is kept in 32 bits and shown as a signed one.
constexpr uint32_t RTF_MAX_DOCUMENT = 0x7FFFFFFF;

// A new document; with a file name, for that file, else for the clipboard. The file
// is written as a temporary file beside the target ("rtf????.tmp" in its folder),
// made here, and takes the target's place only when the whole document is out
// (RtfEnd), so that a failed output leaves no half-written file and an existing
// target as it was. Null when memory runs out or the temporary file cannot be made.
HGLOBAL RtfBegin(const char* fileName);

// The header: font table, colour table, document information and the page setup
// (paper size and margins in thousandths of an inch). Written once, after the fonts.
int RtfHeader(HGLOBAL document, int32_t paperWidth, int32_t paperHeight, int32_t marginLeft, int32_t marginRight,
              int32_t marginTop, int32_t marginBottom);

// One entry of the font table: number, family word ("nil", "roman", "swiss", ...) and
// face name. 0 beyond RTF_MAX_FONTS fonts, or when a name does not fit its list.
int RtfAddFont(HGLOBAL document, int32_t number, const char* family, const char* face);

// Queues a border of the next paragraph (text run, frame or picture). 0 for a ninth
// border, a side outside 0..6 or a style outside 1..6. Side 0 queues nothing to write.
int RtfBorders(HGLOBAL document, int32_t side, int32_t style);

// A text run: an absolutely positioned paragraph at x, y (from the page's top left)
// of the width, all in thousandths of an inch. font is the font table's number or -1
// for none; size in half-points (0: 24); style RTF_BOLD...; align RTF_ALIGN_...;
// length 0 takes the text up to its terminating zero. "{", "}" and "\" are escaped,
// bytes below 32 other than tab are written as \'hh, bytes above 127 pass unchanged
// (read as code page 1252 under \ansi). 0 for an alignment outside 1..4 or when memory
// runs out; then nothing of the run is written.
int RtfTextRun(HGLOBAL document, int32_t x, int32_t y, int32_t width, int32_t font, int32_t size, int32_t style,
               int32_t align, const char* text, uint32_t length);

// A frame (a box or a block background): an empty positioned paragraph of that size.
int RtfTextFrame(HGLOBAL document, int32_t x, int32_t y, int32_t width, int32_t height);

// A picture's placement, in thousandths of an inch (percent for the scales).
struct RtfPictureInfo {
    int32_t x, y;                  // the frame: the visible part's top left on the page
    int32_t width, height;         // the visible part (\picw, \pich)
    int32_t goalWidth, goalHeight; // the picture's own size (\picwgoal, \pichgoal)
    int32_t scaleX, scaleY;        // written when both are non-zero
    int32_t cropLeft, cropTop, cropRight, cropBottom;  // written when non-zero
    int32_t mappingMode;           // a Windows metafile's mapping mode; 0 for a bitmap
};

// Writes a picture: its placement, the queued borders and its bytes (a Windows-format
// metafile, or bitmap bits) in upper-case hexadecimal.
int RtfWritePicture(HGLOBAL document, const RtfPictureInfo& info, const void* bytes, uint32_t size);
// The same for a Windows-format metafile: read from the file named, or, with an empty
// or null name, taken from the handle (which stays the caller's).
int RtfPicture(HGLOBAL document, const RtfPictureInfo& info, HMETAFILE metafile, const char* fileName);

// Page end: a section break; for a file the text so far is written out and the buffer
// emptied. 0 when the break cannot be added or the write fails.
int RtfSectionBreak(HGLOBAL document);

// Closes the document text with its final "}".
int RtfClose(HGLOBAL document);

// Writes the buffered text to the document's file in pieces of at most 16384 bytes and
// empties the buffer. 0 without a file or when a write falls short.
int RtfWriteFile(HGLOBAL document);

// The registered clipboard format "Rich Text Format", registered on first use and kept
// in the context.
UINT RtfClipboardFormat(GreEngineContext* ctx);

// Puts a copy of the document text, with its terminating zero, on the clipboard under
// the format. owner null: the clipboard is already open (delayed rendering); else it
// is opened with the owner window and closed again (it is not emptied).
int RtfCopyToClipboard(HGLOBAL document, UINT format, HWND owner);

// Frees the document and its escape buffer. For a file: closes it, and with keep the
// finished file replaces the target (0 when that fails); without keep, or when the
// replacement fails, the temporary file is removed and the target is left as it was.
// Answers 1 when a kept file is in place or there is no file; 0 otherwise.
int RtfEnd(HGLOBAL document, int keep);

// Grows the document block to at least size bytes (moveable, zero-filled; the handle
// stays the same). The caller holds no lock on it. On failure: a box without owner "Out of mem, wanted <size>" under
// the caption "rtf", and 0.
int RtfGrow(HGLOBAL document, uint64_t size);
