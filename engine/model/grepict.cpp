// Pictures and boxes: creation, deletion, geometry and settings, the image files
// loaded through the custom controls, the embedded objects of the object manager,
// the link to an object input or variable, and the manager's notifications.
#include "grepict.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "greblock.h"
#include "greclip.h"
#include "grectx.h"
#include "greitems.h"
#include "grelist.h"
#include "gremain.h"
#include "grenotif.h"
#include "greobj.h"
#include "grerec.h"
#include "grestrings.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Keeps pictures and boxes as records in singly linked lists that hang from their block, with
// handles as links. One set of templates serves both record types, and kindOf turns the type into
// the kind that the handle lookups check. A change runs through lookup, validity check, update and
// notification. A picture may also own an embedded object or link to an input or variable, and
// setting one drops the other. A message box or a notification may let the model change, so
// create, setInfo and removeAll look records up again by handle.
template <typename Rec>
constexpr uint16_t kindOf() {
    return std::is_same_v<Rec, GrePictureRec> ? GRE_KIND_PICTURE : GRE_KIND_BOX;
}

// The lookup checks the kind, so a box's handle given to a picture function yields null and not a
// record read with the wrong layout.
template <typename Rec>
Rec* itemOf(GreEngineContext* ctx, uint32_t handle) {
    return GreRecordAs<Rec>(ctx, handle, kindOf<Rec>());
}

// The head of the block's list of this kind, and its count.
template <typename Rec>
uint32_t& firstOf(GreBlockRec* block) {
    // Returned by reference so that callers can relink the list head in place.
    if constexpr (std::is_same_v<Rec, GrePictureRec>) return block->firstPicture;
    else return block->firstBox;
}
template <typename Rec>
uint32_t& countOf(GreBlockRec* block) {
    if constexpr (std::is_same_v<Rec, GrePictureRec>) return block->pictureCount;
    else return block->boxCount;
}
template <typename Rec>
uint32_t& reportCountOf(GreEngineContext* ctx) {
    if constexpr (std::is_same_v<Rec, GrePictureRec>) return ctx->pictureCount;
    else return ctx->boxCount;
}

bool geometryValid(int32_t left, int32_t top, int32_t width, int32_t height) {
    // Zero is allowed, so an item may be empty. The block's size is not looked at, so an item may
    // reach beyond its block.
    return left >= 0 && top >= 0 && width >= 0 && height >= 0;
}

CtlPicture* slotOf(uint8_t* image) { return reinterpret_cast<CtlPicture*>(image); }

// Loads a file source's image; a file that is no usable picture is reported, and
// the item goes on without an image.
template <typename Rec>
void loadImage(GreEngineContext* ctx, Rec* rec) {
    // The slot is overwritten without being freed, so a caller that replaces an image must call
    // freeImage first, as setInfo does. All zeros stand for no image.
    std::memset(rec->image, 0, sizeof rec->image);
    if (rec->sourceKind != GRE_SOURCE_FILE || !rec->fileName[0]) return;
    if (CtlLoadPicture(slotOf(rec->image), rec->fileName)) return;
    // Wipes whatever the failed load left in the slot, so that freeImage later finds id 0 and does
    // not free a picture that was never loaded.
    std::memset(rec->image, 0, sizeof rec->image);
    ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_NOT_A_PICTURE, IDS_REPORT, rec->fileName,
                    MB_OK | MB_ICONEXCLAMATION);
}

template <typename Rec>
void freeImage(Rec* rec) {
    if (slotOf(rec->image)->id) CtlFreePicture(slotOf(rec->image));
    std::memset(rec->image, 0, sizeof rec->image);
}

