// What the engine does not do yet: the messages whose handlers come with later parts
// of the engine, and the operations of the model's other kinds that the built parts
// call. Each message listed here answers 0 and changes nothing; each operation
// answers what "not done" means for its caller. As the parts arrive, their entries
// leave this file.
#pragma once
#include <windows.h>

#include <cstdint>

struct GreEngineContext;

// True for a message of the protocol whose handler is not there yet.
bool GreIsPendingMessage(UINT message);
// The stand-in handler of those messages: answers 0.
LRESULT GrePending(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
// The run and output dispatcher.
LRESULT GreOutputMessage(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);

// Run, devices and the report object.
void GreRunClose(GreEngineContext* ctx);
void GreOnWinIniChange(GreEngineContext* ctx, const char* section);
void GreReportDestroy(GreEngineContext* ctx);

// Operations of the kinds that live in blocks and lists. Deleting answers the
// handle (not deleted); the block's own contents are freed plainly.
uint32_t GreDeleteObjectOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind);
void GreDeleteBlockContents(GreEngineContext* ctx, uint32_t block);
int GreBoxSetGeometry(GreEngineContext* ctx, uint32_t box, UINT message, int32_t a, int32_t b);
int GrePictureSetGeometry(GreEngineContext* ctx, uint32_t picture, UINT message, int32_t a, int32_t b);
int GreGraphSetGeometry(GreEngineContext* ctx, uint32_t graph, UINT message, int32_t a, int32_t b);
int GreFieldSetLeft(GreEngineContext* ctx, uint32_t field, int32_t left);
int GreFieldSetWidth(GreEngineContext* ctx, uint32_t field, int32_t width);
int GreFieldSetLeftWidth(GreEngineContext* ctx, uint32_t field, int32_t left, int32_t width);
void GreMoveItemBy(GreEngineContext* ctx, uint32_t item, uint16_t kind, int32_t dx, int32_t dy);
void GreMoveFieldBy(GreEngineContext* ctx, uint32_t field, int32_t dx, int32_t dy);
int32_t GreGetRoomOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind);
bool GreLineGetHeight(GreEngineContext* ctx, uint32_t line, int32_t* height);
int GreLineSetBreak(GreEngineContext* ctx, uint32_t line, uint16_t setting);
int GreGroupSetKeep(GreEngineContext* ctx, uint32_t group, uint16_t keep);
int GreBlockSetKeep(GreEngineContext* ctx, uint32_t block, uint16_t keep);
