// Names of the named-value lists.
#include "grenames.h"

#include "greobj.h"

void GreStoreName(char* field, const char* name) {
    std::memset(field, 0, GRE_NAME_SIZE);
    std::memcpy(field, name, strnlen(name, GRE_NAME_SIZE - 1));
}
