#include "mapwriter/mdbw_CrossingStreets.h"

#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <vector>

namespace mdbw
{
Tile_t CrossingStreetsTile(std::uint32_t n, std::uint32_t* first, std::uint32_t* second)
{
    LabelArea_t area;
    *first = area.Add(EightBitLabel("ALPHA"));
    *second = area.Add(EightBitLabel("BETA"));
    const std::uint32_t city = area.Add(EightBitLabel("TOWN"));
    NetRoads_t net(0);
    NrstCell_t cell;
    cell.lon = 0x1000 + static_cast<std::int32_t>(n) * 8;
    cell.lat = 0x1000;
    cell.half_width = static_cast<std::uint16_t>(n * 8 + 0x20);
    std::vector<std::pair<std::uint32_t, std::uint8_t>> index_a, index_b;
    for (int street = 0; street < 2; ++street)
        for (std::uint32_t k = 0; k < n; ++k)
        {
            const auto x = static_cast<std::int32_t>(0x10 * k);
            NrstPoints_t points = street == 0
                                      ? NrstPoints_t{{0x1004 + x, 0x1000}, {0x1014 + x, 0x1000}}
                                      : NrstPoints_t{{0x1008 + x, k % 2 ? 0x1010 : 0x0FF0},
                                                     {0x1018 + x, k % 2 ? 0x0FF0 : 0x1010}};
            NetRoad_t road;
            road.labels = {{street == 0 ? *first : *second}};
            road.length = 4;
            road.lines = {{0x20001 + static_cast<std::uint32_t>(cell.lines.size())}};
            AdrHeader1Spec_t spec;
            spec.cities = {2, 1, {}};
            // The road records' address byte has a zero high nibble: a label-mask list
            // (empty) ends the data.
            spec.label_masks = Bytes_t{};
            road.address_data = AdrHeader1(spec);
            const std::uint32_t link = net.Add(road);
            (street == 0 ? index_a : index_b).push_back({link, 0});
            cell.lines.push_back({6, 0x800000 | link, points});
        }
    CscTables_t csc;
    csc.countries = {{city}};
    CscCity_t town;
    town.label = city;
    town.region_ref = 0x4001;
    csc.cities = {town};
    TileValues_t values = NrstTileValues({cell});
    values.code_page = 1252;
    values.net = true;
    Tile_t tile = MakeTile(values);
    PutCscTables(tile.Get("LBL"), csc);
    PutNetRoads(tile.Get("NET"), net);
    index_a.insert(index_a.end(), index_b.begin(), index_b.end());
    PutNetRoadTable(tile.Get("NET"), index_a);
    PutLabelArea(tile.Get("LBL"), area, 9);
    return tile;
}
} // namespace mdbw
