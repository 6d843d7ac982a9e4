// The exports of groups and blocks.
#include "cgreapi_calls.h"
#include "cgregroup.h"
#include "cgreline.h"

// The condition formula of a block or line: the report's formulas and the formula,
// or 0 with both outputs untouched.
LONG AttachObjectFormula(CGREBase& item, uint32_t formula, HGEECONTEXT* context, HGEEFORMULA* out) {
    // The context comes from the item's own report, so the pair handed out belongs together. Both
    // pointers are written without a null test: a caller must check them first, as the field,
    // block and line exports do.
    const HEC formulas = item.GetOwner()->GetFormulasObject().GetHandle();
    // Both values are tested before the first write; testing one between the writes could leave
    // the caller with half a pair. An item without a formula gets the same 0 as a report without a
    // context.
    if (!formulas || !formula) return 0;
    *context = FromHandle(formulas);
    *out = formula;
    return 1;
}

extern "C" {

DWORD WINAPI CGRE_GroupAttachBlock(HGREREPORT report, DWORD group, WORD slot) {
    // The slot is unsigned, so this one upper bound covers the range from 0 to GRE_SLOT_FOOTER.
    if (slot > GRE_SLOT_FOOTER) return 0;
    return WithItem<CGREGroup>(report, group, DWORD{0},
                               [&](CGREGroup& item) -> DWORD { return item.AttachBlock(slot); });
}

DWORD WINAPI CGRE_GroupCreateBlock(HGREREPORT report, DWORD group, WORD slot) {
    if (slot > GRE_SLOT_FOOTER) return 0;
    return WithItem<CGREGroup>(report, group, DWORD{0}, [&](CGREGroup& item) -> DWORD {
        // The new block is created in the report that owns the group, and the group's handle goes
        // to Create as its parent. Taking both from `item` keeps them in step.
        return CreateItem<CGREBlock>(*item.GetOwner(),
                                     [&](CGREBlock& block) { return block.Create(slot, item.GetHandle()); });
    });
}

WORD WINAPI CGRE_GroupGetGroupType(HGREREPORT report, DWORD group) {
    return WithItem<CGREGroup>(report, group, WORD{0},
                               [](CGREGroup& item) { return static_cast<WORD>(item.GetGroupType()); });
}

WORD WINAPI CGRE_GroupGetKeep(HGREREPORT report, DWORD group) {
    return WithItem<CGREGroup>(report, group, WORD{0},
                               [](CGREGroup& item) { return static_cast<WORD>(item.GetKeep()); });
}

LONG WINAPI CGRE_GroupSetKeep(HGREREPORT report, DWORD group, WORD keep) {
    // The setting is tested before the lookup, so a bad value returns 0 without the group being
    // reached. CGRE_BlockSetKeep applies the same test.
    if (!IsKeepSetting(keep)) return 0;
    return WithItem<CGREGroup>(report, group, LONG{0}, [&](CGREGroup& item) -> LONG { return item.SetKeep(keep); });
}

DWORD WINAPI CGRE_BlockAttachLine(HGREREPORT report, DWORD block, LONG position) {
    // A negative position has to be caught before the cast below, where -1 would turn into
    // 4294967295.
    if (position < 0) return 0;
    return WithItem<CGREBlock>(report, block, DWORD{0},
                               [&](CGREBlock& item) -> DWORD { return item.AttachLine(static_cast<uint32_t>(position)); });
}

LONG WINAPI CGRE_BlockAttachObjectFormula(HGREREPORT report, DWORD block, HGEECONTEXT* context, HGEEFORMULA* formula) {
    if (!context || !formula) return 0;
    return WithItem<CGREBlock>(report, block, LONG{0}, [&](CGREBlock& item) -> LONG {
        return AttachObjectFormula(item, item.GetObjectFormula(), context, formula);
    });
}

DWORD WINAPI CGRE_BlockCreateLine(HGREREPORT report, DWORD block, LONG position) {
    // -1 is the one negative value with a meaning: no reference line is looked up and `before`
    // stays 0. Anything lower is refused.
    if (position < -1) return 0;
    return WithItem<CGREBlock>(report, block, DWORD{0}, [&](CGREBlock& item) -> DWORD {
        uint32_t before = 0;
        if (position != -1) {
            // For position 2 the handle of the line attached at 2 becomes `before`, which Create
            // receives along with the block's handle.
            before = item.AttachLine(static_cast<uint32_t>(position));
            // A position where the block has no line fails. Going on with 0 would act as if the
            // caller had passed -1.
            if (!before) return 0;
        }
        return CreateItem<CGRELine>(*item.GetOwner(),
                                    [&](CGRELine& line) { return line.Create(item.GetHandle(), before); });
    });
}

WORD WINAPI CGRE_BlockGetBlockType(HGREREPORT report, DWORD block) {
    return WithItem<CGREBlock>(report, block, WORD{0},
                               [](CGREBlock& item) { return static_cast<WORD>(item.GetBlockType()); });
}

WORD WINAPI CGRE_BlockGetKeep(HGREREPORT report, DWORD block) {
    return WithItem<CGREBlock>(report, block, WORD{0},
                               [](CGREBlock& item) { return static_cast<WORD>(item.GetKeep()); });
}

LONG WINAPI CGRE_BlockGetLineCount(HGREREPORT report, DWORD block) {
    // A return of 0 can mean an empty block or a failed lookup.
    return WithItem<CGREBlock>(report, block, LONG{0},
                               [](CGREBlock& item) { return static_cast<LONG>(item.GetLineCount()); });
}

LONG WINAPI CGRE_BlockGetMinimumHeight(HGREREPORT report, DWORD block) {
    return WithItem<CGREBlock>(report, block, LONG{0}, [](CGREBlock& item) -> LONG { return item.GetMinimumHeight(); });
}

LONG WINAPI CGRE_BlockSetKeep(HGREREPORT report, DWORD block, WORD keep) {
    if (!IsKeepSetting(keep)) return 0;
    return WithItem<CGREBlock>(report, block, LONG{0}, [&](CGREBlock& item) -> LONG { return item.SetKeep(keep); });
}

LONG WINAPI CGRE_BlockSetMinimumHeight(HGREREPORT report, DWORD block, WORD height) {
    // The height is a WORD, so it can't be negative; the result is whatever SetMinimumHeight
    // answers.
    return WithItem<CGREBlock>(report, block, LONG{0},
                               [&](CGREBlock& item) -> LONG { return item.SetMinimumHeight(height); });
}

LONG WINAPI CGRE_BlockSetObjectFormula(HGREREPORT report, DWORD block, HGEECONTEXT context, HGEEFORMULA formula) {
    return WithItem<CGREBlock>(report, block, LONG{0}, [&](CGREBlock& item) -> LONG {
        CGREReport& owner = *item.GetOwner();
        // Both handles are checked against the report that owns the block. A refusal comes before
        // the setter, so the block's present condition stays.
        if (!IsReportContext(owner, context) || !IsReportFormula(owner, formula)) return 0;
        return item.SetObjectFormula(formula);
    });
}

}  // extern "C"
