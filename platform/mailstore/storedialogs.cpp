/*
 * Builds each dialog's template in memory and runs it modally, so no dialog resource is needed. A
 * caller adds its controls, keeps a state struct on its own stack and passes its address through
 * Run to the dialog procedure, which fills it in before ending the dialog. The caller reads the
 * state once Run has returned and writes to its output arguments only for IDOK, so a cancel leaves
 * them untouched. List boxes are unsorted, and a position in one is used as the index into the
 * vector it was filled from, so both must keep the same order.
 */
#include "storedialogs.h"

#include <cstring>

#include "mailstore.h"
#include "modalloop.h"

namespace mailstore {

namespace {

// A dialog template made in memory, in the platform's published layout: the header,
// then each control on a 32-bit boundary.
class Template {
public:
    Template(const std::string& caption, short cx, short cy) {
        Put32(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER);
        Put32(0);
        // Two 32-bit values come first, so the control count is word 4; it starts at zero and
        // Control raises it in place.
        countAt_ = words_.size();
        Put16(0);
        Put16(0), Put16(0), Put16(cx), Put16(cy);
        Put16(0), Put16(0);  // no menu, the standard class
        PutText(caption);
        // DS_SETFONT in the style above makes the platform expect a point size and a typeface name
        // right after the caption.
        Put16(8);
        PutText("MS Shell Dlg");
    }
    void Control(WORD atom, const std::string& text, WORD id, DWORD style, short x, short y, short cx, short cy) {
        // Pads to an even count of words, which is a 32-bit boundary. In the logon template the
        // first label ends at word 58 and the edit after it takes 13 words, so at 71 one zero word
        // goes in and the next control starts at 72.
        if (words_.size() % 2) Put16(0);
        Put32(WS_CHILD | WS_VISIBLE | style);
        Put32(0);
        Put16(x), Put16(y), Put16(cx), Put16(cy), Put16(id);
        Put16(0xFFFF), Put16(atom);
        PutText(text);
        // No creation data follows; the platform reads this count for each control, even when it
        // is zero.
        Put16(0);
        ++words_[countAt_];
    }
    void Button(const std::string& text, WORD id, short x, short y, short cx, bool isDefault = false) {
        Control(0x80, text, id, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, cx, 14);
    }
    void Label(const std::string& text, short x, short y, short cx) { Control(0x82, text, 0xFFFF, 0, x, y, cx, 9); }
    void Edit(WORD id, DWORD style, short x, short y, short cx) {
        Control(0x81, "", id, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | style, x, y, cx, 12);
    }
    void List(WORD id, short x, short y, short cx, short cy) {
        // LBS_SORT is left out on purpose of the indexes: a sorted box would give positions that
        // no longer match the vectors.
        Control(0x83, "", id, WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, x, y, cx, cy);
    }
    INT_PTR Run(HWND parent, DLGPROC procedure, void* state) const {
        const HWND owner = parent && IsWindow(parent) ? parent : nullptr;
        // A quit that ends the dialog answers Cancel, not the platform's OK.
        return modalloop::Run(owner, INT_PTR{IDCANCEL}, [&] {
            return DialogBoxIndirectParamA(StoreModule(), reinterpret_cast<const DLGTEMPLATE*>(words_.data()), owner,
                                           procedure, reinterpret_cast<LPARAM>(state));
        });
    }

private:
    void Put16(WORD w) { words_.push_back(w); }
    void Put32(DWORD d) { Put16(LOWORD(d)), Put16(HIWORD(d)); }
    // A template holds UTF-16 text even for the A form of the dialog call, so the text is
    // converted from the ANSI code page. The limit of 511 keeps the last element zero, which ends
    // the loop.
    void PutText(const std::string& text) {
        wchar_t wide[512] = {};
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide, 511);
        for (const wchar_t* c = wide; *c; ++c) Put16(*c);
        Put16(0);
    }

