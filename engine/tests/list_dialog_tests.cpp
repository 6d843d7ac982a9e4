// The dialogs that edit lists: a field's tab stops, the report's inputs and variables,
// and the pages and file of Save Pages As, driven as a user drives them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "failing_allocation.h"
#include "gredlg.h"
#include "gredlgids.h"
#include "real_input.h"
#include "report_fixture.h"
#include "wendrix.h"

namespace {

// Message boxes answered with a button, their texts kept.
struct Boxes {
    // In the order the boxes came up, so a test compares the whole list with the messages it
    // expects and also notices a missing or an extra box.
    std::vector<std::string> texts;
    // The step returned keeps a pointer to this object, so the Boxes must outlive the dialog run
    // that uses it. One step answers one box; a test adds as many as it expects.
    DialogStep answer(int button) {
        return [this, button](HWND box) {
            texts.push_back(BoxText(box));
            Press(box, button);
        };
    }
};

// Format Tab Settings ---------------------------------------------------------------------

GreTabSettings* Block(const std::vector<GreTabEntry>& entries) {
    // Four bytes for count and repeat and ten for each stop, so one stop takes 14 bytes. The
    // memory comes from ToolsMemAlloc because the answered block is given back with ToolsMemFree.
    auto* block = static_cast<GreTabSettings*>(ToolsMemAlloc(static_cast<uint32_t>(4 + entries.size() * 10)));
    block->count = static_cast<int16_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) block->entries[i] = entries[i];
    return block;
}

// A stop as the tests compare it. An entry of the block has a second alignment between alignment
// and repeat, which is left out here and checked to be 0 in StopsOf.
struct Stop {
    int16_t position, width;
    uint16_t alignment, repeat;
    bool operator==(const Stop&) const = default;
};

std::vector<Stop> StopsOf(const GreTabSettings* block) {
    std::vector<Stop> out;
    // A null block reads as no stops, so a dialog that answers nothing shows up as a failed
    // comparison instead of a crash.
    for (int i = 0; block && i < block->count; ++i) {
        const GreTabEntry& e = block->entries[i];
        EXPECT_EQ(e.alignment2, 0) << i;
        out.push_back(Stop{e.position, e.width, e.alignment, e.repeat});
    }
    return out;
}

// Opens the dialog on a block, or on null for a field without stops, and returns what it answers.
// After Cancel that is the block given; in both cases the answer is the caller's to free, and
// after OK the tests no longer touch the block they gave.
GreTabSettings* EditTabs(const Report& r, GreTabSettings* block, std::vector<DialogStep> steps) {
    GreObjectBlock request{};
    request.value = reinterpret_cast<uintptr_t>(block);
    LRESULT kept = 0;
    RunDialogs([&] { kept = r.send(WM_GRE_TABS_DIALOG, 0, &request); }, std::move(steps));
    return reinterpret_cast<GreTabSettings*>(kept);
}

// The dialog is typed into in inches and a stop holds thousandths, so "1.500" is stored as 1500.
void TypeStop(HWND d, const char* position, const char* width) {
    Type(d, IDC_TB_POSITION, position);
    Type(d, IDC_TB_WIDTH, width);
}

TEST(TabsDialog, ANewStopMayNeitherShareAPlaceWithNorOverlapAnother) {
    Report r;
    Boxes boxes;
    // The stop already there covers 1000 to 1500. So 1.200 starts inside it, 0.500 with 0.600 runs
    // to 1100 and past its start, and 0.900 with 0.800 runs to 1700 and covers it. A position of
    // 31.000 is refused although 31000 would fit an int16_t; a width of 40000 would not fit.
    const struct {
        const char *position, *width;
        const char* message;
        int focus;
    } refused[] = {
        {"1.000", "0.100", "Tab with same position already exists.", IDC_TB_POSITION},
        {"1.200", "0.100", "Tab position falls within existing tab field.", IDC_TB_POSITION},
        {"0.500", "0.600", "Tab width overlaps existing tab field.", IDC_TB_WIDTH},
        {"0.900", "0.800", "Tab width overlaps existing tab field.", IDC_TB_WIDTH},  // covers it whole
        {"31.000", "0.100", "Invalid number.", IDC_TB_POSITION},
        {"0.100", "40.000", "Invalid number.", IDC_TB_WIDTH},  // past what a stop can hold
        {"0.100", "-0.100", "Invalid number.", IDC_TB_WIDTH},
    };
    std::vector<DialogStep> steps;
    steps.push_back([&](HWND d) {
        for (const auto& c : refused) {
            TypeStop(d, c.position, c.width);
            Press(d, IDC_TB_NEW);
            // Checked after the box is answered: the focus must be on the value at fault, the
            // position for a clash at the start and the width for an overlap.
            EXPECT_EQ(FocusId(d), c.focus) << c.position << " " << c.width;
        }
        // The new stop starts at 1500, exactly where the old one ends. The ends may touch, and a
        // width of zero is accepted although a negative one is not.
        TypeStop(d, "1.500", "0.000");  // touching the end, no width
        Press(d, IDC_TB_NEW);
        TypeStop(d, "0.000", "1.000");  // touching the start
        Press(d, IDC_TB_NEW);
        // The stop at 0 sorts to the front and is selected, although it was made last.
        EXPECT_EQ(Selection(d, IDC_TB_LIST), 0);
        Press(d, IDOK);
    });
    // The first step stays inside its presses while the boxes are up, so one answer has to be
    // ready for each refused row. With too few, a box would be left without its step.
    for (size_t i = 0; i < std::size(refused); ++i) steps.push_back(boxes.answer(IDOK));
    GreTabSettings* kept = EditTabs(r, Block({{1000, 500, 0, 0, 0}}), steps);
    std::vector<std::string> expected;
    for (const auto& c : refused) expected.push_back(c.message);
    EXPECT_EQ(boxes.texts, expected);
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{0, 1000, 0, 0}, {1000, 500, 0, 0}, {1500, 0, 0, 0}}));
    ToolsMemFree(kept);
}

