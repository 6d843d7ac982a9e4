// Designer commands as a host runs them, with the dialogs and message boxes answered
// as a user would: the save-changes question, Save As through the file dialog and the
// file read back, the Borders merge over fields that differ, and background texts in
// the selection counts.
#include <gtest/gtest.h>

#include <string>

#include "designer_fixture.h"

using namespace dsntest;

namespace {

constexpr int kDetail = 0;
constexpr UINT kCloseMenuId = 900;  // the host maps command 20 when the case asks for it


LRESULT RunAnswered(HWND design, UINT message, WPARAM wParam, std::vector<DialogAnswer> answers,
                    std::vector<SeenDialog>* seen = nullptr) {
    return SendAnswered(design, message, wParam, 0, std::move(answers), seen);
}

std::vector<uint32_t> FieldsOfLine(HWND engine, uint32_t line) {
    std::vector<uint32_t> out;
    GreLineInfo li = {};
    GreObjectBlock ob = {};
    ob.object = line;
    ob.pointer = &li;
    SendMessageA(engine, WM_GRE_LINE_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
    for (uint32_t field = li.firstField; field;) {
        out.push_back(field);
        GreFieldInfo fi = {};
        ob.object = field;
        ob.pointer = &fi;
        if (!SendMessageA(engine, WM_GRE_FIELD_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob))) break;
        field = fi.next;
    }
    return out;
}

GreBorders BordersOf(HWND engine, uint32_t object) {
    GreBorders b = {};
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = &b;
    SendMessageA(engine, WM_GRE_GET_BORDERS, 0, reinterpret_cast<LPARAM>(&ob));
    return b;
}

void SetBorders(HWND engine, uint32_t object, GreBorders b) {
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = &b;
    SendMessageA(engine, WM_GRE_SET_BORDERS, 0, reinterpret_cast<LPARAM>(&ob));
}

// The counts of each kind of object, and every field's place and formula: what a file
// must bring back of a model.
std::string ModelOf(HWND engine) {
    std::string out;
    for (uint16_t kind : {GRE_KIND_GROUP, GRE_KIND_BLOCK, GRE_KIND_LINE, GRE_KIND_BOX, GRE_KIND_PICTURE})
        out += std::to_string(ObjectsOf(engine, kind).size()).append(" ");
    for (uint32_t field : ObjectsOf(engine, GRE_KIND_FIELD)) {
        char text[128] = {};
        GreFieldInfo fi = {};
        fi.textBuffer = text;
        fi.textSize = sizeof text;
        GreObjectBlock ob = {};
        ob.object = field;
        ob.pointer = &fi;
        SendMessageA(engine, WM_GRE_FIELD_GET_INFO, 0, reinterpret_cast<LPARAM>(&ob));
        char entry[200];
        snprintf(entry, sizeof entry, "|%u,%u,%s", fi.left, fi.width, text);
        out += entry;
    }
    return out;
}

class Commands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(Library(), nullptr); }
    HWND Open(const std::string& path, bool mapClose = false) {
        DesignCreateRecord record = Record(path.c_str());
        if (mapClose) record.commandIds[DSNCMD_CLOSEPREVIEW] = kCloseMenuId;
        HWND design = CreateDesign(frame.hwnd(), &record);
        EXPECT_NE(design, nullptr);
        SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
        Pump();
        return design;
    }
    HostFrame frame;
};

TEST_F(Commands, SaveChangesQuestion) {
    struct Case {
        bool modified, mapClose;
        int savedMode;  // the report mode the engine was last told
        int answer;     // 0: no box expected
        LRESULT result;
        const char* text;
    };
    const Case cases[] = {
        {false, false, 0, 0, 1, nullptr},
        {true, false, 0, IDYES, 2, "Save current changes: "},
        {true, false, 0, IDNO, 1, "Save current changes: "},
        {true, false, 0, IDCANCEL, 0, "Save current changes: "},
        {false, true, 0, 0, 1, nullptr},
        {false, true, 1, IDNO, 1, "Report was last saved in Preview mode, save Report file in Design mode: "},
        {false, false, 1, 0, 1, nullptr},  // the mode counts only for a host that maps command 20
    };
    const std::string path = SampleCopy("designer-question.hvl");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << c.mapClose << c.savedMode << " answer " << c.answer);
        HWND design = Open(path, c.mapClose);
        HWND engine = EngineOf(design);
        SendMessageA(engine, WM_GRE_SET_REPORT_MODE, c.savedMode, 0);
        SendMessageA(engine, WM_GRE_SET_MODIFIED, c.modified, 0);
        frame.commands.clear();
        std::vector<SeenDialog> seen;
        const LRESULT result = RunAnswered(design, WM_DSN_QUERYSAVE, 0, {{Press, c.answer ? c.answer : IDOK}}, &seen);
        EXPECT_EQ(result, c.result);
        ASSERT_EQ(seen.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(seen[0].caption, "Save Report File");
            EXPECT_EQ(seen[0].text, std::string(c.text).append(path));
        }
        // The host hears of the closing before any question.
        ASSERT_FALSE(frame.commands.empty());
        EXPECT_EQ(HIWORD(frame.commands.front()), DSNEV_CLOSING);
        SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
        DestroyWindow(design);
    }
}

