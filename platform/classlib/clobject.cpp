#include "clobject.h"

#include <cstring>
#include <new>
#include <vector>

#include "clexcept.h"

namespace {

// Made on first use, so that registrations from any static object find it ready.
std::vector<const CRuntimeClass*>& registeredClasses() {
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), CL_NOT_SERIAL, nullptr,
                                             nullptr};
static const CRuntimeClassRegistration classRegistrationCObject(&CObject::classCObject);

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* runtimeClass) {
    registeredClasses().push_back(runtimeClass);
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
    for (const CRuntimeClass* c : registeredClasses())
        if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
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
