// Rich-text export of a report: the font table from the report's fields, text runs and
// frames from the page drawing, page ends and the end of the document.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "greblock.h"
#include "grectx.h"
#include "gregdi.h"
#include "greproto.h"
#include "grerec.h"
#include "grertf.h"
#include "grertfglue.h"
#include "grertfgeo.h"
#include "wendrix.h"

namespace {

// The family word of a font's pitch-and-family byte.
const char* familyWord(BYTE pitchAndFamily) {
    // The high four bits hold the family and the low ones the pitch: 0x22, a swiss font of
    // variable pitch, is masked to 0x20 and gives "swiss".
    switch (pitchAndFamily & 0xF0) {
        case FF_ROMAN: return "roman";
        case FF_SWISS: return "swiss";
        case FF_MODERN: return "modern";
        case FF_SCRIPT: return "script";
        case FF_DECORATIVE: return "decor";
        default: return "nil";
    }
}

// The realized font of every field, each once, in the order of first use.
bool collectFonts(GreEngineContext* ctx) {
    ctx->rtfFonts = static_cast<HFONT*>(ToolsMemAlloc(GRE_RTF_FONT_HANDLES * sizeof(HFONT)));
    ctx->rtfFontCount = 0;
    if (!ctx->rtfFonts) return false;
    GreForEachField(ctx, [ctx](uint32_t handle) {
        const auto* field = GreRecordAs<GreFieldRec>(ctx, handle, GRE_KIND_FIELD);
        // A handle without a field record, or a field without a font, is passed over and the walk
        // goes on.
        if (!field || !field->fontHandle) return true;
        HFONT* end = ctx->rtfFonts + ctx->rtfFontCount;
        if (std::find(ctx->rtfFonts, end, field->fontHandle) == end) ctx->rtfFonts[ctx->rtfFontCount++] = field->fontHandle;
        // Answers false once the array is full, so that no further font is stored beyond its
        // GRE_RTF_FONT_HANDLES places.
        return ctx->rtfFontCount < GRE_RTF_FONT_HANDLES;
    });
    return true;
}

void releaseFonts(GreEngineContext* ctx) {
    if (ctx->rtfFonts) ToolsMemFree(ctx->rtfFonts);
    ctx->rtfFonts = nullptr;
    ctx->rtfFontCount = 0;
}

// The font table's number of a font: its place among the collected fonts when the
// table holds it, 0 (the default font) when not, -1 for no font.
int32_t fontNumber(GreEngineContext* ctx, HFONT font, HGLOBAL document) {
    if (!font) return -1;
    if (!ctx->rtfFonts) return 0;
    const HFONT* first = ctx->rtfFonts;
    const HFONT* end = first + ctx->rtfFontCount;
    const HFONT* found = std::find(first, end, font);
    if (found == end) return 0;
    // Must match the numbering in GreRtfBegin: place 0 becomes number 1, because 0 is taken by the
    // default font.
    const auto number = static_cast<int32_t>(found - ctx->rtfFonts) + 1;
    // Being collected is not enough: RtfAddFont may have refused the font, and a run must not name
    // a number that the header does not define.
    const auto* head = static_cast<const RtfDocument*>(GlobalLock(document));
    bool inTable = false;
    for (int32_t i = 0; head && i < head->fontCount && !inTable; ++i) inTable = head->fontNumbers[i] == number;
    if (head) GlobalUnlock(document);
    return inTable ? number : 0;
}

int32_t alignOf(uint16_t adjust) {
    switch (adjust) {
        case GRE_ADJUST_CENTER: return RTF_ALIGN_CENTER;
        case GRE_ADJUST_RIGHT: return RTF_ALIGN_RIGHT;
        // Any other adjustment is written as left-aligned, so the writer always gets a code it
        // accepts.
        default: return RTF_ALIGN_LEFT;
    }
}

// An element's answer: a writer failure fails the whole output.
int noted(GreEngineContext* ctx, int written) {
    // The mark stays until the document ends, so GreRtfEnd fails even when later elements are
    // written well.
    if (!written) ctx->rtfFailed = 1;
    return written;
}

}  // namespace

int32_t GreRtfBorderWidth(uint32_t code) {
    switch (code & 0xFF) {
        case GRE_BORDER_THIN: return GreThinBorderWidth();
        case GRE_BORDER_THICK: return GreTripleBorderWidth();
        default: return 0;
    }
}

void GreRtfQueueBorder(HGLOBAL document, int32_t side, uint32_t code, int32_t thickStyle) {
    switch (code & 0xFF) {
        case GRE_BORDER_THIN: RtfBorders(document, side, RTF_STYLE_SINGLE); break;
        case GRE_BORDER_THICK: RtfBorders(document, side, thickStyle); break;
        default: break;
    }
}

