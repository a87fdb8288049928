#pragma once
// Which devices are connected now: each finder looks at one kind of connection, a finder
// list runs them in order and collects one device list.

#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_PointerVector.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
// Owns its devices: clearing or destroying it deletes them.
class Devices_t : public glo::PointerVector_t<Device_t>
{
public:
    // The first other entry that is the parent of the entry at the index (a card's
    // described device, an MTP storage's described MTP device); see odx_ParentDevice.h.
    glo::Optional_t<std::size_t> ParentDevice(std::size_t index) const;
};
using SmartDevices_t = std::vector<glo::SmartPtr_t<Device_t>>;

class FinderIntf_t
{
public:
    virtual ~FinderIntf_t() = default;
    virtual void AppendDevices(Devices_t& devices, tui::MessageBoxIntf_t& messageBox) const = 0;
    virtual void AppendSmartDevices(SmartDevices_t& devices,
                                    tui::MessageBoxIntf_t& messageBox) const = 0;
    // Forgets what a previous search cached.
    virtual void ResetFindState() const = 0;
};

class Finder_t : public FinderIntf_t
{
public:
    void ResetFindState() const override {}
};

// Shared through glo::SmartPtr_t; owns heap copies of its finders.
class Finders_t : public glo::RefCounter_t, private glo::NonCopyable_t
{
public:
    template <class T> void Add(const T& finder) { mFinders.push_back(finder); }
    const glo::PointerVector_t<FinderIntf_t>& Finders() const { return mFinders; }

private:
    glo::PointerVector_t<FinderIntf_t> mFinders;
};

// Runs every finder in order; failures are told and the search goes on. With reportInvalid,
// each volume whose description was rejected is told and then listed as a plain card.
void AppendAvailableDevices(Devices_t& devices, const Finders_t& finders,
                            tui::MessageBoxIntf_t& messageBox, bool clearFirst, bool reportInvalid);

class DeviceFinder_t : private glo::NonCopyable_t
{
public:
    DeviceFinder_t() = default;
    DeviceFinder_t(const Finders_t& finders, tui::MessageBoxIntf_t& messageBox);

    void AppendAvailableDevices(const Finders_t& finders, tui::MessageBoxIntf_t& messageBox,
                                bool clearFirst, bool reportInvalid);
    Devices_t& Devices() { return mDevices; }
    const Devices_t& Devices() const { return mDevices; }
    // The first device with capability 25 whose unit id is the given one; null when none.
    Device_t* Device(const std::uint32_t& unitId) const;
    void Clear() { mDevices.clear(); }

private:
    Devices_t mDevices;
};
} // namespace odx
