// The chart's growable containers: rows of texts, 32-bit integers and doubles, and
// tables of such rows (a row is a data set, a column a point). Numbers live in one
// moveable global block kept locked, so the charting engine can be handed them as they
// are; texts and tables are packed into such a block on demand (the caller frees it
// with FreePacked). Every writing access grows the container; reading past the end
// yields 0, 0.0 or an empty text.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"

// Frees a packed block: unlock, then free it through its handle; null is ignored.
void GraphFreePacked(void* block);

template <typename T>
class CGraphNumberArray : public CObject {
public:
    CGraphNumberArray() = default;
    explicit CGraphNumberArray(uint32_t size) { SetSize(size); }
    CGraphNumberArray(const CGraphNumberArray&) = delete;
    CGraphNumberArray& operator=(const CGraphNumberArray&) = delete;
    ~CGraphNumberArray() override;

    uint32_t GetSize() const { return m_nSize; }
    void SetSize(uint32_t newSize, int32_t growBy = -1);
    void RemoveAll() { SetSize(0); }
    CGraphNumberArray& Resize(uint32_t newSize) { SetSize(newSize); return *this; }
    T& ElementAt(uint32_t index);
    T GetAt(uint32_t index) const { return index < m_nSize ? m_pData[index] : T(); }
    void SetAtGrow(uint32_t index, T value) { ElementAt(index) = value; }
    void Fill(T value);
    void CopyFrom(const T* buffer);
    // The locked storage block, null while empty.
    T* GetData() const { return m_pData; }
    void CopyOf(const CGraphNumberArray& other);  // same size and values

private:
    T* m_pData = nullptr;
    uint32_t m_nSize = 0;
    uint32_t m_nMaxSize = 0;
    int32_t m_nGrowBy = 0;
};

using CGraphIntArray = CGraphNumberArray<int32_t>;
using CGraphDoubleArray = CGraphNumberArray<double>;

class CGraphStringArray : public CObject {
public:
    CGraphStringArray() = default;
    CGraphStringArray(const CGraphStringArray&) = delete;
    CGraphStringArray& operator=(const CGraphStringArray&) = delete;
    ~CGraphStringArray() override;

    uint32_t GetSize() const { return m_nSize; }
    void SetSize(uint32_t newSize, int32_t growBy = -1);
    void RemoveAll() { SetSize(0); }
    CGraphStringArray& Resize(uint32_t newSize) { SetSize(newSize); return *this; }
    CString& ElementAt(uint32_t index);
    CString GetAt(uint32_t index) const { return index < m_nSize ? *m_pData[index] : CString(); }
    void SetAtGrow(uint32_t index, const char* text) { ElementAt(index) = text; }
    uint32_t Add(const char* text);
    void Fill(const char* text);
    void CopyFrom(const char* const* buffer);
    void CopyOf(const CGraphStringArray& other);
    // The pointer table (pointer-sized entries) and the texts, each cut to 80
    // characters so that the cut shows and the texts still read apart (names that part
    // past it keep their ends); null for an empty array.
    void* Pack() const;

private:
    CString** m_pData = nullptr;
    uint32_t m_nSize = 0;
    uint32_t m_nMaxSize = 0;
    int32_t m_nGrowBy = 0;
};

template <typename Row>
class CGraphTable : public CObject {
public:
    CGraphTable() = default;
    CGraphTable(const CGraphTable&) = delete;
    CGraphTable& operator=(const CGraphTable&) = delete;
    ~CGraphTable() override { SetSize(0); }

    uint32_t GetSize() const { return m_nSize; }
    void SetSize(uint32_t newSize, int32_t growBy = -1);
    void RemoveAll() { SetSize(0); }
    CGraphTable& Resize(uint32_t rows, uint32_t points) {
        SetSize(rows);
        SetPointCount(points);
        return *this;
    }
    Row& ElementAt(uint32_t index) { return GetRow(index); }
    Row& GetRow(uint32_t index);
    const Row* RowAt(uint32_t index) const { return index < m_nSize ? m_pData[index] : nullptr; }
    uint32_t GetPointCount() const { return m_nPointCount; }
    void SetPointCount(uint32_t points, int32_t growBy = -1);
    void CopyOf(const CGraphTable& other);
    // Point-major: the cell of row r, point p at p x rows + r (texts: a pointer table
    // and the texts); null when the table has no cells.
    void* Pack() const;

private:
    Row** m_pData = nullptr;
    uint32_t m_nSize = 0;
    uint32_t m_nMaxSize = 0;
    uint32_t m_nPointCount = 0;
    int32_t m_nGrowBy = 0;
};

using CGraphStringTable = CGraphTable<CGraphStringArray>;
using CGraphIntTable = CGraphTable<CGraphIntArray>;
using CGraphDoubleTable = CGraphTable<CGraphDoubleArray>;

extern template class CGraphNumberArray<int32_t>;
extern template class CGraphNumberArray<double>;
extern template class CGraphTable<CGraphStringArray>;
extern template class CGraphTable<CGraphIntArray>;
extern template class CGraphTable<CGraphDoubleArray>;
