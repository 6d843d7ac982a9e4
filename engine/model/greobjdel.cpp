// Deleting an object of a kind that lives in a list or in a block, by its kind.
#include "greobj.h"

#include "gregraph.h"
#include "gregroup.h"
#include "greinput.h"
#include "greitems.h"
#include "greproto.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grextab.h"

// Passes a delete request to the routine for the object's kind and hands back that routine's
// result. The picture and box routines return 0 once the object is gone and its handle when it is
// not.
uint32_t GreDeleteObjectOfKind(GreEngineContext* ctx, uint32_t object, uint16_t kind) {
    switch (kind) {
    case GRE_KIND_INPUT: return GreInputDelete(ctx, object);
    case GRE_KIND_GROUP: return GreGroupDelete(ctx, object);
    case GRE_KIND_LINE: return GreLineDelete(ctx, object);
    case GRE_KIND_FIELD: return GreFieldDelete(ctx, object);
    case GRE_KIND_BOX: return GreBoxDelete(ctx, object);
    case GRE_KIND_PICTURE: return GrePictureDelete(ctx, object);
    case GRE_KIND_GRAPH: return GreGraphDelete(ctx, object);
    case GRE_KIND_VARIABLE: return GreVariableDelete(ctx, object);
    case GRE_KIND_TOTAL: return GreTotalDelete(ctx, object);
    case GRE_KIND_CROSSTAB: return GreCrosstabDelete(ctx, object);
    // A kind without a case deletes nothing, and the unchanged handle tells the caller so.
    default: return object;
    }
}
