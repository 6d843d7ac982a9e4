// Loading picture files into slots and freeing them.
#include "picturetable.h"
#include "quorvel.h"

extern "C" {

// Turns a file into a table entry and gives the caller's slot its id, kind and size; the slot
// stays blank if a step fails, and freeing goes by that id.
BOOL WINAPI CtlLoadPicture(CtlPicture* slot, LPCSTR fileName) {
    if (!slot) return FALSE;
    *slot = CtlPicture{};
    std::vector<uint8_t> bytes;
    if (!picture::readFile(fileName, bytes)) return FALSE;
    picture::PicturePtr loaded = picture::fromFile(std::move(bytes));
    if (!loaded) return FALSE;
    // Kind and extent are read before the move, which leaves loaded null.
    const uint16_t kind = static_cast<uint16_t>(loaded->kind);
    const picture::Extent extent = loaded->extent;
    const uint32_t id = quorvel::addPicture(std::move(loaded));
    if (!id) return FALSE;
    *slot = CtlPicture{id, kind, 0, extent.cx, extent.cy};
    return TRUE;
}

BOOL WINAPI CtlFreePicture(CtlPicture* slot) {
    if (!slot) return FALSE;
    // Ids start at 1, so 0 marks a blank slot.
    const bool freed = slot->id && quorvel::removePicture(slot->id);
    *slot = CtlPicture{};
    return freed ? TRUE : FALSE;
}

}  // extern "C"
