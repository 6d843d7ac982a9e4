// The report clipboard: the block that a copy puts on the clipboard, byte for byte,
// pasting it into the same and into another engine window, blocks that another
// program put there, and pictures of embedded objects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "file_fixture.h"
#include "greclipfmt.h"

namespace {

// Windows gives the same number for the same registered name, so asking again on each call yields
// the format the engine uses under that name.
UINT Format() { return RegisterClipboardFormatA("Velmora:Report"); }

// The report block on the clipboard, or nothing.
Bytes ClipboardBlock() {
    Bytes out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE data = GetClipboardData(Format())) out = BytesOf(data);
    CloseClipboard();
    return out;
}

// Once SetClipboardData succeeds the memory belongs to the system, so it is not freed here. A
// failed assertion leaves this helper only; the calling test goes on.
void PutOnClipboard(UINT format, const Bytes& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(format, Global(bytes));
    CloseClipboard();
}

// The text is copied into the string before the unlock, since the pointer is good only while the
// clipboard is open and the memory locked. A clipboard without text gives an empty string.
std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// A zero expression handle gives an empty text without asking the library, so a field without a
// formula shows as "" in a layout.
std::string Text(const Report& report, uint32_t expression) {
    char text[80] = {};
    if (expression)
        GEEGetExpressionText(report.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(expression)), sizeof text, text);
    return text;
}

// Each test gets a fresh SampleReport. The member total must stay declared after r, because its
// initialiser creates the formula in that report. It is a named formula, which is what makes a
// copied field of it carry the name "Total()".
struct ClipboardTest : ::testing::Test {
    SampleReport r;
    uint32_t total = r.formula("Amount * 2", "Total");

    // The count goes in wParam and a pointer to the handles in lParam. The engine sees them in the
    // order given, which need not be the order in which they stand in the report.
    LRESULT copy(std::vector<uint32_t> handles) {
        return r.send(WM_GRE_CLIPBOARD_COPY, handles.size(), handles.data());
    }
    const GreBlockRec* block(const GreEngineContext* ctx, uint32_t handle) {
        return GreRecordAs<GreBlockRec>(ctx, handle, GRE_KIND_BLOCK);
    }
    // The lines of a block with their fields' data formula texts.
    static std::vector<std::vector<std::string>> Layout(const Report& report, uint32_t blockHandle) {
        std::vector<std::vector<std::string>> lines;
        const GreEngineContext* ctx = report.ctx();
        const auto* b = GreRecordAs<GreBlockRec>(ctx, blockHandle, GRE_KIND_BLOCK);
        // Both walks follow the next links until GreRecordAs gives no record; a handle that is not
        // a block starts at 0 and yields no lines. A line without fields still adds an empty list,
        // so {{"Name"}, {}, {"Amount"}} means three lines with a bare one in the middle.
        for (uint32_t l = b ? b->firstLine : 0; auto* line = GreRecordAs<GreLineRec>(ctx, l, GRE_KIND_LINE); l = line->next) {
            lines.emplace_back();
            for (uint32_t f = line->firstField; auto* field = GreRecordAs<GreFieldRec>(ctx, f, GRE_KIND_FIELD); f = field->next)
                lines.back().push_back(Text(report, field->formula));
        }
        return lines;
    }
};

