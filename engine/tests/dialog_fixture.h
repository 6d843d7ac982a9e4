// Driving modal dialogs as a user would: each dialog or message box that comes up gets
// the next step of a script, run from the dialog's own message loop once it is shown;
// the steps set controls and press buttons with the messages a user's actions send.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

using DialogStep = std::function<void(HWND dialog)>;

// Runs the action; the dialogs it opens take the steps in order, each shown first.
// Answers the number of steps that ran. A dialog that its step left open is cancelled,
// and one that no step is left for is cancelled too. An empty step (nullptr) counts its
// dialog and leaves it alone: one that the program ends itself, as a progress dialog.
int RunDialogs(const std::function<void()>& action, std::vector<DialogStep> steps);

// A step that posts the host's quit (with its exit code) and leaves its dialog to the
// dialog's own loop, which the quit then ends: nothing cancels it. `first` runs before,
// with the dialog.
DialogStep QuitStep(int exitCode, DialogStep first = nullptr);
// The quit waiting for this thread's loop, taken: its exit code, or -1 when none waits.
int TakeQuit();

// A button pressed (its click, as the mouse gives it); a disabled button does nothing.
void Press(HWND dialog, int id);
// Text typed into an edit (or a combo box's edit): the control gets the focus first.
void Type(HWND dialog, int id, const std::string& text);
// An entry of a list or combo box chosen by its text (or its index), with the
// selection-change notice; a double-click in a list box.
void Choose(HWND dialog, int id, const std::string& text);
void ChooseIndex(HWND dialog, int id, int index);
void DoubleClick(HWND dialog, int id);
// The platform's file dialog: the file's name typed, then OK.
void PickFile(HWND dialog, const char* path);
// A control's text, its list's entries and its selection.
std::string TextOf(HWND dialog, int id);
int Selection(HWND dialog, int id);
bool Checked(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
bool Visible(HWND dialog, int id);
// The control that has the focus, as an id (0 for none).
int FocusId(HWND dialog);
// The text of a message box (its longest static).
std::string BoxText(HWND box);
// Whether the dialog is still up (not ended).
bool StillOpen(HWND dialog);
