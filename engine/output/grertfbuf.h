// Inside the rich-text writer: the document block held locked for one writer call,
// with appends that grow it as they go, so that no element can write past its end.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "grertf.h"

// The box of a failed memory growth: "Out of mem, wanted <size>" captioned "rtf", no
// owner.
void RtfOutOfMemory(uint64_t wanted);

class RtfBuffer {
public:
    // Locks the document; false (see operator bool) for a null or dead handle.
    explicit RtfBuffer(HGLOBAL document);
    ~RtfBuffer();
    RtfBuffer(const RtfBuffer&) = delete;
    RtfBuffer& operator=(const RtfBuffer&) = delete;

    explicit operator bool() const { return head_ != nullptr; }
    RtfDocument* operator->() const { return head_; }
    RtfDocument* head() const { return head_; }
    HGLOBAL handle() const { return document_; }
    // The document text and its length.
    char* text() const { return reinterpret_cast<char*>(head_) + RTF_HEAD_SIZE; }
    uint32_t textLength() const { return head_->used - RTF_HEAD_SIZE; }

    // Room for more bytes and the terminating zero, growing the block with headroom
    // (a long document is not copied over for every element). false when memory runs
    // out, after the out-of-memory box.
    bool reserve(uint64_t more);
    // Appends, growing as needed; false when memory runs out.
    bool append(const char* bytes, size_t length);
    bool append(const char* text);
    // printf-style append of a short piece (at most 511 bytes).
    bool appendf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Where the text ends now; cutTo takes the text back to such a mark (an element
    // that could not be written whole leaves nothing).
    uint32_t mark() const { return head_->used; }
    void cutTo(uint32_t mark);
    // Empties the text (after it was written to the file).
    void clear() { cutTo(RTF_HEAD_SIZE); }

private:
    HGLOBAL document_;
    RtfDocument* head_ = nullptr;
    uint64_t size_ = 0;  // of the block, while it is locked here
};

// Writes the queued borders and empties the queue; nothing when none are queued.
bool RtfWriteBorders(RtfBuffer& buffer);

// The file part of the writer (grertffile.cpp).
// Makes the temporary file beside the target and keeps both names in the document.
bool RtfOpenTarget(RtfDocument* head, const char* fileName);
// Writes the text out and empties it; false without a file or on a short write, after
// which the document has no file any more and cannot be kept.
bool RtfFlush(RtfBuffer& buffer);
