// Taking generated lines out again and giving them a window's new name: only inside
// the generated functions that hold windows' lines (and, for a removal, the window's
// marked "SAM_Create" block, which goes whole), and only where a line uses the window
// itself (a member of it, its handle, a Set of it where the writer assigns windows) and
// is the window's own while another window holds its name (gwiredowners.cpp), so the
// user's own lines, the writer's own lines that share a window's name, the lines of a
// window whose name merely begins the same way, and other windows' lines that name a
// data item of the same name stay. No generated function is a window's own: an "Enable"
// function belongs to a data item or command and serves every window that shows or
// runs it, so a removal takes only the window's lines out of it, and the function when
// it then serves none.
#include "gcode.h"
#include "gwired.h"
#include "gwiredcache.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "walkers.h"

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
    if (container.FindChildWindow(name, target)) return 1;
    // The source was renamed since the window was wired: its lines are here when this
    // source holds them, under the window's wired name and its own mark.
    const CHostString wiredName = GetPropertyText(window, "WIREDNAME");
    if (wiredName.IsEmpty() || ownLines(wiredName, OwnerMarkOf(window)).empty()) return 0;
    target = *this;
    return 1;
}

int CGWiredSource::followSource(CGWiredChild& window) {
    const CHostString recorded = GetPropertyText(window, "WIREDSOURCE");
    if (recorded.IsEmpty() || recorded == GetTrimmedText()) return 1;
    CGWindow found;
    CGContainer container;
    if (FindContainer(found, 0)) {
        container.Adopt(found);
        CGItem named;
        if (container.FindChildWindow(recorded, named)) return 1;
    }
    // Its lines were found here under the source's old name: the window's records and
    // its block name the source as it is named now.
    const CHostString source = HasProperty(window, "SOURCE") ? GetPropertyText(window, "SOURCE") : GetTrimmedText();
    if (!SetPropertyText(window, "WIREDSOURCE", source)) return 0;
    // A picture has no block; every other wired window's names its source.
    return window.GetStoredType() == 13 || generateCreateBlock(window) ? 1 : 0;
}

int CGWiredSource::isRecordedHere(const CGItem& window) {
    CGWiredSource target;
    const bool recorded =
        !GetPropertyText(window, "WIREDITEM").IsEmpty() || !GetPropertyText(window, "WIREDCOMMAND").IsEmpty();
    return recorded && recordedTarget(window, target) && target.GetItem() == GetItem() ? 1 : 0;
}

int CGWiredSource::removeCode(CGWiredChild& window, const char* recordedKey) {
    if (GetPropertyText(window, recordedKey).IsEmpty()) return 1;
    CGWiredSource target;
    if (!recordedTarget(window, target)) {
        failAt(window, CString("its lines were written into ") + GetPropertyText(window, "WIREDSOURCE") +
                           ", which no window of the form is named now, and " + GetTrimmedText() +
                           " does not hold them; wire the form again from the source they are in");
        return 0;
    }
    const CHostString name = GetPropertyText(window, "WIREDNAME");
    if (!name.IsEmpty()) {
        CGObjectList lines;
        std::vector<HostItem> going;
        for (const NamingLine& l : target.ownLines(name, OwnerMarkOf(window))) {
            lines.AddTail(new CGItem(l.line));
            going.push_back(l.line.GetItem());
        }
        const bool known = CGWiringCache::LinesGoing(going);
        // Nested lines go with the line above them, never through a handle already gone.
        const int deleted = DeleteCollectedWhole(lines);
        if (known) CGWiringCache::LinesGone();
        else CGWiringCache::LinesChanged();
        if (!deleted) return 0;
    }
    SetOwnerMark(window, nullptr);
    if (!name.IsEmpty()) target.settleName(name);
    return deleteCreateBlock(window) && target.tidyItemCode(window) ? 1 : 0;
}

int CGWiredSource::deleteCreateBlock(CGWindow& window) {
    CGMessageAction action;
    if (!window.FindMessageAction("SAM_Create", action)) return 1;
    CGActionBlock actions;
    action.GetActionBlock(actions);
    CGObjectList block;
    // A begin marker without its end takes nothing: the lines after it are the user's.
    if (!actions.CollectBetweenMarkers(kGeneratedBeginText, kGeneratedEndText, block) ||
        static_cast<CGItem*>(block.GetTail())->GetText() != kGeneratedEndText)
        return 1;
    return DeleteCollectedWhole(block);
}

