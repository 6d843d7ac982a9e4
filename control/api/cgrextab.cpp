/*
 * Builds and changes a report's crosstab by turning each call into an engine message about the
 * attached object. Create makes the crosstab and attaches it, and the other crosstab calls rely on
 * that handle. Texts are checked for length here before they are sent, and indexed ones go through
 * a shared record builder. Flags are kept by the engine as bits in a word, so changing one means
 * reading the word, altering it and sending it back. Nothing is cached in this object, so the
 * engine holds the state.
 */
#include "cgrextab.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CGREXTab, CGREBase)

namespace {
// Names, labels, headings and pictures of crosstabs: 64 characters and the terminator.
bool textFits(const char* text) { return text && strnlen(text, GRE_XTAB_TEXT_SIZE) < GRE_XTAB_TEXT_SIZE; }
}  // namespace

// Attaches only after the engine has answered a handle, so a refused name or failed creation
// leaves the object as it was attached before.
int CGREXTab::Create(const char* name) {
    if (!textFits(name)) return 0;
    const auto crosstab = static_cast<uint32_t>(Send(WM_GRE_CROSSTAB_CREATE, 0, reinterpret_cast<LPARAM>(name)));
    if (!crosstab) return 0;
    Attach(crosstab);
    return 1;
}

int CGREXTab::GetName(CString& name) { return ReadText(WM_GRE_CROSSTAB_GET_NAME, GRE_XTAB_TEXT_SIZE, name); }

// The buffer has one byte more than the text size, and that byte is set to 0 before the string is
// read. On a zero answer the label is not changed.
int CGREXTab::GetDefaultStatLabel(uint32_t stat, CString& label) {
    char buffer[GRE_XTAB_TEXT_SIZE + 1] = {};
    const int answer = Low16(Send(WM_GRE_AGGREGATE_GET_TITLE, stat, reinterpret_cast<LPARAM>(buffer)));
    buffer[GRE_XTAB_TEXT_SIZE] = '\0';
    if (answer) label = buffer;
    return answer;
}

// The value statistic's formula: the engine keeps it as the first series' formula.
int CGREXTab::SetCellFormula(uint32_t expression) {
    return Low16(SendBlock(WM_GRE_CROSSTAB_SET_SERIES_OPTION, 0, expression));
}

int CGREXTab::indexedText(UINT message, uint16_t index, const char* text) {
    if (!textFits(text)) return 0;
    // Holds the 2-byte index, the text and a spare byte. The check above leaves at most
    // GRE_XTAB_TEXT_SIZE bytes to copy, terminator included, so the copy stays inside the record.
    unsigned char record[2 + GRE_XTAB_TEXT_SIZE + 1] = {};
    auto* indexed = reinterpret_cast<GreIndexedText*>(record);
    indexed->index = index;
    std::memcpy(indexed->text, text, std::strlen(text) + 1);
    return Low16(SendPointer(message, indexed));
}

int CGREXTab::SetStatFormat(uint16_t stat, const char* text) {
    return indexedText(WM_GRE_CROSSTAB_SET_FORMULA, stat, text);
}

int CGREXTab::formulas(UINT message, const CObList& list) {
    // Checked before the loop, which would otherwise write past the array.
    if (list.GetCount() > static_cast<int>(GRE_AXIS_LEVELS)) return 0;
    // The engine gets the full array each time. Levels beyond the list, and null entries in it, go
    // as 0, so an empty list sends zeros for every level.
    uint32_t handles[GRE_AXIS_LEVELS] = {};
    int at = 0;
    for (CObject* entry : list) {
        // The cast is unchecked: the list may hold only CGEEExpression objects or nulls.
        const auto* expression = static_cast<const CGEEExpression*>(entry);
        handles[at++] = expression ? FromHandle(expression->GetHandle()) : 0;
    }
    return Low16(SendPointer(message, handles));
}

int CGREXTab::SetColumnFormulas(const CObList& list) { return formulas(WM_GRE_CROSSTAB_SET_COLUMN_FORMULAS, list); }

