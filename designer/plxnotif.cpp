// The designer follows its engine: the listener, the block and caption windows
// rebuilt from the engine's enumeration, the reaction to every change notice, the
// update hold, and the events the designer reports to its host.
#include <cstdio>
#include <cstring>

#include "plxpalette.h"
#include "gregdi.h"
#include "greheld.h"
#include "itemwnd.h"
#include "plxribbon.h"
#include "modalloop.h"

void InternalError(const char* source, int line) {
    char text[128];
    snprintf(text, sizeof text, "Internal Error: %s %d", source, line);
    GreMessageBox(nullptr, text, "Velmora", MB_OK);
}

namespace {

constexpr UINT kBreakHeader0[8] = {0x907, 0x908, 0x909, 0x910, 0x911, 0x912, 0x913, 0x914};
constexpr UINT kBreakFooter0[8] = {0x915, 0x916, 0x917, 0x918, 0x919, 0x920, 0x921, 0x922};

BOOL CALLBACK EnumProc(HWND engine, uint32_t object, uint32_t kind, uintptr_t user);

void ReadReport(DesignerInstance* inst, uint32_t report) {
    inst->report = report;
    GrePageInfo info = {};
    if (SendItemMessage(inst, WM_GRE_REPORT_GET_PAGE_INFO, report, &info)) {
        inst->pageWidth = info.pageWidth;
        inst->pageHeight = info.pageHeight;
        inst->marginLeft = info.left;
        inst->marginTop = info.top;
        inst->marginRight = info.right;
        inst->marginBottom = info.bottom;
        inst->inputs = info.inputCount;
        inst->expressions = info.expressions;
    }
    const auto columns = static_cast<uint32_t>(SendEngine(inst, WM_GRE_REPORT_GET_COLUMNS));
    inst->columns = LOWORD(columns) ? LOWORD(columns) : 1;
    inst->columnWidth = HIWORD(columns);
    inst->gutter = LOWORD(SendEngine(inst, WM_GRE_REPORT_GET_GUTTER));
    inst->clipboardFormat = info.clipboardFormat;
    // Pictures pasted from files and the links of embedded objects belong to the report's client.
    inst->embedClient = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_OBJECT_CLIENT));
    StorePrinterContext(inst);
    SetScrollRanges(inst);
}

void ReadGroup(DesignerInstance* inst, uint32_t group) {
    GreGroupInfo info = {};
    if (!SendItemMessage(inst, WM_GRE_GROUP_GET_INFO, group, &info) || info.level >= GRE_GROUP_ROWS) return;
    inst->groups[info.level].group = group;
    inst->groups[info.level].expanded = SendEngine(inst, WM_GRE_GET_EXPANDED, 0, group) ? 1 : 0;
}

// The window pair of one block.
bool MakeBlockWindows(DesignerInstance* inst, uint32_t block) {
    GreBlockInfo info = {};
    if (!SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, block, &info)) return false;
    if (info.row >= GRE_GROUP_ROWS || info.slot >= GRE_BLOCK_SLOTS) return false;
    DsnBlockEntry& e = inst->blocks[info.row][info.slot];
    if (e.block) DestroyWindow(e.block);
    if (e.caption) DestroyWindow(e.caption);
    e = {};
    e.handle = block;
    e.collapsed = SendEngine(inst, WM_GRE_GET_EXPANDED, 0, block) ? 0 : 1;
    e.lineCount = info.lineCount;
    e.height = info.height;
    const bool pageWide = info.row == GRE_GROUP_REPORT || info.row == GRE_GROUP_PAGE;
    BlockCreateRecord record = {inst->engine, inst->report, block, pageWide ? 1 : inst->columns,
                                pageWide || inst->columns <= 1
                                    ? inst->pageWidth - inst->marginLeft - inst->marginRight
                                    : inst->columnWidth,
                                pageWide ? 0 : inst->gutter};
    const int id = info.slot * GRE_GROUP_ROWS + info.row;
    e.block = CreateWindowExA(0, "Velmora:Report:Block", nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0,
                              inst->canvas, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst->module, &record);
    HBRUSH outline = (inst->flags & DSN_FLAG_MARGIN_VIEW) && (inst->flags & DSN_FLAG_PAGE_OUTLINE)
                         ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))
                         : nullptr;
    CaptionCreateRecord caption = {inst->engine, inst->report, block, outline,
                                   (inst->noticeFlags & DSN_NOTICE_OPTION) ? 1u : 0u};
    e.caption = CreateWindowExA(0, "Velmora:Report:Caption", nullptr, WS_CHILD, 0, 0, 0, 0, inst->canvas,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id + CAPTION_ID_OFFSET)), inst->module,
                                &caption);
    if (e.caption) SendMessageA(e.caption, CAP_SET_COLLAPSED, e.collapsed, 0);
    return e.block && e.caption;
}

