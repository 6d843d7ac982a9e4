// Format Input Items (GREDLGIN): the report's inputs, their names, types and order.
#include <algorithm>
#include <cstring>

#include "exvoral.h"
#include "gredlg.h"
#include "gredlgids.h"
#include "gredlgnames.h"
#include "grectx.h"
#include "grehandlers.h"
#include "wendrix.h"

namespace {

// Both `name` and `earlier` start as the engine's name. When the engine does not answer, `out`
// stays untouched and `collect` leaves the object out of the list.
bool read(HWND engine, uint32_t object, GreNameEntry* out) {
    GreInputInfo info{};
    if (!GreDlgSendBlock(engine, WM_GRE_INPUT_GET_INFO, object, reinterpret_cast<uintptr_t>(&info))) return false;
    // `strnlen` stops at the end of the field, so a name that fills it without a terminating zero
    // is not read past.
    const std::string name(info.name, strnlen(info.name, sizeof info.name));
    *out = GreNameEntry{info.type, object, name, name, info.position};
    return true;
}

// The engine's name rule: the inputs' names as the working list holds them, the other
// kinds' as the report holds them, case ignored in both.
bool GreInputsCheckName(HWND dialog, HWND engine, uintptr_t expressions, const std::vector<GreNameEntry>& working,
           const std::string& name, int except) {
    if (name.empty() || !GEEValidName(reinterpret_cast<HEC>(expressions), name.c_str(), 0))
        return GreDlgRefuse(dialog, IDS_INVALID_INPUT_NAME);
    // The kind `GRE_KIND_INPUT` is left out here because the report still holds the old names of
    // inputs that the working list has renamed or dropped. The loop below covers the inputs.
    if (const UINT held = GreNameHeldMessage(engine, name, GRE_KIND_INPUT, 0)) return GreDlgRefuse(dialog, held);
    // With `except` at -1 no index matches it, so an added name is compared with every entry.
    for (size_t i = 0; i < working.size(); ++i)
        if (static_cast<int>(i) != except && GreSameName(working[i].name, name))
            return GreDlgRefuse(dialog, IDS_INPUT_NOT_UNIQUE);
    return true;
}

bool askAdd(HWND dialog) { return GreDlgMessage(dialog, IDS_ADD_INPUT, nullptr, GRE_DLG_QUESTION) == IDYES; }

std::string prepare(const std::string& typed) {
    char name[256] = {};
    // At most 255 characters are copied into a zeroed buffer, which keeps the last byte as the
    // terminator.
    std::strncpy(name, typed.c_str(), sizeof name - 1);
    ToolsPrepareName(name);
    return name;
}

bool rename(HWND engine, uint32_t input, const std::string& name) {
    return GreDlgSendBlock(engine, WM_GRE_INPUT_SET_NAME, input, reinterpret_cast<uintptr_t>(name.c_str())) != 0;
}

// The order matters: deletions and renames free names before new inputs ask for them, and existing
// inputs get their positions before new ones are placed behind them. Nothing is sent until the
// enumeration has succeeded, so a lack of memory there changes nothing in the report.
std::vector<std::string> GreInputsApply(HWND engine, std::vector<GreNameEntry>& working) {
    std::vector<GreNameEntry> current;
    GreNamesEnumerate(engine, GreInputsKind(), &current);
    const auto kept = [&](uint32_t handle) {
        return std::any_of(working.begin(), working.end(), [&](const GreNameEntry& e) { return e.handle == handle; });
    };
    // Deletions: the inputs no entry stands for any more, each with the group that
    // breaks on it.
    for (const GreNameEntry& c : current) {
        if (kept(c.handle)) continue;
        // The group is found through the input's handle, so it is looked up and deleted while the
        // input still exists.
        if (const auto group = SendMessageA(engine, WM_GRE_GROUP_FIND_BY_INPUT, 0, static_cast<LPARAM>(c.handle)))
            SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, group);
        SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(c.handle));
    }
    std::vector<std::string> refused = GreRenameAll(engine, working, current, rename);
    for (const GreNameEntry& e : working) {
        // An entry without a handle gets its type from the creation record further down.
        if (!e.handle) continue;
        const auto c = std::find_if(current.begin(), current.end(), [&](const GreNameEntry& n) { return n.handle == e.handle; });
        if (c == current.end() || c->type == e.type) continue;
        GreInputTypeRecord type{e.handle, e.type};
        if (!SendMessageA(engine, WM_GRE_INPUT_SET_TYPE, 0, reinterpret_cast<LPARAM>(&type))) refused.push_back(e.name);
    }
    // Only existing inputs are numbered, from 1. For A, a new entry and B, A gets 1 and B gets 2;
    // the new one is then created after A.
    uint32_t position = 1;
    for (const GreNameEntry& e : working)
        if (e.handle) SendMessageA(engine, WM_GRE_INPUT_SET_INDEX, position++, static_cast<LPARAM>(e.handle));
    // The handle that the next new input goes behind, 0 when nothing stands before it. Two new
    // entries in a row chain: the second goes after the first. When the engine refuses one,
    // `previous` stays at the last input that exists.
    uint32_t previous = 0;
    for (GreNameEntry& e : working) {
        if (e.handle) {
            previous = e.handle;
            continue;
        }
        GreInputCreateRecord record{};
        record.after = previous;
        record.type = e.type;
        std::strncpy(record.name, e.name.c_str(), sizeof record.name - 1);
        if (const auto made = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&record))))
            previous = e.handle = made;
        else
            refused.push_back(e.name);
    }
    return refused;
}

}  // namespace

const GreNamesKind& GreInputsKind() {
    // Static, because the dialog and the enumeration keep pointers to it. The values are matched
    // to the fields of `GreNamesKind` by position alone.
    static const GreNamesKind kind = {
        GRE_KIND_INPUT, "GREDLGIN", "DlgInput", GRE_HELP_INPUTS, "GREDLGIN", 506,
        IDC_IN_NAME, IDC_IN_LIST, IDC_IN_LIST_LABEL, IDC_IN_NEW, IDC_IN_APPLY, IDC_IN_DELETE, IDC_IN_UP, IDC_IN_DOWN,
        {IDC_IN_STRING, IDC_IN_NUMBER, IDC_IN_DATE, IDC_IN_OBJECT},
        read, GreInputsCheckName, askAdd, prepare, GreInputsApply,
    };
    return kind;
}

int GreFormatInputDialog(HWND owner, HWND engine, uint32_t report) {
    return GreRunNamesDialog(GreInputsKind(), owner, engine, report);
}

// The owner window comes in `wParam`; the engine window and the report come from the context.
LRESULT GreOnInputsDialog(GreEngineContext* ctx, UINT, WPARAM wParam, LPARAM) {
    return GreFormatInputDialog(reinterpret_cast<HWND>(wParam), ctx->window, ctx->report);
}
