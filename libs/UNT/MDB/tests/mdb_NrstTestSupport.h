#pragma once
// Shared by the nearest-feature tests: an opened writer-made tile at its detailed level with a
// search box, and owned line and area records.

#include "UNT/MDB/mdb_Areas.h"
#include "UNT/MDB/mdb_Lines.h"
#include "UNT/MDB/mdb_SearchWindow.h"

#include "mapwriter/mdbw_NrstTile.h"
#include "mdb_OpenedTile.h"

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
} // namespace mdbt