TEST_F(Commands, SaveAsThroughTheFileDialogWritesTheModel) {
    const std::string source = SampleCopy("designer-saveas-source.hvl");
    const std::string target = TempPath("designer-saveas-target.hvl");
    DeleteFileA(target.c_str());
    HWND design = Open(source);
    HWND engine = EngineOf(design);
    // A change the file must bring back: a new line with nothing in it.
    GreLineCreateRecord line = {};
    line.block = BlockOf(engine, kDetail, GRE_SLOT_DETAIL);
    ASSERT_NE(SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)), 0);
    std::vector<SeenDialog> seen;
    RunAnswered(design, WM_DSN_COMMAND, DSNCMD_SAVEAS, {{ChooseFile, reinterpret_cast<LPARAM>(target.c_str())}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Report File");
    char name[MAX_PATH] = {};
    SendMessageA(design, WM_DSN_GETFILENAME, sizeof name, reinterpret_cast<LPARAM>(name));
    EXPECT_STRCASEEQ(name, target.c_str());
    EXPECT_NE(TextOf(design).find("designer-saveas-target.hvl"), std::string::npos) << TextOf(design);

    HWND reader = CreateWindowExA(0, "Velmora:Report:Engine", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(SendMessageA(reader, WM_GRE_REPORT_LOAD, 0, reinterpret_cast<LPARAM>(target.c_str())), 0);
    EXPECT_EQ(ModelOf(reader), ModelOf(engine));
    DestroyWindow(reader);

    // Cancelling the dialog saves nothing.
    DeleteFileA(target.c_str());
    RunAnswered(design, WM_DSN_COMMAND, DSNCMD_SAVEAS, {{Press, IDCANCEL}});
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
    DestroyWindow(design);
}

TEST_F(Commands, BordersMergeKeepsWhatDiffersAndWritesWhatTheUserChose) {
    const std::string path = SampleCopy("designer-borders.hvl");
    HWND design = Open(path);
    HWND engine = EngineOf(design);
    std::vector<uint32_t> fields;
    for (uint32_t line : ObjectsOf(engine, GRE_KIND_LINE)) {
        fields = FieldsOfLine(engine, line);
        if (fields.size() >= 2) break;
    }
    ASSERT_GE(fields.size(), 2u);
    const uint32_t a = fields[0], b = fields[1];
    // The top differs between the two fields; the bottom's inside code too.
    SetBorders(engine, a, {0, 1, 0, 0x0200});
    ASSERT_EQ(BordersOf(engine, a).top, 1u);
    SetBorders(engine, b, {0, 2, 0, 0x0000});
    ASSERT_EQ(BordersOf(engine, b).top, 2u);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, a);
    SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, b);
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_BORDERS, 0), 1);

    // OK without a choice: nothing is written.
    RunAnswered(design, WM_DSN_COMMAND, DSNCMD_BORDERS, {{Press, IDOK}});
    EXPECT_EQ(BordersOf(engine, a).top, 1u);
    EXPECT_EQ(BordersOf(engine, b).top, 2u);
    EXPECT_EQ(SendMessageA(engine, WM_GRE_GET_MODIFIED, 0, 0), 0);

    // The left border chosen: both fields get it; the mixed top and inside stay each
    // field's own.
    auto chooseLeft = [](HWND dialog, LPARAM code) {
        constexpr int kLeftBox = 302;  // the dialog's left-border list
        SendDlgItemMessageA(dialog, kLeftBox, CB_SETCURSEL, static_cast<WPARAM>(code), 0);
        Press(dialog, IDOK);
    };
    std::vector<SeenDialog> seen;
    RunAnswered(design, WM_DSN_COMMAND, DSNCMD_BORDERS, {{chooseLeft, 2}}, &seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Format Borders");
    const GreBorders afterA = BordersOf(engine, a), afterB = BordersOf(engine, b);
    EXPECT_EQ(afterA.left, 2u);
    EXPECT_EQ(afterB.left, 2u);
    EXPECT_EQ(afterA.top, 1u);
    EXPECT_EQ(afterB.top, 2u);
    EXPECT_EQ(afterA.bottom & 0xFF00u, 0x0200u);
    EXPECT_EQ(afterB.bottom & 0xFF00u, 0u);
    DestroyWindow(design);
}

TEST_F(Commands, BackgroundTextsCountInTheSelection) {
    const std::string path = SampleCopy("designer-texts.hvl");
    HWND design = Open(path);
    HWND engine = EngineOf(design);
    const uint32_t line = ObjectsOf(engine, GRE_KIND_LINE).front();
    GreFieldCreateRecord text = {};
    text.line = line;
    text.left = 100;
    text.width = 500;
    text.dropDown = -1;
    text.flags = GRE_FIELD_CREATE_ONE_ROW;  // background text
    const auto field = static_cast<uint32_t>(SendMessageA(engine, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&text)));
    ASSERT_NE(field, 0u);
    Pump();
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, field);
    // Only background text selected: Format Background Text, not Format Fields.
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_FORMATTEXT, 0), 1);
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_FORMATFIELDS, 0), 0);
    // Deleted by the engine while selected: the counts follow.
    SendMessageA(engine, WM_GRE_OBJECT_DELETE, 0, field);
    Pump();
    EXPECT_EQ(SendMessageA(design, WM_DSN_QUERYCOMMAND, DSNCMD_FORMATTEXT, 0), 0);
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
}

}  // namespace
