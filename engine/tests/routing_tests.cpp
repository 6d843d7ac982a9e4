// The dispatcher's table against the protocol: every message from WM_USER+3 to
// WM_USER+349 is routed once, and every one that is assigned is served.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "gremodel.h"
#include "greproto.h"
#include "grewin.h"

namespace {

// Both lists hold offsets from WM_USER, so 15 stands for WM_USER+15. They share no number;
// whatever is in neither list must have a handler, which leaves 347 - 9 - 65 = 273 messages.
constexpr UINT kUnassigned[] = {15, 52, 93, 221, 223, 320, 337, 338, 339};
constexpr UINT kModelEditing[] = {3,   4,   5,   6,   7,   8,   9,   10,  11,  23,  24,  25,  26,  27,  33,  37,
                                  38,  40,  41,  43,  46,  47,  49,  50,  53,  54,  55,  75,  76,  77,  78,  80,
                                  83,  84,  85,  87,  88,  94,  95,  96,  97,  98,  157, 161, 163, 164, 171, 181,
                                  183, 184, 185, 205, 214, 220, 226, 253, 254, 287, 314, 316, 317, 318, 331, 333, 335};

template <size_t N>
bool in(const UINT (&list)[N], UINT n) {
    return std::find(std::begin(list), std::end(list), n) != std::end(list);
}

// Walks the whole range and compares each row with the two lists, so a message that moves to
// another route needs its list changed as well. The numbers 2 and 350, just outside the range,
// must have no row.
TEST(Dispatch, EveryMessageHasOneRoute) {
    static_assert(std::size(kModelEditing) == 65);
    EXPECT_EQ(GreDispatchRowOf(WM_USER + 2), nullptr);
    EXPECT_EQ(GreDispatchRowOf(WM_USER + 350), nullptr);
    for (UINT n = 3; n <= 349; ++n) {
        const GreDispatchRow* row = GreDispatchRowOf(WM_USER + n);
        // Stops the test here, because the checks below read through row.
        ASSERT_NE(row, nullptr) << n;
        EXPECT_EQ(row->number, n);
        const GreRoute expected = in(kUnassigned, n)      ? GreRoute::Unassigned
                                  : in(kModelEditing, n)  ? GreRoute::Model
                                                          : GreRoute::Handler;
        EXPECT_EQ(row->route, expected) << "WM_USER+" << n;
        if (expected == GreRoute::Handler) {
            EXPECT_NE(row->handler, nullptr) << n;
        }
    }
}

// Covers the messages routed to the model; the handler pointers of the others are checked in
// EveryMessageHasOneRoute.
TEST(Dispatch, EveryAssignedMessageIsServed) {
    for (UINT n = 3; n <= 349; ++n) {
        const GreDispatchRow* row = GreDispatchRowOf(WM_USER + n);
        // Model message 6 has its work done by the dispatcher itself.
        if (row->route == GreRoute::Model && n != 6) {
            EXPECT_TRUE(GreModelOperationBuilt(WM_USER + n)) << "WM_USER+" << n;
        }
    }
}

}  // namespace
