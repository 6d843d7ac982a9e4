// Designer commands that edit the selected objects through one of the engine's
// dialogs or the clipboard: Paste, Paste From, Tabs, Borders and Colors; and the two
// exports of a report's pages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ferrity.h"
#include "grefile.h"
#include "itemwnd.h"
#include "modalloop.h"
#include "plxinst.h"
#include "plxribbon.h"
#include "wendrix.h"

std::vector<uint32_t> SelectedOf(const DesignerInstance* inst, uint16_t kind) {
    std::vector<uint32_t> out;
    const uint32_t n = inst->selection ? ToolsMemSize(inst->selection) / sizeof(uint32_t) : 0;
    for (uint32_t i = 0; i < n; ++i)
        if (inst->selection[i] && ObjectKind(inst, inst->selection[i]) == kind) out.push_back(inst->selection[i]);
    return out;
}

// The tab settings of a field or text, as a block of the tools allocator (count 0 when
// it has none).
GreTabSettings* TabsOf(const DesignerInstance* inst, uint32_t field) {
    const auto count = static_cast<int16_t>(SendEngine(inst, WM_GRE_FIELD_GET_TAB_COUNT, 0, field));
    const uint32_t size = sizeof(GreTabSettings) + sizeof(GreTabEntry) * static_cast<uint32_t>(count > 0 ? count : 0);
    auto* tabs = static_cast<GreTabSettings*>(ToolsMemAlloc(size));
    if (!tabs) return nullptr;
    // The engine copies only into a record whose count word has room for them all.
    tabs->count = count > 0 ? count : 0;
    if (count > 0 && !SendItemMessage(inst, WM_GRE_FIELD_GET_TABS, field, tabs)) tabs->count = 0;
    return tabs;
}

GreTabSettings* MergedTabsOf(const DesignerInstance* inst, const std::vector<uint32_t>& fields) {
    GreTabSettings* merged = fields.empty() ? nullptr : TabsOf(inst, fields.front());
    for (size_t i = 1; merged && i < fields.size(); ++i) {
        GreTabSettings* other = TabsOf(inst, fields[i]);
        if (!other) {
            ToolsMemFree(merged);
            return nullptr;
        }
        // A stop stays when the other has the same stop; what remains keeps its order.
        int16_t kept = 0;
        for (int16_t k = 0; k < merged->count; ++k) {
            bool shared = false;
            for (int16_t j = 0; j < other->count && !shared; ++j)
                shared = memcmp(&merged->entries[k], &other->entries[j], sizeof(GreTabEntry)) == 0;
            if (shared) merged->entries[kept++] = merged->entries[k];
        }
        merged->count = kept;
        if (merged->repeat != other->repeat) merged->repeat = 0;
        ToolsMemFree(other);
    }
    return merged;
}

namespace {

bool HasStop(const GreTabSettings* tabs, const GreTabEntry& stop) {
    for (int16_t i = 0; tabs && i < tabs->count; ++i)
        if (memcmp(&tabs->entries[i], &stop, sizeof stop) == 0) return true;
    return false;
}

}  // namespace

GreTabSettings* TabsAfterEdit(const GreTabSettings* own, const GreTabSettings* shared, const GreTabSettings* chosen) {
    std::vector<GreTabEntry> stops;
    // A new stop takes the place of one of the field's own at the same position.
    const auto added = [&](const GreTabEntry& e) { return !HasStop(shared, e); };
    const auto displaced = [&](const GreTabEntry& e) {
        for (int16_t i = 0; chosen && i < chosen->count; ++i)
            if (added(chosen->entries[i]) && chosen->entries[i].position == e.position) return true;
        return false;
    };
    for (int16_t i = 0; own && i < own->count; ++i) {
        const GreTabEntry& e = own->entries[i];
        const bool removed = HasStop(shared, e) && !HasStop(chosen, e);
        if (!removed && !displaced(e)) stops.push_back(e);
    }
    for (int16_t i = 0; chosen && i < chosen->count; ++i)
        if (added(chosen->entries[i])) stops.push_back(chosen->entries[i]);
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GreTabEntry& a, const GreTabEntry& b) { return a.position < b.position; });
    const auto count = static_cast<uint32_t>(stops.size());
    auto* out = static_cast<GreTabSettings*>(ToolsMemAlloc(sizeof(GreTabSettings) + sizeof(GreTabEntry) * count));
    if (!out) return nullptr;
    out->count = static_cast<int16_t>(count);
    // As the dialog keeps it: set while any stop repeats.
    out->repeat = 0;
    for (uint32_t i = 0; i < count; ++i) {
        out->entries[i] = stops[i];
        if (stops[i].repeat) out->repeat = 1;
    }
    return out;
}

