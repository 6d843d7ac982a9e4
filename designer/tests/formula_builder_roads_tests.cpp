// Every road of the designer to the formula builder, with one field selected and driven
// with the real mouse and keys: the host's menu item, the ribbon's editor button, Format
// Fields' Editor... and its condition, Define Total, a line's condition. The builder
// opens on each, and its answer lands where the road leads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "exvoral.h"
#include "gredlgids.h"
#include "plxribbon.h"
#include "real_input.h"
#include "report_items.h"

using dsntest::SampleDesign;

namespace {

constexpr int kBuilderText = 1002;
constexpr int kFieldsEditor = 1516, kFieldsCondition = 1524;
constexpr UINT kMenuItem = SampleDesign::kMenuBase + DSNCMD_EXPRESSIONEDITOR;

std::string FormulaTextOf(HWND engine, uint32_t formula) {
    GrePageInfo page = {};
    GreObjectBlock ob = {};
    ob.pointer = &page;
    SendMessageA(engine, WM_GRE_REPORT_GET_PAGE_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    char text[256] = {};
    if (formula)
        GEEGetExpressionText(reinterpret_cast<HEC>(static_cast<uintptr_t>(page.expressions)),
                             reinterpret_cast<HEXP>(static_cast<uintptr_t>(formula)), sizeof text, text);
    return text;
}

// The builder: its text replaced by the answer, typed, then OK.
DialogStep BuilderAnswers(const std::string& answer, bool* opened) {
    return [answer, opened](HWND builder) {
        *opened = GetDlgItem(builder, kBuilderText) != nullptr;
        dsntest::ClickControlOf(builder, kBuilderText);
        dsntest::SelectAllTyped();
        dsntest::TypeText(std::wstring(answer.begin(), answer.end()).c_str());
        dsntest::ClickControlOf(builder, IDOK);
        EXPECT_FALSE(StillOpen(builder));
    };
}

// The sample report in a host frame whose menu bar has Format > Expression Editor...,
// whose commands go to the Design window as a host program sends them.
struct MenuHost : SampleDesign {
    HMENU bar = CreateMenu();
    HMENU format = CreatePopupMenu();
    WNDPROC frameProc = nullptr;
    bool itemClicked = false;
    static MenuHost* current;

    MenuHost() {
        AppendMenuA(format, MF_STRING, kMenuItem, "&Expression Editor...");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(format), "F&ormat");
        SetMenu(frame.hwnd(), bar);
        current = this;
        frameProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(frame.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc)));
        dsntest::Pump();
    }
    ~MenuHost() {
        SetWindowLongPtrA(frame.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameProc));
        current = nullptr;
    }
    // A press and release at a point of the screen, as one piece of input.
    static void ClickScreen(const RECT& r) {
        INPUT in[3] = {};
        for (INPUT& i : in) i.type = INPUT_MOUSE;
        in[0].mi.dx = MulDiv((r.left + r.right) / 2, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        in[0].mi.dy = MulDiv((r.top + r.bottom) / 2, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(3, in, sizeof(INPUT));
    }
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        MenuHost* h = current;
        if (message == WM_COMMAND && h) return SendMessageA(h->design, message, wParam, lParam);
        // The menu shown and waiting: its item is clicked.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && h && !h->itemClicked) {
            RECT item;
            if (GetMenuItemRect(nullptr, h->format, 0, &item)) {
                h->itemClicked = true;
                ClickScreen(item);
            }
        }
        return CallWindowProcA(h ? h->frameProc : DefWindowProcA, window, message, wParam, lParam);
    }
    // Format on the menu bar clicked; the item follows once the menu shows.
    void ClickMenu() {
        SetForegroundWindow(frame.hwnd());
        dsntest::Pump();
        RECT title;
        ASSERT_TRUE(GetMenuItemRect(frame.hwnd(), bar, 0, &title));
        ClickScreen(title);
        // The menu's own loop runs inside; bounded by the item's click and the builder.
        for (int round = 0; round < 20 && !itemClicked; ++round) dsntest::Pump();
        ASSERT_TRUE(itemClicked) << "the Format menu showed";
        // The item's command, posted when the menu closes.
        for (int round = 0; round < 5; ++round) dsntest::Pump();
    }
};
MenuHost* MenuHost::current = nullptr;

