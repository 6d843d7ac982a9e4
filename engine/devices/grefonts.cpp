// Field fonts on the report's device and at the run's zoom, and the report's default
// font and line height.
#include "grefonts.h"

#include <cstdlib>
#include <cstring>

#include "greblock.h"
#include "grectx.h"
#include "grestrings.h"
#include "spm.h"
#include "wendrix.h"

namespace {

constexpr int32_t kLineHeightWithoutFont = 164;  // thousandths of an inch

GreFieldRec* fieldOf(GreEngineContext* ctx, uint32_t field) {
    return GreRecordAs<GreFieldRec>(ctx, field, GRE_KIND_FIELD);
}

// Clearing both members makes a second call harmless and leaves no handle to a released font.
void releaseScaled(GreFieldRec* field) {
    if (field->scaled) SpmReleaseScaledFont(field->scaled);
    field->scaled = 0;
    field->scaledHandle = nullptr;
}

// Family, pitch and character set of the default font's face on the report's device.
void completeFace(GreEngineContext* ctx, LOGFONTA& font) {
    if (ctx->device) SpmGetFaceInfo(ctx->device, font.lfFaceName, &font.lfPitchAndFamily, &font.lfCharSet);
}

// The line height of the default font on the report's device; 0 when none comes.
int32_t defaultFontLineHeight(GreEngineContext* ctx) {
    int32_t height = 0;
    if (!ctx->device) return 0;
    // The font and its realization are held only long enough to read the height, and are given
    // back in the reverse order of taking them. If either step fails the height stays 0, which
    // setDefaultLineHeight replaces with the fixed 164.
    if (const uint32_t font = SpmAddFont(&ctx->defaultFont)) {
        if (const uint32_t realized = SpmRealizeFont(ctx->device, font)) {
            height = SpmGetFontLineHeight(realized);
            SpmReleaseRealizedFont(realized);
        }
        SpmReleaseFont(font);
    }
    return height;
}

void setDefaultLineHeight(GreEngineContext* ctx) {
    const int32_t height = defaultFontLineHeight(ctx);
    ctx->defaultLineHeight = height > 0 ? height : kLineHeightWithoutFont;
}

}  // namespace

// Takes the new realization before giving back the old one, so the field never points to a
// released font. Without a device or a font, the field ends with no realization, a null handle and
// a line height of 0.
void GreFieldRealizeFont(GreEngineContext* ctx, GreFieldRec* field) {
    const uint32_t old = field->realized;
    field->realized = ctx->device && field->font ? SpmRealizeFont(ctx->device, field->font) : 0;
    field->fontHandle = field->realized ? SpmGetFontHandle(field->realized) : nullptr;
    field->lineHeight = field->realized ? SpmGetFontLineHeight(field->realized) : 0;
    if (old) SpmReleaseRealizedFont(old);
}

int GreFieldsRealizeFonts(GreEngineContext* ctx) {
    GreForEachField(ctx, [&](uint32_t handle) {
        if (GreFieldRec* field = fieldOf(ctx, handle)) GreFieldRealizeFont(ctx, field);
        return true;
    });
    return 1;
}

// The zeroed members matter afterwards: GreFieldRealizeFont releases whatever realization it finds
// in the field, so a stale one would be released twice.
int GreFieldsReleaseFonts(GreEngineContext* ctx) {
    GreForEachField(ctx, [&](uint32_t handle) {
        if (GreFieldRec* field = fieldOf(ctx, handle)) {
            if (field->realized) SpmReleaseRealizedFont(field->realized);
            field->realized = 0;
            field->fontHandle = nullptr;
            field->lineHeight = 0;
        }
        return true;
    });
    return 1;
}

