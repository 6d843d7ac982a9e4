// The object base of the class library: runtime class records registered when the
// module loads, creation by class name, kind tests and the serialization hook.
#pragma once
#include <cstdint>

class CObject;
class CArchive;

// One per class. Schema 0xFFFF marks a class that is not serializable; a class that
// cannot be made by name has no creation function.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    unsigned m_wSchema;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class, or null when the class cannot be made by name.
    // Throws CMemoryException when there is no memory for it.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact name, or null.
    static const CRuntimeClass* FromName(const char* className);
    // A new object of the registered class of that name, or null.
    static CObject* CreateObject(const char* className);
};

constexpr unsigned CL_NOT_SERIAL = 0xFFFF;

// Enters a class in the module's table; the class macros make one per class, so every
// class whose code is linked in is known by name once static construction is done. The
// registrations of a library form a list through themselves, so that registering makes
// nothing that the library's unload would have to give back.
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(const CRuntimeClass* runtimeClass);
    const CRuntimeClass* m_class;
    mutable const CRuntimeClassRegistration* m_next = nullptr;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Serializable classes write and read their own image; the base has none.
    virtual void Serialize(CArchive& archive);

    bool IsKindOf(const CRuntimeClass* runtimeClass) const;
    bool IsSerializable() const;

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    // Objects are not copied in general; exceptions and value-like classes opt in.
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(className) (&className::class##className)

#define DECLARE_DYNAMIC(className)                  \
public:                                             \
    static const CRuntimeClass class##className;    \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(className) \
    DECLARE_DYNAMIC(className)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(className) DECLARE_DYNCREATE(className)

#define CL_IMPLEMENT_RUNTIMECLASS(className, baseName, schema, create)                                       \
    const CRuntimeClass className::class##className = {#className, static_cast<int>(sizeof(className)), schema, \
                                                       create, RUNTIME_CLASS(baseName)};                     \
    const CRuntimeClass* className::GetRuntimeClass() const { return RUNTIME_CLASS(className); }             \
    static const CRuntimeClassRegistration classRegistration##className(RUNTIME_CLASS(className));

#define IMPLEMENT_DYNAMIC(className, baseName) CL_IMPLEMENT_RUNTIMECLASS(className, baseName, CL_NOT_SERIAL, nullptr)

#define IMPLEMENT_DYNCREATE(className, baseName)             \
    CObject* className::CreateObject() { return new className; } \
    CL_IMPLEMENT_RUNTIMECLASS(className, baseName, CL_NOT_SERIAL, className::CreateObject)

#define IMPLEMENT_SERIAL(className, baseName, schema)            \
    CObject* className::CreateObject() { return new className; } \
    CL_IMPLEMENT_RUNTIMECLASS(className, baseName, schema, className::CreateObject)
