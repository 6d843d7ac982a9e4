// A developer's random steps on a wired form, as the design environment tells the code
// writer of them: windows renamed (to names drawn from every printable character),
// removed, added and wired, wired again with another item list or command, and the
// data source renamed (told, or by hand with its windows' SOURCE edited). After each
// step the form is what a fresh wiring of it as it now stands writes, or, where the
// writer refused the step, as it was before with the reason told; and its generated
// code reads as the host's language.
//
// VELMORA_FUZZ_SEED and VELMORA_FUZZ_CASE repeat a run or a case; VELMORA_FUZZ_COUNT
// runs that many cases (scripts/codewriter-steps runs a few thousand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "bastreltest.h"
#include "fuzzcase.h"
#include "gwired.h"
#include "gwiredsource.h"
#include "hostlanguage.h"
#include "outlinefixture.h"
#include "wired_form.h"
#include "wirednotify.h"

namespace {

// One wired window of the form as the developer made it.
struct Window {
    LONG type;          // 4 data field, 13 picture, 6 push button
    std::string name;
    std::string value;  // ITEM or COMMAND
};

// The form: its data source (columns A, B and C) and its windows, in order.
struct Form {
    std::string source = "tblOrders";
    std::vector<Window> windows;

    std::string Text() const {
        // The classes and the form's head as the sample form has them.
        const std::string sample = kWiredForm;
        std::string text = sample.substr(0, sample.find("      3 tblOrders")) +
            "      3 " + source + " |455=dsample.dll |@MASTER TABLE=ORDERS\\x00"
            " |@MASTER LINKS=lnkCustomer\\x09A,B\\x0alnkOther\\x09C\\x00\n"
            "        211\n"
            "          22 A |57=Number\n"
            "          22 B |57=Long String\n"
            "          22 C |57=String\n"
            "        278\n"
            "        173\n";
        for (const Window& w : windows) text += Line(w, source);
        return text + "    278\n    173\n";
    }

    static std::string Line(const Window& w, const std::string& source) {
        const char* cls = w.type == 4 ? "cksDataVisualizer" : w.type == 13 ? "cksPictureVisualizer" : "cksDataCommander";
        std::string line = "      " + std::to_string(w.type) + " " + w.name + " |287=" + cls +
                           (w.type == 6 ? " |@COMMAND=" : " |@ITEM=") + w.value + "\\x00 |@SOURCE=" + source + "\\x00";
        // A data field names itself by its own text setting.
        if (w.type == 4) line += " |@SYMBOLNAME=" + w.name + "\\x00";
        return line + "\n        173\n";
    }