    std::vector<WORD> words_;
    size_t countAt_ = 0;
};

// WM_INITDIALOG brings the pointer given to Run, and it is kept in the dialog's user slot for
// later messages. Messages sent before it, such as WM_SETFONT, get null, so a procedure may use
// the state only for WM_INITDIALOG and the commands it handles.
template <typename State>
State* StateOf(HWND dialog, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return reinterpret_cast<State*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Text longer than 511 characters is cut to fit the buffer, and an empty field gives an empty
// string.
std::string ItemText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

struct LogonState {
    std::string profile, password;
};

INT_PTR CALLBACK LogonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    LogonState* state = StateOf<LogonState>(dialog, message, lParam);
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        state->profile = ItemText(dialog, MAILSTORE_LOGON_PROFILE);
        state->password = ItemText(dialog, MAILSTORE_LOGON_PASSWORD);
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

struct ChooseState {
    // Borrowed from the caller of ChooseOne, whose vector outlives the modal run.
    const std::vector<Person>* people;
    int chosen = -1;
};

INT_PTR CALLBACK ChooseProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    ChooseState* state = StateOf<ChooseState>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        for (const auto& p : *state->people)
            SendDlgItemMessageA(dialog, MAILSTORE_CHOOSE_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>((p.name + " <" + p.address + ">").c_str()));
        SendDlgItemMessageA(dialog, MAILSTORE_CHOOSE_LIST, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // With nothing selected this is LB_ERR, a negative value that ChooseOne turns down.
        state->chosen = static_cast<int>(SendDlgItemMessageA(dialog, MAILSTORE_CHOOSE_LIST, LB_GETCURSEL, 0, 0));
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

struct AddressState {
    std::vector<Person> book;
    int fields = 0;
    std::vector<StoredRecipient> lists[3];
};

// Indexed by recipient class less one, like AddressState::lists.
constexpr int kListIds[3] = {MAILSTORE_TO_LIST, MAILSTORE_CC_LIST, MAILSTORE_BCC_LIST};

void FillList(HWND dialog, const AddressState& state, int which) {
    const HWND list = GetDlgItem(dialog, kListIds[which]);
    // With fewer than three fields some list boxes were never made, though WM_INITDIALOG tries all
    // three.
    if (!list) return;
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const auto& r : state.lists[which])
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r.name.c_str()));
}

