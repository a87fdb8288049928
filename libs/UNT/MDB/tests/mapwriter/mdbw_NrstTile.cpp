/*
 * Builds a small two-level map tile out of absolute positions. NrstTileValues sizes a coarse
 * subdivision to span the cells, then turns the features of a cell into records relative to that
 * cell's centre, gathering the types used on the way. NrstOneRoadTile goes one step further: it
 * registers a road first, because the drawn line carries the road's link id, lets NrstTileValues
 * lay out the map part, and then fills the NET and NOD subfiles so that line, road and routing
 * record refer to one another.
 */
#include "mapwriter/mdbw_NrstTile.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <algorithm>
#include <set>

namespace mdbw
{
namespace
{
// The record of a shape in a subdivision centred at (lon, lat), its units `shift` bits coarser
// than 24-bit units.
Bytes_t NrstTileShape(const NrstShape_t& shape, std::int32_t lon, std::int32_t lat,
                      unsigned shift = 0)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;
    // Steps are shifted one by one, so points off the coarse grid would lose a remainder at each
    // step and drift. With shift 2 a step of 8 becomes 2 exactly.
    for (std::size_t i = 1; i < shape.points.size(); ++i)
        steps.emplace_back((shape.points[i].first - shape.points[i - 1].first) >> shift,
                           (shape.points[i].second - shape.points[i - 1].second) >> shift);
    // The shape needs at least one point. The first point's offset is cut to 16 bits, so it must
    // lie near the centre.
    const auto& first = shape.points.front();
    return ShapeRecord(
        shape.type, shape.label_field, static_cast<std::int16_t>((first.first - lon) >> shift),
        static_cast<std::int16_t>((first.second - lat) >> shift), EncodeDeltas(steps));
}

// Three bytes a type, the last two zero. The set makes the list ascending and free of duplicates.
Bytes_t NrstTileTypes(const std::set<std::uint8_t>& types)
{
    Bytes_t list;
    for (const std::uint8_t t : types)
        list.insert(list.end(), {t, 0, 0});
    return list;
}
} // namespace

TileValues_t NrstTileValues(const std::vector<NrstCell_t>& cells,
                            const std::vector<NrstShape_t>& upper)
{
    std::vector<SubdivSpec_t> s(cells.size() + 1);
    std::int32_t north = -0x400000, south = 0x400000, east = -0x800000, west = 0x800000;
    for (const NrstCell_t& c : cells)
    {
        north = std::max(north, c.lat + c.half_height);
        south = std::min(south, c.lat - c.half_height);
        east = std::max(east, c.lon + c.half_width);
        west = std::min(west, c.lon - c.half_width);
    }
    // Half the larger extent, counted in 22-bit units: 2 for the half times 4 for the unit gives
    // 8, and 1 covers the rounding. A single cell of half-height and half-width 0x1000 gives
    // 0x2000 / 8 + 1 = 0x401.
    const std::int32_t half = std::max(north - south, east - west) / 8 + 1;
    // The centre is rounded down to a multiple of 4 so that it has an exact value in 22-bit units;
    // the shape offsets are taken from this rounded centre.
    s[0] = {1,
            0,
            (east + west) / 2 & ~3,
            (north + south) / 2 & ~3,
            static_cast<std::uint16_t>(std::min(half, 0x7FFF)),
            static_cast<std::uint16_t>(std::min(half, 0x7FFF)),
            {},
            0};
    // Index 0 collects line types, 1 area types and 2 point types, from both levels together.
    std::set<std::uint8_t> types[3];
    for (const NrstShape_t& l : upper)
    {
        s[0].sections[2] = Concat({s[0].sections[2], NrstTileShape(l, s[0].lon, s[0].lat, 2)});
        types[0].insert(l.type);
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const NrstCell_t& c = cells[i];
        // The vector got its final size above, so this reference stays valid while sections are
        // added.
        SubdivSpec_t& d = s[i + 1];
        d = {0, 1, c.lon, c.lat, c.half_width, c.half_height, {}, 0};
        for (const NrstPoint_t& p : c.points)
        {
            const auto dlon = static_cast<std::int16_t>(p.lon - c.lon);
            const auto dlat = static_cast<std::int16_t>(p.lat - c.lat);
            // Plain points go to section 0 and information points to section 1; both count towards
            // the same type list.
            if (p.info < 0)
                d.sections[0] = Concat({d.sections[0], PointRecord(p.type, p.label, dlon, dlat)});
            else
                d.sections[1] = Concat(
                    {d.sections[1], InfoPointRecord(p.type, static_cast<std::uint32_t>(p.info),
                                                    true, dlon, dlat)});
            types[2].insert(p.type);
        }
        for (const NrstShape_t& l : c.lines)
        {
            d.sections[2] = Concat({d.sections[2], NrstTileShape(l, c.lon, c.lat)});
            types[0].insert(l.type);
        }
        for (const NrstShape_t& a : c.areas)
        {
            d.sections[3] = Concat({d.sections[3], NrstTileShape(a, c.lon, c.lat)});
            types[1].insert(a.type);
        }
    }
    TileValues_t v;
    v.north = north;
    v.south = south;
    v.east = east;
    v.west = west;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    PutSubdivisions(v, s);
    for (int k = 0; k < 3; ++k)
        if (!types[k].empty())
            v.type_lists[k] = NrstTileTypes(types[k]);
    return v;
}

Tile_t NrstOneRoadTile(std::int32_t cell_lon, std::int32_t cell_lat, const NrstPoints_t& points,
                       const std::vector<bool>& nodes, std::uint32_t* link)
{
    NodRoad_t r;
    r.road_class = 2;
    r.speed_class = 4;
    r.first_node = 100;
    r.nodes = nodes;
    NetRoads_t roads(0);
    NetRoad_t road;
    road.labels = {{0x21}};
    road.length = 4;
    road.lines = {{0x20001}};
    road.rte_size_code = 1;
    // Must match the place of the routing record in the NOD data below, which starts after one
    // zero byte.
    road.rte_pointer = 1;
    *link = roads.Add(road);
    NrstCell_t c;
    c.lon = cell_lon;
    c.lat = cell_lat;
    c.lines = {{6, 0x800000 | *link, points}};
    TileValues_t v = NrstTileValues({c});
    // Both flags are set before MakeTile because the NET and NOD subfiles are fetched from the
    // finished tile.
    v.net = true;
    v.nod = true;
    Tile_t tile = MakeTile(v);
    PutNetRoads(tile.Get("NET"), roads);
    PutNetRoadTable(tile.Get("NET"), {{*link, 0}});
    Bytes_t data = {0};
    const Bytes_t bytes = NodRoadRecord(r);
    data.insert(data.end(), bytes.begin(), bytes.end());
    PutNodRoadData(tile.Get("NOD"), data);
    return tile;
}
} // namespace mdbw
