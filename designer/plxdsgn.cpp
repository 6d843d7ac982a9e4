// The Design window: its creation over a report, the host's WM_DSN_ messages, the
// standard window messages and its destruction.
#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "plxpalette.h"
#include "gregdi.h"
#include "itemwnd.h"
#include "plxdlgs.h"
#include "plxribbon.h"
#include "plxstart.h"
#include "plxxtab.h"
#include "quorvel.h"
#include "wendrix.h"

namespace {

// Engine window -> the designer that drives it, for engine-side callbacks.
std::map<HWND, DesignerInstance*>& EngineMap() {
    // A function-local static, so the map exists from the first call on. OnCreate adds the entry
    // once it has an engine window; OnNcDestroy and ForgetEngine take it out again.
    static std::map<HWND, DesignerInstance*> map;
    return map;
}

constexpr char kNoReport[] = "No Report";

// Host names and titles are cut to what the instance holds.
void CopyName(char* out, const char* in) {
    // A null source counts as an empty text, and the copy is always terminated, so a longer name
    // loses its tail instead of running into the next field.
    lstrcpynA(out, in ? in : "", DSN_NAME_SIZE);
}

// Copies text into a host buffer, cut to size - 1 and always terminated.
void CopyOut(const char* text, WPARAM size, LPARAM buffer) {
    // A null buffer or a size of 0 copies nothing, yet the messages that use this still answer 1.
    if (!buffer || !size) return;
    lstrcpynA(reinterpret_cast<char*>(buffer), text, static_cast<int>(size));
}

// Works from the title, file name, report and engine held in the instance, so whoever changes
// these sets them first. Without an engine the caption is still set, while the three print texts
// go nowhere because SendEngine does nothing.
void ApplyTitle(DesignerInstance* inst) {
    char caption[128] = "VELMORA Fanteska", untitled[64] = "Untitled";
    LoadStringA(g_designer.module, IDS_DSN_CAPTION, caption, sizeof caption);
    LoadStringA(g_designer.module, IDS_DSN_UNTITLED, untitled, sizeof untitled);
    // The title wins; a report without one is shown as untitled, and kNoReport appears when there
    // is neither a title nor a report.
    const char* name = inst->title[0] ? inst->title : inst->report ? untitled : kNoReport;
    // A host with a title of its own shows it; the print texts are the designer's either way.
    if (inst->titleProc) {
        inst->titleProc(inst->design, inst->engine, inst->report, inst->hostValue, inst->fileName);
    } else {
        // The extra 160 bytes hold the caption (up to 127 characters), the three of the separator
        // and the terminator on top of a title that CopyName has already cut.
        char text[DSN_NAME_SIZE + 160];
        snprintf(text, sizeof text, "%s - %s", caption, name);
        SetWindowTextA(inst->design, text);
    }
    // The print job takes the application's caption, the report's name (its document
    // name) and the name again as its third text. The fourth slot is the file the job
    // prints into: the word "Currently" there sent every print into a file of that
    // name instead of the printer, so the designer leaves that slot to the host.
    SendEngine(inst, WM_GRE_SET_PRINT_TEXT_1, 0, reinterpret_cast<LPARAM>(caption));
    SendEngine(inst, WM_GRE_SET_PRINT_TEXT_2, 0, reinterpret_cast<LPARAM>(name));
    SendEngine(inst, WM_GRE_SET_PRINT_TEXT_N, 1, reinterpret_cast<LPARAM>(name));
}

// The engine window is created without a parent and takes its owner through the record. Destroying
// the Design window therefore does not destroy it by itself; OnNcDestroy does that.
HWND CreateOwnEngine(DesignerInstance* inst) {
    GreEngineCreateRecord record = {};
    record.owner = GreWindowWord(inst->design);
    return CreateWindowExA(0, "Velmora:Report:Engine", "VLMGRE", 0, 0, 0, 0, 0, nullptr, nullptr, inst->module,
                           &record);
}

// The one selected object of a kind goes to its dialog; several are refused with a
// message; none does nothing.
LRESULT FormatOne(DesignerInstance* inst, uint16_t kind, UINT dialog, UINT refusal) {
    int more = 0;
    if (!OneSelectedOfKind(inst, kind, &more)) {
        if (more) MessageBoxString(inst, inst->design, refusal, IDS_DSN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    const uint32_t object = FirstSelectedOfKind(inst, kind);
    // The dialog is opened from an item's or a block's window, whose record goes with the
    // Design window: the callers repaint that window only on a non-zero answer, so a
    // designer taken away meanwhile answers 0, and its close waits while the dialog is up.
    const LoopHold<DesignerInstance> loop(inst);
    // Only a line hands the dialog's result back to the caller. The other kinds answer 0 whatever
    // the dialog said and refresh the ribbon here.
    if (kind == GRE_KIND_LINE) {
        const LRESULT result = SendEngine(inst, dialog, reinterpret_cast<WPARAM>(inst->design), object);
        return loop.WindowGone() ? 0 : result;
    }
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    const LRESULT result = SendEngine(inst, dialog, reinterpret_cast<WPARAM>(inst->design), object);
    // Must follow the dialog on both outcomes, since it ends the batch begun above. If the window
    // went away meanwhile, OnNcDestroy has already nulled the engine and this send does nothing.
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    if (loop.WindowGone()) return 0;
    // The ribbon shows the object's place and size, which the dialog may have changed.
    if (result) RefreshRibbon(inst);
    return 0;
}

// Makes another window the current editor, or none when editor is null. The old one is asked to
// finish first and may refuse, which leaves everything as it was and answers 0; callers must then
// stop what they were doing, as the left-button handler does.
LRESULT SetEditor(DesignerInstance* inst, HWND editor, LPARAM value) {
    HWND focus = GetFocus();
    // Taken before the old editor is told to finish, so what is dropped below is a field that was
    // already waiting when this call began.
    const uint32_t unfilled = inst->unfilledField;
    if (inst->editor && inst->editor != editor && IsWindow(inst->editor)) {
        // An editor of value 0 (a box of the ribbon; the canvas's are 1) takes over: a new
        // field left empty in the canvas's waits for what is typed there.
        const bool toRibbon = editor && value == 0;
        if (!SendMessageA(inst->editor, WM_USER + 100, toRibbon, 0)) return 0;
    }
    // A field still without a formula goes when the editor changes. The member is cleared before
    // the drop, so a call that comes back in here meanwhile does not drop the same field again.
    if (unfilled && inst->editor != editor) {
        inst->unfilledField = 0;
        DropFieldWithoutFormula(inst, unfilled);
    }
    inst->editor = editor;
    inst->editorValue = value;
    // Finishing the old editor or dropping a field can move the focus; it returns to the window
    // that had it at the start, if that window still exists.
    if (focus && IsWindow(focus) && GetFocus() != focus) SetFocus(focus);
    return 1;
}

LRESULT PrintReport(DesignerInstance* inst, const DsnPrintOptions* w, WPARAM collate) {
    if (!w) return 0;
    // The engine prints only from a run: a host's request in design mode gets one.
    OutputRun run(inst);
    // The run object lives until this function returns, so a run it opened is closed after the
    // engine has answered the print message, on the early exit too.
    if (!run.ok()) return 0;
    GrePrintOptions options = {};
    options.owner = HandleToULong(inst->design);
    options.allPages = w->w[0];
    options.firstPage = static_cast<int32_t>(w->w[1]);
    options.lastPage = static_cast<int32_t>(w->w[2]);
    options.callerValue = w->w[3];
    // The host's words are not in the order of the engine's record: word 5 is the print-to-file
    // choice and word 4 the number of copies.
    options.printToFile = w->w[5];
    options.copies = static_cast<int32_t>(w->w[4]);
    if (inst->createFlags & 1) options.flags |= 0x10;
    // The mask lets nothing but the collate bit through from the host's value, so other bits in it
    // cannot switch on further print flags.
    options.flags |= static_cast<uint32_t>(collate) & GRE_PRINT_COLLATE;
    return SendEngine(inst, WM_GRE_PRINT, 0, reinterpret_cast<LPARAM>(&options));
}

// The new field goes on the first selected line or, when no line is selected, on the line that
// holds the first selected field. Without a line or a formula nothing is created and the answer is
// 0. Left and width are left to the engine as automatic.
LRESULT InsertField(DesignerInstance* inst, uint32_t formula) {
    uint32_t line = FirstSelectedOfKind(inst, GRE_KIND_LINE);
    if (!line) {
        if (const uint32_t field = FirstSelectedOfKind(inst, GRE_KIND_FIELD)) {
            GreFieldInfo info = {};
            if (SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info)) line = info.line;
        }
    }
    if (!line || !formula) return 0;
    GreFieldCreateRecord record = {};
    record.line = line;
    record.left = GRE_AUTOMATIC;
    record.width = GRE_AUTOMATIC;
    record.adjust = GRE_ADJUST_DEFAULT;
    record.formula = formula;
    record.dropDown = -1;
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
    SendEngine(inst, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&record));
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    return 1;
}

// WM_CREATE; -1 refuses the window (it is then destroyed without a trace).
LRESULT OnCreate(HWND window, const CREATESTRUCTA* create) {
    // Everything below works on this copy. A missing creation pointer leaves it zeroed, which
    // means no hooks, no file and an engine of the designer's own.
    DesignCreateRecord record = {};
    auto* caller = static_cast<DesignCreateRecord*>(create->lpCreateParams);
    if (caller) memcpy(&record, caller, sizeof record);
    // Cleared before the first refusal, so that messages of a window refused early find no
    // instance and take the platform's default handling.
    SetWindowLongPtrA(window, 0, 0);
    if (!DesignerStarted()) return -1;
    auto* inst = new (std::nothrow) DesignerInstance();
    if (!inst) return -1;
    // A host that hears an event of the creation may destroy the window meanwhile.
    const Held<DesignerInstance> hold(inst);
    memcpy(inst->commandIds, record.commandIds, sizeof inst->commandIds);
    inst->module = g_designer.module;
    inst->design = window;
    inst->creating = 1;
    // From here on the window's messages reach the instance. A later return of -1 destroys the
    // window, and the WM_NCDESTROY that follows cleans up through OnNcDestroy, so the refusals
    // below free nothing themselves.
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(inst));
    inst->tool = DSN_TOOL_FIELD;
    inst->zoomState = 36;
    inst->scaleNum = inst->scaleDen = 1;
    inst->linkEnabled = record.linkSampleData;
    // createFlags has bits of its own: 1 adds a flag to each print in PrintReport, and 2 leaves
    // the engine window alive when the designer goes.
    if (record.flags & DSN_CREATE_PRINT_FLAG) inst->createFlags |= 1;
    if (record.flags & DSN_CREATE_KEEP_ENGINE) inst->createFlags |= 2;
    // Never null after this line, so the window procedure can call it without a check.
    inst->defaultProc = record.defaultProc ? record.defaultProc : DefWindowProcA;
    inst->loadHook = record.loadHook;
    inst->saveHook = record.saveHook;
    inst->commandHook = record.commandHook;
    inst->titleProc = record.titleProc;
    inst->eventProc = record.eventProc;
    inst->hostValue = record.hostValue;
    inst->blockGap = 166;
    inst->pageWidth = 8500;
    inst->pageHeight = 11000;
    inst->columns = 1;
    ReadSettings(inst);
    inst->canvas = CreateWindowExA(0, "Velmora:Report:Designer", nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                   0, 0, 0, 0, window, reinterpret_cast<HMENU>(CANVAS_ID), inst->module, nullptr);
    // The canvas is created with no size; the WM_SIZE handler gives it one through SizeCanvas.
    if (!inst->canvas) return -1;
    inst->notLinked = 1;
    inst->previewBar = CreatePreviewBar(inst, record.flags);
    const bool engineGiven = record.engine != 0;
    inst->engine = engineGiven ? static_cast<HWND>(ULongToHandle(record.engine)) : CreateOwnEngine(inst);
    if (!inst->engine) return -1;
    // The entry is made before the notifications are registered, so a callback that arrives at
    // once can already find its designer by the engine window.
    EngineMap()[inst->engine] = inst;
    SendEngine(inst, WM_GRE_SET_METRIC, inst->units != 0);
    RegisterEngineNotify(inst, true);
    PostHostEvent(inst, DSNEV_CREATED);
    // The host hears of the creation in the line above and may have destroyed the window there.
    // The hold keeps the instance allocated, but the window must not be used any further.
    if (!IsWindow(window)) return -1;
    // A host that sent a WM_DSN_ENGINEREQUEST message while it handled the created event has set
    // engineTold, and this default is then not sent.
    if (!inst->engineTold) SendEngine(inst, WM_GRE_SET_RUN_VALUE, 1);
    bool newRan = false;
    if (record.fileName[0]) {
        OpenReport(inst, record.fileName);
    } else if ((record.flags & DSN_CREATE_NEW) && !engineGiven) {
        // New runs only in an engine created here and only when no file was named. With an engine
        // given by the host the flag is ignored and the names are just cleared.
        newRan = true;
        if (!NewReport(inst)) return -1;
    } else {
        SetReportName(inst, "", "");
    }
    if (!newRan) {
        // These steps, the load hook call and the clearing of the changed flag are all skipped
        // after NewReport.
        RebuildBlockWindows(inst, true, true);
        LayoutRuler(inst);
    }
    inst->savedScrollX = inst->scrollX;
    inst->savedScrollY = inst->scrollY;
    // Asked only when a report is there; an answer of 0 from the hook refuses the whole window.
    if (!newRan && inst->report && !CallLoadHook(inst)) return -1;
    // New has settled the changed flag itself (a report its load hook built is changed).
    if (!newRan) SendEngine(inst, WM_GRE_SET_MODIFIED, 0);
    inst->creating = 0;
    // A null creation pointer acted as zeros: nothing is written back through it.
    if (caller) {
        // Written back only when creation succeeded, so a caller that passed no engine finds the
        // handle of the new one in its record, and a refused creation leaves the record untouched.
        record.engine = HandleToULong(inst->engine);
        memcpy(caller, &record, sizeof record);
    }
    return 0;
}

