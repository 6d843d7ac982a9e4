// The data exchange of check boxes, radio groups, list and combo selections, texts and
// numbers (the integer exchange is in cldialog.h), and the control objects a dialog
// keeps for its controls. Loading sets the controls
// from the fields; saving reads them back, and a text that does not read as a number
// is refused as the integer exchange refuses one (its message, its control focused
// with the text selected, the later steps skipped).
#pragma once
#include <windows.h>

#include <string>

#include "cldialog.h"
#include "clstring.h"

// 0 unchecked, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* exchange, int id, int& value);
// The radio buttons of the group that starts at the id (up to the next control that
// starts a group): the index of the checked one, -1 when none is.
void DDX_Radio(CDataExchange* exchange, int id, int& value);
// The selected entry of a single-selection list box or of a list combo box, -1 for none.
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_Text(CDataExchange* exchange, int id, CString& value);
// A number: blanks around it allowed, nothing else after it; shown with enough digits
// to read back the same value.
void DDX_Text(CDataExchange* exchange, int id, double& value);
void DDX_Text(CDataExchange* exchange, int id, float& value);
// A text of at most `count` characters: loading limits the last control exchanged to
// that many, saving refuses a longer value ("Enter no more than N characters.").
void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count);
// Subclasses the control with the object the first time (the object keeps it after).
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);

// Reads a text as the number exchange does; false for anything else than a number. The
// fixed form ("." the point, include/fixednumber.h) whatever the host's C locale.
bool ClParseDouble(const char* text, double& value);
// A number as the number exchange shows it: "%g" form in the fixed form, with the
// fewest digits that read back the same value (as a float, for a float).
std::string ClNumberText(double value);
std::string ClNumberText(float value);
// Refuses the text of the last control exchanged as no number, as the number exchange
// does: its message, the control focused with its text selected, the exchange stopped.
[[noreturn]] void ClRefuseNumber(CDataExchange* exchange);
