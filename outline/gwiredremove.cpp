// Taking generated lines out again and giving them a window's new name: only inside
// the generated functions and the marked "SAM_Create" block, and only where a line uses
// the window itself (a member of it, its handle, a Set of it), so the user's own lines,
// the lines of a window whose name merely begins the same way, and other windows' lines
// that name a data item of the same name stay.
#include <cstring>

#include "gcode.h"
#include "gwired.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "walkers.h"

namespace {

bool isSetLine(const CGItem& line) { return line.GetItemType() == kSetLineType; }

// Collects the lines under the start item (not the start itself) that use the window
// of that name.
class CGIdentifierCollector : public CGItemVisitor {
public:
    CGIdentifierCollector(const CGItem& start, const char* name, CGObjectList& target)
        : m_start(start.GetItem()), m_name(name), m_target(&target) {}
    int Visit(CGItem& item) override {
        if (item.GetItem() != m_start && !WindowUsesIn(item.GetText(), m_name, isSetLine(item)).empty())
            m_target->AddTail(new CGItem(item));
        return 0;
    }

private:
    HostItem m_start;
    CHostString m_name;
    CGObjectList* m_target;
};

void collectUnder(const CGItem& start, const char* name, CGObjectList& lines) {
    CGIdentifierCollector collector(start, name, lines);
    CGTreeWalker walker(start, collector);
    walker.Walk();
}

}  // namespace

void CGWiredSource::collectNamingLines(const char* name, CGObjectList& lines) {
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
        if (generated) collectUnder(actions, name, lines);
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

int CGWiredSource::removeCode(CGWiredChild& window, const char* recordedKey, bool visualizer) {
    if (GetPropertyText(window, recordedKey).IsEmpty()) return 1;
    CGWiredSource target;
    if (!recordedTarget(window, target)) return 0;
    if (visualizer && window.GetStoredType() == 13) target.DeleteFunction(CString("Enable") + window.GetName());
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
    return GuardedWrite([&] { return removeCode(visualizer, "WIREDITEM", true); });
}

int CGWiredSource::RemoveCommanderCode(CGWiredCommander& commander) {
    return GuardedWrite([&] { return removeCode(commander, "WIREDCOMMAND", false); });
}

int CGWiredSource::RenameSymbol(CGWindow& window) { return UpdateSymbolName(window); }

int CGWiredSource::UpdateSymbolName(CGWindow& window) {
    return GuardedWrite([&] { return updateSymbolName(window); });
}

int CGWiredSource::renameWindowLines(CGWindow& window, const char* old, const char* now) {
    CGWiredSource target;
    if (!recordedTarget(window, target)) target = *this;
    CGObjectList lines;
    target.collectNamingLines(old, lines);
    CGMessageAction action;
    if (window.FindMessageAction("SAM_Create", action)) {
        CGActionBlock actions;
        action.GetActionBlock(actions);
        actions.CollectBetweenMarkers(kGeneratedBeginText, kGeneratedEndText, lines);
    }
    for (CObject* element : lines) {
        auto* line = static_cast<CGItem*>(element);
        const CHostString text = line->GetText();
        const bool setLine = isSetLine(*line);
        // Left as the recorded name says when a line cannot be written: a later call
        // renames the rest.
        if (!WindowUsesIn(text, old, setLine).empty() && !line->SetText(ReplaceWindowUses(text, old, now, setLine)))
            return 0;
    }
    return 1;
}

int CGWiredSource::updateSymbolName(CGWindow& window) {
    CHostString old;
    if (!window.GetNamedData("SYMBOLNAME", old)) return 0;
    const CHostString now = window.GetTrimmedText();
    if (!old.IsEmpty() && old != now && !renameWindowLines(window, old, now)) return 0;
    if (!SetPropertyText(window, "SYMBOLNAME", now)) return 0;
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
