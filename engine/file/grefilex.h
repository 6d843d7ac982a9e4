// The stream layer of report files: one table of five operations over a disk file
// or over a caller's global-memory block, so that the report writer and reader work
// the same on both. Counts are full 32-bit values.
#pragma once
#include <windows.h>

#include <cstdint>

// A disk file handle or a memory stream record; GRE_NO_STREAM when none.
using GreStream = intptr_t;
constexpr GreStream GRE_NO_STREAM = -1;

// Stream modes of GreGetFileOps.
constexpr int GRE_STREAM_FILE = 1;
constexpr int GRE_STREAM_MEMORY = 2;

// The largest piece that one read or write of a long record moves.
constexpr uint32_t GRE_STREAM_PIECE = 32767;

struct GreFileOps {
    // The bytes read; 0 at the end or on failure.
    uint32_t (*read)(GreStream stream, void* buffer, uint32_t count);
    // File mode: name is the path; memory mode: name points to the caller's variable
    // that holds the block's handle. GRE_NO_STREAM when it cannot be opened.
    GreStream (*open)(const void* name, DWORD access, DWORD share, DWORD disposition);
    // The bytes written; fewer than asked on failure.
    uint32_t (*write)(GreStream stream, const void* buffer, uint32_t count);
    // Origin 0 from the start, 1 from the current position, 2 from the end: the new
    // position, -1 when the move is refused.
    int32_t (*seek)(GreStream stream, int32_t offset, int origin);
    int32_t (*close)(GreStream stream);
};

// Fills the table for a mode: 1, or 0 (the table untouched) for another mode.
int GreGetFileOps(int mode, GreFileOps* table);
// Writes the bytes in pieces of at most GRE_STREAM_PIECE: 1 when all were written
// (also for length 0), 0 when a piece was written short.
int GreWriteChunked(const GreFileOps* ops, GreStream stream, const void* buffer, uint32_t length);
// Reads exactly length bytes in pieces: 1, or 0 when the stream ended before.
int GreReadChunked(const GreFileOps* ops, GreStream stream, void* buffer, uint32_t length);
// The bytes from the current position to the end, the position kept; -1 unknown.
int64_t GreStreamRemaining(const GreFileOps* ops, GreStream stream);
