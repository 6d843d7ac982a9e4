// A list of strings in order, as the class library's string list keeps them.
#pragma once
#include <vector>

#include "clstring.h"

class CStringList {
public:
    void AddTail(const char* text) { items_.emplace_back(text); }
    void RemoveAll() { items_.clear(); }
    int GetCount() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    const CString& GetAt(int index) const { return items_.at(static_cast<size_t>(index)); }
    // The index of the first entry equal to the text (exact), or -1.
    int Find(const char* text) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i] == text) return static_cast<int>(i);
        return -1;
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<CString> items_;
};
