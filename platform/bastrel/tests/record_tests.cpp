// Host records and record arrays as a host passes them (three words), number cells to
// and from integers, and dates from their parts.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "bastrel.h"
#include "bastrelrecords.h"
#include "bastreltest.h"
#include "diclave.h"
#include "numcore.h"

// The record is 97 bytes long, so index 96 is its last byte. Its three words go back into the lock
// exactly as they came: a middle word of 1 or a size of 96 in place of 97 gives null.
TEST(HostRecords, ThreeWordsNameTheBytes) {
    DWORD words[3] = {};
    ASSERT_TRUE(BastrelTestRecordNew(97, words));
    auto* bytes = static_cast<BYTE*>(BastrelRecordLock(words[0], words[1], words[2]));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0] | bytes[96], 0) << "a new record is zeroed";
    EXPECT_EQ(BastrelRecordLock(words[0], 1, words[2]), nullptr);
    EXPECT_EQ(BastrelRecordLock(words[0], 0, 96), nullptr) << "the size is checked";
    EXPECT_FALSE(BastrelArraySetUpperBound(words[0], 1, 3)) << "a single record does not grow";
    // A size of 0 is refused, and the refusal must leave words alone, because the next line still
    // frees the record through words[0].
    EXPECT_FALSE(BastrelTestRecordNew(0, words));
    EXPECT_TRUE(BastrelTestRecordFree(words[0]));
    // Once freed, the same three words lock nothing, and a second free reports FALSE instead of
    // succeeding twice.
    EXPECT_EQ(BastrelRecordLock(words[0], 0, 97), nullptr);
    EXPECT_FALSE(BastrelTestRecordFree(words[0]));
}

TEST(HostRecords, ArraysGrowKeepAndShrink) {
    const HostArray array = BastrelTestRecordArrayNew(21);
    ASSERT_NE(array, 0u);
    // The sevens are markers: a refused BastrelArrayGetRecord must not write, so words[0] is still
    // 7 afterwards.
    DWORD words[3] = {7, 7, 7};
    EXPECT_FALSE(BastrelArrayGetRecord(array, words, 0)) << "a new array is empty";
    EXPECT_EQ(words[0], 7u);
    // The bound is the highest index, not a count: 1 makes room for records 0 and 1.
    ASSERT_TRUE(BastrelArraySetUpperBound(array, 1, 1));
    ASSERT_TRUE(BastrelArrayGetRecord(array, words, 1));
    // Seven bytes are the six letters and their terminator, well within the 21 bytes of a record.
    std::memcpy(BastrelRecordLock(words[0], words[1], words[2]), "second", 7);
    ASSERT_TRUE(BastrelArraySetUpperBound(array, 1, 4));
    // The words are fetched anew after the growth, and the text must have come along with record
    // 1.
    ASSERT_TRUE(BastrelArrayGetRecord(array, words, 1));
    EXPECT_STREQ(static_cast<char*>(BastrelRecordLock(words[0], words[1], words[2])), "second");
    EXPECT_TRUE(BastrelArrayGetRecord(array, words, 4));
    EXPECT_FALSE(BastrelArrayGetRecord(array, words, 5));
    EXPECT_FALSE(BastrelArrayGetRecord(array, words, -1));
    EXPECT_FALSE(BastrelArraySetUpperBound(array, 2, 1));
    // An upper bound of -1 is the lowest one taken and empties the array, as the steps below show;
    // -2 is refused.
    EXPECT_FALSE(BastrelArraySetUpperBound(array, 1, -2));
    EXPECT_FALSE(BastrelArraySetUpperBound(array, 1, INT_MAX)) << "refused, not tried";
    ASSERT_TRUE(BastrelArraySetUpperBound(array, 1, -1));
    EXPECT_FALSE(BastrelArrayGetRecord(array, words, 0));
    EXPECT_FALSE(BastrelArraySetUpperBound(0, 1, 1));
    EXPECT_TRUE(BastrelTestRecordFree(array));
}

