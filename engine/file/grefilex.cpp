// Disk and memory streams of report files.
#include "grefilex.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "greerror.h"

namespace {

constexpr char kModule[] = "FILEX.C";

// A disk file, read through a buffer: a report is read in many small pieces.
struct FileStream {
    HANDLE file;
    uint32_t at;      // the next byte of the buffer
    uint32_t filled;  // bytes in the buffer
    uint8_t buffer[65536];
};

FileStream* fileOf(GreStream stream) { return reinterpret_cast<FileStream*>(stream); }

// Gives the buffered bytes back to the file, so that its pointer is the stream's.
void dropBuffer(FileStream* f) {
    if (f->at < f->filled) SetFilePointer(f->file, -static_cast<LONG>(f->filled - f->at), nullptr, FILE_CURRENT);
    f->at = f->filled = 0;
}

uint32_t fileRead(GreStream stream, void* buffer, uint32_t count) {
    FileStream* f = fileOf(stream);
    auto* to = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (f->at == f->filled) {
            DWORD got = 0;
            const uint32_t wanted = count - done;
            if (wanted >= sizeof f->buffer) {
                // A long piece goes straight into the caller's buffer.
                if (!ReadFile(f->file, to + done, wanted, &got, nullptr)) return done;
                return done + got;
            }
            if (!ReadFile(f->file, f->buffer, sizeof f->buffer, &got, nullptr) || got == 0) return done;
            f->at = 0;
            f->filled = got;
        }
        const uint32_t n = count - done < f->filled - f->at ? count - done : f->filled - f->at;
        std::memcpy(to + done, f->buffer + f->at, n);
        f->at += n;
        done += n;
    }
    return done;
}

GreStream fileOpen(const void* name, DWORD access, DWORD share, DWORD disposition) {
    // Not inheritable: programs that the host starts must not hold report files open.
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, FALSE};
    HANDLE file = CreateFileA(static_cast<const char*>(name), access, share, &security, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GRE_NO_STREAM;
    auto* f = new (std::nothrow) FileStream;
    if (!f) {
        CloseHandle(file);
        return GRE_NO_STREAM;
    }
    f->file = file;
    f->at = f->filled = 0;
    return reinterpret_cast<GreStream>(f);
}

uint32_t fileWrite(GreStream stream, const void* buffer, uint32_t count) {
    FileStream* f = fileOf(stream);
    dropBuffer(f);
    DWORD done = 0;
    if (!WriteFile(f->file, buffer, count, &done, nullptr)) return 0;
    return done;
}

int32_t fileSeek(GreStream stream, int32_t offset, int origin) {
    FileStream* f = fileOf(stream);
    dropBuffer(f);
    const DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
    const DWORD at = SetFilePointer(f->file, offset, nullptr, method);
    return at == INVALID_SET_FILE_POINTER ? -1 : static_cast<int32_t>(at);
}

int32_t fileClose(GreStream stream) {
    FileStream* f = fileOf(stream);
    CloseHandle(f->file);
    delete f;
    return 0;
}

// Memory blocks ---------------------------------------------------------------------

// A stream over the caller's global-memory block. The caller's variable receives
// the block's handle whenever the block moves.
struct MemoryStream {
    uint8_t* start;
    uint32_t size;
    uint32_t position;
    HGLOBAL block;
    HGLOBAL* variable;
    bool writable;
};

MemoryStream* memoryOf(GreStream stream) { return reinterpret_cast<MemoryStream*>(stream); }

void lockBlock(MemoryStream* m) {
    m->size = m->block ? static_cast<uint32_t>(GlobalSize(m->block)) : 0;
    m->start = m->size ? static_cast<uint8_t*>(GlobalLock(m->block)) : nullptr;
    if (!m->start) m->size = 0;
}

void unlockBlock(MemoryStream* m) {
    if (m->start) GlobalUnlock(m->block);
    m->start = nullptr;
}

