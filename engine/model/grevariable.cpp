// Report variables: creation, deletion, names and types, and the values of a run.
#include "grevariable.h"

#include <cstring>
#include <vector>

#include "ferrity.h"
#include "greclip.h"
#include "grectx.h"
#include "grefield.h"
#include "gregee.h"
#include "greexprtexts.h"
#include "greinput.h"
#include "grenameindex.h"
#include "grenames.h"
#include "grenotif.h"
#include "greobj.h"
#include "grepict.h"
#include "wendrix.h"

namespace {

// Keeps report variables as records in a list that starts at ctx->firstVariable, with a name index
// beside it. Date, number and string variables also have an item in the expression context, while
// object variables are shown by pictures; creating, renaming, retyping and deleting must keep all
// of these in step. A record owns its text and its object, so both are released before the record
// goes or its type changes. GreVariableSetValue and GreVariableGetValue work only while a run is
// open.
GreVariableRec* variableOf(GreEngineContext* ctx, uint32_t handle) {
    return ctx && ctx->report ? GreRecordAs<GreVariableRec>(ctx, handle, GRE_KIND_VARIABLE) : nullptr;
}

GreVariableRec* first(GreEngineContext* ctx) {
    return GreRecordAs<GreVariableRec>(ctx, ctx->firstVariable, GRE_KIND_VARIABLE);
}

GreVariableRec* next(GreEngineContext* ctx, const GreVariableRec* rec) {
    return GreRecordAs<GreVariableRec>(ctx, rec->next, GRE_KIND_VARIABLE);
}

// Object variables have no expression item, so their expression stays 0, which other methods test
// before touching an item.
bool hasValueItem(uint32_t type) {
    return type == GRE_TYPE_DATE || type == GRE_TYPE_NUMBER || type == GRE_TYPE_STRING;
}
bool isVariableType(uint32_t type) { return hasValueItem(type) || type == GRE_TYPE_OBJECT; }

// Pointer, capacity and length are reset together, so the next GreVariableSetValue allocates
// afresh.
void freeText(GreVariableRec* rec) {
    ToolsMemFree(rec->text);
    rec->text = nullptr;
    rec->textCapacity = 0;
    rec->textLength = 0;
}

// Zeroing the handle makes a second call harmless: the object is deleted once.
void freeObject(GreVariableRec* rec) {
    if (rec->object) GoomDeleteObject(rec->object);
    rec->object = 0;
}

// The value of a run, null again; what the variable owned is freed.
void clearValue(GreVariableRec* rec) {
    // A length byte of 0 is the null date; the bytes after it need no clearing.
    rec->date[0] = 0;
    // Null is the empty cell, not a floating-point pattern written into it.
    ToolsNumSetNull(rec->number);
    freeText(rec);
    freeObject(rec);
}

}  // namespace

uint32_t GreVariableCreate(GreEngineContext* ctx, const char* name, uint32_t type) {
    if (!ctx || !ctx->report || !isVariableType(type) || !GreIsNameFree(ctx, name)) return 0;
    auto* rec = static_cast<GreVariableRec*>(GreNewRecord(ctx, GRE_KIND_VARIABLE, sizeof(GreVariableRec)));
    if (!rec) return 0;
    rec->dataType = static_cast<uint16_t>(type);
    // The name is stored first because the expression item below is made under rec->name.
    GreStoreName(rec->name, name);
    ToolsNumSetNull(rec->number);
    if (hasValueItem(type)) {
        rec->expression = GreAddVariableItem(ctx, rec->name, type);
        if (!rec->expression) {
            // The record is not yet in the list or the index, so freeing it undoes the creation.
            GreFreeRecord(ctx, rec);
            return 0;
        }
    }
    // List and index are brought up to date before the notification, so that its receivers can
    // already find the variable.
    GreNamedListAppend(ctx, ctx->firstVariable, GRE_KIND_VARIABLE, rec);
    const uint32_t handle = rec->head.handle;
    GreNameIndexAppended(ctx, GRE_KIND_VARIABLE, handle);
    GreNotify(ctx, handle, GRE_NOTE_CREATED, GRE_KIND_VARIABLE, 0, 0, 0);
    return handle;
}

