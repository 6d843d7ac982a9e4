#include "gwiredsource.h"

#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "gcode.h"
#include "gwired.h"
#include "gwiredcache.h"
#include "gwiredlines.h"
#include "itemjournal.h"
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

// The window is not wired (any more): what its wiring recorded goes.
void forgetWiring(CGItem& window) {
    for (const char* key : {"WIREDITEM", "WIREDCOMMAND", "WIREDSOURCE", "WIREDNAME"}) window.DeleteNamedData(key);
    SetOwnerMark(window, nullptr);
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

int CGWiredSource::GenerateFunctions() {
    return changeWhole(*this, [&] { return generateFunctions() ? kWired : kWireFailed; });
}

int CGWiredSource::generateFunctions() {
    if (GetNamedNumber("WIRED", 0)) return 1;
    if (!GetContentsSection()) return 0;
    for (const GeneratedFunction& f : generatedFunctions(HasProperty(*this, "MASTER TABLE") != 0)) {
        CGFunction function;
        CGActionBlock actions;
        bool written = AddFunction(f.name, function, kGeneratedFunctionComment) &&
                       (!f.returns || function.SetReturnType(f.returns));
        for (const Parameter& p : f.parameters) written = written && function.AddParameter(p.type, p.name, nullptr);
        if (!(written && function.GetActions(actions, 1) && WriteCodeLines(actions, f.actions, false))) return 0;
    }
    // Marked as wired only when whole: a failure puts the form back as it was (changeWhole).
    // The name it was wired under is kept, so that its windows can follow a rename.
    return SetNamedNumber("WIRED", 1) && SetPropertyText(*this, "WIREDNAME", GetTrimmedText()) ? 1 : 0;
}

// ---------------------------------------------------------------------------------
// All or nothing

int CGWiredSource::changeWhole(const CGItem& window, const std::function<int()>& change) {
    return GuardedWrite([&] {
        m_failure = CHostString();
        const CHostString name = window.GetTrimmedText();
        // What the change does to the form is kept, to be taken back when it cannot be
        // made whole; the account costs what the change writes, not what the form holds.
        CGItemJournal journal;
        int result = kWireFailed;
        try {
            // What the change learns of the form once serves all of its steps; a change
            // made within another of this source's shares that one's.
            std::optional<CGWiringCache> cache;
            if (!CGWiringCache::For(GetItem())) cache.emplace(m_outline, GetItem());
            result = change();
        } catch (...) {
            result = kWireFailed;
        }
        if (result == kWired) {
            // What windows passed over said is in their own code; a change made is no failure.
            m_failure = CHostString();
            return 1;
        }
        if (result == kWireRefused) return 0;
        const bool restored = journal.Undo() != 0;
        if (m_failure.IsEmpty()) m_failure = CHostString(name + ": the outline refused a change");
        m_failure += restored ? "; the form is as it was" : "; the form could not be put back whole";
        return 0;
    });
}

void CGWiredSource::failAt(const CGItem& window, const char* why) {
    if (m_failure.IsEmpty()) m_failure = CHostString(window.GetTrimmedText() + ": " + why);
}

int CGWiredSource::nameWritable(const CGItem& window) {
    const CHostString name = window.GetTrimmedText();
    const char* why = WhyNoIdentifier(name);
    if (!why) return 1;
    failAt(window, CString("the name ") + why +
                       ", so the generated lines could not tell it from another window's; give the window a name of "
                       "letters, digits and _");
    return 0;
}

// ---------------------------------------------------------------------------------
// Wiring the form

int CGWiredSource::WireChildren() {
    return changeWhole(*this, [&] { return wireChildren() ? kWired : kWireFailed; });
}

int CGWiredSource::wireChildren() {
    if (GetNamedNumber("WIRED", 0)) return 1;
    if (!generateFunctions()) return 0;
    CGObjectList windows;
    if (!formWindows(windows)) return 1;
    // Nothing half-written stays: a failure puts the form back as it was, the source not
    // wired, so the next call writes it all again (changeWhole).
    return wireWindows(windows, nullptr, nullptr, nullptr);
}

int CGWiredSource::wireWindows(const CGObjectList& windows, const CGItem* changed, const char* value,
                               int* changedResult) {
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        const bool isChanged = changed && changed->GetItem() == window->GetItem();
        // A window that names another source of the form is wired there, not here.
        if (!isChanged && !wiresHere(*window)) continue;
        int result = kWired;
        if (window->IsDerivedFrom("cksDataCommander")) {
            CGWiredCommander commander;
            const CHostString command = isChanged ? CHostString(value) : GetPropertyText(*window, "COMMAND");
            // A window without its value is passed over, and so is a refused commander,
            // whose block says why.
            if (commander.Attach(window->GetOutline(), window->GetItem()) && !IsBlankValue(command))
                result = wireCommander(command, commander);
        } else if (window->IsDerivedFrom("cksDataVisualizer")) {
            CGWiredVisualizer visualizer(window->GetOutline(), window->GetItem());
            const CHostString items = isChanged ? CHostString(value) : GetPropertyText(*window, "ITEM");
            if (visualizer.Attach(window->GetOutline(), window->GetItem()) && !IsBlankValue(items) &&
                !SplitItems(items).empty())
                result = wireVisualizer(items, visualizer);
        }
        if (isChanged && changedResult) *changedResult = result;
        // A window passed over says why in its own block; only the changed window's
        // refusal is the change's answer.
        if (result == kWireRefused && !isChanged) m_failure = CHostString();
        if (result == kWireFailed) {
            failAt(*window, "the outline refused a change while its lines were written");
            return 0;
        }
    }
    return 1;
}