int CGREXTab::levelFlag(UINT get, UINT set, uint16_t bits, uint32_t level, int on) {
    if (level >= GRE_AXIS_LEVELS) return 0;
    auto word = static_cast<uint16_t>(SendHandle(get, level));
    // Sets or clears just the given bits. With 0x0005 stored, switching 0x0002 on gives 0x0007,
    // and switching 0x0004 off gives 0x0001.
    word = on ? static_cast<uint16_t>(word | bits) : static_cast<uint16_t>(word & (0xFFFF - bits));
    GreObjectValues values{m_handle, level, word};
    return Low16(Send(set, 0, reinterpret_cast<LPARAM>(&values)));
}

int CGREXTab::SetColumnLevelFlag(uint16_t bits, uint32_t level, int on) {
    return levelFlag(WM_GRE_CROSSTAB_GET_COLUMN_LEVEL_FLAGS, WM_GRE_CROSSTAB_SET_COLUMN_LEVEL_FLAGS, bits, level, on);
}

int CGREXTab::SetColumnHeading(uint16_t index, const char* text) {
    return indexedText(WM_GRE_CROSSTAB_SET_HEADING_0, index, text);
}

int CGREXTab::totalFlag(uint16_t bits, int on) {
    // Column, row and matrix summaries share this word, so it is read first; sending only one flag
    // would switch the other two off.
    auto word = static_cast<uint16_t>(SendHandle(WM_GRE_CROSSTAB_GET_TOTAL_FLAGS));
    word = on ? static_cast<uint16_t>(word | bits) : static_cast<uint16_t>(word & (0xFFFF - bits));
    return Low16(SendHandle(WM_GRE_CROSSTAB_SET_TOTAL_FLAGS, word));
}

int CGREXTab::SetColumnSummary(int on) { return totalFlag(CGRE_XTAB_COLUMN_SUMMARY, on); }

int CGREXTab::SetColumnTotalLabel(const char* text) {
    if (!textFits(text)) return 0;
    return Low16(SendPointer(WM_GRE_CROSSTAB_SET_COLUMN_TOTAL_LABEL, text));
}

int CGREXTab::SetMatrixSummary(int on) { return totalFlag(CGRE_XTAB_MATRIX_SUMMARY, on); }

int CGREXTab::SetRowFormulas(const CObList& list) { return formulas(WM_GRE_CROSSTAB_SET_ROW_FORMULAS, list); }

int CGREXTab::SetRowLevelFlag(uint16_t bits, uint32_t level, int on) {
    return levelFlag(WM_GRE_CROSSTAB_GET_ROW_LEVEL_FLAGS, WM_GRE_CROSSTAB_SET_ROW_LEVEL_FLAGS, bits, level, on);
}

int CGREXTab::SetRowHeading(uint16_t index, const char* text) {
    return indexedText(WM_GRE_CROSSTAB_SET_HEADING_1, index, text);
}

int CGREXTab::SetRowSummary(int on) { return totalFlag(CGRE_XTAB_ROW_SUMMARY, on); }

int CGREXTab::SetRowTotalLabel(const char* text) {
    if (!textFits(text)) return 0;
    return Low16(SendPointer(WM_GRE_CROSSTAB_SET_ROW_TOTAL_LABEL, text));
}

int CGREXTab::SetStatLabel(uint16_t stat, const char* text) {
    return indexedText(WM_GRE_CROSSTAB_SET_STAT_LABEL, stat, text);
}

int CGREXTab::SetStatShown(uint32_t stat, int on) {
    GreObjectValues values{m_handle, stat, on ? 1u : 0u};
    return Low16(Send(WM_GRE_CROSSTAB_SET_STAT_SHOWN, 0, reinterpret_cast<LPARAM>(&values)));
}

// The engine reads the position at 4 and the statistic at 8.
int CGREXTab::SetStatOrder(uint32_t stat, uint32_t position) {
    GreObjectValues values{m_handle, position, stat};
    return Low16(Send(WM_GRE_CROSSTAB_SET_STAT_ORDER, 0, reinterpret_cast<LPARAM>(&values)));
}

int CGREXTab::SetDefaultHeadings(int flag) {
    return Low16(SendHandle(WM_GRE_CROSSTAB_SET_CELL_FORMULA, flag ? 1 : 0));
}
