// The exceptions of the class library. They are thrown by value and caught by
// reference; code at a DLL or window-procedure boundary turns them into results
// (CallCatching below).
#pragma once
#include <windows.h>

#include <new>

#include "clobject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    CException(const CException&) = default;
    CException& operator=(const CException&) = default;
};

// No memory for an allocation.
class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
};

// An operation that the user or the caller abandoned; it carries no message.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

// A stored image that cannot be written or read as asked.
class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    int m_cause;
};

// A file that cannot be opened, read or written; the platform's error code beside it.
class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum Cause { none, genericException, fileNotFound, badPath, accessDenied, diskFull, endOfFile };
    explicit CFileException(int cause = none, LONG osError = 0) : m_cause(cause), m_lOsError(osError) {}
    int m_cause;
    LONG m_lOsError;
    static int CauseFromError(DWORD error);
};

[[noreturn]] void ThrowMemoryException();
[[noreturn]] void ThrowUserException();
[[noreturn]] void ThrowArchiveException(int cause);
[[noreturn]] void ThrowFileException(int cause, LONG osError = 0);

// Runs the work and answers its result; an exception of the class library, or a
// standard allocation failure, answers `failed` instead.
template <typename Result, typename Work>
Result CallCatching(Result failed, Work&& work) noexcept {
    try {
        return work();
    } catch (const CException&) {
        return failed;
    } catch (const std::bad_alloc&) {
        return failed;
    }
}
