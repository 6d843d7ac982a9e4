// A host frame of the tests' own with Design windows in it, parvane.dll loaded by name.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "greproto.h"
#include "plxdesign.h"

namespace dsntest {

// The library, loaded once for the whole program.
HMODULE Library();

// A top-level host window that records the WM_COMMAND events it receives. Its close
// (close box, Alt+F4, WM_CLOSE) goes when mayClose, if given, lets it.
class HostFrame {
public:
    HostFrame();
    ~HostFrame();
    HWND hwnd() const { return hwnd_; }
    std::vector<WPARAM> commands;
    std::function<bool()> mayClose;

private:
    HWND hwnd_ = nullptr;
};

DesignCreateRecord Record(const char* file = nullptr, uint32_t flags = 0);
// A visible child Design window over the record.
HWND CreateDesign(HWND parent, DesignCreateRecord* record, int width = 760, int height = 560);
// A Design window over the sample report, in design (its ribbon and blocks built).
HWND SampleInDesign(HWND parent, int width = 760, int height = 560, bool sampleRows = false);
// Dispatches whatever waits.
void Pump();
// A file of the temporary folder; a copy of the sample report there, so that saving never
// touches the original.
std::string TempPath(const char* name);
std::string SampleCopy(const char* name);
// Writes the bytes of the text to the file, replacing it.
void WriteFileText(const std::string& path, const std::string& text);
// An input of the report after the input `after` (0: first); its handle, 0 when refused.
uint32_t CreateInput(HWND engine, const char* name, uint16_t type, uint32_t after);
// A report as the designer program makes one over a CSV file, in a new Design window
// in design: the inputs in their order, the file linked, the default layout. The
// inputs' handles go to `made` when given.
struct InputSpec {
    const char* name;
    uint16_t type;
};
HWND NewReportOverCsv(HWND parent, const std::string& csv, const std::vector<InputSpec>& inputs,
                      std::vector<uint32_t>* made = nullptr);
// The Design window's report written to the path, then the window closed without a
// question; false when the report was not written.
bool SaveAndClose(HWND design, const std::string& path);
// The clipboard's text, empty when it holds none.
std::string ClipboardText(HWND owner);
// The number of lines of the report's block at row and slot.
uint32_t LineCount(HWND engine, int row, int slot);
HWND EngineOf(HWND design);
// Blocks of the report by row and slot: 0 when none.
uint32_t BlockOf(HWND engine, int row, int slot);
std::vector<uint32_t> ObjectsOf(HWND engine, uint16_t mask);
uint16_t KindOf(HWND engine, uint32_t object);
HWND CaptionOf(HWND design, int row, int slot);
std::string TextOf(HWND window);
// Clicks a window at a client point with the given keys (MK_ bits).
void Click(HWND window, int x, int y, WPARAM keys = 0, UINT message = WM_LBUTTONDOWN);
// A field's information from the engine; its formula text too when a buffer is given.
GreFieldInfo FieldInfo(HWND engine, uint32_t field, char* text = nullptr, uint32_t size = 0);
// The text of a field's formula.
std::string FormulaText(HWND engine, uint32_t field);
// The window's picture from the screen into a PNG file; false when it could not.
bool Capture(HWND window, const std::string& path, std::vector<uint8_t>* rgb, int* width, int* height);

}  // namespace dsntest

namespace dsntest {

// A dialog or message box that came up while an action ran: its caption and, for a
// message box, its text.
struct SeenDialog {
    std::string caption, text;
};
// What the user does in one dialog; the step posts the button it presses.
using DialogStep = void (*)(HWND dialog, LPARAM value);
struct DialogAnswer {
    DialogStep step;
    LPARAM value;
};
// Runs the action, answering the dialogs that come up in order; a dialog beyond the
// answers given is cancelled. Message boxes and the dialogs of the engine and the
// platform count; a window with Cancel alone (a progress window) is left alone.
std::vector<SeenDialog> AnswerDialogs(void (*action)(void*), void* context, std::vector<DialogAnswer> answers);
// Sends the message to the window with the dialogs answered; the seen dialogs go to
// `seen` when given. Answers the message's result.
LRESULT SendAnswered(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::vector<DialogAnswer> answers,
                     std::vector<SeenDialog>* seen = nullptr);
// Steps: press a button (value: its id); type a path into a file dialog and confirm.
void Press(HWND dialog, LPARAM button);
void ChooseFile(HWND dialog, LPARAM path);

}  // namespace dsntest
