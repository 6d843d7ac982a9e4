// Kept pages: served again without running the data, going back and to the last page,
// dropped when the zoom changes; the page count; painting the current page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "failing_allocation.h"
#include "grectx.h"
#include "greheld.h"
#include "grepagefill.h"
#include "page_fixture.h"
#include "wendrix.h"

namespace {

std::vector<std::pair<std::string, std::string>> rowsOf(int count) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < count; ++i) {
        std::string name("Row ");
        name.append(std::to_string(i + 1));
        rows.emplace_back(name, std::to_string(i));
    }
    return rows;
}

// Enough rows for three pages.
struct ThreePages : ListReport {
    explicit ThreePages(bool keep) {
        send(WM_GRE_SET_CACHE_PAGES, keep ? 1 : 0);
        const int per = 9000 / MetricsOfLine(*this, detailLine).height;
        rows(rowsOf(2 * per + 3));
    }
};

// A report of one page a row: the detail line is taller than half the page.
struct PageARow : ListReport {
    explicit PageARow(int count, int first = 1) {
        send(WM_GRE_SET_CACHE_PAGES, 1);
        send(WM_GRE_SET_MINIMUM_HEIGHT, 6000, static_cast<LPARAM>(detailLine));
        host.rows.reserve(static_cast<size_t>(count));
        for (int i = first; i < first + count; ++i) host.rows.push_back(Row{"Row " + std::to_string(i), std::to_string(i)});
    }
};

// The current page played into a bitmap of the screen's resolution, its pixels (three
// bytes each, rows top first), and what the play answered.
struct PlayedPage {
    LRESULT answer = -1;
    std::vector<uint8_t> bgr;
    // Pixels darker than mid grey: the page's ink.
    size_t ink() const {
        size_t n = 0;
        for (size_t i = 0; i + 2 < bgr.size(); i += 3) n += bgr[i] + bgr[i + 1] + bgr[i + 2] < 3 * 128;
        return n;
    }
};

// A bitmap of the page's size at the screen's resolution, made once, that pages are
// played into.
class PageCanvas {
public:
    PageCanvas() {
        HDC screen = GetDC(nullptr);
        width_ = MulDiv(8500, GetDeviceCaps(screen, LOGPIXELSX), 1000);
        height_ = MulDiv(11000, GetDeviceCaps(screen, LOGPIXELSY), 1000);
        ReleaseDC(nullptr, screen);
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
        dc_ = CreateCompatibleDC(nullptr);
        if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
    }
    ~PageCanvas() {
        if (old_) SelectObject(dc_, old_);
        if (dc_) DeleteDC(dc_);
        if (bitmap_) DeleteObject(bitmap_);
    }
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;
    bool ready() const { return old_ != nullptr; }

    // The current page played on white.
    PlayedPage play(const Report& r) {
        PlayedPage p;
        if (!ready()) {
            ADD_FAILURE() << "no bitmap to play the page into";
            return p;
        }
        RECT all = {0, 0, width_, height_};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        p.answer = r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc_));
        GdiFlush();
        const int stride = (width_ * 3 + 3) & ~3;
        p.bgr.resize(static_cast<size_t>(width_) * height_ * 3);
        for (int y = 0; y < height_; ++y)
            std::memcpy(&p.bgr[static_cast<size_t>(y) * width_ * 3], static_cast<uint8_t*>(bits_) + y * stride,
                        static_cast<size_t>(width_) * 3);
        return p;
    }

private:
    int width_ = 0, height_ = 0;
    void* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The process's table of GDI objects filled with brushes while it lives, `room` slots
// left free.
class FullGdiTable {
public:
    explicit FullGdiTable(size_t room) {
        for (int i = 0; i < 200000; ++i) {
            HBRUSH brush = CreateSolidBrush(RGB(i & 255, (i >> 8) & 255, 7));
            if (!brush) {
                full_ = true;
                break;
            }
            brushes_.push_back(brush);
        }
        for (size_t i = 0; i < room && !brushes_.empty(); ++i) {
            DeleteObject(brushes_.back());
            brushes_.pop_back();
        }
    }
    ~FullGdiTable() {
        for (HBRUSH brush : brushes_) DeleteObject(brush);
    }
    FullGdiTable(const FullGdiTable&) = delete;
    FullGdiTable& operator=(const FullGdiTable&) = delete;
    bool full() const { return full_; }

private:
    std::vector<HBRUSH> brushes_;
    bool full_ = false;
};