TEST(TabsDialog, StopsStaySortedThroughNewApplyAndDeleteAndOKSetsTheRepeatFlag) {
    Report r;
    GreTabSettings* kept = EditTabs(r, Block({{1000, 500, 0, 0, 0}}), {[](HWND d) {
        TypeStop(d, "3.000", "0.100");
        Press(d, IDC_TB_NEW);
        TypeStop(d, "0.000", "0.500");
        Choose(d, IDC_TB_ADJUST, "Right");
        Press(d, IDC_TB_REPEAT);
        Press(d, IDC_TB_NEW);
        TypeStop(d, "2.000", "0.100");
        Press(d, IDC_TB_NEW);
        // The list now holds 0, 1000, 2000 and 3000, so the stop just made is third, at index 2.
        EXPECT_EQ(Selection(d, IDC_TB_LIST), 2);
        ChooseIndex(d, IDC_TB_LIST, 1);  // 1.000: wider in place
        EXPECT_EQ(TextOf(d, IDC_TB_POSITION), "1.000");
        // The stop now runs from 1000 to 1800, which still leaves room for the one that will be
        // moved to 1900.
        Type(d, IDC_TB_WIDTH, "0.800");
        Press(d, IDC_TB_APPLY);
        ChooseIndex(d, IDC_TB_LIST, 3);  // 3.000 moved before 2.000
        // With its width of 0.100 the moved stop ends at 2000, touching the next one without
        // overlap. It sorts before that stop, so the selection follows it from index 3 to 2.
        Type(d, IDC_TB_POSITION, "1.900");
        Press(d, IDC_TB_APPLY);
        EXPECT_EQ(Selection(d, IDC_TB_LIST), 2);
        ChooseIndex(d, IDC_TB_LIST, 0);
        Press(d, IDC_TB_DELETE);  // the first: the selection stays first
        EXPECT_EQ(Selection(d, IDC_TB_LIST), 0);
        Press(d, IDOK);
    }});
    ASSERT_NE(kept, nullptr);
    // 2.000 was made while the fields still showed the repeating right-adjusted stop.
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{1000, 800, 0, 0}, {1900, 100, 0, 0}, {2000, 100, 2, 1}}));
    // The block came in without the flag. It is set because a stop that repeats is left: the one
    // at 2000, even though the stop the choice was first made for has been deleted.
    EXPECT_EQ(kept->repeat, 1);
    ToolsMemFree(kept);

    // Starts from null, a field with no stops yet. Repeat and Delete stay disabled because there
    // is no stop to work on, and New makes the first one.
    kept = EditTabs(r, nullptr, {[](HWND d) {
        EXPECT_FALSE(Enabled(d, IDC_TB_REPEAT));
        EXPECT_FALSE(Enabled(d, IDC_TB_DELETE));
        TypeStop(d, "0.250", "0.500");
        Press(d, IDC_TB_NEW);
        // Pressed after New, so it changes the stop just made and needs Apply. Pressing OK with
        // that edit pending would bring up the question about unapplied changes.
        Press(d, IDC_TB_REPEAT);
        Press(d, IDC_TB_APPLY);
        Press(d, IDOK);
    }});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{250, 500, 0, 1}}));
    EXPECT_EQ(kept->repeat, 1);
    ToolsMemFree(kept);
}

TEST(TabsDialog, CancelAnswersTheCallersBlockAsItWas) {
    Report r;
    GreTabSettings* block = Block({{0, 1000, 1, 0, 1}, {1500, 500, 2, 0, 0}});
    // Block() leaves this member unset, so the test gives it a known value and can check that it
    // comes back.
    block->repeat = 1;
    GreTabSettings* kept = EditTabs(r, block, {[](HWND d) {
        Press(d, IDC_TB_DELETE);
        TypeStop(d, "4.000", "1.000");
        Press(d, IDC_TB_NEW);
        Press(d, IDCANCEL);
    }});
    // The same address and the same contents: the deletion and the new stop touched the dialog's
    // own list and not the caller's block.
    EXPECT_EQ(kept, block);
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{0, 1000, 1, 1}, {1500, 500, 2, 0}}));
    EXPECT_EQ(kept->repeat, 1);
    ToolsMemFree(kept);
}

TEST(TabsDialog, OKAsksAboutAnEditNotYetAppliedAndNoDiscardsIt) {
    Report r;
    Boxes boxes;
    int ok = 0;
    // Used for both runs below. The first OK opens the question, answered with Cancel, so the
    // dialog must still be there; the second OK opens it again, and that answer decides between a
    // width of 500 and 900.
    const auto edit = [&](HWND d) {
        Type(d, IDC_TB_WIDTH, "0.900");
        Press(d, IDOK);  // asked: Cancel keeps the dialog
        EXPECT_TRUE(StillOpen(d));
        Press(d, IDOK);  // asked: No or Yes
        ++ok;
    };
    GreTabSettings* kept = EditTabs(r, Block({{1000, 500, 0, 0, 0}}), {edit, boxes.answer(IDCANCEL), boxes.answer(IDNO)});
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{1000, 500, 0, 0}}));
    // Goes on from the block the first run answered, where No had left the width at 500. The edit
    // is the same, and Yes now stores 900.
    kept = EditTabs(r, kept, {edit, boxes.answer(IDCANCEL), boxes.answer(IDYES)});
    EXPECT_EQ(StopsOf(kept), (std::vector<Stop>{{1000, 900, 0, 0}}));
    // Counts the runs in which the step got past its second OK, so a step cut short can't go
    // unnoticed.
    EXPECT_EQ(ok, 2);
    // Two runs with two presses of OK each ask the same question four times.
    EXPECT_EQ(boxes.texts, std::vector<std::string>(4, "Do you wish to Apply Tab Setting Changes?"));
    // Without a stop to apply to, the question is whether to make one.
    boxes.texts.clear();
    GreTabSettings* made = EditTabs(r, nullptr, {[](HWND d) {
                                                     TypeStop(d, "0.500", "0.500");
                                                     Press(d, IDOK);
                                                 },
                                                 boxes.answer(IDYES)});
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Do you wish to Create New Tab Setting?"});
    EXPECT_EQ(StopsOf(made), (std::vector<Stop>{{500, 500, 0, 0}}));
    ToolsMemFree(kept);
    ToolsMemFree(made);
}

