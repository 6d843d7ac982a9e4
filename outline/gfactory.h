// The factory of outline objects: the most specific class for an item's type code.
#pragma once
#include "gitem.h"

class CGFactory : public CGObject {
    DECLARE_DYNAMIC(CGFactory)
public:
    CGFactory() = default;

    // A new factory, the caller's to delete; null when out of memory.
    static CGFactory* GetFactory();
    // A new object of the item's class, the caller's; null when out of memory.
    static CGItem* MakeItem(HostOutline outline, HostItem item);

    virtual CGItem* CreateFromItem(const CGItem& item);
    virtual CGItem* CreateItem(HostOutline outline, HostItem item);
};
