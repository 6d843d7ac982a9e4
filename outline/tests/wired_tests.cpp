// The code writer over the sample form: the data-source plug-in's binding, the wiring
// of the form compared whole with the kit's dump, removal and renaming of generated
// lines, failures of the kit at every step, and the notification entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "gcode.h"
#include "gdatasource.h"
#include "gwired.h"
#include "gwiredsource.h"
#include "hostlanguage.h"
#include "outlinefixture.h"
#include "wired_form.h"
#include "wired_golden.h"
#include "wirednotify.h"
#include "bastreltest.h"

namespace {

struct WiredFixture : OutlineFixture {
    void SetUp() override { Build(kWiredForm); }
    HostItem Window(const std::string& name) { return Find("frmOrders/114/" + name); }
    CGWiredSource Source() { return CGWiredSource(outline, Window("tblOrders")); }
    // The dump of one generated function, from its line to the next function's.
    std::string Function(const std::string& name) {
        const std::string dump = Dump();
        const size_t from = dump.find("          135 " + name + "\n");
        if (from == std::string::npos) return "";
        const size_t to = dump.find("\n          135 ", from + 1);
        const size_t end = to == std::string::npos ? dump.find("\n        173", from) : to;
        return dump.substr(from, end - from + 1);
    }
    void SetProperty(HostItem item, const char* key, const std::string& text) {
        ASSERT_TRUE(BastrelItemSetData(outline, item, key, text.c_str(), static_cast<LONG>(text.size() + 1)));
    }
    std::string Property(HostItem item, const char* key) {
        return GetPropertyText(CGItem(outline, item), key).operator const char*();
    }
    // The dump of a fresh wiring of the form.
    std::string Fresh(const std::string& form) {
        Build(form.c_str());
        EXPECT_EQ(Source().WireChildren(), 1);
        return Dump();
    }
    // The first window of the form of that type.
    HostItem WindowOfType(LONG type) {
        for (HostItem w = BastrelItemGetFirstChild(outline, Find("frmOrders/114")); w;
             w = BastrelItemGetNextSibling(outline, w))
            if (BastrelItemGetType(outline, w) == type) return w;
        return 0;
    }
    // The window of the form of that name, whatever the name holds.
    HostItem Named(const std::string& name) {
        for (HostItem w = BastrelItemGetFirstChild(outline, Find("frmOrders/114")); w;
             w = BastrelItemGetNextSibling(outline, w))
            if (name == CGItem(outline, w).GetTrimmedText().operator const char*()) return w;
        ADD_FAILURE() << "no window " << name;
        return 0;
    }
    // Wires the window again with its own property, as the design environment does.
    int Rewire(HostItem window) {
        if (BastrelItemGetType(outline, window) == 6) {
            CGWiredCommander commander(outline, window);
            return Source().WireCommander(Property(window, "COMMAND").c_str(), commander);
        }
        CGWiredVisualizer visualizer(outline, window);
        return Source().WireVisualizer(Property(window, "ITEM").c_str(), visualizer);
    }
    // Adds a window to the form's contents, before picA, from kit outline text
    // (indented as under the contents section).
    HostItem AddWindow(const std::string& text) {
        const std::string dump = Dump();
        const size_t at = dump.find("      13 picA");
        Build((dump.substr(0, at) + text + dump.substr(at)).c_str());
        return BastrelItemQuery330(outline, Window("picA"));
    }
};

std::string Replaced(std::string text, const std::string& from, const std::string& to);

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The data-source plug-in

TEST_F(WiredFixture, PluginLibraryBindsItsEntriesByName) {
    struct Case {
        const char* library;
        int bound;  // entries found; only the formatter in the small plug-in
    };
    for (const Case& c : {Case{"dsample.dll", CGDataSourceWindow::kEntryCount}, Case{"dsformat.dll", 1}}) {
        ASSERT_TRUE(BastrelItemSetChildText(outline, Window("tblOrders"), 455, c.library, 1));
        {
            CGDataSourceWindow source;
            ASSERT_EQ(source.Attach(outline, Window("tblOrders")), 1) << c.library;
            int bound = 0;
            for (int e = 0; e < CGDataSourceWindow::kEntryCount; ++e)
                bound += source.GetEntry(static_cast<CGDataSourceWindow::Entry>(e)) ? 1 : 0;
            EXPECT_EQ(bound, c.bound) << c.library;
            EXPECT_NE(source.GetEntry(CGDataSourceWindow::kFormatVisualizer), nullptr);
            EXPECT_EQ(source.Attach(outline, Window("tblOrders")), 1) << "attached again";
            EXPECT_EQ(GetModuleHandleA(c.library), source.GetLibrary());

            CGWiredVisualizer df1(outline, Window("df1"));
            EXPECT_EQ(source.FormatVisualizer(df1), 7301) << "the plug-in's answer, passed through";
            EXPECT_EQ(Property(Window("df1"), "FORMATTED"), "tblOrders:A,B")
                << "called with the outline, the visualizer, the source and 0";
        }
        EXPECT_EQ(GetModuleHandleA(c.library), nullptr) << c.library << " loaded once, freed with its object";
    }
}

TEST_F(WiredFixture, PluginThatCannotBeLoadedBindsNothing) {
    HMODULE kept = LoadLibraryA("dsample.dll");
    ASSERT_NE(kept, nullptr);
    for (const char* name : {"", "nosuch.dll"}) {
        ASSERT_TRUE(BastrelItemSetChildText(outline, Window("tblOrders"), 455, name, 1));
        {
            CGDataSourceWindow source;
            EXPECT_EQ(source.Attach(outline, Window("tblOrders")), 0) << "'" << name << "'";
            EXPECT_EQ(source.GetLibrary(), nullptr);
            EXPECT_EQ(source.GetEntry(CGDataSourceWindow::kFormatVisualizer), nullptr);
            EXPECT_EQ(source.FormatVisualizer(CGWiredVisualizer(outline, Window("df1"))), 0);
        }
        EXPECT_EQ(GetModuleHandleA("dsample.dll"), kept) << "a failed object frees nothing";
    }
    CGDataSourceWindow refused;
    EXPECT_EQ(refused.Attach(outline, Find("frmOrders")), 0) << "a form is no data-source window";
    EXPECT_EQ(refused.GetLibrary(), nullptr);
    EXPECT_FALSE(HasProperty(CGItem(outline, Window("df1")), "FORMATTED"));
    FreeLibrary(kept);
}

TEST_F(WiredFixture, PluginAttachedToAnotherWindowTakesThatWindowsLibrary) {
    const HostItem other = AddWindow("      3 tblOther |455=dsformat.dll\n");
    CGDataSourceWindow source;
    ASSERT_EQ(source.Attach(outline, Window("tblOrders")), 1);
    ASSERT_NE(source.GetEntry(CGDataSourceWindow::kEnumItems), nullptr);
    ASSERT_EQ(source.Attach(outline, other), 1);
    EXPECT_EQ(source.GetEntry(CGDataSourceWindow::kEnumItems), nullptr) << "the entries of tblOther's library";
    EXPECT_EQ(GetModuleHandleA("dsample.dll"), nullptr) << "the first library let go";
    EXPECT_NE(GetModuleHandleA("dsformat.dll"), nullptr);
}

// ---------------------------------------------------------------------------------
// Wired windows

TEST_F(WiredFixture, WiredWindowsRecordTheirWiring) {
    CGWiredVisualizer df1(outline, Window("df1"));
    EXPECT_STREQ(df1.GetItemList(), "A,B");
    EXPECT_STREQ(df1.GetSourceName(), "tblOrders");
    EXPECT_EQ(df1.IsRecorded(), 0);
    EXPECT_EQ(df1.WiringChanged(), 1);
    ASSERT_EQ(df1.RecordWiring(), 1);
    EXPECT_EQ(df1.IsRecorded(), 1);
    EXPECT_EQ(df1.WiringChanged(), 0);
    SetProperty(Window("df1"), "SOURCE", "tblOther");
    EXPECT_EQ(df1.WiringChanged(), 1) << "another source";

    // Without "ITEM" and "SOURCE": the own name and the containing window's.
    const HostItem bare = AddWindow("      4 dfBare |287=cksDataVisualizer\n");
    CGWiredVisualizer visualizer(outline, bare);
    ASSERT_EQ(visualizer.RecordWiring(), 1);
    EXPECT_EQ(Property(bare, "WIREDITEM"), "dfBare");
    EXPECT_EQ(Property(bare, "WIREDSOURCE"), "frmOrders");
    EXPECT_EQ(Property(bare, "WIREDNAME"), "dfBare");

    CGWiredCommander pbSave(outline, Window("pbSave"));
    ASSERT_EQ(pbSave.RecordWiring(), 1);
    EXPECT_EQ(Property(Window("pbSave"), "WIREDCOMMAND"), "Save");
    CGWiredCommander noCommand(outline, bare);
    EXPECT_EQ(noCommand.RecordWiring(), 0) << "a commander needs its command and source";
}

TEST_F(WiredFixture, NewWindowsGetTheHostsDefaultNameAndTheirWiring) {
    // A nested tool bar holds df2, so the first free number of the form is 3.
    Build((std::string(kWiredForm) + "    270\n      114\n        4 df2\n").c_str());
    const HostItem unnamed = AddWindow("      4  |@ITEM=X\\x00 |@SOURCE=tblOrders\\x00\n        173\n");
    CGWiredVisualizer visualizer(outline, unnamed);
    ASSERT_EQ(visualizer.PutText("", 0), 1);
    EXPECT_STREQ(visualizer.GetText(), "df3X_tblOrders");
    EXPECT_EQ(Property(unnamed, "SYMBOLNAME"), "df3X_tblOrders");
    ASSERT_EQ(visualizer.PutText("dfAmount", 0), 1);
    EXPECT_STREQ(visualizer.GetText(), "dfAmount");
    EXPECT_EQ(Property(unnamed, "SYMBOLNAME"), "dfAmount");

    // Two items: the name holds no comma, and the window is wired under it.
    const HostItem two = AddWindow("      4  |@ITEM=A,B\\x00 |@SOURCE=tblOrders\\x00 |287=cksDataVisualizer\n        173\n");
    CGWiredVisualizer twoItems(outline, two);
    ASSERT_EQ(twoItems.PutText("", 0), 1);
    EXPECT_STREQ(twoItems.GetText(), "df3A_B_tblOrders");
    ASSERT_EQ(Source().WireChildren(), 1);
    EXPECT_EQ(Count(Dump(), "df3A_B_tblOrders.Clear( bDisable )"), 3u);

    const HostItem button = AddWindow("      6\n");
    CGWiredCommander commander(outline, button);
    ASSERT_EQ(commander.PutText("", 0), 1);
    EXPECT_STREQ(commander.GetText(), "pb1_") << "a commander's two fields stay empty";
    EXPECT_FALSE(HasProperty(commander, "SYMBOLNAME"));
}

TEST_F(WiredFixture, SourceWindowNamedOrContaining) {
    // Named: found in the form and loaded.
    {
        CGDataSourceWindow source;
        ASSERT_EQ(CGWiredVisualizer(outline, Window("df1")).GetSourceWindow(source), 1);
        EXPECT_EQ(source.GetItem(), Window("tblOrders"));
        EXPECT_NE(source.GetLibrary(), nullptr);
    }
    // Without "SOURCE": the window that holds it, attached so that its plug-in loads.
    Build((std::string(kWiredForm).insert(std::string(kWiredForm).find("          22 B"),
                                          "          4 dfInside |287=cksDataVisualizer\n"))
              .c_str());
    {
        CGDataSourceWindow source;
        ASSERT_EQ(CGWiredVisualizer(outline, Find("frmOrders/114/tblOrders/211/dfInside")).GetSourceWindow(source), 1);
        EXPECT_EQ(source.GetItem(), Window("tblOrders"));
        EXPECT_NE(source.GetLibrary(), nullptr);
    }
    // A form holds it: no data-source window, no exception.
    const HostItem outside = AddWindow("      4 dfOutside |287=cksDataVisualizer\n");
    CGDataSourceWindow refused;
    EXPECT_EQ(CGWiredVisualizer(outline, outside).GetSourceWindow(refused), 0);
    CGWiredSource form;
    ASSERT_EQ(CGWiredVisualizer(outline, outside).GetSourceWindow(form), 1) << "a form can be a wired source";
    EXPECT_EQ(form.GetItem(), Find("frmOrders"));
    SetProperty(outside, "SOURCE", "tblNone");
    EXPECT_EQ(CGWiredVisualizer(outline, outside).GetSourceWindow(form), 0);
}

// ---------------------------------------------------------------------------------
// Wiring

TEST_F(WiredFixture, GoldenWiringOfTheSampleForm) {
    CGWiredSource source = Source();
    EXPECT_EQ(source.IsWired(), 0);
    ASSERT_EQ(source.WireChildren(), 1);
    EXPECT_EQ(Dump(), kWiredFormGolden);
    EXPECT_EQ(source.IsWired(), 1);
    EXPECT_EQ(source.WireChildren(), 1);
    EXPECT_EQ(source.GenerateFunctions(), 1);
    EXPECT_EQ(Dump(), kWiredFormGolden) << "a wired source is left as it is";

    // Its code reads as the host's language; the reading finds what would not.
    EXPECT_EQ(UnreadableGeneratedCode(kWiredFormGolden), std::vector<std::string>{});
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"303 df1.Clear( bDisable )", "303 a.x.Clear( bDisable )"},
                                   {"303 df1.Clear( bDisable )", "303 df1,x.Clear( bDisable )"},
                                   {"304 df1 = A", "304 df1 = C"},
                                   {"303 EnableA(bEnable)", "303 EnableSave Now(bEnable)"},
                                   {"303 EnableA(bEnable)", "303 EnableX(bEnable)"},
                                   {"301 sItem = 'A'", "301 sItem = 'A''"},
                                   {"135 EnableA\n", "135 Enable.A\n"},
                                   {"304 m_hWndSource = tblOrders", "304 m_hWndSource = tbl(Orders"}}) {
        SCOPED_TRACE(to);
        const std::string broken = Replaced(kWiredFormGolden, from, to);
        ASSERT_NE(broken, kWiredFormGolden);
        EXPECT_FALSE(UnreadableGeneratedCode(broken).empty());
    }
}

