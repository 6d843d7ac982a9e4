/*
 * Plays the report designer to a chart window so that tests can drive its property sheet. The
 * constructor prepares an expression context, a crosstab definition and a stored chart block,
 * creates the window from that block and then installs Answer, which serves the window's notices
 * by sending messages back to it. Answer finds its host through g_host, set by the constructor and
 * cleared by the destructor, so one host at a time can be served. The free functions at the end
 * work the sheet's controls by setting a state first and then sending the notification that a
 * user's action would cause.
 */
#include "report_sheet_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dialog_fixture.h"
#include "sheet_fixture.h"

void EnsureRepGraphClassForTests();

namespace {

ReportSheetHost* g_host = nullptr;

// Supplies no value: the expressions here are listed and parsed by name and type. Link hands out
// this same function whatever name it is asked for.
BOOL WINAPI NoValue(HEC, HEXP, WORD, void**, LPCSTR) { return FALSE; }
FARPROC WINAPI Link(LPCSTR) { return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&NoValue)); }

constexpr const char* kStatistics[] = {"Sum", "Count", "Average", "Minimum", "Maximum", "Variance"};

// The item is registered first so that the parser knows the name. Parsing the bare name then makes
// an expression of it, and expressions are what Answer lists. A failed ASSERT leaves this function
// but not the constructor that called it.
void addInput(HEC context, const char* name, WORD type) {
    GEEITEM item = {};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = type;
    item.callbackName = "NoValue";
    item.callback = Link(nullptr);
    std::strcpy(item.name, name);
    item.category = GEE_CAT_INPUT;
    ASSERT_TRUE(GEEAddExpressionItem(context, &item)) << name;
    GEEERROR error = {};
    LONG info = 0;
    ASSERT_NE(GEEParseString(context, name, "", &error, &info), nullptr) << name;
}

void send(HWND window, UINT message, WPARAM wParam, const char* text) {
    SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(text));
}

