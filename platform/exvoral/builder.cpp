// The formula builder: a modal dialog that edits a formula's text (or a new formula's
// name and text), offers the context's items and functions, and checks by parsing.
#include <string>

#include "api.h"
#include "builder_ids.h"
#include "compiler.h"
#include "context.h"
#include "modalloop.h"

using namespace exv;

namespace {

// Lives on the stack of GEEBuildExpression while the modal dialog runs. It holds handles and ids
// instead of pointers, and each use looks them up again, because the context or the formula can go
// away while the dialog handles messages.
struct Builder {
    HEC hec;
    uint32_t edited;  // 0 for a new formula
    HEXP result = nullptr;
    int lastList = IDC_GEE_ITEMS;
};

// The extra character makes room for the terminator. GetWindowTextA returns the count without it,
// so the second resize trims the string to the real text.
std::string windowText(HWND w) {
    std::string s(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(w, s.data(), static_cast<int>(s.size()))));
    return s;
}

const char* typeWord(Type t) { return t == Type::Number ? "a number" : t == Type::Date ? "a date/time" : "a string"; }

// The entries are the very text that insertChoice puts into the formula: a bare name for a value,
// a name with "()" for a call.
void fillLists(HWND dlg, const Context& ctx, uint32_t edited) {
    const HWND items = GetDlgItem(dlg, IDC_GEE_ITEMS), functions = GetDlgItem(dlg, IDC_GEE_FUNCTIONS);
    for (const Item* v : ctx.values()) SendMessageA(items, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v->name.c_str()));
    for (size_t i = 0; i < ctx.count(); ++i) {
        const Expression* e = ctx.at(i);
        // Generated formulas cannot be called by name, and the edited formula calling itself would
        // be circular, so neither is offered.
        if (e->generated || e->id == edited) continue;
        const std::string call = e->name + "()";
        SendMessageA(items, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(call.c_str()));
    }
    for (const Item* f : ctx.functions()) {
        const std::string call = f->name + "()";
        SendMessageA(functions, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(call.c_str()));
    }
}

void setStatus(HWND dlg, const std::string& s) { SetDlgItemTextA(dlg, IDC_GEE_STATUS, s.c_str()); }

// Shows the error in the status line and selects its span in the text (or the name).
void showError(HWND dlg, const GEEERROR& e, bool inName) {
    // Positions count from 0 and are shown from 1: an error at position 4 reads "character 5".
    setStatus(dlg, std::string(errorText(e.code)) + (inName ? " (name)" : " (character " + std::to_string(e.position + 1) + ")"));
    const HWND edit = GetDlgItem(dlg, inName ? IDC_GEE_NAME : IDC_GEE_TEXT);
    if (inName) SendMessageA(edit, EM_SETSEL, 0, -1);
    else SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(e.position), static_cast<LPARAM>(e.position + e.length));
    SetFocus(edit);
}

// Takes the selection of the list used last, or that of the other list if the first has none. With
// no selection in either, nothing happens.
void insertChoice(HWND dlg, Builder& b) {
    int list = b.lastList;
    LRESULT sel = SendDlgItemMessageA(dlg, list, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) {
        list = list == IDC_GEE_ITEMS ? IDC_GEE_FUNCTIONS : IDC_GEE_ITEMS;
        sel = SendDlgItemMessageA(dlg, list, LB_GETCURSEL, 0, 0);
    }
    if (sel == LB_ERR) return;
    // LB_GETTEXTLEN does not count the terminator that LB_GETTEXT writes, hence the extra
    // character, which the resize below removes again.
    std::string entry(static_cast<size_t>(SendDlgItemMessageA(dlg, list, LB_GETTEXTLEN, sel, 0)) + 1, '\0');
    entry.resize(static_cast<size_t>(SendDlgItemMessageA(dlg, list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(entry.data()))));
    const HWND edit = GetDlgItem(dlg, IDC_GEE_TEXT);
    // TRUE makes the insertion undoable. Selected text is replaced, otherwise the entry goes in at
    // the caret.
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(entry.c_str()));
    if (list == IDC_GEE_FUNCTIONS) {  // the caret goes between the parentheses
        DWORD end = 0;
        SendMessageA(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        // After the insertion the caret stands behind ")". With "Mod()" put into an empty field it
        // is at 5 and moves to 4. Calls of named formulas from the items list keep the caret
        // behind, because they take no arguments.
        SendMessageA(edit, EM_SETSEL, end - 1, end - 1);
    }
    SetFocus(edit);
}

// Compiles the text and drops the body, so the stored formula stays as it is. Passing the edited
// formula as self lets a circular call be found here instead of only on OK.
void check(HWND dlg, Builder& b) {
    Context* ctx = findContext(b.hec);
    if (!ctx) return;
    GEEERROR e;
    const std::string text = windowText(GetDlgItem(dlg, IDC_GEE_TEXT));
    if (BodyPtr body = compileText(*ctx, text, b.edited ? ctx->find(toHexp(b.edited)) : nullptr, e))
        setStatus(dlg, std::string("The formula is correct; its result is ") + typeWord(body->type) + ".");
    else
        showError(dlg, e, false);
}

