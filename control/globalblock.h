// A movable global block owned by the object and freed with it.
#pragma once
#include <windows.h>

class GlobalBlock {
public:
    explicit GlobalBlock(HGLOBAL block = nullptr) : block_(block) {}
    ~GlobalBlock() {
        if (block_) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return block_; }
    // For a call that may replace the block: the object then owns the new one.
    HGLOBAL* handle() { return &block_; }

private:
    HGLOBAL block_;
};
