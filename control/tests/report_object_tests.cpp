// The report object's insides: its archive image, the report table, and the item
// object's operations when the engine window is gone.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "api_fixture.h"
#include "cgrereport.h"

namespace {

std::vector<uint8_t> archived(CGREReport& report) {
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    report.Serialize(archive);
    return file.Bytes();
}

// Loads an image into a new report object: the archive's cause, or none.
int loadCause(const std::vector<uint8_t>& bytes, CGREReport& into, uint64_t* left = nullptr) {
    // Only the cause of a CArchiveException is turned into a result; anything else thrown would
    // end the test. The count of unread bytes is stored only after a load that succeeded, so a
    // caller's variable keeps its value on a refusal.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive archive(&file, CArchive::load);
    try {
        into.Serialize(archive);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    if (left) *left = archive.Remaining();
    return CArchiveException::none;
}

// Needs at least four bytes, which the caller checks first. They are copied in the machine's own
// byte order, so on Windows {100, 0, 0, 0} reads as 100.
uint32_t lengthOf(const std::vector<uint8_t>& bytes) {
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    return length;
}

}  // namespace

TEST(ReportObject, ArchiveImageIsTheLengthAndTheReport) {
    CGREReport report;
    ASSERT_EQ(report.OpenNew(), 1);
    const std::vector<uint8_t> bytes = archived(report);
    ASSERT_GT(bytes.size(), 4u);
    // The length does not count its own four bytes.
    EXPECT_EQ(lengthOf(bytes), bytes.size() - 4);

    // Deliberately smaller than a report. The call takes the address of the handle, and the block
    // behind it must afterwards have exactly the size of the report, neither the old 8 bytes nor
    // any spare room.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    ASSERT_EQ(report.SaveToMemory(&block), 1);
    ASSERT_EQ(GlobalSize(block), bytes.size() - 4);
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data() + 4, bytes.size() - 4), 0)
        << "the image is the report in its file format";
    GlobalUnlock(block);
    GlobalFree(block);

    // Loading reads exactly the length and the image, whatever follows.
    std::vector<uint8_t> followed = bytes;
    // Four bytes of some later object in the same archive. All four must still be unread after the
    // load, or that object would start in the wrong place.
    followed.insert(followed.end(), {'n', 'e', 'x', 't'});
    CGREReport loaded;
    uint64_t left = 0;
    ASSERT_EQ(loadCause(followed, loaded, &left), CArchiveException::none);
    EXPECT_EQ(left, 4u);
    EXPECT_NE(loaded.GetHandle(), 0u);
    EXPECT_EQ(archived(loaded), bytes) << "the loaded report stores the same image";
}

TEST(ReportObject, DamagedImagesAreRefused) {
    CGREReport report;
    ASSERT_EQ(report.OpenNew(), 1);
    const std::vector<uint8_t> bytes = archived(report);

    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        int cause;
    };
    std::vector<uint8_t> noReport = {100, 0, 0, 0};
    // The length is right, 100 bytes for 100, so the load gets past the reading and it is the
    // content that is refused. That gives the generic cause, while images that end too early give
    // endOfFile.
    noReport.resize(104, 0x5A);
    const Case cases[] = {
        {"one byte short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), CArchiveException::endOfFile},
        {"length only", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), CArchiveException::endOfFile},
        {"part of the length", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2), CArchiveException::endOfFile},
        {"a length beyond the archive", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}, CArchiveException::endOfFile},
        {"an empty image", {0, 0, 0, 0}, CArchiveException::genericException},
        {"not a report", noReport, CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        BoxAnswerer boxes;
        CGREReport into;
        EXPECT_EQ(loadCause(c.image, into), c.cause) << c.what;
        // A refused image must not leave the object with a report half made.
        EXPECT_EQ(into.GetHandle(), 0u) << c.what;
    }
}

TEST(ReportObject, StoringWithoutAReportWritesNothing) {
    CGREReport empty;
    // Not even a length of 0 is written. Such an image would be refused on loading, as the empty
    // image in DamagedImagesAreRefused is.
    EXPECT_TRUE(archived(empty).empty());
    HGLOBAL none = nullptr;
    EXPECT_EQ(empty.SaveToMemory(&none), 0);
}

