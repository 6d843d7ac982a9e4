/*
 * Memory is filled through a Buffer first, then moved into a locked map keyed by the address the
 * caller holds, so that this address alone is enough to free it.
 */
#include "buffers.h"

#include <cstring>
#include <map>
#include <mutex>

#include "storelock.h"

namespace mailstore {

namespace {

struct Published {
    StoreLock lock;
    std::map<void*, std::unique_ptr<Buffer>> buffers;
};

// Made when the library is loaded (storelock.h says why).
Published g_published;

Published& published() { return g_published; }

}  // namespace

void* Buffer::Block(size_t size) {
    // A size of 0 still takes one byte, so the block has an address of its own.
    auto block = std::make_unique<char[]>(size ? size : 1);
    std::memset(block.get(), 0, size ? size : 1);
    blocks_.push_back(std::move(block));
    // The address holds while blocks_ grows: only the owning pointers move.
    return blocks_.back().get();
}

char* Buffer::Text(const std::string& text, bool emptyIsNull) {
    if (text.empty() && emptyIsNull) return nullptr;
    char* copy = static_cast<char*>(Block(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

void* Publish(std::unique_ptr<Buffer> buffer, void* first) {
    Published& p = published();
    std::lock_guard guard(p.lock);
    p.buffers[first] = std::move(buffer);
    return first;
}

bool Release(void* address) {
    Published& p = published();
    std::lock_guard guard(p.lock);
    // Erasing destroys the Buffer and its blocks; an unknown address changes nothing.
    return p.buffers.erase(address) != 0;
}

LONG OpenBuffers() {
    Published& p = published();
    std::lock_guard guard(p.lock);
    return static_cast<LONG>(p.buffers.size());
}

}  // namespace mailstore