// Gives 0 on success and the handle itself when it names no variable, the reverse of the functions
// that return 1 for success.
uint32_t GreVariableDelete(GreEngineContext* ctx, uint32_t variable) {
    GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec) return variable;
    GreNamedListUnlink(ctx, ctx->firstVariable, GRE_KIND_VARIABLE, rec);
    GreNameIndexChanged(ctx, GRE_KIND_VARIABLE);
    // When everything is being deleted, the item, the pictures and the notifications are not
    // handled variable by variable.
    if (!ctx->deletingAll) {
        if (rec->expression) GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->name);
        // Pictures that showed the object variable show nothing rather than a handle that is gone.
        if (rec->dataType == GRE_TYPE_OBJECT) GreUnlinkPicturesOf(ctx, variable);
    }
    clearValue(rec);
    GreFreeRecord(ctx, rec);
    // The record is gone by now: the handle only tells receivers which variable it was.
    if (!ctx->deletingAll) GreNotify(ctx, variable, GRE_NOTE_DELETED, GRE_KIND_VARIABLE, 0, 0, 0);
    return 0;
}

int GreVariableDeleteAll(GreEngineContext* ctx) {
    if (!ctx) return 0;
    GreNamedListDeleteAll(ctx, ctx->firstVariable, GreVariableDelete);
    GreNameIndexChanged(ctx, GRE_KIND_VARIABLE);
    return 1;
}

GreVariableRec* GreFindVariableByName(GreEngineContext* ctx, const char* name) {
    return ctx && ctx->report ? variableOf(ctx, GreNameIndexFind(ctx, GRE_KIND_VARIABLE, name)) : nullptr;
}

uint16_t GreVariableGetType(GreEngineContext* ctx, uint32_t variable) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    return rec ? rec->dataType : 0;
}

int GreVariableGetName(GreEngineContext* ctx, uint32_t variable, char* buffer) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec || !buffer) return 0;
    // The buffer needs up to GRE_NAME_SIZE bytes, the NUL included.
    std::memcpy(buffer, rec->name, strnlen(rec->name, GRE_NAME_SIZE - 1) + 1);
    return 1;
}

int GreVariableSetName(GreEngineContext* ctx, uint32_t variable, const char* name) {
    GreVariableRec* rec = variableOf(ctx, variable);
    // The creation rules hold for a new name too: its own name is in use, and the
    // name field takes 64 characters.
    if (!rec || !GreIsNameFree(ctx, name)) return 0;
    // The item is renamed first because this step can fail, and it needs the old name still held
    // in the record.
    if (rec->expression && !GEERenameExpressionItem(ctx->expressions, GEE_ITEM_VALUE, rec->name, name)) return 0;
    GreExpressionTextsChanged(ctx);
    GreEdit(ctx, [&] { GreStoreName(rec->name, name); });
    GreNameIndexChanged(ctx, GRE_KIND_VARIABLE);
    GreNotify(ctx, variable, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE, 0, 0, 0);
    // This looks fields up by the new name, so it must follow the storing of the name.
    if (rec->expression) GreResetFieldsUsingItem(ctx, rec->name);
    return 1;
}

