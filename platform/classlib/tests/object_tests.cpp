// Runtime class records: registration at load, creation by name, kind tests.
#include <gtest/gtest.h>

#include "classlib.h"

// Outside an unnamed namespace: the registrations are what keeps them.
class Shape : public CObject {
    // Gives the class a record that can create objects but not serialize them; the creation test
    // checks both against Circle.
    DECLARE_DYNCREATE(Shape)
};
IMPLEMENT_DYNCREATE(Shape, CObject)

class Circle : public Shape {
    DECLARE_SERIAL(Circle)
};
// The 2 is the schema number, read back from the record as m_wSchema in the creation test.
IMPLEMENT_SERIAL(Circle, Shape, 2)

// Known by name but not creatable by it.
class Outline : public CObject {
    DECLARE_DYNAMIC(Outline)
};
IMPLEMENT_DYNAMIC(Outline, CObject)

TEST(RuntimeClass, ClassesAreKnownByNameOnceLoaded) {
    // Classes of the library and of this test are looked up alike; none is registered by a call
    // here. An unknown name and a null name both give null.
    for (const char* name : {"CObject", "CCmdTarget", "CWnd", "CWinApp", "CMemoryException", "CArchiveException",
                             "CFile", "CMemFile", "Shape", "Circle", "Outline"}) {
        const CRuntimeClass* c = CRuntimeClass::FromName(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->m_lpszClassName, name);
    }
    EXPECT_EQ(CRuntimeClass::FromName("Square"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(RuntimeClass, CreationByNameMakesTheNamedClass) {
    // The caller owns the object made and deletes it through CObject.
    CObject* made = CRuntimeClass::CreateObject("Circle");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(Circle));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Circle)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    // CCmdTarget is not among Circle's bases, so the walk from Circle through Shape to CObject
    // never meets it.
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(made->IsKindOf(nullptr));
    EXPECT_TRUE(made->IsSerializable());
    EXPECT_EQ(made->GetRuntimeClass()->m_wSchema, 2u);
    delete made;

    CObject* shape = RUNTIME_CLASS(Shape)->CreateObject();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->IsKindOf(RUNTIME_CLASS(Circle)));
    EXPECT_FALSE(shape->IsSerializable());
    delete shape;

    // Outline has a record that FromName finds, but no way to create an object, so the result is
    // null just as for an unknown name.
    EXPECT_EQ(CRuntimeClass::CreateObject("Outline"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("Square"), nullptr);
}

TEST(RuntimeClass, ExceptionsCarryTheirKind) {
    try {
        ThrowArchiveException(CArchiveException::endOfFile);
    } catch (const CException& e) {
        // Must stop the test on failure, because the cast below relies on the kind.
        ASSERT_TRUE(e.IsKindOf(RUNTIME_CLASS(CArchiveException)));
        EXPECT_EQ(static_cast<const CArchiveException&>(e).m_cause, CArchiveException::endOfFile);
    }
    // The first argument is the answer when the callable throws, whether a library exception or a
    // standard one; otherwise the callable's own value comes back, 3 in the last case. The lambdas
    // that only throw state int, as they would otherwise return void.
    EXPECT_EQ(CallCatching(7, []() -> int { ThrowUserException(); }), 7);
    EXPECT_EQ(CallCatching(7, []() -> int { throw std::bad_alloc(); }), 7);
    EXPECT_EQ(CallCatching(7, [] { return 3; }), 3);
}
