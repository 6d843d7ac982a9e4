// The report's data file as the source of a run's rows: the file named in the file
// description, read through the delimited text reader.
#include "greinfile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "csvtext.h"
#include "grefilenotes.h"
#include "grectx.h"
#include "grefetch.h"
#include "greinput.h"
#include "gremsgargs.h"
#include "grenotif.h"
#include "gretxtfile.h"
#include "wendrix.h"
#include "grewin.h"

// What a run's listeners were told of the data file's values: each kind (an action and
// its detail in one input) told one by one up to GRE_VALUES_TOLD_ONE_BY_ONE, then
// counted, the count told once the rows end.
struct GreDataFileNotes {
    struct Kind {
        uint32_t action, input, detail, count;
        GreValueNoticeText first;  // what the first was about
    };
    std::vector<Kind> kinds;  // in the order first told
    std::unordered_map<uint64_t, size_t> index;
    uint32_t row = 0;     // the row of the current line (from 1)
    bool onLine = false;  // the reader stands on that row's line
    std::vector<uint16_t> types;  // the inputs' column types, in list order
    bool fileTold = false;        // what the file's text decided was told (once a run)
    uint32_t toldLine = 0;        // the file's line of the notice being told
    bool soFar = false;           // the count being told is of the rows read so far
};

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

// The listeners hear of a value of the current row: the action and detail, its column
// (from 1; the input of that column, none past the inputs) and its text, which a
// listener asks for with WM_GRE_GET_VALUE_NOTICE while it is told. Past
// GRE_VALUES_TOLD_ONE_BY_ONE of a kind the value is counted only.
void Tell(GreEngineContext* ctx, uint32_t action, uint32_t detail, uint32_t column, const char* text,
          uint32_t length) {
    GreDataFileNotes* notes = ctx->dataNotes;
    if (!notes) return;
    const uint32_t input = column >= 1 && column <= ctx->inputCount ? GreInputFromIndex(ctx, column) : 0;
    GreValueNoticeText about = {notes->row, column, 1, length, {}};
    const uint32_t line = ctx->dataReader ? TextFileLineNumber(ctx->dataReader) : 0;
    // Control characters would garble a message that shows the text: each is a "?",
    // a line end inside a quoted value a blank.
    for (size_t i = 0; text[i] && i + 1 < sizeof about.text; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        about.text[i] = c == '\r' || c == '\n' ? ' ' : c < 32 ? '?' : static_cast<char>(c);
    }
    GreDataFileNotes::Kind* kind = nullptr;
    try {
        const uint64_t key = uint64_t{input} << 32 | action << 16 | detail;
        const auto [at, added] = notes->index.try_emplace(key, notes->kinds.size());
        if (added) notes->kinds.push_back({action, input, detail, 0, about});
        kind = &notes->kinds[at->second];
    } catch (const std::bad_alloc&) {
        kind = nullptr;  // told, though not counted
    }
    if (kind && ++kind->count > GRE_VALUES_TOLD_ONE_BY_ONE) return;
    const GreValueNoticeText* outer = ctx->valueNotice;
    const uint32_t outerLine = notes->toldLine;
    ctx->valueNotice = &about;
    notes->toldLine = line;
    GreNotify(ctx, 0, action, about.row, input, 0, detail);
    ctx->valueNotice = outer;
    notes->toldLine = outerLine;
}

// The counts of the kinds told more often than one by one, each once.
void TellCounts(GreEngineContext* ctx) {
    GreDataFileNotes* notes = ctx->dataNotes;
    if (!notes) return;
    std::vector<GreDataFileNotes::Kind> kinds;
    kinds.swap(notes->kinds);
    notes->index.clear();
    for (GreDataFileNotes::Kind& kind : kinds) {
        if (kind.count <= GRE_VALUES_TOLD_ONE_BY_ONE) continue;
        kind.first.count = kind.count;
        const GreValueNoticeText* outer = ctx->valueNotice;
        ctx->valueNotice = &kind.first;
        GreNotify(ctx, 0, GRE_NOTE_VALUES_COUNTED, kind.count, kind.input, kind.action, kind.detail);
        ctx->valueNotice = outer;
    }
}

