// Every export of the object-model API in one table: a valid call, then the same call
// with a closed report, with an item of the wrong kind, with an item of another report
// and with a deleted item, which are all refused; and the exports' ordinals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"

namespace {

// The items of two reports built alike, and one item of each kind deleted.
struct Reports {
    // Both stay open for as long as the struct lives. Most handles the cases use come from `mine`;
    // `other` supplies live items of the right kind that belong to the wrong report.
    ApiReport mine, other;
    // Keeps the handle's value after the report behind it has been closed, so it is not null and
    // yet names no open report.
    HGREREPORT closed = nullptr;
    // Handles of items that really existed in `mine` and were destroyed again, one for each
    // `Kind`. They differ from made-up numbers in that the report once gave them out.
    DWORD staleInput = 0, staleVariable = 0, staleLine = 0, staleField = 0, staleGroup = 0, staleBlock = 0;
    // The checks here are EXPECT ones because an ASSERT returns from its function, which a
    // constructor does not allow. A failed set-up is therefore reported and the cases still run.
    Reports() {
        closed = API(CGRE_ReportOpenReportNew)();
        // Closed before anything else is created, so all later creating and destroying in `mine`
        // happens with this handle already dead.
        API(CGRE_ReportClose)(closed);
        const HGREREPORT r = mine.report;
        staleInput = API(CGRE_ReportCreateInput)(r, "Gone", CGRE_TYPE_STRING, -1);
        staleVariable = API(CGRE_ReportCreateVariable)(r, "GoneToo", CGRE_TYPE_NUMBER);
        staleLine = API(CGRE_BlockCreateLine)(r, mine.header, -1);
        // This field sits on the line that is destroyed too, which is why the destroy loop below
        // has to take the field first.
        staleField = API(CGRE_LineCreateField)(r, staleLine);
        staleGroup = API(CGRE_ReportCreateGroup)(r, 2, mine.amount);
        // The block is made in the live `mine.group`, not in the group that is deleted, so
        // destroying the one says nothing about the other.
        staleBlock = API(CGRE_GroupCreateBlock)(r, mine.group, 1);
        // The field goes before the line that holds it: each destroy must answer 1, and a line
        // that took its field along would leave nothing for the field's own call.
        for (DWORD item : {staleField, staleLine, staleInput, staleVariable, staleBlock, staleGroup})
            EXPECT_EQ(API(CGRE_BaseDestroy)(r, item), 1);
    }
};

// The order is used as an index: `staleOf` looks a kind up in an array written in this same order.
// A new or moved kind needs the same change there, and a case in `itemOf`.
enum Kind { Input, Variable, Group, Block, Line, Field };

// One row of the table. The same `call` is run with good and with bad handles, so a row says once
// how an export is called and the test decides what it is called with.
struct ItemCase {
    // Labels failures, and its prefix is also read: a name starting with "CGRE_Base" skips the
    // wrong-kind check.
    const char* name;
    Kind kind;
    // Brings every export to one shape, with 0 meaning refused. Exports that return a handle are
    // compared with 0 inside the lambda, so their answer here is 1 or 0 and not a handle cut to a
    // LONG.
    std::function<LONG(HGREREPORT, DWORD)> call;
    // Where this is false the valid call is not made at all, so such a row shows only that bad
    // handles are refused. `CGRE_GroupCreateBlock`, for one, never creates a block here.
    bool answers;  // the valid call answers non-zero (getters of values that may be 0 do not say)
};

// Picks the live item a row works on. Called with `mine` it gives the item for the valid call,
// called with `other` the same kind of item from the wrong report.
DWORD itemOf(const ApiReport& r, Kind kind) {
    switch (kind) {
    case Input: return r.name;
    case Variable: return r.note;
    case Group: return r.group;
    case Block: return r.detail;
    case Line: return r.line;
    case Field: return r.nameField;
    }
    // Reached only by a value outside the enum. It gives the null item, which a valid call would
    // then report as a failure.
    return 0;
}

// Gives the destroyed item of a kind, the counterpart of `itemOf` for handles that no longer name
// anything.
DWORD staleOf(const Reports& s, Kind kind) {
    // Must list the items in the order of `Kind`. Line is the fifth enumerator and so has the
    // value 4, and element 4 here is `staleLine`.
    const DWORD stale[] = {s.staleInput, s.staleVariable, s.staleGroup, s.staleBlock, s.staleLine, s.staleField};
    return stale[kind];
}

// Another kind's item of the same report.
DWORD wrongOf(const ApiReport& r, Kind kind) { return kind == Field ? r.line : r.nameField; }

// Wraps an export that hands back a string. The string comes by reference and the answer by value,
// so the export has already run and written when the body starts. The text is taken even when the
// call was refused, and only the answer counts.
LONG hostText(HostString& string, LONG answer) {
    TakeHostString(string);
    return answer;
}

// Builds the rows for one report. Some lambdas hold that report's formula handles, so valid calls
// must go to the same report. Rows run in order and their changes stay: a line and a field are
// created on the way, names and types are set. A new row also has to be added to the size the test
// expects, now 6 + 7 + 5 + 10 + 17 + 29 + 2 = 76.
std::vector<ItemCase> itemCases(const ApiReport& r) {
    // These locals are only there to be captured. A lambda that took them by reference would point
    // into a finished function once the table is returned; captured by value, each row owns its
    // outputs. Those lambdas are `mutable` because a captured copy is otherwise const and could
    // not be written through its address.
    HostString s = 0;
    LONG a = 0, b = 0, c = 0, d = 0, e = 0;
    BYTE red = 0, green = 0, blue = 0;
    // Outputs of the exports that attach a formula, which fill in a context and a formula
    // together.
    HGEECONTEXT context = 0;
    HGEEFORMULA formula = 0;
    // Copied out of the report so that the lambdas hold plain handles and no reference to `r`.
    const HGEECONTEXT formulas = r.formulas;
    // Goes with `formulas` in the `CGRE_FieldSetDataFormula` row. The two have to come from one
    // report, since that export refuses a formula beside another report's context.
    const HGEEFORMULA shown = r.nameFormula;
    // Copies of locals live in each function object.
    return {
        {"CGRE_InputGetDataType", Input, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_InputGetDataType)(h, i); }, true},
        {"CGRE_InputGetIndex", Input, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_InputGetIndex)(h, i);  }, false},
        {"CGRE_InputGetName", Input, [s](HGREREPORT h, DWORD i) mutable { return hostText(s, API(CGRE_InputGetName)(h, i, &s)); }, true},
        {"CGRE_InputSetDataType", Input, [](HGREREPORT h, DWORD i) { return API(CGRE_InputSetDataType)(h, i, CGRE_TYPE_STRING); }, true},
        {"CGRE_InputSetIndex", Input, [](HGREREPORT h, DWORD i) { return API(CGRE_InputSetIndex)(h, i, 0); }, true},
        {"CGRE_InputSetName", Input, [](HGREREPORT h, DWORD i) { return API(CGRE_InputSetName)(h, i, "Title"); }, true},
        {"CGRE_VariableGetDataType", Variable, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_VariableGetDataType)(h, i); }, true},
        {"CGRE_VariableGetIndex", Variable, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_VariableGetIndex)(h, i);  }, false},
        {"CGRE_VariableGetName", Variable, [s](HGREREPORT h, DWORD i) mutable { return hostText(s, API(CGRE_VariableGetName)(h, i, &s)); }, true},
        // Values exist in a run only: outside one the valid call answers 0 as well.
        {"CGRE_VariableGetValueString", Variable, [s](HGREREPORT h, DWORD i) mutable { return hostText(s, API(CGRE_VariableGetValueString)(h, i, &s)); }, false},
        {"CGRE_VariableSetDataType", Variable, [](HGREREPORT h, DWORD i) { return API(CGRE_VariableSetDataType)(h, i, CGRE_TYPE_STRING); }, true},
        {"CGRE_VariableSetName", Variable, [](HGREREPORT h, DWORD i) { return API(CGRE_VariableSetName)(h, i, "Remark"); }, true},
        {"CGRE_VariableSetValueString", Variable, [](HGREREPORT h, DWORD i) { return API(CGRE_VariableSetValueString)(h, i, "x"); }, false},
        {"CGRE_GroupAttachBlock", Group, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_GroupAttachBlock)(h, i, 0) != 0; }, true},
        {"CGRE_GroupCreateBlock", Group, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_GroupCreateBlock)(h, i, 0) != 0; }, false},
        {"CGRE_GroupGetGroupType", Group, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_GroupGetGroupType)(h, i); }, true},
        {"CGRE_GroupGetKeep", Group, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_GroupGetKeep)(h, i);  }, false},
        {"CGRE_GroupSetKeep", Group, [](HGREREPORT h, DWORD i) { return API(CGRE_GroupSetKeep)(h, i, 1); }, true},
        {"CGRE_BlockAttachLine", Block, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_BlockAttachLine)(h, i, 0) != 0; }, true},
        {"CGRE_BlockAttachObjectFormula", Block, [context, formula](HGREREPORT h, DWORD i) mutable { return API(CGRE_BlockAttachObjectFormula)(h, i, &context, &formula); }, false},
        {"CGRE_BlockCreateLine", Block, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_BlockCreateLine)(h, i, -1) != 0; }, true},
        {"CGRE_BlockGetBlockType", Block, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_BlockGetBlockType)(h, i);  }, false},
        {"CGRE_BlockGetKeep", Block, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_BlockGetKeep)(h, i);  }, false},
        {"CGRE_BlockGetLineCount", Block, [](HGREREPORT h, DWORD i) { return API(CGRE_BlockGetLineCount)(h, i); }, true},
        {"CGRE_BlockGetMinimumHeight", Block, [](HGREREPORT h, DWORD i) { return API(CGRE_BlockGetMinimumHeight)(h, i);  }, false},
        {"CGRE_BlockSetKeep", Block, [](HGREREPORT h, DWORD i) { return API(CGRE_BlockSetKeep)(h, i, 2); }, true},
        {"CGRE_BlockSetMinimumHeight", Block, [](HGREREPORT h, DWORD i) { return API(CGRE_BlockSetMinimumHeight)(h, i, 100); }, true},
        {"CGRE_BlockSetObjectFormula", Block, [](HGREREPORT h, DWORD i) { return API(CGRE_BlockSetObjectFormula)(h, i, 0, 0); }, true},
        {"CGRE_LineAttachField", Line, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_LineAttachField)(h, i, 0) != 0; }, true},
        {"CGRE_LineAttachObjectFormula", Line, [context, formula](HGREREPORT h, DWORD i) mutable { return API(CGRE_LineAttachObjectFormula)(h, i, &context, &formula); }, false},
        {"CGRE_LineCreateField", Line, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_LineCreateField)(h, i) != 0; }, true},
        {"CGRE_LineGetAscent", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetAscent)(h, i); }, true},
        {"CGRE_LineGetBlankSuppress", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetBlankSuppress)(h, i);  }, false},
        {"CGRE_LineGetBlankSuppressConcat", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetBlankSuppressConcat)(h, i);  }, false},
        {"CGRE_LineGetEject", Line, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_LineGetEject)(h, i);  }, false},
        {"CGRE_LineGetFieldCount", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetFieldCount)(h, i); }, true},
        {"CGRE_LineGetHeight", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetHeight)(h, i); }, true},
        {"CGRE_LineGetIndex", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetIndex)(h, i);  }, false},
        {"CGRE_LineGetMinimumHeight", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetMinimumHeight)(h, i);  }, false},
        {"CGRE_LineGetTop", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineGetTop)(h, i);  }, false},
        {"CGRE_LineSetBlankSuppress", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineSetBlankSuppress)(h, i, 0); }, true},
        {"CGRE_LineSetBlankSuppressConcat", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineSetBlankSuppressConcat)(h, i, 0); }, true},
        {"CGRE_LineSetEject", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineSetEject)(h, i, 0); }, true},
        {"CGRE_LineSetMinimumHeight", Line, [](HGREREPORT h, DWORD i) { return API(CGRE_LineSetMinimumHeight)(h, i, 0); }, true},
        {"CGRE_LineSetObjectFormula", Line, [formulas](HGREREPORT h, DWORD i) { return API(CGRE_LineSetObjectFormula)(h, i, formulas, 0); }, true},
        {"CGRE_FieldAttachDataFormula", Field, [context, formula](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldAttachDataFormula)(h, i, &context, &formula); }, true},
        {"CGRE_FieldAttachObjectFormula", Field, [context, formula](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldAttachObjectFormula)(h, i, &context, &formula); }, false},
        {"CGRE_FieldGetAdjust", Field, [](HGREREPORT h, DWORD i) -> LONG { return API(CGRE_FieldGetAdjust)(h, i);  }, false},
        {"CGRE_FieldGetDropDown", Field, [a](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldGetDropDown)(h, i, &a); }, true},
        {"CGRE_FieldGetFont", Field, [s, a, b, c, d, e](HGREREPORT h, DWORD i) mutable { LONG f = 0; return hostText(s, API(CGRE_FieldGetFont)(h, i, &s, &a, &b, &c, &d, &f)); }, true},
        {"CGRE_FieldGetIndex", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldGetIndex)(h, i);  }, false},
        {"CGRE_FieldGetLeft", Field, [a](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldGetLeft)(h, i, &a); }, true},
        {"CGRE_FieldGetPicture", Field, [s](HGREREPORT h, DWORD i) mutable { return hostText(s, API(CGRE_FieldGetPicture)(h, i, &s)); }, true},
        {"CGRE_FieldGetSuppressRepeating", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldGetSuppressRepeating)(h, i);  }, false},
        {"CGRE_FieldGetSuppressRepeatingGroupBreak", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldGetSuppressRepeatingGroupBreak)(h, i);  }, false},
        {"CGRE_FieldGetSuppressRepeatingPageBreak", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldGetSuppressRepeatingPageBreak)(h, i);  }, false},
        {"CGRE_FieldGetTextColor", Field, [red, green, blue](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldGetTextColor)(h, i, &red, &green, &blue); }, true},
        {"CGRE_FieldGetWidth", Field, [a](HGREREPORT h, DWORD i) mutable { return API(CGRE_FieldGetWidth)(h, i, &a);  }, false},
        {"CGRE_FieldLinkField", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldLinkField)(h, i, i); }, false},
        {"CGRE_FieldSetAdjust", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetAdjust)(h, i, 0); }, true},
        {"CGRE_FieldSetDataFormula", Field, [formulas, shown](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetDataFormula)(h, i, formulas, shown); }, true},
        {"CGRE_FieldSetDropDown", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetDropDown)(h, i, 1); }, true},
        {"CGRE_FieldSetDropDownDynamic", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetDropDownDynamic)(h, i); }, true},
        {"CGRE_FieldSetFont", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetFont)(h, i, "Arial", 1000, 0, 0, 0, 0); }, true},
        {"CGRE_FieldSetLeft", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetLeft)(h, i, 0); }, true},
        {"CGRE_FieldSetObjectFormula", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetObjectFormula)(h, i, 0, 0); }, true},
        {"CGRE_FieldSetPicture", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetPicture)(h, i, ""); }, true},
        {"CGRE_FieldSetSuppressRepeating", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetSuppressRepeating)(h, i, 0); }, true},
        {"CGRE_FieldSetSuppressRepeatingGroupBreak", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetSuppressRepeatingGroupBreak)(h, i, 1); }, true},
        {"CGRE_FieldSetSuppressRepeatingPageBreak", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetSuppressRepeatingPageBreak)(h, i, 1); }, true},
        {"CGRE_FieldSetTextColor", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetTextColor)(h, i, 1, 2, 3); }, true},
        {"CGRE_FieldSetWidth", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetWidth)(h, i, 1500); }, true},
        {"CGRE_FieldSetWidthDynamic", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetWidthDynamic)(h, i); }, true},
        {"CGRE_FieldSetXTabTabs", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_FieldSetXTabTabs)(h, i); }, true},
        {"CGRE_BaseGetUserLong", Field, [](HGREREPORT h, DWORD i) { return API(CGRE_BaseSetUserLong)(h, i, 7) + API(CGRE_BaseGetUserLong)(h, i); }, true},
        {"CGRE_BaseSetUserLong", Input, [](HGREREPORT h, DWORD i) { return API(CGRE_BaseSetUserLong)(h, i, 7);  }, false},
    };
}

}  // namespace