INT_PTR CALLBACK AddressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    AddressState* state = StateOf<AddressState>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        for (const auto& p : state->book)
            SendDlgItemMessageA(dialog, MAILSTORE_BOOK_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
        for (int i = 0; i < 3; ++i) FillList(dialog, *state, i);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    // The three add buttons must have consecutive ids in the order To, CC, BCC, since the list
    // index is the distance from the first: the CC button gives 1, and its recipients get class 2.
    if (id >= MAILSTORE_ADD_TO && id <= MAILSTORE_ADD_BCC && HIWORD(wParam) == BN_CLICKED) {
        const auto picked = SendDlgItemMessageA(dialog, MAILSTORE_BOOK_LIST, LB_GETCURSEL, 0, 0);
        if (picked < 0 || static_cast<size_t>(picked) >= state->book.size()) return TRUE;
        const int which = id - MAILSTORE_ADD_TO;
        const Person& p = state->book[picked];
        state->lists[which].push_back({static_cast<ULONG>(which + 1), p.name, p.address});
        FillList(dialog, *state, which);
        return TRUE;
    }
    if (id == MAILSTORE_REMOVE) {
        // Each list box has its own selection, so one click can remove an entry from up to three
        // lists.
        for (int i = 0; i < 3; ++i) {
            const auto selected = SendDlgItemMessageA(dialog, kListIds[i], LB_GETCURSEL, 0, 0);
            // A class without a list box has an empty vector, so the size check refuses whatever
            // the send to the missing control answers.
            if (selected >= 0 && static_cast<size_t>(selected) < state->lists[i].size()) {
                state->lists[i].erase(state->lists[i].begin() + selected);
                FillList(dialog, *state, i);
            }
        }
        return TRUE;
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

bool AskLogon(HWND parent, std::string& profile, std::string& password) {
    Template t("Mail Logon", 200, 70);
    // Each label goes directly before its edit, because its access key moves the focus to the next
    // control that can take it.
    t.Label("&Profile:", 7, 9, 50);
    t.Edit(MAILSTORE_LOGON_PROFILE, 0, 60, 7, 133);
    t.Label("P&assword:", 7, 27, 50);
    t.Edit(MAILSTORE_LOGON_PASSWORD, ES_PASSWORD, 60, 25, 133);
    t.Button("OK", IDOK, 89, 49, 50, true);
    t.Button("Cancel", IDCANCEL, 143, 49, 50);
    LogonState state;
    if (t.Run(parent, LogonProc, &state) != IDOK) return false;
    profile = state.profile;
    password = state.password;
    return true;
}

bool ChooseOne(HWND parent, const std::string& typed, const std::vector<Person>& people, Person& chosen) {
    Template t("Choose a Recipient", 220, 120);
    t.Label("More than one person is called \"" + typed + "\":", 7, 7, 206);
    t.List(MAILSTORE_CHOOSE_LIST, 7, 19, 206, 76);
    t.Button("OK", IDOK, 109, 99, 50, true);
    t.Button("Cancel", IDCANCEL, 163, 99, 50);
    ChooseState state{&people};
    // A dialog that could not be created answers neither IDOK nor a choice, and so counts as
    // cancelled.
    if (t.Run(parent, ChooseProc, &state) != IDOK || state.chosen < 0 ||
        static_cast<size_t>(state.chosen) >= people.size())
        return false;
    chosen = people[state.chosen];
    return true;
}

bool AddressBookDialog(HWND parent, const std::string& caption, int fields, const std::string& firstLabel,
                       std::vector<StoredRecipient>& recipients) {
    AddressState state;
    state.book = AddressBook();
    state.fields = fields < 0 ? 0 : fields > 3 ? 3 : fields;
    // Recipients of a class the dialog has no list for stay as they came: they are
    // neither shown nor changed, and come back with the others.
    std::vector<StoredRecipient> unshown;
    for (const auto& r : recipients) {
        // A class outside 1 to 3 goes with To, but the recipient keeps its own class value.
        const int which = r.recipClass >= 1 && r.recipClass <= 3 ? static_cast<int>(r.recipClass) - 1 : 0;
        if (which < state.fields)
            state.lists[which].push_back(r);
        else
            unshown.push_back(r);
    }
    Template t(caption.empty() ? "Address Book" : caption, 300, 186);
    t.Label("&Address book:", 7, 7, 120);
    t.List(MAILSTORE_BOOK_LIST, 7, 18, 120, 142);
    const char* names[3] = {"&To ->", "&CC ->", "&BCC ->"};
    for (int i = 0; i < state.fields; ++i) {
        // Rows start at 18, 66 and 114; lists 42 high leave a gap of 6 between them.
        const short y = static_cast<short>(18 + 48 * i);
        t.Button(i == 0 && !firstLabel.empty() ? firstLabel : names[i], static_cast<WORD>(MAILSTORE_ADD_TO + i), 133,
                 y, 44);
        t.List(static_cast<WORD>(kListIds[i]), 183, y, 110, 42);
    }
    if (state.fields > 0) t.Button("&Remove", MAILSTORE_REMOVE, 133, 163, 44);
    t.Button("OK", IDOK, 189, 165, 50, true);
    t.Button("Cancel", IDCANCEL, 243, 165, 50);
    if (t.Run(parent, AddressProc, &state) != IDOK) return false;
    // The result is grouped by list, not in the order it came: with one field, To A, CC B, To C
    // comes back as A, C, B.
    recipients.clear();
    for (const auto& list : state.lists) recipients.insert(recipients.end(), list.begin(), list.end());
    recipients.insert(recipients.end(), unshown.begin(), unshown.end());
    return true;
}

}  // namespace mailstore
