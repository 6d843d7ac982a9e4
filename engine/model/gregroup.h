// Groups: the owners of the rows of the block table. The detail, report and page
// groups have fixed rows; break groups take rows 1 to 8, kept dense, and move when
// one is inserted, deleted or moved to another level.
#pragma once
#include <cstdint>
#include <type_traits>

#include "greproto.h"

struct GreEngineContext;

// WM_GRE_GROUP_CREATE: for a break group the level given is written back into the
// record. The group's handle, 0 when refused.
uint32_t GreGroupCreateByType(GreEngineContext* ctx, GreGroupCreateRecord* record);
// The same with its blocks: header and footer, or the detail block of the detail group.
uint32_t GreGroupCreateWithBlocks(GreEngineContext* ctx, GreGroupCreateRecord* record);
// A break group with blocks for each of the first break-input-count inputs. 1, or 0
// when one could not be made.
int GreGroupCreatePerInput(GreEngineContext* ctx);
// Deletes the group with its blocks; the break groups above move down. Answers 0.
uint32_t GreGroupDelete(GreEngineContext* ctx, uint32_t group);
// Moves a break group with its blocks to another level; the new level, 0 when refused.
int GreGroupSetLevel(GreEngineContext* ctx, uint32_t group, uint32_t level);
int GreGroupSetBreakInput(GreEngineContext* ctx, uint32_t group, uint32_t input);
int GreGroupGetInfo(GreEngineContext* ctx, uint32_t group, GreGroupInfo* info);
uint32_t GreGroupFindByInput(GreEngineContext* ctx, uint32_t input);
uint32_t GreGroupFindByLevel(GreEngineContext* ctx, uint32_t level);
// The position of the break input of each level 1 to 8 (0 where none). 1.
int GreGetBreakGroupInputs(GreEngineContext* ctx, uint32_t positions[8]);
// Keep settings 0 to 2 of break groups; the previous value, 0 when refused.
int GreGroupSetKeep(GreEngineContext* ctx, uint32_t group, uint16_t keep);
uint16_t GreGroupGetKeep(GreEngineContext* ctx, uint32_t group);

// Visits report, page, break levels 1 upward and detail groups, each with its run
// copy (or itself); a visit answering 0 stops the walk, which then answers 0.
using GreGroupVisitor = int (*)(GreEngineContext* ctx, uint32_t group, uint32_t runGroup, void* user);
int GreForEachGroup(GreEngineContext* ctx, GreGroupVisitor visit, void* user);
// The same with a callable visit(group, runGroup) that answers true to go on.
template <typename Visit>
int GreForEachGroup(GreEngineContext* ctx, Visit&& visit) {
    using V = std::remove_reference_t<Visit>;
    return GreForEachGroup(
        ctx,
        [](GreEngineContext*, uint32_t group, uint32_t runGroup, void* user) {
            return (*static_cast<V*>(user))(group, runGroup) ? 1 : 0;
        },
        static_cast<void*>(&visit));
}