TEST(TabsDialog, ABlockInGlobalMemoryIsAnsweredInGlobalMemory) {
    Report r;
    // Room for one stop: 4 bytes of header and 10 for the entry. Zeroed memory leaves repeat at 0,
    // which is not set below.
    HGLOBAL given = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 14);
    auto* tabs = static_cast<GreTabSettings*>(GlobalLock(given));
    tabs->count = 1;
    tabs->entries[0] = GreTabEntry{100, 200, 1, 0, 0};
    // The pointer from GlobalLock is good only while the lock is held, and what travels in the
    // request is the handle, so the lock is given back first.
    GlobalUnlock(given);
    GreObjectBlock request{};
    request.value = reinterpret_cast<uintptr_t>(given);
    // Tells the dialog that value is a global memory handle and not a pointer from ToolsMemAlloc.
    // The answer is then a handle too.
    request.fourth = 1;
    LRESULT kept = 0;
    RunDialogs([&] { kept = r.send(WM_GRE_TABS_DIALOG, 0, &request); }, {[](HWND d) { Press(d, IDCANCEL); }});
    // Cancel answers the very handle given, which is why the second run can use the same request
    // again.
    EXPECT_EQ(reinterpret_cast<HGLOBAL>(kept), given);
    RunDialogs([&] { kept = r.send(WM_GRE_TABS_DIALOG, 0, &request); }, {[](HWND d) {
                   EXPECT_EQ(TextOf(d, IDC_TB_POSITION), "0.100");
                   TypeStop(d, "1.000", "0.500");
                   Press(d, IDC_TB_NEW);
                   Press(d, IDOK);
               }});
    auto made = reinterpret_cast<HGLOBAL>(kept);
    ASSERT_NE(made, nullptr);
    // OK answers a new block of two stops beside the one given, so a caller has to store the
    // answer and must not go on with its old handle.
    EXPECT_NE(made, given);
    // The second stop has alignment 1 because the fields still showed the first stop's alignment
    // when New was pressed.
    EXPECT_EQ(StopsOf(static_cast<GreTabSettings*>(GlobalLock(made))), (std::vector<Stop>{{100, 200, 1, 0}, {1000, 500, 1, 0}}));
    GlobalUnlock(made);
    GlobalFree(made);
}

// Format Input Items -----------------------------------------------------------------------

struct InputsReport : Report {
    // Each input is placed after the one before it, so the list runs A, B, C with the types
    // string, number and date. The order of the members matters, since b and c use the handles
    // above them.
    uint32_t a = input("A");
    uint32_t b = input("B", GRE_TYPE_NUMBER, a);
    uint32_t c = input("C", GRE_TYPE_DATE, b);
    uint32_t groupA = 0;
    InputsReport() {
        group(GRE_GROUP_DETAIL);
        // Level 1 groups by input A, so the tests can see whether a group follows its input
        // through a rename and goes with it on deletion.
        groupA = group(1, a);
        // Making the inputs and groups counts as editing, so the flag is cleared; later it shows
        // what the dialog did.
        send(WM_GRE_SET_MODIFIED, 0);
    }
    struct Seen {
        std::string name;
        uint32_t handle;
        uint16_t type;
        bool operator==(const Seen&) const = default;
    };
    // Walks the chain from firstInput until next is 0, which gives the report's order and not the
    // order of creation. It also checks that the stored positions run 1, 2, 3 and so on without
    // gaps.
    std::vector<Seen> inputs() const {
        std::vector<Seen> out;
        for (uint32_t h = ctx()->firstInput; h; h = inputInfo(h).next) {
            const GreInputInfo info = inputInfo(h);
            EXPECT_EQ(info.position, out.size() + 1);
            out.push_back(Seen{info.name, h, info.type});
        }
        return out;
    }
    LRESULT open(std::vector<DialogStep> steps) const {
        // Starts at -1, so a message that was never sent can't pass for the 1 of OK or the 0 of
        // Cancel.
        LRESULT result = -1;
        RunDialogs([&] { result = send(WM_GRE_INPUTS_DIALOG); }, std::move(steps));
        return result;
    }
};

// Applies at once to the dialog's working list, so a following call has to choose the input under
// its new name. The report itself hears of it at OK.
void Rename(HWND d, const char* from, const char* to) {
    Choose(d, IDC_IN_LIST, from);
    Type(d, IDC_IN_NAME, to);
    Press(d, IDC_IN_APPLY);
}

// The name and type are set before New, which makes the entry from what the fields show at that
// moment.
void Add(HWND d, const char* name, int type = IDC_IN_STRING) {
    Type(d, IDC_IN_NAME, name);
    Press(d, type);
    Press(d, IDC_IN_NEW);
}

