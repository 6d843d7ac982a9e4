// The lines one visualizer gets in the generated functions: in the Items block (run for
// every item) and in the branch of each of its data items.
#include <vector>

#include "gcode.h"
#include "gwired.h"
#include "gwiredcache.h"
#include "gwiredlines.h"
#include "gwiredsource.h"
#include "hostarray.h"

namespace {

// kDateTime, kLongString and kNumber are compared with a data item's GetDataType in WriteRefresh.
// kNumber and kBoolean also type the parameter and locals that enableFunctionActions declares, and
// kSectionStatics says which section those locals are added to and looked up in.
enum : LONG { kDateTime = 58, kLongString = 154, kNumber = 172, kBoolean = 37, kSectionStatics = 281 };

// Before the end marker of the Items block.
int intoItemsBlock(CGActionBlock& block, const CodeLines& lines) {
    // Find leaves the cursor on the end marker and the lines go in ahead of it, so visualizers
    // keep the order in which they were wired. An actions block without the marker answers 0 and
    // gets no line.
    return CGWiringCache::Find(block, "Items Block Ends", "", "", false) && WriteCodeLines(block, lines, true) ? 1 : 0;
}

// The first lines of the item's branch, which is made before the Item block's end
// marker when it is not there yet.
int intoItemBranch(CGActionBlock& block, const char* item, const CodeLines& lines) {
    // The branch is looked up by its exact text, such as Else If sItem = 'A', so visualizers
    // sharing item A share one branch. tidyItemCode recognises an emptied branch by the same
    // "sItem = '" beginning, so the two spellings must change together.
    if (!CGWiringCache::Find(block, "Else If sItem = '", item, "'", true) &&
        !(CGWiringCache::Find(block, "Item Block Ends", "", "", false) &&
          block.AddLineAfterNext(CString("Else If sItem = '") + item + "'")))
        return 0;
    // Both ways of reaching this point leave the cursor on the branch line, which StepIn needs in
    // order to write inside it.
    return block.StepIn() && WriteCodeLines(block, lines, false) ? 1 : 0;
}

// The same lines once in the Items block and in every item's branch.
int writeForItems(CGActionBlock& block, const char* itemList, const CodeLines& lines) {
    // For the list A,B the lines are written three times: in the Items block, in the branch of A
    // and in the branch of B. The first failure ends the loop with earlier lines already in place;
    // undoing them is left to the change that called the writer.
    if (!intoItemsBlock(block, lines)) return 0;
    for (const CHostString& item : SplitItems(itemList))
        if (!intoItemBranch(block, item, lines)) return 0;
    return 1;
}

}  // namespace

int CGWiredSource::WriteClear(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        CGActionBlock block;
        return actionsOf("VisualizerClear", block) &&
               writeForItems(block, itemList, {{0, CString("Call ") + visualizer.GetName() + ".Clear( bDisable )"}});
    });
}

int CGWiredSource::WriteOnPopulate(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        CGActionBlock block;
        return actionsOf("VisualizerOnPopulate", block) &&
               writeForItems(block, itemList, {{0, CString("Call ") + visualizer.GetName() + "._OnSourcePopulate()"}});
    });
}

int CGWiredSource::WriteIsDataValid(const char* itemList, CGWiredVisualizer& visualizer) {
    // The number before each text is its nesting level: "Return FALSE" at 1 becomes the child of
    // the If at 0, so the generated function leaves at the first visualizer whose data is not
    // valid.
    return GuardedWrite([&] {
        CGActionBlock block;
        return actionsOf("VisualizerIsDataValid", block) &&
               writeForItems(block, itemList,
                             {{0, CString("If not ") + visualizer.GetName() + "._ksIsDataValid()"},
                              {1, "Return FALSE"}});
    });
}

