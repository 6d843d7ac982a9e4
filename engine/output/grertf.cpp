// The rich-text writer: the document, its header and font table, the border queue,
// text runs, frames, section breaks and the closing brace.
#include <algorithm>
#include <cstring>

#include "grertf.h"
#include "grertfbuf.h"

namespace {

constexpr const char* kSideWords[] = {"", "box", "brdrt", "brdrb", "brdrl", "brdrr", "brdrbtw"};
constexpr const char* kStyleWords[] = {"", "brdrs", "brdrth", "brdrsh", "brdrhair", "brdrdot", "brdrdb"};
constexpr const char* kAlignWords[] = {"", "ql", "qr", "qj", "qc"};

// Room enough for every control word of one paragraph, a full border queue included.
constexpr uint32_t kParagraphRoom = 1024;

// Empties the border queue when a paragraph function returns, written or not: the
// borders belong to that paragraph and never to a later one.
class BorderQueueReset {
public:
    explicit BorderQueueReset(RtfBuffer& buffer) : buffer_(buffer) {}
    ~BorderQueueReset() {
        if (buffer_) buffer_->borderCount = 0;
    }
    BorderQueueReset(const BorderQueueReset&) = delete;
    BorderQueueReset& operator=(const BorderQueueReset&) = delete;

private:
    RtfBuffer& buffer_;
};

// Bytes used in a list of count consecutive zero-terminated names.
size_t listUsed(const char* list, int32_t count) {
    size_t at = 0;
    for (int32_t i = 0; i < count && at < RTF_NAME_LIST_SIZE; ++i) at += std::strlen(list + at) + 1;
    return at;
}

// The i-th name of such a list.
const char* listName(const char* list, int32_t index) {
    const char* name = list;
    for (int32_t i = 0; i < index; ++i) name += std::strlen(name) + 1;
    return name;
}

// The escape buffer holds at least size bytes; it stays locked between runs.
bool escapeRoom(RtfDocument* head, uint64_t size) {
    if (head->escapeBuffer && GlobalSize(head->escapeBuffer) >= size) return true;
    if (size > RTF_MAX_DOCUMENT) {
        RtfOutOfMemory(size);
        return false;
    }
    HGLOBAL grown;
    if (head->escapeBuffer) {
        GlobalUnlock(head->escapeBuffer);
        grown = GlobalReAlloc(head->escapeBuffer, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
        if (!grown) grown = head->escapeBuffer;  // the old block is still there
    } else {
        grown = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size));
    }
    head->escapeBuffer = grown;
    head->escapeText = grown ? static_cast<char*>(GlobalLock(grown)) : nullptr;
    if (grown && head->escapeText && GlobalSize(grown) >= size) return true;
    RtfOutOfMemory(size);
    return false;
}

// The text escaped into the escape buffer; its length, or -1 when memory runs out.
int64_t escape(RtfDocument* head, const char* text, uint32_t length) {
    // Each byte takes at most four: \'hh.
    if (!escapeRoom(head, std::max<uint64_t>(uint64_t{length} * 4 + 1, 2048))) return -1;
    static constexpr char kHex[] = "0123456789abcdef";
    char* out = head->escapeText;
    const auto hex = [&out](unsigned char c) {
        *out++ = '\\';
        *out++ = '\'';
        *out++ = kHex[c >> 4];
        *out++ = kHex[c & 15];
    };
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && IsDBCSLeadByte(c) && i + 1 < length && text[i + 1]) {
            // Both bytes of a double-byte character: its second byte may be a backslash
            // or a brace, which is no control character here.
            hex(c);
            hex(static_cast<unsigned char>(text[++i]));
        } else if (c == '{' || c == '}' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if ((c < 32 && c != '\t') || c >= 0x80) {
            // A zero would end the document for its readers, and other control bytes
            // are not text in rich text. Bytes beyond ASCII are read in the header's
            // code page only as hex: written as they are, readers drop them.
            hex(c);
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    *out = '\0';
    return out - head->escapeText;
}

}  // namespace

