// Item objects of the contents of blocks: lines and the fields in them.
#pragma once
#include <cstdint>
#include <vector>

#include "cgrebase.h"
#include "greproto.h"

class CGRELine : public CGREBase {
    DECLARE_DYNAMIC(CGRELine)
public:
    static constexpr uint16_t kKind = GRE_KIND_LINE;

    CGRELine() = default;
    CGRELine(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    // A new line of the block before the given line (0: after the last); the new
    // handle (attached), or 0.
    virtual uint32_t Create(uint32_t block, uint32_t before);
    virtual int32_t GetAscent();
    virtual uint32_t GetBlankSuppress();
    virtual uint32_t GetBlankSuppressConcat();
    virtual uint32_t GetBlock();
    virtual int GetEject();
    // The field at the position (from 0) in the line's chain, or 0.
    virtual uint32_t AttachField(uint32_t position);
    virtual uint32_t GetFieldCount();
    virtual uint32_t GetObjectFormula();
    virtual int32_t GetHeight();
    virtual int32_t GetIndex();
    virtual int GetMinimumHeight();
    virtual int32_t GetTop();
    virtual int SetBlankSuppress(int flag);
    virtual int SetBlankSuppressConcat(int flag);
    virtual int SetEject(uint32_t eject);
    virtual int SetObjectFormula(uint32_t formula);
    virtual int SetMinimumHeight(uint32_t height);

    // The line's fields in chain order, read until `wanted` are known or the chain
    // ends: false, with the fields read so far, when the chain is damaged (longer than
    // the line's field count, round to a field already passed, or into another line).
    bool ReadFields(std::vector<uint32_t>& fields, size_t wanted = SIZE_MAX);

private:
    // The engine's record of the line: the reply, and the record zero-filled without one.
    int info(GreLineInfo* record);
    GreLineInfo info();
};

class CGREField : public CGREBase {
    DECLARE_DYNAMIC(CGREField)
public:
    static constexpr uint16_t kKind = GRE_KIND_FIELD;

    CGREField() = default;
    CGREField(CGREReport* owner, uint32_t handle) : CGREBase(owner, handle) {}

    // A new field at the end of the line; the new handle (attached), or 0.
    virtual uint32_t Create(uint32_t line);
    virtual int GetAdjust();
    virtual int GetDataFormulaText(CString& text);
    virtual uint32_t GetDataFormula();
    // 0 for a drop-down that grows as needed (the value is left as it was).
    virtual int GetDropDown(int32_t& value);
    virtual int GetFont(LOGFONTA& font);
    virtual uint32_t GetObjectFormula();
    virtual int32_t GetIndex();
    // 0 for a left that follows the field before (the value is left as it was).
    virtual int GetLeft(int32_t& value);
    virtual uint32_t GetLine();
    virtual int GetPicture(CString& picture);
    virtual uint32_t GetSuppressRepeating();
    virtual int GetSuppressRepeatingGroupBreak();
    virtual int GetSuppressRepeatingPageBreak();
    virtual uint32_t GetTextColor();
    // 0 for a width that follows the data (the value is left as it was).
    virtual int GetWidth(int32_t& value);
    virtual int LinkField(const CGREField& other);
    virtual int SetAdjust(uint32_t adjust);
    virtual int SetDataFormula(uint32_t formula);
    virtual int SetDropDown(int32_t value);
    virtual int SetDropDownDynamic();
    virtual int SetFont(const LOGFONTA& font);
    virtual int SetObjectFormula(uint32_t formula);
    virtual int SetLeft(uint32_t left);
    virtual int SetPicture(const char* picture);
    virtual int SetSuppressRepeating(int flag);
    virtual int SetSuppressRepeatingGroupBreak(int flag);
    virtual int SetSuppressRepeatingPageBreak(int flag);
    virtual int SetTextColor(uint32_t colour);
    virtual int SetWidth(uint32_t width);
    virtual int SetWidthDynamic();
    // The standard tab settings of a crosstab field.
    virtual int SetXTabTabs();

private:
    int info(GreFieldInfo* record);
    GreFieldInfo info();
};

// The font record of the exports' face name, height and four flags; false for a face
// name that does not fit (32 characters or more).
bool MakeApiFont(const char* face, LONG height, LONG bold, LONG italic, LONG strikeOut, LONG underline,
                 LOGFONTA* font);
