/*
 * Gives a Win32 file and a growing byte vector the same reading and writing interface. CFile
 * relies on the system's file pointer and turns failed calls into CFileException through
 * throwLastError; CMemFile keeps its own position_ and leaves m_hFile invalid, so IsOpen answers
 * false for it. Open reports failure by its return value and the error argument, whereas reading,
 * writing, seeking and closing a CFile throw.
 */
#include "clfile.h"

#include <cstring>
#include <limits>

#include "clexcept.h"

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {
[[noreturn]] void throwLastError() {
    // Read before anything else, since another system call could overwrite the code; call this
    // function straight after the call that failed.
    const DWORD error = GetLastError();
    ThrowFileException(CFileException::CauseFromError(error), static_cast<LONG>(error));
}
}  // namespace

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() {
    // A failure to close is ignored here because a destructor must not throw; call Close first to
    // learn of it.
    if (IsOpen()) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

bool CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    // An object that is already open is refused, as a new handle would overwrite the old one and
    // leave it unclosed.
    if (IsOpen() || !fileName) {
        if (error) *error = CFileException(CFileException::genericException);
        return false;
    }
    DWORD access = GENERIC_READ;
    // The low two bits hold the access mode: modeCreate | modeReadWrite is 0x1002, and 0x1002 & 3
    // gives 2, so both rights are asked for.
    if ((openFlags & 3) == modeWrite) access = GENERIC_WRITE;
    if ((openFlags & 3) == modeReadWrite) access = GENERIC_READ | GENERIC_WRITE;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (openFlags & shareExclusive) share = 0;
    else if (openFlags & shareDenyWrite) share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate counts only together with modeCreate, where it keeps the contents of an
    // existing file; without modeCreate the file must exist.
    if (openFlags & modeCreate) disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    m_hFile = CreateFileA(fileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (error) *error = CFileException(CFileException::CauseFromError(code), static_cast<LONG>(code));
        return false;
    }
    return true;
}

UINT CFile::Read(void* buffer, UINT count) {
    DWORD read = 0;
    if (count && !ReadFile(m_hFile, buffer, count, &read, nullptr)) throwLastError();
    return read;
}

void CFile::Write(const void* buffer, UINT count) {
    DWORD written = 0;
    if (!count) return;
    if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) throwLastError();
    // A write that succeeds but stores fewer bytes is reported as a full disk, with no system
    // error code.
    if (written != count) ThrowFileException(CFileException::diskFull);
}

uint64_t CFile::Seek(int64_t offset, UINT from) {
    LARGE_INTEGER move;
    move.QuadPart = offset;
    LARGE_INTEGER at;
    if (!SetFilePointerEx(m_hFile, move, &at, from)) throwLastError();
    return static_cast<uint64_t>(at.QuadPart);
}

uint64_t CFile::GetPosition() const {
    LARGE_INTEGER zero{};
    LARGE_INTEGER at;
    if (!SetFilePointerEx(m_hFile, zero, &at, FILE_CURRENT)) throwLastError();
    return static_cast<uint64_t>(at.QuadPart);
}

uint64_t CFile::GetLength() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_hFile, &size)) throwLastError();
    return static_cast<uint64_t>(size.QuadPart);
}

void CFile::Close() {
    if (IsOpen() && !CloseHandle(m_hFile)) {
        // Marked invalid before the throw so that the destructor does not close the same handle
        // again.
        m_hFile = INVALID_HANDLE_VALUE;
        throwLastError();
    }
    m_hFile = INVALID_HANDLE_VALUE;
}

// Memory files ---------------------------------------------------------------------

CMemFile::CMemFile(const void* bytes, UINT count) {
    if (bytes && count) bytes_.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
}

bool CMemFile::Open(const char*, UINT, CFileException* error) {
    if (error) *error = CFileException(CFileException::genericException);
    return false;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (position_ >= bytes_.size()) return 0;
    const std::size_t left = bytes_.size() - position_;
    // With 10 bytes, position 8 and a count of 5, left is 2 and two bytes are read.
    const UINT n = count < left ? count : static_cast<UINT>(left);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (!count) return;
    try {
        // With 10 bytes, position 12 and a count of 4 the vector grows to 16, and bytes 10 and 11
        // become zero. The position moves only after the copy, so a failed allocation leaves it
        // unchanged.
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
    } catch (const std::bad_alloc&) {
        ThrowMemoryException();
    }
    std::memcpy(bytes_.data() + position_, buffer, count);
    position_ += count;
}

uint64_t CMemFile::Seek(int64_t offset, UINT from) {
    int64_t base = 0;
    if (from == current) base = static_cast<int64_t>(position_);
    if (from == end) base = static_cast<int64_t>(bytes_.size());
    const int64_t at = base + offset;
    if (at < 0) ThrowFileException(CFileException::badPath);
    // Seeking past the end is allowed; writing there fills the gap with zeros.
    position_ = static_cast<std::size_t>(at);
    return position_;
}

void CMemFile::Close() {
    // Closing discards the contents, so Bytes has to be read before it.
    bytes_.clear();
    position_ = 0;
}
