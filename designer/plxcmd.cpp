// Designer commands: menu ids and host requests become command numbers 1 to 127, the
// host's command hook is asked, the command runs; the enabled and checked state of
// each command; the save-changes question.
#include <cstring>
#include <string>
#include <vector>

#include "ferrity.h"
#include "plxinst.h"
#include "plxpalette.h"
#include "plxdlgs.h"
#include "plxprev.h"
#include "plxribbon.h"
#include "tmplopts.h"
#include "wendrix.h"
#include "modalloop.h"

namespace {

// Finds the command behind a menu id, asks the host's hook and runs the command through one large
// switch. OnDesignCommand serves window messages and RunCommand internal callers; both end in
// ExecuteDesignerCommand. The table commandIds ties the parts together: its index is the command
// number, its value the host's menu id, and 0 means the host has no item for it.
// UpdateDesignerMenu walks the same table and takes the grey and check states from
// GetDesignerCommandState. The helpers here that run a dialog or the save question hold the
// instance with LoopHold, because the window can go while they wait.
bool Design(const DesignerInstance* inst) { return inst->report && !inst->previewing; }

// Compares the class name of the focus window in capitals, so a control of another class does not
// count even if it edits text. The pointer may be null when the caller needs just the yes or no;
// it is written on success alone.
bool FocusIsEdit(HWND* edit) {
    HWND focus = GetFocus();
    char name[16] = {};
    if (!focus || !GetClassNameA(focus, name, sizeof name)) return false;
    CharUpperA(name);
    if (strcmp(name, "EDIT") != 0) return false;
    if (edit) *edit = focus;
    return true;
}

// Clipboard commands go to a focused edit field instead.
bool EditFieldRule(UINT command) {
    HWND edit = nullptr;
    if (!FocusIsEdit(&edit)) return false;
    UINT message = 0;
    switch (command) {
    case DSNCMD_CLEAR: message = WM_CLEAR; break;
    case DSNCMD_COPY: message = WM_COPY; break;
    case DSNCMD_CUT: message = WM_CUT; break;
    case DSNCMD_PASTE: message = WM_PASTE; break;
    case DSNCMD_UNDO: message = WM_UNDO; break;
    default: return false;
    }
    // The command counts as handled whatever the field does with it, so a Copy with no text marked
    // does not fall through to the design's selected objects.
    SendMessageA(edit, message, 0, 0);
    return true;
}

bool ItemsSelected(const DesignerInstance* inst) {
    return inst->selFields > 0 || inst->selLines > 0 || inst->selPictures > 0 || inst->selGraphs > 0 ||
           inst->selBoxes > 0;
}

// Blocks without lines are passed over. With one block collapsed and another expanded, both
// questions are true, and Collapse All and Expand All are both offered.
bool SomeBlock(const DesignerInstance* inst, bool collapsed) {
    for (const auto& row : inst->blocks)
        for (const DsnBlockEntry& e : row)
            if (e.handle && e.lineCount > 0 && (e.collapsed != 0) == collapsed) return true;
    return false;
}

// Sets the flag in the designer's table and tells the engine block by block, blocks without lines
// included. The blocks are stacked anew before the scroll ranges are set.
void SetAllCollapsed(DesignerInstance* inst, bool collapse) {
    for (auto& row : inst->blocks)
        for (DsnBlockEntry& e : row)
            if (e.handle) {
                e.collapsed = collapse;
                // The engine's message has the opposite sense: collapsing sends 0, expanding sends
                // 1.
                SendEngine(inst, WM_GRE_SET_EXPANDED, collapse ? 0 : 1, e.handle);
            }
    StackBlocks(inst, true);
    SetScrollRanges(inst);
    RepaintCanvas(inst);
}

// The user value is the address of a local bool in DefaultLayout, so it is valid just while that
// SendEngine call runs. One object settles the question, and FALSE is the Windows convention for
// ending an enumeration.
BOOL CALLBACK NoteAny(HWND, uint32_t, uint32_t, uintptr_t user) {
    *reinterpret_cast<bool*>(user) = true;
    return FALSE;
}

// An engine dialog whose non-zero answer rebuilds the design.
LRESULT EngineDialog(DesignerInstance* inst, UINT message) {
    // Created before the dialog starts, so that WindowGone can tell afterwards whether the design
    // window went while it was up. Nothing of the design may be rebuilt or repainted before that
    // test.
    const LoopHold<DesignerInstance> loop(inst);
    const LRESULT result = SendEngine(inst, message, reinterpret_cast<WPARAM>(inst->design));
    if (loop.WindowGone()) return 0;
    if (result) {
        RebuildBlockWindows(inst, true, true);
        RepaintCanvas(inst);
    }
    return result;
}

// For dialogs during which rebuild and ruler requests are gathered: holding is 1 while the dialog
// is up, and the pending work is done once after it. Unlike EngineDialog, it goes by these flags
// and not by the dialog's answer.
LRESULT HeldDialog(DesignerInstance* inst, UINT message) {
    // Cleared first, so a flag found set after the dialog was raised while it ran.
    inst->rebuildPending = inst->rulerPending = 0;
    inst->holding = 1;
    const LoopHold<DesignerInstance> loop(inst);
    const LRESULT result = SendEngine(inst, message, reinterpret_cast<WPARAM>(inst->design));
    inst->holding = 0;
    if (loop.WindowGone()) return 0;
    if (inst->rebuildPending) RebuildBlockWindows(inst, true, true);
    if (inst->rulerPending) LayoutRuler(inst);
    inst->rebuildPending = inst->rulerPending = 0;
    RepaintCanvas(inst);
    return result;
}

// Replaces the design with the engine's default layout. With ask set, the user is asked first if
// there is something to lose; Relayout passes false and goes ahead at once.
LRESULT DefaultLayout(DesignerInstance* inst, bool ask) {
    if (ask) {
        GreEnumObjectsRequest request = {};
        bool any = false;
        // Lines are not in the mask: a report that holds lines but none of these four kinds is
        // laid out without a question.
        request.kindMask = GRE_KIND_BOX | GRE_KIND_FIELD | GRE_KIND_PICTURE | GRE_KIND_GRAPH;
        request.callback = NoteAny;
        request.user = reinterpret_cast<uintptr_t>(&any);
        SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
        // The second button is the default, so pressing Enter at once cancels and keeps the
        // design.
        if (any && MessageBoxString(inst, inst->design, IDS_DSN_DEFAULT_LAYOUT, IDS_DSN_CAPTION,
                                    MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDOK)
            return 0;
    }
    // The selection holds object handles, so it is emptied before the layout can replace the
    // objects behind them.
    ClearSelection(inst);
    // Notices are off while the engine lays out, and the windows are rebuilt in one go afterwards.
    // No return may be put between this call and the one that turns them on again.
    RegisterEngineNotify(inst, false);
    const LRESULT result = SendEngine(inst, WM_GRE_REPORT_DEFAULT_LAYOUT, 1);
    if (result) {
        RebuildBlockWindows(inst, true, true);
        LayoutRuler(inst);
        RepaintCanvas(inst);
    }
    RegisterEngineNotify(inst, true);
    return result;
}

// The low word of the grid value is the on state, the high word is kept. With the grid on and
// 0x00080001 from the engine, 0x00080000 goes back and SetGrid gets 0 and 8.
LRESULT ToggleGrid(DesignerInstance* inst) {
    const auto grid = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_GRID));
    const uint32_t on = inst->gridOn ? 0 : 1;
    SendEngine(inst, WM_GRE_SET_GRID, 0, static_cast<LPARAM>((grid & 0xFFFF0000u) | on));
    SetGrid(inst, on, HIWORD(grid));
    return 1;
}