int CGWiredSource::unwireWindow(const CGItem& window, std::vector<CHostString>& names) {
    CGWindow wired(window.GetOutline(), window.GetItem());
    CGWiredSource target;
    const bool recorded = HasProperty(wired, "WIREDITEM") || HasProperty(wired, "WIREDCOMMAND");
    if (!recorded || !recordedTarget(wired, target) || target.GetItem() != GetItem()) return 1;
    names.push_back(GetPropertyText(wired, "WIREDNAME"));
    if (!deleteCreateBlock(wired)) return 0;
    forgetWiring(wired);
    return 1;
}

int CGWiredSource::rewireForm(CGWiredChild* changed, const char* value) {
    CGObjectList windows;
    formWindows(windows);
    bool listed = !changed;
    // Every window's lines out first, then each written again in the form's order: the
    // code is what a fresh wiring makes, whatever was wired, renamed or changed before.
    std::vector<CHostString> names;
    for (CObject* element : windows) {
        listed = listed || static_cast<CGItem*>(element)->GetItem() == changed->GetItem();
        if (!unwireWindow(*static_cast<CGItem*>(element), names)) return kWireFailed;
    }
    if (!listed && !unwireWindow(*changed, names)) return kWireFailed;
    CGObjectList lines;
    for (const NamingLine& l : collectNamingLines(names)) lines.AddTail(new CGItem(l.line));
    const int deleted = DeleteCollectedWhole(lines);
    CGWiringCache::LinesChanged();
    if (!deleted || !tidyItemCode(changed ? static_cast<const CGItem&>(*changed) : CGItem())) return kWireFailed;

    // The form is written under the source's present name.
    if (GetPropertyText(*this, "WIREDNAME") != GetTrimmedText() &&
        !SetPropertyText(*this, "WIREDNAME", GetTrimmedText()))
        return kWireFailed;
    int result = changed ? kWireFailed : kWired;
    if (!wireWindows(windows, changed, value, &result)) return kWireFailed;
    if (!listed) {
        CGObjectList alone;
        alone.AddTail(new CGItem(*changed));
        if (!wireWindows(alone, changed, value, &result)) return kWireFailed;
    }
    return result;
}

