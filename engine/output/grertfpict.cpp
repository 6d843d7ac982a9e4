// Pictures in a rich-text document: a positioned paragraph holding the picture's
// placement and its bytes in hexadecimal.
#include <memory>
#include <new>

#include "grertf.h"
#include "grertfbuf.h"

namespace {

// Control words and crops of one picture, borders included.
constexpr uint64_t kPictureRoom = 1024;

// The placement and the picture group's opening, up to the bytes.
bool writePlacement(RtfBuffer& buffer, const RtfPictureInfo& info) {
    // The two braces opened here are closed by the pair that RtfWritePicture appends after the
    // digits, so both places must change together.
    bool ok = buffer.appendf("\\par \\pard \\pvpg\\posy%d\\phpg\\posx%d {{", RtfTwips(info.y), RtfTwips(info.x));
    if (info.mappingMode)
        ok = ok && buffer.appendf("\\pict\\wmetafile%d\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d ", info.mappingMode,
                                  RtfTwips(info.width), RtfTwips(info.height), RtfTwips(info.goalWidth),
                                  RtfTwips(info.goalHeight));
    else
        ok = ok && buffer.appendf("\\pict\\wbitmap0\\picw%d\\pich%d\\wbmbitspixel%d\\wbmplanes%d\\wbmwidthbytes%d"
                                  "\\picwgoal%d\\pichgoal%d ",
                                  RtfTwips(info.width), RtfTwips(info.height), 0, 0, 0, RtfTwips(info.goalWidth),
                                  RtfTwips(info.goalHeight));
    // 0 means no scale: GreRtfPicture may leave both at 0, and scaleOf answers 0 for a missing own
    // size, so the pair is left out unless both are set.
    if (info.scaleX && info.scaleY) ok = ok && buffer.appendf("\\picscalex%d\\picscaley%d ", info.scaleX, info.scaleY);
    if (info.cropLeft) ok = ok && buffer.appendf("\\piccropl%d ", RtfTwips(info.cropLeft));
    if (info.cropTop) ok = ok && buffer.appendf("\\piccropt%d ", RtfTwips(info.cropTop));
    if (info.cropRight) ok = ok && buffer.appendf("\\piccropr%d ", RtfTwips(info.cropRight));
    if (info.cropBottom) ok = ok && buffer.appendf("\\piccropb%d ", RtfTwips(info.cropBottom));
    return ok && RtfWriteBorders(buffer);
}

}  // namespace

int RtfWritePicture(HGLOBAL document, const RtfPictureInfo& info, const void* bytes, uint32_t size) {
    RtfBuffer buffer(document);
    if (!buffer) return 0;
    // The count goes to 0 ahead of the two early returns and comes back only when the room is
    // there; otherwise borders queued for a picture that fails here would still wait for the next
    // one.
    const int32_t borders = buffer->borderCount;
    buffer->borderCount = 0;  // whatever happens, they belong to this picture only
    if (!bytes && size) return 0;
    // Each byte becomes two digits: 3000 bytes ask for 6000 + 1024 = 7024. The 64-bit product
    // cannot wrap for a size above 2 GB.
    if (!buffer.reserve(uint64_t{size} * 2 + kPictureRoom)) return 0;
    buffer->borderCount = borders;
    const uint32_t start = buffer.mark();
    if (!writePlacement(buffer, info)) {
        buffer->borderCount = 0;
        buffer.cutTo(start);
        return 0;
    }
    // Room was reserved above: the digits go straight into the text.
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* out = buffer.text() + buffer.textLength();
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (uint32_t i = 0; i < size; ++i) {
        *out++ = kHex[in[i] >> 4];
        *out++ = kHex[in[i] & 15];
    }
    // The loop went past the buffer's own append, so its length is moved on by hand before the
    // closing braces are appended.
    buffer->used += size * 2;
    *out = '\0';
    if (!buffer.append("}}")) {
        buffer.cutTo(start);
        return 0;
    }
    return 1;
}

// A file name wins over the handle, even when the file cannot be read. Only a metafile opened here
// is deleted here; the one passed in stays the caller's.
int RtfPicture(HGLOBAL document, const RtfPictureInfo& info, HMETAFILE metafile, const char* fileName) {
    HMETAFILE fromFile = fileName && *fileName ? GetMetaFileA(fileName) : nullptr;
    const HMETAFILE source = fileName && *fileName ? fromFile : metafile;
    const UINT size = source ? GetMetaFileBitsEx(source, 0, nullptr) : 0;
    std::unique_ptr<BYTE[]> bits(size ? new (std::nothrow) BYTE[size] : nullptr);
    const bool read = bits && GetMetaFileBitsEx(source, size, bits.get()) == size;
    if (fromFile) DeleteMetaFile(fromFile);
    if (!read) {
        if (bits == nullptr && size) RtfOutOfMemory(size);
        // RtfWritePicture is not reached on this path, so the borders queued for this picture are
        // dropped here.
        RtfBuffer buffer(document);
        if (buffer) buffer->borderCount = 0;
        return 0;
    }
    return RtfWritePicture(document, info, bits.get(), size);
}