bool ApplyTabsEdit(const DesignerInstance* inst, uint32_t field, const GreTabSettings* shared,
                   const GreTabSettings* chosen) {
    GreTabSettings* own = TabsOf(inst, field);
    if (!own) return false;
    GreTabSettings* next = TabsAfterEdit(own, shared, chosen);
    const bool changed = next && !SameTabs(next, own);
    if (changed) SendItemMessage(inst, WM_GRE_FIELD_SET_TABS, field, next);
    if (next) ToolsMemFree(next);
    ToolsMemFree(own);
    return changed;
}

bool SameTabs(const GreTabSettings* a, const GreTabSettings* b) {
    if (!a || !b) return a == b;
    const int16_t n = a->count > 0 ? a->count : 0;
    return n == (b->count > 0 ? b->count : 0) && a->repeat == b->repeat &&
           memcmp(a->entries, b->entries, sizeof(GreTabEntry) * static_cast<size_t>(n)) == 0;
}

GreTabSettings* AskTabs(const DesignerInstance* inst, HWND owner, const GreTabSettings* shown) {
    if (!shown) return nullptr;
    const uint32_t size =
        static_cast<uint32_t>(sizeof(GreTabSettings) + sizeof(GreTabEntry) * (shown->count > 0 ? shown->count : 0));
    auto* passed = static_cast<GreTabSettings*>(ToolsMemAlloc(size));
    if (!passed) return nullptr;
    memcpy(passed, shown, size);
    GreObjectBlock request = {};
    request.object = HandleToULong(owner);
    request.value = reinterpret_cast<uintptr_t>(passed);
    auto* answer = reinterpret_cast<GreTabSettings*>(
        SendEngine(inst, WM_GRE_TABS_DIALOG, reinterpret_cast<WPARAM>(owner), reinterpret_cast<LPARAM>(&request)));
    // Cancel hands back the block it was given; OK frees it and answers a new one.
    if (answer == passed) {
        ToolsMemFree(passed);
        return nullptr;
    }
    if (answer && SameTabs(answer, shown)) {
        ToolsMemFree(answer);
        return nullptr;
    }
    return answer;
}

namespace {

constexpr int32_t kMixed = -9;        // a code that differs between the selected objects
constexpr uint8_t kMixedByte = 0xF7;  // the same in a code kept in one byte

// The block or line that pasted objects go into: the first selected line, else the
// line of the first selected field, else the first selected block, else the block of
// the first selected box, picture or graph.
uint32_t PasteTarget(const DesignerInstance* inst) {
    if (uint32_t line = FirstSelectedOfKind(inst, GRE_KIND_LINE)) return line;
    if (uint32_t field = FirstSelectedOfKind(inst, GRE_KIND_FIELD)) {
        GreFieldInfo info = {};
        if (SendItemMessage(inst, WM_GRE_FIELD_GET_INFO, field, &info)) return info.line;
    }
    if (uint32_t block = FirstSelectedOfKind(inst, GRE_KIND_BLOCK)) return block;
    for (uint16_t kind : {GRE_KIND_BOX, GRE_KIND_PICTURE}) {
        if (uint32_t item = FirstSelectedOfKind(inst, kind)) {
            GreItemInfo info = {};
            if (SendItemMessage(inst, kind == GRE_KIND_BOX ? WM_GRE_BOX_GET_INFO : WM_GRE_PICTURE_GET_INFO, item,
                                &info))
                return info.block;
        }
    }
    if (uint32_t graph = FirstSelectedOfKind(inst, GRE_KIND_GRAPH)) return GraphBlockOf(inst, graph);
    return 0;
}

int32_t MergeCode(bool first, int32_t merged, int32_t code) { return first || merged == code ? code : kMixed; }
uint8_t MergeByte(bool first, uint8_t merged, uint8_t code) { return first || merged == code ? code : kMixedByte; }

// A field's fourth border value holds the bottom code and the inside code as bytes.
struct BorderCodes {
    int32_t side[3];  // left, top, right
    uint8_t bottom, inside;
};

BorderCodes CodesOf(const GreBorders& b) {
    return {{static_cast<int32_t>(b.left), static_cast<int32_t>(b.top), static_cast<int32_t>(b.right)},
            static_cast<uint8_t>(b.bottom & 0xFF), static_cast<uint8_t>((b.bottom >> 8) & 0xFF)};
}

uint32_t Fourth(uint32_t old, uint8_t bottom, uint8_t inside) {
    return (old & ~0xFFFFu) | bottom | (static_cast<uint32_t>(inside) << 8);
}

// For the dialog a mixed code is -1 (no choice); what comes back negative is mixed again.
int32_t ToDialog(int32_t code) { return code == kMixed ? -1 : code; }
int32_t FromDialog(int32_t code) { return code < 0 ? kMixed : code; }
uint8_t ByteToDialog(uint8_t code) { return code == kMixedByte ? 0xFF : code; }
uint8_t ByteFromDialog(uint8_t code) { return static_cast<int8_t>(code) < 0 ? kMixedByte : code; }

}  // namespace

