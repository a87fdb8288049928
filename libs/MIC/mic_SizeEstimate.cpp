/*
 * Predicts the size of a map image from the sizes of the files that would go into it. The
 * whole-image estimate goes through the map set family by family, adds what the index and traffic
 * trimmers expect to write, then appends the map files. The resulting list is turned into blocks
 * once, and the byte count must fit 32 bits. The maps-only estimate takes the same path without
 * the family step, so the two differ just by the index and traffic sizes in the list.
 */
#include "MIC/mic_SizeEstimate.h"

#include "MIC/MDR/mdr_Exception.h"
#include "MIC/MDR/mdr_Trimmer.h"
#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Trimmer.h"
#include "MIC/linux/mic_MapBuilder.h"
#include "MIC/mic_FamilyMaps.h"

#include "DSK/dsk_Exception.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/map/mpl_TrafficMessaging.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SmartTempFile.h"

#include <limits>
#include <set>

namespace mic
{
namespace
{
// A partition of the full 4 GiB has no 32-bit size, and no image holds it beside its header.
std::uint32_t EstimateBytes(std::uint64_t bytes)
{
    // The largest result is 0xFFFFFFFF; 0x100000000, exactly 4 GiB, already throws instead of
    // being cast to 0.
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        throw dsk::ExceededMaxDiskSize_t(__FILE__, __LINE__);
    return static_cast<std::uint32_t>(bytes);
}

void AppendMapSizes(std::vector<std::uint32_t>& sizes, const odb::Database_t& mapSet,
                    bool includeDem, bool leaveOutRouting)
{
    // Named so that it lives until GetMapSizes returns, as that call works with its path.
    const win::SmartTempFile_t estimate(L"doc", 0);
    GetMapSizes(sizes, mapSet, estimate.Path(), includeDem, leaveOutRouting);
}

std::uint32_t FamilyIndexEstimate(std::uint16_t familyId, const tdb::Family_t& family,
                                  const std::vector<std::uint32_t>& tiles,
                                  const thr::CancelRequested_t& never)
{
    const mpl::MapsDatabase_t container = mpl::MapsDataFactory().OpenMdrDatabase(family, never);
    const std::vector<std::wstring> directories = container.FindAllDirectories();
    // Must come before front(), which is undefined on an empty vector.
    if (directories.empty())
        throw tdb::BadProductInstallation_t(__FILE__, __LINE__, family.mName, L"", L"");
    const mpl::MapDirectory_t directory(familyId, container, directories.front());
    // Trimmer exceptions do not leave this function: an installation error names the family, while
    // other index failures keep their file, line and text in a glo::Exception_t.
    try
    {
        mdr::Trimmer_t trimmer(directory.WorkArea());
        return trimmer.EstimateSize(std::vector<unsigned>(tiles.begin(), tiles.end()));
    }
    catch (const mdr::InstallationError_t&)
    {
        throw tdb::BadProductInstallation_t(__FILE__, __LINE__, family.mName, L"", L"");
    }
    catch (const mdr::Exception_t& failure)
    {
        throw glo::Exception_t(failure.File().c_str(), failure.Line(), std::string(failure.what()),
                               "", false);
    }
}

std::uint32_t FamilyTrafficEstimate(const tdb::Family_t& family,
                                    const std::vector<std::uint32_t>& tiles)
{
    mpl::TrafficMessaging_t table(family.mTrfPath.Value());
    try
    {
        trf::Trimmer_t trimmer(table.WorkArea());
        return trimmer.EstimateSize(tiles);
    }
    catch (const trf::Assert_t& failure)
    {
        throw glo::Exception_t(failure.File().c_str(), failure.Line(), failure.Message(), "",
                               false);
    }
}
} // namespace

std::uint64_t BlockCountedBytes(const std::vector<std::uint32_t>& sizes)
{
    const dsk::UsedBlocks_t used(dsk::UsedBlocks_t::Sizes_t(sizes.begin(), sizes.end()));
    // Blocks are 512 bytes shifted by the exponent. The count is widened before shifting: 0x100000
    // blocks with exponent 3 give 0x100000000 bytes, which 32 bits would wrap to 0.
    return std::uint64_t{used.mTotalBlocks} << used.mBlockExponent << 9;
}

std::uint32_t GetSizeEstimate(const odb::Database_t& mapSet, bool includeDem, bool leaveOutRouting)
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    std::vector<std::uint32_t> sizes;
    for (const auto& [familyId, tiles] : FamilyMaps_t(mapSet, never))
    {
        const tdb::Family_t& family = tdb::ProductDir().FindFamily(familyId);
        if (family.mMdrPath.IsKnown())
            sizes.push_back(FamilyIndexEstimate(familyId, family, tiles, never));
        // The traffic file must also exist on disk, so a family that merely names one adds
        // nothing.
        if (family.mTrfPath.IsKnown() && win::FileExists(family.mTrfPath.Value()))
            sizes.push_back(FamilyTrafficEstimate(family, tiles));
    }
    // Appended to the same list, since counting the maps apart would include a second root
    // directory.
    AppendMapSizes(sizes, mapSet, includeDem, leaveOutRouting);
    return EstimateBytes(BlockCountedBytes(sizes));
}

std::uint32_t GetMapsSize(const odb::Database_t& mapSet, bool includeDem, bool leaveOutRouting)
{
    std::vector<std::uint32_t> sizes;
    AppendMapSizes(sizes, mapSet, includeDem, leaveOutRouting);
    return EstimateBytes(BlockCountedBytes(sizes));
}

std::uint64_t AdditionalFilesSizeEstimate(const odb::Database_t& mapSet, odx::Device_t& device)
{
    // A set, so a product is asked for once however many of its maps are chosen.
    std::set<std::uint32_t> products;
    for (const odb::Map_t& map : mapSet.maps())
        products.insert(map.ProductId());
    std::multimap<odx::Capability_t, std::wstring> files;
    std::uint64_t bytes = 0;
    // The call also fills the list of files, which is dropped here; only the byte total is
    // returned.
    device.AdditionalFilesInfo(products, files, bytes);
    return bytes;
}
} // namespace mic
