// Why a print failed, in words a user can act on: the one text every box or notice of a
// failed print gives after the system's own "Print Report Failed".
#include <string>

#include "grefile.h"
#include "greproto.h"
#include "spoolturn.h"
#include "wendrix.h"

namespace {

std::string RangeText(const GrePrintFault& fault) {
    if (fault.pastTheEnd) return "the report ends before page " + std::to_string(fault.firstPage);
    return "pages " + std::to_string(fault.firstPage) + " to " + std::to_string(fault.lastPage) +
           " are no range of pages";
}

// Why the file cannot be written, asked of the file itself: the spooler's own error
// for a file it could not make is not the file's (Wine answers "invalid handle"). 0
// when it can be written; a file made by the asking is gone again.
DWORD WriteError(const char* path) {
    const bool existed = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(file);
    if (!existed) DeleteFileA(path);
    return 0;
}

// A job that the spooler refused or stopped: a file that could not be made says why as
// a save does; a printer's queue gives the system's reason when there is one.
std::string SpoolerText(const GrePrintFault& fault, const char* what) {
    if (fault.file && *fault.file) {
        if (const DWORD error = WriteError(fault.file)) return GreFileFaultReason(fault.file, error);
    }
    std::string text = what;
    if (fault.systemError) text += " (" + GreSystemErrorText(fault.systemError) + ")";
    return text;
}

std::string Reason(const GrePrintFault& fault) {
    switch (fault.result) {
    case GRE_PRINT_NO_REPORT: return "there is no report to print";
    case GRE_PRINT_NO_RUN: return "the report is not running";
    case GRE_PRINT_WRONG_DEVICE: return "it is neither a printer nor a text device";
    case GRE_PRINT_NOT_LISTED: return "there is no printer of that name";
    case GRE_PRINT_NO_PORT: return "the printer has no port to print to";
    case GRE_PRINT_NO_DC:
    case GRE_PRINT_NO_PRINTER_DC: return "the printer could not be opened";
    case GRE_PRINT_BAD_RANGE: return RangeText(fault);
    case GRE_PRINT_NO_COPIES: return "the number of copies is below 1";
    case GRE_PRINT_NOT_STARTED: return SpoolerText(fault, "the printer's queue refused the job");
    case GRE_PRINT_NO_MEMORY: return "there is not enough memory";
    case GRE_PRINT_NO_DISK: return "the disk is full";
    case GRE_PRINT_CANCELLED: return "the print was cancelled";
    case GRE_PRINT_WAITS: return "the printer is paused; the report waits in its queue and prints when the printer is resumed";
    default:
        if (fault.jobStatus == TOOLS_JOB_TURN_LOST)
            return "the print stood still so long that another program's print took the printer; its pages "
                   "were dropped, print it again";
        if (fault.jobStatus == TOOLS_JOB_SPOOL_ERROR || fault.systemError)
            return SpoolerText(fault, "the printer's queue stopped the job");
        return "the job stopped before its end";
    }
}

}  // namespace

std::string GrePrintFaultText(const GrePrintFault& fault) {
    const bool toFile = fault.file && *fault.file;
    std::string subject = toFile ? fault.file : fault.printer && *fault.printer ? fault.printer : "The printer";
    return subject + ": " + Reason(fault) + ".";
}
