#include "gwiredsource.h"

#include <cstring>
#include <set>

#include "gcode.h"
#include "gwired.h"
#include "gwiredlines.h"
#include "walkers.h"

IMPLEMENT_DYNAMIC(CGWiredSource, CGContainer)

const char* const kGeneratedFunctionComment = "Mistrane Generated Function - Do Not Modify";
const char* const kGeneratedBeginText = "Begin Mistrane Generated Code - Do Not Modify";
const char* const kGeneratedEndText = "End Mistrane Generated Code - Do Not Modify";

namespace {

enum : LONG {
    kBoolean = 37,
    kSqlHandle = 204,
    kString = 206,
    kWindowHandle = 234,
    kSectionMessageActions = 173,
};

struct Parameter {
    LONG type;
    const char* name;
};

struct GeneratedFunction {
    const char* name;
    LONG returns;  // 0: none
    std::vector<Parameter> parameters;
    CodeLines actions;
};

// The actions of the functions run for every item ("If sItem = ''": the Items block)
// and for one item (a branch per item: the Item block).
CodeLines itemBlocks(bool returns, bool lastReturn) {
    CodeLines lines = {{0, "If sItem = ''"}, {1, "! Items Block Begins"}, {1, "! Items Block Ends"}};
    if (returns) lines.push_back({1, "Return TRUE"});
    lines.push_back({0, "! Item Block Begins"});
    lines.push_back({0, "! Item Block Ends"});
    if (lastReturn) lines.push_back({0, "Return TRUE"});
    return lines;
}

std::vector<GeneratedFunction> generatedFunctions(bool masterTable) {
    std::vector<GeneratedFunction> functions = {
        {"_ksConstruct", kBoolean, {}, {{0, "Set m_bIsWired = TRUE"}, {0, "Return cCorvalet._ksConstruct()"}}},
        {"VisualizerRefresh", 0, {{kString, "sItem"}, {kWindowHandle, "hWndCaller"}}, itemBlocks(false, false)},
        {"VisualizerClear", kBoolean, {{kString, "sItem"}, {kBoolean, "bDisable"}}, itemBlocks(true, true)},
        {"VisualizerOnPopulate", kBoolean, {{kString, "sItem"}}, itemBlocks(true, true)},
        {"VisualizerIsDataValid", kBoolean, {{kString, "sItem"}}, itemBlocks(true, false)},
        {"EnableVisualizer", kBoolean, {{kString, "sItem"}, {kBoolean, "bEnable"}}, itemBlocks(true, true)},
        {"SetupSqlHandle", 0, {{kSqlHandle, "hSql"}}, {{0, "Call SqlVarSetup(hSql)"}}},
    };
    if (masterTable)
        functions.push_back({"DisableLinks", 0, {}, {{0, "! Items Block Begins"}, {0, "! Items Block Ends"}}});
    return functions;
}

// The items of the section, to tell afterwards what a call added.
std::set<HostItem> childrenOf(const CGItem& item, LONG section) {
    std::set<HostItem> children;
    CGItem parent;
    if (section && !item.FindChildOfType(section, parent, 1)) return children;
    if (!section) parent = item;
    for (HostItem c = BastrelItemGetFirstChild(parent.GetOutline(), parent.GetItem()); c;
         c = BastrelItemGetNextSibling(parent.GetOutline(), c))
        children.insert(c);
    return children;
}

// The window is not wired (any more): what its wiring recorded goes.
void forgetWiring(CGItem& window) {
    for (const char* key : {"WIREDITEM", "WIREDCOMMAND", "WIREDSOURCE", "WIREDNAME"}) window.DeleteNamedData(key);
    SetOwnerMark(window, nullptr);
}

// Deletes the children of the section that were not there before.
void deleteAddedChildren(const CGItem& item, LONG section, const std::set<HostItem>& before) {
    for (HostItem c : childrenOf(item, section))
        if (!before.count(c)) BastrelItemDelete(item.GetOutline(), c);
}

}  // namespace

int CGWiredSource::AcceptsType(LONG type) const {
    return type == 1 || type == 2 || type == 3 || type == 19 || type == 22 || type == 66 || type == 270 ? 1 : 0;
}