BOOL CALLBACK EnumProc(HWND, uint32_t object, uint32_t kind, uintptr_t user) {
    DesignerInstance* inst = InstanceOf(reinterpret_cast<HWND>(user));
    if (!inst) return FALSE;
    switch (kind) {
    case GRE_KIND_REPORT: ReadReport(inst, object); break;
    case GRE_KIND_GROUP: ReadGroup(inst, object); break;
    case GRE_KIND_BLOCK: MakeBlockWindows(inst, object); break;
    default: break;
    }
    return TRUE;
}

// Every caption below the changed block in display order is repainted.
void RepaintCaptionsBelow(DesignerInstance* inst, uint32_t block) {
    bool below = false;
    for (const DsnStackPlace& p : kStackOrder) {
        const DsnBlockEntry& e = inst->blocks[p.row][p.slot];
        if (e.handle == block) below = true;
        if (below && e.caption) InvalidateRect(e.caption, nullptr, TRUE);
    }
}

HWND ItemWindowOf(const DesignerInstance* inst, uint32_t parentBlock, uint32_t object) {
    int row = 0, slot = 0;
    if (!FindBlockEntry(inst, parentBlock, &row, &slot) || !inst->blocks[row][slot].block) return nullptr;
    return FindItemWindow(inst->blocks[row][slot].block, object);
}

LRESULT SendHostCommand(const DesignerInstance* inst, HWND parent, int id, UINT code) {
    return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id & 0xFFFF, code), reinterpret_cast<LPARAM>(inst->design));
}

// The Design window that notices came to last, with its instance: a run sends several
// notices for every block it puts on a page, and reading the window's word is a call
// into the window manager each time. The designer's windows live on one thread (as its
// engine map does); the Design window forgets itself here when it goes.
struct NoticeTarget {
    HWND design;
    DesignerInstance* inst;
};
NoticeTarget g_noticeTarget = {};

DesignerInstance* NoticeInstance(HWND design) {
    if (design && design == g_noticeTarget.design) return g_noticeTarget.inst;
    DesignerInstance* inst = InstanceOf(design);
    if (inst) g_noticeTarget = {design, inst};
    return inst;
}

bool IsBlockOutput(uint32_t action) { return (action >= 16 && action <= 22) || (action >= 28 && action <= 41); }

// A block-output notice as a host event. Without an event callback it goes to the
// parent as WM_COMMAND; a page sends a hundred and more of them, so the parent and the
// child id are read at the page's first block and kept until its footer is placed (or
// any other notice comes between).
void PostBlockEvent(DesignerInstance* inst, UINT code, uint32_t action) {
    if (inst->eventProc) {
        PostHostEvent(inst, code);
    } else {
        if (!inst->blockEventTargetRead) {
            inst->blockEventParent = GetParent(inst->design);
            inst->blockEventId = static_cast<uint16_t>(GetDlgCtrlID(inst->design));
            inst->blockEventTargetRead = 1;
        }
        if (inst->blockEventParent) SendHostCommand(inst, inst->blockEventParent, inst->blockEventId, code);
    }
    if (action == static_cast<uint32_t>(GRE_NOTE_BLOCK_PHASE2) + GRE_OUT_PAGE_FOOTER) inst->blockEventTargetRead = 0;
}

