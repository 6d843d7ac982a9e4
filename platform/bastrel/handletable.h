// Objects under 32-bit handles that are issued in order and never given twice. A handle
// finds its slot by arithmetic (no search), so that a report reading a value per cell
// pays no lookup. Slots come in chunks; a chunk whose handles were all issued and all
// freed is given back, so the memory follows the live objects, not every handle ever made.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bastrel {

template <class T>
class HandleTable {
public:
    // Handles run from base + 1 to limit.
    HandleTable(uint32_t base, uint32_t limit) : base_(base), last_(base), limit_(limit) {}

    // The live object of the handle, or null (never issued, freed, or out of range).
    T* find(uint32_t handle) {
        if (handle <= base_ || handle > last_) return nullptr;
        const size_t index = handle - base_ - 1;
        Chunk* chunk = chunks_[index / kChunk].get();
        if (!chunk || !chunk->live[index % kChunk]) return nullptr;
        return &chunk->slots[index % kChunk];
    }
    const T* find(uint32_t handle) const { return const_cast<HandleTable*>(this)->find(handle); }
    size_t count(uint32_t handle) const { return find(handle) ? 1 : 0; }
    // The live object; std::out_of_range when there is none, as a map's at() throws.
    T& at(uint32_t handle) {
        T* object = find(handle);
        if (!object) throw std::out_of_range("no object of the handle");
        return *object;
    }
    const T& at(uint32_t handle) const { return const_cast<HandleTable*>(this)->at(handle); }

    // The handle of the first live object, in the order issued, that test(handle,
    // object) picks; 0 for none.
    template <class Test>
    uint32_t firstWhere(Test test) const {
        for (size_t c = 0; c < chunks_.size(); ++c) {
            if (!chunks_[c]) continue;
            for (size_t i = 0; i < kChunk; ++i) {
                const auto handle = static_cast<uint32_t>(base_ + 1 + c * kChunk + i);
                if (chunks_[c]->live[i] && test(handle, chunks_[c]->slots[i])) return handle;
            }
        }
        return 0;
    }

    // A new handle of the object; 0 when the handles ran out or no memory was had.
    uint32_t add(T&& object) {
        if (last_ == limit_) return 0;
        const size_t index = last_ - base_;
        try {
            if (index % kChunk == 0) chunks_.push_back(std::make_unique<Chunk>());
        } catch (const std::bad_alloc&) {
            return 0;
        }
        Chunk& chunk = *chunks_.back();
        chunk.slots[index % kChunk] = std::move(object);
        chunk.live[index % kChunk] = true;
        ++chunk.alive;
        ++alive_;
        return ++last_;
    }

    // Frees the object; false when the handle names none.
    bool erase(uint32_t handle) {
        if (!find(handle)) return false;
        const size_t index = handle - base_ - 1;
        std::unique_ptr<Chunk>& chunk = chunks_[index / kChunk];
        chunk->slots[index % kChunk] = T{};
        chunk->live[index % kChunk] = false;
        --chunk->alive;
        --alive_;
        // The chunk that the next handle goes into stays.
        const bool issuing = index / kChunk == (last_ - base_) / kChunk;
        if (chunk->alive == 0 && !issuing) chunk.reset();
        return true;
    }

    size_t size() const { return alive_; }

private:
    static constexpr size_t kChunk = 1024;
    struct Chunk {
        T slots[kChunk] = {};
        bool live[kChunk] = {};
        size_t alive = 0;
    };
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t base_;
    uint32_t last_;
    uint32_t limit_;
    size_t alive_ = 0;
};

}  // namespace bastrel