// OK: the edited formula takes the text, or the new one is made; errors keep the dialog.
void accept(HWND dlg, Builder& b) {
    // The context or the edited formula may have gone since the dialog opened. Then there is
    // nothing to save to, and the dialog closes as if cancelled.
    Context* ctx = findContext(b.hec);
    if (!ctx) {
        EndDialog(dlg, 0);
        return;
    }
    const std::string text = windowText(GetDlgItem(dlg, IDC_GEE_TEXT));
    GEEERROR e;
    if (b.edited) {
        Expression* x = ctx->find(toHexp(b.edited));
        if (!x) {
            EndDialog(dlg, 0);
            return;
        }
        // Unchanged text is not compiled again, but the formula's handle is still returned as the
        // result.
        if (x->text != text && !ctx->setText(*x, text, e)) return showError(dlg, e, false);
        b.result = toHexp(x->id);
    } else {
        const std::string name = windowText(GetDlgItem(dlg, IDC_GEE_NAME));
        Expression* x = ctx->create(text, name, e);
        // Only the two name errors point at the name field. Other codes carry a position in the
        // text.
        if (!x) return showError(dlg, e, e.code == GEE_ERR_BAD_NAME || e.code == GEE_ERR_NAME_IN_USE);
        b.result = toHexp(x->id);
    }
    EndDialog(dlg, 1);
}

// WM_INITDIALOG brings the Builder in lp, and DWLP_USER keeps it for later messages. Messages that
// arrive earlier find a null pointer, which is why WM_COMMAND tests b.
INT_PTR CALLBACK builderProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    auto* b = reinterpret_cast<Builder*>(GetWindowLongPtrA(dlg, DWLP_USER));
    // An exception must not pass through the Windows code that calls this procedure, so it ends
    // here and shows in the status line.
    try {
        switch (msg) {
        case WM_INITDIALOG: {
            b = reinterpret_cast<Builder*>(lp);
            SetWindowLongPtrA(dlg, DWLP_USER, lp);
            const Context* ctx = findContext(b->hec);
            const Expression* x = ctx && b->edited ? ctx->find(toHexp(b->edited)) : nullptr;
            SendDlgItemMessageA(dlg, IDC_GEE_NAME, EM_LIMITTEXT, 64, 0);
            if (x) {
                // A generated name is left out and the field stays blank. The field is read-only
                // for an existing formula because accept then changes only the text.
                if (!x->generated) SetDlgItemTextA(dlg, IDC_GEE_NAME, x->name.c_str());
                SendDlgItemMessageA(dlg, IDC_GEE_NAME, EM_SETREADONLY, TRUE, 0);
                SetDlgItemTextA(dlg, IDC_GEE_TEXT, x->text.c_str());
            }
            if (ctx) fillLists(dlg, *ctx, b->edited);
            EnableWindow(GetDlgItem(dlg, IDC_GEE_HELP), ctx && !ctx->helpDirectory.empty());
            SetFocus(GetDlgItem(dlg, IDC_GEE_TEXT));
            // FALSE tells the dialog manager that the focus has been set here; TRUE would move it
            // to the default control.
            return FALSE;
        }
        case WM_COMMAND:
            if (!b) break;
            switch (LOWORD(wp)) {
            case IDC_GEE_ITEMS:
            case IDC_GEE_FUNCTIONS:
                // Remembered because pressing the Insert button takes the focus away from the list
                // the user chose from.
                if (HIWORD(wp) == LBN_SETFOCUS || HIWORD(wp) == LBN_SELCHANGE) b->lastList = LOWORD(wp);
                if (HIWORD(wp) == LBN_DBLCLK) {
                    b->lastList = LOWORD(wp);
                    insertChoice(dlg, *b);
                }
                return TRUE;
            case IDC_GEE_INSERT: insertChoice(dlg, *b); return TRUE;
            case IDC_GEE_CHECK: check(dlg, *b); return TRUE;
            case IDOK: accept(dlg, *b); return TRUE;
            case IDCANCEL: EndDialog(dlg, 0); return TRUE;
            case IDC_GEE_HELP:
                if (const Context* ctx = findContext(b->hec); ctx && !ctx->helpDirectory.empty()) {
                    std::string path = ctx->helpDirectory;
                    if (path.back() != '\\' && path.back() != '/') path += '\\';
                    path += "EXVORAL.HLP";
                    // A nonzero help value opens that topic, zero opens the help finder.
                    WinHelpA(dlg, path.c_str(), ctx->helpValue ? HELP_CONTEXT : HELP_FINDER,
                             static_cast<ULONG_PTR>(ctx->helpValue));
                }
                return TRUE;
            }
            break;
        }
    } catch (...) {
        setStatus(dlg, errorText(GEE_ERR_NO_MEMORY));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

extern "C" HEXP WINAPI GEEBuildExpression(HWND owner, HEC context, HEXP expression, LONG_PTR) {
    return guarded<HEXP>(nullptr, [&]() -> HEXP {
        Context* ctx = findContext(context);
        if (!ctx) return nullptr;
        // A null expression asks for a new formula. One that is not null must belong to this
        // context.
        if (expression && !ctx->find(expression)) return nullptr;
        Builder b{context, idOf(expression)};
        const INT_PTR r = modalloop::Run(owner, INT_PTR{0}, [&] {
            return DialogBoxParamA(libraryModule(), MAKEINTRESOURCEA(IDD_GEE_BUILDER), owner, builderProc,
                                   reinterpret_cast<LPARAM>(&b));
        });
        // Only accept ends the dialog with 1, after it has set the result. Cancelling gives 0 and
        // a dialog that could not be created gives -1, and both return null.
        return r == 1 ? b.result : nullptr;
    });
}
