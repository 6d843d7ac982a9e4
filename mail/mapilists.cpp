/*
 * Keeps arrays of Simple MAPI recipient and attachment descriptors together with the texts they
 * point to. A shared template allocates, selects, copies and joins, and calls the derived class to
 * copy or free one element. Fields are written through the current pointer, so a list is allocated
 * first, then an element selected, then its fields set. The low-level steps answer result codes,
 * while assigning, joining and loading throw them as CGMapiException.
 */
#include "mapilists.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

#include "mailcodes.h"
#include "mapiexception.h"
#include "splitpath.h"

IMPLEMENT_SERIAL(CGMapiRecip, CObject, 0)
IMPLEMENT_SERIAL(CGMapiFile, CObject, 0)

template <typename Desc, typename Derived>
void CGMapiList<Desc, Derived>::Clear() {
    // The texts go before the array, which holds the only pointers to them. The list ends empty,
    // so clearing it again does no harm.
    for (LONG i = 0; i < m_nCount; ++i) Derived::FreeTexts(m_pArray[i]);
    delete[] m_pArray;
    m_pArray = nullptr;
    m_pCurrent = nullptr;
    m_nCount = 0;
}

template <typename Desc, typename Derived>
int CGMapiList<Desc, Derived>::Allocate(long n) {
    // A count beyond what a list holds is refused, never cut to 16 bits.
    if (n < 0 || n > kMailMostElements) return Derived::kTooMany;
    // Asking for no elements succeeds even on a filled list and leaves it as it was; any other
    // count needs an empty list.
    if (n == 0) return 0;
    if (m_pArray) return kMailRecordExists;
    // The parentheses zero every descriptor, so FreeTexts finds null pointers in elements that
    // were never filled.
    m_pArray = new (std::nothrow) Desc[n]();
    if (!m_pArray) return kMailNoMemory;
    m_nCount = n;
    m_pCurrent = m_pArray;
    return 0;
}

// Valid indexes run from 0 to the count less one: with 3 elements, 2 is taken and 3 is refused. A
// refusal leaves the earlier selection in place.
template <typename Desc, typename Derived>
int CGMapiList<Desc, Derived>::SetCurrent(long i) {
    if (m_nCount == 0) return kMailNoRecord;
    if (i < 0 || i >= m_nCount) return kMailGeneralFailure;
    m_pCurrent = m_pArray + i;
    return 0;
}

template <typename Desc, typename Derived>
Derived& CGMapiList<Desc, Derived>::SetCurrentOrThrow(long i) {
    ThrowIfFailed(SetCurrent(i));
    return static_cast<Derived&>(*this);
}

// The source must not be this list's own array, because Clear frees that before anything is
// copied.
template <typename Desc, typename Derived>
int CGMapiList<Desc, Derived>::CopyFrom(const Desc* array, long n) {
    Clear();
    if (!array || n == 0) return 0;
    if (const int code = Allocate(n)) return code;
    for (long i = 0; i < n; ++i) {
        SetCurrent(i);
        if (const int code = static_cast<Derived*>(this)->CopyElement(array[i])) {
            // Element i may be half filled, so it is freed too. The array and count stay, and as
            // FreeTexts nulls what it frees, a later Clear can pass over the same elements.
            for (long j = 0; j <= i; ++j) Derived::FreeTexts(m_pArray[j]);
            return code;
        }
    }
    SetCurrent(0);
    return 0;
}

// The old elements are gone before the copy starts, so a failure leaves the list empty, not as it
// was.
template <typename Desc, typename Derived>
void CGMapiList<Desc, Derived>::Assign(const Derived& other) {
    if (&other == this) return;
    if (other.m_nCount == 0) {
        Clear();
        return;
    }
    if (const int code = CopyFrom(other.m_pArray, other.m_nCount)) {
        Clear();
        throw CGMapiException(code);
    }
}