void CALLBACK DesignerNotifyProc(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                                 uint32_t parent, uint32_t parentId, uint32_t detail) {
    DesignerInstance* inst = NoticeInstance(reinterpret_cast<HWND>(user));
    if (!inst || inst->engine != engine) return;
    if (!IsBlockOutput(action)) inst->blockEventTargetRead = 0;
    if (object == 0 && runnotes::IsDataNotice(action)) {
        // What the run tells of its data, gathered for one box after the command.
        // A new run of the same data tells what the box already said: no box again.
        if (inst->dataRunEnded) inst->dataTold.restart(), inst->dataRunEnded = false;
        runnotes::Told told;
        if (runnotes::HearFromEngine(engine, action, kind, parent, parentId, detail, told)) inst->dataTold.take(told);
        return;
    }
    if (action == GRE_NOTE_RUN_CLOSED) inst->dataRunEnded = true;
    switch (action) {
    case GRE_NOTE_CREATED:
    case GRE_NOTE_DELETED:
        if (kind == GRE_KIND_REPORT || kind == GRE_KIND_GROUP) {
            ++inst->rebuildPending;
            if (kind == GRE_KIND_GROUP) {
                const uint32_t row = LOWORD(parentId);
                // The row comes from the engine: only the table's rows are written.
                if (row < GRE_GROUP_ROWS) inst->groups[row].group = action == GRE_NOTE_CREATED ? object : 0;
            }
            if (kind == GRE_KIND_REPORT && action == GRE_NOTE_DELETED) inst->report = 0;
            if (!inst->holding) {
                inst->rebuildPending = 0;
                RebuildBlockWindows(inst, false, false);
                RepaintCanvas(inst);
            }
        } else if (kind == GRE_KIND_BLOCK) {
            if (action == GRE_NOTE_DELETED) {
                int row = 0, slot = 0;
                if (FindBlockEntry(inst, object, &row, &slot)) {
                    DsnBlockEntry& e = inst->blocks[row][slot];
                    DeselectObject(inst, object);
                    if (e.block) DestroyWindow(e.block);
                    if (e.caption) DestroyWindow(e.caption);
                    e = {};
                }
            } else if (!inst->holding) {
                MakeBlockWindows(inst, object);
            }
            if (inst->holding) ++inst->rebuildPending;
            else {
                StackBlocks(inst, true);
                SetScrollRanges(inst);
                RepaintCanvas(inst);
            }
        } else if (kind == GRE_KIND_LINE) {
            if (action == GRE_NOTE_CREATED) {
                if (inst->selectNew) SelectObjectQuietly(inst, object, GRE_KIND_LINE);
                RevertToSelector(inst);
            } else {
                DeselectObject(inst, object);
            }
            LayoutBlock(inst, parent);
        } else if (kind == GRE_KIND_BOX || kind == GRE_KIND_FIELD || kind == GRE_KIND_PICTURE ||
                   kind == GRE_KIND_GRAPH) {
            if (action == GRE_NOTE_CREATED) {
                if (inst->selectNew) SelectObjectQuietly(inst, object, static_cast<uint16_t>(kind));
                RevertToSelector(inst);
            } else {
                DeselectObject(inst, object);
                if (HWND item = ItemWindowOf(inst, parent, object)) DestroyWindow(item);
            }
            int row = 0, slot = 0;
            if (FindBlockEntry(inst, parent, &row, &slot) && inst->blocks[row][slot].block)
                RedrawWindow(inst->blocks[row][slot].block, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            else
                RepaintCanvas(inst);
        }
        break;
    case GRE_NOTE_ENGINE_DESTROYED:
        // The engine window went away under the designer (its owner closed the report):
        // the designer forgets it and its commands go disabled; the host's own message
        // loop goes on.
        ForgetEngine(inst);
        break;
    case GRE_NOTE_CHANGED:
        if (kind == GRE_KIND_REPORT || kind == GRE_KIND_GROUP) {
            ++inst->rebuildPending;
            ++inst->rulerPending;
            if (!inst->holding) {
                inst->rebuildPending = inst->rulerPending = 0;
                RebuildBlockWindows(inst, false, false);
                LayoutRuler(inst);
                RepaintCanvas(inst);
            }
        } else if (kind == GRE_KIND_BLOCK) {
            int row = 0, slot = 0;
            if (FindBlockEntry(inst, object, &row, &slot) && inst->blocks[row][slot].block)
                InvalidateRect(inst->blocks[row][slot].block, nullptr, TRUE);
            LayoutBlock(inst, object);
            RepaintCaptionsBelow(inst, object);
        } else if (kind == GRE_KIND_LINE) {
            LayoutBlock(inst, parent);
        } else if (kind == GRE_KIND_FIELD) {
            HWND item = nullptr;
            if (inst->pendingWindows) {
                const auto found = inst->pendingWindows->find(object);
                if (found != inst->pendingWindows->end() && IsWindow(found->second)) item = found->second;
            } else {
                item = ItemWindowOf(inst, parent, object);
            }
            if (item) {
                const auto placed = SendMessageA(item, ITM_REFRESH, detail, reinterpret_cast<LPARAM>(inst->pendingPlaces));
                if (inst->pendingPlaces) inst->pendingPlaces = reinterpret_cast<HDWP>(placed);
            }
        } else {
            int row = 0, slot = 0;
            if (FindBlockEntry(inst, parent, &row, &slot) && inst->blocks[row][slot].block) {
                // A moved, sized or reformatted box or picture gets its window made again.
                // A graph's change may come from its own chart window's callback (its
                // settings stored): that window is remade once the callback has returned.
                if (kind == GRE_KIND_GRAPH)
                    PostMessageA(inst->blocks[row][slot].block, BLK_REMAKE_PICTURE, 0, static_cast<LPARAM>(object));
                if (kind == GRE_KIND_BOX || kind == GRE_KIND_PICTURE)
                    SendMessageA(inst->blocks[row][slot].block, kind == GRE_KIND_BOX ? BLK_REMAKE_BOX : BLK_REMAKE_PICTURE,
                                 0, static_cast<LPARAM>(object));
                InvalidateRect(inst->blocks[row][slot].block, nullptr, TRUE);
            }
        }
        break;
    case GRE_NOTE_RUN_CLOSED:
    case GRE_NOTE_RUN_OPENED:
        // Runs opened for printing or export alone leave the designer in design.
        if (action == GRE_NOTE_RUN_CLOSED) inst->previewing = 0;
        if (action == GRE_NOTE_RUN_OPENED) PostHostEvent(inst, DSNEV_RUNOPENED);
        break;
    case GRE_NOTE_PAGE:
        // A page move plays no page until it ends (and then repaints): the pages it
        // fills on its way are not shown.
        if (!inst->pagingBusy && !inst->pageMoveRunning && inst->previewing && inst->previewBar)
            InvalidateRect(inst->previewBar, nullptr, TRUE);
        break;
    case GRE_NOTE_RENDER_BEGIN:
        if (!inst->previewing && inst->linkFile) PrepareLinkedDataSource(inst);
        break;
    case GRE_NOTE_RENDER_END:
        if (!inst->previewing && inst->linkFile) CloseLinkedDataSource(inst);
        break;
    case GRE_NOTE_DEVICE_SELECTED:
        if (kind & (1 | 2 | 8)) {
            StorePrinterContext(inst);
            RebuildBlockWindows(inst, false, true);
        }
        break;
    case GRE_NOTE_FORMULA_BOUND:
        // A formula came or went: the content box offers the report's formulas again.
        if (!inst->previewing && inst->surfaceBuilt) {
            FillExpressionList(inst);
            RefreshRibbon(inst);
        }
        break;
    case GRE_NOTE_CLIPBOARD_FORMAT: inst->clipboardFormat = kind; break;
    case GRE_NOTE_GRID_CHANGED: SetGrid(inst, LOWORD(detail), HIWORD(detail)); break;
    case GRE_NOTE_PALETTE_SHOWN:
        if (kind & 1) inst->noticeFlags |= DSN_NOTICE_AUTO_SELECTOR;
        else inst->noticeFlags &= ~DSN_NOTICE_AUTO_SELECTOR;
        SelectAutoSelector(inst, (kind & 1) != 0);
        break;
    case GRE_NOTE_PRINT_BEGIN: PostHostEvent(inst, DSNEV_PRINTBEGIN); break;
    case GRE_NOTE_PRINT_END: PostHostEvent(inst, DSNEV_PRINTEND); break;
    default:
        if (IsBlockOutput(action)) {
            const UINT code = HostEventOf(action, kind);
            if (code) PostBlockEvent(inst, code, action);
            else InternalError("PLXNOTIF", static_cast<int>(action));
        }
        break;
    }
}

}  // namespace