    // Every name the form holds, for names that must be new.
    std::vector<std::string> Names() const {
        std::vector<std::string> names = {"frmOrders", source, "A", "B", "C"};
        for (const Window& w : windows) names.push_back(w.name);
        return names;
    }
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct Steps : OutlineFixture {
    std::mt19937 random;
    Form form;
    std::string trace;

    void SetUp() override {}

    size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

    std::string Dump() const { return OutlineFixture::Dump(); }
    HostItem Contents() { return Find("frmOrders/114"); }
    HostItem WindowItem(const std::string& name) {
        for (HostItem w = BastrelItemGetFirstChild(outline, Contents()); w; w = BastrelItemGetNextSibling(outline, w))
            if (CGItem(outline, w).GetTrimmedText() == name.c_str()) return w;
        return 0;
    }
    HostItem SourceItem() { return WindowItem(form.source); }

    // The dump of a fresh wiring of the form as the model holds it; the outline is left
    // as the developer's.
    std::string Fresh() {
        const HostOutline live = outline;
        outline = BastrelTestOutlineFromText(form.Text().c_str());
        EXPECT_EQ(CGWiredSource(outline, SourceItem()).WireChildren(), 1) << trace;
        const std::string fresh = Dump();
        BastrelOutlineClose(outline);
        outline = live;
        return fresh;
    }

    // The step's end: as a fresh wiring (in its order, after a step that wrote the form
    // again; else in whatever order the host reads freely, since a removal takes a
    // window's lines out from among the others), and readable.
    void Check(const char* step, bool whole = false) {
        trace += std::string(step) + "\n";
        const std::string dump = Dump();
        if (whole) {
            ASSERT_EQ(dump, Fresh()) << trace;
        } else {
            ASSERT_EQ(InOneOrder(dump), InOneOrder(Fresh())) << trace;
        }
        const std::vector<std::string> faults = UnreadableGeneratedCode(dump);
        ASSERT_TRUE(faults.empty()) << faults.front() << "\n" << trace;
    }

    // A name drawn from every printable character: a name of the host's language, one
    // with a character of any kind put in, or two names of the form joined by one.
    std::string DrawName() {
        static const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static const std::string more = letters + "0123456789_";
        std::string printable;
        for (int c = 0x21; c < 0x7f; ++c)
            if (c != ':' && c != '!') printable += static_cast<char>(c);  // the host's ends of a name
        for (int c = 0xa1; c <= 0xff; ++c) printable += static_cast<char>(c);
        std::string name(1, letters[Below(letters.size())]);
        for (size_t n = Below(6); n > 0; --n) name += more[Below(more.size())];
        switch (Below(4)) {
        case 0:
            return name;
        case 1:
        case 2:
            return name.insert(Below(name.size() + 1), 1, printable[Below(printable.size())]);
        default: {
            const std::vector<std::string> names = form.Names();
            return names[Below(names.size())] + printable[Below(printable.size())] + names[Below(names.size())];
        }
        }
    }
    // A name no window holds yet (the host's names are found without regard to case).
    std::string NewName() {
        for (;;) {
            const std::string name = DrawName();
            const std::vector<std::string> names = form.Names();
            if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return Lower(n) == Lower(name); }))
                return name;
        }
    }
    std::string DrawValue(LONG type) {
        if (type == 6) {
            static const char* const commands[] = {"Save", "Print", "Post", "Save Now", "Save.Now", "Save(1)", "A"};
            return commands[Below(std::size(commands))];
        }
        static const char* const lists[] = {"A", "B", "C", "A,B", "B,C", "C,A", "A,B,C"};
        return lists[Below(std::size(lists))];
    }

    // Tells the writer of a rename of the window through the notification hook.
    int Rename(HostItem item, const std::string& name) {
        EXPECT_TRUE(BastrelItemSetText(outline, item, name.c_str(), 1));
        return NotifyWiredWindow(outline, item, 4, 4);
    }
    int Wire(HostItem item, const Window& w) {
        CGWiredSource source(outline, SourceItem());
        if (w.type == 6) {
            CGWiredCommander commander(outline, item);
            return source.WireCommander(w.value.c_str(), commander);
        }
        CGWiredVisualizer visualizer(outline, item);
        return source.WireVisualizer(w.value.c_str(), visualizer);
    }
    // Whether the window is wired: a button whose command makes no function, or is a
    // data item, is refused.
    static bool Wired(const Window& w) { return w.type != 6 || Commandable(w.value); }
    static bool Commandable(const std::string& command) {
        return IsHostName("Enable" + command) && Lower(command) != "a" && Lower(command) != "b" &&
               Lower(command) != "c";
    }

    void RenameWindow() {
        if (form.windows.empty()) return;
        Window& w = form.windows[Below(form.windows.size())];
        const std::string name = NewName();
        trace += "rename " + w.name + " to " + name + "\n";
        const HostItem item = WindowItem(w.name);
        // A button refused for its command was never wired: a rename says so.
        const int wired = Wired(w) ? 1 : 0;
        if (IsHostName(name)) {
            ASSERT_EQ(Rename(item, name), wired) << trace;
            w.name = name;
            return Check("renamed");
        }
        ASSERT_TRUE(BastrelItemSetText(outline, item, name.c_str(), 1));
        const std::string before = Dump();
        ASSERT_EQ(NotifyWiredWindow(outline, item, 4, 4), 0) << trace;
        ASSERT_EQ(Dump(), before) << trace;
        // The developer reads why and names it back.
        ASSERT_EQ(Rename(item, w.name), wired) << trace;
        Check("refused, named back");
    }
    void RemoveWindow() {
        if (form.windows.empty()) return;
        const size_t at = Below(form.windows.size());
        trace += "remove " + form.windows[at].name + "\n";
        const HostItem item = WindowItem(form.windows[at].name);
        ASSERT_EQ(NotifyWiredWindow(outline, item, 4, 1), 1) << trace;
        ASSERT_TRUE(BastrelItemDelete(outline, item));
        form.windows.erase(form.windows.begin() + static_cast<long>(at));
        Check("removed");
    }
    void AddWindow() {
        static const LONG types[] = {4, 13, 6};
        Window w{types[Below(3)], NewName(), ""};
        w.value = DrawValue(w.type);
        trace += "add " + std::to_string(w.type) + " " + w.name + " " + w.value + "\n";
        // Made under a name the kit's text holds, then named as the developer typed it.
        const std::string text = Dump();
        const size_t end = text.find("    278\n    173\n", text.find("  1 frmOrders"));
        Build((text.substr(0, end) + Form::Line({w.type, "winAdded", w.value}, form.source) + text.substr(end)).c_str());
        const HostItem item = WindowItem("winAdded");
        ASSERT_TRUE(BastrelItemSetText(outline, item, w.name.c_str(), 1));
        if (w.type == 4) {
            EXPECT_TRUE(
                BastrelItemSetData(outline, item, "SYMBOLNAME", w.name.c_str(), static_cast<LONG>(w.name.size() + 1)));
        }
        const std::string before = Dump();
        const bool named = IsHostName(w.name);
        const int answer = Wire(item, w);
        if (!named) {
            ASSERT_EQ(answer, 0) << trace;
            ASSERT_EQ(Dump(), before) << trace;
            ASSERT_TRUE(BastrelItemDelete(outline, item));
            return Check("refused, deleted");
        }
        ASSERT_EQ(answer, Wired(w) ? 1 : 0) << trace;
        form.windows.push_back(w);
        Check("added");
    }
    void ChangeValue() {
        if (form.windows.empty()) return;
        Window& w = form.windows[Below(form.windows.size())];
        const std::string value = DrawValue(w.type);
        trace += "wire " + w.name + " with " + value + "\n";
        const HostItem item = WindowItem(w.name);
        const bool wasWired = Wired(w);
        w.value = value;
        EXPECT_TRUE(BastrelItemSetData(outline, item, w.type == 6 ? "COMMAND" : "ITEM", w.value.c_str(),
                                       static_cast<LONG>(w.value.size() + 1)));
        ASSERT_EQ(Wire(item, w), Wired(w) ? 1 : 0) << trace;
        // A button wired for the first time has its lines added among the others'.
        Check("wired again", wasWired);
    }
    void RenameSource() {
        const std::string name = NewName();
        trace += "rename the source " + form.source + " to " + name + "\n";
        const HostItem item = SourceItem();
        std::vector<const Window*> wired;
        for (const Window& w : form.windows)
            if (Wired(w)) wired.push_back(&w);
        if (!IsHostName(name)) {
            // Refused while a window names the source; with none, nothing is refused.
            ASSERT_TRUE(BastrelItemSetText(outline, item, name.c_str(), 1));
            const std::string before = Dump();
            ASSERT_EQ(NotifyWiredWindow(outline, item, 4, 4), form.windows.empty() ? 1 : 0) << trace;
            ASSERT_EQ(Dump(), before) << trace;
            ASSERT_EQ(Rename(item, form.source), 1) << trace;
            return Check("source refused, named back");
        }
        form.source = name;
        if (wired.empty() || Below(2) == 0) {
            ASSERT_EQ(Rename(item, name), 1) << trace;
            return Check("source renamed", true);
        }
        // By hand: each window's SOURCE edited, nothing told; then a wired window wired
        // again, which writes the form again.
        ASSERT_TRUE(BastrelItemSetText(outline, item, name.c_str(), 1));
        for (const Window& w : form.windows)
            EXPECT_TRUE(BastrelItemSetData(outline, WindowItem(w.name), "SOURCE", name.c_str(),
                                           static_cast<LONG>(name.size() + 1)));
        const Window& w = *wired[Below(wired.size())];
        trace += "wire " + w.name + " again\n";
        ASSERT_EQ(Wire(WindowItem(w.name), w), 1) << trace;
        Check("source renamed by hand, a window wired again", true);
    }
};

