// Fields through the engine messages: the creation record and the information
// record, the adjustment and the report's default, the setters and their notices,
// deleting, reordering and moving fields, their chains and room, and the data
// formulas they hold and let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "file_fixture.h"
#include "grefield.h"
#include "gregee.h"
#include "grerec.h"
#include "grevalue.h"

namespace {

struct FieldTest : ::testing::Test {
    SampleReport r;
    uint32_t line = r.line(r.detail);
    FieldTest() { r.take(); }

    GreFieldCreateRecord recordOf(uint32_t after = 0) {
        return Report::fieldRecord(line, 0, GRE_AUTOMATIC, GRE_AUTOMATIC, after);
    }
    uint32_t create(const GreFieldCreateRecord& record) {
        return static_cast<uint32_t>(r.send(WM_GRE_FIELD_CREATE, 0, &record));
    }
    // The fields of a line in order.
    std::vector<uint32_t> fieldsOf(uint32_t l) {
        std::vector<uint32_t> out;
        for (uint32_t f = r.lineInfo(l).firstField; f && out.size() < 20; f = r.fieldInfo(f).next) out.push_back(f);
        return out;
    }
    LRESULT link(uint32_t anchor, uint32_t moved) { return r.sendBlock(WM_GRE_FIELD_LINK, anchor, moved); }
    LRESULT set(UINT message, uint32_t field, WPARAM value) {
        return r.send(message, value, static_cast<LPARAM>(field));
    }
};

TEST_F(FieldTest, TheCreationRecordAndTheInformationRecord) {
    GreFieldCreateRecord record = recordOf();
    record.left = 300;
    record.width = 1200;
    record.adjust = GRE_ADJUST_RIGHT;
    record.formula = r.formula("Amount");
    std::strcpy(record.picture, "#,##0.00");
    record.dropDown = 2;
    record.flags = GRE_FIELD_CREATE_CROSSTAB;
    record.suppressRepeating = 1;
    const uint32_t field = create(record);
    ASSERT_NE(field, 0u);

    char text[5];
    std::memset(text, 'x', sizeof text);
    GreFieldInfo info = {};
    info.textBuffer = text;
    info.textSize = sizeof text;
    info.flags = 0xFFFFFFF0;  // bits the record does not own stay
    ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_GET_INFO, field, reinterpret_cast<uintptr_t>(&info)), 1);
    EXPECT_EQ(info.line, line);
    EXPECT_EQ(info.position, 1u);
    EXPECT_EQ(info.left, 300u);
    EXPECT_EQ(info.width, 1200u);
    EXPECT_EQ(info.laidLeft, 300);
    EXPECT_EQ(info.laidRight, 1500);
    EXPECT_EQ(info.adjust, GRE_ADJUST_RIGHT);
    EXPECT_EQ(info.formula, record.formula);
    EXPECT_STREQ(info.picture, "#,##0.00");
    EXPECT_EQ(info.dropDown, 2);
    // The formula is a single name: simple; the crosstab mark comes from the record.
    EXPECT_EQ(info.flags, 0xFFFFFFF0u | GRE_FIELD_CREATE_SIMPLE | GRE_FIELD_CREATE_CROSSTAB);
    EXPECT_EQ(info.suppressRepeating, 1u);
    EXPECT_STREQ(info.font.lfFaceName, "Times New Roman");
    EXPECT_EQ(info.font.lfHeight, 1000);
    EXPECT_STREQ(text, "Amou");  // cut to the buffer

    // A buffer of size 0 is left alone.
    std::memset(text, 'x', sizeof text);
    info.textSize = 0;
    r.sendBlock(WM_GRE_FIELD_GET_INFO, field, reinterpret_cast<uintptr_t>(&info));
    EXPECT_EQ(text[0], 'x');

    // The creation told of the field and of its formula.
    const auto notices = r.take();
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices.front(), r.note(field, GRE_NOTE_CREATED, GRE_KIND_FIELD, r.detail, line));
    EXPECT_EQ(notices.back(), r.note(field, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, record.formula, 0));
}