// The counts so far of the kinds told more often than one by one, as a listener asks
// before the rows end; the counts go on.
LRESULT TellCountsSoFar(GreEngineContext* ctx) {
    GreDataFileNotes* notes = ctx->dataNotes;
    if (!notes || ctx->valueNotice) return 0;
    LRESULT told = 0;
    // A listener may ask again while it is told: the kinds are copied first.
    const std::vector<GreDataFileNotes::Kind> kinds = notes->kinds;
    for (GreDataFileNotes::Kind kind : kinds) {
        if (kind.count <= GRE_VALUES_TOLD_ONE_BY_ONE) continue;
        kind.first.count = kind.count;
        ctx->valueNotice = &kind.first;
        notes->soFar = true;
        GreNotify(ctx, 0, GRE_NOTE_VALUES_COUNTED, kind.count, kind.input, kind.action, kind.detail);
        notes->soFar = false;
        ctx->valueNotice = nullptr;
        if (!ctx->dataNotes) break;  // the run closed while it was told
        ++told;
    }
    return told;
}

// A column's field of the current line, for a notice.
void TellOfField(GreEngineContext* ctx, TextSource* reader, uint32_t action, uint32_t detail, uint16_t column) {
    char text[sizeof GreValueNoticeText::text];
    const uint32_t length = TextFileFieldText(reader, column, text, sizeof text);
    Tell(ctx, action, detail, column, text, length);
}

// The listeners hear of a value that held a control byte (the reader dropped it), a
// number or date that does not read (dropped: no value), or characters the code page
// cannot show or bytes that are none (read as "?"); true when the value was dropped.
// unread: the number or date did not read (GRE_ROW_NOT_A_NUMBER or GRE_ROW_NOT_A_DATE),
// which an empty field is not told as.
bool TellOfValue(GreEngineContext* ctx, TextSource* reader, uint16_t column, uint32_t unread = 0) {
    const uint32_t flags = TextFileValueFlags(reader);
    if (flags & csvtext::VALUE_CONTROL) {
        TellOfField(ctx, reader, GRE_NOTE_VALUE_DROPPED, GRE_ROW_CONTROL_BYTE, column);
        return true;
    }
    if (unread && TextFileFieldLength(reader, column)) {
        TellOfField(ctx, reader, GRE_NOTE_VALUE_DROPPED, unread, column);
        return true;
    }
    if (flags & csvtext::VALUE_BROKEN)
        TellOfField(ctx, reader, GRE_NOTE_VALUE_UNSHOWN, GRE_ROW_BROKEN_BYTES, column);
    else if (flags & csvtext::VALUE_UNSHOWN)
        TellOfField(ctx, reader, GRE_NOTE_VALUE_UNSHOWN, 0, column);
    if (flags & csvtext::VALUE_ROUNDED) TellOfField(ctx, reader, GRE_NOTE_VALUE_READ_AS, GRE_ROW_DIGITS_LOST, column);
    return false;
}

// What the file's text decided that it could mean another way, told once a run as its
// first row is read: each decision about the whole file, and each about a column that an
// input reads as the decision is about (numbers, dates).
// What the file's shape says against the report's inputs: rows of fewer fields than the
// inputs (which inputs get nothing), and a title line whose headings name other columns
// than the inputs they are read into (a report's file replaced by another export).
std::vector<csvtext::Conventions::Note> ShapeNotes(GreEngineContext* ctx, TextSource* reader,
                                                   const csvtext::Conventions& conv) {
    std::vector<csvtext::Conventions::Note> out;
    std::vector<std::string> names;
    for (const GreInputRec* rec = GreRecordAs<GreInputRec>(ctx, ctx->firstInput, GRE_KIND_INPUT); rec;
         rec = GreRecordAs<GreInputRec>(ctx, rec->next, GRE_KIND_INPUT))
        names.emplace_back(rec->name);
    // At most four named, the rest counted.
    const auto listed = [](const std::vector<std::string>& items) {
        std::string text;
        const size_t shown = std::min<size_t>(items.size(), 4);
        for (size_t k = 0; k < shown; ++k)
            text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
        if (items.size() > shown) text += " and " + std::to_string(items.size() - shown) + " more";
        return text;
    };
    const std::vector<std::string>* titles = TextFileTitles(reader);
    const size_t fields = titles && !titles->empty() ? titles->size() : conv.fields;
    if (fields && fields < names.size()) {
        const std::vector<std::string> empty(names.begin() + static_cast<std::ptrdiff_t>(fields), names.end());
        out.push_back({0, 0, csvtext::Conventions::FILE_WIDE,
                       "The file's rows hold " + std::to_string(fields) + (fields == 1 ? " field" : " fields") +
                           " and the report reads " + std::to_string(names.size()) + " inputs: " + listed(empty) +
                           (empty.size() == 1 ? " gets" : " get") + " no value from it."});
    }
    if (titles) {
        // Names alike but for case and "_" ("order_date", "OrderDate") name one column.
        const auto folded = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
            CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
            return text;
        };
        std::vector<std::string> others;
        for (size_t k = 0; k < titles->size() && k < names.size(); ++k) {
            const std::string heading = folded(csvtext::NameOfHeading((*titles)[k]));
            const std::string name = folded(names[k]);
            // The designer names a repeated heading's input with "_2", "_3".
            const bool same = heading.empty() || name == heading ||
                              (name.size() > heading.size() && name.compare(0, heading.size(), heading) == 0 &&
                               name.find_first_not_of("0123456789", heading.size()) == std::string::npos);
            if (!same) others.push_back("column " + std::to_string(k + 1) + " \"" + (*titles)[k] + "\" into " + names[k]);
        }
        if (!others.empty())
            out.push_back({1u + conv.separatorLine, 0, csvtext::Conventions::FILE_WIDE,
                           "The file's title line names other columns than the report's inputs, which read the "
                           "columns in order: " + listed(others) + "."});
    }
    return out;
}

