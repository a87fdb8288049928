#include "ODX/odx_Capability.h"

#include "IOA/ioa_Protocols.h"

#include <mutex>

namespace odx
{
const Capabilities_t& MapXferCapabilities()
{
    static const Capabilities_t capabilities = {Capability_t::eMapsToDevice,
                                                Capability_t::eCompressedMapsToDevice};
    return capabilities;
}

void CapabilitiesFinder_t::AddCapabilities(Capabilities_t& capabilities,
                                           const ioa::Protocols_t& protocols) const
{
    using C = Capability_t;
    if (protocols.SupportsMapInstallation())
    {
        capabilities.insert({C::eMapsToDevice, C::eMapsFromDevice, C::eMapFacilities});
        if (protocols.SupportsCompressedMaps())
            capabilities.insert(C::eCompressedMapsToDevice);
    }
    if (protocols.SupportsWaypointTransfer() || protocols.SupportsProxWaypointTransfer())
        capabilities.insert({C::eWaypointsToDevice, C::eWaypointsFromDevice});
    if (protocols.SupportsRouteTransfer())
        capabilities.insert({C::eRoutesToDevice, C::eRoutesFromDevice});
    if (protocols.SupportsTrackTransfer())
        capabilities.insert({C::eTracksToDevice, C::eTracksFromDevice});
    const std::pair<bool (ioa::Protocols_t::*)() const, C> single[] = {
        {&ioa::Protocols_t::SupportsIDReporting, C::eUnitId},
        {&ioa::Protocols_t::SupportsTimeTransfer, C::eClock},
        {&ioa::Protocols_t::SupportsNaming, C::eRename},
        {&ioa::Protocols_t::SupportsAVDInfo, C::eAvdInfo},
        {&ioa::Protocols_t::SupportsTawsInfo, C::eTawsInfo},
        {&ioa::Protocols_t::SupportsFlightTransfer, C::eFlightData},
        {&ioa::Protocols_t::SupportsImageTransfer, C::eImageTransfer},
        {&ioa::Protocols_t::SupportsCustomPoiTransfer, C::eCustomPoiToDevice},
        {&ioa::Protocols_t::SupportsProductInventory, C::eProductInventory},
        {&ioa::Protocols_t::SupportsInitFix, C::eInitFix},
        {&ioa::Protocols_t::SupportsBaseStationMode, C::eBaseStationMode}};
    for (const auto& [supports, capability] : single)
        if ((protocols.*supports)())
            capabilities.insert(capability);
}

const CapabilitiesFinderList_t& GetAllCapabilitiesFinders()
{
    static CapabilitiesFinderList_t finders;
    static std::once_flag filled;
    std::call_once(filled,
                   []
                   {
                       if (finders.empty())
                           finders.push_back(
                               glo::AutoPtr<CapabilitiesFinderIntf_t>(new CapabilitiesFinder_t));
                   });
    return finders;
}

void FindCapabilities(const CapabilitiesFinderList_t& finders, const ioa::Protocols_t& protocols,
                      Capabilities_t& capabilities)
{
    capabilities.clear();
    for (const CapabilitiesFinderIntf_t* finder : finders)
        finder->AddCapabilities(capabilities, protocols);
}
} // namespace odx
