// What the item exports do: inputs and variables, groups and blocks, lines and
// fields, and the report's own properties, each checked against what the engine then
// holds.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "cgreline.h"
#include "cgrereport.h"

namespace {

// A refused read is reported without ending the calling test, and s starts at 0 so that
// TakeHostString is not handed an indeterminate handle if the export writes nothing.
std::string inputName(HGREREPORT report, DWORD input) {
    HostString s = 0;
    EXPECT_NE(API(CGRE_InputGetName)(report, input, &s), 0);
    return TakeHostString(s);
}

}  // namespace

// The fixture's report starts with two inputs, name then amount. Two more are placed among them,
// and every refused call is followed by a read that shows the list or the setting unchanged.
TEST(Inputs, PlacedNamedTypedAndMovedByPositionFromZero) {
    ApiReport r;
    const HGREREPORT h = r.report;
    EXPECT_EQ(API(CGRE_ReportGetInputCount)(h), 2);
    const DWORD first = API(CGRE_ReportCreateInput)(h, "Region", CGRE_TYPE_STRING, 0);
    const DWORD middle = API(CGRE_ReportCreateInput)(h, "Ordered", CGRE_TYPE_DATE, 2);
    ASSERT_NE(first, 0u);
    ASSERT_NE(middle, 0u);
    // With four inputs the positions run from 0 to 3, so 4 is refused rather than taken as a
    // request to append. The other refusals are for a position of -2, a data type, and two names.
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, "Late", CGRE_TYPE_NUMBER, 4), 0u) << "a position past the last";
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, "Late", CGRE_TYPE_NUMBER, -2), 0u);
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, "Late", 2, -1), 0u) << "no data type 2";
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, "two words", CGRE_TYPE_STRING, -1), 0u) << "not a name formulas can use";
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, "Name", CGRE_TYPE_STRING, -1), 0u) << "a name in use";
    // The list starts as name, amount. Region at 0 gives Region, name, amount, and Ordered at 2
    // then lands before amount, which moves to 3.
    const DWORD expected[] = {first, r.name, middle, r.amount};
    ASSERT_EQ(API(CGRE_ReportGetInputCount)(h), 4);
    for (WORD i = 0; i < 4; ++i) {
        EXPECT_EQ(API(CGRE_ReportAttachInput)(h, i), expected[i]) << i;
        EXPECT_EQ(API(CGRE_InputGetIndex)(h, expected[i]), i);
    }
    EXPECT_EQ(API(CGRE_ReportAttachInput)(h, 4), 0u) << "the index equal to the count";

    // Amount moves from the last position, 3, to the first. Attaching position 0 afterwards is the
    // stronger check, because an index of 0 alone can also be the answer for a refused item, as
    // the Variables test shows.
    EXPECT_EQ(API(CGRE_InputSetIndex)(h, r.amount, 0), 1);
    EXPECT_EQ(API(CGRE_InputGetIndex)(h, r.amount), 0);
    EXPECT_EQ(API(CGRE_ReportAttachInput)(h, 0), r.amount);

    EXPECT_EQ(API(CGRE_InputGetDataType)(h, middle), CGRE_TYPE_DATE);
    // A refused data type must leave the old one in place, so the date type is read again before a
    // valid change is made.
    EXPECT_EQ(API(CGRE_InputSetDataType)(h, middle, 2), 0);
    EXPECT_EQ(API(CGRE_InputGetDataType)(h, middle), CGRE_TYPE_DATE);
    EXPECT_EQ(API(CGRE_InputSetDataType)(h, middle, CGRE_TYPE_OBJECT), 1);
    EXPECT_EQ(API(CGRE_InputGetDataType)(h, middle), CGRE_TYPE_OBJECT);

    EXPECT_EQ(API(CGRE_InputSetName)(h, first, "Area"), 1);
    EXPECT_EQ(inputName(h, first), "Area");
    EXPECT_EQ(API(CGRE_InputSetName)(h, first, "9lives"), 0);
    // One character more than the 64 that the Variables test shows to be accepted. Both refused
    // names leave Area in place.
    EXPECT_EQ(API(CGRE_InputSetName)(h, first, std::string(65, 'a').c_str()), 0) << "longer than a name";
    EXPECT_EQ(inputName(h, first), "Area");
    // A formula that names the input follows the rename.
    HostString text = 0;
    EXPECT_EQ(API(CGRE_InputSetName)(h, r.name, "Customer"), 1);
    EXPECT_EQ(API(CGEE_FormulaGetText)(r.formulas, r.nameFormula, &text), 1);
    EXPECT_EQ(TakeHostString(text), "Customer");
}