TEST(FormulaBuilderRoads, EachRoadOpensTheBuilderAndKeepsItsAnswer) {
    ASSERT_NE(dsntest::Library(), nullptr);
    using Formula = std::function<uint32_t(const MenuHost&, uint32_t field, uint32_t line)>;
    struct Road {
        const char* name;
        bool line;  // the field's line selected, not the field
        const char* answer;
        // What the user does to reach the builder once the selection is made, and what
        // he does in the dialogs on the way (in the order they come up).
        std::function<void(MenuHost&)> open;
        std::vector<DialogStep> onTheWay;
        Formula formula;  // where the answer lands
    };
    const Formula fieldsFormula = [](const MenuHost& h, uint32_t field, uint32_t) {
        return dsntest::FieldInfo(h.engine, field).formula;
    };
    const auto objectFormula = [](HWND engine, uint32_t object) {
        return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GET_OBJECT_FORMULA, 0, object));
    };
    // A dialog's button that opens the builder, then its OK.
    const auto builderThenOk = [](int button) {
        return [button](HWND dialog) {
            dsntest::ClickControlOf(dialog, button);
            dsntest::ClickControlOf(dialog, IDOK);
        };
    };
    const Road roads[] = {
        {"Format > Expression Editor...", false, "Amount * 2", [](MenuHost& h) { h.ClickMenu(); }, {}, fieldsFormula},
        {"the ribbon's editor button", false, "Amount * 3",
         [](MenuHost& h) {
             HWND button = GetDlgItem(h.design, RIB_EDITOR);
             ASSERT_TRUE(IsWindowEnabled(button));
             RECT r;
             GetClientRect(button, &r);
             dsntest::ClickAt(button, {r.right / 2, r.bottom / 2});
         },
         {},
         fieldsFormula},
        {"Format Fields > Editor...", false, "Amount * 4", [](MenuHost& h) { h.Menu(DSNCMD_FORMATFIELDS); },
         {builderThenOk(kFieldsEditor)}, fieldsFormula},
        {"Format Fields > Formula... (its condition)", false, "Amount > 100",
         [](MenuHost& h) { h.Menu(DSNCMD_FORMATFIELDS); }, {builderThenOk(kFieldsCondition)},
         [objectFormula](const MenuHost& h, uint32_t field, uint32_t) { return objectFormula(h.engine, field); }},
        {"Define Total", false, "Amount * 5", [](MenuHost& h) { h.Menu(DSNCMD_TOTALS); },
         {[](HWND totals) {
              dsntest::ClickControlOf(totals, IDC_TL_NEW);
              dsntest::ClickControlOf(totals, IDOK);
          },
          [](HWND total) {
              dsntest::ClickControlOf(total, IDC_ET_NAME);
              dsntest::TypeText(L"Doubled");
              dsntest::ClickControlOf(total, IDC_ET_BUILD);
              dsntest::ClickControlOf(total, IDOK);
          }},
         [](const MenuHost& h, uint32_t, uint32_t) {
             const auto total = static_cast<uint32_t>(
                 SendMessageA(h.engine, WM_GRE_FIND_TOTAL, 0, reinterpret_cast<LPARAM>("Doubled")));
             return total ? static_cast<uint32_t>(SendMessageA(h.engine, WM_GRE_TOTAL_GET_FORMULA, 0, total)) : 0u;
         }},
        {"Format Line (its condition)", true, "Amount > 200", [](MenuHost& h) { h.Menu(DSNCMD_FORMATLINE); },
         {builderThenOk(IDC_EL_BUILD)},
         [objectFormula](const MenuHost& h, uint32_t, uint32_t line) { return objectFormula(h.engine, line); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        MenuHost h;
        uint32_t amount = 0;
        for (uint32_t f : dsntest::ObjectsOf(h.engine, GRE_KIND_FIELD))
            if (dsntest::FormulaText(h.engine, f) == "Amount") amount = f;
        ASSERT_NE(amount, 0u);
        const uint32_t line = dsntest::FieldInfo(h.engine, amount).line;
        h.Select({road.line ? line : amount});
        bool opened = false;
        std::vector<DialogStep> steps = road.onTheWay;
        steps.push_back(BuilderAnswers(road.answer, &opened));
        const size_t expected = steps.size();
        EXPECT_EQ(RunDialogs([&] { road.open(h); }, std::move(steps)), static_cast<int>(expected));
        EXPECT_TRUE(opened) << "the builder came up";
        EXPECT_EQ(FormulaTextOf(h.engine, road.formula(h, amount, line)), road.answer);
        EXPECT_TRUE(IsWindow(h.design));
    }
}

}  // namespace