// What the designer answers, from the report's expressions or the crosstab's fields.
int32_t CALLBACK Answer(HWND window, uint16_t code) {
    ReportSheetHost* h = g_host;
    if (!h) return 0;
    // Recorded before the code is examined, so notices that get the answer 0 are kept as well.
    h->notices.push_back(code);
    char source[REPGRAPH_TEXT_SIZE] = {};
    SendMessageA(window, WM_RG_GET_SOURCE, 1, reinterpret_cast<LPARAM>(source));
    // An empty source counts as the report, so fields come from the expression context until a
    // crosstab is chosen.
    const bool report = std::strcmp(source, "[Report]") == 0 || !*source;
    // Clears the window's list, then fills it from the crosstab's matching list or from the
    // report's expressions. numbersOnly filters the expressions alone; crosstab fields are sent as
    // they stand.
    auto fields = [&](UINT clear, UINT add, bool numbersOnly, const CGGraphFieldList* crosstabList) {
        SendMessageA(window, clear, 0, 0);
        if (!report) {
            for (uint32_t i = 0; crosstabList && i < crosstabList->GetCount(); ++i)
                send(window, add, static_cast<WPARAM>(crosstabList->GetAt(i)->dataType), crosstabList->GetAt(i)->name);
            return;
        }
        const LONG count = GEEGetExpressionCount(h->context);
        for (LONG i = 0; i < count; ++i) {
            HEXP e = GEEHEXPFromOrdinal(h->context, i);
            const SHORT type = GEEGetExpressionDataType(h->context, e);
            // Leaves Amount and Quantity for the value fields, while the strings, the date and the
            // joined text 'Sales in ' & Region are offered for rows and series.
            if (numbersOnly && type != GEE_TYPE_NUMBER) continue;
            char text[80] = {};
            GEEGetExpressionText(h->context, e, sizeof text, text);
            send(window, add, static_cast<WPARAM>(type), text);
        }
    };
    switch (code) {
    case RG_NOTIFY_SHEET_OPENING:
        SendMessageA(window, WM_RG_CLEAR_SOURCES, 0, 0);
        send(window, WM_RG_ADD_SOURCE, 0, "[Report]");
        send(window, WM_RG_ADD_SOURCE, 0, "Orders (Crosstab)");
        return 1;
    case RG_NOTIFY_SOURCE_CHOSEN: {
        // Stays null for the report, which has no definition of its own to hand over.
        HGLOBAL block = nullptr;
        if (!report) {
            block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, h->crosstab.GetBlockSize());
            h->crosstab.WriteBlock(static_cast<uint8_t*>(GlobalLock(block)));
            GlobalUnlock(block);
        }
        SendMessageA(window, WM_RG_SET_SOURCE_DEFINITION, 0, reinterpret_cast<LPARAM>(block));
        return 1;
    }
    case RG_NOTIFY_FILL_ROWS: fields(WM_RG_CLEAR_ROW_FIELDS, WM_RG_ADD_ROW_FIELD, false, &h->crosstab.Categories()); return 1;
    case RG_NOTIFY_FILL_SERIES: fields(WM_RG_CLEAR_SERIES_FIELDS, WM_RG_ADD_SERIES_FIELD, false, &h->crosstab.Series()); return 1;
    case RG_NOTIFY_FILL_VALUES: fields(WM_RG_CLEAR_VALUE_FIELDS, WM_RG_ADD_VALUE_FIELD, true, &h->crosstab.Values()); return 1;
    case RG_NOTIFY_FILL_STATS:
        SendMessageA(window, WM_RG_CLEAR_STATS, 0, 0);
        for (const char* name : kStatistics) send(window, WM_RG_ADD_STAT, 0, name);
        return 1;
    case RG_NOTIFY_FILL_NUMBER_PICTURES:
    case RG_NOTIFY_FILL_DATE_PICTURES: {
        // The same 1 or 0 goes with the clear and the add messages, so both act on the same list
        // of pictures.
        const WPARAM numbers = code == RG_NOTIFY_FILL_NUMBER_PICTURES ? 1 : 0;
        SendMessageA(window, WM_RG_CLEAR_LABELS, numbers, 0);
        for (const char* p : numbers ? std::vector<const char*>{"#,##0.00", "#0"} : std::vector<const char*>{"mm/dd/yy", "dd mmm yyyy"})
            send(window, WM_RG_ADD_LABEL, numbers, p);
        return 1;
    }
    case RG_NOTIFY_CALLBACK_SET: SendMessageA(window, WM_RG_SET_CONTEXT, 0, reinterpret_cast<LPARAM>(h->context)); return 1;
    case RG_NOTIFY_CHANGED: {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(SendMessageA(window, WM_RG_SAVE_BLOCK, 0, 0));
        if (!block) return 0;
        // The block is locked twice, for the start and for the end of the range, hence the two
        // unlocks before it is freed. GlobalSize may exceed the size asked for at allocation, so
        // stored can have extra bytes at its end.
        h->stored.assign(static_cast<uint8_t*>(GlobalLock(block)), static_cast<uint8_t*>(GlobalLock(block)) + GlobalSize(block));
        GlobalUnlock(block);
        GlobalUnlock(block);
        GlobalFree(block);
        return 1;
    }
    default: return 0;
    }
}

}  // namespace

ReportSheetHost::ReportSheetHost(const CGGraphDefinition& definition, bool bound, int16_t graphType, bool withContext) {
    EnsureRepGraphClassForTests();
    g_host = this;
    if (withContext) {
        context = GEECreateEC(0, Link, 0, 0);
        FUNDefineFunctions(context);
        addInput(context, "Region", GEE_TYPE_STRING);
        addInput(context, "City", GEE_TYPE_STRING);
        addInput(context, "OrderDate", GEE_TYPE_DATETIME);
        addInput(context, "Amount", GEE_TYPE_NUMBER);
        addInput(context, "Quantity", GEE_TYPE_NUMBER);
        GEEERROR error = {};
        LONG info = 0;
        GEEParseString(context, "'Sales in ' & Region", "", &error, &info);
    }
    crosstab.SetName("Orders");
    crosstab.AddCategory("Region", GEE_TYPE_STRING);
    crosstab.AddSeries("OrderDate", GEE_TYPE_DATETIME);
    crosstab.AddValue("Amount");
    crosstab.AddStatistic("Sum");

    // The block as the engine keeps it for the item.
    CHVGraph fresh;
    fresh.GraphType = graphType;
    // The settings record comes first and the definition after it. The sum of the two sizes is
    // enough as long as GRE_CHART_DEFINITION_AT is not beyond kChartRecordSize.
    std::vector<uint8_t> bytes(kChartRecordSize + definition.GetBlockSize(), 0);
    fresh.SaveSettings(bytes.data());
    definition.WriteBlock(bytes.data() + GRE_CHART_DEFINITION_AT);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    RepGraphBlockRef ref{1, block};
    RepGraphCreate create{0, bound ? RG_CREATE_BOUND : 0u, &ref};
    parent = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 20, 20, 460, 340, nullptr, nullptr, nullptr, nullptr);
    window = CreateWindowA(GRE_CHART_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | 0x8 | REPGRAPH_STYLE_CREATE_RECORD,
                           10, 10, 440, 320, parent, reinterpret_cast<HMENU>(INT_PTR{7}), nullptr, &create);
    // Freed as soon as the window exists, so the window must have taken what it needs during
    // creation; ref and create are locals as well.
    GlobalFree(block);
    // Installed after creation, so Answer takes no part in creating the window. Notices that come
    // while it is installed are then dropped, and a test starts with an empty list.
    SendMessageA(window, WM_RG_SET_NOTIFY, 0, reinterpret_cast<LPARAM>(&Answer));
    notices.clear();
}

