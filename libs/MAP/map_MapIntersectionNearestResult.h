#pragma once
// A crossing of named roads near a position, named by its roads joined by " and ".

#include "MAP/map_MapNearestResultIntf.h"

#include <string>
#include <vector>

namespace map
{
class MapIntersectionNearestResult_t : public MapPlaceNearestResult_t
{
public:
    // The names in order joined by the localized " and "; no names give an empty name.
    MapIntersectionNearestResult_t(const std::vector<std::wstring>& names,
                                   const geo::Position_t& position, const MDB_omap_id_type& id);

    // Halts: a crossing has no details.
    void DisplayProperties() const override;
    bool HasProperties() const override { return false; }
};
} // namespace map