TEST_F(WiredFixture, SecondVisualizerJoinsTheItemsBranch) {
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    const HostItem df2 = AddWindow("      4 df2 |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n        173\n");
    CGWiredVisualizer visualizer(outline, df2);
    ASSERT_EQ(Source().WireVisualizer("A", visualizer), 1);
    EXPECT_EQ(Function("VisualizerClear"),
              "          135 VisualizerClear\n"
              "            137\n"
              "              206 sItem\n"
              "              37 bDisable\n"
              "            138\n"
              "              37\n"
              "            281\n"
              "            136\n"
              "            70\n"
              "              300 sItem = ''\n"
              "                188 Items Block Begins\n"
              "                303 df1.Clear( bDisable )\n"
              "                303 picA.Clear( bDisable )\n"
              "                303 df2.Clear( bDisable )\n"
              "                188 Items Block Ends\n"
              "                305 TRUE\n"
              "              188 Item Block Begins\n"
              "              301 sItem = 'A'\n"
              "                303 df2.Clear( bDisable )\n"
              "                303 picA.Clear( bDisable )\n"
              "                303 df1.Clear( bDisable )\n"
              "              301 sItem = 'B'\n"
              "                303 df1.Clear( bDisable )\n"
              "              188 Item Block Ends\n"
              "              305 TRUE\n"
              "            188 Mistrane Generated Function - Do Not Modify\n");
    EXPECT_EQ(Count(Function("EnableVisualizer"), "EnableA(bEnable)"), 2u) << "written once, not for df2 again";
    EXPECT_EQ(Count(Function("VisualizerRefresh"), "_ksRefresh"), 0u);
    EXPECT_EQ(Count(Function("VisualizerRefresh"), "df2 = __KSGetValue( A )"), 0u) << "a data field gets the name";
    EXPECT_EQ(Count(Function("VisualizerRefresh"), "304 df2 = A"), 2u);
    EXPECT_EQ(Count(Function("EnableA"), "df2._SetEnabled(bEnable)"), 1u);
}

TEST_F(WiredFixture, ChangedItemListRemovesTheOldLinesFirst) {
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    SetProperty(Window("df1"), "ITEM", "B");
    CGWiredVisualizer df1(outline, Window("df1"));
    ASSERT_EQ(source.WireVisualizer("B", df1), 1);
    const std::string dump = Dump();
    EXPECT_EQ(Count(Function("VisualizerClear"), "df1.Clear"), 2u) << "the Items block and branch B";
    EXPECT_EQ(Count(Function("EnableA"), "df1"), 0u);
    EXPECT_EQ(Count(Function("EnableB"), "df1"), 1u);
    EXPECT_EQ(Count(dump, "Begin Mistrane Generated Code"), 2u) << "one block each for df1 and pbSave";
    EXPECT_EQ(Count(Function("DisableLinks"), "df1"), 0u) << "the item list B has no link";
    EXPECT_EQ(Count(Function("DisableLinks"), "(FALSE)"), 0u) << "no visualizer of A,B is left to disable";
    EXPECT_EQ(Property(Window("df1"), "WIREDITEM"), "B");
}

