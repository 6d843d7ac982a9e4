// An owning or borrowing wrapper of a host array, with access to the strings of its
// dimension 1. An array this wrapper made (Create, Tokenize) is freed by it exactly
// once; a borrowed one is left to its owner.
#pragma once
#include "bastrel.h"
#include "hoststring.h"

class CHostArray {
public:
    CHostArray() = default;
    // Borrows the handle.
    explicit CHostArray(HostArray handle) : m_handle(handle) {}
    CHostArray(const CHostArray&) = delete;
    CHostArray& operator=(const CHostArray&) = delete;
    virtual ~CHostArray();

    HostArray GetHandle() const { return m_handle; }

    // A new array of the kind, owned by this wrapper: 1, or 0 when the host gave none.
    int Create(LONG kind);
    // Empties the array (bounds 0 and -1): the host's answer, -1 without an array.
    int RemoveAll();
    // The bound, or -1 without an array or when the host refuses.
    LONG GetLowerBound(LONG dimension = 1) const;
    LONG GetUpperBound(LONG dimension = 1) const;
    // The number of elements, or -1.
    LONG GetCount(LONG dimension = 1) const;
    // The element's text into out: 1, or 0 with out unchanged.
    int GetAt(LONG index, CHostString& out, LONG dimension = 1) const;
    // Puts a new host string of the text at the index: 1, or 0 with nothing left
    // behind when there is no array or the host refuses.
    int SetAt(LONG index, const CHostString& text, LONG dimension = 1);
    // Puts the text after the last element: its index, or -1.
    LONG Add(const CHostString& text, LONG dimension = 1);
    // Cuts the text into the array (made as a string array when there is none; throws
    // CUserException when it cannot be made): the host's token count.
    LONG Tokenize(const char* text, const char* skip, const char* end);
    // The element at the index of dimension 1; throws CUserException when it cannot be
    // read.
    CHostString ElementAt(LONG index) const;

private:
    HostArray m_handle = 0;
    LONG m_kind = BASTREL_ARRAY_STRING;
    LONG m_owns = 0;
};
#if defined(__i386__)
static_assert(sizeof(CHostArray) == 16, "virtual table, handle, kind, owns flag");
#endif
