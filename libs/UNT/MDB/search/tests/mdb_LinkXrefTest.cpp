#include "UNT/MDB/search/mdb_LinkXref.h"
#include "UNT/MDB/search/mdb_NearestAddr.h"

#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One road drawn west to east in three lines at level 0 (subdivision 2), each starting where
// the one before ends, and a copy of it at level 1 (subdivision 1, line 0x10001) that refers
// to the link.
mdbw::Tile_t LinkXrefTile(std::uint32_t* link)
{
    mdbw::NetRoads_t roads(2);
    mdbw::NetRoad_t road;
    road.labels = {{0x11}};
    road.length = 0x300;
    road.lines = {{0x20001, 0x20002, 0x20003}, {0x10001}};
    *link = roads.Add(road);
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] =
        mdbw::ShapeRecord(0x06, 0x800000 | *link, -0x10, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 1, -0x100, 0, mdbw::EncodeDeltas({{0x40, 0}, {0x40, 0x10}})),
        mdbw::ShapeRecord(0x06, 1, -0x80, 0x10, mdbw::EncodeDeltas({{0x80, 0}})),
        mdbw::ShapeRecord(0x06, 1, 0, 0x10, mdbw::EncodeDeltas({{0x100, -0x10}})),
        // A line of one point, on no link.
        mdbw::ShapeRecord(0x06, 1, 0x200, 0, mdbw::EncodeDeltas({})),
    });
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(tile.Get("NET"), {{*link, 0}});
    return tile;
}

struct LinkXrefLine
{
    LinkXrefLine() { MDB_init_line(&line, 0); }
    ~LinkXrefLine() { mdb_free_ual(&line.ual); }
    LinkXrefLine(const LinkXrefLine&) = delete;
    LinkXrefLine& operator=(const LinkXrefLine&) = delete;
    MDB_uline_type line = {};
};

class LinkXref : public ::testing::Test
{
protected:
    LinkXref() : mTile(LinkXrefTile(&mLink), false)
    {
        EXPECT_EQ(mTile.Open(), 0);
        Wa()->search.rsltn_level = 1;
        // The shape points of the three detailed lines, read through the link itself.
        MDB_ulnk_hdr_type h{};
        h.link_id = mLink;
        const std::uint8_t level = Wa()->search.rsltn_level;
        Wa()->search.rsltn_level = 0;
        EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 0);
        LinkXrefLine l;
        for (int st = MDB_get_lnk_1st_line(Wa(), &h, &l.line, 64); st == 0;
             st = MDB_get_lnk_next_line(Wa(), &h, &l.line, 64))
            mLines.emplace_back(l.line.ual.points.items,
                                l.line.ual.points.items + l.line.ual.points.count);
        Wa()->search.rsltn_level = level;
    }
    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }
    MDB_nrst_linfo_type Record()
    {
        MDB_nrst_linfo_type r{};
        r.lnk_id = mLink;
        r.lbl_offset = 77;
        r.side = 1;
        return r;
    }

    std::uint32_t mLink = 0;
    mdbt::OpenedTile_t mTile;
    std::vector<std::vector<scposn_type>> mLines;
};
} // namespace

TEST_F(LinkXref, FirstPointOfTheLinkIsNodeZeroAndTheLevelIsRestored)
{
    ASSERT_EQ(3u, mLines.size());
    ASSERT_EQ(3u, mLines[0].size());
    LinkXrefLine l;
    MDB_nrst_linfo_type r = Record();
    MDB_nrst_aseg_type aseg{-1, 9};
    ASSERT_EQ(0, MDB_get_lnk_xref_aseg(Wa(), &mLines[0][0], &l.line, 64, &r, &aseg));
    EXPECT_EQ(0u, r.dist);
    EXPECT_EQ(0u, r.line_id);
    EXPECT_EQ(0, r.seg_idx);
    EXPECT_EQ(gcMdbEndFirst, r.end_code);
    EXPECT_EQ(0, aseg.node_seg);
    EXPECT_EQ(0, aseg.node_code);
    EXPECT_EQ(gcMdbDirTwoWay, r.dir);
    // What the link functions leave alone.
    EXPECT_EQ(mLink, r.lnk_id);
    EXPECT_EQ(77u, r.lbl_offset);
    EXPECT_EQ(1, r.side);
    EXPECT_EQ(1, Wa()->search.rsltn_level);
}

TEST_F(LinkXref, TouchingLinesGoToTheFirstOrTheLaterOne)
{
    ASSERT_EQ(3u, mLines.size());
    // The point where the first line ends and the second begins.
    const scposn_type joint = mLines[0].back();
    ASSERT_EQ(joint.lat, mLines[1].front().lat);
    ASSERT_EQ(joint.lon, mLines[1].front().lon);
    LinkXrefLine l;
    MDB_nrst_linfo_type r = Record();
    ASSERT_EQ(0, MDB_get_lnk_xref(Wa(), &joint, &l.line, 64, &r));
    EXPECT_EQ(0u, r.line_id);
    EXPECT_EQ(1, r.seg_idx);
    EXPECT_EQ(gcMdbEndLast, r.end_code);
    MDB_nrst_aseg_type aseg{};
    ASSERT_EQ(0, MDB_get_lnk_xref_aseg(Wa(), &joint, &l.line, 64, &r, &aseg));
    EXPECT_EQ(1u, r.line_id);
    EXPECT_EQ(0, r.seg_idx);
    EXPECT_EQ(gcMdbEndFirst, r.end_code);
}