// Each row makes its valid call first, if it has one, and then the same call with one handle wrong
// at a time. A refusal can thus be put down to that handle and not to the other arguments.
TEST(ExportTable, EveryItemExportRefusesClosedForeignWrongKindAndDeletedHandles) {
    // One pair of reports serves the whole table, so a row sees what the valid calls before it
    // have changed.
    Reports s;
    // Built from `s.mine` because the formula handles held in the rows must match the report used
    // for the valid calls.
    const std::vector<ItemCase> cases = itemCases(s.mine);
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD item = itemOf(s.mine, c.kind);
        // A getter whose rightful value may be 0 cannot be told from a refusal by its answer, so
        // those rows go straight to the refusals.
        if (c.answers) {
            EXPECT_NE(c.call(s.mine.report, item), 0) << "valid call";
        }
        // The item is still alive in `mine`, so the refusal has to come from the report handle.
        EXPECT_EQ(c.call(s.closed, item), 0) << "closed report";
        EXPECT_EQ(c.call(nullptr, item), 0) << "null report";
        // A live handle of another sort: not null, known to the program, and still no report.
        EXPECT_EQ(c.call(reinterpret_cast<HGREREPORT>(s.mine.formulas), item), 0) << "a formula context as a report";
        EXPECT_EQ(c.call(s.mine.report, 0), 0) << "null item";
        // The base exports take items of every kind.
        if (std::string(c.name).rfind("CGRE_Base", 0) != 0) {
            // The item belongs to the right report and is alive. A field export is given a line,
            // and every other export a field.
            EXPECT_EQ(c.call(s.mine.report, wrongOf(s.mine, c.kind)), 0) << "wrong kind";
        }
        // The item is alive and of the right kind; only its owner is wrong.
        EXPECT_EQ(c.call(s.mine.report, itemOf(s.other, c.kind)), 0) << "other report's item";
        // By the time the line and field rows run, earlier rows have created a new line and a new
        // field in this report. A deleted handle that came to stand for the newer item would be
        // answered here.
        EXPECT_EQ(c.call(s.mine.report, staleOf(s, c.kind)), 0) << "deleted item";
    }
    // The table holds every item export (the base exports once each).
    EXPECT_EQ(cases.size(), 6u + 7u + 5u + 10u + 17u + 29u + 2u);
    // Destroying is checked outside the table because its valid call would take away an item that
    // other rows need. This field was already destroyed once, with answer 1, when `Reports` was
    // built.
    EXPECT_EQ(API(CGRE_BaseDestroy)(s.mine.report, s.mine.report ? s.staleField : 0), 0) << "a deleted item again";
    EXPECT_EQ(API(CGRE_BaseDestroy)(s.closed, s.mine.line), 0);
    EXPECT_EQ(API(CGRE_BaseDestroy)(s.mine.report, s.other.line), 0) << "another report's item stays";
    // Shows that the refused destroy left the line usable through its own report: it still counts
    // at least one field.
    EXPECT_NE(API(CGRE_LineGetFieldCount)(s.other.report, s.other.line), 0);
}

