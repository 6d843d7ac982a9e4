/*
 * Adds a live window to an outline item and translates between the texts the outline stores and
 * the values callers use: pixels, data type codes and lengths. Positions are stored as text in
 * inches and converted by the host relative to the parent window where there is one. Each way of
 * taking an item also sets the window handle, so the two stay in step. Message actions are handled
 * by the item's general child methods, with the section fixed.
 */
#include "gwindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diclave.h"
#include "fixednumber.h"
#include "textroutines.h"

IMPLEMENT_DYNAMIC(CGWindow, CGItem)

namespace {

enum : LONG { kSectionMessageActions = 173, kItemMessageAction = 174 };

struct DataTypeText {
    LONG type;
    const char* text;
};
// Read in both directions: GetDataType goes from text to code, SetDataType from code to text.
constexpr DataTypeText kDataTypeTexts[] = {
    {206, "String"}, {172, "Number"}, {154, "Long String"}, {58, "Date/Time"}};

// The user's decimal separator (the locale's setting); "." when it cannot be read.
char userDecimalSeparator() {
    char separator[8] = {};
    // The returned length includes the terminator, so more than 1 means at least one character;
    // only the first is used.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1) return separator[0];
    return '.';
}

bool isVertical(LONG part) { return part == kPartHeight || part == kPartTop; }

// A window handle has 32 significant bits even in a 64-bit process, so a DWORD can hold it.
HWND toWindow(DWORD handle) { return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handle)); }

// What the measure makes of the text metrics of the window's device context; the
// fallback when there is no window or no metrics.
template <typename Measure>
int metricsOf(HWND window, int fallback, Measure measure) {
    if (!IsWindow(window)) return fallback;
    HDC dc = GetDC(window);
    if (!dc) return fallback;
    TEXTMETRICA metrics{};
    const int value = GetTextMetricsA(dc, &metrics) ? measure(dc, metrics) : fallback;
    ReleaseDC(window, dc);
    return value;
}

}  // namespace

// Includes every type of IsTopLevelType; FindContainer relies on that, as it tests for a container
// first.
bool IsContainerType(LONG type) {
    return TypeInRanges(type, {{1, 3}, {19, 19}, {66, 66}, {246, 249}, {270, 270}, {274, 274}, {288, 288},
                               {290, 290}, {476, 478}, {482, 483}});
}

bool IsTopLevelType(LONG type) {
    // The alternate codes of forms, table windows, MDI windows and dialogs stand at the
    // top as their main codes do.
    return TypeInRanges(type, {{1, 2}, {19, 19}, {66, 66}, {274, 274}, {476, 478}, {482, 483}});
}

CGWindow::CGWindow(HostOutline outline, HostItem item)
    : CGItem(outline, item),
      m_window(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(BastrelItemGetWindow(outline, item)))) {}

CGWindow::CGWindow(HWND window)
    : CGItem(BastrelWindowGetOutline(window), BastrelWindowGetItem(window)),
      m_window(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(window))) {}

CGWindow& CGWindow::operator=(const CGWindow& other) {
    // May throw on a refused type, before the window handle is touched.
    CGItem::operator=(other);
    m_window = other.m_window;
    return *this;
}

CGWindow& CGWindow::operator=(const CGItem& other) {
    CGItem::operator=(other);
    // Asked with the handles just copied, so it must follow the base assignment.
    m_window = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(BastrelItemGetWindow(m_outline, m_item)));
    return *this;
}

HWND CGWindow::GetWindowHandle() const { return toWindow(m_window); }

// Searches that fill a CGItem reference call Attach virtually, so a window passed as the result
// gets its handle here too.
int CGWindow::Attach(HostOutline outline, HostItem item) {
    if (!CGItem::Attach(outline, item)) return 0;
    m_window = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(BastrelItemGetWindow(m_outline, m_item)));
    return 1;
}

// Type 21 is left out of the range. The constructors and Adopt do not apply this test.
int CGWindow::AcceptsType(LONG type) const { return TypeInRanges(type, {{1, 20}, {22, 22}, {66, 66}}) ? 1 : 0; }

