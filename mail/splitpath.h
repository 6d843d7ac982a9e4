// A path cut into drive ("C:"), directory (with its trailing separator), name and
// extension (with its leading '.'), as the runtime's splitter cuts it but without
// limits on the parts' lengths. Double-byte characters are stepped over whole.
#pragma once
#include "clstring.h"

struct SplitPathParts {
    CString drive, directory, name, extension;
};

SplitPathParts SplitPath(const char* path);