// Each call has good handles and one null pointer, either an output or a text passed in. The
// outputs that are not null all point at the locals below, which are compared with their starting
// values at the end.
TEST(ExportTable, NullOutputsAreRefusedAndNothingIsWritten) {
    ApiReport r;
    HostString s = 0;
    // Starts at -7 rather than 0, so that an export that clears its outputs before refusing is
    // noticed as well. The byte below starts at 7 for the same reason.
    LONG v = -7;
    BYTE byte = 7;
    HGEECONTEXT context = 0;
    HGEEFORMULA formula = 0;
    const HGREREPORT h = r.report;
    EXPECT_EQ(API(CGRE_InputGetName)(h, r.name, nullptr), 0);
    EXPECT_EQ(API(CGRE_VariableGetName)(h, r.note, nullptr), 0);
    EXPECT_EQ(API(CGRE_VariableGetValueString)(h, r.note, nullptr), 0);
    EXPECT_EQ(API(CGRE_InputSetName)(h, r.name, nullptr), 0);
    EXPECT_EQ(API(CGRE_VariableSetName)(h, r.note, nullptr), 0);
    EXPECT_EQ(API(CGRE_VariableSetValueString)(h, r.note, nullptr), 0);
    // The pair is tried both ways round, here without the context and next without the formula, so
    // a check of just one of the two would be caught.
    EXPECT_EQ(API(CGRE_FieldAttachDataFormula)(h, r.nameField, nullptr, &formula), 0);
    EXPECT_EQ(API(CGRE_FieldAttachDataFormula)(h, r.nameField, &context, nullptr), 0);
    EXPECT_EQ(API(CGRE_BlockAttachObjectFormula)(h, r.detail, nullptr, &formula), 0);
    EXPECT_EQ(API(CGRE_LineAttachObjectFormula)(h, r.line, &context, nullptr), 0);
    EXPECT_EQ(API(CGRE_FieldGetDropDown)(h, r.nameField, nullptr), 0);
    EXPECT_EQ(API(CGRE_FieldGetLeft)(h, r.nameField, nullptr), 0);
    EXPECT_EQ(API(CGRE_FieldGetWidth)(h, r.nameField, nullptr), 0);
    EXPECT_EQ(API(CGRE_FieldGetPicture)(h, r.nameField, nullptr), 0);
    // Only the last of six outputs is null. All of them must be checked before the first is
    // written, or `s` or `v` would no longer hold its starting value.
    EXPECT_EQ(API(CGRE_FieldGetFont)(h, r.nameField, &s, &v, &v, &v, &v, nullptr), 0);
    // The null one stands in the middle, so writing the outputs in turn would change `byte` before
    // reaching it.
    EXPECT_EQ(API(CGRE_FieldGetTextColor)(h, r.nameField, &byte, nullptr, &byte), 0);
    EXPECT_EQ(API(CGRE_FieldSetPicture)(h, r.nameField, nullptr), 0);
    EXPECT_EQ(API(CGRE_FieldSetFont)(h, r.nameField, nullptr, 1, 0, 0, 0, 0), 0);
    EXPECT_EQ(API(CGRE_ReportCreateInput)(h, nullptr, CGRE_TYPE_STRING, -1), 0);
    EXPECT_EQ(API(CGRE_ReportCreateVariable)(h, nullptr, CGRE_TYPE_STRING), 0);
    EXPECT_EQ(API(CGRE_ReportGetPageSize)(h, &v, nullptr), 0);
    EXPECT_EQ(API(CGRE_ReportGetDataHeaderValue)(h, 4, nullptr), 0);
    EXPECT_EQ(API(CGRE_ReportSetDataHeader)(h, 1, 4, nullptr), 0);
    EXPECT_EQ(API(CGRE_ReportGetPrinterDevice)(h, nullptr), 0);
    EXPECT_EQ(API(CGRE_ReportSetPrinter)(h, "PDF", nullptr, "CUPS:PDF"), 0);
    EXPECT_EQ(API(CGEE_FormulasCreateFormula)(r.formulas, nullptr, "1"), 0u);
    EXPECT_EQ(API(CGEE_FormulaGetName)(r.formulas, r.nameFormula, nullptr), 0);
    EXPECT_EQ(API(CGEE_FormulaGetText)(r.formulas, r.nameFormula, nullptr), 0);
    // From here on the locals are checked once for all the calls above. A failure tells that some
    // call wrote, not which one.
    EXPECT_EQ(s, 0u);
    EXPECT_EQ(v, -7);
    EXPECT_EQ(byte, 7);
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(formula, 0u);
}

