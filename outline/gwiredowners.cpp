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
#include <functional>
#include <string>
#include <unordered_set>

#include "gcode.h"
#include "gwired.h"
#include "gwiredcache.h"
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

// Hands each line under the start item (not the start itself) to the callback, with
// whether it counts as a Set of a window: only where the writer assigns windows.
class CGLineLister : public CGItemVisitor {
public:
    CGLineLister(const CGItem& start, bool assigning, const std::function<void(CGItem&, bool)>& each)
        : m_start(start.GetItem()), m_assigning(assigning), m_each(&each) {}
    int Visit(CGItem& item) override {
        if (item.GetItem() != m_start) (*m_each)(item, m_assigning && isSetLine(item));
        return 0;
    }

private:
    HostItem m_start;
    bool m_assigning;
    const std::function<void(CGItem&, bool)>* m_each;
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
    CGWiringCache* cache = CGWiringCache::Installed();
    if (owner && *owner) {
        if (SetPropertyText(item, kOwnerKey, owner) && cache) cache->MarkSet(std::atol(owner));
    } else if (item.DeleteNamedData(kOwnerKey) && cache) {
        cache->MarkRemoved();
    }
}

bool NamesWindows(CGFunction& function, bool* assigning) {
    CGActionBlock actions;
    if (!function.GetActions(actions, 1)) return false;
    // The generated functions carry the comment; an "Enable" function the writer found
    // without it is one with the Items block's end marker.
    CGItem marker(actions);
    const bool generated = function.GetNoteText() == kGeneratedFunctionComment ||
                           (std::strncmp(function.GetTrimmedText(), "Enable", 6) == 0 &&
                            marker.FindText("Items Block Ends", 1, 1, 0));
    const CHostString functionName = function.GetTrimmedText();
    if (!generated || namesNoWindow(functionName)) return false;
    *assigning = functionName == kAssigningFunction;
    return true;
}

HostItem CGWiredSource::forEachNamingLine(const std::function<void(CGItem&, bool)>& each) {
    CGItem section;
    if (!GetContentsSection() || !FindChildOfType(GetContentsSection(), section, 1)) return 0;
    CGItem child;
    for (int more = section.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        CGFunction function;
        CGActionBlock actions;
        bool assigning = false;
        if (!function.Attach(m_outline, child.GetItem()) || !NamesWindows(function, &assigning) ||
            !function.GetActions(actions, 1))
            continue;
        CGLineLister lister(actions, assigning, each);
        CGTreeWalker walker(actions, lister);
        walker.Walk();
    }
    return section.GetItem();
}

void CGWiredSource::readNamingLines(const std::vector<CHostString>& names) {
    CGWiringCache* cache = CGWiringCache::For(GetItem());
    if (!cache || cache->Filed()) return;
    if (cache->WantsWholeFiling()) {
        cache->BeginFiling();
        cache->SetFiled(forEachNamingLine([&](CGItem& line, bool assigns) { cache->File(line.GetItem(), assigns); }));
        return;
    }
    std::vector<std::string> wanted;
    for (const CHostString& name : names)
        if (!cache->Known(name)) wanted.emplace_back(static_cast<const char*>(name));
    if (wanted.empty()) return;
    cache->SetNarrowed(forEachNamingLine([&](CGItem& line, bool assigns) {
                           cache->FileNarrowly(line.GetItem(), line.GetText(), assigns, wanted);
                       }),
                       wanted);
}

NamingLines CGWiredSource::collectNamingLines(const char* name) {
    CGWiringCache* cache = CGWiringCache::For(GetItem());
    if (!cache) return collectNamingLines(std::vector<CHostString>{CHostString(name)});
    // Within a change the lines are read once and kept up to date: by the names asked
    // while a change asks for few, filed by every name once it asks for more.
    if (!cache->Known(name)) readNamingLines({CHostString(name)});
    NamingLines lines;
    for (const CGWiringCache::FiledLine& filed : cache->LinesNaming(name)) {
        const CGItem line(m_outline, filed.line);
        lines.push_back({line, filed.assigns, OwnerMarkOf(line)});
    }
    return lines;
}

NamingLines CGWiredSource::collectNamingLines(const std::vector<CHostString>& names) {
    std::unordered_set<std::string> wanted;
    for (const CHostString& name : names) wanted.insert(static_cast<const char*>(name));
    NamingLines lines;
    // One reading of the lines, each line's window names looked up among those asked for.
    forEachNamingLine([&](CGItem& line, bool assigns) {
        for (const std::string& used : WindowNamesUsedIn(line.GetText(), assigns)) {
            if (!wanted.count(used)) continue;
            lines.push_back({line, assigns, OwnerMarkOf(line)});
            break;
        }
    });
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
    CGWiringCache* cache = CGWiringCache::For(GetItem());
    if (cache && cache->KnowsLargestMark()) return CHostString(std::to_string(cache->LargestMark() + 1).c_str());
    CGOwnerMarkCollector marks;
    CGTreeWalker lines(*this, marks);
    lines.Walk();
    long largest = marks.Largest();
    CGObjectList windows;
    formWindows(windows);
    for (CObject* element : windows)
        largest = std::max(largest, std::atol(OwnerMarkOf(*static_cast<CGItem*>(element))));
    if (cache) cache->SetLargestMark(largest);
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
