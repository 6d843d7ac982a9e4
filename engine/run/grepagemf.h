// The screen page's metafile, written record by record as GDI's own recording writes
// them: a page records some hundred texts, fills and rules, and GDI's metafile
// device context costs more for each of them, and more again to close, than the
// engine's whole layout of the page. The finished bytes become the page's metafile.
// Where text records carry bytes converted through a double-byte code page, the
// page is recorded by GDI's metafile device context itself.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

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
    HMETAFILE close();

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
