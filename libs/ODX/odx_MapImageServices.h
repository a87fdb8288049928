#pragma once
// What the device layer asks of the map image builder, which stands above it: a table of
// functions that the builder installs at start-up (mic::InstallMapImageServices). An entry
// that was never installed throws glo::Exception_t naming it.

#include "ODB/database/odb_Database.h"
#include "ODX/odx_DeviceXferIntf.h"
#include "TDB/tdb_Product.h"
#include "THR/thr_TransferPhase.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace thr
{
class Progress_t;
}
namespace tui
{
class MessageBoxIntf_t;
}

namespace odx
{
class Device_t;

// Told the transfer phase a map image build enters: thr::TransferPhase_t::eBuildingIndexFiles,
// eBuildingTrafficFiles, then eBuildingMapSet.
using MapImagePhaseChanged_t = std::function<void(thr::TransferPhase_t phase)>;

// One image of a split: the position of its capacity, when one holds it, and its size.
struct SplitImage_t
{
    glo::Optional_t<std::uint32_t> mCapacityIndex;
    std::uint32_t mSize = 0;
    // Its maps.
    std::vector<odb::Map_t> mMaps;
};

struct MapImageServices_t
{
    // Every leaf region of the product; odb::KeyExists_t for a map already there.
    std::function<void(const tdb::Product_t& product, odb::Database_t& mapSet)>
        AddMapsInProductToDb;
    // The leaf regions of the ids; maps already there are skipped.
    std::function<void(const tdb::Product_t& product, const std::set<std::uint32_t>& regionIds,
                       odb::Database_t& mapSet)>
        AddMapsInPartialProductToDb;
    // The images of the map set for the capacities in order; false when it cannot split.
    std::function<bool(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<SplitImage_t>& images)>
        SplitNMapDatabase;
    // The bytes of the additional files the device takes for the map set's products.
    std::function<std::uint64_t(const odb::Database_t& mapSet, Device_t& device)>
        AdditionalFilesSizeEstimate;
    // Builds the image of the map set into the existing file at imagePath (mic::CreateMapImage,
    // docs/map-image.md); the other arguments as there.
    std::function<void(tui::MessageBoxIntf_t& box, thr::Progress_t& progress,
                       const thr::CancelRequested_t& cancel, const MapImagePhaseChanged_t& phases,
                       const std::wstring& imagePath, const odb::Database_t& mapSet,
                       const std::wstring& deviceName,
                       const glo::Optional_t<std::uint64_t>& availableSpace,
                       const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                       bool useEntireDisk, bool leaveOutRouting)>
        CreateMapImage;
};

// Replaces the table, returning the one it replaces. At start-up, or in tests.
MapImageServices_t InstallMapImageServices(MapImageServices_t services);

// The installed services; each call of one that is missing throws.
void AddMapsInProductToDb(const tdb::Product_t& product, odb::Database_t& mapSet);
void AddMapsInPartialProductToDb(const tdb::Product_t& product,
                                 const std::set<std::uint32_t>& regionIds, odb::Database_t& mapSet);
bool SplitNMapDatabase(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<SplitImage_t>& images);
std::uint64_t AdditionalFilesSizeEstimate(const odb::Database_t& mapSet, Device_t& device);
// The build through the installed builder, its phases entered on the progress with total 0.
// Once the builder has started, a failure leaves the image file to be discarded.
void CreateMapImage(tui::MessageBoxIntf_t& box, XferProgress_t& progress,
                    const thr::CancelRequested_t& cancel, const std::wstring& imagePath,
                    const odb::Database_t& mapSet, const std::wstring& deviceName,
                    const glo::Optional_t<std::uint64_t>& availableSpace,
                    const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                    bool useEntireDisk, bool leaveOutRouting);
} // namespace odx