// One field of a named formula: the block's head, its one record and its name slot.
TEST_F(ClipboardTest, OneFieldMakesTheBlockOfTheFormat) {
    const uint32_t field = r.field(r.line(r.detail), total, 500, 1000);
    // Clearing the modified mark and emptying the list of notes after the field is made lets the
    // next checks see the effects of the copy alone.
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    ASSERT_EQ(copy({field}), 1);
    EXPECT_EQ(r.send(WM_GRE_GET_MODIFIED), 0) << "a copy changes nothing";
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(0, GRE_NOTE_CLIPBOARD_FORMAT, Format())})) << "the format made known";
    const Bytes b = ClipboardBlock();
    // The size is the sum of its parts: a head of 773 bytes, one record of 710 and one name slot
    // of 8. The slot therefore starts at 773 + 710 = 1483 and just holds the 7 characters of
    // "Total()" with their terminator.
    ASSERT_EQ(b.size(), 1491u);
    EXPECT_EQ(TextAt(b, 0), "GRCB");
    EXPECT_EQ(b[5], 4);
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(Get32(b, GRE_CB_FIXED), 1491u);
    EXPECT_EQ(Get32(b, GRE_CB_SLOT), 8u);
    EXPECT_EQ(Get32(b, GRE_CB_NAMES), 1483u);
    // The record count stands one above the records present: one field gives 2. The damage test
    // below relies on this when it writes 1 for a block without records.
    EXPECT_EQ(Get32(b, GRE_CB_RECORDS), 2u);
    EXPECT_EQ(Get32(b, GRE_CB_FIELDS), 1u);
    EXPECT_EQ(Get32(b, GRE_CB_LINES), 0u);
    EXPECT_EQ(Get16(b, GRE_CB_BLANK), 32);
    EXPECT_EQ(Get16(b, 773), GRE_KIND_FIELD);
    EXPECT_EQ(Get32(b, 775), field);
    EXPECT_EQ(Get32(b, 773 + GRE_CBF_LEFT), 500u);
    // No line was copied, yet the field's record holds the number of the line it stood on, counted
    // from 1. Pasting free fields uses that number to place them.
    EXPECT_EQ(Get32(b, 773 + GRE_CBF_LINE), 1u);
    EXPECT_EQ(TextAt(b, 1483), "Total()");
    EXPECT_EQ(r.send(WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD), 1);
}

