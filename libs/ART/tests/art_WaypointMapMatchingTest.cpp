// Waypoints of map features matched to a writer-made road map: which are searched, what a
// found road or nothing found makes of their ids and positions.
#include "ART/art_WaypointMapMatching.h"

#include "art_TestLegs.h"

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
} // namespace
