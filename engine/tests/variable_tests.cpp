// Report variables through the engine messages: creation and its refusals, names and
// types with their named items, the values of a run, the reset at run start, deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "ferrity.h"
#include "gregee.h"
#include "grevariable.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// The longest name taken and the shortest one refused for its length; creation and renaming are
// both tried with this pair.
const std::string k64(64, 'v');
const std::string k65(65, 'v');

// A picture object of the client: a one-pixel bitmap file pasted in.
GoomObject Picture(GoomClient client) {
    char folder[MAX_PATH] = {}, path[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    // With 0 as its number this call creates an empty file to reserve the name, which is why the
    // file is opened below with CREATE_ALWAYS.
    GetTempFileNameA(folder, "bmp", 0, path);
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    // Bitmap rows are padded to a multiple of four bytes: three bytes of colour in the order blue,
    // green, red, then one of padding.
    const unsigned char pixel[4] = {0, 0, 255, 0};
    info.biSize = sizeof info;
    info.biWidth = info.biHeight = 1;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    // The pixels start right behind both headers, at 14 + 40 = 54 bytes, and the whole file is 58.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof pixel;
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, &file, sizeof file, &written, nullptr);
    WriteFile(h, &info, sizeof info, &written, nullptr);
    WriteFile(h, pixel, sizeof pixel, &written, nullptr);
    CloseHandle(h);
    // The file is deleted right after the paste, so the object has to stand without it.
    const GoomObject object = GoomPasteFrom(nullptr, client, path);
    DeleteFileA(path);
    return object;
}

// Each test gets its own Report, and the helpers send to that one, so variables and the run flag
// never carry over between tests.
struct VariableTest : ::testing::Test {
    Report r;

    // The data type of the variable's named item, -1 without one.
    int itemType(uint32_t variable) {
        // Reads the engine's record directly. A variable that isn't found and one whose expression
        // is 0 both give -1.
        const auto* rec = GreRecordAs<GreVariableRec>(r.ctx(), variable, GRE_KIND_VARIABLE);
        return rec && rec->expression ? GEEGetExpressionDataType(r.expressions(), GreHexp(rec->expression)) : -1;
    }
    std::string name(uint32_t variable) {
        // Room for 64 characters and the terminator, the longest name a variable can have.
        char buffer[65] = {};
        return r.sendBlock(WM_GRE_VARIABLE_GET_NAME, variable, reinterpret_cast<uintptr_t>(buffer)) ? buffer : "(none)";
    }
    LRESULT rename(uint32_t variable, const std::string& text) {
        return r.sendBlock(WM_GRE_VARIABLE_SET_NAME, variable, reinterpret_cast<uintptr_t>(text.c_str()));
    }
    // What the pointer means depends on the variable's type: a 13-byte cell for a number or date,
    // a C string for a text, and for an object the handle itself in place of an address.
    LRESULT set(uint32_t variable, const void* value) {
        return r.sendBlock(WM_GRE_VARIABLE_SET_VALUE_TEXT, variable, reinterpret_cast<uintptr_t>(value));
    }
    LRESULT length(uint32_t variable) { return r.send(WM_GRE_VARIABLE_GET_VALUE_LENGTH, 0, variable); }
    // Only for text variables, since the buffer is read as a C string. "(failed)" keeps a refused
    // call apart from a text that is empty.
    std::string value(uint32_t variable) {
        char buffer[256] = {};
        return r.sendBlock(WM_GRE_VARIABLE_GET_VALUE_TEXT, variable, reinterpret_cast<uintptr_t>(buffer)) ? buffer
                                                                                                          : "(failed)";
    }
    // A formula's number as a long, or -999 for null and -1000 when it fails.
    int32_t evaluate(const char* formula) {
        unsigned char cell[13] = {};
        HEXP e = GEEParseString(r.expressions(), formula, "", nullptr, nullptr);
        if (!e || !GEEEvaluateExpression(r.expressions(), e, sizeof cell, cell)) return -1000;
        return ToolsNumIsNull(cell) ? -999 : ToolsNumToLong(cell);
    }
};

