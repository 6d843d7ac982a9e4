#include "graphdata.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "textapart.h"

#if defined(__i386__)
static_assert(sizeof(CGraphIntArray) == 20, "object, data, size, maxSize, growBy");
static_assert(sizeof(CGraphStringTable) == 24, "object, data, size, maxSize, pointCount, growBy");
#endif

namespace {

constexpr size_t kPackedText = 80;

// Moveable, zero-initialised global memory, locked; the memory exception when there is none.
void* lockedBlock(size_t bytes) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    void* p = handle ? GlobalLock(handle) : nullptr;
    if (!p) {
        if (handle) GlobalFree(handle);
        ThrowMemoryException();
    }
    return p;
}

void freeLocked(void* p) {
    if (!p) return;
    HGLOBAL handle = GlobalHandle(p);
    GlobalUnlock(handle);
    GlobalFree(handle);
}

// Heap pointer slots, zeroed.
template <typename P>
P** pointerSlots(uint32_t n) {
    P** slots = new (std::nothrow) P*[n]();
    if (!slots) ThrowMemoryException();
    return slots;
}

// Texts packed behind their pointer table: table entry i leads to text i. A text longer
// than the engine takes is cut so that the cut shows and the texts of the block still
// read apart: names that part only after their 80th character keep their telling ends.
void* packTexts(const std::vector<const CString*>& texts) {
    if (texts.empty()) return nullptr;
    std::vector<std::string> cut;
    cut.reserve(texts.size());
    for (const CString* t : texts) cut.emplace_back(t ? static_cast<const char*>(*t) : "");
    textapart::CutApart(cut, kPackedText);
    size_t bytes = sizeof(char*) * cut.size();
    for (const std::string& t : cut) bytes += t.size() + 1;
    auto* block = static_cast<char*>(lockedBlock(bytes));
    auto** table = reinterpret_cast<char**>(block);
    char* at = block + sizeof(char*) * cut.size();
    for (size_t i = 0; i < cut.size(); ++i) {
        const size_t n = cut[i].size();
        if (n) std::memcpy(at, cut[i].data(), n);
        at[n] = 0;
        table[i] = at;
        at += n + 1;
    }
    return block;
}


// The storage for a container grown past what it holds: the caller's step, and at least
// half as much again as it held, so that a container grown one element at a time (a
// settings file read value by value, a grid filled cell by cell) copies each element a
// few times in all, not once for every element after it.
uint32_t grownCapacity(uint32_t newSize, uint32_t maxSize, int32_t step) {
    const uint64_t more = std::max<uint64_t>(static_cast<uint64_t>(std::max(0, step)), maxSize / 2);
    return static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(newSize, maxSize + more), UINT32_MAX));
}

// The growth rule for storage of pointers to owned elements (texts, rows): elements
// past the new size are deleted, new ones made empty, slots beyond the size null.
template <typename T>
void resizeOwned(T**& data, uint32_t& size, uint32_t& maxSize, int32_t& step, uint32_t newSize, int32_t growBy) {
    if (growBy >= 0) step = growBy;
    if (newSize == 0) {
        for (uint32_t i = 0; i < size; ++i) delete data[i];
        delete[] data;
        data = nullptr;
        size = maxSize = 0;
        return;
    }
    if (newSize <= maxSize) {
        for (uint32_t i = newSize; i < size; ++i) {
            delete data[i];
            data[i] = nullptr;
        }
        for (uint32_t i = size; i < newSize; ++i) data[i] = new T();
        size = newSize;
        return;
    }
    const uint32_t capacity = data ? grownCapacity(newSize, maxSize, step) : newSize;
    T** grown = pointerSlots<T>(capacity);
    std::copy(data, data + size, grown);
    for (uint32_t i = size; i < newSize; ++i) grown[i] = new T();
    delete[] data;
    data = grown;
    size = newSize;
    maxSize = capacity;
}

}  // namespace

void GraphFreePacked(void* block) { freeLocked(block); }

// ---------------------------------------------------------------------------------------
// Number arrays.

template <typename T>
CGraphNumberArray<T>::~CGraphNumberArray() {
    freeLocked(m_pData);
}

