/*
 * Moves values between a page's controls and plain variables. The typed exchanges each pass a
 * small step to one template, which sets up the class library's data exchange and turns a refusal
 * into a false result. The remaining helpers call Windows directly on the page's handle.
 */
#include "pagedata.h"

#include "cgraph.h"
#include "chartmessages.h"
#include "graphnumbers.h"
#include "clddx.h"
#include "cldialog.h"
#include "clexcept.h"

void ChartPrompt(const char* text) { ChartMessageBox(text, kGraphComponentTitle); }

namespace {

// One step of the class library's exchange on the page; false when it refused.
template <typename Step>
bool exchange(HWND page, bool save, Step&& step) {
    // The lock must outlive the data exchange and the step, as both use the temporary object, so
    // it is declared first.
    CTempMapLock lock;  // the page's object is a temporary one
    CDataExchange data(CWnd::FromHandle(page), save);
    data.m_prompt = ChartPrompt;
    try {
        step(&data);
    } catch (const CUserException&) {
        // Only a refusal by the user exception ends here; other exceptions pass on to the caller.
        return false;
    }
    return true;
}

}  // namespace

bool IsChecked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
void SetChecked(HWND page, int id, bool checked) { CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED); }
void EnableItem(HWND page, int id, bool enabled) { EnableWindow(::GetDlgItem(page, id), enabled); }

std::string ItemText(HWND page, int id) {
    // Holds 260 characters and the terminator, and longer text is cut. Zeroing it gives an empty
    // string if nothing is read.
    char text[MAX_PATH + 1] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

void ExchangeRadio(HWND page, int firstId, int& value, bool save) {
    exchange(page, save, [&](CDataExchange* data) { DDX_Radio(data, firstId, value); });
}

bool ExchangeInt(HWND page, int id, int& value, bool save) {
    return exchange(page, save, [&](CDataExchange* data) { DDX_Text(data, id, value); });
}

bool ExchangeIntIn(HWND page, int id, int& value, bool save, const GraphRange& range) {
    return exchange(page, save, [&](CDataExchange* data) {
        DDX_Text(data, id, value);
        // The variable already holds the typed number when the range check refuses it, so callers
        // must not use it after a false result.
        DDV_MinMaxInt(data, value, range.low, range.high);
    });
}

bool ExchangeIntUpTo(HWND page, int id, int& value, bool save, const GraphRange& range) {
    return exchange(page, save, [&](CDataExchange* data) {
        DDX_Text(data, id, value);
        // With a range of 1 to 10, for example, 11 is refused while 0 passes.
        if (value > range.high) DDV_MinMaxInt(data, value, range.low, range.high);
    });
}

bool ExchangeDouble(HWND page, int id, double& value, bool save, double largest) {
    return exchange(page, save, [&](CDataExchange* data) {
        // Prepares the control first, so that a failure knows which one to focus.
        HWND control = data->PrepareEditCtrl(id);
        const GraphPunctuation punctuation = GraphPunctuation::System();
        if (!save) return (void)SetWindowTextA(control, TypedNumberText(value, punctuation).c_str());
        const std::string text = ItemText(page, id);
        const TypedNumber read = ReadTypedNumber(text, punctuation);
        const std::string refusal = TypedNumberRefusal(text, read, punctuation, largest);
        if (!refusal.empty()) {
            data->Prompt(refusal.c_str());
            // Fail leaves the step by exception, so a refused text never reaches the assignment
            // and the variable keeps its old number.
            data->Fail();
        }
        value = read.value;
    });
}
