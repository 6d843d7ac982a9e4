// Damaged report streams: a few thousand variants of sample streams, cut short, with
// lengths, counts and offsets set to edge values and with bytes flipped at random.
// Each is either refused with nothing left behind, or opened as a report that saves
// and opens again unchanged; none may crash the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "faultguard.h"
#include "file_fixture.h"
#include "grefo103.h"
#include "gremain.h"

namespace {

// Message boxes of the engine are not shown while this is alive: their dialog windows
// are refused at creation, and the boxes answer 0 at once.
struct NoDialogs {
    static LRESULT CALLBACK onCbt(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            char cls[16] = {};
            GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls);
            if (std::strcmp(cls, "#32770") == 0) return 1;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    NoDialogs() : hook(SetWindowsHookExA(WH_CBT, onCbt, nullptr, GetCurrentThreadId())) {}
    ~NoDialogs() { UnhookWindowsHookEx(hook); }
    HHOOK hook;
};

// An engine window that is only a message target: made and destroyed far faster
// than a window of the screen, which matters over thousands of loads.
struct Engine {
    Engine() : window(CreateWindowA(GRE_ENGINE_CLASS, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {}
    ~Engine() { DestroyWindow(window); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    LRESULT load(const Bytes& stream) const {
        HGLOBAL block = Global(stream);
        const LRESULT result = SendMessageA(window, WM_GRE_REPORT_LOAD_MEMORY, reinterpret_cast<WPARAM>(block), 0);
        GlobalFree(block);
        return result;
    }
    Bytes save() const {
        HGLOBAL block = nullptr;
        Bytes out;
        if (SendMessageA(window, WM_GRE_REPORT_SAVE_MEMORY, 1, reinterpret_cast<LPARAM>(&block))) out = BytesOf(block);
        if (block) GlobalFree(block);
        return out;
    }
    bool holdsReport() const { return GreContextOf(window) && GreContextOf(window)->report; }
    HWND window;
};

struct Variant {
    std::string name;
    Bytes stream;
};

// What became of one variant.
struct Outcome {
    const Bytes* stream = nullptr;
    LRESULT loaded = 0;
    bool leftReport = false;  // refused, yet a report stayed in the engine
    bool resaved = false;
    Bytes saved, savedAgain;
    bool reloaded = false;
};

void tryVariant(void* user) {
    auto* o = static_cast<Outcome*>(user);
    Engine engine;
    o->loaded = engine.load(*o->stream);
    if (!o->loaded) {
        o->leftReport = engine.holdsReport();
        return;
    }
    o->saved = engine.save();
    o->resaved = !o->saved.empty();
    if (!o->resaved) return;
    Engine again;
    o->reloaded = again.load(o->saved) != 0;
    if (o->reloaded) o->savedAgain = again.save();
}

// A variant's name (std::string concatenation trips a false warning of the compiler).
std::string Name(const char* format, const char* sample, size_t record, unsigned type, const char* what, size_t value) {
    char text[160];
    std::snprintf(text, sizeof text, format, sample, record, type, what, value);
    return text;
}

void addVariants(const char* sample, const Bytes& stream, std::vector<Variant>& out, std::mt19937& random) {
    const auto records = Records(stream);
    size_t at = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t length = records[i].bytes.size();
        const unsigned type = records[i].type;
        const char* format = "%s record %zu (type %u): %s %zu";
        // Cut short at its start and inside it.
        for (size_t cut : {size_t{0}, size_t{1}, size_t{4}, size_t{7}, length / 2, length - 1})
            out.push_back({Name(format, sample, i, type, "cut at", cut), Bytes(stream.begin(), stream.begin() + at + cut)});
        // Its length.
        for (uint32_t value : {0u, 1u, 7u, static_cast<uint32_t>(length - 1), static_cast<uint32_t>(length + 1),
                               0x7FFFFFFFu, 0xFFFFFFFFu}) {
            Bytes s = stream;
            Put32(s, at, value);
            out.push_back({Name(format, sample, i, type, "length", value), s});
        }
        // Counts, sizes and offsets: 16-bit words of its first 64 bytes, a few of them
        // in each record.
        const size_t words = (std::min<size_t>(length, 64) - 6) / 2;
        std::uniform_int_distribution<size_t> pick(0, words ? words - 1 : 0);
        for (int n = 0; n < 6 && words; ++n) {
            const size_t word = 6 + 2 * pick(random);
            for (uint16_t value : {uint16_t{0}, uint16_t{1}, uint16_t{0xFFFF}}) {
                if (Get16(stream, at + word) == value) continue;
                Bytes s = stream;
                Put16(s, at + word, value);
                out.push_back({Name(format, sample, i, type, value ? "a word set at" : "a word cleared at", word), s});
            }
        }
        at += length;
    }
    // Bytes flipped anywhere.
    std::uniform_int_distribution<size_t> place(0, stream.size() - 1);
    std::uniform_int_distribution<int> bits(1, 255), count(1, 3);
    for (int n = 0; n < 300; ++n) {
        Bytes s = stream;
        size_t first = 0;
        for (int k = count(random); k > 0; --k) {
            const size_t p = place(random);
            if (!first) first = p;
            s[p] ^= static_cast<uint8_t>(bits(random));
        }
        out.push_back({Name("%s flip %zu (%u): %s %zu", sample, static_cast<size_t>(n), 0, "first at", first), s});
    }
}

TEST(DamagedFileTest, DamagedStreamsAreRefusedOrOpenedWhole) {
    TempFolder folder("gre-damaged-tests");
    Bytes full, small;
    {
        FullReport r(folder);
        full = SaveToMemory(r.engine);
    }
    {
        SampleReport r;
        const uint32_t l = r.line(r.detail);
        r.field(l, r.formula("Name"));
        r.field(l, r.formula("Amount"), 3000);
        r.item(WM_GRE_BOX_CREATE, r.header1, 0, 0, 100, 100);
        small = SaveToMemory(r.engine);
    }
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(small.empty());
    std::mt19937 random(20240517);
    std::vector<Variant> variants;
    addVariants("full", full, variants, random);
    addVariants("small", small, variants, random);

    FaultGuard guard;
    NoDialogs quiet;
    int refused = 0, opened = 0, failures = 0;
    for (const Variant& v : variants) {
        Outcome o;
        o.stream = &v.stream;
        const DWORD fault = Guarded(tryVariant, &o);
        if (fault) {
            ADD_FAILURE() << v.name << ": fault 0x" << std::hex << fault;
            break;  // the engine's state is not to be trusted after a fault
        }
        bool failed = false;
        if (!o.loaded) {
            ++refused;
            failed = o.leftReport;
            EXPECT_FALSE(o.leftReport) << v.name << ": refused, but a report was left";
        } else {
            ++opened;
            failed = !o.resaved || !o.reloaded || o.saved != o.savedAgain;
            EXPECT_TRUE(o.resaved) << v.name << ": opened but cannot be saved";
            EXPECT_TRUE(o.reloaded) << v.name << ": opened, saved, but its save cannot be opened";
            EXPECT_TRUE(o.saved == o.savedAgain) << v.name << ": not the same report after a second save";
        }
        if (failed && ++failures >= 10) break;
    }
    std::printf("%zu damaged streams: %d refused, %d opened\n", variants.size(), refused, opened);
    EXPECT_GT(refused, 0);
}

}  // namespace
