// Pictures and boxes: rectangles placed freely in a block. A picture shows an image
// file, an embedded object of the object manager, or the object value of an input or
// variable; a box is a frame that may show an image file.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ferrity.h"
#include "greproto.h"

struct GreEngineContext;

// Creation from the message (notify) or quietly: the handle, 0 when refused. A file
// that cannot be loaded is reported and the item made without its image.
uint32_t GrePictureCreate(GreEngineContext* ctx, const GreItemCreateRecord* record, int notify);
uint32_t GreBoxCreate(GreEngineContext* ctx, const GreItemCreateRecord* record, int notify);
// 0 when deleted, else the handle.
uint32_t GrePictureDelete(GreEngineContext* ctx, uint32_t picture);
uint32_t GreBoxDelete(GreEngineContext* ctx, uint32_t box);
void GreDeleteBlockPictures(GreEngineContext* ctx, uint32_t block);
void GreBlockDeleteBoxes(GreEngineContext* ctx, uint32_t block);
int GrePictureGetInfo(GreEngineContext* ctx, uint32_t picture, GreItemInfo* info);
int GreBoxGetInfo(GreEngineContext* ctx, uint32_t box, GreItemInfo* info);
int GrePictureSetInfo(GreEngineContext* ctx, uint32_t picture, const GreItemCreateRecord* record);
int GreBoxSetInfo(GreEngineContext* ctx, uint32_t box, const GreItemCreateRecord* record);
// The geometry messages (left, width, both; top, height, both) with their values.
int GrePictureSetGeometry(GreEngineContext* ctx, uint32_t picture, UINT message, int32_t a, int32_t b);
int GreBoxSetGeometry(GreEngineContext* ctx, uint32_t box, UINT message, int32_t a, int32_t b);
// Moves by an offset; a left or top below 0 becomes 0.
void GrePictureMove(GreEngineContext* ctx, uint32_t picture, int32_t dx, int32_t dy);
void GreBoxMove(GreEngineContext* ctx, uint32_t box, int32_t dx, int32_t dy);
// The block's width less the item's left.
int32_t GrePictureRoom(GreEngineContext* ctx, uint32_t picture);
int32_t GreBoxRoom(GreEngineContext* ctx, uint32_t box);

// The embedded object: the picture owns it and deletes it when it is replaced.
int GrePictureSetObject(GreEngineContext* ctx, uint32_t picture, GoomObject object);
GoomObject GrePictureGetObject(GreEngineContext* ctx, uint32_t picture);
// Links the picture to an input or variable of the object type (0 unlinks).
int GrePictureLinkSymbol(GreEngineContext* ctx, uint32_t picture, uint32_t symbol);
int GrePictureGetSymbol(GreEngineContext* ctx, uint32_t picture, uint32_t* symbol, uint16_t* kind);
uint32_t GrePictureGetCache(GreEngineContext* ctx, uint32_t picture);
// The pictures linked to an input or variable: a zero-ended array that the caller
// frees, or null for none.
uint32_t* GrePicturesOfSymbol(GreEngineContext* ctx, uint32_t symbol);
// The pictures linked to an input or variable show nothing any more.
void GreUnlinkPicturesOf(GreEngineContext* ctx, uint32_t symbol);

// The object manager's notification procedure of a report.
BOOL WINAPI GreObjectClientNotify(GoomObject object, UINT code, void* context);