// Gives the block room for at least `needed` bytes: one growth step, or more when a
// long record needs it.
bool grow(MemoryStream* m, uint32_t needed) {
    // At least a piece, and half again the block's size, so that a report of many
    // megabytes is copied a few times while it is written rather than once a piece.
    uint64_t size = uint64_t{m->size} + std::max<uint32_t>(GRE_STREAM_PIECE, m->size / 2);
    if (size < needed) size = needed;
    if (size > UINT32_MAX) size = std::max<uint64_t>(needed, UINT32_MAX - 1);
    unlockBlock(m);
    HGLOBAL grown = m->block ? GlobalReAlloc(m->block, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                             : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (grown) {
        m->block = grown;
        *m->variable = grown;
    }
    lockBlock(m);
    return grown && m->start && m->size >= needed;
}

uint32_t memoryRead(GreStream stream, void* buffer, uint32_t count) {
    MemoryStream* m = memoryOf(stream);
    if (stream == GRE_NO_STREAM || !m->start || m->position >= m->size) return 0;
    const uint32_t n = count < m->size - m->position ? count : m->size - m->position;
    std::memcpy(buffer, m->start + m->position, n);
    m->position += n;
    return n;
}

GreStream memoryOpen(const void* name, DWORD access, DWORD, DWORD) {
    auto* variable = const_cast<HGLOBAL*>(static_cast<const HGLOBAL*>(name));
    if (!variable) return GRE_NO_STREAM;
    auto* m = new (std::nothrow) MemoryStream{};
    if (!m) return GRE_NO_STREAM;
    m->variable = variable;
    m->block = *variable;
    m->writable = (access & GENERIC_WRITE) != 0;
    lockBlock(m);
    return reinterpret_cast<GreStream>(m);
}

uint32_t memoryWrite(GreStream stream, const void* buffer, uint32_t count) {
    MemoryStream* m = memoryOf(stream);
    if (stream == GRE_NO_STREAM || !m->writable) return 0;
    if (count == 0) return 0;
    const uint64_t end = static_cast<uint64_t>(m->position) + count;
    if (end > 0xFFFFFFFFu) return 0;
    if (end > m->size && !grow(m, static_cast<uint32_t>(end))) return 0;
    std::memcpy(m->start + m->position, buffer, count);
    m->position = static_cast<uint32_t>(end);
    return count;
}

int32_t memorySeek(GreStream stream, int32_t offset, int origin) {
    MemoryStream* m = memoryOf(stream);
    if (stream == GRE_NO_STREAM) return -1;
    int64_t at = 0;
    switch (origin) {
    case 0: at = offset; break;
    case 1: at = static_cast<int64_t>(m->position) + offset; break;
    case 2:
        if (offset != 0) return -1;
        at = m->size;
        break;
    default:
        GreInternalError(kModule, 202);
        return -1;
    }
    // The position itself stays within the block, not only the answer.
    if (at < 0) at = 0;
    if (at > m->size) at = m->size;
    m->position = static_cast<uint32_t>(at);
    return static_cast<int32_t>(at);
}

int32_t memoryClose(GreStream stream) {
    MemoryStream* m = memoryOf(stream);
    if (stream == GRE_NO_STREAM) return 0;
    unlockBlock(m);
    // A written block is trimmed to what was written. A block that was read stays
    // exactly as the caller gave it, however far the reading went.
    if (m->writable && m->block && m->position && GlobalSize(m->block) > m->position) {
        if (HGLOBAL trimmed = GlobalReAlloc(m->block, m->position, GMEM_MOVEABLE)) m->block = trimmed;
    }
    if (m->writable) *m->variable = m->block;
    delete m;
    return 0;
}

// Moves length bytes in pieces of at most GRE_STREAM_PIECE: 1, or 0 when a piece
// moves short.
template <typename Byte, typename Move>
int inPieces(Byte* at, uint32_t length, Move move) {
    while (length) {
        const uint32_t piece = length < GRE_STREAM_PIECE ? length : GRE_STREAM_PIECE;
        if (move(at, piece) != piece) return 0;
        at += piece;
        length -= piece;
    }
    return 1;
}

}  // namespace

int GreGetFileOps(int mode, GreFileOps* table) {
    if (!table) return 0;
    if (mode == GRE_STREAM_FILE) {
        *table = GreFileOps{fileRead, fileOpen, fileWrite, fileSeek, fileClose};
        return 1;
    }
    if (mode == GRE_STREAM_MEMORY) {
        *table = GreFileOps{memoryRead, memoryOpen, memoryWrite, memorySeek, memoryClose};
        return 1;
    }
    return 0;
}

int GreWriteChunked(const GreFileOps* ops, GreStream stream, const void* buffer, uint32_t length) {
    return inPieces(static_cast<const uint8_t*>(buffer), length,
                    [&](const uint8_t* at, uint32_t piece) { return ops->write(stream, at, piece); });
}

int GreReadChunked(const GreFileOps* ops, GreStream stream, void* buffer, uint32_t length) {
    return inPieces(static_cast<uint8_t*>(buffer), length,
                    [&](uint8_t* at, uint32_t piece) { return ops->read(stream, at, piece); });
}

int64_t GreStreamRemaining(const GreFileOps* ops, GreStream stream) {
    const int32_t here = ops->seek(stream, 0, 1);
    if (here < 0) return -1;
    const int32_t end = ops->seek(stream, 0, 2);
    ops->seek(stream, here, 0);
    return end < here ? -1 : static_cast<int64_t>(end) - here;
}