// The engine's printer information context, kept for the print and export commands;
// it stays the engine's own.
void StorePrinterContext(DesignerInstance* inst) {
    uint32_t selected = 0;
    inst->printerIC = reinterpret_cast<HDC>(SendEngine(inst, WM_GRE_GET_PRINTER_IC, 0, reinterpret_cast<LPARAM>(&selected)));
    inst->printerAvailable = inst->printerIC && selected ? 1 : 0;
}

// Printing and exporting need a run: outside the preview one is opened for the
// output and closed after it.
OutputRun::OutputRun(DesignerInstance* inst) : inst_(inst) {
    if (inst->previewing) {
        ok_ = true;
        return;
    }
    if (FeedsSampleRows(inst)) {
        GrePageInfo info = {};
        SendItemMessage(inst, WM_GRE_REPORT_GET_PAGE_INFO, inst->report, &info);
        // Asked once for the run that feeds them, not again by a print inside it.
        if (!info.runOpen) {
            const int answer = MessageBoxString(inst, inst->design, IDS_DSN_SAMPLE_OUTPUT, IDS_DSN_SAMPLE_CAPTION,
                                                MB_YESNO | MB_ICONQUESTION);
            if (answer != IDYES || inst->WindowGone()) return;
        }
    }
    if (!PrepareLinkedDataSource(inst)) return;
    GreRunOpenResult result = {};
    opened_ = SendEngine(inst, WM_GRE_RUN_OPEN, 0, reinterpret_cast<LPARAM>(&result)) != 0;
    ok_ = opened_ || result.code == GRE_RUN_ALREADY_OPEN;
    if (!opened_) CloseLinkedDataSource(inst);
}

OutputRun::~OutputRun() {
    if (!opened_) return;
    SendEngine(inst_, WM_GRE_RUN_CLOSE);
    CloseLinkedDataSource(inst_);
}

LRESULT PasteClipboard(DesignerInstance* inst) {
    const uint32_t target = PasteTarget(inst);
    if (!target) return 0;
    SetUpdateHold(inst, true);
    ClearSelection(inst);
    inst->selectNew = 1;
    const LRESULT pasted = SendEngine(inst, WM_GRE_CLIPBOARD_PASTE, 0, target);
    // Boxes, pictures and graphs pasted below a block's lines get room, then every
    // block fits them.
    SendEngine(inst, WM_GRE_BLOCK_LINE_FOR_BOXES);
    SendEngine(inst, WM_GRE_BLOCK_LINE_FOR_PICTURES);
    SendEngine(inst, WM_GRE_BLOCK_LINE_FOR_GRAPHS);
    SendEngine(inst, WM_GRE_BLOCK_FIT_BOXES);
    SendEngine(inst, WM_GRE_BLOCK_FIT_PICTURES);
    SendEngine(inst, WM_GRE_BLOCK_FIT_GRAPHS);
    SetUpdateHold(inst, false);
    inst->selectNew = 0;
    return pasted;
}

