// The text part of an owner-drawn list or combo box item.
#include <string>

#include "quorvel.h"

namespace {

// Draws one owner-drawn item from its DRAWITEMSTRUCT: the background, the text fetched from the
// control by message, then the focus rectangle. The strip left of the indent is not touched, and
// the DC's text colour and background mode are put back afterwards.
constexpr int textMargin = 2;  // pixels between the indent and the first character

// The item's text, read from its control; empty for controls that keep no strings.
std::string itemText(const DRAWITEMSTRUCT& item) {
    const bool list = item.CtlType == ODT_LISTBOX;
    if (item.CtlType != ODT_LISTBOX && item.CtlType != ODT_COMBOBOX) return {};
    const LONG_PTR style = GetWindowLongPtrA(item.hwndItem, GWL_STYLE);
    // Without this style the control answers a text request with the item's data value instead of
    // characters.
    if (!(style & (list ? LBS_HASSTRINGS : CBS_HASSTRINGS))) return {};
    const LRESULT length =
        SendMessageA(item.hwndItem, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, item.itemID, 0);
    // Covers empty items and the negative error results.
    if (length <= 0) return {};
    // The extra byte takes the terminator that the control writes; the resize below drops it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(item.hwndItem, list ? LB_GETTEXT : CB_GETLBTEXT, item.itemID,
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
    return text;
}

}  // namespace

extern "C" {

void WINAPI CtlDrawListItem(const DRAWITEMSTRUCT* item, DWORD, DWORD, DWORD, DWORD, int textIndent) {
    // An item ID of -1 means the control has no item to draw.
    if (!item || !item->hDC || item->itemID == static_cast<UINT>(-1)) return;
    HDC dc = item->hDC;
    RECT area = item->rcItem;
    area.left += textIndent;
    if (area.left >= area.right) return;

    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const std::string text = itemText(*item);
    // Disabled wins over selected: such an item keeps the highlight background but has grey text.
    const COLORREF oldText =
        SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT textArea = area;
    textArea.left += textMargin;
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldText);

    // DrawFocusRect works by XOR, so it has to come after the fill.
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &area);
}

}  // extern "C"
