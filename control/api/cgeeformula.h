// The formula wrappers: the report's expression context, which the engine makes and
// destroys with the report, and one formula (an expression) of it. Neither wrapper
// owns what it wraps.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib.h"
#include "exvoral.h"

class CGEEContext : public CCmdTarget {
    DECLARE_DYNAMIC(CGEEContext)
public:
    CGEEContext() = default;
    explicit CGEEContext(HEC context) : m_context(context) {}

    virtual int AttachContext(HEC context);
    virtual int ReleaseContext();
    virtual HEC GetHandle() const { return m_context; }
    virtual LONG GetFormulaCount() const;
    // Whether the text may name a formula or an input; 0 without a context.
    virtual int IsValidName(const char* name) const;
    // Whether the formula is one of this context's.
    bool HoldsFormula(HEXP formula) const;

    // The context block: its size in 32 bits, then the block as the library gives it.
    // Loading restores the context only from a block read whole.
    void Serialize(CArchive& archive) override;

private:
    HEC m_context = nullptr;
};

class CGEEExpression : public CCmdTarget {
    DECLARE_DYNAMIC(CGEEExpression)
public:
    CGEEExpression() = default;
    CGEEExpression(CGEEContext* context, HEXP expression) : m_context(context), m_expression(expression) {}

    // Makes a formula of the text (an empty name lets the library make one): 1, or 0 on a
    // syntax error (shown to nobody).
    virtual int Parse(const char* text, const char* name);
    virtual BOOL Destroy();
    virtual int16_t GetDataType() const;
    virtual HEXP GetHandle() const { return m_expression; }
    virtual LONG GetIndex() const;
    virtual int GetName(CString& name) const;
    virtual int GetText(CString& text) const;
    virtual LONG GetTextLength() const;

private:
    HEC context() const { return m_context ? m_context->GetHandle() : nullptr; }

    CGEEContext* m_context = nullptr;
    HEXP m_expression = nullptr;
};

// The API's data type of a formula from the library's: 0 number -> 3, 1 date -> 1,
// 2 string -> 4, anything else -> 0.
uint16_t ApiFormulaType(int16_t libraryType);

// Formula handles travel in 32 bits (the library keeps them small enough).
inline HEXP ToHexp(DWORD handle) { return reinterpret_cast<HEXP>(static_cast<uintptr_t>(handle)); }
inline HEC ToHec(DWORD handle) { return reinterpret_cast<HEC>(static_cast<uintptr_t>(handle)); }
inline DWORD FromHandle(const void* handle) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle)); }