int CGWiredSource::actionsOf(const char* function, CGActionBlock& block) {
    CGFunction found;
    return FindFunction(function, found) && found.GetActions(block, 1) ? 1 : 0;
}

LONG CGWiredSource::IsWired() {
    return GuardedWrite([&] { return static_cast<int>(GetNamedNumber("WIRED", 0)); });
}

int CGWiredSource::SetWired(LONG value) {
    return GuardedWrite([&] { return SetNamedNumber("WIRED", value) ? 1 : 0; });
}

int CGWiredSource::IsVisualizerListed(const char* name) {
    return GuardedWrite([&] {
        CHostString listed;
        return name && GetNamedData("WIRED_VISUALIZERS", listed) && std::strstr(listed, name) ? 1 : 0;
    });
}

int CGWiredSource::IsCommanderListed(const char* name) {
    return GuardedWrite([&] {
        CHostString listed;
        return name && GetNamedData("WIRED_COMMANDERS", listed) && std::strstr(listed, name) ? 1 : 0;
    });
}

// ---------------------------------------------------------------------------------
// The class functions

int CGWiredSource::GenerateFunctions() { return GuardedWrite([&] { return generateFunctions(); }); }

int CGWiredSource::generateFunctions() {
    if (GetNamedNumber("WIRED", 0)) return 1;
    const std::set<HostItem> before = childrenOf(*this, GetContentsSection());
    bool written = GetContentsSection() != 0;
    for (const GeneratedFunction& f : generatedFunctions(HasProperty(*this, "MASTER TABLE") != 0)) {
        if (!written) break;
        CGFunction function;
        CGActionBlock actions;
        written = AddFunction(f.name, function, kGeneratedFunctionComment) &&
                  (!f.returns || function.SetReturnType(f.returns));
        for (const Parameter& p : f.parameters) written = written && function.AddParameter(p.type, p.name, nullptr);
        written = written && function.GetActions(actions, 1) && WriteCodeLines(actions, f.actions, false);
    }
    // Marked as wired only when whole; else what was added goes, and a later call
    // generates the functions again.
    if (written && SetNamedNumber("WIRED", 1)) return 1;
    deleteAddedChildren(*this, GetContentsSection(), before);
    return 0;
}

// ---------------------------------------------------------------------------------
// Wiring the form

int CGWiredSource::WireChildren() { return GuardedWrite([&] { return wireChildren(); }); }

int CGWiredSource::wireChildren() {
    if (GetNamedNumber("WIRED", 0)) return 1;
    const LONG contents = GetContentsSection();
    const std::set<HostItem> functionsBefore = childrenOf(*this, contents);
    if (!generateFunctions()) return 0;
    CGObjectList windows;
    if (!formWindows(windows)) return 1;
    std::vector<std::set<HostItem>> actionsBefore;
    for (CObject* element : windows)
        actionsBefore.push_back(childrenOf(*static_cast<CGItem*>(element), kSectionMessageActions));
    if (wireWindows(windows, nullptr, nullptr, nullptr)) return 1;
    // Nothing half-written stays: the functions and message actions this call added go,
    // and the source is not wired, so the next call writes it all again.
    deleteAddedChildren(*this, contents, functionsBefore);
    size_t n = 0;
    for (CObject* element : windows)
        deleteAddedChildren(*static_cast<CGItem*>(element), kSectionMessageActions, actionsBefore[n++]);
    SetNamedNumber("WIRED", 0);
    return 0;
}

int CGWiredSource::wireWindows(const CGObjectList& windows, const CGItem* changed, const char* value,
                               int* changedResult) {
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        const bool isChanged = changed && changed->GetItem() == window->GetItem();
        int result = kWired;
        if (window->IsDerivedFrom("cksDataCommander")) {
            CGWiredCommander commander;
            const CHostString command = isChanged ? CHostString(value) : GetPropertyText(*window, "COMMAND");
            // A window without its value is passed over, and so is a refused commander,
            // whose block says why.
            if (commander.Attach(window->GetOutline(), window->GetItem()) && !command.IsEmpty())
                result = wireCommander(command, commander);
        } else if (window->IsDerivedFrom("cksDataVisualizer")) {
            CGWiredVisualizer visualizer(window->GetOutline(), window->GetItem());
            const CHostString items = isChanged ? CHostString(value) : GetPropertyText(*window, "ITEM");
            if (visualizer.Attach(window->GetOutline(), window->GetItem()) && !SplitItems(items).empty())
                result = wireVisualizer(items, visualizer);
        }
        if (isChanged && changedResult) *changedResult = result;
        if (result == kWireFailed) return 0;
    }
    return 1;
}

