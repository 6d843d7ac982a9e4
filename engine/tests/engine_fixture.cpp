/*
 * Gives tests a live engine window, a report model built record by record, and recorders for what
 * comes back: notices, message boxes and enumeration visits. The model calls hand out record
 * handles that feed the next call, so a block handle goes into the line call and a line handle
 * into the field call; a row's group has to exist before its blocks. Box recording works through
 * variables shared with a hook procedure, so one recording runs at a time. Once all tests have
 * run, the engine's shut-down is itself checked.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "dialog_fixture.h"
#include "gremain.h"

HMODULE Parvane() {
    // Loaded on the first call and kept for the rest of the run. A failed load is kept too: later
    // calls return the same null without trying again.
    static HMODULE module = LoadLibraryA("parvane.dll");
    return module;
}

namespace {

// After every test: the engine's shut-down frees what the start made, and an engine
// window asked for later is refused cleanly instead of using what was freed.
class EngineShutdown : public ::testing::Environment {
    void TearDown() override {
        if (!Parvane()) return;
        using Proc = int(WINAPI*)(HINSTANCE);
        auto shutdown = reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(Parvane(), "GreEngineShutdown")));
        ASSERT_NE(shutdown, nullptr);
        EXPECT_EQ(shutdown(Parvane()), 1);
        // The second call checks that a repeated shut-down also reports 1.
        EXPECT_EQ(shutdown(Parvane()), 1);
        HWND late = CreateWindowA(GRE_ENGINE_CLASS, "CGre", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                                  nullptr);
        EXPECT_EQ(late, nullptr) << "an engine window made after the engine's shut-down";
        if (late) DestroyWindow(late);
    }
};
// Registered during static initialisation because the environment has to be known before the tests
// are run. GoogleTest owns and deletes the object; the variable exists only to make the call
// happen.
const auto* const g_shutdown = ::testing::AddGlobalTestEnvironment(new EngineShutdown);

}  // namespace

// The record travels as the creation parameter, which the window procedure receives in its create
// messages; the cast is there because CreateWindowA takes a non-const pointer. EXPECT does not
// stop the test, so window_ may stay null after a failure, which destroy() allows for.
EngineWindow::EngineWindow(const GreEngineCreateRecord* record) {
    EXPECT_NE(Parvane(), nullptr) << "parvane.dll did not load";
    window_ = CreateWindowA(GRE_ENGINE_CLASS, "CGre", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                            const_cast<GreEngineCreateRecord*>(record));
    EXPECT_NE(window_, nullptr) << "no engine window";
}

EngineWindow::~EngineWindow() { destroy(); }

// May be called early by a test and again by the destructor: the handle is cleared after the first
// call. IsWindow covers a window that has already gone by other means.
void EngineWindow::destroy() {
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    window_ = nullptr;
}

// The model --------------------------------------------------------------------------

uint32_t ModelBuilder::report() {
    auto* rec = static_cast<GreObjectHead*>(GreNewRecord(ctx_, GRE_KIND_REPORT, 10));
    ctx_->report = rec->handle;
    return rec->handle;
}

// The type doubles as the row index in the blocks table, where the group's handle goes into the
// GRE_GROUP_COLUMN slot. For break types groupCount becomes the highest type made so far, not the
// number of calls, so making the same break twice leaves it unchanged.
uint32_t ModelBuilder::group(uint16_t type) {
    auto* rec = static_cast<GreGroupRec*>(GreNewRecord(ctx_, GRE_KIND_GROUP, sizeof(GreGroupRec)));
    rec->level = type;
    rec->flags = GRE_GROUP_EXPANDED;
    ctx_->blocks[type][GRE_GROUP_COLUMN] = rec->head.handle;
    if (type >= GRE_GROUP_BREAK_FIRST && type <= GRE_GROUP_BREAK_LAST && type > ctx_->groupCount)
        ctx_->groupCount = type;
    return rec->head.handle;
}

// Call group() for the row first, since the block copies its group handle from the table. Heights
// differ by position so that tests can tell blocks apart: row 2, slot 3 gives 400 + 20 + 3 = 423.
// They stay distinct while slots are below 10; row 1, slot 10 and row 2, slot 0 both give 420.
uint32_t ModelBuilder::block(uint16_t row, uint16_t slot) {
    auto* rec = static_cast<GreBlockRec*>(GreNewRecord(ctx_, GRE_KIND_BLOCK, sizeof(GreBlockRec)));
    rec->row = row;
    rec->slot = slot;
    rec->group = ctx_->blocks[row][GRE_GROUP_COLUMN];
    rec->width = 7500;
    rec->height = 400 + row * 10 + slot;
    rec->widthPixels = 720;
    rec->heightPixels = 38;
    rec->flags = GRE_BLOCK_EXPANDED;
    ctx_->blocks[row][slot] = rec->head.handle;
    return rec->head.handle;
}

namespace {
// Appends a record at the end of a singly linked list.
template <typename Head>
void append(GreEngineContext* ctx, uint32_t& first, uint16_t kind, uint32_t handle) {
    // Handle 0 means an empty list or its end. The head is taken by reference, so this assignment
    // updates the owning record or context directly.
    if (!first) {
        first = handle;
        return;
    }
    auto* at = GreRecordAs<Head>(ctx, first, kind);
    while (at->next) at = GreRecordAs<Head>(ctx, at->next, kind);
    at->next = handle;
}

// A named record (input, variable, total, crosstab) appended to its list.
template <typename Head>
Head* appendNamed(GreEngineContext* ctx, uint16_t kind, uint32_t size, uint32_t& first, const char* name) {
    auto* rec = static_cast<Head*>(GreNewRecord(ctx, kind, size));
    std::strcpy(rec->name, name);
    append<Head>(ctx, first, kind, rec->head.handle);
    return rec;
}
}  // namespace

// The block pointer is fetched before the new record is made and used afterwards, so this relies
// on existing records staying in place while others are created.
uint32_t ModelBuilder::line(uint32_t blockHandle) {
    auto* block = GreRecordAs<GreBlockRec>(ctx_, blockHandle, GRE_KIND_BLOCK);
    auto* rec = static_cast<GreLineHead*>(GreNewRecord(ctx_, GRE_KIND_LINE, sizeof(GreLineRec)));
    rec->block = blockHandle;
    append<GreLineHead>(ctx_, block->firstLine, GRE_KIND_LINE, rec->head.handle);
    ++block->lineCount;
    return rec->head.handle;
}

uint32_t ModelBuilder::field(uint32_t lineHandle) {
    auto* line = GreRecordAs<GreLineHead>(ctx_, lineHandle, GRE_KIND_LINE);
    auto* rec = static_cast<GreFieldHead*>(GreNewRecord(ctx_, GRE_KIND_FIELD, sizeof(GreFieldRec)));
    rec->line = lineHandle;
    append<GreFieldHead>(ctx_, line->firstField, GRE_KIND_FIELD, rec->head.handle);
    return rec->head.handle;
}

// Graphs have their own head type and so their own branch; boxes and pictures share one. Any kind
// other than graph or box is put on the picture list.
uint32_t ModelBuilder::item(uint32_t blockHandle, uint16_t kind) {
    auto* block = GreRecordAs<GreBlockRec>(ctx_, blockHandle, GRE_KIND_BLOCK);
    if (kind == GRE_KIND_GRAPH) {
        auto* rec = static_cast<GreGraphHead*>(GreNewRecord(ctx_, kind, sizeof(GreGraphRec)));
        rec->block = blockHandle;
        append<GreGraphHead>(ctx_, block->firstGraph, kind, rec->head.handle);
        ++block->graphCount;
        return rec->head.handle;
    }
    auto* rec = static_cast<GreBlockItemHead*>(GreNewRecord(ctx_, kind, kind == GRE_KIND_BOX ? sizeof(GreBoxRec) : sizeof(GrePictureRec)));
    rec->block = blockHandle;
    append<GreBlockItemHead>(ctx_, kind == GRE_KIND_BOX ? block->firstBox : block->firstPicture, kind,
                             rec->head.handle);
    ++(kind == GRE_KIND_BOX ? block->boxCount : block->pictureCount);
    return rec->head.handle;
}

uint32_t ModelBuilder::box(uint32_t block) { return item(block, GRE_KIND_BOX); }
uint32_t ModelBuilder::picture(uint32_t block) { return item(block, GRE_KIND_PICTURE); }
uint32_t ModelBuilder::graph(uint32_t block) { return item(block, GRE_KIND_GRAPH); }

uint32_t ModelBuilder::input(const char* name) {
    auto* rec = appendNamed<GreInputHead>(ctx_, GRE_KIND_INPUT, 101, ctx_->firstInput, name);
    rec->dataType = GRE_TYPE_STRING;
    // Incremented before use, so positions follow creation order and the first input of a context
    // whose count is 0 gets position 1.
    rec->position = ++ctx_->inputCount;
    return rec->head.handle;
}

uint32_t ModelBuilder::variable(const char* name) {
    return appendNamed<GreVariableHead>(ctx_, GRE_KIND_VARIABLE, sizeof(GreVariableRec), ctx_->firstVariable, name)
        ->head.handle;
}

uint32_t ModelBuilder::total(const char* name) {
    return appendNamed<GreTotalHead>(ctx_, GRE_KIND_TOTAL, sizeof(GreTotalRec), ctx_->firstTotal, name)->head.handle;
}

uint32_t ModelBuilder::crosstab(const char* name) {
    return appendNamed<GreCrosstabHead>(ctx_, GRE_KIND_CROSSTAB, sizeof(GreCrosstabRec), ctx_->firstCrosstab, name)
        ->head.handle;
}

// Notices -------------------------------------------------------------------------

void CALLBACK NoticeLog::Callback(uintptr_t user, HWND engine, uint32_t object, uint32_t action, uint32_t kind,
                                  uint32_t parent, uint32_t parentId, uint32_t detail) {
    // The user value is the log's own address, so the log must outlive every notice registered
    // with it.
    auto* log = reinterpret_cast<NoticeLog*>(user);
    log->lastEngine = engine;
    const Seen s{user, object, action, kind, parent, parentId, detail};
    log->seen.push_back(s);
    // Runs after the notice is stored, so the reaction already finds it in seen. It gets the local
    // copy, which stays valid even if the reaction causes more notices and the vector reallocates.
    if (log->react) log->react(s);
}

// Message boxes -------------------------------------------------------------------

namespace {

HHOOK g_hook = nullptr;
std::vector<Box>* g_boxes = nullptr;
int g_answer = IDOK;

std::vector<HWND> g_open;  // boxes seen but not yet gone

LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam) {
    HWND box = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && g_boxes) {
        char cls[16] = {};
        GetClassNameA(box, cls, sizeof cls);
        // #32770 is the system's dialog class, so ordinary dialogs match as well as message boxes.
        // A box can be activated repeatedly; the g_open check makes sure it is answered once.
        if (std::strcmp(cls, "#32770") == 0 && std::find(g_open.begin(), g_open.end(), box) == g_open.end()) {
            g_open.push_back(box);
            // Handled once the box runs its own message loop, its text filled in.
            PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(g_answer), 0);
        }
    } else if (code == HCBT_DESTROYWND && g_boxes) {
        // The hook is called before the window is destroyed, so its caption and child controls can
        // still be read here. Boxes are therefore recorded in closing order: a nested one comes
        // before the one beneath it.
        auto it = std::find(g_open.begin(), g_open.end(), box);
        if (it != g_open.end()) {
            g_open.erase(it);
            Box seen;
            char text[512] = {};
            GetWindowTextA(box, text, sizeof text);
            seen.caption = text;
            // The text is the box's static control 0xFFFF; any static will do otherwise.
            text[0] = '\0';
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            seen.text = text;
            if (seen.text.empty()) seen.text = BoxText(box);
            g_boxes->push_back(seen);
        }
    }
    // The result is passed on because a nonzero return from this hook would block the activation
    // or destruction.
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

// The hook covers the calling thread only, so boxes raised on other threads are not recorded. Do
// not nest calls: the inner one clears g_boxes, which ends the outer recording.
std::vector<Box> WatchBoxes(const std::function<void()>& action, int answer) {
    std::vector<Box> boxes;
    g_boxes = &boxes;
    g_answer = answer;
    g_hook = SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId());
    action();
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_boxes = nullptr;
    return boxes;
}

std::vector<std::string> BoxEntries(HWND box) {
    char name[32] = {};
    GetClassNameA(box, name, sizeof name);
    // The system's combo boxes and the custom controls' ("QvCtrlComboBox").
    const bool combo = std::string(name).find("ComboBox") != std::string::npos || lstrcmpiA(name, "ComboBox") == 0;
    std::vector<std::string> out;
    // A window that does not know the message typically answers 0 and a list error is -1; both
    // give an empty result.
    const LRESULT count = SendMessageA(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(box, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
        // The length excludes the terminator, which the message also writes; it lands on the
        // string's own closing null. "Total" gives length 5 and six bytes written.
        std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
        SendMessageA(box, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        out.push_back(std::move(text));
    }
    return out;
}

VisitWindow::VisitWindow(UINT message) : message_(message) {
    static const ATOM kClass = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "EngineTestVisits";
        return RegisterClassA(&wc);
    }();
    window_ =
        CreateWindowA(MAKEINTATOM(kClass), "", 0, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // The window keeps this object's address, so the object must not move while the window exists.
    // Messages sent during creation arrive before this is set and go to the default procedure.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

VisitWindow::~VisitWindow() { DestroyWindow(window_); }

std::vector<uint32_t> VisitWindow::objects() const {
    std::vector<uint32_t> out;
    for (const GreEnumVisit& visit : visits) out.push_back(visit.object);
    return out;
}

LRESULT CALLBACK VisitWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<VisitWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == self->message_) {
        // The visit is copied, so the sender's structure only has to last for the call. lParam is
        // a plain pointer, so the sender must be in this process.
        self->visits.push_back(*reinterpret_cast<const GreEnumVisit*>(lParam));
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
