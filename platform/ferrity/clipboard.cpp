// Objects made from the pictures that other programs put on the clipboard.
#include <vector>

#include "registry.h"

namespace {

// Holds the clipboard open for one scope. The destructor closes it only when the constructor's
// open succeeded, so callers must test ok() first.
class OpenedClipboard {
public:
    OpenedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool ok() const { return open_; }

private:
    bool open_;
};

// Keeps a global memory block locked for one scope. A null handle or a failed lock gives null data
// and size 0, so a check of the size covers both.
class LockedGlobal {
public:
    explicit LockedGlobal(HANDLE memory) : memory_(memory), data_(memory ? GlobalLock(memory) : nullptr) {}
    ~LockedGlobal() {
        if (data_) GlobalUnlock(memory_);
    }
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    const void* data() const { return data_; }
    size_t size() const { return data_ ? GlobalSize(memory_) : 0; }

private:
    HANDLE memory_;
    void* data_;
};

picture::PicturePtr fromEnhMetafile(HENHMETAFILE metafile) {
    // The first call, without a buffer, only asks for the size. The bits are then copied out, so
    // the picture does not depend on the handle.
    const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    if (!size) return nullptr;
    std::vector<uint8_t> bytes(size);
    if (GetEnhMetaFileBits(metafile, size, bytes.data()) != size) return nullptr;
    return picture::makeEnhMetafile(std::move(bytes), nullptr);
}

// A metafile picture is kept as the enhanced metafile that GDI makes of it, which
// carries its size whatever its mapping mode.
picture::PicturePtr fromMetafilePicture(HANDLE memory) {
    const LockedGlobal locked(memory);
    // The block must hold a whole METAFILEPICT before the header is read from it.
    if (locked.size() < sizeof(METAFILEPICT)) return nullptr;
    const METAFILEPICT header = *static_cast<const METAFILEPICT*>(locked.data());
    const UINT size = header.hMF ? GetMetaFileBitsEx(header.hMF, 0, nullptr) : 0;
    if (!size) return nullptr;
    std::vector<BYTE> bits(size);
    if (GetMetaFileBitsEx(header.hMF, size, bits.data()) != size) return nullptr;
    // The header passes on the mapping mode and extents, from which GDI works out the size of the
    // enhanced metafile.
    const picture::EnhMetafile converted(SetWinMetaFileBits(size, bits.data(), nullptr, &header));
    return fromEnhMetafile(converted.get());
}

picture::PicturePtr fromDib(HANDLE memory) {
    const LockedGlobal locked(memory);
    // A null handle arrives here as null data of size 0; an empty result means no picture.
    std::vector<uint8_t> file =
        picture::bitmapFileFromPackedDib(static_cast<const uint8_t*>(locked.data()), locked.size());
    return file.empty() ? nullptr : picture::makeBitmap(std::move(file), nullptr);
}

}  // namespace

extern "C" {

// Asks for the same three formats that GoomPasteObject tries. TRUE means only that one is on
// offer; the paste can still give 0.
BOOL WINAPI GoomCanPasteEmbeddedObject(DWORD) {
    return IsClipboardFormatAvailable(CF_ENHMETAFILE) || IsClipboardFormatAvailable(CF_METAFILEPICT) ||
           IsClipboardFormatAvailable(CF_DIB);
}

GoomObject WINAPI GoomPasteObject(GoomClient client) {
    if (!ferrity::clientExists(client)) return 0;
    picture::PicturePtr picture;
    {
        // The inner block closes the clipboard before the object is registered.
        const OpenedClipboard clipboard;
        if (!clipboard.ok()) return 0;
        // The formats are tried from the enhanced metafile down to the bitmap, and a later one is
        // used only when the earlier ones gave no picture.
        if (IsClipboardFormatAvailable(CF_ENHMETAFILE))
            picture = fromEnhMetafile(static_cast<HENHMETAFILE>(GetClipboardData(CF_ENHMETAFILE)));
        if (!picture && IsClipboardFormatAvailable(CF_METAFILEPICT))
            picture = fromMetafilePicture(GetClipboardData(CF_METAFILEPICT));
        if (!picture && IsClipboardFormatAvailable(CF_DIB)) picture = fromDib(GetClipboardData(CF_DIB));
    }
    return picture ? ferrity::addObject(client, std::move(picture)) : 0;
}

}  // extern "C"
