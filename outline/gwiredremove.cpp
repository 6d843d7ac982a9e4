// Taking generated lines out again and giving them a window's new name: only inside
// the generated functions that hold windows' lines (and, for a removal, the window's
// marked "SAM_Create" block, which goes whole), and only where a line uses the window
// itself (a member of it, its handle, a Set of it where the writer assigns windows), so
// the user's own lines, the writer's own lines that share a window's name, the lines of
// a window whose name merely begins the same way, and other windows' lines that name a
// data item of the same name stay. No generated function is a window's own: an "Enable"
// function belongs to a data item or command and serves every window that shows or
// runs it, so a removal takes only the window's lines out of it.
#include <cstring>
#include <vector>

#include "gcode.h"
#include "gwired.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "walkers.h"

namespace {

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

// Collects the lines under the start item (not the start itself) that use the window
// of that name; a Set line counts as a use only where the writer assigns windows.
class CGIdentifierCollector : public CGItemVisitor {
public:
    CGIdentifierCollector(const CGItem& start, const char* name, bool assigning, CGObjectList& target,
                          std::vector<bool>* assigns)
        : m_start(start.GetItem()), m_name(name), m_assigning(assigning), m_target(&target), m_assigns(assigns) {}
    int Visit(CGItem& item) override {
        const bool setLine = m_assigning && isSetLine(item);
        if (item.GetItem() != m_start && !WindowUsesIn(item.GetText(), m_name, setLine).empty()) {
            m_target->AddTail(new CGItem(item));
            if (m_assigns) m_assigns->push_back(setLine);
        }
        return 0;
    }

private:
    HostItem m_start;
    CHostString m_name;
    bool m_assigning;
    CGObjectList* m_target;
    std::vector<bool>* m_assigns;
};

void collectUnder(const CGItem& start, const char* name, bool assigning, CGObjectList& lines,
                  std::vector<bool>* assigns) {
    CGIdentifierCollector collector(start, name, assigning, lines, assigns);
    CGTreeWalker walker(start, collector);
    walker.Walk();
}

}  // namespace

void CGWiredSource::collectNamingLines(const char* name, CGObjectList& lines, std::vector<bool>* assigns) {
    CGItem section;
    if (!GetContentsSection() || !FindChildOfType(GetContentsSection(), section, 1)) return;
    CGItem child;
    for (int more = section.GetFirstChild(child); more; more = child.GetNextSibling(child)) {
        CGFunction function;
        CGActionBlock actions;
        if (!function.Attach(m_outline, child.GetItem()) || !function.GetActions(actions, 1))
            continue;
        // The generated functions carry the comment; an "Enable" function the writer
        // found without it is one with the Items block's end marker.
        CGItem marker(actions);
        const bool generated = function.GetNoteText() == kGeneratedFunctionComment ||
                               (std::strncmp(function.GetTrimmedText(), "Enable", 6) == 0 &&
                                marker.FindText("Items Block Ends", 1, 1, 0));
        const CHostString functionName = function.GetTrimmedText();
        if (generated && !namesNoWindow(functionName))
            collectUnder(actions, name, functionName == kAssigningFunction, lines, assigns);
    }
}

int CGWiredSource::recordedTarget(const CGItem& window, CGWiredSource& target) {
    const CHostString name = GetPropertyText(window, "WIREDSOURCE");
    if (name.IsEmpty() || name == GetTrimmedText()) {
        target = *this;
        return 1;
    }
    CGWindow found;
    if (!FindContainer(found, 0)) return 0;
    CGContainer container;
    container.Adopt(found);
    return container.FindChildWindow(name, target);
}

int CGWiredSource::removeCode(CGWiredChild& window, const char* recordedKey) {
    if (GetPropertyText(window, recordedKey).IsEmpty()) return 1;
    CGWiredSource target;
    if (!recordedTarget(window, target)) return 0;
    const CHostString name = GetPropertyText(window, "WIREDNAME");
    if (!name.IsEmpty()) {
        CGObjectList lines;
        target.collectNamingLines(name, lines);
        // Nested lines go with the line above them, never through a handle already gone.
        DeleteCollectedItems(lines);
    }
    CGMessageAction action;
    if (window.FindMessageAction("SAM_Create", action)) {
        CGActionBlock actions;
        action.GetActionBlock(actions);
        actions.DeleteBetweenMarkers(kGeneratedBeginText, kGeneratedEndText);
    }
    return 1;
}

int CGWiredSource::RemoveGeneratedCode(CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] { return removeCode(visualizer, "WIREDITEM"); });
}

int CGWiredSource::RemoveCommanderCode(CGWiredCommander& commander) {
    return GuardedWrite([&] { return removeCode(commander, "WIREDCOMMAND"); });
}

int CGWiredSource::RenameSymbol(CGWindow& window) { return UpdateSymbolName(window); }

int CGWiredSource::UpdateSymbolName(CGWindow& window) {
    return GuardedWrite([&] { return updateSymbolName(window); });
}

int CGWiredSource::renameWindowLines(CGWindow& window, const char* old, const char* now) {
    CGWiredSource target;
    if (!recordedTarget(window, target)) target = *this;
    // The window's "SAM_Create" block names its source, never the window itself: it
    // keeps its lines.
    CGObjectList lines;
    std::vector<bool> assigns;
    target.collectNamingLines(old, lines, &assigns);
    size_t n = 0;
    for (CObject* element : lines) {
        auto* line = static_cast<CGItem*>(element);
        const CHostString text = line->GetText();
        const bool setLine = assigns[n++];
        // Left as the recorded name says when a line cannot be written: a later call
        // renames the rest.
        if (!WindowUsesIn(text, old, setLine).empty() && !line->SetText(ReplaceWindowUses(text, old, now, setLine)))
            return 0;
    }
    return 1;
}

int CGWiredSource::updateSymbolName(CGWindow& window) {
    // A window without "SYMBOLNAME" (a picture) was written under its wired name.
    CHostString old;
    const bool symbol = window.GetNamedData("SYMBOLNAME", old) != 0;
    if (!symbol) old = GetPropertyText(window, "WIREDNAME");
    if (!symbol && old.IsEmpty()) return 0;
    const CHostString now = window.GetTrimmedText();
    if (!old.IsEmpty() && old != now && !renameWindowLines(window, old, now)) return 0;
    if (symbol && !SetPropertyText(window, "SYMBOLNAME", now)) return 0;
    return !HasProperty(window, "WIREDNAME") || SetPropertyText(window, "WIREDNAME", now) ? 1 : 0;
}

int CGWiredSource::UpdateCommanderName(CGWiredCommander& commander) {
    return GuardedWrite([&] {
        const CHostString old = GetPropertyText(commander, "WIREDNAME");
        if (old.IsEmpty()) return 0;
        const CHostString now = commander.GetTrimmedText();
        if (old == now) return 1;
        return renameWindowLines(commander, old, now) && SetPropertyText(commander, "WIREDNAME", now) ? 1 : 0;
    });
}
