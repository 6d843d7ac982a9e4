/*
 * Plays the engine's side of formula evaluation with predictable answers. makeContext resets one
 * shared Run, creates a context and registers the library's functions, the built-ins and the named
 * values; formulas evaluated in it call back into the functions here, which link finds by name.
 * Each callback first records the name it was given and then answers from the Run or with a
 * constant. Numbers and dates are returned as 13-byte cells, texts through FUNStrVarResult or a
 * copy that enlarges the block. A separate one-shot helper acts on a modal dialog from a thread
 * timer.
 */
#include "testhost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "diclave.h"
#include "numcore.h"
#include "wendrix.h"

namespace testhost {

// One object for the whole process. makeContext assigns over it instead of replacing it, so a
// reference taken earlier stays valid but sees the new values.
Run& run() {
    static Run r;
    return r;
}

// A cell is a length byte followed by the value's bytes. The string is built with an explicit
// length of 13 because a cell may contain zero bytes, and the unused tail stays zero.
std::string cellOf(const char* number) {
    uint8_t c[13] = {};
    EXPECT_GT(numstn(number, c), 0) << number;
    return std::string(reinterpret_cast<char*>(c), 13);
}

std::string dateCell(int y, int m, int d) {
    uint8_t c[13] = {};
    // The record starts with month, day, year, not with the year as the parameters do.
    const DateTimeRecord r{m, d, y, 0, 0, 0, 0};
    c[0] = static_cast<uint8_t>(datdti(c + 1, &r));
    return std::string(reinterpret_cast<char*>(c), 13);
}

namespace {

void note(LPCSTR name) { run().calledNames.push_back(name ? name : "(null)"); }

// Copies 13 bytes without looking at the size of the block, so it suits only results whose block
// holds at least a cell.
BOOL putCell(void** result, const std::string& cell) {
    std::memcpy(*result, cell.data(), 13);
    return TRUE;
}

// Like the engine's crosstab and tab functions: grows the block itself when it is too small.
BOOL putGrowing(WORD size, void** result, const std::string& s) {
    // The extra byte is for the terminating null. *result changes only after the reallocation
    // succeeded, so on failure the caller still has its own pointer.
    if (size < s.size() + 1) {
        void* p = ToolsMemRealloc(*result, static_cast<uint32_t>(s.size() + 1));
        if (!p) return FALSE;
        *result = p;
    }
    std::memcpy(*result, s.c_str(), s.size() + 1);
    return TRUE;
}

// Serves inputs, variables and totals alike, as three callback names lead here. The name is looked
// up among numbers, then strings, then dates, so a name in two maps is answered from the first.
// The call is recorded even when failValues makes it fail.
BOOL WINAPI GreGeeEvalVar(HEC, HEXP, WORD size, void** result, LPCSTR name) {
    note(name);
    Run& r = run();
    if (r.failValues) return FALSE;
    if (auto it = r.numbers.find(name); it != r.numbers.end()) return putCell(result, cellOf(it->second.c_str()));
    if (auto it = r.strings.find(name); it != r.strings.end()) return FUNStrVarResult(result, size, it->second.c_str());
    if (auto it = r.dates.find(name); it != r.dates.end()) {
        int y, m, d;
        std::sscanf(it->second.c_str(), "%d-%d-%d", &y, &m, &d);
        return putCell(result, dateCell(y, m, d));
    }
    return FALSE;  // unknown input, as the engine answers
}

BOOL WINAPI GreGeeEvalXTab(HEC, HEXP, WORD size, void** result, LPCSTR name) {
    note(name);
    // The answer is the crosstab's own name, so the formula Sales yields the text "Sales".
    return FUNStrVarResult(result, size, name);
}

BOOL WINAPI GreGeePageNumber(HEC, HEXP, WORD, void** result, LPCSTR name, void**) {
    note(name);
    return putCell(result, cellOf(std::to_string(run().page).c_str()));
}

BOOL WINAPI GreGeeCount(HEC, HEXP, WORD, void** result, LPCSTR name, void**) {
    note(name);
    // The first letter is enough to tell ReportCount (100) from Count (7).
    return putCell(result, cellOf(name[0] == 'R' ? "100" : "7"));
}

// The engine tells the statistics apart by letters of the name; a name in other case
// would read the wrong statistic or none.
BOOL WINAPI GreGeeNumberStats(HEC, HEXP, WORD, void** result, LPCSTR name, void** args) {
    note(name);
    int kind = 0;
    // Of the names registered for this callback, only the Report ones begin with R. After the six
    // letters of "Report" the telling letter moves from index 1 to 7: 'v' in Average gives 1, in
    // ReportAverage 8. A letter that matches no case leaves kind at 0, which fails.
    if (name[0] == 'R') {
        switch (name[7]) {
        case 'v': kind = 8; break;
        case 'a': kind = 10; break;
        case 'i': kind = 11; break;
        case 'u': kind = 12; break;
        }
    } else {
        switch (name[1]) {
        case 'v': kind = 1; break;
        case 'a': kind = 5; break;
        case 'i': kind = 6; break;
        case 'u': kind = 13; break;
        }
    }
    // The argument arrives as the name of the input, not its value, and must be one of the known
    // numbers.
    const char* input = static_cast<const char*>(args[0]);
    if (!kind || !input || !run().numbers.count(input)) return FALSE;
    // Encodes both the statistic and the argument in the result: Sum(Amount) gives 13 * 1000 + 6 =
    // 13006, ReportAverage(Amount) gives 8006.
    return putCell(result, cellOf(std::to_string(kind * 1000 + std::strlen(input)).c_str()));
}

BOOL WINAPI GreGeeCurrentDate(HEC, HEXP, WORD, void** result, LPCSTR name, void**) {
    note(name);
    return putCell(result, dateCell(1996, 5, 9));
}

BOOL WINAPI GreGeeCurrentTime(HEC, HEXP, WORD, void** result, LPCSTR name, void**) {
    note(name);
    uint8_t c[13] = {};
    // Half past twelve, carried on the date 30 December 1899; the fields run month, day, year,
    // hour, minute, second.
    const DateTimeRecord r{12, 30, 1899, 12, 30, 0, 0};
    c[0] = static_cast<uint8_t>(datdti(c + 1, &r));
    return putCell(result, std::string(reinterpret_cast<char*>(c), 13));
}

BOOL WINAPI GreGeeReportStr(HEC, HEXP, WORD size, void** result, LPCSTR name, void**) {
    note(name);
    // Index 6 is the first letter after "Report". ReportDriver and ReportDevice share the 'D', so
    // the next letter decides between them.
    switch (name[6]) {
    case 'D': return FUNStrVarResult(result, size, name[7] == 'e' ? "PDF" : "wineps.drv");
    case 'F': return FUNStrVarResult(result, size, "C:\\Reports\\Sales.hvl");
    case 'P': return FUNStrVarResult(result, size, "CUPS:PDF");
    default: return TRUE;  // no result
    }
}

BOOL WINAPI GreGeeXTabNumber(HEC, HEXP, WORD, void** result, LPCSTR name, void** args) {
    note(name);
    // An unknown crosstab counts as 0 here and still succeeds, whereas GreGeeXTabString fails for
    // it.
    const bool known = std::strcmp(static_cast<const char*>(args[0]), "Sales") == 0;
    return putCell(result, cellOf(!known ? "0" : name[7] == 'C' ? "4" : name[7] == 'R' ? "3" : "0"));
}

BOOL WINAPI GreGeeXTabString(HEC, HEXP, WORD size, void** result, LPCSTR name, void** args) {
    note(name);
    if (std::strcmp(static_cast<const char*>(args[0]), "Sales") != 0) return FALSE;
    // Level and separator may be missing: a null level counts as 1 and a null separator as no
    // text, so the column headings become "EastWest".
    const int64_t level = args[1] ? numntll(static_cast<uint8_t*>(args[1]) + 1, static_cast<uint8_t*>(args[1])[0]) : 1;
    const std::string sep = args[2] ? static_cast<const char*>(args[2]) : "";
    std::string text;
    if (name[7] == 'C') text = level == 1 ? "East" + sep + "West" : "Q1" + sep + "Q2";
    else if (name[7] == 'R') text = "Paper" + sep + "Pens" + sep + std::string(300, '.');  // longer than the block
    else return TRUE;
    return putGrowing(size, result, text);
}

BOOL WINAPI GreGeeStrTab1(HEC, HEXP, WORD size, void** result, LPCSTR name, void** args) {
    note(name);
    const char* s = static_cast<const char*>(args[0]);
    if (!s) return FALSE;
    std::string out;
    if (name[6] == 'S') {  // a TAB before each word and its run of blanks
        // Each pass takes at least one character, so the loop ends. "ab  cd" becomes TAB "ab  "
        // TAB "cd"; a leading blank gets a TAB of its own, as an empty word before it.
        for (size_t i = 0; s[i];) {
            out += '\t';
            while (s[i] && s[i] != ' ') out += s[i++];
            while (s[i] == ' ') out += s[i++];
        }
    } else {
        out = std::string(1, name[6]) + ":" + s;
    }
    return putGrowing(size, result, out);
}

// The callbacks differ in their parameters, so the pointer passes through void (*)(), which GCC
// accepts in function casts without a type mismatch warning. It must be cast back to the true type
// before it is called.
template <class F>
FARPROC proc(F f) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(f));
}