HGLOBAL RtfBegin(const char* fileName) {
    HGLOBAL document = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, RTF_HEAD_SIZE + 1);
    if (!document) {
        RtfOutOfMemory(RTF_HEAD_SIZE + 1);
        return nullptr;
    }
    bool ready;
    DWORD error = NO_ERROR;  // why the target's file could not be made, past the unlock
    {
        RtfBuffer buffer(document);
        ready = static_cast<bool>(buffer);
        if (ready) {
            buffer->file = INVALID_HANDLE_VALUE;
            buffer->used = RTF_HEAD_SIZE;
            if (fileName) ready = RtfOpenTarget(buffer.head(), fileName);
            if (!ready) error = GetLastError();
        }
    }
    if (!ready) {
        GlobalFree(document);
        SetLastError(error);
        return nullptr;
    }
    return document;
}

int RtfAddFont(HGLOBAL document, int32_t number, const char* family, const char* face) {
    RtfBuffer buffer(document);
    if (!buffer || !family || !face || buffer->fontCount >= RTF_MAX_FONTS) return 0;
    const size_t familyAt = listUsed(buffer->familyNames, buffer->fontCount);
    const size_t faceAt = listUsed(buffer->faceNames, buffer->fontCount);
    const size_t familyLength = std::strlen(family) + 1;
    const size_t faceLength = std::strlen(face) + 1;
    if (familyAt + familyLength > RTF_NAME_LIST_SIZE || faceAt + faceLength > RTF_NAME_LIST_SIZE) return 0;
    std::memcpy(buffer->familyNames + familyAt, family, familyLength);
    std::memcpy(buffer->faceNames + faceAt, face, faceLength);
    buffer->fontNumbers[buffer->fontCount++] = number;
    return 1;
}

int RtfHeader(HGLOBAL document, int32_t paperWidth, int32_t paperHeight, int32_t marginLeft, int32_t marginRight,
              int32_t marginTop, int32_t marginBottom) {
    RtfBuffer buffer(document);
    if (!buffer) return 0;
    const uint32_t start = buffer.mark();
    // The code page that the texts' bytes beyond ASCII are in: the system's.
    bool ok = buffer.appendf(R"({\rtf1\ansi\ansicpg%u \deff0\deflang1024{\fonttbl)", GetACP());
    for (int32_t i = 0; ok && i < buffer->fontCount; ++i) {
        const char* family = listName(buffer->familyNames, i);
        const char* face = listName(buffer->faceNames, i);
        // A face's name is text as a run's is: its bytes beyond ASCII as hex.
        const int64_t escaped = escape(buffer.head(), face, static_cast<uint32_t>(std::strlen(face)));
        ok = escaped >= 0 && buffer.append("{\\f") && buffer.appendf("%d", buffer->fontNumbers[i]) &&
             buffer.append("\\f") && buffer.append(family) && buffer.append(" ") &&
             buffer.append(buffer->escapeText, static_cast<size_t>(escaped)) && buffer.append(";}");
    }
    ok = ok &&
         buffer.append(R"(}{\colortbl;\red0\green0\blue0;\red0\green0\blue255;\red0\green255\blue255;\red0\green255\blue0;)"
                       "\n"
                       R"(\red255\green0\blue255;\red255\green0\blue0;\red255\green255\blue0;\red255\green255\blue255)") &&
         buffer.append(
             R"(;\red0\green0\blue127;\red0\green127\blue127;\red0\green127\blue0;\red127\green0\blue127;\red127\green0\blue0;\red127)") &&
         buffer.append(R"(\green127\blue0;\red127\green127\blue127;)"
                       "\n"
                       R"(\red192\green192\blue192;}{\stylesheet{\fs20\lang1033 \snext0 Normal;}}{\info{\author })"
                       R"({\creatim\yr1992\mo4\dy18\hr16\min43}{\version1}{\edmins0}{\nofpages)") &&
         buffer.append(R"(0}{\nofwords0}{\nofchars0})"
                       "\n") &&
         buffer.appendf(R"({\vern16504}}\paperw%d\paperh%d\margl%d\margr%d\margt%d\margb%d\gutter0 )",
                        RtfTwips(paperWidth), RtfTwips(paperHeight), RtfTwips(marginLeft), RtfTwips(marginRight),
                        RtfTwips(marginTop), RtfTwips(marginBottom)) &&
         buffer.append(R"(\widowctrl\ftnbj \sectd \linex0\endnhere \pard\plain \fs20\lang1033 )");
    if (!ok) buffer.cutTo(start);
    return ok ? 1 : 0;
}