// Three families of exports are tried in turn: those that take a report, an event, and a formula
// context. After that come live contexts paired with formulas of another report.
TEST(ExportTable, ReportEventAndFormulaExportsRefuseHandlesOfNoOpenReport) {
    ApiReport r, other;
    const HGREREPORT closed = API(CGRE_ReportOpenReportNew)();
    // Has to be fetched while the report is open, since a closed report gives out no context, as
    // the first loop checks.
    const HGEECONTEXT closedFormulas = API(CGRE_ReportAttachFormulas)(closed);
    // Stops the test if there is no context, because the formula loop would otherwise try 0 twice
    // and the context of a closed report not at all.
    ASSERT_NE(closedFormulas, 0u);
    API(CGRE_ReportClose)(closed);
    LONG v = 0;
    HostString s = 0;
    // The last handle is the address of a local: readable memory that is no report. The casts give
    // all three elements one type, which the braced list needs for its type to be deduced.
    for (HGREREPORT bad : {closed, static_cast<HGREREPORT>(nullptr), reinterpret_cast<HGREREPORT>(&v)}) {
        EXPECT_EQ(API(CGRE_ReportAttachGroup)(bad, 0), 0u);
        EXPECT_EQ(API(CGRE_ReportAttachInput)(bad, 0), 0u);
        EXPECT_EQ(API(CGRE_ReportAttachFormulas)(bad), 0u);
        EXPECT_EQ(API(CGRE_ReportCreateInput)(bad, "X", CGRE_TYPE_STRING, -1), 0u);
        EXPECT_EQ(API(CGRE_ReportGetInputCount)(bad), 0);
        EXPECT_EQ(API(CGRE_ReportSetColumns)(bad, 2), 0);
        EXPECT_EQ(API(CGRE_ReportGetPageSize)(bad, &v, &v), 0);
        EXPECT_EQ(API(CGRE_ReportSetDefaultFont)(bad, "Arial", 1000, 0, 0, 0, 0), 0);
        EXPECT_EQ(API(CGRE_ReportGetPrinterDevice)(bad, &s), 0);
    }
    // Events: only an event handle of a live report; a report handle is not one.
    for (HGREEVENT bad : {static_cast<HGREEVENT>(nullptr), reinterpret_cast<HGREEVENT>(r.report),
                          reinterpret_cast<HGREEVENT>(&v), reinterpret_cast<HGREEVENT>(static_cast<uintptr_t>(r.formulas))}) {
        // The event getters have no error code of their own: a refused handle gives 0 for the
        // event and the group, and null for the report.
        EXPECT_EQ(API(CGRE_EventGetEvent)(bad), 0);
        EXPECT_EQ(API(CGRE_EventGetBreakGroup)(bad), 0);
        EXPECT_EQ(API(CGRE_EventGetReport)(bad), nullptr);
    }
    // Formulas: a closed report's context, a forged one, and another report's formula.
    for (HGEECONTEXT bad : {closedFormulas, HGEECONTEXT{0}, HGEECONTEXT{12345}, static_cast<HGEECONTEXT>(r.name)}) {
        EXPECT_EQ(API(CGEE_FormulasGetFormulaCount)(bad), 0);
        EXPECT_EQ(API(CGEE_FormulasAttachFormula)(bad, 0), 0u);
        EXPECT_EQ(API(CGEE_FormulasCreateFormula)(bad, "", "1"), 0u);
        // The formula is a live one of `r`, so only the context can be the reason for the 0.
        EXPECT_EQ(API(CGEE_FormulaGetTextLength)(bad, r.nameFormula), 0);
    }
    EXPECT_EQ(API(CGEE_FormulaGetTextLength)(r.formulas, other.nameFormula), 0) << "another report's formula";
    EXPECT_EQ(API(CGEE_FormulaGetDataType)(r.formulas, other.nameFormula), 0);
    // The index export has two ways to refuse. A live context with a formula it does not hold
    // gives -1, while a null formula or a null context, in the next two calls, gives 0.
    EXPECT_EQ(API(CGEE_FormulaGetIndex)(r.formulas, other.nameFormula), -1) << "not among this context's";
    EXPECT_EQ(API(CGEE_FormulaGetIndex)(r.formulas, 0), 0);
    EXPECT_EQ(API(CGEE_FormulaGetIndex)(0, other.nameFormula), 0);
    EXPECT_EQ(API(CGEE_FormulaGetName)(r.formulas, other.nameFormula, &s), 0);
    EXPECT_EQ(API(CGEE_FormulaGetText)(r.formulas, other.nameFormula, &s), 0);
    // Must leave the formula alone; its length is read again further down through its own context.
    EXPECT_EQ(API(CGEE_FormulaDestroy)(r.formulas, other.nameFormula), 0);
    EXPECT_EQ(API(CGRE_FieldSetDataFormula)(r.report, r.nameField, r.formulas, other.nameFormula), 0);
    // The reverse of the call before: here the formula belongs to the field's report and the
    // context does not.
    EXPECT_EQ(API(CGRE_FieldSetDataFormula)(r.report, r.nameField, other.formulas, r.nameFormula), 0)
        << "another report's context beside the formula";
    // The table shows this export accepting 0 for both context and formula. With the context still
    // 0, it is the foreign formula that has to be recognised and refused.
    EXPECT_EQ(API(CGRE_BlockSetObjectFormula)(r.report, r.detail, 0, other.amountFormula), 0);
    // The table has this export accept its own report's context with formula 0, so here too the
    // foreign formula is what gets refused.
    EXPECT_EQ(API(CGRE_LineSetObjectFormula)(r.report, r.line, r.formulas, other.amountFormula), 0);
    EXPECT_EQ(API(CGEE_FormulaGetTextLength)(other.formulas, other.nameFormula), 4) << "the other report's own";
    // No refused call above, whether on a report or a formula, may have handed out a string.
    EXPECT_EQ(s, 0u);
}