TEST_F(VariableTest, CreationChecksNameAndTypeAndAppends) {
    ASSERT_NE(r.input("Amount", GRE_TYPE_NUMBER), 0u);
    // The order of the cases matters: "rate" is refused because "Rate" was made earlier, and
    // "AMOUNT" because of the input above. Both differ only in case from the name they clash with.
    const struct {
        std::string name;
        uint16_t type;
        bool made;
    } cases[] = {
        {"Rate", GRE_TYPE_NUMBER, true},  {"When", GRE_TYPE_DATE, true},    {k64, GRE_TYPE_STRING, true},
        {"Logo", GRE_TYPE_OBJECT, true},  {k65, GRE_TYPE_STRING, false},    {"", GRE_TYPE_NUMBER, false},
        {"AMOUNT", GRE_TYPE_NUMBER, false}, {"rate", GRE_TYPE_STRING, false}, {"Two", 2, false},
        {"Zero", 0, false},               {"Six", 6, false},
    };
    // One slot for each accepted case. Another accepted case needs a larger array and new bounds
    // in the index checks below.
    uint32_t made[4] = {};
    int n = 0;
    for (const auto& c : cases) {
        // Drops earlier notices, so that the checks below see only what this one creation sent.
        r.take();
        const uint32_t variable = r.variable(c.name.c_str(), c.type);
        EXPECT_EQ(variable != 0, c.made) << c.name << " " << c.type;
        if (!variable) {
            EXPECT_TRUE(r.take().empty()) << c.name;
            continue;
        }
        made[n++] = variable;
        EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(variable, GRE_NOTE_CREATED, GRE_KIND_VARIABLE)})) << c.name;
        EXPECT_EQ(r.send(WM_GRE_VARIABLE_GET_TYPE, 0, variable), c.type);
        EXPECT_EQ(name(variable), c.name);
        EXPECT_EQ(r.send(WM_GRE_FIND_VARIABLE, 0, c.name.c_str()), static_cast<LRESULT>(variable));
    }
    // Named items of the library's types; none for the object variable.
    EXPECT_EQ(itemType(made[0]), GEE_TYPE_NUMBER);
    EXPECT_EQ(itemType(made[1]), GEE_TYPE_DATETIME);
    EXPECT_EQ(itemType(made[2]), GEE_TYPE_STRING);
    EXPECT_EQ(itemType(made[3]), -1);
    // New variables go to the end of the list.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.send(WM_GRE_VARIABLE_FROM_INDEX, i + 1), static_cast<LRESULT>(made[i]));
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_FROM_INDEX, 5), 0);
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_FROM_INDEX, 0), 0);
    EXPECT_EQ(r.ctx()->modified, 1);

    // Creation goes on during a run; without a report nothing is made.
    r.ctx()->runOpen = 1;
    EXPECT_NE(r.variable("Late"), 0u);
    EngineWindow bare;
    EXPECT_EQ(bare.send(WM_GRE_VARIABLE_CREATE, GRE_TYPE_NUMBER, "Name"), 0);
}

TEST_F(VariableTest, ValuesWorkOnlyDuringARunAndKeepTheirBuffer) {
    const uint32_t number = r.variable("Rate");
    const uint32_t date = r.variable("When", GRE_TYPE_DATE);
    const uint32_t text = r.variable("Note", GRE_TYPE_STRING);
    const uint32_t object = r.variable("Logo", GRE_TYPE_OBJECT);
    unsigned char cell[13] = {};
    ToolsNumFromLong(cell, 42);
    EXPECT_EQ(set(number, cell), 0);  // no run
    EXPECT_EQ(length(number), 0);

    r.ctx()->runOpen = 1;
    // A number and a date report the size of their cell even before a value is set, while a text
    // without a value reports 0.
    EXPECT_EQ(length(number), 13);
    EXPECT_EQ(length(date), 13);
    EXPECT_EQ(length(text), 0);  // no text yet
    EXPECT_EQ(length(object), 4);
    EXPECT_EQ(value(text), "");

    ASSERT_EQ(set(number, cell), 1);
    unsigned char back[13] = {};
    ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_GET_VALUE_TEXT, number, reinterpret_cast<uintptr_t>(back)), 1);
    EXPECT_EQ(std::memcmp(back, cell, 13), 0);
    EXPECT_EQ(evaluate("Rate * 2"), 84);  // formulas see the value
    EXPECT_EQ(set(number, nullptr), 0);
    unsigned char broken[13] = {200};  // a length no cell has
    EXPECT_EQ(set(number, broken), 0);
    // Both refused calls must have left the earlier 42 in place.
    EXPECT_EQ(evaluate("Rate"), 42);

    // A shorter text keeps the block, a longer one grows it, a null text empties it.
    ASSERT_EQ(set(text, "a longer text"), 1);
    const auto* rec = GreRecordAs<GreVariableRec>(r.ctx(), text, GRE_KIND_VARIABLE);
    // The first text takes 14 bytes with its terminator. "short" needs 6 and must stay at this
    // address; the 35 bytes of the next text don't fit, so its address isn't compared.
    const char* block = rec->text;
    ASSERT_EQ(set(text, "short"), 1);
    EXPECT_EQ(rec->text, block);
    EXPECT_EQ(value(text), "short");
    // The length counts the terminator: five letters and one more.
    EXPECT_EQ(length(text), 6);
    ASSERT_EQ(set(text, "a text longer than the block holds"), 1);
    EXPECT_EQ(value(text), "a text longer than the block holds");
    // Null is accepted for a text, unlike for the number above.
    ASSERT_EQ(set(text, nullptr), 1);
    EXPECT_EQ(value(text), "");

    // An object variable owns its object: a new one deletes the old.
    const GoomObject first = Picture(r.ctx()->objectClient);
    const GoomObject second = Picture(r.ctx()->objectClient);
    ASSERT_NE(first, 0u);
    ASSERT_EQ(set(object, reinterpret_cast<const void*>(static_cast<uintptr_t>(first))), 1);
    ASSERT_EQ(set(object, reinterpret_cast<const void*>(static_cast<uintptr_t>(second))), 1);
    // A size of 0 shows that the first object is gone; the second must still have one.
    EXPECT_EQ(GoomGetObjectSize(first), 0u);
    EXPECT_NE(GoomGetObjectSize(second), 0u);
    // Setting passes the handle as the pointer itself, but getting writes it to the address given.
    uint32_t held = 0;
    ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_GET_VALUE_TEXT, object, reinterpret_cast<uintptr_t>(&held)), 1);
    EXPECT_EQ(held, second);
}