ReportSheetHost::~ReportSheetHost() {
    // Destroying the parent destroys the chart window with it. That happens while the context and
    // g_host still stand, so a notice sent during destruction finds both.
    if (parent) DestroyWindow(parent);
    if (context) GEEDestroyEC(context);
    g_host = nullptr;
}

// The cast holds because the window is created with the chart class. There is no null check, so
// the window must exist.
CZorvathGraph& ReportSheetHost::Window() const { return *static_cast<CZorvathGraph*>(CWnd::FromHandlePermanent(window)); }
CHVGraph& ReportSheetHost::Chart() const { return *Window().m_chart; }

std::vector<uint16_t> ReportSheetHost::TakeNotices() {
    std::vector<uint16_t> taken;
    // The swap hands over the notices and leaves the list empty, so the next call returns just
    // those that came in between.
    taken.swap(notices);
    return taken;
}

bool ReportSheetHost::Open(int page, std::vector<std::function<void()>> steps) {
    CHVGraph& chart = Chart();
    return RunOpenedSheet([&] { chart.ShowPropertySheet(page); }, std::move(steps));
}

HWND ActiveReportPage() { return ActivePage(OpenedSheet()); }

// Setting a selection by message sends no notification to the parent, so the WM_COMMAND is sent by
// hand. The class name decides between the combo box and list box messages, whose numbers differ.
void Select(HWND page, int list, int index) {
    HWND control = GetDlgItem(page, list);
    char name[32] = {};
    GetClassNameA(control, name, sizeof name);
    const bool combo = lstrcmpiA(name, "ComboBox") == 0;
    SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, combo ? CBN_SELCHANGE : LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

void CheckOffered(HWND page, int list, int index, bool checked) {
    HWND control = GetDlgItem(page, list);
    SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // The check mark is kept in the item's data. It is set before the notification so that the
    // page's handler finds the new state.
    SendMessageA(control, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
}

void DoubleClick(HWND page, int list, int index) {
    HWND control = GetDlgItem(page, list);
    SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(list, LBN_DBLCLK), reinterpret_cast<LPARAM>(control));
}

void Click(HWND page, int id) {
    HWND control = GetDlgItem(page, id);
    // A real click would toggle an automatic check box, but a bare WM_COMMAND does not, so its
    // state is switched here first. Other buttons get the notification alone.
    if ((GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        SendMessageA(control, BM_SETCHECK, SendMessageA(control, BM_GETCHECK, 0, 0) ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void TypeInto(HWND page, int id, const char* text) {
    HWND control = GetDlgItem(page, id);
    SetWindowTextA(control, text);
    // The code sent is CBN_EDITCHANGE, so the control has to be a combo box with an edit field.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(control));
}

std::vector<std::string> ListTexts(HWND list) {
    char name[32] = {};
    GetClassNameA(list, name, sizeof name);
    const bool combo = lstrcmpiA(name, "ComboBox") == 0;
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // The get-text messages take no buffer size, so an entry must be shorter than 128
        // characters.
        char text[128] = {};
        SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

int ListSelection(HWND list) {
    char name[32] = {};
    GetClassNameA(list, name, sizeof name);
    // With nothing selected the result is -1, the value of both CB_ERR and LB_ERR.
    return static_cast<int>(SendMessageA(list, lstrcmpiA(name, "ComboBox") == 0 ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void PressSheet(int id) { Press(OpenedSheet().GetSafeHwnd(), id); }