void CGWiredSource::unwireWindow(const CGItem& window, std::vector<CHostString>& names) {
    CGWindow wired(window.GetOutline(), window.GetItem());
    CGWiredSource target;
    const bool recorded = HasProperty(wired, "WIREDITEM") || HasProperty(wired, "WIREDCOMMAND");
    if (!recorded || !recordedTarget(wired, target) || target.GetItem() != GetItem()) return;
    names.push_back(GetPropertyText(wired, "WIREDNAME"));
    deleteCreateBlock(wired);
    forgetWiring(wired);
}

int CGWiredSource::rewireForm(CGWiredChild& changed, const char* value) {
    CGObjectList windows;
    formWindows(windows);
    bool listed = false;
    // Every window's lines out first, then each written again in the form's order: the
    // code is what a fresh wiring makes, whatever was wired, renamed or changed before.
    std::vector<CHostString> names;
    for (CObject* element : windows) {
        listed = listed || static_cast<CGItem*>(element)->GetItem() == changed.GetItem();
        unwireWindow(*static_cast<CGItem*>(element), names);
    }
    if (!listed) unwireWindow(changed, names);
    CGObjectList lines;
    for (const NamingLine& l : collectNamingLines(names)) lines.AddTail(new CGItem(l.line));
    DeleteCollectedItems(lines);
    tidyItemCode(changed);

    int result = kWireFailed;
    if (!wireWindows(windows, &changed, value, &result)) return 0;
    if (!listed) {
        CGObjectList alone;
        alone.AddTail(new CGItem(changed));
        if (!wireWindows(alone, &changed, value, &result)) return 0;
    }
    return result == kWired ? 1 : 0;
}

int CGWiredSource::WireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] {
        if (SplitItems(itemList).empty()) return 0;
        if (IsWired() && (isRecordedHere(visualizer) || meetsCommandFunction(itemList)))
            return rewireForm(visualizer, itemList);
        return wireVisualizer(itemList, visualizer);
    });
}

int CGWiredSource::wireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    if (!visualizer.IsDerivedFrom("cksDataVisualizer")) return kWired;
    if (SplitItems(itemList).empty()) return kWireFailed;
    if (visualizer.IsRecorded() && visualizer.WiringChanged()) removeCode(visualizer, "WIREDITEM");
    visualizer.RecordWiring();
    const bool masterTable = HasProperty(*this, "MASTER TABLE") != 0;
    std::vector<HostItem> before;
    const CHostString owner = claimName(visualizer, before);
    if (visualizer.GetStoredType() == 13) {
        if (!WriteClear(itemList, visualizer) || !WriteOnPopulate(itemList, visualizer) ||
            !WriteIsDataValid(itemList, visualizer) || !WriteEnableVisualizer(itemList, visualizer) ||
            !WriteEnableFunctions(itemList, visualizer))
            return kWireFailed;
    } else if (!WriteRefresh(itemList, visualizer) || !WriteClear(itemList, visualizer) ||
               !WriteOnPopulate(itemList, visualizer) || !WriteIsDataValid(itemList, visualizer) ||
               !WriteEnableVisualizer(itemList, visualizer) || !WriteEnableFunctions(itemList, visualizer) ||
               !generateCreateBlock(visualizer)) {
        return kWireFailed;
    }
    if (masterTable && !WriteDisableLinks(itemList, visualizer)) return kWireFailed;
    markNewLines(visualizer.GetName(), before, owner);
    return kWired;
}

