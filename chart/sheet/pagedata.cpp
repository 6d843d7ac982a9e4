#include "pagedata.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cgraph.h"
#include "chartmessages.h"
#include "cldialog.h"

namespace {

bool onlyBlanks(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return *p == 0;
}

bool refuse(HWND page, int id, const char* prompt) {
    ChartMessageBox(prompt, kGraphComponentTitle);
    HWND control = GetDlgItem(page, id);
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
    return false;
}

std::string textOf(HWND page, int id) {
    char text[256] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

}  // namespace

bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void SetChecked(HWND page, int id, bool checked) { CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED); }
void EnableItem(HWND page, int id, bool enabled) { EnableWindow(GetDlgItem(page, id), enabled); }

void ExchangeRadio(HWND page, int firstId, int count, int& value, bool save) {
    if (save) {
        value = -1;
        for (int i = 0; i < count; ++i)
            if (IsChecked(page, firstId + i)) value = i;
        return;
    }
    for (int i = 0; i < count; ++i) SetChecked(page, firstId + i, i == value);
}

bool ParseDouble(const char* text, double& value) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (!*text) return false;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !onlyBlanks(end)) return false;
    value = v;
    return true;
}

bool ExchangeInt(HWND page, int id, int& value, bool save) {
    if (!save) {
        SetDlgItemInt(page, id, static_cast<UINT>(value), TRUE);
        return true;
    }
    if (!ClParseInt(textOf(page, id).c_str(), value)) return refuse(page, id, "Please enter an integer.");
    return true;
}

bool ExchangeDouble(HWND page, int id, double& value, bool save) {
    if (!save) {
        char text[64];
        std::snprintf(text, sizeof text, "%.15g", value);
        SetDlgItemTextA(page, id, text);
        return true;
    }
    if (!ParseDouble(textOf(page, id).c_str(), value)) return refuse(page, id, "Please enter a number.");
    return true;
}