TEST_F(WiredFixture, PictureVisualizerGetsNoRefreshAndNoCreateBlock) {
    ASSERT_EQ(Source().WireChildren(), 1);
    EXPECT_EQ(Count(Function("VisualizerRefresh"), "picA"), 0u);
    EXPECT_EQ(Count(Function("VisualizerClear"), "picA"), 2u);
    EXPECT_EQ(BastrelItemGetFirstChild(outline, Find("frmOrders/114/picA/173")), 0u) << "no SAM_Create";
}

TEST_F(WiredFixture, MasterLinksLinesThatDoNotLink) {
    struct Case {
        const char* links;
        bool linked;
    };
    for (const Case& c : {Case{"lnk\tA,B", true}, Case{"short\nlnk\tA,B\n", true}, Case{"lnk\tX\n\nlnk2\tA,B", true},
                          Case{"A,B", false}, Case{"lnk\tA,B,C", false}, Case{"lnk\t\tA,B", false},
                          Case{"lnk\tX\nA,B", false}, Case{"\n\n", false}, Case{"lnk\tX\nlnk", false}}) {
        Build(kWiredForm);
        SetProperty(Window("tblOrders"), "MASTER LINKS", c.links);
        ASSERT_EQ(Source().WireChildren(), 1) << c.links;
        EXPECT_EQ(Count(Function("DisableLinks"), "303 EnableA(FALSE)\n"), c.linked ? 1u : 0u) << c.links;
        EXPECT_EQ(Count(Function("DisableLinks"), "303 EnableB(FALSE)\n"), c.linked ? 1u : 0u) << c.links;
        EXPECT_EQ(Count(Function("DisableLinks"), "df1.m_bUserDisabled"), c.linked ? 1u : 0u) << c.links;
    }
}

TEST_F(WiredFixture, CreateBlockNamesTheContainingWindowWithoutSource) {
    const HostItem bare =
        AddWindow("      4 dfBare |287=cksDataVisualizer |@ITEM=A\\x00\n        173\n          174 SAM_Create\n");
    CGWiredVisualizer visualizer(outline, bare);
    CGWiredSource form(outline, Find("frmOrders"));
    ASSERT_EQ(form.GenerateCreateBlock(visualizer), 1);
    ASSERT_EQ(form.GenerateCreateBlock(visualizer), 1);
    const std::string dump = Dump();
    EXPECT_EQ(Count(dump, "Set m_hWndSource"), 0u) << "the keyword is the line's type";
    EXPECT_EQ(Count(dump, "304 m_hWndSource = frmOrders"), 1u) << "one block, replaced";

    // A block that cannot be written whole is not written at all.
    Build(kWiredForm);
    CGWiredVisualizer df1(outline, Window("df1"));
    const std::string before = Dump();
    ASSERT_TRUE(BastrelTestFailNth(1, 3));
    EXPECT_EQ(Source().GenerateCreateBlock(df1), 0);
    BastrelTestFailNth(1, 0);
    EXPECT_EQ(Dump(), before);
}

TEST_F(WiredFixture, EveryFailureOfTheKitLeavesAWiringThatARetryCompletes) {
    for (LONG operation : {1L, 2L}) {
        int failures = 0;
        for (LONG n = 1;; ++n) {
            Build(kWiredForm);
            ASSERT_TRUE(BastrelTestFailNth(operation, n));
            const int wired = Source().WireChildren();
            BastrelTestFailNth(operation, 0);
            if (wired) break;
            ++failures;
            EXPECT_EQ(Source().IsWired(), 0) << operation << " failing at " << n;
            EXPECT_EQ(Dump().find("135 "), std::string::npos) << operation << " failing at " << n;
            ASSERT_EQ(Source().WireChildren(), 1) << operation << " failing at " << n;
            ASSERT_EQ(Dump(), kWiredFormGolden) << operation << " failing at " << n;
        }
        EXPECT_GT(failures, 50) << "every insert and text of the wiring was made to fail";
    }
}

// ---------------------------------------------------------------------------------
// Removal and renaming

TEST_F(WiredFixture, RemovalTakesOnlyTheWindowsOwnGeneratedLines) {
    // df10 shows B; a user's function and a user's line in a generated function name df1.
    AddWindow("      4 df10 |287=cksDataVisualizer |@ITEM=B\\x00 |@SOURCE=tblOrders\\x00\n        173\n");
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    CGItem user;
    ASSERT_EQ(source.AddFunction("fnUser", user, nullptr), 1);
    CGFunction fnUser(outline, user.GetItem());
    CGActionBlock actions;
    ASSERT_EQ(fnUser.GetActions(actions, 1), 1);
    ASSERT_EQ(actions.AddLine("Call df1.Clear( TRUE )"), 1);
    const LONG deadBefore = BastrelTestDeadItemCalls();

    CGWiredVisualizer df1(outline, Window("df1"));
    ASSERT_EQ(source.RemoveGeneratedCode(df1), 1);
    const std::string dump = Dump();
    EXPECT_EQ(BastrelTestDeadItemCalls(), deadBefore) << "no deletion through a stale handle";
    EXPECT_EQ(Count(dump, "df1."), 1u) << "the user's line stays:\n" << dump;
    EXPECT_EQ(Count(dump, "(df1)"), 0u);
    EXPECT_EQ(Count(dump, " df1 ="), 0u);
    EXPECT_EQ(Count(Function("VisualizerClear"), "df10.Clear"), 2u);
    EXPECT_EQ(Count(Function("VisualizerRefresh"), "df10"), 5u);
    EXPECT_EQ(Count(Function("EnableB"), "df10._SetEnabled"), 1u);
    EXPECT_NE(dump.find("          174 SAM_Create\n"
                        "            303 UserBefore()\n"
                        "            303 UserAfter()\n"),
              std::string::npos)
        << "the user's SAM_Create lines around the block";
}

TEST_F(WiredFixture, RenamedWindowsLinesAreRenamedAndThenRemovable) {
    AddWindow("      4 df10 |287=cksDataVisualizer |@ITEM=B\\x00 |@SOURCE=tblOrders\\x00 |@SYMBOLNAME=df10\\x00\n"
              "        173\n");
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    ASSERT_TRUE(BastrelItemSetText(outline, Window("df1"), "dfTotal", 1));
    CGWiredVisualizer renamed(outline, Window("dfTotal"));
    ASSERT_EQ(source.UpdateSymbolName(renamed), 1);
    std::string dump = Dump();
    EXPECT_EQ(Count(dump, "df1.") + Count(dump, "(df1)") + Count(dump, " df1 "), 0u) << dump;
    EXPECT_EQ(Count(Function("VisualizerClear"), "dfTotal.Clear"), 3u);
    EXPECT_EQ(Count(Function("VisualizerClear"), "df10.Clear"), 2u) << "a longer name is another name";
    EXPECT_EQ(Property(Window("dfTotal"), "SYMBOLNAME"), "dfTotal");
    EXPECT_EQ(Property(Window("dfTotal"), "WIREDNAME"), "dfTotal");

    ASSERT_EQ(source.RemoveGeneratedCode(renamed), 1);
    dump = Dump();
    EXPECT_EQ(Count(dump, "dfTotal.") + Count(dump, "(dfTotal)") + Count(dump, " dfTotal ="), 0u) << dump;
    EXPECT_EQ(Count(Function("VisualizerClear"), "df10.Clear"), 2u);

    // A picture has no SYMBOLNAME: its wired name is the name its lines were written under.
    ASSERT_TRUE(BastrelItemSetText(outline, Window("picA"), "picTotal", 1));
    CGWiredVisualizer noSymbol(outline, Window("picTotal"));
    EXPECT_EQ(source.UpdateSymbolName(noSymbol), 1);
    EXPECT_EQ(Count(Function("VisualizerClear"), "picTotal.Clear"), 2u);
    EXPECT_EQ(Property(Window("picTotal"), "WIREDNAME"), "picTotal");
    EXPECT_EQ(Count(Dump(), "@SYMBOLNAME=picTotal"), 0u) << "none is made up";
}

namespace {

// The dump without one window's own part of the form (its line and everything under it).
std::string WithoutWindow(const std::string& dump, const std::string& windowLine) {
    const size_t from = dump.find(windowLine);
    if (from == std::string::npos) return dump;
    size_t to = dump.find('\n', from) + 1;
    // The window's own lines are indented deeper than its own line.
    while (to < dump.size() && dump.compare(to, 8, "        ") == 0) to = dump.find('\n', to) + 1;
    return dump.substr(0, from) + dump.substr(to);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// A field named like a data item ("B", showing A) beside df1, which shows A and B: the
// field's removal and renaming touch its own lines only, never df1's branch for the
// item B or its value GetLongData( B ).
TEST_F(WiredFixture, AWindowNamedLikeADataItemTouchesOnlyItsOwnLines) {
    const std::string fieldLine = "      4 B |287=cksDataVisualizer";
    AddWindow("      4 B |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00 |@SYMBOLNAME=B\\x00\n"
              "        173\n");
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    const std::string wired = Dump();
    ASSERT_EQ(Count(wired, "303 B.Clear( bDisable )"), 2u) << wired;

    // Renamed: exactly the field's uses of its name, its name and its records change.
    ASSERT_TRUE(BastrelItemSetText(outline, Window("B"), "dfQty", 1));
    CGWiredVisualizer renamed(outline, Window("dfQty"));
    ASSERT_EQ(source.UpdateSymbolName(renamed), 1);
    std::string expected = wired;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{" B.", " dfQty."},
                                   {"__KSGetHandle(B)", "__KSGetHandle(dfQty)"},
                                   {"304 B = ", "304 dfQty = "},
                                   {"      4 B |", "      4 dfQty |"},
                                   {"=B\\x00", "=dfQty\\x00"}})
        expected = Replaced(expected, from, to);
    EXPECT_EQ(Dump(), expected);

