// Break groups made from a data source's selection order when a report has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "breakgroups.h"
#include "cgregroup.h"
#include "cgreinput.h"
#include "cgrereport.h"
#include "hvctl.h"
#include "reportctlprops.h"

// An entry gives a name only if a blank follows the name, and the first entry without one ends the
// parse. So "A x,B y,C" gives A and B, while "A,B x" gives nothing, though its second entry has a
// blank. Null is treated like an empty text.
TEST(BreakGroups, TheSelectionOrderNamesColumnsUntilAnEntryWithoutABlank) {
    using Names = std::vector<std::string>;
    const struct {
        const char* text;
        Names names;
    } cases[] = {
        {"A x,B y,C", {"A", "B"}},
        {"A,B x", {}},
        {"", {}},
        {"Name ASC", {"Name"}},
        {"Name ASC,City DESC", {"Name", "City"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSelectionOrder(c.text), c.names) << c.text;
    EXPECT_TRUE(ParseSelectionOrder(nullptr).empty());
}

// Runs once without the flag and once with it; the call returns 1 both times, so the groups
// themselves are checked.
TEST(BreakGroups, MadeOnlyWhenAskedForAndTheReportHasNone) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        CGREReport report;
        ASSERT_TRUE(report.OpenNew());
        ASSERT_TRUE(CGREInput(&report, 0u).Create("Name", 4, 0));
        ASSERT_TRUE(CGREInput(&report, 0u).Create("City", 4, 0));
        CReportCtlProperties properties(nullptr);
        properties.m_flags = asked ? HVF_DEFAULT | HVF_CREATEGROUPS : HVF_DEFAULT;
        // Three names but two inputs: "Missing" is passed over and takes no level, so groups 1 and
        // 2 exist and 3 does not.
        EXPECT_EQ(CreateBreakGroups(&properties, &report, {"City", "Missing", "Name"}), 1);
        const uint32_t outer = report.GetGroup(1);
        EXPECT_EQ(outer != 0, asked);
        if (!asked) continue;
        EXPECT_NE(report.GetGroup(2), 0u) << "one group for each input found";
        EXPECT_EQ(report.GetGroup(3), 0u);
        EXPECT_NE(report.GetBlock(1, 0), 0u) << "a header";
        EXPECT_NE(report.GetBlock(1, 2), 0u) << "and a footer";
        // A report that has groups gets no more.
        EXPECT_EQ(CreateBreakGroups(&properties, &report, {"Name"}), 1);
        EXPECT_EQ(report.GetGroup(3), 0u);
    }
}