// The fixture's note variable holds index 0 and Count is added behind it. The later steps depend
// on the run being opened and closed in this order: values exist only inside a run, and deletion
// works only outside one.
TEST(Variables, NamesTypesPositionsAndStringValuesInARun) {
    ApiReport r;
    const HGREREPORT h = r.report;
    const DWORD count = API(CGRE_ReportCreateVariable)(h, "Count", CGRE_TYPE_NUMBER);
    ASSERT_NE(count, 0u);
    EXPECT_EQ(API(CGRE_ReportCreateVariable)(h, "Count", CGRE_TYPE_NUMBER), 0u) << "a name in use";
    // Neither refused creation may leave a variable behind, so the count that follows is 2: note
    // and the one new variable.
    EXPECT_EQ(API(CGRE_ReportCreateVariable)(h, "Other", 0), 0u);
    EXPECT_EQ(API(CGRE_ReportGetVariableCount)(h), 2);
    EXPECT_EQ(API(CGRE_ReportAttachVariable)(h, 0), r.note);
    EXPECT_EQ(API(CGRE_ReportAttachVariable)(h, 1), count);
    EXPECT_EQ(API(CGRE_ReportAttachVariable)(h, 2), 0u);
    EXPECT_EQ(API(CGRE_VariableGetIndex)(h, count), 1);
    EXPECT_EQ(API(CGRE_VariableGetDataType)(h, count), CGRE_TYPE_NUMBER);
    EXPECT_EQ(API(CGRE_VariableSetDataType)(h, count, 6), 0);
    EXPECT_NE(API(CGRE_VariableSetName)(h, count, "Tally"), 0);
    HostString s = 0;
    EXPECT_NE(API(CGRE_VariableGetName)(h, count, &s), 0);
    EXPECT_EQ(TakeHostString(s), "Tally");
    // A name of the longest length comes back whole.
    const std::string longest(64, 'v');
    ASSERT_NE(API(CGRE_VariableSetName)(h, count, longest.c_str()), 0);
    EXPECT_NE(API(CGRE_VariableGetName)(h, count, &s), 0);
    EXPECT_EQ(TakeHostString(s), longest);

    EXPECT_EQ(API(CGRE_VariableSetValueString)(h, r.note, "early"), 0) << "no run, no value";
    // From here to the close message variables can hold values. The same call on note was refused
    // just before, so the open run is what makes the difference.
    ASSERT_EQ(SendMessageA(r.engine, WM_GRE_RUN_OPEN, 0, 0), 1);
    EXPECT_EQ(API(CGRE_VariableSetValueString)(h, r.note, "a value"), 1);
    EXPECT_EQ(API(CGRE_VariableGetValueString)(h, r.note, &s), 1);
    EXPECT_EQ(TakeHostString(s), "a value");
    // Stays 0 to show that a refused read does not write to the caller's string handle.
    HostString untouched = 0;
    EXPECT_EQ(API(CGRE_VariableGetValueString)(h, count, &untouched), 0) << "a number variable";
    EXPECT_EQ(untouched, 0u);
    EXPECT_EQ(API(CGRE_VariableSetValueString)(h, count, "1"), 0);
    // The identical call succeeds once the run is closed, which shows that the open run was the
    // reason for the refusal and not the variable itself.
    EXPECT_EQ(API(CGRE_BaseDestroy)(h, count), 0) << "items stay while a run is open";
    SendMessageA(r.engine, WM_GRE_RUN_CLOSE, 0, 0);
    EXPECT_EQ(API(CGRE_BaseDestroy)(h, count), 1);
    // The variable was at index 1 before, so 0 here is the answer for a refused handle and not a
    // position. Callers cannot tell the two apart by the index alone.
    EXPECT_EQ(API(CGRE_VariableGetIndex)(h, count), 0) << "a deleted variable is refused";
    EXPECT_EQ(API(CGRE_ReportGetVariableCount)(h), 1);
}