int CGWiredSource::WriteEnableVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        CGActionBlock block;
        if (!actionsOf("EnableVisualizer", block)) return 0;
        for (const CHostString& item : SplitItems(itemList)) {
            // The text has no spaces around the argument because tidyItemCode finds these calls by
            // that exact form when the Enable function is gone.
            const CString line = CString("Call Enable") + item + "(bEnable)";
            // An item whose enabling is written anywhere here already is left alone.
            if (CGWiringCache::Find(block, "Call Enable", item, "(bEnable)", true)) continue;
            // The call names the item, not the visualizer, so one per item is enough: a second
            // visualizer showing A is reached through EnableA, where WriteEnableFunctions adds its
            // own line.
            if (!intoItemsBlock(block, {{0, line}}) || !intoItemBranch(block, item, {{0, line}})) return 0;
        }
        return 1;
    });
}

int CGWiredSource::WriteRefresh(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        CGActionBlock block;
        if (!actionsOf("VisualizerRefresh", block)) return 0;
        const CString name = visualizer.GetName();
        // Visualizers of these stored types get their value by a Set of the window itself, the
        // others by a call of _ksRefresh. For a number item A, one of the others gets "Call
        // name._ksRefresh( __KSGetValue( A ) )".
        const bool assigned = visualizer.GetStoredType() == 4 || visualizer.GetStoredType() == 5;
        const std::vector<CHostString> items = SplitItems(itemList);
        // Every item's refresh line first: an item that names no window writes nothing.
        std::vector<CString> refreshes;
        bool longData = false;
        for (const CHostString& item : items) {
            CGWindow window;
            // Leaving here is still free of traces, as no line has been written yet.
            if (!FindChildWindow(item, window)) return 0;
            CString value = item;
            const LONG type = window.GetDataType();
            if (type == kDateTime || type == kNumber) {
                value = CString("__KSGetValue( ") + item + " )";
            } else if (type == kLongString) {
                value = CString("GetLongData( ") + item + " )";
                longData = true;
            }
            refreshes.push_back(assigned ? CString("Set ") + name + " = " + (longData ? value : item)
                                         : CString("Call ") + name + "._ksRefresh( " + value + " )");
        }
        const CString modified = CString("Call ") + name + ".SetModified(FALSE)";
        for (size_t n = 0; n < items.size(); ++n) {
            // The Items block gets only the first item's refresh: for A,B it holds the line for A,
            // while each branch holds its own item's. SetModified(FALSE) comes after the refresh
            // so that the flag ends up cleared whatever the refresh did to it.
            if (n == 0 && !intoItemsBlock(block, {{0, refreshes[0]}, {0, modified}})) return 0;
            // Inside a branch the refresh is skipped when the visualizer is itself the caller, so
            // a window that reported the change is not written over with the value.
            if (!intoItemBranch(block, items[n],
                                {{0, CString("If hWndCaller != __KSGetHandle(") + name + ")"},
                                 {1, refreshes[n]},
                                 {1, modified}}))
                return 0;
        }
        return 1;
    });
}

int CGWiredSource::findEnableFunction(const char* name, CGFunction& function, bool* counted) {
    if (!FindFunction(name, function)) return 0;
    // The static nCount is the only thing that tells a data item's function from a command's, so
    // its name here must match the one enableFunctionActions declares. When there is no such
    // function, counted is left untouched.
    CGItem count;
    *counted = function.FindLocal("nCount", count, kSectionStatics) != 0;
    return 1;
}

