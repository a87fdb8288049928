#pragma once
// A map set's maps grouped by map family (the high 16 bits of a product id), for the
// builders of a map image's per-family files.

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace mic
{
// The families of the map set's maps, family 0 left out. glo::ExitThread_t when the
// cancellation test fires between maps.
class FamilyIdList_t : public std::set<std::uint16_t>
{
public:
    FamilyIdList_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel);
};

// Per family, the tile ids (keys of the family's map index) of the map set's maps, in the
// order of the map set and then of the index. A family without an open index has no tile ids.
// glo::ExitThread_t when the cancellation test fires between maps.
class FamilyMaps_t : public std::map<std::uint16_t, std::vector<std::uint32_t>>
{
public:
    FamilyMaps_t(const odb::Database_t& mapSet, const thr::CancelRequested_t& cancel);
};

// The family's files are named after its id: decimal, zero-padded to at least 8 digits.
std::wstring FamilyFileName(std::uint32_t id);
} // namespace mic
