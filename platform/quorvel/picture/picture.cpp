// Telling the picture kinds apart, drawing them and turning them into metafiles.
#include "picture.h"

#include <utility>

namespace picture {

namespace {

// Picks a picture's kind from its leading bytes, hands them to the maker that checks them, and
// later draws or converts the result. fromFile has the size measured from the bytes, while
// fromParts takes a known kind and size. Metafiles are drawn through playableForm, which for a WMF
// builds on windowsForm and leaves its recording in framedBits for later draws; bitmaps go
// straight to StretchDIBits.
constexpr uint32_t placeableKey = 0x9AC6CDD7;
constexpr size_t largestFile = 0x7FFF'0000;  // leaves room for any header put in front

struct FileCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using File = std::unique_ptr<void, FileCloser>;

}  // namespace

// The first signature that matches decides: if its maker then refuses the bytes, the result is
// null and no other kind is tried.
PicturePtr fromFile(std::vector<uint8_t> bytes) {
    const size_t n = bytes.size();
    const uint8_t* p = bytes.data();
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') return makeBitmap(std::move(bytes), nullptr);
    if (n >= 4 && u32(p) == placeableKey) return makeMetafile(std::move(bytes), nullptr);
    // The signature lies at bytes 40 to 43, hence the minimum of 44.
    if (n >= 44 && u32(p) == EMR_HEADER && u32(p + 40) == ENHMETA_SIGNATURE)
        return makeEnhMetafile(std::move(bytes), nullptr);
    if (n >= 4 && (u16(p) == 1 || u16(p) == 2) && u16(p + 2) == 9) return makeMetafile(std::move(bytes), nullptr);
    // A packed bitmap has no signature, so it is tried last, and its header size has to be one
    // that bitmapFileFromPackedDib knows.
    if (n >= 4) {
        std::vector<uint8_t> file = bitmapFileFromPackedDib(p, n);
        if (!file.empty()) return makeBitmap(std::move(file), nullptr);
    }
    return nullptr;
}

PicturePtr fromParts(Kind kind, Extent extent, std::vector<uint8_t> bytes) {
    if (!extentValid(extent)) return nullptr;
    switch (kind) {
        case Kind::bitmap: return makeBitmap(std::move(bytes), &extent);
        case Kind::metafile: return makeMetafile(std::move(bytes), &extent);
        case Kind::enhMetafile: return makeEnhMetafile(std::move(bytes), &extent);
    }
    // Reached when a stored number cast to Kind is none of the three.
    return nullptr;
}

EnhMetafile Picture::playableForm() const {
    // Passing enhancedSize rather than the whole length leaves out bytes after the end record.
    if (kind == Kind::enhMetafile) return EnhMetafile(SetEnhMetaFileBits(static_cast<UINT>(enhancedSize), bytes.data()));
    if (kind != Kind::metafile) return {};
    if (!framedBits.empty()) return EnhMetafile(SetEnhMetaFileBits(static_cast<UINT>(framedBits.size()), framedBits.data()));
    const Metafile wmf = windowsForm();
    EnhMetafile framed = wmf ? recordInFrame(wmf.get(), windowBox, extent) : EnhMetafile{};
    const UINT size = framed ? GetEnhMetaFileBits(framed.get(), 0, nullptr) : 0;
    if (size) {
        framedBits.resize(size);
        // A short copy is dropped, so the next call records again; this call still returns the
        // metafile it has just recorded.
        if (GetEnhMetaFileBits(framed.get(), size, framedBits.data()) != size) framedBits.clear();
    }
    return framed;
}

Metafile Picture::windowsForm() const {
    if (kind != Kind::metafile || windowsBits.empty()) return {};
    return Metafile(SetMetaFileBitsEx(static_cast<UINT>(windowsBits.size()), windowsBits.data()));
}

bool Picture::draw(HDC dc, const RECT& rect) const {
    if (!dc) return false;
    RECT target = rect;
    // Turn the rectangle so that its first corner is the top left one on the device;
    // a recording context of the old kind has no device to ask.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // With the y axis pointing up, a rectangle with top 0 and bottom 100 has its bottom higher on
    // the device. The swap gives top 100 and bottom 0, so the height passed on is -100 and the
    // picture stays upright.
    if (GetObjectType(dc) != OBJ_METADC && LPtoDP(dc, corners, 2)) {
        if (corners[1].x < corners[0].x) std::swap(target.left, target.right);
        if (corners[1].y < corners[0].y) std::swap(target.top, target.bottom);
    }
    if (target.left == target.right || target.top == target.bottom) return true;

    if (kind != Kind::bitmap) {
        const EnhMetafile playable = playableForm();
        return playable && PlayEnhMetaFile(dc, playable.get(), &target) != FALSE;
    }

    const int oldMode = SetStretchBltMode(dc, HALFTONE);
    POINT oldOrigin{};
    // HALFTONE needs the brush origin set after the mode, or the brush pattern may be misaligned.
    // Both are put back below, as the context belongs to the caller.
    SetBrushOrgEx(dc, 0, 0, &oldOrigin);
    const int lines = StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
                                    0, 0, pixelWidth, pixelHeight, bytes.data() + bitsOffset,
                                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY);
    SetBrushOrgEx(dc, oldOrigin.x, oldOrigin.y, nullptr);
    if (oldMode) SetStretchBltMode(dc, oldMode);
    return lines != 0 && lines != static_cast<int>(GDI_ERROR);
}

