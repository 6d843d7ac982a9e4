// What a new report must have been given on a road that makes one: the page of the paper
// the user has (A4 or Letter, upright) and margins in the user's measure, 30 and 25 mm to
// the thousandth of an inch under metric settings, 1 1/4 and 1 inch under U.S. ones; on
// the printer named (empty: none, the report on the screen).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "grectx.h"

inline void ExpectNewReportPage(const GreEngineContext* ctx, const std::string& printer, bool a4, bool metric) {
    ASSERT_NE(ctx, nullptr);
    EXPECT_STREQ(ctx->deviceName, printer.c_str());
    EXPECT_EQ(ctx->pageWidth, a4 ? 8268 : 8500);
    EXPECT_EQ(ctx->pageHeight, a4 ? 11693 : 11000);
    EXPECT_EQ(ctx->landscape, 0);
    EXPECT_EQ(ctx->marginLeft, metric ? 1181 : 1250);
    EXPECT_EQ(ctx->marginRight, metric ? 1181 : 1250);
    EXPECT_EQ(ctx->marginTop, metric ? 984 : 1000);
    EXPECT_EQ(ctx->marginBottom, metric ? 984 : 1000);
}