TEST(InputsDialog, OKTurnsTheWorkingListIntoDeletionsRenamesTypesPositionsAndCreations) {
    using S = InputsReport::Seen;
    {
        // A deleted input and a new one of its name: the old one goes with its group.
        InputsReport r;
        EXPECT_EQ(r.open({[](HWND d) {
                      EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)), (std::vector<std::string>{"A", "B", "C"}));
                      EXPECT_EQ(TextOf(d, IDC_IN_NAME), "A");
                      Press(d, IDC_IN_DELETE);
                      // Deleting moves the selection on to the next input, and its name and type
                      // are loaded into the fields. Add then types over them, which leaves B
                      // itself unchanged.
                      EXPECT_EQ(TextOf(d, IDC_IN_NAME), "B");
                      EXPECT_TRUE(Checked(d, IDC_IN_NUMBER));
                      Add(d, "A", IDC_IN_OBJECT);
                      Press(d, IDOK);
                  }}),
                  1);
        const auto seen = r.inputs();
        ASSERT_EQ(seen.size(), 3u);
        // The new A stands at the end, after B and C. A handle other than the old one shows that
        // it is a new input and not the deleted one kept alive.
        EXPECT_EQ(seen[2].name, "A");
        EXPECT_NE(seen[2].handle, r.a);
        EXPECT_EQ(seen[2].type, GRE_TYPE_OBJECT);
        EXPECT_EQ(r.send(WM_GRE_GROUP_FIND_BY_INPUT, 0, static_cast<LPARAM>(r.a)), 0);
        EXPECT_EQ(r.ctx()->blocks[1][GRE_GROUP_COLUMN], 0u);
    }
    {
        // Renamed A to Z and a new A added: A keeps its handle and group under its new
        // name, and the new A is made beside it.
        InputsReport r;
        EXPECT_EQ(r.open({[](HWND d) {
                      // The rename frees the name A in the working list, so the Add that follows
                      // isn't refused as a duplicate.
                      Rename(d, "A", "Z");
                      Add(d, "A");
                      Press(d, IDOK);
                  }}),
                  1);
        const auto seen = r.inputs();
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ((std::vector<S>(seen.begin(), seen.begin() + 3)),
                  (std::vector<S>{{"Z", r.a, GRE_TYPE_STRING}, {"B", r.b, GRE_TYPE_NUMBER}, {"C", r.c, GRE_TYPE_DATE}}));
        EXPECT_EQ(seen[3].name, "A");
        // Groups hold on to the handle and not to the name: the group still belongs to the input
        // now called Z, and the new A has none.
        EXPECT_EQ(static_cast<uint32_t>(r.send(WM_GRE_GROUP_FIND_BY_INPUT, 0, static_cast<LPARAM>(r.a))), r.groupA);
    }
    {
        // Names swapped through a third, a type changed, an input moved up and a new one
        // put between two.
        InputsReport r;
        EXPECT_EQ(r.open({[](HWND d) {
                      // After these three, A's handle is named B and B's handle is named A. When
                      // OK sends them, each final name is still held by the other input in the
                      // report, so sending the renames one by one under their final names would
                      // collide.
                      Rename(d, "A", "X");
                      Rename(d, "B", "A");
                      Rename(d, "X", "B");
                      Choose(d, IDC_IN_LIST, "C");
                      Press(d, IDC_IN_STRING);
                      Press(d, IDC_IN_APPLY);
                      Press(d, IDC_IN_UP);  // C above A (formerly B)
                      EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)), (std::vector<std::string>{"B", "C", "A"}));
                      Add(d, "N", IDC_IN_NUMBER);
                      // N was added at the end, after B, C and A. One step up puts it between C
                      // and A, at index 2.
                      Choose(d, IDC_IN_LIST, "N");
                      Press(d, IDC_IN_UP);
                      EXPECT_EQ(Selection(d, IDC_IN_LIST), 2);
                      Press(d, IDOK);
                  }}),
                  1);
        // Handles show who is who: r.a carries the name B and r.b the name A, each with its own
        // type. N's handle can't be known beforehand, so it is taken from the result itself.
        EXPECT_EQ(r.inputs(), (std::vector<S>{{"B", r.a, GRE_TYPE_STRING},
                                              {"C", r.c, GRE_TYPE_STRING},
                                              {"N", r.inputs()[2].handle, GRE_TYPE_NUMBER},
                                              {"A", r.b, GRE_TYPE_NUMBER}}));
    }
}

// Running out of memory while a name is added is told and adds nothing; the dialog
// goes on, and the same name is added when memory is there again.
TEST(InputsDialog, RunningOutOfMemoryWhileAddingIsToldAndAddsNothing) {
    InputsReport r;
    Boxes boxes;
    const std::string name = "ShippingCountryName";  // too long to be kept without an allocation
    EXPECT_EQ(r.open({[&](HWND d) {
                          Type(d, IDC_IN_NAME, name);
                          {
                              // The inner scope limits the failure to one press of New. The checks
                              // after it, and the second press, run with memory available again.
                              FailingAllocation failing(Parvane());
                              ASSERT_TRUE(failing.armed());
                              Press(d, IDC_IN_NEW);
                              // Shows that an allocation really failed during the press. Without
                              // it the test would also pass if New had allocated nothing.
                              EXPECT_TRUE(failing.struck());
                          }
                          EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)), (std::vector<std::string>{"A", "B", "C"}));
                          // The name is still in its field after the failure, so pressing New
                          // again is enough to add it.
                          Press(d, IDC_IN_NEW);
                          EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)).size(), 4u);
                          Press(d, IDOK);
                      },
                      boxes.answer(IDOK)}),
              1);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("inability to allocate memory"), std::string::npos) << boxes.texts[0];
    const auto seen = r.inputs();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].name, name);
}

TEST(InputsDialog, ANameThatIsInvalidOrTakenIsRefusedWithItsMessageAndTheEntryStaysAsItWas) {
    InputsReport r;
    // One object of each other kind, so that each kind can be met as the holder of a name. The
    // modified flag is cleared afterwards to let the last check see the dialog's effect only.
    r.variable("Rate");
    r.total("Sum1");
    r.crosstab("Grid");
    r.send(WM_GRE_SET_MODIFIED, 0);
    Boxes boxes;
    const char* names[] = {"2bad", "Rate", "Sum1", "Grid", "B"};
    std::vector<DialogStep> steps;
    steps.push_back([&](HWND d) {
        for (const char* name : names) {
            // Works on A every time: a refused name leaves the entry as it was, so the next round
            // can still choose it by that name.
            Rename(d, "A", name);
            EXPECT_EQ(FocusId(d), IDC_IN_NAME) << name;
            EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)).front(), "A") << name;
        }
        // Typed names are made usable first: blanks inside become "_".
        Type(d, IDC_IN_NAME, " New Name ");
        Press(d, IDC_IN_APPLY);
        // The blanks at both ends are dropped and only the one between the words becomes "_". The
        // usable form is also put back into the field.
        EXPECT_EQ(TextOf(d, IDC_IN_NAME), "New_Name");
        Press(d, IDCANCEL);
    });
    for (size_t i = 0; i < std::size(names); ++i) steps.push_back(boxes.answer(IDOK));
    EXPECT_EQ(r.open(steps), 0);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Invalid Input name.", "Variable exists with same name.",
                                                     "Total exists with same name.", "Crosstab exists with same name.",
                                                     "The Input name must be unique."}));
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(r.ctx()->modified);
}