// The host event of a block-output notice; 0 for a break level outside 1..8.
UINT HostEventOf(uint32_t action, uint32_t level) {
    const bool levelOk = level >= 1 && level <= 8;
    switch (action) {
    case 16: return DSNEV_PAGEHEADER0;
    case 17: return DSNEV_PAGEFOOTER0;
    case 18: return DSNEV_REPORTHEADER0;
    case 19: return DSNEV_REPORTFOOTER0;
    case 20: return levelOk ? kBreakHeader0[level - 1] : 0;
    case 21: return levelOk ? kBreakFooter0[level - 1] : 0;
    case 22: return DSNEV_DETAIL0;
    case 28: return DSNEV_PAGEHEADER1;
    case 29: return DSNEV_PAGEFOOTER1;
    case 30: return DSNEV_REPORTHEADER1;
    case 31: return DSNEV_REPORTFOOTER1;
    case 32: return levelOk ? DSNEV_BREAKHEADER1 + level - 1 : 0;
    case 33: return levelOk ? DSNEV_BREAKFOOTER1 + level - 1 : 0;
    case 34: return DSNEV_DETAIL1;
    case 35: return DSNEV_PAGEHEADER2;
    case 36: return DSNEV_PAGEFOOTER2;
    case 37: return DSNEV_REPORTHEADER2;
    case 38: return DSNEV_REPORTFOOTER2;
    case 39: return levelOk ? DSNEV_BREAKHEADER2 + level - 1 : 0;
    case 40: return levelOk ? DSNEV_BREAKFOOTER2 + level - 1 : 0;
    case 41: return DSNEV_DETAIL2;
    default: return 0;
    }
}

