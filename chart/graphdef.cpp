// The report chart's binding definition: its lists of fields and its block.
#include "graphdef.h"

#include <cstring>

namespace {

// Definition block layout.
constexpr size_t kNameAt = 0, kSummaryAt = 80, kHeadingsAt = 84, kCountsAt = 88;
// Offsets inside one record: the name from 0, a 16-bit type at 80, the text from 82 and 16-bit
// options at 162, which end at 164. In the head, four 32-bit counts from 88 end at 104, where the
// first record begins.
constexpr size_t kRecordTypeAt = 80, kRecordTextAt = 82, kRecordOptionsAt = 162;
constexpr size_t kHead = 104, kRecord = 164;

// These helpers copy bytes because a caller's block need not be aligned for a direct 32-bit or
// 16-bit access. Values keep the machine's byte order.
void put32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }
void put16(uint8_t* at, int16_t value) { std::memcpy(at, &value, 2); }
int32_t get32(const uint8_t* at) {
    int32_t v;
    std::memcpy(&v, at, 4);
    return v;
}
int16_t get16(const uint8_t* at) {
    int16_t v;
    std::memcpy(&v, at, 2);
    return v;
}

}  // namespace

CString SlotText(const uint8_t* slot, size_t size) {
    // Stops at the first null or at the slot's end, so a completely filled slot without a
    // terminator is still read within its bounds.
    return CString(reinterpret_cast<const char*>(slot), static_cast<int>(strnlen(reinterpret_cast<const char*>(slot), size)));
}

void PutSlotText(uint8_t* slot, size_t size, const char* text) {
    // Clearing first and copying at most size - 1 characters keeps the slot terminated: a slot of
    // 80 holds 79 characters. A null text leaves it empty. The size must be at least 1.
    std::memset(slot, 0, size);
    if (text) std::memcpy(slot, text, strnlen(text, size - 1));
}

// Field record lists --------------------------------------------------------------------

bool CGGraphFieldList::operator==(const CGGraphFieldList& other) const {
    if (items_.size() != other.items_.size()) return false;
    // Fields are compared by value and in order, so the same fields in another order make a
    // different list.
    for (size_t i = 0; i < items_.size(); ++i)
        if (!(*items_[i] == *other.items_[i])) return false;
    return true;
}

CGGraphField* CGGraphFieldList::Add(const char* name, int32_t dataType, const char* text, uint16_t options) {
    auto field = std::make_unique<CGGraphField>();
    field->name = name;
    field->dataType = dataType;
    field->text = text;
    field->options = options;
    // The list owns the field. The returned pointer survives growth and moves, since only the
    // owning pointers shift, but it dies when the entry is removed. Duplicate names are accepted.
    items_.push_back(std::move(field));
    return items_.back().get();
}

int CGGraphFieldList::IndexOf(const char* name) const {
    if (!name) return -1;
    // The comparison is case-sensitive and the first match wins, so Find, Remove and the moves act
    // on the earliest of several equal names.
    for (size_t i = 0; i < items_.size(); ++i)
        if (std::strcmp(items_[i]->name, name) == 0) return static_cast<int>(i);
    return -1;
}

CGGraphField* CGGraphFieldList::Find(const char* name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : items_[static_cast<size_t>(i)].get();
}

bool CGGraphFieldList::Remove(const char* name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
}

bool CGGraphFieldList::MoveUp(const char* name) {
    const int i = IndexOf(name);
    // Covers both a missing name (-1) and the first entry (0), which has nothing above it.
    if (i <= 0) return false;
    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(i) - 1]);
    return true;
}

bool CGGraphFieldList::MoveDown(const char* name) {
    const int i = IndexOf(name);
    // The 1 is added on the left because size() - 1 would wrap for an empty list.
    if (i < 0 || static_cast<size_t>(i) + 1 >= items_.size()) return false;
    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(i) + 1]);
    return true;
}