TEST_F(FieldTest, CreationRefusesBadRecords) {
    const uint32_t other = r.field(r.line(r.header1), 0);
    std::string longest(63, '#');
    GreFieldCreateRecord record = recordOf();
    std::memcpy(record.picture, longest.c_str(), 63);
    EXPECT_NE(create(record), 0u) << "63 characters fit";
    record.picture[63] = '#';  // no terminator left
    EXPECT_EQ(create(record), 0u);

    const struct {
        const char* what;
        void (*change)(GreFieldCreateRecord&, uint32_t other);
    } refused[] = {
        {"no line", [](GreFieldCreateRecord& c, uint32_t) { c.line = 0; }},
        {"a field as the line", [](GreFieldCreateRecord& c, uint32_t o) { c.line = o; }},
        {"after a field of another line", [](GreFieldCreateRecord& c, uint32_t o) { c.after = o; }},
        {"a drop-down below -1", [](GreFieldCreateRecord& c, uint32_t) { c.dropDown = -2; }},
        {"a formula the report does not have", [](GreFieldCreateRecord& c, uint32_t) { c.formula = 0x7FFF0000; }},
    };
    for (const auto& c : refused) {
        GreFieldCreateRecord bad = recordOf();
        c.change(bad, other);
        EXPECT_EQ(create(bad), 0u) << c.what;
    }
    EXPECT_EQ(r.lineInfo(line).fieldCount, 1u);
}

// A picture outside the format language of the field's values would show the field
// empty: the field messages refuse it, at creation and when set, as the Format Fields
// dialog does (the same check); the field keeps its picture. Text fields take any.
TEST_F(FieldTest, PicturesOutsideTheFormatLanguageAreRefusedAsFormatFieldsRefusesThem) {
    const struct {
        const char* formula;
        const char* picture;
        bool taken;
    } cases[] = {
        {"Amount", "0.00%", false},
        {"Amount", "#,##0.00;(#,##0.00)", false},
        {"Amount * 2", "0.00%", false},
        {"Amount", "#,##0.00", true},
        {"Amount", "", true},
        {"Day", "dd-MMM-yy", true},
        {"Day", "0.00%", false},
        {"Name", "0.00%", true},
        {"", "0.00%", true},  // no formula yet: nothing to check it by
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " by " + c.picture);
        const uint32_t formula = c.formula[0] ? r.formula(c.formula) : 0;
        EXPECT_EQ(GrePictureHolds(formula ? GEEGetExpressionDataType(r.expressions(), GreHexp(formula)) : -1, c.picture),
                  c.taken);
        GreFieldCreateRecord record = recordOf();
        record.formula = formula;
        std::strcpy(record.picture, c.picture);
        const uint32_t made = create(record);
        EXPECT_EQ(made != 0, c.taken) << "created";
        if (made) {
            EXPECT_STREQ(r.fieldInfo(made).picture, c.picture);
        }
        record.picture[0] = '\0';
        const uint32_t field = create(record);
        ASSERT_NE(field, 0u);
        EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_PICTURE, field, reinterpret_cast<uintptr_t>(c.picture)), c.taken ? 1 : 0);
        EXPECT_STREQ(r.fieldInfo(field).picture, c.taken ? c.picture : "");
    }
}

TEST_F(FieldTest, FieldsMadeQuietlyKeepTheirRecordsInBounds) {
    // The file reader and paste make fields without notices and with a font of their
    // own; a picture that fills its field is cut to 63 characters, a drop-down below
    // -1 taken as -1. (Made and deleted by this program's copy of the engine, whose
    // font tables are its own.)
    GreFieldCreateRecord record = recordOf();
    std::memset(record.picture, '9', sizeof record.picture);
    record.dropDown = -7;
    const LOGFONTA font = Font("Arial", 900);
    const uint32_t field = GreFieldCreate(r.ctx(), &record, &font, 0);
    ASSERT_NE(field, 0u);
    EXPECT_TRUE(r.take().empty());
    const GreFieldInfo info = r.fieldInfo(field);
    EXPECT_EQ(std::string(info.picture), std::string(63, '9'));
    EXPECT_EQ(info.dropDown, -1);
    EXPECT_EQ(GreFieldDelete(r.ctx(), field), 0u);
}

