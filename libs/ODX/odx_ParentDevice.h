#pragma once
// Tidying a device list: plain cards that can neither take files nor hold maps are removed,
// and a card or an MTP storage is paired with the device it belongs to (a card in a
// device's slot shows as a volume of its own; each MTP storage is a device of its own).
// The look-ups give empty results rather than throw.

#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Finder.h"

#include <cstddef>
#include <string>

namespace odx
{
class MtpRemovableMedia_t;
class OrveltMassStorage_t;
class OrveltMtpDevice_t;
class RemovableMedia_t;

// Whether the root folder of a volume takes writes: access(2) allows it and the volume is
// mounted for writing (odx::IsWritable, which tests replace).
bool RootIsWritable(const std::wstring& root);

// Removes (and deletes) the plain cards, not MTP storages, whose root cannot be written and
// which hold no map image; the others keep their order.
void RemoveReadOnlyMediaWithNoMaps(Devices_t& devices);

// For an MTP storage its device key; for a plain card the path (ending in "/") of the one
// described volume on the same USB device; otherwise, or with several, empty.
std::wstring ParentDevicePath(const Device_t* device);
// An MTP device whose device key is the text, or another described device whose volume root
// is the text (exact comparison).
bool HasExactDevicePath(const Device_t* device, const std::wstring& path);
// The first other entry of the list that is the parent of the entry at the index.
glo::Optional_t<std::size_t> ParentDevice(const SmartDevices_t& devices, std::size_t index);

// The card's described device, found by a fresh volume search (questions answered silently).
glo::SmartPtr_t<OrveltMassStorage_t> ParentDevice(const RemovableMedia_t& card);
// The storage's described MTP device, found by a fresh MTP search.
glo::SmartPtr_t<OrveltMtpDevice_t> MtpParentDevice(const MtpRemovableMedia_t& storage);
} // namespace odx