LRESULT PasteTabSettings(DesignerInstance* inst) {
    std::vector<uint32_t> fields = SelectedOf(inst, GRE_KIND_FIELD);
    if (fields.empty()) return 0;
    const LRESULT pasted = SendEngine(inst, WM_GRE_CLIPBOARD_PASTE_TABS, fields.size(),
                                      reinterpret_cast<LPARAM>(fields.data()));
    RefreshRibbon(inst);
    return pasted;
}

bool ClipboardHoldsReport(const DesignerInstance* inst) {
    return (inst->clipboardFormat && IsClipboardFormatAvailable(inst->clipboardFormat)) ||
           GoomCanPasteEmbeddedObject(0);
}

// A picture from a file: every selected picture gets its own copy of it, or a new
// picture holds it in the block of the lowest selected object.
LRESULT PastePictureFrom(DesignerInstance* inst) {
    if (!inst->report || !inst->embedClient) return 0;
    const GoomObject object = GoomPasteFrom(inst->design, inst->embedClient, nullptr);
    if (!object) return 0;
    const auto pictures = SelectedOf(inst, GRE_KIND_PICTURE);
    if (!pictures.empty() && static_cast<int>(pictures.size()) == SelectionCount(inst)) {
        SetUpdateHold(inst, true);
        for (uint32_t picture : pictures) {
            const GoomObject copy = GoomCloneObject(object);
            GreObjectBlock block = {};
            block.object = picture;
            block.value = copy;
            if (copy && !SendEngine(inst, WM_GRE_PICTURE_SET_OBJECT, 0, reinterpret_cast<LPARAM>(&block)))
                GoomDeleteObject(copy);
        }
        SetUpdateHold(inst, false);
        GoomDeleteObject(object);
        return 1;
    }
    const uint32_t block = LowestSelectedBlock(inst);
    GreItemCreateRecord spec = {};
    spec.block = block;
    spec.left = 100;
    spec.top = 100;
    spec.width = 667;
    spec.height = 667;
    spec.objectCache = 1;
    SetUpdateHold(inst, true);
    const auto picture = block ? static_cast<uint32_t>(SendEngine(inst, WM_GRE_PICTURE_CREATE, 0,
                                                                  reinterpret_cast<LPARAM>(&spec)))
                               : 0u;
    GreObjectBlock set = {};
    set.object = picture;
    set.value = object;
    const bool kept = picture && SendEngine(inst, WM_GRE_PICTURE_SET_OBJECT, 0, reinterpret_cast<LPARAM>(&set));
    if (!kept) GoomDeleteObject(object);
    SetUpdateHold(inst, false);
    return kept ? 1 : 0;
}

// The tab stops of the selected fields and texts, merged: the dialog offers the stops
// they all share; what the user changed among them goes to every one of them, each
// keeping the stops of its own.
LRESULT EditSelectedTabs(DesignerInstance* inst) {
    const auto fields = SelectedOf(inst, GRE_KIND_FIELD);
    if (fields.empty()) return 0;
    GreTabSettings* merged = MergedTabsOf(inst, fields);
    if (!merged) return 0;
    GreTabSettings* chosen = AskTabs(inst, inst->design, merged);
    if (!chosen) {
        ToolsMemFree(merged);
        return 0;
    }
    for (uint32_t field : fields) ApplyTabsEdit(inst, field, merged, chosen);
    ToolsMemFree(merged);
    ToolsMemFree(chosen);
    SendEngine(inst, WM_GRE_SET_MODIFIED, 1);
    RefreshRibbon(inst);
    return 1;
}