// 91 boxes fill the format's fixed part; 92 are refused, and the clipboard keeps
// what it held.
TEST_F(ClipboardTest, TooLargeASelectionLeavesTheClipboardAsItWas) {
    std::vector<uint32_t> boxes;
    for (int i = 0; i < 92; ++i) boxes.push_back(r.item(WM_GRE_BOX_CREATE, r.detail, i, 0, 10, 10));
    const std::string text = "the user's own text";
    PutOnClipboard(CF_TEXT, Bytes(text.begin(), text.end() + 1));
    // WatchBoxes collects the message boxes shown during the copy, so the test can check that the
    // refusal tells the user exactly once.
    std::vector<Box> shown = WatchBoxes([&] { EXPECT_EQ(copy(boxes), 0); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Report");
    EXPECT_EQ(shown[0].text, "Too many objects selected for clipboard. \nSelect fewer objects.");
    EXPECT_EQ(ClipboardText(), text);
    boxes.pop_back();
    ASSERT_EQ(copy(boxes), 1);
    // Boxes need no name slots, so the size is 773 + 91 * 710 = 65383. A 92nd record would bring
    // it to 66093.
    EXPECT_EQ(ClipboardBlock().size(), 65383u);
    EXPECT_EQ(copy({r.detail, 0}), 0) << "nothing that travels";
}

// Copied and pasted in the same report: every value comes along, expressions too.
TEST_F(ClipboardTest, PastingInTheSameReportKeepsEveryValue) {
    // The folder is declared before the report so that it is destroyed after it: files that the
    // report's pictures refer to stay in place as long as the report lives.
    TempFolder folder("gre-clipboard-tests");
    FullReport full(folder);
    const GreEngineContext* ctx = full.ctx();
    const auto* second = GreRecordAs<GreLineRec>(ctx, full.secondLine, GRE_KIND_LINE);
    const uint32_t condition = second->condition;
    // The selection mixes kinds on purpose: two lines, two fields, a box, two pictures and a
    // graph. The counts checked on the target block below follow from it, and they also require
    // that the footer held none of these before.
    const std::vector<uint32_t> selection = {full.firstLine, full.nameField, full.amountField, full.secondLine,
                                             full.boxB, full.embedded, full.linked, full.ownGraph};
    ASSERT_EQ(full.send(WM_GRE_CLIPBOARD_COPY, selection.size(), selection.data()), 1);
    const uint32_t target = full.block(GRE_GROUP_REPORT, GRE_SLOT_FOOTER);
    ASSERT_EQ(full.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(target)), 1);
    EXPECT_EQ(full.send(WM_GRE_GET_MODIFIED), 1);
    const auto* pasted = GreRecordAs<GreBlockRec>(ctx, target, GRE_KIND_BLOCK);
    ASSERT_EQ(pasted->lineCount, 2u);
    EXPECT_EQ(pasted->boxCount, 1u);
    EXPECT_EQ(pasted->pictureCount, 2u);
    EXPECT_EQ(pasted->graphCount, 1u);
    // The second line comes out empty because neither of the selected fields stands on it; the
    // line itself must still be pasted.
    EXPECT_EQ(Layout(full, target), (std::vector<std::vector<std::string>>{{"Name", "Amount"}, {}}));
    const auto* line1 = GreRecordAs<GreLineRec>(ctx, pasted->firstLine, GRE_KIND_LINE);
    const auto* line2 = GreRecordAs<GreLineRec>(ctx, line1->next, GRE_KIND_LINE);
    EXPECT_EQ(line2->condition, condition) << "the same report keeps the line's condition";
    EXPECT_EQ(line2->minimumHeight, 400);
    EXPECT_EQ(line2->flags & (GRE_LINE_BLANK_SUPPRESS | GRE_LINE_ALTERNATE), GRE_LINE_BLANK_SUPPRESS | GRE_LINE_ALTERNATE);
    EXPECT_EQ(line2->colour1, 0x00E0E0E0u);
    const auto* name = GreRecordAs<GreFieldRec>(ctx, line1->firstField, GRE_KIND_FIELD);
    const auto* original = GreRecordAs<GreFieldRec>(ctx, full.nameField, GRE_KIND_FIELD);
    EXPECT_EQ(Text(full, name->formula), Text(full, original->formula));
    EXPECT_EQ(std::memcmp(name->borders, original->borders, sizeof name->borders), 0);
    EXPECT_EQ(name->colour1, original->colour1);
    EXPECT_EQ(name->flags & GRE_FIELD_WRAP, GRE_FIELD_WRAP);
    // The fonts are compared through the info message, which gives the font itself rather than
    // whatever the record uses to refer to it.
    GreFieldInfo a = full.fieldInfo(line1->firstField), b = full.fieldInfo(full.nameField);
    EXPECT_EQ(std::memcmp(&a.font, &b.font, sizeof a.font), 0);
    const auto* amount = GreRecordAs<GreFieldRec>(ctx, name->next, GRE_KIND_FIELD);
    EXPECT_STREQ(amount->picture, "#,##0.00");
    EXPECT_EQ(amount->left, 2000u);
    // The embedded object was copied, the linked picture keeps its input.
    bool object = false, linked = false;
    // The pictures may come in either order, so the loop tells them apart by what they hold. An
    // embedded object must have the source's size but another handle, which shows a copy and not a
    // shared object; a linked picture must name the same input as before.
    for (uint32_t p = pasted->firstPicture; auto* picture = GreRecordAs<GrePictureRec>(ctx, p, GRE_KIND_PICTURE); p = picture->item.next) {
        if (picture->object) object = GoomGetObjectSize(picture->object) == GoomGetObjectSize(full.object) && picture->object != full.object;
        if (picture->symbol) linked = picture->symbol == full.photo;
    }
    EXPECT_TRUE(object);
    EXPECT_TRUE(linked);
    const auto* graph = GreRecordAs<GreGraphRec>(ctx, pasted->firstGraph, GRE_KIND_GRAPH);
    const auto* own = GreRecordAs<GreGraphRec>(ctx, full.ownGraph, GRE_KIND_GRAPH);
    // Expression handles may be compared directly here because source and copy live in one report.
    // Between two reports the same number would mean nothing.
    EXPECT_EQ(graph->rowFormulas[0], own->rowFormulas[0]);
    EXPECT_EQ(graph->series[0].expression, own->series[0].expression);
    EXPECT_EQ(graph->width, own->width);
}

// Into another engine window: data formulas are made again by name, expressions of
// the source report are left behind.
TEST_F(ClipboardTest, PastingIntoAnotherReportRebuildsFormulasByName) {
    const uint32_t l = r.line(r.detail);
    const uint32_t field = r.field(l, total);
    // Field and line each get a condition besides the data formula. These are the expressions that
    // must not reach the other report, where their handles belong to nothing.
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, field, r.formula("Amount > 0"));
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, l, r.formula("Amount > 1"));
    ASSERT_EQ(copy({l, field}), 1);

    SampleReport other;
    // The second report has its own Total with another body. If the paste carried the expression
    // instead of the name, the field would read "Amount * 2" and not "Total()".
    other.formula("Amount * 3", "Total");
    ASSERT_EQ(other.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(other.detail)), 1);
    const GreEngineContext* ctx = other.ctx();
    const auto* line = GreRecordAs<GreLineRec>(ctx, GreRecordAs<GreBlockRec>(ctx, other.detail, GRE_KIND_BLOCK)->firstLine, GRE_KIND_LINE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->condition, 0u);
    const auto* pasted = GreRecordAs<GreFieldRec>(ctx, line->firstField, GRE_KIND_FIELD);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(Text(other, pasted->formula), "Total()") << "a call of the other report's formula of that name";
    EXPECT_EQ(pasted->condition, 0u);
}

