// The small text routines of the outline classes: names cut from outline texts, and
// line counts handed to the host with a text.
#pragma once
#include "clstring.h"

// Cuts the text before the first occurrence of the character; none leaves it.
void TruncateAtChar(CString& text, char character);
// Keeps what stands before the first ':', '!', blank or tab.
void TrimOutlineText(CString& text);
// 1 for an empty text, else 1 plus its line feeds (a trailing one counts), stepping
// through the text with the system's multi-byte stepping.
int CountLines(const char* text);
// The text upper-cased with the system's character set.
CString UpperText(const char* text);
