#pragma once
// Outline items made from a folder's ordered children.

#include "OFI/linux/ofi_CocoaItem.h"
#include "OFI/ofi_OrderedItems.h"

namespace ofi
{
class Database_t;

// One new item per entry, in order: a list item from the library's list, a folder item (which
// reads the application data store) from the library's folder. An entry whose item cannot be
// made (glo::Exception_t) is left out with a warning in the debug log, and so is an entry of
// neither kind.
OFICocoaItem::Children_t cocoaObjectsWithOrderedItems(const OrderedItems_t& items,
                                                      const Database_t& library);
} // namespace ofi