// Joins into a separate list, so a failure while joining leaves this one untouched; only the
// closing Assign replaces it. With 2 elements here and 3 in the other, the copies fill places 0 to
// 1 and then 2 to 4. Appending a list to itself does nothing.
template <typename Desc, typename Derived>
void CGMapiList<Desc, Derived>::Append(const Derived& other) {
    if (&other == this || other.m_nCount == 0) return;
    if (m_nCount == 0) {
        Assign(other);
        return;
    }
    Derived both;
    ThrowIfFailed(both.Allocate(static_cast<long>(m_nCount) + other.m_nCount));
    const Desc* sources[2] = {m_pArray, other.m_pArray};
    const LONG counts[2] = {m_nCount, other.m_nCount};
    long at = 0;
    for (int part = 0; part < 2; ++part) {
        for (LONG i = 0; i < counts[part]; ++i, ++at) {
            both.SetCurrent(at);
            ThrowIfFailed(both.CopyElement(sources[part][i]));
        }
    }
    Assign(both);
}

// Joins many lists with one allocation, where repeated Append calls would copy the growing list
// each time.
template <typename Desc, typename Derived>
void CGMapiList<Desc, Derived>::AppendEach(const std::deque<Derived>& others) {
    int64_t total = m_nCount;
    for (const Derived& other : others) total += other.m_nCount;
    if (total == m_nCount) return;
    // Allocate answers the code for more elements than a list holds.
    Derived all;
    // The sum is kept in 64 bits and capped before the cast, so a huge total cannot wrap round to
    // a small or negative count.
    ThrowIfFailed(all.Allocate(static_cast<long>(std::min<int64_t>(total, LONG_MAX))));
    long at = 0;
    auto copy = [&](const Desc* array, LONG count) {
        for (LONG i = 0; i < count; ++i, ++at) {
            all.SetCurrent(at);
            ThrowIfFailed(all.CopyElement(array[i]));
        }
    };
    // This list's own elements come first, to keep the order. Until both copies are done nothing
    // here has changed, so a throw leaves the list whole.
    copy(m_pArray, m_nCount);
    for (const Derived& other : others) copy(other.m_pArray, other.m_nCount);
    // The whole list is taken over, its texts with it, rather than copied once more.
    Clear();
    m_pArray = all.m_pArray;
    m_nCount = all.m_nCount;
    m_pCurrent = m_pArray;
    // Emptied so that one list alone owns the array and its texts.
    all.m_pArray = all.m_pCurrent = nullptr;
    all.m_nCount = 0;
}

// The old text is freed first, so the new one must not point into the slot. A null or empty text
// leaves the slot null, as does a failed allocation.
template <typename Desc, typename Derived>
int CGMapiList<Desc, Derived>::ReplaceText(LPSTR& slot, const char* text) {
    FreeText(slot);
    if (!text || !*text) return 0;
    const size_t size = std::strlen(text) + 1;
    slot = new (std::nothrow) char[size];
    if (!slot) return kMailNoMemory;
    std::memcpy(slot, text, size);
    return 0;
}

template <typename Desc, typename Derived>
void CGMapiList<Desc, Derived>::FreeText(LPSTR& slot) {
    delete[] slot;
    slot = nullptr;
}

// The template's bodies are in this source file, so other files can link only to the
// instantiations made here.
template class CGMapiList<MapiRecipDesc, CGMapiRecip>;
template class CGMapiList<MapiFileDesc, CGMapiFile>;

// Recipients.

void CGMapiRecip::FreeTexts(MapiRecipDesc& d) {
    FreeText(d.lpszName);
    FreeText(d.lpszAddress);
    // Deleted as the BYTE array that SetEntryID allocates; the field itself is an untyped pointer.
    delete[] static_cast<BYTE*>(d.lpEntryID);
    d.lpEntryID = nullptr;
    d.ulEIDSize = 0;
}

int CGMapiRecip::CopyElement(const MapiRecipDesc& from) {
    SetRecipClass(from.ulRecipClass);
    if (const int code = SetName(from.lpszName)) return code;
    if (const int code = SetAddress(from.lpszAddress)) return code;
    if (const int code = SetEntryID(from.lpEntryID, from.ulEIDSize)) return code;
    // SetEntryID has already refused a list without a current element, so the pointer can be used
    // directly here.
    m_pCurrent->ulReserved = from.ulReserved;
    return SetRecipClass(from.ulRecipClass);
}

