/*
 * Gives the outline classes their run-time type information, an owning list, and an exception
 * whose message comes from the string table under its own code.
 */
#include "gobject.h"

IMPLEMENT_DYNAMIC(CGObject, CObject)
IMPLEMENT_DYNAMIC(CGObjectList, CObject)
IMPLEMENT_DYNAMIC(CGCDKException, CException)

CGObjectList::~CGObjectList() { DeleteAll(); }

void CGObjectList::DeleteAll() {
    for (CObject* element : *this) delete element;
    // Until this runs the list holds dangling pointers.
    RemoveAll();
}

CGCDKException::CGCDKException(LONG code) : m_code(code), m_message(LoadOutlineString(static_cast<UINT>(code))) {}

void ThrowCGCDKException(LONG code) { throw CGCDKException(code); }

CHostString LoadOutlineString(UINT id) {
    HMODULE module = nullptr;
    // Finds the module by an address inside it; the reference count is unchanged, so nothing needs
    // releasing.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&LoadOutlineString), &module);
    // The entry in place, at its own length (no buffer of a fixed size), then in the
    // system's character set.
    const wchar_t* wide = nullptr;
    // With size 0 the call returns a pointer into the resource, not zero-terminated, so the length
    // must be carried along.
    const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&wide), 0);
    if (length <= 0 || !wide) return CHostString();
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    CHostString text;
    if (bytes <= 0) return text;
    WideCharToMultiByte(CP_ACP, 0, wide, length, text.GetBuffer(bytes), bytes, nullptr, nullptr);
    text.ReleaseBuffer(bytes);
    return text;
}