TEST(InputsDialog, ATypedNameIsOfferedBeforeTheSelectionMovesAndCancelAfterEditsSendsNothing) {
    InputsReport r;
    Boxes boxes;
    EXPECT_EQ(r.open({[](HWND d) {
                          // The list goes from A, B, C to B, C with B selected, then to C, B after
                          // Down, and to C, B, D after New. E is typed but not added yet.
                          Press(d, IDC_IN_DELETE);
                          Press(d, IDC_IN_DOWN);
                          Type(d, IDC_IN_NAME, "D");
                          Press(d, IDC_IN_NEW);
                          Type(d, IDC_IN_NAME, "E");
                          // The selection can't move before the question is answered. Yes adds E
                          // at the end, and only then does the fields' content change to the
                          // chosen C.
                          ChooseIndex(d, IDC_IN_LIST, 0);  // asked to add E first: yes
                          EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)), (std::vector<std::string>{"C", "B", "D", "E"}));
                          EXPECT_EQ(TextOf(d, IDC_IN_NAME), "C");
                          Press(d, IDCANCEL);
                      },
                      boxes.answer(IDYES)}),
              0);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Add the defined input?"});
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"A", "B", "C"}));
    // Deletion, move and new inputs lived in the working list alone, so Cancel leaves the report
    // unmodified as well as unchanged.
    EXPECT_FALSE(r.ctx()->modified);
    // OK without a change writes the positions the inputs have.
    EXPECT_EQ(r.open({[](HWND d) { Press(d, IDOK); }}), 1);
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"A", "B", "C"}));
}

// What the engine refuses at OK is told, and the dialog stays with the first refused
// entry shown and its name selected; what was applied stays, and a second OK applies
// the rest once.
TEST(InputsDialog, WhatTheEngineRefusesAtOKIsToldAndKeepsTheDialog) {
    InputsReport r;
    r.ctx()->runOpen = 1;  // an open run refuses type changes and new inputs
    Boxes boxes;
    bool stayed = false;
    std::string shown;
    EXPECT_EQ(r.open({[&](HWND d) {
                          // A rename is allowed during a run, so of the three edits made here this
                          // one goes through at the first OK, while the new type of C and the new
                          // input D are refused.
                          Rename(d, "A", "First");
                          Choose(d, IDC_IN_LIST, "C");
                          Press(d, IDC_IN_NUMBER);
                          Press(d, IDC_IN_APPLY);
                          Add(d, "D");
                          Press(d, IDOK);
                          stayed = StillOpen(d);
                          shown = TextOf(d, IDC_IN_NAME);
                          EXPECT_EQ(FocusId(d), IDC_IN_NAME);
                          DWORD from = 0, to = 0;
                          // EM_GETSEL writes the start and end of the selection through the two
                          // pointers. Their difference equals the name's length only if the whole
                          // name is selected.
                          SendDlgItemMessageA(d, IDC_IN_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                              reinterpret_cast<LPARAM>(&to));
                          EXPECT_EQ(to - from, shown.size()) << "the name selected";
                          EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"First", "B", "C"})) << "the rename stays";
                          // Ends the run while the dialog is still open, so the second OK can
                          // apply what is left without the user typing it again.
                          r.ctx()->runOpen = 0;
                          Press(d, IDOK);
                      },
                      boxes.answer(IDOK)}),
              1);
    // Both refused names come in one box, in the order of the list. The second OK adds no box,
    // since nothing is refused any more.
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"These names could not be applied: C, D"});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(shown, "C");
    // D is there once and First stays first, so the second OK didn't repeat what the first had
    // already done.
    EXPECT_EQ(r.inputNames(), (std::vector<std::string>{"First", "B", "C", "D"}));
    EXPECT_EQ(r.inputInfo(r.c).type, GRE_TYPE_NUMBER);
}

// The dialog's name rule is the engine's, case ignored, typed with the keys: a name that
// differs from another input's in case only is refused as not unique, with the name
// selected; a rename that changes only the case is applied, beside a rename made before
// it with Apply.
TEST(InputsDialog, NamesThatDifferInCaseOnlyAreOneName) {
    InputsReport r;
    Boxes boxes;
    // Selecting the old text first makes the typed keys replace it; otherwise they would be added
    // to the name shown.
    const auto typeName = [](HWND d, const char* name) {
        SelectAllOf(d, IDC_IN_NAME);
        TypeKeys(name);
    };
    std::string selected;
    EXPECT_EQ(r.open({[&](HWND d) {
                          // Differs from the input C in case only. New must refuse it, leave the
                          // list at three entries and select the typed name for correction.
                          typeName(d, "c");
                          ClickControl(d, IDC_IN_NEW);
                          EXPECT_TRUE(StillOpen(d));
                          EXPECT_EQ(FocusId(d), IDC_IN_NAME);
                          DWORD from = 0, to = 0;
                          SendDlgItemMessageA(d, IDC_IN_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                              reinterpret_cast<LPARAM>(&to));
                          selected = TextOf(d, IDC_IN_NAME).substr(from, to - from);
                          EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_IN_LIST)), (std::vector<std::string>{"A", "B", "C"}));
                          // The refusal left A selected, so this text renames A although the field
                          // held the refused "c" a moment ago.
                          typeName(d, "Cost");
                          ClickControl(d, IDC_IN_APPLY);
                          ClickControl(d, IDC_IN_LIST);
                          // The click may select whichever entry lies under it. Home and then Down
                          // reach the second entry from wherever the selection was.
                          PressKey(VK_HOME);
                          PressKey(VK_DOWN);
                          EXPECT_EQ(TextOf(d, IDC_IN_NAME), "B");
                          typeName(d, "cost");  // the name A has now
                          ClickControl(d, IDC_IN_APPLY);
                          // An input is not compared with itself, so a change of case alone goes
                          // through. Two boxes are therefore enough for the four names typed.
                          typeName(d, "b");  // its own name in another case
                          ClickControl(d, IDC_IN_APPLY);
                          ClickControl(d, IDOK);
                      },
                      boxes.answer(IDOK), boxes.answer(IDOK)}),
              1);
    EXPECT_EQ(boxes.texts,
              (std::vector<std::string>{"The Input name must be unique.", "The Input name must be unique."}));
    EXPECT_EQ(selected, "c");
    using S = InputsReport::Seen;
    // Cost and b are both there: the two renames were kept side by side, on the handles and with
    // the types they had before.
    EXPECT_EQ(r.inputs(),
              (std::vector<S>{{"Cost", r.a, GRE_TYPE_STRING}, {"b", r.b, GRE_TYPE_NUMBER}, {"C", r.c, GRE_TYPE_DATE}}));
}