    // Removed: the form's generated code is the sample form's, as though it never was.
    ASSERT_EQ(source.RemoveGeneratedCode(renamed), 1);
    EXPECT_EQ(WithoutWindow(Dump(), "      4 dfQty |"), kWiredFormGolden);

    // The same field removed under its first name.
    Build(kWiredForm);
    AddWindow("      4 B |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00 |@SYMBOLNAME=B\\x00\n"
              "        173\n");
    ASSERT_EQ(Source().WireChildren(), 1);
    CGWiredVisualizer field(outline, Window("B"));
    ASSERT_EQ(Source().RemoveGeneratedCode(field), 1);
    EXPECT_EQ(WithoutWindow(Dump(), fieldLine), kWiredFormGolden);
}

// Windows named like the writer's own identifiers (its locals, its members, the class
// it constructs) or like the form's data items and command, whose Enable functions
// every window showing them shares ("A", "B", "Save" give EnableA, EnableB,
// EnableSave), beside the sample form's: a data field, a picture without SYMBOLNAME and
// a push button. Renamed to such a name or away from it, the form is as a fresh wiring
// under the new name makes it; removed, it is the sample form's wiring.
TEST_F(WiredFixture, WindowsNamedLikeTheWritersIdentifiersKeepTheWritersLines) {
    struct Kind {
        const char* type;
        const char* rest;  // the window's line after its name
    };
    const Kind kinds[] = {
        {"4", " |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00 |@SYMBOLNAME=%\\x00\n        173\n"},
        {"13", " |287=cksPictureVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n        173\n"},
        {"6", " |287=cksDataCommander |@COMMAND=Save\\x00 |@SOURCE=tblOrders\\x00\n        173\n"},
    };
    const auto windowLine = [](const Kind& kind, const std::string& name) {
        return std::string("      ") + kind.type + " " + name + " |";
    };
    // The form with the window of that name, wired; its window's handle.
    const auto wired = [&](const Kind& kind, const std::string& name) {
        Build(kWiredForm);
        AddWindow(std::string("      ") + kind.type + " " + name + Replaced(kind.rest, "%", name));
        EXPECT_EQ(Source().WireChildren(), 1);
        return Window(name);
    };
    const std::string other = "winOther";
    for (const char* name : {"bEnabled", "nCount", "m_hWndSource", "m_bIsWired", "cCorvalet", "A", "B", "Save"}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(name) + " of type " + kind.type);
            wired(kind, name);
            const std::string freshNamed = Dump();
            wired(kind, other);
            const std::string freshOther = Dump();
            for (const auto& [from, to, fresh] : {std::tuple{other, std::string(name), freshNamed},
                                                  std::tuple{std::string(name), other, freshOther}}) {
                SCOPED_TRACE(from + " renamed " + to);
                ASSERT_TRUE(BastrelItemSetText(outline, wired(kind, from), to.c_str(), 1));
                EXPECT_EQ(NotifyWiredWindow(outline, Window(to), 4, 4), 1);
                EXPECT_EQ(Dump(), fresh);
                EXPECT_EQ(NotifyWiredWindow(outline, Window(to), 4, 1), 1);
                EXPECT_EQ(WithoutWindow(Dump(), windowLine(kind, to)), kWiredFormGolden);
            }
            wired(kind, name);
            EXPECT_EQ(NotifyWiredWindow(outline, Window(name), 4, 1), 1);
            EXPECT_EQ(WithoutWindow(Dump(), windowLine(kind, name)), kWiredFormGolden);
        }
    }
}

TEST_F(WiredFixture, CommanderCodeRemovedAndRewiredWhenItsCommandChanges) {
    CGWiredSource source = Source();
    ASSERT_EQ(source.WireChildren(), 1);
    SetProperty(Window("pbSave"), "COMMAND", "Print");
    CGWiredCommander pbSave(outline, Window("pbSave"));
    ASSERT_EQ(source.WireCommander("Print", pbSave), 1);
    EXPECT_EQ(Count(Function("EnableSave"), "pbSave"), 0u);
    EXPECT_EQ(Count(Function("EnablePrint"), "303 pbSave._SetEnabled(bEnable)"), 1u);
    EXPECT_EQ(Count(Dump(), "Begin Mistrane Generated Code"), 2u);
    EXPECT_EQ(Property(Window("pbSave"), "WIREDCOMMAND"), "Print");
}

namespace {

// The sample form's wired windows: a data field, a picture and a push button.
struct SampleWindow {
    LONG type;
    std::string name;
};
const SampleWindow kSampleWindows[] = {{4, "df1"}, {13, "picA"}, {6, "pbSave"}};

std::string WindowLine(const SampleWindow& window, const std::string& name) {
    return "      " + std::to_string(window.type) + " " + name + " |";
}

// The form's text with the window named anew; by its own text setting, a visualizer
// records the name as "SYMBOLNAME" too.
std::string Renamed(const std::string& form, const SampleWindow& window, const std::string& name,
                    bool ownText = false) {
    std::string renamed = Replaced(Replaced(form, WindowLine(window, window.name), WindowLine(window, name)),
                                   "@SYMBOLNAME=" + window.name + "\\x00", "@SYMBOLNAME=" + name + "\\x00");
    const size_t line = renamed.find(WindowLine(window, name));
    const size_t end = renamed.find('\n', line);
    if (ownText && window.type != 6 && renamed.substr(line, end - line).find("@SYMBOLNAME=") == std::string::npos)
        renamed.insert(end, " |@SYMBOLNAME=" + name + "\\x00");
    return renamed;
}

std::string Without(const std::string& form, const SampleWindow& window) {
    return WithoutWindow(form, WindowLine(window, window.name));
}

}  // namespace

// Two windows holding one name for a while, as while a developer types a new name: one
// renamed onto the other's name (through the kit or its own text setting) and on to a
// name of its own, or removed while the name is held twice, or the other one removed
// then; and a form wired while two of its windows share a name. Each ends as a fresh
// wiring of the form as it then stands.
TEST_F(WiredFixture, WindowsHoldingOneNameKeepTheirOwnLines) {
    const auto rename = [&](HostItem window, const std::string& name, bool ownText) {
        if (!ownText) {
            ASSERT_TRUE(BastrelItemSetText(outline, window, name.c_str(), 1));
        } else if (BastrelItemGetType(outline, window) == 6) {
            CGWiredCommander commander(outline, window);
            ASSERT_EQ(commander.PutText(name.c_str(), 0), 1);
        } else {
            CGWiredVisualizer visualizer(outline, window);
            ASSERT_EQ(visualizer.PutText(name.c_str(), 0), 1);
        }
        EXPECT_EQ(NotifyWiredWindow(outline, window, 4, 4), 1) << "renamed " << name;
    };
    for (const SampleWindow& w : kSampleWindows) {
        for (const SampleWindow& x : kSampleWindows) {
            if (w.type == x.type) continue;
            const std::string withoutW = Fresh(Without(kWiredForm, w));
            for (bool ownText : {false, true}) {
                SCOPED_TRACE(w.name + " onto " + x.name + (ownText ? " by its own text" : " by the kit"));
                const std::string away = Fresh(Renamed(kWiredForm, w, "dfBack", ownText));
                const std::string withoutX = Fresh(Renamed(Without(kWiredForm, x), w, x.name, ownText));
                // Onto the other's name, away to one of its own, then removed.
                Fresh(kWiredForm);
                HostItem moved = Window(w.name);
                rename(moved, x.name, ownText);
                rename(moved, "dfBack", ownText);
                EXPECT_EQ(Dump(), away);
                EXPECT_EQ(NotifyWiredWindow(outline, moved, 4, 1), 1);
                EXPECT_EQ(WithoutWindow(Dump(), WindowLine(w, "dfBack")), withoutW);

                // Removed while it holds the other's name.
                Fresh(kWiredForm);
                moved = Window(w.name);
                rename(moved, x.name, ownText);
                EXPECT_EQ(NotifyWiredWindow(outline, moved, 4, 1), 1);
                EXPECT_EQ(WithoutWindow(Dump(), WindowLine(w, x.name)), withoutW);

                // The other one removed while both hold its name.
                Fresh(kWiredForm);
                const HostItem other = Window(x.name);
                rename(Window(w.name), x.name, ownText);
                EXPECT_EQ(NotifyWiredWindow(outline, other, 4, 1), 1);
                EXPECT_EQ(WithoutWindow(Dump(), WindowLine(x, x.name)), withoutX);
            }
            SCOPED_TRACE(w.name + " wired under " + x.name + ", stored and read again, then renamed");
            const std::string away = Fresh(Renamed(kWiredForm, w, "dfBack"));
            Fresh(Renamed(kWiredForm, w, x.name));
            Build(Dump().c_str());
            rename(WindowOfType(w.type), "dfBack", false);
            EXPECT_EQ(Dump(), away);
        }
    }
}