// A procedure passed with the command takes precedence over the instance's own; with neither, the
// answer is 0.
LRESULT Help(DesignerInstance* inst, LPARAM argument, UINT command, DWORD data) {
    auto proc = argument ? reinterpret_cast<DesignHelpProc>(argument) : inst->helpProc;
    return proc ? proc(command, data) : 0;
}

}  // namespace

UINT FindCommandNumber(const DesignerInstance* inst, UINT menuId) {
    // Menu id 0 is "not on the host's menu": it names no command.
    if (!menuId) return 0;
    // Starts at 1, which leaves 0 free to mean "none". If the host gave two commands the same menu
    // id, the lower number wins.
    for (UINT n = 1; n < DSN_COMMAND_COUNT; ++n)
        if (inst->commandIds[n] == menuId) return n;
    return 0;
}

// Internal callers run a command directly; the host's hook is asked only when the
// host has a menu id for it.
LRESULT RunCommand(DesignerInstance* inst, UINT command, LPARAM argument) {
    // The number indexes commandIds, so it is checked before the table is read.
    if (command < 1 || command >= DSN_COMMAND_COUNT) return 0;
    const UINT menuId = inst->commandIds[command];
    // A non-zero answer from the hook means the host dealt with the command: it does not run here,
    // and the caller gets 0.
    if (menuId && inst->commandHook &&
        inst->commandHook(inst->design, inst->engine, inst->report, menuId, inst->hostValue))
        return 0;
    return ExecuteDesignerCommand(inst, command, argument);
}