TEST(InputsDialog, EveryInputCanBeDeletedAndAnEmptyReportStartsWithANewName) {
    InputsReport r;
    EXPECT_EQ(r.open({[](HWND d) {
                  // Each deletion selects what remains, so three presses empty the list without
                  // choosing an entry in between.
                  for (int i = 0; i < 3; ++i) Press(d, IDC_IN_DELETE);
                  EXPECT_FALSE(Enabled(d, IDC_IN_LIST));
                  // OK has to work on an empty list, or a user could not accept the deletion of
                  // the last input.
                  EXPECT_TRUE(Enabled(d, IDOK));
                  EXPECT_EQ(FocusId(d), IDC_IN_NAME);
                  Press(d, IDOK);
              }}),
              1);
    EXPECT_TRUE(r.inputNames().empty());
    EXPECT_EQ(r.open({[](HWND d) {
                  EXPECT_TRUE(Checked(d, IDC_IN_STRING));
                  // New stays off while there is no name. Once a name is typed, OK by itself adds
                  // it, with neither New nor a question in between.
                  EXPECT_FALSE(Enabled(d, IDC_IN_NEW));
                  Type(d, IDC_IN_NAME, "First");
                  EXPECT_TRUE(Enabled(d, IDOK));
                  Press(d, IDOK);
              }}),
              1);
    EXPECT_EQ(r.inputNames(), std::vector<std::string>{"First"});
}

// Format Variables -------------------------------------------------------------------------

struct VariablesReport : Report {
    // The tests rely on this order: the dialog lists Rate first and opens with it selected. The
    // handles are kept because names change.
    uint32_t rate = variable("Rate", GRE_TYPE_NUMBER);
    uint32_t label = variable("Label", GRE_TYPE_STRING);
    LRESULT open(std::vector<DialogStep> steps) const {
        LRESULT result = -1;
        RunDialogs([&] { result = send(WM_GRE_VARIABLES_DIALOG); }, std::move(steps));
        return result;
    }
    std::string name(uint32_t variable) const {
        // Starts zeroed, so a call that writes nothing reads as an empty name rather than as
        // leftover memory.
        char text[80] = {};
        sendBlock(WM_GRE_VARIABLE_GET_NAME, variable, reinterpret_cast<uintptr_t>(text));
        return text;
    }
    uint16_t type(uint32_t variable) const {
        return static_cast<uint16_t>(send(WM_GRE_VARIABLE_GET_TYPE, 0, static_cast<LPARAM>(variable)));
    }
};

TEST(VariablesDialog, OKRenamesRetypesDeletesAndCreatesAndATypedNameLosesItsLeadingBlanks) {
    VariablesReport r;
    EXPECT_EQ(r.open({[](HWND d) {
                  EXPECT_EQ(BoxEntries(GetDlgItem(d, IDC_EV_LIST)), (std::vector<std::string>{"Rate", "Label"}));
                  EXPECT_TRUE(Checked(d, IDC_EV_NUMBER));
                  // Changes the type of Rate, which Apply stores before the next name is tried.
                  // The refusal of that name must not take the type back.
                  Press(d, IDC_EV_DATE);
                  Press(d, IDC_EV_APPLY);
                  Type(d, IDC_EV_NAME, "Label");  // the other's name: refused
                  Press(d, IDC_EV_APPLY);
                  EXPECT_TRUE(StillOpen(d));
                  Choose(d, IDC_EV_LIST, "Label");
                  // The rename is followed by a deletion, so the report must lose the variable it
                  // still knows as Label. A dialog that looked it up as Gone would find nothing.
                  Type(d, IDC_EV_NAME, "Gone");
                  Press(d, IDC_EV_APPLY);
                  Press(d, IDC_EV_DELETE);
                  Type(d, IDC_EV_NAME, "   Extra");
                  Press(d, IDC_EV_OBJECT);
                  Press(d, IDC_EV_NEW);
                  Press(d, IDOK);
              },
              [](HWND box) { Press(box, IDOK); }}),
              1);
    // "Label" was refused while the other held it; Rate is a date now, Label is gone.
    EXPECT_EQ(r.name(r.rate), "Rate");
    EXPECT_EQ(r.type(r.rate), GRE_TYPE_DATE);
    EXPECT_EQ(r.send(WM_GRE_FIND_VARIABLE, 0, "Label"), 0);
    const auto extra = static_cast<uint32_t>(r.send(WM_GRE_FIND_VARIABLE, 0, "Extra"));
    ASSERT_NE(extra, 0u);
    EXPECT_EQ(r.type(extra), GRE_TYPE_OBJECT);
}

TEST(VariablesDialog, NamesTakenByOtherKindsOrInvalidAreRefusedInTheirOrder) {
    VariablesReport r;
    r.input("Amount");
    r.total("Sum1");
    Boxes boxes;
    // All are tried on Rate, which stays selected because none is accepted. The last three repeat
    // the first three in another case and must be refused with the same messages.
    const char* names[] = {"Amount", "Sum1", "Label", "9x", "AMOUNT", "sum1", "LABEL"};
    std::vector<DialogStep> steps;
    steps.push_back([&](HWND d) {
        for (const char* name : names) {
            Type(d, IDC_EV_NAME, name);
            Press(d, IDC_EV_APPLY);
            EXPECT_EQ(FocusId(d), IDC_EV_NAME) << name;
        }
        Press(d, IDCANCEL);
    });
    // One answer for each name; the final Cancel opens no box.
    for (size_t i = 0; i < std::size(names); ++i) steps.push_back(boxes.answer(IDOK));
    EXPECT_EQ(r.open(steps), 0);
    // Case does not tell names apart.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Input exists with same name.", "Total exists with same name.",
                                                     "Variable exists with same name.", "Invalid Variable name.",
                                                     "Input exists with same name.", "Total exists with same name.",
                                                     "Variable exists with same name."}));
    EXPECT_EQ(r.name(r.rate), "Rate");
}

