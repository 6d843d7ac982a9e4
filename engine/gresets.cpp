// The engine messages that read and set values kept in the engine context.
#include <cstring>

#include "greclip.h"
#include "grectx.h"
#include "grehandlers.h"
#include "gremain.h"
#include "gremsgargs.h"
#include "grenotif.h"
#include "greobj.h"
#include "gregdi.h"
#include "grestrings.h"
#include "spm.h"
#include "wendrix.h"

namespace {

template <typename T>
T* out(LPARAM lParam) {
    return reinterpret_cast<T*>(lParam);
}

// Copies a text into a fixed buffer, cutting what does not fit.
void copyText(char* to, size_t size, const char* from) {
    // A null source counts as an empty text. With a size of 8 and a text of 10 characters, 7 are
    // copied and the NUL takes the last byte; size must be at least 1.
    size_t n = from ? std::strlen(from) : 0;
    if (n >= size) n = size - 1;
    if (n) std::memcpy(to, from, n);
    to[n] = '\0';
}

// Stores a flag; a change lets go of the clipboard data and marks the report.
uint32_t setReportFlag(GreEngineContext* ctx, int32_t& flag, WPARAM wParam) {
    // The flag comes by reference and must be an int32_t. Callers that keep theirs in a narrower
    // field or as a bit pass a local copy and write it back afterwards. The answer is the value
    // before the change.
    const int32_t old = flag;
    GreEditValue(ctx, flag, wParam ? 1 : 0);
    return static_cast<uint32_t>(old);
}

// Each get and set pair maps to the same bit. The draft pair has no case of its own, so any
// message not listed here ends up at the draft bit.
uint32_t optionBit(UINT message) {
    switch (message) {
    case WM_GRE_GET_OPTION_16:
    case WM_GRE_SET_OPTION_16:
        return GRE_FLAG_OPTION_16;
    case WM_GRE_GET_CACHE_PAGES:
    case WM_GRE_SET_CACHE_PAGES:
        return GRE_FLAG_CACHE_PAGES;
    default:
        return GRE_FLAG_DRAFT;
    }
}

}  // namespace

LRESULT GreOnGetModified(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return ctx->modified; }

LRESULT GreOnSetDefaultAdjust(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // A value above 2 is refused with 0 and the old setting stays.
    if (wParam > 2) return 0;
    ctx->defaultAdjust = static_cast<uint16_t>(wParam);
    return 1;
}

LRESULT GreOnGetDefaultAdjust(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->defaultAdjust); }

LRESULT GreOnSetPrintText(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam) {
    // Four slots are served by three messages: text 1 goes to slot 0, text 2 to slot 1, and the
    // numbered message to slot 2 or 3 for a wParam of 1 or 2. Anything else answers 0 and touches
    // no text.
    int slot = -1;
    if (message == WM_GRE_SET_PRINT_TEXT_1) slot = 0;
    if (message == WM_GRE_SET_PRINT_TEXT_2) slot = 1;
    if (message == WM_GRE_SET_PRINT_TEXT_N && (wParam == 1 || wParam == 2)) slot = static_cast<int>(wParam) + 1;
    if (slot < 0) return 0;
    // A reference, so that freeing and assigning below act on the context's own entry.
    char*& text = ctx->printTexts[slot];
    ToolsMemFree(text);
    // Cleared at once because two of the returns below leave the slot without a new text, and it
    // must not keep the freed address.
    text = nullptr;
    const char* from = out<const char>(lParam);
    const size_t length = std::strlen(from);
    // An empty text is stored as a null pointer and counts as success, so this is how a sender
    // clears a slot.
    if (length == 0) return 1;
    text = static_cast<char*>(ToolsMemAlloc(static_cast<uint32_t>(length + 1)));
    if (!text) return 0;
    std::memcpy(text, from, length + 1);
    return 1;
}

LRESULT GreOnGetFileDesc(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    std::memcpy(out<char>(lParam), ctx->fileDescription, GRE_FILE_DESC_SIZE);
    return 0;
}

LRESULT GreOnSetFileDesc(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // The whole block of GRE_FILE_DESC_SIZE bytes is replaced, so the sender must supply all of
    // it. The report is marked modified even when the bytes are the same.
    std::memcpy(ctx->fileDescription, out<const char>(lParam), GRE_FILE_DESC_SIZE);
    GreSetModified(ctx, 1);
    return 0;
}

LRESULT GreOnGetDefaultFont(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    std::memcpy(out<LOGFONTA>(lParam), &ctx->defaultFont, sizeof(LOGFONTA));
    return 1;
}