LRESULT OnDesignCommand(DesignerInstance* inst, WPARAM wParam, LPARAM lParam) {
    const UINT notification = HIWORD(wParam);
    const UINT id = LOWORD(wParam);
    // Comes before the test of the notification code, which would drop the bar's codes above 1.
    if (id == PREVIEW_BAR_ID && reinterpret_cast<HWND>(lParam) == inst->previewBar)
        return PreviewBarNotify(inst, notification);
    // The ribbon's controls come next; other notifications of controls are not commands.
    if (lParam && id >= RIB_FIRST && id <= RIB_LAST)
        return RibbonNotify(inst, reinterpret_cast<HWND>(lParam), notification, id);
    // Menu items arrive with 0 and accelerators with 1; higher codes are notifications from
    // controls.
    if (notification > 1) return 0;
    // An accelerator that arrives while Enter is held down is dropped; GetKeyState is negative for
    // a key that is down.
    if (notification == 1 && GetKeyState(VK_RETURN) < 0) return 0;
    const UINT command = FindCommandNumber(inst, id);
    if (!command) return 0;
    // Commands that run without first asking the open editor to finish. These are plain command
    // numbers, so a change to the DSNCMD_ values has to be carried over here.
    static constexpr UINT kKeepEditor[] = {4, 7, 8, 27, 38, 39, 40, 41, 42, 49, 50, 51, 59, 60, 101};
    bool keep = false;
    for (UINT k : kKeepEditor) keep = keep || k == command;
    // If the editor refuses to finish, the command ends here, before the host's hook has heard of
    // it.
    if (!keep && !SendMessageA(inst->design, WM_DSN_SETEDITOR, 0, 0)) return 0;
    // The hook gets the whole wParam here, not the bare id as in RunCommand: id 300 from an
    // accelerator arrives as 65536 + 300 = 65836.
    if (inst->commandHook &&
        inst->commandHook(inst->design, inst->engine, inst->report, static_cast<UINT>(wParam), inst->hostValue))
        return 0;
    return ExecuteDesignerCommand(inst, command, lParam);
}

namespace {
LRESULT ExecuteCommandNow(DesignerInstance* inst, UINT command, LPARAM argument);
}  // namespace

LRESULT ExecuteDesignerCommand(DesignerInstance* inst, UINT command, LPARAM argument) {
    const LRESULT result = ExecuteCommandNow(inst, command, argument);
    // A command that ran the report (a preview, a page, a print, an export) tells what
    // the run told of its data once it is done.
    TellOfData(inst);
    return result;
}