int CGWiredSource::enableFunctionActions(const char* name, bool counted, CGActionBlock& actions) {
    CGFunction function;
    bool countedThere = false;
    if (findEnableFunction(name, function, &countedThere)) {
        // One function cannot enable a data item's windows and a command's as well.
        return countedThere == counted && function.GetActions(actions, 1) &&
                       CGWiringCache::Find(actions, "Items Block Ends", "", "", false)
                   ? 1
                   : 0;
    }
    if (!AddFunction(name, function, kGeneratedFunctionComment) ||
        !function.AddParameter(kBoolean, "bEnable", nullptr) ||
        !function.AddLocal(kBoolean, "bEnabled", nullptr, kSectionStatics) ||
        (counted && !function.AddLocal(kNumber, "nCount", nullptr, kSectionStatics)) ||
        !function.GetActions(actions, 1))
        return 0;
    if (!counted)
        return WriteCodeLines(actions, {{0, "! Items Block Begin"}, {0, "! Items Block Ends"}}, false) ? 1 : 0;
    // The condition lets the calls run on first use and then only on a change of state.
    // EnableA(TRUE) runs with nCount 0; a second EnableA(TRUE) finds nCount 1 and bEnabled TRUE
    // and does nothing; EnableA(FALSE) runs again. Without nCount, a first call whose bEnable
    // equals the initial bEnabled would be skipped.
    return WriteCodeLines(actions,
                          {{0, "If (nCount = 0) or (bEnable != bEnabled)"},
                           {1, "! Items Block Begin"},
                           {1, "! Items Block Ends"}},
                          false) &&
                   actions.SetBookmark(1) && actions.AddLine("Set bEnabled = bEnable") &&
                   actions.AddLine("Set nCount = nCount +1") && actions.GoToBookmark(1)
               ? 1
               : 0;
}

int CGWiredSource::WriteEnableFunctions(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        const CString line = CString("Call ") + visualizer.GetName() + "._SetEnabled(bEnable)";
        for (const CHostString& item : SplitItems(itemList)) {
            CGActionBlock actions;
            // Each item of the list has its own function, made here on first need; a command's
            // function of that name makes the write fail.
            if (!enableFunctionActions(CString("Enable") + item, true, actions) || !actions.AddLineAfterNext(line))
                return 0;
        }
        return 1;
    });
}

std::vector<CHostString> CGWiredSource::linkedItemLists() {
    std::vector<CHostString> linked;
    CHostString links;
    if (!GetNamedData("MASTER LINKS", links)) return linked;
    CHostArray lines;
    const LONG count = lines.Tokenize(links, "", "\n");
    CHostArray fields;
    // The second tab-separated field is the item list: a line of x, a tab and A,B yields "A,B".
    for (LONG n = 0; n < count; ++n) {
        // A line of fewer than two fields names no item list; the array is emptied
        // for each line, so nothing of one line is read for the next.
        if (fields.Tokenize(lines.ElementAt(n), "", "\t") >= 2) linked.push_back(fields.ElementAt(1));
    }
    return linked;
}

int CGWiredSource::isLinked(const char* itemList) {
    if (!itemList) return 0;
    for (const CHostString& linked : linkedItemLists())
        if (linked == itemList) return 1;
    return 0;
}

int CGWiredSource::WriteDisableLinks(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        if (!HasProperty(*this, "MASTER LINKS")) return 0;
        // An unlinked list needs no lines and counts as success, whereas a source without "MASTER
        // LINKS" answers 0, so the two cases must not be confused by a caller.
        if (!isLinked(itemList)) return 1;
        CGActionBlock block;
        if (!actionsOf("DisableLinks", block)) return 0;
        // One call per item: the host reads "Call EnableA,B(FALSE)" as no call at all.
        for (const CHostString& item : SplitItems(itemList)) {
            const CString enable = CString("Call Enable") + item + "(FALSE)";
            if (!CGWiringCache::Find(block, "Call Enable", item, "(FALSE)", true) &&
                !(CGWiringCache::Find(block, "Items Block Ends", "", "", false) && block.AddLineAfterNext(enable)))
                return 0;
        }
        // Once for the visualizer: the line of another window of its name is not its own.
        const CString disabled = CString("Set ") + visualizer.GetName() + ".m_bUserDisabled = TRUE";
        const CHostString owner = OwnerMarkOf(visualizer);
        // GetText leaves out the leading keyword of a line, hence the "Set " put back before
        // comparing. The owner mark separates the lines of two windows with the same name, whose
        // texts would be identical.
        for (const NamingLine& l : ownLines(visualizer.GetName(), owner))
            if (CString("Set ") + l.line.GetText() == disabled && l.line.GetItemType() == kSetLineType) return 1;
        return CGWiringCache::Find(block, "Items Block Ends", "", "", false) && block.AddLineAfterNext(disabled) ? 1 : 0;
    });
}