int GreVariableSetType(GreEngineContext* ctx, uint32_t variable, uint32_t type) {
    GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec || !isVariableType(type)) return 0;
    // Setting the same type again keeps the value and sends no notification.
    if (rec->dataType == type) return 1;
    GreReleaseClipboardData(ctx, 1);
    const uint32_t old = rec->dataType;
    // A value of the old type (a run may be open) is freed, not left to the new one.
    clearValue(rec);
    rec->dataType = static_cast<uint16_t>(type);
    uint32_t* fields = nullptr;
    if (old == GRE_TYPE_OBJECT) {
        GreUnlinkPicturesOf(ctx, variable);
    } else {
        // The fields must be collected while the item still exists; GreRebindFields below ties
        // them to the new one. From number to string, the old item goes, a string item takes the
        // same name and the fields move to it. For a change to object they are given expression 0.
        fields = GreCollectFieldsUsingItem(ctx, rec->expression);
        GreDeleteExpressionItem(ctx, GEE_ITEM_VALUE, rec->name);
        rec->expression = 0;
    }
    int result = 1;
    if (hasValueItem(type)) {
        rec->expression = GreAddVariableItem(ctx, rec->name, type);
        // On failure the new type stays, with expression 0, and the steps below still run; only
        // the result tells.
        if (!rec->expression) result = 0;
    }
    GreRebindFields(ctx, fields, rec->expression);
    ctx->engineFlags &= ~GRE_FLAG_PREPARED;
    GreSetModified(ctx, 1);
    GreNotify(ctx, variable, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE, 0, 0, 0);
    return result;
}

// The bytes GreVariableGetValue will write: "abc" gives 4, with its NUL. A string without text
// gives 0, though GreVariableGetValue still writes one NUL for it.
uint32_t GreVariableGetValueLength(GreEngineContext* ctx, uint32_t variable) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec || !ctx->runOpen) return 0;
    switch (rec->dataType) {
    case GRE_TYPE_DATE:
    case GRE_TYPE_NUMBER: return sizeof(GreNumber);
    case GRE_TYPE_STRING: return rec->text ? rec->textLength + 1 : 0;
    case GRE_TYPE_OBJECT: return sizeof(uint32_t);
    default: return 0;
    }
}

int GreVariableGetValue(GreEngineContext* ctx, uint32_t variable, void* buffer) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec || !buffer || !ctx->runOpen) return 0;
    switch (rec->dataType) {
    case GRE_TYPE_DATE: std::memcpy(buffer, rec->date, sizeof(GreNumber)); return 1;
    case GRE_TYPE_NUMBER: std::memcpy(buffer, rec->number, sizeof(GreNumber)); return 1;
    case GRE_TYPE_STRING:
        if (rec->text)
            std::memcpy(buffer, rec->text, rec->textLength + 1);
        else
            static_cast<char*>(buffer)[0] = '\0';
        return 1;
    // Only the handle is copied; the variable still owns the object.
    case GRE_TYPE_OBJECT: std::memcpy(buffer, &rec->object, sizeof rec->object); return 1;
    default: return 0;
    }
}

// The value is a pointer to a cell or text, which is copied, or for an object variable the handle
// itself, which the variable then owns.
int GreVariableSetValue(GreEngineContext* ctx, uint32_t variable, uintptr_t value) {
    GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec || !ctx->runOpen) return 0;
    const void* source = reinterpret_cast<const void*>(value);
    switch (rec->dataType) {
    case GRE_TYPE_DATE:
    case GRE_TYPE_NUMBER:
        // A cell holds at most 12 bytes after its length byte; more would be read past it.
        if (!source || *static_cast<const unsigned char*>(source) >= sizeof(GreNumber)) return 0;
        std::memcpy(rec->dataType == GRE_TYPE_DATE ? rec->date : rec->number, source, sizeof(GreNumber));
        return 1;
    case GRE_TYPE_STRING: {
        const char* text = static_cast<const char*>(source);
        const uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
        // The capacity counts the NUL: 6 bytes take "hello" (length 5) as they are, but a text of
        // length 6 grows them to 7.
        if (!rec->text || rec->textCapacity <= length) {
            // The result is held apart so that a failed allocation leaves the old text in place.
            auto* grown = static_cast<char*>(ToolsMemRealloc(rec->text, length + 1));
            if (!grown) return 0;
            rec->text = grown;
            rec->textCapacity = length + 1;
        }
        if (length) std::memcpy(rec->text, text, length);
        // A null source ends here as an empty string, not as a missing text.
        rec->text[length] = '\0';
        rec->textLength = length;
        return 1;
    }
    case GRE_TYPE_OBJECT: {
        const auto object = static_cast<uint32_t>(value);
        // Setting the handle already held must not delete the object; any other value, 0 included,
        // releases the old one.
        if (rec->object != object) freeObject(rec);
        rec->object = object;
        return 1;
    }
    default: return 0;
    }
}

