#pragma once
// Shared by the nearest-feature tests: an opened writer-made tile at its detailed level with a
// search box, and owned line and area records.

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <gtest/gtest.h>

#include <memory>

namespace mdbt
{
// 24-bit units to semicircles.
inline scposn_type NrstAt(std::int32_t lon24, std::int32_t lat24)
{
    return {lat24 * 256, lon24 * 256};
}

struct NrstLine_t
{
    NrstLine_t() { MDB_init_line(&line, 0); }
    ~NrstLine_t() { mdb_free_ual(&line.ual); }
    NrstLine_t(const NrstLine_t&) = delete;
    NrstLine_t& operator=(const NrstLine_t&) = delete;
    MDB_uline_type line = {};
};

struct NrstArea_t
{
    NrstArea_t() { MDB_init_area(&area, 0); }
    ~NrstArea_t() { mdb_free_ual(&area); }
    NrstArea_t(const NrstArea_t&) = delete;
    NrstArea_t& operator=(const NrstArea_t&) = delete;
    mdb_ual_type_tag area = {};
};

// Opens the tile at its detailed level with a search box of `radius` semicircles around
// `centre`.
inline std::unique_ptr<OpenedTile_t> NrstOpen(const mdbw::Tile_t& tile, const scposn_type& centre,
                                              std::int32_t radius)
{
    auto t = std::make_unique<OpenedTile_t>(tile, false);
    EXPECT_EQ(t->Open(), 0);
    (void)MDB_set_rsltn(t->Wa(), 24, 0);
    MDB_set_srch_bbox(t->Wa(), &centre, radius, 0);
    return t;
}

// Links A, B and C (1024 length units each, labels 0x11, 0x12 and 0x13; B with address data):
// A and B run east from 0x1000 and 0x1100 at latitude 0x1000, each one line of 0x100 (0x20001,
// 0x20002); C (0x20003) lies at latitude 0x1400.
inline mdbw::Tile_t NrstNetTile(std::uint32_t links[3])
{
    mdbw::NetRoads_t roads(0);
    for (std::uint32_t k = 0; k < 3; ++k)
    {
        mdbw::NetRoad_t road;
        road.labels = {{0x11 + k}};
        road.length = 4;
        road.address = k == 1;
        road.lines = {{0x20001 + k}};
        links[k] = roads.Add(road);
    }
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1100;
    c.lines = {{6, 0x800000 | links[0], {{0x1000, 0x1000}, {0x1100, 0x1000}}},
               {6, 0x800000 | links[1], {{0x1100, 0x1000}, {0x1200, 0x1000}}},
               {6, 0x800000 | links[2], {{0x1000, 0x1400}, {0x1100, 0x1400}}}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    v.net = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(tile.Get("NET"), {{links[0], 0}, {links[1], 0}, {links[2], 0}});
    return tile;
}
} // namespace mdbt