// Uses the fixture's one break group, its detail group and their blocks. Later steps build on
// earlier ones: the lines made in the header serve the condition checks at the end, and the
// formula must be attached before its deletion can be refused.
TEST(GroupsAndBlocks, BuiltAndKeptAsAsked) {
    ApiReport r;
    const HGREREPORT h = r.report;
    EXPECT_EQ(API(CGRE_GroupGetGroupType)(h, r.group), 1);
    EXPECT_EQ(API(CGRE_GroupGetGroupType)(h, r.detailGroup), 0);
    EXPECT_EQ(API(CGRE_ReportAttachGroup)(h, 1), r.group);
    // Level 11 is outside the range both for finding a group and for creating one, whatever groups
    // the report holds.
    EXPECT_EQ(API(CGRE_ReportAttachGroup)(h, 11), 0u);
    EXPECT_EQ(API(CGRE_ReportCreateGroup)(h, 11, 0), 0u);
    // r.line is a valid handle of another kind of item, so the refusal shows that the break item's
    // kind is checked and not just that it exists.
    EXPECT_EQ(API(CGRE_ReportCreateGroup)(h, 2, r.line), 0u) << "a break input that is no input";
    // A level above the groups there are is lowered to the next one.
    const DWORD second = API(CGRE_ReportCreateGroup)(h, 5, r.amount);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(API(CGRE_GroupGetGroupType)(h, second), 2);

    // A break group has a block at slot 0 (header) and slot 2 (footer). Slot 1 is empty here and 3
    // is out of range, and both give 0. The footer's block type is the same number as its slot.
    EXPECT_EQ(API(CGRE_GroupAttachBlock)(h, r.group, 0), r.header);
    EXPECT_EQ(API(CGRE_GroupAttachBlock)(h, r.group, 2), r.footer);
    EXPECT_EQ(API(CGRE_GroupAttachBlock)(h, r.group, 1), 0u);
    EXPECT_EQ(API(CGRE_GroupAttachBlock)(h, r.group, 3), 0u);
    EXPECT_EQ(API(CGRE_GroupCreateBlock)(h, r.group, 0), 0u) << "the slot is taken";
    EXPECT_EQ(API(CGRE_BlockGetBlockType)(h, r.footer), 2);

    // Group and block accept the same three keep values. Each is read back directly after it is
    // set, so a setter that ignored its argument would fail on a later round.
    for (WORD keep : {2, 1, 0}) {
        EXPECT_EQ(API(CGRE_GroupSetKeep)(h, r.group, keep), 1);
        EXPECT_EQ(API(CGRE_GroupGetKeep)(h, r.group), keep);
        EXPECT_EQ(API(CGRE_BlockSetKeep)(h, r.header, keep), 1);
        EXPECT_EQ(API(CGRE_BlockGetKeep)(h, r.header), keep);
    }
    EXPECT_EQ(API(CGRE_GroupSetKeep)(h, r.group, 3), 0);
    EXPECT_EQ(API(CGRE_BlockSetKeep)(h, r.header, 3), 0);
    EXPECT_EQ(API(CGRE_BlockSetMinimumHeight)(h, r.header, 375), 1);
    EXPECT_EQ(API(CGRE_BlockGetMinimumHeight)(h, r.header), 375);

    // Lines: appended, inserted before a position, none before a line that is not there.
    EXPECT_EQ(API(CGRE_BlockGetLineCount)(h, r.header), 0);
    // In an empty block even position 0 names no line to insert before, so the first line has to
    // be appended with -1.
    EXPECT_EQ(API(CGRE_BlockCreateLine)(h, r.header, 0), 0u) << "no line 0 in an empty block";
    // Positions refer to the lines present at the time of the call. The block goes from a to a, c,
    // then b at 1 gives a, b, c, and first at 0 gives first, a, b, c.
    const DWORD a = API(CGRE_BlockCreateLine)(h, r.header, -1);
    const DWORD c = API(CGRE_BlockCreateLine)(h, r.header, -1);
    const DWORD b = API(CGRE_BlockCreateLine)(h, r.header, 1);
    const DWORD first = API(CGRE_BlockCreateLine)(h, r.header, 0);
    EXPECT_EQ(API(CGRE_BlockCreateLine)(h, r.header, 9), 0u);
    const DWORD order[] = {first, a, b, c};
    ASSERT_EQ(API(CGRE_BlockGetLineCount)(h, r.header), 4);
    for (LONG i = 0; i < 4; ++i) {
        EXPECT_EQ(API(CGRE_BlockAttachLine)(h, r.header, i), order[i]) << i;
        EXPECT_EQ(API(CGRE_LineGetIndex)(h, order[i]), i);
    }
    EXPECT_EQ(API(CGRE_BlockAttachLine)(h, r.header, 4), 0u);

    // Conditions of blocks and lines.
    HGEECONTEXT context = 77;
    HGEEFORMULA formula = 77;
    EXPECT_EQ(API(CGRE_BlockAttachObjectFormula)(h, r.header, &context, &formula), 0);
    EXPECT_EQ(context, 77u);
    EXPECT_EQ(formula, 77u);
    const HGEEFORMULA big = API(CGEE_FormulasCreateFormula)(r.formulas, "Big", "Amount > 100");
    ASSERT_NE(big, 0u);
    // The block is given 0 as context, yet the read that follows returns the report's formula
    // context. The line's setter further down refuses the same 0, so the two calls are not
    // interchangeable.
    EXPECT_EQ(API(CGRE_BlockSetObjectFormula)(h, r.header, 0, big), 1) << "the context is not needed";
    EXPECT_EQ(API(CGRE_BlockAttachObjectFormula)(h, r.header, &context, &formula), 1);
    EXPECT_EQ(context, r.formulas);
    EXPECT_EQ(formula, big);
    EXPECT_EQ(API(CGRE_LineSetObjectFormula)(h, a, 0, big), 0) << "a line needs the context";
    EXPECT_NE(API(CGRE_LineSetObjectFormula)(h, a, r.formulas, big), 0);
    // Still holds big from the block's read, so it is cleared. Otherwise the comparison below
    // would pass even if the line's read wrote nothing.
    formula = 0;
    EXPECT_EQ(API(CGRE_LineAttachObjectFormula)(h, a, &context, &formula), 1);
    EXPECT_EQ(formula, big);
    // The block and the line both use the formula as their condition by now. The text length that
    // follows shows that the refused deletion left it intact.
    EXPECT_EQ(API(CGEE_FormulaDestroy)(r.formulas, big), 0) << "a formula in use stays";
    EXPECT_NE(API(CGEE_FormulaGetTextLength)(r.formulas, big), 0);
}

