/*
 * Checks the counted handle tables behind text measuring: logical fonts, devices, and fonts
 * realized for a device, plain or zoomed. Zero is the failed handle. Adding or realizing an equal
 * font again gives the same handle with one more count, while each added device gets an entry of
 * its own, so the tests pair their calls with releases. The usual path is to add a font, realize
 * it for a device, measure, then release. Measures are in thousandths of an inch and are compared
 * within a few device pixels.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "drawing_layer.h"
#include "internal_errors.h"
#include "spmtables.h"

namespace {

// A logical font: height in hundredths of a point.
LOGFONTA Font(const char* face, LONG height, LONG weight = FW_NORMAL) {
    // Zeroed as a whole because a test compares the complete structure with memcmp. The zeros also
    // end the face name, as strncpy below writes at most LF_FACESIZE - 1 characters.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// GetObjectType gives 0 for a handle that no longer names a GDI object.
bool Alive(HGDIOBJ h) { return GetObjectType(h) != 0; }

using LogicalFonts = DrawingLayer;

TEST_F(LogicalFonts, EqualDescriptionsShareOneCountedEntry) {
    const LOGFONTA times = Font("Times New Roman", 1000);
    const uint32_t a = SpmAddFont(&times);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(SpmAddFont(&times), a);
    // Finding takes no count; the three releases further down balance only the three adds of this
    // description.
    EXPECT_EQ(SpmFindFont(&times), a);

    // Differences anywhere, also after the face's first letter, make new entries.
    const LOGFONTA tahoma = Font("Tahoma", 1000);
    const LOGFONTA bold = Font("Times New Roman", 1000, FW_BOLD);
    const uint32_t t = SpmAddFont(&tahoma);
    const uint32_t b = SpmAddFont(&bold);
    EXPECT_NE(t, a);
    EXPECT_NE(b, a);
    EXPECT_NE(b, t);
    const LOGFONTA tahomb = Font("Tahomb", 1000);
    // Differs from Tahoma in the last letter only. Finding it must fail and not settle for the
    // near match.
    EXPECT_EQ(SpmFindFont(&tahomb), 0u);

    // Bytes left behind the face's terminator do not make a font different.
    LOGFONTA stale = times;
    // "Times New Roman" has 15 characters with its terminator at index 15, so the junk starts
    // right behind it.
    std::memcpy(stale.lfFaceName + 16, "junk", 4);
    EXPECT_EQ(SpmAddFont(&stale), a);

    LOGFONTA out{};
    ASSERT_EQ(SpmGetLogFont(a, &out), 1);
    EXPECT_EQ(std::memcmp(&out, &times, sizeof out), 0);
    EXPECT_EQ(SpmGetLogFont(a, nullptr), 0);

    // Three adds, three releases: the entry is free, and the next font reuses it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SpmReleaseFont(a), 1);
    EXPECT_EQ(SpmFindFont(&times), 0u);
    EXPECT_EQ(SpmGetLogFont(a, &out), 0);
    // Releasing an entry that is already free is refused, so an extra release shows in the result.
    EXPECT_EQ(SpmReleaseFont(a), 0);
    const LOGFONTA arial = Font("Arial", 1200);
    EXPECT_EQ(SpmAddFont(&arial), a);
    // 99 lies beyond the entries made here and is refused like a freed one.
    EXPECT_EQ(SpmGetLogFont(99, &out), 0);
}

using Devices = DrawingLayer;

TEST_F(Devices, EachAddMakesItsOwnContext) {
    ASSERT_TRUE(SpmGetDisplayDC());
    const uint32_t a = SpmAddDevice("", "DISPLAY", "");
    const uint32_t b = SpmAddDevice("", "DISPLAY", "");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    HDC dcA = SpmGetDeviceDC(a);
    ASSERT_TRUE(dcA);
    EXPECT_NE(dcA, SpmGetDeviceDC(b));
    EXPECT_EQ(SpmReleaseDevice(a), 1);
    EXPECT_EQ(SpmGetDeviceDC(a), nullptr);
    // The release must delete the context itself, not just forget it in the table.
    EXPECT_EQ(GetObjectType(dcA), 0u);
    EXPECT_EQ(SpmReleaseDevice(a), 0);
    EXPECT_EQ(SpmReleaseDevice(b), 1);
    EXPECT_EQ(SpmReleaseDevice(0), 0);
    EXPECT_EQ(SpmAddDevice("", "NO SUCH DRIVER", ""), 0u);
}

TEST_F(Devices, FaceInfoComesFromTheFontLists) {
    const uint32_t screen = SpmAddDevice("", "DISPLAY", "");
    // 0xEE is a marker value that shows whether an output was written.
    BYTE pitch = 0xEE, charset = 0xEE;
    // The faces as the system lists them (Wine lists the Liberation faces under
    // their own names).
    ASSERT_EQ(SpmGetFaceInfo(screen, "Liberation Sans", &pitch, &charset), 1);
    // The high four bits hold the font family and the low two the pitch, so each part is masked
    // out before it is compared.
    EXPECT_EQ(pitch & 0xF0, FF_SWISS);
    EXPECT_EQ(charset, ANSI_CHARSET);
    ASSERT_EQ(SpmGetFaceInfo(screen, "Liberation Mono", &pitch, &charset), 1);
    EXPECT_EQ(pitch & 0xF0, FF_MODERN);
    EXPECT_EQ(pitch & 0x03, FIXED_PITCH);

    // Unknown (also by case): success with the outputs as they were.
    for (const char* face : {"No Such Face", "liberation sans"}) {
        pitch = 0xEE;
        charset = 0xEE;
        EXPECT_EQ(SpmGetFaceInfo(screen, face, &pitch, &charset), 1) << face;
        EXPECT_EQ(pitch, 0xEE) << face;
        EXPECT_EQ(charset, 0xEE) << face;
    }
    EXPECT_EQ(SpmGetFaceInfo(99, "Liberation Sans", &pitch, &charset), 0);
    SpmReleaseDevice(screen);
    // A released device is refused just as a handle that was never given out.
    EXPECT_EQ(SpmGetFaceInfo(screen, "Liberation Sans", &pitch, &charset), 0);
}

// Fonts realized on the screen and on the printer.
class RealizedFonts : public DrawingLayer {
protected:
    // The base class prepares the layer before devices are added, and TearDown goes the other way
    // round. If an ASSERT fails here, the test body is skipped but TearDown still runs.
    void SetUp() override {
        DrawingLayer::SetUp();
        screen = SpmAddDevice("", "DISPLAY", "");
        const PrinterNames p = DefaultPrinter();
        printer = SpmAddDevice(p.device.c_str(), p.driver.c_str(), p.port.c_str());
        ASSERT_NE(screen, 0u);
        ASSERT_NE(printer, 0u) << "the session's PDF printer";
    }
    void TearDown() override {
        SpmReleaseDevice(screen);
        SpmReleaseDevice(printer);
        DrawingLayer::TearDown();
    }
    // Leaves the caller with one count on the realized font, to be given back with
    // SpmReleaseRealizedFont.
    uint32_t Realize(uint32_t device, const LOGFONTA& lf) {
        const uint32_t font = SpmAddFont(&lf);
        const uint32_t r = SpmRealizeFont(device, font);
        SpmReleaseFont(font);  // the realized font does not need the count
        return r;
    }
    uint32_t screen = 0, printer = 0;
};

// Liberation Sans, which stands for Arial with the same metrics: per em 0.905
// ascent, 0.212 descent, 'W' 0.944 wide, 'i' 0.222 wide.
TEST_F(RealizedFonts, LiberationMetricsAtTwoSizes) {
    struct Device {
        const char* name;
        uint32_t handle;
        int ppi;
    } devices[] = {{"screen", screen, GetDeviceCaps(SpmGetDeviceDC(screen), LOGPIXELSY)},
                   {"printer", printer, GetDeviceCaps(SpmGetDeviceDC(printer), LOGPIXELSY)}};
    for (const Device& d : devices) {
        // Whole device pixels, in thousandths of an inch, round each measure.
        const double pixel = 1000.0 / d.ppi;
        int32_t lineHeight10 = 0;
        for (LONG points : {10, 20}) {
            SCOPED_TRACE(std::string(d.name) + " " + std::to_string(points) + " pt");
            const uint32_t r = Realize(d.handle, Font("Arial", points * 100));
            ASSERT_NE(r, 0u);
            TEXTMETRICA tm{};
            ASSERT_EQ(SpmGetTextMetrics(r, &tm), 1);
            const double em = points * 1000.0 / 72;  // 139 or 278
            // Height without internal leading is the em, the size that was asked for: 10 points
            // are 10 * 1000 / 72, about 139.
            EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, em, 1.5 * pixel);
            EXPECT_NEAR(tm.tmAscent, 0.905 * em, 1.5 * pixel);
            EXPECT_NEAR(tm.tmDescent, 0.212 * em, 1.5 * pixel);
            const int32_t lineHeight = SpmGetFontLineHeight(r);
            EXPECT_EQ(lineHeight, tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
            // The 10 point pass must come first, as the 20 point pass compares with its result.
            // Doubling that result doubles its rounding error too, hence the wider limit of 3
            // pixels.
            if (points == 10) lineHeight10 = lineHeight;
            else EXPECT_NEAR(lineHeight, 2 * lineHeight10, 3 * pixel);

            int32_t height = 0;
            EXPECT_NEAR(SpmGetTextWidth(r, "W", 1, &height), 0.944 * em, 1.5 * pixel);
            EXPECT_EQ(height, lineHeight);
            EXPECT_NEAR(SpmGetTextWidth(r, "i", 1, &height), 0.222 * em, 1.5 * pixel);
            // A text is as wide as the sum of its characters, also measured by the
            // device itself.
            const char* text = "Wide and narrow: WWiii";
            const int32_t n = static_cast<int32_t>(std::strlen(text));
            const int32_t width = SpmGetTextSize(r, text, n, &height);
            SIZE device{};
            HDC dc = SpmGetDeviceDC(d.handle);
            // MM_HIENGLISH makes the device answer in thousandths of an inch, the unit of the
            // tables.
            const int mode = SetMapMode(dc, MM_HIENGLISH);
            HGDIOBJ old = SelectObject(dc, SpmGetFontHandle(r));
            GetTextExtentPoint32A(dc, text, n, &device);
            // The font must leave the context before its release, since GDI does not delete a font
            // that is still selected. The mapping mode goes back because the context belongs to
            // the device entry and is used again.
            SelectObject(dc, old);
            SetMapMode(dc, mode);
            // Each character may be rounded by up to a pixel, so the limit grows with the length,
            // here 22 characters.
            EXPECT_NEAR(width, device.cx, n * pixel);
            SpmReleaseRealizedFont(r);
        }
    }
}

TEST_F(RealizedFonts, OneEntryPerDeviceAndFont) {
    const LOGFONTA lf = Font("Times New Roman", 1000);
    const uint32_t font = SpmAddFont(&lf);
    const uint32_t a = SpmRealizeFont(screen, font);
    // The same device and font give the same entry, now with two counts; the printer gets another
    // one.
    const uint32_t b = SpmRealizeFont(screen, font);
    const uint32_t p = SpmRealizeFont(printer, font);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_NE(p, a);
    HFONT hfont = SpmGetFontHandle(a);
    ASSERT_TRUE(hfont);
    EXPECT_EQ(SpmFindRealizedFont(hfont), a);
    LOGFONTA made{};
    GetObjectA(hfont, sizeof made, &made);
    // 1000 hundredths of a point are 1000 * 1000 / 7200, or 139 thousandths of an inch. The minus
    // sign asks GDI for that em height rather than for the cell height.
    EXPECT_EQ(made.lfHeight, -139);
    EXPECT_EQ(made.lfOutPrecision, OUT_TT_PRECIS);

    EXPECT_EQ(SpmReleaseRealizedFont(a), 1);
    // One count is left, so the handle must be unchanged. The next release drops the last count
    // and deletes the GDI font.
    EXPECT_EQ(SpmGetFontHandle(a), hfont);
    EXPECT_EQ(SpmReleaseRealizedFont(a), 1);
    EXPECT_EQ(SpmGetFontHandle(a), nullptr);
    EXPECT_EQ(SpmGetFontLineHeight(a), 0);
    EXPECT_FALSE(Alive(hfont));
    EXPECT_EQ(SpmFindRealizedFont(hfont), 0u);
    EXPECT_EQ(SpmReleaseRealizedFont(a), 0);
    EXPECT_EQ(SpmRealizeFont(screen, 999), 0u);
    EXPECT_EQ(SpmRealizeFont(999, font), 0u);
    SpmReleaseRealizedFont(p);
    SpmReleaseFont(font);
}

TEST_F(RealizedFonts, MeasuringEmptyTextsAndBadHandles) {
    const uint32_t r = Realize(printer, Font("Courier New", 1000));
    int32_t height = -1;
    // No characters means width 0, but the height is still that of a line. A negative count acts
    // the same, while an unknown handle sets the height to 0. The -1 put in before each call
    // proves that it is written.
    EXPECT_EQ(SpmGetTextWidth(r, "abc", 0, &height), 0);
    EXPECT_EQ(height, SpmGetFontLineHeight(r));
    EXPECT_GT(height, 0);
    height = -1;
    EXPECT_EQ(SpmGetTextSize(r, "abc", -3, &height), 0);
    EXPECT_EQ(height, SpmGetFontLineHeight(r));
    height = -1;
    EXPECT_EQ(SpmGetTextWidth(77, "abc", 3, &height), 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(SpmCharsThatFit(77, "abc", 100000), 0);
    TEXTMETRICA tm;
    EXPECT_EQ(SpmGetTextMetrics(r, nullptr), 0);
    EXPECT_EQ(SpmGetTextMetrics(77, &tm), 0);
    SpmReleaseRealizedFont(r);
}

// Both ways of measuring: the width tables, and the device itself (double-byte
// text, or scripts whose characters join).
TEST_F(RealizedFonts, CharsThatFitCountsWholeLeadingCharacters) {
    const uint32_t r = Realize(printer, Font("Arial", 1000));
    // The mode is global and shared with the other tests, so it is put back at the end.
    const int savedMode = g_spm.dbcs;
    for (int onDevice : {0, 1}) {
        SCOPED_TRACE(onDevice ? "device" : "tables");
        g_spm.dbcs = onDevice;
        const int32_t wa = SpmGetTextWidth(r, "W", 1, nullptr);
        const int32_t wab = SpmGetTextWidth(r, "Wi", 2, nullptr);
        // The second letter must add more than one unit, or the case wab - 1 would fall together
        // with wa.
        ASSERT_GT(wab - wa, 1);
        const struct {
            int32_t width, fit;
        } cases[] = {{0, 0}, {wa - 1, 0}, {wa, 1}, {wab - 1, 1}, {wab, 2}, {100000, 2}};
        for (const auto& c : cases) EXPECT_EQ(SpmCharsThatFit(r, "Wi", c.width), c.fit) << c.width;
        EXPECT_EQ(SpmCharsThatFit(r, "", 100000), 0);
    }
    g_spm.dbcs = savedMode;
    SpmReleaseRealizedFont(r);
}

TEST_F(RealizedFonts, ScaledFontsApplyTheZoomOnce) {
    const LOGFONTA lf = Font("Arial", 1000);
    const uint32_t font = SpmAddFont(&lf);
    // The last two arguments are the zoom as a fraction: 2, 1 doubles and 1, 2 halves.
    const uint32_t one = SpmRealizeScaledFont(printer, font, 1, 1);
    const uint32_t two = SpmRealizeScaledFont(printer, font, 2, 1);
    const uint32_t half = SpmRealizeScaledFont(printer, font, 1, 2);
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    ASSERT_NE(half, 0u);
    // The same zoom finds the same entry and adds a count, which is why two is released twice
    // below.
    EXPECT_EQ(SpmRealizeScaledFont(printer, font, 2, 1), two);
    auto height = [](uint32_t scaled) {
        LOGFONTA made{};
        GetObjectA(SpmGetScaledFontHandle(scaled), sizeof made, &made);
        return made.lfHeight;
    };
    // 10 points on a 96 dpi screen: an em of 13 pixels.
    EXPECT_EQ(height(one), -GreGetScreenPixels(139, 1));
    EXPECT_EQ(height(two), 2 * height(one));
    // Half of 13 is no whole number, so a pixel either way is allowed.
    EXPECT_NEAR(height(half), height(one) / 2.0, 1);

    int32_t w1[256], w2[256];
    ASSERT_EQ(SpmGetCharWidths(one, w1), 1);
    ASSERT_EQ(SpmGetCharWidths(two, w2), 1);
    EXPECT_EQ(SpmGetCharWidths(two, nullptr), 0);
    // 0.944 of 13 pixels is about 12.3, and widths are whole pixels. The limit for the doubled
    // font is 2, as doubling w1 doubles its rounding too.
    EXPECT_NEAR(w1['W'], 0.944 * 13, 1);
    EXPECT_NEAR(w2['W'], 2 * w1['W'], 2);

    HFONT hfont = SpmGetScaledFontHandle(two);
    EXPECT_EQ(SpmFindScaledFont(hfont), two);
    EXPECT_EQ(SpmReleaseScaledFont(two), 1);
    // The first release only lowers the count; the second frees the entry and deletes the font.
    EXPECT_EQ(SpmGetScaledFontHandle(two), hfont);
    EXPECT_EQ(SpmReleaseScaledFont(two), 1);
    EXPECT_EQ(SpmGetScaledFontHandle(two), nullptr);
    EXPECT_FALSE(Alive(hfont));
    EXPECT_EQ(SpmReleaseScaledFont(two), 0);
    EXPECT_EQ(SpmRealizeScaledFont(printer, 999, 1, 1), 0u);
    SpmReleaseScaledFont(one);
    SpmReleaseScaledFont(half);
    SpmReleaseFont(font);
}

// A font realized on a device that is released later must not be served for
// another device that gets the same handle.
TEST_F(RealizedFonts, FontsOfAReleasedDeviceAreNotReused) {
    const LOGFONTA lf = Font("Arial", 1000);
    const uint32_t font = SpmAddFont(&lf);
    const uint32_t old = SpmRealizeFont(printer, font);
    // The realized font is still held at this point, so its entry outlives the device it was made
    // for.
    SpmReleaseDevice(printer);
    const uint32_t device = SpmAddDevice("", "DISPLAY", "");
    ASSERT_EQ(device, printer);  // the free entry is reused
    // Device number and font number are the same as for the old entry, so a lookup by these two
    // alone would return the printer's font for a screen.
    const uint32_t now = SpmRealizeFont(device, font);
    EXPECT_NE(now, old);
    EXPECT_TRUE(SpmGetFontHandle(old));  // its holder still has it
    SpmReleaseRealizedFont(old);
    SpmReleaseRealizedFont(now);
    SpmReleaseFont(font);
    // TearDown releases the handle kept in printer, which now stands for the replacement device.
    printer = device;
}

// The outputs below stay uninitialized: they only provide valid addresses, so that the zero handle
// is the one thing wrong with each call.
TEST_F(RealizedFonts, HandleZeroIsReportedWithItsPlace) {
    TEXTMETRICA tm;
    LOGFONTA lf;
    int32_t h;
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { SpmGetLogFont(0, &lf); }, "Internal Error: SPM954"},
        {[] { SpmReleaseFont(0); }, "Internal Error: SPM1002"},
        {[] { SpmGetFontHandle(0); }, "Internal Error: SPM1608"},
        {[] { SpmGetFontLineHeight(0); }, "Internal Error: SPM1630"},
        {[] { SpmReleaseRealizedFont(0); }, "Internal Error: SPM1680"},
        {[&] { SpmGetTextWidth(0, "a", 1, &h); }, "Internal Error: SPM1986"},
        {[] { SpmCharsThatFit(0, "a", 100); }, "Internal Error: SPM2054"},
        {[&] { SpmGetTextSize(0, "a", 1, &h); }, "Internal Error: SPM2131"},
        {[&] { SpmGetTextMetrics(0, &tm); }, "Internal Error: SPM2194"},
    };
    // The whole list is compared, so each call must report exactly one error, with its own number,
    // and no second one from a function it uses.
    for (const auto& c : cases) EXPECT_EQ(CaptureInternalErrors(c.call), std::vector<std::string>{c.text});
}

}  // namespace
