// Loaded pictures live in a table keyed by 32-bit ids that are never reused, so a slot
// copied or kept after its picture was freed finds nothing instead of freed memory.
#include "picturetable.h"

#include <mutex>
#include <unordered_map>

namespace quorvel {

namespace {

struct Table {
    std::mutex lock;
    std::unordered_map<uint32_t, picture::PicturePtr> pictures;
    uint32_t lastId = 0;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

uint32_t addPicture(picture::PicturePtr picture) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    if (!picture || t.lastId == UINT32_MAX) return 0;
    t.pictures.emplace(++t.lastId, std::move(picture));
    return t.lastId;
}

picture::PicturePtr findPicture(uint32_t id) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto found = t.pictures.find(id);
    return found == t.pictures.end() ? nullptr : found->second;
}

bool removePicture(uint32_t id) {
    picture::PicturePtr released;  // freed after the lock is let go
    Table& t = table();
    std::lock_guard guard(t.lock);
    const auto found = t.pictures.find(id);
    if (found == t.pictures.end()) return false;
    released = std::move(found->second);
    t.pictures.erase(found);
    return true;
}

}  // namespace quorvel
