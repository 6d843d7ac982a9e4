// The rich-text document block: locking, growth and bounded appends.
#include "grertfbuf.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "greheld.h"

namespace {

// Grows without telling anyone; the caller decides whether a failure is final.
bool growQuietly(HGLOBAL document, uint64_t size) {
    // A block that is already big enough is left as it is, so a call with a smaller size never
    // shrinks the document.
    if (GlobalSize(document) >= size) return true;
    if (size > RTF_MAX_DOCUMENT) return false;
    // A moveable block keeps its handle when it moves.
    return GlobalReAlloc(document, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT) == document;
}

}  // namespace

void RtfOutOfMemory(uint64_t wanted) {
    char text[64];
    std::snprintf(text, sizeof text, "Out of mem, wanted %llu", static_cast<unsigned long long>(wanted));
    // Pages are written as they are made: held until the page is drawn (greheld.h).
    GreMessageBox(nullptr, text, "rtf", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

int RtfGrow(HGLOBAL document, uint64_t size) {
    if (!document) return 0;
    if (growQuietly(document, size)) return 1;
    RtfOutOfMemory(size);
    return 0;
}

// The product is formed in 64 bits, since value x 1440 passes the 32-bit range from about
// 1,491,309 on. 8500 gives 12240; -5 gives -7, not -8.
int32_t RtfTwips(int32_t thousandths) { return static_cast<int32_t>(int64_t{thousandths} * 1440 / 1000); }

RtfBuffer::RtfBuffer(HGLOBAL document) : document_(document) {
    if (document_) head_ = static_cast<RtfDocument*>(GlobalLock(document_));
    if (head_) size_ = GlobalSize(document_);
}

RtfBuffer::~RtfBuffer() {
    if (head_) GlobalUnlock(document_);
}

bool RtfBuffer::reserve(uint64_t more) {
    if (!head_) return false;
    // The sum is taken in 64 bits so that it cannot wrap; the extra 1 is the terminating zero,
    // which used does not count.
    const uint64_t needed = uint64_t{head_->used} + more + 1;
    if (size_ >= needed) return true;
    // Half as much again is asked for when that exceeds the need: a block of 4000 bytes that needs
    // 4100 asks for 6000.
    const uint64_t roomy = std::min<uint64_t>(std::max(needed, size_ + size_ / 2), RTF_MAX_DOCUMENT);
    // The lock is given up because a locked block cannot move. Afterwards the head may lie
    // elsewhere, so a pointer into the text taken before this call is stale.
    GlobalUnlock(document_);
    // The roomy size is tried silently; only when the exact need fails too does the user see the
    // box.
    const bool grown = growQuietly(document_, roomy) || RtfGrow(document_, needed);
    // Locked again even after a failed growth, so that the text so far stays usable and the
    // destructor's unlock has its lock.
    head_ = static_cast<RtfDocument*>(GlobalLock(document_));
    size_ = head_ ? GlobalSize(document_) : 0;
    return grown && head_;
}

// The bytes must not lie in the document's own text, since reserve may move the block before they
// are copied.
bool RtfBuffer::append(const char* bytes, size_t length) {
    if (!reserve(length)) return false;
    std::memcpy(reinterpret_cast<char*>(head_) + head_->used, bytes, length);
    head_->used += static_cast<uint32_t>(length);
    reinterpret_cast<char*>(head_)[head_->used] = '\0';
    return true;
}

bool RtfBuffer::append(const char* text) { return append(text, std::strlen(text)); }

// The writer's pieces use %d and %s only: those are put here directly, as the C
// library would put them; any other format goes to the library.
bool RtfBuffer::appendf(const char* format, ...) {
    char piece[512];
    size_t length = 0;
    bool plain = true;
    va_list args;
    va_start(args, format);
    va_list again;
    // The loop below uses up args; the library call needs a list that still starts at the first
    // argument.
    va_copy(again, args);
    for (const char* f = format; *f && plain; ++f) {
        if (*f != '%') {
            if (length >= sizeof piece - 1) plain = false;
            else piece[length++] = *f;
            continue;
        }
        ++f;
        if (*f == 'd') {
            const int value = va_arg(args, int);
            char digits[12];
            int n = 0;
            // Negating as unsigned also works for -2147483648, whose magnitude does not fit an
            // int. The digits come out lowest first and are copied back reversed: -507 is
            // collected as 705.
            uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
            do {
                digits[n++] = static_cast<char>('0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude);
            if (length + static_cast<size_t>(n) + 1 >= sizeof piece) {
                plain = false;
                break;
            }
            if (value < 0) piece[length++] = '-';
            while (n) piece[length++] = digits[--n];
        } else if (*f == 's') {
            const char* text = va_arg(args, const char*);
            // A null string counts as too long, which hands the whole format to the library.
            const size_t n = text ? std::strlen(text) : sizeof piece;
            if (length + n >= sizeof piece) plain = false;
            else std::memcpy(piece + length, text, n), length += n;
        } else if (*f == '%') {
            piece[length++] = '%';
        } else {
            plain = false;
            break;
        }
    }
    va_end(args);
    if (!plain) {
        const int n = std::vsnprintf(piece, sizeof piece, format, again);
        va_end(again);
        // A piece that does not fit is refused whole rather than appended cut short.
        if (n < 0 || static_cast<size_t>(n) >= sizeof piece) return false;
        return append(piece, static_cast<size_t>(n));
    }
    va_end(again);
    return append(piece, length);
}

void RtfBuffer::cutTo(uint32_t mark) {
    // A mark below the head would let later appends overwrite the head's fields, and one beyond
    // used would take in bytes never written as text.
    if (!head_ || mark < RTF_HEAD_SIZE || mark > head_->used) return;
    head_->used = mark;
    reinterpret_cast<char*>(head_)[mark] = '\0';
}
