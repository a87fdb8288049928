#pragma once
// The split of a map set into image map sets, one product per set and at most 1500 maps,
// that fit a list of capacities in order.

#include "MIC/mic_MapImgDatabase.h"

#include "ODB/database/odb_Database.h"

#include <cstdint>
#include <vector>

namespace mic
{
// The sum of the parts' sizes and of the space the earlier capacities leave empty; with no
// capacities the sum of the parts. False when an estimate failed: a broken installation, or
// a map that no image can hold.
bool NMapDatabaseSizeEstimate(const odb::Database_t& mapSet,
                              const std::vector<std::uint64_t>& capacities, std::uint64_t& total);
// The parts (cleared first), each given the index of its capacity when one holds it. False
// as above, with the parts as far as they got.
bool SplitNMapDatabase(const odb::Database_t& mapSet, const std::vector<std::uint64_t>& capacities,
                       std::vector<MapImgDatabase_t>& parts);
} // namespace mic
