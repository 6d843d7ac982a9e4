// The data exchange of texts, check boxes, radio groups and list and combo indexes
// between a dialog's controls and its object's fields (the integer exchange is in
// cldialog.h). None of these refuses a value.
#pragma once
#include <windows.h>

#include "cldialog.h"
#include "clstring.h"

void DDX_Text(CDataExchange* exchange, int id, CString& value);
// 0 clear, 1 checked, 2 indeterminate.
void DDX_Check(CDataExchange* exchange, int id, int& value);
// The group starting at the radio button id: the index of the checked button, -1 for none.
void DDX_Radio(CDataExchange* exchange, int id, int& value);
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