TEST_F(FieldTest, AdjustmentsAndTheReportsDefault) {
    // At creation (fixed widths): a valid value becomes the default, 65535 takes it,
    // other values give left and set the default to left.
    const struct {
        uint16_t given, stored, defaultAfter;
    } cases[] = {{1, 1, 1}, {GRE_ADJUST_DEFAULT, 1, 1}, {2, 2, 2}, {3, 0, 0}, {GRE_ADJUST_DEFAULT, 0, 0},
                 {65534, 0, 0}, {2, 2, 2}};
    for (const auto& c : cases) {
        GreFieldCreateRecord record = recordOf();
        record.width = 800;
        record.adjust = c.given;
        const uint32_t field = create(record);
        EXPECT_EQ(r.fieldInfo(field).adjust, c.stored) << c.given;
        EXPECT_EQ(r.send(WM_GRE_GET_DEFAULT_ADJUST), c.defaultAfter) << c.given;
    }
    // An automatic width keeps to the left.
    GreFieldCreateRecord record = recordOf();
    record.adjust = GRE_ADJUST_CENTER;
    record.formula = r.formula("Name");
    const uint32_t field = create(record);
    EXPECT_EQ(r.fieldInfo(field).adjust, GRE_ADJUST_LEFT);
    EXPECT_EQ(r.send(WM_GRE_GET_DEFAULT_ADJUST), GRE_ADJUST_CENTER);

    // The setter refuses 3 to 65534; centring an automatic width fixes it where it is.
    r.take();
    for (WPARAM bad : {3, 4, 65534}) EXPECT_EQ(set(WM_GRE_FIELD_SET_ADJUST, field, bad), 0);
    const GreFieldInfo before = r.fieldInfo(field);
    EXPECT_EQ(set(WM_GRE_FIELD_SET_ADJUST, field, GRE_ADJUST_CENTER), 1);
    const GreFieldInfo after = r.fieldInfo(field);
    EXPECT_EQ(after.adjust, GRE_ADJUST_CENTER);
    EXPECT_EQ(after.width, static_cast<uint32_t>(before.laidRight - before.laidLeft));
    EXPECT_EQ(after.laidRight, before.laidRight);
    EXPECT_EQ(r.taken(GRE_NOTE_CHANGED), (std::vector<Seen>{r.note(field, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.detail,
                                                                    line, GRE_DETAIL_FIXED_WIDTH)}));
    // The same value again changes nothing.
    EXPECT_EQ(set(WM_GRE_FIELD_SET_ADJUST, field, GRE_ADJUST_CENTER), 1);
    EXPECT_TRUE(r.take().empty());
}

TEST_F(FieldTest, DropDownsAndOneRowFields) {
    GreFieldCreateRecord record = recordOf();
    record.flags = GRE_FIELD_CREATE_ONE_ROW;
    record.dropDown = 4;
    EXPECT_EQ(r.fieldInfo(create(record)).dropDown, -1);

    const uint32_t field = r.field(line, 0);
    EXPECT_EQ(set(WM_GRE_FIELD_SET_DROP_DOWN, field, static_cast<WPARAM>(-2)), 0);
    EXPECT_EQ(set(WM_GRE_FIELD_SET_DROP_DOWN, field, 3), 1);
    EXPECT_EQ(r.fieldInfo(field).dropDown, 3);

    // Fields of page headers and footers never grow.
    ASSERT_NE(r.group(GRE_GROUP_PAGE), 0u);
    const uint32_t pageLine = r.line(r.block(GRE_GROUP_PAGE, GRE_SLOT_FOOTER));
    GreFieldCreateRecord page = recordOf();
    page.line = pageLine;
    page.dropDown = 5;
    const uint32_t pageField = create(page);
    EXPECT_EQ(r.fieldInfo(pageField).dropDown, 0);
    EXPECT_EQ(set(WM_GRE_FIELD_SET_DROP_DOWN, pageField, 5), 1);
    EXPECT_EQ(r.fieldInfo(pageField).dropDown, 0);
}

