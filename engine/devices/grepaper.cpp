// The printer's paper: its size and orientation, matching a page size against the
// printer's papers, and the report's orientation in a device mode.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "grectx.h"
#include "grergprt.h"
#include "wendrix.h"

namespace {

constexpr int32_t kPaperTolerance = GRE_PAPER_TOLERANCE;
constexpr uint16_t kCustomPaper = DMPAPER_USER;

// The papers that Format Report names, in its order, at their own sizes to the nearest
// thousandth of an inch: a printer lists them in whole tenths of a millimetre, or from
// whole points, a little off (A4 as 209.9 mm wide).
constexpr GreStandardPaper kStandardPapers[] = {
    {DMPAPER_LETTER, 8500, 11000}, {DMPAPER_LEGAL, 8500, 14000}, {DMPAPER_A3, 11693, 16535},
    {DMPAPER_A4, 8268, 11693},     {DMPAPER_A5, 5827, 8268},     {DMPAPER_B5, 6929, 9843},
    {DMPAPER_TABLOID, 11000, 17000}};

bool within(int32_t a, int32_t b) { return std::abs(a - b) <= kPaperTolerance; }

// The size of a paper code in the printer's list (portrait, tenths of a millimetre):
// exact, where the paper's pixels on the device are rounded.
bool listedSize(const char* device, const char* driver, const char* port, const DEVMODEA* mode, uint16_t code,
                POINT* size) {
    HGLOBAL codes = nullptr, sizes = nullptr;
    const int32_t count = ToolsGetPaperSizes(device, driver, port, mode, &codes, &sizes);
    const auto* codeList = count > 0 ? static_cast<const uint16_t*>(GlobalLock(codes)) : nullptr;
    const auto* sizeList = count > 0 ? static_cast<const POINT*>(GlobalLock(sizes)) : nullptr;
    bool found = false;
    for (int32_t i = 0; codeList && sizeList && i < count && !found; ++i) {
        if (codeList[i] != code) continue;
        *size = sizeList[i];
        found = true;
    }
    if (codeList) GlobalUnlock(codes);
    if (sizeList) GlobalUnlock(sizes);
    if (codes) GlobalFree(codes);
    if (sizes) GlobalFree(sizes);
    return found;
}

}  // namespace

int32_t GrePaperToThousandths(int32_t tenthsOfMillimetre) {
    // 254 tenths of a millimetre make 1000 thousandths; to the nearest, half away from 0.
    const int64_t scaled = static_cast<int64_t>(tenthsOfMillimetre) * 1000;
    return static_cast<int32_t>((scaled + (scaled < 0 ? -127 : 127)) / 254);
}

const GreStandardPaper* GreStandardPapers(size_t* count) {
    if (count) *count = std::size(kStandardPapers);
    return kStandardPapers;
}

const GreStandardPaper* GreStandardPaperOfCode(uint16_t code) {
    for (const GreStandardPaper& p : kStandardPapers)
        if (p.code == code) return &p;
    return nullptr;
}

const GreStandardPaper* GreStandardPaperOfSize(int32_t width, int32_t height) {
    const int32_t shorter = std::min(width, height), longer = std::max(width, height);
    for (const GreStandardPaper& p : kStandardPapers)
        if (within(p.width, shorter) && within(p.height, longer)) return &p;
    return nullptr;
}

SIZE GreUserPaper(uint16_t* paperCode) {
    char text[8] = {};
    const int code = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IPAPERSIZE, text, sizeof text) > 0 ? std::atoi(text) : 0;
    const GreStandardPaper* paper = GreStandardPaperOfCode(static_cast<uint16_t>(code));
    if (!paper) {
        // A paper the report offers none of: the paper of the user's measure.
        char measure[4] = {};
        const bool metric =
            GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, sizeof measure) > 0 && measure[0] == '0';
        paper = GreStandardPaperOfCode(metric ? DMPAPER_A4 : DMPAPER_LETTER);
    }
    if (paperCode) *paperCode = paper->code;
    return {paper->width, paper->height};
}

