// The engine's report of a broken invariant: shows "Internal Error: " with the
// module name and the source line, and the caller goes on.
#pragma once

// file is the module's name with a two-character extension (".C"), which the
// report leaves out; line is the place of the check.
void GreInternalError(const char* file, int line);