TEST(ReportObject, TheReportTableFollowsTheEngineWindow) {
    // Declared outside the block, so the window can still be asked about once the report object is
    // gone.
    HWND engine = nullptr;
    {
        CGREReport report;
        EXPECT_EQ(report.GetEngineWindow(), nullptr);
        ASSERT_EQ(report.Create(), 1);
        engine = report.GetEngineWindow();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(CGREReport::FromEngineWindow(engine), &report);
        EXPECT_EQ(report.Create(), 1) << "a second create keeps the window";
        EXPECT_EQ(report.GetEngineWindow(), engine);
        EXPECT_EQ(CGREReport::FromApiHandle(report.GetApiHandle()), &report);
    }
    EXPECT_FALSE(IsWindow(engine));
    // The entry has to go together with the object; otherwise the lookup would hand out a pointer
    // to a report that no longer exists.
    EXPECT_EQ(CGREReport::FromEngineWindow(engine), nullptr);

    CGREReport kept;
    ASSERT_EQ(kept.Create(), 1);
    // Drops the entries alone. The report object is still alive here and has to end properly later
    // without finding itself in the table.
    ClearReportObjectMap();
    EXPECT_EQ(CGREReport::FromEngineWindow(kept.GetEngineWindow()), nullptr);
    EXPECT_TRUE(IsWindow(kept.GetEngineWindow())) << "emptying the table leaves the reports";
}

TEST(ReportObject, AdoptedWindowsStayTheAdopters) {
    CGREReport maker;
    ASSERT_EQ(maker.OpenNew(), 1);
    HWND engine = maker.GetEngineWindow();
    // Window and handle are both read while the maker still has them, since the adopter needs the
    // pair.
    const uint32_t handle = maker.GetHandle();
    maker.DetachWindow();
    EXPECT_TRUE(IsWindow(engine));
    {
        CGREReport adopter;
        EXPECT_EQ(adopter.AttachWindow(nullptr, handle), 0);
        EXPECT_EQ(adopter.AttachWindow(engine, 0), 0);
        ASSERT_EQ(adopter.AttachWindow(engine, handle), 1);
        // Refused even though window and handle are the same ones it already holds.
        EXPECT_EQ(adopter.AttachWindow(engine, handle), 0) << "one report per object";
        EXPECT_EQ(adopter.GetHandle(), handle);
        EXPECT_EQ(CGREReport::FromEngineWindow(engine), nullptr) << "an adopted window is not entered";
        GreMargins margins{};
        EXPECT_EQ(adopter.GetPageMargins(&margins), 1);
        // The left margin of a new report. Reading it through the adopter shows that its calls
        // reach the report the maker opened.
        EXPECT_EQ(margins.left, 1250);
        adopter.DetachWindow();
    }
    EXPECT_TRUE(IsWindow(engine)) << "the adopter let the window go";
    // Nobody owns the window after the second detach, so the test destroys it itself.
    DestroyWindow(engine);
}

TEST(ReportObject, ItemOperationsNeedALiveEngineWindow) {
    // Neither Create nor OpenNew has been called, so there is no engine window yet and the first
    // half of the test runs without one.
    CGREReport report;
    CGREBase none(&report);
    EXPECT_EQ(none.Destroy(), 1) << "nothing to delete";
    // The number stands for no real item. With a handle but no window Destroy must fail and keep
    // the handle, unlike the item without a handle above, where there is nothing to do and the
    // answer is 1.
    CGREBase orphan(&report, 77);
    EXPECT_EQ(orphan.Destroy(), 0);
    EXPECT_EQ(orphan.GetHandle(), 77u) << "the handle is kept";
    EXPECT_EQ(orphan.SetUserLong(5), 0);
    EXPECT_EQ(orphan.GetUserLong(), 0);

    ASSERT_EQ(report.OpenNew(), 1);
    const uint32_t reportHandle = report.GetHandle();
    // The report's own handle serves as the item here, so the user value is stored and read back
    // through a live window.
    CGREBase item(&report, reportHandle);
    item.SetUserLong(99);
    EXPECT_EQ(item.GetUserLong(), 99);
    EXPECT_TRUE(item.IsKindOf(RUNTIME_CLASS(CGREBase)));
    EXPECT_TRUE(report.IsKindOf(RUNTIME_CLASS(CGREBase)));
    EXPECT_TRUE(report.IsSerializable());

    // Deleting the model keeps the object and its window: a new report can be made.
    EXPECT_EQ(report.Destroy(), 1);
    EXPECT_EQ(report.GetHandle(), 0u);
    EXPECT_TRUE(IsWindow(report.GetEngineWindow()));
    EXPECT_EQ(report.CreateReport(), 1);
    EXPECT_NE(report.GetHandle(), 0u);
    EXPECT_EQ(report.CreateReport(), 0) << "one report at a time";
}

