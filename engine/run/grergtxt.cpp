// The page's text runs, with their text copies kept in shared blocks of the store:
// a run costs its entry and its bytes, not an allocation of its own.
#include <climits>
#include <cstddef>
#include <cstring>
#include <vector>

#include "grectx.h"
#include "greerror.h"
#include "grepagestore.h"
#include "gresaveddc.h"
#include "spm.h"
#include "wendrix.h"

// A block of text copies; the store's blocks form a chain from its head.
struct GreTextChunk {
    GreTextChunk* next;
    uint32_t used;
    uint32_t size;
    char bytes[1];  // `size` bytes
};

namespace {

constexpr char kModule[] = "GRERGTXT.C";
// Room of a block: a few runs' texts each. A text longer than half of it gets a block
// of its own, so that a long text never leaves a block mostly empty.
constexpr uint32_t kChunkRoom = 1024;

GreTextChunk* newChunk(uint32_t room) {
    auto* c = static_cast<GreTextChunk*>(ToolsMemAlloc(static_cast<uint32_t>(offsetof(GreTextChunk, bytes)) + room));
    if (c) c->size = room;
    return c;
}

// A copy of the text with a zero byte after it, or null when memory runs out.
const char* copyText(GreTextStoreHead* head, const char* text, uint32_t length) {
    const uint32_t need = length + 1;
    GreTextChunk* chunk = head->texts;
    if (!chunk || chunk->size - chunk->used < need) {
        if (need > kChunkRoom / 2) {
            // Its own block, behind the current one, which keeps taking short texts.
            GreTextChunk* own = newChunk(need);
            if (!own) return nullptr;
            own->used = need;
            if (chunk) {
                own->next = chunk->next;
                chunk->next = own;
            } else {
                head->texts = own;
            }
            std::memcpy(own->bytes, text, length);
            own->bytes[length] = '\0';
            return own->bytes;
        }
        chunk = newChunk(kChunkRoom);
        if (!chunk) return nullptr;
        chunk->next = head->texts;
        head->texts = chunk;
    }
    char* copy = chunk->bytes + chunk->used;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    chunk->used += need;
    return copy;
}

}  // namespace

int GreAddTextRun(GreEngineContext* ctx, uint16_t alignment, uint32_t callerWord, HFONT font, int32_t x, int32_t y,
                  int32_t extentX, int32_t extentY, const char* text, uint32_t length, COLORREF textColour,
                  COLORREF background) {
    if (!ctx) return 0;
    if (!font || length == 0) return 1;  // nothing to show
    if (!text || length >= INT_MAX) return 0;
    GrePageStores& s = ctx->pageStores;
    GreStoreHead* head = s.textRuns;
    auto* entry = static_cast<GreTextRun*>(GreStoreReserve(&head, s.textRunCount, GRE_TEXT_RUN_STORE));
    s.textRuns = static_cast<GreTextStoreHead*>(head);  // made with the text head's size
    if (!entry) return 0;
    const char* copy = copyText(s.textRuns, text, length);
    if (!copy) {
        GreInternalError(kModule, 214);
        return 0;  // the reserved entry stays uncounted
    }
    entry->font = font;
    entry->alignment = alignment;
    entry->callerWord = callerWord;
    entry->x = x;
    entry->y = y;
    entry->length = length;
    entry->text = copy;
    entry->extentX = extentX;
    entry->extentY = extentY;
    entry->textColour = textColour;
    entry->background = background;
    ++s.textRunCount;
    return 1;
}

const GreTextRun* GreGetTextRun(const GreEngineContext* ctx, uint32_t index) {
    if (!ctx) return nullptr;
    const GrePageStores& s = ctx->pageStores;
    return static_cast<const GreTextRun*>(GreStoreEntry(s.textRuns, s.textRunCount, index, GRE_TEXT_RUN_STORE));
}

void GreFreeTextRuns(GreEngineContext* ctx) {
    if (!ctx) return;
    GrePageStores stores{};
    stores.textRuns = ctx->pageStores.textRuns;
    stores.textRunCount = ctx->pageStores.textRunCount;
    ctx->pageStores.textRuns = nullptr;
    ctx->pageStores.textRunCount = 0;
    GreFreePageStores(&stores);
}

void GreFreePageStores(GrePageStores* stores) {
    if (!stores) return;
    GreStoreFree(&stores->fillRects, &stores->fillRectCount);
    GreStoreFree(&stores->lineSegments, &stores->lineSegmentCount);
    if (stores->textRuns) {
        for (GreTextChunk* c = stores->textRuns->texts; c;) {
            GreTextChunk* next = c->next;
            ToolsMemFree(c);
            c = next;
        }
        stores->textRuns->texts = nullptr;
    }
    GreStoreHead* head = stores->textRuns;
    GreStoreFree(&head, &stores->textRunCount);
    stores->textRuns = nullptr;
}

void GreFreePageStores(GreEngineContext* ctx) {
    if (ctx) GreFreePageStores(&ctx->pageStores);
}

int GreDrawTextRuns(GreEngineContext* ctx, HDC dc, const RECT* clip) {
    if (!ctx || !dc) return 1;
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_CHARSTREAM) {
        const RECT page = clip ? *clip : RECT{0, 0, ctx->pageWidth, -ctx->pageHeight};
        GreDrawCharGrid(ctx, dc, page);
        return 1;
    }
    GreSavedDC state(dc, clip);
    HFONT font = nullptr;
    uint32_t realized = 0;
    UINT alignment = GDI_ERROR;
    std::vector<INT> advances;
    for (uint32_t i = 0; i < ctx->pageStores.textRunCount; ++i) {
        const GreTextRun* r = GreGetTextRun(ctx, i);
        if (r->font != font) {
            font = r->font;
            realized = SpmFindRealizedFont(font);
            SelectObject(dc, font);
        }
        if (r->alignment != alignment) {
            alignment = r->alignment;
            SetTextAlign(dc, alignment);
        }
        SetTextColor(dc, r->textColour);
        const int length = static_cast<int>(r->length);
        // The characters where the layout measured them: a device's own spacing may be a
        // little wider and would eat the blank before the next run.
        advances.resize(r->length);
        const INT* dx = realized && SpmGetTextAdvances(realized, r->text, length, advances.data()) ? advances.data()
                                                                                                  : nullptr;
        if (r->background & 0x8000'0000u) {
            // A transparent background for this run only.
            const int mode = SetBkMode(dc, TRANSPARENT);
            ExtTextOutA(dc, r->x, r->y, 0, nullptr, r->text, static_cast<UINT>(length), dx);
            SetBkMode(dc, mode);
        } else {
            SetBkColor(dc, r->background);
            ExtTextOutA(dc, r->x, r->y, 0, nullptr, r->text, static_cast<UINT>(length), dx);
        }
    }
    return 1;
}
