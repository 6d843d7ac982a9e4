// The item object of a crosstab: statistics over row and column formulas, with
// headings, summaries and per-level subtotals.
#pragma once
#include "cgeeformula.h"
#include "cgrebase.h"
#include "greproto.h"

// Reaches one crosstab through the report object and item handle that it passes to CGREBase, so
// the constructor with both arguments is the one for an item that already exists.
class CGREXTab : public CGREBase {
    DECLARE_DYNAMIC(CGREXTab)
public:
    static constexpr uint16_t kKind = GRE_KIND_CROSSTAB;

    CGREXTab() = default;
    CGREXTab(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    virtual int Create(const char* name);
    virtual int GetName(CString& name);
    virtual int GetDefaultStatLabel(uint32_t stat, CString& label);
    virtual int SetCellFormula(uint32_t expression);
    virtual int SetStatFormat(uint16_t stat, const char* text);
    // Lists of expression objects (CGEEExpression), at most 8; 0 for a longer list.
    virtual int SetColumnFormulas(const CObList& list);
    virtual int SetColumnLevelFlag(uint16_t bits, uint32_t level, int on);
    virtual int SetColumnHeading(uint16_t index, const char* text);
    virtual int SetColumnSummary(int on);
    virtual int SetColumnTotalLabel(const char* text);
    virtual int SetMatrixSummary(int on);
    virtual int SetRowFormulas(const CObList& list);
    virtual int SetRowLevelFlag(uint16_t bits, uint32_t level, int on);
    virtual int SetRowHeading(uint16_t index, const char* text);
    virtual int SetRowSummary(int on);
    virtual int SetRowTotalLabel(const char* text);
    virtual int SetStatLabel(uint16_t stat, const char* text);
    virtual int SetStatShown(uint32_t stat, int on);
    virtual int SetStatOrder(uint32_t stat, uint32_t position);
    virtual int SetDefaultHeadings(int flag);

private:
    int indexedText(UINT message, uint16_t index, const char* text);
    int formulas(UINT message, const CObList& list);
    // Takes one message to read and one to write, so that the given bits can change while the
    // level's other flags are kept.
    int levelFlag(UINT get, UINT set, uint16_t bits, uint32_t level, int on);
    // The three summaries share one option word, so switching one must leave the other two as they
    // are: with the column and matrix summaries on the word is 5, and turning the row summary on
    // makes it 7.
    int totalFlag(uint16_t bits, int on);
};

// Bits of the crosstab's total option word.
constexpr uint16_t CGRE_XTAB_COLUMN_SUMMARY = 1;
constexpr uint16_t CGRE_XTAB_ROW_SUMMARY = 2;
// 4 and not 3, since each summary needs a bit of its own: 3 means column and row together.
constexpr uint16_t CGRE_XTAB_MATRIX_SUMMARY = 4;
