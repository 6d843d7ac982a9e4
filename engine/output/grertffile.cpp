// Where a rich-text document goes: its file (a temporary file beside the target that
// replaces it once complete), or the clipboard; and the end of a document.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "grectx.h"
#include "grefilebeside.h"
#include "grertf.h"
#include "grertfbuf.h"
#include "wendrix.h"

namespace {

constexpr uint32_t kFilePiece = 16384;

// The temporary file's name, kept after the target's in the names block.
const char* temporaryName(const char* names) { return names + std::strlen(names) + 1; }

// A global block freed unless released.
class OwnedGlobal {
public:
    // Takes over the block: from here on it is freed on every way out unless release is called.
    explicit OwnedGlobal(HGLOBAL block) : block_(block) {}
    ~OwnedGlobal() {
        if (block_) GlobalFree(block_);
    }
    OwnedGlobal(const OwnedGlobal&) = delete;
    OwnedGlobal& operator=(const OwnedGlobal&) = delete;
    HGLOBAL get() const { return block_; }
    HGLOBAL release() { return std::exchange(block_, nullptr); }

private:
    HGLOBAL block_;
};

// The clipboard opened for a window, closed at the end; nothing to do without a window.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : opened_(owner && OpenClipboard(owner)) {}
    ~OpenedClipboard() {
        if (opened_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool opened() const { return opened_; }

private:
    bool opened_;
};

}  // namespace

bool RtfOpenTarget(RtfDocument* head, const char* fileName) {
    std::string full, temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (!GreMakeFileBeside(fileName, &full, &temporary, &file)) return false;
    // Both sizes count the terminating zero, because temporaryName finds the second name by
    // stepping over the first one's zero.
    const size_t fullSize = full.size() + 1, temporarySize = temporary.size() + 1;
    auto* names = static_cast<char*>(std::malloc(fullSize + temporarySize));
    if (!names) {
        // The file is closed before it is deleted, as an open handle can keep the deletion from
        // happening. The head is filled in only after this point, so a failure leaves it without a
        // file.
        CloseHandle(file);
        DeleteFileA(temporary.c_str());
        return false;
    }
    std::memcpy(names, full.c_str(), fullSize);
    std::memcpy(names + fullSize, temporary.c_str(), temporarySize);
    head->fileName = names;
    head->file = file;
    return true;
}

bool RtfFlush(RtfBuffer& buffer) {
    if (buffer->file == INVALID_HANDLE_VALUE) return false;
    const char* at = buffer.text();
    uint32_t left = buffer.textLength();
    bool ok = true;
    while (ok && left) {
        // A text of 40000 bytes goes out as 16384, 16384 and 7232.
        const DWORD piece = std::min(left, kFilePiece);
        DWORD written = 0;
        // WriteFile can succeed with fewer bytes written, so the count is checked too.
        ok = WriteFile(buffer->file, at, piece, &written, nullptr) && written == piece;
        at += piece;
        left -= piece;
    }
    // The text is dropped after a failed write as well; a later call cannot send it again.
    buffer.clear();
    if (!ok) {
        // What the file holds is no document any more: it is dropped at the end.
        CloseHandle(buffer->file);
        // This value is the lasting sign of the failure: later flushes answer false at once, and
        // RtfEnd will not put the file in the target's place.
        buffer->file = INVALID_HANDLE_VALUE;
    }
    return ok;
}

int RtfWriteFile(HGLOBAL document) {
    RtfBuffer buffer(document);
    return buffer && buffer->fileName && RtfFlush(buffer) ? 1 : 0;
}

UINT RtfClipboardFormat(GreEngineContext* ctx) {
    if (ctx && ctx->rtfClipboardFormat) return ctx->rtfClipboardFormat;
    const UINT format = RegisterClipboardFormatA("Rich Text Format");
    // A failed registration stores 0, which the test above takes as not registered, so the next
    // call tries again.
    if (ctx) ctx->rtfClipboardFormat = format;
    return format;
}

int RtfCopyToClipboard(HGLOBAL document, UINT format, HWND owner) {
    RtfBuffer buffer(document);
    if (!buffer || !format) return 0;
    const uint32_t size = buffer.textLength() + 1;
    // SetClipboardData needs a moveable block of its own, which the system owns afterwards; the
    // document block itself stays with the writer.
    OwnedGlobal copy(GlobalAlloc(GMEM_MOVEABLE, size));
    void* bytes = copy.get() ? GlobalLock(copy.get()) : nullptr;
    if (!bytes) {
        RtfOutOfMemory(size);
        return 0;
    }
    std::memcpy(bytes, buffer.text(), size);
    GlobalUnlock(copy.get());
    // Opened only once the copy is ready, so other programs are kept out briefly. Being declared
    // after the copy, it is closed before a copy that was not handed over is freed.
    const OpenedClipboard clipboard(owner);
    if (owner && !clipboard.opened()) return 0;
    if (!SetClipboardData(format, copy.get())) return 0;
    copy.release();  // the clipboard's now
    return 1;
}

int RtfEnd(HGLOBAL document, int keep) {
    if (!document) return 0;
    int result = 1;
    DWORD error = NO_ERROR;  // why the file did not take the target's place
    {
        RtfBuffer buffer(document);
        if (!buffer) {
            result = 0;
        } else {
            if (char* names = buffer->fileName) {
                bool complete = buffer->file != INVALID_HANDLE_VALUE;
                if (complete) {
                    // The keep step works on the open handle and so comes before the close; the
                    // close comes before the file is put in place under the target's name.
                    complete = !keep || GreKeepFileBeside(buffer->file);
                    CloseHandle(buffer->file);
                }
                buffer->file = INVALID_HANDLE_VALUE;
                const char* temporary = temporaryName(names);
                // Without keep this goes straight to the removal and the answer 0, though nothing
                // failed; a caller that discards a document ignores that answer.
                if (!(keep && complete && GrePlaceFileBeside(temporary, names))) {
                    // Read before DeleteFileA, which can change the last error.
                    error = GetLastError();
                    DeleteFileA(temporary);
                    result = 0;
                }
                // Freed only now, since temporary points into the same block.
                std::free(names);
                buffer->fileName = nullptr;
            }
            if (buffer->escapeBuffer) {
                // The escape buffer stays locked between runs, so its lock is released here before
                // it is freed.
                GlobalUnlock(buffer->escapeBuffer);
                GlobalFree(buffer->escapeBuffer);
                buffer->escapeBuffer = nullptr;
                buffer->escapeText = nullptr;
            }
        }
    }
    // The inner scope has ended, so the buffer's destructor has already unlocked the block.
    GlobalFree(document);
    // Set last, because the frees above could overwrite the error the caller may want to read.
    if (!result) SetLastError(error);
    return result;
}
