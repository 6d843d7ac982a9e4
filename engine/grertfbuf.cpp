// The rich-text document block: locking, growth and bounded appends.
#include "grertfbuf.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Grows without telling anyone; the caller decides whether a failure is final.
bool growQuietly(HGLOBAL document, uint64_t size) {
    // A block that is already large enough is left alone, so this never shrinks a document.
    if (GlobalSize(document) >= size) return true;
    if (size > RTF_MAX_DOCUMENT) return false;
    // A moveable block keeps its handle when it moves.
    return GlobalReAlloc(document, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT) == document;
}

}  // namespace

// The fixed text takes 19 characters and a 64-bit number at most 20, so 64 bytes hold the message
// with its NUL.
void RtfOutOfMemory(uint64_t wanted) {
    char text[64];
    std::snprintf(text, sizeof text, "Out of mem, wanted %llu", static_cast<unsigned long long>(wanted));
    MessageBoxA(nullptr, text, "rtf", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

int RtfGrow(HGLOBAL document, uint64_t size) {
    if (!document) return 0;
    if (growQuietly(document, size)) return 1;
    RtfOutOfMemory(size);
    return 0;
}

// The product is formed in 64 bits because 32 would overflow from 1491309 thousandths on. 500
// gives 720, and fractions drop toward zero: 1 gives 1, not 1.44.
int32_t RtfTwips(int32_t thousandths) { return static_cast<int32_t>(int64_t{thousandths} * 1440 / 1000); }

// The lock lasts as long as the object. A null handle or a failed lock leaves head_ null, which
// makes every append fail and cutTo do nothing.
RtfBuffer::RtfBuffer(HGLOBAL document) : document_(document) {
    if (document_) head_ = static_cast<RtfDocument*>(GlobalLock(document_));
}

RtfBuffer::~RtfBuffer() {
    if (head_) GlobalUnlock(document_);
}

// The extra byte is for the closing NUL, which used does not count. With 1000 bytes allocated and
// 1001 needed, 1500 are tried first, so that a run of small appends does not reallocate each time.
bool RtfBuffer::reserve(uint64_t more) {
    if (!head_) return false;
    const uint64_t needed = uint64_t{head_->used} + more + 1;
    const uint64_t size = GlobalSize(document_);
    if (size >= needed) return true;
    const uint64_t roomy = std::min<uint64_t>(std::max(needed, size + size / 2), RTF_MAX_DOCUMENT);
    // Unlocking lets the block move, so pointers into the document taken before this call may be
    // stale afterwards.
    GlobalUnlock(document_);
    // The roomy size fails silently; only when the exact need fails too does RtfGrow show its
    // message.
    const bool grown = growQuietly(document_, roomy) || RtfGrow(document_, needed);
    // Locked again even after a failed growth, because the destructor unlocks once for a non-null
    // head_.
    head_ = static_cast<RtfDocument*>(GlobalLock(document_));
    return grown && head_;
}

bool RtfBuffer::append(const char* bytes, size_t length) {
    if (!reserve(length)) return false;
    std::memcpy(reinterpret_cast<char*>(head_) + head_->used, bytes, length);
    head_->used += static_cast<uint32_t>(length);
    reinterpret_cast<char*>(head_)[head_->used] = '\0';
    return true;
}

bool RtfBuffer::append(const char* text) { return append(text, std::strlen(text)); }

bool RtfBuffer::appendf(const char* format, ...) {
    char piece[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    // A piece of 512 characters or more is refused whole, since half a control word would spoil
    // the document.
    if (length < 0 || static_cast<size_t>(length) >= sizeof piece) return false;
    return append(piece, static_cast<size_t>(length));
}

void RtfBuffer::cutTo(uint32_t mark) {
    // A mark can only shorten the text and can never reach into the head.
    if (!head_ || mark < RTF_HEAD_SIZE || mark > head_->used) return;
    head_->used = mark;
    reinterpret_cast<char*>(head_)[mark] = '\0';
}