GreRtfRect GreRtfPageRect(const RECT& recorded) {
    // Negating y turns the recording's upward axis downward: top -1000 and bottom -3000 become
    // 1000 and 3000. The swaps then order the edges whichever way round they were recorded.
    GreRtfRect r{recorded.left, -recorded.top, recorded.right, -recorded.bottom};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

int GreRtfBegin(GreEngineContext* ctx, const char* fileName) {
    // A context holds one document at a time; the current one must be ended or discarded before
    // the next begins.
    if (!ctx || ctx->rtfDocument) return 0;
    HGLOBAL document = RtfBegin(fileName);
    if (!document) return 0;
    bool ok = collectFonts(ctx);
    // Font 0 is the document's default (\deff0) and the font of every run whose font
    // is not in the table: the report's default font defines it.
    LOGFONTA standard = ctx->defaultFont;
    // The name may fill its whole array, so a zero is forced before it is read as a string.
    standard.lfFaceName[LF_FACESIZE - 1] = '\0';
    if (!standard.lfFaceName[0]) std::strcpy(standard.lfFaceName, "Times New Roman");
    ok = ok && RtfAddFont(document, 0, familyWord(standard.lfPitchAndFamily), standard.lfFaceName);
    for (uint32_t i = 0; ok && i < ctx->rtfFontCount; ++i) {
        LOGFONTA font{};
        // A font that cannot be described is left out but its number is not reused; fontNumber
        // then answers 0 for it and its runs take the default font.
        if (!GetObjectA(ctx->rtfFonts[i], sizeof font, &font)) continue;
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        // Beyond the table's room the font is simply not in it.
        RtfAddFont(document, static_cast<int32_t>(i + 1), familyWord(font.lfPitchAndFamily), font.lfFaceName);
    }
    // Comes after the last RtfAddFont, since the header writes the font table from what has been
    // added by then.
    ok = ok && RtfHeader(document, ctx->pageWidth, ctx->pageHeight, ctx->marginLeft, ctx->marginRight, ctx->marginTop,
                         ctx->marginBottom);
    if (!ok) {
        RtfEnd(document, 0);
        releaseFonts(ctx);
        return 0;
    }
    // Stored only when everything has worked, so after a failure the context has no document and
    // another begin is possible.
    ctx->rtfDocument = document;
    ctx->rtfFailed = 0;
    return 1;
}

int GreRtfTextRun(GreEngineContext* ctx, const uint32_t borders[4], uint16_t adjust, int32_t x, int32_t y,
                  int32_t yOffset, int32_t width, HFONT font, const char* text, uint32_t length) {
    if (!ctx || !ctx->rtfDocument) return 0;
    HGLOBAL document = ctx->rtfDocument;
    static constexpr uint32_t kNone[4] = {};
    if (!borders) borders = kNone;
    // The queue belongs to the next paragraph written, so the borders must be queued before
    // RtfTextRun and nothing may be written in between.
    GreRtfQueueBorder(document, RTF_SIDE_LEFT, borders[0], RTF_STYLE_DOUBLE);
    GreRtfQueueBorder(document, RTF_SIDE_TOP, borders[1], RTF_STYLE_DOUBLE);
    GreRtfQueueBorder(document, RTF_SIDE_RIGHT, borders[2], RTF_STYLE_DOUBLE);
    GreRtfQueueBorder(document, RTF_SIDE_BOTTOM, borders[3], RTF_STYLE_DOUBLE);

    const int32_t left = GreRtfBorderWidth(borders[0]), top = GreRtfBorderWidth(borders[1]);
    const int32_t right = GreRtfBorderWidth(borders[2]);
    const int32_t align = alignOf(adjust);
    int32_t frameX = x;
    // Here x is the right end of the text. With x 5000, width 2000 and side borders of 10, the
    // frame starts at 3020 and its text width is 1980, which ends at 5000.
    if (align == RTF_ALIGN_RIGHT) frameX = x + left - width + right;
    // Here x is the middle: the same numbers start the frame at 4010, and half of 1980 further on
    // is 5000.
    if (align == RTF_ALIGN_CENTER) frameX = x + left - width / 2;
    // y counts upward, so it is negated; the frame then starts higher by the top border. y -1000
    // with a border of 10 gives 990.
    const int32_t frameY = -(y + yOffset) - top;

    // Without a font both stay 0, and the writer uses its own size of 24 half-points.
    int32_t size = 0, style = 0;
    LOGFONTA description{};
    if (font && GetObjectA(font, sizeof description, &description)) {
        // Thousandths of an inch to half-points: x 72 / 1000 gives points, twice that half-points.
        // A height of -167 gives 167.5 x 0.144 = 24.12, so 24, or 12 points. The sign of lfHeight
        // only tells cell height from character height and is dropped.
        size = static_cast<int32_t>((std::abs(description.lfHeight) + 0.5) * 72 * 0.002);
        if (description.lfWeight == FW_BOLD) style |= RTF_BOLD;
        if (description.lfStrikeOut) style |= RTF_STRIKE;
        if (description.lfItalic) style |= RTF_ITALIC;
        if (description.lfUnderline) style |= RTF_UNDERLINE;
    }
    // The width passed on is what the side borders leave. A null text becomes an empty string with
    // length 0, which the writer reads up to its zero, giving an empty run.
    return noted(ctx, RtfTextRun(document, frameX, frameY, width - left - right, fontNumber(ctx, font, document), size,
                                 style, align, text ? text : "", text ? length : 0));
}

int GreRtfFrame(GreEngineContext* ctx, const RECT* frame, const RECT* clip, uint16_t border) {
    if (!ctx || !ctx->rtfDocument || !frame) return 0;
    GreRtfRect f = GreRtfPageRect(*frame);
    bool sides[4] = {true, true, true, true};  // left, top, right, bottom
    if (clip) {
        const GreRtfRect c = GreRtfPageRect(*clip);
        // Compared before the frame is cut, since afterwards every side would lie inside the clip.
        // A frame from 500 in a clip from 1000 loses its left border and starts at 1000.
        sides[0] = f.left >= c.left;
        sides[1] = f.top >= c.top;
        sides[2] = f.right <= c.right;
        sides[3] = f.bottom <= c.bottom;
        f = GreRtfRect{std::max(f.left, c.left), std::max(f.top, c.top), std::min(f.right, c.right),
                       std::min(f.bottom, c.bottom)};
        // Leaves before any border is queued; one queued here would end up on the next paragraph.
        if (f.left >= f.right || f.top >= f.bottom) return 1;  // nothing of it shows
    }
    static constexpr int32_t kSides[4] = {RTF_SIDE_LEFT, RTF_SIDE_TOP, RTF_SIDE_RIGHT, RTF_SIDE_BOTTOM};
    for (int i = 0; i < 4; ++i)
        if (sides[i]) GreRtfQueueBorder(ctx->rtfDocument, kSides[i], border, RTF_STYLE_DOUBLE);
    const int32_t edge = GreRtfBorderWidth(border);
    // The size is what lies inside the borders, and is held at 0 when the borders are wider than
    // the visible part.
    return noted(ctx, RtfTextFrame(ctx->rtfDocument, f.left, f.top, std::max(f.right - f.left - 2 * edge, 0),
                                   std::max(f.bottom - f.top - 2 * edge, 0)));
}

int GreRtfPageEnd(GreEngineContext* ctx) {
    if (!ctx || !ctx->rtfDocument) return 0;
    return noted(ctx, RtfSectionBreak(ctx->rtfDocument));
}

int GreRtfEnd(GreEngineContext* ctx, int toClipboard, HWND owner) {
    if (!ctx || !ctx->rtfDocument) return 0;
    HGLOBAL document = ctx->rtfDocument;
    // Taken out of the context first: whatever happens below, the document is ended once and the
    // context is free for a new one.
    ctx->rtfDocument = nullptr;
    // After a noted failure the text is not even closed; the document is only cleaned up below.
    bool ok = !ctx->rtfFailed && RtfClose(document);
    if (toClipboard) {
        ok = ok && RtfCopyToClipboard(document, RtfClipboardFormat(ctx), owner);
        // Only frees the document, since one for the clipboard has no file; the result is that of
        // the copy.
        RtfEnd(document, 0);
    } else {
        ok = ok && RtfWriteFile(document);
        // RtfEnd stands first so that it runs even when ok is already false; otherwise the
        // document and its temporary file would be left behind.
        ok = RtfEnd(document, ok ? 1 : 0) && ok;
    }
    releaseFonts(ctx);
    ctx->rtfFailed = 0;
    return ok ? 1 : 0;
}

void GreRtfDiscard(GreEngineContext* ctx) {
    if (!ctx) return;
    // Ends without keeping, so the temporary file goes and an existing target stays. With no
    // document open this only releases the fonts and clears the failure mark.
    if (ctx->rtfDocument) RtfEnd(ctx->rtfDocument, 0);
    ctx->rtfDocument = nullptr;
    releaseFonts(ctx);
    ctx->rtfFailed = 0;
}
