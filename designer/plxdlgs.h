// The designer's own modal dialogs: Format Fields, Format Background Text, Format
// Block, View Groups and About.
#pragma once
#include <windows.h>

#include <cstdint>

struct DesignerInstance;

// Format Block's option flags: which controls the block's template offers, and the two
// boxes' values as loaded.
enum : uint32_t {
    DSN_BLOCK_GROUP_KEEP = 1,
    DSN_BLOCK_KEEP = 2,
    DSN_BLOCK_USE_WITH_REPORT_HEADER = 4,
    DSN_BLOCK_REDISPLAY = 8,
    DSN_BLOCK_REDISPLAY_VALUE = 16,
    DSN_BLOCK_USE_WITH_REPORT_HEADER_VALUE = 32,
};
// The template of a block by its row (group type) and slot (0 header, 1 detail, 2
// footer) and the controls it offers; null for a block that has none.
const char* FormatBlockTemplate(uint16_t row, uint16_t slot, uint32_t* options);
// Keep codes (0 none, 1 on page, 2 in column) and the keep combo's positions
// (0 none, 1 "In Column", 2 "On Page"); code 0 shows no selection (-1).
int KeepComboPosition(uint16_t code);
uint16_t KeepCodeOfPosition(int position);

// Each answers 1 when it changed something, else 0.
int FormatBlockDialog(DesignerInstance* inst, uint32_t block, LPARAM callerValue);
int ViewGroupsDialog(DesignerInstance* inst);
int AboutDialog(DesignerInstance* inst);
// Format Fields and Format Background Text over the selected items of their sort.
int FormatFieldsDialog(DesignerInstance* inst);
int FormatBackgroundTextDialog(DesignerInstance* inst);