namespace {
struct CountingListener : CGREEventListener {
    int told = 0;
    // Counts whatever event arrives, so a total of 0 rules out every kind.
    void OnEvent(CGREEventSource*) override { ++told; }
};
}  // namespace

TEST(ReportObject, AWindowLetGoNoLongerTellsTheObjectsEvents) {
    CountingListener listener;
    HWND engine = nullptr;
    {
        CGREReport report;
        ASSERT_EQ(report.OpenNew(), 1);
        report.GetEventSink().AddListener(&listener);
        engine = report.GetEngineWindow();
        // Detaching has to cut the link from the window to the object's sink as well. The window
        // outlives both, and a notice sent along the old link would reach freed memory.
        report.DetachWindow();
    }
    ASSERT_TRUE(IsWindow(engine));
    // The object and its sink are gone; the window's notices must reach neither.
    EXPECT_EQ(SendMessageA(engine, WM_GRE_RUN_OPEN, 0, 0), 1);
    EXPECT_EQ(SendMessageA(engine, WM_GRE_RUN_CLOSE, 0, 0), 1);
    EXPECT_EQ(listener.told, 0);
    DestroyWindow(engine);
}

TEST(ReportObject, FormulaContextImageRestoresOnlyFromAWholeBlock) {
    CGREReport source;
    ASSERT_EQ(source.OpenNew(), 1);
    // Starts without a formula, and Parse then adds one under the name Kept. That name is how the
    // restored image is recognised at the end.
    CGEEExpression made(&source.GetFormulasObject(), nullptr);
    ASSERT_EQ(made.Parse("'kept'", "Kept"), 1);
    CMemFile file;
    {
        // The block ends the archive before the bytes are read, so that everything stored has
        // reached the file.
        CArchive archive(&file, CArchive::store);
        source.GetFormulasObject().Serialize(archive);
    }
    std::vector<uint8_t> bytes = file.Bytes();
    uint32_t size = 0;
    ASSERT_GE(bytes.size(), 4u);
    std::memcpy(&size, bytes.data(), 4);
    EXPECT_EQ(size, bytes.size() - 4);

    auto load = [](const std::vector<uint8_t>& image, CGREReport& into) {
        CMemFile in(image.data(), static_cast<UINT>(image.size()));
        CArchive archive(&in, CArchive::load);
        try {
            into.GetFormulasObject().Serialize(archive);
        } catch (const CArchiveException&) {
            return false;
        }
        return true;
    };
    CGREReport whole, cut;
    ASSERT_EQ(whole.OpenNew(), 1);
    ASSERT_EQ(cut.OpenNew(), 1);
    // Compared with the count from before the load rather than with 0, because a newly opened
    // report may already have formulas of its own.
    const LONG before = cut.GetFormulasObject().GetFormulaCount();
    EXPECT_FALSE(load(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), cut));
    EXPECT_EQ(cut.GetFormulasObject().GetFormulaCount(), before) << "a cut image restores nothing";
    EXPECT_TRUE(load(bytes, whole));
    const LONG count = whole.GetFormulasObject().GetFormulaCount();
    ASSERT_GT(count, 0);
    // Ordinals start at 0, so count - 1 is the last formula, and the assertion above keeps it from
    // becoming -1. The formula added last before storing must also come last after loading.
    CGEEExpression last(&whole.GetFormulasObject(), GEEHEXPFromOrdinal(whole.GetFormulasObject().GetHandle(), count - 1));
    CString name;
    last.GetName(name);
    EXPECT_STREQ(name, "Kept");
}

TEST(ReportObject, ARefusedLoadKeepsTheOpenReport) {
    ScratchFile file("rol");
    CGREReport report;
    ASSERT_EQ(report.OpenNew(), 1);
    // The file is written by this same report, so it is sound and the refusal below can only come
    // from the report that is open.
    ASSERT_EQ(report.SaveToFile(file.path()), 1);
    const uint32_t open = report.GetHandle();
    // The engine refuses a load while a report is open.
    EXPECT_EQ(report.LoadReportFile(file.path()), 0);
    EXPECT_EQ(report.GetHandle(), open);
    GreMargins margins{};
    // An unchanged handle alone would not show that the report still works, so its margins are
    // read as well.
    EXPECT_EQ(report.GetPageMargins(&margins), 1);
    EXPECT_EQ(margins.left, 1250);
}