// Runs once, as the window's last message. The order matters: notifications stop first, then the
// engine leaves the map and is destroyed if it belongs to the designer, then the rest is released,
// and only then is the link from window to instance cut.
void OnNcDestroy(DesignerInstance* inst) {
    if (inst->palette && IsWindow(inst->palette)) DestroyWindow(inst->palette);
    RegisterEngineNotify(inst, false);
    if (inst->engine) {
        EngineMap().erase(inst->engine);
        // Bit 2 is set for a host that keeps its engine, and by ForgetEngine for an engine that
        // has already gone. In both cases the window is not destroyed here.
        if (!(inst->createFlags & 2) && IsWindow(inst->engine)) {
            HWND engine = inst->engine;
            // Nulled before the engine is destroyed, so whatever reaches SendEngine during the
            // destruction is dropped instead of going to a dying window.
            inst->engine = nullptr;
            DestroyWindow(engine);
        }
    }
    // A command whose loop still runs finds no engine or report of the window's any more.
    inst->engine = nullptr;
    inst->report = 0;
    FreeSelection(inst);
    ForgetLinkedData(inst);
    inst->printerIC = nullptr;  // the engine's own context
    ForgetNoticeTarget(inst->design);
    // After this InstanceOf answers null for the window, and the window procedure falls back to
    // the platform's default.
    SetWindowLongPtrA(inst->design, 0, 0);
    // The window procedure still has its own hold on the instance here, and an open dialog may
    // have another, so it is deleted at this point only if LetGo answers that it may be.
    if (inst->LetGo()) delete inst;
}