TEST_F(LinkXref, AFarPositionStillFindsTheNearestSegment)
{
    ASSERT_EQ(3u, mLines.size());
    const scposn_type east{mLines[2].back().lat, mLines[2].back().lon + 0x100000};
    LinkXrefLine l;
    MDB_nrst_linfo_type r = Record();
    ASSERT_EQ(0, MDB_get_lnk_xref(Wa(), &east, &l.line, 64, &r));
    EXPECT_EQ(2u, r.line_id);
    EXPECT_EQ(gcMdbEndLast, r.end_code);
    EXPECT_GT(r.dist, 0xF0000u);
    EXPECT_EQ(mLines[2].back().lon, r.nrst_posn.lon);
}

TEST_F(LinkXref, ABadLinkLeavesTheRecord)
{
    LinkXrefLine l;
    MDB_nrst_linfo_type r = Record();
    r.lnk_id = 0x7FFFFF;
    r.dist = 1234;
    r.dir = gcMdbDirTwoWay;
    EXPECT_EQ(0, MDB_get_lnk_xref(Wa(), &mLines[0][0], &l.line, 64, &r));
    EXPECT_EQ(1234u, r.dist);
    EXPECT_EQ(gcMdbDirTwoWay, r.dir);
}

TEST_F(LinkXref, ALineOfAnotherLevelIsMeasuredThroughItsLink)
{
    ASSERT_EQ(3u, mLines.size());
    LinkXrefLine l;
    MDB_nrst_linfo_type r{};
    // Level 0 is current: line 0x10001 (level 1) goes through the link's detailed lines.
    Wa()->search.rsltn_level = 0;
    ASSERT_EQ(0, MDB_xref_line(Wa(), 0x10001, &mLines[1][1], &l.line, 64, &r));
    EXPECT_EQ(0x20002u, r.line_id);
    EXPECT_EQ(mLink, r.lnk_id);
    EXPECT_EQ(0u, r.dist);
    EXPECT_EQ(0x20002u, l.line.ual.id);
    // A line of the current level is measured itself.
    ASSERT_EQ(0, MDB_xref_line(Wa(), 0x20003, &mLines[1][1], &l.line, 64, &r));
    EXPECT_EQ(0x20003u, r.line_id);
    EXPECT_EQ(gcMdbEndFirst, r.end_code);
    // A line of one point gives the cleared record.
    r.dist = 99;
    ASSERT_EQ(0, MDB_xref_line(Wa(), 0x20004, &mLines[1][1], &l.line, 64, &r));
    EXPECT_EQ(0u, r.dist);
    EXPECT_EQ(0x20004u, r.line_id);
}

TEST_F(LinkXref, TheAddressAtAPlaceOfALinkWithoutAddressDataIsThePlaceAlone)
{
    ASSERT_EQ(3u, mLines.size());
    // A nearest-lines record of the level-1 copy, nearest its second detailed line.
    const scposn_type& a = mLines[1][0];
    const scposn_type& b = mLines[1][1];
    MDB_nrst_linfo_type nearest{};
    nearest.lnk_id = mLink;
    nearest.nrst_posn = {a.lat + (b.lat - a.lat) / 2 + 2, a.lon + (b.lon - a.lon) / 2};
    LinkXrefLine l;
    MDB_nrst_adrs_type address{};
    ASSERT_EQ(0, MDB_get_nrst_adr(Wa(), &l.line, 64, &nearest, &address));
    EXPECT_EQ(0, address.side_a.number);
    EXPECT_EQ(0, address.side_b.number);
    EXPECT_EQ(-1, address.side_a.city);
    EXPECT_EQ(-1, address.side_b.postcode);
    EXPECT_EQ(0x11, address.side_a.street_label);
    EXPECT_EQ(a.lat, address.segment[0].lat);
    EXPECT_EQ(b.lon, address.segment[1].lon);
    EXPECT_NEAR(a.lon + (b.lon - a.lon) / 2, address.lon, 1);
    // Segments run west to east: a heading of a quarter turn less than east.
    EXPECT_NEAR(0, address.heading, 1 << 20);
    // One range: the place lies past the whole first line.
    EXPECT_EQ(0, address.range_index);
    EXPECT_GT(address.distance, 0);
    EXPECT_GE(address.range_length, address.distance);
    // A link id of all ones.
    mdb_extract_adr_type none{};
    none.link_id = 0xFFFFFFFF;
    EXPECT_EQ(3, mdb_extract_adr(Wa(), &l.line, 64, gcMdbExtractResult, &none, &address));
    EXPECT_EQ(-1, address.side_a.street_label);
}