LRESULT GreOnGetInstanceText(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // Without room for a NUL nothing can be written, and wParam - 1 below would wrap.
    if (wParam == 0) return 0;
    char text[TOOLS_VERSION_TEXT_SIZE] = {};
    ToolsGetVersionText(ctx->resourceInstance, text);
    char* buffer = out<char>(lParam);
    const size_t length = std::strlen(text);
    // wParam is the buffer size including the NUL. For a 5-character text, 4 gives 3 characters
    // and a NUL, 6 gives the whole text, and 20 copies just 6 bytes and leaves the rest of the
    // buffer alone.
    if (wParam <= length + 1) {
        std::memcpy(buffer, text, wParam);
        buffer[wParam - 1] = '\0';
    } else {
        std::memcpy(buffer, text, length + 1);
    }
    return 1;
}

LRESULT GreOnCheckFont(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t font = SpmAddFont(out<const LOGFONTA>(lParam));
    // Font number 0 means that adding failed, so realizing is skipped and both failures meet in
    // the one message below.
    const uint32_t scaled = font ? SpmRealizeScaledFont(ctx->device, font, 1, 1) : 0;
    if (!scaled) {
        ToolsMessageBox(ctx->resourceInstance, nullptr, IDS_LOW_RESOURCES, IDS_REPORT, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    return reinterpret_cast<LRESULT>(SpmGetScaledFontHandle(scaled));
}

LRESULT GreOnReleaseFont(GreEngineContext*, UINT, WPARAM wParam, LPARAM) {
    // The sender holds the HFONT that GreOnCheckFont answered, so the scaled font has to be looked
    // up from it first. An unknown handle releases nothing and answers 0.
    const uint32_t scaled = SpmFindScaledFont(reinterpret_cast<HFONT>(wParam));
    return scaled ? GreLowWord(static_cast<uint32_t>(SpmReleaseScaledFont(scaled))) : 0;
}

LRESULT GreOnLookupPen(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(GreLookupPen(static_cast<uint32_t>(lParam)));
}

LRESULT GreOnLookupBrush(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return reinterpret_cast<LRESULT>(GreLookupBrush(static_cast<uint32_t>(lParam)));
}

LRESULT GreOnGetDefaultFormat(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    char* buffer = out<char>(lParam);
    // The full GRE_DEFAULT_FORMAT_SIZE bytes are cleared whatever wParam is. Kinds 2 and 3
    // therefore succeed with an empty format, and an invalid kind answers 0 but still empties the
    // buffer.
    std::memset(buffer, 0, GRE_DEFAULT_FORMAT_SIZE);
    if (wParam == 1) LoadStringA(ctx->resourceInstance, IDS_DEFAULT_TIME_FORMAT, buffer, GRE_DEFAULT_FORMAT_SIZE);
    return wParam >= 1 && wParam <= 3 ? 1 : 0;
}

// Gives two results: the selected flag through lParam and the printer's information context as the
// answer.
LRESULT GreOnGetPrinterIC(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    *out<uint32_t>(lParam) = ctx->printerSelected ? 1 : 0;
    return reinterpret_cast<LRESULT>(ctx->printerIC);
}

LRESULT GreOnGetPrinterName(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    const char* name = message == WM_GRE_GET_PRINTER_PORT     ? ctx->portName
                       : message == WM_GRE_GET_PRINTER_DRIVER ? ctx->driverName
                                                              : ctx->deviceName;
    std::strcpy(out<char>(lParam), name);
    return 1;
}

LRESULT GreOnGetBuiltinNameSize(GreEngineContext*, UINT, WPARAM, LPARAM) { return GRE_BUILTIN_NAME_SIZE; }

LRESULT GreOnGetBuiltinName(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam < 1 || wParam > GRE_BUILTIN_NAME_SIZE) return 0;
    const uint32_t id = GreGetBuiltinNameId(static_cast<uint32_t>(wParam));
    // Number 0 means there is no such name; the buffer is then left as it was. Otherwise the
    // answer is the length that LoadStringA reports, without the NUL.
    if (id == 0) return 0;
    return LoadStringA(ctx->resourceInstance, id, out<char>(lParam), GRE_BUILTIN_NAME_SIZE);
}

LRESULT GreOnGetOrientation(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->landscape); }