TEST_F(FieldTest, EachSetterTellsWhatChanged) {
    const uint32_t field = r.field(line, r.formula("Name"), 100, 900);
    const uint32_t follower = r.field(line, 0, GRE_AUTOMATIC, 400, field);
    LOGFONTA font = Font("Courier New", 1200);
    GreBorders borders = {1, 0, 1, 0x0102};
    GreObjectValues suppress = {field, 2, 3};
    const uint32_t name = r.formula("Name & 'x'");
    const struct {
        const char* what;
        std::function<LRESULT()> send;
        uint32_t action, detail;
    } cases[] = {
        {"picture", [&] { return r.sendBlock(WM_GRE_FIELD_SET_PICTURE, field, reinterpret_cast<uintptr_t>("@")); },
         GRE_NOTE_CHANGED, GRE_DETAIL_PICTURE},
        {"formula", [&] { return r.sendBlock(WM_GRE_FIELD_SET_FORMULA, field, name); }, GRE_NOTE_CHANGED,
         GRE_DETAIL_FORMULA},
        {"font", [&] { return r.sendBlock(WM_GRE_FIELD_SET_FONT, field, reinterpret_cast<uintptr_t>(&font)); },
         GRE_NOTE_CHANGED, GRE_DETAIL_FONT},
        {"drop-down", [&] { return set(WM_GRE_FIELD_SET_DROP_DOWN, field, 2); }, GRE_NOTE_CHANGED, GRE_DETAIL_WIDTH},
        {"suppress repeating", [&] { return set(WM_GRE_FIELD_SET_SUPPRESS_REPEATING, field, 1); }, GRE_NOTE_CHANGED,
         GRE_DETAIL_SUPPRESS},
        {"suppress after breaks", [&] { return r.send(WM_GRE_FIELD_SET_SUPPRESS_BREAK, 0, &suppress); },
         GRE_NOTE_CHANGED, GRE_DETAIL_SUPPRESS},
        {"wrap", [&] { return set(WM_GRE_FIELD_SET_WRAP_MODE, field, 1); }, GRE_NOTE_CHANGED, GRE_DETAIL_WRAP},
        {"borders", [&] { return r.sendBlock(WM_GRE_SET_BORDERS, field, reinterpret_cast<uintptr_t>(&borders)); },
         GRE_NOTE_CHANGED, GRE_DETAIL_BORDERS},
        {"text colour", [&] { return r.sendBlock(WM_GRE_SET_TEXT_COLOR, field, 0x00FF00) == 0 ? 1 : 0; },
         GRE_NOTE_ITEM_EVENT, 3},
        {"background", [&] { return static_cast<uint32_t>(r.sendBlock(WM_GRE_SET_COLOR1, field, 0x0000FF)) == GRE_TRANSPARENT ? 1 : 0; },
         GRE_NOTE_ITEM_EVENT, 1},
        {"width", [&] { return set(WM_GRE_OBJECT_SET_WIDTH, field, 950); }, GRE_NOTE_CHANGED, GRE_DETAIL_WIDTH},
    };
    for (const auto& c : cases) {
        r.take();
        r.send(WM_GRE_SET_MODIFIED, 0);
        EXPECT_EQ(c.send(), 1) << c.what;
        const auto seen = r.take();
        const Seen expected = r.note(field, c.action, GRE_KIND_FIELD, r.detail, line, c.detail);
        EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << c.what;
        EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 1) << c.what;
        // The same again changes nothing and tells nothing (the formula is bound again).
        if (c.action == GRE_NOTE_CHANGED && c.detail != GRE_DETAIL_FORMULA) {
            c.send();
            EXPECT_TRUE(r.take().empty()) << c.what;
        }
    }
    // A move of the left edge moves the follower: the line's fields are told instead.
    r.take();
    EXPECT_EQ(set(WM_GRE_OBJECT_SET_LEFT, field, 200), 1);
    EXPECT_EQ(r.take(), (std::vector<Seen>{
                            r.note(field, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.detail, line, GRE_DETAIL_MOVED),
                            r.note(follower, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.detail, line, GRE_DETAIL_MOVED)}));
    EXPECT_EQ(r.fieldInfo(follower).laidLeft, 200 + 950);
    // Suppression after breaks reads back as it was set; the mask picks the bits.
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_SUPPRESS_BREAK, 0, static_cast<LPARAM>(field)), 2);
    GreObjectValues groupOnly = {field, 1, 1};
    r.send(WM_GRE_FIELD_SET_SUPPRESS_BREAK, 0, &groupOnly);
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_SUPPRESS_BREAK, 0, static_cast<LPARAM>(field)), 3);
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_WRAP_MODE, 0, static_cast<LPARAM>(field)), 1);
    GreBorders read = {};
    r.sendBlock(WM_GRE_GET_BORDERS, field, reinterpret_cast<uintptr_t>(&read));
    EXPECT_EQ(read.bottom, 0x0102u);
    EXPECT_EQ(r.send(WM_GRE_GET_TEXT_COLOR, 0, static_cast<LPARAM>(field)), 0x00FF00);
    EXPECT_STREQ(r.fieldInfo(field).font.lfFaceName, "Courier New");
    // The last font given is the one new fields get.
    LOGFONTA defaultFont = {};
    r.send(WM_GRE_GET_DEFAULT_FONT, 0, &defaultFont);
    EXPECT_STREQ(defaultFont.lfFaceName, "Courier New");
    EXPECT_STREQ(r.fieldInfo(r.field(line, 0)).font.lfFaceName, "Courier New");
}