TEST(VariablesDialog, ANameSwapThroughAThirdNameIsApplied) {
    VariablesReport r;
    EXPECT_EQ(r.open({[](HWND d) {
                  Type(d, IDC_EV_NAME, "Temp");
                  Press(d, IDC_EV_APPLY);
                  Choose(d, IDC_EV_LIST, "Label");
                  Type(d, IDC_EV_NAME, "Rate");
                  Press(d, IDC_EV_APPLY);
                  Choose(d, IDC_EV_LIST, "Temp");
                  // The last name is typed but not applied: OK takes it along without asking,
                  // unlike the tabs dialog. At that point Rate belongs to the other variable and
                  // Label is free.
                  Type(d, IDC_EV_NAME, "Label");
                  Press(d, IDOK);
              }}),
              1);
    // Checked by handle: the two variables have exchanged names, which a check of the names alone
    // could not tell from no change.
    EXPECT_EQ(r.name(r.rate), "Label");
    EXPECT_EQ(r.name(r.label), "Rate");
}

// Save Pages As ----------------------------------------------------------------------------

TEST(SavePagesAs, TheFileNameTakesTheExtensionOfItsTypeAndAlwaysFits) {
    // With replace, the extension is exchanged; without it, a known one such as .rtf stays and an
    // unknown one such as .pdf gets the new one added. A trailing dot isn't doubled, and a dot in
    // a folder name is no extension. Overlong names are cut to 515 characters and the extension of
    // 4 follows, 519 in total, so the extension itself survives.
    const struct {
        std::string name;
        const char* extension;
        bool replace;
        std::string expected;
    } cases[] = {
        {"report.txt", "rtf", true, "report.rtf"},
        {"out", "txt", false, "out.txt"},
        {"out.rtf", "txt", false, "out.rtf"},
        {"sales.pdf", "rtf", false, "sales.pdf.rtf"},
        {"dotend.", "txt", false, "dotend.txt"},
        {"C:\\a.b\\c", "rtf", false, "C:\\a.b\\c.rtf"},
        {"C:\\a.b\\c", "txt", true, "C:\\a.b\\c.txt"},
        {std::string(530, 'n'), "rtf", true, std::string(515, 'n') + ".rtf"},
        {std::string(517, 'n'), "txt", false, std::string(515, 'n') + ".txt"},
    };
    for (const auto& c : cases) {
        const std::string made = GreOutputFileName(c.name, c.extension, c.replace);
        EXPECT_EQ(made, c.expected) << c.name.substr(0, 20);
        // Strictly less than the size, which leaves room for the terminating zero when the name is
        // copied into a buffer.
        EXPECT_LT(made.size(), GRE_OUTPUT_NAME_SIZE);
    }
}

std::string TempFolder() {
    // GetTempPathA gives a path that ends in a backslash, so the tests can append a file name
    // directly.
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    return folder;
}

// The request goes in and out: its file name is suggested, and OK writes name, format and pages
// back into it. It must therefore stay alive until the dialogs have closed.
LRESULT SavePages(const Report& r, GreSaveOutputRequest* request, std::vector<DialogStep> steps) {
    LRESULT result = -1;
    RunDialogs([&] { result = r.send(WM_GRE_SAVE_OUTPUT_DIALOG, 0, request); }, std::move(steps));
    return result;
}

constexpr int kFileName = 1152;
// In this box entry 0 is Rich Text, giving format 1 and .rtf, and entry 1 is plain text, giving
// format 2 and .txt.
constexpr int kFileType = 1136;

TEST(SavePagesAs, TheSuggestedNameIsShownAsRichTextAndTheChosenTypeGivesTheExtension) {
    Report r;
    const std::string folder = TempFolder();
    GreSaveOutputRequest request{};
    std::string shown;
    EXPECT_EQ(SavePages(r, &request,
                        {[&](HWND d) {
                            shown = TextOf(d, kFileName);
                            EXPECT_TRUE(Checked(d, IDC_SA_ALL));
                            EXPECT_FALSE(Enabled(d, IDC_SA_CURRENT));  // no run, no current page
                            ChooseIndex(d, kFileType, 1);
                            // Typed without an extension, so the .txt in the result can only come
                            // from the type chosen just before.
                            Type(d, kFileName, folder + "out");
                            Press(d, IDOK);
                        }}),
              1);
    EXPECT_EQ(shown, "Untitled.rtf");
    EXPECT_EQ(request.allPages, 1);
    EXPECT_EQ(request.format, 2);
    EXPECT_EQ(std::string(request.fileName), folder + "out.txt");

    // The request still has format 2 from the run above, yet the dialog opens with .rtf again: the
    // suggestion follows the type it opens with and not the name or format passed in.
    std::strcpy(request.fileName, "report.txt");
    EXPECT_EQ(SavePages(r, &request,
                        {[&](HWND d) {
                            shown = TextOf(d, kFileName);
                            Press(d, IDCANCEL);
                        }}),
              0);
    EXPECT_EQ(shown, "report.rtf");
    EXPECT_STREQ(request.fileName, "report.txt");  // cancelled: the request as it was
}

