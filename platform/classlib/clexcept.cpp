/*
 * Throws the library's exceptions by value and sorts Win32 error codes into the coarser causes of
 * CFileException.
 */
#include "clexcept.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

void ThrowMemoryException() { throw CMemoryException(); }
void ThrowUserException() { throw CUserException(); }
void ThrowArchiveException(int cause) { throw CArchiveException(cause); }
void ThrowFileException(int cause, LONG osError) { throw CFileException(cause, osError); }

int CFileException::CauseFromError(DWORD error) {
    switch (error) {
    case ERROR_SUCCESS: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return badPath;
    case ERROR_ACCESS_DENIED:
    // A file that another process holds open or has locked counts as access denied, just like
    // missing rights.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return accessDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    // Callers that need the exact reason must look at m_lOsError, since this cause no longer tells
    // it.
    default: return genericException;
    }
}