SIZE GrePaperFromTenths(POINT tenths) {
    SIZE size = {GrePaperToThousandths(tenths.x), GrePaperToThousandths(tenths.y)};
    // A printer's paper that is a standard paper gets that paper's own size, in the
    // printer's orientation: the size a user typed or chose for it, not a rounding of it.
    if (const GreStandardPaper* p = GreStandardPaperOfSize(size.cx, size.cy))
        size = size.cx <= size.cy ? SIZE{p->width, p->height} : SIZE{p->height, p->width};
    return size;
}

int GreGetPrinterPaper(GreEngineContext* ctx, SIZE* size, int* landscape, uint16_t* paperCode) {
    SIZE paper = {8500, 11000};
    int across = 0;
    uint16_t code = 0;
    ToolsPrinterMetrics metrics = {};
    const auto* mode = ctx && ctx->devMode ? static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
    const bool read = ctx && ToolsGetPrinterMetrics(ctx->driverName, ctx->deviceName, ctx->portName, mode, &metrics);
    if (read) {
        code = static_cast<uint16_t>(metrics.paperCode);
        POINT listed = {metrics.paperWidth, metrics.paperHeight};
        if (code && code != kCustomPaper)
            listedSize(ctx->deviceName, ctx->driverName, ctx->portName, mode, code, &listed);
        paper = GrePaperFromTenths(listed);
        across = mode && (mode->dmFields & DM_ORIENTATION) ? mode->dmOrientation != DMORIENT_PORTRAIT
                                                           : paper.cy < paper.cx;
        // The size in the paper's orientation: its long side across when landscape.
        if ((across != 0) != (paper.cx > paper.cy)) paper = {paper.cy, paper.cx};
    }
    if (mode) GlobalUnlock(ctx->devMode);
    if (size) *size = paper;
    if (landscape) *landscape = across;
    if (paperCode) *paperCode = code;
    return read ? 1 : 0;
}

int GreMatchPaperInList(const uint16_t* codes, const POINT* sizes, int32_t count, SIZE* size, uint16_t* paperCode) {
    if (!codes || !sizes || !size) return 0;
    const uint16_t preferred = paperCode ? *paperCode : 0;
    auto matches = [&](int32_t i) {
        const SIZE paper = GrePaperFromTenths(sizes[i]);
        return codes[i] != kCustomPaper && within(paper.cx, size->cx) && within(paper.cy, size->cy);
    };
    int32_t found = -1;
    // A printer may list one size under several codes: the report's own code wins, then
    // a standard paper, whose code means the same paper on every printer, then the
    // printer's own names for it.
    for (int32_t i = 0; i < count && found < 0 && preferred; ++i)
        if (codes[i] == preferred && matches(i)) found = i;
    for (int32_t i = 0; i < count && found < 0; ++i)
        if (codes[i] < kCustomPaper && matches(i)) found = i;
    for (int32_t i = 0; i < count && found < 0; ++i)
        if (matches(i)) found = i;
    if (found < 0) return 0;
    *size = GrePaperFromTenths(sizes[found]);
    if (paperCode) *paperCode = codes[found];
    return 1;
}

int GreSmallestPaperHolding(const uint16_t* codes, const POINT* sizes, int32_t count, SIZE page, uint16_t* paperCode,
                            SIZE* paper) {
    if (!codes || !sizes) return 0;
    int32_t found = -1;
    int64_t foundArea = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The user-defined code names no paper (a driver gives it whatever it likes).
        if (codes[i] == kCustomPaper) continue;
        const SIZE size = GrePaperFromTenths(sizes[i]);
        if (size.cx + kPaperTolerance < page.cx || size.cy + kPaperTolerance < page.cy) continue;
        const int64_t area = static_cast<int64_t>(size.cx) * size.cy;
        if (found < 0 || area < foundArea) {
            found = i;
            foundArea = area;
        }
    }
    if (found < 0) return 0;
    if (paperCode) *paperCode = codes[found];
    if (paper) *paper = GrePaperFromTenths(sizes[found]);
    return 1;
}