struct Entry {
    const char* name;
    FARPROC proc;
};

// The names must match the callback names used by addBuiltins and addValue. Three of them share
// GreGeeEvalVar, yet stay separate entries so that a link callback can withhold one alone.
const Entry kCallbacks[] = {
    {"GreGeeEvalVar", proc(&GreGeeEvalVar)},
    {"GreGeeEvalVariable", proc(&GreGeeEvalVar)},
    {"GreGeeEvalTotal", proc(&GreGeeEvalVar)},
    {"GreGeeEvalXTab", proc(&GreGeeEvalXTab)},
    {"GreGeePageNumber", proc(&GreGeePageNumber)},
    {"GreGeeCount", proc(&GreGeeCount)},
    {"GreGeeNumberStats", proc(&GreGeeNumberStats)},
    {"GreGeeCurrentDate", proc(&GreGeeCurrentDate)},
    {"GreGeeCurrentTime", proc(&GreGeeCurrentTime)},
    {"GreGeeReportStr", proc(&GreGeeReportStr)},
    {"GreGeeXTabNumber", proc(&GreGeeXTabNumber)},
    {"GreGeeXTabString", proc(&GreGeeXTabString)},
    {"GreGeeStrTab1", proc(&GreGeeStrTab1)},
};

void addFunction(HEC ctx, const char* name, int type, const char* callback, std::vector<GEEARG> args) {
    GEEITEM4 item{};
    item.kind = GEE_ITEM_FUNCTION;
    item.dataType = static_cast<WORD>(type);
    item.callbackName = callback;
    // The name and the argument list are copied without a length check, so both must fit the fixed
    // arrays of the item. Only the callback's name is set here, while addValue also fills in the
    // pointer.
    std::strcpy(item.name, name);
    item.argumentCount = static_cast<WORD>(args.size());
    for (size_t i = 0; i < args.size(); ++i) item.arguments[i] = args[i];
    EXPECT_TRUE(GEEAddExpressionItem(ctx, reinterpret_cast<const GEEITEM*>(&item))) << name;
}

}  // namespace