// The fixture's line holds the name field at 0 and the amount field at 1. Positions are checked
// first, then each line setting is written, read back and, for eject, tried with a value out of
// range.
TEST(LinesAndFields, LineSettingsAndFieldsByPosition) {
    ApiReport r;
    const HGREREPORT h = r.report;
    EXPECT_EQ(API(CGRE_LineGetFieldCount)(h, r.line), 2);
    EXPECT_EQ(API(CGRE_LineAttachField)(h, r.line, 0), r.nameField);
    EXPECT_EQ(API(CGRE_LineAttachField)(h, r.line, 1), r.amountField);
    EXPECT_EQ(API(CGRE_LineAttachField)(h, r.line, 2), 0u) << "the position equal to the count";
    EXPECT_EQ(API(CGRE_FieldGetIndex)(h, r.nameField), 0);
    EXPECT_EQ(API(CGRE_FieldGetIndex)(h, r.amountField), 1);
    // A line without fields has no position 0 either, so the lookup gives 0 rather than some other
    // line's field.
    const DWORD empty = API(CGRE_BlockCreateLine)(h, r.footer, -1);
    EXPECT_EQ(API(CGRE_LineAttachField)(h, empty, 0), 0u);
    EXPECT_GT(API(CGRE_LineGetHeight)(h, r.line), 0);
    EXPECT_GT(API(CGRE_LineGetAscent)(h, r.line), 0);
    EXPECT_EQ(API(CGRE_LineGetTop)(h, r.line), 0);

    // Each setting reads back; the two blank settings are independent.
    EXPECT_NE(API(CGRE_LineSetBlankSuppress)(h, r.line, 1), 0);
    EXPECT_EQ(API(CGRE_LineGetBlankSuppress)(h, r.line), 1);
    // Read between the two setters: the first has been set to 1 and the second must still be 0,
    // which would fail if both shared one flag.
    EXPECT_EQ(API(CGRE_LineGetBlankSuppressConcat)(h, r.line), 0);
    EXPECT_NE(API(CGRE_LineSetBlankSuppressConcat)(h, r.line, 1), 0);
    EXPECT_EQ(API(CGRE_LineGetBlankSuppressConcat)(h, r.line), 1);
    EXPECT_EQ(API(CGRE_LineSetEject)(h, r.line, 1), 1);
    EXPECT_EQ(API(CGRE_LineGetEject)(h, r.line), 1);
    // The refused 3 must not replace the 1 set before it, so the setting is read again.
    EXPECT_EQ(API(CGRE_LineSetEject)(h, r.line, 3), 0);
    EXPECT_EQ(API(CGRE_LineGetEject)(h, r.line), 1);
    EXPECT_EQ(API(CGRE_LineSetMinimumHeight)(h, r.line, 300), 1);
    EXPECT_EQ(API(CGRE_LineGetMinimumHeight)(h, r.line), 300);
    // Page headers never break the page: the setting is refused, not reported as taken.
    const DWORD pageHeader = API(CGRE_GroupAttachBlock)(h, API(CGRE_ReportAttachGroup)(h, 10), 0);
    if (pageHeader) {
        const DWORD pageLine = API(CGRE_BlockCreateLine)(h, pageHeader, -1);
        EXPECT_EQ(API(CGRE_LineSetEject)(h, pageLine, 1), 0);
    }
}

