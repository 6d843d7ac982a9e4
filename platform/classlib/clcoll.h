// The lists and maps that the library's classes name, thin over the standard
// containers: lists of pointers and of texts in order, an array of pointers, and maps
// from pointer to pointer and from text to pointer.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "clstring.h"

class CObject;

template <typename Pointer>
class ClPointerList {
public:
    void AddTail(Pointer item) { items_.push_back(item); }
    void AddHead(Pointer item) { items_.insert(items_.begin(), item); }
    Pointer RemoveHead() {
        Pointer head = items_.front();
        items_.erase(items_.begin());
        return head;
    }
    Pointer GetHead() const { return items_.front(); }
    Pointer GetTail() const { return items_.back(); }
    // The entry at index (from 0); null past the end.
    Pointer GetAt(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    // The index of the first entry that holds the item, or -1.
    int Find(Pointer item) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == item) return static_cast<int>(i);
        return -1;
    }
    void RemoveAt(int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < items_.size()) items_.erase(items_.begin() + index);
    }
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void RemoveAll() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Pointer> items_;
};

using CPtrList = ClPointerList<void*>;
using CObList = ClPointerList<CObject*>;

class CMapPtrToPtr {
public:
    void SetAt(void* key, void* value) { map_[key] = value; }
    // True with the value when the key is there.
    bool Lookup(void* key, void*& value) const {
        const auto it = map_.find(key);
        if (it == map_.end()) return false;
        value = it->second;
        return true;
    }
    bool RemoveKey(void* key) { return map_.erase(key) != 0; }
    void RemoveAll() { map_.clear(); }
    int GetCount() const { return static_cast<int>(map_.size()); }
    bool IsEmpty() const { return map_.empty(); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::unordered_map<void*, void*> map_;
};

// Pointers by index; the array grows as entries are set past its end.
class CPtrArray {
public:
    int GetSize() const { return static_cast<int>(items_.size()); }
    // New entries are null; a negative size is taken as 0.
    void SetSize(int size) { items_.resize(size > 0 ? static_cast<std::size_t>(size) : 0, nullptr); }
    // Null for an index outside the array.
    void* GetAt(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < items_.size() ? items_[index] : nullptr;
    }
    void SetAtGrow(int index, void* item) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= items_.size()) items_.resize(index + 1, nullptr);
        items_[index] = item;
    }
    int Add(void* item) {
        items_.push_back(item);
        return static_cast<int>(items_.size()) - 1;
    }
    void RemoveAll() { items_.clear(); }

private:
    std::vector<void*> items_;
};

// From text (compared exactly) to pointer.
class CMapStringToPtr {
public:
    void SetAt(const char* key, void* value) { map_[key ? key : ""] = value; }
    bool Lookup(const char* key, void*& value) const {
        const auto it = map_.find(key ? key : "");
        if (it == map_.end()) return false;
        value = it->second;
        return true;
    }
    bool RemoveKey(const char* key) { return map_.erase(key ? key : "") != 0; }
    void RemoveAll() { map_.clear(); }
    int GetCount() const { return static_cast<int>(map_.size()); }
    bool IsEmpty() const { return map_.empty(); }
    auto begin() const { return map_.begin(); }
    auto end() const { return map_.end(); }

private:
    std::map<std::string, void*> map_;
};