LRESULT GreOnSetOrientation(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // An invalid or unchanged value makes no edit. Unlike the flag setters here, this handler
    // answers the orientation now in force, not the previous one.
    if (wParam > 1 || static_cast<int32_t>(wParam) == ctx->landscape) return GreLowWord(ctx->landscape);
    GreEdit(ctx, [&] { ctx->landscape = static_cast<int32_t>(wParam); });
    // The printer's DEVMODE has to agree with the context's orientation. Without a DEVMODE, or
    // when it cannot be locked, only the context changes.
    if (ctx->devMode) {
        if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(ctx->devMode))) {
            mode->dmOrientation = ctx->landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            // A driver heeds dmOrientation only when its bit in dmFields is set.
            mode->dmFields |= DM_ORIENTATION;
            GlobalUnlock(ctx->devMode);
        }
    }
    return GreLowWord(ctx->landscape);
}

LRESULT GreOnGetUseDefaultPrinter(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    return GreLowWord(ctx->useDefaultPrinter);
}

LRESULT GreOnSetUseDefaultPrinter(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // Done on every call, even when the flag keeps its value; setReportFlag would do it only for a
    // change.
    GreReleaseClipboardData(ctx, 1);
    return GreLowWord(setReportFlag(ctx, ctx->useDefaultPrinter, wParam));
}

LRESULT GreOnGetPaletteShown1(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteShown1); }

// Only stores the flag: no modified mark and no notice, in contrast to GreOnSetPaletteShown2.
LRESULT GreOnSetPaletteShown1(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const int32_t old = ctx->paletteShown1;
    ctx->paletteShown1 = wParam ? 1 : 0;
    return GreLowWord(old);
}

LRESULT GreOnGetPaletteRect(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    const int32_t* rect = message == WM_GRE_GET_PALETTE_RECT_1 ? ctx->paletteRect1 : ctx->paletteRect2;
    std::memcpy(out<int32_t>(lParam), rect, GRE_PALETTE_RECT_SIZE);
    return 1;
}

LRESULT GreOnSetPaletteRect(GreEngineContext* ctx, UINT message, WPARAM, LPARAM lParam) {
    int32_t* rect = message == WM_GRE_SET_PALETTE_RECT_1 ? ctx->paletteRect1 : ctx->paletteRect2;
    std::memcpy(rect, out<const int32_t>(lParam), GRE_PALETTE_RECT_SIZE);
    return 1;
}

LRESULT GreOnGetPaletteValue(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteValue); }

LRESULT GreOnSetPaletteValue(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const uint16_t old = ctx->paletteValue;
    // A value above 2 is ignored, yet the answer is the old value either way, so the sender must
    // read the value back to learn whether it was taken.
    if (wParam <= 2) ctx->paletteValue = static_cast<uint16_t>(wParam);
    return GreLowWord(old);
}

LRESULT GreOnGetPaletteShown2(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paletteShown2); }

LRESULT GreOnSetPaletteShown2(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const int32_t old = ctx->paletteShown2;
    // Reduced to 0 or 1 before comparing, so that sending 5 while the flag is 1 is no change and
    // neither marks the report nor notifies the host.
    const int32_t now = wParam ? 1 : 0;
    if (now != old) {
        ctx->paletteShown2 = now;
        GreSetModified(ctx, 1);
        GreNotify(ctx, 0, GRE_NOTE_PALETTE_SHOWN, static_cast<uint32_t>(now), 0, 0, 0);
    }
    return GreLowWord(old);
}

LRESULT GreOnGetPaperHeight(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->paperHeightFlag); }

LRESULT GreOnSetPaperHeight(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    // The field has 16 bits and cannot bind to the int32_t reference, hence the copy and the write
    // back.
    int32_t flag = ctx->paperHeightFlag;
    const uint32_t old = setReportFlag(ctx, flag, wParam);
    ctx->paperHeightFlag = static_cast<uint16_t>(flag);
    return GreLowWord(old);
}

LRESULT GreOnGetReportMode(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return GreLowWord(ctx->reportMode); }

LRESULT GreOnSetReportMode(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    ctx->reportMode = static_cast<uint16_t>(wParam);
    return 1;
}

LRESULT GreOnGetInputCount(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    // The break inputs go in the high word and all inputs in the low word: 2 and 5 give
    // 0x00020005. The mask keeps a large input count from spilling into the break count.
    return static_cast<LRESULT>((ctx->breakInputCount << 16) | (ctx->inputCount & 0xFFFF));
}

LRESULT GreOnGetObjectClient(GreEngineContext* ctx, UINT, WPARAM, LPARAM) { return ctx->objectClient; }

LRESULT GreOnSetMetric(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    if (wParam > 1) return 0;
    ctx->metric = wParam == 1 ? 1 : 0;
    return 1;
}