template <typename Rec>
void copySettings(Rec* rec, const GreItemCreateRecord* r) {
    rec->left = r->left;
    rec->top = r->top;
    rec->width = r->width;
    rec->height = r->height;
    rec->border = r->border;
    rec->settingWord = r->settingWord;
    std::memcpy(rec->settingBytes, r->settingBytes, sizeof rec->settingBytes);
    rec->scaleMode = r->scaleMode;
    rec->scaleX = r->scaleX;
    rec->scaleY = r->scaleY;
    rec->sourceKind = r->sourceKind;
    std::memset(rec->fileName, 0, sizeof rec->fileName);
    // Copies at most 519 of the 520 bytes, so the zero fill above always leaves an ending zero. A
    // longer name is cut there.
    std::memcpy(rec->fileName, r->fileName, strnlen(r->fileName, sizeof rec->fileName - 1));
}

template <typename Rec>
void note(GreEngineContext* ctx, const Rec* rec, uint32_t action) {
    GreNotify(ctx, rec->item.head.handle, action, kindOf<Rec>(), rec->item.block, 0, 0);
}

// Fills the record before it enters the block's list, so a failed step has little to undo. Returns
// the new handle, or 0 when the arguments are refused, the block is unknown or no record can be
// made.
template <typename Rec>
uint32_t create(GreEngineContext* ctx, const GreItemCreateRecord* r, int notify) {
    if (!ctx || !r || !geometryValid(r->left, r->top, r->width, r->height)) return 0;
    GreBlockRec* block = GreBlockOf(ctx, r->block);
    if (!block) return 0;
    auto* rec = static_cast<Rec*>(GreNewRecord(ctx, kindOf<Rec>(), sizeof(Rec)));
    if (!rec) {
        GreOutOfMemoryMessage(ctx->window);
        return 0;
    }
    rec->item.block = r->block;
    copySettings(rec, r);
    if constexpr (std::is_same_v<Rec, GrePictureRec>) rec->objectCache = r->objectCache;
    loadImage(ctx, rec);
    // Listeners and the message box may have changed the model meanwhile.
    block = GreBlockOf(ctx, r->block);
    // If the block has gone, the item is still in no list and no count, so releasing its image and
    // record undoes everything.
    if (!block) {
        freeImage(rec);
        GreFreeRecord(ctx, rec);
        return 0;
    }
    // New items go to the front: adding C to a list of A, B gives C, A, B. The old head must be
    // saved in the record before it is replaced.
    rec->item.next = firstOf<Rec>(block);
    firstOf<Rec>(block) = rec->item.head.handle;
    ++countOf<Rec>(block);
    ++reportCountOf<Rec>(ctx);
    if (notify) note(ctx, rec, GRE_NOTE_CREATED);
    return rec->item.head.handle;
}

// Unlinks the item from its block, releases what it owns and frees its record. Returns 0 on
// success, or the handle when it names no item of this kind.
template <typename Rec>
uint32_t remove(GreEngineContext* ctx, uint32_t handle) {
    Rec* rec = itemOf<Rec>(ctx, handle);
    if (!rec) return handle;
    // Saved because the notification needs it after the record has been freed.
    const uint32_t blockHandle = rec->item.block;
    if (GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK)) {
        uint32_t* link = &firstOf<Rec>(block);
        // link points at the place that holds the next handle, first the list head and then a
        // record's next field, so removing the first item needs no special case. The step limit
        // ends the walk even if the chain runs in a circle.
        for (uint32_t n = ctx->handles.count + 1; *link && n; --n) {
            if (*link == handle) {
                *link = rec->item.next;
                if (countOf<Rec>(block)) --countOf<Rec>(block);
                break;
            }
            Rec* at = itemOf<Rec>(ctx, *link);
            if (!at) break;
            link = &at->item.next;
        }
    }
    // The counts are not taken below 0, where an unsigned value would wrap to a huge number.
    if (reportCountOf<Rec>(ctx)) --reportCountOf<Rec>(ctx);
    freeImage(rec);
    if constexpr (std::is_same_v<Rec, GrePictureRec>)
        if (rec->object) GoomDeleteObject(rec->object);
    GreFreeRecord(ctx, rec);
    if (!ctx->deletingAll) GreNotify(ctx, handle, GRE_NOTE_DELETED, kindOf<Rec>(), blockHandle, 0, 0);
    return 0;
}

