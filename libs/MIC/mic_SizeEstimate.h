#pragma once
// Size estimates of a map image before it is built: the whole image, the partition of its
// maps alone, and the additional files a device keeps for the map set's products.

#include "ODB/database/odb_Database.h"
#include "ODX/odx_Device.h"

#include <cstdint>
#include <vector>

namespace mic
{
// The bytes of the blocks a partition holding files of these sizes takes (its root directory
// included). dsk::ExceededMaxDiskSize_t above 4 GiB.
std::uint64_t BlockCountedBytes(const std::vector<std::uint32_t>& sizes);

// The image: per family the trimmed index and traffic table as their trimmers estimate them,
// then the maps, the map-set file and the draw-type files (mic::GetMapSizes), block counted.
// tdb::BadProductInstallation_t for a family index without directories or one that does not
// hold the chosen maps; a trimmer's other failures are glo::Exception_t with its place and
// text; dsk::ExceededMaxDiskSize_t above 4 GiB.
std::uint32_t GetSizeEstimate(const odb::Database_t& mapSet, bool includeDem, bool leaveOutRouting);
// The maps, the map-set file and the draw-type files alone, block counted.
std::uint32_t GetMapsSize(const odb::Database_t& mapSet, bool includeDem, bool leaveOutRouting);
// What the device reports for the additional files of the map set's products.
std::uint64_t AdditionalFilesSizeEstimate(const odb::Database_t& mapSet, odx::Device_t& device);
} // namespace mic