// The engine's built-ins, in its registration order.
void addBuiltins(HEC ctx) {
    // Arguments tied to a category have 1 in their first field, plain ones 0. The callbacks behind
    // the former work with the name of an input or crosstab.
    const GEEARG input{1, GEE_TYPE_NUMBER, GEE_CAT_INPUT}, xtab{1, GEE_TYPE_STRING, GEE_CAT_CROSSTAB};
    addFunction(ctx, "PageNumber", GEE_TYPE_NUMBER, "GreGeePageNumber", {});
    for (const char* n : {"ReportCount", "Count"}) addFunction(ctx, n, GEE_TYPE_NUMBER, "GreGeeCount", {});
    for (const char* n : {"Average", "Maximum", "Minimum", "Sum", "ReportAverage", "ReportMaximum", "ReportMinimum",
                          "ReportSum"})
        addFunction(ctx, n, GEE_TYPE_NUMBER, "GreGeeNumberStats", {input});
    addFunction(ctx, "CurrentDate", GEE_TYPE_DATETIME, "GreGeeCurrentDate", {});
    addFunction(ctx, "CurrentTime", GEE_TYPE_DATETIME, "GreGeeCurrentTime", {});
    for (const char* n : {"ReportFileName", "ReportDriver", "ReportDevice", "ReportPort"})
        addFunction(ctx, n, GEE_TYPE_STRING, "GreGeeReportStr", {});
    for (const char* n : {"XTabGetColCount", "XTabGetRowCount"})
        addFunction(ctx, n, GEE_TYPE_NUMBER, "GreGeeXTabNumber", {xtab});
    for (const char* n : {"XTabGetColHeadings", "XTabGetRowHeadings"})
        addFunction(ctx, n, GEE_TYPE_STRING, "GreGeeXTabString",
                    {xtab, {0, GEE_TYPE_NUMBER, 0}, {0, GEE_TYPE_STRING, 0}});
    for (const char* n : {"StrTabSeparate", "StrTabColSuppress", "StrTabRowSuppress"})
        addFunction(ctx, n, GEE_TYPE_STRING, "GreGeeStrTab1", {{0, GEE_TYPE_STRING, 0}});
}