template <typename Rec>
void removeAll(GreEngineContext* ctx, uint32_t blockHandle) {
    // The block and its list head are read afresh in each pass, because remove relinks the list
    // and may notify. With three items, three passes delete and the fourth finds the list empty. A
    // refused deletion ends the loop at once.
    for (uint32_t n = ctx ? ctx->handles.count + 1 : 0; n; --n) {
        GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK);
        if (!block || !firstOf<Rec>(block) || remove<Rec>(ctx, firstOf<Rec>(block)) != 0) return;
    }
}

template <typename Rec>
int getInfo(GreEngineContext* ctx, uint32_t handle, GreItemInfo* info) {
    const Rec* rec = itemOf<Rec>(ctx, handle);
    if (!rec || !info) return 0;
    std::memset(info, 0, sizeof *info);
    info->block = rec->item.block;
    info->left = rec->left;
    info->top = rec->top;
    info->width = rec->width;
    info->height = rec->height;
    info->border = rec->border;
    info->settingWord = rec->settingWord;
    std::memcpy(info->settingBytes, rec->settingBytes, sizeof info->settingBytes);
    info->scaleMode = rec->scaleMode;
    info->scaleX = rec->scaleX;
    info->scaleY = rec->scaleY;
    info->sourceKind = rec->sourceKind;
    std::memcpy(info->fileName, rec->fileName, sizeof info->fileName);
    // Only the slot's bytes are copied. The record still owns the loaded picture, so the copy is
    // of no use once setInfo or remove has freed it.
    std::memcpy(info->image, rec->image, sizeof info->image);
    if constexpr (std::is_same_v<Rec, GrePictureRec>) info->objectCache = rec->objectCache;
    return 1;
}

template <typename Rec>
int setInfo(GreEngineContext* ctx, uint32_t handle, const GreItemCreateRecord* r) {
    Rec* rec = itemOf<Rec>(ctx, handle);
    // All checks come before freeImage, so a refused call leaves the item and its image intact.
    // The record's block must exist, but the item stays in the block it already belongs to.
    if (!rec || !r || !GreBlockOf(ctx, r->block) || !geometryValid(r->left, r->top, r->width, r->height)) return 0;
    freeImage(rec);
    copySettings(rec, r);
    loadImage(ctx, rec);
    // The item may have been deleted while a message box was up. Then there is nothing to report,
    // and the result is still 1.
    if ((rec = itemOf<Rec>(ctx, handle)) != nullptr) note(ctx, rec, GRE_NOTE_CHANGED);
    return 1;
}

template <typename Rec>
int setGeometry(GreEngineContext* ctx, uint32_t handle, UINT message, int32_t a, int32_t b) {
    Rec* rec = itemOf<Rec>(ctx, handle);
    if (!rec) return 0;
    // The message changes local copies, and the whole rectangle is checked before anything is
    // stored. A left and width of 500 and -1 are refused together, so left does not become 500.
    int32_t left = rec->left, top = rec->top, width = rec->width, height = rec->height;
    switch (message) {
    case WM_GRE_OBJECT_SET_LEFT: left = a; break;
    case WM_GRE_OBJECT_SET_WIDTH: width = a; break;
    case WM_GRE_OBJECT_SET_LEFT_WIDTH: left = a; width = b; break;
    case WM_GRE_OBJECT_SET_TOP: top = a; break;
    case WM_GRE_OBJECT_SET_HEIGHT: height = a; break;
    case WM_GRE_OBJECT_SET_TOP_HEIGHT: top = a; height = b; break;
    default: return 0;
    }
    if (!geometryValid(left, top, width, height)) return 0;
    if (left == rec->left && top == rec->top && width == rec->width && height == rec->height) return 1;
    rec->left = left;
    rec->top = top;
    rec->width = width;
    rec->height = height;
    note(ctx, rec, GRE_NOTE_CHANGED);
    return 1;
}

