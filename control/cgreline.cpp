/*
 * Wraps a report line as messages to the engine and keeps no copy of the line's state. Getters
 * that go through info fetch the whole record anew and pick one member from it. Create works out
 * which line the new one must follow, has the engine make it and attaches this object to the
 * result.
 */
#include "cgreline.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CGRELine, CGREBase)
IMPLEMENT_DYNAMIC(CGREField, CGREBase)

int CGRELine::info(GreLineInfo* record) {
    *record = GreLineInfo{};
    // The record is reset first, so a getter that ignores this answer returns the defaults, not
    // stack garbage, when the engine leaves the record alone.
    return AsBool(SendPointer(WM_GRE_LINE_GET_INFO, record));
}

uint32_t CGRELine::Create(uint32_t block, uint32_t before) {
    GreLineCreateRecord record{};
    record.block = block;
    // The engine places a new line after the one named (0: first).
    if (before) {
        // Inserting before a line means following its predecessor: with lines A and B, a new line
        // before B goes after A. A named line that belongs to another block, or whose info fails,
        // ends the call before anything is created.
        CGRELine next(m_owner, before);
        GreLineInfo nextInfo;
        if (!next.info(&nextInfo) || nextInfo.block != block) return 0;
        record.after = nextInfo.previous;
    } else {
        GreBlockInfo blockInfo{};
        GreObjectBlock ob{};
        ob.object = block;
        ob.pointer = &blockInfo;
        Send(WM_GRE_BLOCK_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        // Without a named line the new one is appended: with 3 lines, the handle at position 2
        // becomes the predecessor. An empty block has no last position to ask for, so it uses 0.
        record.after = blockInfo.lineCount
                           ? static_cast<uint32_t>(Send(WM_GRE_BLOCK_ATTACH_LINE, blockInfo.lineCount - 1, block))
                           : 0;
    }
    const auto line = static_cast<uint32_t>(Send(WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&record)));
    // A reply of 0 leaves this object without a handle.
    Attach(line);
    return line;
}

int32_t CGRELine::GetAscent() {
    GreLineInfo record;
    info(&record);
    return record.baseline;
}

uint32_t CGRELine::GetBlankSuppress() {
    GreLineInfo record;
    info(&record);
    return record.blankSuppress;
}

uint32_t CGRELine::GetBlankSuppressConcat() {
    GreLineInfo record;
    info(&record);
    return record.blankToBottom;
}

uint32_t CGRELine::GetBlock() {
    GreLineInfo record;
    info(&record);
    return record.block;
}

int CGRELine::GetEject() {
    GreLineInfo record;
    info(&record);
    return record.breakSetting;
}

uint32_t CGRELine::AttachField(uint32_t position) {
    GreLineInfo record;
    info(&record);
    uint32_t field = record.firstField;
    // Fields form a linked list, so position 2 takes two info queries before the third handle is
    // returned. A position past the end or a failed query gives 0, and this object stays attached
    // to its line.
    for (uint32_t count = 0; field; ++count) {
        if (count == position) return field;
        GreFieldInfo fieldInfo{};
        GreObjectBlock ob{};
        ob.object = field;
        ob.pointer = &fieldInfo;
        if (!Send(WM_GRE_FIELD_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob))) return 0;
        field = fieldInfo.next;
    }
    return 0;
}

uint32_t CGRELine::GetFieldCount() {
    GreLineInfo record;
    info(&record);
    return record.fieldCount;
}

uint32_t CGRELine::GetObjectFormula() { return static_cast<uint32_t>(SendHandle(WM_GRE_GET_OBJECT_FORMULA)); }

int32_t CGRELine::GetHeight() {
    GreLineInfo record;
    info(&record);
    return record.height;
}

int32_t CGRELine::GetIndex() {
    GreLineInfo record;
    info(&record);
    return FromEnginePosition(record.index);
}

int CGRELine::GetMinimumHeight() { return Low16(SendHandle(WM_GRE_GET_MINIMUM_HEIGHT)); }

int32_t CGRELine::GetTop() {
    GreLineInfo record;
    info(&record);
    return record.top;
}

int CGRELine::SetBlankSuppress(int flag) { return Low16(SendHandle(WM_GRE_LINE_SET_BLANK_SUPPRESS, flag ? 1 : 0)); }

int CGRELine::SetBlankSuppressConcat(int flag) {
    return Low16(SendHandle(WM_GRE_LINE_SET_BLANK_TO_BOTTOM, flag ? 1 : 0));
}

int CGRELine::SetEject(uint32_t eject) {
    if (eject > GRE_BREAK_COLUMN) return 0;
    SendHandle(WM_GRE_LINE_SET_EJECT, eject);
    // The message's reply is not used; success means that the setting read back equals the one
    // asked for.
    return static_cast<uint32_t>(GetEject()) == eject ? 1 : 0;
}

int CGRELine::SetObjectFormula(uint32_t formula) {
    return static_cast<int>(SendBlock(WM_GRE_SET_OBJECT_FORMULA, 0, formula));
}

int CGRELine::SetMinimumHeight(uint32_t height) {
    SendHandle(WM_GRE_SET_MINIMUM_HEIGHT, height);
    // Only the low 16 bits are compared: a height of 70000 counts as set when 4464 is read back.
    return static_cast<uint32_t>(GetMinimumHeight()) == (height & 0xFFFF) ? 1 : 0;
}
