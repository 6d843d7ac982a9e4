// A small host program of the report writer: loads parvane.dll by name, builds a report
// through the engine messages (inputs, a break group, header, detail and footer lines
// with fields and a total), saves it as a report file, opens the file again in a new
// engine window and prints what it holds.
//
// Usage: report_demo [report file]   (default: sample.hvl in the current folder)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "exvoral.h"
#include "greproto.h"
#include "output_folder.h"

namespace {

// Drives the engine wholly by window messages: an Engine owns one hidden window, and the 32-bit
// result of a message is either a handle for later messages or a success flag. main loads both
// libraries and finds their calls, then build fills a first window and the report is saved. A
// second window loads the file, and printStructure walks it from inputs to groups, blocks, lines
// and fields. Formulas are parsed into the expression context that the engine itself gives, so
// build creates the report before it parses one.
constexpr char kEngineClass[] = "Velmora:Report:Engine";

// The expression library's calls, found by name as the host finds them.
struct Formulas {
    // The types are taken from the header's declarations, so signature and calling convention
    // follow it; decltype does not evaluate its operand, so no import of the function is needed.
    decltype(&GEEParseString) parse = nullptr;
    decltype(&GEEGetExpressionText) text = nullptr;
};

// T must be the exact function type of the export, since nothing checks it here. A missing name
// gives null, which main tests before the first call.
template <class T>
T entry(HMODULE module, const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

class Engine {
public:
    // HWND_MESSAGE makes a message-only window, never shown. The window class must be registered
    // by now, so the libraries are loaded first; otherwise the handle is null and operator bool
    // says so.
    Engine() : window_(CreateWindowA(kEngineClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    ~Engine() {
        if (window_) DestroyWindow(window_);
    }
    // A copy would hold the same window handle, and both destructors would destroy it.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    explicit operator bool() const { return window_ != nullptr; }

    // Takes a pointer or an integer as the last argument; only the C-style cast converts both.
    // SendMessageA returns after the message is handled, so records on the caller's stack can be
    // passed.
    template <typename T = LPARAM>
    uint32_t send(UINT message, WPARAM wParam = 0, T lParam = 0) const {
        return static_cast<uint32_t>(SendMessageA(window_, message, wParam, (LPARAM)(lParam)));
    }
    // Packs a handle and a pointer into one record for messages that need both. The pointer is
    // mostly a buffer for the engine to fill, hence the const_cast.
    uint32_t block(UINT message, uint32_t object, const void* pointer) const {
        GreObjectBlock ob = {};
        ob.object = object;
        ob.pointer = const_cast<void*>(pointer);
        return send(message, 0, &ob);
    }
    // Asks anew at each call rather than keeping the handle. The record holds it as an integer,
    // widened through uintptr_t to pointer size.
    HEC expressions() const {
        GrePageInfo info = {};
        block(WM_GRE_REPORT_GET_PAGE_INFO, 0, &info);
        return reinterpret_cast<HEC>(static_cast<uintptr_t>(info.expressions));
    }

private:
    HWND window_;
};

// The parsed expression's handle is narrowed to 32 bits, the form in which the field and total
// messages carry it.
uint32_t formula(const Engine& e, const Formulas& f, const char* text, const char* name = "") {
    GEEERROR error = {};
    LONG info = 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(f.parse(e.expressions(), text, name, &error, &info)));
}

// after is the handle of the input this one follows, 0 for the first. The record starts zeroed and
// one byte is held back from strncpy, so a name that is too long is cut but still ends in a null.
uint32_t addInput(const Engine& e, const char* name, uint16_t type, uint32_t after) {
    GreInputCreateRecord r = {};
    r.after = after;
    r.type = type;
    r.length = 20;
    std::strncpy(r.name, name, sizeof r.name - 1);
    return e.send(WM_GRE_INPUT_CREATE, 0, &r);
}

uint32_t addLine(const Engine& e, uint32_t block, uint32_t after = 0) {
    GreLineCreateRecord r = {};
    r.block = block;
    r.after = after;
    return e.send(WM_GRE_LINE_CREATE, 0, &r);
}

// after chains the fields of a line in the same way as inputs. left may be a position or
// GRE_AUTOMATIC; the width is always automatic.
uint32_t addField(const Engine& e, uint32_t line, uint32_t formula, uint32_t left, uint32_t after = 0,
                  const char* picture = "") {
    GreFieldCreateRecord r = {};
    r.line = line;
    r.after = after;
    r.left = left;
    r.width = GRE_AUTOMATIC;
    r.adjust = GRE_ADJUST_DEFAULT;
    r.formula = formula;
    std::strncpy(r.picture, picture, sizeof r.picture - 1);
    return e.send(WM_GRE_FIELD_CREATE, 0, &r);
}

// row goes into the low word and slot into the high word. row is one of the GRE_GROUP codes or a
// break level such as 1; a result of 0 means there is no such block.
uint32_t blockOf(const Engine& e, uint16_t row, uint16_t slot) {
    return e.send(WM_GRE_GET_BLOCK, 0, MAKELPARAM(row, slot));
}

bool build(const Engine& e, const Formulas& f) {
    // Sizes are in thousandths of an inch: 8500 by 11000 is a page of 8.5 by 11 inches.
    const GreReportCreateRecord page = {8500, 11000, 1000, 750, 1000, 750};
    if (!e.send(WM_GRE_REPORT_CREATE, 0, &page)) return false;
    e.send(WM_GRE_REPORT_SET_TEXT, 0, "Sales by region: a sample report");
    const uint32_t region = addInput(e, "Region", GRE_TYPE_STRING, 0);
    const uint32_t customer = addInput(e, "Customer", GRE_TYPE_STRING, region);
    const uint32_t amount = addInput(e, "Amount", GRE_TYPE_NUMBER, customer);
    addInput(e, "Ordered", GRE_TYPE_DATE, amount);
    // The one break level declared here is the 1 used below for the Region group, its header and
    // footer blocks, and the total's reset.
    e.send(WM_GRE_SET_BREAK_INPUT_COUNT, 1);

    // The report's own groups, the detail group and a break group on Region.
    for (uint16_t type : {GRE_GROUP_REPORT, GRE_GROUP_PAGE, GRE_GROUP_DETAIL}) {
        GreGroupCreateRecord group = {type, 0, 0};
        if (!e.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &group)) return false;
    }
    GreGroupCreateRecord byRegion = {1, region, 0};
    if (!e.send(WM_GRE_GROUP_CREATE_WITH_BLOCKS, 0, &byRegion)) return false;

    // A total of the amounts of each region.
    const uint32_t total = e.send(WM_GRE_TOTAL_CREATE, 0, "RegionTotal");
    // The pointer member carries the formula's handle itself as a number, not the address of
    // anything.
    e.block(WM_GRE_TOTAL_SET_FORMULA, total, reinterpret_cast<void*>(static_cast<uintptr_t>(formula(e, f, "Amount"))));
    e.send(WM_GRE_TOTAL_SET_KIND, 6, total);  // sum
    e.send(WM_GRE_TOTAL_SET_BREAK_LEVEL, 1, total);

    const uint32_t title = addLine(e, blockOf(e, GRE_GROUP_REPORT, GRE_SLOT_HEADER));
    // The inner single quotes make this a text constant of the formula language; without them the
    // words would be read as names.
    addField(e, title, formula(e, f, "'Sales by Region'"), 0);
    const uint32_t pageFooter = addLine(e, blockOf(e, GRE_GROUP_PAGE, GRE_SLOT_FOOTER));
    const uint32_t pageText = addField(e, pageFooter, formula(e, f, "'Page '"), 6000);
    // No fixed left: the page number is placed automatically, after the 'Page ' text it is chained
    // to.
    addField(e, pageFooter, formula(e, f, "PageNumber()"), GRE_AUTOMATIC, pageText);

    const uint32_t header = addLine(e, blockOf(e, 1, GRE_SLOT_HEADER));
    addField(e, header, formula(e, f, "'Region: ' & Region"), 0);

    const uint32_t detail = addLine(e, blockOf(e, GRE_GROUP_DETAIL, GRE_SLOT_DETAIL));
    const uint32_t c = addField(e, detail, formula(e, f, "Customer"), 250);
    const uint32_t d = addField(e, detail, formula(e, f, "Ordered"), 3000, c, "dd-MMM-yy");
    addField(e, detail, formula(e, f, "Amount"), 4500, d, "#,##0.00");

    const uint32_t footer = addLine(e, blockOf(e, 1, GRE_SLOT_FOOTER));
    const uint32_t label = addField(e, footer, formula(e, f, "'Total for the region'"), 250);
    // Same left and picture as the detail line's Amount, so the total stands under its column.
    addField(e, footer, formula(e, f, "RegionTotal"), 4500, label, "#,##0.00");
    return true;
}

void printStructure(const Engine& e, const Formulas& f) {
    char text[256];
    std::printf("inputs:\n");
    // The count is in the low word of the result; input indexes run from 1.
    const uint32_t inputs = e.send(WM_GRE_GET_INPUT_COUNT) & 0xFFFF;
    for (uint32_t i = 1; i <= inputs; ++i) {
        GreInputInfo info = {};
        e.block(WM_GRE_INPUT_GET_INFO, e.send(WM_GRE_INPUT_FROM_INDEX, i), &info);
        std::printf("  %u. %-10s type %u\n", i, info.name, info.type);
    }
    // Every row a group can stand in here, in printed order: report, page, break levels 1 to 8,
    // detail. For the report made by build, levels 2 to 8 have no group and are passed over.
    static const uint16_t rows[] = {GRE_GROUP_REPORT, GRE_GROUP_PAGE, 1, 2, 3, 4, 5, 6, 7, 8, GRE_GROUP_DETAIL};
    for (uint16_t row : rows) {
        if (!e.send(WM_GRE_GET_GROUP, 0, row)) continue;
        for (uint16_t slot : {GRE_SLOT_HEADER, GRE_SLOT_DETAIL, GRE_SLOT_FOOTER}) {
            const uint32_t block = blockOf(e, row, slot);
            if (!block) continue;
            char caption[GRE_BLOCK_CAPTION_SIZE] = {};
            e.block(WM_GRE_BLOCK_GET_CAPTION, block, caption);
            GreBlockInfo info = {};
            e.block(WM_GRE_BLOCK_GET_INFO, block, &info);
            std::printf("%s: %u line(s)\n", caption, info.lineCount);
            // Lines and fields are linked lists: the block gives the first line, each line its
            // first field and the next line, and a handle of 0 ends the walk.
            for (uint32_t line = info.firstLine, n = 1; line; ++n) {
                GreLineInfo li = {};
                e.block(WM_GRE_LINE_GET_INFO, line, &li);
                std::printf("  line %u:", n);
                for (uint32_t field = li.firstField; field;) {
                    GreFieldInfo fi = {};
                    // The caller supplies the text buffer. All fields share this one, so each is
                    // printed before the next is fetched.
                    fi.textBuffer = text;
                    fi.textSize = sizeof text;
                    e.block(WM_GRE_FIELD_GET_INFO, field, &fi);
                    // The picture is shown only when there is one: text Amount with picture
                    // #,##0.00 prints as [Amount as #,##0.00].
                    std::printf("  [%s%s%s]", text, fi.picture[0] ? " as " : "", fi.picture);
                    field = fi.next;
                }
                std::printf("\n");
                line = li.next;
            }
        }
    }
    // Looked up by name, because handles from the window that built the report mean nothing in
    // this one.
    const uint32_t total = e.send(WM_GRE_FIND_TOTAL, 0, "RegionTotal");
    char name[GRE_XTAB_TEXT_SIZE] = {};
    e.block(WM_GRE_TOTAL_GET_NAME, total, name);
    // Clears the last field's text, which would otherwise be printed as the total's formula if the
    // call below wrote nothing.
    text[0] = '\0';
    f.text(e.expressions(), reinterpret_cast<HEXP>(static_cast<uintptr_t>(e.send(WM_GRE_TOTAL_GET_FORMULA, 0, total))),
           sizeof text, text);
    std::printf("total %s: kind %u of %s, reset at break level %u\n", name, e.send(WM_GRE_TOTAL_GET_KIND, 0, total) & 0xFFFF,
                text, e.send(WM_GRE_TOTAL_GET_BREAK_LEVEL, 0, total) & 0xFFFF);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "sample.hvl";
    // A bare name such as sample.hvl has no folder part, so nothing is made; for out\a.hvl the
    // folder out is made.
    if (!demo::OutputFolderOf(path)) return 1;
    HMODULE parvane = LoadLibraryA("parvane.dll");
    HMODULE exvoral = LoadLibraryA("exvoral.dll");
    if (!parvane || !exvoral) {
        std::printf("parvane.dll or exvoral.dll did not load\n");
        return 1;
    }
    Formulas f;
    f.parse = entry<decltype(f.parse)>(exvoral, "GEEParseString");
    f.text = entry<decltype(f.text)>(exvoral, "GEEGetExpressionText");
    using Describe = BOOL(WINAPI*)(LPCSTR, LPSTR, WORD);
    const auto describe = entry<Describe>(parvane, "GreGetReportFileDesc");
    if (!f.parse || !f.text || !describe) return 1;

    {
        // The scope destroys the first window before the file is opened, so what is printed later
        // comes from the file alone.
        Engine engine;
        if (!engine || !build(engine, f)) {
            std::printf("the report could not be built\n");
            return 1;
        }
        if (!engine.send(WM_GRE_REPORT_SAVE, 1, path.c_str())) {
            std::printf("the report could not be saved as %s\n", path.c_str());
            return 1;
        }
        std::printf("saved %s\n", path.c_str());
    }
    char description[128] = {};
    describe(path.c_str(), description, sizeof description);
    std::printf("its description: \"%s\"\n", description);

    Engine opened;
    // Also catches a second window that could not be made: a message sent to a null window gives
    // 0.
    if (!opened.send(WM_GRE_REPORT_LOAD_FILE, 0, path.c_str())) {
        std::printf("the report could not be opened\n");
        return 1;
    }
    std::printf("opened %s again, modified: %u\n\n", path.c_str(), opened.send(WM_GRE_GET_MODIFIED));
    printStructure(opened, f);
    return 0;
}