template <typename Rec>
void move(GreEngineContext* ctx, uint32_t handle, int32_t dx, int32_t dy) {
    Rec* rec = itemOf<Rec>(ctx, handle);
    if (!rec) return;
    const int64_t left = static_cast<int64_t>(rec->left) + dx, top = static_cast<int64_t>(rec->top) + dy;
    // A move is clamped, not refused: left 100 moved by -250 gives -150, which is stored as 0.
    rec->left = left < 0 ? 0 : static_cast<int32_t>(left);
    rec->top = top < 0 ? 0 : static_cast<int32_t>(top);
    note(ctx, rec, GRE_NOTE_CHANGED);
}

template <typename Rec>
int32_t room(GreEngineContext* ctx, uint32_t handle) {
    const Rec* rec = itemOf<Rec>(ctx, handle);
    const GreBlockRec* block = rec ? GreRecordAs<GreBlockRec>(ctx, rec->item.block, GRE_KIND_BLOCK) : nullptr;
    // The item's own width plays no part: a block 6000 wide and a left of 4500 give 1500. The
    // result is negative when the item starts beyond the block's right edge, and 0 also stands for
    // an unknown item.
    return block ? block->width - rec->left : 0;
}

// Every picture of the model's blocks, run copies first.
template <typename Visit>
void forEachPicture(GreEngineContext* ctx, Visit&& visit) {
    for (const auto* table : {&ctx->runBlocks, &ctx->blocks}) {
        for (const auto& row : *table) {
            for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot) {
                const auto* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK);
                uint32_t steps = ctx->handles.count + 1;
                for (uint32_t p = block ? block->firstPicture : 0; p && steps; --steps) {
                    GrePictureRec* picture = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE);
                    if (!picture) break;
                    // A visitor that returns false stops the whole search, not just this block. It
                    // must not free the picture, whose next field is read right afterwards.
                    if (!visit(picture)) return;
                    p = picture->item.next;
                }
            }
        }
    }
}

GrePictureRec* pictureHolding(GreEngineContext* ctx, GoomObject object) {
    GrePictureRec* found = nullptr;
    // Without this test, 0 would match the first picture that has no object.
    if (object)
        forEachPicture(ctx, [&](GrePictureRec* picture) {
            if (picture->object == object) found = picture;
            return found == nullptr;
        });
    return found;
}

// The input or variable of the object type that a symbol handle names, and its kind.
uint16_t objectSymbolKind(GreEngineContext* ctx, uint32_t symbol) {
    // Inputs and variables keep dataType at different offsets, so each is read through its own
    // record type. Another data type gives 0, just as an unknown handle does.
    if (const auto* input = GreRecordAs<GreInputRec>(ctx, symbol, GRE_KIND_INPUT))
        return input->dataType == GRE_TYPE_OBJECT ? GRE_KIND_INPUT : 0;
    if (const auto* variable = GreRecordAs<GreVariableHead>(ctx, symbol, GRE_KIND_VARIABLE))
        return variable->dataType == GRE_TYPE_OBJECT ? GRE_KIND_VARIABLE : 0;
    return 0;
}

}  // namespace