int CGWiredSource::UpdateSourceName() {
    return changeWhole(*this, [&]() -> int {
        const CHostString name = GetTrimmedText();
        if (!IsWired()) return kWired;
        // The names this source was wired under: its own record, and its windows'.
        std::set<std::string> olds;
        const CHostString recorded = GetPropertyText(*this, "WIREDNAME");
        if (!recorded.IsEmpty() && recorded != name) olds.insert(static_cast<const char*>(recorded));
        CGObjectList windows;
        formWindows(windows);
        for (CObject* element : windows) {
            const auto* window = static_cast<const CGItem*>(element);
            const CHostString source = GetPropertyText(*window, "WIREDSOURCE");
            if (source != name && isRecordedHere(*window)) olds.insert(static_cast<const char*>(source));
        }
        // The windows that name it by an old name, or whose lines are here under one.
        std::vector<CGItem*> followers;
        for (CObject* element : windows) {
            auto* window = static_cast<CGItem*>(element);
            if (olds.count(static_cast<const char*>(GetPropertyText(*window, "SOURCE"))) ||
                olds.count(static_cast<const char*>(GetPropertyText(*window, "WIREDSOURCE"))))
                followers.push_back(window);
        }
        const char* why = WhyNoIdentifier(name);
        if (followers.empty()) return why || SetPropertyText(*this, "WIREDNAME", name) ? kWired : kWireFailed;
        if (why) {
            failAt(*this, CString("the name ") + why +
                              ", so the lines that name the source could not be read; give the source a name of "
                              "letters, digits and _");
            return kWireFailed;
        }
        for (CGItem* window : followers)
            if (HasProperty(*window, "SOURCE") && olds.count(static_cast<const char*>(GetPropertyText(*window, "SOURCE"))) &&
                !SetPropertyText(*window, "SOURCE", name))
                return kWireFailed;
        if (!SetPropertyText(*this, "WIREDNAME", name)) return kWireFailed;
        return rewireForm(nullptr, nullptr);
    });
}

int CGWiredSource::WireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    if (IsBlankValue(itemList) || SplitItems(itemList).empty()) return 0;
    return changeWhole(visualizer, [&] {
        if (IsWired() && (isRecordedHere(visualizer) || meetsCommandFunction(itemList)))
            return rewireForm(&visualizer, itemList);
        return wireVisualizer(itemList, visualizer);
    });
}

int CGWiredSource::wireVisualizer(const char* itemList, CGWiredVisualizer& visualizer) {
    if (!visualizer.IsDerivedFrom("cksDataVisualizer")) return kWired;
    if (SplitItems(itemList).empty()) return kWireFailed;
    if (!nameWritable(visualizer)) return kWireFailed;
    for (const CHostString& item : SplitItems(itemList)) {
        if (const char* why = WhyNoIdentifier(item)) {
            failAt(visualizer, CString("the item \"") + item + "\" " + why +
                                   ", so its lines could not be read back; check the window's item list");
            return kWireFailed;
        }
    }
    // A refreshed window shows data items of the source (a picture shows what it is
    // given): each item names one, or nothing is written.
    for (const CHostString& item : SplitItems(visualizer.GetStoredType() == 13 ? nullptr : itemList)) {
        CGWindow column;
        if (!FindChildWindow(item, column)) {
            failAt(visualizer, CString("\"") + item + "\" is no data item of " + GetTrimmedText() +
                                   "; check the window's item list");
            return kWireFailed;
        }
    }
    if (visualizer.IsRecorded() && visualizer.WiringChanged() && !removeCode(visualizer, "WIREDITEM"))
        return kWireFailed;
    if (!visualizer.RecordWiring()) return kWireFailed;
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
    if (IsBlankValue(command)) return 0;
    return changeWhole(commander, [&] {
        if (IsWired() && isRecordedHere(commander)) return rewireForm(&commander, command);
        return wireCommander(command, commander);
    });
}

