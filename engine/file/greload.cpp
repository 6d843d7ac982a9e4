// Opening a report: from a file or from a caller's memory block, and the description
// text of a report file for hosts that list reports.
#include <cstring>

#include "grectx.h"
#include "grefile.h"
#include "grefo103r.h"

int GreLoadReportFromFile(GreEngineContext* ctx, const char* fileName) {
    if (!ctx || !fileName) return 0;
    GreFileOps ops;
    GreGetFileOps(GRE_STREAM_FILE, &ops);
    const GreStream stream = ops.open(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (stream == GRE_NO_STREAM) return 0;
    // The stream is handed over here and not closed by this function, unlike in the memory variant
    // below, which closes its own.
    return GreOpenReportFile(ctx, &ops, fileName, stream, false);
}

// Memory has no file name, so an empty one is passed on. The stream is closed whether or not the
// load succeeded.
int GreLoadReportFromMemory(GreEngineContext* ctx, HGLOBAL block) {
    if (!ctx || !block) return 0;
    GreFileOps ops;
    GreGetFileOps(GRE_STREAM_MEMORY, &ops);
    // A stream opened for reading never writes the variable it is given.
    HGLOBAL handle = block;
    const GreStream stream = ops.open(&handle, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (stream == GRE_NO_STREAM) return 0;
    const int result = GreOpenReportFile(ctx, &ops, "", stream, true);
    ops.close(stream);
    return result;
}

// Tests only that the file can be opened for reading; its contents are not looked at, so a file
// that is no report also gives true.
bool GreReportFileOpens(const char* fileName) {
    if (!fileName || !*fileName) return false;
    GreFileOps ops;
    GreGetFileOps(GRE_STREAM_FILE, &ops);
    const GreStream stream = ops.open(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (stream == GRE_NO_STREAM) return false;  // the system's reason stays the last error
    ops.close(stream);
    return true;
}

// The file name arrives as a pointer in lParam. A null ctx makes the load return 0, so ctx->report
// is read only after a successful load.
LRESULT GreOnReportLoad(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    return GreLoadReportFromFile(ctx, reinterpret_cast<const char*>(lParam)) ? ctx->report : 0;
}

// Here the memory handle arrives in wParam, not in lParam.
LRESULT GreOnReportLoadMemory(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreLoadReportFromMemory(ctx, reinterpret_cast<HGLOBAL>(wParam)) ? ctx->report : 0;
}

extern "C" BOOL WINAPI GreGetReportFileDesc(LPCSTR fileName, LPSTR buffer, WORD size) {
    // Emptied before the arguments are checked, so that a FALSE result leaves an empty string
    // wherever there is a buffer to hold one.
    if (buffer && size) buffer[0] = '\0';
    if (!fileName || !buffer || !size) return FALSE;
    GreReportReader reader;
    GreGetFileOps(GRE_STREAM_FILE, &reader.ops);
    reader.stream = reader.ops.open(fileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (reader.stream == GRE_NO_STREAM) return FALSE;
    reader.remaining = GreStreamRemaining(&reader.ops, reader.stream);
    BOOL found = FALSE;
    if (GreReadFileRecord(&reader, true) == 1) {
        // Looks at no more than three records after the first, and stops early at the description
        // or at a failed read.
        for (int k = 0; k < 3 && !found && GreReadFileRecord(&reader, false) == 1; ++k) {
            if (reader.type != GRE_REC_DESCRIPTION) continue;
            const GreRecordIn record(reader.buffer, reader.length);
            // Leaves out the 8 bytes before the text and 2 more: a record of 50 bytes has room for
            // 40. A record of 10 bytes or fewer gives 0 instead of wrapping around.
            const uint32_t room = reader.length > 10 ? reader.length - 10 : 0;
            const uint8_t* text = record.bytes(8, room);
            if (!text) break;
            const size_t n = strnlen(reinterpret_cast<const char*>(text), room);
            // Keeps one byte for the terminator: a text of 30 characters in a buffer of 20 is cut
            // to 19.
            const size_t copy = n < size ? n : static_cast<size_t>(size) - 1;
            std::memcpy(buffer, text, copy);
            buffer[copy] = '\0';
            found = TRUE;
        }
    }
    // Every path after a successful open ends here, so the stream and the reader are released
    // whether or not a text was found.
    reader.ops.close(reader.stream);
    GreFreeReader(&reader);
    return found;
}