// Data items and commands renamed, and windows wired again as they were (also in an
// outline the earlier writer wired); then the windows concerned wired again one by
// one, as the design environment does: the code is a fresh wiring of the form as it
// now stands, nothing left of the old names.
TEST_F(WiredFixture, RewiredFormEqualsAFreshWiring) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;  // of the form's text
        std::vector<std::string> rewired;                        // in this order
        int answer;                                              // of the last
    };
    const Case cases[] = {
        {"data item A renamed",
         {{"          22 A |", "          22 Qty |"}, {"@ITEM=A,B\\x00", "@ITEM=Qty,B\\x00"}, {"@ITEM=A\\x00", "@ITEM=Qty\\x00"}},
         {"df1", "picA"},
         1},
        {"data item B renamed",
         {{"          22 B |", "          22 Memo |"}, {"@ITEM=A,B\\x00", "@ITEM=A,Memo\\x00"}},
         {"df1"},
         1},
        {"df1 shows B alone", {{"@ITEM=A,B\\x00", "@ITEM=B\\x00"}}, {"df1"}, 1},
        {"command renamed", {{"@COMMAND=Save\\x00", "@COMMAND=Print\\x00"}}, {"pbSave"}, 1},
        {"command renamed as a data item", {{"@COMMAND=Save\\x00", "@COMMAND=A\\x00"}}, {"pbSave"}, 0},
        {"a column named as the command",
         {{"          22 B |57=Long String\n", "          22 B |57=Long String\n          22 Save |57=String\n"},
          {"@ITEM=A,B\\x00", "@ITEM=A,B,Save\\x00"}},
         {"df1"},
         1},
        {"a column named as the command, and a new field showing it",
         {{"          22 B |57=Long String\n", "          22 B |57=Long String\n          22 Save |57=String\n"},
          {"      13 picA |",
           "      4 dfSave |287=cksDataVisualizer |@ITEM=Save\\x00 |@SOURCE=tblOrders\\x00\n        173\n      13 picA |"}},
         {"dfSave"},
         1},
        {"wired again unchanged", {}, {"df1", "picA", "pbSave"}, 1},
        {"wired by the earlier writer, which disabled a list in one call",
         {{"303 EnableA(FALSE)\n              303 EnableB(FALSE)\n", "303 EnableA,B(FALSE)\n"}},
         {"picA"},
         1},
    };
    const auto edited = [](std::string form, const Case& c) {
        for (const auto& [from, to] : c.edits) form = Replaced(form, from, to);
        return form;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fresh = Fresh(edited(kWiredForm, c));
        Fresh(kWiredForm);
        Build(edited(Dump(), c).c_str());
        int answer = -1;
        for (const std::string& window : c.rewired) answer = Rewire(Window(window));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Dump(), fresh);
    }
}

// A form of many windows that share items, a command and, two of them, a name: the
// lines found and written for one window serve the next, and wiring any window again
// still writes what a fresh wiring of the form writes.
TEST_F(WiredFixture, EveryWindowOfABusyFormWiredAgainEqualsAFreshWiring) {
    const std::string more =
        "      4 df2 |287=cksDataVisualizer |@ITEM=B,A\\x00 |@SOURCE=tblOrders\\x00\n        173\n"
        "      6 pbSave2 |287=cksDataCommander |@COMMAND=Save\\x00 |@SOURCE=tblOrders\\x00\n        173\n"
        "      13 picB |287=cksPictureVisualizer |@ITEM=B\\x00 |@SOURCE=tblOrders\\x00\n        173\n"
        "      4 df2 |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n        173\n"
        "      4 df3 |287=cksDataVisualizer |@ITEM=A,B\\x00 |@SOURCE=tblOrders\\x00\n        173\n";
    const std::string form = Replaced(kWiredForm, "      13 picA |", more + "      13 picA |");
    const std::string fresh = Fresh(form);
    std::vector<HostItem> windows;
    for (HostItem w = BastrelItemGetFirstChild(outline, Find("frmOrders/114")); w;
         w = BastrelItemGetNextSibling(outline, w))
        if (BastrelItemGetType(outline, w) != 3) windows.push_back(w);
    ASSERT_EQ(windows.size(), 8u);
    for (size_t n = 0; n < windows.size(); ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        EXPECT_EQ(Rewire(windows[n]), 1);
        EXPECT_EQ(Dump(), fresh);
    }
}

