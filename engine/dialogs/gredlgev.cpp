// Format Variables (GREDLGEV): the report's variables, their names and types.
#include <algorithm>
#include <cstring>

#include "exvoral.h"
#include "gredlg.h"
#include "gredlgids.h"
#include "gredlgnames.h"
#include "grectx.h"
#include "greerror.h"
#include "grehandlers.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Supplies the variable-specific callbacks for a names dialog shared with other kinds of object.
// That dialog edits a working list of entries, using read to load a variable, check and prepare to
// vet a typed name, and apply to bring the report into line with the list. An entry with handle 0
// is a variable not yet created. Changes go to the engine by messages, and apply returns the names
// it refused.
std::string nameOf(HWND engine, uint32_t variable) {
    char name[80] = {};
    GreDlgSendBlock(engine, WM_GRE_VARIABLE_GET_NAME, variable, reinterpret_cast<uintptr_t>(name));
    return std::string(name, strnlen(name, sizeof name));
}

// A type outside the four known ones is reported as an internal error and then treated as a
// string, so the variable still gets an entry and one of the type buttons fits it.
bool read(HWND engine, uint32_t object, GreNameEntry* out) {
    auto type = static_cast<uint16_t>(SendMessageA(engine, WM_GRE_VARIABLE_GET_TYPE, 0, static_cast<LPARAM>(object)));
    if (type != GRE_TYPE_STRING && type != GRE_TYPE_NUMBER && type != GRE_TYPE_DATE && type != GRE_TYPE_OBJECT) {
        GreInternalError("GREDLGEV", 964);
        type = GRE_TYPE_STRING;
    }
    const std::string name = nameOf(engine, object);
    *out = GreNameEntry{type, object, name, name, 0};
    return true;
}

bool check(HWND dialog, HWND engine, uintptr_t expressions, const std::vector<GreNameEntry>& working,
           const std::string& name, int except) {
    // The engine's name rule, case ignored: the variables' names as the working list
    // holds them, the other kinds' as the report holds them.
    if (const UINT held = GreNameHeldMessage(engine, name, GRE_KIND_VARIABLE, 0)) return GreDlgRefuse(dialog, held);
    // The entry at index except is passed over, so a variable being edited does not clash with its
    // own name. A negative value passes over none.
    for (size_t i = 0; i < working.size(); ++i)
        if (static_cast<int>(i) != except && GreSameName(working[i].name, name))
            return GreDlgRefuse(dialog, IDS_VARIABLE_EXISTS);
    // The empty test comes first, so the expression library is asked only about names with at
    // least one character.
    if (name.empty() || !GEEValidName(reinterpret_cast<HEC>(expressions), name.c_str(), 0)) {
        modalloop::Run(dialog, IDOK, [&] {
            return MessageBoxA(dialog, "Invalid Variable name.", "GREDLGEV Error...", MB_OK | MB_ICONEXCLAMATION);
        });
        return false;
    }
    return true;
}

bool askAdd(HWND dialog) {
    return modalloop::Run(dialog, IDNO, [&] {
               return MessageBoxA(dialog, "Add the defined variable?", "GREDLGEV Question...", MB_YESNO | MB_ICONQUESTION);
           }) == IDYES;
}

// Leading white space is not part of the name: the name checked is the name kept.
std::string prepare(const std::string& typed) { return ToolsStrSkipSpace(typed.c_str()); }

bool rename(HWND engine, uint32_t variable, const std::string& name) {
    return GreDlgSendBlock(engine, WM_GRE_VARIABLE_SET_NAME, variable, reinterpret_cast<uintptr_t>(name.c_str())) != 0;
}

// The order matters: deletions free their names for the renames, and creations come last, when
// names given up by a rename are free too. For example, with A deleted, B renamed to A and a new
// B, each step finds its name unused.
std::vector<std::string> apply(HWND engine, std::vector<GreNameEntry>& working) {
    std::vector<GreNameEntry> current;
    GreNamesEnumerate(engine, GreVariablesKind(), &current);
    for (const GreNameEntry& c : current)
        if (std::none_of(working.begin(), working.end(), [&](const GreNameEntry& e) { return e.handle == c.handle; }))
            SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(c.handle));
    std::vector<std::string> refused = GreRenameAll(engine, working, current, rename);
    for (const GreNameEntry& e : working) {
        if (!e.handle) continue;
        const auto c = std::find_if(current.begin(), current.end(), [&](const GreNameEntry& n) { return n.handle == e.handle; });
        // The type is sent only where it differs from the one just enumerated. A refusal adds the
        // name to the result and the loop goes on.
        if (c != current.end() && c->type != e.type &&
            !SendMessageA(engine, WM_GRE_VARIABLE_SET_TYPE, e.type, static_cast<LPARAM>(e.handle)))
            refused.push_back(e.name);
    }
    for (GreNameEntry& e : working) {
        if (e.handle) continue;
        // The new handle is kept in the working entry, so applying the same list again treats it
        // as existing and does not create it twice. A failed creation leaves 0, and the entry
        // remains new.
        e.handle = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_VARIABLE_CREATE, e.type, reinterpret_cast<LPARAM>(e.name.c_str())));
        if (!e.handle) refused.push_back(e.name);
    }
    return refused;
}

}  // namespace

const GreNamesKind& GreVariablesKind() {
    // Built once and returned by reference on each call. The type buttons are listed as string,
    // number, date, object, and the last row holds the callbacks above.
    static const GreNamesKind kind = {
        GRE_KIND_VARIABLE, "GREDLGEV", "DlgVariable", GRE_HELP_VARIABLES, "GREDLGEV", 500,
        IDC_EV_NAME, IDC_EV_LIST, IDC_EV_LIST_LABEL, IDC_EV_NEW, IDC_EV_APPLY, IDC_EV_DELETE, 0, 0,
        {IDC_EV_STRING, IDC_EV_NUMBER, IDC_EV_DATE, IDC_EV_OBJECT},
        read, check, askAdd, prepare, apply,
    };
    return kind;
}

int GreFormatVariablesDialog(HWND owner, HWND engine, uint32_t report) {
    return GreRunNamesDialog(GreVariablesKind(), owner, engine, report);
}

// Only the owner window comes from the message, in wParam; lParam is not used.
LRESULT GreOnVariablesDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFormatVariablesDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report);
}
