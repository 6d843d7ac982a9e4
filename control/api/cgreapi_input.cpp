// The exports of inputs and report variables.
#include "cgreapi_calls.h"
#include "cgreinput.h"

extern "C" {

WORD WINAPI CGRE_InputGetDataType(HGREREPORT report, DWORD input) {
    // The type is narrowed to a WORD, and 0 doubles as the answer for a failed lookup.
    return WithItem<CGREInput>(report, input, WORD{0},
                               [](CGREInput& item) { return static_cast<WORD>(item.GetDataType()); });
}

LONG WINAPI CGRE_InputGetIndex(HGREREPORT report, DWORD input) {
    return WithItem<CGREInput>(report, input, LONG{0}, [](CGREInput& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_InputGetName(HGREREPORT report, DWORD input, HostString* name) {
    return ItemTextToHost<CGREInput>(report, input, name, &CGREInput::GetName);
}

LONG WINAPI CGRE_InputSetDataType(HGREREPORT report, DWORD input, WORD dataType) {
    // The same test guards the exports that create inputs and variables, so a type refused at
    // creation can't be set later through here either.
    if (!IsItemDataType(dataType)) return 0;
    return WithItem<CGREInput>(report, input, LONG{0},
                               [&](CGREInput& item) -> LONG { return item.SetDataType(dataType); });
}

LONG WINAPI CGRE_InputSetIndex(HGREREPORT report, DWORD input, WORD index) {
    // No range is tested at this level: each WORD index reaches SetIndex, and its answer is the
    // result.
    return WithItem<CGREInput>(report, input, LONG{0}, [&](CGREInput& item) -> LONG { return item.SetIndex(index); });
}

LONG WINAPI CGRE_InputSetName(HGREREPORT report, DWORD input, LPCSTR name) {
    // Null is stopped here; an empty name is passed on and SetName's answer returned.
    if (!name) return 0;
    return WithItem<CGREInput>(report, input, LONG{0}, [&](CGREInput& item) -> LONG { return item.SetName(name); });
}

WORD WINAPI CGRE_VariableGetDataType(HGREREPORT report, DWORD variable) {
    return WithItem<CGREVariable>(report, variable, WORD{0},
                                  [](CGREVariable& item) { return static_cast<WORD>(item.GetDataType()); });
}

LONG WINAPI CGRE_VariableGetIndex(HGREREPORT report, DWORD variable) {
    // These exports only read a variable's index. Inputs have CGRE_InputSetIndex as well;
    // variables have no counterpart.
    return WithItem<CGREVariable>(report, variable, LONG{0},
                                  [](CGREVariable& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_VariableGetName(HGREREPORT report, DWORD variable, HostString* name) {
    return ItemTextToHost<CGREVariable>(report, variable, name, &CGREVariable::GetName);
}

LONG WINAPI CGRE_VariableGetValueString(HGREREPORT report, DWORD variable, HostString* value) {
    // The value travels as text whatever the variable's data type, both here and in
    // CGRE_VariableSetValueString.
    return ItemTextToHost<CGREVariable>(report, variable, value, &CGREVariable::GetValueString);
}

LONG WINAPI CGRE_VariableSetDataType(HGREREPORT report, DWORD variable, WORD dataType) {
    // The type is tested before the variable is looked up, so a refused type leaves the variable
    // as it was.
    if (!IsItemDataType(dataType)) return 0;
    return WithItem<CGREVariable>(report, variable, LONG{0},
                                  [&](CGREVariable& item) -> LONG { return item.SetDataType(dataType); });
}

LONG WINAPI CGRE_VariableSetName(HGREREPORT report, DWORD variable, LPCSTR name) {
    if (!name) return 0;
    return WithItem<CGREVariable>(report, variable, LONG{0},
                                  [&](CGREVariable& item) -> LONG { return item.SetName(name); });
}

LONG WINAPI CGRE_VariableSetValueString(HGREREPORT report, DWORD variable, LPCSTR value) {
    // Null means a bad call, not an empty value: a host that wants to hand over an empty value
    // passes an empty string, which goes on to SetValueString.
    if (!value) return 0;
    return WithItem<CGREVariable>(report, variable, LONG{0},
                                  [&](CGREVariable& item) -> LONG { return item.SetValueString(value); });
}

}  // extern "C"