int CGWiredSource::wireCommander(const char* command, CGWiredCommander& commander) {
    if (IsBlankValue(command)) return kWireFailed;
    if (!nameWritable(commander)) return kWireFailed;
    if (commander.IsRecorded() && commander.WiringChanged() && !removeCode(commander, "WIREDCOMMAND"))
        return kWireFailed;
    const CString function = CString("Enable") + command;
    CGFunction existing;
    bool counted = false;
    CString why;
    if (const char* noName = WhyNoIdentifier(function)) {
        // A function name the host cannot read: the command is refused rather than
        // made into another name, which the code that calls "Enable" + the command
        // would not find.
        why = CString("the command \"") + command + "\" makes no function name: " + function + " " + noName +
              "; give the command letters, digits and _ only";
    } else if (isDataItem(command) || (findEnableFunction(function, existing, &counted) && counted)) {
        // The data item's Enable function would enable the commander too, and the data
        // item's windows with it.
        why = CString(command) + " is a data item of " + GetTrimmedText() + " as well, and one function " +
              function + " cannot enable both; give the command or the data item another name";
    }
    if (!why.IsEmpty()) {
        // The commander stays unwired, and its block says why.
        forgetWiring(commander);
        failAt(commander, why);
        return writeCreateBlock(commander, {CString("! ") + kGeneratedBeginText, CString("! Not wired: ") + why,
                                            CString("! ") + kGeneratedEndText})
                   ? kWireRefused
                   : kWireFailed;
    }
    std::vector<HostItem> before;
    const CHostString owner = claimName(commander, before);
    CGActionBlock actions;
    if (!enableFunctionActions(function, false, actions)) return kWireFailed;
    const CString line = CString("Call ") + commander.GetName() + "._SetEnabled(bEnable)";
    if (!actions.AddLineAfterNext(line) || !generateCreateBlock(commander) || !commander.RecordWiring())
        return kWireFailed;
    markNewLines(commander.GetName(), before, owner);
    return kWired;
}

int CGWiredSource::wiresHere(const CGItem& window) {
    CGWiredVisualizer probe(window.GetOutline(), window.GetItem());
    CGWiredSource source;
    return probe.GetSourceWindow(source) && source.GetItem() == GetItem() ? 1 : 0;
}

int CGWiredSource::isDataItem(const char* name) {
    CGItem item;
    if (FindChildWindow(name, item)) return 1;
    CGWiringCache* cache = CGWiringCache::For(GetItem());
    if (cache && cache->KnowsShownItems()) return cache->Shows(name) ? 1 : 0;
    // What the visualizers show is read once in a change: no step of it changes that.
    std::vector<std::string> shownItems;
    CGObjectList windows;
    formWindows(windows);
    for (CObject* element : windows) {
        auto* window = static_cast<CGItem*>(element);
        if (!window->IsDerivedFrom("cksDataVisualizer")) continue;
        for (const CHostString& shown : SplitItems(GetPropertyText(*window, "ITEM")))
            shownItems.emplace_back(static_cast<const char*>(shown));
    }
    if (cache) {
        cache->SetShownItems(shownItems);
        return cache->Shows(name) ? 1 : 0;
    }
    for (const std::string& shown : shownItems)
        if (lstrcmpiA(shown.c_str(), name) == 0) return 1;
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
    return changeWhole(window, [&] { return generateCreateBlock(window) ? kWired : kWireFailed; });
}

int CGWiredSource::generateCreateBlock(CGWiredChild& window) {
    CHostString source = GetPropertyText(window, "SOURCE");
    if (source.IsEmpty()) {
        CGWindow container;
        if (!window.FindContainer(container, 0)) return 0;
        source = container.GetTrimmedText();
    }
    if (const char* why = WhyNoIdentifier(source)) {
        failAt(window, CString("its source's name \"") + source + "\" " + why +
                           ", so the line that names the source could not be read; rename the source");
        return 0;
    }
    return writeCreateBlock(window, {CString("! ") + kGeneratedBeginText, CString("Set m_hWndSource = ") + source,
                                     "Call SalSendClassMessage( SAM_Create, 0 , 0 )", CString("! ") + kGeneratedEndText});
}

int CGWiredSource::writeCreateBlock(CGWiredChild& window, const std::vector<CString>& lines) {
    CGMessageAction action;
    if (!window.FindMessageAction("SAM_Create", action) && !window.AddMessageAction("SAM_Create", action, nullptr))
        return 0;
    // One block: an earlier one is replaced.
    if (!deleteCreateBlock(window)) return 0;
    CGActionBlock actions;
    action.GetActionBlock(actions);
    actions.SetPosition(0);
    for (const CString& line : lines)
        if (!actions.AddLine(line)) return 0;
    return 1;
}
