// Object handles: lookup, the walk over all objects of a report by kind, deletion,
// moves, and the operations that every kind answers through one message.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "greproto.h"

struct GreEngineContext;

// Looks a handle up in the report. On success: its kind; its place (0 for the report
// and the listed kinds, the group type for groups, the slot for blocks, the owning
// block for boxes, lines, pictures and graphs, the line for fields); the address of
// the table cell that holds it (report, group and block only; else null); its
// record. Every out pointer may be null. 0 when the handle names no object.
int GreFindObject(GreEngineContext* ctx, uint32_t handle, uint32_t** slot, uint16_t* kind, uint32_t* place,
                  void** record);
// The kind of the object that the handle names, 0 when it names none.
uint16_t GreKindOf(GreEngineContext* ctx, uint32_t handle);

// A walk over the objects of a report.
struct GreEnumRequest {
    uint16_t delivery;     // GRE_ENUM_TO_WINDOW or GRE_ENUM_TO_FUNCTION
    uint16_t kindMask;
    uintptr_t user;        // passed to every visit
    GreEnumProc function;  // delivery 2: non-zero goes on
    HWND window;           // delivery 1: receives `message`, answers non-zero to go on
    uint32_t message;
};
constexpr uint16_t GRE_ENUM_TO_WINDOW = 1;
constexpr uint16_t GRE_ENUM_TO_FUNCTION = 2;

// Visits the report, then the groups and blocks of the report, page and break rows
// (level 1 upward) and the detail row, each block followed by its boxes, pictures,
// graphs and lines (each line by its fields), then the inputs, variables, totals and
// crosstabs. Stops when a visit answers 0; answers 1 all the same.
int GreEnumerateObjects(GreEngineContext* ctx, const GreEnumRequest* request);
// One visit; its answer (0 stops the walk).
int GreVisitObject(GreEngineContext* ctx, const GreEnumRequest* request, uint32_t object, uint16_t kind);

// Iterators over parts of the model. The visitor gets the object, its kind and its
// record, and answers 0 to stop; each iterator answers 0 when a visitor stopped it.
using GreItemVisitor = int (*)(GreEngineContext* ctx, uint32_t object, uint16_t kind, void* record, void* user);
int GreForEachBlockEntry(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user);    // lines
int GreForEachBlockBox(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user);
int GreForEachBlockPicture(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user);
int GreForEachBlockGraph(GreEngineContext* ctx, uint32_t block, GreItemVisitor visit, void* user);
// Everything below a group, a block or a line.
int GreForEachItem(GreEngineContext* ctx, uint32_t object, GreItemVisitor visit, void* user);
// Every block of the block table (the run's copy of a cell where it has one) and
// everything below it.
int GreForEachBandObject(GreEngineContext* ctx, GreItemVisitor visit, void* user);

// WM_GRE_OBJECT_DELETE: 0 when deleted; the handle when it names no object, and a
// non-zero value for handle 0, which names none.
uint32_t GreDeleteObject(GreEngineContext* ctx, uint32_t object);
// The deleter of each kind that lives in lists or in blocks: 0 when deleted, the
// handle when the kind's deleter refused.
uint32_t GreDeleteObjectOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind);
// WM_GRE_MOVE_OBJECTS: moves the objects of a zero-ended list (which it frees) by
// an offset in thousandths of an inch. 1, or 0 when memory runs out.
int GreMoveObjects(GreEngineContext* ctx, uint32_t* list, int32_t dx, int32_t dy);

// The geometry family: 1 when the object's kind has the setting and took it.
int GreSetObjectLeft(GreEngineContext* ctx, uint32_t object, int32_t left);
int GreSetObjectWidth(GreEngineContext* ctx, uint32_t object, int32_t width);
int GreSetObjectLeftWidth(GreEngineContext* ctx, uint32_t object, int32_t left, int32_t width);
int GreSetObjectTop(GreEngineContext* ctx, uint32_t object, int32_t top);
int GreSetObjectHeight(GreEngineContext* ctx, uint32_t object, int32_t height);
int GreSetObjectTopHeight(GreEngineContext* ctx, uint32_t object, int32_t top, int32_t height);

int GreGetObjectKind(GreEngineContext* ctx, uint32_t object, GreObjectKindInfo* out);
int GreGetObjectSize(GreEngineContext* ctx, uint32_t object, GreObjectSize* out);
int GreGetObjectExtent(GreEngineContext* ctx, uint32_t object, GreObjectSize* out);
int32_t GreGetObjectRoom(GreEngineContext* ctx, uint32_t object);
int GreSetKeepMode(GreEngineContext* ctx, uint32_t object, uint32_t keep);
uint16_t GreGetKeepMode(GreEngineContext* ctx, uint32_t object);
int GreSetExpanded(GreEngineContext* ctx, uint32_t object, int expanded);
int GreGetExpanded(GreEngineContext* ctx, uint32_t object);
uint16_t GreLineSetEject(GreEngineContext* ctx, uint32_t line, uint32_t setting);

// Shared routines.
void GreScaleByZoom(GreEngineContext* ctx, POINT* point);
void GreMillimetersToInches(RECT* rect);
int GreIsNameInUse(GreEngineContext* ctx, const char* name);
// The input, total, variable or crosstab that holds the name, case ignored as formulas
// ignore it: its kind (GRE_KIND_...), and its handle in *holder; 0 when none does.
uint16_t GreNameHolder(GreEngineContext* ctx, const char* name, uint32_t* holder = nullptr);
// A name that an input, variable, total or crosstab may take: 1 to 64 characters and
// in use by none of them.
bool GreIsNameFree(GreEngineContext* ctx, const char* name);
constexpr size_t GRE_NAME_SIZE = 65;  // the name fields: 64 characters and the terminator
void* GreDuplicateBuffer(GreEngineContext* ctx, HGLOBAL block);