int CGWiredSource::RemoveGeneratedCode(CGWiredVisualizer& visualizer) {
    return changeWhole(visualizer, [&] { return removeCode(visualizer, "WIREDITEM"); });
}

int CGWiredSource::RemoveCommanderCode(CGWiredCommander& commander) {
    return changeWhole(commander, [&] { return removeCode(commander, "WIREDCOMMAND"); });
}

int CGWiredSource::RenameSymbol(CGWindow& window) { return UpdateSymbolName(window); }

int CGWiredSource::UpdateSymbolName(CGWindow& window) {
    return changeWhole(window, [&] { return updateSymbolName(window); });
}

int CGWiredSource::renameWindowLines(CGWindow& window, const char* old, const char* now) {
    CGWiredSource target;
    if (!recordedTarget(window, target)) target = *this;
    // The window's "SAM_Create" block names its source, never the window itself: it
    // keeps its lines.
    target.readNamingLines({CHostString(old), CHostString(now)});
    NamingLines lines = target.ownLines(old, OwnerMarkOf(window));
    // Unmarked lines that use the new name are another window's: this one's take a mark
    // (or keep theirs) while both hold the name, and lose it when the name is its alone.
    bool held = false;
    for (const NamingLine& l : target.collectNamingLines(now)) held = held || l.owner.IsEmpty();
    CHostString owner = OwnerMarkOf(window);
    if (!held) owner = CHostString();
    else if (owner.IsEmpty()) owner = target.newOwnerMark();
    for (NamingLine& l : lines) SetOwnerMark(l.line, owner);
    SetOwnerMark(window, owner);
    for (NamingLine& l : lines) {
        const CHostString text = l.line.GetText();
        if (WindowUsesIn(text, old, l.assigns).empty()) continue;
        const CString renamed = ReplaceWindowUses(text, old, now, l.assigns);
        CGWiringCache::LineTextSet(l.line.GetItem(), l.assigns, text, renamed);
        if (!l.line.SetText(renamed)) return 0;
    }
    target.settleName(old);
    return 1;
}

int CGWiredSource::updateSymbolName(CGWindow& window) {
    // The lines were written under the wired name, which every rename keeps up to date;
    // "SYMBOLNAME" follows a text set through the window's own PutText, which may hold
    // the new name already. A window never wired has no lines to rename.
    const bool symbol = HasProperty(window, "SYMBOLNAME") != 0;
    const bool wired = HasProperty(window, "WIREDNAME") != 0;
    if (!symbol && !wired) {
        failAt(window, "the window was never wired, so it has no generated lines to rename");
        return 0;
    }
    const CHostString old = GetPropertyText(window, "WIREDNAME");
    const CHostString now = window.GetTrimmedText();
    // A name the lines could not tell from another's is refused: they keep the last one.
    if (wired && !old.IsEmpty() && old != now && !nameWritable(window)) {
        m_failure += CHostString(CString("; its lines keep the name ") + old);
        return 0;
    }
    if (!old.IsEmpty() && old != now && !renameWindowLines(window, old, now)) return 0;
    if (symbol && !SetPropertyText(window, "SYMBOLNAME", now)) return 0;
    if (wired && !SetPropertyText(window, "WIREDNAME", now)) return 0;
    CGWiredChild* child = dynamic_cast<CGWiredChild*>(&window);
    return !wired || !child || followSource(*child) ? 1 : 0;
}

int CGWiredSource::UpdateCommanderName(CGWiredCommander& commander) {
    return changeWhole(commander, [&] {
        const CHostString old = GetPropertyText(commander, "WIREDNAME");
        if (old.IsEmpty()) {
            failAt(commander, "the window was never wired, so it has no generated lines to rename");
            return 0;
        }
        const CHostString now = commander.GetTrimmedText();
        if (old == now) return 1;
        if (!nameWritable(commander)) {
            m_failure += CHostString(CString("; its lines keep the name ") + old);
            return 0;
        }
        return renameWindowLines(commander, old, now) && SetPropertyText(commander, "WIREDNAME", now) &&
                       followSource(commander)
                   ? 1
                   : 0;
    });
}