// The active pane scrolls for the paging and arrow keys.
LRESULT OnKeyDown(DesignerInstance* inst, WPARAM key) {
    // Ctrl turns the two paging keys from vertical to horizontal scrolling, in the preview and on
    // the canvas alike. The delete key acts on the canvas alone; the preview ignores it.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (inst->previewing) {
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT: ScrollPreview(inst, !ctrl, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0); return 0;
        case VK_LEFT: ScrollPreview(inst, false, SB_LINEUP, 0); return 0;
        case VK_RIGHT: ScrollPreview(inst, false, SB_LINEDOWN, 0); return 0;
        case VK_UP: ScrollPreview(inst, true, SB_LINEUP, 0); return 0;
        case VK_DOWN: ScrollPreview(inst, true, SB_LINEDOWN, 0); return 0;
        default: return 0;
        }
    }
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT: {
        const int code = key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN;
        if (ctrl) ScrollCanvasHorz(inst, code, 0);
        else ScrollCanvasVert(inst, code, 0);
        return 0;
    }
    case VK_LEFT: ScrollCanvasHorz(inst, SB_LINELEFT, 0); return 0;
    case VK_RIGHT: ScrollCanvasHorz(inst, SB_LINERIGHT, 0); return 0;
    case VK_UP: ScrollCanvasVert(inst, SB_LINEUP, 0); return 0;
    case VK_DOWN: ScrollCanvasVert(inst, SB_LINEDOWN, 0); return 0;
    case VK_DELETE: RunCommand(inst, DSNCMD_CLEAR); return 0;
    default: return 0;
    }
}

