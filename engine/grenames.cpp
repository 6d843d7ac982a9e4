// Fields that show a renamed value.
#include "grenames.h"

#include "greblock.h"
#include "grectx.h"
#include "grefield.h"
#include "gregee.h"
#include "grelist.h"
#include "greobj.h"

void GreStoreName(char* field, const char* name) {
    std::memset(field, 0, GRE_NAME_SIZE);
    std::memcpy(field, name, strnlen(name, GRE_NAME_SIZE - 1));
}

void GreRebindFieldsUsingName(GreEngineContext* ctx, const char* name) {
    if (!ctx || !ctx->expressions || !name) return;
    struct Rebind {
        HEC expressions;
        const char* name;
        GreHandleList fields;
    } rebind{ctx->expressions, name, {}};
    GreForEachField(
        ctx,
        [](GreEngineContext* c, uint32_t field, void* user) {
            auto* r = static_cast<Rebind*>(user);
            uint32_t formula = 0;
            GreFieldFormulasOf(c, field, &formula, nullptr);
            if (formula && GEEIsItemUsed(r->expressions, GreHexp(formula), GEE_ITEM_VALUE, r->name))
                r->fields.add(field);
            return 1;
        },
        &rebind);
    for (uint32_t field : rebind.fields) {
        uint32_t formula = 0;
        GreFieldFormulasOf(ctx, field, &formula, nullptr);
        GreFieldSetFormula(ctx, field, formula, 0);
    }
}
