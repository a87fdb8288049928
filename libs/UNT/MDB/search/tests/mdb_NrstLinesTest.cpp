/*
 * Checks the nearest-line searches: order by distance, ties, clearing of unused records, stopping
 * by callback, and the filters by link, label and address data. Tiles are opened with
 * mdbt::NrstOpen, whose search box limits what can be found. A search fills an array of records,
 * nearest first, and loads the nearest line into a separate line record. Status 0 means found, 3
 * nothing found and 4 stopped by the callback. Distances come back in semicircles, 256 to a map
 * unit.
 */
#include "UNT/MDB/search/mdb_NrstLines.h"

#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"

#include "mdb_NrstTestSupport.h"

#include <cstring>
#include <vector>

namespace
{
using mdbt::NrstAt;

// Five west-east lines 0x10 apart from latitude 0x1000 up, in reading order 0x20001... and a
// copy of the first line 6 units below the position's latitude when `twin`.
mdbw::Tile_t NrstLinesTile(bool twin)
{
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    // Written first, the twin takes id 0x20001 and moves the others up by one, so the line at
    // latitude 0x1000 becomes 0x20002.
    if (twin)
        c.lines.push_back({6, 1, {{0xF00, 0xFFA}, {0x1100, 0xFFA}}});
    for (int k = 0; k < 5; ++k)
        c.lines.push_back({6, 1, {{0xF00, 0x1000 + 0x10 * k}, {0x1100, 0x1000 + 0x10 * k}}});
    return mdbw::MakeTile(mdbw::NrstTileValues({c}));
}

std::vector<std::uint32_t> NrstLinesIds(const std::vector<MDB_nrst_linfo_type>& records)
{
    std::vector<std::uint32_t> ids;
    for (const MDB_nrst_linfo_type& r : records)
        ids.push_back(r.line_id);
    return ids;
}

TEST(NrstLines, NearestCountLinesInOrderWithTheRestCleared)
{
    // From latitude 0x1013 the lines at 0x1010, 0x1020, 0x1000, 0x1030 and 0x1040 are 3, 13, 19,
    // 29 and 45 units away, which gives the id order 2, 3, 1, 4, 5 in the rows below.
    const scposn_type at = NrstAt(0x1000, 0x1013);
    struct Row_t
    {
        std::uint16_t count;
        std::vector<std::uint32_t> ids;
    };
    const std::vector<Row_t> rows = {
        {1, {0x20002}},
        {3, {0x20002, 0x20003, 0x20001}},
        {7, {0x20002, 0x20003, 0x20001, 0x20004, 0x20005, 0xFFFFFFFF, 0xFFFFFFFF}},
    };
    const auto t = mdbt::NrstOpen(NrstLinesTile(false), at, 0x100000);
    // The rows share one opened tile, so a search that left the box narrowed would spoil the next
    // row; the box is compared byte for byte after each search.
    const MDB_dbl_bbox_type box = t->Wa()->search.srch_bbox;
    for (const Row_t& row : rows)
    {
        mdbt::NrstLine_t l;
        std::vector<MDB_nrst_linfo_type> r(row.count);
        EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &at, &l.line, 100, r.data(), row.count, nullptr), 0);
        EXPECT_EQ(NrstLinesIds(r), row.ids) << row.count;
        EXPECT_EQ(l.line.ual.id, 0x20002u);
        EXPECT_EQ(r[0].dist, 3u * 256);
        // Only the row of seven asks for more lines than the tile has, so only there must the last
        // distance be the empty mark.
        EXPECT_EQ(r.back().dist, row.count > 5 ? 0xFFFFFFFF : r.back().dist);
        EXPECT_EQ(std::memcmp(&t->Wa()->search.srch_bbox, &box, sizeof box), 0);
    }
}

TEST(NrstLines, TieGoesToTheLineReadFirst)
{
    // The twin (read first) lies 3 below the position, line 0x20002 3 above it.
    const scposn_type mid = NrstAt(0x1000, 0xFFD);
    const auto t = mdbt::NrstOpen(NrstLinesTile(true), mid, 0x100000);
    mdbt::NrstLine_t l;
    MDB_nrst_linfo_type r[2]{};
    EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &mid, &l.line, 100, r, 2, nullptr), 0);
    EXPECT_EQ(r[0].line_id, 0x20001u);
    EXPECT_EQ(r[1].line_id, 0x20002u);
    EXPECT_EQ(r[0].dist, r[1].dist);
}

TEST(NrstLines, NothingOutsideTheBoxOrInIt)
{
    const scposn_type at = NrstAt(0x1000, 0x1013);
    MDB_nrst_linfo_type r[2]{};
    // A stale value, to show that the records are cleared even when the search finds nothing.
    r[0].line_id = 7;
    mdbt::NrstLine_t l;
    // The position outside the search box.
    const scposn_type far = NrstAt(0x3000, 0x3000);
    // The radius of 0x100 semicircles is a single map unit, so the box around 0x3000 holds neither
    // the other position nor a line.
    const auto t = mdbt::NrstOpen(NrstLinesTile(false), far, 0x100);
    EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &at, &l.line, 100, r, 2, nullptr), 3);
    EXPECT_EQ(r[0].line_id, 0xFFFFFFFFu);
    EXPECT_EQ(r[0].dist, 0xFFFFFFFFu);
    // Inside the box, but the box holds no line.
    EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &far, &l.line, 100, r, 2, nullptr), 3);
}

