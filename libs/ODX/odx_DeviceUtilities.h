#pragma once
// Services of the device layer beside the devices: model names fit for display, the GPX
// extension mode of a described device and the identity of a device database record.

#include "GLO/glo_Optional.h"
#include "WIN/win_UniqueDeviceId.h"

#include <cstdint>
#include <string>

namespace odx
{
class OrveltDeviceFileIntf_t;

// A device record of a database, as far as its identity goes.
class DeviceDb_t
{
public:
    virtual ~DeviceDb_t() = default;
    // 1 for a device known by its identifier text.
    virtual int Kind() const = 0;
    virtual glo::Optional_t<std::wstring> IdentifierText() const = 0;
    virtual std::uint32_t UnitId() const = 0;
};

// The text before "Software" (else "software"), then before "Beta" (else "beta"), then
// before "(", trimmed of white space.
std::wstring CleanupModelDescription(const std::wstring& description);
// 2 when the description lists a transfer identifier for "UserDataSync" to the device,
// else 1.
int GpxExtensionMode(const OrveltDeviceFileIntf_t& description);
// Kind 1: the identifier text (which must be known: glo::Assert); else the unit id.
win::UniqueDeviceId_t UniqueIdForDeviceDb(const DeviceDb_t& device);
} // namespace odx