// Programs may bind to an export by number instead of name, so a number that moves would send them
// to another function. A sample from each item family is compared, and one gap.
TEST(ExportTable, ItemExportsCarryTheirOrdinals) {
    HMODULE parvane = LoadLibraryA("parvane.dll");
    ASSERT_NE(parvane, nullptr);
    struct Ordinal {
        int ordinal;
        const char* name;
    };
    // The families lie in blocks of a hundred: 2xx block, 4xx field, 6xx group, 7xx input, 8xx
    // line, 12xx variable. Samples near both ends of a block show a shift in between: 401 and 429
    // span the 29 field exports.
    const Ordinal ordinals[] = {
        {201, "CGRE_BlockAttachLine"}, {210, "CGRE_BlockSetObjectFormula"}, {401, "CGRE_FieldAttachDataFormula"},
        {414, "CGRE_FieldLinkField"}, {429, "CGRE_FieldSetXTabTabs"}, {601, "CGRE_GroupAttachBlock"},
        {605, "CGRE_GroupSetKeep"}, {702, "CGRE_InputGetDataType"}, {707, "CGRE_InputSetName"},
        {801, "CGRE_LineAttachField"}, {808, "CGRE_LineGetEject"}, {818, "CGRE_LineSetObjectFormula"},
        {1201, "CGRE_VariableGetDataType"}, {1206, "CGRE_VariableGetValueString"}, {1211, "CGRE_VariableSetValueString"},
    };
    for (const Ordinal& o : ordinals) {
        FARPROC byName = GetProcAddress(parvane, o.name);
        // Has to stop the test: if name and ordinal were both missing, the two null results would
        // compare equal and pass.
        ASSERT_NE(byName, nullptr) << o.name;
        // `MAKEINTRESOURCEA` puts the number where the name pointer would go, and `GetProcAddress`
        // then looks up by ordinal. Equal addresses mean that both ways lead to the same function.
        EXPECT_EQ(GetProcAddress(parvane, MAKEINTRESOURCEA(o.ordinal)), byName) << o.name;
    }
    // The gap has to stay: 801 to 818 are 18 numbers for the 17 line exports. Closing it would
    // move `CGRE_LineGetEject` from 808 and the numbers after it.
    EXPECT_EQ(GetProcAddress(parvane, MAKEINTRESOURCEA(807)), nullptr) << "line ordinal 807 is not used";
    // Gives back the reference taken by `LoadLibraryA`. The addresses looked up above are not used
    // past this point.
    FreeLibrary(parvane);
}
