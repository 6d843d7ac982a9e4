/*
 * Turns comma-separated lines of the module's string table into paper forms and looks them up by
 * number, by combo text or by page layout. Load picks the run of string ids from the paper kind,
 * parses each line and appends the result, so string order is list order and the first match wins
 * in the searches. The list owns its forms: loading again, which a change of sort mode also does,
 * deletes them and leaves earlier pointers dangling.
 */
#include "paperform.h"

#include <cctype>
#include <cstring>

namespace {
constexpr UINT kLetterFirst = 7000, kA4First = 8000, kCustomText = 1502;

// The leading digits of a field as a number (what follows them is ignored).
int32_t leadingNumber(const char* text, size_t length) {
    // No sign or leading space is accepted: "125x" gives 125, while "-5" and an empty field give
    // 0.
    int32_t value = 0;
    for (size_t i = 0; i < length && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}
}  // namespace

int32_t CPaperForm::PaperWidth() const { return PaperKindOfForm(m_number) == 1 ? 8500 : 8270; }
int32_t CPaperForm::PaperHeight() const { return PaperKindOfForm(m_number) == 1 ? 11000 : 11690; }

int PaperKindOfForm(int32_t number) { return number < 1000 ? 1 : 2; }

CString CustomFormText() { return ClLoadString(kCustomText); }

CPaperForm* ParsePaperForm(const char* line) {
    if (!line) return nullptr;
    // Eleven fields: the last is whatever follows the tenth comma.
    const char* starts[11];
    size_t lengths[11];
    const char* at = line;
    for (int field = 0; field < 10; ++field) {
        const char* comma = std::strchr(at, ',');
        // Too few commas ends the parse before a form is allocated, so nothing has to be freed
        // here.
        if (!comma) return nullptr;
        starts[field] = at;
        lengths[field] = size_t(comma - at);
        at = comma + 1;
    }
    starts[10] = at;
    lengths[10] = std::strlen(at);
    auto* form = new CPaperForm;
    form->m_number = leadingNumber(starts[0], lengths[0]);
    form->m_name = CString(starts[1], int(lengths[1]));
    form->m_description = CString(starts[2], int(lengths[2]));
    // The order follows the fields of the line, with height before width and top before left;
    // changing it would put values in the wrong members.
    int32_t* numbers[8] = {&form->m_height, &form->m_width, &form->m_across, &form->m_down,
                           &form->m_top,    &form->m_left,  &form->m_hPitch, &form->m_vPitch};
    for (int i = 0; i < 8; ++i) *numbers[i] = leadingNumber(starts[3 + i], lengths[3 + i]);
    return form;
}

void CPaperFormList::RemoveAll() {
    for (CObject* form : m_forms) delete form;
    m_forms.RemoveAll();
}

int CPaperFormList::Load() {
    RemoveAll();
    for (UINT id = m_paperKind == 1 ? kLetterFirst : kA4First;; ++id) {
        char line[256] = {};
        // A set ends at the first id with no string or with a single space, so a gap in the ids
        // hides the forms after it. A line that fails to parse is only skipped.
        if (LoadStringA(ClModuleInstance(), id, line, sizeof line) <= 0 || std::strcmp(line, " ") == 0) break;
        if (CPaperForm* form = ParsePaperForm(line)) m_forms.AddTail(form);
    }
    return 1;
}

void CPaperFormList::SetSortMode(int mode) {
    m_sortMode = mode;
    Load();
}

CPaperForm* CPaperFormList::FindByNumber(int32_t number) const {
    for (CObject* object : m_forms)
        if (auto* form = static_cast<CPaperForm*>(object); form->m_number == number) return form;
    return nullptr;
}

CString CPaperFormList::TextOf(const CPaperForm& form) const {
    const CString& first = m_sortMode == 2 ? form.m_description : form.m_name;
    const CString& second = m_sortMode == 2 ? form.m_name : form.m_description;
    return first + " - " + second;
}

bool CPaperFormList::GetText(int32_t number, CString& text) const {
    if (number == 0) {
        text = CustomFormText();
        return true;
    }
    const CPaperForm* form = FindByNumber(number);
    if (!form) return false;
    text = TextOf(*form);
    return true;
}

CPaperForm* CPaperFormList::FindByText(const char* text) const {
    // Null means both "Custom" and no match, so a caller can't tell them apart by the result.
    if (!text || CustomFormText() == text) return nullptr;
    for (CObject* object : m_forms) {
        auto* form = static_cast<CPaperForm*>(object);
        // Both orders are tried, so a text built under the other sort mode still finds its form.
        if (form->m_name + " - " + form->m_description == text || form->m_description + " - " + form->m_name == text)
            return form;
    }
    return nullptr;
}

void CPaperFormList::FillCombo(HWND combo) const {
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(static_cast<const char*>(CustomFormText())));
    for (CObject* object : m_forms)
        SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(static_cast<const char*>(TextOf(*static_cast<CPaperForm*>(object)))));
}

int32_t CPaperFormList::FindByLayout(int32_t pageWidth, int32_t pageHeight, const GreMargins& margins, int32_t across,
                                     int32_t columnWidth, int32_t gutter, int32_t detailHeight) {
    int kind = 0;
    if (pageWidth == 8500 && pageHeight == 11000) kind = 1;
    if (pageWidth == 8270 && pageHeight == 11690) kind = 2;
    if (!kind) return 0;
    // This temporary list deletes its forms on return, which is why the answer is a number and not
    // a pointer.
    CPaperFormList list;
    list.SetPaperKind(kind);
    list.Load();
    for (CObject* object : list.m_forms) {
        const auto* f = static_cast<CPaperForm*>(object);
        // Every value must match exactly. The gutter is derived: a pitch of 2750 with a width of
        // 2625 matches only a gutter of 125. Right and bottom margins are not compared.
        if (f->m_top == margins.top && f->m_left == margins.left && f->m_across == across &&
            f->m_width == columnWidth && f->Gutter() == gutter && f->m_vPitch == detailHeight)
            return f->m_number;
    }
    return 0;
}