// Serves the messages a host or the designer's own child windows send to the Design window. What
// wParam and lParam mean depends on the message, and pointers in them are used only during the
// call, except for stored procedures and the host's value.
LRESULT OnDsnMessage(DesignerInstance* inst, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* point = reinterpret_cast<POINT*>(lParam);
    switch (message) {
    case WM_DSN_CLIENTTOREPORT:
        if (point) {
            // The conversion comes first, because the scroll offset is kept in report units and
            // not in pixels: a point that converts to 2000 with scrollX at 500 becomes 2500.
            point->x = ToThousandths(inst, point->x, false) + inst->scrollX;
            point->y = ToThousandths(inst, point->y, true) + inst->scrollY;
        }
        return 1;
    case WM_DSN_REPORTTOPREVIEW:
        if (point) {
            // Multiplied before divided, so a scale below one is not rounded away to 0: at 1 to 2,
            // 101 pixels give 50. The reverse message swaps the two factors, and the rounding
            // means that a round trip need not return the exact point.
            point->x = GreGetScreenPixels(point->x, 0) * inst->scaleNum / inst->scaleDen;
            point->y = GreGetScreenPixels(point->y, 1) * inst->scaleNum / inst->scaleDen;
        }
        return 1;
    case WM_DSN_PREVIEWTOREPORT:
        if (point) {
            point->x = GreGetScreenInches(point->x, 0) * inst->scaleDen / inst->scaleNum;
            point->y = GreGetScreenInches(point->y, 1) * inst->scaleDen / inst->scaleNum;
        }
        return 1;
    case WM_DSN_SETCALLBACK:
        // A null procedure leaves the present one in place, so this message cannot remove a hook.
        // Unassigned numbers such as 5 are ignored but also answer 1.
        if (!lParam) return 1;
        switch (wParam) {
        case 1: inst->eventProc = reinterpret_cast<DesignEventProc>(lParam); break;
        case 2: inst->loadHook = reinterpret_cast<DesignLoadHook>(lParam); break;
        case 3: inst->saveHook = reinterpret_cast<DesignSaveHook>(lParam); break;
        case 4: inst->commandHook = reinterpret_cast<DesignCommandHook>(lParam); break;
        case 6: inst->inputHook = reinterpret_cast<DesignInputHook>(lParam); break;
        default: break;
        }
        return 1;
    case WM_DSN_SETBLOCKSLOT:
        // Keeps the index inside the table of group rows; wParam is unsigned, so the upper limit
        // is enough.
        if (wParam >= GRE_GROUP_ROWS) return 0;
        inst->groups[wParam].expanded = static_cast<uint32_t>(lParam);
        return 1;
    case WM_DSN_SELECTOBJECT: return SelectDesignObject(inst, static_cast<uint32_t>(lParam), wParam);
    case WM_DSN_GETENGINE: return reinterpret_cast<LRESULT>(inst->engine);
    case WM_DSN_PRINT: {
        const LRESULT printed = PrintReport(inst, reinterpret_cast<const DsnPrintOptions*>(lParam), wParam);
        TellOfData(inst);
        return printed;
    }
    case WM_DSN_SETDATANOTE:
        inst->dataNote = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return 1;
    case WM_DSN_GETFILENAME: CopyOut(inst->fileName, wParam, lParam); return 1;
    case WM_DSN_GETUSERVALUE: return static_cast<LRESULT>(inst->hostValue);
    case WM_DSN_SETUSERVALUE: {
        const uintptr_t old = inst->hostValue;
        inst->hostValue = static_cast<uintptr_t>(lParam);
        // The previous value goes back to the host, which can use it to restore its own later.
        return static_cast<LRESULT>(old);
    }
    case WM_DSN_FORMATBLOCK: {
        int more = 0;
        if (OneSelectedOfKind(inst, GRE_KIND_BLOCK, &more))
            return FormatBlockDialog(inst, FirstSelectedOfKind(inst, GRE_KIND_BLOCK), lParam);
        if (more) MessageBoxString(inst, inst->design, IDS_DSN_ONE_BLOCK, IDS_DSN_CAPTION, MB_ICONINFORMATION);
        return 0;
    }
    case WM_DSN_FORMATFIELDS: return FormatFieldsDialog(inst);
    case WM_DSN_FORMATCROSSTABS: return FormatCrosstabsDialog(inst, reinterpret_cast<HWND>(wParam));
    case WM_DSN_CROSSTABWIZARD:
        return RunCrosstabWizard(inst, reinterpret_cast<HWND>(wParam), static_cast<uint32_t>(lParam));
    case WM_DSN_FORMATTEXT: return FormatBackgroundTextDialog(inst);
    case WM_DSN_COLLAPSEBLOCK: return CollapseBlock(inst, static_cast<uint32_t>(lParam), wParam != 0) ? 1 : 0;
    case WM_DSN_SELECTTOOL:
        // -1 asks for the next tool in the cycle, with the direction flags in lParam; otherwise
        // wParam is the tool itself, from 1 to 8.
        if (static_cast<int>(wParam) == -1) {
            SelectTool(inst, NextTool(inst->tool, lParam));
            return 1;
        }
        if (wParam < 1 || wParam > 8) return 0;
        SelectTool(inst, static_cast<int>(wParam));
        return 1;
    case WM_DSN_SELECTIONHAS: return IsObjectSelected(inst, static_cast<uint32_t>(lParam)) ? 1 : 0;
    case WM_DSN_SENDTOSELECTEDFIELDS:
    case WM_DSN_BROADCASTBLOCKS: {
        // The record is read as 32-bit words: word 1 is the message to pass on, word 2 its wParam
        // and word 3 its lParam. Word 0 is not used here.
        const auto* words = reinterpret_cast<const uint32_t*>(lParam);
        if (!words) return 0;
        if (message == WM_DSN_SENDTOSELECTEDFIELDS) {
            SendToSelectedFields(inst, words[1], words[2], static_cast<LPARAM>(words[3]));
            return 1;
        }
        // Goes to the block windows alone, not to their captions; slots without a window are
        // passed over.
        for (auto& row : inst->blocks)
            for (DsnBlockEntry& e : row)
                if (e.block) SendMessageA(e.block, words[1], words[2], static_cast<LPARAM>(words[3]));
        return 1;
    }
    case WM_DSN_INSERTFIELD: return InsertField(inst, static_cast<uint32_t>(lParam));
    case WM_DSN_COMMAND:
        // The range is checked before the number is used as an index into commandIds.
        if (wParam < 1 || wParam > 127) return 0;
        // The host's hook is asked first, under the host's own menu id. It is skipped for a
        // command without such an id; a non-zero answer means the host has dealt with the command
        // and it does not run.
        if (const UINT menuId = inst->commandIds[wParam]; menuId && inst->commandHook &&
                                                         inst->commandHook(inst->design, inst->engine, inst->report,
                                                                           menuId, inst->hostValue))
            return 0;
        // The command's own answer: a host that saves on the user's Yes learns whether
        // the save was made.
        return ExecuteDesignerCommand(inst, static_cast<UINT>(wParam), lParam);
    case WM_DSN_GETSETTINGS: {
        auto* out = reinterpret_cast<int32_t*>(lParam);
        if (out) {
            out[0] = GetReportSetting(DSN_SET_DEFAULTREPORT);
            out[1] = GetReportSetting(DSN_SET_PAGEOUTLINE);
            // Not the stored setting but a yes or no: 1 when the initial mode is 2, else 0. The
            // other three are handed over as they are stored.
            out[2] = GetReportSetting(DSN_SET_INITIALMODE) == 2;
            out[3] = GetReportSetting(DSN_SET_BLOCKGAPS);
        }
        ReadSettings(inst);
        return 1;
    }
    case WM_DSN_SETREPORTNAME: {
        const char* name = reinterpret_cast<const char*>(lParam);
        // The text serves as file name and as title, and the answer is that of the save. An empty
        // name saves nothing.
        if (!name || !name[0]) return 0;
        return SaveReportTo(inst, name, name);
    }
    case WM_DSN_SETFIELDPICTURE: {
        const auto* record = reinterpret_cast<const DsnFieldPicture*>(lParam);
        if (!record) return 0;
        // The ribbon's check: a number or date picture that does not read as one is refused.
        if (!FormatPictureHolds(static_cast<int>(record->dataType), record->picture ? record->picture : "")) return 0;
        SendItemMessage(inst, WM_GRE_FIELD_SET_PICTURE, record->field, const_cast<char*>(record->picture));
        return 1;
    }
    case WM_DSN_GETVERSIONTEXT: {
        if (!lParam || !wParam) return 0;
        char text[TOOLS_VERSION_TEXT_SIZE] = {};
        ToolsGetVersionText(inst->module, text);
        CopyOut(text, wParam, lParam);
        return 1;
    }
    case WM_DSN_SETEDITOR: return SetEditor(inst, reinterpret_cast<HWND>(wParam), lParam);
    case WM_DSN_REFRESHRIBBON: RefreshRibbon(inst); return 0;
    case WM_DSN_SHOWXPOS: ShowRibbonPosition(inst, static_cast<int32_t>(wParam)); return 0;
    case WM_DSN_SHOWYPOS: ShowRibbonWidth(inst, static_cast<int32_t>(wParam)); return 0;
    case WM_DSN_SHOWCONTENT: ShowRibbonContent(inst, static_cast<uint32_t>(lParam)); return 0;
    case WM_DSN_GETRIBBONEDIT: return reinterpret_cast<LRESULT>(RibbonContentEdit(inst));
    case WM_DSN_CLEAREDITOR:
        // An editor can clear only itself, so a late message from one that has already been
        // replaced does not take away its successor. -1 clears whichever is current.
        if (static_cast<int>(wParam) == -1 || reinterpret_cast<HWND>(wParam) == inst->editor) {
            inst->editor = nullptr;
            inst->editorValue = 0;
        }
        return 0;
    // An editor may be destroyed without having cleared itself, so the handle is tested before its
    // value is given out.
    case WM_DSN_GETEDITORVALUE: return inst->editor && IsWindow(inst->editor) ? inst->editorValue : 0;
    case WM_DSN_GETEDITOR:
        return inst->editor && IsWindow(inst->editor) ? reinterpret_cast<LRESULT>(inst->editor) : 0;
    case WM_DSN_FORMATLINE: return FormatOne(inst, GRE_KIND_LINE, WM_GRE_LINE_DIALOG, IDS_DSN_ONE_LINE);
    case WM_DSN_FORMATBOX: return FormatOne(inst, GRE_KIND_BOX, WM_GRE_BOX_DIALOG, IDS_DSN_ONE_BOX);
    case WM_DSN_FORMATPICTURE: return FormatOne(inst, GRE_KIND_PICTURE, WM_GRE_PICTURE_DIALOG, IDS_DSN_ONE_PICTURE);
    case WM_DSN_FORMATGRAPH: return FormatOne(inst, GRE_KIND_GRAPH, WM_GRE_GRAPH_DIALOG, IDS_DSN_ONE_GRAPH);
    case WM_DSN_GETSELECTNEW: return inst->selectNew ? 1 : 0;
    case WM_DSN_SNAPX: return SnapToGrid(inst, static_cast<int32_t>(wParam));
    case WM_DSN_SETPLACEMENT:
        // The ribbon shows the object under the gesture while it runs, the selection after.
        SetPlacement(inst, static_cast<uint32_t>(lParam));
        RefreshRibbon(inst);
        return 0;
    case WM_DSN_SELECTBLOCKCONTENTS: return SelectBlockContents(inst, static_cast<uint32_t>(lParam), wParam != 0);
    case WM_DSN_SETFOCUSWINDOW:
        if (!wParam) return 0;
        SetFocus(reinterpret_cast<HWND>(wParam));
        return 1;
    case WM_DSN_SELECTIONOUTSIDEHEADERS: return SelectionOutsideHeaders(inst) ? 1 : 0;
    case WM_DSN_GETPALETTE: return reinterpret_cast<LRESULT>(inst->palette);
    case WM_DSN_PLACEPALETTE: PlacePalette(inst); return 0;
    case WM_DSN_SETOPTION:
        if (wParam) inst->noticeFlags |= DSN_NOTICE_OPTION;
        else inst->noticeFlags &= ~DSN_NOTICE_OPTION;
        return 0;
    case WM_DSN_SETHELPPROC: inst->helpProc = reinterpret_cast<DesignHelpProc>(lParam); return 0;
    case WM_DSN_HOLDUPDATES:
        // In the preview the request is ignored, for a release as well as for a hold.
        if (!inst->previewing) SetUpdateHold(inst, wParam != 0);
        return 0;
    case WM_DSN_SETOPTION2: inst->hostOption = wParam != 0; return 0;
    case WM_DSN_GETTITLE: CopyOut(inst->title, wParam, lParam); return 1;
    case WM_DSN_QUERYSAVE: return QuerySaveChanges(inst, true);
    case WM_DSN_ENGINENOTIFY:
        // 0 resumes after a pause. The block windows are rebuilt first, to catch up with what the
        // engine changed unheard, and only then are notifications registered again. Any other
        // value starts the pause.
        if (wParam == 0) {
            HCURSOR old = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            RebuildBlockWindows(inst, false, true);
            RepaintCanvas(inst);
            RegisterEngineNotify(inst, true);
            SetCursor(old);
        } else {
            RegisterEngineNotify(inst, false);
        }
        return 0;
    case WM_DSN_SETSCREENSIZE: {
        // The width is in the high word and the height in the low one, the reverse of WM_SIZE. If
        // either is 0, both stored sizes are reset to 0.
        const int cx = HIWORD(lParam), cy = LOWORD(lParam);
        if (cx && cy) {
            inst->screenCx = GreGetScreenInches(cx, 0);
            inst->screenCy = GreGetScreenInches(cy, 1);
        } else {
            inst->screenCx = inst->screenCy = 0;
        }
        return 0;
    }
    // The host's request reaches the engine's default date format (a code and a
    // picture text); the engine keeps its own copy.
    case WM_DSN_ENGINEREQUEST2:
        SendEngine(inst, WM_GRE_RELEASE_CLIPBOARD, 1);
        [[fallthrough]];
    case WM_DSN_ENGINEREQUEST:
        SendEngine(inst, WM_GRE_SET_DEFAULT_DATE_FORMAT, wParam, lParam);
        // Remembered so that OnCreate, if it is still running, does not send its default run value
        // afterwards.
        inst->engineTold = 1;
        return 0;
    case WM_DSN_SETREPORTTITLE: {
        const char* text = reinterpret_cast<const char*>(lParam);
        SetReportName(inst, text ? text : "", text ? text : "");
        // Sends the instance's copy, which SetReportName may have cut, so the engine and the
        // designer hold the same name.
        SendEngine(inst, WM_GRE_SET_REPORT_FILE_NAME, 0, reinterpret_cast<LPARAM>(inst->fileName));
        return 1;
    }
    // The host changed what the run shows: the kept pages go and the preview starts again.
    case WM_DSN_RESTARTPREVIEW:
        if (!inst->previewing) return 0;
        SendEngine(inst, WM_GRE_DISCARD_CACHED_PAGES);
        // The last page was learned from the pages that went.
        inst->lastPage = 0;
        return RunCommand(inst, DSNCMD_FIRSTPAGE);
    case WM_DSN_QUERYCOMMAND: {
        UINT checked = 0;
        const BOOL enabled = GetDesignerCommandState(inst, static_cast<UINT>(wParam), &checked);
        // The checked state is optional for the sender; the answer itself tells whether the
        // command is enabled.
        if (lParam) *reinterpret_cast<uint32_t*>(lParam) = checked;
        return enabled;
    }
    case WM_DSN_GETREPORT: return inst->report;
    case DSN_PRIVATE_MOVESELECTION: return MoveSelection(inst, lParam);
    default: return inst->defaultProc(inst->design, message, wParam, lParam);
    }
}

}  // namespace

