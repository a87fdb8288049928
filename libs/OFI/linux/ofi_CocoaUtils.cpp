/*
 * Looks each ordered id up in the library and builds a list item or a folder item from what it
 * finds, keeping the order. Lookup and construction share one try block inside the loop, so an id
 * that fails costs its own entry and the later ones are still made.
 */
#include "OFI/linux/ofi_CocoaUtils.h"

#include "GLO/glo_Exception.h"
#include "OFI/linux/ofi_CocoaFolder.h"
#include "OFI/linux/ofi_CocoaList.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "WIN/win_DebugServer.h"

#include <cstdint>
#include <memory>

namespace ofi
{
OFICocoaItem::Children_t cocoaObjectsWithOrderedItems(const OrderedItems_t& items,
                                                      const Database_t& library)
{
    OFICocoaItem::Children_t made;
    for (const ItemId_t& item : items)
    {
        if (item.IsList())
        {
            try
            {
                // The list's type travels as a plain 32-bit number beside id and name. As failed
                // entries are skipped, positions in the result need not match positions in items.
                const ListPtr_t& list = library.GetList(item.Id());
                made.push_back(std::make_unique<OFICocoaList>(
                    item.Id(), list->Name().Str(), static_cast<std::uint32_t>(list->ListType())));
            }
            catch (const glo::Exception_t& e)
            {
                win::Log(L"Warning: List exception while building cocoa ordered items: " +
                         e.Reason());
            }
        }
        else if (item.IsFolder())
        {
            try
            {
                const Folder_t& folder = library.GetFolder(item.Id());
                made.push_back(std::make_unique<OFICocoaFolder>(item.Id(), folder.Name().Str()));
            }
            catch (const glo::Exception_t& e)
            {
                win::Log(L"Warning: Folder exception while building cocoa ordered items: " +
                         e.Reason());
            }
        }
    }
    return made;
}
} // namespace ofi