// Pages kept past what the system's table of drawing objects holds (65 536), and past
// where pages kept as the system's metafiles played blank (24 445) and left no room for
// a memory context (78 223): 100 000, or VELMORA_KEPT_PAGES.
int keptPageCount() {
    char value[16] = {};
    const DWORD n = GetEnvironmentVariableA("VELMORA_KEPT_PAGES", value, sizeof value);
    const int asked = n && n < sizeof value ? std::atoi(value) : 0;
    return asked > 0 ? asked : 100000;
}

// Each kept page plays what it showed when it was made, the last of tens of thousands
// and the first alike: the same pixels as the same row's page made alone.
TEST(KeptPages, TheLastOfTensOfThousandsPlaysAsMade) {
    const int count = keptPageCount();
    PageARow many(count);
    ASSERT_EQ(many.open(), 1);
    ASSERT_EQ(many.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    int pages = 1;
    while (many.send(WM_GRE_RUN_FILL_NEXT_PAGE)) ++pages;
    ASSERT_EQ(pages, count);
    PageCanvas canvas;
    const PlayedPage last = canvas.play(many);
    ASSERT_EQ(many.send(WM_GRE_GOTO_PAGE, 1), 1);
    const PlayedPage first = canvas.play(many);

    for (const auto& [page, played] : {std::pair{count, &last}, std::pair{1, &first}}) {
        SCOPED_TRACE("page " + std::to_string(page));
        PageARow alone(1, page);
        ASSERT_EQ(alone.open(), 1);
        ASSERT_EQ(alone.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
        const PlayedPage made = canvas.play(alone);
        EXPECT_EQ(made.answer, 1);
        ASSERT_GT(made.ink(), 50u) << "the row's texts show";
        EXPECT_EQ(played->answer, 1);
        EXPECT_EQ(played->ink(), made.ink());
        EXPECT_TRUE(played->bgr == made.bgr) << "the kept page shows what its row's page shows";
    }
    EXPECT_NE(last.bgr, first.bgr) << "each page shows its own row";
    // Any kept page is reached at once, with its own texts.
    auto firstText = [&] {
        const PageTexts texts = CurrentPageTexts(many);
        return texts.empty() ? std::string() : texts.front().text;
    };
    ASSERT_EQ(many.send(WM_GRE_GOTO_PAGE, count / 2), 1);
    EXPECT_EQ(firstText(), "Row " + std::to_string(count / 2));
    EXPECT_EQ(many.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(firstText(), "Row " + std::to_string(count / 2 + 1));
}

// With the process's table of GDI objects full, a page whose metafile or font cannot be
// made is no page drawn: the play answers 0 (no slot free; one, for the metafile but not
// its font). Two free slots hold both, and the page plays whole.
TEST(PagePainting, APageWhoseObjectsCannotBeMadeIsNotAnsweredAsDrawn) {
    PageARow r(2);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    PageCanvas canvas;
    const PlayedPage whole = canvas.play(r);
    ASSERT_EQ(whole.answer, 1);
    ASSERT_GT(whole.ink(), 50u);
    const struct {
        size_t room;
        LRESULT answer;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("free slots: " + std::to_string(c.room));
        PlayedPage played;
        {
            FullGdiTable full(c.room);
            ASSERT_TRUE(full.full());
            played = canvas.play(r);
        }
        EXPECT_EQ(played.answer, c.answer);
        if (c.answer) {
            EXPECT_TRUE(played.bgr == whole.bgr);
        }
    }
    const PlayedPage again = canvas.play(r);
    EXPECT_EQ(again.answer, 1);
    EXPECT_TRUE(again.bgr == whole.bgr);
}

namespace {
// The engine whose index of kept pages cannot grow (in parvane.dll, which runs the
// tests' engine windows): memory runs out for keeping pages past the index's first
// room (64).
GreEngineContext* g_indexCannotGrow = nullptr;
void* WINAPI reallocExceptTheIndex(void* block, uint32_t bytes) {
    if (g_indexCannotGrow && block && block == g_indexCannotGrow->pages.bookmarkIndex) return nullptr;
    return ToolsMemRealloc(block, bytes);
}
}  // namespace

// Memory runs out for keeping pages: the pages past the kept ones are still made one
// after another to the last, each with its own row and without running the data again;
// the user is told once; kept pages are still reached at once, and an unkept one is laid
// out again.
TEST(KeptPages, PagesThatCannotBeKeptAreStillMadeInOrder) {
    constexpr int kPages = 100, kKept = 64;
    PageARow r(kPages);
    ASSERT_EQ(r.open(), 1);
    g_indexCannotGrow = r.ctx();
    const ReplacedImport realloc(Parvane(), "wendrix.dll", "ToolsMemRealloc",
                                 reinterpret_cast<void*>(&reallocExceptTheIndex));
    ASSERT_TRUE(realloc.armed());
    auto firstText = [&] {
        const PageTexts texts = CurrentPageTexts(r);
        return texts.empty() ? std::string() : texts.front().text;
    };
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    for (int page = 2; page <= kPages; ++page) {
        ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1) << "page " << page;
        ASSERT_EQ(firstText(), "Row " + std::to_string(page));
    }
    EXPECT_LE(r.host.firstCalls + r.host.nextCalls, kPages + 2) << "each row read once";
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), kPages);
    EXPECT_EQ(GreHeldMessagesWaiting(r.ctx()), 1u) << "told once";

    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, kKept), 1);
    EXPECT_EQ(firstText(), "Row " + std::to_string(kKept));
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, kKept + 1), 0) << "not kept";
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 0) << "the last page is not kept";
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(firstText(), "Row " + std::to_string(kKept + 1));
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(firstText(), "Row " + std::to_string(kKept + 2));
    g_indexCannotGrow = nullptr;
}

