/*
 * Moves numbers and strings between memory and a file in a fixed byte order, low byte first.
 * Everything written goes through Write and the typed reads go through ReadExactly; these two
 * check the archive's direction and throw when it is the wrong one. Strings carry their length in
 * front, in one of three forms that grow with the length. Reader and writer must therefore agree
 * on the order and width of every value, as no types are recorded.
 */
#include "clarchive.h"

#include "clexcept.h"
#include "clfile.h"

namespace {
constexpr uint8_t kLongerByte = 0xFF;
constexpr uint16_t kLongerWord = 0xFFFF;
constexpr uint16_t kWideWord = 0xFFFE;  // the marker of a wide-character string, not read here
}  // namespace

UINT CArchive::Read(void* buffer, UINT count) {
    if (!IsLoading()) ThrowArchiveException(CArchiveException::writeOnly);
    // May return fewer bytes than asked; the typed reads use ReadExactly instead.
    return file_->Read(buffer, count);
}

uint64_t CArchive::Remaining() const {
    const uint64_t length = file_->GetLength();
    const uint64_t position = file_->GetPosition();
    // A position beyond the end counts as nothing left, where the subtraction would wrap to a huge
    // number.
    return position < length ? length - position : 0;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
    if (!IsLoading()) ThrowArchiveException(CArchiveException::writeOnly);
    // Checked before reading, so a request that is too long leaves the file position where it was.
    if (Remaining() < count) ThrowArchiveException(CArchiveException::endOfFile);
    if (file_->Read(buffer, count) != count) ThrowArchiveException(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count) {
    if (!IsStoring()) ThrowArchiveException(CArchiveException::readOnly);
    file_->Write(buffer, count);
}

CArchive& CArchive::put(const void* bytes, UINT count) {
    Write(bytes, count);
    return *this;
}

CArchive& CArchive::putLittle(uint32_t value, int width) {
    uint8_t bytes[4];
    // With width 2, 0x1234 is written as 34 12. The width may be 4 at most, the size of bytes.
    for (int i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return put(bytes, static_cast<UINT>(width));
}

uint32_t CArchive::getLittle(int width) {
    uint8_t bytes[4];
    ReadExactly(bytes, static_cast<UINT>(width));
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

CArchive& CArchive::operator>>(uint8_t& value) {
    value = static_cast<uint8_t>(getLittle(1));
    return *this;
}
CArchive& CArchive::operator>>(uint16_t& value) {
    value = static_cast<uint16_t>(getLittle(2));
    return *this;
}
CArchive& CArchive::operator>>(int16_t& value) {
    value = static_cast<int16_t>(getLittle(2));
    return *this;
}
CArchive& CArchive::operator>>(uint32_t& value) {
    value = getLittle(4);
    return *this;
}
CArchive& CArchive::operator>>(int32_t& value) {
    value = static_cast<int32_t>(getLittle(4));
    return *this;
}

CArchive& CArchive::operator<<(const CString& text) {
    const auto length = static_cast<uint32_t>(text.GetLength());
    // Up to 254 the length is one byte. A length of 300 is written as FF 2C 01, and from 65534 on
    // as FF FF FF and four bytes, because FFFE in the word would be read as the wide marker.
    if (length < kLongerByte) {
        *this << static_cast<uint8_t>(length);
    } else if (length < kWideWord) {
        *this << kLongerByte << static_cast<uint16_t>(length);
    } else {
        *this << kLongerByte << kLongerWord << length;
    }
    return put(static_cast<const char*>(text), length);
}

CArchive& CArchive::operator>>(CString& text) {
    uint8_t first = 0;
    *this >> first;
    uint32_t length = first;
    if (first == kLongerByte) {
        uint16_t word = 0;
        *this >> word;
        if (word == kWideWord) ThrowArchiveException(CArchiveException::badSchema);
        length = word;
        if (word == kLongerWord) *this >> length;
    }
    // A length beyond what the file holds is refused before any room is taken for it.
    if (length > Remaining() || length > 0x7FFFFFFEu) ThrowArchiveException(CArchiveException::endOfFile);
    // Read into a string of its own, so text keeps its old value if the read throws.
    CString read;
    char* buffer = read.GetBuffer(static_cast<int>(length));
    ReadExactly(buffer, length);
    // ReadExactly adds no terminator, so the known length is passed on.
    read.ReleaseBuffer(static_cast<int>(length));
    text = static_cast<CString&&>(read);
    return *this;
}
