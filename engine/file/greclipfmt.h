// The report clipboard format "Velmora:Report": a block of copied lines, fields,
// boxes, pictures and graphs that another engine window (or this one) pastes. The
// block is a little-endian byte layout of fixed-width fields, the same on every width.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

constexpr char GRE_CLIPBOARD_FORMAT_NAME[] = "Velmora:Report";
constexpr char GRE_CLIPBOARD_MAGIC[] = "GRCB";

// The block's head.
enum : uint32_t {
    GRE_CB_FIXED = 7,         // F: the fixed part's size
    GRE_CB_EXTRA_SIZE = 11,   // the extra area's size
    GRE_CB_EXTRA_NEXT = 15,   // the extra area's offset; while writing, its next free byte
    GRE_CB_SLOT = 19,         // S: one name slot's size
    GRE_CB_NAMES = 23,        // the name area's offset: F - S x fields
    GRE_CB_WINDOW = 27,       // the engine window that made the block
    GRE_CB_RECORDS = 31,      // records + 1
    GRE_CB_LINES = 35,
    GRE_CB_FIELDS = 39,
    GRE_CB_BOXES = 43,
    GRE_CB_PICTURES = 47,
    GRE_CB_GRAPHS = 51,
    GRE_CB_CURRENT = 55,      // the last record written
    GRE_CB_SLOTS_USED = 59,   // field records written: the next name slot
    GRE_CB_BLANK = 63,        // 16-bit 32
    // The unused rest of the head carries which report made the block, so that its
    // expression handles are taken only by that report.
    GRE_CB_REPORT = 65,
    GRE_CB_PROCESS = 69,
};
// Object record i (from 1) begins at GRE_CB_RECORD_BASE + GRE_CB_RECORD_SIZE x i.
constexpr uint32_t GRE_CB_RECORD_BASE = 63;
constexpr uint32_t GRE_CB_RECORD_SIZE = 710;
constexpr uint32_t GRE_CB_HEAD_SIZE = GRE_CB_RECORD_BASE + GRE_CB_RECORD_SIZE;  // 773
// A selection whose fixed part would reach this size is too large to copy.
constexpr uint32_t GRE_CB_FIXED_LIMIT = 65535;
// Tab settings of a field record: at most this many entries.
constexpr uint32_t GRE_CB_TABS = 32;

// Offsets within an object record (from its kind word).
enum : uint32_t {
    GRE_CBR_KIND = 0,
    GRE_CBR_HANDLE = 2,
    // Lines.
    GRE_CBL_BREAK = 6,
    GRE_CBL_VALUE = 8,
    GRE_CBL_FIELDS = 12,
    GRE_CBL_FLAGS = 16,
    GRE_CBL_BORDERS = 20,
    GRE_CBL_MINIMUM = 36,
    GRE_CBL_ORDINAL = 40,
    GRE_CBL_CONDITION = 44,
    GRE_CBL_COLOUR1 = 48,
    GRE_CBL_COLOUR2 = 52,
    // Fields.
    GRE_CBF_LEFT = 6,
    GRE_CBF_LAID_LEFT = 10,
    GRE_CBF_WIDTH = 14,
    GRE_CBF_ADJUST = 18,
    GRE_CBF_PICTURE = 20,
    GRE_CBF_FONT = 84,
    GRE_CBF_LINE = 144,
    GRE_CBF_DROP_DOWN = 148,
    GRE_CBF_BORDERS = 152,
    GRE_CBF_REPEATING = 168,
    GRE_CBF_WRAP = 172,
    GRE_CBF_CREATION = 176,
    GRE_CBF_COLOURS = 180,
    GRE_CBF_OBJECT = 192,
    GRE_CBF_SLOT = 196,
    GRE_CBF_SUPPRESS = 200,
    GRE_CBF_TABS = 202,
    // Boxes and pictures.
    GRE_CBI_LEFT = 6,
    GRE_CBI_TOP = 10,
    GRE_CBI_WIDTH = 14,
    GRE_CBI_HEIGHT = 18,
    GRE_CBI_BORDER = 22,
    GRE_CBI_SETTING_WORD = 24,
    GRE_CBI_SETTING_BYTES = 28,
    GRE_CBI_SOURCE = 40,
    GRE_CBI_FILE = 42,
    GRE_CBI_SCALE_MODE = 562,
    GRE_CBI_SCALE_X = 564,
    GRE_CBI_SCALE_Y = 568,
    GRE_CBP_MODE = 572,
    GRE_CBP_SIZE = 574,
    GRE_CBP_OFFSET = 578,
    GRE_CBP_NAME = 582,
    // Graphs.
    GRE_CBG_LEFT = 6,
    GRE_CBG_TOP = 10,
    GRE_CBG_WIDTH = 14,
    GRE_CBG_HEIGHT = 18,
    GRE_CBG_BORDER_STYLE = 22,
    GRE_CBG_BORDER_OPTION = 24,
    GRE_CBG_BORDER_SETTING = 28,
    GRE_CBG_SIZE = 40,
    GRE_CBG_OFFSET = 44,
};
// Object modes of picture records.
enum : uint16_t { GRE_CBP_NONE = 0, GRE_CBP_BYTES = 1, GRE_CBP_INPUT = 2, GRE_CBP_VARIABLE = 3 };

// Registers the format once per process (and tells the listeners): 1, or 0 when the
// system refuses the name.
int GreRegisterClipboardFormat(GreEngineContext* ctx);
// A new block of the objects (moveable global memory), or null: nothing copyable,
// too much for the format (after its message), or no memory.
HGLOBAL GreBuildClipboardData(GreEngineContext* ctx, uint32_t count, const uint32_t* handles);
// Puts a block of the objects on the clipboard: 1, or 0 with the clipboard as it was.
int GreCopyToClipboard(GreEngineContext* ctx, uint32_t count, const uint32_t* handles);
// Pastes the clipboard's report objects into a block or line (or the block of a field,
// box, picture or graph), or a picture of the embedded object it holds. 1 or 0.
int GrePasteFromClipboard(GreEngineContext* ctx, uint32_t target);
int GreClipboardHoldsOneField(GreEngineContext* ctx);
// Gives the tab settings of the clipboard's one field to every non-null field.
int GrePasteTabSettings(GreEngineContext* ctx, uint32_t count, const uint32_t* fields);
