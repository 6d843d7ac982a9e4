// Making, copying, deleting, describing, measuring and drawing objects.
#include <cstring>

#include "registry.h"
#include "storedform.h"

namespace {

const char* description(picture::Kind kind) {
    switch (kind) {
        case picture::Kind::bitmap: return "Bitmap Picture";
        case picture::Kind::metafile: return "Metafile Picture";
        case picture::Kind::enhMetafile: return "Enhanced Metafile Picture";
    }
    // Reached only by a kind outside the three cases.
    return "";
}

}  // namespace

extern "C" {

GoomObject WINAPI GoomCreateObject(GoomClient client, const void* bytes, DWORD size, UINT mode) {
    // Checking the client first saves reading the bytes for nothing; addObject checks it again
    // under the registry's lock.
    if (mode != GOOM_CREATE_FROM_BYTES || !ferrity::clientExists(client)) return 0;
    picture::PicturePtr picture = ferrity::readStored(static_cast<const uint8_t*>(bytes), size);
    return picture ? ferrity::addObject(client, std::move(picture)) : 0;
}

GoomObject WINAPI GoomCloneObject(GoomObject object) {
    // The picture never changes, so the copy shares it.
    ferrity::ObjectEntry entry = ferrity::findObject(object);
    // The entry is a copy, so moving its picture out leaves the original object intact. The clone
    // gets its own id and the same client.
    return entry.picture ? ferrity::addObject(entry.client, std::move(entry.picture)) : 0;
}

BOOL WINAPI GoomDeleteObject(GoomObject object) { return ferrity::removeObject(object) ? TRUE : FALSE; }

DWORD WINAPI GoomGetObjectSize(GoomObject object) {
    // The copied entry keeps the picture alive during the call, even if the object is deleted on
    // another thread.
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    return entry.picture ? static_cast<DWORD>(ferrity::storedSize(*entry.picture)) : 0;
}

DWORD WINAPI GoomGetObjectBytes(GoomObject object, void* buffer, DWORD size) {
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    if (!entry.picture || !buffer) return 0;
    const size_t needed = ferrity::storedSize(*entry.picture);
    // All or nothing: a buffer smaller than GoomGetObjectSize reports is left untouched.
    if (size < needed) return 0;
    ferrity::writeStored(*entry.picture, static_cast<uint8_t*>(buffer));
    return static_cast<DWORD>(needed);
}

int WINAPI GoomGetObjectDescription(GoomObject object, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Ended before the lookup, so an unknown object leaves an empty string instead of old text.
    buffer[0] = '\0';
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    if (!entry.picture) return 0;
    const char* text = description(entry.picture->kind);
    size_t length = std::strlen(text);
    // One byte is kept for the terminator: with size 8, the 14 letters of "Bitmap Picture" are cut
    // to the 7 of "Bitmap ".
    if (length > static_cast<size_t>(size) - 1) length = static_cast<size_t>(size) - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL WINAPI GoomQueryBounds(GoomObject object, RECT* bounds) {
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    // The y axis points up, so the bottom is the negated height: a picture of 102 by 102
    // hundredths of a millimetre gives {0, 0, 102, -102}.
    if (!entry.picture || !bounds) return FALSE;
    *bounds = RECT{0, 0, entry.picture->extent.cx, -entry.picture->extent.cy};
    return TRUE;
}

DWORD WINAPI GoomQueryState(GoomObject object) { return ferrity::findObject(object).picture ? GOOM_STATE_LIVE : 0; }

// The last two arguments are ignored.
BOOL WINAPI GoomDrawObject(GoomObject object, HDC dc, const RECT* rect, DWORD, DWORD) {
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    if (!entry.picture || !dc || !rect) return FALSE;
    return entry.picture->draw(dc, *rect) ? TRUE : FALSE;
}

BOOL WINAPI GoomGetMetafilePicture(GoomObject object, HDC reference, METAFILEPICT* result) {
    const ferrity::ObjectEntry entry = ferrity::findObject(object);
    if (!entry.picture || !result) return FALSE;
    // The screen's device context stands in when the caller gives no reference.
    picture::ScreenDc screen;
    picture::Metafile metafile = entry.picture->toWindowsMetafile(reference ? reference : screen.get());
    // On failure the result is left untouched. On success release() hands the metafile to the
    // caller, who must delete it with DeleteMetaFile.
    if (!metafile) return FALSE;
    *result = METAFILEPICT{MM_ANISOTROPIC, entry.picture->extent.cx, entry.picture->extent.cy, metafile.release()};
    return TRUE;
}

// Objects here are plain pictures, so this and the two calls below give fixed answers for any
// handle.
BOOL WINAPI GoomIsObjectOLE(GoomObject) { return FALSE; }

BOOL WINAPI GoomDoObjectVerb(GoomObject, int) { return FALSE; }

int WINAPI GoomLinkProperties(HWND, GoomClient) { return 0; }

}  // extern "C"