Metafile Picture::toWindowsMetafile(HDC reference) const {
    if (kind == Kind::enhMetafile) {
        const EnhMetafile playable = playableForm();
        // The first call only asks for the size; the second fills the buffer and must return the
        // same count.
        const UINT size = playable ? GetWinMetaFileBits(playable.get(), 0, nullptr, MM_ANISOTROPIC, reference) : 0;
        if (!size) return {};
        std::vector<BYTE> bits(size);
        if (GetWinMetaFileBits(playable.get(), size, bits.data(), MM_ANISOTROPIC, reference) != size) return {};
        return Metafile(SetMetaFileBitsEx(size, bits.data()));
    }
    HDC dc = CreateMetaFileW(nullptr);
    if (!dc) return {};
    bool drawn;
    if (kind == Kind::bitmap) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        // One window unit per pixel: a 640 by 480 bitmap sets a 640 by 480 window and fills it
        // exactly.
        SetWindowExtEx(dc, pixelWidth, pixelHeight, nullptr);
        drawn = draw(dc, RECT{0, 0, pixelWidth, pixelHeight});
    } else {
        // windowsBits leaves out the placeable header, so the box is stated here before the
        // records play.
        SetWindowOrgEx(dc, windowBox.left, windowBox.top, nullptr);
        SetWindowExtEx(dc, windowBox.right - windowBox.left, windowBox.bottom - windowBox.top, nullptr);
        const Metafile wmf = windowsForm();
        drawn = wmf && PlayMetaFile(dc, wmf.get()) != FALSE;
    }
    // Closed even after a failed drawing, because this ends the recording context; the wrapper
    // then deletes the unwanted metafile.
    Metafile recorded(CloseMetaFile(dc));
    return drawn ? std::move(recorded) : Metafile{};
}

bool readFile(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!path || !*path) return false;
    File file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                          nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        // The failure value is not null, so without the release the deleter would try to close it.
        file.release();
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<uint64_t>(size.QuadPart) > largestFile)
        return false;
    out.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < out.size()) {
        DWORD got = 0;
        // Reads at most 16 MiB at a time: a 40 MiB file takes pieces of 16, 16 and 8 when each
        // read is filled.
        const DWORD want = static_cast<DWORD>(out.size() - done > (1u << 24) ? (1u << 24) : out.size() - done);
        // Zero bytes before the expected size means the file ended early; going on would loop
        // forever.
        if (!ReadFile(file.get(), out.data() + done, want, &got, nullptr) || got == 0) {
            out.clear();
            return false;
        }
        done += got;
    }
    return true;
}

}  // namespace picture