TEST(NrstLines, CallbackStopsWithAnEmptyArray)
{
    const scposn_type at = NrstAt(0x1000, 0x1013);
    const auto t = mdbt::NrstOpen(NrstLinesTile(false), at, 0x100000);
    int calls = 0;
    // Returning 0 asks the search to stop. The lambda captures nothing so that it can serve as a
    // plain function pointer; the counter travels through the user pointer instead and must
    // outlive the search.
    ASSERT_EQ(MDB_set_srch_prg_cb(
                  t->Wa(),
                  [](std::uint8_t, std::uint8_t, void* user) -> std::uint8_t
                  {
                      ++*static_cast<int*>(user);
                      return 0;
                  },
                  &calls),
              0);
    mdbt::NrstLine_t l;
    MDB_nrst_linfo_type r[2]{};
    EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &at, &l.line, 100, r, 2, nullptr), 4);
    EXPECT_EQ(calls, 1);
    // A stopped search hands back no partial result: the record is empty although lines lie within
    // the box.
    EXPECT_EQ(r[0].line_id, 0xFFFFFFFFu);
}

TEST(NrstLines, LineWithoutAddressDataStillSucceedsWithTheAddressAsked)
{
    const scposn_type at = NrstAt(0x1000, 0x1013);
    const auto t = mdbt::NrstOpen(NrstLinesTile(false), at, 0x100000);
    mdbt::NrstLine_t l;
    MDB_nrst_linfo_type r{};
    // This tile is made without road data, so no address can be found for the line; that must not
    // turn a found line into a failure.
    MDB_nrst_adrs_type address{};
    EXPECT_EQ(MDB_get_nrst_lines(t->Wa(), &at, &l.line, 100, &r, 1, &address), 0);
    EXPECT_EQ(l.line.ual.id, 0x20002u);
    EXPECT_EQ(l.line.ual.points.count, 2u);
}
TEST(NrstLines, FilterModesKeepLinesOfALinkALabelOrWithAddressData)
{
    std::uint32_t links[3]{};
    // This lies 4 units north of the middle of link A's line. B begins 0x80 to the east and C is
    // 0x3FC to the north, so a filter has to pass over the nearest line to reach either.
    const scposn_type at = NrstAt(0x1080, 0x1004);
    const auto t = mdbt::NrstOpen(mdbt::NrstNetTile(links), at, 0x100000);
    struct Row_t
    {
        const char* what;
        mdb_dsrd_id_info_type filter;
        std::uint32_t line;
    };
    // links is filled while the tile is being made, so these rows must come after the NrstOpen
    // call.
    const Row_t rows[] = {
        {"of link B", {gcMdbNrstOfLink, links[1], nullptr}, 0x20002},
        {"of label 0x13", {gcMdbNrstOfLabel, 0x13, nullptr}, 0x20003},
        {"with address data", {gcMdbNrstWithAddress, 0, nullptr}, 0x20002},
    };
    mdbt::NrstLine_t l;
    MDB_nrst_linfo_type r{};
    // With no filter the nearest line, that of link A, wins; this is the baseline for the rows.
    ASSERT_EQ(mdb_get_nrst_lines(t->Wa(), &at, &l.line, 100, &r, 1, nullptr), 0);
    EXPECT_EQ(r.line_id, 0x20001u);
    for (const Row_t& row : rows)
    {
        ASSERT_EQ(mdb_get_nrst_lines(t->Wa(), &at, &l.line, 100, &r, 1, &row.filter), 0)
            << row.what;
        EXPECT_EQ(r.line_id, row.line) << row.what;
        EXPECT_EQ(l.line.ual.id, row.line) << row.what;
    }
    // No road carries label 0x77, so the filter rejects the lines in the box and nothing is left.
    const mdb_dsrd_id_info_type none{gcMdbNrstOfLabel, 0x77, nullptr};
    EXPECT_EQ(mdb_get_nrst_lines(t->Wa(), &at, &l.line, 100, &r, 1, &none), 3);
    // Mode 0: the routable lines of a chain of link C only.
    const std::uint32_t chain[] = {links[2]};
    MDB_lnk_dscrptr_type d{};
    // The descriptor only points at the chain array, which must therefore outlive the call. Start
    // and end are the two ends of link C's line.
    d.link_count = 1;
    d.start = NrstAt(0x1000, 0x1400);
    d.end = NrstAt(0x1100, 0x1400);
    d.chain = chain;
    ASSERT_EQ(MDB_get_nrst_net_line(t->Wa(), &at, &l.line, 100, &r, &d), 0);
    EXPECT_EQ(r.lnk_id, links[2]);
}
} // namespace
