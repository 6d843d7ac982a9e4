// The binding of a report chart: the data source's name, two switches and four
// ordered lists of chosen fields (categories, series, values, statistics), and the
// definition block in which it travels after the chart's settings record.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "classlib.h"

// Options of a category or series.
constexpr uint16_t kFieldShow = 0x1;
constexpr uint16_t kFieldSuppressRepeats = 0x2;
constexpr uint16_t kFieldDescending = 0x4;
constexpr uint16_t kFieldUnsorted = 0x8;
// A category or series added on a page: shown, repeats suppressed, ascending.
constexpr uint16_t kFieldNewOptions = kFieldShow | kFieldSuppressRepeats;

// One chosen or offered field.
struct CGGraphField {
    CString name;
    int32_t dataType = 0;  // 0 number, 1 date/time, 2 string
    CString text;          // format picture of a category or series, heading of a value or statistic
    uint16_t options = 0;
    // The data type is not compared.
    bool operator==(const CGGraphField& other) const {
        return name == other.name && text == other.text && options == other.options;
    }
};

// An ordered list of field records that owns them.
class CGGraphFieldList {
public:
    CGGraphFieldList() = default;
    CGGraphFieldList(const CGGraphFieldList& other) { CopyFrom(other); }
    CGGraphFieldList& operator=(const CGGraphFieldList& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    bool operator==(const CGGraphFieldList& other) const;

    uint32_t GetCount() const { return static_cast<uint32_t>(items_.size()); }
    void RemoveAll() { items_.clear(); }
    CGGraphField* Add(const char* name, int32_t dataType, const char* text, uint16_t options);
    CGGraphField* Find(const char* name) const;
    int IndexOf(const char* name) const;  // -1 when absent
    bool Remove(const char* name);
    CGGraphField* GetAt(uint32_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // One place towards the head or the tail; nothing at either end.
    bool MoveUp(const char* name);
    bool MoveDown(const char* name);
    void CopyFrom(const CGGraphFieldList& other);
    // The names, in order, into a list box.
    void FillListBox(HWND listBox) const;
    // Keeps the records whose names the offered list box holds, adding them to the
    // chosen list box, and deletes the others.
    void CheckAgainst(HWND offered, HWND chosen);

private:
    std::vector<std::unique_ptr<CGGraphField>> items_;
};

class CGGraphDefinition {
public:
    // The most field records a definition block holds.
    static constexpr uint32_t kMaxRecords = 398;
    static constexpr uint32_t kTextSize = 80;

    CGGraphDefinition() = default;
    bool operator==(const CGGraphDefinition& other) const;
    bool operator!=(const CGGraphDefinition& other) const { return !(*this == other); }

    void Clear();
    void EmptyLists();

    const CString& GetName() const { return m_name; }
    void GetName(char* buffer, size_t size) const;
    int SetName(const char* name);
    int32_t SetSummaryData(int32_t value);
    int32_t GetSummaryData() const { return m_summary; }
    // With apply and a non-zero value, every statistic's heading becomes its name.
    int32_t SetDefaultHeadings(int32_t value, bool apply);
    int32_t GetDefaultHeadings() const { return m_defaultHeadings; }

    // The four lists.
    CGGraphFieldList& Categories() { return m_categories; }
    CGGraphFieldList& Series() { return m_series; }
    CGGraphFieldList& Values() { return m_values; }
    CGGraphFieldList& Statistics() { return m_stats; }
    const CGGraphFieldList& Categories() const { return m_categories; }
    const CGGraphFieldList& Series() const { return m_series; }
    const CGGraphFieldList& Values() const { return m_values; }
    const CGGraphFieldList& Statistics() const { return m_stats; }

    // Adding as the pages do.
    CGGraphField* AddCategory(const char* name, int32_t dataType);
    CGGraphField* AddSeries(const char* name, int32_t dataType);
    CGGraphField* AddValue(const char* name);
    CGGraphField* AddStatistic(const char* name);

    // The block: 105 + 164 x the records; 0 when there are more than kMaxRecords.
    uint32_t GetBlockSize() const;
    // Writes GetBlockSize() bytes (zero-filled first); false when there are too many records.
    bool WriteBlock(uint8_t* destination) const;
    // Reads a block of `size` bytes; false (the definition unchanged) when the counts
    // reach past its end.
    bool ReadBlock(const uint8_t* source, size_t size);

private:
    CString m_name;
    int32_t m_summary = 0;
    int32_t m_defaultHeadings = 1;
    CGGraphFieldList m_categories, m_series, m_values, m_stats;
};

// A text of a fixed slot that may lack its terminator.
CString SlotText(const uint8_t* slot, size_t size);
// Copies a text into a zero-filled slot, cut to size - 1 characters.
void PutSlotText(uint8_t* slot, size_t size, const char* text);