// Borders of the selected fields and texts, or of the one selected line: codes that
// differ between the objects stay as they are on each; a code the user set goes to
// every object that has another.
LRESULT EditSelectedBorders(DesignerInstance* inst) {
    auto objects = SelectedOf(inst, GRE_KIND_FIELD);
    const bool line = objects.empty();
    if (line) objects = SelectedOf(inst, GRE_KIND_LINE);
    if (objects.empty() || (line && objects.size() != 1)) return 0;
    std::vector<GreBorders> own(objects.size());
    BorderCodes merged = {};
    for (size_t i = 0; i < objects.size(); ++i) {
        SendItemMessage(inst, WM_GRE_GET_BORDERS, objects[i], &own[i]);
        const BorderCodes c = CodesOf(own[i]);
        for (int s = 0; s < 3; ++s) merged.side[s] = MergeCode(i == 0, merged.side[s], c.side[s]);
        merged.bottom = MergeByte(i == 0, merged.bottom, c.bottom);
        merged.inside = MergeByte(i == 0, merged.inside, c.inside);
    }
    GreBorders dialog = {static_cast<uint32_t>(ToDialog(merged.side[0])), static_cast<uint32_t>(ToDialog(merged.side[1])),
                         static_cast<uint32_t>(ToDialog(merged.side[2])),
                         Fourth(0, ByteToDialog(merged.bottom), ByteToDialog(merged.inside))};
    const LRESULT answered = SendEngine(inst, line ? WM_GRE_BORDERS_DIALOG : WM_GRE_BORDERS_DIALOG_INSIDE,
                                        reinterpret_cast<WPARAM>(inst->design), reinterpret_cast<LPARAM>(&dialog));
    if (!answered) return 0;
    BorderCodes chosen = CodesOf(dialog);
    for (int s = 0; s < 3; ++s) chosen.side[s] = FromDialog(chosen.side[s]);
    chosen.bottom = ByteFromDialog(chosen.bottom);
    chosen.inside = ByteFromDialog(chosen.inside);
    LRESULT changed = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        const BorderCodes c = CodesOf(own[i]);
        BorderCodes next = c;
        for (int s = 0; s < 3; ++s)
            if (chosen.side[s] != kMixed) next.side[s] = chosen.side[s];
        if (chosen.bottom != kMixedByte) next.bottom = chosen.bottom;
        if (chosen.inside != kMixedByte) next.inside = chosen.inside;
        if (memcmp(&next, &c, sizeof c) == 0) continue;
        GreBorders written = {static_cast<uint32_t>(next.side[0]), static_cast<uint32_t>(next.side[1]),
                              static_cast<uint32_t>(next.side[2]), Fourth(own[i].bottom, next.bottom, next.inside)};
        SendItemMessage(inst, WM_GRE_SET_BORDERS, objects[i], &written);
        changed = 1;
    }
    if (changed) {
        RepaintCanvas(inst);
        RefreshRibbon(inst);
    }
    return changed;
}

// Colours of the selected fields and texts, or of the one selected line. The editor
// starts from the first object's colours; a colour the user changed goes to every
// object, the others stay as each object has them.
LRESULT EditSelectedColors(DesignerInstance* inst) {
    auto objects = SelectedOf(inst, GRE_KIND_FIELD);
    const bool line = objects.empty();
    if (line) objects = SelectedOf(inst, GRE_KIND_LINE);
    if (objects.empty() || (line && objects.size() != 1)) return 0;
    GreColorEditRecord passed = {};
    passed.kind = line ? GRE_KIND_LINE : GRE_KIND_FIELD;
    passed.background = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_COLOR1, 0, objects.front()));
    passed.border = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_COLOR2, 0, objects.front()));
    if (line)
        passed.alternate = static_cast<uint32_t>(SendEngine(inst, WM_GRE_LINE_GET_ALTERNATE, 0, objects.front()));
    else
        passed.text = static_cast<uint32_t>(SendEngine(inst, WM_GRE_GET_TEXT_COLOR, 0, objects.front()));
    GreColorEditRecord edited = passed;
    if (!SendEngine(inst, WM_GRE_EDIT_COLORS, reinterpret_cast<WPARAM>(inst->design), reinterpret_cast<LPARAM>(&edited)) ||
        memcmp(&edited, &passed, sizeof passed) == 0)
        return 0;
    for (uint32_t object : objects) {
        GreObjectBlock block = {};
        block.object = object;
        if (edited.background != passed.background) {
            block.value = edited.background;
            SendEngine(inst, WM_GRE_SET_COLOR1, 0, reinterpret_cast<LPARAM>(&block));
        }
        if (edited.border != passed.border) {
            block.value = edited.border;
            SendEngine(inst, WM_GRE_SET_COLOR2, 0, reinterpret_cast<LPARAM>(&block));
        }
        if (line && edited.alternate != passed.alternate)
            SendEngine(inst, WM_GRE_LINE_SET_ALTERNATE, edited.alternate, object);
        if (!line && edited.text != passed.text) {
            block.value = edited.text;
            SendEngine(inst, WM_GRE_SET_TEXT_COLOR, 0, reinterpret_cast<LPARAM>(&block));
        }
    }
    SendEngine(inst, WM_GRE_SET_MODIFIED, 1);
    RepaintCanvas(inst);
    RefreshRibbon(inst);
    return 1;
}

