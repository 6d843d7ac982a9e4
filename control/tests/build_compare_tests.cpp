// A report built through the exports is the report built through the engine's own
// messages: the two saved files are the same bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "api_fixture.h"
#include "exvoral.h"
#include "gremain.h"

namespace {

// An engine window of parvane.dll's engine, driven with messages alone.
struct EngineReport {
    // The constructor makes the engine window directly. GetModuleHandleA finds a library but does
    // not load it, so parvane.dll must already be in the process; in the test, the report built
    // through the API has loaded it. The window is destroyed with the object.
    HWND window = nullptr;
    EngineReport() {
        window = CreateWindowExA(0, GRE_ENGINE_CLASS, "CGre", 0, 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleA("parvane.dll"), nullptr);
    }
    ~EngineReport() { DestroyWindow(window); }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageA(window, message, wParam, lParam);
    }
    // Lets callers pass a record or a text by address without a cast; plain numbers go to the
    // overload above.
    template <typename T>
    LRESULT send(UINT message, WPARAM wParam, T* pointer) const {
        return send(message, wParam, reinterpret_cast<LPARAM>(pointer));
    }
    // For messages that take an object and a value in one block; the remaining fields stay zero.
    // The value may also be an address, such as that of a font or a picture text.
    LRESULT sendBlock(UINT message, uint32_t object, uintptr_t value) const {
        GreObjectBlock block{};
        block.object = object;
        block.value = value;
        return send(message, 0, &block);
    }
    // Creates an input placed after another one, or with no predecessor when after is 0. The name
    // is copied without a length check and must fit the record's field.
    uint32_t input(const char* name, uint16_t type, uint32_t after) const {
        GreInputCreateRecord record{};
        record.after = after;
        record.type = type;
        std::strcpy(record.name, name);
        return static_cast<uint32_t>(send(WM_GRE_INPUT_CREATE, 0, &record));
    }
    uint32_t field(uint32_t line, uint32_t after) const {
        GreFieldCreateRecord record{};
        record.line = line;
        record.after = after;
        // Width and adjustment are left to the engine, as the API version creates its fields
        // without giving either.
        record.width = GRE_AUTOMATIC;
        record.adjust = GRE_ADJUST_DEFAULT;
        return static_cast<uint32_t>(send(WM_GRE_FIELD_CREATE, 0, &record));
    }
    // The expression context is not made here: the engine reports its own in the page info, as a
    // number that is widened to a handle. Formulas parsed in it can then be set on the report's
    // fields.
    HEC expressions() const {
        GrePageInfo info{};
        GreObjectBlock block{};
        block.pointer = &info;
        send(WM_GRE_REPORT_GET_PAGE_INFO, 0, &block);
        return reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));
    }
    // The handle is narrowed to 32 bits, the form in which the callers pass it on.
    uint32_t formula(const char* name, const char* text) const {
        GEEERROR error{};
        LONG info = 0;
        return static_cast<uint32_t>(
            reinterpret_cast<uintptr_t>(GEEParseString(expressions(), text, name, &error, &info)));
    }
};

// The same font as the API call's "Arial", 1000, 1, 0, 0, 0: bold is given as a weight, and the
// zeroed structure leaves italic, strikeout and underline off.
LOGFONTA boldArial() {
    LOGFONTA font{};
    std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = 1000;
    font.lfWeight = FW_BOLD;
    return font;
}

}  // namespace