void ForgetNoticeTarget(HWND design) {
    if (g_noticeTarget.design == design) g_noticeTarget = {};
}

void TellOfData(DesignerInstance* inst) {
    if (!inst || inst->dataTelling || inst->WindowGone() || !IsWindow(inst->design)) return;
    // The host's note waits for the first run that shows the data.
    const bool note = !inst->dataNote.empty() && inst->previewing;
    // The counts of the rows read so far, never fewer than were read.
    if (inst->engine) SendMessageA(inst->engine, WM_GRE_GET_VALUE_NOTICE, GRE_VALUE_NOTICE_COUNTS, 0);
    if (!inst->dataTold.news() && !note) return;
    std::string text = note ? inst->dataNote : std::string();
    if (!inst->dataTold.empty()) {
        // Only the rows read so far have told: a preview reads its rows page by page; and
        // a column that no field or formula uses is not read at all.
        const char* scope = inst->previewing
                                ? "The rows read for the pages made so far (a column that no field or formula of the "
                                  "report uses is not read):"
                                : "The report's rows (a column that no field or formula of the report uses is not read):";
        // What the host's note says already (what the program's own reading of the file
        // found) is said once.
        std::string told = scope;
        for (const std::string& sentence : inst->dataTold.sentences())
            if (!note || !runnotes::SaidIn(inst->dataNote, sentence)) told += "\n\n" + sentence;
        if (told != scope) text += (text.empty() ? "" : "\n\n") + told;
    }
    inst->dataTold.shown();
    inst->dataNote.clear();
    inst->dataTelling = true;
    HWND top = GetAncestor(inst->design, GA_ROOT);
    HWND owner = top ? top : inst->design;
    const LoopHold<DesignerInstance> loop(inst);
    modalloop::Run(owner, IDOK, [&] { return MessageBoxA(owner, text.c_str(), "Report Data", MB_OK | MB_ICONINFORMATION); });
    inst->dataTelling = false;
}

LRESULT PostHostEvent(const DesignerInstance* inst, UINT code) {
    if (inst->eventProc) return inst->eventProc(inst->design, code);
    const int id = GetDlgCtrlID(inst->design);
    HWND parent = GetParent(inst->design);
    if (!parent) return id;
    return SendHostCommand(inst, parent, id, code);
}