TEST_F(FieldTest, DeletingAFieldLeavesTheOnesAfterItInPlace) {
    const uint32_t first = r.field(line, 0, 300, 800);
    const uint32_t second = r.field(line, 0, GRE_AUTOMATIC, 600, first);
    const uint32_t third = r.field(line, 0, GRE_AUTOMATIC, 600, second);
    r.take();
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(first)), 0);
    EXPECT_EQ(r.fieldInfo(second).left, 300u);
    EXPECT_EQ(r.fieldInfo(third).laidLeft, 900);
    EXPECT_EQ(fieldsOf(line), (std::vector<uint32_t>{second, third}));
    const auto seen = r.take();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], r.note(first, GRE_NOTE_DELETED, GRE_KIND_FIELD, r.detail, line));
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_GET_INFO, first, 0), 0);
}

TEST_F(FieldTest, ReorderingMovesAChainAndNeverMakesACycle) {
    // A(fixed) B C | D(fixed) E
    const uint32_t a = r.field(line, 0, 0, 500);
    const uint32_t b = r.field(line, 0, GRE_AUTOMATIC, 500, a);
    const uint32_t c = r.field(line, 0, GRE_AUTOMATIC, 500, b);
    const uint32_t d = r.field(line, 0, 3000, 500, c);
    const uint32_t e = r.field(line, 0, GRE_AUTOMATIC, 500, d);
    r.take();
    for (auto [anchor, moved] : {std::pair{b, b}, std::pair{c, b}, std::pair{a, r.field(r.line(r.detail), 0)}})
        EXPECT_EQ(link(anchor, moved), 0);
    EXPECT_EQ(fieldsOf(line), (std::vector<uint32_t>{a, b, c, d, e}));
    r.take();

    EXPECT_EQ(link(d, b), 1);
    EXPECT_EQ(fieldsOf(line), (std::vector<uint32_t>{a, d, b, c, e}));
    EXPECT_EQ(r.fieldInfo(b).laidLeft, 3500);
    EXPECT_EQ(r.fieldInfo(e).laidLeft, 4500);
    std::vector<Seen> told;
    for (uint32_t f : {a, d, b, c, e}) told.push_back(r.note(f, GRE_NOTE_CHANGED, GRE_KIND_FIELD, r.detail, line, GRE_DETAIL_ORDER));
    EXPECT_EQ(r.take(), told);

    // D now leads D B C E: behind one of them it would follow itself.
    EXPECT_EQ(link(e, d), 0);
    // A fixed field moved behind another one flows after it from then on.
    EXPECT_EQ(link(c, a), 1);
    EXPECT_EQ(fieldsOf(line), (std::vector<uint32_t>{d, b, c, a, e}));
    EXPECT_EQ(r.fieldInfo(a).left, GRE_AUTOMATIC);
    EXPECT_EQ(r.fieldInfo(a).laidLeft, 4500);
    EXPECT_EQ(r.fieldInfo(e).laidRight, 5500);
}