TEST(KeptPages, GoingBackAndForthServesThePagesWithoutRunningTheData) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    const std::vector<PageTexts> pages = AllPages(r);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    const int calls = r.host.firstCalls + r.host.nextCalls;
    r.take();

    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(CurrentPageTexts(r), pages[0]);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(CurrentPageTexts(r), pages[1]);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 1) << "the last page, known now";
    EXPECT_EQ(CurrentPageTexts(r), pages[2]);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 4), 0);
    EXPECT_EQ(r.host.firstCalls + r.host.nextCalls, calls) << "no row was asked for again";
    std::vector<uint32_t> shown;
    for (const Seen& s : r.take())
        if (s.action == GRE_NOTE_PAGE) shown.push_back(s.kind);
    EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3}));
}

TEST(KeptPages, TheLastPageIsKnownOnlyOnceTheReportIsDone) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1) << "the current page while the rest is not known";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1);
    // Forward again: page 2 is kept, page 3 is made.
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 0), 1);
}

// Pages are recorded in zoomed pixels: a change of the zoom in one direction only
// makes them stale too.
TEST(KeptPages, AnyChangeOfTheZoomDropsThem) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(AllPages(r).size(), 3u);
    const int calls = r.host.firstCalls;
    GreEngineContext* ctx = r.ctx();
    ctx->zoomActive = 1;
    ctx->zoomNumerator = 2;
    ctx->zoomDenominator = 1;
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, calls + 1) << "page 1 was made again";
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 1);
    // The same zoom again: served from the kept page.
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, calls + 1);
}

TEST(KeptPages, DiscardingThemLeavesNoPageUntilTheNextRequest) {
    ThreePages r(true);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_DISCARD_CACHED_PAGES), 1);
    EXPECT_EQ(r.ctx()->pages.metafile, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 1);
    DeleteDC(dc);
    EXPECT_EQ(r.send(WM_GRE_RUN_CLOSE), 1);
}

TEST(UnkeptPages, OnlyTheCurrentPageExistsAndTheRunGoesOnFromIt) {
    ThreePages r(false);
    ASSERT_EQ(r.open(), 1);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 0) << "nothing is kept";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 2);
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 1);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 3);
    // The first-page request starts the data again.
    const int first = r.host.firstCalls;
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    EXPECT_EQ(r.host.firstCalls, first + 1);
    EXPECT_EQ(CurrentPageTexts(r).front().text, "Row 1");
}

TEST(PagePainting, WithoutARunItSaysSoAndWithoutAPageItDrawsNothing) {
    ListReport r;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_GET_PAGE_COUNT), 0);
    r.rows(rowsOf(2));
    ASSERT_EQ(r.open(), 1);
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc)), 0) << "no page yet";
    ASSERT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 1);
    GrePagePlayOptions both = {1, 1};
    EXPECT_EQ(r.send(WM_GRE_PAGE_PLAY, reinterpret_cast<WPARAM>(dc), &both), 1);
    DeleteDC(dc);
}

TEST(PageRequests, WithoutARunTheyAnswerZero) {
    ListReport r;
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_FIRST_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_RUN_FILL_NEXT_PAGE), 0);
    EXPECT_EQ(r.send(WM_GRE_GOTO_PAGE, 1), 0);
    EXPECT_EQ(r.send(WM_GRE_DISCARD_CACHED_PAGES), 1);
    GrePageRange bad = {0, 3}, one = {2, 2}, range = {2, 5};
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &bad), 0);
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &range), 1);
    EXPECT_EQ(r.ctx()->pages.rangeOn, 1);
    EXPECT_EQ(r.send(WM_GRE_SET_PAGE_RANGE, 0, &one), 1);
    EXPECT_EQ(r.ctx()->pages.rangeOn, 0) << "equal values switch the range off";
}

}  // namespace
