// Buffers that the store hands to callers (messages read, recipients resolved or
// chosen). Each buffer owns every block hung from it; MAPIFreeBuffer gives the whole
// buffer back at once.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace mailstore {

class Buffer {
public:
    // A zeroed block of the buffer; the first one made is the buffer's own address.
    void* Block(size_t size);
    // A copy of the text in a block of the buffer; null for an empty text when
    // emptyIsNull is set.
    char* Text(const std::string& text, bool emptyIsNull = false);

    template <typename T>
    T* Array(size_t count) {
        return static_cast<T*>(Block(sizeof(T) * (count ? count : 1)));
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
};

// Hands the buffer to the caller: the address of its first block, kept until freed.
void* Publish(std::unique_ptr<Buffer> buffer, void* first);
// Frees a published buffer; false when the address is not one.
bool Release(void* address);
LONG OpenBuffers();

}  // namespace mailstore
