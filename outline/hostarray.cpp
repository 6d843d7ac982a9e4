/*
 * Wraps a host array handle and moves strings between CHostString objects and the array's
 * elements. Create, or Tokenize through it, sets m_owns, and that flag alone decides whether the
 * destructor frees the handle. Add takes the next index from the upper bound and stores through
 * SetAt, while ElementAt turns a failed GetAt into an exception.
 */
#include "hostarray.h"

#include "clexcept.h"

CHostArray::~CHostArray() {
    if (m_owns) BastrelArrayFree(m_handle);
}

int CHostArray::Create(LONG kind) {
    m_handle = BastrelArrayCreate(kind);
    m_kind = kind;
    m_owns = m_handle != 0;
    return m_owns;
}

// An upper bound one below the lower bound means no elements: GetCount then gives -1 - 0 + 1 = 0,
// and the next Add in dimension 1 writes at index 0.
int CHostArray::RemoveAll() { return m_handle ? BastrelArraySetBounds(m_handle, 0, -1) : -1; }

LONG CHostArray::GetLowerBound(LONG dimension) const {
    LONG bound = 0;
    return m_handle && BastrelArrayGetLowerBound(m_handle, dimension, &bound) ? bound : -1;
}

LONG CHostArray::GetUpperBound(LONG dimension) const {
    LONG bound = 0;
    return m_handle && BastrelArrayGetUpperBound(m_handle, dimension, &bound) ? bound : -1;
}

LONG CHostArray::GetCount(LONG dimension) const {
    LONG lower = 0;
    LONG upper = 0;
    if (!m_handle || !BastrelArrayGetLowerBound(m_handle, dimension, &lower) ||
        !BastrelArrayGetUpperBound(m_handle, dimension, &upper))
        return -1;
    return upper - lower + 1;
}

int CHostArray::GetAt(LONG index, CHostString& out, LONG dimension) const {
    HostString element = 0;
    if (!m_handle || !BastrelArrayGetString(m_handle, &element, index, dimension)) return 0;
    out = element;
    return 1;
}

int CHostArray::SetAt(LONG index, const CHostString& text, LONG dimension) {
    if (!m_handle) return 0;
    const HostString made = text.ToNewHandle();
    if (!made) return 0;
    // After a successful put the new string is left with the array; only a refused one is freed
    // here.
    if (BastrelArrayPutString(m_handle, made, index, dimension)) return 1;
    BastrelStringFree(made);
    return 0;
}

LONG CHostArray::Add(const CHostString& text, LONG dimension) {
    LONG upper = 0;
    if (!m_handle || !BastrelArrayGetUpperBound(m_handle, 1, &upper)) return -1;
    const LONG index = upper + 1;
    return SetAt(index, text, dimension) ? index : -1;
}

LONG CHostArray::Tokenize(const char* text, const char* skip, const char* end) {
    if (!m_handle && !Create(BASTREL_ARRAY_STRING)) ThrowUserException();
    return BastrelStrTokenize(text, skip, end, m_handle);
}

CHostString CHostArray::ElementAt(LONG index) const {
    CHostString element;
    if (!GetAt(index, element, 1)) ThrowUserException();
    return element;
}