namespace {

LRESULT ExecuteCommandNow(DesignerInstance* inst, UINT command, LPARAM argument) {
    if (command == DSNCMD_CLEAR || command == DSNCMD_COPY || command == DSNCMD_CUT || command == DSNCMD_PASTE ||
        command == DSNCMD_UNDO) {
        // Undo has no case in the switch below: without a focused edit field, and if RibbonCommand
        // does not take it, it ends in the default and changes nothing.
        if (EditFieldRule(command)) return 1;
    }
    // The ribbon sees the command before the switch does; when it answers true, its result is
    // final.
    if (LRESULT result = 0; RibbonCommand(inst, command, &result)) return result;
    switch (command) {
    case DSNCMD_ALIGNCENTERS: AlignSelectedFields(inst, 1); return 1;
    case DSNCMD_ALIGNLEFT: AlignSelectedFields(inst, 0); return 1;
    case DSNCMD_ALIGNRIGHT: AlignSelectedFields(inst, 2); return 1;
    case DSNCMD_CLEAR: {
        HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        DeleteSelection(inst);
        SetCursor(old);
        return 1;
    }
    case DSNCMD_CLOSE: return CloseReport(inst);
    case DSNCMD_COLLAPSEALL: SetAllCollapsed(inst, true); return 1;
    case DSNCMD_EXPANDALL: SetAllCollapsed(inst, false); return 1;
    case DSNCMD_COPY:
    case DSNCMD_CUT: {
        std::vector<uint32_t> handles;
        // The selection's allocated size gives the number of slots, and a slot may be 0. A block
        // of 40 bytes has 10 slots; with three of them filled, three handles go to the engine.
        const uint32_t n = inst->selection ? ToolsMemSize(inst->selection) / sizeof(uint32_t) : 0;
        for (uint32_t i = 0; i < n; ++i)
            if (inst->selection[i]) handles.push_back(inst->selection[i]);
        if (handles.empty()) return 0;
        const LRESULT copied = SendEngine(inst, WM_GRE_CLIPBOARD_COPY, handles.size(),
                                          reinterpret_cast<LPARAM>(handles.data()));
        // Cut deletes after a successful copy, so a failed copy leaves the objects in the design.
        if (command == DSNCMD_CUT && copied) DeleteSelection(inst);
        return copied;
    }
    case DSNCMD_DEFAULTLAYOUT: return DefaultLayout(inst, true);
    case DSNCMD_RELAYOUT: return DefaultLayout(inst, false);
    case DSNCMD_FORMATBLOCK: return SendMessageA(inst->design, WM_DSN_FORMATBLOCK, 0, 0);
    case DSNCMD_FORMATBOX: return SendMessageA(inst->design, WM_DSN_FORMATBOX, 0, 0);
    case DSNCMD_FORMATFIELDS: return SendMessageA(inst->design, WM_DSN_FORMATFIELDS, 0, 0);
    case DSNCMD_FORMATTEXT: return SendMessageA(inst->design, WM_DSN_FORMATTEXT, 0, 0);
    case DSNCMD_GROUPS: return ViewGroupsDialog(inst);
    case DSNCMD_ABOUT: return AboutDialog(inst);
    case DSNCMD_TEMPLATE: return TemplateOptionsSheet(inst);
    case DSNCMD_FORMATLINE: {
        const LRESULT changed = SendMessageA(inst->design, WM_DSN_FORMATLINE, 0, 0);
        if (changed) RepaintCanvas(inst);
        return changed;
    }
    case DSNCMD_FORMATPICTURE: return SendMessageA(inst->design, WM_DSN_FORMATPICTURE, 0, 0);
    case DSNCMD_FORMATGRAPH: return SendMessageA(inst->design, WM_DSN_FORMATGRAPH, 0, 0);
    case DSNCMD_BREAKGROUPS:
        // The selection is dropped before the dialog opens, so no selected handle is left if the
        // dialog removes its object.
        ClearSelection(inst);
        return HeldDialog(inst, WM_GRE_GROUPS_DIALOG);
    // The dialog adds, deletes, retypes and orders inputs, which the engine refuses while
    // the preview's run is open (they would be lost without a word): from the preview it
    // leaves for the design first, where its changes are shown.
    case DSNCMD_INPUTS:
        if (inst->previewing && !LeavePreview(inst)) return 0;
        return EngineDialog(inst, WM_GRE_INPUTS_DIALOG);
    case DSNCMD_VARIABLES: return EngineDialog(inst, WM_GRE_VARIABLES_DIALOG);
    case DSNCMD_TOTALS: return EngineDialog(inst, WM_GRE_TOTALS_DIALOG);
    case DSNCMD_CROSSTABS: {
        const LRESULT result = SendMessageA(inst->design, WM_DSN_FORMATCROSSTABS, 0, 0);
        if (result) {
            RebuildBlockWindows(inst, true, true);
            RefreshRibbon(inst);
            RepaintCanvas(inst);
        }
        return result;
    }
    case DSNCMD_FORMATREPORT: return HeldDialog(inst, WM_GRE_PAGE_SETUP_DIALOG);
    case DSNCMD_PRINTSETUP: return HeldDialog(inst, WM_GRE_PRINTER_SETUP_DIALOG);
    case DSNCMD_EXIT:
        if (!QuerySaveChanges(inst, false)) return 0;
        // With the flag cleared, a later QuerySaveChanges finds no change and does not repeat the
        // question the user has just answered.
        SendEngine(inst, WM_GRE_SET_MODIFIED, 0);
        // The stored mode is matched to the present view for the same reason: QuerySaveChanges
        // also asks when the two differ.
        if (inst->commandIds[DSNCMD_CLOSEPREVIEW]) SendEngine(inst, WM_GRE_SET_REPORT_MODE, inst->previewing ? 1 : 0);
        // Posted, so the window closes after this command has returned.
        PostMessageA(inst->design, WM_CLOSE, 0, 0);
        return 1;
    case DSNCMD_DESTROY:
        if (!QuerySaveChanges(inst, false)) return 0;
        DestroyWindow(inst->design);
        return 1;
    case DSNCMD_INSERTLINE: InsertLineAtSelection(inst); return 1;
    case DSNCMD_LINKFIELDS: LinkSelectedFields(inst); return 1;
    case DSNCMD_UNLINKFIELDS: UnlinkSelectedFields(inst); return 1;
    case DSNCMD_CLOSEPREVIEW:
    case DSNCMD_PREVIEW:
    case DSNCMD_FIRSTPAGE:
    case DSNCMD_LASTPAGE:
    case DSNCMD_NEXTPAGE:
    case DSNCMD_ZOOMACTUAL:
    case DSNCMD_ZOOMFIT:
    case DSNCMD_PREVPAGE:
    case DSNCMD_GOTOPAGE: return PreviewCommand(inst, command);
    case DSNCMD_LINKDATA: return ChooseLinkedDataFile(inst);
    case DSNCMD_UNLINKDATA: return UnlinkDataFile(inst);
    case DSNCMD_OPEN: return OpenReportDialog(inst);
    case DSNCMD_NEW: return NewReport(inst) ? 1 : 0;
    case DSNCMD_SAVE: return SaveReport(inst, false);
    case DSNCMD_SAVEAS: return SaveReport(inst, true);
    case DSNCMD_PREFERENCES: return ShowPreferences(inst, "PLXDLGPF");
    case DSNCMD_LAYOUTPREFERENCES: return ShowPreferences(inst, "PLXDLGP2");
    case DSNCMD_PRINT:
    case DSNCMD_PRINTDIRECT: {
        // A print can end with nothing printed, yet the canvas is repainted either way; the answer
        // is what PrintCommand returned.
        const int printed = PrintCommand(inst, command);
        RepaintCanvas(inst);
        return printed;
    }
    case DSNCMD_SELECTALL: {
        HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SelectAll(inst);
        SetCursor(old);
        return 1;
    }
    case DSNCMD_BOXTOOL: SelectTool(inst, DSN_TOOL_BOX); return 1;
    case DSNCMD_FIELDTOOL: SelectTool(inst, DSN_TOOL_FIELD); return 1;
    case DSNCMD_LINETOOL: SelectTool(inst, DSN_TOOL_LINE); return 1;
    case DSNCMD_SELECTORTOOL: SelectTool(inst, DSN_TOOL_SELECTOR); return 1;
    case DSNCMD_PICTURETOOL: SelectTool(inst, DSN_TOOL_PICTURE); return 1;
    case DSNCMD_TEXTTOOL: SelectTool(inst, DSN_TOOL_TEXT); return 1;
    case DSNCMD_GRAPHTOOL: SelectTool(inst, DSN_TOOL_GRAPH); return 1;
    case DSNCMD_CROSSTABTOOL: SelectTool(inst, DSN_TOOL_CROSSTAB); return 1;
    case DSNCMD_ALIGNTOGRID: AlignSelectionToGrid(inst); return 1;
    case DSNCMD_GRIDON: return ToggleGrid(inst);
    case DSNCMD_PASTE: return PasteClipboard(inst);
    case DSNCMD_PASTEFROM: return PastePictureFrom(inst);
    case DSNCMD_LINKS: return inst->report ? GoomLinkProperties(inst->design, inst->embedClient) : 0;
    case DSNCMD_TABS: return EditSelectedTabs(inst);
    case DSNCMD_PASTETABS: return PasteTabSettings(inst);
    case DSNCMD_BORDERS: return EditSelectedBorders(inst);
    case DSNCMD_COLORS: return EditSelectedColors(inst);
    case DSNCMD_EXPORTTEXT:
    case DSNCMD_EXPORTCOPY: return ExportCommand(inst, command);
    // The engine's notice brings the flag back (and the palette shows it).
    case DSNCMD_AUTOSELECTOR:
        SendEngine(inst, WM_GRE_SET_PALETTE_SHOWN_2, (inst->noticeFlags & DSN_NOTICE_AUTO_SELECTOR) ? 0 : 1);
        return 1;
    // Asks for the opposite of the present flag, so the same command shows and hides the palette.
    case DSNCMD_PALETTE: ShowPalette(inst, (inst->flags & DSN_FLAG_PALETTE) == 0); return 1;
    case DSNCMD_HELPINDEX: return Help(inst, argument, 11, 0);
    case DSNCMD_HELPUSING: return Help(inst, argument, 4, 0);
    case DSNCMD_HELPTOPIC:
    case DSNCMD_HELPKEYBOARD:
    case DSNCMD_HELPCOMMANDS:
    case DSNCMD_HELPTOPIC2:
    // These commands share one help call and are told apart by the host's menu id, which goes
    // along as the data.
    case DSNCMD_HELPGLOSSARY: return Help(inst, argument, 1, inst->commandIds[command]);
    // A number without a case is answered 1, so a result of 1 does not prove that something was
    // done.
    default: return 1;
    }
}

}  // namespace