FARPROC WINAPI link(LPCSTR name) {
    // The table comes first, so a callback defined here wins over a library export of the same
    // name. Null means that neither has it.
    for (const Entry& e : kCallbacks)
        if (std::strcmp(e.name, name) == 0) return e.proc;
    HMODULE m = FUNModuleHandle(name);
    return m ? GetProcAddress(m, name) : nullptr;
}

void addValue(HEC ctx, const char* name, int type, int category) {
    // Indexed directly by category, so the order must follow the GEE_CAT_ values and category must
    // lie between 0 and 4.
    static const char* const callbacks[] = {"", "GreGeeEvalVar", "GreGeeEvalXTab", "GreGeeEvalVariable",
                                            "GreGeeEvalTotal"};
    GEEITEM item{};
    item.kind = GEE_ITEM_VALUE;
    item.dataType = static_cast<WORD>(type);
    item.callbackName = callbacks[category];
    item.callback = link(item.callbackName);
    std::strcpy(item.name, name);
    item.category = static_cast<WORD>(category);
    EXPECT_TRUE(GEEAddExpressionItem(ctx, &item)) << name;
}

HEC makeContext() {
    Run& r = run();
    // Brings back the defaults, with page 3, no failures and no recorded names. A test must
    // therefore change run() after this call, and a second context resets the answers for the
    // first one too.
    r = Run{};
    r.numbers = {{"Amount", "1250.75"}, {"Quantity", "4"}, {"Counter", "2"}, {"GrandTotal", "5003.5"}};
    r.strings = {{"Region", "East"}};
    r.dates = {{"OrderDate", "1996-05-09"}};
    HEC ctx = GEECreateEC(0, link, 0, 0);
    EXPECT_NE(ctx, nullptr);
    EXPECT_TRUE(FUNDefineFunctions(ctx));
    addBuiltins(ctx);
    addValue(ctx, "Amount", GEE_TYPE_NUMBER, GEE_CAT_INPUT);
    addValue(ctx, "Quantity", GEE_TYPE_NUMBER, GEE_CAT_INPUT);
    addValue(ctx, "Region", GEE_TYPE_STRING, GEE_CAT_INPUT);
    addValue(ctx, "OrderDate", GEE_TYPE_DATETIME, GEE_CAT_INPUT);
    addValue(ctx, "Sales", GEE_TYPE_STRING, GEE_CAT_CROSSTAB);
    addValue(ctx, "Counter", GEE_TYPE_NUMBER, GEE_CAT_VARIABLE);
    addValue(ctx, "GrandTotal", GEE_TYPE_NUMBER, GEE_CAT_TOTAL);
    return ctx;
}

