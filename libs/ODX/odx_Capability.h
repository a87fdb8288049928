#pragma once
// What a device can do, as a set of numbered capabilities, and how the capabilities of a
// serial-protocol unit follow from the protocol list it reports.

#include "GLO/glo_PointerVector.h"

#include <cstdint>
#include <set>

namespace ioa
{
class Protocols_t;
}

namespace odx
{
// The numbers are fixed; "to" and "from" are seen from the computer's side of a transfer.
enum class Capability_t : std::uint8_t
{
    eMapsToDevice = 0,
    eCompressedMapsToDevice = 1,
    eMapsFromDevice = 2,
    eMapFacilities = 3,
    eNMapsToDevice = 5,
    eNamedTrails = 6,
    eWaypointsToDevice = 7,
    eWaypointsFromDevice = 8,
    eRoutesToDevice = 9,
    eRoutesFromDevice = 10,
    eTracksToDevice = 11,
    eTracksFromDevice = 12,
    eJnxOverlaysToDevice = 13,
    eJnxOverlaysFromDevice = 14,
    eKmlOverlaysToDevice = 15,
    eKmlOverlaysFromDevice = 16,
    eGeocacheVisitsFromDevice = 17,
    eLinkedPhotos = 18,
    eGeotaggedPhotosToDevice = 19,
    eGeotaggedPhotosFromDevice = 20,
    eUserDataSync = 21,
    eFitnessFromDevice = 22,
    eRename = 23,
    eProductInventory = 24,
    eUnitId = 25,
    eSoftwareUpdate = 26,
    eCustomPoiToDevice = 27,
    eAdventureLogsFromDevice = 28,
    eImageTransfer = 30,
    eInitFix = 34,
    ePreprogrammedMapsToDevice = 35,
    eVoiceRecognition = 36,
    eLaneAssistFromDevice = 37,
    eLaneAssistToDevice = 38,
    ePreprogrammedLaneAssistToDevice = 39,
    eClock = 40,
    eFlightData = 41,
    eAvdInfo = 42,
    eTawsInfo = 43,
    eBaseStationMode = 64,
    eSonarFromDevice = 65,
    ePointAddressing = 66
};

using Capabilities_t = std::set<Capability_t>;

// {0, 1}, built once.
const Capabilities_t& MapXferCapabilities();

class CapabilitiesFinderIntf_t
{
public:
    virtual void AddCapabilities(Capabilities_t& capabilities,
                                 const ioa::Protocols_t& protocols) const = 0;
    virtual ~CapabilitiesFinderIntf_t() = default;
};

// Adds what the unit's protocol list supports; 26 and the legacy AVD products are the
// caller's.
class CapabilitiesFinder_t : public CapabilitiesFinderIntf_t
{
public:
    void AddCapabilities(Capabilities_t& capabilities,
                         const ioa::Protocols_t& protocols) const override;
};

// Owns and deletes its finders.
using CapabilitiesFinderList_t = glo::PointerVector_t<CapabilitiesFinderIntf_t>;

// The process-wide list, made on first use; it always holds exactly one CapabilitiesFinder_t.
const CapabilitiesFinderList_t& GetAllCapabilitiesFinders();
// Clears the set, then lets each finder in order add to it.
void FindCapabilities(const CapabilitiesFinderList_t& finders, const ioa::Protocols_t& protocols,
                      Capabilities_t& capabilities);
} // namespace odx
