/*
 * Both public ways to build the list from an adventure meet in one constructor, which allocates
 * the copy.
 */
#include "OFI/ofi_DeviceAdventureList.h"

#include "ADV/adv_Adventure.h"

namespace ofi
{
DeviceAdventureList_t::DeviceAdventureList_t(const adv::Adventure_t& adventure)
    : DeviceAdventureList_t(odb::Name_t(adventure.Title()), adventure)
{
}

DeviceAdventureList_t::DeviceAdventureList_t(const odb::Name_t& name,
                                             const adv::Adventure_t& adventure)
    : List_t(name, eDeviceAdventure), mAdventure(new adv::Adventure_t(adventure))
{
}

DeviceAdventureList_t::DeviceAdventureList_t(const DeviceAdventureList_t& other)
    : List_t(other), mAdventure(new adv::Adventure_t(*other.mAdventure))
{
}

// Defined here because deleting the adventure needs its full type, which the header only
// forward-declares.
DeviceAdventureList_t::~DeviceAdventureList_t() = default;
} // namespace ofi
