// The archive: values written to or read from a file in little-endian order, and
// strings in their length-prefixed form. Reading past the end of the file throws
// CArchiveException with the cause endOfFile.
#pragma once
#include <windows.h>

#include <cstdint>

#include "clstring.h"

class CFile;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode) : file_(file), mode_(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return mode_ == load; }
    bool IsStoring() const { return mode_ == store; }
    CFile* GetFile() const { return file_; }

    // Raw bytes: Read answers how many came (fewer at the end), ReadExactly throws when
    // fewer than asked are left and reads nothing then.
    UINT Read(void* buffer, UINT count);
    void ReadExactly(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Bytes left to read in the file.
    uint64_t Remaining() const;

    CArchive& operator<<(uint8_t value) { return put(&value, 1); }
    CArchive& operator<<(uint16_t value) { return putLittle(value, 2); }
    CArchive& operator<<(int16_t value) { return putLittle(static_cast<uint16_t>(value), 2); }
    CArchive& operator<<(uint32_t value) { return putLittle(value, 4); }
    CArchive& operator<<(int32_t value) { return putLittle(static_cast<uint32_t>(value), 4); }
    // The string form: a length below 255 in one byte; else 255, then the length in 16
    // bits below 65534; else 255, 0xFFFF, then the length in 32 bits. Then the bytes.
    CArchive& operator<<(const CString& text);

    CArchive& operator>>(uint8_t& value);
    CArchive& operator>>(uint16_t& value);
    CArchive& operator>>(int16_t& value);
    CArchive& operator>>(uint32_t& value);
    CArchive& operator>>(int32_t& value);
    CArchive& operator>>(CString& text);

private:
    CArchive& put(const void* bytes, UINT count);
    CArchive& putLittle(uint32_t value, int width);
    uint32_t getLittle(int width);

    CFile* file_;
    UINT mode_;
};
