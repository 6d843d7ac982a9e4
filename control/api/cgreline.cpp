/*
 * Implements the line object: it reads a line's place, height and settings from the engine,
 * creates lines within a block and walks the chain of fields in a line. Most getters fetch the
 * line's info record afresh and return one member. Fields are linked by handle, so AttachField
 * reaches a position only by walking from the first through ReadFields.
 */
#include "cgreline.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CGRELine, CGREBase)
IMPLEMENT_DYNAMIC(CGREField, CGREBase)

int CGRELine::info(GreLineInfo* record) {
    *record = GreLineInfo{};
    return AsBool(SendPointer(WM_GRE_LINE_GET_INFO, record));
}

GreLineInfo CGRELine::info() { return ReadRecord<GreLineInfo>(WM_GRE_LINE_GET_INFO); }

uint32_t CGRELine::Create(uint32_t block, uint32_t before) {
    GreLineCreateRecord record{};
    record.block = block;
    // The engine places a new line after the one named (0: first).
    if (before) {
        CGRELine next(m_owner, before);
        GreLineInfo nextInfo;
        // The previous line is usable only if `before` lies in the same block; otherwise the new
        // line would be placed after a line of another block.
        if (!next.info(&nextInfo) || nextInfo.block != block) return 0;
        record.after = nextInfo.previous;
    } else {
        GreBlockInfo blockInfo{};
        // The record starts zeroed, so without a reply the block counts as empty and `after`
        // becomes 0.
        SendPointerFor(block, WM_GRE_BLOCK_GET_INFO, &blockInfo);
        // Lines are fetched by positions from 0, unlike inputs: with 3 lines the last is at 2. The
        // test for 0 also keeps the unsigned subtraction from wrapping.
        record.after = blockInfo.lineCount
                           ? static_cast<uint32_t>(Send(WM_GRE_BLOCK_ATTACH_LINE, blockInfo.lineCount - 1, block))
                           : 0;
    }
    return CreateAndAttach(WM_GRE_LINE_CREATE, &record);
}

int32_t CGRELine::GetAscent() { return info().baseline; }

uint32_t CGRELine::GetBlankSuppress() { return info().blankSuppress; }

uint32_t CGRELine::GetBlankSuppressConcat() { return info().blankToBottom; }

uint32_t CGRELine::GetBlock() { return info().block; }

int CGRELine::GetEject() { return info().breakSetting; }

bool CGRELine::ReadFields(std::vector<uint32_t>& fields, size_t wanted) {
    fields.clear();
    // Without a record firstField is 0, so the result is an empty list and true.
    const GreLineInfo line = info();
    for (uint32_t field = line.firstField; field && fields.size() < wanted;) {
        // A chain longer than the line's count, back to a field already passed or out
        // into another line is damaged: walked on, it could go round for ever.
        if (fields.size() >= line.fieldCount || std::find(fields.begin(), fields.end(), field) != fields.end())
            return false;
        GreFieldInfo fieldInfo{};
        // Checked before the push, so a field of another line never reaches the caller's list.
        if (!SendPointerFor(field, WM_GRE_FIELD_GET_INFO, &fieldInfo) || fieldInfo.line != m_handle) return false;
        fields.push_back(field);
        field = fieldInfo.next;
    }
    return true;
}

uint32_t CGRELine::AttachField(uint32_t position) {
    std::vector<uint32_t> fields;
    // Position 2 needs three fields; a chain that ends after two fails the size test and gives 0.
    // If the sum wraps to 0 in a 32-bit size_t, nothing is read and the answer is still 0.
    if (!ReadFields(fields, size_t{position} + 1) || fields.size() <= position) return 0;
    return fields[position];
}

uint32_t CGRELine::GetFieldCount() { return info().fieldCount; }

uint32_t CGRELine::GetObjectFormula() { return static_cast<uint32_t>(SendHandle(WM_GRE_GET_OBJECT_FORMULA)); }

int32_t CGRELine::GetHeight() { return info().height; }

int32_t CGRELine::GetIndex() { return FromEnginePosition(info().index); }

int CGRELine::GetMinimumHeight() { return GetWord(WM_GRE_GET_MINIMUM_HEIGHT); }

int32_t CGRELine::GetTop() { return info().top; }

int CGRELine::SetBlankSuppress(int flag) { return Low16(SendHandle(WM_GRE_LINE_SET_BLANK_SUPPRESS, flag ? 1 : 0)); }

int CGRELine::SetBlankSuppressConcat(int flag) {
    return Low16(SendHandle(WM_GRE_LINE_SET_BLANK_TO_BOTTOM, flag ? 1 : 0));
}

// The engine's reply is not used: the setting is read back, so 1 means that it holds now, even if
// it held before the call.
int CGRELine::SetEject(uint32_t eject) {
    if (eject > GRE_BREAK_COLUMN) return 0;
    SendHandle(WM_GRE_LINE_SET_EJECT, eject);
    return static_cast<uint32_t>(GetEject()) == eject ? 1 : 0;
}

int CGRELine::SetObjectFormula(uint32_t formula) {
    return static_cast<int>(SendBlock(WM_GRE_SET_OBJECT_FORMULA, 0, formula));
}

int CGRELine::SetMinimumHeight(uint32_t height) {
    return SetWord(WM_GRE_SET_MINIMUM_HEIGHT, WM_GRE_GET_MINIMUM_HEIGHT, height);
}