int RtfBorders(HGLOBAL document, int32_t side, int32_t style) {
    RtfBuffer buffer(document);
    if (!buffer || buffer->borderCount >= RTF_MAX_BORDERS) return 0;
    if (side < RTF_SIDE_NONE || side > RTF_SIDE_BETWEEN || style < RTF_STYLE_SINGLE || style > RTF_STYLE_DOUBLE)
        return 0;
    buffer->borderSides[buffer->borderCount] = side;
    buffer->borderStyles[buffer->borderCount] = style;
    ++buffer->borderCount;
    return 1;
}

bool RtfWriteBorders(RtfBuffer& buffer) {
    const int32_t count = buffer->borderCount;
    buffer->borderCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t side = buffer->borderSides[i];
        const int32_t style = buffer->borderStyles[i];
        // Side 0 has no word: "\" alone would turn the next one into text.
        if (side == RTF_SIDE_NONE) continue;
        if (!buffer.appendf("\\%s\\%s\\brdrw15\\brsp20 ", kSideWords[side], kStyleWords[style])) return false;
    }
    return true;
}

int RtfTextRun(HGLOBAL document, int32_t x, int32_t y, int32_t width, int32_t font, int32_t size, int32_t style,
               int32_t align, const char* text, uint32_t length) {
    RtfBuffer buffer(document);
    if (!buffer) return 0;
    const BorderQueueReset reset(buffer);
    if (align < RTF_ALIGN_LEFT || align > RTF_ALIGN_CENTER || !text) return 0;
    if (length == 0) length = static_cast<uint32_t>(std::strlen(text));
    const int64_t escaped = escape(buffer.head(), text, length);
    if (escaped < 0 || !buffer.reserve(static_cast<uint64_t>(escaped) + kParagraphRoom)) return 0;

    const uint32_t start = buffer.mark();
    if (size == 0) size = 24;
    const int bold = (style & RTF_BOLD) ? 1 : 0, strike = (style & RTF_STRIKE) ? 1 : 0;
    const int italic = (style & RTF_ITALIC) ? 1 : 0, underline = (style & RTF_UNDERLINE) ? 1 : 0;
    bool ok = buffer.appendf("\\par \\pard \\%s", kAlignWords[align]) && RtfWriteBorders(buffer) &&
              buffer.appendf("\\pvpg\\posy%d\\phpg\\posx%d\\absw%d\\dxfrtext%d\\tx%d ", RtfTwips(y), RtfTwips(x),
                             RtfTwips(width), 0, 0);
    bool group = false;
    if (ok) {
        if (font >= 0) {
            group = true;
            ok = buffer.appendf("{\\f%d\\fs%d\\b%d\\strike%d\\i%d\\ul%d ", font, size, bold, strike, italic, underline);
        } else if (style == 0) {
            ok = buffer.appendf("\\fs%d ", size);
        } else {
            group = true;
            ok = buffer.appendf("{\\fs%d\\b%d\\strike%d\\i%d\\ul%d ", size, bold, strike, italic, underline);
        }
    }
    ok = ok && buffer.append(buffer->escapeText, static_cast<size_t>(escaped)) && (!group || buffer.append("}"));
    if (!ok) buffer.cutTo(start);
    return ok ? 1 : 0;
}

int RtfTextFrame(HGLOBAL document, int32_t x, int32_t y, int32_t width, int32_t height) {
    RtfBuffer buffer(document);
    if (!buffer) return 0;
    const BorderQueueReset reset(buffer);
    if (!buffer.reserve(kParagraphRoom)) return 0;
    const uint32_t start = buffer.mark();
    const bool ok = buffer.append("\\par \\pard") && RtfWriteBorders(buffer) &&
                    buffer.appendf("\\pvpg\\posy%d\\phpg\\posx%d\\absw%d\\absh%d\\dxfrtext%d\\tx%d \n\\par ",
                                   RtfTwips(y), RtfTwips(x), RtfTwips(width), RtfTwips(height), 0, 0);
    if (!ok) buffer.cutTo(start);
    return ok ? 1 : 0;
}

int RtfSectionBreak(HGLOBAL document) {
    RtfBuffer buffer(document);
    if (!buffer || !buffer.append("\\par\\pard \\sect \\sectd ")) return 0;
    if (buffer->fileName) return RtfFlush(buffer) ? 1 : 0;
    return 1;
}

int RtfClose(HGLOBAL document) {
    RtfBuffer buffer(document);
    return buffer && buffer.append("}") ? 1 : 0;
}
