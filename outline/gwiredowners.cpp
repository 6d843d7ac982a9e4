// Which window a generated line belongs to. A line names its window, and a name is
// normally held by one window: its lines are the lines that use that name. While a
// developer types a new name, two windows can hold one name for a while; the lines of
// the window that came to the name second (by a rename or by its wiring) then carry an
// owner mark, kept as the named data "WIREDOWNER" on each line and on the window, so
// that a rename or removal of either takes its own lines only. Once one window alone
// uses the name again, the marks go: a form without such a passing state carries none,
// and an outline stored before the marks reads as it always did.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gcode.h"
#include "gwired.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "walkers.h"

namespace {

constexpr char kOwnerKey[] = "WIREDOWNER";

bool isSetLine(const CGItem& line) { return line.GetItemType() == kSetLineType; }

// The one generated function with lines that set a window itself ("Set df1 = A"). A Set
// line elsewhere is the writer's own ("Set bEnabled = bEnable", "Set nCount = ...",
// "Set m_bIsWired = TRUE") even when a window bears that name.
constexpr char kAssigningFunction[] = "VisualizerRefresh";

// Generated functions whose lines name no window at all: "Return cCorvalet._ksConstruct()"
// is the writer's own line whatever the windows are called.
bool namesNoWindow(const char* function) {
    for (const char* own : {"_ksConstruct", "SetupSqlHandle"})
        if (std::strcmp(function, own) == 0) return true;
    return false;
}

// Collects the lines under the start item (not the start itself) that use a window of
// one of the names; a Set line counts as a use only where the writer assigns windows.
class CGIdentifierCollector : public CGItemVisitor {
public:
    CGIdentifierCollector(const CGItem& start, const std::vector<CHostString>& names, bool assigning,
                          NamingLines& target)
        : m_start(start.GetItem()), m_names(&names), m_assigning(assigning), m_target(&target) {}
    int Visit(CGItem& item) override {
        if (item.GetItem() == m_start) return 0;
        const bool setLine = m_assigning && isSetLine(item);
        const CHostString text = item.GetText();
        for (const CHostString& name : *m_names) {
            if (WindowUsesIn(text, name, setLine).empty()) continue;
            m_target->push_back({item, setLine, OwnerMarkOf(item)});
            break;
        }
        return 0;
    }

private:
    HostItem m_start;
    const std::vector<CHostString>* m_names;
    bool m_assigning;
    NamingLines* m_target;
};

// The largest owner mark under the start item.
class CGOwnerMarkCollector : public CGItemVisitor {
public:
    int Visit(CGItem& item) override {
        m_largest = std::max(m_largest, std::atol(OwnerMarkOf(item)));
        return 0;
    }
    long Largest() const { return m_largest; }

private:
    long m_largest = 0;
};

}  // namespace

CHostString OwnerMarkOf(const CGItem& item) { return GetPropertyText(item, kOwnerKey); }

void SetOwnerMark(CGItem& item, const char* owner) {
    if (owner && *owner)
        SetPropertyText(item, kOwnerKey, owner);
    else
        item.DeleteNamedData(kOwnerKey);
}

NamingLines CGWiredSource::collectNamingLines(const char* name) {
    return collectNamingLines(std::vector<CHostString>{CHostString(name)});
}

NamingLines CGWiredSource::collectNamingLines(const std::vector<CHostString>& names) {
    NamingLines lines;
    CGItem section;
    if (!GetContentsSection() || !FindChildOfType(GetContentsSection(), section, 1)) return lines;
    CGItem child;
    for (int more = section.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        CGFunction function;
        CGActionBlock actions;
        if (!function.Attach(m_outline, child.GetItem()) || !function.GetActions(actions, 1)) continue;
        // The generated functions carry the comment; an "Enable" function the writer
        // found without it is one with the Items block's end marker.
        CGItem marker(actions);
        const bool generated = function.GetNoteText() == kGeneratedFunctionComment ||
                               (std::strncmp(function.GetTrimmedText(), "Enable", 6) == 0 &&
                                marker.FindText("Items Block Ends", 1, 1, 0));
        const CHostString functionName = function.GetTrimmedText();
        if (!generated || namesNoWindow(functionName)) continue;
        CGIdentifierCollector collector(actions, names, functionName == kAssigningFunction, lines);
        CGTreeWalker walker(actions, collector);
        walker.Walk();
    }
    return lines;
}

NamingLines CGWiredSource::ownLines(const char* name, const char* owner) {
    NamingLines lines = collectNamingLines(name);
    const CHostString mark(owner ? owner : "");
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const NamingLine& l) { return l.owner != mark; }),
                lines.end());
    return lines;
}

int CGWiredSource::formWindows(CGObjectList& windows) {
    CGWindow found;
    if (!FindContainer(found, 1)) return 0;
    CGContainer top;
    top.Adopt(found);
    top.CollectChildWindows(windows, 1);
    return 1;
}

CHostString CGWiredSource::newOwnerMark() {
    CGOwnerMarkCollector marks;
    CGTreeWalker lines(*this, marks);
    lines.Walk();
    long largest = marks.Largest();
    CGObjectList windows;
    formWindows(windows);
    for (CObject* element : windows)
        largest = std::max(largest, std::atol(OwnerMarkOf(*static_cast<CGItem*>(element))));
    return CHostString(std::to_string(largest + 1).c_str());
}

CHostString CGWiredSource::claimName(CGWiredChild& window, std::vector<HostItem>& before) {
    const NamingLines lines = collectNamingLines(window.GetName());
    before.clear();
    bool unmarked = false;
    for (const NamingLine& l : lines) {
        before.push_back(l.line.GetItem());
        unmarked = unmarked || l.owner.IsEmpty();
    }
    // Unmarked lines of the name are another window's: this one's get a mark.
    const CHostString owner = unmarked ? newOwnerMark() : CHostString();
    SetOwnerMark(window, owner);
    return owner;
}

void CGWiredSource::markNewLines(const char* name, const std::vector<HostItem>& before, const char* owner) {
    if (!owner || !*owner) return;
    for (NamingLine& l : collectNamingLines(name))
        if (std::find(before.begin(), before.end(), l.line.GetItem()) == before.end()) SetOwnerMark(l.line, owner);
}

void CGWiredSource::settleName(const char* name) {
    NamingLines lines = collectNamingLines(name);
    if (lines.empty() || lines.front().owner.IsEmpty()) return;
    const CHostString owner = lines.front().owner;
    for (const NamingLine& l : lines)
        if (l.owner != owner) return;
    CGObjectList windows;
    formWindows(windows);
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        if (OwnerMarkOf(*window) != owner) continue;
        for (NamingLine& l : lines) SetOwnerMark(l.line, nullptr);
        SetOwnerMark(*window, nullptr);
        return;
    }
}