// All or nothing: either each field found gets a font scaled by zoomNumerator over zoomDenominator
// and the answer is 1, or none keeps one and the answer is 0. A field without a font counts as a
// failure too.
int GreFieldsRealizeScaledFonts(GreEngineContext* ctx, bool tell) {
    bool failed = false;
    GreForEachField(ctx, [&](uint32_t handle) {
        GreFieldRec* field = fieldOf(ctx, handle);
        if (!field) return true;
        const uint32_t scaled =
            field->font ? SpmRealizeScaledFont(ctx->device, field->font, ctx->zoomNumerator, ctx->zoomDenominator) : 0;
        // The field's former scaled font goes even when the new one failed, so the failing field
        // is left empty like the others.
        releaseScaled(field);
        if (!scaled) {
            failed = true;
            return false;
        }
        field->scaled = scaled;
        field->scaledHandle = SpmGetScaledFontHandle(scaled);
        return true;
    });
    if (!failed) return 1;
    // The fields before the failing one would keep fonts that the failed run never
    // releases.
    GreFieldsReleaseScaledFonts(ctx);
    // tell decides only whether the user sees the message; the fonts are already released and the
    // answer is 0 either way.
    if (tell)
        ToolsMessageBox(ctx->resourceInstance, ctx->owner, IDS_LOW_RESOURCES, IDS_REPORT, nullptr,
                    MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

int GreFieldsReleaseScaledFonts(GreEngineContext* ctx) {
    GreForEachField(ctx, [&](uint32_t handle) {
        if (GreFieldRec* field = fieldOf(ctx, handle)) releaseScaled(field);
        return true;
    });
    return 1;
}

// The face and the height come from string resources. The height is text of at most four
// characters in whole points, so "10" becomes 1000 hundredths, and a missing or non-numeric string
// gives 0. lfPitchAndFamily stays 0, which GreUpdateDefaultLineHeight takes as a font not yet
// completed for a device.
LOGFONTA GreDefaultFontDescription(const GreEngineContext* ctx) {
    LOGFONTA font = {};
    LoadStringA(ctx->resourceInstance, IDS_DEFAULT_FONT_FACE, font.lfFaceName, LF_FACESIZE);
    char height[5] = {};
    LoadStringA(ctx->resourceInstance, IDS_DEFAULT_FONT_HEIGHT, height, sizeof height);
    font.lfHeight = std::atoi(height) * 100;
    return font;
}

namespace {

// The extent of a text on the screen, in pixels, in the font of a description
// (height in hundredths of a point, width when given in points); without a size, in
// the screen's own font.
SIZE ScreenExtent(HDC screen, const LOGFONTA& description, const char* text) {
    const int perInchX = GetDeviceCaps(screen, LOGPIXELSX);
    const int perInchY = GetDeviceCaps(screen, LOGPIXELSY);
    LOGFONTA lf = description;
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    // There are 7200 hundredths of a point to the inch, so 1000 at 96 pixels per inch gives -13.
    // The minus sign asks GDI for a character height, without the internal leading.
    lf.lfHeight = -MulDiv(description.lfHeight, perInchY, 7200);
    // A width of 0 leaves GDI to choose one that suits the height.
    lf.lfWidth = description.lfWidth ? MulDiv(description.lfWidth, perInchX, 72) : 0;
    HFONT font = description.lfHeight > 0 ? CreateFontIndirectA(&lf) : nullptr;
    const HGDIOBJ old = font ? SelectObject(screen, font) : nullptr;
    SIZE size = {};
    GetTextExtentPoint32A(screen, text, lstrlenA(text), &size);
    // The font has to be out of the context before DeleteObject, which fails on a selected font.
    if (old && old != HGDI_ERROR) SelectObject(screen, old);
    if (font) DeleteObject(font);
    return size;
}

}  // namespace

// Stores the size of an "X" in thousandths of an inch, rounded down: 9 pixels at 96 per inch give
// 9000 / 96 = 93. Without a display context the earlier figures stay as they were.
void GreMeasureLetter(GreEngineContext* ctx, const LOGFONTA& description) {
    const HDC screen = ctx->displayIC;
    if (!screen) return;
    const int perInchX = GetDeviceCaps(screen, LOGPIXELSX);
    const int perInchY = GetDeviceCaps(screen, LOGPIXELSY);
    const SIZE letter = ScreenExtent(screen, description, "X");
    ctx->letterWidth = perInchX > 0 ? letter.cx * 1000 / perInchX : 0;
    ctx->letterHeight = perInchY > 0 ? letter.cy * 1000 / perInchY : 0;
}

// The width is in thousandths of an inch, measured on the screen and not on the report's device. A
// null context, no display context or a null text gives 0.
int32_t GreDefaultFontTextWidth(const GreEngineContext* ctx, const char* text) {
    const HDC screen = ctx ? ctx->displayIC : nullptr;
    const int perInchX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (perInchX <= 0 || !text) return 0;
    return ScreenExtent(screen, ctx->defaultFont, text).cx * 1000 / perInchX;
}

// Sets no line height and does not ask the device about the face; GreUpdateDefaultLineHeight does
// both later.
int GreSetDefaultFont(GreEngineContext* ctx) {
    ctx->defaultFont = GreDefaultFontDescription(ctx);
    GreMeasureLetter(ctx, ctx->defaultFont);
    return 1;
}

int GreUpdateDefaultLineHeight(GreEngineContext* ctx) {
    ctx->defaultLineHeight = 0;
    // A zero here is what GreSetDefaultFont leaves. Without a device it stays zero, so this branch
    // runs again on the next call.
    if (ctx->defaultFont.lfPitchAndFamily == 0) {
        const LOGFONTA font = ctx->defaultFont;
        GreOnSetDefaultFont(ctx, WM_GRE_SET_DEFAULT_FONT, 0, reinterpret_cast<LPARAM>(&font));
    }
    // Done on every call, as the family, pitch and character set depend on the current device. It
    // must precede the line height, which is measured from these members.
    completeFace(ctx, ctx->defaultFont);
    setDefaultLineHeight(ctx);
    return 1;
}

// lParam must point to a LOGFONTA, as it is read without a check. The work is done on a copy, so
// ending the face name and completing the face leave the sender's structure alone. The font is
// stored before setDefaultLineHeight, which reads it from the context.
LRESULT GreOnSetDefaultFont(GreEngineContext* ctx, UINT, WPARAM, LPARAM lParam) {
    LOGFONTA font = *reinterpret_cast<const LOGFONTA*>(lParam);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    completeFace(ctx, font);
    ctx->defaultFont = font;
    GreMeasureLetter(ctx, font);
    setDefaultLineHeight(ctx);
    return 1;
}
