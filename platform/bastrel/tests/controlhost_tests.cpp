// The host's side of a placed control: the control's item found from its window while
// it is being made, item data kept as bytes, the document's block, and stale ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bastrelhost.h"
#include "bastreltest.h"
#include "heapgrowth.h"

namespace {

// Each control that is created overwrites this, so a test has to read it before it makes the next
// one.
HostItem g_seenAtCreate = 0;

// WM_CREATE arrives inside CreateWindowExA, before the creator has the window handle back. The
// item can be found here only through what was placed for the parent and child id beforehand.
LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) g_seenAtCreate = BastrelControlGetItem(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The static initializer registers the window class once however often a form is made, since a
// second registration under the same name would fail. The form itself is a plain STATIC window;
// the registered class is for the controls put on it. The caller destroys the form.
HWND makeForm() {
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = controlProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "BastrelTestControl";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "STATIC", "form", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr),
                           nullptr);
}

}  // namespace

TEST(ControlHost, AControlFindsItsItemWhileItIsMade) {
    HWND form = makeForm();
    const HostOutline outline = BastrelHostOutlineNew();
    const HostItem item = BastrelHostItemNew(outline, "report1");
    ASSERT_NE(item, 0u);
    EXPECT_EQ(BastrelWindowGetOutline(form), 0u);
    // Has to come before the window is created: it ties child id 7 of this form to the item, and
    // the control asks for that item during WM_CREATE.
    ASSERT_TRUE(BastrelHostControlPlace(form, 7, outline, item));
    // For a WS_CHILD window the menu argument carries the child id, here the 7 that was placed.
    HWND control = CreateWindowExA(0, "BastrelTestControl", "", WS_CHILD, 0, 0, 10, 10, form,
                                   reinterpret_cast<HMENU>(7), GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(g_seenAtCreate, item);
    EXPECT_EQ(BastrelWindowGetOutline(control), outline);
    // Same form and same class, but id 8 was never placed. Its WM_CREATE also overwrites
    // g_seenAtCreate, which has been checked by now.
    HWND other = CreateWindowExA(0, "BastrelTestControl", "", WS_CHILD, 0, 0, 10, 10, form,
                                 reinterpret_cast<HMENU>(8), GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(BastrelControlGetItem(other), 0u) << "another child id has no item";
    EXPECT_EQ(BastrelControlGetItem(nullptr), 0u);

    EXPECT_EQ(BastrelWindowGetItem(control), item) << "the item knows its control from then on";
    // The control's window still exists at this point, so the 0 that follows comes from the closed
    // outline and not from a destroyed window.
    EXPECT_TRUE(BastrelOutlineClose(outline));
    EXPECT_EQ(BastrelControlGetItem(control), 0u) << "a closed outline takes its controls along";
    EXPECT_EQ(BastrelHostItemNew(outline, "x"), 0u);
    // Destroying the form destroys both child windows with it.
    DestroyWindow(form);
}

TEST(ControlHost, ItemDataAndDocumentBlocksRoundTripAsBytes) {
    const HostOutline outline = BastrelHostOutlineNew();
    const HostItem item = BastrelHostItemNew(outline, "report1");
    HostString data = 0;
    EXPECT_FALSE(BastrelItemGetData(outline, item, "ReportProp", &data)) << "no such property yet";

    // Bytes that start with a zero and hold zeros inside keep their exact length.
    std::vector<char> record(794, 0);
    // The marks at 2 and 700 lie behind zeros, so a copy that stopped at the first zero would lose
    // them and fail the comparison.
    record[2] = 101;
    record[700] = 'x';
    ASSERT_TRUE(BastrelItemSetData(outline, item, "ReportProp", record.data(), 794));
    ASSERT_TRUE(BastrelItemGetData(outline, item, "ReportProp", &data));
    LONG length = 0;
    const char* bytes = BastrelStringLock(data, &length);
    ASSERT_EQ(length, 794);
    EXPECT_EQ(std::memcmp(bytes, record.data(), 794), 0);
    // The record begins with a zero byte, so measured as text its length is 0, although 2000 bytes
    // were asked for.
    ASSERT_TRUE(BastrelStringSetLength(&data, 2000));
    BastrelStringLock(data, &length);
    EXPECT_EQ(length, 0) << "resized, the string is measured as text again";
    BastrelStringFree(data);

    // Starts at -1 to show that the call writes 0 even when there is no block to return.
    LONG size = -1;
    EXPECT_EQ(BastrelDocumentGetData(outline, item, &size), nullptr);
    EXPECT_EQ(size, 0);
    // 70000 does not fit in 16 bits: a size cut to a word would come back as 70000 - 65536 = 4464.
    std::vector<char> block(70000, 'b');
    ASSERT_TRUE(BastrelDocumentPutData(outline, item, "", block.data(), 70000));
    // Unlike the string from BastrelItemGetData, this pointer is not freed by the caller. It is
    // compared before the next put replaces the block.
    const void* kept = BastrelDocumentGetData(outline, item, &size);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(size, 70000);
    EXPECT_EQ(std::memcmp(kept, block.data(), 70000), 0);
    // Size 0 alone does not tell an empty block from none at all. The pointer does: null before
    // the first put, not null after this one.
    ASSERT_TRUE(BastrelDocumentPutData(outline, item, "", nullptr, 0));
    EXPECT_NE(BastrelDocumentGetData(outline, item, &size), nullptr) << "an empty block is still kept";
    EXPECT_EQ(size, 0);

    // Three answers are possible: 0 for unmodified, 1 once it is set, and -1 for an item that
    // cannot be found, as the stale ids below show.
    EXPECT_EQ(BastrelHostItemModified(outline, item), 0);
    EXPECT_TRUE(BastrelItemSetModified(outline, item, 1, 0, 0));
    EXPECT_EQ(BastrelHostItemModified(outline, item), 1);

    // Stale and forged ids are refused everywhere.
    BastrelOutlineClose(outline);
    // One pair that was valid until the close, one of zeros, and one whose outline number is made
    // up.
    const struct {
        HostOutline outline;
        HostItem item;
    } stale[] = {{outline, item}, {0, 0}, {outline + 1000, item}};
    for (const auto& s : stale) {
        EXPECT_FALSE(BastrelItemSetData(s.outline, s.item, "ReportProp", "a", 1));
        EXPECT_FALSE(BastrelItemGetData(s.outline, s.item, "ReportProp", &data));
        EXPECT_FALSE(BastrelItemSetModified(s.outline, s.item, 1, 0, 0));
        EXPECT_FALSE(BastrelDocumentPutData(s.outline, s.item, "", "a", 1));
        EXPECT_EQ(BastrelDocumentGetData(s.outline, s.item, &size), nullptr);
        EXPECT_EQ(BastrelHostItemModified(s.outline, s.item), -1);
    }
    EXPECT_NE(BastrelHostOutlineNew(), outline) << "ids are never given again";
}

TEST(CellArrays, NumbersAndDatesRoundTripByIndexAndStayInTheirKind) {
    const HostArray numbers = BastrelArrayCreate(BASTREL_ARRAY_NUMBER);
    const HostArray dates = BastrelArrayCreate(BASTREL_ARRAY_DATE);
    const HostArray strings = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    // The initializer gives four bytes and the other nine are zero. The comparisons cover all 13,
    // so a cell has to be kept whole.
    BYTE cell[13] = {3, 0x81, 0x02, 0x03}, back[13] = {};
    LONG upper = -5;
    EXPECT_TRUE(BastrelArrayGetUpperBound(numbers, 1, &upper));
    EXPECT_EQ(upper, -1) << "empty";
    // A put at index 2 of an empty array makes three slots, of which 0 and 1 hold no value yet.
    ASSERT_TRUE(BastrelArrayPutNumber(numbers, cell, 2));
    EXPECT_TRUE(BastrelArrayGetUpperBound(numbers, 1, &upper));
    EXPECT_EQ(upper, 2) << "a put grows the array";
    ASSERT_TRUE(BastrelArrayGetNumber(numbers, back, 2));
    EXPECT_EQ(std::memcmp(back, cell, 13), 0);
    // The buffer still holds the cell read just before, whose first byte is 3. Finding 0 there
    // shows that reading an unused slot succeeds and clears that byte.
    ASSERT_TRUE(BastrelArrayGetNumber(numbers, back, 0));
    EXPECT_EQ(back[0], 0) << "never put: no value";
    // Only a put grows the array. A read outside 0 to 2 is refused on either side.
    EXPECT_FALSE(BastrelArrayGetNumber(numbers, back, 3));
    EXPECT_FALSE(BastrelArrayGetNumber(numbers, back, -1));

    struct Case {
        HostArray array;
        bool number, date;
    } cases[] = {{numbers, true, false}, {dates, false, true}, {strings, false, false}, {0, false, false}};
    // Both puts are tried on every array, so each kind is shown to take its own cells and refuse
    // the other's. A string array and the handle 0 refuse both. Comparing with 0 turns the call's
    // result into a bool that can be set against the table.
    for (const Case& c : cases) {
        EXPECT_EQ(BastrelArrayPutNumber(c.array, cell, 0) != 0, c.number);
        EXPECT_EQ(BastrelArrayPutDate(c.array, cell, 0) != 0, c.date);
    }
    ASSERT_TRUE(BastrelArrayGetDate(dates, back, 0));
    EXPECT_EQ(std::memcmp(back, cell, 13), 0);
    // Read while all three arrays are alive, so freeing them must lower the array count by exactly
    // 3 and leave the string count alone.
    const LONG liveStrings = BastrelTestLiveStrings(), liveArrays = BastrelTestLiveArrays();
    EXPECT_TRUE(BastrelArrayFree(numbers));
    EXPECT_TRUE(BastrelArrayFree(dates));
    EXPECT_TRUE(BastrelArrayFree(strings));
    EXPECT_EQ(BastrelTestLiveArrays(), liveArrays - 3);
    EXPECT_EQ(BastrelTestLiveStrings(), liveStrings) << "the cells go with their arrays and hold no strings";
    // Index 2 held a value before the free, so the refusal is due to the handle and not to the
    // index.
    EXPECT_FALSE(BastrelArrayGetNumber(numbers, back, 2)) << "a freed array is refused";
}

namespace {

// Reads as many names as the caller says and does not ask the array for its bound, so the bound
// has to be checked separately. A handle of 0 becomes "?", which shows as a mismatch instead of
// being locked.
std::vector<std::string> namesIn(HostArray array, LONG count) {
    std::vector<std::string> names;
    for (LONG i = 0; i < count; ++i) {
        HostString text = 0;
        EXPECT_TRUE(BastrelArrayGetString(array, &text, i, 1));
        names.push_back(text ? BastrelStringLock(text, nullptr) : "?");
    }
    return names;
}

}  // namespace

TEST(DataSources, AFormListsTheSourcesOfItsOutlineInTheOrderMade) {
    const HostOutline outline = BastrelHostOutlineNew();
    // Holds a source of its own, made between the two of the first outline, to show that the list
    // keeps to the form's outline.
    const HostOutline other = BastrelHostOutlineNew();
    const HostItem form = BastrelHostItemNew(outline, "frmOrders");
    ASSERT_NE(BastrelHostDataSourceNew(outline, "Orders"), 0u);
    ASSERT_NE(BastrelHostDataSourceNew(other, "Elsewhere"), 0u);
    BastrelHostItemNew(outline, "report1");  // an item that is no source
    ASSERT_NE(BastrelHostDataSourceNew(outline, "Customers"), 0u);
    const HostArray names = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    // The array owns this once it is put. Had the listing added its two names behind it, the upper
    // bound would be 2 and not 1.
    const HostString stale = BastrelTextConvert("stale");
    ASSERT_TRUE(BastrelArrayPutString(names, stale, 0, 1));

    const LONG count = BastrelFormListNames(form, 1, names);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(namesIn(names, count), (std::vector<std::string>{"Orders", "Customers"}));
    LONG upper = 0;
    BastrelArrayGetUpperBound(names, 1, &upper);
    EXPECT_EQ(upper, 1) << "emptied first";
    EXPECT_EQ(BastrelFormListNames(form, 7, names), 0) << "kind 1 only";
    // Closing the outline makes the form stale but leaves the array alone, so the array can still
    // be passed and is freed separately.
    BastrelOutlineClose(outline);
    EXPECT_EQ(BastrelFormListNames(form, 1, names), 0) << "a stale form";
    BastrelArrayFree(names);
    BastrelOutlineClose(other);
}

// What the kit keeps beside an item goes with it, by either way it goes: a data source's
// columns of values, a control's design block, a placed control's place on its form.
// Round after round, the kit's tables come back to where they were and the heap stays
// flat (a data source of 1 000 rows of 7 columns kept some 225 KB a round).
TEST(ControlHost, WhatItemsKeepGoesWithThemWhenTheirOutlineClosesOrTheyAreDeleted) {
    // A placed control is given a design block as well, so the last kind covers both the block and
    // the place on the form.
    enum class Kind { DataSource, DesignBlock, PlacedControl };
    const struct {
        const char* what;
        Kind kind;
    } kinds[] = {{"data source", Kind::DataSource},
                 {"design block", Kind::DesignBlock},
                 {"placed control", Kind::PlacedControl}};
    HWND form = makeForm();
    ASSERT_NE(form, nullptr);
    // Filled once, outside the measured rounds, so its own strings do not count as growth. Each
    // column of each round is set from this same array, and the test frees it once at the end.
    const HostArray values = BastrelArrayCreate(BASTREL_ARRAY_STRING);
    for (LONG row = 0; row < 1000; ++row) {
        HostString text = 0;
        const std::string value = "value of row " + std::to_string(row);
        ASSERT_TRUE(BastrelStringSetLength(&text, static_cast<LONG>(value.size() + 1)));
        std::memcpy(BastrelStringLock(text, nullptr), value.c_str(), value.size() + 1);
        ASSERT_TRUE(BastrelArrayPutString(values, text, row, 1));
    }
    // Left behind even once a round, 64 KB would be far above the 1024 bytes allowed below.
    const std::vector<char> block(64 * 1024, 'd');
    for (const auto& k : kinds) {
        for (const bool closeOutline : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (closeOutline ? ", outline closed" : ", item deleted"));
            // The item's outline: one of each round's own, or one that stays open.
            const HostOutline kept = closeOutline ? 0 : BastrelHostOutlineNew();
            // Read after the outline that stays open was made, so that outline is in both counts
            // and only what the rounds leave behind can make a difference.
            const LONG entries = BastrelTestKitEntries();
            // Gathers the result of every step across all rounds and is checked once after them.
            // After the first failure the && skips the later steps, including the close or delete.
            bool made = true;
            const auto round = [&] {
                const HostOutline outline = closeOutline ? BastrelHostOutlineNew() : kept;
                HostItem item = 0;
                if (k.kind == Kind::DataSource) {
                    item = BastrelHostDataSourceNew(outline, "orders");
                    for (int column = 0; column < 7; ++column) {
                        // A column handle of 0 ends the chain before any values are set on it.
                        const DWORD part = BastrelHostColumnNew(item, ("column" + std::to_string(column)).c_str(), 5);
                        made = made && part && BastrelHostColumnSetValues(part, values);
                    }
                } else {
                    item = BastrelHostItemNew(outline, "report1");
                    made = made && BastrelDocumentPutData(outline, item, "", block.data(), static_cast<LONG>(block.size()));
                    // Every round uses the same form and child id 7, and the form outlives them
                    // all, so the entry has to go with the item and cannot wait for the window.
                    if (k.kind == Kind::PlacedControl) made = made && BastrelHostControlPlace(form, 7, outline, item);
                }
                made = made && item != 0;
                // The way of removal under test: the whole outline at once, or the item alone from
                // the outline that stays open.
                made = made && (closeOutline ? BastrelOutlineClose(outline) : BastrelItemDelete(outline, item));
            };
            // Plays the round repeatedly and yields the bytes gained per round. The limit of 1024
            // leaves room for small changes in the heap but not for a lost block or a lost set of
            // columns.
            const int64_t growth = HeapGrowthPerRound(20, round);
            EXPECT_TRUE(made);
            EXPECT_EQ(BastrelTestKitEntries(), entries) << "the kit's tables as they were";
            EXPECT_LT(growth, 1024) << "bytes a round left behind";
            // Zero when each round closed its own outline, as nothing is left to close then.
            if (kept) BastrelOutlineClose(kept);
        }
    }
    BastrelArrayFree(values);
    DestroyWindow(form);
}