int CaseCount(int fallback) {
    char value[32];
    const DWORD n = GetEnvironmentVariableA("VELMORA_FUZZ_COUNT", value, sizeof value);
    return n > 0 && n < sizeof value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

}  // namespace

TEST_F(Steps, EachStepEndsAsAFreshWiringOrAsItWas) {
    FuzzRun fuzz("code writer steps", CaseCount(60), 20261214);
    for (int i = fuzz.first; i <= fuzz.last; ++i) {
        SCOPED_TRACE(fuzz.repeat(i));
        random = fuzz.generator(i);
        form = Form{};
        form.windows = {{4, "df1", "A,B"}, {13, "picA", "A"}, {6, "pbSave", "Save"}, {4, "df2", "C"}};
        trace.clear();
        Build(form.Text().c_str());
        ASSERT_EQ(CGWiredSource(outline, SourceItem()).WireChildren(), 1);
        for (int step = 0; step < 10 && !HasFatalFailure(); ++step) {
            switch (Below(6)) {
            case 0:
            case 1: RenameWindow(); break;
            case 2: RemoveWindow(); break;
            case 3: AddWindow(); break;
            case 4: ChangeValue(); break;
            default: RenameSource(); break;
            }
        }
        if (HasFatalFailure()) return;
    }
}
