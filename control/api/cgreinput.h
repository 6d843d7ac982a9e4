// Item objects of the data side of a report: inputs (the columns that the host
// supplies) and report variables.
#pragma once
#include "cgrebase.h"
#include "greproto.h"

class CGREInput : public CGREBase {
    DECLARE_DYNAMIC(CGREInput)
public:
    static constexpr uint16_t kKind = GRE_KIND_INPUT;

    CGREInput() = default;
    CGREInput(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}
    // The input of that name, or handle 0 when none has it.
    CGREInput(CGREReport* owner, const char* name);

    // A new input before the given one (0: after the last); the name must be one that
    // formulas can use. 1 with the new handle attached, else 0.
    virtual int Create(const char* name, uint16_t dataType, uint32_t before);
    virtual int GetDataType();
    virtual int32_t GetIndex();
    virtual int GetName(CString& name);
    virtual uint32_t GetInfoWord0();
    virtual uint32_t GetInfoWord4();
    virtual int SetDataType(uint16_t dataType);
    virtual int SetIndex(uint32_t index);
    virtual int SetName(const char* name);

private:
    // The engine's record of the input: the reply, and the record zero-filled without one.
    int info(GreInputInfo* record);
    GreInputInfo info();
};

class CGREVariable : public CGREBase {
    DECLARE_DYNAMIC(CGREVariable)
public:
    static constexpr uint16_t kKind = GRE_KIND_VARIABLE;

    CGREVariable() = default;
    CGREVariable(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    virtual int Create(const char* name, uint16_t dataType);
    virtual int GetDataType();
    // The position among the report's variables from 0; -1 for a variable that the
    // report does not have.
    virtual int32_t GetIndex();
    virtual int GetName(CString& name);
    // The value text while a run is open; string variables only.
    virtual int GetValueString(CString& value);
    virtual int SetDataType(uint16_t dataType);
    virtual int SetName(const char* name);
    virtual int SetValueString(const char* value);
};

// The data types that inputs and variables take.
inline bool IsItemDataType(uint32_t type) {
    return type == GRE_TYPE_DATE || type == GRE_TYPE_NUMBER || type == GRE_TYPE_STRING || type == GRE_TYPE_OBJECT;
}