TEST_F(FieldTest, ChainsAndRoom) {
    const uint32_t a = r.field(line, 0, 0, 500);
    const uint32_t b = r.field(line, 0, GRE_AUTOMATIC, 500, a);
    const uint32_t c = r.field(line, 0, GRE_AUTOMATIC, 500, b);
    const uint32_t d = r.field(line, 0, 3000, 500, c);
    auto chain = [&](uint32_t field, uint32_t global) {
        GreFieldChainRequest request = {};
        request.field = field;
        request.global = global;
        std::vector<uint32_t> out;
        const LRESULT count = r.send(WM_GRE_FIELD_GET_CHAIN, 0, &request);
        EXPECT_EQ(static_cast<uint32_t>(count), request.count);
        if (!count) return out;
        const uint32_t* list = global ? static_cast<const uint32_t*>(GlobalLock(request.chain))
                                      : static_cast<const uint32_t*>(request.chain);
        for (const uint32_t* p = list; *p; ++p) out.push_back(*p);
        if (global) {
            GlobalUnlock(request.chain);
            GlobalFree(request.chain);
        } else {
            r.send(WM_GRE_MEM_FREE, 0, request.chain);
        }
        return out;
    };
    EXPECT_EQ(chain(c, 0), (std::vector<uint32_t>{a, b, c}));
    EXPECT_EQ(chain(a, 1), (std::vector<uint32_t>{a, b, c}));
    EXPECT_TRUE(chain(d, 0).empty());  // a run of one
    EXPECT_TRUE(chain(r.field(r.line(r.detail), 0), 0).empty());

    // Room: a field followed closely has its width; else up to the next field on the
    // right, or the column's width; report blocks offer the whole band.
    auto room = [&](uint32_t f) { return r.send(WM_GRE_GET_OBJECT_ROOM, 0, static_cast<LPARAM>(f)); };
    EXPECT_EQ(room(b), 500);
    EXPECT_EQ(room(c), 3000 - 1000);
    const LRESULT columnWidth = r.send(WM_GRE_REPORT_GET_COLUMNS) >> 16;
    ASSERT_EQ(columnWidth, 6000);
    EXPECT_EQ(room(d), columnWidth - 3000);
    ASSERT_NE(r.group(GRE_GROUP_REPORT), 0u);
    const uint32_t reportBlock = r.block(GRE_GROUP_REPORT, GRE_SLOT_HEADER);
    const uint32_t lone = r.field(r.line(reportBlock), 0, 1000, 500);
    EXPECT_EQ(room(lone), r.blockInfo(reportBlock).width - 1000);

    uint32_t parents[6] = {lone};
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_PARENTS, 0, parents), 1);
    EXPECT_EQ(parents[4], r.fieldInfo(lone).line);
    EXPECT_EQ(parents[5], reportBlock);
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_PREVIOUS, 0, static_cast<LPARAM>(c)), static_cast<LRESULT>(b));
    EXPECT_EQ(r.send(WM_GRE_FIELD_GET_PREVIOUS, 0, static_cast<LPARAM>(a)), 0);
}

TEST_F(FieldTest, MovingFieldsFixesThemAndTakesThemToOtherLines) {
    const uint32_t below = r.line(r.detail, line);
    const uint32_t a = r.field(line, 0, 400, 500);
    const uint32_t b = r.field(line, 0, GRE_AUTOMATIC, 500, a);
    const uint32_t box = r.item(WM_GRE_BOX_CREATE, r.detail, 100, 50, 300, 300);
    auto move = [&](std::vector<uint32_t> objects, int16_t dx, int16_t dy) {
        auto* list = reinterpret_cast<uint32_t*>(r.send(WM_GRE_MEM_ALLOC, 0, (objects.size() + 1) * 4));
        for (size_t i = 0; i < objects.size(); ++i) list[i] = objects[i];
        list[objects.size()] = 0;
        GreObjectBlock ob = {};
        ob.pointer = list;
        ob.fourth = GreMoveOffset(dx, dy);
        return r.send(WM_GRE_MOVE_OBJECTS, 0, &ob);
    };
    EXPECT_EQ(move({b, box}, -200, -100), 1);
    EXPECT_EQ(r.fieldInfo(b).left, 700u);  // fixed at its place and moved
    EXPECT_EQ(r.itemInfo(WM_GRE_BOX_GET_INFO, box).left, 0);
    EXPECT_EQ(r.itemInfo(WM_GRE_BOX_GET_INFO, box).top, 0);

    // Down by a line's height: the field lands in the line below, and the field that
    // flowed after it takes its place.
    const uint32_t c = r.field(line, 0, GRE_AUTOMATIC, 300, b);
    EXPECT_EQ(move({b}, 0, static_cast<int16_t>(r.lineInfo(line).height)), 1);
    EXPECT_EQ(r.fieldInfo(b).line, below);
    EXPECT_EQ(fieldsOf(line), (std::vector<uint32_t>{a, c}));
    EXPECT_EQ(fieldsOf(below), (std::vector<uint32_t>{b}));
    EXPECT_EQ(r.fieldInfo(c).left, 700u);
    EXPECT_EQ(r.fieldInfo(b).laidLeft, 700);
    // Up past the first line it lands in the first line.
    EXPECT_EQ(move({b}, 0, -30000), 1);
    EXPECT_EQ(r.fieldInfo(b).line, line);
}

