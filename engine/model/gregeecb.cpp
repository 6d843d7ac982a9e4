// The expression library's callbacks into the report: named values of inputs,
// variables, totals and crosstabs, and the built-in functions. Values of a run come
// from the run's tables; without an open run they are what a run that has not
// started holds (null values, no statistics, no crosstab results).
#include "gregeecb.h"

#include <cstdio>
#include <cstring>

#include "diclave.h"
#include "grectx.h"
#include "greerror.h"
#include "gregee.h"
#include "greinput.h"
#include "grenameindex.h"
#include "grefetch.h"
#include "grergxtb.h"
#include "greproto.h"
#include "grestats.h"
#include "grerec.h"
#include "gretotal.h"
#include "grevariable.h"
#include "grextab.h"
#include "wendrix.h"

namespace {

// Answers the expression library's evaluation calls: a callback gets a library context, a result
// block and the called name, and writes a value into that block. The evaluating callbacks first go
// through contextOf, then look up a named item or pick a case from a letter of the name, and
// finish in one of the put helpers. Numbers and dates travel as fixed-size cells, while strings
// may need a larger block, so *result can be replaced on the way. FALSE reports a failed
// evaluation; a value that is merely absent is mostly written as null, zero or empty text with
// TRUE.
constexpr char kModule[] = "GREGEE.C";

// The put helpers write through *result without testing it, so the check for a block is made here
// once. A null answer means that the callback must return FALSE before it touches the result.
GreEngineContext* contextOf(HEC expressions, void** result) {
    return result && *result ? GreContextOfExpressions(expressions) : nullptr;
}

// Copies a whole GreNumber whatever the value's type. The block's size is not passed in, so the
// caller must have a block of at least that many bytes.
BOOL putCell(void** result, const unsigned char* cell) {
    std::memcpy(*result, cell, sizeof(GreNumber));
    return TRUE;
}

BOOL putNull(void** result) {
    GreNumber cell = {};
    return putCell(result, cell);
}

BOOL putNumber(void** result, int32_t value) {
    GreNumber cell = {};
    ToolsNumFromLong(cell, value);
    return putCell(result, cell);
}

// A text grown into the result block by the callback itself.
BOOL putGrown(WORD size, void** result, const char* text, uint32_t length) {
    // length leaves out the terminator: a text of 10 characters needs 11 bytes, so a size of 10
    // grows the block and a size of 11 does not. When growing fails, *result keeps its old
    // pointer.
    if (size < length + 1) {
        void* grown = ToolsMemRealloc(*result, length + 1);
        if (!grown) return FALSE;
        *result = grown;
    }
    // The extra byte copies the terminator too, so text must be terminated at exactly length.
    std::memcpy(*result, text, length + 1);
    return TRUE;
}

// A missing text is the empty one, also for a size query.
BOOL putText(WORD size, void** result, const char* text) { return FUNStrVarResult(result, size, text ? text : ""); }

// A formula's named value is found by its name on every row it is evaluated on: the
// index answers without a walk of the list.
template <typename Head>
Head* findByName(GreEngineContext* ctx, uint32_t, uint16_t kind, const char* name) {
    // The kind goes into the lookup as well as the record access, so items of different kinds are
    // searched apart. The list head that callers pass is not used.
    return GreRecordAs<Head>(ctx, GreNameIndexFind(ctx, kind, name), kind);
}

// A value of a row cell: numbers and dates as cells, strings through their pointer.
BOOL putValueCell(WORD size, void** result, uint16_t type, const GreValueCell* cell) {
    // For a string, the cell's bytes hold a pointer to the text and not the text itself. Copying
    // it out with memcpy avoids any demand on the cell's alignment. No cell, or a null pointer,
    // ends as empty text.
    if (type == GRE_TYPE_STRING) {
        const char* text = nullptr;
        if (cell) std::memcpy(&text, cell->value, sizeof text);
        return putText(size, result, text);
    }
    if (cell) return putCell(result, cell->value);
    // Without a cell the two types differ: a date stays all zero, while a number has to be marked
    // by ToolsNumSetNull. Both still count as a successful evaluation.
    GreNumber null = {};
    if (type == GRE_TYPE_NUMBER) ToolsNumSetNull(null);
    return putCell(result, null);
}

// Parses the text through the tools library's date pictures into a date cell.
BOOL putParsedDate(void** result, int16_t kind, const char* text, const char* picture, const char* separator) {
    // The request is cleared and then initialised before its fields are set, because
    // ToolsPictureInit would otherwise run over them. The same picture fills both picture fields,
    // and a null separator leaves timeSep as the initialisation made it.
    ToolsPictureRequest request;
    std::memset(&request, 0, sizeof request);
    ToolsPictureInit(&request);
    request.kind = kind;
    request.text = text;
    request.picture1 = picture;
    request.picture2 = picture;
    if (separator) std::strcpy(request.timeSep, separator);
    if (!ToolsPictureParseDate(&request)) return FALSE;
    GreNumber cell = {};
    // The cell carries its length in front: datdti writes from the second byte on, and its return
    // value becomes the first byte.
    cell[0] = static_cast<unsigned char>(datdti(cell + 1, &request.date));
    return putCell(result, cell);
}

}  // namespace

