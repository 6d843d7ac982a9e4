// The screen page's metafile, written directly in the records of a memory metafile.
#include "grepagemf.h"

#include <algorithm>
#include <cstring>

#include "wendrix.h"

namespace {

// Record functions of the metafile format.
constexpr uint16_t kEof = 0x0000;
constexpr uint16_t kSetBkColor = 0x0201;
constexpr uint16_t kSetBkMode = 0x0102;
constexpr uint16_t kSetTextColor = 0x0209;
constexpr uint16_t kSetTextAlign = 0x012E;
constexpr uint16_t kSelectObject = 0x012D;
constexpr uint16_t kCreateFontIndirect = 0x02FB;
constexpr uint16_t kCreatePenIndirect = 0x02FA;
constexpr uint16_t kCreateBrushIndirect = 0x02FC;
constexpr uint16_t kExtTextOut = 0x0A32;
constexpr uint16_t kPatBlt = 0x061D;
constexpr uint16_t kMoveTo = 0x0214;
constexpr uint16_t kLineTo = 0x0213;

// METAHEADER's 18 bytes counted in words, the unit in which the metafile format gives its sizes.
constexpr uint32_t kHeaderWords = 9;
constexpr uint32_t kFaceBytes = 32;

// Coordinates and sizes are signed 16-bit words in this format, so larger values lose their high
// bits: 40000 is stored as 0x9C40, which a play reads as -25536. Negative values within the range
// survive, -1 as 0xFFFF.
uint16_t word(int value) { return static_cast<uint16_t>(static_cast<int16_t>(value)); }

// Records that make an object into the first free slot of the play's object table.
bool makesObject(WORD function) {
    switch (function) {
    case META_CREATEFONTINDIRECT:
    case META_CREATEPENINDIRECT:
    case META_CREATEBRUSHINDIRECT:
    case META_CREATEPATTERNBRUSH:
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPALETTE:
    case META_CREATEREGION: return true;
    default: return false;
    }
}

// One record played; a record whose object was not made ends the play as failed.
int CALLBACK playRecord(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM failed) {
    // The slot is worked out before the record is played, because GDI puts a new object into the
    // lowest empty entry. That entry still being empty afterwards is the sign that the object was
    // not made.
    int slot = -1;
    if (makesObject(record->rdFunction)) {
        for (int i = 0; i < objects && slot < 0; ++i)
            if (!table->objectHandle[i]) slot = i;
        if (slot < 0) {
            *reinterpret_cast<bool*>(failed) = true;
            return 0;
        }
    }
    // The call's own result is not looked at; the handle table tells whether the object exists.
    PlayMetaFileRecord(dc, table, record, static_cast<UINT>(objects));
    if (slot >= 0 && !table->objectHandle[slot]) {
        *reinterpret_cast<bool*>(failed) = true;
        return 0;
    }
    return 1;
}

}  // namespace

