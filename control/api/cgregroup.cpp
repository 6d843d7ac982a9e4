/*
 * Creates groups and blocks in the engine and reads or changes their settings. Both classes fetch
 * an information record anew for each value taken from it. Keep and minimum height are read back
 * after setting, so 1 means that the item holds the value. AttachBlock and AttachLine only return
 * a handle: the object they are called on stays attached to its own item.
 */
#include "cgregroup.h"

IMPLEMENT_DYNAMIC(CGREGroup, CGREBase)
IMPLEMENT_DYNAMIC(CGREBlock, CGREBase)

uint32_t CGREGroup::Create(uint16_t groupType, uint32_t breakInput) {
    GreGroupCreateRecord record{};
    record.type = groupType;
    record.breakInput = breakInput;
    return CreateAndAttach(WM_GRE_GROUP_CREATE, &record);
}

uint32_t CGREGroup::AttachBlock(uint16_t slot) {
    const auto type = static_cast<uint32_t>(GetGroupType());
    // Being unsigned, a negative type would also exceed the upper bound and be refused.
    if (type > GRE_GROUP_PAGE || slot > GRE_SLOT_FOOTER) return 0;
    // The block is asked for by slot and type, not by this group's handle: slot 1 and type 2 pack
    // into 0x00010002.
    return static_cast<uint32_t>(Send(WM_GRE_GET_BLOCK, 0, static_cast<LPARAM>(static_cast<uint32_t>(slot) << 16 | type)));
}

GreGroupInfo CGREGroup::info() { return ReadRecord<GreGroupInfo>(WM_GRE_GROUP_GET_INFO); }

int CGREGroup::GetGroupType() { return info().level; }

uint32_t CGREGroup::GetBreakInput() { return info().breakInput; }

int CGREGroup::GetKeep() { return GetWord(WM_GRE_GET_KEEP); }

int CGREGroup::SetKeep(uint32_t keep) {
    // Checked before SetWord, which compares low halves only and would take 0x10001 as set once 1
    // reads back.
    if (!IsKeepSetting(keep)) return 0;
    return SetWord(WM_GRE_SET_KEEP, WM_GRE_GET_KEEP, keep);
}

GreBlockInfo CGREBlock::info() { return ReadRecord<GreBlockInfo>(WM_GRE_BLOCK_GET_INFO); }

uint32_t CGREBlock::Create(uint16_t slot, uint32_t group) {
    GreBlockCreateRecord record{};
    record.group = group;
    record.slot = slot;
    return CreateAndAttach(WM_GRE_BLOCK_CREATE, &record);
}

int CGREBlock::GetBlockType() { return info().slot; }

uint32_t CGREBlock::GetObjectFormula() { return static_cast<uint32_t>(SendHandle(WM_GRE_GET_OBJECT_FORMULA)); }

uint32_t CGREBlock::GetGroup() { return info().group; }

int CGREBlock::GetKeep() { return GetWord(WM_GRE_GET_KEEP); }

uint32_t CGREBlock::AttachLine(uint32_t position) {
    // The position goes out as given, without the shift between counting from 0 and from 1 that
    // CGREField::GetIndex makes.
    return static_cast<uint32_t>(SendHandle(WM_GRE_BLOCK_ATTACH_LINE, position));
}

uint32_t CGREBlock::GetLineCount() { return info().lineCount; }

int CGREBlock::GetMinimumHeight() { return GetWord(WM_GRE_GET_MINIMUM_HEIGHT); }

int CGREBlock::SetObjectFormula(uint32_t formula) { return AsBool(SendBlock(WM_GRE_SET_OBJECT_FORMULA, 0, formula)); }

int CGREBlock::SetKeep(uint32_t keep) {
    if (!IsKeepSetting(keep)) return 0;
    return SetWord(WM_GRE_SET_KEEP, WM_GRE_GET_KEEP, keep);
}

int CGREBlock::SetMinimumHeight(uint32_t height) {
    return SetWord(WM_GRE_SET_MINIMUM_HEIGHT, WM_GRE_GET_MINIMUM_HEIGHT, height);
}