// A failure is recorded but does not stop the test, so the result can be null and callers that go
// on must check it.
HEXP parse(HEC ctx, const char* text, const char* name) {
    GEEERROR e{};
    LONG info = -1;
    HEXP x = GEEParseString(ctx, text, name, &e, &info);
    EXPECT_NE(x, nullptr) << text << ": error " << std::hex << e.code << std::dec << " at " << e.position;
    return x;
}

bool evalText(HEC ctx, HEXP e, std::string& out) {
    LONG size = 0;
    void* buf = nullptr;
    const BOOL ok = GEEEvaluateExpressionExt(ctx, e, &size, &buf);
    // The text is copied before the buffer is released, and a null buffer gives an empty string.
    // The reported size includes the terminating null, so "East" has size 5.
    out = buf ? static_cast<const char*>(buf) : "";
    if (ok) {
        EXPECT_EQ(static_cast<size_t>(size), out.size() + 1);
    }
    ToolsMemFree(buf);
    return ok != FALSE;
}

std::string text(HEC ctx, HEXP e) {
    // The reported length leaves out the terminating null, hence the extra byte. For "1 + 1" the
    // buffer has 6 bytes and the second call returns 5, which cuts the null off again.
    std::string s(static_cast<size_t>(GEEGetExpressionTextLength(ctx, e)) + 1, '\0');
    s.resize(static_cast<size_t>(GEEGetExpressionText(ctx, e, static_cast<LONG>(s.size()), s.data())));
    return s;
}

std::string name(HEC ctx, HEXP e) {
    std::string s(static_cast<size_t>(GEEGetExpressionNameLength(ctx, e)) + 1, '\0');
    s.resize(static_cast<size_t>(GEEGetExpressionName(ctx, e, static_cast<LONG>(s.size()), s.data())));
    return s;
}

namespace {

// One dialog waited for. While handled is null the timer is still looking for it; afterwards
// ticksAfter counts how long it stays open. There is a single slot, so a new request replaces the
// old one.
struct Pending {
    std::string caption;
    std::function<void(HWND)> action;
    HWND handled = nullptr;
    int ticksAfter = 0;
};
Pending g_pending;
UINT_PTR g_timer = 0;

void stopTimer() {
    // Clearing the id makes a second call harmless, which matters because several paths end here.
    if (g_timer) KillTimer(nullptr, g_timer);
    g_timer = 0;
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dlg = FindWindowA("#32770", g_pending.caption.c_str());
    if (!g_pending.handled) {
        if (!dlg || !IsWindowVisible(dlg)) return;
        // Set before the action runs: the action may process messages and so let the timer fire
        // again, and that inner tick must not start it twice.
        g_pending.handled = dlg;
        // Moved into a local variable so that the action can itself call whenDialogShows, which
        // overwrites g_pending while the action is still running.
        auto action = std::move(g_pending.action);
        action(dlg);
        return;
    }
    // A dialog that the action left open is closed, so that a failing test cannot hang.
    if (dlg != g_pending.handled || !IsWindow(dlg)) {
        stopTimer();
    } else if (++g_pending.ticksAfter > 100) {
        // At 30 ms a tick this is reached after about three seconds. The timer stops before the
        // dialog is cancelled, so no further tick can report the same dialog while the cancel is
        // handled.
        stopTimer();
        ADD_FAILURE() << "dialog \"" << g_pending.caption << "\" left open";
        SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace

// Has to be called before the modal dialog is opened, because the opening call does not return
// until the dialog closes. The dialog's message loop then dispatches the timer.
void whenDialogShows(const char* caption, std::function<void(HWND)> action) {
    stopTimer();
    g_pending = Pending{caption, std::move(action)};
    // Without a window the system chooses the timer's id, so the returned value is the only way to
    // stop it.
    g_timer = SetTimer(nullptr, 0, 30, tick);
}

}  // namespace testhost