// A command of a data item's name, wherever the button stands in the form and however
// the names meet: one Enable function cannot enable the item's windows and the button.
// The data item keeps its counted function, the button is not wired and its own code
// says why; given a command of its own it is wired.
TEST_F(WiredFixture, CommandNamedAsADataItemIsRefusedAndSaysWhy) {
    const std::string column =
        Replaced(Replaced(kWiredForm, "          22 B |57=Long String\n",
                          "          22 B |57=Long String\n          22 Save |57=String\n"),
                 "@ITEM=A,B\\x00", "@ITEM=A,B,Save\\x00");
    const std::string button = "      6 pbSave |287=cksDataCommander |@COMMAND=Save\\x00 |@SOURCE=tblOrders\\x00\n"
                               "        173\n";
    const auto buttonFirst = [&](const std::string& form) {
        const std::string without = Replaced(form, button, "");
        const size_t at = without.find("      4 df1 |");
        return without.substr(0, at) + button + without.substr(at);
    };
    struct Case {
        const char* what;
        std::string form;
        const char* function;  // the data item's
    };
    const Case cases[] = {
        {"a column Save, the button last", column, "EnableSave"},
        {"a column Save, the button first", buttonFirst(column), "EnableSave"},
        {"a picture shows Save, the button first", buttonFirst(Replaced(kWiredForm, "@ITEM=A\\x00", "@ITEM=Save\\x00")),
         "EnableSave"},
        {"the command a beside the data item A", Replaced(kWiredForm, "@COMMAND=Save\\x00", "@COMMAND=a\\x00"),
         "EnableA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.form.c_str());
        ASSERT_EQ(Source().WireChildren(), 1);
        const std::string function = Function(c.function);
        EXPECT_EQ(Count(function, "172 nCount\n"), 1u) << function;
        EXPECT_EQ(Count(function, "pbSave"), 0u) << function;
        EXPECT_GT(Count(function, "._SetEnabled(bEnable)"), 0u) << function;
        const HostItem pbSave = Window("pbSave");
        EXPECT_EQ(Property(pbSave, "WIREDCOMMAND"), "");
        const std::string dump = Dump();
        const size_t own = dump.find("      6 pbSave |");
        EXPECT_NE(dump.find("            188 Not wired: ", own), std::string::npos) << dump;

        CGWiredCommander commander(outline, pbSave);
        EXPECT_EQ(Source().WireCommander(Property(pbSave, "COMMAND").c_str(), commander), 0);
        EXPECT_EQ(Count(Dump(), "Not wired: "), 1u) << "the note replaced, not added";

        SetProperty(pbSave, "COMMAND", "Print");
        EXPECT_EQ(Source().WireCommander("Print", commander), 1);
        EXPECT_EQ(Count(Dump(), "Not wired: "), 0u);
        EXPECT_EQ(Count(Function("EnablePrint"), "303 pbSave._SetEnabled(bEnable)"), 1u);
    }
}

// A null, empty or blank command or item list names nothing to wire: the direct calls answer 0
// and write nothing, wired source or not; the form's wiring passes such a window over as
// one without the property.
TEST_F(WiredFixture, EmptyCommandOrItemListWiresNothing) {
    for (bool wired : {false, true}) {
        Build(kWiredForm);
        if (wired) {
            ASSERT_EQ(Source().WireChildren(), 1);
        }
        const std::string before = Dump();
        CGWiredCommander pbSave(outline, Window("pbSave"));
        CGWiredVisualizer picA(outline, Window("picA"));
        for (const char* value : {static_cast<const char*>(nullptr), "", " ", "\t "}) {
            EXPECT_EQ(Source().WireCommander(value, pbSave), 0) << wired;
            EXPECT_EQ(Source().WireVisualizer(value, picA), 0) << wired;
        }
        EXPECT_EQ(Source().WireVisualizer(",", picA), 0) << "a list of no items";
        EXPECT_EQ(Dump(), before) << wired;
    }
    for (const auto& [property, empty, window] :
         {std::tuple<std::string, std::string, std::string>{"@COMMAND=Save\\x00", "@COMMAND=\\x00", "      6 pbSave |"},
          {"@COMMAND=Save\\x00", "@COMMAND= \\x00", "      6 pbSave |"},
         {"@ITEM=A\\x00", "@ITEM=\\x00", "      13 picA |"},
         {"@ITEM=A\\x00", "@ITEM= \\x00", "      13 picA |"}}) {
        SCOPED_TRACE(empty);
        const std::string passedOver = WithoutWindow(Fresh(Replaced(kWiredForm, " |" + property, "")), window);
        const std::string dump = Fresh(Replaced(kWiredForm, property, empty));
        EXPECT_EQ(WithoutWindow(dump, window), passedOver);
        EXPECT_EQ(Count(dump, "135 Enable\n"), 0u);
    }
}

// ---------------------------------------------------------------------------------
// The notification entry points, as the report control's hook calls them

TEST_F(WiredFixture, NotificationsFormatRemoveAndRename) {
    EXPECT_EQ(NotifyWiredWindow(outline, 0, 1, 0), 0);
    EXPECT_EQ(NotifyWiredWindow(0, Window("df1"), 1, 0), 0);
    EXPECT_EQ(NotifyWiredWindow(outline, Window("df1"), 1, 0), 1);
    EXPECT_EQ(Property(Window("df1"), "FORMATTED"), "tblOrders:A,B");
    EXPECT_EQ(GetModuleHandleA("dsample.dll"), nullptr) << "held for the notification only";

    const std::string unwired = Dump();
    EXPECT_EQ(NotifyWiredWindow(outline, Window("df1"), 4, 1), 0);
    EXPECT_EQ(NotifyWiredWindow(outline, Window("df1"), 4, 4), 0);
    EXPECT_EQ(Dump(), unwired) << "a source that is not wired is left alone";

    ASSERT_EQ(Source().WireChildren(), 1);
    ASSERT_TRUE(BastrelItemSetText(outline, Window("df1"), "dfTotal", 1));
    EXPECT_EQ(NotifyWiredWindow(outline, Window("dfTotal"), 4, 4), 1);
    EXPECT_EQ(Count(Dump(), "dfTotal.Clear"), 3u);
    EXPECT_EQ(NotifyWiredWindow(outline, Window("dfTotal"), 4, 2), 0) << "other details do nothing";
    EXPECT_EQ(NotifyWiredWindow(outline, Window("dfTotal"), 4, 1), 1);
    EXPECT_EQ(Count(Dump(), "dfTotal."), 0u);
}

// A wired commander renamed and then removed through the notification hook: its own
// lines take its new name, then go with its create block.
TEST_F(WiredFixture, NotificationsRenameAndRemoveACommander) {
    ASSERT_EQ(Source().WireChildren(), 1);
    ASSERT_TRUE(BastrelItemSetText(outline, Window("pbSave"), "pbStore", 1));
    EXPECT_EQ(NotifyWiredWindow(outline, Window("pbStore"), 4, 4), 1);
    std::string expected = kWiredFormGolden;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{" pbSave.", " pbStore."},
                                   {"      6 pbSave |", "      6 pbStore |"},
                                   {"@WIREDNAME=pbSave\\x00", "@WIREDNAME=pbStore\\x00"}})
        expected = Replaced(expected, from, to);
    EXPECT_EQ(Dump(), expected);
    EXPECT_EQ(Property(Window("pbStore"), "WIREDNAME"), "pbStore");

    EXPECT_EQ(NotifyWiredWindow(outline, Window("pbStore"), 4, 1), 1);
    const std::string dump = Dump();
    EXPECT_EQ(Count(dump, "pbStore._SetEnabled"), 0u) << dump;
    EXPECT_EQ(Count(dump, "pbSave"), 0u) << dump;
    EXPECT_EQ(Count(dump, "Begin Mistrane Generated Code"), 1u) << "df1's block only";
    EXPECT_EQ(Count(Function("VisualizerClear"), "df1.Clear"), 3u) << "the visualizers' lines stay";
}

TEST(NotifyReentryGuard, OnlyTheOuterCallClearsTheFlag) {
    CNotifyReentryGuard outer;
    ASSERT_TRUE(outer.Entered());
    {
        CNotifyReentryGuard nested;
        EXPECT_FALSE(nested.Entered());
    }
    CNotifyReentryGuard again;
    EXPECT_FALSE(again.Entered()) << "the nested call left the outer one guarded";
}

// ---------------------------------------------------------------------------------
// A change that fails changes nothing

// Each change of the wiring (a wiring, a re-wiring, a rename, a removal) with the kit
// failing at its n-th insert, text or deletion: the change is made whole (the form as a
// fresh wiring of it makes it) or not at all (the form as it was, and a retry ends
// whole). An item list naming no data item fails the same way and says which window.
TEST_F(WiredFixture, AChangeOfTheWiringIsWholeOrNotMade) {
    const SampleWindow& df1 = kSampleWindows[0];
    const SampleWindow& picA = kSampleWindows[1];
    struct Change {
        const char* what;
        std::string form;                  // the form before (wired when wired is set)
        bool wired;
        std::function<void()> edit;        // what the developer did before the change
        std::function<int()> change;       // the writer's change
        std::string expected;              // the form after a whole change
        bool windowRemoved;                // compare without the removed window's part
        std::vector<LONG> failing;         // the kit operations the change makes
    };
    const std::string renamedForm = Replaced(kWiredForm, "@ITEM=A,B\\x00", "@ITEM=B\\x00");
    const std::vector<Change> changes = {
        {"wiring", kWiredForm, false, [] {}, [&] { return Source().WireChildren(); }, kWiredFormGolden, false, {1, 2}},
        {"re-wiring df1 with B", kWiredForm, true, [&] { SetProperty(Window("df1"), "ITEM", "B"); },
         [&] { return Rewire(Window("df1")); }, Fresh(renamedForm), false, {1, 2, 3}},
        {"rename of df1", kWiredForm, true,
         [&] { ASSERT_TRUE(BastrelItemSetText(outline, Window("df1"), "dfTotal", 1)); },
         [&] { return NotifyWiredWindow(outline, Window("dfTotal"), 4, 4); },
         Fresh(Renamed(kWiredForm, df1, "dfTotal")), false, {2}},
        {"removal of picA", kWiredForm, true, [] {}, [&] { return NotifyWiredWindow(outline, Window("picA"), 4, 1); },
         Fresh(Without(kWiredForm, picA)), true, {3}},
    };
    for (const Change& c : changes) {
        for (LONG operation : {1L, 2L, 3L}) {
            int failures = 0;
            for (LONG n = 1; n < 2000; ++n) {
                SCOPED_TRACE(std::string(c.what) + ", kit operation " + std::to_string(operation) + " failing at " +
                             std::to_string(n));
                Build(c.form.c_str());
                if (c.wired) {
                    ASSERT_EQ(Source().WireChildren(), 1);
                }
                c.edit();
                const std::string before = Dump();
                ASSERT_TRUE(BastrelTestFailNth(operation, n));
                const int answer = c.change();
                BastrelTestFailNth(operation, 0);
                if (!answer) {
                    ++failures;
                    ASSERT_EQ(Dump(), before) << "a failed change leaves the form as it was";
                    ASSERT_EQ(c.change(), 1) << "a retry";
                }
                const std::string after = c.windowRemoved ? WithoutWindow(Dump(), WindowLine(picA, "picA")) : Dump();
                ASSERT_EQ(after, c.expected);
                if (answer) break;
            }
            if (std::find(c.failing.begin(), c.failing.end(), operation) != c.failing.end()) {
                EXPECT_GT(failures, 0) << c.what << ": the kit failed it at every step";
            }
        }
    }

    // A data field's item list that names no data item: in a re-wiring, and in the wiring
    // of the form.
    for (const char* items : {"A,X", "X", "A, B", "A,B "}) {
        SCOPED_TRACE(items);
        Fresh(kWiredForm);
        SetProperty(Window("df1"), "ITEM", items);
        const std::string wired = Dump();
        CGWiredSource source = Source();
        CGWiredVisualizer visualizer(outline, Window("df1"));
        EXPECT_EQ(source.WireVisualizer(items, visualizer), 0);
        EXPECT_EQ(Dump(), wired) << "every window keeps its code";
        EXPECT_EQ(std::string(source.GetLastFailure()).rfind("df1: ", 0), 0u) << source.GetLastFailure();

        Build(Replaced(kWiredForm, "@ITEM=A,B\\x00", std::string("@ITEM=") + items + "\\x00").c_str());
        const std::string unwired = Dump();
        CGWiredSource form = Source();
        EXPECT_EQ(form.WireChildren(), 0);
        EXPECT_EQ(Dump(), unwired);
        EXPECT_EQ(std::string(form.GetLastFailure()).rfind("df1: ", 0), 0u) << form.GetLastFailure();
    }
}

