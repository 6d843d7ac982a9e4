/*
 * Implements the handle objects for a report's inputs and variables. An object keeps only the
 * engine's handle; getters ask the engine again on each call, so no value is cached here. Input
 * getters fetch a whole info record and pick one member, while variables have a separate message
 * per property. Both Create methods attach the new handle only on success, and later calls then
 * address that item. The engine counts positions from 1, callers from 0.
 */
#include "cgreinput.h"

#include <cstring>

#include "cgrereport.h"

IMPLEMENT_DYNAMIC(CGREInput, CGREBase)
IMPLEMENT_DYNAMIC(CGREVariable, CGREBase)

namespace {
// Names of inputs and variables: 64 characters and the terminator.
constexpr size_t kNameSize = 65;

// strnlen stops after 65 bytes, so an unterminated name is not read further: 64 characters pass,
// 65 do not. An empty name passes this test.
bool nameFits(const char* name) { return name && strnlen(name, kNameSize) < kNameSize; }
}  // namespace

CGREInput::CGREInput(CGREReport* owner, const char* name) : CGREBase(owner) {
    if (name) Attach(static_cast<uint32_t>(Send(WM_GRE_FIND_INPUT, 0, reinterpret_cast<LPARAM>(name))));
}

int CGREInput::info(GreInputInfo* record) {
    *record = GreInputInfo{};
    return Low16(SendPointer(WM_GRE_INPUT_GET_INFO, record));
}

GreInputInfo CGREInput::info() { return ReadRecord<GreInputInfo>(WM_GRE_INPUT_GET_INFO); }

int CGREInput::Create(const char* name, uint16_t dataType, uint32_t before) {
    // The owner is tested first because the name check is called through it.
    if (!m_owner || !nameFits(name) || !m_owner->GetFormulasObject().IsValidName(name)) return 0;
    GreInputCreateRecord record{};
    // The engine places a new input after the one named (0: first).
    if (before) {
        // The caller names the successor but the engine wants the predecessor. With inputs A, B, C
        // and before = C, C's previous is B, so the new one goes after B; a previous of 0 asks for
        // the first place.
        CGREInput next(m_owner, before);
        GreInputInfo nextInfo{};
        if (!next.info(&nextInfo)) return 0;
        record.after = nextInfo.previous;
    } else {
        // Positions start at 1, so the count is itself the position of the last input: with 3
        // inputs, position 3 is asked for.
        const auto count = static_cast<uint16_t>(Send(WM_GRE_GET_INPUT_COUNT, 0, 0));
        record.after = count ? static_cast<uint32_t>(Send(WM_GRE_INPUT_FROM_INDEX, count, 0)) : 0;
    }
    record.type = dataType;
    // nameFits has limited this copy to 65 bytes with the terminator; record.name must have room
    // for that many.
    std::memcpy(record.name, name, std::strlen(name) + 1);
    const auto input = static_cast<uint32_t>(Send(WM_GRE_INPUT_CREATE, 0, reinterpret_cast<LPARAM>(&record)));
    if (!input) return 0;
    Attach(input);
    return 1;
}

int CGREInput::GetDataType() { return info().type; }

int32_t CGREInput::GetIndex() { return FromEnginePosition(info().position); }

int CGREInput::GetName(CString& name) {
    GreInputInfo record;
    const int answer = info(&record);
    if (answer) {
        // Ends the text whatever the engine wrote, as the assignment below reads up to a
        // terminator.
        record.name[sizeof record.name - 1] = '\0';
        name = record.name;
    }
    return answer;
}

uint32_t CGREInput::GetInfoWord0() { return info().next; }

uint32_t CGREInput::GetInfoWord4() { return info().previous; }

int CGREInput::SetDataType(uint16_t dataType) {
    GreInputTypeRecord record{m_handle, dataType};
    return Low16(Send(WM_GRE_INPUT_SET_TYPE, 0, reinterpret_cast<LPARAM>(&record)));
}

int CGREInput::SetIndex(uint32_t index) { return Low16(SendHandle(WM_GRE_INPUT_SET_INDEX, index + 1)); }

int CGREInput::SetName(const char* name) {
    if (!m_owner || !nameFits(name) || !m_owner->GetFormulasObject().IsValidName(name)) return 0;
    return Low16(SendPointer(WM_GRE_INPUT_SET_NAME, name));
}

int CGREVariable::Create(const char* name, uint16_t dataType) {
    if (!nameFits(name)) return 0;
    const auto variable = static_cast<uint32_t>(Send(WM_GRE_VARIABLE_CREATE, dataType, reinterpret_cast<LPARAM>(name)));
    if (!variable) return 0;
    Attach(variable);
    return 1;
}

int CGREVariable::GetDataType() { return Low16(SendHandle(WM_GRE_VARIABLE_GET_TYPE)); }

// Asks for positions 1, 2, 3 and so on until the handle matches: a match at position 3 answers 2.
// A reply of 0 ends the list, so a handle of 0 cannot match.
int32_t CGREVariable::GetIndex() {
    for (uint32_t index = 1;; ++index) {
        const auto variable = static_cast<uint32_t>(Send(WM_GRE_VARIABLE_FROM_INDEX, index, 0));
        if (!variable) return -1;
        if (variable == m_handle) return static_cast<int32_t>(index - 1);
    }
}

int CGREVariable::GetName(CString& name) { return ReadText(WM_GRE_VARIABLE_GET_NAME, kNameSize, name); }

int CGREVariable::GetValueString(CString& value) {
    if (GetDataType() != GRE_TYPE_STRING) return 0;
    // The length leaves out the terminator: a length of 5 needs a buffer of 6 bytes.
    const auto length = static_cast<int>(SendHandle(WM_GRE_VARIABLE_GET_VALUE_LENGTH));
    if (length < 0) return 0;
    char* buffer = value.GetBuffer(length + 1);
    // ReleaseBuffer measures the text by its terminator, so the buffer must hold one even if the
    // engine writes nothing.
    std::memset(buffer, 0, static_cast<size_t>(length) + 1);
    const int answer = Low16(SendPointer(WM_GRE_VARIABLE_GET_VALUE_TEXT, buffer));
    buffer[length] = '\0';
    value.ReleaseBuffer();
    return answer;
}

int CGREVariable::SetDataType(uint16_t dataType) { return Low16(SendHandle(WM_GRE_VARIABLE_SET_TYPE, dataType)); }

int CGREVariable::SetName(const char* name) {
    if (!nameFits(name)) return 0;
    return Low16(SendPointer(WM_GRE_VARIABLE_SET_NAME, name));
}

int CGREVariable::SetValueString(const char* value) {
    if (!value || GetDataType() != GRE_TYPE_STRING) return 0;
    return Low16(SendPointer(WM_GRE_VARIABLE_SET_VALUE_TEXT, value));
}
