/*
 * Creates a report field, reads its properties and changes them by engine messages. Getters built
 * on info() fetch the whole information record for one member, and nothing is cached, so two
 * getters in a row are two messages. Getters with an output parameter report success apart from
 * the value, since 0 can be a real position or width. Setters send the value beside the handle or
 * in an object block, and answer with 1 or 0 or with the low 16 bits of the reply.
 */
#include <cstring>
#include <vector>

#include "cgreline.h"

namespace {
// The data formula's text as the field's information gives it: 254 characters at most.
constexpr uint32_t kFormulaTextSize = 255;
}  // namespace

bool MakeApiFont(const char* face, LONG height, LONG bold, LONG italic, LONG strikeOut, LONG underline,
                 LOGFONTA* font) {
    // The face needs its terminator within LF_FACESIZE characters, so a name that is too long is
    // refused rather than cut, and *font is then left untouched. The check also bounds the strlen
    // and the copy below.
    if (!face || strnlen(face, LF_FACESIZE) >= LF_FACESIZE) return false;
    *font = LOGFONTA{};
    std::memcpy(font->lfFaceName, face, std::strlen(face) + 1);
    font->lfHeight = height;
    // Any non-zero bold gives FW_BOLD; zero leaves the weight at 0, which GDI takes as "don't
    // care" and not as FW_NORMAL.
    font->lfWeight = bold ? FW_BOLD : 0;
    font->lfItalic = italic ? 1 : 0;
    font->lfUnderline = underline ? 1 : 0;
    font->lfStrikeOut = strikeOut ? 1 : 0;
    return true;
}

// The text buffer and its size are the caller's input and survive the clearing. Everything else
// starts from zero, so values from an earlier use of the record cannot pass for an answer.
int CGREField::info(GreFieldInfo* record) {
    char* buffer = record->textBuffer;
    const uint32_t size = record->textSize;
    *record = GreFieldInfo{};
    record->textBuffer = buffer;
    record->textSize = size;
    return AsBool(SendPointer(WM_GRE_FIELD_GET_INFO, record));
}

// Drops the engine's reply: a failed read looks like a record of zeros. Callers that must tell the
// two apart use the overload above. No text buffer is given here, so the formula's text is not
// asked for.
GreFieldInfo CGREField::info() { return ReadRecord<GreFieldInfo>(WM_GRE_FIELD_GET_INFO); }

uint32_t CGREField::Create(uint32_t line) {
    GreFieldCreateRecord record{};
    record.line = line;
    // New fields go at the end of the line; a line whose chain is damaged has no end
    // to go to.
    CGRELine owningLine(m_owner, line);
    std::vector<uint32_t> fields;
    const bool sound = owningLine.ReadFields(fields);
    owningLine.Detach();
    // Leaves the handle that this object holds as it is, whereas a create that the engine refuses
    // replaces it with 0.
    if (!sound) return 0;
    // With fields 7 and 9 on the line, `after` becomes 9; on an empty line it keeps its initial
    // value.
    if (!fields.empty()) record.after = fields.back();
    record.left = 0;
    record.width = GRE_AUTOMATIC;
    record.adjust = GRE_ADJUST_DEFAULT;
    record.dropDown = 0;
    return CreateAndAttach(WM_GRE_FIELD_CREATE, &record);
}

int CGREField::GetAdjust() { return info().adjust; }

int CGREField::GetDataFormulaText(CString& text) {
    char buffer[kFormulaTextSize] = {};
    GreFieldInfo record{};
    record.textBuffer = buffer;
    // The engine is told one character less than the buffer holds, which keeps the last byte for
    // the terminator. The text is assigned even when the answer is 0, and is empty if nothing was
    // written.
    record.textSize = kFormulaTextSize - 1;
    const int answer = info(&record);
    buffer[kFormulaTextSize - 1] = '\0';
    text = buffer;
    return answer;
}

uint32_t CGREField::GetDataFormula() { return info().formula; }

int CGREField::GetDropDown(int32_t& value) {
    GreFieldInfo record{};
    // A drop-down of -1 is what SetDropDownDynamic sends. It gives 0 here and leaves `value`
    // alone, just as a failed read does.
    if (!info(&record) || record.dropDown == -1) return 0;
    value = record.dropDown;
    return 1;
}