int GreSmallestPrinterPaperHolding(const char* device, const char* driver, const char* port, const DEVMODEA* mode,
                                   SIZE page, uint16_t* paperCode, SIZE* paper) {
    HGLOBAL codes = nullptr, sizes = nullptr;
    const int32_t count = ToolsGetPaperSizes(device, driver, port, mode, &codes, &sizes);
    const auto* codeList = count > 0 ? static_cast<const uint16_t*>(GlobalLock(codes)) : nullptr;
    const auto* sizeList = count > 0 ? static_cast<const POINT*>(GlobalLock(sizes)) : nullptr;
    const int found = GreSmallestPaperHolding(codeList, sizeList, count, page, paperCode, paper);
    if (codeList) GlobalUnlock(codes);
    if (sizeList) GlobalUnlock(sizes);
    if (codes) GlobalFree(codes);
    if (sizes) GlobalFree(sizes);
    return found;
}

int GreMatchPrinterPaper(const char* device, const char* driver, const char* port, const DEVMODEA* mode, SIZE* size,
                         uint16_t* paperCode) {
    if (!size) return 0;
    HGLOBAL codes = nullptr, sizes = nullptr;
    const int32_t count = ToolsGetPaperSizes(device, driver, port, mode, &codes, &sizes);
    const auto* codeList = count > 0 ? static_cast<const uint16_t*>(GlobalLock(codes)) : nullptr;
    const auto* sizeList = count > 0 ? static_cast<const POINT*>(GlobalLock(sizes)) : nullptr;
    const int matched = codeList && sizeList ? GreMatchPaperInList(codeList, sizeList, count, size, paperCode) : 0;
    if (codeList) GlobalUnlock(codes);
    if (sizeList) GlobalUnlock(sizes);
    if (codes) GlobalFree(codes);
    if (sizes) GlobalFree(sizes);
    return matched;
}

int GreMatchPaperSize(GreEngineContext* ctx, SIZE* size, uint16_t* paperCode) {
    if (!ctx) return 0;
    const auto* mode = ctx->devMode ? static_cast<const DEVMODEA*>(GlobalLock(ctx->devMode)) : nullptr;
    const int matched = GreMatchPrinterPaper(ctx->deviceName, ctx->driverName, ctx->portName, mode, size, paperCode);
    if (mode) GlobalUnlock(ctx->devMode);
    return matched;
}

int GrePaperForPage(GreEngineContext* ctx) {
    if (!ctx || ctx->pageWidth <= 0 || ctx->pageHeight <= 0) return 0;
    // Upright first; a page wider than high may be a paper turned.
    SIZE paper = {ctx->pageWidth, ctx->pageHeight};
    uint16_t code = 0;
    int matched = GreMatchPaperSize(ctx, &paper, &code);
    ctx->landscape = 0;
    if (!matched && ctx->pageWidth > ctx->pageHeight) {
        paper = {ctx->pageHeight, ctx->pageWidth};
        matched = GreMatchPaperSize(ctx, &paper, &code);
        ctx->landscape = matched ? 1 : 0;
    }
    ctx->paperCode = matched ? code : 0;
    if (matched) {
        ctx->pageWidth = ctx->landscape ? paper.cy : paper.cx;
        ctx->pageHeight = ctx->landscape ? paper.cx : paper.cy;
    }
    if (HGLOBAL mode = ToolsGetDevMode(ctx->deviceName, ctx->driverName, ctx->portName, ctx->paperCode)) {
        if (ctx->devMode) GlobalFree(ctx->devMode);
        ctx->devMode = mode;
    }
    GreApplyDevMode(ctx, ctx->devMode, ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    return matched;
}

int GreApplyDevMode(GreEngineContext*, HGLOBAL devMode, int orientation) {
    if (!devMode || (orientation != DMORIENT_PORTRAIT && orientation != DMORIENT_LANDSCAPE)) return 0;
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(devMode));
    if (!mode) return 0;
    mode->dmOrientation = static_cast<short>(orientation);
    mode->dmFields |= DM_ORIENTATION;
    GlobalUnlock(devMode);
    return 1;
}
