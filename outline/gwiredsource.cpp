#include "gwiredsource.h"

#include <cstring>
#include <set>

#include "gcode.h"
#include "gwired.h"
#include "gwiredlines.h"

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
    CGWindow found;
    if (!FindContainer(found, 1)) return 1;
    CGContainer top;
    top.Adopt(found);
    CGObjectList windows;
    top.CollectChildWindows(windows, 1);
    std::vector<std::set<HostItem>> actionsBefore;
    for (CObject* element : windows)
        actionsBefore.push_back(childrenOf(*static_cast<CGItem*>(element), kSectionMessageActions));

    bool wired = true;
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        CHostString value;
        if (window->IsDerivedFrom("cksDataCommander")) {
            CGWiredCommander commander;
            if (commander.Attach(window->GetOutline(), window->GetItem()) && commander.GetNamedData("COMMAND", value))
                wired = wireCommander(value, commander) != 0;
        } else if (window->IsDerivedFrom("cksDataVisualizer")) {
            CGWiredVisualizer visualizer(window->GetOutline(), window->GetItem());
            if (visualizer.Attach(window->GetOutline(), window->GetItem()) &&
                visualizer.GetNamedData("ITEM", value))
                wired = wireVisualizer(value, visualizer) != 0;
        }
        if (!wired) break;
    }
    if (wired) return 1;
    // Nothing half-written stays: the functions and message actions this call added go,
    // and the source is not wired, so the next call writes it all again.
    deleteAddedChildren(*this, contents, functionsBefore);
    size_t n = 0;
    for (CObject* element : windows)
        deleteAddedChildren(*static_cast<CGItem*>(element), kSectionMessageActions, actionsBefore[n++]);
    SetNamedNumber("WIRED", 0);
    return 0;
}

int CGWiredSource::WireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    return GuardedWrite([&] { return wireVisualizer(itemList, visualizer); });
}

int CGWiredSource::wireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    if (!visualizer.IsDerivedFrom("cksDataVisualizer")) return 1;
    if (visualizer.IsRecorded() && visualizer.WiringChanged()) removeCode(visualizer, "WIREDITEM");
    visualizer.RecordWiring();
    const bool masterTable = HasProperty(*this, "MASTER TABLE") != 0;
    if (visualizer.GetStoredType() == 13) {
        if (!WriteClear(itemList, visualizer) || !WriteOnPopulate(itemList, visualizer) ||
            !WriteIsDataValid(itemList, visualizer) || !WriteEnableVisualizer(itemList, visualizer) ||
            !WriteEnableFunctions(itemList, visualizer))
            return 0;
    } else if (!WriteRefresh(itemList, visualizer) || !WriteClear(itemList, visualizer) ||
               !WriteOnPopulate(itemList, visualizer) || !WriteIsDataValid(itemList, visualizer) ||
               !WriteEnableVisualizer(itemList, visualizer) || !WriteEnableFunctions(itemList, visualizer) ||
               !generateCreateBlock(visualizer)) {
        return 0;
    }
    return masterTable ? WriteDisableLinks(itemList, visualizer) : 1;
}

int CGWiredSource::WireCommander(const char* command, CGWiredCommander& commander) {
    return GuardedWrite([&] { return wireCommander(command, commander); });
}

int CGWiredSource::wireCommander(const char* command, CGWiredCommander& commander) {
    if (commander.IsRecorded() && commander.WiringChanged()) removeCode(commander, "WIREDCOMMAND");
    CGActionBlock actions;
    if (!enableFunctionActions(CString("Enable") + command, false, actions)) return 0;
    const CString line = CString("Call ") + commander.GetName() + "._SetEnabled(bEnable)";
    if (!actions.AddLineAfterNext(line) || !generateCreateBlock(commander)) return 0;
    commander.RecordWiring();
    return 1;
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
    const CString lines[] = {CString("! ") + kGeneratedBeginText, CString("Set m_hWndSource = ") + source,
                             "Call SalSendClassMessage( SAM_Create, 0 , 0 )", CString("! ") + kGeneratedEndText};
    std::vector<HostItem> written;
    for (const CString& line : lines) {
        if (!actions.AddLine(line)) break;
        written.push_back(actions.GetCurrentLine());
    }
    if (written.size() == 4) return 1;
    // A begin marker without its end would take the user's lines with it later.
    for (HostItem line : written) BastrelItemDelete(m_outline, line);
    if (added) action.Delete();
    return 0;
}