int CGREField::GetFont(LOGFONTA& font) {
    GreFieldInfo record{};
    const int answer = info(&record);
    if (answer) {
        font = record.font;
        // The face name is ended here whatever the engine copied, so that callers can read it as a
        // C string.
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
    return answer;
}

uint32_t CGREField::GetObjectFormula() { return static_cast<uint32_t>(SendHandle(WM_GRE_GET_OBJECT_FORMULA)); }

// Engine position 3 becomes index 2.
int32_t CGREField::GetIndex() { return FromEnginePosition(info().position); }

int CGREField::GetLeft(int32_t& value) {
    GreFieldInfo record{};
    // A left of 0xFFFFFFFF reads as -1 and counts as no value: the answer is 0 and the output
    // stays unchanged. GetWidth treats the width the same way.
    if (!info(&record) || static_cast<int32_t>(record.left) == -1) return 0;
    value = static_cast<int32_t>(record.left);
    return 1;
}

uint32_t CGREField::GetLine() { return info().line; }

int CGREField::GetPicture(CString& picture) {
    GreFieldInfo record{};
    const int answer = info(&record);
    if (answer) {
        record.picture[GRE_FIELD_PICTURE_SIZE - 1] = '\0';
        picture = record.picture;
    }
    return answer;
}

uint32_t CGREField::GetSuppressRepeating() { return info().suppressRepeating; }

// The engine's redisplay bits: 1 after a group break, 2 after a page break.
int CGREField::GetSuppressRepeatingGroupBreak() {
    return (SendHandle(WM_GRE_FIELD_GET_SUPPRESS_BREAK) & 1) ? 1 : 0;
}

int CGREField::GetSuppressRepeatingPageBreak() {
    return (SendHandle(WM_GRE_FIELD_GET_SUPPRESS_BREAK) & 2) ? 1 : 0;
}

uint32_t CGREField::GetTextColor() { return static_cast<uint32_t>(SendHandle(WM_GRE_GET_TEXT_COLOR)); }

int CGREField::GetWidth(int32_t& value) {
    GreFieldInfo record{};
    if (!info(&record) || static_cast<int32_t>(record.width) == -1) return 0;
    value = static_cast<int32_t>(record.width);
    return 1;
}

int CGREField::LinkField(const CGREField& other) {
    // Only the other field's bare handle is sent, so it has to come from the same report: this
    // report's engine does not know the handles of another.
    return Low16(SendBlock(WM_GRE_FIELD_LINK, 0, other.GetHandle()));
}

int CGREField::SetAdjust(uint32_t adjust) { return AsBool(SendHandle(WM_GRE_FIELD_SET_ADJUST, adjust)); }

int CGREField::SetDataFormula(uint32_t formula) { return Low16(SendBlock(WM_GRE_FIELD_SET_FORMULA, 0, formula)); }

int CGREField::SetDropDown(int32_t value) {
    // The step through uint32_t sends -1 as 0xFFFFFFFF in 64-bit builds too, instead of
    // sign-extending it to the full width of WPARAM.
    return Low16(SendHandle(WM_GRE_FIELD_SET_DROP_DOWN, static_cast<WPARAM>(static_cast<uint32_t>(value))));
}

int CGREField::SetDropDownDynamic() { return SetDropDown(-1); }

int CGREField::SetFont(const LOGFONTA& font) { return Low16(SendPointer(WM_GRE_FIELD_SET_FONT, &font)); }

int CGREField::SetObjectFormula(uint32_t formula) {
    return AsBool(SendBlock(WM_GRE_SET_OBJECT_FORMULA, 0, formula));
}

int CGREField::SetLeft(uint32_t left) {
    // Larger values would turn negative in GetLeft's signed result, and 0xFFFFFFFF would read
    // there as no value at all.
    if (left > 2147483647u) return 0;
    return Low16(SendHandle(WM_GRE_OBJECT_SET_LEFT, left));
}

int CGREField::SetPicture(const char* picture) {
    if (!picture) return 0;
    return Low16(SendPointer(WM_GRE_FIELD_SET_PICTURE, picture));
}

int CGREField::SetSuppressRepeating(int flag) {
    return Low16(SendHandle(WM_GRE_FIELD_SET_SUPPRESS_REPEATING, flag ? 1 : 0));
}

int CGREField::SetSuppressRepeatingGroupBreak(int flag) {
    // The last value is the bit that the getter tests, sent whether it goes on or off; the middle
    // one is that bit or 0. A flag of 5 sends 1 and 1, a flag of 0 sends 0 and 1. The page-break
    // setter does the same with 2.
    GreObjectValues values{m_handle, flag ? 1u : 0u, 1u};
    return Low16(Send(WM_GRE_FIELD_SET_SUPPRESS_BREAK, 0, reinterpret_cast<LPARAM>(&values)));
}

int CGREField::SetSuppressRepeatingPageBreak(int flag) {
    GreObjectValues values{m_handle, flag ? 2u : 0u, 2u};
    return Low16(Send(WM_GRE_FIELD_SET_SUPPRESS_BREAK, 0, reinterpret_cast<LPARAM>(&values)));
}

int CGREField::SetTextColor(uint32_t colour) {
    // The engine answers the colour it had: whether the field took it is read back.
    SendBlock(WM_GRE_SET_TEXT_COLOR, 0, colour);
    return GetTextColor() == colour ? 1 : 0;
}

int CGREField::SetWidth(uint32_t width) {
    if (width > 2147483647u) return 0;
    return Low16(SendHandle(WM_GRE_OBJECT_SET_WIDTH, width));
}

int CGREField::SetWidthDynamic() { return Low16(SendHandle(WM_GRE_OBJECT_SET_WIDTH, GRE_AUTOMATIC)); }

int CGREField::SetXTabTabs() {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(GreTabSettings) + 2 * sizeof(GreTabEntry));
    if (!block) return 0;
    auto* tabs = static_cast<GreTabSettings*>(GlobalLock(block));
    if (!tabs) {
        GlobalFree(block);
        return 0;
    }
    // The count must match the entries filled below, and the allocation above must grow with it.
    tabs->count = 2;
    tabs->repeat = 1;
    tabs->entries[0] = GreTabEntry{0, 1250, 0, 0, 0};
    tabs->entries[1] = GreTabEntry{1250, 950, 2, 0, 1};
    // The engine is given the locked pointer, not the global handle, so the block stays locked
    // until the message has answered. It is freed here whatever the reply.
    const LRESULT answer = SendPointer(WM_GRE_FIELD_SET_TABS, tabs);
    GlobalUnlock(block);
    GlobalFree(block);
    return answer ? 1 : 0;
}