TEST_F(FieldTest, FormulasTheLibraryNamedGoWhenNoFieldUsesThem) {
    HEC expressions = r.expressions();
    const uint32_t twice = r.formula("Amount * 2");
    const uint32_t shared = r.formula("Amount * 3");
    const uint32_t one = r.field(line, twice);
    const uint32_t two = r.field(line, shared, GRE_AUTOMATIC, GRE_AUTOMATIC, one);
    const uint32_t three = r.field(line, shared, GRE_AUTOMATIC, GRE_AUTOMATIC, two);
    auto alive = [&](uint32_t f) {
        return GEEGetExpressionDataType(expressions, reinterpret_cast<HEXP>(static_cast<uintptr_t>(f))) >= 0;
    };
    r.take();
    // A formula kept by another field stays; the last one to let go of it deletes it.
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, two, 0), 1);
    EXPECT_TRUE(alive(shared));
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(three)), 0);
    EXPECT_FALSE(alive(shared));
    const uint32_t name = r.formula("Name");
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, one, name), 1);
    EXPECT_FALSE(alive(twice));
    const auto bound = r.taken(GRE_NOTE_FORMULA_BOUND);
    EXPECT_NE(std::find(bound.begin(), bound.end(), r.note(one, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, twice, 0)),
              bound.end());
    EXPECT_NE(std::find(bound.begin(), bound.end(), r.note(one, GRE_NOTE_FORMULA_BOUND, GRE_KIND_FIELD, name, 0)),
              bound.end());
    // A formula with a name of its own is the user's, and stays.
    GEEERROR error = {};
    const auto named =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GEEParseString(expressions, "Amount + 1", "Plus", &error, nullptr)));
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, one, named), 1);
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, one, 0), 1);
    EXPECT_TRUE(alive(named));
}

TEST_F(FieldTest, AFieldShowingACrosstabsNameIsACrosstabField) {
    ASSERT_NE(r.crosstab("Sales"), 0u);
    const uint32_t field = r.field(line, 0);
    const struct {
        const char* formula;
        uint32_t flags;
    } cases[] = {{"Sales", GRE_FIELD_CREATE_SIMPLE | GRE_FIELD_CREATE_CROSSTAB},
                 {"Name", GRE_FIELD_CREATE_SIMPLE},
                 {"Sales & Name", 0},
                 {"'text'", GRE_FIELD_CREATE_SIMPLE}};
    for (const auto& c : cases) {
        ASSERT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, field, r.formula(c.formula)), 1);
        EXPECT_EQ(r.fieldInfo(field).flags & 7u, c.flags) << c.formula;
    }
    EXPECT_EQ(r.sendBlock(WM_GRE_FIELD_SET_FORMULA, field, 0), 1);
    EXPECT_EQ(r.fieldInfo(field).flags & 7u, 0u);
}

TEST_F(FieldTest, FieldsFollowTheInputsTheyShow) {
    const uint32_t field = r.field(line, r.formula("Name"));
    const int32_t width = r.fieldInfo(field).laidRight;
    // A longer name makes the field's design text longer.
    EXPECT_EQ(r.sendBlock(WM_GRE_INPUT_SET_NAME, r.name, reinterpret_cast<uintptr_t>("CustomerName")), 1);
    EXPECT_GT(r.fieldInfo(field).laidRight, width);
    char text[32] = {};
    GreFieldInfo info = {};
    info.textBuffer = text;
    info.textSize = sizeof text;
    r.sendBlock(WM_GRE_FIELD_GET_INFO, field, reinterpret_cast<uintptr_t>(&info));
    EXPECT_STREQ(text, "CustomerName");
    // A deleted input leaves the field without a formula, 500 wide.
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(r.name)), 0);
    EXPECT_EQ(r.fieldInfo(field).formula, 0u);
    EXPECT_EQ(r.fieldInfo(field).laidRight - r.fieldInfo(field).laidLeft, 500);
}