// Typed at once by real keys, as a user does once the dialog is up: the name box has the
// focus, and a typed extension of a known type chooses that type whatever the type box
// shows, so the file's contents never contradict its name. A name of another ending, or
// of none, keeps the type chosen and takes its extension (a dot in a name is no type).
TEST(SavePagesAs, TheNameIsTypedAtOnceAndItsExtensionChoosesTheType) {
    Report r;
    const std::string folder = TempFolder();
    // Index 1 chooses plain text, -1 leaves Rich Text. So pages.rtf typed under plain text still
    // gives format 1, while pages.doc under plain text becomes pages.doc.txt. The case of a typed
    // extension is kept, and the .2025 of a date is treated as part of the name.
    const struct {
        const char* typed;
        int typeChosen;  // -1: left as it opens (Rich Text)
        uint16_t format;
        const char* saved;
    } cases[] = {
        {"sales-export.txt", -1, 2, "sales-export.txt"}, {"sales-export.TXT", -1, 2, "sales-export.TXT"},
        {"pages.rtf", 1, 1, "pages.rtf"},                 {"pages.Rtf", 1, 1, "pages.Rtf"},
        {"pages", -1, 1, "pages.rtf"},                    {"pages", 1, 2, "pages.txt"},
        {"pages.doc", 1, 2, "pages.doc.txt"},             {"pages.txt", 1, 2, "pages.txt"},
        {"sales.pdf", -1, 1, "sales.pdf.rtf"},            {"notes.csv", 1, 2, "notes.csv.txt"},
        {"dotend.", -1, 1, "dotend.rtf"},                 {"Umsatz 31.03.2025", -1, 1, "Umsatz 31.03.2025.rtf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " of type " + std::to_string(c.typeChosen));
        GreSaveOutputRequest request{};
        int focus = 0;
        EXPECT_EQ(SavePages(r, &request,
                            {[&](HWND d) {
                                focus = FocusId(d);
                                if (c.typeChosen >= 0) {
                                    ChooseIndex(d, kFileType, c.typeChosen);
                                    HandleInput();
                                    // After a change of type the whole name is selected again, so
                                    // that the keys replace the text in the box. In the rows with
                                    // -1 the keys go in at once, which tests that the dialog opens
                                    // ready for typing.
                                    SelectAllOf(d, kFileName);
                                }
                                TypeKeys(folder + c.typed);
                                PressKey(VK_RETURN);
                            }}),
                  1);
        EXPECT_EQ(focus, kFileName) << "the name box has the focus as the dialog opens";
        EXPECT_EQ(request.format, c.format);
        EXPECT_EQ(std::string(request.fileName), folder + c.saved);
    }
}

// Like every engine dialog, it comes up centred over the window that opened it.
TEST(SavePagesAs, TheDialogIsCentredOverItsOwner) {
    Report r;
    // Away from the screen's origin and of a known size, so the expected centre is 640 + 200 by
    // 520 + 150, that is 840 by 670.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 640, 520, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    GreSaveOutputRequest request{};
    RECT box{};
    RunDialogs([&] { r.send(WM_GRE_SAVE_OUTPUT_DIALOG, reinterpret_cast<WPARAM>(owner), &request); },
               {[&](HWND d) {
                   // Measured inside the step, because the window no longer exists once the dialog
                   // has been cancelled.
                   GetWindowRect(d, &box);
                   Press(d, IDCANCEL);
               }});
    DestroyWindow(owner);
    // Halving an odd sum loses half a pixel, so a difference of one is allowed.
    EXPECT_NEAR((box.left + box.right) / 2, 640 + 200, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, 520 + 150, 1);
}

TEST(SavePagesAs, APageRangeIsCheckedStepByStepAndTypingARangeChoosesIt) {
    Report r;
    r.ctx()->runOpen = 1;  // as an open run on its fourth page leaves it
    r.ctx()->pageNumber = 4;
    const std::string folder = TempFolder();
    GreSaveOutputRequest request{};
    EXPECT_EQ(SavePages(r, &request,
                        {[&](HWND d) {
                            EXPECT_EQ(TextOf(d, IDC_SA_PAGE_NUMBER), "4");
                            Type(d, kFileName, folder + "pages.rtf");
                            // In turn: an end before the start, a page 0, a text that is no
                            // number, and a missing end. The start is at fault in the two middle
                            // rows, so the focus goes there; in the others it goes to the end.
                            const struct {
                                const char *from, *to;
                                int focus;
                            } bad[] = {{"3", "2", IDC_SA_TO_EDIT}, {"0", "2", IDC_SA_FROM_EDIT}, {"x", "2", IDC_SA_FROM_EDIT},
                                       {"2", "", IDC_SA_TO_EDIT}};
                            for (const auto& b : bad) {
                                Type(d, IDC_SA_FROM_EDIT, b.from);
                                Type(d, IDC_SA_TO_EDIT, b.to);
                                // Nothing pressed the range button: typing into either page field
                                // chooses it.
                                EXPECT_TRUE(Checked(d, IDC_SA_FROM));
                                Press(d, IDOK);
                                EXPECT_TRUE(StillOpen(d)) << b.from << "-" << b.to;
                                EXPECT_EQ(FocusId(d), b.focus) << b.from << "-" << b.to;
                            }
                            // Moves the choice away from the range, so that the typing that
                            // follows has to bring it back, replacing Current.
                            Press(d, IDC_SA_CURRENT);
                            EXPECT_FALSE(Checked(d, IDC_SA_FROM));
                            Type(d, IDC_SA_FROM_EDIT, "2");
                            Type(d, IDC_SA_TO_EDIT, "5");
                            EXPECT_FALSE(Checked(d, IDC_SA_CURRENT));
                            Press(d, IDOK);
                        }}),
              1);
    EXPECT_EQ(request.allPages, 0);
    EXPECT_EQ(request.firstPage, 2);
    EXPECT_EQ(request.lastPage, 5);
    EXPECT_EQ(request.format, 1);

    // The request still holds pages 2 to 5 from the run above. Current must overwrite both ends
    // with the open page, giving 4 to 4.
    EXPECT_EQ(SavePages(r, &request,
                        {[&](HWND d) {
                            Press(d, IDC_SA_CURRENT);
                            Type(d, kFileName, folder + "page");
                            Press(d, IDOK);
                        }}),
              1);
    // Cleared after the last dialog, since the current page could be chosen only while the run
    // counted as open.
    r.ctx()->runOpen = 0;
    EXPECT_EQ(request.firstPage, 4);
    EXPECT_EQ(request.lastPage, 4);
    EXPECT_EQ(std::string(request.fileName), folder + "page.rtf");
}

}  // namespace
