// What goes with the last window that needed it: once a window's lines are out, a data
// item or command no wired window shows or runs any more leaves no trace in the
// generated code (no Enable function, no call of it, no empty branch, no disabling of
// a link no visualizer is wired under), so that the code is what a fresh wiring of the
// form as it now stands writes.
#include <cstring>
#include <functional>
#include <string>

#include "gcode.h"
#include "gwired.h"
#include "gwiredcache.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "walkers.h"

namespace {

// The functions with a branch per data item.
constexpr const char* kBranchingFunctions[] = {"VisualizerRefresh", "VisualizerClear", "VisualizerOnPopulate",
                                               "VisualizerIsDataValid", "EnableVisualizer"};

// Collects the lines under the start item that the test picks.
class CGLinePicker : public CGItemVisitor {
public:
    CGLinePicker(const CGItem& start, std::function<bool(const CGItem&)> picks, CGObjectList& target)
        : m_start(start.GetItem()), m_picks(std::move(picks)), m_target(&target) {}
    int Visit(CGItem& item) override {
        if (item.GetItem() != m_start && m_picks(item)) m_target->AddTail(new CGItem(item));
        return 0;
    }

private:
    HostItem m_start;
    std::function<bool(const CGItem&)> m_picks;
    CGObjectList* m_target;
};

int deletePicked(const CGItem& actions, std::function<bool(const CGItem&)> picks) {
    CGObjectList lines;
    CGLinePicker picker(actions, std::move(picks), lines);
    CGTreeWalker walker(actions, picker);
    walker.Walk();
    if (lines.IsEmpty()) return 1;
    const int deleted = DeleteCollectedWhole(lines);
    CGWiringCache::LinesChanged();
    return deleted;
}

// The item X of a line "Enable" X "(" argument ")"; false for any other line.
bool enableCall(const char* text, const char* argument, CHostString& item) {
    const size_t length = std::strlen(text);
    const size_t tail = std::strlen(argument) + 2;
    if (length <= 6 + tail || std::strncmp(text, "Enable", 6) != 0 || text[length - tail] != '(' ||
        std::strncmp(text + length - tail + 1, argument, tail - 2) != 0 || text[length - 1] != ')')
        return false;
    item = CHostString(std::string(text + 6, length - 6 - tail).c_str());
    return true;
}

bool contains(const std::vector<CHostString>& items, const char* item) {
    for (const CHostString& i : items)
        if (i == item) return true;
    return false;
}

}  // namespace

int CGWiredSource::tidyItemCode(const CGItem& leaving) {
    // Enable functions with nothing left between their Items block's markers.
    CGObjectList idle;
    CGItem section;
    if (GetContentsSection() && FindChildOfType(GetContentsSection(), section, 1)) {
        CGItem child;
        for (int more = section.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
            CGFunction function;
            CGActionBlock actions;
            if (!function.Attach(m_outline, child.GetItem()) || function.GetNoteText() != kGeneratedFunctionComment)
                continue;
            const CHostString name = function.GetTrimmedText();
            if (std::strncmp(name, "Enable", 6) != 0 || name == "EnableVisualizer" || !function.GetActions(actions, 1) ||
                !actions.FindText("Items Block Ends", 1, 1, 0))
                continue;
            const HostItem before = BastrelItemQuery330(m_outline, actions.GetCurrentLine());
            if (before && CGItem(m_outline, before).GetText() == "Items Block Begin") idle.AddTail(new CGItem(function));
        }
    }
    if (!idle.IsEmpty()) {
        const int deleted = DeleteCollectedWhole(idle);
        CGWiringCache::LinesChanged();
        if (!deleted) return 0;
    }

    // The items that the visualizers still wired under a linked item list disable; the
    // links are read once, and only a window showing a linked list is asked where its
    // lines are.
    std::vector<CHostString> disabled;
    const std::vector<CHostString> linked = linkedItemLists();
    CGObjectList windows;
    if (!linked.empty()) formWindows(windows);
    for (CObject* element : windows) {
        const auto* window = static_cast<const CGItem*>(element);
        const CHostString items = GetPropertyText(*window, "WIREDITEM");
        if (window->GetItem() == leaving.GetItem() || items.IsEmpty() || !contains(linked, items) ||
            !isRecordedHere(*window))
            continue;
        for (const CHostString& item : SplitItems(items)) disabled.push_back(item);
    }

    // Calls of Enable functions that went, and disabling calls no link needs.
    const auto gone = [&](const char* item) {
        CGItem function;
        return !FindFunction(CString("Enable") + item, function);
    };
    CGActionBlock block;
    if (actionsOf("EnableVisualizer", block) &&
        !deletePicked(block, [&](const CGItem& line) {
            CHostString item;
            return enableCall(line.GetText(), "bEnable", item) && gone(item);
        }))
        return 0;
    if (actionsOf("DisableLinks", block) &&
        !deletePicked(block, [&](const CGItem& line) {
            CHostString item;
            return enableCall(line.GetText(), "FALSE", item) && (!contains(disabled, item) || gone(item));
        }))
        return 0;

    // Branches left empty.
    for (const char* function : kBranchingFunctions) {
        if (!actionsOf(function, block)) continue;
        if (!deletePicked(block, [&](const CGItem& line) {
                return line.GetItemType() == kElseIfLineType && std::strncmp(line.GetText(), "sItem = '", 9) == 0 &&
                       !BastrelItemGetFirstChild(m_outline, line.GetItem());
            }))
            return 0;
    }
    return 1;
}