// A cell is 13 bytes, a length byte and up to 12 bytes of number. The values take in both ends of
// the LONG range and the step from 99 to 100.
TEST(HostNumbers, CellsToAndFromIntegers) {
    for (LONG value : {0L, 1L, -1L, 99L, 100L, 123456789L, LONG(INT_MAX), LONG(INT_MIN)}) {
        BYTE cell[13] = {};
        ASSERT_TRUE(BastrelNumberFromLong(value, cell));
        // 17 is not among the values tried, so a conversion that reports success without writing
        // is caught.
        LONG back = 17;
        EXPECT_TRUE(BastrelNumberToLong(cell, &back)) << value;
        EXPECT_EQ(back, value);
    }
    // Fractions are cut toward zero, so 2.75 gives 2 and -2.75 gives -2, not -3. The last two
    // texts lie one beyond INT_MAX and one below INT_MIN, and must be refused rather than wrapped.
    struct Case {
        const char* text;
        BOOL converts;
        LONG value;
    } cases[] = {{"2.75", TRUE, 2}, {"-2.75", TRUE, -2}, {"2147483648", FALSE, 0}, {"-2147483649", FALSE, 0}};
    for (const auto& c : cases) {
        BYTE cell[13] = {};
        ASSERT_GT(numstn(c.text, cell), 0) << c.text;
        LONG value = 0;
        EXPECT_EQ(BastrelNumberToLong(cell, &value), c.converts) << c.text;
        if (c.converts) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // A length byte of 13 claims more than the 12 bytes that can follow it.
    BYTE notANumber[13] = {13};
    LONG value = 0;
    EXPECT_FALSE(BastrelNumberToLong(notANumber, &value));
}

TEST(HostDates, FromParts) {
    BYTE date[13] = {};
    ASSERT_EQ(BastrelDateFromParts(date, 1996, 5, 9, 14, 30, 0), date);
    BYTE expected[13] = {};
    const DateTimeRecord parts{5, 9, 1996, 14, 30, 0, 0};
    // datdti writes the body from the second byte on and returns its length, which becomes the
    // first byte. Both cells start zeroed and all 13 bytes are compared, so the tail behind a
    // shorter body must stay zero too.
    expected[0] = static_cast<BYTE>(datdti(expected + 1, &parts));
    EXPECT_EQ(std::memcmp(date, expected, 13), 0);
    // Each row breaks one rule: month 0, month 13, 29 February in a year that is not a leap year,
    // 31 April, hour 24 and minute 60.
    struct Case {
        LONG y, m, d, h, mi, s;
    } refused[] = {{1996, 0, 9, 0, 0, 0}, {1996, 13, 9, 0, 0, 0}, {1995, 2, 29, 0, 0, 0},
                   {1996, 4, 31, 0, 0, 0}, {1996, 5, 9, 24, 0, 0}, {1996, 5, 9, 0, 60, 0}};
    for (const auto& c : refused) EXPECT_EQ(BastrelDateFromParts(date, c.y, c.m, c.d, c.h, c.mi, c.s), nullptr);
    EXPECT_NE(BastrelDateFromParts(date, 1996, 2, 29, 23, 59, 59), nullptr);
}

TEST(HostRecords, ExportedByOrdinal) {
    // GetModuleHandleA loads nothing; it finds the library only if the test program already has it
    // in its process.
    HMODULE module = GetModuleHandleA("bastrel.dll");
    ASSERT_NE(module, nullptr);
    // Callers that bind by number have no name to check against, so each ordinal is compared with
    // the address of the function it must lead to.
    const struct {
        int ordinal;
        void* function;
    } exports[] = {{960, reinterpret_cast<void*>(&BastrelRecordLock)},
                   {961, reinterpret_cast<void*>(&BastrelArrayGetRecord)},
                   {962, reinterpret_cast<void*>(&BastrelArraySetUpperBound)},
                   {963, reinterpret_cast<void*>(&BastrelNumberToLong)},
                   {964, reinterpret_cast<void*>(&BastrelNumberFromLong)},
                   {965, reinterpret_cast<void*>(&BastrelDateFromParts)}};
    for (const auto& e : exports)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal))), e.function)
            << e.ordinal;
}

TEST(HostRecords, RangeOfStringAndRecordArrays) {
    const HostArray strings = BastrelArrayCreate(5);
    // The nines show that the bounds are written even when the answer is FALSE: an empty array
    // reports 0 and -1.
    LONG lower = 9, upper = 9;
    EXPECT_FALSE(BastrelArrayGetRange(strings, &lower, &upper)) << "a new array holds nothing";
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, -1);
    HostString text = 0;
    ASSERT_TRUE(BastrelStringSetLength(&text, 2));
    // Putting a string at index 2 of an empty array grows it, so the upper bound becomes 2.
    ASSERT_TRUE(BastrelArrayPutString(strings, text, 2, 1));
    EXPECT_TRUE(BastrelArrayGetRange(strings, &lower, &upper));
    EXPECT_EQ(upper, 2);
    BastrelArrayFree(strings);
    const HostArray records = BastrelTestRecordArrayNew(21);
    // Both bounds may be null when only the answer matters.
    EXPECT_FALSE(BastrelArrayGetRange(records, nullptr, nullptr));
    ASSERT_TRUE(BastrelArraySetUpperBound(records, 1, 0));
    EXPECT_TRUE(BastrelArrayGetRange(records, &lower, &upper));
    EXPECT_EQ(upper, 0);
    BastrelTestRecordFree(records);
    EXPECT_FALSE(BastrelArrayGetRange(0, nullptr, nullptr));
}

// The array goes through BastrelArrayFree here, not through the test helper that frees records,
// and its handle must be dead for reading and for a second free.
TEST(HostRecords, ArraysOfRecordsAreFreedLikeAnyArray) {
    const HostArray array = BastrelTestRecordArrayNew(34);
    ASSERT_NE(array, 0u);
    ASSERT_TRUE(BastrelArraySetUpperBound(array, 1, 2));
    EXPECT_TRUE(BastrelArrayFree(array));
    DWORD words[3] = {};
    EXPECT_FALSE(BastrelArrayGetRecord(array, words, 0)) << "the freed array is gone";
    EXPECT_FALSE(BastrelArrayFree(array)) << "a stale handle is refused";
}
