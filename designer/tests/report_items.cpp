/*
 * Sets up a Design window over the sample report and works on it with window messages. Items are
 * made and read by sending filled-in records to the engine window, while commands and selection go
 * to the Design window, as the host would send them. The engine names its objects by 32-bit
 * handles, and a handle got from one call, such as a new line's, is passed to the next. RealClick
 * stands apart from this: it puts input into the system queue and needs the window to be visible
 * at the point.
 */
#include "report_items.h"

#include <cstring>
#include <string>

#include "quorvel.h"

namespace dsntest {

namespace {

// The block can live on the stack because SendMessageA returns only after the message is handled.
// Answers come back through the pointer's target.
LRESULT SendOb(HWND engine, UINT message, uint32_t object, void* pointer) {
    GreObjectBlock ob = {};
    ob.object = object;
    ob.pointer = pointer;
    return SendMessageA(engine, message, 0, reinterpret_cast<LPARAM>(&ob));
}

}  // namespace

SampleDesign::SampleDesign() {
    DesignCreateRecord record = Record(VELMORA_SAMPLE_REPORT);
    // Numbering starts at 1, so entry 0 is left as Record made it. Command 7 gets menu id 5007,
    // the same sum Menu sends.
    for (UINT n = 1; n < DSN_COMMAND_COUNT; ++n) record.commandIds[n] = static_cast<uint16_t>(kMenuBase + n);
    design = CreateDesign(frame.hwnd(), &record);
    engine = EngineOf(design);
    // The ribbon, ruler and canvas are built on leaving the preview.
    SendMessageA(design, WM_DSN_COMMAND, DSNCMD_CLOSEPREVIEW, 0);
    // The commands take the Design window's focus, not a ribbon field's.
    SetFocus(design);
    Pump();
}

SampleDesign::~SampleDesign() {
    // Items added by a test must not leave the report marked as modified when the window goes. The
    // frame, being a member, is destroyed only after this body, so it outlives its Design window.
    SendMessageA(engine, WM_GRE_SET_MODIFIED, 0, 0);
    DestroyWindow(design);
    Pump();
}

uint32_t AddLine(HWND engine, uint32_t block, uint32_t after) {
    GreLineCreateRecord line = {};
    line.block = block;
    line.after = after;
    return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_LINE_CREATE, 0, reinterpret_cast<LPARAM>(&line)));
}

uint32_t AddField(HWND engine, uint32_t line, uint32_t after, uint32_t left, uint32_t width) {
    GreFieldCreateRecord f = {};
    f.line = line;
    f.after = after;
    f.left = left;
    f.width = width;
    f.dropDown = -1;
    return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_FIELD_CREATE, 0, reinterpret_cast<LPARAM>(&f)));
}

uint32_t SampleDesign::NewItem(UINT createMessage, uint32_t block, int32_t left, int32_t top) const {
    GreItemCreateRecord spec = {};
    spec.block = block;
    spec.left = left;
    spec.top = top;
    spec.width = 500;
    spec.height = 100;
    return static_cast<uint32_t>(SendMessageA(engine, createMessage, 0, reinterpret_cast<LPARAM>(&spec)));
}

uint32_t SampleDesign::NewGraph(uint32_t block, int32_t left, int32_t top) const {
    GreGraphInfo info = {};
    info.block = block;
    info.left = left;
    info.top = top;
    info.width = 1500;
    info.height = 150;
    return static_cast<uint32_t>(SendMessageA(engine, WM_GRE_GRAPH_CREATE, 1, reinterpret_cast<LPARAM>(&info)));
}

std::vector<uint32_t> SampleDesign::LinesOf(uint32_t block) const {
    std::vector<uint32_t> lines;
    GreBlockInfo info = {};
    SendOb(engine, WM_GRE_BLOCK_GET_INFO, block, &info);
    // The chain ends at a zero handle. The limit of 1000 stops the walk if the links ever form a
    // ring, and a line whose query fails is still in the result.
    for (uint32_t line = info.firstLine; line && lines.size() < 1000;) {
        lines.push_back(line);
        GreLineInfo li = {};
        if (!SendOb(engine, WM_GRE_LINE_GET_INFO, line, &li)) break;
        line = li.next;
    }
    return lines;
}

void SampleDesign::SetStops(uint32_t field, std::initializer_list<Stop> stops) const {
    // The count and its entries travel in one block, so the buffer is sized for the header plus
    // one entry per stop. An empty list sends a count of 0.
    std::vector<uint8_t> bytes(sizeof(GreTabSettings) + stops.size() * sizeof(GreTabEntry));
    auto* tabs = reinterpret_cast<GreTabSettings*>(bytes.data());
    tabs->count = static_cast<int16_t>(stops.size());
    int i = 0;
    for (const Stop& s : stops) tabs->entries[i++] = GreTabEntry{s.position, s.width, GRE_ADJUST_LEFT, 0, 0};
    SendOb(engine, WM_GRE_FIELD_SET_TABS, field, tabs);
}

