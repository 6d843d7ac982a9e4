#include "clstring.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clexcept.h"
#include "clwnd.h"

namespace {
// Every empty string without a buffer of its own points here.
char g_empty[1] = {'\0'};
}  // namespace

CString::CString() noexcept : m_pchData(g_empty), m_nDataLength(0), m_nAllocLength(0) {}

CString::CString(const char* text) : CString() {
    if (text) assign(text, static_cast<int>(std::strlen(text)));
}

CString::CString(const char* text, int length) : CString() {
    if (text && length > 0) assign(text, length);
}

CString::CString(const CString& other) : CString() { assign(other.m_pchData, other.m_nDataLength); }

CString::CString(CString&& other) noexcept
    : m_pchData(other.m_pchData), m_nDataLength(other.m_nDataLength), m_nAllocLength(other.m_nAllocLength) {
    other.m_pchData = g_empty;
    other.m_nDataLength = other.m_nAllocLength = 0;
}

CString::~CString() { Empty(); }

CString& CString::operator=(const char* text) {
    if (!text) {
        Empty();
        return *this;
    }
    // The text may lie inside this string's own buffer.
    if (text >= m_pchData && text <= m_pchData + m_nDataLength) {
        CString copy(text);
        return *this = static_cast<CString&&>(copy);
    }
    assign(text, static_cast<int>(std::strlen(text)));
    return *this;
}

CString& CString::operator=(const CString& other) {
    if (this != &other) assign(other.m_pchData, other.m_nDataLength);
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Empty();
        m_pchData = other.m_pchData;
        m_nDataLength = other.m_nDataLength;
        m_nAllocLength = other.m_nAllocLength;
        other.m_pchData = g_empty;
        other.m_nDataLength = other.m_nAllocLength = 0;
    }
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (!text || !*text) return *this;
    const CString tail(text);  // the text may lie inside this string's buffer
    const int length = m_nDataLength + tail.m_nDataLength;
    // A string built by appending in a loop grows by half again, so that each append
    // copies what came before only now and then rather than every time.
    if (length >= m_nAllocLength) {
        const int64_t grown = std::max<int64_t>(length, int64_t{m_nAllocLength} + m_nAllocLength / 2);
        reserve(static_cast<int>(std::min<int64_t>(grown, INT_MAX - 1)), true);
    }
    std::memcpy(m_pchData + m_nDataLength, tail.m_pchData, tail.m_nDataLength + 1);
    m_nDataLength = length;
    return *this;
}

void CString::Empty() noexcept {
    if (m_pchData != g_empty) std::free(m_pchData);
    m_pchData = g_empty;
    m_nDataLength = m_nAllocLength = 0;
}

int CString::Compare(const char* text) const noexcept { return std::strcmp(m_pchData, text ? text : ""); }

char* CString::GetBuffer(int minLength) {
    reserve(minLength < m_nDataLength ? m_nDataLength : minLength, true);
    return m_pchData;
}

void CString::ReleaseBuffer(int newLength) noexcept {
    if (m_pchData == g_empty) return;
    if (newLength < 0) newLength = static_cast<int>(strnlen(m_pchData, m_nAllocLength));
    if (newLength >= m_nAllocLength) newLength = m_nAllocLength - 1;
    m_pchData[newLength] = '\0';
    m_nDataLength = newLength;
}

char* CString::GetBufferSetLength(int length) {
    GetBuffer(length);
    if (m_pchData != g_empty) {
        m_pchData[length] = '\0';
        m_nDataLength = length;
    }
    return m_pchData;
}

void CString::assign(const char* text, int length) {
    if (length <= 0) {
        if (m_pchData != g_empty) {
            m_pchData[0] = '\0';
            m_nDataLength = 0;
        }
        return;
    }
    reserve(length, false);
    std::memmove(m_pchData, text, length);
    m_pchData[length] = '\0';
    m_nDataLength = length;
}

// Makes the buffer hold minLength characters and a terminator; the allocated size
// counts the terminator. A failed allocation leaves the string as it was.
void CString::reserve(int minLength, bool keep) {
    if (minLength < 0) ThrowMemoryException();
    if (minLength < m_nAllocLength) return;
    const int size = minLength + 1;
    auto* buffer = static_cast<char*>(std::malloc(size));
    if (!buffer) ThrowMemoryException();
    if (keep) {
        std::memcpy(buffer, m_pchData, m_nDataLength + 1);
    } else {
        buffer[0] = '\0';
    }
    const int length = keep ? m_nDataLength : 0;
    Empty();
    m_pchData = buffer;
    m_nDataLength = length;
    m_nAllocLength = size;
}

CString operator+(const CString& a, const char* b) {
    CString sum(a);
    sum += b;
    return sum;
}

bool CString::LoadString(UINT id) {
    // A string resource holds at most 65535 characters; grow until it fits whole.
    for (int size = 256; size <= 65536; size *= 4) {
        std::string text(static_cast<size_t>(size), '\0');
        const int n = ::LoadStringA(ClModuleInstance(), id, text.data(), size);
        if (n <= 0) return false;
        if (n < size - 1 || size == 65536) {
            assign(text.data(), n);
            return true;
        }
    }
    return false;
}
