/*
 * Moves lengths and counts between dialog fields and variables, and refuses bad input with a
 * message. Each DDX_Length makes its control the current one, and a DDV check that follows relies
 * on this for the focus when it fails. Failing does not return to the caller, so the rest of an
 * exchange is skipped after the first refusal.
 */
#include "lengthddx.h"

#include <cstdio>
#include <string>

#include "hvctl.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {
void showHalvern(CDataExchange* exchange, const std::string& text) {
    const CString caption = ClLoadString(HVIDS_CAPTION);
    const HWND owner = exchange->m_pDlgWnd->m_hWnd;
    modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION); });
}

// The message with %1 and %2 put in.
std::string withBounds(UINT id, const std::string& first, const std::string& second) {
    std::string text = static_cast<const char*>(ClLoadString(id));
    // Each mark is replaced once, at its first place, and a message that lacks a mark is left as
    // it is.
    for (auto [mark, value] : {std::pair<const char*, const std::string*>{"%1", &first}, {"%2", &second}}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, 2, *value);
    }
    return text;
}

// A length as the fields show it: inches with three decimals, or metric text.
std::string lengthText(int32_t value, int metric) {
    char text[TOOLS_FIXED_TEXT_SIZE] = {};
    if (metric)
        ToolsMetricToText(value, 0, text);
    else
        ToolsFixedToText(value, 0, text, 3);
    return text;
}
}  // namespace

void DDX_Length(CDataExchange* exchange, int id, int32_t& value, int metric) {
    exchange->PrepareEditCtrl(id);
    HWND dialog = exchange->m_pDlgWnd->m_hWnd;
    BOOL ok = FALSE;
    // The field is read in both directions: when saving for its value, when loading to see whether
    // it must be rewritten. With a value of 1250 in inches, a typed "1.25" is kept and not turned
    // into "1.250".
    const int32_t read = ToolsGetDlgItemFixed(dialog, id, &ok, 0, metric, 3);
    if (!exchange->m_bSaveAndValidate) {
        // A text that already reads as the value stays as the user typed it.
        if (ok && read == value) return;
        SetDlgItemTextA(dialog, id, lengthText(value, metric).c_str());
        return;
    }
    // Fail leaves the function, so the variable keeps its old value when the text can't be read.
    if (!ok) {
        showHalvern(exchange, static_cast<const char*>(ClLoadString(HVIDP_PARSE_NUMBER)));
        exchange->Fail();
    }
    value = read;
}

void DDX_Length(CDataExchange* exchange, int id, uint32_t& value, int metric) {
    // The work is done on a signed copy. If the exchange fails, the last line is not reached and
    // the caller's value is unchanged.
    int32_t signedValue = int32_t(value);
    DDX_Length(exchange, id, signedValue, metric);
    value = uint32_t(signedValue);
}

void FailLengthRange(CDataExchange* exchange, int32_t minimum, int32_t maximum, int metric, UINT messageId) {
    showHalvern(exchange, withBounds(messageId, lengthText(minimum, metric), lengthText(maximum, metric)));
    exchange->Fail();
}

void DDV_LengthRange(CDataExchange* exchange, int32_t value, int32_t minimum, int32_t maximum, int metric) {
    // Both bounds are allowed values, and nothing is checked while the fields are being filled.
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    FailLengthRange(exchange, minimum, maximum, metric, HVIDP_NUMBER_RANGE);
}

void DDV_LengthRange(CDataExchange* exchange, uint32_t value, uint32_t minimum, uint32_t maximum, int metric) {
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    FailLengthRange(exchange, int32_t(minimum), int32_t(maximum), metric, HVIDP_NUMBER_RANGE);
}

void DDV_CountRange(CDataExchange* exchange, uint32_t value, uint32_t minimum, uint32_t maximum) {
    if (!exchange->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
    showHalvern(exchange, withBounds(HVIDP_COUNT_RANGE, std::to_string(minimum), std::to_string(maximum)));
    exchange->Fail();
}
