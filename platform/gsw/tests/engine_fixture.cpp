/*
 * Test support that draws charts through a table of engine functions and reads the selected page
 * back as pixels or placed texts for checking. A chart window makes its page on construction and
 * selects it for each drawing; the page readers take no page argument, so they see whichever page
 * was selected last. Pictures travel through a temporary file that is written, loaded and deleted,
 * and come back empty on failure. The remaining helpers judge the texts read from a page: whether
 * their boxes keep apart and whether a shortened text still stands for a full name.
 */
#include "engine_fixture.h"

#include "dib_capture.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>


namespace gswtest {

namespace {

const char* const kClass = "GswTestChart";

void registerClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kClass;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    done = true;
}

Image readBitmapFile(const std::string& path) {
    Image image;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return image;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    // 54 bytes are the two headers of a plain bitmap file; a shorter file would be read past its
    // end by the header lookups below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return image;
    auto u32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24; };
    const uint32_t offset = u32(10);
    const int w = static_cast<int>(u32(18)), h = static_cast<int>(u32(22));
    const int bpp = bytes[28];
    if (bpp != 24 || w <= 0 || h <= 0) return image;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, (15 + 3) with the low
    // two bits cleared gives 16.
    const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t(3);
    if (bytes.size() < offset + stride * h) return image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stored from the bottom up, so row 0 of the image is the last one in the
            // file; each pixel is stored blue, green, red. Negative heights were refused above.
            const uint8_t* p = &bytes[offset + (h - 1 - y) * stride + x * 3];
            image.pixels[static_cast<size_t>(y) * w + x] = RGB(p[2], p[1], p[0]);
        }
    return image;
}

std::string tempPath(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

}  // namespace

// The first call loads both libraries, binds the table and opens the session; later calls return
// the same table, so all windows share one session.
const GswTable& Engine() {
    static GswTable table = [] {
        GswTable t = {};
        HMODULE pages = LoadLibraryA("gswdll32.dll");
        HMODULE definition = LoadLibraryA("gswag32.dll");
        BindGswTable(t, pages, definition);
        if (t.GswOpenSession) t.GswOpenSession("", "C");
        return t;
    }();
    return table;
}

ChartWindow::ChartWindow(int width, int height) {
    registerClass();
    RECT r = {0, 0, width, height};
    // Width and height are for the client area, so the outer size is worked out first: with
    // one-pixel borders, 480 x 360 becomes a window of 482 x 362.
    AdjustWindowRect(&r, WS_POPUP | WS_BORDER, FALSE);
    window_ = CreateWindowExA(0, kClass, "chart", WS_POPUP | WS_BORDER | WS_VISIBLE, 20, 20, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    const GswTable& e = Engine();
    const double d = e.GswAdjustWindowScale(window_, e.GswQueryWindowScale(window_, 1000.0, 4096, 5, ""));
    page_ = e.GswCreatePage(window_, d, 0, 0, 0, 0);
}

ChartWindow::~ChartWindow() {
    // The page goes before the window it was created on. A negative handle means there is no page
    // to destroy.
    if (page_ >= 0) Engine().GswDestroyPage(page_);
    if (window_) DestroyWindow(window_);
}

void ChartWindow::Draw(const std::function<void(const GswTable&)>& define) {
    const GswTable& e = Engine();
    // Selected on each drawing, since another ChartWindow may have selected its own page in
    // between.
    e.GswSelectPage(page_, 0);
    e.GagBeginChart();
    define(e);
    e.GagEndChart();
}

bool ChartWindow::DrawWithin(double seconds, const std::function<void(const GswTable&)>& define) {
    return RunWithin(seconds, [&] { Draw(define); });
}

namespace {

DWORD WINAPI runWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return 0;
}

}  // namespace

bool RunWithin(double seconds, const std::function<void()>& work) {
    // The thread gets the address of the caller's function, not a copy, so the function must stay
    // alive while the thread runs it.
    HANDLE thread = CreateThread(nullptr, 0, runWork, const_cast<std::function<void()>*>(&work), 0, nullptr);
    if (!thread) return false;
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(seconds * 1000);
    bool ended = false;
    for (;;) {
        const DWORD now = GetTickCount();
        // The signed difference stays right when the tick count wraps past 32 bits: with deadline
        // 5 and now 0xFFFFFFF6, 15 ms are left.
        const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
        const DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            ended = true;
            break;
        }
        if (woke != WAIT_OBJECT_0 + 1) break;  // the time is up
        // The queue is emptied on each wake, because the wait reports only newly arrived input.
        // Without this, a drawing thread that sends a message to a window of this thread would
        // block until the deadline.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Work that has not ended by the deadline is caught in a loop: it is stopped, so
    // that the other cases can still be drawn and reported.
    if (!ended) TerminateThread(thread, 1);
    CloseHandle(thread);
    return ended;
}

