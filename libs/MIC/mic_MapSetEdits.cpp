#include "MIC/mic_MapSetEdits.h"

#include "MIC/mic_CreateMapImage.h"
#include "MIC/mic_SizeEstimate.h"
#include "MIC/mic_SplitMapDatabase.h"

#include "ODB/core/odb_Key.h"
#include "ODB/maps/odb_Map.h"
#include "ODX/odx_MapImageServices.h"
#include "TDB/tdb_Region.h"
#include "TDB/tdb_RegionDir.h"
#include "THR/thr_TransferPhase.h"

#include <vector>

namespace mic
{
namespace
{
odb::Map_t EditedMap(const tdb::Product_t& product, std::uint32_t id, const tdb::Region_t& region)
{
    const std::wstring parent = region.ParentId() != 0
                                    ? product.mRegionDir->Region(region.ParentId()).Name()
                                    : std::wstring();
    return odb::Map_t(id, region.Name(), product.mId, product.mName, parent);
}

bool EditSplit(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
               std::vector<odx::SplitImage_t>& images)
{
    std::vector<MapImgDatabase_t> parts;
    const bool split = SplitNMapDatabase(mapSet, capacities, parts);
    images.clear();
    for (MapImgDatabase_t& part : parts)
    {
        odx::SplitImage_t& image = images.emplace_back();
        if (part.Assigned())
            image.mCapacityIndex = part.CapacityIndex();
        image.mSize = part.MapImgSize();
        image.mMaps.assign(part.Database()->maps().begin(), part.Database()->maps().end());
    }
    return split;
}

// The build's phases as the device layer names them.
class EditPhases_t : public MapImagePhaseChangeIntf_t
{
public:
    explicit EditPhases_t(const odx::MapImagePhaseChanged_t& changed) : mChanged(changed) {}
    void BuildingMdr() override { mChanged(thr::TransferPhase_t::eBuildingIndexFiles); }
    void BuildingTrf() override { mChanged(thr::TransferPhase_t::eBuildingTrafficFiles); }
    void BuildingImg() override { mChanged(thr::TransferPhase_t::eBuildingMapSet); }

private:
    const odx::MapImagePhaseChanged_t& mChanged;
};

void EditCreateMapImage(tui::MessageBoxIntf_t& box, thr::Progress_t& progress,
                        const thr::CancelRequested_t& cancel,
                        const odx::MapImagePhaseChanged_t& changed, const std::wstring& imagePath,
                        const odb::Database_t& mapSet, const std::wstring& deviceName,
                        const glo::Optional_t<std::uint64_t>& availableSpace,
                        const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                        bool useEntireDisk, bool leaveOutRouting)
{
    EditPhases_t phases(changed);
    CreateMapImage(box, progress, cancel, phases, imagePath, mapSet, deviceName, availableSpace,
                   partNumber, includeDem, useEntireDisk, leaveOutRouting);
}
} // namespace

void AddMapsInProductToDb(const tdb::Product_t& product, odb::Database_t& mapSet)
{
    for (const auto& [id, region] : product.mRegionDir->Regions())
    {
        if (region->IsLeaf())
            mapSet.map_insert(EditedMap(product, id, *region));
    }
}

void AddMapsInPartialProductToDb(const tdb::Product_t& product,
                                 const std::set<std::uint32_t>& regionIds, odb::Database_t& mapSet)
{
    const auto& regions = product.mRegionDir->Regions();
    for (const std::uint32_t id : regionIds)
    {
        const auto region = regions.find(id);
        if (region == regions.end() || !region->second->IsLeaf())
            continue;
        try
        {
            mapSet.map_insert(EditedMap(product, id, *region->second));
        }
        catch (const odb::KeyExists_t&)
        {
            // Already in the set.
        }
    }
}

void RemoveMapsInProductFromDb(const tdb::Product_t& product, odb::Database_t& mapSet)
{
    std::vector<odb::Map_t> maps;
    for (const odb::Map_t& map : mapSet.maps())
    {
        if (map.ProductId() == product.mId)
            maps.push_back(map);
    }
    for (const odb::Map_t& map : maps)
        mapSet.map_erase(map);
}

void InstallMapImageServices()
{
    odx::MapImageServices_t services;
    services.AddMapsInProductToDb = &AddMapsInProductToDb;
    services.AddMapsInPartialProductToDb = &AddMapsInPartialProductToDb;
    services.SplitNMapDatabase = &EditSplit;
    services.AdditionalFilesSizeEstimate = &AdditionalFilesSizeEstimate;
    services.CreateMapImage = &EditCreateMapImage;
    odx::InstallMapImageServices(services);
}
} // namespace mic