// A report closed and another opened in the same window: the block's expressions
// belong to a report that is gone.
TEST_F(ClipboardTest, APasteAfterAnotherReportWasOpenedLeavesTheOldExpressions) {
    const uint32_t l = r.line(r.detail);
    const uint32_t field = r.field(l, r.formula("Name"));
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, field, r.formula("Amount > 0"));
    r.sendBlock(WM_GRE_SET_OBJECT_FORMULA, l, r.formula("Amount > 1"));
    ASSERT_EQ(copy({l, field}), 1);
    // Pasted into the report that made the block, first: its expressions come along.
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(r.footer1)), 1);
    const GreEngineContext* before = r.ctx();
    const auto* same = GreRecordAs<GreLineRec>(before, GreRecordAs<GreBlockRec>(before, r.footer1, GRE_KIND_BLOCK)->firstLine, GRE_KIND_LINE);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Text(r, same->condition), "Amount > 1");
    EXPECT_EQ(Text(r, GreRecordAs<GreFieldRec>(before, same->firstField, GRE_KIND_FIELD)->condition), "Amount > 0");
    // The stream is taken after the first paste, so the loaded report has the conditioned line in
    // its detail block as well as the pasted one in the footer.
    const Bytes stream = SaveToMemory(r.engine);
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, static_cast<LPARAM>(r.handle)), 0);
    ASSERT_NE(LoadFromMemory(r.engine, stream), 0);
    // Context and detail handle are fetched anew, since those read earlier belong to the deleted
    // report.
    const GreEngineContext* ctx = r.ctx();
    const uint32_t detail = ctx->blocks[GRE_GROUP_DETAIL][GRE_SLOT_DETAIL];
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(detail)), 1);
    // A paste onto a block puts its lines ahead of those already there. The loaded detail line
    // still has the condition "Amount > 1", so a first line without a condition can only be the
    // pasted one.
    const auto* first = GreRecordAs<GreLineRec>(ctx, GreRecordAs<GreBlockRec>(ctx, detail, GRE_KIND_BLOCK)->firstLine, GRE_KIND_LINE);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->condition, 0u);
    const auto* pasted = GreRecordAs<GreFieldRec>(ctx, first->firstField, GRE_KIND_FIELD);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->condition, 0u);
    EXPECT_EQ(Text(r, pasted->formula), "Name");
}

// Fields of lines 3 and 5 pasted onto line 1 of a block of two lines: a third line
// is made, and they keep their distance.
TEST_F(ClipboardTest, FreeFieldsKeepTheDistanceOfTheirLines) {
    std::vector<uint32_t> lines;
    for (int i = 0; i < 5; ++i) lines.push_back(r.line(r.detail, lines.empty() ? 0 : lines.back()));
    const uint32_t name = r.formula("Name"), amount = r.formula("Amount");
    const uint32_t a = r.field(lines[2], name, 100), b = r.field(lines[4], amount, 300);
    // The later field is named first to show that line numbers, not the order of the selection,
    // decide where the fields go.
    ASSERT_EQ(copy({b, a}), 1);
    const uint32_t l1 = r.line(r.footer1);
    r.line(r.footer1, l1);
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(l1)), 1);
    EXPECT_EQ(Layout(r, r.footer1), (std::vector<std::vector<std::string>>{{"Name"}, {}, {"Amount"}}));
    // Without a target line they go to their own line numbers.
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(r.header2)), 1);
    EXPECT_EQ(Layout(r, r.header2), (std::vector<std::vector<std::string>>{{}, {}, {"Name"}, {}, {"Amount"}}));
}

