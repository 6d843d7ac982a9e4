// The report's data file as the source of a run's rows: the file named in the file
// description, read through the delimited text reader.
#include "greinfile.h"

#include <cstring>
#include <new>
#include <vector>

#include "csvtext.h"
#include "grectx.h"
#include "grefetch.h"
#include "greinput.h"
#include "gretxtfile.h"
#include "wendrix.h"

namespace {

// The file description: a 16-bit not-linked value, then the zero-terminated path.
constexpr size_t kPathAt = 2;
constexpr size_t kPathSize = GRE_FILE_DESC_SIZE - kPathAt;

// The path, always terminated (a full 520-byte text is cut by one byte, which no
// path of the system reaches).
void DataFilePath(const GreEngineContext* ctx, char (&path)[kPathSize]) {
    std::memcpy(path, ctx->fileDescription + kPathAt, kPathSize);
    path[kPathSize - 1] = '\0';
}

uint16_t ColumnTypeOf(uint16_t inputType) {
    switch (inputType) {
    case GRE_TYPE_DATE:
        return TEXT_COLUMN_DATETIME;
    case GRE_TYPE_NUMBER:
        return TEXT_COLUMN_NUMBER;
    default:
        return TEXT_COLUMN_TEXT;
    }
}

// The column types of the report's inputs in list order; false when out of memory.
bool ColumnTypes(GreEngineContext* ctx, std::vector<uint16_t>& types) {
    try {
        for (const GreInputRec* rec = GreRecordAs<GreInputRec>(ctx, ctx->firstInput, GRE_KIND_INPUT); rec;
             rec = GreRecordAs<GreInputRec>(ctx, rec->next, GRE_KIND_INPUT))
            types.push_back(ColumnTypeOf(rec->dataType));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Texts of this many bytes are cut once, into the stack; longer ones a second time
// into their block.
constexpr uint32_t kShortText = 256;

// The listeners hear of a value that held a control byte (the reader dropped it) or
// characters the code page cannot show; true when the value was dropped.
bool TellOfValue(GreEngineContext* ctx, TextSource* reader, uint32_t index) {
    const uint32_t flags = TextFileValueFlags(reader);
    if (!flags) return false;
    const uint32_t input = GreInputFromIndex(ctx, index);
    if (flags & csvtext::VALUE_CONTROL) {
        GreValueNotice(ctx, GRE_NOTE_VALUE_DROPPED, input, GRE_ROW_CONTROL_BYTE);
        return true;
    }
    GreValueNotice(ctx, GRE_NOTE_VALUE_UNSHOWN, input, 0);
    return false;
}

}  // namespace

bool GreReportUsesDataFile(GreEngineContext* ctx) {
    if (!ctx) return false;
    uint16_t notLinked = 0;
    std::memcpy(&notLinked, ctx->fileDescription, sizeof notLinked);
    return notLinked == 0 && ctx->fileDescription[kPathAt] != '\0';
}

int GreInputFileOpen(GreEngineContext* ctx, bool* notText) {
    if (notText) *notText = false;
    if (!ctx) return 0;
    GreInputFileClose(ctx);
    char path[kPathSize];
    DataFilePath(ctx, path);
    if (!path[0]) return 0;
    // The handle is the run's own: no child process needs it.
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    TextSource* reader = nullptr;
    if (ctx->inputCount) {
        std::vector<uint16_t> types;
        TextOpenFault fault = TEXT_OPEN_NO_MEMORY;
        if (ColumnTypes(ctx, types) && types.size() <= 0xFFFF)
            reader = TextFileOpen(file, static_cast<uint16_t>(types.size()), types.data(), FALSE, &fault);
        if (!reader) {
            if (notText) *notText = fault == TEXT_OPEN_NOT_TEXT;
            CloseHandle(file);
            return 0;
        }
    }
    ctx->dataFile = file;
    ctx->dataReader = reader;
    // Codes 4 and 5 are always taken.
    SendMessageA(ctx->window, WM_GRE_SET_FETCH_CALLBACK, 5, reinterpret_cast<LPARAM>(&GreInputFilePosition));
    SendMessageA(ctx->window, WM_GRE_SET_FETCH_CALLBACK, 4, reinterpret_cast<LPARAM>(&GreInputFileGetValue));
    ctx->ownFetch = GRE_OWN_FETCH_DATA_FILE;
    return 1;
}

std::vector<std::vector<GreSampleCell>> GreSampleDataFile(GreEngineContext* ctx, uint32_t rows) {
    std::vector<std::vector<GreSampleCell>> sample;
    if (!GreReportUsesDataFile(ctx)) return sample;
    char path[kPathSize];
    DataFilePath(ctx, path);
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return sample;
    std::vector<uint16_t> types;
    TextSource* reader = ColumnTypes(ctx, types) && !types.empty() && types.size() <= 0xFFFF
                             ? TextFileOpen(file, static_cast<uint16_t>(types.size()), types.data(), FALSE)
                             : nullptr;
    try {
        for (int got = reader ? TextFileRewind(reader, FALSE) : 0; got && sample.size() < rows;
             got = TextFileRewind(reader, TRUE)) {
            std::vector<GreSampleCell>& row = sample.emplace_back(types.size(), GreSampleCell{});
            for (size_t i = 0; i < types.size(); ++i)
                if (types[i] != TEXT_COLUMN_TEXT)
                    TextFileReadRow(reader, static_cast<uint16_t>(i + 1), sizeof row[i], row[i].data());
        }
    } catch (const std::bad_alloc&) {
        sample.clear();
    }
    if (reader) TextFileClose(reader);
    CloseHandle(file);
    return sample;
}

int GreInputFileClose(GreEngineContext* ctx) {
    if (!ctx) return 1;
    if (ctx->dataReader) TextFileClose(ctx->dataReader);
    ctx->dataReader = nullptr;
    if (ctx->dataFile) CloseHandle(ctx->dataFile);
    ctx->dataFile = nullptr;
    return 1;
}

BOOL CALLBACK GreInputFilePosition(HWND engine, uint32_t, uint32_t mode, uintptr_t) {
    GreEngineContext* ctx = GreContextOf(engine);
    return ctx ? GreInputFileRow(ctx, mode) : FALSE;
}

BOOL CALLBACK GreInputFileGetValue(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t,
                                   uintptr_t) {
    GreEngineContext* ctx = GreContextOf(engine);
    return ctx ? GreInputFileValue(ctx, cell, index) : FALSE;
}

BOOL GreInputFileRow(GreEngineContext* ctx, uint32_t mode) {
    TextSource* reader = ctx->dataReader;
    mode &= 0xFFFF;
    if (!reader || (mode != 1 && mode != 2)) return FALSE;
    if (TextFileRewind(reader, mode == 2)) return TRUE;
    // A file that cannot be read on has not ended: the rows after are lost, and the
    // host must hear of it.
    if (TextFileFailed(reader)) GreRowRefused(ctx, 0, GRE_ROW_READ_FAILED);
    return FALSE;
}

BOOL GreInputFileValue(GreEngineContext* ctx, GreValueCell* cell, uint32_t index) {
    TextSource* reader = ctx->dataReader;
    if (!reader || !cell || index < 1 || index > 0xFFFF) return FALSE;
    const auto column = static_cast<uint16_t>(index);
    unsigned char* value = cell->value;
    if (cell->type == GRE_TYPE_STRING) {
        // The whole field, never cut: the block is as long as the field needs.
        char local[kShortText];
        BOOL cut = FALSE;
        const uint32_t width = TextFileGetField(reader, column, sizeof local, local, &cut);
        if (!width) return FALSE;  // a column the reader does not have
        if (TellOfValue(ctx, reader, index)) {
            std::memset(value, 0, sizeof cell->value);  // no value
            return TRUE;
        }
        char* text = static_cast<char*>(ToolsMemAlloc(width));
        if (!text) return FALSE;
        if (cut)
            TextFileReadRow(reader, column, width, text);
        else
            std::memcpy(text, local, width);
        std::memset(value, 0, sizeof cell->value);
        std::memcpy(value, &text, sizeof text);
        return TRUE;
    }
    if (!TextFileFieldWidth(reader, column)) return FALSE;  // a column the reader does not have
    switch (cell->type) {
    case GRE_TYPE_DATE:
        // An empty or unreadable date leaves the 13 zero bytes of the null date.
        TextFileReadRow(reader, column, sizeof cell->value, value);
        TellOfValue(ctx, reader, index);
        return TRUE;
    case GRE_TYPE_NUMBER:
        // Straight into the decimal cell: a double would lose digits.
        if (!TextFileReadRow(reader, column, sizeof cell->value, value)) ToolsNumSetNull(value);
        TellOfValue(ctx, reader, index);
        return TRUE;
    case GRE_TYPE_OBJECT:
        std::memset(value, 0, sizeof cell->value);
        return TRUE;
    default:
        return FALSE;
    }
}