void TellOfFile(GreEngineContext* ctx, TextSource* reader) {
    GreDataFileNotes* notes = ctx->dataNotes;
    const csvtext::Conventions* conv = TextFileConventions(reader);
    if (!notes || !conv || notes->fileTold) return;
    notes->fileTold = true;
    std::vector<csvtext::Conventions::Note> told;
    try {
        told = conv->told;
        for (csvtext::Conventions::Note& note : ShapeNotes(ctx, reader, *conv)) told.push_back(std::move(note));
    } catch (const std::bad_alloc&) {
    }
    for (const csvtext::Conventions::Note& note : told) {
        const uint16_t type = note.column >= 1 && note.column <= notes->types.size() ? notes->types[note.column - 1] : 0;
        if (note.about == csvtext::Conventions::NUMBERS && note.column && type != TEXT_COLUMN_NUMBER) continue;
        if (note.about == csvtext::Conventions::DATES && type != TEXT_COLUMN_DATETIME) continue;
        const uint32_t input = note.column >= 1 && note.column <= ctx->inputCount ? GreInputFromIndex(ctx, note.column) : 0;
        GreValueNoticeText about = {notes->row, note.column, 1, static_cast<uint32_t>(note.text.size()), {}};
        lstrcpynA(about.text, note.text.c_str(), sizeof about.text);
        const GreValueNoticeText* outer = ctx->valueNotice;
        ctx->valueNotice = &about;
        notes->toldLine = note.line;
        GreNotify(ctx, 0, GRE_NOTE_VALUE_READ_AS, about.row, input, 0, GRE_ROW_READ_BY_FILE);
        ctx->valueNotice = outer;
        notes->toldLine = 0;
    }
}

// Fields of the current line past the inputs, which no value takes: told once the
// line's values were read, when the reader knows where its last column ends.
void TellOfExtraFields(GreEngineContext* ctx, TextSource* reader) {
    char text[sizeof GreValueNoticeText::text];
    uint32_t column = 0;
    const uint32_t length = TextFileExtraField(reader, &column, text, sizeof text);
    if (column) Tell(ctx, GRE_NOTE_VALUE_DROPPED, GRE_ROW_EXTRA_FIELDS, column, text, length);
}

// A quote of the current line that is never closed: its field ended with the line.
void TellOfUnclosedQuote(GreEngineContext* ctx, TextSource* reader) {
    char text[sizeof GreValueNoticeText::text];
    uint32_t column = 0;
    const uint32_t length = TextFileUnclosedField(reader, &column, text, sizeof text);
    if (column) Tell(ctx, GRE_NOTE_QUOTE_UNCLOSED, 0, column, text, length);
}