// Builds one report twice, in separate scopes, and compares the files. Both halves must make the
// same objects with the same names and settings, so a change to ApiReport needs its counterpart in
// the second half.
TEST(BuildCompare, ReportBuiltThroughTheApiSavesAsTheOneBuiltWithEngineMessages) {
    ScratchFile viaApi("bca"), viaEngine("bce");
    {
        ApiReport r;
        const HGREREPORT h = r.report;
        EXPECT_NE(API(CGRE_FieldSetFont)(h, r.nameField, "Arial", 1000, 1, 0, 0, 0), 0);
        EXPECT_NE(API(CGRE_FieldSetPicture)(h, r.amountField, "#,##0.00"), 0);
        // Red 255, green 0, blue 128. The message below takes them as one COLORREF with red in the
        // lowest byte: 0x80 for blue, 00, then 0xFF, which is 0x008000FF.
        EXPECT_EQ(API(CGRE_FieldSetTextColor)(h, r.amountField, 255, 0, 128), 1);
        EXPECT_NE(API(CGRE_FieldSetSuppressRepeating)(h, r.nameField, 1), 0);
        EXPECT_EQ(API(CGRE_GroupSetKeep)(h, r.group, 1), 1);
        EXPECT_EQ(API(CGRE_BlockSetMinimumHeight)(h, r.footer, 250), 1);
        EXPECT_NE(API(CGRE_LineSetBlankSuppress)(h, r.line, 1), 0);
        const DWORD footerLine = API(CGRE_BlockCreateLine)(h, r.footer, -1);
        EXPECT_NE(footerLine, 0u);
        EXPECT_NE(API(CGRE_ReportSetColumns)(h, 2), 0);
        EXPECT_NE(API(CGRE_ReportSetPageMargins)(h, 1000, 750, 1000, 750), 0);
        ASSERT_EQ(API(CGRE_ReportSaveToFile)(h, viaApi.path()), 1);
    }
    {
        EngineReport e;
        ASSERT_NE(e.window, nullptr);
        // No page: the printer's paper, as a report made through the object model takes it.
        GreReportCreateRecord create{0, 0, 1250, 1000, 1250, 1000};
        ASSERT_NE(e.send(WM_GRE_REPORT_CREATE, 0, &create), 0);
        ASSERT_NE(e.send(WM_GRE_REPORT_NEW_LAYOUT), 0);
        const uint32_t name = e.input("Name", GRE_TYPE_STRING, 0);
        // Placed after Name, to match the API half, where -1 is passed and Amount is created
        // second.
        const uint32_t amount = e.input("Amount", GRE_TYPE_NUMBER, name);
        GreGroupCreateRecord group{1, name, 0};
        const auto breakGroup = static_cast<uint32_t>(e.send(WM_GRE_GROUP_CREATE, 0, &group));
        GreBlockCreateRecord header{breakGroup, GRE_SLOT_HEADER, 0}, footer{breakGroup, GRE_SLOT_FOOTER, 0};
        ASSERT_NE(e.send(WM_GRE_BLOCK_CREATE, 0, &header), 0);
        const auto footerBlock = static_cast<uint32_t>(e.send(WM_GRE_BLOCK_CREATE, 0, &footer));
        // The slot goes in the high word and the group in the low word. The detail block already
        // exists after the new layout, so it is fetched, not created.
        const auto detail = static_cast<uint32_t>(e.send(WM_GRE_GET_BLOCK, 0, GRE_SLOT_DETAIL << 16 | GRE_GROUP_DETAIL));
        const auto line = static_cast<uint32_t>(e.send(WM_GRE_BLOCK_ATTACH_LINE, 0, detail));
        const uint32_t nameField = e.field(line, 0);
        const uint32_t amountField = e.field(line, nameField);
        // Same names, texts and order as the formulas in ApiReport.
        const uint32_t nameFormula = e.formula("ShownName", "Name");
        const uint32_t amountFormula = e.formula("ShownAmount", "Amount");
        ASSERT_NE(e.sendBlock(WM_GRE_FIELD_SET_FORMULA, nameField, nameFormula), 0);
        ASSERT_NE(e.sendBlock(WM_GRE_FIELD_SET_FORMULA, amountField, amountFormula), 0);
        // From here many results are not checked one by one; a setting that did not take effect
        // would show in the comparison of the files.
        e.send(WM_GRE_OBJECT_SET_LEFT, 2500, amountField);
        e.send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_STRING, "Note");
        LOGFONTA font = boldArial();
        e.sendBlock(WM_GRE_FIELD_SET_FONT, nameField, reinterpret_cast<uintptr_t>(&font));
        e.sendBlock(WM_GRE_FIELD_SET_PICTURE, amountField, reinterpret_cast<uintptr_t>("#,##0.00"));
        e.sendBlock(WM_GRE_SET_TEXT_COLOR, amountField, 0x008000FF);
        e.send(WM_GRE_FIELD_SET_SUPPRESS_REPEATING, 1, nameField);
        e.send(WM_GRE_SET_KEEP, 1, breakGroup);
        e.send(WM_GRE_SET_MINIMUM_HEIGHT, 250, footerBlock);
        e.send(WM_GRE_LINE_SET_BLANK_SUPPRESS, 1, line);
        // Zero but for the block: no line is named for it to follow, and it is the footer's first
        // line, as in the API half.
        GreLineCreateRecord footerLine{};
        footerLine.block = footerBlock;
        ASSERT_NE(e.send(WM_GRE_LINE_CREATE, 0, &footerLine), 0);
        e.send(WM_GRE_REPORT_SET_COLUMNS, 2);
        GreMargins margins{1000, 750, 1000, 750};
        e.send(WM_GRE_REPORT_SET_MARGINS, 0, &margins);
        (void)amount;
        ASSERT_NE(e.send(WM_GRE_REPORT_SAVE, 0, viaEngine.path()), 0);
    }
    const auto apiBytes = viaApi.bytes();
    // Keeps two missing or empty files, which would compare equal, from passing.
    ASSERT_GT(apiBytes.size(), 100u);
    EXPECT_EQ(apiBytes, viaEngine.bytes());
}
