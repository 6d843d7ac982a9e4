// The object-model API as a host reaches it: parvane.dll loaded by name and its
// exports found by name; helpers that find a report's engine window, answer the
// engine's message boxes and make scratch files.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cgreapi.h"
#include "greproto.h"

struct Api {
    decltype(&CGRE_ReportOpenReportFromFile) OpenReportFromFile;
    decltype(&CGRE_ReportOpenReportFromMemory) OpenReportFromMemory;
    decltype(&CGRE_ReportOpenReportNew) OpenReportNew;
    decltype(&CGRE_ReportSaveToFile) SaveToFile;
    decltype(&CGRE_ReportSaveToMemory) SaveToMemory;
    decltype(&CGRE_ReportClose) Close;
    decltype(&CGRE_BaseDestroy) BaseDestroy;
    decltype(&CGRE_BaseGetUserLong) BaseGetUserLong;
    decltype(&CGRE_BaseSetUserLong) BaseSetUserLong;
    decltype(&CGRE_ReportGetDefaultFont) GetDefaultFont;
    decltype(&CGRE_ReportGetPageMargins) GetPageMargins;
    decltype(&CGRE_ReportSetPageMargins) SetPageMargins;
};

// The exports of parvane.dll, loaded on first use; a missing export fails the test.
const Api& api();

// Any export of parvane.dll by name, typed as cgreapi.h declares it (null, and a
// failure, when it is not exported).
FARPROC ApiProc(const char* name);
#define API(name) (reinterpret_cast<decltype(&name)>(reinterpret_cast<void*>(ApiProc(#name))))

// A small report built through the exports alone: inputs Name (string) and Amount
// (number), a break group on Name with its header and footer, the detail block with
// one line of two fields (Name and Amount), a string variable Note, and the formulas
// that the fields show.
struct ApiReport {
    ApiReport();
    ~ApiReport();
    ApiReport(const ApiReport&) = delete;
    ApiReport& operator=(const ApiReport&) = delete;
    HWND engine = nullptr;
    HGREREPORT report = nullptr;
    DWORD name = 0, amount = 0, group = 0, header = 0, footer = 0, detailGroup = 0, detail = 0;
    DWORD line = 0, nameField = 0, amountField = 0, note = 0;
    HGEECONTEXT formulas = 0;
    HGEEFORMULA nameFormula = 0, amountFormula = 0;
};

class CGREReport;
// The report of an ApiReport as this program's own report object, opened from the
// report's saved image: runs, page moves, printing and events are the report object's
// operations, called here.
std::unique_ptr<CGREReport> LocalCopy(const ApiReport& r);

// Rows of the host for the report's inputs (name, amount), through the API's row and
// value callbacks; the value callback fails at failRow (from 1).
struct HostRows {
    std::vector<std::pair<const char*, int>> rows = {{"Alder", 1}, {"Alder", 2}, {"Birch", 3}};
    size_t at = 0;
    size_t failRow = 0;
};
BOOL CALLBACK HostRowProc(HGREREPORT, LONG mode, LPARAM user);
BOOL CALLBACK HostValueProc(HGREREPORT, DWORD, LONG index, CGREValue* value, LPARAM user);

// A host string's text (empty for 0), and the string freed.
std::string TakeHostString(HostString& string);

// The engine windows of this thread, in no particular order.
std::vector<HWND> EngineWindows();
// How many loads of the module the loader counts (the pins a library holds on itself
// included); -1 when the module is not loaded.
int LoadCountOf(HMODULE module);
// The engine window that a call made, given the windows there were before it.
HWND NewEngineWindow(const std::vector<HWND>& before);

// Counts the message boxes shown while it lives, answering each with OK.
class BoxAnswerer {
public:
    BoxAnswerer();
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;
    int count() const;
};

// A file name in the temporary folder, deleted with the object.
class ScratchFile {
public:
    explicit ScratchFile(const char* prefix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const char* path() const { return path_.c_str(); }
    std::vector<unsigned char> bytes() const;
    void write(const std::vector<unsigned char>& bytes) const;

private:
    std::string path_;
};

// The sample report of the examples, as a path that the library can open.
std::string SampleReportPath();