// Lines an earlier writer wrote under names that hold commas and quotes (as its own
// default names did: "df2A,B_tblOrders"): a window's name found inside another
// window's name is not that window. Renamed and removed, each window's lines follow it
// alone.
TEST_F(WiredFixture, NamesMatchWholeWhateverTheyHold) {
    const SampleWindow& picA = kSampleWindows[1];
    struct Names {
        std::string first;   // picA's
        std::string second;  // pbSave's, holding the first
    };
    // The form as that writer left it: wired, and its windows' names in every place.
    const auto earlier = [&](const std::string& form, const std::string& first, const std::string& second) {
        return Replaced(Replaced(Fresh(form), "pbSave", second), "picA", first);
    };
    for (const Names& n : {Names{"x", "q'x"}, Names{"B_tblOrders", "pb2A,B_tblOrders"}, Names{"x", "x'"},
                           Names{"a", "'a'"}, Names{"x2", "x2,x2"}}) {
        SCOPED_TRACE(n.first + " beside " + n.second);
        const std::string moved = earlier(kWiredForm, "y", n.second);
        const std::string removed = earlier(Without(kWiredForm, picA), "y", n.second);
        Build(earlier(kWiredForm, n.first, n.second).c_str());
        const HostItem first = Window(n.first);
        ASSERT_TRUE(BastrelItemSetText(outline, first, "y", 1));
        ASSERT_EQ(NotifyWiredWindow(outline, first, 4, 4), 1);
        EXPECT_EQ(Dump(), moved);
        EXPECT_EQ(NotifyWiredWindow(outline, first, 4, 1), 1);
        EXPECT_EQ(WithoutWindow(Dump(), WindowLine(picA, "y")), removed);
        EXPECT_TRUE(UnreadableGeneratedCode(Replaced(Dump(), n.second, "pbSave")).empty());
    }
}

// Names the generated lines could not tell from a member, a call, an assignment, a list
// or a text, or that are words of the host's language, are refused up front with why:
// a window wired under one (alone, or with its form), a window renamed to one (its
// lines keep its last name), a source renamed to one. A window that was refused does
// not touch its neighbour's lines: x renamed or removed beside "a.x" is as a fresh
// wiring of the form without "a.x".
TEST_F(WiredFixture, NamesTheLinesCannotTellApartAreRefusedUpFront) {
    const SampleWindow& picA = kSampleWindows[1];
    const std::string neighbour = Renamed(kWiredForm, picA, "x");
    for (const std::string name : {"a.x", "a(x", "a)x", "a=x", "x.a2", "x=a2", "q'x", "x2,x2", "x\"", "2x", "If",
                                   "not", "x\xe9", "x-y", "x+1", "x$", "x#", "x[1]", "x%", "x;y"}) {
        SCOPED_TRACE(name);
        // A data field of that name beside x, wired alone and with its form.
        Fresh(neighbour);
        Build(Replaced(Dump(), "      13 x |",
                       "      4 dfNew |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n        173\n"
                       "      13 x |")
                  .c_str());
        const HostItem field = Window("dfNew");
        ASSERT_TRUE(BastrelItemSetText(outline, field, name.c_str(), 1));
        const std::string before = Dump();
        CGWiredSource source = Source();
        CGWiredVisualizer visualizer(outline, field);
        EXPECT_EQ(source.WireVisualizer("A", visualizer), 0);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(std::string(source.GetLastFailure()).rfind(name + ": the name ", 0), 0u) << source.GetLastFailure();
        EXPECT_NE(std::string(source.GetLastFailure()).find("; the form is as it was"), std::string::npos);
        const std::string fieldLine = "      4 " + name + " |";
        const auto without = [&](const std::string& dump) { return WithoutWindow(dump, fieldLine); };

        // Its neighbour renamed, and removed.
        ASSERT_TRUE(BastrelItemSetText(outline, Named("x"), "y", 1));
        EXPECT_EQ(NotifyWiredWindow(outline, Named("y"), 4, 4), 1);
        EXPECT_EQ(without(Dump()), Fresh(Renamed(kWiredForm, picA, "y")));
        Build(before.c_str());
        EXPECT_EQ(NotifyWiredWindow(outline, Named("x"), 4, 1), 1);
        EXPECT_EQ(without(WithoutWindow(Dump(), WindowLine(picA, "x"))), Fresh(Without(kWiredForm, picA)));

        // The form wired with it: nothing is written, and the failure names it.
        Build(Replaced(neighbour, "      13 x |",
                       "      4 " + name + " |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n" +
                           "        173\n      13 x |")
                  .c_str());
        const std::string unwired = Dump();
        CGWiredSource form = Source();
        EXPECT_EQ(form.WireChildren(), 0);
        EXPECT_EQ(Dump(), unwired);
        EXPECT_EQ(std::string(form.GetLastFailure()).rfind(name + ": the name ", 0), 0u) << form.GetLastFailure();

        // A wired window renamed to it, and a commander: refused, its lines keep their
        // name; renamed on to a name, it is as a fresh wiring.
        for (const SampleWindow& w : kSampleWindows) {
            SCOPED_TRACE(w.name);
            Fresh(kWiredForm);
            ASSERT_TRUE(BastrelItemSetText(outline, Named(w.name), name.c_str(), 1));
            const std::string renamed = Dump();
            CGWiredVisualizer window(outline, Named(name));
            CGWiredCommander commander(outline, Named(name));
            CGWiredSource wired = Source();
            EXPECT_EQ(w.type == 6 ? wired.UpdateCommanderName(commander) : wired.UpdateSymbolName(window), 0);
            EXPECT_EQ(Dump(), renamed);
            EXPECT_EQ(std::string(wired.GetLastFailure()).rfind(name + ": the name ", 0), 0u)
                << wired.GetLastFailure();
            EXPECT_NE(std::string(wired.GetLastFailure()).find("its lines keep the name " + w.name),
                      std::string::npos);
            ASSERT_TRUE(BastrelItemSetText(outline, Named(name), "dfOk", 1));
            EXPECT_EQ(NotifyWiredWindow(outline, Named("dfOk"), 4, 4), 1);
            EXPECT_EQ(Dump(), Fresh(Renamed(kWiredForm, w, "dfOk")));
        }

        // The source renamed to it: its windows keep naming it as they did.
        Fresh(kWiredForm);
        ASSERT_TRUE(BastrelItemSetText(outline, Named("tblOrders"), name.c_str(), 1));
        const std::string sourceRenamed = Dump();
        EXPECT_EQ(NotifyWiredWindow(outline, Named(name), 4, 4), 0);
        EXPECT_EQ(Dump(), sourceRenamed);
    }
}

// A command that makes no function name ("Enable" + the command) is refused, not made
// into another name (the code that calls "Enable" + the command would not find it):
// WireCommander answers 0 with why, the button's block says so, and the form's wiring
// passes the button over; given a command of letters, digits and _, it is wired.
TEST_F(WiredFixture, CommandsThatMakeNoFunctionNameAreRefusedAndSayWhy) {
    for (const std::string command : {"Save Now", "Save.Now", "Save(1)", "Save,1", "Sa'e", "Save=1", "Save\xe9"}) {
        SCOPED_TRACE(command);
        const std::string form = Replaced(kWiredForm, "@COMMAND=Save\\x00", "@COMMAND=" + command + "\\x00");
        const std::string dump = Fresh(form);
        EXPECT_EQ(Count(dump, "Not wired: the command \"" + command + "\" makes no function name"), 1u) << dump;
        EXPECT_EQ(Count(dump, "Enable" + command), 1u) << "named in the note only";
        EXPECT_EQ(Count(dump, "pbSave._SetEnabled"), 0u);
        EXPECT_TRUE(UnreadableGeneratedCode(dump).empty());

        Fresh(kWiredForm);
        SetProperty(Window("pbSave"), "COMMAND", command);
        CGWiredCommander pbSave(outline, Window("pbSave"));
        CGWiredSource source = Source();
        EXPECT_EQ(source.WireCommander(command.c_str(), pbSave), 0);
        EXPECT_EQ(std::string(source.GetLastFailure()),
                  "pbSave: the command \"" + command + "\" makes no function name: Enable" + command + " " +
                      WhyNoIdentifier(("Enable" + command).c_str()) + "; give the command letters, digits and _ only");
        EXPECT_EQ(Dump(), dump) << "as a fresh wiring of the form with that command";

        SetProperty(Window("pbSave"), "COMMAND", "Save_Now");
        EXPECT_EQ(source.WireCommander("Save_Now", pbSave), 1);
        EXPECT_EQ(source.GetLastFailure(), CHostString());
        EXPECT_EQ(Dump(), Fresh(Replaced(kWiredForm, "@COMMAND=Save\\x00", "@COMMAND=Save_Now\\x00")));
    }
}

