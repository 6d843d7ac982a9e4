// The map from 16-bit words to objects: small numbers handed to callers turned back into
// the objects they stand for. The map does not own what it holds.
#pragma once
#include <cstdint>
#include <map>

class CObject;

class CMapWordToOb {
public:
    // The block size of the platform's map is a tuning hint that a node map does not need.
    explicit CMapWordToOb(int blockSize = 10) {}
    void SetAt(uint16_t key, CObject* value) { map_[key] = value; }
    // True with the object when the key is there.
    bool Lookup(uint16_t key, CObject*& value) const {
        const auto it = map_.find(key);
        if (it == map_.end()) return false;
        value = it->second;
        return true;
    }
    bool RemoveKey(uint16_t key) { return map_.erase(key) != 0; }
    void RemoveAll() { map_.clear(); }
    int GetCount() const { return static_cast<int>(map_.size()); }
    bool IsEmpty() const { return map_.empty(); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::map<uint16_t, CObject*> map_;
};
