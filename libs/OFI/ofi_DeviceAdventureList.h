#pragma once
// A list that stands for an adventure found on a device (list type 7). It owns a copy of the
// adventure it was made from, made with the adventure's copy constructor and destroyed with
// the list.

#include "GLO/glo_AutoPtr.h"
#include "OFI/ofi_List.h"

#include <string>

namespace adv
{
class Adventure_t;
}

namespace ofi
{
class DeviceAdventureList_t : public List_t
{
public:
    // Named by the adventure's Title().
    explicit DeviceAdventureList_t(const adv::Adventure_t& adventure);
    DeviceAdventureList_t(const odb::Name_t& name, const adv::Adventure_t& adventure);
    // Copies the adventure too.
    DeviceAdventureList_t(const DeviceAdventureList_t& other);
    DeviceAdventureList_t& operator=(const DeviceAdventureList_t&) = delete;
    ~DeviceAdventureList_t() override;

    const adv::Adventure_t& Adventure() const { return *mAdventure; }
    adv::Adventure_t& Adventure() { return *mAdventure; }

private:
    glo::AutoPtr<adv::Adventure_t> mAdventure;
};
} // namespace ofi
