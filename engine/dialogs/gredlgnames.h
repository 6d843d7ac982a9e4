// The list editor that the Format Input Items and Format Variables dialogs share: the
// report's inputs or variables as a working list of names and types that the user
// adds to, renames, retypes, deletes (and, for inputs, reorders); OK turns the
// differences into engine messages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct GreEngineContext;

struct GreNameEntry {
    uint16_t type;        // GreDataType
    uint32_t handle;      // 0 for an entry added in the dialog
    std::string name;
    std::string earlier;  // the name when the list was built or the entry added
    uint32_t position;    // as read
};

// What tells the two dialogs apart.
struct GreNamesKind {
    uint16_t kindMask;
    const char* templateName;
    const char* property;
    DWORD help;
    const char* source;  // for internal error reports
    int enumLine;
    int name, list, listLabel, newButton, applyButton, deleteButton, up, down;  // up, down 0: none
    int radios[4];  // String, Number, Date/Time, Object
    // The entry of one object of the kind; false to leave it out.
    bool (*read)(HWND engine, uint32_t object, GreNameEntry* out);
    // Checks a prepared name; shows the refusal and answers false. `except` is the
    // working entry being changed, -1 when adding.
    bool (*check)(HWND dialog, HWND engine, uintptr_t expressions, const std::vector<GreNameEntry>& working,
                  const std::string& name, int except);
    // The question before a typed name is added; true for yes.
    bool (*askAdd)(HWND dialog);
    // Makes a name usable; false when nothing is left of it.
    std::string (*prepare)(const std::string& typed);
    // OK: the working list applied; the names whose change the engine refused. An entry
    // made takes its new handle, so that a second OK makes it no more.
    std::vector<std::string> (*apply)(HWND engine, std::vector<GreNameEntry>& working);
};

// The report's objects of the kind, in the engine's order (an object of another kind
// that the engine visits is reported as an internal error). Throws std::bad_alloc,
// never from inside the engine's window procedure, when the list cannot be made.
void GreNamesEnumerate(HWND engine, const GreNamesKind& kind, std::vector<GreNameEntry>* out);

// Runs the dialog; 1 after OK, 0 after Cancel or without memory.
int GreRunNamesDialog(const GreNamesKind& kind, HWND owner, HWND engine, uint32_t report);

// Shared by both kinds' OK: renames that go through a name another object of the kind
// still holds (a swap, a chain) are made in two steps, through unique stand-in names.
// `rename` answers the engine's result; `holder` finds an object of the kind by name.
// Answers the names that could not be given.
std::vector<std::string> GreRenameAll(HWND engine, const std::vector<GreNameEntry>& working,
                                      const std::vector<GreNameEntry>& current,
                                      bool (*rename)(HWND engine, uint32_t handle, const std::string& name));
// A name no input, variable, total or crosstab has.
std::string GreUnusedName(HWND engine, uint32_t seed);
// The engine's rule for a name in every dialog that gives one: no other input,
// variable, total or crosstab may hold it, whatever its case. The message that says who
// holds it ("Input exists with same name." and the like), or 0 when it is free. The
// object renamed (`self`, 0 for none) may keep its own name, and the names of the kind
// `own` are left to the caller, who keeps them in a working list (0: none is).
UINT GreNameHeldMessage(HWND engine, const std::string& name, uint16_t own, uint32_t self);
// Whether two names are the same name: case does not tell names apart.
bool GreSameName(const std::string& a, const std::string& b);
// The data type of a checked radio (String when none is).
uint16_t GreNamesTypeOfRadio(int index);
// The two kinds.
const GreNamesKind& GreInputsKind();
const GreNamesKind& GreVariablesKind();
