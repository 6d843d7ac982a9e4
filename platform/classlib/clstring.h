// The class library's string: a zero-terminated single-byte text with its length and
// the size of its buffer, in that order, as the host string records have them.
#pragma once
// (The platform header first: it names the string loader after its character set, and
// the member below must carry the same name in every file.)
#include <windows.h>

#include <cstddef>

class CString {
public:
    CString() noexcept;
    CString(const char* text);  // null is taken as ""
    CString(const char* text, int length);
    CString(const CString& other);
    CString(CString&& other) noexcept;
    ~CString();

    CString& operator=(const char* text);
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator+=(const char* text);
    CString& operator+=(const CString& other) { return *this += other.m_pchData; }

    int GetLength() const noexcept { return m_nDataLength; }
    int GetAllocLength() const noexcept { return m_nAllocLength; }
    bool IsEmpty() const noexcept { return m_nDataLength == 0; }
    // Frees the buffer: the text is "" again.
    void Empty() noexcept;
    operator const char*() const noexcept { return m_pchData; }
    char GetAt(int index) const noexcept { return m_pchData[index]; }
    int Compare(const char* text) const noexcept;
    // The string resource of the id from the module this layer is linked into; false
    // (and the text left as it was) when the module has no such string.
    bool LoadString(UINT id);

    // Room for at least minLength characters and the terminator, the text kept; write
    // into it, then ReleaseBuffer sets the length (-1: up to the first terminator).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1) noexcept;
    char* GetBufferSetLength(int length);

private:
    void assign(const char* text, int length);
    void reserve(int minLength, bool keep);

    char* m_pchData;
    int m_nDataLength;
    int m_nAllocLength;
};

inline bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const CString& b) noexcept { return a.Compare(b) == 0; }
CString operator+(const CString& a, const char* b);

#if defined(__i386__)
static_assert(sizeof(CString) == 12, "pointer, length and size, 32 bits each");
#endif