// Takes an item without the type test: containers such as type 274 are outside what AcceptsType
// allows, and assigning one would throw.
void CGWindow::Adopt(const CGItem& item) {
    m_handle = item.IsValid();
    m_outline = item.GetOutline();
    m_item = item.GetItem();
    m_type = item.GetStoredType();
    m_window = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(BastrelItemGetWindow(m_outline, m_item)));
}

// The object passed as out must accept type 174, which a CGWindow does not; a plain CGItem does.
int CGWindow::AddMessageAction(const char* text, CGItem& out, const char* note) {
    return AddChildWithTextTo(out, kItemMessageAction, text, kSectionMessageActions, note);
}

int CGWindow::ListMessageActionsInCombo(HWND comboBox, int reset) {
    return ListChildrenInCombo(comboBox, kSectionMessageActions, 0, reset);
}

int CGWindow::ListMessageActionsInList(HWND listBox, int reset) {
    return ListChildrenInList(listBox, kSectionMessageActions, 0, reset, 1);
}

int CGWindow::ListMessageActions(CStringList& strings) {
    return ListChildren(strings, kSectionMessageActions, 0, 0);
}

int CGWindow::CollectMessageActions(CGObjectList& list, LONG type) {
    return CollectChildren(list, kSectionMessageActions, type);
}

int CGWindow::GetCharWidth() {
    return metricsOf(GetWindowHandle(), 11, [](HDC dc, const TEXTMETRICA& metrics) {
        // The bit set means a proportional font: the average of the letters.
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        SIZE extent{};
        // If the 52 letters measure 364 pixels together, the width is 7; the division drops any
        // remainder. A failed measurement falls through to the font's own average.
        if ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) && GetTextExtentPoint32A(dc, kLetters, 52, &extent))
            return static_cast<int>(extent.cx / 52);
        return static_cast<int>(metrics.tmAveCharWidth);
    });
}

int CGWindow::GetLineHeight() {
    return metricsOf(GetWindowHandle(), 16, [](HDC, const TEXTMETRICA& metrics) {
        // The external leading is the gap the font asks for between lines, which the height does
        // not include.
        return static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading);
    });
}

// Both directions of the position conversion use this window, so a stored value is read back
// against the same reference.
HWND CGWindow::ReferenceWindow() const {
    HWND window = GetWindowHandle();
    HWND parent = IsWindow(window) ? ::GetParent(window) : nullptr;
    return parent && IsWindow(parent) ? parent : window;
}

int CGWindow::GetPosition(LONG part, LONG& out) {
    CHostString text;
    if (!GetChildText(part, text)) return 0;
    // The inch mark ends the number. For a user whose separator is a comma, 2,5" is then read as
    // 2.5.
    TruncateAtChar(text, '"');
    // Stored with "." as the decimal point; a text in the user's own form is read too.
    const char separator = userDecimalSeparator();
    if (separator != '.') {
        char* buffer = text.GetBuffer(text.GetLength());
        if (char* at = std::strchr(buffer, separator)) *at = '.';
        text.ReleaseBuffer();
    }
    double inches = 0;
    const fixednumber::Read read = fixednumber::ReadStart(static_cast<const char*>(text));
    // A text that does not start with a number, or gives an infinite one, fails and leaves out
    // unchanged.
    if (!read.length || !std::isfinite(read.value)) return 0;
    inches = read.value;
    HostNumberCell number{};
    LONG pixels = 0;
    if (!BastrelNumberQuery914(inches, number) ||
        !BastrelTextToNumber(ReferenceWindow(), number, isVertical(part), &pixels))
        return 0;
    out = pixels;
    return 1;
}

// 0 stands both for a missing part and for a text not in the table.
LONG CGWindow::GetDataType() {
    CHostString text;
    if (!GetChildText(kPartDataType, text)) return 0;
    for (const DataTypeText& t : kDataTypeTexts)
        if (text == t.text) return t.type;
    return 0;
}

// Negative results are codes: -1 no such part, -2 and -3 the two default texts. Any other text
// goes to atoi, which gives 0 when it does not start with a number.
LONG CGWindow::GetMaxLength() {
    CHostString text;
    if (!GetChildText(kPartDataLength, text)) return -1;
    if (text == "Default") return -2;
    if (text == "Class Default") return -3;
    return std::atoi(text);
}