TEST_F(ClipboardTest, TabSettingsOfTheOneCopiedFieldGoToOtherFields) {
    const uint32_t l = r.line(r.detail);
    const uint32_t source = r.field(l, r.formula("Name")), f1 = r.field(l, 0, 2000), f2 = r.field(l, 0, 4000);
    // The settings are a 4-byte head followed by as many entries as its count says, so the buffer
    // is sized for one entry and aligned for the cast.
    alignas(4) uint8_t bytes[4 + sizeof(GreTabEntry)] = {};
    auto* tabs = reinterpret_cast<GreTabSettings*>(bytes);
    tabs->count = 1;
    tabs->entries[0] = {0, 900, GRE_ADJUST_RIGHT, 2, 0};
    r.sendBlock(WM_GRE_FIELD_SET_TABS, source, reinterpret_cast<uintptr_t>(tabs));
    ASSERT_EQ(copy({source}), 1);
    // The zero handle between the two fields must be passed over without stopping the rest: f1 and
    // f2 both end up with the one tab.
    const uint32_t targets[3] = {f1, 0, f2};
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE_TABS, 3, targets), 1);
    for (uint32_t f : {f1, f2}) EXPECT_EQ(r.send(WM_GRE_FIELD_GET_TAB_COUNT, 0, static_cast<LPARAM>(f)), 1);
    // With two fields on the clipboard it is no longer clear whose tabs are meant, so the query
    // answers 0 and the paste of tabs is refused.
    ASSERT_EQ(copy({source, f1}), 1);
    EXPECT_EQ(r.send(WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD), 0);
    EXPECT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE_TABS, 3, targets), 0);
}

// Blocks that another program put on the clipboard: nothing is made from one that
// does not hold what it says.
TEST_F(ClipboardTest, ABlockThatDoesNotHoldWhatItSaysMakesNothing) {
    const uint32_t l = r.line(r.detail);
    const uint32_t field = r.field(l, total);
    r.item(WM_GRE_BOX_CREATE, r.detail, 0, 0, 100, 100);
    const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, r.detail, 0, 0, 100, 100);
    TempFolder folder("gre-clipboard-damage");
    WriteBytes(folder.file("p.bmp"), BitmapFile(4, 4));
    const GoomObject object = GoomPasteFrom(r.engine.hwnd(), static_cast<GoomClient>(r.send(WM_GRE_GET_OBJECT_CLIENT)),
                                            folder.file("p.bmp").c_str());
    // The picture needs an embedded object, or the block would have no object bytes whose offset
    // and size the last cases could spoil.
    r.sendBlock(WM_GRE_PICTURE_SET_OBJECT, picture, object);
    ASSERT_EQ(copy({l, field, picture}), 1);
    const Bytes good = ClipboardBlock();
    ASSERT_FALSE(good.empty());
    // Records follow the 773-byte head at steps of 710, here in the order line, field, picture:
    // 773, 1483 and 2193. The two kind checks below make sure of that order before any offset is
    // used for damage.
    const uint32_t line = 773, fieldAt = 773 + 710, pictureAt = 773 + 1420;
    ASSERT_EQ(Get16(good, fieldAt), GRE_KIND_FIELD);
    ASSERT_EQ(Get16(good, pictureAt), GRE_KIND_PICTURE);
    // Each case spoils one value of a block that is otherwise good. The flag wide selects a 32-bit
    // write, else 16 bits are written. The values are chosen against this block: it has one field,
    // so name slot 5 does not exist, and no boxes, so a count of 3 disagrees with the records.
    const struct {
        const char* name;
        size_t at;
        uint32_t value;
        bool wide;
    } damage[] = {
        {"magic", 0, 'X', false},
        {"no fixed part", GRE_CB_FIXED, 0, true},
        {"fixed part beyond the block", GRE_CB_FIXED, 0x00FFFFFF, true},
        {"no records", GRE_CB_RECORDS, 1, true},
        {"more records than the block", GRE_CB_RECORDS, 40000, true},
        {"counts that do not add up", GRE_CB_BOXES, 3, true},
        {"a name slot beyond the fields", fieldAt + GRE_CBF_SLOT, 5, true},
        {"33 tab entries", fieldAt + GRE_CBF_TABS, 33, false},
        {"a line far below", fieldAt + GRE_CBF_LINE, 0x7FFFFFFF, true},
        {"a line's fields beyond the records", line + GRE_CBL_FIELDS, 99, true},
        {"object bytes beyond the block", pictureAt + GRE_CBP_OFFSET, 0x7FFFFF00, true},
        {"object bytes too many", pictureAt + GRE_CBP_SIZE, 0x10000000, true},
        {"an unknown kind", pictureAt, 4, false},
        {"an unended picture", fieldAt + GRE_CBF_PICTURE + 63, 'x', false},
    };
    // The record is read through this pointer after every paste, so the comparisons see the
    // block's current counts and not a snapshot.
    const GreBlockRec* detail = GreRecordAs<GreBlockRec>(r.ctx(), r.detail, GRE_KIND_BLOCK);
    const uint32_t lines = detail->lineCount, pictures = detail->pictureCount;
    for (const auto& d : damage) {
        Bytes bad = good;
        if (d.wide) Put32(bad, d.at, d.value);
        else Put16(bad, d.at, static_cast<uint16_t>(d.value));
        // A single write at the end of the 64-byte picture text would leave an earlier terminator
        // in place, so all its bytes are filled here.
        if (std::string(d.name) == "an unended picture") std::memset(bad.data() + fieldAt + GRE_CBF_PICTURE, 'x', 64);
        PutOnClipboard(Format(), bad);
        EXPECT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(r.detail)), 0) << d.name;
        // The line comes before the field and the picture in the block. A paste that noticed
        // damage in a later record only after making the line would show up here as one line too
        // many.
        EXPECT_EQ(detail->lineCount, lines) << d.name;
        EXPECT_EQ(detail->pictureCount, pictures) << d.name;
    }
    // The undamaged block must still paste. This shows that the refusals came from the damage and
    // that they left the engine able to paste.
    PutOnClipboard(Format(), good);
    EXPECT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(r.detail)), 1);
    EXPECT_EQ(detail->lineCount, lines + 1);
}

