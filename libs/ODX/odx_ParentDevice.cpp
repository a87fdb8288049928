/*
 * Pairs list entries by comparing device paths: ParentDevicePath works out the path an entry's
 * parent must have, HasExactDevicePath tests a candidate against it, and ParentIn runs both over a
 * list. The ParentDevice overloads for lists only adapt ParentIn to raw or smart pointers. The
 * look-ups that take a single card or storage first build a new list, then search it. Pruning of
 * unwritable cards is separate and changes the list it is given.
 */
#include "ODX/odx_ParentDevice.h"

#include "ODX/iom_VolumeQueries.h"
#include "ODX/odx_MtpDeviceFinder.h"
#include "ODX/odx_MtpDevices.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_OrveltMassStorageFinder.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_RemovableMediaFinder.h"
#include "ODX/odx_WriteAccess.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FileOperations.h"

#include <unistd.h>

namespace odx
{
namespace
{
// An MTP storage also passes the first cast, so the second one is needed to rule it out. A null
// device gives null.
const RemovableMedia_t* PlainCard(const Device_t* device)
{
    const auto* card = dynamic_cast<const RemovableMedia_t*>(device);
    return card != nullptr && dynamic_cast<const MtpRemovableMedia_t*>(card) == nullptr ? card
                                                                                        : nullptr;
}

template <class List_t, class Get_t>
glo::Optional_t<std::size_t> ParentIn(const List_t& devices, std::size_t index, Get_t get)
{
    if (index >= devices.size())
        return {};
    const std::wstring path = ParentDevicePath(get(devices[index]));
    // An empty path means no parent is known; without this stop it could match an entry whose own
    // key or root is empty.
    if (path.empty())
        return {};
    // With a unit rooted at "/media/unit/" at 0 and its card at 1, index 1 yields 0. If two
    // entries carry the path, the earlier one wins.
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (i != index && HasExactDevicePath(get(devices[i]), path))
            return i;
    return {};
}
} // namespace

bool RootIsWritable(const std::wstring& root)
{
    return win::IsFilePathAccessible(root, W_OK) && IsWritable(root);
}

void RemoveReadOnlyMediaWithNoMaps(Devices_t& devices)
{
    for (auto entry = devices.begin(); entry != devices.end();)
    {
        auto* card = const_cast<RemovableMedia_t*>(PlainCard(*entry));
        // The maps are looked for only once the root has refused writes.
        if (card != nullptr && !RootIsWritable(card->VolumePrefix()) &&
            card->MapLocations().empty())
        {
            // The object is deleted while the iterator still reaches it; erase then gives the next
            // position, so only the other branch advances and no neighbour is skipped.
            delete *entry;
            entry = devices.erase(entry);
        }
        else
            ++entry;
    }
}

std::wstring ParentDevicePath(const Device_t* device)
{
    if (const auto* storage = dynamic_cast<const MtpRemovableMedia_t*>(device))
        return storage->DeviceKey();
    const RemovableMedia_t* card = PlainCard(device);
    if (card == nullptr)
        return {};
    const std::vector<iom::Disk_t> parents =
        iom::FindAllMStorsForMediaAtVolume(card->VolumePrefix());
    // With no candidate or several, the card cannot be tied to one device, so none is guessed.
    if (parents.size() != 1)
        return {};
    std::wstring path = iom::GetOrveltDevicePath(parents.front());
    // The later comparison is exact, so "/media/unit" has to become "/media/unit/" to equal a
    // volume root.
    if (!path.ends_with(L'/'))
        path += L'/';
    return path;
}

bool HasExactDevicePath(const Device_t* device, const std::wstring& path)
{
    // For an MTP device the key alone decides; its volume root is never tried.
    if (const auto* mtp = dynamic_cast<const OrveltMtpDevice_t*>(device))
        return mtp->DeviceKey() == path;
    if (const auto* described = dynamic_cast<const OrveltXmlDevice_t*>(device))
        return described->VolumePrefix() == path;
    return false;
}

glo::Optional_t<std::size_t> Devices_t::ParentDevice(std::size_t index) const
{
    return ParentIn(*this, index, [](const Device_t* device) { return device; });
}

glo::Optional_t<std::size_t> ParentDevice(const SmartDevices_t& devices, std::size_t index)
{
    return ParentIn(devices, index,
                    [](const glo::SmartPtr_t<Device_t>& device) -> const Device_t*
                    { return device.Get(); });
}

glo::SmartPtr_t<OrveltMassStorage_t> ParentDevice(const RemovableMedia_t& card)
{
    // Both kinds go into one list because a parent is only sought among the entries beside the
    // card.
    SmartDevices_t devices;
    AppendAvailableSmartOrveltMassStorage(devices, tui::DummyMessageBox());
    AppendAvailableSmartRemovableMedia(devices, tui::DummyMessageBox());
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        // The caller's object is not in the new list, so its counterpart is recognised by volume
        // root. The first counterpart settles the result, even when it has no parent.
        const RemovableMedia_t* entry = PlainCard(devices[i].Get());
        if (entry == nullptr || entry->VolumePrefix() != card.VolumePrefix())
            continue;
        const glo::Optional_t<std::size_t> parent = ParentDevice(devices, i);
        if (!parent.IsKnown())
            return glo::SmartPtr_t<OrveltMassStorage_t>();
        return glo::SmartPtr_t<OrveltMassStorage_t>(
            dynamic_cast<OrveltMassStorage_t*>(devices[parent.Value()].Get()));
    }
    return glo::SmartPtr_t<OrveltMassStorage_t>();
}

glo::SmartPtr_t<OrveltMtpDevice_t> MtpParentDevice(const MtpRemovableMedia_t& storage)
{
    SmartDevices_t devices;
    AppendAvailableSmartMtpDevices(devices, tui::DummyMessageBox());
    // Keys are compared directly, so the storage itself need not be in the list.
    for (const glo::SmartPtr_t<Device_t>& device : devices)
        if (auto* parent = dynamic_cast<OrveltMtpDevice_t*>(device.Get());
            parent != nullptr && parent->DeviceKey() == storage.DeviceKey())
            return glo::SmartPtr_t<OrveltMtpDevice_t>(parent);
    return glo::SmartPtr_t<OrveltMtpDevice_t>();
}
} // namespace odx