TEST_F(VariableTest, ARunStartMakesEveryValueNull) {
    const uint32_t number = r.variable("Rate");
    const uint32_t date = r.variable("When", GRE_TYPE_DATE);
    const uint32_t text = r.variable("Note", GRE_TYPE_STRING);
    r.ctx()->runOpen = 1;
    unsigned char cell[13] = {};
    ToolsNumFromLong(cell, 7);
    ASSERT_EQ(set(number, cell), 1);
    // The same cell serves the date, which is stored as a day number.
    ASSERT_EQ(set(date, cell), 1);
    ASSERT_EQ(set(text, "left over"), 1);

    ASSERT_EQ(GreVariablesReset(r.ctx()), 1);
    // The number is the null value, as formulas and the tools library see it.
    EXPECT_EQ(evaluate("Rate"), -999);
    // Each IsNull gives 1, so only three nulls add up to 3.
    EXPECT_EQ(evaluate("IsNull(Rate) + IsNull(When) + IsNull(Note)"), 3);
    unsigned char back[13] = {};
    ASSERT_EQ(r.sendBlock(WM_GRE_VARIABLE_GET_VALUE_TEXT, number, reinterpret_cast<uintptr_t>(back)), 1);
    EXPECT_TRUE(ToolsNumIsNull(back));
    EXPECT_EQ(length(text), 0);
    ASSERT_EQ(set(text, "again"), 1);
    // The run flag is still set, so the empty text below means that the value was freed, not that
    // the call was refused.
    ASSERT_EQ(GreVariablesFreeRunData(r.ctx()), 1);
    EXPECT_EQ(value(text), "");
}

TEST_F(VariableTest, RenamingKeepsTheRulesAndMovesTheNamedItem) {
    const uint32_t rate = r.variable("Rate");
    r.variable("Other");
    // Taken before the renaming, to show afterwards that this same item carries the new name.
    const uint32_t item = GreRecordAs<GreVariableRec>(r.ctx(), rate, GRE_KIND_VARIABLE)->expression;
    const uint32_t uses = r.formula("Rate + 1");
    r.send(WM_GRE_SET_MODIFIED, 0);
    r.take();
    // In turn: its own name, the same in capitals, another variable's name in another case, two
    // that are too long, and an empty one.
    for (const std::string& refused : {std::string("Rate"), std::string("RATE"), std::string("other"), k65,
                                       std::string(300, 'x'), std::string()})
        EXPECT_EQ(rename(rate, refused), 0) << refused.size();
    EXPECT_EQ(name(rate), "Rate");
    EXPECT_TRUE(r.take().empty());
    EXPECT_EQ(r.ctx()->modified, 0);

    EXPECT_EQ(rename(rate, k64), 1);
    EXPECT_EQ(name(rate), k64);
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(rate, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE)}));
    EXPECT_EQ(r.ctx()->modified, 1);
    char buffer[100] = {};
    GEEGetExpressionText(r.expressions(), GreHexp(item), sizeof buffer, buffer);
    EXPECT_EQ(buffer, k64);
    GEEGetExpressionText(r.expressions(), GreHexp(uses), sizeof buffer, buffer);
    // A formula that uses the variable follows the new name without being parsed again here.
    EXPECT_EQ(buffer, k64 + " + 1");
}