DesignerInstance* InstanceOfEngine(HWND engine) {
    // Looked up with find, because indexing the map would add an empty entry for an unknown
    // window. Such a window gives null.
    const auto found = EngineMap().find(engine);
    return found == EngineMap().end() ? nullptr : found->second;
}

DesignerInstance* InstanceOf(HWND design) {
    // Null for a null handle, for a window whose creation has not yet stored an instance, and
    // after WM_NCDESTROY has cut the link. Callers must expect it.
    return design ? reinterpret_cast<DesignerInstance*>(GetWindowLongPtrA(design, 0)) : nullptr;
}

LRESULT SendEngine(const DesignerInstance* inst, UINT message, WPARAM wParam, LPARAM lParam) {
    // This check lets a command that was in a dialog while the window went away carry on
    // harmlessly: its sends answer 0 once OnNcDestroy or ForgetEngine has nulled the engine.
    if (!inst || !inst->engine) return 0;
    return SendMessageA(inst->engine, message, wParam, lParam);
}

LRESULT SendItemMessage(const DesignerInstance* inst, UINT message, uint32_t object, void* pointer, WPARAM wParam) {
    // The block lies on this stack frame, which is enough because SendMessageA returns only after
    // the engine has handled the message.
    GreObjectBlock block = {};
    block.object = object;
    block.pointer = pointer;
    return SendEngine(inst, message, wParam, reinterpret_cast<LPARAM>(&block));
}