void CGGraphFieldList::CopyFrom(const CGGraphFieldList& other) {
    // The copy is complete before items_ is replaced, so copying a list onto itself works and a
    // failed allocation leaves the old fields in place.
    std::vector<std::unique_ptr<CGGraphField>> copy;
    copy.reserve(other.items_.size());
    for (const auto& f : other.items_) copy.push_back(std::make_unique<CGGraphField>(*f));
    items_ = std::move(copy);
}

void CGGraphFieldList::FillListBox(HWND listBox) const {
    for (const auto& f : items_) ::SendMessageA(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(f->name)));
}

void CGGraphFieldList::CheckAgainst(HWND offered, HWND chosen) {
    // The index advances only past a kept field. If B is missing from A, B, C, it is erased at
    // index 1 and C slides into that place to be tested next.
    for (size_t i = 0; i < items_.size();) {
        const char* name = items_[i]->name;
        // Starting at -1 searches the whole list box. This match ignores case, unlike IndexOf.
        if (::SendMessageA(offered, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)) != LB_ERR) {
            ::SendMessageA(chosen, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            ++i;
        } else {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The definition ------------------------------------------------------------------------

bool CGGraphDefinition::operator==(const CGGraphDefinition& other) const {
    return m_name == other.m_name && m_summary == other.m_summary && m_defaultHeadings == other.m_defaultHeadings &&
           m_categories == other.m_categories && m_series == other.m_series && m_values == other.m_values &&
           m_stats == other.m_stats;
}

void CGGraphDefinition::Clear() {
    m_name = "";
    m_summary = 0;
    // Default headings are on after a clear, so AddStatistic then uses the name as the heading.
    m_defaultHeadings = 1;
    EmptyLists();
}

void CGGraphDefinition::EmptyLists() {
    m_categories.RemoveAll();
    m_series.RemoveAll();
    m_values.RemoveAll();
    m_stats.RemoveAll();
}

void CGGraphDefinition::GetName(char* buffer, size_t size) const {
    if (!buffer || size == 0) return;
    // Cuts to leave room for the terminator: a buffer of 5 receives "Reve" from "Revenue".
    const size_t n = std::min<size_t>(static_cast<size_t>(m_name.GetLength()), size - 1);
    std::memcpy(buffer, static_cast<const char*>(m_name), n);
    buffer[n] = '\0';
}

int CGGraphDefinition::SetName(const char* name) {
    m_name = name;
    return m_name.GetLength();
}

int32_t CGGraphDefinition::SetSummaryData(int32_t value) {
    const int32_t old = m_summary;
    m_summary = value;
    return old;
}

int32_t CGGraphDefinition::SetDefaultHeadings(int32_t value, bool apply) {
    const int32_t old = m_defaultHeadings;
    m_defaultHeadings = value;
    // Switching on with apply overwrites the text of every existing statistic with its name.
    // Switching off leaves the texts alone and affects only statistics added later.
    if (value && apply)
        for (uint32_t i = 0; i < m_stats.GetCount(); ++i) m_stats.GetAt(i)->text = m_stats.GetAt(i)->name;
    return old;
}

CGGraphField* CGGraphDefinition::AddCategory(const char* name, int32_t dataType) {
    return m_categories.Add(name, dataType, "", kFieldNewOptions);
}
CGGraphField* CGGraphDefinition::AddSeries(const char* name, int32_t dataType) {
    return m_series.Add(name, dataType, "", kFieldNewOptions);
}
CGGraphField* CGGraphDefinition::AddValue(const char* name) { return m_values.Add(name, 0, name, 0); }
CGGraphField* CGGraphDefinition::AddStatistic(const char* name) {
    return m_stats.Add(name, 0, m_defaultHeadings ? name : "", 0);
}

uint32_t CGGraphDefinition::GetBlockSize() const {
    // Counted in 32 bits: more records than a block can name are refused, not wrapped.
    const uint64_t records = uint64_t{m_categories.GetCount()} + m_series.GetCount() + m_values.GetCount() +
                             m_stats.GetCount();
    // Zero means refusal, which WriteBlock turns into false; even an empty definition needs 105
    // bytes.
    if (records > kMaxRecords) return 0;
    // Three records take 104 + 1 + 3 * 164 = 597 bytes. The extra byte stays zero behind the last
    // record, and ReadBlock does not require it.
    return static_cast<uint32_t>(kHead + 1 + kRecord * records);
}

bool CGGraphDefinition::WriteBlock(uint8_t* destination) const {
    const uint32_t size = GetBlockSize();
    if (!destination || size == 0) return false;
    // The destination must hold GetBlockSize() bytes, as no length is passed in. Clearing it also
    // zeroes the type and options of values and statistics, which are not written below.
    std::memset(destination, 0, size);
    PutSlotText(destination + kNameAt, kTextSize, m_name);
    put32(destination + kSummaryAt, m_summary);
    put32(destination + kHeadingsAt, m_defaultHeadings);
    const CGGraphFieldList* lists[4] = {&m_categories, &m_series, &m_values, &m_stats};
    // Runs on through all four lists without restarting. A record does not say which list it
    // belongs to, so ReadBlock depends on the same list order and on the counts.
    uint8_t* at = destination + kHead;
    for (int l = 0; l < 4; ++l) {
        put32(destination + kCountsAt + 4 * l, static_cast<int32_t>(lists[l]->GetCount()));
        const bool fieldsWithType = l < 2;  // values and statistics carry name and heading only
        for (uint32_t i = 0; i < lists[l]->GetCount(); ++i, at += kRecord) {
            const CGGraphField* f = lists[l]->GetAt(i);
            PutSlotText(at, kTextSize, f->name);
            PutSlotText(at + kRecordTextAt, kTextSize, f->text);
            if (fieldsWithType) {
                // Only 16 bits are stored, so types from -32768 to 32767 come back unchanged.
                put16(at + kRecordTypeAt, static_cast<int16_t>(f->dataType));
                put16(at + kRecordOptionsAt, static_cast<int16_t>(f->options));
            }
        }
    }
    return true;
}

bool CGGraphDefinition::ReadBlock(const uint8_t* source, size_t size) {
    // The whole head must be present before the counts can be read from it.
    if (!source || size < kHead) return false;
    uint64_t records = 0;
    uint32_t counts[4];
    for (int l = 0; l < 4; ++l) {
        const int32_t n = get32(source + kCountsAt + 4 * l);
        if (n < 0) return false;
        counts[l] = static_cast<uint32_t>(n);
        records += counts[l];
    }
    // Everything is checked before Clear, so a refused block leaves the definition as it was. Two
    // records need at least 104 + 2 * 164 = 432 bytes. The 64-bit sum cannot wrap, whatever the
    // four counts are.
    if (records > kMaxRecords || kHead + kRecord * records > size) return false;
    Clear();
    m_name = SlotText(source + kNameAt, kTextSize);
    SetSummaryData(get32(source + kSummaryAt));
    SetDefaultHeadings(get32(source + kHeadingsAt), false);
    CGGraphFieldList* lists[4] = {&m_categories, &m_series, &m_values, &m_stats};
    const uint8_t* at = source + kHead;
    // Calls the lists' own Add rather than AddStatistic or AddValue, so headings stored in the
    // block are kept and not replaced by names. Options return to the same 16 bits through the
    // unsigned cast.
    for (int l = 0; l < 4; ++l)
        for (uint32_t i = 0; i < counts[l]; ++i, at += kRecord)
            lists[l]->Add(SlotText(at, kTextSize), get16(at + kRecordTypeAt), SlotText(at + kRecordTextAt, kTextSize),
                          static_cast<uint16_t>(get16(at + kRecordOptionsAt)));
    return true;
}