Image PageBitmap() {
    const std::string path = tempPath("gsw-page.bmp");
    if (Engine().GswWriteFile(0, 0, 0, 0, GSW_FORMAT_DIB, 0, path.c_str()) != GSW_OK) return {};
    Image image = readBitmapFile(path);
    DeleteFileA(path.c_str());
    return image;
}

Image PageMetafile() {
    const std::string path = tempPath("gsw-page.wmf");
    if (Engine().GswWriteFile(0, 0, 0, 0, GSW_FORMAT_METAFILE, 0, path.c_str()) != GSW_OK) return {};
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while (f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    if (f) std::fclose(f);
    DeleteFileA(path.c_str());
    // A file that could not be opened leaves bytes empty and ends here too.
    if (bytes.size() < 40) return {};
    // The right and bottom of the box in the 22-byte placeable header serve as the size, which
    // takes the box to start at 0, 0. The metafile proper follows that header.
    const int w = static_cast<int16_t>(bytes[10] | bytes[11] << 8), h = static_cast<int16_t>(bytes[12] | bytes[13] << 8);
    HMETAFILE mf = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), bytes.data() + 22);
    if (!mf) return {};
    const auto rgb = MetafileRgb(mf, w, h);
    Image image;
    image.width = w;
    image.height = h;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) image.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    DeleteMetaFile(mf);
    return image;
}

std::vector<PageText> PageTexts() {
    const INT_PTR value = Engine().GswReadPageValue(GSW_PAGE_METAFILE);
    if (value == -1) return {};
    HMETAFILE mf = reinterpret_cast<HMETAFILE>(value);
    std::vector<PageText> out = PlacedTexts(mf);
    // The metafile handle belongs to the caller of GswReadPageValue, so it is freed here once the
    // texts are taken out.
    DeleteMetaFile(mf);
    return out;
}

bool Overlap(const RECT& a, const RECT& b) {
    // Right and bottom edges are exclusive: a box ending at 50 and one starting at 50 do not
    // overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void ExpectApartAndOnThePage(const std::vector<PageText>& texts, const Image& page, const std::string& name) {
    for (size_t i = 0; i < texts.size(); ++i) {
        const RECT& a = texts[i].box;
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= page.width && a.bottom <= page.height)
            << name << ": \"" << texts[i].text << "\" is cut at the page's edge";
        for (size_t j = i + 1; j < texts.size(); ++j) {
            RECT b = texts[j].box;
            // Shrinking one box tolerates a one-pixel overlap at an edge: a box ending at 50
            // passes beside one starting at 49.
            InflateRect(&b, -1, -1);
            EXPECT_FALSE(Overlap(a, b)) << name << ": \"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
        }
    }
}

std::vector<std::string> NumberedNames(int n, const std::string& stem) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(stem + std::to_string(i + 1));
    return out;
}

bool ReadsAs(const std::string& shown, const std::string& name) {
    if (shown == name) return true;
    // The pieces between the "...": each a piece of the name, in order; the first its
    // beginning and the last its end, unless the text starts or ends with "...".
    std::vector<std::string> pieces;
    for (size_t at = 0;;) {
        const size_t dots = shown.find("...", at);
        pieces.push_back(shown.substr(at, dots == std::string::npos ? std::string::npos : dots - at));
        if (dots == std::string::npos) break;
        at = dots + 3;
    }
    if (pieces.size() < 2) return false;
    size_t letters = 0;
    for (const auto& piece : pieces) letters += piece.size();
    // The dots must stand for at least one character. This also keeps the last piece shorter than
    // the name, so the subtraction for end cannot wrap below zero.
    if (letters >= name.size() || name.compare(0, pieces.front().size(), pieces.front()) != 0) return false;
    size_t at = pieces.front().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        // Taking the earliest match leaves the most room for the pieces that follow.
        const size_t found = name.find(pieces[i], at);
        if (found == std::string::npos) return false;
        at = found + pieces[i].size();
    }
    const std::string& last = pieces.back();
    const size_t end = name.size() - last.size();
    // The last piece may not reuse characters already matched: "a...d...de" fails for "abcde", as
    // end is 3 but matching has reached 4.
    if (end < at || name.compare(end, last.size(), last) != 0) return false;
    // After a beginning, an end reads from the start of a word or a number ("Series
    // wi...24" is not "Series with a long name 124"); a text that starts with "..." shows
    // a piece of the name wherever it parts.
    if (pieces.front().empty() || last.empty() || pieces.size() > 2) return true;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto alnum = [&](char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Both indexes are valid, as neither the first nor the last piece is empty here. A change
    // between letter and digit counts as a start, so "I...12" reads as "Item12", while "I...2"
    // does not.
    return !alnum(name[end - 1]) || digit(name[end - 1]) != digit(name[end]);
}

const PageText* FindText(const std::vector<PageText>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// The pointers lead into the caller's strings, so they hold only while those strings are neither
// changed nor destroyed.
std::vector<const char*> Texts(const std::vector<std::string>& texts) {
    std::vector<const char*> out;
    for (const auto& t : texts) out.push_back(t.c_str());
    return out;
}

}  // namespace gswtest
