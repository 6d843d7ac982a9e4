// Item objects of the band structure: groups (detail, break levels 1-8, report, page)
// and the blocks that they own (header, detail, footer).
#pragma once
#include "cgrebase.h"
#include "greproto.h"

class CGREGroup : public CGREBase {
    DECLARE_DYNAMIC(CGREGroup)
public:
    static constexpr uint16_t kKind = GRE_KIND_GROUP;

    CGREGroup() = default;
    CGREGroup(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    // The new group's handle (attached), or 0.
    virtual uint32_t Create(uint16_t groupType, uint32_t breakInput);
    virtual uint32_t AttachBlock(uint16_t slot);
    virtual int GetGroupType();
    virtual uint32_t GetBreakInput();
    virtual int GetKeep();
    // 1 when the group keeps that setting now, else 0.
    virtual int SetKeep(uint32_t keep);

private:
    GreGroupInfo info();
};

class CGREBlock : public CGREBase {
    DECLARE_DYNAMIC(CGREBlock)
public:
    static constexpr uint16_t kKind = GRE_KIND_BLOCK;

    CGREBlock() = default;
    CGREBlock(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    virtual uint32_t Create(uint16_t slot, uint32_t group);
    virtual int GetBlockType();
    virtual uint32_t GetObjectFormula();
    virtual uint32_t GetGroup();
    virtual int GetKeep();
    virtual uint32_t AttachLine(uint32_t position);
    virtual uint32_t GetLineCount();
    virtual int GetMinimumHeight();
    virtual int SetObjectFormula(uint32_t formula);
    virtual int SetKeep(uint32_t keep);
    // 1 when the block's minimum height is that now, else 0.
    virtual int SetMinimumHeight(uint32_t height);

private:
    // The engine's record of the block, zero-filled without one.
    GreBlockInfo info();
};

// Keep settings: 0 none, 1 on one page, 2 in one column.
inline bool IsKeepSetting(uint32_t keep) { return keep <= 2; }
