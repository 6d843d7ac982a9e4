// The library's own functions (README: The library's functions).
#pragma once
#include <cstddef>

#include "value.h"

namespace exv {

// Argument and result kinds: a fixed type, any type, or the one type shared by every
// argument marked Same (which is then the result's type).
enum class Arg : unsigned char { Number, Date, String, Any, Same };

struct NativeFunction {
    const char* name;
    int minArgs, maxArgs;
    Arg args[3];
    Arg result;
    // Null for If, which the compiler turns into a node that evaluates one branch only.
    bool (*fn)(const Value* a, int n, Value& out, long& error);
};

const NativeFunction* nativeFunctions(size_t& count);

}  // namespace exv
