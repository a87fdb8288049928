#pragma once
// Whole maps from one description of a road network, for the tests and the benchmarks of the
// route calculation: nodes with positions, links with their roads (classes, one-ways, names,
// routing levels, link kinds), turn bans, over one or more tiles and base maps. Each link
// becomes one NET road (its line in the RGN, its classic routing record naming its first node)
// and one link of the tile's format-2 routing graph whose link records carry that road's NET
// id, so that the nearest-road search, the routing graph and the maneuver builder read one
// network: link references, node ids and positions agree. A node that links of two maps use is
// written into both; in a detailed tile it is a border node (extra-precision flag, edge table).
// Layout choices: docs/routing.md ("The tests' road networks").

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mdbw
{
// A node: position in 24-bit map units, the map it belongs to (an index of RoadNet_t::tiles).
struct RoadNode_t
{
    RoadNode_t(std::int32_t lon_ = 0, std::int32_t lat_ = 0, std::uint32_t tile_ = 0)
        : lon(lon_), lat(lat_), tile(tile_)
    {
    }
    std::int32_t lon, lat;
    std::uint32_t tile;
    // A border node of its detailed tile even when no link of another map uses it.
    bool border = false;
};

struct RoadLink_t
{
    RoadLink_t(std::uint32_t from_ = 0, std::uint32_t to_ = 0) : from(from_), to(to_) {}
    std::uint32_t from, to;
    std::uint8_t road_class = 2, speed_class = 4;
    // Travel only from `from` towards `to`.
    bool one_way = false;
    // The routing level of the link's adjacencies.
    std::uint8_t level = 0;
    // The road kind of the routing-record pointer: 2 roundabout, 3 ramp, 4 ferry.
    std::uint8_t kind = 0;
    // The line type; 0: by road class (0: 6, 1: 5, 2: 4, 3: 3, 4: 2).
    std::uint8_t line_type = 0;
    bool special = false;
    // The road's name; empty: label 0 (none).
    std::string name;
    // The map holding the link; negative: the from node's.
    int tile = -1;
};

// A turn from `from` over `via` to `to` that no vehicle may take (node indexes; the two links
// lie in via's map).
struct RoadBan_t
{
    std::uint32_t from = 0, via = 0, to = 0;
};

// A station entrance or access point of the transit data at a node: an access record of the
// node's map (the map's records in the order given, numbered from 0) in the node's entrance
// list.
struct RoadAccess_t
{
    std::uint32_t node = 0;
    // As an access record's (mdbw_NodAccess.h): bit 0 joins through a link, bit 1 side, bits 2-3
    // direction, bits 4-5 length code.
    std::uint8_t flags = 0, heading = 0;
    std::uint32_t length = 0, position = 0;
};

struct RoadTile_t
{
    RoadTile_t(std::uint32_t map_id_ = 0x10001) : map_id(map_id_) {}
    std::uint32_t map_id;
    // The files' base name (at most 8 characters); empty: the map id in 8 decimal digits.
    std::string name;
    bool base = false;
    // The map series (the TRE per-level records' series code) and family (TRE 69), and what
    // only the host's map list gives: priority and order key.
    std::uint16_t series = 1;
    std::uint8_t family = 1;
    std::uint8_t priority = 0;
    std::uint16_t order_key = 0;
    // Further NOD flag bits (8: driving on the left, 22: a base map with jumps).
    std::uint32_t nod_flags = 0;
    // False: a map without routing graph (no NOD, roads without routing records).
    bool graph = true;
    // The corners (lon, lat) of a clip-polygon area (type 75) of the map, 24-bit units, written
    // in a subdivision of its own after the links'; empty: none.
    std::vector<std::pair<std::int32_t, std::int32_t>> clip;
};

struct RoadNet_t
{
    std::vector<RoadTile_t> tiles = {RoadTile_t{}};
    std::vector<RoadNode_t> nodes;
    std::vector<RoadLink_t> links;
    std::vector<RoadBan_t> bans;
    // A node with entrances carries no turn ban.
    std::vector<RoadAccess_t> accesses;
    // Nodes per NOD block at most (a block also holds at most 255 link records).
    std::uint32_t block_nodes = 64;
    // Lines per RGN subdivision at most (255 at most: a road's line reference holds the line's
    // index in one byte).
    std::uint32_t cell_lines = 255;
};

// One written map.
struct RoadMap_t
{
    RoadTile_t spec;
    Tile_t tile;
    // Per node and per link of the description: its node id in this map's graph and its NET
    // link id; all ones when the map does not hold it.
    std::vector<std::uint32_t> node_id;
    std::vector<std::uint32_t> link_id;
    // The TRE bounds, 24-bit units.
    std::int32_t north = 0, east = 0, south = 0, west = 0;

    std::map<std::string, Bytes_t> Files() const { return tile.SeparateFiles(spec.name); }
};

// The maps of the description, in the order of its tiles. Throws std::invalid_argument for a
// description the layouts cannot hold (a node index out of range, a link between two maps'
// nodes that neither map holds, a ban over links that do not meet, a ban at a node with
// entrances, a map too large).
std::vector<RoadMap_t> WriteRoadNet(const RoadNet_t& net);
} // namespace mdbw