void SetReportName(DesignerInstance* inst, const char* name, const char* title) {
    // Both texts are cut to the instance's size before the file stamp is taken and the title
    // shown, so these two steps see the stored names and not the caller's.
    CopyName(inst->fileName, name);
    CopyName(inst->title, title);
    // The report's file was just read or written (or named by the host): as it is now.
    inst->fileStamp = FileStampOf(inst->fileName);
    ApplyTitle(inst);
}

int MessageBoxString(const DesignerInstance* inst, HWND owner, UINT textId, UINT captionId, UINT style,
                     const char* insert) {
    // The box's loop holds the instance; its callers look at nothing of the window after it.
    const LoopHold<DesignerInstance> loop(const_cast<DesignerInstance*>(inst));
    return ToolsMessageBox(inst->module, owner, textId, captionId, insert, style);
}

// Tools in the order the right button cycles through them.
int NextTool(int tool, LPARAM flags) {
    static constexpr int order[8] = {4, 1, 3, 5, 6, 2, 7, 8};
    // The selector flag wins over the direction flag. Without it the current tool's place in the
    // order decides: tool 3 is followed by 5, or by 1 backwards. Adding 7 modulo 8 steps back
    // without going negative, so tool 4 at the start leads backwards to 8. A tool not in the list
    // is returned unchanged.
    if (flags & DSN_CYCLE_SELECTOR) return DSN_TOOL_SELECTOR;
    for (int i = 0; i < 8; ++i)
        if (order[i] == tool) return order[(flags & DSN_CYCLE_BACKWARDS) ? (i + 7) % 8 : (i + 1) % 8];
    return tool;
}

