// Lists that hosts write as one text: names or file paths separated by ';'. Empty
// pieces are skipped; pieces are taken as they are, blanks and all.
#pragma once
#include <vector>

#include "clstring.h"

std::vector<CString> SplitList(const char* text, char separator = ';');