int CGMapiRecip::SetEntryID(const void* bytes, ULONG size) {
    if (!m_pCurrent) return kMailNoRecord;
    delete[] static_cast<BYTE*>(m_pCurrent->lpEntryID);
    m_pCurrent->lpEntryID = nullptr;
    // The size is kept in 16 bits, as the descriptors of this library have always had it.
    size &= 0xFFFF;
    m_pCurrent->ulEIDSize = size;
    if (size == 0 || !bytes) return 0;
    auto* copy = new (std::nothrow) BYTE[size];
    if (!copy) return kMailNoMemory;
    std::memcpy(copy, bytes, size);
    m_pCurrent->lpEntryID = copy;
    return 0;
}

// Entry identifiers and the reserved field are not stored. Loading must read the fields in the
// order they were written.
void CGMapiRecip::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << static_cast<int32_t>(m_nCount);
        for (LONG i = 0; i < m_nCount; ++i) {
            const MapiRecipDesc& d = m_pArray[i];
            archive << static_cast<int32_t>(d.ulRecipClass) << CString(d.lpszName) << CString(d.lpszAddress);
        }
        return;
    }
    const int32_t count = LoadCount(archive);
    for (int32_t i = 0; i < count; ++i) {
        int32_t recipClass = 0;
        CString name, address;
        archive >> recipClass >> name >> address;
        SetCurrentOrThrow(i);
        ThrowIfFailed(SetRecipClass(static_cast<ULONG>(recipClass)));
        ThrowIfFailed(SetName(name));
        ThrowIfFailed(SetAddress(address));
    }
}

// Attachments.

void CGMapiFile::FreeTexts(MapiFileDesc& d) {
    FreeText(d.lpszPathName);
    FreeText(d.lpszFileName);
}

int CGMapiFile::CopyElement(const MapiFileDesc& from) {
    SetFlags(from.flFlags);
    SetPosition(from.nPosition);
    if (const int code = SetPathName(from.lpszPathName, true)) return code;
    // Comes after the path, which has just set a name of its own, so that a source name differing
    // from the path's last part is kept.
    if (const int code = SetFileName(from.lpszFileName)) return code;
    m_pCurrent->ulReserved = from.ulReserved;
    return SetFlags(from.flFlags);
}

// With alsoName the file name follows the path, but an empty path clears only the path and leaves
// the name.
int CGMapiFile::SetPathName(const char* path, bool alsoName) {
    if (!m_pCurrent) return kMailNoRecord;
    if (const int code = ReplaceText(m_pCurrent->lpszPathName, path)) return code;
    return alsoName && path && *path ? SetFileName(path) : 0;
}

// Drive and folder are dropped, so C:\docs\report.txt is kept as report.txt. Running out of memory
// while splitting becomes a code; other exceptions pass through.
int CGMapiFile::SetFileName(const char* name) {
    if (!m_pCurrent) return kMailNoRecord;
    try {
        const SplitPathParts parts = SplitPath(name);
        return ReplaceText(m_pCurrent->lpszFileName, parts.name + parts.extension);
    } catch (const std::bad_alloc&) {
        return kMailNoMemory;
    } catch (const CMemoryException&) {
        return kMailNoMemory;
    }
}

void CGMapiFile::Serialize(CArchive& archive) {
    if (archive.IsStoring()) {
        archive << static_cast<int32_t>(m_nCount);
        for (LONG i = 0; i < m_nCount; ++i) {
            const MapiFileDesc& d = m_pArray[i];
            archive << static_cast<int32_t>(d.flFlags) << static_cast<int32_t>(d.nPosition)
                    << CString(d.lpszPathName) << CString(d.lpszFileName);
        }
        return;
    }
    // The loop relies on this many elements being there to select; SetCurrentOrThrow ends the load
    // if one is not.
    const int32_t count = LoadCount(archive);
    for (int32_t i = 0; i < count; ++i) {
        int32_t flags = 0, position = 0;
        CString path, name;
        archive >> flags >> position >> path >> name;
        SetCurrentOrThrow(i);
        ThrowIfFailed(SetFlags(static_cast<ULONG>(flags)));
        ThrowIfFailed(SetPosition(static_cast<ULONG>(position)));
        ThrowIfFailed(SetPathName(path, true));
        // The stored name must be set last, since the line above derives one from the path and
        // would overwrite it.
        ThrowIfFailed(SetFileName(name));
    }
}
