// Files: a platform file, and a file in memory that grows as it is written. Failures
// throw CFileException.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "clobject.h"

class CFileException;

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const char* fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile() override;

    // False (and the cause in *error when given) when the file does not open.
    virtual bool Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    // Bytes read, fewer at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual uint64_t Seek(int64_t offset, UINT from);
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    virtual void Close();
    bool IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    void SeekToBegin() { Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

// A file in memory: starts empty (or with a copy of given bytes) and grows as it is
// written; its bytes stay readable after writing.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    CMemFile() = default;
    CMemFile(const void* bytes, UINT count);

    bool Open(const char*, UINT, CFileException* error = nullptr) override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    uint64_t Seek(int64_t offset, UINT from) override;
    uint64_t GetPosition() const override { return position_; }
    uint64_t GetLength() const override { return bytes_.size(); }
    void Close() override;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};
