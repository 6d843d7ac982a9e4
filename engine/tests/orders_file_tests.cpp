// The orders file of the sample programs as they read it: a named file gives its own
// orders or an error with the reason, never orders made up in its place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "orders_fixture.h"
#include "wendrix.h"

namespace {

TEST(OrdersFile, ANamedFileGivesItsOrdersOrTheReasonItGivesNone) {
    orders::Api api;
    ASSERT_TRUE(api.load());
    TempFolder folder("gre_orders_file");
    const std::string titles = "region,city,order_date,customer,quantity,unit_price,amount\r\n";
    const std::string order = "North,Ayr,2024-01-05,Ann Lee,2,1.25,2.50\r\n";
    struct Case {
        const char* what;
        const char* bytes;  // null: no file
        size_t orders;
        const char* reason;  // a part of the reason when there are none
    };
    const std::string withTitles = titles + order + "\r\nSouth,Bala,2024-01-06,Bo Ek,,2.00,\r\n";
    const std::string untitled = order;
    const std::string namesAlone = titles;
    const std::string otherColumns = "name,size\r\nAnn,3\r\n";
    const std::string textAmount = order + "South,Bala,2024-01-06,Bo Ek,1,2.00,lots\r\n";
    const std::string shortLine = order + "South,Bala,2024-01-06\r\n";
    const Case cases[] = {
        {"a title line, an empty line and empty numbers", withTitles.c_str(), 2, ""},
        {"no title line", untitled.c_str(), 1, ""},
        {"a missing file", nullptr, 0, "cannot be opened"},
        {"an empty file", "", 0, "holds no orders"},
        {"the columns' names alone", namesAlone.c_str(), 0, "holds no orders"},
        {"other columns", otherColumns.c_str(), 0, "line 1 has 2 fields"},
        {"an amount that is no number", textAmount.c_str(), 0, "line 2: its amount \"lots\" is no number"},
        {"a line of three fields", shortLine.c_str(), 0, "line 2 has 3 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("orders.csv");
        DeleteFileA(path.c_str());
        if (c.bytes) WriteBytes(path, Bytes(c.bytes, c.bytes + std::strlen(c.bytes)));
        std::string why = "unchanged";
        const std::vector<orders::Order> read = orders::ReadOrders(api, path, &why);
        EXPECT_EQ(read.size(), c.orders);
        std::vector<orders::Order> rows;
        EXPECT_EQ(orders::OrdersFrom(api, path, 3000, rows), c.orders > 0);
        EXPECT_EQ(rows.size(), c.orders) << "nothing made up for a named file";
        if (c.orders) {
            EXPECT_EQ(why, "");
            EXPECT_EQ(read[0].customer, "Ann Lee");
        } else {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
    }
    // Empty numbers are no values.
    const std::string path = folder.file("orders.csv");
    WriteBytes(path, Bytes(withTitles.begin(), withTitles.end()));
    const std::vector<orders::Order> read = orders::ReadOrders(api, path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(ToolsNumIsNull(read[1].quantity));
    EXPECT_TRUE(ToolsNumIsNull(read[1].amount));
    EXPECT_FALSE(ToolsNumIsNull(read[1].price));
    // Made-up orders only when no file is named.
    std::vector<orders::Order> madeUp;
    EXPECT_TRUE(orders::OrdersFrom(api, "", 30, madeUp));
    EXPECT_EQ(madeUp.size(), 30u);
}

}  // namespace
