// The designer's own rows for its preview: a comma-separated file linked to the report
// (its path kept in the report's file description), read through the engine's
// delimited text reader, or, without a link, 320 generated sample rows. A linked file
// that cannot be opened keeps the report's link as stored: the report has no rows until
// the file is there again, and it is never fed sample rows in the file's place.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clfiledlg.h"
#include "diclave.h"
#include "grefile.h"
#include "greheld.h"
#include "gretxtfile.h"
#include "plxinst.h"
#include "wendrix.h"

namespace {

constexpr int kSampleRows = 320;
constexpr int kHookData = 506;

using LinkDescription = GreFileDescription;

HTEXTSRC Source(const DesignerInstance* inst) { return static_cast<HTEXTSRC>(inst->textSource); }

LinkDescription ReadDescription(const DesignerInstance* inst) {
    LinkDescription d = {};
    d.notLinked = 1;
    SendEngine(inst, WM_GRE_GET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
    d.path[sizeof d.path - 1] = 0;
    return d;
}

// The file open for reading, or null with the system's reason in `error`.
HANDLE OpenDataFile(const char* path, DWORD* error = nullptr) {
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (error) *error = file == INVALID_HANDLE_VALUE ? GetLastError() : NO_ERROR;
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// One box for a data file that cannot be opened: the file and why, in words a user
// can act on.
void TellDataFileNotOpened(DesignerInstance* inst, const char* path, DWORD error) {
    const std::string why = GreFileReadFaultText(path, error);
    MessageBoxString(inst, inst->design, IDS_DSN_CSV_OPEN_ERROR, IDS_DSN_FILE_LINK, MB_OK | MB_ICONEXCLAMATION,
                     why.c_str());
}

void CloseDataFile(DesignerInstance* inst) {
    if (inst->linkFile) CloseHandle(inst->linkFile);
    inst->linkFile = nullptr;
}

void WriteNotLinked(DesignerInstance* inst) {
    LinkDescription d = {};
    d.notLinked = 1;
    SendEngine(inst, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
}

int DaysIn(int month, int year) {
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return (year % 4 == 0 && year != 0) ? 29 : 28;
    default: return 31;
    }
}

// A string value goes into the engine's buffer when it fits its 64 bytes, else into a
// block of the tools library that the run then owns.
BOOL PutText(GreValueCell* cell, const char* text, uint32_t width) {
    char* buffer = nullptr;
    memcpy(&buffer, cell->value, sizeof buffer);
    if (!buffer || width > 64) {
        buffer = static_cast<char*>(ToolsMemAlloc(width));
        if (!buffer) return FALSE;
        memcpy(cell->value, &buffer, sizeof buffer);
    }
    memcpy(buffer, text, width);
    return TRUE;
}

BOOL SampleValue(DesignerInstance* inst, GreValueCell* cell, uint32_t input) {
    switch (cell->type) {
    case GRE_TYPE_DATE: {
        const int month = rand() % 12 + 1;
        const int year = rand() % 100;
        const int day = rand() % DaysIn(month, year) + 1;
        const int hour = rand() % 24, minute = rand() % 60, second = rand() % 60;
        char text[40];
        snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", month, day, year, hour, minute, second);
        ToolsPictureRequest r = {};
        ToolsPictureInit(&r);
        r.kind = TOOLS_PIC_DATETIME;
        r.text = text;
        r.picture1 = "M/d/yy";
        lstrcpynA(r.timeSep, ":", sizeof r.timeSep);
        if (ToolsPictureParseDate(&r)) cell->value[0] = static_cast<unsigned char>(datdti(cell->value + 1, &r.date));
        return TRUE;
    }
    case GRE_TYPE_NUMBER: {
        char text[32];
        const int whole = rand(), part = rand();
        snprintf(text, sizeof text, "%d.%d", whole, part);
        ToolsNumFromText(cell->value, text);
        return TRUE;
    }
    case GRE_TYPE_STRING: {
        char text[48];
        const int width = SampleStringText(inst->rowCounter, input, text, sizeof text);
        return PutText(cell, text, static_cast<uint32_t>(width));
    }
    default: return FALSE;
    }
}

BOOL LinkedValue(DesignerInstance* inst, GreValueCell* cell, uint32_t input) {
    HTEXTSRC source = Source(inst);
    const auto column = static_cast<uint16_t>(input);
    switch (cell->type) {
    case GRE_TYPE_DATE: {
        if (TextFileFieldLength(source, column) == 0) {
            memset(cell->value, 0, sizeof cell->value);
            return TRUE;
        }
        if (TextFileGetField(source, column, 13, cell->value, nullptr) == 13) return TRUE;
        memset(cell->value, 0, sizeof cell->value);
        // The message names the whole path: room for it and the numbers.
        const LinkDescription d = ReadDescription(inst);
        char format[128] = {}, caption[41] = "VELMORA Fanteska";
        LoadStringA(inst->module, IDS_DSN_CSV_DATE_ERROR, format, sizeof format);
        LoadStringA(inst->module, IDS_DSN_CAPTION, caption, sizeof caption);
        std::vector<char> text(sizeof format + sizeof d.path + 32);
        snprintf(text.data(), text.size(), format, d.path, static_cast<int>(input), inst->rowCounter);
        // Rows are read while a page is made: the first bad date of a column is told,
        // once the page is drawn.
        const std::string key = "PLXLINK date " + std::to_string(input);
        GreMessageBox(inst->design, text.data(), caption, MB_OK | MB_ICONEXCLAMATION, key.c_str());
        return FALSE;
    }
    case GRE_TYPE_NUMBER: {
        unsigned char number[13] = {};
        if (TextFileFieldLength(source, column) == 0 || TextFileGetField(source, column, 13, number, nullptr) != 13)
            ToolsNumSetNull(cell->value);
        else memcpy(cell->value, number, 13);
        return TRUE;
    }
    case GRE_TYPE_STRING: {
        const uint32_t width = TextFileFieldWidth(source, column);
        if (!width) return FALSE;
        std::string text(width, '\0');
        TextFileGetField(source, column, width, text.data(), nullptr);
        return PutText(cell, text.c_str(), width);
    }
    case GRE_TYPE_OBJECT: memset(cell->value, 0, sizeof cell->value); return TRUE;
    default: return FALSE;
    }
}

BOOL CALLBACK GetLinkedRow(HWND engine, uint32_t, uint32_t mode, uintptr_t) {
    DesignerInstance* inst = InstanceOfEngine(engine);
    if (!inst) {
        InternalError("PLXLINK", 514);
        return FALSE;
    }
    if (!inst->notLinked) {
        inst->rowCounter = mode == GRE_FETCH_FIRST ? 1 : inst->rowCounter + 1;
        // No source (the file could not be opened again, or runs here do not prepare
        // one): there are no rows.
        if (!inst->textSource) return FALSE;
        return TextFileRewind(Source(inst), mode == GRE_FETCH_NEXT) ? TRUE : FALSE;
    }
    if (mode == GRE_FETCH_FIRST) {
        inst->rowCounter = 1;
        inst->rowRemainder = 0;
        return TRUE;
    }
    ++inst->rowCounter;
    inst->rowRemainder = inst->rowCounter % 12;
    return inst->rowCounter <= kSampleRows ? TRUE : FALSE;
}

BOOL CALLBACK GetLinkedValue(HWND engine, uint32_t, uint32_t, GreValueCell* cell, uint32_t index, uint32_t,
                             uintptr_t) {
    DesignerInstance* inst = InstanceOfEngine(engine);
    if (!inst) {
        InternalError("PLXLINK", 562);
        return FALSE;
    }
    if (!cell) return FALSE;
    if (inst->notLinked) return SampleValue(inst, cell, index);
    if (!inst->textSource) return FALSE;
    return LinkedValue(inst, cell, index);
}

}  // namespace

// The sentence "A Bb Ccc Dddd Eeeee Ffffff Ggggggg Hhhhhhhh " from its s-th word on,
// s = (row + input - 1) mod 8 (8 for 0). Answers the text's size with its zero.
int SampleStringText(int32_t row, uint32_t input, char* out, size_t size) {
    int s = static_cast<int>((row + static_cast<int64_t>(input) - 1) % 8);
    if (s <= 0) s += 8;
    std::string text;
    for (int i = 0; i < 9 - s; ++i) {
        text += static_cast<char>(64 + s + i);
        text.append(static_cast<size_t>(s + i - 1), static_cast<char>(96 + s + i));
        text += ' ';
    }
    if (out && size) lstrcpynA(out, text.c_str(), static_cast<int>(size));
    return static_cast<int>(text.size()) + 1;
}

bool FeedsSampleRows(const DesignerInstance* inst) { return inst->linkEnabled && inst->notLinked; }

int InstallLinkedDataCallbacks(DesignerInstance* inst) {
    SendEngine(inst, WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_RECORD_USER,
               reinterpret_cast<LPARAM>(static_cast<GreRecordUserProc>(GetLinkedRow)));
    SendEngine(inst, WM_GRE_SET_FETCH_CALLBACK, GRE_FETCH_VALUE_BUFFERS,
               reinterpret_cast<LPARAM>(static_cast<GreValueProc4>(GetLinkedValue)));
    return 1;
}

int ChooseLinkedDataFile(DesignerInstance* inst) {
    const LinkDescription old = ReadDescription(inst);
    const char* proposed = !inst->notLinked && old.path[0] ? old.path : nullptr;
    char filter[128] = "Comma Separated Values (*.csv)|*.CSV||", extension[8] = "CSV";
    char title[64] = "Open Link File - ", untitled[64] = "Untitled";
    LoadStringA(inst->module, IDS_DSN_CSV_FILTER, filter, sizeof filter);
    LoadStringA(inst->module, IDS_DSN_CSV_EXTENSION, extension, sizeof extension);
    LoadStringA(inst->module, IDS_DSN_LINK_TITLE, title, sizeof title);
    LoadStringA(inst->module, IDS_DSN_UNTITLED, untitled, sizeof untitled);
    const std::string caption = std::string(title) + (proposed ? proposed : untitled);
    CFileDialog dialog(TRUE, extension, proposed,
                       OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN, filter,
                       inst->design);
    dialog.m_ofn.lpstrTitle = caption.c_str();
    dialog.m_ofn.lCustData = kHookData;
    const LoopHold<DesignerInstance> loop(inst);
    if (dialog.DoModal() != IDOK || loop.WindowGone()) return 0;
    const CString path = dialog.GetPathName();
    DWORD error = NO_ERROR;
    HANDLE file = OpenDataFile(path, &error);
    if (!file) {
        // The chosen file is named, not only reported as an internal error.
        TellDataFileNotOpened(inst, path, error);
        return 0;
    }
    SendEngine(inst, WM_GRE_RELEASE_CLIPBOARD, 1);
    LinkDescription d = {};
    d.notLinked = 0;
    lstrcpynA(d.path, path, sizeof d.path);
    inst->notLinked = 0;
    SendEngine(inst, WM_GRE_SET_FILE_DESC, 0, reinterpret_cast<LPARAM>(&d));
    CloseDataFile(inst);
    inst->linkFile = file;
    InstallLinkedDataCallbacks(inst);
    return 1;
}

// The report is written as not linked whenever its description says linked, open file
// or not.
int UnlinkDataFile(DesignerInstance* inst) {
    if (inst->linkFile || !ReadDescription(inst).notLinked) {
        SendEngine(inst, WM_GRE_RELEASE_CLIPBOARD, 1);
        WriteNotLinked(inst);
    }
    CloseDataFile(inst);
    inst->notLinked = 1;
    // A run over the file put the engine's own reader of it in the fetch callbacks' place:
    // the sample rows that the preview's mark and the question before an output speak of
    // are fed again.
    InstallLinkedDataCallbacks(inst);
    return 1;
}

int OpenLinkedDataFile(DesignerInstance* inst) {
    InstallLinkedDataCallbacks(inst);
    CloseDataFile(inst);
    const LinkDescription d = ReadDescription(inst);
    if (d.notLinked || !d.path[0]) {
        inst->notLinked = 1;
        return 1;
    }
    // Linked, whether or not the file opens: the link is the user's and stays as
    // stored (a save writes it back unchanged).
    inst->notLinked = 0;
    DWORD error = NO_ERROR;
    if (HANDLE file = OpenDataFile(d.path, &error)) {
        inst->linkFile = file;
        return 1;
    }
    TellDataFileNotOpened(inst, d.path, error);
    return 0;
}

int PrepareLinkedDataSource(DesignerInstance* inst) {
    if (!inst->linkEnabled || inst->notLinked) return 1;
    if (!inst->linkFile) {
        // The file could not be opened before: it may be there again now. A run
        // without it would have no rows; it is refused, once, with why.
        const LinkDescription d = ReadDescription(inst);
        DWORD error = NO_ERROR;
        inst->linkFile = OpenDataFile(d.path, &error);
        if (!inst->linkFile) {
            TellDataFileNotOpened(inst, d.path, error);
            return 0;
        }
    }
    GrePageInfo info = {};
    SendItemMessage(inst, WM_GRE_REPORT_GET_PAGE_INFO, inst->report, &info);
    if (!info.inputCount) {
        MessageBoxString(inst, inst->design, IDS_DSN_CSV_NO_INPUTS, IDS_DSN_CAPTION, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    std::vector<uint16_t> types;
    for (uint32_t input = info.firstInput; input && types.size() < info.inputCount;) {
        GreInputInfo in = {};
        if (!SendItemMessage(inst, WM_GRE_INPUT_GET_INFO, input, &in)) break;
        types.push_back(in.type == GRE_TYPE_DATE ? TEXT_COLUMN_DATETIME
                                                 : in.type == GRE_TYPE_NUMBER ? TEXT_COLUMN_NUMBER : TEXT_COLUMN_TEXT);
        input = in.next;
    }
    TextOpenFault fault = TEXT_OPEN_OK;
    inst->textSource = TextFileOpen(inst->linkFile, static_cast<uint16_t>(types.size()), types.data(), TRUE, &fault);
    if (!inst->textSource) {
        // The file and the reason, so that a user knows what to mend.
        const std::string what = std::string(ReadDescription(inst).path) + ": " + TextOpenFaultText(fault) + ".";
        MessageBoxString(inst, inst->design, IDS_DSN_CSV_FAILED, IDS_DSN_CAPTION, MB_OK | MB_ICONEXCLAMATION,
                         what.c_str());
        return 0;
    }
    return 1;
}

int CloseLinkedDataSource(DesignerInstance* inst) {
    if (!inst->notLinked && inst->textSource) {
        TextFileClose(Source(inst));
        inst->textSource = nullptr;
    }
    if (inst->linkFile) {
        CloseDataFile(inst);
        const LinkDescription d = ReadDescription(inst);
        // A file that cannot be opened again is told by the next run that needs it
        // (which tries again first): one fault, one box.
        inst->linkFile = d.notLinked ? nullptr : OpenDataFile(d.path);
    }
    return 1;
}

// The report goes away: its link state with it.
void ForgetLinkedData(DesignerInstance* inst) {
    if (inst->textSource) TextFileClose(Source(inst));
    inst->textSource = nullptr;
    CloseDataFile(inst);
    inst->notLinked = 1;
}

// The data file the report is linked to; empty when it is linked to none.
std::string LinkedDataPath(const DesignerInstance* inst) {
    const LinkDescription d = ReadDescription(inst);
    return d.notLinked ? std::string() : std::string(d.path);
}
