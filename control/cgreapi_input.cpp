// The exports of inputs and report variables.
#include "cgreapi_calls.h"
#include "cgreinput.h"

namespace {

// Result is deduced from the failure value alone: WORD{0} makes the answer a WORD, LONG{0} a LONG,
// and what the work returns is converted to that. A variable's handle given here does not pass the
// kind check in WithItem, so the work is not run and the host gets the failure value.
template <typename Result, typename Work>
Result onInput(HGREREPORT report, DWORD input, Result failed, Work&& work) {
    return WithItem<CGREInput>(report, input, GRE_KIND_INPUT, failed, work);
}

// The kind is matched before the work runs, so each lambda below can use its CGREVariable without
// checking it again.
template <typename Result, typename Work>
Result onVariable(HGREREPORT report, DWORD variable, Result failed, Work&& work) {
    return WithItem<CGREVariable>(report, variable, GRE_KIND_VARIABLE, failed, work);
}

}  // namespace

extern "C" {

WORD WINAPI CGRE_InputGetDataType(HGREREPORT report, DWORD input) {
    return onInput(report, input, WORD{0}, [](CGREInput& item) { return static_cast<WORD>(item.GetDataType()); });
}

LONG WINAPI CGRE_InputGetIndex(HGREREPORT report, DWORD input) {
    return onInput(report, input, LONG{0}, [](CGREInput& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_InputGetName(HGREREPORT report, DWORD input, HostString* name) {
    // Refused before the report is looked up: with nowhere to put the name, the engine need not be
    // asked.
    if (!name) return 0;
    return onInput(report, input, LONG{0}, [&](CGREInput& item) -> LONG {
        CString text;
        // The name is read into a local text first, so the host's string is written only once the
        // item has answered; when GetName fails, it keeps its old contents.
        return item.GetName(text) ? ToHost(text, name) : 0;
    });
}

LONG WINAPI CGRE_InputSetDataType(HGREREPORT report, DWORD input, WORD dataType) {
    // An unaccepted type gives 0 before the item is reached, so its present type stays.
    if (!IsItemDataType(dataType)) return 0;
    return onInput(report, input, LONG{0}, [&](CGREInput& item) -> LONG { return item.SetDataType(dataType); });
}

LONG WINAPI CGRE_InputSetIndex(HGREREPORT report, DWORD input, WORD index) {
    return onInput(report, input, LONG{0}, [&](CGREInput& item) -> LONG { return item.SetIndex(index); });
}

LONG WINAPI CGRE_InputSetName(HGREREPORT report, DWORD input, LPCSTR name) {
    // Only null is refused here; an empty name goes on to the item, whose answer is returned.
    if (!name) return 0;
    return onInput(report, input, LONG{0}, [&](CGREInput& item) -> LONG { return item.SetName(name); });
}

WORD WINAPI CGRE_VariableGetDataType(HGREREPORT report, DWORD variable) {
    return onVariable(report, variable, WORD{0},
                      [](CGREVariable& item) { return static_cast<WORD>(item.GetDataType()); });
}

LONG WINAPI CGRE_VariableGetIndex(HGREREPORT report, DWORD variable) {
    return onVariable(report, variable, LONG{0}, [](CGREVariable& item) -> LONG { return item.GetIndex(); });
}

LONG WINAPI CGRE_VariableGetName(HGREREPORT report, DWORD variable, HostString* name) {
    if (!name) return 0;
    return onVariable(report, variable, LONG{0}, [&](CGREVariable& item) -> LONG {
        CString text;
        return item.GetName(text) ? ToHost(text, name) : 0;
    });
}

LONG WINAPI CGRE_VariableGetValueString(HGREREPORT report, DWORD variable, HostString* value) {
    if (!value) return 0;
    return onVariable(report, variable, LONG{0}, [&](CGREVariable& item) -> LONG {
        CString text;
        // A 0 can mean that the item gave no value or that the text did not reach the host's
        // string.
        return item.GetValueString(text) ? ToHost(text, value) : 0;
    });
}

LONG WINAPI CGRE_VariableSetDataType(HGREREPORT report, DWORD variable, WORD dataType) {
    if (!IsItemDataType(dataType)) return 0;
    return onVariable(report, variable, LONG{0}, [&](CGREVariable& item) -> LONG { return item.SetDataType(dataType); });
}

LONG WINAPI CGRE_VariableSetName(HGREREPORT report, DWORD variable, LPCSTR name) {
    if (!name) return 0;
    return onVariable(report, variable, LONG{0}, [&](CGREVariable& item) -> LONG { return item.SetName(name); });
}

LONG WINAPI CGRE_VariableSetValueString(HGREREPORT report, DWORD variable, LPCSTR value) {
    // As with names, an empty text is passed on as a value, while null changes nothing.
    if (!value) return 0;
    return onVariable(report, variable, LONG{0}, [&](CGREVariable& item) -> LONG { return item.SetValueString(value); });
}

}  // extern "C"