// The line being left: what it held past the inputs.
void LeaveLine(GreEngineContext* ctx, TextSource* reader) {
    GreDataFileNotes* notes = ctx->dataNotes;
    if (!notes || !notes->onLine) return;
    notes->onLine = false;
    TellOfExtraFields(ctx, reader);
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
    GreDataFileNotes* notes = new (std::nothrow) GreDataFileNotes;
    if (!notes) {
        CloseHandle(file);
        return 0;
    }
    if (ctx->inputCount) {
        std::vector<uint16_t> types;
        TextOpenFault fault = TEXT_OPEN_NO_MEMORY;
        if (ColumnTypes(ctx, types) && types.size() <= 0xFFFF)
            reader = TextFileOpen(file, static_cast<uint16_t>(types.size()), types.data(), FALSE, &fault);
        notes->types.swap(types);
        if (!reader) {
            if (notText) *notText = fault == TEXT_OPEN_NOT_TEXT;
            delete notes;
            CloseHandle(file);
            return 0;
        }
    }
    ctx->dataFile = file;
    ctx->dataReader = reader;
    ctx->dataNotes = notes;
    // Codes 4 and 5 are always taken.
    GreSendOwn(ctx, WM_GRE_SET_FETCH_CALLBACK, 5, reinterpret_cast<LPARAM>(&GreInputFilePosition));
    GreSendOwn(ctx, WM_GRE_SET_FETCH_CALLBACK, 4, reinterpret_cast<LPARAM>(&GreInputFileGetValue));
    ctx->ownFetch = GRE_OWN_FETCH_DATA_FILE;
    return 1;
}

std::vector<std::vector<GreSampleCell>> GreSampleDataFile(GreEngineContext* ctx, uint32_t rows,
                                                          std::vector<csvtext::NumberForm>* forms) {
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
        if (forms && reader)
            for (size_t i = 0; i < types.size(); ++i) forms->push_back(TextFileConventions(reader)->form(i));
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
    // A run closed before the rows ended: what was read is told all the same.
    if (ctx->dataReader) LeaveLine(ctx, ctx->dataReader);
    TellCounts(ctx);
    delete ctx->dataNotes;
    ctx->dataNotes = nullptr;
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
    LeaveLine(ctx, reader);
    GreDataFileNotes* notes = ctx->dataNotes;
    if (mode == 1) {
        // A new pass over the rows counts afresh.
        TellCounts(ctx);
        if (notes) notes->row = 0;
    }
    if (TextFileRewind(reader, mode == 2)) {
        if (notes) ++notes->row, notes->onLine = true;
        TellOfFile(ctx, reader);
        TellOfUnclosedQuote(ctx, reader);
        return TRUE;
    }
    TellCounts(ctx);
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
        if (TellOfValue(ctx, reader, column)) {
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
    case GRE_TYPE_DATE: {
        // An empty or unreadable date leaves the 13 zero bytes of the null date; one
        // that does not read is told.
        const bool read = TextFileReadRow(reader, column, sizeof cell->value, value) != 0;
        TellOfValue(ctx, reader, column, read ? 0u : uint32_t{GRE_ROW_NOT_A_DATE});
        return TRUE;
    }
    case GRE_TYPE_NUMBER: {
        // Straight into the decimal cell: a double would lose digits.
        const bool read = TextFileReadRow(reader, column, sizeof cell->value, value) != 0;
        if (!read) ToolsNumSetNull(value);
        TellOfValue(ctx, reader, column, read ? 0u : uint32_t{GRE_ROW_NOT_A_NUMBER});
        return TRUE;
    }
    case GRE_TYPE_OBJECT:
        std::memset(value, 0, sizeof cell->value);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT GreGetValueNotice(GreEngineContext* ctx, WPARAM wParam, LPARAM lParam) {
    if (wParam == GRE_VALUE_NOTICE_LINE) return ctx && ctx->valueNotice && ctx->dataNotes ? ctx->dataNotes->toldLine : 0;
    if (wParam == GRE_VALUE_NOTICE_SO_FAR) return ctx && ctx->valueNotice && ctx->dataNotes && ctx->dataNotes->soFar ? 1 : 0;
    if (wParam == GRE_VALUE_NOTICE_COUNTS) return ctx ? TellCountsSoFar(ctx) : 0;
    if (!ctx || !GreArgIsPointer(lParam)) return 0;
    auto* about = reinterpret_cast<GreValueNoticeText*>(lParam);
    *about = ctx->valueNotice ? *ctx->valueNotice : GreValueNoticeText{};
    return ctx->valueNotice ? 1 : 0;
}