uint32_t GrePictureCreate(GreEngineContext* ctx, const GreItemCreateRecord* r, int notify) {
    return create<GrePictureRec>(ctx, r, notify);
}
uint32_t GreBoxCreate(GreEngineContext* ctx, const GreItemCreateRecord* r, int notify) {
    return create<GreBoxRec>(ctx, r, notify);
}
uint32_t GrePictureDelete(GreEngineContext* ctx, uint32_t picture) { return remove<GrePictureRec>(ctx, picture); }
uint32_t GreBoxDelete(GreEngineContext* ctx, uint32_t box) { return remove<GreBoxRec>(ctx, box); }
void GreDeleteBlockPictures(GreEngineContext* ctx, uint32_t block) { removeAll<GrePictureRec>(ctx, block); }
void GreBlockDeleteBoxes(GreEngineContext* ctx, uint32_t block) { removeAll<GreBoxRec>(ctx, block); }
int GrePictureGetInfo(GreEngineContext* ctx, uint32_t picture, GreItemInfo* info) {
    return getInfo<GrePictureRec>(ctx, picture, info);
}
int GreBoxGetInfo(GreEngineContext* ctx, uint32_t box, GreItemInfo* info) { return getInfo<GreBoxRec>(ctx, box, info); }
int GrePictureSetInfo(GreEngineContext* ctx, uint32_t picture, const GreItemCreateRecord* r) {
    return setInfo<GrePictureRec>(ctx, picture, r);
}
int GreBoxSetInfo(GreEngineContext* ctx, uint32_t box, const GreItemCreateRecord* r) {
    return setInfo<GreBoxRec>(ctx, box, r);
}
int GrePictureSetGeometry(GreEngineContext* ctx, uint32_t picture, UINT message, int32_t a, int32_t b) {
    return setGeometry<GrePictureRec>(ctx, picture, message, a, b);
}
int GreBoxSetGeometry(GreEngineContext* ctx, uint32_t box, UINT message, int32_t a, int32_t b) {
    return setGeometry<GreBoxRec>(ctx, box, message, a, b);
}
void GrePictureMove(GreEngineContext* ctx, uint32_t picture, int32_t dx, int32_t dy) {
    move<GrePictureRec>(ctx, picture, dx, dy);
}
void GreBoxMove(GreEngineContext* ctx, uint32_t box, int32_t dx, int32_t dy) { move<GreBoxRec>(ctx, box, dx, dy); }
int32_t GrePictureRoom(GreEngineContext* ctx, uint32_t picture) { return room<GrePictureRec>(ctx, picture); }
int32_t GreBoxRoom(GreEngineContext* ctx, uint32_t box) { return room<GreBoxRec>(ctx, box); }

int GrePictureSetObject(GreEngineContext* ctx, uint32_t handle, GoomObject object) {
    GrePictureRec* picture = itemOf<GrePictureRec>(ctx, handle);
    if (!picture) return 0;
    // Giving 0 to a picture without an object ends here too, so its link to an input or variable
    // stays.
    if (picture->object == object) return 1;
    // Each object has one owner, and only a live object can be shown.
    if (object && (!(GoomQueryState(object) & GOOM_STATE_LIVE) || pictureHolding(ctx, object))) return 0;
    GreEdit(ctx, [&] {
        if (picture->object) GoomDeleteObject(picture->object);
        picture->object = object;
        // An embedded object takes the place of a link. The prepared flag is cleared only when
        // there was a link to drop.
        if (picture->symbol || picture->symbolKind) {
            picture->symbol = 0;
            ctx->engineFlags &= ~GRE_FLAG_PREPARED;
        }
        picture->symbolKind = 0;
    });
    note(ctx, picture, GRE_NOTE_CHANGED);
    return 1;
}

GoomObject GrePictureGetObject(GreEngineContext* ctx, uint32_t handle) {
    const GrePictureRec* picture = itemOf<GrePictureRec>(ctx, handle);
    return picture ? picture->object : 0;
}

int GrePictureLinkSymbol(GreEngineContext* ctx, uint32_t handle, uint32_t symbol) {
    GrePictureRec* picture = itemOf<GrePictureRec>(ctx, handle);
    if (!picture) return 0;
    const uint16_t kind = symbol ? objectSymbolKind(ctx, symbol) : 0;
    if (symbol && !kind) return 0;
    // The link is already as asked. When linking, an embedded object still counts as a difference
    // because it has to go; unlinking with 0 leaves the object with the picture.
    if (picture->symbol == symbol && picture->symbolKind == kind && (!symbol || !picture->object)) return 1;
    GreEdit(ctx, [&] {
        if (symbol && picture->object) {
            GoomDeleteObject(picture->object);
            picture->object = 0;
        }
        picture->symbol = symbol;
        picture->symbolKind = kind;
        ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    });
    note(ctx, picture, GRE_NOTE_CHANGED);
    return 1;
}