void AnnounceTool(DesignerInstance* inst) {
    // Reads the tool from the instance, so SelectTool stores it before calling. Palette, block
    // windows and captions each hold their own idea of the tool and must all be told.
    SelectPaletteTool(inst);
    for (auto& row : inst->blocks)
        for (DsnBlockEntry& e : row) {
            if (e.block) SendMessageA(e.block, BLK_SET_TOOL, inst->tool, 0);
            if (e.caption) SendMessageA(e.caption, CAP_SET_TOOL, inst->tool, 0);
        }
}

void SelectTool(DesignerInstance* inst, int tool) {
    // A number outside 1 to 8 is ignored. Choosing the current tool again still announces it.
    if (tool < 1 || tool > 8) return;
    inst->tool = static_cast<uint16_t>(tool);
    AnnounceTool(inst);
}

// The engine's grid rule; a negative position snaps as its mirror image does.
int32_t SnapToGrid(const DesignerInstance* inst, int32_t x) {
    // Without a grid, or before a step has been set, the position comes back unchanged.
    if (!inst->gridOn || inst->gridStep <= 0) return x;
    const bool negative = x < 0;
    const int32_t v = negative ? -x : x;
    // With units 0 gridStep holds the step times 625, as SetGrid stored it, and is divided back
    // for the engine: 1250 gives 2. Otherwise gridStep already is the engine's code and is passed
    // as it stands.
    const int32_t snapped = inst->units == 0 ? GreSnapToGrid(1, inst->gridStep / 625, 0, v)
                                             : GreSnapToGrid(1, inst->gridStep, 1, v);
    return negative ? -snapped : snapped;
}

void SetGrid(DesignerInstance* inst, uint32_t on, int32_t step) {
    // Zero and negative steps become 1, so the stored step is always positive.
    if (step < 2) step = 1;
    inst->gridOn = on ? 1 : 0;
    // Metric steps are the engine's codes 1, 2 and 4 (1, 2 and 5 millimetres).
    if (inst->units != 0 && step != 2 && step != 4) step = 1;
    // The same step is stored differently by unit: 3 gives 1875 with units 0, while in metric the
    // line above has already turned it into 1.
    inst->gridStep = inst->units == 0 ? step * 625 : step;
    // A ruler is told a step of 0 when the grid is off; the instance keeps the real step for when
    // it is turned on again.
    if (inst->ruler) SendMessageA(inst->ruler, WM_USER + 7, inst->gridOn ? inst->gridStep : 0, 0);
}

bool CallLoadHook(DesignerInstance* inst) {
    // No hook counts as consent, so callers treat false as a refusal by the host.
    if (!inst->loadHook) return true;
    return inst->loadHook(inst->design, inst->engine, inst->report) != 0;
}

bool CollapseBlock(DesignerInstance* inst, uint32_t block, bool collapse) {
    int row = 0, slot = 0;
    // A block without an entry in the table answers false before anything is changed or sent.
    if (!FindBlockEntry(inst, block, &row, &slot)) return false;
    DsnBlockEntry& e = inst->blocks[row][slot];
    e.collapsed = collapse ? 1 : 0;
    // The engine keeps the opposite sense, expanded, so the value is inverted here while the entry
    // and the caption take collapsed.
    SendEngine(inst, WM_GRE_SET_EXPANDED, collapse ? 0 : 1, block);
    if (e.caption) {
        SendMessageA(e.caption, CAP_SET_COLLAPSED, e.collapsed, 0);
        InvalidateRect(e.caption, nullptr, TRUE);
    }
    // The stacking comes first, since collapsing changes the room the block takes; the scroll
    // ranges and the repaint follow from the new layout.
    StackBlocks(inst, true);
    SetScrollRanges(inst);
    RepaintCanvas(inst);
    return true;
}

