// The stored contents of a context (README: Stored contents).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "context.h"

namespace exv {

struct StoredValue {
    Type type;
    int category;
    std::string name;
    std::string callbackName;
};

struct StoredContents {
    uint32_t generatedCounter = 0;
    std::vector<StoredValue> values;
    std::vector<Context::Stored> expressions;
};

std::vector<uint8_t> writeBlock(const Context& ctx, uint16_t flags);
// False when the bytes are not a whole, unaltered block of this version.
bool readBlock(const uint8_t* data, size_t size, StoredContents& out);

}  // namespace exv
