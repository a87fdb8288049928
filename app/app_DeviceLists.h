#pragma once
// The devices the wizard offers: which finders search, and which of the found devices take
// a custom POI file.

#include "GLO/glo_SmartPtr.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_Finder.h"

#include <functional>

namespace app
{
using MakeFinders_t = std::function<glo::SmartPtr_t<odx::Finders_t>()>;

// The finders of odx::GetAllFinders(false) but the one of serial-protocol units on USB, which
// the lists never offer; in a sandboxed build the volume finders are limited to the granted
// device volumes.
glo::SmartPtr_t<odx::Finders_t> DefaultDeviceFinders();

// Whether the lists offer the device, as the device itself answers (TakesCustomPoiFile of
// odx::Device_t): capability 27 on a volume with a description, or on a plain volume mounted
// for writing. Serial-protocol devices are not listed: they take no custom POI file yet; nor
// are MTP storages, described or plain.
bool TakesCustomPoiFile(const odx::Device_t& device);
} // namespace app