template <typename T>
void CGraphNumberArray<T>::SetSize(uint32_t newSize, int32_t growBy) {
    if (growBy >= 0) m_nGrowBy = growBy;
    if (newSize == 0) {
        freeLocked(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (newSize <= m_nMaxSize) {
        // Shrunk slots are cleared, so growing again shows zeros.
        if (newSize < m_nSize) std::fill(m_pData + newSize, m_pData + m_nSize, T());
        m_nSize = newSize;
        return;
    }
    if (!m_pData) {
        m_pData = static_cast<T*>(lockedBlock(sizeof(T) * newSize));
        m_nSize = m_nMaxSize = newSize;
        return;
    }
    const uint32_t capacity = grownCapacity(newSize, m_nMaxSize, m_nGrowBy);
    T* grown = static_cast<T*>(lockedBlock(sizeof(T) * capacity));
    std::copy(m_pData, m_pData + m_nSize, grown);
    freeLocked(m_pData);
    m_pData = grown;
    m_nSize = newSize;
    m_nMaxSize = capacity;
}

template <typename T>
T& CGraphNumberArray<T>::ElementAt(uint32_t index) {
    if (index >= m_nSize) SetSize(index + 1);
    return m_pData[index];
}

template <typename T>
void CGraphNumberArray<T>::Fill(T value) {
    std::fill(m_pData, m_pData + m_nSize, value);
}

template <typename T>
void CGraphNumberArray<T>::CopyFrom(const T* buffer) {
    std::copy(buffer, buffer + m_nSize, m_pData);
}

template <typename T>
void CGraphNumberArray<T>::CopyOf(const CGraphNumberArray& other) {
    SetSize(other.m_nSize);
    if (m_nSize) CopyFrom(other.m_pData);
}

template class CGraphNumberArray<int32_t>;
template class CGraphNumberArray<double>;

// ---------------------------------------------------------------------------------------
// String array.

CGraphStringArray::~CGraphStringArray() { SetSize(0); }

void CGraphStringArray::SetSize(uint32_t newSize, int32_t growBy) {
    resizeOwned(m_pData, m_nSize, m_nMaxSize, m_nGrowBy, newSize, growBy);
}

CString& CGraphStringArray::ElementAt(uint32_t index) {
    if (index >= m_nSize) SetSize(index + 1);
    return *m_pData[index];
}

uint32_t CGraphStringArray::Add(const char* text) {
    const uint32_t at = m_nSize;
    SetAtGrow(at, text);
    return at;
}

void CGraphStringArray::Fill(const char* text) {
    for (uint32_t i = 0; i < m_nSize; ++i) *m_pData[i] = text;
}

void CGraphStringArray::CopyFrom(const char* const* buffer) {
    for (uint32_t i = 0; i < m_nSize; ++i) *m_pData[i] = buffer[i];
}

void CGraphStringArray::CopyOf(const CGraphStringArray& other) {
    SetSize(other.m_nSize);
    for (uint32_t i = 0; i < m_nSize; ++i) *m_pData[i] = *other.m_pData[i];
}

void* CGraphStringArray::Pack() const {
    std::vector<const CString*> texts(m_pData, m_pData + m_nSize);
    return packTexts(texts);
}

// ---------------------------------------------------------------------------------------
// Tables.

template <typename Row>
void CGraphTable<Row>::SetSize(uint32_t newSize, int32_t growBy) {
    resizeOwned(m_pData, m_nSize, m_nMaxSize, m_nGrowBy, newSize, growBy);
}

template <typename Row>
Row& CGraphTable<Row>::GetRow(uint32_t index) {
    if (index >= m_nSize) SetSize(index + 1);
    return *m_pData[index];
}

template <typename Row>
void CGraphTable<Row>::SetPointCount(uint32_t points, int32_t growBy) {
    for (uint32_t i = 0; i < m_nSize; ++i) m_pData[i]->SetSize(points, growBy);
    m_nPointCount = points;
}

template <typename Row>
void CGraphTable<Row>::CopyOf(const CGraphTable& other) {
    SetSize(other.m_nSize);
    for (uint32_t i = 0; i < m_nSize; ++i) m_pData[i]->CopyOf(*other.m_pData[i]);
    m_nPointCount = other.m_nPointCount;
}

template <typename Row>
void* CGraphTable<Row>::Pack() const {
    const uint32_t R = m_nSize, P = m_nPointCount;
    if (static_cast<uint64_t>(R) * P == 0) return nullptr;
    if constexpr (std::is_same_v<Row, CGraphStringArray>) {
        // The pointer table is point-major; the texts follow row by row.
        static const CString empty;
        std::vector<const CString*> rowMajor;
        for (uint32_t r = 0; r < R; ++r)
            for (uint32_t p = 0; p < P; ++p)
                rowMajor.push_back(p < m_pData[r]->GetSize() ? &m_pData[r]->ElementAt(p) : &empty);
        auto* block = static_cast<char**>(packTexts(rowMajor));
        std::vector<char*> pointers(block, block + static_cast<size_t>(R) * P);
        for (uint32_t r = 0; r < R; ++r)
            for (uint32_t p = 0; p < P; ++p) block[static_cast<size_t>(p) * R + r] = pointers[static_cast<size_t>(r) * P + p];
        return block;
    } else {
        using T = std::remove_reference_t<decltype(*m_pData[0]->GetData())>;
        auto* block = static_cast<T*>(lockedBlock(sizeof(T) * R * P));
        for (uint32_t r = 0; r < R; ++r) {
            const uint32_t n = std::min(m_pData[r]->GetSize(), P);
            for (uint32_t p = 0; p < n; ++p) block[static_cast<size_t>(p) * R + r] = m_pData[r]->GetAt(p);
        }
        return block;
    }
}

template class CGraphTable<CGraphStringArray>;
template class CGraphTable<CGraphIntArray>;
template class CGraphTable<CGraphDoubleArray>;