// Enabled state (and checked, where a command has one) for menus and WM_DSN_QUERYCOMMAND.
BOOL GetDesignerCommandState(DesignerInstance* inst, UINT command, UINT* checked) {
    // Set at the start, so a command without a check mark reports 0. The pointer may be null when
    // the caller wants the enabled state alone.
    if (checked) *checked = 0;
    switch (command) {
    case DSNCMD_OPEN:
    case DSNCMD_NEW:
    case DSNCMD_ABOUT:
    case DSNCMD_HELPINDEX:
    case DSNCMD_HELPUSING:
    case DSNCMD_HELPKEYBOARD:
    case DSNCMD_HELPCOMMANDS:
    case DSNCMD_HELPGLOSSARY: return TRUE;
    default: break;
    }
    // The commands above work without a report. From here on report and engine exist, which the
    // cases below rely on when they ask the engine.
    if (!inst->report || !inst->engine) return FALSE;
    const bool design = Design(inst);
    auto check = [&](bool on) {
        if (checked) *checked = on ? 1 : 0;
    };
    switch (command) {
    case DSNCMD_ALIGNCENTERS:
    case DSNCMD_ALIGNLEFT:
    case DSNCMD_ALIGNRIGHT: return FieldsOnDistinctLines(inst);
    case DSNCMD_CLEAR:
    case DSNCMD_COPY:
    case DSNCMD_CUT: return design && ItemsSelected(inst);
    case DSNCMD_CLOSE: return TRUE;
    case DSNCMD_COLLAPSEALL: return SomeBlock(inst, false);
    case DSNCMD_EXPANDALL: return SomeBlock(inst, true);
    // Offered in the preview too, which it leaves for the design.
    case DSNCMD_INPUTS: return TRUE;
    case DSNCMD_DEFAULTLAYOUT:
    case DSNCMD_FORMATREPORT:
    case DSNCMD_SELECTALL:
    case DSNCMD_GROUPS:
    case DSNCMD_LINKDATA:
    case DSNCMD_RELAYOUT:
    case DSNCMD_VARIABLES:
    case DSNCMD_TOTALS:
    case DSNCMD_CROSSTABS: return design;
    case DSNCMD_FORMATBLOCK: return OneSelectedOfKind(inst, GRE_KIND_BLOCK, nullptr);
    case DSNCMD_FORMATBOX: return OneSelectedOfKind(inst, GRE_KIND_BOX, nullptr);
    case DSNCMD_FORMATLINE: return OneSelectedOfKind(inst, GRE_KIND_LINE, nullptr);
    case DSNCMD_FORMATPICTURE: return OneSelectedOfKind(inst, GRE_KIND_PICTURE, nullptr);
    case DSNCMD_FORMATGRAPH: return OneSelectedOfKind(inst, GRE_KIND_GRAPH, nullptr);
    case DSNCMD_BREAKGROUPS: return design && inst->inputs > 0;
    // Takes the texts out of the field count: three selected with two texts leaves one real field
    // and enables the command, three with three texts does not.
    case DSNCMD_FORMATFIELDS: return design && inst->selFields > inst->selTexts;
    case DSNCMD_FORMATTEXT: return inst->selTexts > 0;
    case DSNCMD_INSERTLINE: return design && SelectionCount(inst) > 0;
    case DSNCMD_LINKFIELDS: return FieldsShareLines(inst);
    case DSNCMD_UNLINKFIELDS: return design && AnyLinkedFieldSelected(inst);
    // Checked while the design is shown, the reverse of the Preview command, so the two items mark
    // the current view between them.
    case DSNCMD_CLOSEPREVIEW: check(!inst->previewing); return TRUE;
    case DSNCMD_PREVIEW: check(inst->previewing != 0); return TRUE;
    case DSNCMD_FIRSTPAGE:
    case DSNCMD_LASTPAGE:
    case DSNCMD_NEXTPAGE:
    case DSNCMD_PREVPAGE:
    case DSNCMD_GOTOPAGE: return inst->previewing != 0;
    // The check mark follows the stored zoom even outside the preview, while the item itself is
    // enabled in the preview alone.
    case DSNCMD_ZOOMACTUAL: check(inst->zoomState == 36); return inst->previewing != 0;
    case DSNCMD_ZOOMFIT: check(inst->zoomState == 37); return inst->previewing != 0;
    case DSNCMD_PASTE: return design && SelectionCount(inst) > 0 && ClipboardHoldsReport(inst);
    case DSNCMD_PREFERENCES:
    case DSNCMD_LAYOUTPREFERENCES:
    case DSNCMD_SAVE:
    case DSNCMD_SAVEAS:
    case DSNCMD_PRINTSETUP:
    case DSNCMD_EXPORTTEXT:
    case DSNCMD_EXPORTCOPY: return TRUE;
    case DSNCMD_PRINT: return inst->printerAvailable != 0;
    case DSNCMD_RULER: check((inst->flags & DSN_FLAG_RIBBON) != 0); return design;
    case DSNCMD_BOXTOOL: check(inst->tool == DSN_TOOL_BOX); return design;
    case DSNCMD_FIELDTOOL: check(inst->tool == DSN_TOOL_FIELD); return design;
    case DSNCMD_LINETOOL: check(inst->tool == DSN_TOOL_LINE); return design;
    case DSNCMD_SELECTORTOOL: check(inst->tool == DSN_TOOL_SELECTOR); return design;
    case DSNCMD_PICTURETOOL: check(inst->tool == DSN_TOOL_PICTURE); return design;
    case DSNCMD_TEXTTOOL: check(inst->tool == DSN_TOOL_TEXT); return design;
    case DSNCMD_GRAPHTOOL: check(inst->tool == DSN_TOOL_GRAPH); return design;
    case DSNCMD_CROSSTABTOOL: check(inst->tool == DSN_TOOL_CROSSTAB); return design;
    // Enabled by the focused edit field's own undo buffer; changes to the design do not count.
    case DSNCMD_UNDO: {
        HWND edit = nullptr;
        return FocusIsEdit(&edit) && SendMessageA(edit, EM_CANUNDO, 0, 0);
    }
    // Unlink is an action, not a setting: it shows no check mark.
    case DSNCMD_UNLINKDATA: return design;
    case DSNCMD_ALIGNTOGRID:
        return design && (inst->selBoxes || inst->selFields || inst->selPictures || inst->selGraphs);
    case DSNCMD_GRIDON: check(inst->gridOn != 0); return design;
    case DSNCMD_PALETTE: check((inst->flags & DSN_FLAG_PALETTE) != 0); return design;
    case DSNCMD_AUTOSELECTOR: check((inst->noticeFlags & DSN_NOTICE_AUTO_SELECTOR) != 0); return design;
    case DSNCMD_PASTEFROM: return SelectionCount(inst) > 0;
    // Off while an edit field has the focus, whatever the clipboard holds.
    case DSNCMD_PASTETABS: return !FocusIsEdit(nullptr) && SendEngine(inst, WM_GRE_CLIPBOARD_HOLDS_ONE_FIELD);
    case DSNCMD_TABS: return inst->selFields > 0 || inst->selTexts > 0;
    // Fields and texts, or one line, but not both.
    case DSNCMD_BORDERS:
    case DSNCMD_COLORS: {
        const bool fields = inst->selFields > 0;
        const bool oneLine = inst->selLines == 1;
        // Two fields with one line compare true with true and give FALSE, as does an empty
        // selection with false and false. Two fields with two lines give TRUE, because oneLine
        // asks for exactly one.
        return fields != oneLine;
    }
    // The sheet belongs to the menu only: a host's question is answered 0.
    case DSNCMD_TEMPLATE: return FALSE;
    // Needs the ribbon as well as the design: with the ribbon hidden the item is grey but keeps
    // its check mark.
    case DSNCMD_TABRULER: check((inst->flags & DSN_FLAG_TAB_RULER) != 0); return design && (inst->flags & DSN_FLAG_RIBBON);
    default: return FALSE;
    }
}