LRESULT GreOnSetDefaultDateFormat(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM lParam) {
    // The format number and its picture are replaced together; the picture is cut to its field,
    // and a null lParam empties it.
    ctx->defaultDateFormat = static_cast<uint16_t>(wParam);
    copyText(ctx->defaultDatePicture, sizeof ctx->defaultDatePicture, out<const char>(lParam));
    return 0;
}

LRESULT GreOnSetRunValue(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    ctx->runValue = static_cast<uint32_t>(wParam);
    return 0;
}

LRESULT GreOnGetOption(GreEngineContext* ctx, UINT message, WPARAM, LPARAM) {
    return (ctx->engineFlags & optionBit(message)) ? 1 : 0;
}

LRESULT GreOnSetOption(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM) {
    const uint32_t bit = optionBit(message);
    // One bit of engineFlags is unpacked into a flag for setReportFlag and packed again below,
    // where the other bits stay as they are.
    int32_t flag = (ctx->engineFlags & bit) ? 1 : 0;
    const uint32_t old = setReportFlag(ctx, flag, wParam);
    ctx->engineFlags = flag ? (ctx->engineFlags | bit) : (ctx->engineFlags & ~bit);
    return GreLowWord(old);
}

LRESULT GreOnGetOption17(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    // Answered in bit 16 instead of as 1, so a sender that looks at the low word alone sees 0 in
    // both states. GreOnSetOption17 reports the old state the same way.
    return (ctx->engineFlags & GRE_FLAG_OPTION_17) ? 0x10000 : 0;
}

LRESULT GreOnSetOption17(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    const LRESULT old = (ctx->engineFlags & GRE_FLAG_OPTION_17) ? 0x10000 : 0;
    // Only bit 0 of wParam counts: 3 sets the option and 2 clears it, while GreOnSetOption would
    // take 2 as on. The report is not marked modified.
    ctx->engineFlags = (wParam & 1) ? (ctx->engineFlags | GRE_FLAG_OPTION_17) : (ctx->engineFlags & ~GRE_FLAG_OPTION_17);
    return old;
}

LRESULT GreOnSetReportFileName(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // Bounded by the room for a full path; a longer text is cut.
    copyText(ctx->reportFileName, sizeof ctx->reportFileName, out<const char>(lParam));
    return 0;
}

LRESULT GreOnSetOwnerWindow(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    HWND owner = reinterpret_cast<HWND>(wParam);
    // A null owner is accepted and clears the field. The window is checked only now, so the field
    // can outlive it.
    if (owner && !IsWindow(owner)) return 0;
    ctx->owner = owner;
    return 1;
}

LRESULT GreOnGetGroup(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    const uint32_t type = LOWORD(lParam);
    return type < GRE_GROUP_ROWS ? ctx->blocks[type][GRE_GROUP_COLUMN] : 0;
}

LRESULT GreOnGetBlock(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    // The low word selects the row and the high word the slot: 0x00010003 reads row 3, slot 1.
    // Both are checked before indexing, and a pair outside the table answers 0 like an empty
    // entry.
    const uint32_t row = LOWORD(lParam);
    const uint32_t slot = HIWORD(lParam);
    return row < GRE_GROUP_ROWS && slot < GRE_BLOCK_SLOTS ? ctx->blocks[row][slot] : 0;
}

LRESULT GreOnMemAlloc(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    const uint32_t size = static_cast<uint32_t>(lParam);
    return size ? reinterpret_cast<LRESULT>(ToolsMemAlloc(size)) : 0;
}

LRESULT GreOnMemRealloc(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    const auto* request = out<const GreObjectBlock>(lParam);
    // A null pointer does not turn this into an allocation; it answers 0. Otherwise fourth holds
    // the new size, and the sender must go on with the answered address.
    if (!request->pointer) return 0;
    return reinterpret_cast<LRESULT>(ToolsMemRealloc(request->pointer, request->fourth));
}

LRESULT GreOnMemFree(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    ToolsMemFree(out<void>(lParam));
    return 0;
}

LRESULT GreOnMemSize(GreEngineContext*, UINT, WPARAM, LPARAM lParam) {
    return lParam ? ToolsMemSize(out<const void>(lParam)) : 0;
}

LRESULT GreOnGetDeviceMode(GreEngineContext* ctx, UINT, WPARAM, LPARAM) {
    // The sender gets what GreDuplicateBuffer returns, not the handle that the context keeps
    // using.
    return reinterpret_cast<LRESULT>(GreDuplicateBuffer(ctx, ctx->devMode));
}

LRESULT GreOnNotifyBatch(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) { return GreNotifyBatch(ctx, wParam != 0); }