int GreVariablesReset(GreEngineContext* ctx) {
    if (!ctx) return 0;
    for (GreVariableRec* rec = first(ctx); rec; rec = next(ctx, rec)) clearValue(rec);
    return 1;
}

// Unlike GreVariablesReset, this leaves date and number cells as they were, so GreVariableCell
// still gives the last values.
int GreVariablesFreeRunData(GreEngineContext* ctx) {
    if (!ctx) return 0;
    for (GreVariableRec* rec = first(ctx); rec; rec = next(ctx, rec)) {
        freeText(rec);
        freeObject(rec);
    }
    return 1;
}

// The index order answers when there is one; otherwise the list is walked.
uint32_t GreVariableCount(GreEngineContext* ctx) {
    if (const std::vector<uint32_t>* order = ctx && ctx->report ? GreNameIndexOrder(ctx, GRE_KIND_VARIABLE) : nullptr)
        return static_cast<uint32_t>(order->size());
    uint32_t n = 0;
    for (GreVariableRec* rec = ctx ? first(ctx) : nullptr; rec; rec = next(ctx, rec)) ++n;
    return n;
}

// Places count from 1, and 0 means not found. A negative place from the index leads to the walk.
uint32_t GreVariableGetIndex(GreEngineContext* ctx, uint32_t variable) {
    // A report's file stores each picture's variable by its place: asked once per picture.
    if (const int64_t place = ctx && ctx->report ? GreNameIndexPlace(ctx, GRE_KIND_VARIABLE, variable) : -1; place >= 0)
        return static_cast<uint32_t>(place);
    uint32_t n = 0;
    for (GreVariableRec* rec = ctx ? first(ctx) : nullptr; rec; rec = next(ctx, rec)) {
        ++n;
        if (rec->head.handle == variable) return n;
    }
    return 0;
}

uint32_t GreVariableFromIndex(GreEngineContext* ctx, uint32_t index) {
    // Index 3 reads (*order)[2]. The handle must still name a variable, else the answer is 0.
    if (const std::vector<uint32_t>* order = ctx && ctx->report ? GreNameIndexOrder(ctx, GRE_KIND_VARIABLE) : nullptr)
        return index >= 1 && index <= order->size() && variableOf(ctx, (*order)[index - 1]) ? (*order)[index - 1] : 0;
    uint32_t n = 0;
    for (GreVariableRec* rec = ctx && index ? first(ctx) : nullptr; rec; rec = next(ctx, rec))
        if (++n == index) return rec->head.handle;
    return 0;
}

// Points into the record itself, so a later GreVariableSetValue shows through it and deletion ends
// it. A null value is a cell with length byte 0, not a null pointer.
const unsigned char* GreVariableCell(GreEngineContext* ctx, uint32_t variable) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    if (!rec) return nullptr;
    if (rec->dataType == GRE_TYPE_DATE) return rec->date;
    if (rec->dataType == GRE_TYPE_NUMBER) return rec->number;
    return nullptr;
}

// Null also for a string variable without text. The pointer may not outlast the next
// GreVariableSetValue, which can move the buffer.
const char* GreVariableText(GreEngineContext* ctx, uint32_t variable) {
    const GreVariableRec* rec = variableOf(ctx, variable);
    return rec && rec->dataType == GRE_TYPE_STRING ? rec->text : nullptr;
}