// Commands without a state of their own (Exit, Print Directly, the ribbon's buttons and
// boxes, Links, two help topics, the empty numbers): the menu update leaves a host's item
// for them as the host made it; their state query still answers 0.
static bool MenuLeavesAlone(UINT n) {
    // The ranges go by command number, both ends included, so a new command numbered inside one of
    // them gets no state from the menu update.
    return n == DSNCMD_EXIT || (n >= DSNCMD_PRINTDIRECT && n <= DSNCMD_EXPRESSIONEDITOR) || n == DSNCMD_RULERZERO ||
           (n >= 64 && n <= DSNCMD_FOCUSCONTENT) || (n >= 82 && n <= 95) || n == DSNCMD_HELPTOPIC ||
           n == DSNCMD_HELPTOPIC2 || n > DSNCMD_TEMPLATE;
}

// Brings the host's menu in line with the current state, going through the commands for which the
// host has a menu id. A focused edit field overrides the design's answer for the clipboard
// commands, because ExecuteCommandNow sends them to that field.
void UpdateDesignerMenu(DesignerInstance* inst, HMENU menu) {
    // Only the items of these commands have their check mark set or cleared; on other items the
    // host's own marks stay. The numbers must follow the DSNCMD_ values.
    static constexpr UINT kChecked[] = {20, 21, 35, 36, 37, 38, 39, 40, 41, 63, 77, 78, 81, 101, 111, 114, 115};
    for (UINT n = 1; n < DSN_COMMAND_COUNT; ++n) {
        const UINT id = inst->commandIds[n];
        if (!id || MenuLeavesAlone(n)) continue;
        UINT checked = 0;
        BOOL enabled = GetDesignerCommandState(inst, n, &checked);
        // The state query answers FALSE for this command, so the menu works out its own answer:
        // enabled in the design, grey in the preview.
        if (n == DSNCMD_TEMPLATE) enabled = Design(inst);
        HWND edit = nullptr;
        if (FocusIsEdit(&edit)) {
            if (n == DSNCMD_CLEAR || n == DSNCMD_COPY || n == DSNCMD_CUT) {
                DWORD from = 0, to = 0;
                SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
                // Equal ends mean that no text is marked: 4 and 4 greys the item, 4 and 9 enables
                // it.
                enabled = from != to;
            } else if (n == DSNCMD_PASTE) {
                enabled = IsClipboardFormatAvailable(CF_TEXT);
            }
        }
        EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED | MF_DISABLED));
        for (UINT c : kChecked)
            if (c == n) CheckMenuItem(menu, id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

// Answers 0 to stay, 1 to go ahead, and 2, with quiet set, when the user wants to save but nothing
// has been saved yet, so that the caller must do it.
int QuerySaveChanges(DesignerInstance* inst, bool quiet) {
    if (!inst->engine || !inst->report) return 1;
    // Asked while a question or dialog of the window is up (a close posted meanwhile, the
    // session ending): refused without asking a second time over the first; the user
    // answers the one that is up, and may close afterwards.
    if (inst->InModalLoop()) return 0;
    // The host hears of the closing before the modified flag is read, and also when no question
    // follows.
    PostHostEvent(inst, DSNEV_CLOSING);
    bool changed = SendEngine(inst, WM_GRE_GET_MODIFIED) != 0;
    UINT text = IDS_DSN_SAVE_CHANGES;
    // An unmodified report still brings the question if it was saved in one view and is now shown
    // in the other: mode 0 while previewing, or mode 1 in the design. This applies just to hosts
    // with a menu id for Close Preview.
    if (!changed && inst->commandIds[DSNCMD_CLOSEPREVIEW]) {
        const auto mode = static_cast<uint16_t>(SendEngine(inst, WM_GRE_GET_REPORT_MODE));
        if (mode == 0 && inst->previewing) {
            changed = true;
            text = IDS_DSN_SAVED_DESIGN;
        } else if (mode == 1 && !inst->previewing) {
            changed = true;
            text = IDS_DSN_SAVED_PREVIEW;
        }
        // A report never saved was saved in no mode: it gets the plain question.
        if (!inst->fileName[0]) text = IDS_DSN_SAVE_CHANGES;
    }
    if (!changed) return 1;
    char untitled[64] = "Untitled";
    LoadStringA(inst->module, IDS_DSN_UNTITLED, untitled, sizeof untitled);
    char question[256] = {};
    LoadStringA(inst->module, text, question, sizeof question);
    // The file name, or the word for an untitled report, follows the question's text directly, so
    // the string resource has to end in a way that suits this.
    std::string whole = std::string(question) + (inst->fileName[0] ? inst->fileName : untitled);
    char caption[64] = "Save Report File";
    LoadStringA(inst->module, IDS_DSN_SAVE_CAPTION, caption, sizeof caption);
    int answer = IDCANCEL;
    {
        // The hold ends with this block, before the save below runs.
        const LoopHold<DesignerInstance> loop(inst);
        answer = modalloop::Run(inst->design, IDCANCEL, [&] {
            return MessageBoxA(inst->design, whole.c_str(), caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        });
        // The window went under the question: nothing is left to keep or save.
        if (loop.WindowGone()) return 0;
    }
    if (answer == IDCANCEL) return 0;
    if (answer == IDNO) return 1;
    if (quiet) return 2;
    // Goes through RunCommand, so the host's hook is asked about the save. If the hook takes it
    // over or the save fails, the result is 0 and the caller does not go ahead.
    return RunCommand(inst, DSNCMD_SAVE) ? 1 : 0;
}