int CGWindow::FindMessageAction(const char* name, CGItem& out) { return FindChild(name, out, kSectionMessageActions); }

int CGWindow::GetPart232(CHostString& out) { return GetChildText(kPart232, out); }

int CGWindow::IsWindowClass() { return 1; }

int CGWindow::DeleteMessageAction(const char* name) { return DeleteChild(name, kSectionMessageActions); }

// A source without a known data type gives 0, for which the table has no entry, so nothing is
// written.
int CGWindow::CopyDataType(CGWindow& window) { return SetDataType(window.GetDataType()); }

int CGWindow::SetDataTypeText(const CHostString& text) { return SetChildText(kPartDataType, text, 1); }

int CGWindow::SetDataType(LONG type) {
    for (const DataTypeText& t : kDataTypeTexts)
        if (t.type == type) return SetChildText(kPartDataType, t.text, 1);
    return 0;
}

int CGWindow::SetMaxLength(LONG length) {
    // Room for the longest cases: "Class Default" takes 14 bytes with its terminator, the lowest
    // 32-bit number 12.
    char text[16];
    if (length == -3) std::strcpy(text, "Class Default");
    else if (length == -2) std::strcpy(text, "Default");
    else std::snprintf(text, sizeof text, "%i", static_cast<int>(length));
    return SetChildText(kPartDataLength, text, 1);
}

int CGWindow::SetPosition(LONG part, LONG pixels, int refresh) {
    HostNumberCell number{};
    double inches = 0;
    if (!BastrelValueQuery360(number, ReferenceWindow(), pixels, isVertical(part)) ||
        !BastrelValueQuery919(number, &inches))
        return 0;
    // Stored in the fixed form, "." whatever the user's settings or the host's C locale.
    return SetChildText(part, fixednumber::Decimals(inches, 6).c_str(), refresh);
}

// Writes the four parts without refreshing them on this item, which is left to the caller. The
// result is 1 whether or not each write succeeded.
int CGWindow::SetRect(const RECT& rect) {
    SetPosition(kPartLeft, rect.left, 0);
    SetPosition(kPartTop, rect.top, 0);
    SetPosition(kPartWidth, rect.right - rect.left, 0);
    SetPosition(kPartHeight, rect.bottom - rect.top, 0);
    return 1;
}

int CGWindow::SetPart232(const char* text) { return SetChildText(kPart232, text, 1); }

int CGWindow::SetWidthInChars(int minimum, int maximum, int defaultLength, int extra) {
    LONG length = GetMaxLength();
    if (length == -1) return 0;
    // A default length has no number of its own, so the caller supplies one.
    if (length == -2 || length == -3) length = defaultLength;
    LONG width = length + extra;
    if (width < minimum) width = minimum;
    // A maximum of 0 means no limit. Applied last, it wins over the minimum: length 20 with extra
    // 2 and maximum 15 gives 15.
    if (maximum && width > maximum) width = maximum;
    return SetPosition(kPartWidth, GetCharWidth() * width, 1);
}

int CGWindow::SetWidthChars(int length, int extra) {
    // The floor applies before the extra: length 3 with extra 2 gives 7 characters, 77 pixels at
    // the fallback width of 11.
    if (length < 5) length = 5;
    return SetPosition(kPartWidth, GetCharWidth() * (length + extra), 1);
}

// Starts with the parent, so a container never finds itself. With up set, containers that are not
// top-level, such as type 3, are passed over. When the parents run out the result is 0 and out is
// untouched.
int CGWindow::FindContainer(CGWindow& out, int up) const {
    // A plain item can climb through parents of any type; a CGWindow would throw on those it
    // refuses.
    CGItem at(*this);
    for (;;) {
        CGItem parent;
        if (!at.GetParent(parent)) return 0;
        at = parent;
        if (!IsContainerType(at.GetStoredType())) continue;
        if (!up || IsTopLevelType(at.GetStoredType())) {
            out.Adopt(at);
            return 1;
        }
    }
}