std::vector<Stop> SampleDesign::StopsOf(uint32_t field) const {
    const auto count = static_cast<int16_t>(SendMessageA(engine, WM_GRE_FIELD_GET_TAB_COUNT, 0, field));
    // A count of zero or less adds no entries to the buffer and gives an empty result without a
    // second query.
    std::vector<uint8_t> bytes(sizeof(GreTabSettings) + (count > 0 ? count : 0) * sizeof(GreTabEntry));
    auto* tabs = reinterpret_cast<GreTabSettings*>(bytes.data());
    tabs->count = count;
    std::vector<Stop> out;
    if (count > 0 && SendOb(engine, WM_GRE_FIELD_GET_TABS, field, tabs))
        for (int16_t i = 0; i < count; ++i) out.push_back({tabs->entries[i].position, tabs->entries[i].width});
    return out;
}

void SampleDesign::Select(std::initializer_list<uint32_t> objects) const {
    // Object 0 without Shift clears the selection. Shift then adds each object to those before it,
    // so an empty list just leaves nothing selected.
    SendMessageA(design, WM_DSN_SELECTOBJECT, 0, 0);
    for (uint32_t object : objects) SendMessageA(design, WM_DSN_SELECTOBJECT, MK_SHIFT, object);
    Pump();
}

bool SampleDesign::Selected(uint32_t object) const {
    return SendMessageA(design, WM_DSN_SELECTIONHAS, 0, object) != 0;
}

LRESULT SampleDesign::Menu(UINT command) const {
    // The answer is kept before pumping, so messages the command posted are dispatched by the time
    // the caller sees it.
    const LRESULT result = SendMessageA(design, WM_COMMAND, MAKEWPARAM(kMenuBase + command, 0), 0);
    Pump();
    return result;
}

std::vector<int32_t> SampleDesign::RulerStops() const {
    HWND ruler = GetDlgItem(design, 321);
    // The first message gives the size, the second fills the array and is skipped when there is
    // nothing to fill.
    std::vector<int32_t> stops(static_cast<size_t>(SendMessageA(ruler, CTL_RULER_GET_TAB_COUNT, 0, 0)));
    if (!stops.empty()) SendMessageA(ruler, CTL_RULER_GET_TABS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
    return stops;
}

HWND SampleDesign::BlockWindow(int row, int slot) const {
    // Ids run row by row within a slot: slot 1, row 2 is GRE_GROUP_ROWS + 2. A row of
    // GRE_GROUP_ROWS or more would name a window of the next slot.
    return GetDlgItem(GetDlgItem(design, 1003), slot * GRE_GROUP_ROWS + row);
}

namespace {

INPUT Key(WORD key, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

INPUT Mouse(DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}

}  // namespace

std::string BitmapFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + name;
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = 2;
    info.biHeight = 2;
    info.biPlanes = 1;
    info.biBitCount = 24;
    // Two pixels of 3 bytes make 6, padded to 8 because bitmap rows end on a 4-byte boundary; two
    // rows give 16.
    const uint8_t pixels[16] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};  // rows of 8 bytes
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    // The headers take 14 + 40 bytes, so the pixels start at 54 and the file is 70 bytes long.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + sizeof pixels;
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, &file, sizeof file, &written, nullptr);
    WriteFile(out, &info, sizeof info, &written, nullptr);
    WriteFile(out, pixels, sizeof pixels, &written, nullptr);
    CloseHandle(out);
    return path;
}

bool RealClick(HWND window, int x, int y, WPARAM keys) {
    HWND top = GetAncestor(window, GA_ROOT);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(top);
    Pump();
    POINT p = {x, y};
    ClientToScreen(window, &p);
    // A child window or another topmost window at the point also counts as a miss, and no input is
    // sent then.
    if (WindowFromPoint(p) != window) return false;
    SetCursorPos(p.x, p.y);
    Pump();
    std::vector<INPUT> inputs;
    if (keys & MK_CONTROL) inputs.push_back(Key(VK_CONTROL, false));
    if (keys & MK_SHIFT) inputs.push_back(Key(VK_SHIFT, false));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(Mouse(MOUSEEVENTF_LEFTUP));
    if (keys & MK_SHIFT) inputs.push_back(Key(VK_SHIFT, true));
    if (keys & MK_CONTROL) inputs.push_back(Key(VK_CONTROL, true));
    // The keys go up only after the press was taken, which reads them as it comes.
    const size_t pressed = inputs.size() - ((keys & MK_CONTROL) ? 1 : 0) - ((keys & MK_SHIFT) ? 1 : 0);
    // With Ctrl and Shift there are six inputs: the first four (both keys down, button down and
    // up) go now, the two key releases after the pump. Without keys both inputs go here and none
    // remain.
    SendInput(static_cast<UINT>(pressed), inputs.data(), sizeof(INPUT));
    Pump();
    SendInput(static_cast<UINT>(inputs.size() - pressed), inputs.data() + pressed, sizeof(INPUT));
    Pump();
    return true;
}

}  // namespace dsntest
