// Papers of the page setup: the printer's list (codes and sizes in tenths of a
// millimetre) and the standard papers, which stand in for those the printer does not
// list.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr uint16_t GRE_PAPER_CUSTOM = 256;

struct GrePaperList {
    int32_t count;
    const uint16_t* codes;
    const POINT* sizes;  // width, height
};

// The paper of that size (either way round), within 50 thousandths of an inch: a
// standard paper, else the printer's first listed one of a system paper code, else its
// first of a code of its own, else GRE_PAPER_CUSTOM.
uint16_t GrePaperCodeFromSize(const GrePaperList* list, int32_t width, int32_t height);
// The portrait size of a paper code in thousandths of an inch (a standard paper's own
// size when the printer's is that paper rounded); false for no such paper.
bool GrePaperSizeOfCode(const GrePaperList* list, uint16_t code, int32_t* width, int32_t* height);
bool GrePaperListed(const GrePaperList* list, uint16_t code);
// The code under which the printer lists the paper of that code and size: the code
// itself when listed, else the printer's code of a paper of that size, else the code.
uint16_t GrePaperCodeForPrinter(const GrePaperList* list, uint16_t code, int32_t width, int32_t height);
