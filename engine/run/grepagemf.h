// The screen page's metafile, written record by record as GDI's own recording writes
// them: a page records some hundred texts, fills and rules, and GDI's metafile
// device context costs more for each of them, and more again to close, than the
// engine's whole layout of the page. The finished bytes become the page's metafile.
// Where text records carry bytes converted through a double-byte code page, the
// page is recorded by GDI's metafile device context itself.
//
// A page's metafile is kept as its bytes in the engine's own memory, never as a GDI
// metafile: each GDI object takes a slot of the process's table, which holds 65 536 in
// all, and a GDI metafile a kept page would leave no slot for the fonts, bitmaps and
// memory contexts of anyone's drawing past some tens of thousands of kept pages. A
// play makes the GDI metafile for as long as it lasts.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

// A memory metafile's bytes (header and records), as GetMetaFileBitsEx gives them.
struct GreMetafileBits {
    uint32_t size;  // bytes that follow
    const BYTE* data() const { return reinterpret_cast<const BYTE*>(this + 1); }
    BYTE* data() { return reinterpret_cast<BYTE*>(this + 1); }
};
// A block of `size` bytes copied from `data` (null: left for the caller to fill); null
// when memory runs out.
GreMetafileBits* GreMakeMetafileBits(const void* data, uint32_t size);
void GreFreeMetafileBits(GreMetafileBits* bits);
struct GreMetafileBitsFree {
    void operator()(GreMetafileBits* bits) const { GreFreeMetafileBits(bits); }
};
using GreMetafileBitsPtr = std::unique_ptr<GreMetafileBits, GreMetafileBitsFree>;

// Plays the metafile into the device context as PlayMetaFile does. 1 when every record
// was played; 0 when the GDI metafile or a font, pen or brush that its records make
// could not be made (the system's table of GDI objects is full): the picture is then not
// whole, and the play stops at that record.
int GrePlayMetafileBits(HDC dc, const GreMetafileBits* bits);

class GrePageMetafile {
public:
    GrePageMetafile() = default;
    ~GrePageMetafile();
    GrePageMetafile(const GrePageMetafile&) = delete;
    GrePageMetafile& operator=(const GrePageMetafile&) = delete;

    // Starts a page: an opaque background mode, as a new page's recording sets. False
    // when GDI's recording cannot start.
    bool open();
    // The page's metafile; null when none could be made.
    GreMetafileBitsPtr close();

    // The calls of the same names on the page's device context.
    void selectObject(HGDIOBJ object);  // a font or a pen
    void setTextAlign(UINT align);
    void setTextColor(COLORREF colour);
    void setBkMode(int mode);
    void setBkColor(COLORREF colour);
    void extTextOut(int x, int y, UINT options, const RECT& rect, const char* text, UINT count, const INT* dx);
    void fillRect(const RECT& rect, HBRUSH brush);
    void moveTo(int x, int y);
    void lineTo(int x, int y);

private:
    void record(uint16_t function, std::initializer_list<uint16_t> params);
    void beginRecord(uint16_t function, uint32_t paramWords);
    void put(uint16_t word) { words_.push_back(word); }
    void putLong(uint32_t value);
    // The object's slot in the metafile's object table, its creation recorded the
    // first time; -1 when it cannot be described.
    int slotOf(HGDIOBJ object);
    void select(HGDIOBJ object);

    HDC gdi_ = nullptr;  // recorded by GDI itself
    bool open_ = false;
    std::vector<uint16_t> words_;
    std::vector<HGDIOBJ> objects_;
    uint32_t recordStart_ = 0;
    uint32_t largestRecord_ = 0;
    HGDIOBJ brush_ = nullptr;  // the brush selected: the stock white one of a new page
};