namespace {

// An export that wrote nothing says why: a range that begins after the last page, or the
// file and the reason it could not be written.
void TellNothingWritten(const DesignerInstance* inst, const GreOutputRequest& request, DWORD error) {
    char text[256] = {}, caption[64] = "VELMORA Fanteska";
    LoadStringA(inst->module, IDS_DSN_CAPTION, caption, sizeof caption);
    std::string message;
    if (request.result == GRE_OUTPUT_BAD_RANGE) {
        char format[128] = {};
        LoadStringA(inst->module, IDS_DSN_PAGES_PAST_END, format, sizeof format);
        std::snprintf(text, sizeof text, format, static_cast<int>(request.firstPage));
        message = text;
    } else {
        LoadStringA(inst->module, IDS_DSN_PAGES_NOT_WRITTEN, text, sizeof text);
        const std::string file(request.fileName, strnlen(request.fileName, sizeof request.fileName));
        message = std::string(text) + "\n\n" + GreFileFaultText(file.c_str(), error);
    }
    // The box's loop holds the instance; nothing of the window is used after it.
    const LoopHold<DesignerInstance> loop(const_cast<DesignerInstance*>(inst));
    modalloop::Run(inst->design, IDOK, [&] {
        return MessageBoxA(inst->design, message.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
    });
}

}  // namespace

// 75: the pages as a rich or plain text file; 76: the pages on the clipboard. In design
// mode the run is opened after the dialog: a run opened before it has no page yet, and
// the dialogs then offered (and for 76 chose) "current page" 0, which wrote nothing.
LRESULT ExportCommand(DesignerInstance* inst, UINT command) {
    if (!inst->report || !inst->printerIC) return 0;
    GreOutputRequest request = {};
    request.owner = HandleToULong(inst->design);
    if (command == DSNCMD_EXPORTTEXT) {
        GreSaveOutputRequest choice = {};
        choice.allPages = 1;
        // The dialog starts where Save As starts, with the report's name.
        const std::string suggested = SaveAsFolder(inst) + "\\" + (inst->title[0] ? inst->title : "");
        lstrcpynA(choice.fileName, suggested.c_str(), sizeof choice.fileName);
        if (!SendEngine(inst, WM_GRE_SAVE_OUTPUT_DIALOG, reinterpret_cast<WPARAM>(inst->design),
                        reinterpret_cast<LPARAM>(&choice)))
            return 0;
        request.allPages = static_cast<uint32_t>(choice.allPages);
        request.firstPage = choice.firstPage;
        request.lastPage = choice.lastPage;
        request.format = choice.format;
        lstrcpynA(request.fileName, choice.fileName, sizeof request.fileName);
        OutputRun run(inst);
        if (!run.ok()) return 0;
        SetLastError(NO_ERROR);
        const LRESULT written = SendEngine(inst, WM_GRE_SAVE_OUTPUT, 0, reinterpret_cast<LPARAM>(&request));
        const DWORD error = GetLastError();
        if (!written) TellNothingWritten(inst, request, error);
        return written;
    }
    GreCopyPagesRecord choice = {};
    if (!SendEngine(inst, WM_GRE_COPY_PAGES_DIALOG, reinterpret_cast<WPARAM>(inst->design),
                    reinterpret_cast<LPARAM>(&choice)))
        return 0;
    request.allPages = static_cast<uint32_t>(choice.all);
    request.firstPage = choice.first;
    request.lastPage = choice.last;
    OutputRun run(inst);
    return run.ok() ? SendEngine(inst, WM_GRE_COPY_OUTPUT, 0, reinterpret_cast<LPARAM>(&request)) : 0;
}
