/*
 * Turns an outline item into a new object of the class that fits its type code. The virtual
 * CreateFromItem and CreateItem both lead to the static MakeItem, which reads the type from the
 * host and tries single codes, then ranges, then plain CGItem.
 */
#include "gfactory.h"

#include <new>

#include "gapplication.h"
#include "gcode.h"
#include "gcontainer.h"
#include "gwindowitem.h"

IMPLEMENT_DYNAMIC(CGFactory, CGObject)

namespace {

template <typename Class>
CGItem* make(HostOutline outline, HostItem item) {
    // Gives null instead of throwing when memory runs out; Class needs a constructor from outline
    // and item.
    return new (std::nothrow) Class(outline, item);
}

}  // namespace

CGFactory* CGFactory::GetFactory() { return new (std::nothrow) CGFactory; }

// Only the two handles are used, so the class of the given object has no influence. An override of
// CreateItem takes effect here too.
CGItem* CGFactory::CreateFromItem(const CGItem& item) { return CreateItem(item.GetOutline(), item.GetItem()); }

CGItem* CGFactory::CreateItem(HostOutline outline, HostItem item) { return MakeItem(outline, item); }

CGItem* CGFactory::MakeItem(HostOutline outline, HostItem item) {
    const LONG type = BastrelItemGetType(outline, item);
    switch (type) {
    case 1: case 476: return make<CGForm>(outline, item);
    case 2: case 274: case 477: case 483: return make<CGTableWindow>(outline, item);
    case 3: case 273: return make<CGChildTable>(outline, item);
    case 4: return make<CGDataField>(outline, item);
    case 8: return make<CGCheckBox>(outline, item);
    case 12: return make<CGBackgroundText>(outline, item);
    case 19: case 478: return make<CGMDIWindow>(outline, item);
    case 29: return make<CGApplication>(outline, item);
    case 66: case 482: return make<CGDialog>(outline, item);
    case 70: case 173: return make<CGActionBlock>(outline, item);
    case 103: case 154: case 204: case 234: case 261: return make<CGVariable>(outline, item);
    case 131: case 413: return make<CGLibrary>(outline, item);
    // CGMessageAction accepts type 480 as well, but the factory makes it a function.
    case 135: case 480: return make<CGFunction>(outline, item);
    case 174: return make<CGMessageAction>(outline, item);
    case 37: case 58: case 172: case 206: {
        // Constants live in the two constant sections; the same types elsewhere are
        // variables.
        const LONG parent = BastrelItemGetType(outline, BastrelItemGetParent(outline, item));
        // A type 37 item under 208 becomes a CGConstant, under 136 a CGVariable.
        if (parent == 208 || parent == 222) return make<CGConstant>(outline, item);
        return make<CGVariable>(outline, item);
    }
    default:
        break;
    }
    // Reached only by types without a case above: 260 becomes a CGWindowItem, while 261 was
    // already taken as a variable.
    if (TypeInRanges(type, {{245, 260}, {282, 282}, {284, 284}, {288, 290}, {324, 327}, {456, 456}}))
        return make<CGWindowItem>(outline, item);
    return make<CGItem>(outline, item);
}