// Works through the settings of the fixture's amount field. Output variables are loaded beforehand
// with values that differ from the expected result wherever an untouched output could otherwise
// pass for a correct one.
TEST(LinesAndFields, FieldGeometryFontColourPictureAndSuppression) {
    ApiReport r;
    const HGREREPORT h = r.report;
    const DWORD f = r.amountField;
    LONG value = -5;
    EXPECT_EQ(API(CGRE_FieldGetLeft)(h, f, &value), 1);
    EXPECT_EQ(value, 2500);
    EXPECT_EQ(API(CGRE_FieldSetWidth)(h, f, 1200), 1);
    EXPECT_EQ(API(CGRE_FieldGetWidth)(h, f, &value), 1);
    EXPECT_EQ(value, 1200);
    EXPECT_EQ(API(CGRE_FieldSetWidthDynamic)(h, f), 1);
    // Replaces the 1200 from the previous read. A dynamic width has no fixed number to report, so
    // the getter answers 0 and this marker must survive.
    value = -5;
    EXPECT_EQ(API(CGRE_FieldGetWidth)(h, f, &value), 0);
    EXPECT_EQ(value, -5) << "left as it was";
    EXPECT_EQ(API(CGRE_FieldSetDropDown)(h, f, 3), 1);
    EXPECT_EQ(API(CGRE_FieldGetDropDown)(h, f, &value), 1);
    EXPECT_EQ(value, 3);
    // Drop-down follows the same rule as width: once dynamic, the getter refuses and does not
    // write the old 3.
    EXPECT_EQ(API(CGRE_FieldSetDropDownDynamic)(h, f), 1);
    value = -5;
    EXPECT_EQ(API(CGRE_FieldGetDropDown)(h, f, &value), 0);
    EXPECT_EQ(value, -5);

    // Fonts: a face of 31 characters is the longest; bold is weight 700 exactly.
    HostString face = 0;
    LONG height = 0, bold = 0, italic = 0, strike = 0, under = 0;
    const std::string face31(31, 'F');
    // The face name in a LOGFONTA has 32 characters including the terminating zero, so 32 visible
    // characters do not fit and are refused rather than cut short.
    EXPECT_EQ(API(CGRE_FieldSetFont)(h, f, std::string(32, 'F').c_str(), 1200, 1, 1, 1, 1), 0);
    // The four style flags alternate 1, 0, 1, 0, so two neighbouring flags swapped on the way in
    // or out would show.
    ASSERT_NE(API(CGRE_FieldSetFont)(h, f, face31.c_str(), 1200, 1, 0, 1, 0), 0);
    ASSERT_EQ(API(CGRE_FieldGetFont)(h, f, &face, &height, &bold, &italic, &strike, &under), 1);
    EXPECT_EQ(TakeHostString(face), face31);
    EXPECT_EQ(height, 1200);
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(italic, 0);
    EXPECT_EQ(strike, 1);
    EXPECT_EQ(under, 0);
    // This font goes to the engine by message because the export takes bold only as a flag and
    // cannot ask for weight 600. The italic value 2 is there to check that the getter reports any
    // nonzero value as 1.
    LOGFONTA semibold{};
    std::strcpy(semibold.lfFaceName, "Arial");
    semibold.lfHeight = 1000;
    semibold.lfWeight = 600;
    semibold.lfItalic = 2;
    GreObjectBlock block{};
    block.object = f;
    block.pointer = &semibold;
    ASSERT_NE(SendMessageA(r.engine, WM_GRE_FIELD_SET_FONT, 0, reinterpret_cast<LPARAM>(&block)), 0);
    ASSERT_EQ(API(CGRE_FieldGetFont)(h, f, &face, &height, &bold, &italic, &strike, &under), 1);
    TakeHostString(face);
    EXPECT_EQ(bold, 0) << "weight 600 is not bold";
    EXPECT_EQ(italic, 1);

    // Green starts at 9 because its expected value is 0, while red and blue start at 0 because
    // theirs are not. An output left unwritten fails in each case.
    BYTE red = 0, green = 9, blue = 0;
    EXPECT_EQ(API(CGRE_FieldSetTextColor)(h, f, 255, 0, 128), 1);
    // A Windows COLORREF keeps red in the lowest byte and blue in the third, so red 255, green 0
    // and blue 128 give 0x008000FF.
    EXPECT_EQ(SendMessageA(r.engine, WM_GRE_GET_TEXT_COLOR, 0, f), 0x008000FF);
    EXPECT_EQ(API(CGRE_FieldGetTextColor)(h, f, &red, &green, &blue), 1);
    EXPECT_EQ(red, 255);
    EXPECT_EQ(green, 0);
    EXPECT_EQ(blue, 128);
    EXPECT_EQ(API(CGRE_FieldSetTextColor)(h, f, 255, 0, 128), 1) << "the colour it has";

    EXPECT_EQ(API(CGRE_FieldSetAdjust)(h, f, 3), 0);
    EXPECT_EQ(API(CGRE_FieldSetAdjust)(h, f, 2), 1);
    EXPECT_EQ(API(CGRE_FieldGetAdjust)(h, f), 2);
    // The default is set to 1 while the field still has 2, so reading 1 after the next call proves
    // that the value comes from the report. 65535 is the field's way of asking for the default.
    ASSERT_EQ(API(CGRE_ReportSetDefaultAdjust)(h, 1), 1);
    EXPECT_EQ(API(CGRE_FieldSetAdjust)(h, f, 65535), 1);
    EXPECT_EQ(API(CGRE_FieldGetAdjust)(h, f), 1) << "the report's default";

    HostString picture = 0;
    EXPECT_EQ(API(CGRE_FieldSetPicture)(h, f, "#,##0.00"), 1);
    // The refused picture must leave the earlier one whole, not cut to fit, which the read below
    // confirms.
    EXPECT_EQ(API(CGRE_FieldSetPicture)(h, f, std::string(64, '#').c_str()), 0) << "longer than a picture";
    EXPECT_EQ(API(CGRE_FieldGetPicture)(h, f, &picture), 1);
    EXPECT_EQ(TakeHostString(picture), "#,##0.00");

    // The group and page redisplay settings are separate bits of the field.
    EXPECT_EQ(API(CGRE_FieldSetSuppressRepeating)(h, f, 1), 1);
    EXPECT_EQ(API(CGRE_FieldGetSuppressRepeating)(h, f), 1);
    // All four combinations are tried, so neither setter can disturb the other's bit unnoticed.
    // The engine's own value has group in bit 0 and page in bit 1: group 0 with page 1 gives 2,
    // and both give 3.
    for (LONG group : {0, 1})
        for (LONG page : {0, 1}) {
            EXPECT_EQ(API(CGRE_FieldSetSuppressRepeatingGroupBreak)(h, f, group), 1);
            EXPECT_EQ(API(CGRE_FieldSetSuppressRepeatingPageBreak)(h, f, page), 1);
            EXPECT_EQ(API(CGRE_FieldGetSuppressRepeatingGroupBreak)(h, f), group);
            EXPECT_EQ(API(CGRE_FieldGetSuppressRepeatingPageBreak)(h, f), page);
            EXPECT_EQ(SendMessageA(r.engine, WM_GRE_FIELD_GET_SUPPRESS_BREAK, 0, f), group | page << 1);
        }

    // The standard crosstab tab settings.
    EXPECT_EQ(API(CGRE_FieldSetXTabTabs)(h, f), 1);
    // The engine reads the first 16-bit value as the room available. Byte 5 followed by a zero
    // byte is 5 on little-endian Windows, and the remaining bytes start at zero.
    unsigned char tabs[64] = {5};  // room for five entries
    GreObjectBlock get{};
    get.object = f;
    get.pointer = tabs;
    SendMessageA(r.engine, WM_GRE_FIELD_GET_TABS, 0, reinterpret_cast<LPARAM>(&get));
    const int16_t expected[] = {2, 1, 0, 1250, 0, 0, 0, 1250, 950, 2, 0, 1};
    // Compares the first 24 bytes, twelve 16-bit values. The leading 5 has been replaced by 2.
    EXPECT_EQ(std::memcmp(tabs, expected, sizeof expected), 0);

    // Data formulas: the field's, and another of the report's.
    HGEECONTEXT context = 0;
    HGEEFORMULA formula = 0;
    EXPECT_EQ(API(CGRE_FieldAttachDataFormula)(h, f, &context, &formula), 1);
    EXPECT_EQ(context, r.formulas);
    EXPECT_EQ(formula, r.amountFormula);
    // The field has a data formula but no object formula. The second lookup must answer 0 instead
    // of falling back to the first kind.
    EXPECT_EQ(API(CGRE_FieldAttachObjectFormula)(h, f, &context, &formula), 0);
    EXPECT_EQ(API(CGRE_FieldLinkField)(h, r.nameField, r.line), 0) << "a line is no field";
}

