// Waypoints of map features matched to a writer-made road map: which are searched, what a
// found road or nothing found makes of their ids and positions.
#include "ART/art_WaypointMapMatching.h"

#include "art_TestLegs.h"

#include "mapwriter/mdbw_EntryPoint.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_PointInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Type_t = odb::WaypointType_t;

// Ids of a road (type 4) on map 0x999.
odb::MapIds_t OtherMapRoad()
{
    return odb::MapIds_t(4, 0, 0x999, odb::MapIds_t::gcNone, 7, odb::ExtFeatureId_t());
}

class WaypointMapMatching : public ::testing::Test
{
protected:
    WaypointMapMatching() : spec(artt::RoadSpec({{"MAIN ST"}})) { product.AddMap(spec); }

    const mpl::Map_t& Map() const { return product.Map(spec.mapId); }

    // A waypoint of the type the given distance north of the road's middle, with the ids.
    struct Matched_t
    {
        odb::Waypoint_t waypoint;
        geo::Position_t entry;
    };
    Matched_t Match(Type_t::Type_t type, std::int32_t north, const odb::MapIds_t& destination,
                    const odb::MapIds_t& shaping)
    {
        Matched_t m{odb::Waypoint_t(Near(north)), kEntry};
        m.waypoint.DestinationMapIds(destination);
        m.waypoint.ShapingMapIds(shaping);
        art::UpdateWaypointMapMatching(Map(), odb::WaypointId_t(odb::Name_t(L"W"), type),
                                       m.waypoint, m.entry);
        return m;
    }

    static geo::Position_t Near(std::int32_t north)
    {
        return scposn_type{0x800 * 256 + north, 0x820 * 256};
    }

    const geo::Position_t kEntry = scposn_type{1, 1};
    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
};

TEST_F(WaypointMapMatching, ARoadOfAnotherMapBecomesTheNearestRoadOfThisMap)
{
    const Matched_t m = Match(Type_t::MapLine, 600, odb::MapIds_t(), OtherMapRoad());
    const odb::MapIds_t& ids = m.waypoint.ShapingMapIds();
    EXPECT_EQ(ids.MapId(), Map().Id());
    EXPECT_EQ(ids.FeatureType(), 4);
    EXPECT_NE(ids.FeatureId(), odb::MapIds_t::gcNone);
    // Moved onto the road.
    EXPECT_NEAR(m.waypoint.Position().Lat().Value(), 0x800 * 256, 2);
    EXPECT_NEAR(m.waypoint.Position().Lon().Value(), 0x820 * 256, 4);
    EXPECT_EQ(m.entry, kEntry);
}

TEST_F(WaypointMapMatching, IdsOfThisMapOrNoValidIdsAreNotSearched)
{
    const odb::MapIds_t own(4, 0, Map().Id(), odb::MapIds_t::gcNone, 7, odb::ExtFeatureId_t());
    for (const odb::MapIds_t& ids : {own, odb::MapIds_t()})
    {
        const Matched_t m = Match(Type_t::MapLine, 600, odb::MapIds_t(), ids);
        EXPECT_EQ(m.waypoint.Position(), Near(600));
        EXPECT_TRUE(m.waypoint.ShapingMapIds().Equals(ids));
    }
    // A map point without a feature looks up no entry.
    const odb::MapIds_t point(0x2A, 0, Map().Id(), odb::MapIds_t::gcNone, odb::MapIds_t::gcNone,
                              odb::ExtFeatureId_t());
    EXPECT_EQ(Match(Type_t::MapPoint, 600, point, odb::MapIds_t()).entry, kEntry);
}

TEST_F(WaypointMapMatching, NothingSuitableWithinTheCircleClearsBothIdsAndKeepsThePosition)
{
    const odb::MapIds_t point(0x2A, 0, 0x999, odb::MapIds_t::gcNone, 3, odb::ExtFeatureId_t());
    const struct
    {
        Type_t::Type_t type;
        std::int32_t north;
        odb::MapIds_t destination, shaping;
    } rows[] = {
        // The road lies beyond the circle.
        {Type_t::MapLine, 3000, odb::MapIds_t(), OtherMapRoad()},
        // The map has no points, no crossing of two named roads and no addresses.
        {Type_t::MapPoint, 600, point, odb::MapIds_t()},
        {Type_t::MapIntersection, 600, odb::MapIds_t(), OtherMapRoad()},
        {Type_t::MapAddress, 600, OtherMapRoad(), OtherMapRoad()},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.type));
        const Matched_t m = Match(row.type, row.north, row.destination, row.shaping);
        EXPECT_FALSE(m.waypoint.DestinationMapIds().IsValid());
        EXPECT_FALSE(m.waypoint.ShapingMapIds().IsValid());
        EXPECT_EQ(m.waypoint.Position(), Near(row.north));
        EXPECT_EQ(m.entry, kEntry);
    }
}
// A map whose one point of interest (type 0x2A at 0x820, 0x808) has two entry points, and an
// area (type 0x4C) under it.
struct EntryPointMap_t
{
    static mdbw::EntryBlock_t Block()
    {
        mdbw::EntryBlock_t block;
        block.entries.resize(2);
        block.entries[0].lon = 10;
        block.entries[0].lat = 20;
        block.entries[1].lon = 30;
        block.entries[1].lat = 40;
        return block;
    }