// A rename of a window that was never wired changes nothing and says so.
TEST_F(WiredFixture, ARenameOfAWindowNeverWiredSaysSo) {
    Fresh(kWiredForm);
    AddWindow("      4 dfNew |287=cksDataVisualizer |@ITEM=A\\x00 |@SOURCE=tblOrders\\x00\n        173\n");
    AddWindow("      6 pbNew |287=cksDataCommander |@COMMAND=Post\\x00 |@SOURCE=tblOrders\\x00\n        173\n");
    const HostItem field = Window("dfNew");
    const HostItem button = Window("pbNew");
    const std::string before = Dump();
    CGWiredSource source = Source();
    CGWiredVisualizer visualizer(outline, field);
    EXPECT_EQ(source.UpdateSymbolName(visualizer), 0);
    EXPECT_STREQ(source.GetLastFailure(),
                 "dfNew: the window was never wired, so it has no generated lines to rename; the form is as it was");
    CGWiredCommander commander(outline, button);
    EXPECT_EQ(source.UpdateCommanderName(commander), 0);
    EXPECT_STREQ(source.GetLastFailure(),
                 "pbNew: the window was never wired, so it has no generated lines to rename; the form is as it was");
    EXPECT_EQ(Dump(), before);
}

// A data-source window renamed: told by the design environment, its windows follow it
// (those that named it by its old name name it by the new one) and the form is as a
// fresh wiring of it under the new name. Renamed with its windows' SOURCE edited by
// hand and nothing told, each change of a window finds the lines recorded under the old
// name: a re-wiring, a rename (whose block then names the source as it is now) and a
// removal. A window whose lines are nowhere to be found says so.
TEST_F(WiredFixture, ARenamedSourceKeepsItsWindows) {
    const auto renamedSource = [](const std::string& form) {
        return Replaced(Replaced(form, "      3 tblOrders |", "      3 tblSales |"), "@SOURCE=tblOrders\\x00",
                        "@SOURCE=tblSales\\x00");
    };
    Build(renamedSource(kWiredForm).c_str());
    ASSERT_EQ(CGWiredSource(outline, Window("tblSales")).WireChildren(), 1);
    const std::string fresh = Dump();
    Fresh(kWiredForm);
    ASSERT_TRUE(BastrelItemSetText(outline, Window("tblOrders"), "tblSales", 1));
    EXPECT_EQ(NotifyWiredWindow(outline, Window("tblSales"), 4, 4), 1);
    EXPECT_EQ(Dump(), fresh);
    EXPECT_EQ(NotifyWiredWindow(outline, Window("tblSales"), 4, 4), 1) << "nothing left to follow";
    EXPECT_EQ(Dump(), fresh);

    // By hand: the source renamed and each window's SOURCE edited.
    const auto byHand = [&] {
        Fresh(kWiredForm);
        ASSERT_TRUE(BastrelItemSetText(outline, Window("tblOrders"), "tblSales", 1));
        for (const SampleWindow& w : kSampleWindows) SetProperty(Window(w.name), "SOURCE", "tblSales");
    };
    for (const SampleWindow& w : kSampleWindows) {
        SCOPED_TRACE(w.name);
        byHand();
        CGWiredSource sales(outline, Window("tblSales"));
        if (w.type == 6) {
            CGWiredCommander commander(outline, Window(w.name));
            EXPECT_EQ(sales.WireCommander("Save", commander), 1);
        } else {
            CGWiredVisualizer visualizer(outline, Window(w.name));
            EXPECT_EQ(sales.WireVisualizer(Property(Window(w.name), "ITEM").c_str(), visualizer), 1);
        }
        EXPECT_EQ(Dump(), fresh);

        byHand();
        ASSERT_TRUE(BastrelItemSetText(outline, Window(w.name), "winNew", 1));
        EXPECT_EQ(NotifyWiredWindow(outline, Window("winNew"), 4, 4), 1);
        const std::string dump = Dump();
        EXPECT_EQ(Count(dump, w.name + "."), 0u) << dump;
        EXPECT_EQ(Property(Window("winNew"), "WIREDSOURCE"), "tblSales");
        EXPECT_EQ(Property(Window("winNew"), "WIREDNAME"), "winNew");
        const std::string own = dump.substr(dump.find(WindowLine(w, "winNew")),
                                            dump.size() - WithoutWindow(dump, WindowLine(w, "winNew")).size());
        EXPECT_EQ(Count(own, "tblOrders"), 0u) << own;
        EXPECT_EQ(Count(own, "304 m_hWndSource = tblSales\n"), w.type == 13 ? 0u : 1u) << own;

        byHand();
        EXPECT_EQ(NotifyWiredWindow(outline, Window(w.name), 4, 1), 1);
        EXPECT_EQ(Count(Dump(), w.name + "."), 0u);
        EXPECT_EQ(Count(Dump(), "(" + w.name + ")"), 0u);
    }

    // Lines under a name the source does not hold: the removal says where they were.
    byHand();
    SetProperty(Window("df1"), "WIREDNAME", "dfGone");
    const std::string before = Dump();
    CGWiredSource source(outline, Window("tblSales"));
    CGWiredVisualizer df1(outline, Window("df1"));
    EXPECT_EQ(source.RemoveGeneratedCode(df1), 0);
    EXPECT_EQ(Dump(), before);
    EXPECT_STREQ(source.GetLastFailure(),
                 "df1: its lines were written into tblOrders, which no window of the form is named now, and tblSales "
                 "does not hold them; wire the form again from the source they are in; the form is as it was");
}

// Two data sources on one form: each window is wired into the source it names, and a
// re-wiring of either leaves the other's code as it was.
TEST_F(WiredFixture, EachWindowIsWiredIntoTheSourceItNames) {
    const std::string other = "      3 tblOther |455=dsample.dll\n"
                              "        211\n"
                              "          22 C |57=Number\n"
                              "        278\n"
                              "        173\n"
                              "      4 dfC |287=cksDataVisualizer |@ITEM=C\\x00 |@SOURCE=tblOther\\x00 |@SYMBOLNAME=dfC\\x00\n"
                              "        173\n"
                              "      6 pbPost |287=cksDataCommander |@COMMAND=Post\\x00 |@SOURCE=tblOther\\x00\n"
                              "        173\n";
    const std::string form = Replaced(kWiredForm, "    278\n    173\n", "") + other + "    278\n    173\n";
    const auto sourcePart = [&](const std::string& name) {
        const std::string dump = Dump();
        const size_t from = dump.find("      3 " + name + " |");
        size_t to = dump.find('\n', from) + 1;
        while (to < dump.size() && dump.compare(to, 8, "        ") == 0) to = dump.find('\n', to) + 1;
        return dump.substr(from, to - from);
    };
    const auto wireBoth = [&] {
        Build(form.c_str());
        EXPECT_EQ(Source().WireChildren(), 1);
        EXPECT_EQ(CGWiredSource(outline, Window("tblOther")).WireChildren(), 1);
        return Dump();
    };
    const std::string both = wireBoth();
    const std::string orders = sourcePart("tblOrders");
    const std::string others = sourcePart("tblOther");
    for (const char* name : {"dfC", "pbPost", "EnableC", "EnablePost"}) EXPECT_EQ(Count(orders, name), 0u) << name;
    for (const char* name : {"df1", "picA", "pbSave", "EnableA"}) EXPECT_EQ(Count(others, name), 0u) << name;
    EXPECT_EQ(Count(others, "dfC.Clear"), 2u) << others;
    EXPECT_EQ(Count(others, "pbPost._SetEnabled"), 1u) << others;

    // Each window wired again, in either order: the form is as both fresh wirings left it.
    for (const std::vector<std::string>& order : {std::vector<std::string>{"df1", "dfC", "pbPost", "pbSave", "picA"},
                                                  std::vector<std::string>{"pbPost", "picA", "dfC", "df1"}}) {
        wireBoth();
        for (const std::string& window : order) {
            SCOPED_TRACE(window);
            CGWiredVisualizer probe(outline, Window(window));
            CGWiredSource source;
            ASSERT_EQ(probe.GetSourceWindow(source), 1);
            if (BastrelItemGetType(outline, Window(window)) == 6) {
                CGWiredCommander commander(outline, Window(window));
                EXPECT_EQ(source.WireCommander(Property(Window(window), "COMMAND").c_str(), commander), 1);
            } else {
                CGWiredVisualizer visualizer(outline, Window(window));
                EXPECT_EQ(source.WireVisualizer(Property(Window(window), "ITEM").c_str(), visualizer), 1);
            }
            EXPECT_EQ(Dump(), both);
        }
    }
}
