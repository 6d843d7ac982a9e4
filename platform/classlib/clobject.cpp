#include "clobject.h"

#include <cstring>
#include <new>

#include "clexcept.h"

namespace {

// The registrations in the order they were made: plain pointers, set before any static
// object is made, so that registrations from any static object find the list ready (a
// list made on first use would be guarded for threads, which takes a thread-local slot
// of the runtime that no unload gives back).
const CRuntimeClassRegistration* g_firstClass = nullptr;
const CRuntimeClassRegistration* g_lastClass = nullptr;

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), CL_NOT_SERIAL, nullptr,
                                             nullptr};
static const CRuntimeClassRegistration classRegistrationCObject(&CObject::classCObject);

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* runtimeClass) : m_class(runtimeClass) {
    if (g_lastClass)
        g_lastClass->m_next = this;
    else
        g_firstClass = this;
    g_lastClass = this;
}

CObject* CRuntimeClass::CreateObject() const {
    if (!m_pfnCreateObject) return nullptr;
    try {
        return m_pfnCreateObject();
    } catch (const std::bad_alloc&) {
        ThrowMemoryException();
    }
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className) {
    if (!className) return nullptr;
    for (const CRuntimeClassRegistration* r = g_firstClass; r; r = r->m_next)
        if (std::strcmp(r->m_class->m_lpszClassName, className) == 0) return r->m_class;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* className) {
    const CRuntimeClass* c = FromName(className);
    return c ? c->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
    return runtimeClass && GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != CL_NOT_SERIAL; }
