// The roots of the outline classes: the object with its one handle word, the owning
// object list, and the exception of the outline classes.
#pragma once
#include <windows.h>

#include "clcoll.h"
#include "clexcept.h"
#include "clobject.h"
#include "hoststring.h"

class CGObject : public CObject {
    DECLARE_DYNAMIC(CGObject)
public:
    CGObject() = default;
    explicit CGObject(DWORD handle) : m_handle(handle) {}
    CGObject(const CGObject&) = default;
    CGObject& operator=(const CGObject&) = default;

    virtual DWORD IsValid() const { return m_handle; }
    virtual DWORD SetHandle(DWORD handle) { return m_handle = handle; }

protected:
    // The wrapped handle; for outline items the valid flag.
    DWORD m_handle = 0;
};

// A list of outline objects that it owns: they go with it.
class CGObjectList : public CObject, public CObList {
    DECLARE_DYNAMIC(CGObjectList)
public:
    CGObjectList() = default;
    CGObjectList(const CGObjectList&) = delete;
    CGObjectList& operator=(const CGObjectList&) = delete;
    ~CGObjectList() override;
    // Deletes every element and empties the list.
    void DeleteAll();
};

// Thrown by value when an outline class is given an item of a type it does not take;
// code 1000 has no message.
class CGCDKException : public CException {
    DECLARE_DYNAMIC(CGCDKException)
public:
    explicit CGCDKException(LONG code);
    CGCDKException(const CGCDKException&) = default;
    CGCDKException& operator=(const CGCDKException&) = default;

    LONG m_code = 0;
    CHostString m_message;
};

// The code a refused item type raises.
constexpr LONG kCGRefusedType = 1000;
[[noreturn]] void ThrowCGCDKException(LONG code);

// The string-table entry of the module the outline classes are linked into; empty
// when there is none.
CHostString LoadOutlineString(UINT id);