TEST_F(VariableTest, ChangingTheTypeRegistersTheNameAgainAndDropsTheOldValue) {
    const uint32_t variable = r.variable("Note", GRE_TYPE_STRING);
    r.ctx()->runOpen = 1;  // type changes go on during a run
    ASSERT_EQ(set(variable, "text of the old type"), 1);
    // Drops the notice of the creation, so the count below covers type changes only.
    r.take();
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_SET_TYPE, GRE_TYPE_NUMBER, variable), 1);
    EXPECT_EQ(itemType(variable), GEE_TYPE_NUMBER);
    EXPECT_EQ(length(variable), 13);
    EXPECT_EQ(evaluate("IsNull(Note)"), 1);
    const auto* rec = GreRecordAs<GreVariableRec>(r.ctx(), variable, GRE_KIND_VARIABLE);
    EXPECT_EQ(rec->text, nullptr);  // the text went with its type
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_SET_TYPE, GRE_TYPE_OBJECT, variable), 1);
    EXPECT_EQ(itemType(variable), -1);
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_SET_TYPE, GRE_TYPE_DATE, variable), 1);
    EXPECT_EQ(itemType(variable), GEE_TYPE_DATETIME);
    // Counting also empties the list, so the second call sees only what came after the first.
    auto changes = [&] {
        const auto notices = r.take();
        return std::count(notices.begin(), notices.end(), r.seen(variable, GRE_NOTE_CHANGED, GRE_KIND_VARIABLE));
    };
    EXPECT_EQ(changes(), 3);
    // Setting the type it already has succeeds but sends no notice.
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_SET_TYPE, GRE_TYPE_DATE, variable), 1);  // unchanged
    for (WPARAM refused : {0, 2, 6}) EXPECT_EQ(r.send(WM_GRE_VARIABLE_SET_TYPE, refused, variable), 0);
    EXPECT_EQ(changes(), 0);
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_GET_TYPE, 0, variable), GRE_TYPE_DATE);
}

TEST_F(VariableTest, DeletingAnObjectVariableUnlinksItsPictures) {
    r.group(GRE_GROUP_DETAIL);
    const uint32_t logo = r.variable("Logo", GRE_TYPE_OBJECT);
    const uint32_t picture = r.item(WM_GRE_PICTURE_CREATE, r.block(GRE_GROUP_DETAIL, GRE_SLOT_DETAIL), 0, 0, 500, 500);
    ASSERT_EQ(r.sendBlock(WM_GRE_PICTURE_LINK_SYMBOL, picture, logo), 1);
    // Asks the engine anew at each call, so it can be compared before and after the deletion.
    auto symbol = [&] {
        GreObjectBlock ob = {};
        ob.object = picture;
        r.send(WM_GRE_PICTURE_GET_SYMBOL, 0, &ob);
        return ob.out1;
    };
    EXPECT_EQ(symbol(), logo);
    ASSERT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, logo), 0);
    EXPECT_EQ(symbol(), 0u);
}

TEST_F(VariableTest, DeletingUnbindsTheNameAndIsRefusedDuringARun) {
    const uint32_t a = r.variable("A");
    const uint32_t b = r.variable("B");
    // Read while the variable still exists, because the notice expected below names this item.
    const uint32_t item = GreRecordAs<GreVariableRec>(r.ctx(), a, GRE_KIND_VARIABLE)->expression;
    r.ctx()->runOpen = 1;
    // The answer isn't checked; the refusal shows in the name still being found.
    r.send(WM_GRE_OBJECT_DELETE, 0, a);  // refused
    EXPECT_EQ(r.send(WM_GRE_FIND_VARIABLE, 0, "A"), static_cast<LRESULT>(a));
    r.ctx()->runOpen = 0;
    r.take();
    EXPECT_EQ(r.send(WM_GRE_OBJECT_DELETE, 0, a), 0);
    // The order counts: the formula's notice comes before the variable's own.
    EXPECT_EQ(r.take(), (std::vector<Seen>{r.seen(0, GRE_NOTE_FORMULA_BOUND, 0, item),
                                           r.seen(a, GRE_NOTE_DELETED, GRE_KIND_VARIABLE)}));
    EXPECT_EQ(r.send(WM_GRE_FIND_VARIABLE, 0, "A"), 0);
    // B moves up from the second place to the first, so the new A comes behind it.
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_FROM_INDEX, 1), static_cast<LRESULT>(b));
    EXPECT_EQ(GEEParseString(r.expressions(), "A", "", nullptr, nullptr), nullptr);
    const uint32_t again = r.variable("A");  // the name is free again
    EXPECT_EQ(r.send(WM_GRE_VARIABLE_FROM_INDEX, 2), static_cast<LRESULT>(again));
}

}  // namespace
