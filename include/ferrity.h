// Ferrity, the embedded-object manager: picture objects made from picture files or from
// the clipboard, kept as stored bytes that travel with a report, measured and drawn with
// GDI, and the clients that own them. Exported by name (ferrity.def).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#ifndef FERRITY_API
#define FERRITY_API __declspec(dllimport)
#endif

extern "C" {

// Handles of objects and clients: 32-bit ids that are never reused; 0 is none.
typedef uint32_t GoomObject;
typedef uint32_t GoomClient;

// A client's notification procedure, called with the object, a code and the context
// given at registration; it answers 1.
typedef BOOL(WINAPI* GoomNotifyProc)(GoomObject object, UINT code, void* context);

// Notification codes: the object's picture changed (0, 1 and 2 alike) or the object was
// replaced and is no longer to be shown (7). Picture objects never change once made, so
// Ferrity has no occasion to send them; they are named for the clients' procedures.
enum { GOOM_NOTIFY_CHANGED = 0, GOOM_NOTIFY_SAVED = 1, GOOM_NOTIFY_CLOSED = 2, GOOM_NOTIFY_REPLACED = 7 };

// Registration record, zero-filled by the client (1144 bytes on i686).
typedef struct GoomClientInfo {
    char documentName[520];
    char clientName[612];
    GoomNotifyProc notify;
    void* context;
    DWORD reserved;
} GoomClientInfo;
#if defined(__i386__)
static_assert(sizeof(GoomClientInfo) == 1144, "registration record");
static_assert(offsetof(GoomClientInfo, clientName) == 520, "registration record");
static_assert(offsetof(GoomClientInfo, notify) == 1132, "registration record");
static_assert(offsetof(GoomClientInfo, context) == 1136, "registration record");
#endif

// Mode of GoomCreateObject: make the object from its stored bytes.
enum { GOOM_CREATE_FROM_BYTES = 1 };

// State bits of GoomQueryState. A live object has GOOM_STATE_LIVE. Busy (open in its
// source) and the two keep-own-scale flags belong to objects served by other programs;
// picture objects never set them.
enum { GOOM_STATE_LIVE = 1, GOOM_STATE_BUSY = 2, GOOM_STATE_SCALE_X = 4, GOOM_STATE_SCALE_Y = 8 };

// Clients. Unregistering deletes every object that the client still owns.
FERRITY_API GoomClient WINAPI GoomRegisterClient(const GoomClientInfo* info);
FERRITY_API BOOL WINAPI GoomUnRegisterClient(GoomClient client);

// Objects. Each belongs to the client it was made for; a clone is a new object of the
// same client. Results are 0 for an unknown client or object and for refused bytes.
FERRITY_API GoomObject WINAPI GoomCreateObject(GoomClient client, const void* bytes, DWORD size, UINT mode);
FERRITY_API GoomObject WINAPI GoomCloneObject(GoomObject object);
FERRITY_API BOOL WINAPI GoomDeleteObject(GoomObject object);

// A new object from a BMP, DIB, WMF (placeable or plain) or EMF file. Without a file
// name the user chooses the file in a dialog owned by the window, and is told when it
// is not a picture that can be used.
FERRITY_API GoomObject WINAPI GoomPasteFrom(HWND window, GoomClient client, LPCSTR fileName);

// Clipboard: whether it holds an enhanced metafile, a metafile picture or a device-
// independent bitmap (the value is 0), and a new object from the first of them.
FERRITY_API BOOL WINAPI GoomCanPasteEmbeddedObject(DWORD reserved);
FERRITY_API GoomObject WINAPI GoomPasteObject(GoomClient client);

// The stored bytes: their size, and a copy into a buffer of at least that size (the
// result is the number of bytes copied; 0 when the buffer is too small).
FERRITY_API DWORD WINAPI GoomGetObjectSize(GoomObject object);
FERRITY_API DWORD WINAPI GoomGetObjectBytes(GoomObject object, void* buffer, DWORD size);

// A short description of the object for the user, cut to fit the buffer; the result is
// the number of characters copied.
FERRITY_API int WINAPI GoomGetObjectDescription(GoomObject object, LPSTR buffer, int size);

// Natural bounds in hundredths of a millimetre with the y axis upward: left and top 0,
// right the width, bottom minus the height.
FERRITY_API BOOL WINAPI GoomQueryBounds(GoomObject object, RECT* bounds);
FERRITY_API DWORD WINAPI GoomQueryState(GoomObject object);

// Draws the object scaled into the rectangle, in the context's logical units. The
// rectangle's first corner is taken as the picture's top left as the device shows it,
// so the picture stands upright in any mapping mode. The reserved values are 0.
FERRITY_API BOOL WINAPI GoomDrawObject(GoomObject object, HDC dc, const RECT* rect, DWORD reserved1,
                                       DWORD reserved2);

// The object as a metafile picture: the anisotropic mapping mode, its natural size in
// hundredths of a millimetre and a Windows-format metafile converted against the
// reference context (the screen when none). The caller deletes the metafile.
FERRITY_API BOOL WINAPI GoomGetMetafilePicture(GoomObject object, HDC reference, METAFILEPICT* picture);

// Objects served by other programs and their links. Picture objects are neither, have
// no verbs and no links: FALSE, FALSE and 0.
FERRITY_API BOOL WINAPI GoomIsObjectOLE(GoomObject object);
FERRITY_API BOOL WINAPI GoomDoObjectVerb(GoomObject object, int verb);
FERRITY_API int WINAPI GoomLinkProperties(HWND window, GoomClient client);

}  // extern "C"