int CGWiredSource::WireCommander(const char* command, CGWiredCommander& commander) {
    return GuardedWrite([&] {
        if (!command || !*command) return 0;
        if (IsWired() && isRecordedHere(commander)) return rewireForm(commander, command);
        return wireCommander(command, commander) == kWired ? 1 : 0;
    });
}

int CGWiredSource::wireCommander(const char* command, CGWiredCommander& commander) {
    if (!command || !*command) return kWireFailed;
    if (commander.IsRecorded() && commander.WiringChanged()) removeCode(commander, "WIREDCOMMAND");
    const CString function = CString("Enable") + command;
    CGFunction existing;
    bool counted = false;
    if (isDataItem(command) || (findEnableFunction(function, existing, &counted) && counted)) {
        // The data item's Enable function would enable the commander too, and the data
        // item's windows with it: the commander stays unwired, and its block says why.
        const CString why = CString("! Not wired: ") + command + " is a data item of " + GetTrimmedText() +
                            " as well, and one function " + function +
                            " cannot enable both; give the command or the data item another name";
        forgetWiring(commander);
        return writeCreateBlock(commander, {CString("! ") + kGeneratedBeginText, why,
                                            CString("! ") + kGeneratedEndText})
                   ? kWireRefused
                   : kWireFailed;
    }
    std::vector<HostItem> before;
    const CHostString owner = claimName(commander, before);
    CGActionBlock actions;
    if (!enableFunctionActions(function, false, actions)) return kWireFailed;
    const CString line = CString("Call ") + commander.GetName() + "._SetEnabled(bEnable)";
    if (!actions.AddLineAfterNext(line) || !generateCreateBlock(commander)) return kWireFailed;
    commander.RecordWiring();
    markNewLines(commander.GetName(), before, owner);
    return kWired;
}

int CGWiredSource::isDataItem(const char* name) {
    CGItem item;
    if (FindChildWindow(name, item)) return 1;
    CGObjectList windows;
    formWindows(windows);
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        if (!window->IsDerivedFrom("cksDataVisualizer")) continue;
        for (const CHostString& shown : SplitItems(GetPropertyText(*window, "ITEM")))
            if (lstrcmpiA(shown, name) == 0) return 1;
    }
    return 0;
}

int CGWiredSource::meetsCommandFunction(const char* itemList) {
    for (const CHostString& item : SplitItems(itemList)) {
        CGFunction function;
        bool counted = false;
        if (findEnableFunction(CString("Enable") + item, function, &counted) && !counted) return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------
// The "SAM_Create" block

int CGWiredSource::GenerateCreateBlock(CGWiredChild& window) {
    return GuardedWrite([&] { return generateCreateBlock(window); });
}

int CGWiredSource::generateCreateBlock(CGWiredChild& window) {
    CHostString source = GetPropertyText(window, "SOURCE");
    if (source.IsEmpty()) {
        CGWindow container;
        if (!window.FindContainer(container, 0)) return 0;
        source = container.GetTrimmedText();
    }
    return writeCreateBlock(window, {CString("! ") + kGeneratedBeginText, CString("Set m_hWndSource = ") + source,
                                     "Call SalSendClassMessage( SAM_Create, 0 , 0 )", CString("! ") + kGeneratedEndText});
}

int CGWiredSource::writeCreateBlock(CGWiredChild& window, const std::vector<CString>& lines) {
    CGMessageAction action;
    bool added = false;
    if (!window.FindMessageAction("SAM_Create", action)) {
        if (!window.AddMessageAction("SAM_Create", action, nullptr)) return 0;
        added = true;
    }
    CGActionBlock actions;
    action.GetActionBlock(actions);
    // One block: an earlier one is replaced.
    actions.DeleteBetweenMarkers(kGeneratedBeginText, kGeneratedEndText);
    actions.SetPosition(0);
    std::vector<HostItem> written;
    for (const CString& line : lines) {
        if (!actions.AddLine(line)) break;
        written.push_back(actions.GetCurrentLine());
    }
    if (written.size() == lines.size()) return 1;
    // A begin marker without its end would take the user's lines with it later.
    for (HostItem line : written) BastrelItemDelete(m_outline, line);
    if (added) action.Delete();
    return 0;
}