GreMetafileBits* GreMakeMetafileBits(const void* data, uint32_t size) {
    // The block's size must fit 32 bits with its 4-byte header: a size of 0xFFFFFFFC would wrap
    // the sum to 0 and allocate almost nothing for a huge copy.
    if (size > 0xFFFF'FFFFu - sizeof(GreMetafileBits)) return nullptr;
    auto* bits = static_cast<GreMetafileBits*>(ToolsMemAlloc(static_cast<uint32_t>(sizeof(GreMetafileBits) + size)));
    if (!bits) return nullptr;
    bits->size = size;
    if (data) std::memcpy(bits->data(), data, size);
    return bits;
}

void GreFreeMetafileBits(GreMetafileBits* bits) {
    if (bits) ToolsMemFree(bits);
}

int GrePlayMetafileBits(HDC dc, const GreMetafileBits* bits) {
    if (!dc || !bits) return 0;
    // GDI makes its own copy of the bytes, so the kept page stays the caller's and the temporary
    // metafile is deleted after the play.
    HMETAFILE mf = SetMetaFileBitsEx(bits->size, bits->data());
    if (!mf) return 0;
    bool failed = false;
    const BOOL all = EnumMetaFile(dc, mf, playRecord, reinterpret_cast<LPARAM>(&failed));
    DeleteMetaFile(mf);
    return all && !failed ? 1 : 0;
}

GrePageMetafile::~GrePageMetafile() {
    // Reached with a context only when a page was opened and never closed, as close() clears gdi_.
    // Closing the recording is what frees the context, and the metafile it yields must be deleted
    // too.
    if (gdi_) {
        if (HMETAFILE mf = CloseMetaFile(gdi_)) DeleteMetaFile(mf);
    }
}

bool GrePageMetafile::open() {
    words_.clear();
    objects_.clear();
    largestRecord_ = 0;
    brush_ = GetStockObject(WHITE_BRUSH);
    // Text records hold the text's bytes as GDI converts them back from the characters:
    // through a double-byte code page, the bytes and their advances change.
    if (ToolsIsDbcs()) {
        gdi_ = CreateMetaFileA(nullptr);
        if (!gdi_) return false;
    } else {
        words_.reserve(8192);
        // Room for the header, whose totals are known only when close() fills it in.
        words_.resize(kHeaderWords);
    }
    // Set before the first setter call, since each setter does nothing while the page is not open.
    open_ = true;
    setBkMode(OPAQUE);
    return true;
}

GreMetafileBitsPtr GrePageMetafile::close() {
    if (!open_) return nullptr;
    open_ = false;
    if (gdi_) {
        HMETAFILE mf = CloseMetaFile(gdi_);
        gdi_ = nullptr;
        if (!mf) return nullptr;
        // The first call only asks for the size, 0 meaning failure; the second must deliver
        // exactly that many bytes or the block is dropped.
        const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
        GreMetafileBitsPtr bits(size ? GreMakeMetafileBits(nullptr, size) : nullptr);
        if (bits && GetMetaFileBitsEx(mf, size, bits->data()) != size) bits.reset();
        DeleteMetaFile(mf);
        return bits;
    }
    // The end record goes in before the total is taken, so that the header's size includes its 3
    // words.
    record(kEof, {});
    const auto total = static_cast<uint32_t>(words_.size());
    uint16_t* h = words_.data();
    h[0] = 1;  // in memory
    h[1] = kHeaderWords;
    h[2] = 0x0300;
    // Sizes are in words, low half first: 70000 words (0x11170) become 0x1170 and 0x0001.
    h[3] = static_cast<uint16_t>(total & 0xFFFF);
    h[4] = static_cast<uint16_t>(total >> 16);
    // The play's handle table gets this many entries. No record ever deletes an object, so every
    // object made needs a slot of its own.
    h[5] = static_cast<uint16_t>(objects_.size());
    h[6] = static_cast<uint16_t>(largestRecord_ & 0xFFFF);
    h[7] = static_cast<uint16_t>(largestRecord_ >> 16);
    h[8] = 0;
    GreMetafileBitsPtr bits(GreMakeMetafileBits(words_.data(), total * 2));
    words_.clear();
    return bits;
}

void GrePageMetafile::beginRecord(uint16_t function, uint32_t paramWords) {
    // A record's size counts itself: two words of size and one of function, so a text colour with
    // 2 parameter words takes 5. The caller must then put exactly paramWords words, or the play
    // loses its place at the next record.
    const uint32_t size = 3 + paramWords;
    largestRecord_ = std::max(largestRecord_, size);
    putLong(size);
    put(function);
}

void GrePageMetafile::putLong(uint32_t value) {
    put(static_cast<uint16_t>(value & 0xFFFF));
    put(static_cast<uint16_t>(value >> 16));
}

void GrePageMetafile::record(uint16_t function, std::initializer_list<uint16_t> params) {
    beginRecord(function, static_cast<uint32_t>(params.size()));
    for (uint16_t p : params) put(p);
}

int GrePageMetafile::slotOf(HGDIOBJ object) {
    // Objects are known by handle, and the position in objects_ is the slot number at play because
    // creations are recorded in the same order. A handle must therefore stay alive until the page
    // is closed: a new object given the same handle value would be taken for the old one.
    const auto found = std::find(objects_.begin(), objects_.end(), object);
    if (found != objects_.end()) return static_cast<int>(found - objects_.begin());
    switch (GetObjectType(object)) {
    case OBJ_FONT: {
        LOGFONTW lf = {};
        if (!GetObjectW(object, sizeof lf, &lf)) return -1;
        char face[kFaceBytes] = {};
        WideCharToMultiByte(CP_ACP, 0, lf.lfFaceName, -1, face, sizeof face, nullptr, nullptr);
        // 25 parameter words: 5 for the measures, 4 for the byte pairs and 16 for the face name,
        // whose unused bytes stay zero.
        beginRecord(kCreateFontIndirect, 9 + kFaceBytes / 2);
        put(word(lf.lfHeight));
        put(word(lf.lfWidth));
        put(word(lf.lfEscapement));
        put(word(lf.lfOrientation));
        put(word(lf.lfWeight));
        // Two byte fields share each word, the first in the low byte: italic and underlined gives
        // 0x0101.
        put(static_cast<uint16_t>(lf.lfItalic | lf.lfUnderline << 8));
        put(static_cast<uint16_t>(lf.lfStrikeOut | lf.lfCharSet << 8));
        put(static_cast<uint16_t>(lf.lfOutPrecision | lf.lfClipPrecision << 8));
        put(static_cast<uint16_t>(lf.lfQuality | lf.lfPitchAndFamily << 8));
        for (uint32_t i = 0; i < kFaceBytes; i += 2)
            put(static_cast<uint16_t>(static_cast<uint8_t>(face[i]) | static_cast<uint8_t>(face[i + 1]) << 8));
        break;
    }
    case OBJ_PEN: {
        LOGPEN pen = {};
        if (!GetObjectW(object, sizeof pen, &pen)) return -1;
        record(kCreatePenIndirect, {static_cast<uint16_t>(pen.lopnStyle), word(pen.lopnWidth.x), word(pen.lopnWidth.y),
                                    static_cast<uint16_t>(pen.lopnColor & 0xFFFF),
                                    static_cast<uint16_t>(pen.lopnColor >> 16)});
        break;
    }
    case OBJ_BRUSH: {
        LOGBRUSH brush = {};
        if (!GetObjectW(object, sizeof brush, &brush)) return -1;
        // Other styles refer to a bitmap, which this record cannot carry.
        if (brush.lbStyle != BS_SOLID && brush.lbStyle != BS_HOLLOW && brush.lbStyle != BS_HATCHED) return -1;
        record(kCreateBrushIndirect, {static_cast<uint16_t>(brush.lbStyle), static_cast<uint16_t>(brush.lbColor & 0xFFFF),
                                      static_cast<uint16_t>(brush.lbColor >> 16), static_cast<uint16_t>(brush.lbHatch)});
        break;
    }
    default: return -1;
    }
    // Added only once the creation record is written, so a failed description takes no slot and
    // the numbering stays in step.
    objects_.push_back(object);
    return static_cast<int>(objects_.size() - 1);
}

void GrePageMetafile::select(HGDIOBJ object) {
    const int slot = slotOf(object);
    // An object that cannot be described leaves no record, and the play keeps the one selected
    // before.
    if (slot >= 0) record(kSelectObject, {static_cast<uint16_t>(slot)});
}

void GrePageMetafile::selectObject(HGDIOBJ object) {
    if (!open_) return;
    if (gdi_) {
        SelectObject(gdi_, object);
        return;
    }
    // brush_ is not updated here, so brushes belong in fillRect, which selects and restores them
    // itself.
    select(object);
}

void GrePageMetafile::setTextAlign(UINT align) {
    if (!open_) return;
    if (gdi_) {
        SetTextAlign(gdi_, align);
        return;
    }
    record(kSetTextAlign, {static_cast<uint16_t>(align & 0xFFFF), static_cast<uint16_t>(align >> 16)});
}

void GrePageMetafile::setTextColor(COLORREF colour) {
    if (!open_) return;
    if (gdi_) {
        SetTextColor(gdi_, colour);
        return;
    }
    record(kSetTextColor, {static_cast<uint16_t>(colour & 0xFFFF), static_cast<uint16_t>(colour >> 16)});
}

void GrePageMetafile::setBkMode(int mode) {
    if (!open_) return;
    if (gdi_) {
        SetBkMode(gdi_, mode);
        return;
    }
    record(kSetBkMode, {static_cast<uint16_t>(mode)});
}

void GrePageMetafile::setBkColor(COLORREF colour) {
    if (!open_) return;
    if (gdi_) {
        SetBkColor(gdi_, colour);
        return;
    }
    record(kSetBkColor, {static_cast<uint16_t>(colour & 0xFFFF), static_cast<uint16_t>(colour >> 16)});
}

void GrePageMetafile::extTextOut(int x, int y, UINT options, const RECT& rect, const char* text, UINT count,
                                 const INT* dx) {
    if (!open_) return;
    if (gdi_) {
        ExtTextOutA(gdi_, x, y, options, &rect, text, count, dx);
        return;
    }
    // The rectangle is present in the record only under these flags; otherwise the play expects
    // the text right after the options.
    const bool withRect = (options & (ETO_CLIPPED | ETO_OPAQUE)) != 0;
    const uint32_t textWords = (count + 1) / 2;
    // Five characters with a rectangle and advances take 4 + 4 + 3 + 5 = 16 parameter words, 19
    // with the record's head.
    beginRecord(kExtTextOut, 4 + (withRect ? 4 : 0) + textWords + (dx ? count : 0));
    // Parameters are stored last argument first, hence y before x, here and in the move and line
    // records.
    put(word(y));
    put(word(x));
    put(static_cast<uint16_t>(count));
    put(static_cast<uint16_t>(options));
    if (withRect) {
        put(word(rect.left));
        put(word(rect.top));
        put(word(rect.right));
        put(word(rect.bottom));
    }
    const size_t at = words_.size();
    // The zero fill supplies the padding byte after a text of odd length.
    words_.resize(at + textWords, 0);
    std::memcpy(words_.data() + at, text, count);
    if (dx)
        for (UINT i = 0; i < count; ++i) put(word(dx[i]));
}

void GrePageMetafile::fillRect(const RECT& rect, HBRUSH brush) {
    if (!open_) return;
    if (gdi_) {
        FillRect(gdi_, &rect, brush);
        return;
    }
    // As the system fills: the brush selected, a pattern copy, the previous brush back.
    const HGDIOBJ previous = brush_;
    select(brush);
    const DWORD patCopy = PATCOPY;
    // After the raster operation come height, width, top and left: a rectangle from (10, 20) to
    // (110, 50) gives 30, 100, 20, 10.
    record(kPatBlt, {static_cast<uint16_t>(patCopy & 0xFFFF), static_cast<uint16_t>(patCopy >> 16),
                     word(rect.bottom - rect.top), word(rect.right - rect.left), word(rect.top), word(rect.left)});
    // On a page's first fill this also records the creation of the stock white brush, which open()
    // only remembers; later fills reuse its slot.
    select(previous);
}

void GrePageMetafile::moveTo(int x, int y) {
    if (!open_) return;
    if (gdi_) {
        MoveToEx(gdi_, x, y, nullptr);
        return;
    }
    record(kMoveTo, {word(y), word(x)});
}

void GrePageMetafile::lineTo(int x, int y) {
    if (!open_) return;
    if (gdi_) {
        LineTo(gdi_, x, y);
        return;
    }
    record(kLineTo, {word(y), word(x)});
}
