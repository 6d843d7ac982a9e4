// The lists of Simple MAPI descriptors that messages are made of: recipients and
// attachments. Each list owns its array and every text hung from it, so that what Simple
// MAPI returned can be freed at once and what is sent stays valid until the send
// returns. Operations answer 0, 97 (no array yet), 98 (an array exists), 99 (no
// memory), or 10 and 9 for more recipients or attachments than a list holds (65535);
// assignment, appending and loading throw CGMapiException with those codes instead.
#pragma once
#include <windows.h>
#include <mapi.h>

#include <deque>

#include "clarchive.h"
#include "clobject.h"
#include "clstring.h"
#include "mailcodes.h"
#include "mapiexception.h"

// The shared part of both lists; Derived gives the element's own texts.
template <typename Desc, typename Derived>
class CGMapiList : public CObject {
public:
    CGMapiList() = default;
    CGMapiList(const CGMapiList&) = delete;
    ~CGMapiList() override { Clear(); }

    // Frees every element's texts, then the array.
    void Clear();
    // A zeroed array of n elements, the first one current; 0 elements: nothing.
    int Allocate(long n);
    // Makes element i current; 97 for an empty list, 2 for an index past the end.
    int SetCurrent(long i);
    Derived& SetCurrentOrThrow(long i);
    Desc* GetArray() const { return m_pArray; }
    ULONG GetCount() const { return static_cast<ULONG>(m_nCount); }
    // Copies n descriptors; a partial copy is emptied again and its code answered.
    int CopyFrom(const Desc* array, long n);
    void Assign(const Derived& other);
    void Append(const Derived& other);
    // Appends several lists at once: each element is copied once, however many lists.
    void AppendEach(const std::deque<Derived>& others);

protected:
    // Replaces an owned text by a copy of text (none for an empty one).
    static int ReplaceText(LPSTR& slot, const char* text);
    static void FreeText(LPSTR& slot);
    // A copy of a text of the current element; throws 97 for an empty list.
    CString CurrentText(LPSTR Desc::*field) {
        if (!m_pCurrent) throw CGMapiException(kMailNoRecord);
        m_strText = m_pCurrent->*field;
        return m_strText;
    }
    // Sets a field or replaces a text of the current element; 97 for an empty list.
    int SetCurrentField(ULONG Desc::*field, ULONG value) {
        if (!m_pCurrent) return kMailNoRecord;
        m_pCurrent->*field = value;
        return 0;
    }
    int SetCurrentText(LPSTR Desc::*field, const char* text) {
        return m_pCurrent ? ReplaceText(m_pCurrent->*field, text) : kMailNoRecord;
    }
    // Loading a stored list: empties it, reads the count and allocates that many
    // elements (throwing what Allocate answers); the count.
    int32_t LoadCount(CArchive& archive) {
        Clear();
        int32_t count = 0;
        archive >> count;
        ThrowIfFailed(Allocate(count));
        return count;
    }

    CString m_strText;
    Desc* m_pArray = nullptr;
    Desc* m_pCurrent = nullptr;
    LONG m_nCount = 0;
};

class CGMapiRecip : public CGMapiList<MapiRecipDesc, CGMapiRecip> {
    DECLARE_SERIAL(CGMapiRecip)
public:
    CGMapiRecip() = default;
    CGMapiRecip& operator=(const CGMapiRecip& other) {
        Assign(other);
        return *this;
    }
    CGMapiRecip& operator+=(const CGMapiRecip& other) {
        Append(other);
        return *this;
    }
    void Serialize(CArchive& archive) override;

    // The current element's class; 97 for an empty list.
    ULONG GetRecipClass() const { return m_pCurrent ? m_pCurrent->ulRecipClass : kMailNoRecord; }
    int SetRecipClass(ULONG recipClass) { return SetCurrentField(&MapiRecipDesc::ulRecipClass, recipClass); }
    // Copies of the current element's texts; throw 97 for an empty list.
    CString GetName() { return CurrentText(&MapiRecipDesc::lpszName); }
    CString GetAddress() { return CurrentText(&MapiRecipDesc::lpszAddress); }
    int SetName(const char* name) { return SetCurrentText(&MapiRecipDesc::lpszName, name); }
    int SetAddress(const char* address) { return SetCurrentText(&MapiRecipDesc::lpszAddress, address); }
    int SetEntryID(const void* bytes, ULONG size);

    static constexpr long kTooMany = 10;
    static void FreeTexts(MapiRecipDesc& d);
    int CopyElement(const MapiRecipDesc& from);
};

class CGMapiFile : public CGMapiList<MapiFileDesc, CGMapiFile> {
    DECLARE_SERIAL(CGMapiFile)
public:
    CGMapiFile() = default;
    CGMapiFile& operator=(const CGMapiFile& other) {
        Assign(other);
        return *this;
    }
    CGMapiFile& operator+=(const CGMapiFile& other) {
        Append(other);
        return *this;
    }
    void Serialize(CArchive& archive) override;

    ULONG GetFlags() const { return m_pCurrent ? m_pCurrent->flFlags : 0; }
    int SetFlags(ULONG flags) { return SetCurrentField(&MapiFileDesc::flFlags, flags); }
    ULONG GetPosition() const { return m_pCurrent ? m_pCurrent->nPosition : 0; }
    int SetPosition(ULONG position) { return SetCurrentField(&MapiFileDesc::nPosition, position); }
    CString GetPathName() { return CurrentText(&MapiFileDesc::lpszPathName); }
    CString GetFileName() { return CurrentText(&MapiFileDesc::lpszFileName); }
    // The path; with alsoName set and a path given, its last part becomes the file name.
    int SetPathName(const char* path, bool alsoName);
    // Keeps only the name and extension of what it is given.
    int SetFileName(const char* name);

    static constexpr long kTooMany = 9;
    static void FreeTexts(MapiFileDesc& d);
    int CopyElement(const MapiFileDesc& from);
};
