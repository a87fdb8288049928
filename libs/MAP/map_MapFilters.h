#pragma once
// The draw-order layers of map tiles and the type filters a view draws with or a nearest
// search uses, from the tile kind, the selected product's custom draw types and the user's
// hidden feature categories (map_DisplayFeatureSettings.h, through map::DisplaySettings()).
//
// A layer list is drawn from index 0 (bottom) up; every built-in layer is an inclusive filter.
// The lists are built on first use and never change; any thread may read them. The
// generators keep no state.

#include "MPL/filter/mpl_Filter.h"

#include <cstdint>
#include <vector>

namespace tdb
{
class ProductSelection_t;
}

namespace map
{
enum TileType_t : std::int32_t
{
    // A standard map: the product's custom draw-type layers, or the default lists.
    TileStandard = 0,
    TileFishing = 1,
    TileMarine = 2
};

using FilterList_t = std::vector<mpl::Filter_t>;

const FilterList_t& DefaultAreaZOrderFilters();
const FilterList_t& DefaultLineZOrderFilters();
const FilterList_t& MarineAreaZOrderFilters();
const FilterList_t& MarineLineZOrderFilters();
const FilterList_t& FishingAreaZOrderFilters();
const FilterList_t& FishingLineZOrderFilters();

// The draw filters of a tile. The outputs are cleared first (points keeps its mode). Area
// layers the user's exclusions empty stay in the list: an empty inclusive layer passes every
// type, so the view draws such a layer as nothing. Line layers they empty are left out. A
// tile other than 0 to 2, or tile 0 without a current product, halts (glo::Assert); errors of
// the custom draw types pass through.
void GenerateFilters(const tdb::ProductSelection_t& selection, FilterList_t& areaLayers,
                     FilterList_t& lineLayers, mpl::Filter_t& points, TileType_t tile);

// One inclusive filter per kind of feature for a nearest search over a tile; tile 0 also
// passes the public land survey areas. When the user hides every area (line) type of the
// tile, areas (lines) match nothing: an empty filter would pass everything.
void GenerateNearestFilters(const tdb::ProductSelection_t& selection, mpl::Filter_t& areas,
                            mpl::Filter_t& lines, mpl::Filter_t& points, TileType_t tile);

// A filter that passes no type in either mode's sense of "listed": inclusive, with one
// element of the unused type 0xFFFF and no subtype.
mpl::Filter_t MatchNothingFilter();

// Where the area draw layers of a product's custom draw types come from: by default the
// calling thread's mpl::CustomDrawTypes of the product's family, when open. Tests install
// their own; null puts the default back. Returns the one installed before.
using CustomAreaLayersSource_t = void (*)(std::uint32_t productId, FilterList_t& layers);
CustomAreaLayersSource_t InstallCustomAreaLayersSource(CustomAreaLayersSource_t source);
} // namespace map