extern "C" {

// The module is found from this function's own address, so the lookup does not depend on the file
// name it was loaded under. The reference count is left unchanged, so there is nothing to release.
// Own exports are tried first and therefore win over a library export of the same name.
FARPROC WINAPI GreGeeLinkFunc(LPCSTR name) {
    if (!name) return nullptr;
    HMODULE self = nullptr;
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCSTR>(&GreGeeLinkFunc), &self))
        if (FARPROC own = GetProcAddress(self, name)) return own;
    HMODULE library = FUNModuleHandle(name);
    return library ? GetProcAddress(library, name) : nullptr;
}

BOOL WINAPI GreGeeEvalVar(HEC context, HEXP, WORD size, void** result, LPCSTR name) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name) return FALSE;
    // A formula that names an input the report no longer has shows no value; the load
    // that left the input out has said so once.
    const GreInputRec* input = GreFindInputByName(ctx, name);
    if (!input) return FALSE;
    const uint16_t type = input->dataType;
    if (type != GRE_TYPE_DATE && type != GRE_TYPE_NUMBER && type != GRE_TYPE_STRING) return FALSE;
    // Positions count from 1 and row cells from 0, so the input at position 3 is read from cell 2.
    const uint32_t index = input->position - 1;
    // The prefetch pass reads its own rows; data that ended before the first row give
    // null values rather than whatever a row buffer still holds.
    const GreValueCell* cell = GrePrefetchCell(ctx, index);
    // The prefetch cell has priority; the ordinary row is consulted only when there is none and
    // the run did not end empty. If cell is still null here, putValueCell writes the null value
    // for the type.
    if (!cell && !GreRunEndedEmpty(ctx)) cell = GreRowCell(ctx, index);
    return putValueCell(size, result, type, cell);
}

// The name leads to the record, and the record's handle leads to the current value. A date or
// number without a cell gives a null value, but an unknown name or another data type fails the
// evaluation.
BOOL WINAPI GreGeeEvalVariable(HEC context, HEXP, WORD size, void** result, LPCSTR name) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name) return FALSE;
    const auto* variable = findByName<GreVariableHead>(ctx, ctx->firstVariable, GRE_KIND_VARIABLE, name);
    if (!variable) return FALSE;
    switch (variable->dataType) {
    case GRE_TYPE_DATE:
    case GRE_TYPE_NUMBER: {
        const unsigned char* cell = GreVariableCell(ctx, variable->head.handle);
        return cell ? putCell(result, cell) : putNull(result);
    }
    case GRE_TYPE_STRING:
        return putText(size, result, GreVariableText(ctx, variable->head.handle));
    default:
        return FALSE;
    }
}

BOOL WINAPI GreGeeEvalTotal(HEC context, HEXP, WORD, void** result, LPCSTR name) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name) return FALSE;
    const auto* total = findByName<GreTotalHead>(ctx, ctx->firstTotal, GRE_KIND_TOTAL, name);
    if (!total) return FALSE;
    // Zeroed first, so that a total for which GreTotalValue writes nothing is copied as a zero
    // cell and not as stack contents.
    GreNumber value = {};
    GreTotalValue(ctx, total->head.handle, value);
    return putCell(result, value);
}

