#pragma once
// The protocol capability list a connected unit reports, and what it supports. Each entry is
// a tag ('A' an application protocol, 'D' a data type) and a number. The numbers each query
// looks for are listed in docs/devices.md.

#include <cstdint>
#include <vector>

namespace ioa
{
struct Protocol_t
{
    char mTag = 'A';
    std::uint16_t mNumber = 0;

    bool operator==(const Protocol_t& other) const = default;
};

class Protocols_t
{
public:
    Protocols_t() = default;
    explicit Protocols_t(std::vector<Protocol_t> protocols);

    const std::vector<Protocol_t>& List() const { return mProtocols; }
    // True when the list holds the application protocol of that number.
    bool HasApplicationProtocol(std::uint16_t number) const;

    bool SupportsMapInstallation() const;
    bool SupportsCompressedMaps() const;
    bool SupportsWaypointTransfer() const;
    bool SupportsProxWaypointTransfer() const;
    bool SupportsRouteTransfer() const;
    bool SupportsTrackTransfer() const;
    bool SupportsIDReporting() const;
    bool SupportsTimeTransfer() const;
    bool SupportsNaming() const;
    bool SupportsAVDInfo() const;
    bool SupportsTawsInfo() const;
    bool SupportsFlightTransfer() const;
    bool SupportsImageTransfer() const;
    bool SupportsCustomPoiTransfer() const;
    bool SupportsProductInventory() const;
    bool SupportsInitFix() const;
    bool SupportsBaseStationMode() const;
    // Elevation data with maps.
    bool SupportsDEM() const;
    // The free size of a memory region can be asked.
    bool SupportsRegionSizeQuery() const;
    bool SupportsAutoRouting() const;

private:
    std::vector<Protocol_t> mProtocols;
};
} // namespace ioa