LRESULT CALLBACK ReportDesignWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the lookup, because OnCreate is what makes the instance.
    if (message == WM_CREATE) return OnCreate(window, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    DesignerInstance* inst = InstanceOf(window);
    // Messages sent before WM_CREATE, such as WM_NCCREATE, arrive here without an instance, as do
    // those after the link has been cut.
    if (!inst) return DefWindowProcA(window, message, wParam, lParam);
    const Held<DesignerInstance> hold(inst);
    // WM_DSN_SETDATANOTE is the upper end of this range. A new host message numbered above it
    // would miss OnDsnMessage, and any message handled in the switch below must lie outside the
    // range to be reached.
    if (message > WM_USER && message <= WM_DSN_SETDATANOTE) return OnDsnMessage(inst, message, wParam, lParam);
    switch (message) {
    case WM_DESTROY:
        RegisterEngineNotify(inst, false);
        // The host is told while the instance, the engine and the report are still in place; they
        // are released later, at WM_NCDESTROY.
        PostHostEvent(inst, DSNEV_DESTROYED);
        return 0;
    case WM_NCDESTROY: {
        DestroyFormatRibbon(inst);
        // Read before OnNcDestroy, so the final call does not depend on the instance after its
        // teardown.
        WNDPROC next = inst->defaultProc;
        OnNcDestroy(inst);
        return next(window, message, wParam, lParam);
    }
    case WM_CLOSE:
        // An answer of 0 from the save question keeps the window open.
        if (!QuerySaveChanges(inst, false)) return 0;
        if (inst->palette && IsWindow(inst->palette)) DestroyWindow(inst->palette);
        // Nulled at once, so that OnNcDestroy does not come upon the old handle again.
        inst->palette = nullptr;
        return inst->defaultProc(window, message, wParam, lParam);
    case WM_QUERYENDSESSION: return QuerySaveChanges(inst, false) != 0;
    case WM_ENDSESSION:
        if (wParam && inst->palette && IsWindow(inst->palette)) DestroyWindow(inst->palette);
        return 0;
    case WM_SIZE:
        CloseRibbonDropDown(inst);
        // A minimized window has no room to lay out, so the panes keep their sizes until it is
        // restored.
        if (wParam == SIZE_MINIMIZED) return 0;
        if (inst->previewing) SizePreview(inst, LOWORD(lParam), HIWORD(lParam));
        else SizeCanvas(inst, LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_MOVE:
        CloseRibbonDropDown(inst);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        CloseRibbonDropDown(inst);
        return inst->defaultProc(window, message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
        DrawRibbonSeparators(inst, reinterpret_cast<HDC>(wParam), r.right);
        return 1;
    }
    case WM_MEASUREITEM:
        if (RibbonMeasureItem(inst, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return TRUE;
        return inst->defaultProc(window, message, wParam, lParam);
    case WM_CTLCOLORLISTBOX:
        // The ribbon's lists and the ruler take the platform's colours, whatever the
        // host's procedure makes of its own.
        if (IsRibbonWindow(inst, reinterpret_cast<HWND>(lParam)) || reinterpret_cast<HWND>(lParam) == inst->ruler)
            return DefWindowProcA(window, message, wParam, lParam);
        return inst->defaultProc(window, message, wParam, lParam);
    case WM_SYSCOLORCHANGE:
        RemakeSystemColorBrushes();
        for (auto& row : inst->blocks)
            for (DsnBlockEntry& e : row)
                if (e.block) SendMessageA(e.block, WM_SYSCOLORCHANGE, 0, 0);
        return 0;
    case WM_WININICHANGE:
        // Acts only on a change announced for the "Report" section, in any letter case; other
        // announcements and those without a name are ignored.
        if (lParam && lstrcmpiA(reinterpret_cast<const char*>(lParam), "Report") == 0) {
            ReadSettings(inst);
            StackBlocks(inst, true);
            RepaintCanvas(inst);
        }
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_KEYDOWN: return OnKeyDown(inst, wParam);
    case WM_CUT:
    case WM_CLEAR: RunCommand(inst, DSNCMD_CLEAR); return 0;
    case WM_LBUTTONDOWN:
        // An editor that refuses to finish swallows the click: neither the tool nor the selection
        // changes.
        if (!SetEditor(inst, nullptr, 0)) return 0;
        if (wParam & MK_CONTROL) {
            SelectTool(inst, DSN_TOOL_SELECTOR);
        } else {
            // Counted before the selection is cleared, because the focus depends on it: the window
            // takes it if something was selected, otherwise no window has it.
            const bool had = SelectionCount(inst) > 0;
            ClearSelection(inst);
            SetFocus(had ? window : nullptr);
        }
        return 0;
    case WM_RBUTTONDOWN: {
        LPARAM flags = 0;
        if (wParam & MK_SHIFT) flags |= DSN_CYCLE_BACKWARDS;
        if (wParam & MK_CONTROL) flags |= DSN_CYCLE_SELECTOR;
        SelectTool(inst, NextTool(inst->tool, flags));
        return 0;
    }
    case WM_MOUSEMOVE:
        if (inst->ruler) SendMessageA(inst->ruler, WM_USER + 2, static_cast<WPARAM>(-1), 0);
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND value itself, so they are masked
        // off before comparing. The host's hook is asked only if it has an id for Close; a
        // non-zero answer stops the closing here.
        if ((wParam & 0xFFF0) == SC_CLOSE && inst->commandIds[DSNCMD_CLOSE]) {
            SendEngine(inst, WM_GRE_RELEASE_CLIPBOARD, 1);
            if (inst->commandHook && inst->commandHook(window, inst->engine, inst->report,
                                                       inst->commandIds[DSNCMD_CLOSE], inst->hostValue))
                return 0;
        }
        return inst->defaultProc(window, message, wParam, lParam);
    case WM_INITMENU: UpdateDesignerMenu(inst, reinterpret_cast<HMENU>(wParam)); return 0;
    case WM_COMMAND: return OnDesignCommand(inst, wParam, lParam);
    case WM_DRAWITEM:
        if (RibbonDrawItem(inst, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
        return CtlDefWindowProc(window, message, wParam, lParam);
    case CTL_OPTION_NOTIFY:
        return RibbonNotify(inst, reinterpret_cast<HWND>(lParam), HIWORD(wParam), LOWORD(wParam));
    case WM_QV_HELP: {
        // Only the custom-controls library's own help procedure is called: any other
        // address in a stray message is ignored.
        HMODULE quorvel = GetModuleHandleA("quorvel.dll");
        const auto proc = reinterpret_cast<CTLHELPPROC>(lParam);
        if (proc && quorvel) {
            HMODULE owner = nullptr;
            // The flags ask which module holds the address without raising its reference count, so
            // there is nothing to release afterwards.
            if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   reinterpret_cast<LPCSTR>(lParam), &owner) &&
                owner == quorvel)
                proc(1, static_cast<DWORD>(wParam));
        }
        return 0;
    }
    default: return inst->defaultProc(window, message, wParam, lParam);
    }
}

// Forgets an engine window that went away under the designer.
void ForgetEngine(DesignerInstance* inst) {
    // The map entry goes while the handle is still known; a few lines down it is nulled.
    if (inst->engine) EngineMap().erase(inst->engine);
    DestroyBlockWindows(inst);
    FreeSelection(inst);
    inst->engine = nullptr;
    inst->report = 0;
    inst->noticeFlags &= ~DSN_NOTICE_LISTENING;
    // Marks the engine as not the designer's to destroy, so OnNcDestroy leaves the old window
    // alone.
    inst->createFlags |= 2;
    // Called after engine and report are cleared, so the title falls back to kNoReport and the
    // print texts are not sent to the engine that went away.
    SetReportName(inst, "", "");
    RepaintCanvas(inst);
}