// Covers settings held by the report itself. Most groups pair a valid value with one out of range
// and then read the setting back, since a refusal must not change it.
TEST(ReportProperties, SettingsReadBackAndOutOfRangeValuesAreRefused) {
    ApiReport r;
    const HGREREPORT h = r.report;
    // 65535 is accepted by a field, where it means the report's default, but the report's own
    // default cannot refer to itself.
    EXPECT_EQ(API(CGRE_ReportSetDefaultAdjust)(h, 65535), 0);
    EXPECT_EQ(API(CGRE_ReportSetDefaultAdjust)(h, 2), 1);
    EXPECT_EQ(API(CGRE_ReportGetDefaultAdjust)(h), 2);

    EXPECT_EQ(API(CGRE_ReportSetDefaultFont)(h, std::string(32, 'f').c_str(), 900, 0, 0, 0, 0), 0);
    EXPECT_EQ(API(CGRE_ReportSetDefaultFont)(h, "Times New Roman", 900, 1, 1, 0, 1), 1);
    HostString face = 0;
    LONG height = 0, bold = 0, italic = 0, strike = 0, under = 0;
    ASSERT_EQ(API(CGRE_ReportGetDefaultFont)(h, &face, &height, &bold, &italic, &strike, &under), 1);
    EXPECT_EQ(TakeHostString(face), "Times New Roman");
    EXPECT_EQ(height, 900);
    // Packs the four flags into one number so that one comparison covers them: bold 1, italic 2
    // and underline 8 make 11, with strikeout absent.
    EXPECT_EQ(bold + italic * 2 + strike * 4 + under * 8, 1 + 2 + 8);

    EXPECT_EQ(API(CGRE_ReportSetOrientation)(h, 1), 1);
    EXPECT_EQ(API(CGRE_ReportGetOrientation)(h), 1);
    // The setter answers with the orientation now in force, so success with portrait looks the
    // same as a refusal. The getter has to be asked to tell them apart.
    EXPECT_EQ(API(CGRE_ReportSetOrientation)(h, 0), 0) << "portrait in force";
    EXPECT_EQ(API(CGRE_ReportGetOrientation)(h), 0);
    EXPECT_EQ(API(CGRE_ReportSetOrientation)(h, 2), 0);

    // The grid's on flag and step are kept apart.
    EXPECT_NE(API(CGRE_ReportSetGridUnits)(h, 8), 0);
    EXPECT_NE(API(CGRE_ReportSetGrid)(h, 1), 0);
    EXPECT_EQ(API(CGRE_ReportGetGridUnits)(h), 8);
    // Changing the step after the flag was switched on checks the other direction: the flag must
    // still read 1, just as the step of 8 survived the flag being set.
    EXPECT_NE(API(CGRE_ReportSetGridUnits)(h, 4), 0);
    EXPECT_EQ(API(CGRE_ReportGetGrid)(h), 1);
    EXPECT_EQ(API(CGRE_ReportGetGridUnits)(h), 4);

    EXPECT_NE(API(CGRE_ReportSetColumns)(h, 3), 0);
    EXPECT_NE(API(CGRE_ReportSetColumnsGutter)(h, 250), 0);
    EXPECT_EQ(API(CGRE_ReportGetColumns)(h), 3);
    EXPECT_EQ(API(CGRE_ReportGetColumnsGutter)(h), 250);
    EXPECT_GT(API(CGRE_ReportGetColumnWidth)(h), 0);

    EXPECT_EQ(API(CGRE_ReportSetReportMode)(h, 3), 0);
    EXPECT_EQ(API(CGRE_ReportSetReportMode)(h, 1), 1);
    EXPECT_EQ(API(CGRE_ReportGetReportMode)(h), 1);

    EXPECT_NE(API(CGRE_ReportSetPageSize)(h, 8000, 10000), 0);
    LONG width = 0, length = 0;
    EXPECT_EQ(API(CGRE_ReportGetPageSize)(h, &width, &length), 1);
    EXPECT_EQ(width, 8000);
    EXPECT_EQ(length, 10000);

    // Margins that put the report off its page are refused, and so is a page that the
    // margins leave no room on; the report keeps what it had.
    EXPECT_NE(API(CGRE_ReportSetPageMargins)(h, 1000, 750, 1000, 750), 0);
    // On the 8000 by 10000 page the third row leaves 10000 - 5000 - 4900 = 100 of the length and
    // the fourth 8000 - 4000 - 3900 = 100 of the width, both too little. In the first row the
    // margins add up to 0, so only a check of each margin's sign catches it.
    const LONG offPage[][4] = {{-1000, 750, 1000, 750}, {1000, -5000, 1000, 15000}, {1000, 5000, 1000, 4900},
                               {4000, 750, 3900, 750}};
    for (const auto& m : offPage) EXPECT_EQ(API(CGRE_ReportSetPageMargins)(h, m[0], m[1], m[2], m[3]), 0) << m[0];
    // The top and bottom margins of 750 use up all of a length of 1500. The old length of 10000
    // must still be there afterwards.
    EXPECT_EQ(API(CGRE_ReportSetPageSize)(h, 8000, 1500), 0);
    LONG margins[4] = {};
    EXPECT_EQ(API(CGRE_ReportGetPageMargins)(h, &margins[0], &margins[1], &margins[2], &margins[3]), 1);
    EXPECT_EQ(std::vector<LONG>(margins, margins + 4), (std::vector<LONG>{1000, 750, 1000, 750}));
    EXPECT_EQ(API(CGRE_ReportGetPageSize)(h, &width, &length), 1);
    EXPECT_EQ(length, 10000);

    // The host's data block: a buffer smaller than the data gets as much as fits.
    const char data[] = "0123456789";
    // The length passed is 10, so the terminating zero of the literal is not part of the stored
    // block.
    EXPECT_NE(API(CGRE_ReportSetDataHeader)(h, 7, 10, data), 0);
    EXPECT_EQ(API(CGRE_ReportGetDataHeaderLength)(h), 10);
    EXPECT_EQ(API(CGRE_ReportGetDataHeaderType)(h), 7);
    char buffer[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    // Four bytes are copied and no terminating zero is added, so the x characters from position 4
    // on remain. The string is built with an explicit length for the same reason.
    EXPECT_EQ(API(CGRE_ReportGetDataHeaderValue)(h, 4, buffer), 1);
    EXPECT_EQ(std::string(buffer, 8), "0123xxxx");
    EXPECT_EQ(API(CGRE_ReportGetDataHeaderValue)(h, -1, buffer), 0);
    EXPECT_EQ(API(CGRE_ReportSetDataHeader)(h, 7, -1, data), 0);

    EXPECT_NE(API(CGRE_ReportGetPrinterhIC)(h), nullptr);
}

// Each formula made here is destroyed again, so the count taken at the start must hold at the end,
// also after a creation that fails on its syntax.
TEST(Formulas, ListedCreatedTypedAndDestroyed) {
    ApiReport r;
    const HGEECONTEXT c = r.formulas;
    const LONG count = API(CGEE_FormulasGetFormulaCount)(c);
    EXPECT_GE(count, 2);
    EXPECT_EQ(API(CGEE_FormulasAttachFormula)(c, static_cast<WORD>(count)), 0u) << "the index equal to the count";
    // The index is asked for rather than assumed, then used to find the same formula again.
    const LONG at = API(CGEE_FormulaGetIndex)(c, r.nameFormula);
    EXPECT_EQ(API(CGEE_FormulasAttachFormula)(c, static_cast<WORD>(at)), r.nameFormula);

    struct Case {
        const char* text;
        WORD type;
    };
    // No type is passed in: the library derives it from the text, here from a string
    // concatenation, a date literal and a multiplication.
    for (const Case& t : {Case{"'A' + Name", CGRE_TYPE_STRING}, Case{"#1996-05-09#", CGRE_TYPE_DATE},
                          Case{"Amount * 2", CGRE_TYPE_NUMBER}}) {
        const HGEEFORMULA made = API(CGEE_FormulasCreateFormula)(c, "", t.text);
        ASSERT_NE(made, 0u) << t.text;
        EXPECT_EQ(API(CGEE_FormulaGetDataType)(c, made), t.type) << t.text;
        HostString text = 0, name = 0;
        EXPECT_EQ(API(CGEE_FormulaGetText)(c, made, &text), 1);
        EXPECT_EQ(TakeHostString(text), t.text);
        EXPECT_EQ(API(CGEE_FormulaGetTextLength)(c, made), static_cast<LONG>(std::strlen(t.text)));
        EXPECT_EQ(API(CGEE_FormulaGetName)(c, made, &name), 1);
        EXPECT_FALSE(TakeHostString(name).empty()) << "the library names it";
        EXPECT_EQ(API(CGEE_FormulaDestroy)(c, made), 1) << "not in use";
        EXPECT_EQ(API(CGEE_FormulaGetTextLength)(c, made), 0) << "gone";
        // A missing formula gives -1 here, unlike the index call for variables, which gives 0 for
        // a deleted one.
        EXPECT_EQ(API(CGEE_FormulaGetIndex)(c, made), -1) << "no place in the context";
    }
    EXPECT_EQ(API(CGEE_FormulasCreateFormula)(c, "Bad", "Amount +"), 0u) << "a syntax error";
    EXPECT_EQ(API(CGEE_FormulasGetFormulaCount)(c), count);
    EXPECT_EQ(API(CGEE_FormulaDestroy)(c, r.nameFormula), 0) << "a field shows it";
    HostString name = 0;
    EXPECT_EQ(API(CGEE_FormulaGetName)(c, r.nameFormula, &name), 1);
    EXPECT_EQ(TakeHostString(name), "ShownName");
}

namespace {

// An engine that serves one line (handle 1) whose field chain the test lays out, and
// counts what is asked of it.
struct FakeLine {
    uint32_t fieldCount = 0;
    uint32_t first = 0;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> fields;  // field -> {its line, next}
    // Counts reads of fields that exist; a lookup of an unknown field is refused before the
    // counter moves.
    int fieldReads = 0;
    std::vector<uint32_t> createdAfter;
};
FakeLine g_line;
constexpr uint32_t kLine = 1;
// Past this many reads the chain is taken as endless and ends, so that a walk without
// a bound fails rather than hangs.
constexpr int kEndless = 1000;

// The cast at the top is harmless for other messages because block is used only in the cases that
// carry one. Window creation messages must reach DefWindowProcA, or CreateWindowExA would fail.
LRESULT CALLBACK fakeLineEngine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* block = reinterpret_cast<GreObjectBlock*>(lParam);
    switch (message) {
    case WM_GRE_LINE_GET_INFO: {
        if (block->object != kLine) return 0;
        auto* info = static_cast<GreLineInfo*>(block->pointer);
        info->firstField = g_line.first;
        info->fieldCount = g_line.fieldCount;
        return 1;
    }
    case WM_GRE_FIELD_GET_INFO: {
        const auto it = g_line.fields.find(block->object);
        if (it == g_line.fields.end() || ++g_line.fieldReads > kEndless) return 0;
        auto* info = static_cast<GreFieldInfo*>(block->pointer);
        info->line = it->second.first;
        info->next = it->second.second;
        return 1;
    }
    case WM_GRE_FIELD_CREATE:
        // Records which field the new one is to follow, so the test can see both whether a
        // creation was asked for and where it was placed.
        g_line.createdAfter.push_back(reinterpret_cast<const GreFieldCreateRecord*>(lParam)->after);
        return 900;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// Fields are found by walking the line's chain: a damaged chain ends the walk, and no
// field is added behind it.
TEST(Lines, ADamagedFieldChainIsNotWalkedForEver) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = fakeLineEngine;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ApiTestsLineEngine";
    RegisterClassA(&wc);
    HWND engine = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(engine, nullptr);
    struct Case {
        const char* what;
        uint32_t count;
        std::map<uint32_t, std::pair<uint32_t, uint32_t>> fields;
        uint32_t at0, at1, at2;
        uint32_t createdAfter;  // 0: nothing created
    };
    // In the loop, 101 and 102 are found, but the third step returns to 101, so position 2 gives 0
    // although the count is 3. In the longer chain, 102 still points on to 103 after two fields,
    // so there is no trustworthy end to add behind.
    const Case cases[] = {
        {"sound", 2, {{101, {kLine, 102}}, {102, {kLine, 0}}}, 101, 102, 0, 102},
        {"a loop back", 3, {{101, {kLine, 102}}, {102, {kLine, 101}}}, 101, 102, 0, 0},
        {"a field pointing at itself", 3, {{101, {kLine, 101}}}, 101, 0, 0, 0},
        {"longer than the line's count", 2, {{101, {kLine, 102}}, {102, {kLine, 103}}, {103, {kLine, 0}}}, 101, 102,
         0, 0},
        {"into another line", 3, {{101, {kLine, 102}}, {102, {7, 0}}}, 101, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGREReport report;
        ASSERT_EQ(report.AttachWindow(engine, 1), 1);
        // Reset after the window is attached, so the counters cover only the walks made below.
        // Each chain starts at field 101.
        g_line = FakeLine{c.count, 101, c.fields, 0, {}};
        CGRELine line(&report, kLine);
        EXPECT_EQ(line.AttachField(0), c.at0);
        EXPECT_EQ(line.AttachField(1), c.at1);
        EXPECT_EQ(line.AttachField(2), c.at2);
        // The largest 32-bit position, where adding 1 would wrap to 0. It must be refused like any
        // other position past the end.
        EXPECT_EQ(line.AttachField(0xFFFFFFFFu), 0u);
        CGREField field(&report, 0);
        // Creating a field needs the last one in the chain: 102 in the sound case, answered with
        // handle 900. In the damaged cases no create message may be sent at all.
        EXPECT_EQ(field.Create(kLine), c.createdAfter ? 900u : 0u);
        EXPECT_EQ(g_line.createdAfter, c.createdAfter ? std::vector<uint32_t>{c.createdAfter} : std::vector<uint32_t>{});
        // Five walks over at most three fields make 15 reads, so 20 leaves some room while a walk
        // without a bound would run far past it.
        EXPECT_LE(g_line.fieldReads, 20) << "each walk stops within the line's fields";
        field.Detach();
        line.Detach();
        report.DetachWindow();
    }
    DestroyWindow(engine);
}