int GrePictureGetSymbol(GreEngineContext* ctx, uint32_t handle, uint32_t* symbol, uint16_t* kind) {
    const GrePictureRec* picture = itemOf<GrePictureRec>(ctx, handle);
    if (!picture) return 0;
    // A link to an input or variable that has gone is no link.
    const bool live = picture->symbol && GreRecordOf(ctx, picture->symbol, picture->symbolKind);
    // A dead link is only reported as 0; the picture's own fields stay as they are. Either out
    // pointer may be null.
    if (symbol) *symbol = live ? picture->symbol : 0;
    if (kind) *kind = live ? picture->symbolKind : 0;
    return 1;
}

uint32_t GrePictureGetCache(GreEngineContext* ctx, uint32_t handle) {
    const GrePictureRec* picture = itemOf<GrePictureRec>(ctx, handle);
    return picture ? picture->objectCache : 0;
}

// Walks ctx->blocks only, not the run copies. Stored handles are compared without asking whether
// the symbol still exists, so links to a deleted symbol are found as well.
uint32_t* GrePicturesOfSymbol(GreEngineContext* ctx, uint32_t symbol) {
    if (!ctx || !symbol) return nullptr;
    GreHandleList list;
    for (const auto& row : ctx->blocks)
        for (int slot = 0; slot < GRE_BLOCK_SLOTS; ++slot)
            if (GreBlockRec* block = GreRecordAs<GreBlockRec>(ctx, row[slot], GRE_KIND_BLOCK))
                for (uint32_t p = block->firstPicture, n = ctx->handles.count + 1; p && n; --n) {
                    const GrePictureRec* picture = itemOf<GrePictureRec>(ctx, p);
                    if (!picture) break;
                    if (picture->symbol == symbol) list.add(p);
                    p = picture->item.next;
                }
    return list.release();
}

void GreUnlinkPicturesOf(GreEngineContext* ctx, uint32_t symbol) {
    if (uint32_t* pictures = GrePicturesOfSymbol(ctx, symbol)) {
        // The handles were collected beforehand, so the notification after each unlinking cannot
        // disturb this walk. A picture deleted meanwhile is simply refused.
        for (const uint32_t* p = pictures; *p; ++p) GrePictureLinkSymbol(ctx, *p, 0);
        ToolsMemFree(pictures);
    }
}

// Turns the manager's notice about an object into a change of the picture that holds it. An object
// that no picture holds is ignored, and the result is TRUE in all cases.
BOOL WINAPI GreObjectClientNotify(GoomObject object, UINT code, void* context) {
    auto* ctx = static_cast<GreEngineContext*>(context);
    if (!ctx || !object) return TRUE;
    switch (code) {
    case GOOM_NOTIFY_CHANGED:
    case GOOM_NOTIFY_SAVED:
    case GOOM_NOTIFY_CLOSED:
        if (GrePictureRec* picture = pictureHolding(ctx, object)) {
            picture->objectCache = 0;
            note(ctx, picture, GRE_NOTE_CHANGED);
        }
        break;
    case GOOM_NOTIFY_REPLACED:
        if (GrePictureRec* picture = pictureHolding(ctx, object)) {
            // The replaced object is no longer shown; the report holds it until the
            // next one is replaced.
            if (ctx->heldObject && ctx->heldObject != object) GoomDeleteObject(ctx->heldObject);
            // If A is replaced first and B later, A is held here until B's notice comes; then A is
            // deleted and B is held.
            ctx->heldObject = object;
            picture->objectCache = 0;
            // The object now belongs to heldObject. A picture that kept it would delete it a
            // second time in remove.
            picture->object = 0;
            note(ctx, picture, GRE_NOTE_CHANGED);
        }
        break;
    default:
        break;
    }
    return TRUE;
}
