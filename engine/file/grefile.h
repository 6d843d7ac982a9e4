// Report files and report memory blocks: opening, saving, and the engine messages
// that do them.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "grefilex.h"

struct GreEngineContext;

// Builds the whole model from a stream. Refused (0, nothing changes, no message)
// while a run is open, while the engine holds a report, or without a stream. On
// success the listeners hear one notice that the report was created. A load that
// fails part way leaves no report behind. The stream is closed unless keepOpen.
int GreOpenReportFile(GreEngineContext* ctx, const GreFileOps* ops, const char* fileName, GreStream stream,
                      bool keepOpen);
// A report file: 1 loaded, 0 not (the file is closed exactly once).
int GreLoadReportFromFile(GreEngineContext* ctx, const char* fileName);
// A report stream in a global-memory block, which stays as the caller gave it.
int GreLoadReportFromMemory(GreEngineContext* ctx, HGLOBAL block);
// Whether the file can be opened for reading as a load opens it. A load of such a file
// that fails has told the user why; one that cannot be opened fails without a word, and
// the caller names the file.
bool GreReportFileOpens(const char* fileName);

// Saves to a file through a temporary file in the target's folder that replaces the
// target only when every record was written: 1, or 0 with the old target untouched.
// Mode 1 design, 2 run, other: as the run is.
int GreEngineSaveReport(GreEngineContext* ctx, uint32_t mode, const char* target);
// Saves into the caller's block (a new one when the variable holds none); the
// variable holds the block's handle afterwards, trimmed to the records.
int GreEngineSaveReportToMemory(GreEngineContext* ctx, uint32_t mode, HGLOBAL* block);

// The temporary file of a save: "hvl", eight hexadecimal digits of the target's name
// and ".tmp", in the target's drive and folder; the same for every program that saves
// the target. 0 when the path is too long.
int GreTemporarySavePath(const char* target, char* path, size_t size);
// Writes through a temporary file: takes the target's turn (waiting a little for
// another program's save of it), creates the file with the operations, lets the writer
// fill it, and replaces the target with it only when the writer answered 1. Answers
// 1 when the target holds what was written; on failure the target is as it was and
// the temporary file is gone. The messages of a failed create or rename are shown.
using GreStreamWriter = int (*)(void* user, const GreFileOps* ops, GreStream stream);
int GreSaveThroughTemporary(GreEngineContext* ctx, const GreFileOps* ops, const char* target, const char* temporary,
                            GreStreamWriter writer, void* user);

// Why a file could not be made or written, from the system's error and what the path is
// (a folder, a read-only file, a file held open, a path too long): "it is a folder", "another program
// holds it open". The text alone, and the path with it: "C:\r\x.hvl: it is a folder."
std::string GreFileFaultReason(const char* path, DWORD error);
std::string GreFileFaultText(const char* path, DWORD error);
// The same for a file that could not be opened for reading: "there is no such file",
// "another program holds it open".
std::string GreFileReadFaultReason(const char* path, DWORD error);
std::string GreFileReadFaultText(const char* path, DWORD error);
// The system's own text of an error, without its closing stop; its number when the
// system has no text for it.
std::string GreSystemErrorText(DWORD error);

// Why a print failed, in a user's words, after what it went to: the printer's name, or
// the file a print into a file writes ("PDF: there is no printer of that name.",
// "C:\out\r.prn: its folder does not exist."). One text for each print result; the
// job's status and the system's error tell a failed job apart.
struct GrePrintFault {
    uint16_t result;       // GrePrintResult
    uint16_t jobStatus;    // TOOLS_JOB_... when the job ran
    const char* printer;   // the report's printer
    const char* file;      // the file printed into, or null for the printer
    DWORD systemError;     // when the job could not begin or end, else 0
    int32_t firstPage;     // the range asked for (0: all pages)
    int32_t lastPage;
    uint8_t pastTheEnd;    // the range begins after the report's last page
};
std::string GrePrintFaultText(const GrePrintFault& fault);

// A report file's message box (under "Report File", hand icon, task-modal): the text of
// the string, then the file and the reason (above) when a path is given.
void GreFileMessage(GreEngineContext* ctx, UINT textId, const char* path, DWORD error);
// The target of the file save that runs on this thread; null outside a save.
const char* GreFileSaveTarget();

LRESULT GreOnReportLoad(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnReportLoadMemory(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnReportSave(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GreOnReportSaveMemory(GreEngineContext* ctx, UINT message, WPARAM wParam, LPARAM lParam);

extern "C" {
// The description text of a report file (its record 18, within the first records),
// cut to the buffer: 1 when found, else 0 with an empty buffer. Exported by name.
BOOL WINAPI GreGetReportFileDesc(LPCSTR fileName, LPSTR buffer, WORD size);
}
