// A result code carried out of constructors and accessors that cannot return one: an
// operating-system error number, a Simple MAPI code or one of the library's own codes.
// The exports catch it and answer its code.
#pragma once
#include "clexcept.h"

class CGMapiException : public CException {
    DECLARE_DYNAMIC(CGMapiException)
public:
    explicit CGMapiException(long code = 0) : m_code(code) {}
    long m_code;
};

// Throws a non-zero code; 0 passes.
inline void ThrowIfFailed(long code) {
    if (code != 0) throw CGMapiException(code);
}
