// Papers of the page setup: the printer's list (codes and sizes in tenths of a
// millimetre) and the standard papers that stand in when the printer lists none.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr uint16_t GRE_PAPER_CUSTOM = 256;

struct GrePaperList {
    int32_t count;
    const uint16_t* codes;
    const POINT* sizes;  // width, height
};

// The paper of that size (either way round), within 50 thousandths of an inch: the
// printer's first listed one, else a standard paper, else GRE_PAPER_CUSTOM.
uint16_t GrePaperCodeFromSize(const GrePaperList* list, int32_t width, int32_t height);
// The portrait size of a paper code in thousandths of an inch; false for no such paper.
bool GrePaperSizeOfCode(const GrePaperList* list, uint16_t code, int32_t* width, int32_t* height);
bool GrePaperListed(const GrePaperList* list, uint16_t code);