// A crosstab's value is its own name as text. That is also the form in which GreGeeXTabNumber and
// GreGeeXTabString expect the crosstab in their first argument.
BOOL WINAPI GreGeeEvalXTab(HEC context, HEXP, WORD size, void** result, LPCSTR name) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name) return FALSE;
    const auto* crosstab = findByName<GreCrosstabHead>(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB, name);
    return crosstab ? putText(size, result, crosstab->name) : FALSE;
}

// With fillPage 4 and pageNumber 3 the answer is 4; with fillPage 0 it is 3.
BOOL WINAPI GreGeePageNumber(HEC context, HEXP, WORD, void** result, LPCSTR, void**) {
    GreEngineContext* ctx = contextOf(context, result);
    // The page being filled: a page header made for the next page shows its number.
    return ctx ? putNumber(result, ctx->fillPage > 0 ? ctx->fillPage : ctx->pageNumber) : FALSE;
}

BOOL WINAPI GreGeeCount(HEC context, HEXP, WORD, void** result, LPCSTR name, void**) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name || ctx->inputCount == 0) return FALSE;
    int32_t count = 0;
    // A name starting with R selects the report's statistics row, any other name the other row.
    // The count is the first 32-bit value of the row, and without a row it stays 0.
    if (const void* row = GreStatisticsRow(ctx, name[0] == 'R')) std::memcpy(&count, row, sizeof count);
    return putNumber(result, count);
}

BOOL WINAPI GreGeeNumberStats(HEC context, HEXP, WORD, void** result, LPCSTR name, void** args) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name || !args) return FALSE;
    // The first letter selects the row and also where the deciding letter stands: at index 7 for
    // report names, at index 1 for the rest. An 'a' there gives kind 10 for the report and kind 5
    // otherwise. The length tests keep a short name from being read past its end and send it to
    // the default case.
    const bool report = name[0] == 'R';
    const size_t length = std::strlen(name);
    int kind = 0;
    if (report) {
        switch (length > 7 ? name[7] : '\0') {
        case 'v': kind = 8; break;
        case 'a': kind = 10; break;
        case 'i': kind = 11; break;
        case 'u': kind = 12; break;
        default:
            GreInternalError(kModule, 1010);
            kind = 12;
        }
    } else {
        switch (length > 1 ? name[1] : '\0') {
        case 'v': kind = 1; break;
        case 'a': kind = 5; break;
        case 'i': kind = 6; break;
        case 'u': kind = 13; break;
        default:
            GreInternalError(kModule, 1029);
            kind = 13;
        }
    }
    // The argument is the name of an input, not its value; the input's position then selects the
    // accumulator within the row.
    const GreInputRec* input = GreFindInputByName(ctx, static_cast<const char*>(args[0]));
    if (!input) return FALSE;
    GreNumber value = {};
    if (!GreAccumulatorValue(ctx, GreStatisticsRow(ctx, report), input->position - 1, kind, value)) return FALSE;
    return putCell(result, value);
}

// The clock is read in local time at each evaluation, so a formula evaluated on both sides of
// midnight gives two different dates.
BOOL WINAPI GreGeeCurrentDate(HEC context, HEXP, WORD, void** result, LPCSTR, void**) {
    if (!contextOf(context, result)) return FALSE;
    auto* text = static_cast<char*>(ToolsMemAlloc(32));
    if (!text) return FALSE;
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::snprintf(text, 32, "%02d/%02d/%04d", now.wMonth, now.wDay, now.wYear);
    const BOOL ok = putParsedDate(result, TOOLS_PIC_DATE, text, "M/d/yy", nullptr);
    ToolsMemFree(text);
    return ok;
}

// Also read anew at each evaluation, so rows of one run can show different times. The text is
// zero-padded, for example 09:05:07, to suit the two-digit picture.
BOOL WINAPI GreGeeCurrentTime(HEC context, HEXP, WORD, void** result, LPCSTR, void**) {
    if (!contextOf(context, result)) return FALSE;
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
    return putParsedDate(result, TOOLS_PIC_TIME, text, "hh:mm:ss", ":");
}