// A picture of another program on the clipboard becomes a picture of the report at
// the object's own size.
TEST_F(ClipboardTest, AnEmbeddedObjectOnTheClipboardBecomesAPicture) {
    const Bytes file = BitmapFile(40, 20);
    // CF_DIB holds a bitmap without its file header, so the bytes start right after
    // BITMAPFILEHEADER.
    PutOnClipboard(CF_DIB, Bytes(file.begin() + sizeof(BITMAPFILEHEADER), file.end()));
    ASSERT_EQ(r.send(WM_GRE_CLIPBOARD_PASTE, 0, static_cast<LPARAM>(r.detail)), 1);
    const GreEngineContext* ctx = r.ctx();
    const auto* detail = GreRecordAs<GreBlockRec>(ctx, r.detail, GRE_KIND_BLOCK);
    ASSERT_EQ(detail->pictureCount, 1u);
    const auto* picture = GreRecordAs<GrePictureRec>(ctx, detail->firstPicture, GRE_KIND_PICTURE);
    ASSERT_NE(picture->object, 0u);
    RECT bounds = {};
    GoomQueryBounds(picture->object, &bounds);
    // The factor 3937 / 10000 turns hundredths of a millimetre into thousandths of an inch, cut to
    // a whole number: 2540 gives 999. The product is taken in 64 bits so that large bounds do not
    // overflow. The height uses the negated bottom because the bounds run downwards into negative
    // values.
    EXPECT_EQ(picture->width, static_cast<int32_t>(static_cast<int64_t>(bounds.right - bounds.left) * 3937 / 10000));
    EXPECT_EQ(picture->height, static_cast<int32_t>(static_cast<int64_t>(-bounds.bottom) * 3937 / 10000));
    // Empty bounds would satisfy the two comparisons above with zeros, so the width is also
    // required to be positive.
    EXPECT_GT(picture->width, 0);
}

}  // namespace