void RegisterEngineNotify(DesignerInstance* inst, bool on) {
    if (!inst->engine) return;
    const bool listening = (inst->noticeFlags & DSN_NOTICE_LISTENING) != 0;
    if (on && !listening) {
        inst->noticeFlags |= DSN_NOTICE_LISTENING;
        SendEngine(inst, WM_GRE_ADD_LISTENER, reinterpret_cast<WPARAM>(inst->design),
                   reinterpret_cast<LPARAM>(&DesignerNotifyProc));
    } else if (!on && listening) {
        inst->noticeFlags &= ~DSN_NOTICE_LISTENING;
        SendEngine(inst, WM_GRE_REMOVE_LISTENER, reinterpret_cast<WPARAM>(inst->design));
    }
}

void DestroyBlockWindows(DesignerInstance* inst) {
    for (auto& row : inst->blocks)
        for (DsnBlockEntry& e : row) {
            if (e.block && IsWindow(e.block)) DestroyWindow(e.block);
            if (e.caption && IsWindow(e.caption)) DestroyWindow(e.caption);
            e = {};
        }
    for (DsnGroupEntry& g : inst->groups) g.group = 0;
}

int RebuildBlockWindows(DesignerInstance* inst, bool announceTool, bool refreshLists) {
    if (!inst->engine || inst->previewing) return 0;
    inst->report = 0;
    DestroyBlockWindows(inst);
    GreEnumObjectsRequest request = {};
    request.kindMask = inst->surfaceBuilt ? (GRE_KIND_REPORT | GRE_KIND_GROUP | GRE_KIND_BLOCK) : GRE_KIND_REPORT;
    request.callback = EnumProc;
    request.user = reinterpret_cast<uintptr_t>(inst->design);
    SendEngine(inst, WM_GRE_ENUM_OBJECTS, 0, reinterpret_cast<LPARAM>(&request));
    const auto grid = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_GRID));
    SetGrid(inst, LOWORD(grid), HIWORD(grid));
    StackBlocks(inst, true);
    SetScrollRanges(inst);
    for (auto& row : inst->blocks)
        for (DsnBlockEntry& e : row)
            if (e.block) SendMessageA(e.block, BLK_SET_RULER, reinterpret_cast<WPARAM>(inst->ruler), 0);
    if (announceTool) AnnounceTool(inst);
    // The ribbon's lists follow the report: its fonts, and its formulas by name.
    if (refreshLists) {
        FillFontList(inst);
        FillExpressionList(inst);
    }
    return 1;
}

bool FindBlockEntry(const DesignerInstance* inst, uint32_t block, int* row, int* slot) {
    if (!block) return false;
    for (int r = 0; r < GRE_GROUP_ROWS; ++r)
        for (int s = 0; s < GRE_BLOCK_SLOTS; ++s)
            if (inst->blocks[r][s].handle == block) {
                *row = r;
                *slot = s;
                return true;
            }
    return false;
}

// A block's height changed: the stack below it moves.
void LayoutBlock(DesignerInstance* inst, uint32_t block) {
    int row = 0, slot = 0;
    if (!FindBlockEntry(inst, block, &row, &slot)) return;
    DsnBlockEntry& e = inst->blocks[row][slot];
    GreBlockInfo info = {};
    if (SendItemMessage(inst, WM_GRE_BLOCK_GET_INFO, block, &info)) {
        e.lineCount = info.lineCount;
        e.height = info.height;
    }
    StackBlocks(inst, true);
    SetScrollRanges(inst);
    if (e.block) {
        RefreshBlockItems(e.block);
        RedrawWindow(e.block, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (e.caption) InvalidateRect(e.caption, nullptr, TRUE);
}

void SetUpdateHold(DesignerInstance* inst, bool on) {
    if (on) {
        inst->holding = 1;
        inst->rebuildPending = inst->rulerPending = 0;
        SendEngine(inst, WM_GRE_NOTIFY_BATCH, 1);
        return;
    }
    SendEngine(inst, WM_GRE_NOTIFY_BATCH, 0);
    inst->holding = 0;
    if (inst->rebuildPending) {
        RebuildBlockWindows(inst, true, true);
        RepaintCanvas(inst);
    }
    if (inst->rulerPending) LayoutRuler(inst);
    inst->rebuildPending = inst->rulerPending = 0;
}