BOOL WINAPI GreGeeReportStr(HEC context, HEXP, WORD size, void** result, LPCSTR name, void**) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name || std::strlen(name) < 7) return FALSE;
    const char* text = nullptr;
    // The length test above guarantees index 6. Index 7 is then at worst the terminator, which
    // matches neither letter and leaves text null.
    switch (name[6]) {
    case 'D':
        if (name[7] == 'e') text = ctx->deviceName;
        if (name[7] == 'r') text = ctx->driverName;
        break;
    case 'F': text = ctx->reportFileName; break;
    case 'P': text = ctx->portName; break;
    default: break;
    }
    // When no text was chosen, the evaluation succeeds and the block stays as the library handed
    // it over.
    return text ? putText(size, result, text) : TRUE;
}

BOOL WINAPI GreGeeXTabNumber(HEC context, HEXP, WORD, void** result, LPCSTR name, void** args) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name || !args || !args[0]) return FALSE;
    const auto* crosstab = findByName<GreCrosstabHead>(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB,
                                                       static_cast<const char*>(args[0]));
    int32_t count = 0;
    // An unknown crosstab or another letter gives the count 0, not a failure; GreGeeXTabString, in
    // contrast, fails on an unknown crosstab. C counts columns, R rows.
    if (crosstab && std::strlen(name) > 7 && (name[7] == 'C' || name[7] == 'R'))
        count = GreCrosstabResultCount(ctx, crosstab->head.handle, name[7] == 'C');
    return putNumber(result, count);
}

BOOL WINAPI GreGeeXTabString(HEC context, HEXP, WORD size, void** result, LPCSTR name, void** args) {
    GreEngineContext* ctx = contextOf(context, result);
    if (!ctx || !name || !args || !args[0]) return FALSE;
    const auto* crosstab = findByName<GreCrosstabHead>(ctx, ctx->firstCrosstab, GRE_KIND_CROSSTAB,
                                                       static_cast<const char*>(args[0]));
    if (!crosstab) return FALSE;
    // The level and the picture are optional: a missing level means 1, a missing picture the empty
    // one.
    const int32_t level = args[1] ? ToolsNumToLong(static_cast<const unsigned char*>(args[1])) : 1;
    const char* picture = args[2] ? static_cast<const char*>(args[2]) : "";
    if (std::strlen(name) <= 7 || (name[7] != 'C' && name[7] != 'R')) return TRUE;
    const bool columns = name[7] == 'C';
    // The length is asked for first so that the block can be grown before the headings are written
    // straight into it. Both calls must get the same columns, level and picture, or the text may
    // not match the room made for it.
    const uint32_t length = GreCrosstabHeadingsLength(ctx, crosstab->head.handle, columns, level, picture);
    if (size < length + 1) {
        void* grown = ToolsMemRealloc(*result, length + 1);
        if (!grown) return FALSE;
        *result = grown;
    }
    GreCrosstabGetHeadingsText(ctx, crosstab->head.handle, columns, level, picture, static_cast<char*>(*result),
                               length + 1);
    return TRUE;
}

BOOL WINAPI GreGeeStrTab1(HEC context, HEXP, WORD size, void** result, LPCSTR name, void** args) {
    if (!contextOf(context, result) || !name || !args || std::strlen(name) < 7) return FALSE;
    const char* text = static_cast<const char*>(args[0]);
    char* out = nullptr;
    uint32_t length = 0;
    // The seventh letter selects the routine, and the length test above makes it readable. Another
    // letter fails before anything is allocated.
    switch (name[6]) {
    case 'S': out = GreStrTabSeparate(text, &length); break;
    case 'C': out = GreStrTabColSuppress(text, &length); break;
    case 'R': out = GreStrTabRowSuppress(text, &length); break;
    default: return FALSE;
    }
    // The routine's own answer: a text that could not be made is a failed evaluation.
    if (!out) return FALSE;
    // putGrown copies the text, so the routine's block still belongs to this function and is freed
    // whether or not the copy succeeded.
    const BOOL ok = putGrown(size, result, out, length);
    ToolsMemFree(out);
    return ok;
}

}  // extern "C"
