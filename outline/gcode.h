// The code-bearing items of the outline: included libraries, message actions,
// variables, constants and functions with their parameters, return type and locals.
#pragma once
#include "actionblock.h"
#include "gitem.h"

class CGLibrary : public CGItem {
    DECLARE_DYNAMIC(CGLibrary)
    CG_ITEM_MEMBERS(CGLibrary, CGItem)
    int AcceptsType(LONG type) const override;
    LONG CheckLibrary();
};

class CGMessageAction : public CGItem {
    DECLARE_DYNAMIC(CGMessageAction)
    CG_ITEM_MEMBERS(CGMessageAction, CGItem)
    int AcceptsType(LONG type) const override;
    // The action's lines as a block in out.
    virtual int GetActionBlock(CGActionBlock& out);
};

class CGVariable : public CGItem {
    DECLARE_DYNAMIC(CGVariable)
    CG_ITEM_MEMBERS(CGVariable, CGItem)
};

class CGConstant : public CGItem {
    DECLARE_DYNAMIC(CGConstant)
    CG_ITEM_MEMBERS(CGConstant, CGItem)
    int AcceptsType(LONG type) const override;
};

class CGFunction : public CGItem {
    DECLARE_DYNAMIC(CGFunction)
    CG_ITEM_MEMBERS(CGFunction, CGItem)
    int AcceptsType(LONG type) const override;

    // Virtual operations added, in their order.
    virtual int GetActions(CGActionBlock& out, LONG flag);
    virtual int AddParameterByTypeName(const char* name, const char* typeName, const char* note);
    virtual int AddParameter(LONG type, const char* name, const char* note);
    virtual int FindParameter(const char* name, CGItem& out);
    virtual int DeleteParameter(const char* name);
    virtual int GetReturnItem(CGItem& out);
    virtual int GetReturnType(LONG* type);
    virtual int GetReturnTypeName(CHostString& out);
    // Replaces the return item; the old one stays when the new one cannot be made.
    virtual int SetReturnType(LONG type);
    virtual int SetReturnTypeByName(const char* typeName);
    virtual int AddLocal(LONG type, const char* name, const char* note, LONG section);
    virtual int AddLocalByTypeName(const char* name, const char* typeName, LONG section, const char* note);
    virtual int ListLocalsInCombo(HWND comboBox, LONG section, int reset, int shortForm);
    virtual int ListLocalsInList(HWND listBox, LONG section, int reset, int shortForm);
    virtual int ListLocals(CStringList& strings, LONG section, int shortForm);
    virtual int CollectLocals(CGObjectList& list, LONG section, LONG type);
    // Section 0: the locals (136), then the static variables (281); 136 or 281: that one.
    virtual int FindLocal(const char* name, CGItem& out, LONG section);
    virtual int DeleteLocal(const char* name, LONG section);

private:
    int addByTypeName(const char* name, const char* typeName, LONG section, const char* note);
};