    // The point's record: house number, street, phone and the entry points.
    static std::vector<std::uint32_t> PutRecord(mdbw::Tile_t& tile, const artt::TestMapIds_t& ids)
    {
        const mdbw::EntryBlock_t block = Block();
        const mdbw::Bytes_t entries = mdbw::EntryBlocks({block}, 0);
        return mdbw::PutPinfoTable(
            tile.Get("LBL"),
            {mdbw::PinfoRecord(ids.labels[0], {},
                               {mdbw::BcdPlusLabel(ids.labels[1]),
                                mdbw::LeN(ids.labels[0], 3),
                                mdbw::BcdPlus("5551234"),
                                mdbw::VarSize(static_cast<std::uint32_t>(entries.size())),
                                {mdbw::EntryBlockFlags(block, false)},
                                entries})},
            0, 0x113);
    }

    static void Edit(mdbw::Tile_t& tile, const artt::TestMapIds_t& ids)
    {
        (void)PutRecord(tile, ids);
    }
};

class WaypointEntryPoints : public WaypointMapMatching
{
protected:
    WaypointEntryPoints()
    {
        spec = artt::RoadSpec({{"MAIN ST"}}, 2, 0x200);
        spec.labels = {"MAIN ST", "12"};
        // The record's index, from a first writing of the tile.
        artt::TestMapIds_t ids;
        mdbw::Tile_t scratch = artt::TestTile(spec, ids);
        const std::uint32_t record = EntryPointMap_t::PutRecord(scratch, ids).at(0);
        spec.points = {{0x2A, 0, 0x820, 0x808, static_cast<std::int32_t>(record)}};
        spec.areas = {{0x4C, 0, {{0x810, 0x800}, {0x830, 0x800}, {0x830, 0x810}, {0x810, 0x810}}}};
        product.AddMap(spec, &EntryPointMap_t::Edit);
    }
};

TEST_F(WaypointEntryPoints, AMapPointTakesTheNearestPointAndItsFirstEntry)
{
    const odb::MapIds_t point(0x2A, 0, 0x999, odb::MapIds_t::gcNone, 3, odb::ExtFeatureId_t());
    const Matched_t m = Match(Type_t::MapPoint, 0x800 + 0x20, point, odb::MapIds_t());
    const odb::MapIds_t& ids = m.waypoint.DestinationMapIds();
    ASSERT_EQ(ids.MapId(), Map().Id());
    EXPECT_EQ(ids.FeatureType(), 0x2A);
    EXPECT_EQ(m.waypoint.Position(), geo::Position_t(scposn_type{0x808 * 256, 0x820 * 256}));
    // The first of the point's two entries.
    EXPECT_EQ(Map().GetEntryPoints(Map().Point(ids.FeatureId())).size(), 2u);
    EXPECT_EQ(m.entry, geo::Position_t(scposn_type{20 * 256, 10 * 256}));
}

TEST_F(WaypointEntryPoints, AnAreaChangesTheIdsButNotThePosition)
{
    const odb::MapIds_t area(0x4C, 0, 0x999, odb::MapIds_t::gcNone, 3, odb::ExtFeatureId_t());
    const Matched_t m = Match(Type_t::MapArea, 0x800 + 0x20, area, odb::MapIds_t());
    const odb::MapIds_t& ids = m.waypoint.DestinationMapIds();
    EXPECT_EQ(ids.MapId(), Map().Id());
    EXPECT_EQ(ids.FeatureType(), 0x4C);
    EXPECT_EQ(m.waypoint.Position(), Near(0x800 + 0x20));
    EXPECT_EQ(m.entry, kEntry);
}
} // namespace