// Linked fields moved together: a fixed field A at 400 (500 wide), B flowing after
// it (600 wide), C flowing after B (300 wide), and below them a line whose only field
// X flows from the line's start. Each case moves some of them by +100 across and,
// when down, by one line's height.
TEST(FieldMoveTest, LinkedFieldsMoveTogetherInOrderAndStayLinked) {
    enum { A, B, C };
    struct Case {
        const char* what;
        std::vector<int> moved;  // in the order of the list
        bool down;
        std::vector<int> landed;  // the moved fields in their new line, in order
        std::vector<int32_t> lefts;  // laid lefts of A, B, C after the move
    };
    const Case cases[] = {
        {"two down", {A, B}, true, {A, B}, {500, 1000, 400}},
        {"three down", {A, B, C}, true, {A, B, C}, {500, 1000, 1600}},
        {"three down, listed backwards", {C, B, A}, true, {A, B, C}, {500, 1000, 1600}},
        {"three across", {A, B, C}, false, {A, B, C}, {500, 1000, 1600}},
        {"the last two down", {B, C}, true, {B, C}, {400, 1000, 1600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleReport r;
        const uint32_t top = r.line(r.detail);
        const uint32_t below = r.line(r.detail, top);
        const uint32_t x = r.field(below, 0, GRE_AUTOMATIC, 200);
        uint32_t f[3];
        f[A] = r.field(top, 0, 400, 500);
        f[B] = r.field(top, 0, GRE_AUTOMATIC, 600, f[A]);
        f[C] = r.field(top, 0, GRE_AUTOMATIC, 300, f[B]);
        const int16_t dy = c.down ? static_cast<int16_t>(r.lineInfo(top).height) : 0;
        auto* list = reinterpret_cast<uint32_t*>(r.send(WM_GRE_MEM_ALLOC, 0, (c.moved.size() + 1) * 4));
        for (size_t i = 0; i < c.moved.size(); ++i) list[i] = f[c.moved[i]];
        GreObjectBlock ob = {};
        ob.pointer = list;
        ob.fourth = GreMoveOffset(100, dy);
        ASSERT_EQ(r.send(WM_GRE_MOVE_OBJECTS, 0, &ob), 1);

        const uint32_t target = c.down ? below : top;
        std::vector<uint32_t> expected;
        for (int i : c.landed) expected.push_back(f[i]);
        if (c.down) expected.push_back(x);
        std::vector<uint32_t> fields;
        for (uint32_t h = r.lineInfo(target).firstField; h && fields.size() < 8; h = r.fieldInfo(h).next)
            fields.push_back(h);
        if (!c.down) fields.erase(fields.begin() + 3, fields.end());
        EXPECT_EQ(fields, expected);
        for (int i : {A, B, C}) EXPECT_EQ(r.fieldInfo(f[i]).laidLeft, c.lefts[i]) << "field " << i;
        // The first moved field is fixed where it went; the others flow after it.
        EXPECT_EQ(r.fieldInfo(f[c.landed[0]]).left, static_cast<uint32_t>(c.lefts[c.landed[0]]));
        for (size_t i = 1; i < c.landed.size(); ++i) EXPECT_EQ(r.fieldInfo(f[c.landed[i]]).left, GRE_AUTOMATIC);
        // The field that already stood below keeps its place.
        EXPECT_EQ(r.fieldInfo(x).laidLeft, 0);
        GreFieldChainRequest request = {};
        request.field = f[c.landed.back()];
        ASSERT_EQ(static_cast<size_t>(r.send(WM_GRE_FIELD_GET_CHAIN, 0, &request)), c.landed.size());
        const auto* chain = static_cast<const uint32_t*>(request.chain);
        EXPECT_EQ(std::vector<uint32_t>(chain, chain + c.landed.size()),
                  std::vector<uint32_t>(expected.begin(), expected.begin() + c.landed.size()));
        r.send(WM_GRE_MEM_FREE, 0, request.chain);

        // Saved and opened again, the moved fields keep their order, places and links.
        EngineWindow second;
        ASSERT_NE(LoadFromMemory(second, SaveToMemory(r.engine)), 0);
        const GreEngineContext* ctx = second.ctx();
        const auto* block =
            GreRecordAs<GreBlockRec>(ctx, ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL], GRE_KIND_BLOCK);
        ASSERT_NE(block, nullptr);
        const auto* line = GreRecordAs<GreLineRec>(ctx, block->firstLine, GRE_KIND_LINE);
        if (c.down) line = GreRecordAs<GreLineRec>(ctx, line->next, GRE_KIND_LINE);
        ASSERT_NE(line, nullptr);
        const auto* field = GreRecordAs<GreFieldRec>(ctx, line->firstField, GRE_KIND_FIELD);
        for (size_t i = 0; i < c.landed.size(); ++i) {
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->laidLeft, c.lefts[c.landed[i]]) << "reopened field " << i;
            EXPECT_EQ(field->left, i ? GRE_AUTOMATIC : static_cast<uint32_t>(c.lefts[c.landed[0]]));
            field = GreRecordAs<GreFieldRec>(ctx, field->next, GRE_KIND_FIELD);
        }
    }
}

}  // namespace
