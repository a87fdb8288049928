#include "IOA/ioa_Protocols.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ioa
{
namespace
{
// Application protocol numbers. Waypoints, proximity waypoints, routes, tracks, automatic
// routing and custom POI files have their numbers from the protocol itself; the others are
// this program's own assignment (docs/devices.md).
constexpr std::uint16_t gcWaypoints = 100;
constexpr std::uint16_t gcRoutes = 200;
constexpr std::uint16_t gcRoutesWithLinks = 201;
constexpr std::uint16_t gcTracks = 300;
constexpr std::uint16_t gcTracksWithHeaders = 301;
constexpr std::uint16_t gcTracksWithLaps = 302;
constexpr std::uint16_t gcProxWaypoints = 400;
constexpr std::uint16_t gcAutoRouting = 904;
constexpr std::uint16_t gcCustomPoi = 917;
constexpr std::uint16_t gcMapInstallation = 920;
constexpr std::uint16_t gcCompressedMaps = 921;
constexpr std::uint16_t gcIdReporting = 922;
constexpr std::uint16_t gcTimeTransfer = 923;
constexpr std::uint16_t gcNaming = 924;
constexpr std::uint16_t gcAvdInfo = 925;
constexpr std::uint16_t gcTawsInfo = 926;
constexpr std::uint16_t gcFlightTransfer = 927;
constexpr std::uint16_t gcImageTransfer = 928;
constexpr std::uint16_t gcProductInventory = 929;
constexpr std::uint16_t gcInitFix = 930;
constexpr std::uint16_t gcBaseStation = 931;
constexpr std::uint16_t gcDem = 932;
constexpr std::uint16_t gcRegionSizeQuery = 933;
} // namespace

Protocols_t::Protocols_t(std::vector<Protocol_t> protocols) : mProtocols(std::move(protocols)) {}

bool Protocols_t::HasApplicationProtocol(std::uint16_t number) const
{
    return std::find(mProtocols.begin(), mProtocols.end(), Protocol_t{'A', number}) !=
           mProtocols.end();
}

bool Protocols_t::SupportsMapInstallation() const
{
    return HasApplicationProtocol(gcMapInstallation);
}

bool Protocols_t::SupportsCompressedMaps() const
{
    return HasApplicationProtocol(gcCompressedMaps);
}

bool Protocols_t::SupportsWaypointTransfer() const
{
    return HasApplicationProtocol(gcWaypoints);
}

bool Protocols_t::SupportsProxWaypointTransfer() const
{
    return HasApplicationProtocol(gcProxWaypoints);
}

bool Protocols_t::SupportsRouteTransfer() const
{
    return HasApplicationProtocol(gcRoutes) || HasApplicationProtocol(gcRoutesWithLinks);
}

bool Protocols_t::SupportsTrackTransfer() const
{
    return std::ranges::any_of(
        std::initializer_list<std::uint16_t>{gcTracks, gcTracksWithHeaders, gcTracksWithLaps},
        [this](std::uint16_t n) { return HasApplicationProtocol(n); });
}

bool Protocols_t::SupportsIDReporting() const
{
    return HasApplicationProtocol(gcIdReporting);
}

bool Protocols_t::SupportsTimeTransfer() const
{
    return HasApplicationProtocol(gcTimeTransfer);
}

bool Protocols_t::SupportsNaming() const
{
    return HasApplicationProtocol(gcNaming);
}

bool Protocols_t::SupportsAVDInfo() const
{
    return HasApplicationProtocol(gcAvdInfo);
}

bool Protocols_t::SupportsTawsInfo() const
{
    return HasApplicationProtocol(gcTawsInfo);
}

bool Protocols_t::SupportsFlightTransfer() const
{
    return HasApplicationProtocol(gcFlightTransfer);
}

bool Protocols_t::SupportsImageTransfer() const
{
    return HasApplicationProtocol(gcImageTransfer);
}

bool Protocols_t::SupportsCustomPoiTransfer() const
{
    return HasApplicationProtocol(gcCustomPoi);
}

bool Protocols_t::SupportsProductInventory() const
{
    return HasApplicationProtocol(gcProductInventory);
}

bool Protocols_t::SupportsInitFix() const
{
    return HasApplicationProtocol(gcInitFix);
}

bool Protocols_t::SupportsBaseStationMode() const
{
    return HasApplicationProtocol(gcBaseStation);
}

bool Protocols_t::SupportsDEM() const
{
    return HasApplicationProtocol(gcDem);
}

bool Protocols_t::SupportsRegionSizeQuery() const
{
    return HasApplicationProtocol(gcRegionSizeQuery);
}

bool Protocols_t::SupportsAutoRouting() const
{
    return HasApplicationProtocol(gcAutoRouting);
}
} // namespace ioa
